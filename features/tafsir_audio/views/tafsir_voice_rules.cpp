/*
 * Translates a tafsir surah's download state into the recitation model and words its status line.
 * The translation is a pure mapping on which the counters, the cells and the shared status text
 * depend. The status line words two states itself and sends the others through the mapping first.
 */
#include "features/tafsir_audio/views/tafsir_voice_rules.h"

#include "features/quran_audio/reciters/surah_download_rows.h"
#include "features/tafsir_audio/tafsir_voice_texts.h"

using namespace Qt::StringLiterals;

namespace sq {

SurahDownloadState surahStateOfTafsir(int surah, const TafsirDownloadState& state)
{
    SurahDownloadState out;
    out.surah = surah;
    switch (state.status) {
    case TafsirDownloadStatus::none:
        out.status = SurahDownloadStatus::notDownloaded;
        break;
    case TafsirDownloadStatus::queued:
        out.status = SurahDownloadStatus::queued;
        break;
    // Running and paused downloads share a branch because both carry partial progress and byte
    // counts. The other states leave the byte counts at their defaults.
    case TafsirDownloadStatus::downloading:
    case TafsirDownloadStatus::paused:
        out.status = state.status == TafsirDownloadStatus::paused ? SurahDownloadStatus::paused
                                                                  : SurahDownloadStatus::downloading;
        out.progress = state.progress();
        out.bytes = state.received;
        out.totalBytes = state.total;
        break;
    case TafsirDownloadStatus::downloaded:
        out.status = SurahDownloadStatus::downloaded;
        // Timings and cache health are set along with the status, so the shared model sees a
        // complete surah.
        out.timingStatus = TimingDownloadStatus::ready;
        out.cacheHealth = QuranAudioCacheHealth::valid;
        out.progress = 1.0;
        break;
    case TafsirDownloadStatus::failed:
        out.status = SurahDownloadStatus::failed;
        if (!state.error.isEmpty())
            out.error = state.error;
        break;
    }
    out.updateAvailable = false;
    return out;
}

QString tafsirSurahStatusText(const TafsirVoice& voice, int surah, const TafsirDownloadState& state)
{
    const std::optional<qint64> size = voice.sizeOf(surah);
    // A voice that lists no size for this surah gets no separator either, only the bare status.
    const QString suffix = size ? u" · "_s + tafsirMegabytes(*size) : QString();
    switch (state.status) {
    case TafsirDownloadStatus::downloaded:
        return u"على الجهاز"_s + suffix;
    case TafsirDownloadStatus::none:
        return u"يُسمع من الإنترنت"_s + suffix;
    // Queued, downloading, paused and failed take the shared text, without the size suffix.
    default:
        break;
    }
    return surahDownloadStatusText(surahStateOfTafsir(surah, state));
}

} // namespace sq
