#pragma once

// The geometry of ayahs in a surah's audio that playback follows: where an ayah is entered,
// which ayah holds a position, how long a start fades in, and when a stream counts as ended
// short. Pure.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QList>

#include <optional>

namespace sq {

// The opening of the recording (the basmala) is heard before ayah 1 of every surah but 9:
// zero there; else 350 ms before the start, not before the previous ayah's end, never after
// the start itself.
AudioDuration entryPointOf(const QList<AyahTiming>& timings, int index, std::optional<int> surah = std::nullopt);
QList<AudioDuration> entryPointsOf(const QList<AyahTiming>& timings, std::optional<int> surah);

// Finds the ayah under the play head, starting where it found the last one.
class AyahTimingLookup
{
public:
    // The index of the ayah holding the position (entry <= position < end); in a gap, the
    // ayah before it; -1 before the first entry. `entries` are the timings' entry points.
    int indexAt(const QList<AyahTiming>& timings, const QList<AudioDuration>& entries, AudioDuration position);
    qint64 lastIndex() const { return m_last; }
    void reset() { m_last = 0; }

private:
    qint64 m_last = 0;
};

// The index of an ayah's timing: ayah - 1 when that slot holds it, else the first that does,
// else -1.
int indexOfAyah(const QList<AyahTiming>& timings, int ayah);

inline constexpr AudioDuration kFadeLength = std::chrono::milliseconds(150);
inline constexpr AudioDuration kFadeStep = std::chrono::milliseconds(25);
// 150 ms, or less when the next ayah starts sooner; timings only when they are the loaded
// surah's.
AudioDuration fadeLengthAt(AudioDuration position, const QList<AyahTiming>* timings);

// A stream counts as ended short when it ends more than this before the last ayah's start.
inline constexpr AudioDuration kShortStreamSlack = std::chrono::seconds(5);
bool streamEndedShort(AudioDuration reached, const QList<AyahTiming>& timings);

// The surah's name for 1..114, else the number in digits.
QString quranAudioSurahName(int surah);

} // namespace sq
