#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>

#include <optional>

namespace sq {

// The largest window the program opens with, in logical pixels (96 per inch).
inline constexpr int kMaxStartWidth = 1180;
inline constexpr int kMaxStartHeight = 860;
// The smallest the window may be dragged, in logical pixels; the platform scales it per monitor.
inline constexpr int kMinWindowWidth = 760;
inline constexpr int kMinWindowHeight = 620;

// The first geometry of the main window, in logical pixels: at most 1180 × 860, centred on the
// work area (given in physical pixels of a monitor of `dpi`); a smaller work area is filled
// exactly. The conversions truncate and the halves are whole-number halves, so the result
// matches what the system's own placement would compute.
QRect centredWindowGeometry(QRect workAreaPx, int dpi);

// A remembered normal rectangle brought back onto the screens of today: none when it meets no
// screen at all (its monitor was removed); otherwise moved into the screen it overlaps most,
// and shrunk only where it is larger than that screen.
std::optional<QRect> clampToScreens(QRect normal, const QList<QRect>& available);

} // namespace sq
