/*
 * Keeps a record of the touches that are down and raises one flag when they come in quick
 * succession. onPointerEvent splits a Qt event into presses and lifts. A press that passes the
 * type and edge filters is recorded by id and time, and once raised the flag holds until that
 * record is empty.
 */
#include "features/quran/page_view/mushaf_touches.h"

#include <QtGui/QPointerEvent>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

bool countsAsTouch(QPointingDevice::PointerType type)
{
    return type == QPointingDevice::PointerType::Finger || type == QPointingDevice::PointerType::Pen
        || type == QPointingDevice::PointerType::Eraser;
}

// A touch in no window has no edge to be near. With a width of 400, x = 23 and x = 377 are near;
// 24 and 376 are not.
bool nearScreenEdge(QPointF p, const std::optional<QSizeF>& window)
{
    if (!window)
        return false;
    const double e = MushafTouches::kScreenEdge;
    return p.x() < e || p.y() < e || p.x() > window->width() - e || p.y() > window->height() - e;
}

} // namespace

MushafTouches::MushafTouches(QObject* parent)
    : QObject(parent)
{
}

void MushafTouches::onDown(const Down& down)
{
    if (!countsAsTouch(down.type) || nearScreenEdge(down.windowPosition, down.windowSize))
        return;
    int recent = 0;
    // Runs before the insert so that the new press is not compared with its own time: presses at
    // 1000 and 1400 ms give one recent touch, at 1000 and 1500 none.
    for (auto it = m_downAt.cbegin(); it != m_downAt.cend(); ++it) {
        if (down.timeMs - it.value() < kQuickSecondTouchMs)
            ++recent;
    }
    m_downAt.insert(down.id, down.timeMs);
    if (recent > 0 && !m_multiTouch) {
        m_multiTouch = true;
        emit multiTouchChanged();
    }
}

void MushafTouches::onUp(int id)
{
    const bool recorded = m_downAt.remove(id) > 0;
    // A press that onDown filtered out left no record, so its lift cannot clear the flag.
    if (recorded && m_downAt.isEmpty() && m_multiTouch) {
        m_multiTouch = false;
        emit multiTouchChanged();
    }
}

void MushafTouches::onPointerEvent(const QPointerEvent& event, const QQuickWindow* window)
{
    const QPointingDevice* device = event.pointingDevice();
    const auto type = device ? device->pointerType() : QPointingDevice::PointerType::Generic;
    const bool cancelled = event.type() == QEvent::TouchCancel;
    for (const QEventPoint& point : event.points()) {
        if (cancelled || point.state() == QEventPoint::Released) {
            onUp(point.id());
        } else if (point.state() == QEventPoint::Pressed) {
            std::optional<QSizeF> size;
            if (window)
                size = QSizeF(window->size());
            onDown({point.id(), type, point.scenePosition(), qint64(point.timestamp()), size});
        }
    }
}

} // namespace sq
