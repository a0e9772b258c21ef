/*
 * Sorts and cleans a surah's timings, then finds the word for a moment by binary search, which
 * relies on that order by start.
 */
#include "features/quran/overlays/recited_words.h"

#include <algorithm>

namespace sq {

namespace {

qint64 readingKey(const WordTiming& w)
{
    // Widened before multiplying; ayahs stay apart while positions are below 10000.
    return qint64(w.ayah) * 10000 + w.position;
}

} // namespace

QList<WordTiming> recitedWordsInOrder(const QList<WordTiming>& timings)
{
    QList<WordTiming> sorted = timings;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WordTiming& a, const WordTiming& b) { return a.start < b.start; });
    if (sorted.size() < 3)
        return sorted;
    QList<WordTiming> kept;
    kept.reserve(sorted.size());
    kept.append(sorted.first());
    for (qsizetype i = 1; i + 1 < sorted.size(); ++i) {
        const qint64 p = readingKey(sorted[i - 1]);
        const qint64 w = readingKey(sorted[i]);
        const qint64 n = readingKey(sorted[i + 1]);
        // Keys 20005, 20009, 20006 drop the middle word. With 20005, 20009, 20003 it stays,
        // because the order falls back for good rather than around one word.
        if (n < w && p < n)
            continue;
        kept.append(sorted[i]);
    }
    kept.append(sorted.last());
    return kept;
}

std::optional<WordTiming> recitedWordAt(const QList<WordTiming>& words, AudioDuration at)
{
    // The first word starting after `at`; the one before it is the candidate.
    const auto after = std::upper_bound(words.cbegin(), words.cend(), at,
                                        [](AudioDuration t, const WordTiming& w) { return t < w.start; });
    // An empty list ends here too, as both iterators are then equal.
    if (after == words.cbegin())
        return std::nullopt;
    const WordTiming& word = *(after - 1);
    // Negative while the word still sounds, so it passes. A word ending at 10 s is held up to and
    // including 14 s.
    if (at - word.end > kRecitedWordHold)
        return std::nullopt;
    return word;
}

bool framesRecitedWords(QuranPlaybackStatus status)
{
    return status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::paused
        || status == QuranPlaybackStatus::buffering;
}

} // namespace sq
