#pragma once

// Tells when a drag starts scrolling anything inside it (a Flickable, a list view), as a
// pointer moves over the body, so the shell can fold the floating player away; the events
// travel on unchanged. Wheel scrolls are not drags and tell nothing.
// QML: ShellScrollStartListener { onScrollDragStarted: ... }.

#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ShellScrollStartListener : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ShellScrollStartListener(QQuickItem* parent = nullptr);

signals:
    // Once per drag, when a scrollable between the pointer's item and this one is dragging.
    void scrollDragStarted();

protected:
    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;

private:
    bool draggingBelow(QQuickItem* item) const;

    bool m_told = false;
};

} // namespace sq
