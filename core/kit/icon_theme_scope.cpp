/*
 * Hands an icon size and colour down to the items below a scope. The attached object copies both
 * values from the nearest scope and refreshes them when that scope signals themeChanged.
 */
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
    , m_scope(this, qobject_cast<QQuickItem*>(attachee), &IconThemeScope::themeChanged, [this] { update(); })
{
    m_scope.resolve();
}

void IconThemeScopeAttached::update()
{
    const IconThemeScope* scope = m_scope.get();
    const double size = scope ? scope->iconSize() : 0;
    const QColor color = scope ? scope->iconColor() : QColor();
    if (size == m_size && color == m_color)
        return;
    // Both values are stored before the one signal goes out, so a handler never reads a new size
    // with an old colour.
    m_size = size;
    m_color = color;
    emit changed();
}

} // namespace sq
