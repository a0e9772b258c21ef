#pragma once

#include "core/main_window/window_placement_record.h"

#include <QtCore/QByteArray>
#include <QtCore/QRect>

#include <optional>

class QWindow;

// What the main window's placement asks of the windowing system. Windows works on the native
// window (its work area and DPI, its placement record, the title bar's theme); the portable
// path works on the screens Qt reports, in logical pixels.
namespace sq::main_window_platform {

// The centred start geometry of the window's monitor, in logical pixels.
QRect centredGeometry(QWindow* window);

// Applies a decoded placement to the still hidden window. False when it was not applied (its
// rectangle is on no current monitor), and the window keeps its centred geometry.
bool applyPlacement(QWindow* window, const WindowPlacementRecord& record);

// The window's placement as the system reports it (Windows), or none where the host keeps
// its own account of the normal geometry.
std::optional<WindowPlacementRecord> nativePlacement(QWindow* window);

// Keeps the title bar dark or light with the system's application theme (Windows only).
void followSystemTitleBarTheme(QWindow* window);

} // namespace sq::main_window_platform
