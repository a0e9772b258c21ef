#pragma once

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The measures the reader's views lay out with, from the window. QML: ReaderMetrics.
class ReaderMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The room between two pages of the continuous scroll, reserved in each slot.
    Q_PROPERTY(double continuousGap READ continuousGap CONSTANT)

public:
    // A continuous slot's page: the width between the tablet margins, within 240..820.
    static constexpr double kContinuousMinWidth = 240;
    static constexpr double kContinuousMaxWidth = 820;
    // The opening pages' aspect decides the slot: every page fits in it.
    static constexpr double kContinuousSlotAspect = 0.6837606837606838;
    static constexpr double kContinuousGap = 36;

    using QObject::QObject;

    static double continuousGap() { return kContinuousGap; }

    Q_INVOKABLE static double continuousPageWidth(double listWidth, double windowWidth, double windowHeight);
    Q_INVOKABLE static double continuousSlotHeight(double pageWidth);
    Q_INVOKABLE static double horizontalMargin(double windowWidth, double windowHeight);
    Q_INVOKABLE static double gutterMargin(double windowWidth, double windowHeight);
    Q_INVOKABLE static double edgePadding(double windowWidth, double windowHeight);
    Q_INVOKABLE static bool isTablet(double windowWidth, double windowHeight);
};

} // namespace sq
