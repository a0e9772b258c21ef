/*
 * Tells QML items how wide the area they lie in is. An attached object looks up the nearest lane
 * above its item and follows that lane's width, or the window's while there is no lane. Changes of
 * the item's window, the lane or the width all end in refresh(), which emits only when the value
 * differs.
 */
#include "core/layout/content_lane.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

int lanesAcross(double width)
{
    // Converting an infinite or NaN value to int is undefined, so such widths count as one lane.
    if (!std::isfinite(width))
        return 1;
    // 1119 gives 1 lane, 1120 gives 2, and from 2240 on it stays at 4.
    return std::clamp(int(std::floor(width / 560)), 1, 4);
}

ContentLane::~ContentLane()
{
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children)
        child->setParentItem(nullptr);
}

ContentLane* ContentLane::of(const QQuickItem* item)
{
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (auto* lane = qobject_cast<ContentLane*>(const_cast<QQuickItem*>(it)))
            return lane;
    }
    return nullptr;
}

double ContentLane::widthOf(const QQuickItem* item)
{
    if (ContentLane* lane = of(item))
        return lane->width();
    return item && item->window() ? item->window()->width() : 0;
}

ContentLaneAttached* ContentLane::qmlAttachedProperties(QObject* object)
{
    return new ContentLaneAttached(object);
}

ContentLaneAttached::ContentLaneAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
    , m_lane(this, m_item, &QQuickItem::widthChanged, [this] { followWindow(); })
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &ContentLaneAttached::followWindow);
    m_lane.resolve();
}

void ContentLaneAttached::followWindow()
{
    // Null while a lane exists, which also drops the connection to a window followed before.
    QWindow* window = !m_lane.get() && m_item ? m_item->window() : nullptr;
    if (window != m_window) {
        disconnect(m_windowWidth);
        m_window = window;
        if (window)
            m_windowWidth = connect(window, &QWindow::widthChanged, this, &ContentLaneAttached::refresh);
    }
    refresh();
}

void ContentLaneAttached::refresh()
{
    const double w = m_lane.get() ? m_lane.get()->width() : (m_window ? m_window->width() : 0);
    // A width that is not a number always counts as changed.
    if (w == m_width && !std::isnan(w))
        return;
    m_width = w;
    emit widthChanged();
}

} // namespace sq
