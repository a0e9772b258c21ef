#pragma once

// What a passage's listen strip shows and does (the tafsir reader's pages, the tafsir under
// the ayahs): heard when the passage heard now overlaps the strip's ayahs; its title is then
// the phase, else the offer to listen; the button pauses what plays here, resumes what is
// paused here, or starts the passage. Nothing at all without a loaded catalogue or a state.

#include "features/tafsir_audio/tafsir_audio.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QString>

#include <optional>

namespace sq {

// "مقاصد السورة", "يتلو الآيات", "يقرأ التفسير".
QString tafsirPhaseLabel(TafsirPhase phase);

enum class TafsirStripTap { none, pause, resume, play };

struct TafsirPassageStrip
{
    bool shown = false;
    bool heard = false;
    bool playingHere = false;
    bool spinner = false;
    QString title;
    QString line;
    QString voiceId;
    QString spoken;
    int glyph = 0xF04B; // play; 0xF04C pause
    TafsirStripTap tap = TafsirStripTap::none;
    bool operator==(const TafsirPassageStrip&) const = default;
};

struct TafsirStripInput
{
    bool catalogueLoaded = false;
    std::optional<QuranPlaybackStatus> status; // none: no playback state
    std::optional<TafsirNowPlaying> now;
    TafsirVoice currentVoice;
    int surah = 0;
    int fromAyah = 0;
    int toAyah = 0;
    bool onlyWhileHeard = false;
};

TafsirPassageStrip tafsirPassageStrip(const TafsirStripInput& in);

} // namespace sq
