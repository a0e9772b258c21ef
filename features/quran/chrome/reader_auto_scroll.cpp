/*
 * Turns a speed level into a scroll speed and finds the starting level from the preferences. The
 * overload that reads the store narrows both saved numbers and hands them to the one on plain
 * optionals, which prefers a saved level to the older speed.
 */
#include "features/quran/chrome/reader_auto_scroll.h"

#include "core/prefs/preference_store.h"

#include <QtCore/QString>

#include <algorithm>
#include <array>

namespace sq {

namespace {

// Indexed by level, slowest first; a larger maximum without new entries would leave zeros at the
// end.
constexpr std::array<double, kReaderAutoScrollMaxLevel + 1> kAutoScrollSpeeds = {
    6, 9, 12, 16, 20, 24, 32, 40, 48, 60, 72, 80, 96,
};

constexpr int kAutoScrollDefaultLevel = 8;

} // namespace

int readerAutoScrollClampLevel(int level)
{
    return std::clamp(level, 0, kReaderAutoScrollMaxLevel);
}

double readerAutoScrollPxPerSec(int level)
{
    // The clamp keeps the index inside the table: level 20 gives 96 and level -3 gives 6.
    return kAutoScrollSpeeds[size_t(readerAutoScrollClampLevel(level))];
}

int readerAutoScrollStoredLevel(std::optional<int> storedLevel, std::optional<int> olderSpeed)
{
    if (storedLevel)
        return readerAutoScrollClampLevel(*storedLevel);
    if (!olderSpeed)
        return kAutoScrollDefaultLevel;
    switch (*olderSpeed) {
    case 0:
        return 5;
    case 2:
        return 11;
    default:
        return kAutoScrollDefaultLevel;
    }
}

int readerAutoScrollStoredLevel(const PreferenceStore& store)
{
    // A stored 64-bit value far out of range still clamps to its bound.
    const auto narrowed = [](std::optional<qint64> value) -> std::optional<int> {
        if (!value)
            return std::nullopt;
        // A plain cast could wrap: 4294967299 would become 3, whereas here it becomes 1000 and
        // then level 12.
        return int(std::clamp<qint64>(*value, -1000, 1000));
    };
    return readerAutoScrollStoredLevel(narrowed(store.getInt(QString::fromLatin1(kReaderAutoScrollLevelKey))),
                                       narrowed(store.getInt(QString::fromLatin1(kReaderAutoScrollSpeedKey))));
}

} // namespace sq
