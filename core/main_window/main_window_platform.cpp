// The portable placement: Qt's screens at scale 1, the geometry set through QWindow.

#include "core/main_window/main_window_platform.h"

#include "core/main_window/window_geometry.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>

namespace sq::main_window_platform {

QRect centredGeometry(QWindow* window)
{
    // A window without a screen is centred on the primary one; with no screen at all its geometry
    // is left as it is.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return window->geometry();
    // Qt's geometry is already logical, so 96 DPI means no scaling: 1920 × 1080 gives 1180 × 860
    // at (370, 110).
    return centredWindowGeometry(screen->availableGeometry(), 96);
}

bool applyPlacement(QWindow* window, const WindowPlacementRecord& record)
{
    QList<QRect> available;
    for (QScreen* screen : QGuiApplication::screens())
        available << screen->availableGeometry();
    const std::optional<QRect> placed = clampToScreens(record.normalRect(), available);
    if (!placed)
        return false;
    window->setGeometry(*placed);
    return true;
}

std::optional<WindowPlacementRecord> nativePlacement(QWindow*)
{
    // None makes the host build the record from its own tracking.
    return std::nullopt;
}

void followSystemTitleBarTheme(QWindow*) {}

} // namespace sq::main_window_platform
