// The user's ayah marks and their notes, read on every search: they change while the program runs.
#include "features/search/search_sources.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/search/search_targets.h"

namespace sq {
namespace {

// The registry is held by reference across the first wait and used again after it, so it must live
// until the surahs are asked for.
CoFuture<CandidateList> loadMarks(ServiceRegistry& registry)
{
    const QList<AyahMark> marks = co_await onUiThread(QuranNotesRepository::shared().getAllMarks());
    if (marks.isEmpty())
        co_return CandidateList{};
    const QList<SurahModel> surahs = co_await onUiThread(registry.find<QuranRepository>().getAllSurahs());
    co_return markCandidates(marks, surahs);
}

} // namespace

CandidateList markCandidates(const QList<AyahMark>& marks, const QList<SurahModel>& surahs)
{
    CandidateList out;
    out.reserve(marks.size());
    for (const AyahMark& mark : marks) {
        const QString name = searchSurahName(surahs, mark.surah);
        // The note is both the first search term and the body, and the surah's name is the second
        // term, so a mark without a note still has its surah to be found by. A surah number
        // outside the loaded list, such as 0, gives an empty name and title.
        out.append(SearchCandidate(SearchHitKind::mark, std::make_shared<AyahTarget>(mark.surah, mark.ayah),
                                   {mark.note, name}, name, QString(), mark.note));
    }
    return out;
}

QFuture<CandidateList> loadMarkCandidates(ServiceRegistry& registry)
{
    return loadMarks(registry).future();
}

} // namespace sq
