/*
 * Waits until a zoom has come to rest and publishes it as the next settled view, with one timer
 * that restart() puts off and fire() ends.
 */
#include "features/quran/reader/zoom_raster_settle.h"

#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <cmath>

namespace sq {

ZoomRasterSettle::ZoomRasterSettle(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(clock)
{
}

ZoomRasterSettle::~ZoomRasterSettle()
{
    m_timer.cancel();
}

double ZoomRasterSettle::nextZoom(double settled, double scale)
{
    const double s = scale <= kFitUpTo ? 1.0 : scale;
    return std::abs(s - settled) >= kMinChange ? s : settled;
}

void ZoomRasterSettle::restart()
{
    m_timer.cancel();
    m_timer = m_clock.singleShot(kDelayMs, this, [this] { fire(); });
}

void ZoomRasterSettle::cancel()
{
    m_timer.cancel();
}

void ZoomRasterSettle::fire()
{
    m_timer.cancel();
    // A refused settle is dropped, not put off: another restart() has to follow.
    if (m_ports.canSettle && !m_ports.canSettle())
        return;
    const QMatrix4x4 matrix = m_ports.matrix ? m_ports.matrix() : QMatrix4x4();
    if (matrix == m_settledMatrix)
        return;
    // Kept even when the zoom isn't: 1.33 leaves 1.30 settled, and a later 1.36 is measured
    // against 1.30.
    m_settledMatrix = matrix;
    m_settled = m_settled.settled(nextZoom(m_settled.zoom(), mushafMaxAxisScale(matrix)));
    emit settledChanged();
}

} // namespace sq
