// The ayat: every verse of the text database, in mushaf order.
#include "features/search/search_sources.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "features/search/search_targets.h"
#include "packages/quran_search/quran_search_text.h"

namespace sq {

QString searchSurahName(const QList<SurahModel>& surahs, int surah)
{
    return surah >= 1 && surah <= surahs.size() ? surahs[surah - 1].nameAr : QString();
}

QString withoutPrintedAyahNumber(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (isQuranSearchSpace(text[end - 1].unicode()) ||
                       (text[end - 1] >= u'\u0660' && text[end - 1] <= u'\u0669')))
        --end;
    return text.left(end);
}

CandidateList ayatCandidates(const QList<VerseModel>& verses, const QList<SurahModel>& surahs)
{
    CandidateList out;
    out.reserve(verses.size());
    for (const VerseModel& verse : verses)
        out.append(SearchCandidate(SearchHitKind::ayah, std::make_shared<AyahTarget>(verse.surahNum, verse.ayahNum),
                                   {withoutPrintedAyahNumber(verse.textAr)}, searchSurahName(surahs, verse.surahNum),
                                   QString(), verse.textAr));
    return out;
}

namespace {

// The worker step, built here outside the coroutine: gcc 12 destroys a lambda temporary of a
// co_await expression twice (the optimised build's heap corruption on a loaded machine).
QFuture<CandidateList> ayatCandidatesInWorker(QList<VerseModel> verses, QList<SurahModel> surahs)
{
    return runInWorker(
        QStringLiteral("search ayat"), [verses, surahs] { return ayatCandidates(verses, surahs); },
        WorkerPlacement::InlineInTestMode);
}

CoFuture<CandidateList> loadAyat(ServiceRegistry& registry)
{
    QuranRepository& quran = registry.find<QuranRepository>();
    QFuture<QList<SurahModel>> surahs = onUiThread(quran.getAllSurahs());
    QFuture<QList<VerseModel>> verses = onUiThread(quran.getAllVerses());
    const QList<SurahModel> surahList = co_await surahs;
    const QList<VerseModel> verseList = co_await verses;
    // Every verse's canonical text is made once, here: off the interface thread.
    co_return co_await onUiThread(ayatCandidatesInWorker(verseList, surahList));
}

} // namespace

QFuture<CandidateList> loadAyatCandidates(ServiceRegistry& registry)
{
    return loadAyat(registry).future();
}

} // namespace sq
