#pragma once

// Where a one-ayah step lands in a surah's timing list. Neighbouring timings whose reader
// ayah is the same form one group: a step always lands in another group, on the group's
// earliest-starting non-empty timing when it steps back. Empty timings (start not before
// end) are never a target. Pure.

#include "packages/quran_audio/ayah_timing.h"

#include <QtCore/QList>

#include <functional>
#include <optional>

namespace sq {

// The reader's ayah number of a timing's ayah.
using ReaderAyahOf = std::function<int(int ayah)>;
// The mapping of an identical numbering.
int identityReaderAyah(int ayah);

// The index of the timing a step in `direction` (its sign) lands on from index `current`
// (-1 or outside the list: no current timing), or none. Forward without a current timing
// answers the first non-empty timing; back without one answers none.
std::optional<int> ayahStepIndex(const QList<AyahTiming>& ayahs, int direction, int current,
                                 const ReaderAyahOf& readerOf = identityReaderAyah);
// The index where the last ayah group starts, or none when every timing is empty.
std::optional<int> lastAyahStart(const QList<AyahTiming>& ayahs, const ReaderAyahOf& readerOf = identityReaderAyah);
// The first non-empty timing, or none.
std::optional<int> firstPlayableAyah(const QList<AyahTiming>& ayahs);

} // namespace sq
