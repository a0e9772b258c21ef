#pragma once

// Word timings made from the printed words themselves, for the reader's test screen, which
// recites without a word-timing service: every printed word of a surah in page order, one
// every `stepMs` (each sounding for all but the last 100 ms of its step), with the positions
// a recitation counts (after an ayah's starred word, one more than printed).

#include "packages/quran_audio/word_timing.h"

#include <optional>

namespace sq {

class MushafWordAsset;

DoreSurahAlignment printedWordTimings(const MushafWordAsset& asset, int surah, int stepMs);

// Where the printed word (surah, ayah, word) starts in such timings; none when it has none.
std::optional<AudioDuration> printedWordStart(const DoreSurahAlignment& timings, const MushafWordAsset& asset,
                                              int surah, int ayah, int word);

} // namespace sq
