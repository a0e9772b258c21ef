/*
 * Finds step targets by scanning outward from an index, or from an end of the list, for a timing
 * that is not empty. Steps compare both start times and reader ayahs, so neither a shared start
 * nor a second timing of the same group counts as progress. Backward searches meet a group at its
 * last timing first, and groupStartFrom then moves the result to the group's beginning.
 */
#include "packages/quran_audio/quran_ayah_steps.h"

namespace sq {

namespace {

bool playableTiming(const AyahTiming& t)
{
    return t.start < t.end;
}

// From b, the earliest-starting non-empty timing among those directly before it that share
// its reader ayah.
int groupStartFrom(const QList<AyahTiming>& ayahs, int b, const ReaderAyahOf& readerOf)
{
    const int group = readerOf(ayahs.at(b).ayah);
    // An empty timing is passed over without ending the group; only a different reader ayah ends
    // it.
    for (int i = b - 1; i >= 0 && readerOf(ayahs.at(i).ayah) == group; --i) {
        if (playableTiming(ayahs.at(i)) && ayahs.at(i).start < ayahs.at(b).start)
            b = i;
    }
    return b;
}

} // namespace

int identityReaderAyah(int ayah)
{
    return ayah;
}

std::optional<int> ayahStepIndex(const QList<AyahTiming>& ayahs, int direction, int current,
                                 const ReaderAyahOf& readerOf)
{
    if (direction == 0 || ayahs.isEmpty())
        return std::nullopt;
    const int n = static_cast<int>(ayahs.size());
    const bool counts = current >= 0 && current < n;
    if (direction > 0) {
        if (!counts) {
            return firstPlayableAyah(ayahs);
        }
        const AyahTiming& here = ayahs.at(current);
        const int group = readerOf(here.ayah);
        for (int i = current + 1; i < n; ++i) {
            const AyahTiming& t = ayahs.at(i);
            // A timing that starts together with the current one is skipped, even in another
            // group.
            if (playableTiming(t) && t.start > here.start && readerOf(t.ayah) != group)
                return i;
        }
        return std::nullopt;
    }
    if (!counts)
        return std::nullopt;
    const AyahTiming& here = ayahs.at(current);
    const int group = readerOf(here.ayah);
    for (int i = current - 1; i >= 0; --i) {
        const AyahTiming& t = ayahs.at(i);
        // With reader ayahs 1, 1, 2 starting at 0, 5 and 9 s, a step back from index 2 meets index
        // 1, and groupStartFrom moves it to 0.
        if (playableTiming(t) && t.start < here.start && readerOf(t.ayah) != group)
            return groupStartFrom(ayahs, i, readerOf);
    }
    return std::nullopt;
}

std::optional<int> lastAyahStart(const QList<AyahTiming>& ayahs, const ReaderAyahOf& readerOf)
{
    for (int i = static_cast<int>(ayahs.size()) - 1; i >= 0; --i) {
        if (playableTiming(ayahs.at(i)))
            return groupStartFrom(ayahs, i, readerOf);
    }
    return std::nullopt;
}

std::optional<int> firstPlayableAyah(const QList<AyahTiming>& ayahs)
{
    for (int i = 0; i < ayahs.size(); ++i) {
        if (playableTiming(ayahs.at(i)))
            return i;
    }
    return std::nullopt;
}

} // namespace sq
