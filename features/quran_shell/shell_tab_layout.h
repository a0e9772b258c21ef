#pragma once

// The layout helpers of screens shown in a shell tab: their readable width by device class,
// the safe-area insets they clear, width-capped lanes, centring paddings and lane counts,
// and the desktop content lane's width. All sizes in logical pixels; pure functions of the
// window size and the platform flag. QML: the singleton ShellTabLayout. The content lane
// (`ContentLane`, `lanesAcross`) lives in core/layout, where screens outside the shell read it.

#include "core/layout/content_lane.h"

#include <QtCore/QMarginsF>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct ShellTabLayoutRules
{
    static constexpr double kDesktopLaneReference = 1080;
    static constexpr double kOtherLaneReference = 720;
    static constexpr double kDefaultLaneMax = 1080;
    static constexpr double kLaneWidth = 560;

    // Wider than high and not a tablet.
    static bool isCompactLandscape(QSizeF window);
    static double maxContentWidth(QSizeF window, bool desktop);
    // The width a tab body gives its child: the maximum content width when it is narrower
    // than the window by more than one pixel, else the window's.
    static double tabBodyWidth(QSizeF window, bool desktop);
    // Each side the larger of the base and the safe inset; top and bottom as given.
    static QMarginsF pageInsets(QMarginsF safeArea, double top = 0, double bottom = 0, double horizontalBase = 18);
    // The child's width in a lane: unchanged up to maxWidth + 1, else maxWidth.
    static double centredLaneWidth(double laneWidth, double maxWidth = kDefaultLaneMax);
    static double centredContentHPad(double available, double base, bool desktop);
    // One lane per 560, 1..4.
    static int lanesAcross(double width);
};

class ShellTabLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool isCompactLandscape(double width, double height) const;
    Q_INVOKABLE double maxContentWidth(double width, double height) const;
    Q_INVOKABLE double tabBodyWidth(double width, double height) const;
    Q_INVOKABLE double centredLaneWidth(double laneWidth, double maxWidth = ShellTabLayoutRules::kDefaultLaneMax) const;
    Q_INVOKABLE double centredContentHPad(double available, double base) const;
    Q_INVOKABLE int lanesAcross(double width) const;
};

} // namespace sq
