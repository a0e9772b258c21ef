#pragma once

// The sharp redraw once a zoom has come to rest. Every restart waits 180 ms again, so only
// the last of a run of changes settles; then a transformation that moved since the previous
// settle publishes the next MushafSettledView: its zoom (1 at 1.02 or less) when that differs
// from the settled one by 0.05 or more, else the settled zoom kept, and always a new
// generation, so the page art draws its raster anew even after a pan.

#include "core/async/clock.h"
#include "features/quran/page_view/mushaf_settled_view.h"

#include <QtCore/QObject>
#include <QtGui/QMatrix4x4>

#include <functional>

namespace sq {

class ZoomRasterSettle : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelayMs = 180;
    // A zoom at or under this counts as the fitted page.
    static constexpr double kFitUpTo = 1.02;
    // The smallest change of the settled zoom; a smaller one keeps the settled zoom.
    static constexpr double kMinChange = 0.05;

    struct Ports
    {
        // The transformation that settles.
        std::function<QMatrix4x4()> matrix;
        // False while nothing may settle (the view is gone, a gesture is under way).
        std::function<bool()> canSettle;
    };

    ZoomRasterSettle(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~ZoomRasterSettle() override;

    // The settled zoom after a rest at `scale` from `settled`.
    static double nextZoom(double settled, double scale);

    const MushafSettledView& settled() const { return m_settled; }
    void restart();
    void cancel();
    bool pending() const { return m_timer.isActive(); }
    // What the timer does when it fires.
    void fire();

signals:
    void settledChanged();

private:
    Ports m_ports;
    Clock& m_clock;
    TimerHandle m_timer;
    QMatrix4x4 m_settledMatrix;
    MushafSettledView m_settled;
};

} // namespace sq
