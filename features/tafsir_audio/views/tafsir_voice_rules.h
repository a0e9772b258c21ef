#pragma once

// A tafsir voice's surahs in the recitation interface's download model, so its rows, counters
// and status texts serve tafsir voices too: a downloaded tafsir surah is complete with its
// timings, and none ever counts as damaged or outdated.

#include "features/quran_audio/downloads/surah_download_state.h"
#include "features/tafsir_audio/tafsir_audio_downloads.h"
#include "features/tafsir_audio/tafsir_voice.h"

namespace sq {

SurahDownloadState surahStateOfTafsir(int surah, const TafsirDownloadState& state);
// "على الجهاز" or "يُسمع من الإنترنت" with " · " and the surah's size when the voice lists
// one; the recitation interface's status text for the states in between.
QString tafsirSurahStatusText(const TafsirVoice& voice, int surah, const TafsirDownloadState& state);

} // namespace sq
