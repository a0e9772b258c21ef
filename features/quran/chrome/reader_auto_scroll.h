#pragma once

// The auto-scroll speed scale: 13 levels (0..12, shown as 1..13) and their speeds, the clamp
// of a level, and the level the reader starts from given what is stored.

#include <optional>

namespace sq {

class PreferenceStore;

inline constexpr int kReaderAutoScrollMaxLevel = 12;
inline constexpr auto kReaderAutoScrollLevelKey = "reader_auto_scroll_level";
// The older store of the speed, three choices (0 slow, 1 medium, 2 fast).
inline constexpr auto kReaderAutoScrollSpeedKey = "reader_auto_scroll_speed";

// The level clamped to 0..12.
int readerAutoScrollClampLevel(int level);
// Logical pixels per second of the clamped level.
double readerAutoScrollPxPerSec(int level);

// The stored level when there is one, else the older speed converted (0 -> 5, 2 -> 11, any
// other value -> 8), clamped; without either the medium level 8.
int readerAutoScrollStoredLevel(std::optional<int> storedLevel, std::optional<int> olderSpeed);
// The same read from the store (a value of another kind counts as absent).
int readerAutoScrollStoredLevel(const PreferenceStore& store);

// The level after a step of -1 or +1, through the clamp.
inline int readerAutoScrollSteppedLevel(int level, int step)
{
    return readerAutoScrollClampLevel(readerAutoScrollClampLevel(level) + (step > 0 ? 1 : step < 0 ? -1 : 0));
}

} // namespace sq
