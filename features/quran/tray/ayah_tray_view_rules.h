#pragma once

// What the tray's small view items ask of C++: the grabbers' label, the clippers' rectangles,
// the rise, the surface's two shadows as soft-shadow layers, and a pointer velocity tracker
// for the grabbers' flicks.

#include "features/quran/tray/ayah_tray_motion.h"

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace sq {

// The velocity of a pointer over its last samples: a least-squares line through the samples
// of the last 100 ms (at most 20 of them), 0 with fewer than two or when the pointer rested
// for 40 ms or more before the last sample. Positions in pixels, times in milliseconds.
class AyahTrayVelocityTracker
{
public:
    void reset() { m_count = 0; m_next = 0; }
    void add(double position, double timeMs);
    // Pixels per second.
    double velocity() const;

private:
    struct Sample
    {
        double position = 0;
        double timeMs = 0;
    };
    static constexpr int kCapacity = 20;
    std::array<Sample, kCapacity> m_samples{};
    int m_count = 0;
    int m_next = 0;
};

class AyahTrayViewRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AyahTrayRules)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString grabberLabel(int detent) { return ayahTrayGrabberLabel(detent); }
    Q_INVOKABLE static QRectF openEdgeClip(QSizeF size, bool joinedOnTop) { return ayahTrayOpenEdgeClip(size, joinedOnTop); }
    Q_INVOKABLE static QRectF sideClip(QSizeF size) { return ayahTraySideClip(size); }
    Q_INVOKABLE static double riseOffset(double presence, double rise) { return ayahTrayRiseOffset(presence, rise); }
    // The surface's shadows as layers of the kit's soft shadow ({color, blur, spread, dx, dy}).
    Q_INVOKABLE static QVariantList shadowLayers(const QColor& glow, bool dark);
};

// The grabbers' tracker, one per gesture: `start` on press, `add` on every move, `velocity`
// (pixels per second, down positive) on release.
class AyahTrayDragTracker : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    Q_INVOKABLE void start(double y, double timeMs)
    {
        m_tracker.reset();
        m_tracker.add(y, timeMs);
    }
    Q_INVOKABLE void add(double y, double timeMs) { m_tracker.add(y, timeMs); }
    Q_INVOKABLE double velocity() const { return m_tracker.velocity(); }

private:
    AyahTrayVelocityTracker m_tracker;
};

} // namespace sq
