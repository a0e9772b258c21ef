/*
 * Builds a made-up recitation timeline for one surah from its printed words, and finds where a
 * given printed word starts in it. Both functions turn printed positions into recited ones through
 * the same helper, so a lookup matches the entries that were written.
 */
#include "features/quran/overlays/recitation_fixture_timings.h"

#include "data/mushaf_words/mushaf_word_asset.h"

#include <algorithm>
#include <chrono>

namespace sq {

namespace {

// The first recited position that the printed word stands for.
int spokenPositionOf(const MushafWordAsset& asset, int surah, int ayah, int printed)
{
    // Starts at the printed number and steps up until the asset maps the recited position back to
    // it. If recited 5 still maps to printed 4, asking for printed 5 moves on to 6.
    int spoken = printed;
    while (asset.spokenIndexForTiming(surah, ayah, spoken) < printed)
        ++spoken;
    return spoken;
}

} // namespace

DoreSurahAlignment printedWordTimings(const MushafWordAsset& asset, int surah, int stepMs)
{
    DoreSurahAlignment timings;
    bool seen = false;
    for (int page = 1; page <= 604; ++page) {
        MushafPageWordsPtr words;
        try {
            words = asset.page(page);
        } catch (...) {
            continue; // an unreadable page adds nothing
        }
        if (!words)
            continue;
        bool here = false;
        for (const MushafWord& w : words->words) {
            if (w.key.surah != surah)
                continue;
            here = true;
            // The start comes from the words already added, so time runs on across ayahs and
            // pages: at 400 ms a step the third word starts at 800.
            const qint64 at = qint64(timings.words.size()) * stepMs;
            WordTiming timing;
            timing.ayah = w.key.ayah;
            timing.position = spokenPositionOf(asset, surah, w.key.ayah, w.key.word);
            timing.start = std::chrono::milliseconds(at);
            // Below 200 ms a word sounds for half its step, which keeps its end after its start:
            // 80 gives 40, where taking off 100 would give -20.
            timing.end = std::chrono::milliseconds(at + std::max(stepMs - 100, stepMs / 2));
            timings.words.append(timing);
        }
        // The first readable page without the surah after one that had it ends the scan.
        if (seen && !here)
            break;
        seen = seen || here;
    }
    return timings;
}

std::optional<AudioDuration> printedWordStart(const DoreSurahAlignment& timings, const MushafWordAsset& asset,
                                              int surah, int ayah, int word)
{
    const int spoken = spokenPositionOf(asset, surah, ayah, word);
    for (const WordTiming& w : timings.words) {
        if (w.ayah == ayah && w.position == spoken)
            return w.start;
    }
    return std::nullopt;
}

} // namespace sq
