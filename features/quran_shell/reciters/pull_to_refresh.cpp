/*
 * Turns a list's overshoot and drag state into an indicator and a refresh request on release; the
 * caller feeds back refreshing, which disarms the pull.
 */
#include "features/quran_shell/reciters/pull_to_refresh.h"

#include <algorithm>

namespace sq {

void PullToRefresh::setOvershoot(double overshoot)
{
    overshoot = std::max(0.0, overshoot);
    if (overshoot == m_overshoot)
        return;
    m_overshoot = overshoot;
    // Armed only by a drag: a fling that bounces past the top refreshes nothing.
    if (m_dragging && !m_refreshing)
        m_armed = m_overshoot >= kArmDistance;
    emit pullChanged();
}

void PullToRefresh::setDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    // Read before the flag is cleared below, or a release would never ask.
    const bool release = !dragging && m_armed;
    if (dragging)
        m_armed = !m_refreshing && m_overshoot >= kArmDistance;
    else
        m_armed = false;
    emit pullChanged();
    if (release && !m_refreshing)
        emit refreshRequested();
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    if (refreshing)
        m_armed = false;
    emit pullChanged();
}

double PullToRefresh::progress() const
{
    // An overshoot of 40 gives 0.5; 120 is held at 1.
    return std::clamp(m_overshoot / kArmDistance, 0.0, 1.0);
}

} // namespace sq
