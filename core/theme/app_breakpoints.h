#pragma once

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

namespace sq {

// Screen breakpoints from the window's logical size. In QML: AppBreakpoints.isTablet(w, h).
class AppBreakpoints : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kTabletShortestSide = 600.0;

    // The window's shorter side is at least 600 logical pixels.
    static bool isTablet(QSizeF window)
    {
        return std::min(window.width(), window.height()) >= kTabletShortestSide;
    }
    // Wider than tall.
    static bool isLandscape(QSizeF window) { return window.width() > window.height(); }
    // Wider than tall and not a tablet: a phone held sideways, or a short desktop window.
    static bool isCompactLandscape(QSizeF window) { return isLandscape(window) && !isTablet(window); }

    Q_INVOKABLE bool isTablet(double width, double height) const
    {
        return isTablet(QSizeF(width, height));
    }
    Q_INVOKABLE bool isLandscape(double width, double height) const
    {
        return isLandscape(QSizeF(width, height));
    }
    Q_INVOKABLE bool isCompactLandscape(double width, double height) const
    {
        return isCompactLandscape(QSizeF(width, height));
    }
};

} // namespace sq
