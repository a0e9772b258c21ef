// The study tools, built again for every search from the constant catalogue.
#include "features/search/search_sources.h"

#include "core/study_marks/study_tools.h"
#include "data/study/study_sample.h"
#include "features/search/search_targets.h"

namespace sq {

// Takes no registry and returns the list directly, unlike the loaders, because the catalogue needs
// no waiting.
CandidateList toolCandidates()
{
    CandidateList out;
    for (const StudyTool& tool : studyToolCatalogue())
        out.append(SearchCandidate(SearchHitKind::tool, std::make_shared<StudyToolTarget>(tool.id),
                                   {tool.name, tool.subtitle}, tool.name, studyToolShownSubtitle(tool)));
    return out;
}

QString studyToolShownSubtitle(const StudyTool& tool)
{
    // Only this tool's subtitle is composed at run time; the others return the catalogue's text.
    // fromUtf16 gets no length here, so the publisher constant must end in a null character.
    if (tool.id == StudyToolId::mawsuah)
        return encyclopediaToolSubtitle(studySourceName(QString::fromUtf16(kEncyclopediaPublisher)));
    return tool.subtitle;
}

} // namespace sq
