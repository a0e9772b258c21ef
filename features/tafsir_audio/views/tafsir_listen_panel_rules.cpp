/*
 * Turns playback and download state into the texts, glyphs, tap actions and flags that the
 * listening panel shows. The functions are pure: they build a new value from their arguments and
 * keep nothing between calls, so the caller asks again after a change. One covers the player, one
 * the download line, and the others the settings summary and the speed choices.
 */
#include "features/tafsir_audio/views/tafsir_listen_panel_rules.h"

#include "core/numerals/numerals.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_voice_texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

QString modeText(TafsirListenMode mode)
{
    return mode == TafsirListenMode::tafsirOnly ? u"التفسير وحده"_s : u"الآيات ثم تفسيرها"_s;
}

} // namespace

TafsirPlayerView tafsirPlayerView(const TafsirPlayerInput& in)
{
    TafsirPlayerView v;
    const std::optional<TafsirNowPlaying>& now = in.now;
    // Without a status, or with another surah playing, the flags set below stay false and the view
    // ends in the branch that offers a fresh start.
    v.inSurah = in.status && now && now->surah == in.surah;
    if (v.inSurah) {
        const QuranPlaybackStatus status = *in.status;
        v.playing = status == QuranPlaybackStatus::playing;
        v.paused = status == QuranPlaybackStatus::paused;
        v.loading = status == QuranPlaybackStatus::loading || status == QuranPlaybackStatus::buffering;
    }
    const bool active = v.playing || v.paused || v.loading;
    // Playing anywhere in the surah is here; only a pause on another passage offers a fresh
    // start at the tray's ayah, and without timings the whole surah counts.
    v.pausedElsewhere = v.paused && in.passage && now->fromAyah && *now->fromAyah != in.passage->first;
    // With the tray's passage starting at ayah 3 and a pause in passage 1–2, here is false, and
    // the tap plays from the tray's ayah instead of resuming. From here on, here also guarantees
    // that now holds a value.
    v.here = active && !v.pausedElsewhere;

    const QString number = formatNumerals(QString::number(in.ayah));
    // The order matters: once loading and playing are ruled out, here can only mean a pause on
    // this passage, or one whose passage is unknown.
    if (v.loading) {
        v.spinner = true;
        v.title = u"جارٍ التحميل…"_s;
        v.spoken = u"إيقاف مؤقت"_s;
        v.tap = TafsirMainTap::pause;
    } else if (v.playing) {
        v.glyph = 0xF04C;
        v.title = u"إيقاف مؤقت"_s;
        v.spoken = u"إيقاف التفسير مؤقتًا"_s;
        v.tap = TafsirMainTap::pause;
    } else if (v.here) {
        v.title = u"متابعة التفسير"_s;
        if (now->fromAyah)
            v.line = u"من "_s + tafsirAyahsLabel(*now->fromAyah, now->toAyah.value_or(*now->fromAyah));
        v.spoken = v.title;
        v.tap = TafsirMainTap::resume;
    } else {
        v.title = u"استمع إلى تفسير الآية "_s + number;
        v.line = modeText(in.mode) + u" · "_s + (in.continueOn ? u"إلى آخر السورة"_s : u"هذا المقطع وحده"_s);
        v.spoken = v.title + u"، "_s + modeText(in.mode);
        v.tap = TafsirMainTap::play;
    }

    v.stepsShown = v.here;
    v.previousEnabled = v.here && in.canStepBack;
    v.nextEnabled = v.here && in.canStepForward;
    v.progressShown = v.here && !v.loading;
    if (v.progressShown) {
        v.phase = tafsirPhaseName(now->phase);
        if (now->fromAyah)
            v.ayahsLabel = tafsirAyahsLabel(*now->fromAyah, now->toAyah.value_or(*now->fromAyah));
        // A missing or zero duration leaves the fraction undefined and the clock empty, and avoids
        // a division by zero.
        if (in.durationMs && *in.durationMs >= 1) {
            v.fractionDefined = true;
            // A position slightly past the end, such as 61000 of 60000 ms, gives 1.0 and does not
            // overfill the bar.
            v.fraction = std::clamp(double(in.positionMs) / double(*in.durationMs), 0.0, 1.0);
            v.clock = listeningClock(in.positionMs) + u" / "_s + listeningClock(*in.durationMs);
        }
    }
    return v;
}

QString tafsirListenSummary(TafsirListenMode mode, bool continueOn, std::optional<double> speed)
{
    QString text = (mode == TafsirListenMode::tafsirOnly ? u"التفسير وحده"_s : u"مع الآيات"_s) + u" · "_s
        + (continueOn ? u"إلى آخر السورة"_s : u"المقطع وحده"_s);
    // Without a speed the summary ends after the scope, with no separator left hanging.
    if (speed)
        text += u" · "_s + listeningSpeedLabel(*speed);
    return text;
}

QList<double> tafsirSpeedSteps()
{
    return {0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
}

TafsirDownloadLine tafsirDownloadLine(const TafsirVoice& voice, int surah, const TafsirDownloadState& state)
{
    TafsirDownloadLine line;
    // The paused, failed and none cases set no tap, and so keep the default of TafsirDownloadLine.
    switch (state.status) {
    case TafsirDownloadStatus::downloaded:
        line.glyph = 0xF058;
        line.regularGlyph = true;
        line.spoken = u"تفسير السورة على الجهاز"_s;
        line.tap = TafsirDownloadTap::openPage;
        break;
    case TafsirDownloadStatus::downloading:
    case TafsirDownloadStatus::queued:
        line.glyph = 0xF00D;
        line.spoken = u"يُنزَّل تفسير السورة… اضغط للإيقاف"_s;
        line.tap = TafsirDownloadTap::cancel;
        break;
    case TafsirDownloadStatus::paused:
        line.spoken = u"متابعة تنزيل تفسير السورة"_s;
        break;
    case TafsirDownloadStatus::failed:
        line.glyph = 0xF2F9;
        // The state's own error text is preferred; the general retry text stands in when it is
        // empty.
        line.spoken = state.error.isEmpty() ? u"أعد التنزيل"_s : state.error;
        break;
    case TafsirDownloadStatus::none:
        line.spoken = u"نزّل تفسير السورة للاستماع دون اتصال"_s;
        break;
    }
    // Copied before the size is added, so the size is shown but not spoken.
    line.text = line.spoken;
    if (const std::optional<qint64> size = voice.sizeOf(surah))
        line.text += u" · "_s + tafsirMegabytes(*size);
    if (state.status == TafsirDownloadStatus::downloading) {
        line.ring = true;
        // Without a usable total no share can be worked out, so the ring is indeterminate and
        // progress stays 0.
        line.indeterminate = !state.total || *state.total <= 0;
        line.progress = line.indeterminate ? 0 : state.progress();
    }
    return line;
}

} // namespace sq
