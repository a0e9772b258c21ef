#pragma once

#include "core/guide/guide_targets.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>

namespace sq::guide_internal {

// Per key, an ordered list of registrations, oldest first. Each add returns the remover of
// exactly that entry; a key whose list becomes empty is dropped. The lists must outlive
// their removers (they are process-wide).
template <class T>
class KeyedLists
{
public:
    GuideRemover add(const QString& key, T value)
    {
        auto entry = std::make_shared<T>(std::move(value));
        m_lists[key].append(entry);
        std::weak_ptr<T> weak = entry;
        return [this, key, weak] {
            auto it = m_lists.find(key);
            if (it == m_lists.end())
                return;
            const auto held = weak.lock();
            it->removeIf([&held](const std::shared_ptr<T>& e) { return e == held; });
            if (it->isEmpty())
                m_lists.erase(it);
        };
    }
    QList<std::shared_ptr<T>> list(const QString& key) const { return m_lists.value(key); }
    bool contains(const QString& key) const { return m_lists.contains(key); }
    int count(const QString& key) const { return int(m_lists.value(key).size()); }

private:
    QHash<QString, QList<std::shared_ptr<T>>> m_lists;
};

} // namespace sq::guide_internal
