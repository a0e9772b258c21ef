#pragma once

// What the tray's tafsir side shows, worked out from the engine's state, the service's choices
// and the tray's ayah: the player (its state, the main button, the steps, the progress and
// clock), the folded options' summary and the surah's download line. Pure; numbers go through
// the numerals.

#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_downloads.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

enum class TafsirMainTap { pause, resume, play };

struct TafsirPlayerInput
{
    std::optional<QuranPlaybackStatus> status; // none: no playback state
    std::optional<TafsirNowPlaying> now;
    qint64 positionMs = 0;
    std::optional<qint64> durationMs;
    bool canStepBack = false;
    bool canStepForward = false;
    int surah = 0;
    int ayah = 0;
    // The passage holding the tray's ayah; none while its timings are unknown.
    std::optional<std::pair<int, int>> passage;
    TafsirListenMode mode = TafsirListenMode::withRecitation;
    bool continueOn = true;
};

struct TafsirPlayerView
{
    bool inSurah = false;
    bool playing = false;
    bool paused = false;
    bool loading = false;
    bool pausedElsewhere = false;
    bool here = false;
    // The main button.
    bool spinner = false;
    int glyph = 0xF04B; // play; 0xF04C pause
    QString title;
    QString line;
    QString spoken;
    TafsirMainTap tap = TafsirMainTap::play;
    // Only while here.
    bool stepsShown = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    // Only while here and not loading; the bar and clock only with a duration of 1 ms or more.
    bool progressShown = false;
    bool fractionDefined = false;
    double fraction = 0;
    QString clock;
    QString phase; // tafsirPhaseName of what is heard, "" when nothing is
    QString ayahsLabel;

    bool operator==(const TafsirPlayerView&) const = default;
};

TafsirPlayerView tafsirPlayerView(const TafsirPlayerInput& in);

// The folded options' summary: what is heard, the end, and the speed when settings exist.
QString tafsirListenSummary(TafsirListenMode mode, bool continueOn, std::optional<double> speed);
// The speed chips' values, slowest first.
QList<double> tafsirSpeedSteps();

enum class TafsirDownloadTap { cancel, openPage, download };

struct TafsirDownloadLine
{
    int glyph = 0xF019;
    bool regularGlyph = false; // the circle-check is drawn in the regular style
    QString text;              // with the surah's size when the voice lists one
    QString spoken;            // without the size
    bool ring = false;         // only while downloading
    bool indeterminate = false;
    double progress = 0;
    TafsirDownloadTap tap = TafsirDownloadTap::download;

    bool operator==(const TafsirDownloadLine&) const = default;
};

TafsirDownloadLine tafsirDownloadLine(const TafsirVoice& voice, int surah, const TafsirDownloadState& state);

} // namespace sq
