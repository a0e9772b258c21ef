/*
 * Reduces a voice's surah states to five counts in one pass, then turns those counts into the
 * pills a view draws. Nothing is kept between calls, so changed states need a fresh pass.
 */
#include "features/quran_audio/reciters/reciter_download_stats.h"

#include "packages/quran_audio/recitation.h"

namespace sq {

bool isSurahDownloadInProgress(const SurahDownloadState& state)
{
    return state.status == SurahDownloadStatus::downloading || state.status == SurahDownloadStatus::verifying
        || state.timingStatus == TimingDownloadStatus::downloading;
}

ReciterDownloadStats ReciterDownloadStats::of(const QHash<int, SurahDownloadState>& states)
{
    ReciterDownloadStats s;
    // The tests are independent, so one surah can raise several counts and they need not add up to
    // the number of states. A surah with a valid cache, downloaded, timings ready and an update
    // waiting adds 1 to valid and 1 to updates, but 0 to ready.
    for (const SurahDownloadState& state : states) {
        if (state.cacheHealth == QuranAudioCacheHealth::valid)
            ++s.valid;
        if (state.status == SurahDownloadStatus::downloaded && state.timingStatus == TimingDownloadStatus::ready
            && !state.updateAvailable)
            ++s.ready;
        if (isSurahDownloadInProgress(state))
            ++s.inProgress;
        if (state.hasBrokenLocalAudio())
            ++s.broken;
        if (state.updateAvailable)
            ++s.updates;
    }
    return s;
}

size_t qHash(const ReciterDownloadStats& stats, size_t seed)
{
    return qHashMulti(seed, stats.valid, stats.ready, stats.inProgress, stats.broken, stats.updates);
}

int reciterSurahTotal(const Recitation& recitation, int fallback)
{
    return recitation.availableSurahs.isEmpty() ? fallback : int(recitation.availableSurahs.size());
}

QList<ReciterStatPill> reciterStatPills(const ReciterDownloadStats& stats, bool compact)
{
    QList<ReciterStatPill> pills;
    pills << ReciterStatPill{QStringLiteral("محملة"), stats.valid, QStringLiteral("green")};
    // Compact with valid 3, ready 0 and inProgress 1 gives two pills, 3 and 1; the full form puts
    // a ready pill showing 0 between them.
    if (!compact || stats.ready >= 1)
        pills << ReciterStatPill{QStringLiteral("آية بآية"), stats.ready, QStringLiteral("muted")};
    if (!compact || stats.inProgress >= 1)
        pills << ReciterStatPill{QStringLiteral("قيد التنزيل"), stats.inProgress, QStringLiteral("accent")};
    if (stats.broken > 0)
        pills << ReciterStatPill{QStringLiteral("إصلاح"), stats.broken, QStringLiteral("red")};
    if (stats.updates > 0)
        pills << ReciterStatPill{QStringLiteral("تحديث متاح"), stats.updates, QStringLiteral("accent")};
    return pills;
}

} // namespace sq
