/*
 * Watches the pointer events of its child items and emits one signal when a press turns into a
 * scroll. A press clears m_told; the first move that finds a dragging Flickable sets it.
 */
#include "features/quran_shell/phone/shell_scroll_start_listener.h"

#include <QtCore/QEvent>

namespace sq {

ShellScrollStartListener::ShellScrollStartListener(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this Qt Quick never calls childMouseEventFilter.
    setFiltersChildMouseEvents(true);
}

bool ShellScrollStartListener::draggingBelow(QQuickItem* item) const
{
    // Stops at this item, so a Flickable around the listener does not count.
    for (QQuickItem* p = item; p && p != this; p = p->parentItem()) {
        // Flickable's own type is private to Qt Quick; its dragging flag is a property.
        if (p->inherits("QQuickFlickable") && p->property("dragging").toBool())
            return true;
    }
    return false;
}

bool ShellScrollStartListener::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_told = false;
        break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (!m_told && draggingBelow(item)) {
            m_told = true;
            emit scrollDragStarted();
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace sq
