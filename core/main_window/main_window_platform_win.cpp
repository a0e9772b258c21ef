// The Windows placement: the primary monitor's work area at its DPI, the system's own
// placement record applied to the hidden native window, and the title bar's theme.

#include "core/main_window/main_window_platform.h"

#include "core/main_window/title_bar_theme_win.h"
#include "core/main_window/window_geometry.h"

#include <QtGui/QWindow>

#include <windows.h>
#include <shellscalingapi.h>

#include <cstring>

namespace sq::main_window_platform {

namespace {

HWND handleOf(QWindow* window)
{
    // winId() creates the native window without showing it.
    return reinterpret_cast<HWND>(window->winId());
}

} // namespace

QRect centredGeometry(QWindow*)
{
    RECT work{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HMONITOR monitor = MonitorFromRect(&work, MONITOR_DEFAULTTOPRIMARY);
    UINT dpiX = 96;
    UINT dpiY = 96;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        dpiX = 96;
    return centredWindowGeometry(QRect(work.left, work.top, work.right - work.left, work.bottom - work.top),
                                 int(dpiX));
}

bool applyPlacement(QWindow* window, const WindowPlacementRecord& record)
{
    RECT normal{record.normalLeft, record.normalTop, record.normalRight, record.normalBottom};
    if (!MonitorFromRect(&normal, MONITOR_DEFAULTTONULL))
        return false;
    WINDOWPLACEMENT placement{};
    const QByteArray bytes = record.encode();
    static_assert(sizeof(WINDOWPLACEMENT) == WindowPlacementRecord::kSize);
    std::memcpy(&placement, bytes.constData(), sizeof placement);
    return SetWindowPlacement(handleOf(window), &placement) != 0;
}

std::optional<WindowPlacementRecord> nativePlacement(QWindow* window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(handleOf(window), &placement))
        return std::nullopt;
    return WindowPlacementRecord::decode(
        QByteArray(reinterpret_cast<const char*>(&placement), int(sizeof placement)));
}

void followSystemTitleBarTheme(QWindow* window)
{
    TitleBarTheme::follow(handleOf(window));
}

} // namespace sq::main_window_platform
