#pragma once

#include <optional>

namespace sq {

// What the screens show of the printed book pack. A new value is published for every change,
// every progress step included.
struct BookPackState
{
    bool installed = false;
    // 0..0.9 while the pack arrives, 0.92 while it is checked and unpacked; none when no
    // download runs.
    std::optional<double> progress;
    // The last download failed without being cancelled.
    bool failed = false;

    bool operator==(const BookPackState&) const = default;
};

} // namespace sq
