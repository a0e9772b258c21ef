#pragma once

#include "core/theme/ancestor_scope.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickItem>

namespace sq {

class IconThemeScope;

// What an item sees of the nearest enclosing icon scope: IconThemeScope.size (0 when none)
// and IconThemeScope.color (invalid when none). Re-resolves when the item or an ancestor is
// re-parented.
class IconThemeScopeAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double size READ size NOTIFY changed)
    Q_PROPERTY(QColor color READ color NOTIFY changed)

public:
    explicit IconThemeScopeAttached(QObject* attachee);

    double size() const { return m_size; }
    QColor color() const { return m_color; }

signals:
    void changed();

private:
    void update();

    double m_size = 0;
    QColor m_color;
    AncestorScope<IconThemeScope> m_scope;
};

// The ambient icon size and colour for the icons below it.
class IconThemeScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(sq::IconThemeScopeAttached)
    Q_PROPERTY(double iconSize READ iconSize WRITE setIconSize NOTIFY themeChanged)
    Q_PROPERTY(QColor iconColor READ iconColor WRITE setIconColor NOTIFY themeChanged)

public:
    explicit IconThemeScope(QQuickItem* parent = nullptr);

    double iconSize() const { return m_size; }
    void setIconSize(double size);
    QColor iconColor() const { return m_color; }
    void setIconColor(const QColor& color);

    static IconThemeScopeAttached* qmlAttachedProperties(QObject* object);

signals:
    void themeChanged();

private:
    double m_size = 0;
    QColor m_color;
};

} // namespace sq
