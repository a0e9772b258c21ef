#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The window-level pieces the kit's presenters share: the root layer above everything
// (toasts), the stack of open modal routes (sheets and alerts, topmost last) and the back
// operation. In QML: the singleton KitWindow.
class KitWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static KitWindow* instance();
    static KitWindow* create(QQmlEngine*, QJSEngine*);

    // The layer over the context's window (made on first use, above the popups' overlay);
    // null when the context has no window.
    Q_INVOKABLE static QQuickItem* layer(QQuickItem* context);

    // Modal routes register while they are open. `dismiss()` is called on the topmost one by
    // back().
    Q_INVOKABLE void pushRoute(QObject* route);
    Q_INVOKABLE void removeRoute(QObject* route);
    Q_INVOKABLE int routeCount() const;
    Q_INVOKABLE QObject* topRoute() const;
    // True when `route` is the topmost open route.
    Q_INVOKABLE bool isTopRoute(QObject* route) const { return route && route == topRoute(); }

    // The nearest page stack (a StackView) around the item, or null; and whether it can pop
    // a page. Kit.back() closes the topmost route, else pops that stack.
    Q_INVOKABLE static QQuickItem* nearestStack(QQuickItem* item);
    Q_INVOKABLE static bool canPop(QQuickItem* item);

signals:
    void routesChanged();

private:
    // Private, so QML takes the shared instance through create() instead of making one of
    // its own per engine (the routes C++ pushes would then not be the ones QML reads).
    KitWindow() = default;

    QList<QPointer<QObject>> m_routes;
};

} // namespace sq
