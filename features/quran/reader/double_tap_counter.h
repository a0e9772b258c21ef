#pragma once

// Two taps within the platform's double-click time and a finger's reach of each other make
// one double tap. Counted from the taps as they arrive: the events' own time stamps and tap
// counts are not relied on (a tap the scene made from a touch, or one a test sends, may carry
// either wrong). The page leaf's gesture surface and the continuous column share it.
// QML: DoubleTapCounter { onDoubleTapped: ... } and call tap(point) from a tap handler.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtQml/qqmlregistration.h>

namespace sq {

class DoubleTapCounter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(double slop READ slop WRITE setSlop NOTIFY slopChanged)

public:
    // The second tap lands within this of the first (a fingertip's width).
    static constexpr double kSlop = 40;

    explicit DoubleTapCounter(QObject* parent = nullptr);

    int interval() const { return m_interval; }
    void setInterval(int ms);
    double slop() const { return m_slop; }
    void setSlop(double slop);

    // One tap at `point`. True when it completes a double tap: the pair is used up, and the
    // next tap starts a new one. Else it is the first tap of a possible pair.
    Q_INVOKABLE bool tap(QPointF point);
    // Forgets a first tap (a drag, a pinch, the overview came between).
    Q_INVOKABLE void reset() { m_last.invalidate(); }

    // For tests: the time of the first tap moved back by `ms`.
    void ageFirstTap(qint64 ms) { m_agedBy += ms; }

signals:
    void intervalChanged();
    void slopChanged();
    void doubleTapped(QPointF point);

private:
    int m_interval = 400;
    double m_slop = kSlop;
    QElapsedTimer m_last;
    QPointF m_lastAt;
    qint64 m_agedBy = 0;
};

} // namespace sq
