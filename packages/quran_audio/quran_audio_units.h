#pragma once

// The geometry of ayahs in a surah's audio that playback follows: where an ayah is entered,
// which ayah holds a position, how long a start fades in, and when a stream counts as ended
// short. Pure.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QList>

#include <algorithm>
#include <optional>

namespace sq {

// The opening of the recording (the basmala) is heard before ayah 1 of every surah but 9:
// zero there; else 350 ms before the start, not before the previous ayah's end, never after
// the start itself.
AudioDuration entryPointOf(const QList<AyahTiming>& timings, int index, std::optional<int> surah = std::nullopt);
QList<AudioDuration> entryPointsOf(const QList<AyahTiming>& timings, std::optional<int> surah);

// --- units: the stretch of audio one repeat, walk step or passage plays

inline constexpr AudioDuration kWordClipLead = std::chrono::milliseconds(40);
inline constexpr AudioDuration kWordClipTail = std::chrono::milliseconds(90);
inline constexpr AudioDuration kUnitEndCap = std::chrono::milliseconds(1200);
inline constexpr AudioDuration kNextStartMargin = std::chrono::milliseconds(150);
inline constexpr AudioDuration kDurationMargin = std::chrono::milliseconds(250);

// A first unit cut at `start` (which ends where the ayah ends, or at `start` when that is
// later); the timing itself without `start`.
AyahTiming startingAt(const AyahTiming& timing, std::optional<AudioDuration> start);
// A last unit cut at `end` (which starts no later than `end`); the timing itself without.
AyahTiming endingAt(const AyahTiming& timing, std::optional<AudioDuration> end);

// Where a unit counts as heard. A word clip: 90 ms after its end. Otherwise, when the
// surah's timings are given and hold the unit's ayah: up to 1.2 s after its end, but not past
// the next ayah's entry nor 150 ms before the next start (for the last ayah, 250 ms before
// the duration when known), and never before its own end. Else its end.
AudioDuration unitEndOf(const AyahTiming& unit, bool wordClip, const QList<AyahTiming>* timings,
                        const QList<AudioDuration>* entries, std::optional<AudioDuration> duration);

// Where a saved point starts: the entry of its ayah's first non-empty timing when the
// surah's timings are given; else its position, or zero when that lies at or past the
// duration.
AudioDuration placeOf(AudioDuration position, std::optional<int> ayah, const QList<AyahTiming>* timings,
                      const QList<AudioDuration>* entries, std::optional<AudioDuration> duration);

// Finds the ayah under the play head, starting where it found the last one.
class AyahTimingLookup
{
public:
    // The index of the ayah holding the position (entry <= position < end); in a gap, the
    // ayah before it; -1 before the first entry. `entries` are the timings' entry points.
    int indexAt(const QList<AyahTiming>& timings, const QList<AudioDuration>& entries, AudioDuration position);
    qint64 lastIndex() const { return m_last; }
    void reset() { m_last = 0; }
    // Where the next search starts: a step lands on a known index.
    void hint(qint64 index) { m_last = std::max<qint64>(index, 0); }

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
