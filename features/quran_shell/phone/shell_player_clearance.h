#pragma once

// Room under a tab's content for the phone layout's floating player: while it is active (the
// recitation queue is active in the phone layout) the wrapper asks 104 more bottom padding
// of the tab inside it, so scrolled content ends above the player. Screens read what they
// must add as the attached value `ShellPlayerClearance.bottom`: the nearest wrapper's
// extra padding, 0 outside every wrapper. QML: ShellPlayerClearance { active: ...; Tab {} }.

#include "core/theme/ancestor_scope.h"

#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ShellPlayerClearance;

class ShellPlayerClearanceAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double bottom READ bottom NOTIFY bottomChanged)

public:
    explicit ShellPlayerClearanceAttached(QObject* attachee);
    double bottom() const { return m_bottom; }

signals:
    void bottomChanged();

private:
    void refresh();

    double m_bottom = 0;
    AncestorScope<ShellPlayerClearance> m_scope;
};

class ShellPlayerClearance : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(sq::ShellPlayerClearanceAttached)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY extraChanged)
    Q_PROPERTY(double extra READ extra NOTIFY extraChanged)

public:
    static constexpr double kExtra = 104;

    explicit ShellPlayerClearance(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    double extra() const { return m_active ? kExtra : 0; }

    // What the nearest wrapper above the item asks (0 without one).
    static double bottomOf(const QQuickItem* item);
    static ShellPlayerClearanceAttached* qmlAttachedProperties(QObject* object);

signals:
    void extraChanged();

private:
    bool m_active = false;
};

} // namespace sq
