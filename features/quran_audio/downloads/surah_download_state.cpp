/*
 * Builds one surah's download state from a cache inspection and answers the questions asked of
 * that state. The steps build on each other: isOutdatedSurahAudio judges the inspected copy,
 * surahStateFromInspection takes its answer as the outdated flag, and surahStateWithQueue then
 * lets the queue override the result. The functions keep no state of their own, so an answer rests
 * on the arguments and on what the readRecord callback returns.
 */
#include "features/quran_audio/downloads/surah_download_state.h"

#include "features/quran_audio/cache/surah_audio_record.h"
#include "packages/quran_audio/recitation.h"

#include <algorithm>

namespace sq {

QString surahDownloadStatusName(SurahDownloadStatus status)
{
    switch (status) {
    case SurahDownloadStatus::notDownloaded: return QStringLiteral("notDownloaded");
    case SurahDownloadStatus::queued: return QStringLiteral("queued");
    case SurahDownloadStatus::downloading: return QStringLiteral("downloading");
    case SurahDownloadStatus::verifying: return QStringLiteral("verifying");
    case SurahDownloadStatus::downloaded: return QStringLiteral("downloaded");
    case SurahDownloadStatus::failed: return QStringLiteral("failed");
    case SurahDownloadStatus::paused: return QStringLiteral("paused");
    }
    // Reached only by a value outside the enumerators, which then has a null string as its name.
    // Without a default label, compilers can warn when a new enumerator has no case.
    return {};
}

QString timingDownloadStatusName(TimingDownloadStatus status)
{
    switch (status) {
    case TimingDownloadStatus::missing: return QStringLiteral("missing");
    case TimingDownloadStatus::downloading: return QStringLiteral("downloading");
    case TimingDownloadStatus::ready: return QStringLiteral("ready");
    case TimingDownloadStatus::failed: return QStringLiteral("failed");
    case TimingDownloadStatus::notNeeded: return QStringLiteral("notNeeded");
    }
    return {};
}

QString toString(SurahDownloadStatus status)
{
    return QStringLiteral("SurahDownloadStatus.") + surahDownloadStatusName(status);
}

QString toString(TimingDownloadStatus status)
{
    return QStringLiteral("TimingDownloadStatus.") + timingDownloadStatusName(status);
}

SurahDownloadState SurahDownloadState::defaultFor(int surah)
{
    SurahDownloadState state;
    state.surah = surah;
    return state;
}

namespace {

// Checking a finished file counts as transferring it.
bool isTransferring(SurahDownloadStatus status)
{
    return status == SurahDownloadStatus::downloading || status == SurahDownloadStatus::verifying;
}

} // namespace

bool SurahDownloadState::canPlaySurah() const
{
    // True does not mean that a local file exists: notDownloaded, queued, paused and failed also
    // pass unless the timings are being fetched.
    if (isTransferring(status) || timingStatus == TimingDownloadStatus::downloading)
        return updateAvailable;
    return true;
}

bool SurahDownloadState::canPlayAyah() const
{
    // Timings must be ready, so a voice whose timings are notNeeded never plays by ayah.
    return status == SurahDownloadStatus::downloaded && timingStatus == TimingDownloadStatus::ready && !updateAvailable;
}

bool SurahDownloadState::hasBrokenLocalAudio() const
{
    // A partial file under a paused download is waiting to be resumed, so it is not counted as
    // broken. A corrupt one counts whatever the status.
    return (cacheHealth == QuranAudioCacheHealth::partial && status != SurahDownloadStatus::paused)
        || cacheHealth == QuranAudioCacheHealth::corrupt;
}

bool SurahDownloadState::isPending() const
{
    return status == SurahDownloadStatus::queued || isTransferring(status)
        || timingStatus == TimingDownloadStatus::downloading;
}

SurahDownloadState surahStateFromInspection(const QuranAudioCacheInspection& inspection, bool outdated,
                                            const Recitation& recitation, int surah,
                                            const std::optional<QString>& timingPath)
{
    const bool resumable = inspection.resumable;
    const bool valid = inspection.health == QuranAudioCacheHealth::valid;
    // A partial or corrupt file is broken only when it cannot be resumed; a resumable one reads as
    // paused and carries no error text.
    const bool broken = !resumable
        && (inspection.health == QuranAudioCacheHealth::partial || inspection.health == QuranAudioCacheHealth::corrupt);
    SurahDownloadState state;
    state.surah = surah;
    // The order decides: valid wins over resumable, and a file that is neither of these nor broken
    // reads as notDownloaded.
    state.status = valid      ? SurahDownloadStatus::downloaded
        : resumable ? SurahDownloadStatus::paused
        : broken    ? SurahDownloadStatus::failed
                    : SurahDownloadStatus::notDownloaded;
    state.timingStatus = !recitation.isAyahTimed() ? TimingDownloadStatus::notNeeded
        : timingPath                               ? TimingDownloadStatus::ready
                                                   : TimingDownloadStatus::missing;
    // The total must be at least 1 to be divided by. With 3,000,000 bytes of 12,000,000 the
    // progress is 0.25, and the clamp holds a file longer than its total at 1.0. Without a usable
    // total it stays at the default 0.0.
    if (valid)
        state.progress = 1.0;
    else if (resumable && inspection.expectedTotal && *inspection.expectedTotal >= 1)
        state.progress = std::clamp(double(inspection.bytes) / double(*inspection.expectedTotal), 0.0, 1.0);
    state.bytes = inspection.bytes;
    if (resumable)
        state.totalBytes = inspection.expectedTotal;
    state.filePath = inspection.path;
    state.timingPath = timingPath;
    state.cacheHealth = inspection.health;
    if (!resumable && inspection.health == QuranAudioCacheHealth::partial)
        state.error = download_messages::kIncompleteDownload;
    else if (!resumable && inspection.health == QuranAudioCacheHealth::corrupt)
        state.error = download_messages::kCorruptFile;
    // Only a valid copy can have an update, which is what lets canPlaySurah treat the flag as "an
    // older copy can play".
    state.updateAvailable = outdated && valid;
    return state;
}

bool isOutdatedSurahAudio(const Recitation& recitation, int surah, const QuranAudioCacheInspection& inspection,
                          const std::function<std::optional<SurahAudioRecord>()>& readRecord)
{
    const auto identity = recitation.surahAudio.constFind(surah);
    if (identity == recitation.surahAudio.constEnd() || inspection.health != QuranAudioCacheHealth::valid)
        return false;
    // The length is compared first because it needs no record: a copy of 900 bytes against an
    // identity of 1,000 is outdated at once.
    if (inspection.bytes != identity->bytes)
        return true;
    if (!identity->hash)
        return false;
    try {
        // Without a reader or a record, the copy is described by its length alone, and the
        // identity's own test decides what that is worth.
        const std::optional<SurahAudioRecord> record = readRecord ? readRecord() : std::nullopt;
        const LocalSurahAudio local = record ? record->describe(inspection.bytes) : LocalSurahAudio{inspection.bytes, {}, {}};
        return identity->isOutdatedCopy(local);
    } catch (...) {
        return false;
    }
}

SurahDownloadState surahStateWithQueue(const SurahDownloadState& computed, SurahQueuePlace place, bool fromJob,
                                       const std::optional<SurahDownloadState>& published)
{
    switch (place) {
    case SurahQueuePlace::running:
        if (fromJob || !published)
            return computed;
        // A recomputation never overwrites the live progress of a transfer.
        return *published;
    case SurahQueuePlace::waiting: {
        // Only the status changes, so a download paused at 0.25 still shows 0.25 while it waits
        // its turn.
        SurahDownloadState queued = computed;
        queued.status = SurahDownloadStatus::queued;
        return queued;
    }
    case SurahQueuePlace::none:
        break;
    }
    return computed;
}

} // namespace sq
