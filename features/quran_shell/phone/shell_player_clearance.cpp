/*
 * Publishes the floating player's room as a number and moves no item itself. A wrapper's extra
 * changes with its active flag, and each attached object keeps a copy of its nearest wrapper's
 * value, refreshed through its scope.
 */
#include "features/quran_shell/phone/shell_player_clearance.h"

namespace sq {

ShellPlayerClearance::ShellPlayerClearance(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void ShellPlayerClearance::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit extraChanged();
}

double ShellPlayerClearance::bottomOf(const QQuickItem* item)
{
    // The search starts at the parent and stops at the first wrapper, so nested wrappers do not
    // add up: an inactive inner one answers 0 even inside an active one.
    for (const QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto* wrapper = qobject_cast<const ShellPlayerClearance*>(p))
            return wrapper->extra();
    }
    return 0;
}

ShellPlayerClearanceAttached* ShellPlayerClearance::qmlAttachedProperties(QObject* object)
{
    return new ShellPlayerClearanceAttached(object);
}

ShellPlayerClearanceAttached::ShellPlayerClearanceAttached(QObject* attachee)
    : QObject(attachee)
    , m_scope(this, qobject_cast<QQuickItem*>(attachee), &ShellPlayerClearance::extraChanged, [this] { refresh(); })
{
    m_scope.resolve();
}

void ShellPlayerClearanceAttached::refresh()
{
    const double bottom = m_scope.get() ? m_scope.get()->extra() : 0;
    if (bottom == m_bottom)
        return;
    m_bottom = bottom;
    emit bottomChanged();
}

} // namespace sq
