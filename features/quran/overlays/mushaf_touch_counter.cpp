#include "features/quran/overlays/mushaf_touch_counter.h"

#include "features/quran/page_view/mushaf_touches.h"

#include <QtGui/QPointerEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

MushafTouchCounter::MushafTouchCounter(QQuickItem* parent)
    : QQuickItem(parent)
{
    // A parent given here put the item in its window before this class's itemChange ran.
    watch(window());
}

MushafTouchCounter::~MushafTouchCounter()
{
    watch(nullptr);
}

void MushafTouchCounter::setTouches(MushafTouches* touches)
{
    if (touches == m_touches)
        return;
    m_touches = touches;
    emit touchesChanged();
}

void MushafTouchCounter::watch(QQuickWindow* window)
{
    if (window == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    if (m_watched)
        m_watched->installEventFilter(this);
}

void MushafTouchCounter::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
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

bool MushafTouchCounter::eventFilter(QObject* watched, QEvent* event)
{
    // Touch and stylus only: a mouse never counts, and a mouse event made from a touch would
    // count that touch twice.
    if (watched == m_watched && m_touches && isVisible()) {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            track(*static_cast<QPointerEvent*>(event));
            m_touches->onPointerEvent(*static_cast<QPointerEvent*>(event), m_watched);
            break;
        case QEvent::TouchCancel:
            // A cancel may name no points: every pointer still down is lifted.
            m_touches->onPointerEvent(*static_cast<QPointerEvent*>(event), m_watched);
            for (int id : std::as_const(m_down))
                m_touches->onUp(id);
            m_down.clear();
            break;
        default:
            break;
        }
    }
    // Never consumed: the views below still get the pointer.
    return false;
}

} // namespace sq
