#include "core/kit/icon_theme_scope.h"

namespace sq {

IconThemeScope::IconThemeScope(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void IconThemeScope::setIconSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit themeChanged();
}

void IconThemeScope::setIconColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit themeChanged();
}

IconThemeScopeAttached* IconThemeScope::qmlAttachedProperties(QObject* object)
{
    return new IconThemeScopeAttached(object);
}

IconThemeScopeAttached::IconThemeScopeAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
{
    resolve();
}

void IconThemeScopeAttached::resolve()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_scope = nullptr;
    for (QQuickItem* p = m_item; p; p = p->parentItem()) {
        if (p != m_item) {
            if (auto* scope = qobject_cast<IconThemeScope*>(p)) {
                m_scope = scope;
                m_connections.append(connect(scope, &IconThemeScope::themeChanged, this, &IconThemeScopeAttached::update));
                m_connections.append(connect(scope, &QObject::destroyed, this, &IconThemeScopeAttached::resolve,
                                             Qt::QueuedConnection));
                break;
            }
        }
        m_connections.append(connect(p, &QQuickItem::parentChanged, this, &IconThemeScopeAttached::resolve));
    }
    update();
}

void IconThemeScopeAttached::update()
{
    const double size = m_scope ? m_scope->iconSize() : 0;
    const QColor color = m_scope ? m_scope->iconColor() : QColor();
    if (size == m_size && color == m_color)
        return;
    m_size = size;
    m_color = color;
    emit changed();
}

} // namespace sq
