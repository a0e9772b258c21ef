#pragma once

// The layout helpers of screens shown in a shell tab: their readable width by device class,
// the safe-area insets they clear, width-capped lanes, centring paddings and lane counts,
// and the desktop content lane's width. All sizes in logical pixels; pure functions of the
// window size and the platform flag. QML: the singleton ShellTabLayout. The rules, the content
// lane (`ContentLane`, `lanesAcross`) and the smaller singleton TabLayout live in core/layout,
// where screens outside the shell read them.

#include "core/layout/content_lane.h"
#include "core/layout/tab_layout.h"

#include <QtCore/QMarginsF>
#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The rules live in core/layout, where screens outside the shell read them too.
using ShellTabLayoutRules = TabLayoutRules;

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
