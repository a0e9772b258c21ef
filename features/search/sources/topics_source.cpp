// The topics of the thematic encyclopedia's index: sections and topics in index order.
#include "features/search/search_sources.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "features/mawsuah/data/mawsuah_repository.h"
#include "features/search/search_targets.h"

namespace sq {
namespace {

CoFuture<CandidateList> loadTopics()
{
    // The shared pointer keeps the index alive while the candidates are built from it. A null
    // index gives an empty list.
    const std::shared_ptr<const MawsuahIndex> index = co_await onUiThread(MawsuahRepository::instance().index());
    co_return index ? topicCandidates(*index) : CandidateList{};
}

} // namespace

// Each topic gives one candidate, with its headings as further terms: a topic with three headings
// has four terms but is still shown by its title and section. A section without topics adds
// nothing. The section and topic pointers are used unchecked, so the index must hold no null ones.
CandidateList topicCandidates(const MawsuahIndex& index)
{
    CandidateList out;
    for (const std::shared_ptr<const MawsuahSection>& section : index.sections) {
        for (const std::shared_ptr<const MawsuahTopicRef>& topic : section->topics)
            out.append(SearchCandidate(SearchHitKind::topic,
                                       std::make_shared<MawsuahTopicTarget>(topic->id, topic->title, section->title),
                                       QStringList{topic->title} + topic->headings, topic->title, section->title));
    }
    return out;
}

QFuture<CandidateList> loadTopicCandidates()
{
    return loadTopics().future();
}

} // namespace sq
