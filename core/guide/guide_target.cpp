/*
 * Keeps at most one registration in GuideTargets for the attached item: setKey() undoes the old
 * one before adding the new, and the destructor undoes the last.
 */
#include "core/guide/guide_target.h"

namespace sq {

GuideTargetAttached::GuideTargetAttached(QObject* parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem*>(parent))
{
}

GuideTargetAttached::~GuideTargetAttached()
{
    if (m_remove)
        m_remove();
}

void GuideTargetAttached::setKey(const QString& key)
{
    if (key == m_key)
        return;
    if (m_remove) {
        m_remove();
        m_remove = {};
    }
    m_key = key;
    if (!key.isEmpty() && m_item) {
        // Held weakly, so a lookup after the item's destruction yields none, not a dangling
        // pointer.
        QPointer<QQuickItem> item = m_item;
        m_remove = GuideTargets::provide(key, [item]() -> std::optional<QRectF> {
            return item ? GuideTargets::rectOfContext(item) : std::nullopt;
        });
    }
    emit keyChanged();
}

} // namespace sq
