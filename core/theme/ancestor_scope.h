#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

#include <functional>

namespace sq {

// Follows the nearest enclosing item of type Scope above an item (the item itself does not
// count), for attached properties that show what an enclosing scope holds. Re-parenting
// anywhere along the chain, the scope's change signal and the scope going away all find the
// scope again and call `changed`. Lives inside `owner`, which is the context of every
// connection it makes.
template <class Scope>
class AncestorScope
{
public:
    template <class ChangeSignal>
    AncestorScope(QObject* owner, QQuickItem* item, ChangeSignal scopeChanged,
                  std::function<void()> changed)
        : m_owner(owner)
        , m_item(item)
        , m_changed(std::move(changed))
        , m_connectScope([this, scopeChanged](Scope* scope) {
            return QObject::connect(scope, scopeChanged, m_owner, [this] { m_changed(); });
        })
    {
    }
    ~AncestorScope() { disconnectAll(); }
    AncestorScope(const AncestorScope&) = delete;
    AncestorScope& operator=(const AncestorScope&) = delete;

    Scope* get() const { return m_scope; }

    // Finds the scope again and calls `changed`.
    void resolve()
    {
        disconnectAll();
        m_scope = nullptr;
        for (QQuickItem* p = m_item; p; p = p->parentItem()) {
            if (p != m_item) {
                if (auto* scope = qobject_cast<Scope*>(p)) {
                    m_scope = scope;
                    m_connections.append(m_connectScope(scope));
                    m_connections.append(QObject::connect(scope, &QObject::destroyed, m_owner,
                                                          [this] { resolve(); }, Qt::QueuedConnection));
                    break;
                }
            }
            m_connections.append(
                QObject::connect(p, &QQuickItem::parentChanged, m_owner, [this] { resolve(); }));
        }
        m_changed();
    }

private:
    void disconnectAll()
    {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
    }

    QObject* m_owner;
    QPointer<QQuickItem> m_item;
    std::function<void()> m_changed;
    std::function<QMetaObject::Connection(Scope*)> m_connectScope;
    QPointer<Scope> m_scope;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace sq
