/*
 * Computes what the player shows and allows from one snapshot of inputs: engine state, download
 * state, recitation, reader's surah and tafsir. presentPlayer first settles which surah is shown
 * and whether the engine's state belongs to it, and the later steps build on those two answers.
 * The icon and status lines are chains in which the first matching rule wins, so their order sets
 * the priority. A tafsir being heard then overrides part of the result, and the command flags come
 * last. Nothing is kept between calls.
 */
#include "features/quran_audio/player/player_presentation.h"

#include "core/numerals/numerals.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "packages/quran_audio/quran_audio_units.h"

#include <cmath>

namespace sq {

namespace {

using St = QuranPlaybackStatus;

QString presentedNumber(qint64 n)
{
    return formatNumerals(QString::number(n));
}

QString downloadPercentText(double progress)
{
    // Progress is a fraction, rounded to a whole percent: 0.456 reads as 46.
    return QStringLiteral("جاري التنزيل ") + presentedNumber(std::llround(progress * 100)) + u'%';
}

} // namespace

QString idlePlayerTitle(const QString& readerSurahName)
{
    return readerSurahName.isEmpty() ? QStringLiteral("مشغل التلاوة") : QStringLiteral("سورة ") + readerSurahName;
}

QString playerIconName(PlayerIcon icon)
{
    switch (icon) {
    case PlayerIcon::play:
        return QStringLiteral("play");
    case PlayerIcon::pause:
        return QStringLiteral("pause");
    case PlayerIcon::error:
        return QStringLiteral("error");
    case PlayerIcon::download:
        return QStringLiteral("download");
    case PlayerIcon::repair:
        return QStringLiteral("repair");
    case PlayerIcon::info:
        return QStringLiteral("info");
    }
    // Reached only by a value outside the cases above, so that the function still returns a usable
    // name.
    return QStringLiteral("play");
}

PlayerPresentation presentPlayer(const PlayerInputs& in)
{
    const QuranAudioPlaybackState& s = in.state;
    PlayerPresentation p;
    // Needs a surah as well as a status other than idle; without one there is nothing to name in
    // the title, and the player falls back to the reader's surah.
    p.active = s.status != St::idle && s.surahNumber.has_value();
    p.shownSurah = p.active ? *s.surahNumber : in.readerSurah;
    // An empty surah number equals no surah. While active this holds by construction, because the
    // shown surah was taken from the state; when not active it holds only if the state still names
    // the reader's surah.
    p.same = s.surahNumber == p.shownSurah;
    const bool same = p.same;
    const std::optional<PlayerSurahDownload>& dl = in.download;
    p.downloading = dl && dl->downloading;

    // Covers both no recitation and one with an empty name.
    p.reciterName = in.recitation && !in.recitation->arabicName.isEmpty() ? in.recitation->arabicName
                                                                          : QStringLiteral("القارئ");
    // What the engine has actually opened comes first; the download state is consulted only when
    // the engine reports neither a local file nor a stream.
    if (s.sourceKind == QuranAudioSourceKind::localFile)
        p.sourceLabel = s.playingOutdatedCopy ? QStringLiteral("نسخة محفوظة أقدم · دون تتبع الآيات")
                                              : QStringLiteral("ملف محفوظ");
    else if (s.sourceKind == QuranAudioSourceKind::streamUrl)
        p.sourceLabel = QStringLiteral("بث مباشر");
    else
        p.sourceLabel = dl && dl->cacheValid ? QStringLiteral("محفوظ على الجهاز") : QStringLiteral("جاهز للبث");

    // Without a duration there is no scale to seek on, and while loading, buffering or in error
    // the position is not settled. Seeking and the repeat command below both depend on this flag.
    p.seekable = same && s.duration.has_value() && s.status != St::loading && s.status != St::buffering
        && s.status != St::error;
    p.busy = same && (s.status == St::loading || s.status == St::buffering);
    p.playing = same && s.status == St::playing;
    p.controlsEnabled = !p.downloading;
    p.canStepAyahs = p.active && same && (s.canStepBack || s.canStepForward);
    if (same && s.ayahNumber)
        p.ayahLabel = QStringLiteral("الآية ") + presentedNumber(*s.ayahNumber);

    // The bar shows playback if a duration is known, else the download's fraction. Failing both,
    // it is full when a download state exists and empty when there is none.
    if (same && s.duration)
        p.progress = s.progress();
    else if (p.downloading)
        p.progress = dl->progress;
    else
        p.progress = dl ? 1.0 : 0.0;
    // For another surah the position and duration keep their defaults, so the reader's surah is
    // not shown with somebody else's times.
    if (same) {
        p.position = s.position;
        p.duration = s.duration;
    }
    p.repeatCount = same ? s.repeatCount : 0;

    // Playing and paused come before the download rules, so a surah that is heard while it
    // downloads keeps its pause or play icon. A missing download state gives the download icon,
    // not play.
    if (same && s.status == St::playing)
        p.playIcon = PlayerIcon::pause;
    else if (same && s.status == St::paused)
        p.playIcon = PlayerIcon::play;
    else if (s.status == St::error)
        p.playIcon = PlayerIcon::error;
    else if (p.downloading)
        p.playIcon = PlayerIcon::download;
    else if (dl && dl->brokenLocalAudio)
        p.playIcon = PlayerIcon::repair;
    else if (!dl)
        p.playIcon = PlayerIcon::download;
    else
        p.playIcon = PlayerIcon::play;

    if (p.active) {
        // The callback is optional; when it is empty the plain surah name is used.
        const QString name = in.vocalizedName ? in.vocalizedName(p.shownSurah) : quranAudioSurahName(p.shownSurah);
        p.title = QStringLiteral("سورة ") + name;
        p.titleSurah = p.shownSurah;
    } else {
        p.title = idlePlayerTitle(in.readerSurahName);
        // 0 marks a title that names no surah.
        p.titleSurah = in.readerSurahName.isEmpty() ? 0 : in.readerSurah;
    }

    const bool waiting = s.repeatWaiting;
    // The listener's turn is a special case of the wait between repeats, so both chains below test
    // it before the plain wait.
    const bool turn = waiting && s.talqeenActive;
    // A missing message and an empty one are treated alike, so the error status is not left blank.
    const QString error = s.errorMessage.value_or(QString()).isEmpty() ? QStringLiteral("تعذر التشغيل")
                                                                       : *s.errorMessage;
    // The card's status line: the first rule that applies.
    if (s.status == St::loading && same)
        p.cardStatus = QStringLiteral("جاري فتح التلاوة");
    else if (s.status == St::buffering && s.reconnecting)
        p.cardStatus = QStringLiteral("انقطع الاتصال · يعيد المحاولة");
    else if (s.status == St::buffering && same)
        p.cardStatus = QStringLiteral("جاري تجهيز الصوت · ") + p.sourceLabel;
    else if (s.status == St::playing && same && turn)
        p.cardStatus = talqeenTurnCaption(in.turnSecondsLeft) + QStringLiteral(" · ") + p.sourceLabel;
    else if (s.status == St::playing && same && waiting)
        p.cardStatus = QStringLiteral("فاصل قبل التكرار · ") + p.sourceLabel;
    else if (s.status == St::playing && same)
        p.cardStatus = p.reciterName + QStringLiteral(" · ") + p.sourceLabel;
    else if (s.status == St::paused && same)
        p.cardStatus = QStringLiteral("متوقف مؤقتاً · ") + p.sourceLabel;
    else if (s.status == St::error)
        p.cardStatus = error;
    else if (!dl)
        p.cardStatus = QStringLiteral("افتح لوحة التلاوة");
    else if (dl->updateAvailable)
        p.cardStatus = QStringLiteral("تحديث متاح · تسجيل أحدث لهذه السورة");
    else if (p.downloading)
        p.cardStatus = downloadPercentText(dl->progress);
    else if (dl->brokenLocalAudio)
        p.cardStatus = QStringLiteral("التنزيل يحتاج إصلاحاً · يمكن البث الآن");
    else if (dl->canPlayAyah)
        p.cardStatus = QStringLiteral("محفوظة · جاهزة آية بآية");
    else if (dl->audioDownloaded)
        p.cardStatus = QStringLiteral("محفوظة · تشغيل السورة فقط");
    else
        p.cardStatus = QStringLiteral("بث مباشر متاح · نزّلها للاستماع دون اتصال");

    // The ayah wins while one is recited; with no recitation given, a general text stands in, as
    // there is no riwayah to read.
    if (!p.ayahLabel.isEmpty())
        p.subtitle = p.ayahLabel;
    else if (!in.recitation)
        p.subtitle = QStringLiteral("القارئ الافتراضي");
    else
        p.subtitle = p.reciterName + QStringLiteral(" · ") + in.recitation->riwayah;

    const QString ayahPart = p.ayahLabel;
    // Appends the ayah only when there is one, so no separator is left hanging. The band uses it
    // where the card line shows the source instead.
    const auto withAyah = [&ayahPart](const QString& head) {
        return ayahPart.isEmpty() ? head : head + QStringLiteral(" · ") + ayahPart;
    };
    // The band's status line.
    if (s.status == St::loading && same)
        p.bandStatus = QStringLiteral("جاري فتح التلاوة");
    else if (s.status == St::buffering && s.reconnecting)
        p.bandStatus = QStringLiteral("انقطع الاتصال · يعيد المحاولة");
    else if (s.status == St::buffering && same)
        p.bandStatus = QStringLiteral("جاري تجهيز الصوت");
    else if (s.status == St::error)
        p.bandStatus = error;
    else if (s.status == St::paused && same)
        p.bandStatus = QStringLiteral("متوقف مؤقتاً · ") + p.reciterName;
    else if (s.status == St::playing && same && turn)
        p.bandStatus = talqeenTurnCaption(in.turnSecondsLeft, ayahPart);
    else if (s.status == St::playing && same && waiting)
        p.bandStatus = withAyah(QStringLiteral("فاصل قبل التكرار"));
    else if (p.downloading)
        p.bandStatus = downloadPercentText(dl->progress);
    else
        p.bandStatus = withAyah(p.reciterName);

    // Runs after the title and band status are set, because it replaces them. The recitation
    // supplies the artwork only in the other branch.
    if (p.active && same && in.tafsir) {
        p.tafsirCaption = true;
        p.artworkId = in.tafsir->voiceId;
        p.artworkName = in.tafsir->voiceName;
        p.title = QStringLiteral("تفسير ") + quranAudioSurahName(p.shownSurah);
        p.titleSurah = 0;
        // Only playing replaces the band's status, so the texts for loading, buffering, pause and
        // error set above stay visible during a tafsir.
        if (s.status == St::playing) {
            p.bandStatus = in.tafsir->voiceName;
            // Both ends of the range are required; with just one, the voice's name stands alone.
            if (in.tafsir->firstAyah && in.tafsir->lastAyah)
                p.bandStatus += QStringLiteral(" · ") + tafsirAyahsLabel(*in.tafsir->firstAyah, *in.tafsir->lastAyah);
        }
    } else if (in.recitation) {
        p.artworkId = in.recitation->id;
        // The id serves as the artwork's name when the recitation has none.
        p.artworkName = in.recitation->arabicName.isEmpty() ? in.recitation->id : in.recitation->arabicName;
    }

    PlayerCommands& c = p.commands;
    // Depends on the download alone, so play stays available after an error or without any
    // download state.
    c.play = !p.downloading;
    c.seekBy = p.seekable;
    c.seekTo = p.seekable;
    // Loading and error block the steps; buffering and paused do not. The engine's own flags then
    // decide for each direction.
    const bool stepBase = p.canStepAyahs && same && s.status != St::loading && s.status != St::error;
    c.previousAyah = stepBase && s.canStepBack;
    c.nextAyah = stepBase && s.canStepForward;
    // A missing queue counts as empty, which makes both tests on n below fail.
    const qsizetype n = s.queue ? s.queue->size() : 0;
    const bool all = s.repeatMode == QuranRepeatMode::all;
    // An active player can always go back, even without a queue. Otherwise it takes two items and
    // either repeat of all, which wraps round, or an index past the first.
    c.previousItem = p.active || (n >= 2 && (all || s.queueIndex >= 1));
    // With 3 items at index 2 there is no next one unless the whole queue repeats; at index 1
    // there is.
    c.nextItem = n >= 2 && (all || s.queueIndex < n - 1);
    c.queue = true;
    // Repeat applies to a single ayah, so the state has to name both surah and ayah, on top of
    // being seekable.
    c.repeat = p.seekable && s.surahNumber && s.ayahNumber;
    c.endListening = p.active;

    p.expandable = p.active;
    // A download or the armed input shows the band even when nothing is active, but expanding it
    // still needs an active player.
    p.bandShown = p.active || p.downloading || in.armed;
    p.followsLive = same && s.duration.has_value();
    return p;
}

} // namespace sq
