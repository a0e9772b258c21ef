/*
 * Stores values by string key in a linked list kept in order of use, with a hash from each key to
 * its list node, so no lookup searches the list. The two containers change together and hold the
 * same keys. touch and put make an entry the most recent; find and contains leave the order alone.
 */
#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

#include <list>
#include <optional>
#include <utility>

namespace sq::mushaf {

// A map in use order: touching an entry moves it to the back, so the front is always the
// least recently used.
template <class V>
class LruMap
{
public:
    using Entry = std::pair<QString, V>;

    V* touch(const QString& key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        // splice relinks the node without copying it, so the iterator in the index and pointers to
        // the value stay valid.
        m_order.splice(m_order.end(), m_order, *it);
        return &(*it)->second;
    }
    bool contains(const QString& key) const { return m_index.contains(key); }
    V* find(const QString& key)
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &(*it)->second;
    }
    void put(const QString& key, V value)
    {
        // Drops an older entry first; otherwise its node would stay in the list with no index
        // entry.
        take(key);
        m_order.emplace_back(key, std::move(value));
        m_index.insert(key, std::prev(m_order.end()));
    }
    std::optional<V> take(const QString& key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return std::nullopt;
        V value = std::move((*it)->second);
        m_order.erase(*it);
        m_index.erase(it);
        return value;
    }
    int size() const { return int(m_order.size()); }
    void clear()
    {
        m_order.clear();
        m_index.clear();
    }
    auto begin() { return m_order.begin(); }
    auto end() { return m_order.end(); }
    auto begin() const { return m_order.begin(); }
    auto end() const { return m_order.end(); }

private:
    std::list<Entry> m_order;
    QHash<QString, typename std::list<Entry>::iterator> m_index;
};

} // namespace sq::mushaf
