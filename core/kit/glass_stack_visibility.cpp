/*
 * Carries a layer's visibility flag down to the items below it. C++ code asks once with a walk up
 * the parents, while QML uses the attached object, which keeps its own copy of the flag and
 * follows the marker's signal.
 */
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
    // The walk starts at the parent, so a marker asked about itself reports the layer around it.
    // The nearest marker decides alone.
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
    , m_marker(this, qobject_cast<QQuickItem*>(attachee), &GlassStackVisibility::layerVisibleChanged, [this] { update(); })
{
    m_marker.resolve();
}

void GlassStackVisibilityAttached::update()
{
    const bool visible = m_marker.get() ? m_marker.get()->layerVisible() : true;
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

} // namespace sq
