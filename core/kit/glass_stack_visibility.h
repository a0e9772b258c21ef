#pragma once

#include "core/theme/ancestor_scope.h"

#include <QtQuick/QQuickItem>

namespace sq {

class GlassStackVisibility;

// What an item sees of the nearest visibility marker above it: GlassStackVisibility.visible,
// true when there is none. Notifies only when the value it sees changes.
class GlassStackVisibilityAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)

public:
    explicit GlassStackVisibilityAttached(QObject* attachee);
    bool isVisible() const { return m_visible; }

signals:
    void visibleChanged();

private:
    void update();

    bool m_visible = true;
    AncestorScope<GlassStackVisibility> m_marker;
};

// Tells the glass surfaces below it whether their layer is fully visible (`layerVisible`).
// Markers do not combine by themselves: one that depends on an outer layer binds to
// GlassStackVisibility.visible of its own place (GlassFade does).
class GlassStackVisibility : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(sq::GlassStackVisibilityAttached)
    Q_PROPERTY(bool layerVisible READ layerVisible WRITE setLayerVisible NOTIFY layerVisibleChanged)

public:
    explicit GlassStackVisibility(QQuickItem* parent = nullptr);

    bool layerVisible() const { return m_visible; }
    void setLayerVisible(bool visible);

    // The flag of the nearest marker above the item (not the item itself); true when none.
    static bool of(const QQuickItem* item);
    static GlassStackVisibilityAttached* qmlAttachedProperties(QObject* object);

signals:
    void layerVisibleChanged();

private:
    bool m_visible = true;
};

} // namespace sq
