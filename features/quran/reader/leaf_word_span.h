#pragma once

// Where the selected words sound in a recitation: their span in the surah's word timings,
// widened by the word clip rule into the neighbouring words. Pure; any thread.

#include "data/mushaf_words/mushaf_word_asset.h"
#include "packages/quran_audio/word_timing.h"

#include <chrono>
#include <functional>
#include <optional>

namespace sq {

struct LeafWordSpan
{
    int surah = 0;
    int ayah = 0;
    std::chrono::microseconds start{0};
    std::chrono::microseconds end{0};
    bool operator==(const LeafWordSpan&) const = default;
};

// The printed word position of a timing's position in (surah, ayah): the word asset's
// spokenIndexForTiming.
using SpokenWordIndex = std::function<int(int surah, int ayah, int timingPosition)>;
SpokenWordIndex spokenWordIndexOf(std::shared_ptr<const MushafWordAsset> asset);

// The index in the alignment's words of the first timing of the printed word `key`, or none.
std::optional<qsizetype> timingIndexOf(const QList<WordTiming>& words, const MushafWordKey& key,
                                       const SpokenWordIndex& spoken);

// The clip from the first selected word to the last: none when either has no timing or the
// first does not start before the last ends.
std::optional<LeafWordSpan> leafWordSpan(const DoreSurahAlignment& alignment, const MushafWordKey& first,
                                         const MushafWordKey& last, const SpokenWordIndex& spoken);

} // namespace sq
