#include "features/quran/reader/leaf_gesture_surface.h"

#include "features/quran/reader/mushaf_page_leaf_state.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickWindow>
#include <QtCore/QLineF>

namespace sq {

namespace {

// A control under the surface (the page chrome's bookmark, chips and plate) whose press it
// took: the click is its own, neither a tap on the page nor the start of a hold.
bool ownsItsClicks(const QQuickItem* item)
{
    return item && (item->inherits("QQuickMouseArea") || item->inherits("QQuickAbstractButton"));
}

} // namespace

LeafGestureSurface::LeafGestureSurface(QQuickItem* parent)
    : QQuickItem(parent)
    , m_longPressMs(QGuiApplication::styleHints()->mousePressAndHoldInterval())
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setFiltersChildMouseEvents(true);
}

void LeafGestureSurface::setLeaf(MushafPageLeafState* leaf)
{
    if (leaf == m_leaf)
        return;
    m_leaf = leaf;
    emit leafChanged();
}

void LeafGestureSurface::setPinching(bool on)
{
    if (on == m_pinching)
        return;
    m_pinching = on;
    if (on)
        cancel();
    emit pinchingChanged();
}

void LeafGestureSurface::setOverviewShown(bool on)
{
    if (on == m_overview)
        return;
    m_overview = on;
    emit overviewShownChanged();
}

void LeafGestureSurface::setLongPressMs(int ms)
{
    if (ms == m_longPressMs)
        return;
    m_longPressMs = ms;
    emit longPressMsChanged();
}

void LeafGestureSurface::setDoubleTapMs(int ms)
{
    if (ms == m_doubleTap.interval())
        return;
    m_doubleTap.setInterval(ms);
    emit doubleTapMsChanged();
}

void LeafGestureSurface::press(QPointF local, QPointF global, Qt::MouseButton button)
{
    if (m_pinching || !m_leaf)
        return;
    if (button == Qt::RightButton) {
        m_leaf->gestureSecondaryTapDown(local, global);
        return;
    }
    m_pressed = true;
    m_moved = false;
    m_holding = false;
    m_pressAt = local;
    m_pressGlobal = global;
    if (!m_overview)
        m_timer.start(m_longPressMs, this);
}

void LeafGestureSurface::move(QPointF local)
{
    if (!m_pressed)
        return;
    if (m_holding) {
        if (!m_pinching && m_leaf)
            m_leaf->gestureLongPressMove(local);
        return;
    }
    if (QLineF(local, m_pressAt).length() > kSlop) {
        m_moved = true;
        m_timer.stop();
    }
}

void LeafGestureSurface::release(QPointF local)
{
    if (!m_pressed)
        return;
    m_timer.stop();
    m_pressed = false;
    if (m_holding) {
        m_holding = false;
        setKeepMouseGrab(false);
        if (!m_pinching && m_leaf)
            m_leaf->gestureLongPressEnd();
        return;
    }
    if (m_moved || m_pinching || !m_leaf)
        return;
    // In the overview every tap turns or closes it.
    if (m_overview)
        m_doubleTap.reset();
    // A double tap with nothing to do is a second tap like the first.
    else if (m_doubleTap.tap(local) && m_leaf->zoomGestures()->doubleTap()) {
        emit doubleTapped(local);
        return;
    }
    if (!m_leaf->gestureTap(local))
        emit untakenTap(local);
}

void LeafGestureSurface::cancel()
{
    m_timer.stop();
    const bool held = m_holding;
    m_pressed = false;
    m_holding = false;
    setKeepMouseGrab(false);
    if (held && m_leaf)
        m_leaf->gestureLongPressEnd();
}

void LeafGestureSurface::longPressDue()
{
    m_timer.stop();
    if (!m_pressed || m_moved || m_pinching || m_overview || !m_leaf)
        return;
    QQuickItem* grabber = window() ? window()->mouseGrabberItem() : nullptr;
    if (grabber != this && isAncestorOf(grabber) && ownsItsClicks(grabber))
        return;
    m_holding = true;
    // The hold keeps the pointer: neither the pager nor the zoom viewer takes the drag.
    if (window() && window()->mouseGrabberItem() != this)
        grabMouse();
    setKeepMouseGrab(true);
    m_leaf->gestureLongPressStart(m_pressAt, m_pressGlobal);
}

void LeafGestureSurface::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        longPressDue();
    else
        QQuickItem::timerEvent(event);
}

bool LeafGestureSurface::handle(QSinglePointEvent* event)
{
    if (event->timestamp() == m_lastTimestamp && int(event->type()) == m_lastType)
        return m_holding;
    m_lastTimestamp = event->timestamp();
    m_lastType = int(event->type());
    const QPointF local = mapFromScene(event->scenePosition());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(local, event->globalPosition(), event->button());
        return true;
    case QEvent::MouseMove:
        move(local);
        return m_holding;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            release(local);
        return true;
    default:
        return false;
    }
}

bool LeafGestureSurface::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QSinglePointEvent*>(event);
        const bool holding = m_holding;
        // A release on the control that took the press (only the grabber receives it) ends
        // that control's click: the page sees no tap.
        if (event->type() == QEvent::MouseButtonRelease && !holding && item != this && ownsItsClicks(item)) {
            m_timer.stop();
            m_pressed = false;
            return false;
        }
        handle(mouse);
        // While holding, the children see none of it; otherwise they go on as usual.
        return holding && event->type() != QEvent::MouseButtonPress;
    }
    case QEvent::UngrabMouse:
        if (!m_holding)
            cancel();
        return false;
    default:
        return false;
    }
}

void LeafGestureSurface::mousePressEvent(QMouseEvent* event)
{
    handle(event);
    event->accept();
}

void LeafGestureSurface::mouseMoveEvent(QMouseEvent* event)
{
    handle(event);
    event->accept();
}

void LeafGestureSurface::mouseReleaseEvent(QMouseEvent* event)
{
    handle(event);
    event->accept();
}

void LeafGestureSurface::mouseUngrabEvent()
{
    // The pager took the drag (a swipe): no tap and no hold.
    if (!m_holding)
        cancel();
}

} // namespace sq
