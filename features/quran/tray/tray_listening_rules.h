#pragma once

// What the listening card shows, worked out from the playback state the tray follows, the
// tray's ayah and the start choice: the start texts, the playback block (play button, steps,
// status, progress and clock), the inline play disc, the option chips' labels and the side
// the card shows when tafsir audio is offered. Pure; numbers go through the numerals.

#include "features/quran/shared/tray_glyph.h"
#include "features/quran/tray/tray_play_start.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The parts of the published playback state the tray reads.
struct TrayPlayback
{
    QuranPlaybackStatus status = QuranPlaybackStatus::idle;
    std::optional<int> surah;
    std::optional<int> ayah;
    qint64 positionMs = 0;
    std::optional<qint64> durationMs;
    bool canStepBack = false;
    bool canStepForward = false;

    static TrayPlayback of(const QuranAudioPlaybackState& state);
    // The parts the rail's play slot and the playback block's shape follow (not the position).
    bool sameShape(const TrayPlayback& other) const;
};

struct TrayStartTexts
{
    QString title;
    QString line;
    QString summary;
};

struct TrayStartContext
{
    int ayah = 0;
    QString surahName;
    QString word;             // the selected words' text, "" without
    bool hasWordPosition = false;
    bool continueNext = false; // "audio_continue_next_surah"
};

TrayStartTexts trayStartTexts(TrayPlayStart start, const TrayStartContext& context);
// The play button's spoken label of a start.
QString trayStartSpoken(TrayPlayStart start, const TrayStartContext& context);

// "m:ss", or "h:mm:ss" from an hour, through the numerals.
QString trayListenClock(qint64 ms);
// "عادية" for 1, else "×" and the speed in its shortest form.
QString trayListenSpeedLabel(double speed);
// "مرة" for 0, "دائمًا" for -1, else "×" and the count.
QString trayListenRepeatLabel(int count);
QList<int> trayListenRepeatValues();
QList<double> trayListenSpeedValues();
// "تتوقف" or "تُكمل ما بعدها".
QString trayListenContinueLabel(bool continueNext);

enum class TrayListenTap { TogglePause, PlayDefault };

struct TrayListenBlock
{
    bool sameSurah = false;
    bool playing = false;
    bool paused = false;
    bool loading = false;
    bool active = false;
    bool stepping = false;
    bool pausedElsewhere = false;
    // The play button.
    bool spinner = false;
    TrayGlyph glyph = TrayGlyph::Play;
    QString title;
    QString line;
    QString spoken;
    bool titleWord = false; // the printed word follows the title
    TrayListenTap tap = TrayListenTap::PlayDefault;
    // The steps, present only while active.
    bool stepsShown = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool seekOnHold = false;
    // The status under the row; empty: none.
    QString status;
    bool progressShown = false;
    double progress = 0;
    QString clock;
};

TrayListenBlock trayListenBlock(const TrayPlayback& state, int surah, int ayah, TrayPlayStart start,
                                const TrayStartContext& context);

enum class TrayDiscTap { RailPlay, TogglePause };
struct TrayPlayDisc
{
    TrayGlyph glyph = TrayGlyph::Play;
    QString label;
    TrayDiscTap tap = TrayDiscTap::RailPlay;
};
// The inline play disc; none: no audio service.
TrayPlayDisc trayInlinePlayDisc(const std::optional<TrayPlayback>& state, int surah, int ayah);

// The options head's summary: empty while open; without settings the start summary alone.
QString trayListenSummary(bool open, bool settingsPresent, const QString& startSummary, int repeatCount,
                          double speed);

// The side the card shows: none when no switch is shown (no tafsir controller or no voice);
// else the picked side, or the tafsir side while tafsir audio of the tray's surah is current.
std::optional<bool> trayListenShowsTafsir(bool tafsirOffered, std::optional<bool> picked,
                                          std::optional<int> tafsirNowPlayingSurah, int surah);

} // namespace sq
