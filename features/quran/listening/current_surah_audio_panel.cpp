/*
 * Condenses a surah's download state and the engine's playback into one view, then renders that
 * view as a map for QML or turns a tap into a command. The functions keep no state, so a caller
 * builds a new view whenever an input changes. The view comes first: its flags are set at the top,
 * and the texts, progress and buttons are chosen from them by ordered tests where the first match
 * wins.
 */
#include "features/quran/listening/current_surah_audio_panel.h"

#include "core/numerals/numerals.h"

#include <cmath>

namespace sq {

CurrentSurahPanelView currentSurahPanelView(const CurrentSurahPanelInputs& inputs,
                                            const ListeningSetupDownloads& downloads)
{
    CurrentSurahPanelView view;
    const SurahDownloadState& state = inputs.state;
    const std::optional<Recitation> selected = downloads.recitationOrNull(inputs.selectedReciterId);
    const std::optional<QuranAudioPlaybackState>& playback = inputs.playback;

    // Compares the surah alone, not the voice, so playback in a voice other than the selected one
    // still counts. A true value also guarantees that playback is set, which the later uses of
    // playback-> rely on.
    view.current = playback && playback->surahNumber == inputs.surah;
    const QuranPlaybackStatus status = playback ? playback->status : QuranPlaybackStatus::idle;
    view.playing = view.current && status == QuranPlaybackStatus::playing;
    view.loading = view.current && (status == QuranPlaybackStatus::loading || status == QuranPlaybackStatus::buffering);
    view.broken = state.hasBrokenLocalAudio();
    // Fetching just the timings counts too, and so disables both buttons.
    view.inProgress = state.status == SurahDownloadStatus::downloading || state.status == SurahDownloadStatus::verifying
        || state.timingStatus == TimingDownloadStatus::downloading;
    view.saved = state.cacheHealth == QuranAudioCacheHealth::valid;

    std::optional<Recitation> shown = selected;
    // While the surah plays in another voice, the panel names the voice being heard. If that voice
    // is not in the catalogue, the selected one stays.
    if (view.current && !playback->voiceId.isEmpty() && playback->voiceId != inputs.selectedReciterId) {
        if (std::optional<Recitation> playingVoice = downloads.recitationOrNull(playback->voiceId))
            shown = playingVoice;
    }
    view.voiceName = shown && shown->arabicName && !shown->arabicName->isEmpty() ? *shown->arabicName
                                                                                 : QStringLiteral("القارئ");
    view.riwayah = shown ? shown->riwayah : QString();

    // The source of running playback outranks what is stored. A surah that is not playing and not
    // saved is the one case that mentions streaming.
    if (view.current && playback->sourceKind == QuranAudioSourceKind::localFile)
        view.sourceLine = playback->playingOutdatedCopy ? QStringLiteral("نسخة محفوظة أقدم · دون تتبع الآيات")
                                                        : QStringLiteral("تشغيل من الجهاز");
    else if (view.current && playback->sourceKind == QuranAudioSourceKind::streamUrl)
        view.sourceLine = QStringLiteral("تشغيل بالبث المباشر");
    else if (view.current)
        view.sourceLine = view.saved ? QStringLiteral("محفوظة على الجهاز") : QStringLiteral("غير محفوظة");
    else
        view.sourceLine = view.saved ? QStringLiteral("محفوظة على الجهاز") : QStringLiteral("غير محفوظة · يمكن البث");

    // Judged on the selected voice and not on the one shown. A word timing slug or a tafsir is
    // enough by itself; the timestamped audio type also needs a timing read id.
    const bool timed = selected
        && ((selected->audioType == QuranAudioType::surahWithAyahTimestamps && selected->timingReadId)
            || selected->wordTimingSlug || selected->isTafsir);
    // The first match wins, so an available update hides a running percentage. Progress is rounded
    // because 0.29 * 100 is slightly under 29 in floating point and truncation would print 28.
    if (view.broken)
        view.detailLine = QStringLiteral("التنزيل يحتاج إصلاحاً");
    else if (state.updateAvailable)
        view.detailLine = QStringLiteral("تحديث متاح · تسجيل أحدث لهذه السورة");
    else if (view.inProgress)
        view.detailLine = QStringLiteral("جاري التنزيل ")
            + formatNumerals(QString::number(qint64(std::round(state.progress * 100)))) + u'%';
    else if (state.canPlayAyah())
        view.detailLine = QStringLiteral("آية بآية جاهزة");
    else if (timed)
        view.detailLine = QStringLiteral("تحتاج توقيتات الآيات للتكرار");
    else
        view.detailLine = QStringLiteral("تشغيل سورة فقط");

    // Playback without a known duration falls through to the download progress, and then to a full
    // or empty bar.
    if (view.current && playback->duration)
        view.progress = playback->progress();
    else if (view.inProgress)
        view.progress = state.progress;
    else
        view.progress = view.saved ? 1.0 : 0.0;

    // Loading is tested first, so a buffering surah shows the spinner even if its local copy is
    // broken.
    view.primary = view.loading ? PanelPrimary::spinner
        : view.playing          ? PanelPrimary::pause
        : view.broken           ? PanelPrimary::repair
                                : PanelPrimary::play;
    view.primaryEnabled = !view.inProgress && !view.loading;

    if (view.saved) {
        view.action = PanelAction::remove;
        view.actionLabel = QStringLiteral("حذف");
    } else if (view.broken) {
        view.action = PanelAction::repair;
        view.actionLabel = QStringLiteral("إصلاح");
    } else {
        view.action = PanelAction::download;
        view.actionLabel = QStringLiteral("تحميل");
    }
    view.actionEnabled = !view.inProgress;
    return view;
}

QVariantMap currentSurahPanelMap(const CurrentSurahPanelView& view, const QString& surahLabel)
{
    // Indexed by the enum values, so the names must keep the order of PanelPrimary and PanelAction
    // in the header; reordering either side alone would send QML the wrong name.
    static const char* const primaries[] = {"spinner", "pause", "repair", "play"};
    static const char* const actions[] = {"remove", "repair", "download"};
    return {{QStringLiteral("surahLabel"), surahLabel},
            {QStringLiteral("voiceName"), view.voiceName},
            {QStringLiteral("riwayah"), view.riwayah},
            {QStringLiteral("statusText"), view.statusText()},
            {QStringLiteral("progress"), view.progress},
            {QStringLiteral("broken"), view.broken},
            {QStringLiteral("saved"), view.saved},
            {QStringLiteral("primary"), QString::fromLatin1(primaries[int(view.primary)])},
            {QStringLiteral("primaryEnabled"), view.primaryEnabled},
            {QStringLiteral("action"), QString::fromLatin1(actions[int(view.action)])},
            {QStringLiteral("actionLabel"), view.actionLabel},
            {QStringLiteral("actionEnabled"), view.actionEnabled}};
}

PanelPrimaryCommand currentSurahPrimaryCommand(const CurrentSurahPanelView& view,
                                               const std::optional<QuranAudioPlaybackState>& playback)
{
    if (view.broken)
        return PanelPrimaryCommand::repair;
    if (playback && (view.playing || view.loading))
        return PanelPrimaryCommand::pause;
    // Resume applies to this surah's own paused playback. If another surah is paused, current is
    // false and the tap starts this one through the callback.
    if (playback && view.current && playback->status == QuranPlaybackStatus::paused)
        return PanelPrimaryCommand::resume;
    return PanelPrimaryCommand::playCallback;
}

} // namespace sq
