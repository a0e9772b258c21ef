#pragma once

// Finding the items of a loaded Qt Quick scene from a benchmark.

#include <QtCore/QList>
#include <QtQuick/QQuickItem>

namespace sq::bench {

// Appends every item of type T at or under item, depth first.
template <class T>
void collectItems(QQuickItem* item, QList<T*>& out)
{
    if (auto* t = qobject_cast<T*>(item))
        out.append(t);
    for (QQuickItem* child : item->childItems())
        collectItems(child, out);
}

} // namespace sq::bench
