#include "core/kit/kit_window.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

constexpr auto kLayerName = "sqKitLayer";

// The window's top layer holds items but is never a pointer target itself: the popups'
// overlay eats a wheel whose topmost item lies outside an open modal popup, so a full-window
// layer above it would take the wheel from every sheet.
class KitLayerItem : public QQuickItem
{
public:
    using QQuickItem::QQuickItem;
    bool contains(const QPointF&) const override { return false; }
};

} // namespace

QQuickItem* KitWindow::nearestStack(QQuickItem* item)
{
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        if (p->inherits("QQuickStackView"))
            return p;
    }
    return nullptr;
}

KitWindow* KitWindow::instance()
{
    static QPointer<KitWindow> shared;
    if (!shared)
        shared = new KitWindow();
    if (!shared->parent() && QCoreApplication::instance())
        shared->setParent(QCoreApplication::instance());
    return shared;
}

KitWindow* KitWindow::create(QQmlEngine*, QJSEngine*)
{
    KitWindow* window = instance();
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

QQuickItem* KitWindow::layer(QQuickItem* context)
{
    if (!context || !context->window())
        return nullptr;
    QQuickItem* root = context->window()->contentItem();
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == QLatin1String(kLayerName))
            return child;
    }
    auto* layer = new KitLayerItem(root);
    layer->setObjectName(QLatin1String(kLayerName));
    // Above the popups' overlay (z 1000001), so a toast shows over an open sheet.
    layer->setZ(2000000);
    layer->setSize(root->size());
    QObject::connect(root, &QQuickItem::widthChanged, layer, [layer, root] { layer->setWidth(root->width()); });
    QObject::connect(root, &QQuickItem::heightChanged, layer, [layer, root] { layer->setHeight(root->height()); });
    return layer;
}

void KitWindow::pushRoute(QObject* route)
{
    if (!route)
        return;
    removeRoute(route);
    m_routes.append(route);
    connect(route, &QObject::destroyed, this, [this] {
        m_routes.removeAll(QPointer<QObject>());
        emit routesChanged();
    });
    emit routesChanged();
}

void KitWindow::removeRoute(QObject* route)
{
    if (m_routes.removeAll(route) > 0)
        emit routesChanged();
}

int KitWindow::routeCount() const
{
    int count = 0;
    for (const auto& r : m_routes)
        count += r ? 1 : 0;
    return count;
}

QObject* KitWindow::topRoute() const
{
    for (auto it = m_routes.crbegin(); it != m_routes.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

bool KitWindow::canPop(QQuickItem* item)
{
    QQuickItem* stack = nearestStack(item);
    return stack && stack->property("depth").toInt() > 1;
}

} // namespace sq
