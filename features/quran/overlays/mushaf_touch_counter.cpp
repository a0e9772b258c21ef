#include "features/quran/overlays/mushaf_touch_counter.h"

#include "features/quran/page_view/mushaf_touches.h"

#include <QtGui/QPointerEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

MushafTouchCounter::MushafTouchCounter(QQuickItem* parent)
    : WindowPointerWatcher(parent)
{
}

void MushafTouchCounter::setTouches(MushafTouches* touches)
{
    if (touches == m_touches)
        return;
    m_touches = touches;
    emit touchesChanged();
}

void MushafTouchCounter::track(const QPointerEvent& event)
{
    for (const QEventPoint& point : event.points()) {
        if (point.state() == QEventPoint::Pressed)
            m_down.insert(point.id());
        else if (point.state() == QEventPoint::Released)
            m_down.remove(point.id());
    }
}

void MushafTouchCounter::windowEvent(QEvent* event)
{
    // Touch and stylus only: a mouse never counts, and a mouse event made from a touch would
    // count that touch twice.
    if (m_touches && isVisible()) {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            track(*static_cast<QPointerEvent*>(event));
            m_touches->onPointerEvent(*static_cast<QPointerEvent*>(event), watchedWindow());
            break;
        case QEvent::TouchCancel:
            // A cancel may name no points: every pointer still down is lifted.
            m_touches->onPointerEvent(*static_cast<QPointerEvent*>(event), watchedWindow());
            for (int id : std::as_const(m_down))
                m_touches->onUp(id);
            m_down.clear();
            break;
        default:
            break;
        }
    }
}

} // namespace sq
