/*
 * Turns a playback snapshot, the tray's surah and ayah and the chosen start into the texts, flags
 * and tap actions of the listening card. The functions keep no state, so the same input gives the
 * same result and the caller decides when to ask again. trayStartTexts is the base for the start
 * wording: trayStartSpoken builds on it, and trayListenBlock uses both when a tap would begin a
 * new playback. The label and value functions feed the option chips and the closed options
 * summary.
 */
#include "features/quran/tray/tray_listening_rules.h"

#include "core/numerals/numerals.h"
#include "features/quran_audio/player/listening_labels.h"

#include <algorithm>

namespace sq {

namespace {

QString listenNumber(qint64 n)
{
    return formatNumerals(QString::number(n));
}

QString listenQuoted(const QString& word)
{
    return QStringLiteral("«") + word + QStringLiteral("»");
}

// The conditional binds looser than +, so the surah name is joined only to the "to the end of"
// text.
QString listenOnwardLine(const TrayStartContext& c)
{
    return c.continueNext ? QStringLiteral("ثم ما بعدها من السور") : QStringLiteral("إلى آخر سورة ") + c.surahName;
}

} // namespace

TrayPlayback TrayPlayback::of(const QuranAudioPlaybackState& state)
{
    TrayPlayback p;
    p.status = state.status;
    p.surah = state.surahNumber;
    p.ayah = state.ayahNumber;
    p.positionMs = state.positionMs();
    // An unknown duration stays empty instead of becoming 0; sameShape and trayListenBlock both
    // test for its presence.
    if (state.duration)
        p.durationMs = state.durationMs();
    p.canStepBack = state.canStepBack;
    p.canStepForward = state.canStepForward;
    return p;
}

// Durations compare by presence only: going from none to 200000 ms is a new shape, going from
// 200000 to 210000 is not.
bool TrayPlayback::sameShape(const TrayPlayback& o) const
{
    return status == o.status && surah == o.surah && ayah == o.ayah && canStepBack == o.canStepBack
        && canStepForward == o.canStepForward && durationMs.has_value() == o.durationMs.has_value();
}

TrayStartTexts trayStartTexts(TrayPlayStart start, const TrayStartContext& c)
{
    const QString n = listenNumber(c.ayah);
    switch (start) {
    case TrayPlayStart::AyahAlone:
        return {QStringLiteral("استمع إلى الآية ") + n, QStringLiteral("وحدها، ثم تتوقف"), QStringLiteral("الآية وحدها")};
    case TrayPlayStart::FromWord:
        // With a word position the title stops before the word, because titleWord asks the view to
        // print it; otherwise the word is quoted in the title itself.
        return {c.hasWordPosition ? QStringLiteral("استمع من الكلمة")
                                  : QStringLiteral("استمع من الكلمة ") + listenQuoted(c.word),
                listenOnwardLine(c),
                c.continueNext ? QStringLiteral("من الكلمة فما بعدها") : QStringLiteral("من الكلمة")};
    case TrayPlayStart::WholeSurah:
        return {QStringLiteral("استمع إلى سورة ") + c.surahName,
                c.continueNext ? QStringLiteral("من أولها، ثم ما بعدها") : QStringLiteral("من أولها"),
                c.continueNext ? QStringLiteral("السورة وما بعدها") : QStringLiteral("السورة كاملة")};
    case TrayPlayStart::FromAyah:
        break;
    }
    // FromAyah breaks out of the switch to here, so a value outside the enum would get the same
    // texts.
    return {QStringLiteral("استمع من الآية ") + n, listenOnwardLine(c),
            c.continueNext ? QStringLiteral("متتابعة") : QStringLiteral("إلى آخر السورة")};
}

QString trayStartSpoken(TrayPlayStart start, const TrayStartContext& c)
{
    const TrayStartTexts t = trayStartTexts(start, c);
    // The title may lack the word, so the spoken label is put together here and quotes it in both
    // cases.
    if (start == TrayPlayStart::FromWord)
        return QStringLiteral("استمع من الكلمة ") + listenQuoted(c.word) + QStringLiteral("، ") + t.line;
    return t.title + QStringLiteral("، ") + t.line;
}

QString trayListenClock(qint64 ms)
{
    return listeningClock(ms);
}

QString trayListenSpeedLabel(double speed)
{
    return listeningSpeedLabel(speed);
}

QString trayListenRepeatLabel(int count)
{
    if (count == 0)
        return QStringLiteral("مرة");
    if (count < 0)
        return QStringLiteral("دائمًا");
    return QStringLiteral("×") + listenNumber(count);
}

// The chips follow this order. A stored count outside the list, such as 4, leaves no chip
// selected.
QList<int> trayListenRepeatValues()
{
    return {0, 2, 3, 5, 10, -1};
}

QList<double> trayListenSpeedValues()
{
    return {0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
}

QString trayListenContinueLabel(bool continueNext)
{
    return continueNext ? QStringLiteral("تُكمل ما بعدها") : QStringLiteral("تتوقف");
}

TrayListenBlock trayListenBlock(const TrayPlayback& state, int surah, int ayah, TrayPlayStart start,
                                const TrayStartContext& context)
{
    TrayListenBlock b;
    // With no surah in the state, or another one, every flag below stays false and the block
    // offers a start.
    b.sameSurah = state.surah && *state.surah == surah;
    b.playing = b.sameSurah && state.status == QuranPlaybackStatus::playing;
    b.paused = b.sameSurah && state.status == QuranPlaybackStatus::paused;
    b.loading = b.sameSurah
        && (state.status == QuranPlaybackStatus::loading || state.status == QuranPlaybackStatus::buffering);
    b.active = b.playing || b.paused || b.loading;
    b.stepping = b.active && (state.canStepBack || state.canStepForward);
    // Paused on ayah 7 while the tray is on ayah 5 gives true, so the button offers a start and
    // not a resume. A pause without a known ayah counts as being here.
    b.pausedElsewhere = b.paused && state.ayah && *state.ayah != ayah;
    const QString h = listenNumber(state.ayah.value_or(ayah));

    if (b.loading) {
        b.spinner = true;
        b.title = QStringLiteral("جارٍ التحميل…");
        // The title reports loading, but a tap still toggles, so the spoken label names the pause.
        b.spoken = QStringLiteral("إيقاف مؤقت");
        b.tap = TrayListenTap::TogglePause;
    } else if (b.playing) {
        b.glyph = TrayGlyph::Pause;
        b.title = QStringLiteral("إيقاف مؤقت");
        b.spoken = b.title;
        b.tap = TrayListenTap::TogglePause;
    } else if (b.paused && !b.pausedElsewhere) {
        b.title = QStringLiteral("متابعة التلاوة");
        b.line = QStringLiteral("من الآية ") + h;
        b.spoken = QStringLiteral("متابعة التلاوة من الآية ") + h;
        b.tap = TrayListenTap::TogglePause;
    } else {
        // Reached when nothing is active for this surah, or when it is paused on another ayah.
        const TrayStartTexts t = trayStartTexts(start, context);
        b.title = t.title;
        b.line = t.line;
        b.spoken = trayStartSpoken(start, context);
        b.titleWord = start == TrayPlayStart::FromWord && context.hasWordPosition;
        b.tap = TrayListenTap::PlayDefault;
    }

    b.stepsShown = b.active;
    if (b.active) {
        if (b.stepping) {
            // Only loading blocks the steps; buffering also shows the spinner but leaves them
            // usable.
            const bool stillLoading = state.status == QuranPlaybackStatus::loading;
            b.previousEnabled = state.canStepBack && !stillLoading;
            b.nextEnabled = state.canStepForward && !stillLoading;
            b.seekOnHold = true;
        } else {
            // When the state allows neither step, both buttons are enabled but seekOnHold stays
            // false: tapStep still goes through, while holdStep returns at once.
            b.previousEnabled = true;
            b.nextEnabled = true;
        }
    }

    // Loading sets no status, and the empty status then also keeps the progress and clock hidden
    // below.
    if (b.playing)
        b.status = QStringLiteral("تُتلى الآن الآية ") + h;
    else if (b.paused)
        b.status = QStringLiteral("متوقفة عند الآية ") + h;
    // Requiring at least 1 ms keeps the division below away from zero.
    if (!b.status.isEmpty() && b.sameSurah && state.durationMs && *state.durationMs >= 1) {
        b.progressShown = true;
        // 30000 of 120000 ms gives 0.25; a position of 130000 is held at 1.0, though the clock
        // still prints the position as reported.
        b.progress = std::clamp(double(state.positionMs) / double(*state.durationMs), 0.0, 1.0);
        b.clock = trayListenClock(state.positionMs) + QStringLiteral(" / ") + trayListenClock(*state.durationMs);
    }
    return b;
}

TrayPlayDisc trayInlinePlayDisc(const std::optional<TrayPlayback>& state, int surah, int ayah)
{
    const TrayPlayDisc idle{TrayGlyph::Play, QStringLiteral("تشغيل من هذه الآية"), TrayDiscTap::RailPlay};
    // An empty optional never equals a number, so a state without a surah or ayah also gives the
    // idle disc. Unlike the block, the disc needs the exact ayah.
    if (!state || state->surah != surah || state->ayah != ayah)
        return idle;
    switch (state->status) {
    case QuranPlaybackStatus::playing:
    case QuranPlaybackStatus::loading:
    case QuranPlaybackStatus::buffering:
        return {TrayGlyph::Pause, QStringLiteral("إيقاف مؤقت"), TrayDiscTap::TogglePause};
    case QuranPlaybackStatus::paused:
        return {TrayGlyph::Play, QStringLiteral("متابعة التلاوة"), TrayDiscTap::TogglePause};
    default:
        return idle;
    }
}

QString trayListenSummary(bool open, bool settingsPresent, const QString& startSummary, int repeatCount, double speed)
{
    if (open)
        return {};
    if (!settingsPresent)
        return startSummary;
    return startSummary + QStringLiteral(" · ") + trayListenRepeatLabel(repeatCount) + QStringLiteral(" · ")
        + trayListenSpeedLabel(speed);
}

// The result has three values: empty means no switch, while false and true name the side. A pick
// has no effect while tafsir is not offered, and it outranks what is playing once it is.
std::optional<bool> trayListenShowsTafsir(bool tafsirOffered, std::optional<bool> picked,
                                          std::optional<int> tafsirNowPlayingSurah, int surah)
{
    if (!tafsirOffered)
        return std::nullopt;
    if (picked)
        return picked;
    return tafsirNowPlayingSurah && *tafsirNowPlayingSurah == surah;
}

} // namespace sq
