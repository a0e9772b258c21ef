#pragma once

// A painted item that gives its pixmap back while it is hidden. Under the software renderer
// every painted item keeps a pixmap of its whole size once it has painted, a hidden one too:
// the page overlays (washes, marks, glows, ink) are as large as the page, so each leaf of the
// pager held several page-sized pixmaps that drew nothing. Hidden, the item's texture shrinks
// to one pixel (its node stays: the scene graph still holds it); shown again, it is sized to
// the item and painted afresh.

#include <QtQuick/QQuickPaintedItem>

namespace sq {

class SparsePaintedItem : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override
    {
        QQuickPaintedItem::itemChange(change, value);
        if (change == ItemVisibleHasChanged)
            followVisibility();
    }
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override
    {
        QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
        if (isVisible())
            setTextureSize(newGeometry.size().toSize());
    }

private:
    void followVisibility()
    {
        setTextureSize(isVisible() ? size().toSize() : QSize(1, 1));
        update();
    }
};

} // namespace sq
