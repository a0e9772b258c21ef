/*
 * Stores a lane's insets, signalling only real changes, and finds an item's closest lane.
 */
#include "features/quran/chrome/ticker/ticker_lane_scope.h"

namespace sq {

void TickerLaneScope::setInsetTop(double v)
{
    if (v == m_top)
        return;
    m_top = v;
    emit insetsChanged();
}

void TickerLaneScope::setInsetBottom(double v)
{
    if (v == m_bottom)
        return;
    m_bottom = v;
    emit insetsChanged();
}

TickerLaneScope* TickerLaneScope::nearest(QQuickItem* item)
{
    // The climb follows parentItem(), the visual parent, which can differ from the QObject parent.
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        if (auto* lane = qobject_cast<TickerLaneScope*>(p))
            return lane;
    }
    return nullptr;
}

} // namespace sq
