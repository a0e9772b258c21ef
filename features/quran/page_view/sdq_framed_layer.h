#pragma once

// The layers drawn on a leaf's text body (the page art, and apart from it the overlays on
// it) moved with the body as the full-page frame amount t changes: transformed by the
// geometry's bodyTransform(t), the page art also clipped to the text block's polygon, the
// clip moving with the body. Without a geometry, or at t = 0, the layer is left alone. A tick
// only moves the transform; the children are never rebuilt. SdqFramedLayer.qml is the view:
// its children sit in a clip window the item places (`clipWindow`).

#include "features/quran/page_view/mushaf_settled_view.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QVariant>
#include <QtGui/QMatrix4x4>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// The clip of a framed layer: the polygon through three or more points; fewer clip nothing.
// Qt Quick clips children to rectangles, so the children are first clipped to the polygon's
// box; a polygon that is not its own box (a text block measured a little askew) is cut out of
// that window by a polygon mask over a layer of it (SdqPolygonMask).
class SdqPolygonClipper
{
public:
    // True when the points differ from the last ones in length or in any point.
    bool setPoints(const QList<QPointF>& points);
    const QList<QPointF>& points() const { return m_points; }
    bool clips() const { return m_points.size() >= 3; }
    // The polygon's box, or the whole of `size` without a polygon.
    QRectF clipRect(const QSizeF& size) const;
    // True when the polygon covers less than its box (so the box alone would show too much).
    bool polygonal() const;

private:
    QList<QPointF> m_points;
};

class SdqFramedLayerItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The leaf's SdqFullPageGeometryPtr, or nothing.
    Q_PROPERTY(QVariant geometry READ geometryValue WRITE setGeometryValue NOTIFY geometryChanged)
    // The frame amount (the controller's value).
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)
    // Clip to the text body (the page art), or not (the overlays).
    Q_PROPERTY(bool clipToBody READ clipToBody WRITE setClipToBody NOTIFY clipToBodyChanged)
    // Transformed or clipped now.
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    // Where the children are seen: the text block's box while clipping, else the whole item.
    Q_PROPERTY(QRectF clipWindow READ clipWindow NOTIFY clipWindowChanged)
    Q_PROPERTY(bool clipping READ clipping NOTIFY clipWindowChanged)
    // The polygon is not its box: the window is drawn through a layer cut to `windowPolygon`
    // (the polygon in the window's coordinates), at `layerPixels`.
    Q_PROPERTY(bool polygonal READ polygonal NOTIFY clipWindowChanged)
    Q_PROPERTY(QList<QPointF> windowPolygon READ windowPolygon NOTIFY clipWindowChanged)
    Q_PROPERTY(QSize layerPixels READ layerPixels NOTIFY layerPixelsChanged)

public:
    explicit SdqFramedLayerItem(QQuickItem* parent = nullptr);
    ~SdqFramedLayerItem() override;

    QVariant geometryValue() const { return QVariant::fromValue(m_geometry); }
    void setGeometryValue(const QVariant& value);
    const SdqFullPageGeometryPtr& geometry() const { return m_geometry; }
    void setGeometry(SdqFullPageGeometryPtr geometry);
    double t() const { return m_t; }
    void setT(double t);
    bool clipToBody() const { return m_clipToBody; }
    void setClipToBody(bool on);
    bool active() const { return m_geometry && m_t > 0; }

    // The transform applied now (the identity when inactive), and the clip.
    QMatrix4x4 matrix() const;
    bool clipping() const { return m_clipper.clips(); }
    QRectF clipWindow() const { return m_clipper.clipRect(size()); }
    bool polygonal() const { return m_clipper.polygonal(); }
    QList<QPointF> windowPolygon() const;
    // The window's size in device pixels at the settled zoom, its longer side at most
    // kMaxLayerSide; empty without a polygon.
    QSize layerPixels() const;
    static constexpr int kMaxLayerSide = 4096;

signals:
    void geometryChanged();
    void tChanged();
    void clipToBodyChanged();
    void activeChanged();
    void clipWindowChanged();
    void layerPixelsChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    class BodyTransform;
    void refresh();

    SdqFullPageGeometryPtr m_geometry;
    double m_t = 0;
    bool m_clipToBody = false;
    bool m_wasActive = false;
    BodyTransform* m_transform = nullptr;
    SdqPolygonClipper m_clipper;
    QPointer<MushafRasterViewAttached> m_rasterView;
};

} // namespace sq
