#pragma once

// The layout rules of screens shown in a shell tab or pushed over one: their readable width by
// device class, the safe-area insets they clear, width-capped lanes and centring paddings. All
// sizes in logical pixels; pure functions of the window size and the platform flag. Here rather
// than in the shell so that a screen the shell shows (the study tools hub, the search screen)
// imports no shell module. QML: the singleton TabLayout (the shell's ShellTabLayout has more).

#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct TabLayoutRules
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
    // The side padding that centres a lane of the reference width (1080 on the desktop, else
    // 720) in `available`, never under `base`.
    static double centredContentHPad(double available, double base, bool desktop);
    // One lane per 560, 1..4.
    static int lanesAcross(double width);
};

class TabLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool isCompactLandscape(double width, double height) const;
    Q_INVOKABLE double tabBodyWidth(double width, double height) const;
    Q_INVOKABLE double centredContentHPad(double available, double base) const;
};

} // namespace sq
