#pragma once

// The desktop content lane (the area beside the shell's sidebar whose width tab views read)
// and the number of 560-wide lanes a width holds. Here rather than in the shell so that
// screens the shell does not link (the index sheet) read the same width. QML: import
// Qirfa.Layout; `ContentLane.width` on any item.

#include "core/theme/ancestor_scope.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

// One lane per 560, 1..4.
int lanesAcross(double width);

class ContentLane;

// `ContentLane.width` on any item: the width of the nearest ContentLane above it, or the
// window's width when there is none.
class ContentLaneAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double width READ width NOTIFY widthChanged)

public:
    explicit ContentLaneAttached(QObject* attachee);
    double width() const { return m_width; }

signals:
    void widthChanged();

private:
    void followWindow();
    void refresh();

    QPointer<QQuickItem> m_item;
    double m_width = 0;
    // Without a lane the width is the window's.
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowWidth;
    AncestorScope<ContentLane> m_lane;
};

// The desktop content lane: the area beside the sidebar whose width the tab views read.
class ContentLane : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(ContentLaneAttached)

public:
    using QQuickItem::QQuickItem;
    // Lets the children go while this is still a lane: the item's own destructor does it
    // later, when their attached widths would read a lane that is only an item by then.
    ~ContentLane() override;
    // The nearest lane above the item (the item itself counts), or null.
    static ContentLane* of(const QQuickItem* item);
    static double widthOf(const QQuickItem* item);
    static ContentLaneAttached* qmlAttachedProperties(QObject* object);
};

} // namespace sq
