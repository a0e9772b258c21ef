#include "core/kit/glass_stack_visibility.h"

namespace sq {

GlassStackVisibility::GlassStackVisibility(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void GlassStackVisibility::setLayerVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit layerVisibleChanged();
}

bool GlassStackVisibility::of(const QQuickItem* item)
{
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto* marker = qobject_cast<GlassStackVisibility*>(p))
            return marker->layerVisible();
    }
    return true;
}

GlassStackVisibilityAttached* GlassStackVisibility::qmlAttachedProperties(QObject* object)
{
    return new GlassStackVisibilityAttached(object);
}

GlassStackVisibilityAttached::GlassStackVisibilityAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
{
    resolve();
}

void GlassStackVisibilityAttached::resolve()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_marker = nullptr;
    for (QQuickItem* p = m_item; p; p = p->parentItem()) {
        if (p != m_item) {
            if (auto* marker = qobject_cast<GlassStackVisibility*>(p)) {
                m_marker = marker;
                m_connections.append(connect(marker, &GlassStackVisibility::layerVisibleChanged, this,
                                             &GlassStackVisibilityAttached::update));
                m_connections.append(connect(marker, &QObject::destroyed, this,
                                             &GlassStackVisibilityAttached::resolve, Qt::QueuedConnection));
                break;
            }
        }
        m_connections.append(connect(p, &QQuickItem::parentChanged, this, &GlassStackVisibilityAttached::resolve));
    }
    update();
}

void GlassStackVisibilityAttached::update()
{
    const bool visible = m_marker ? m_marker->layerVisible() : true;
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

} // namespace sq
