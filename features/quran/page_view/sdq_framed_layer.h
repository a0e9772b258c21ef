#pragma once

// The layers drawn on a leaf's text body (the page art, and apart from it the overlays on
// it) moved with the body as the full-page frame amount t changes: transformed by the
// geometry's bodyTransform(t), the page art also clipped to the text block's polygon, the
// clip moving with the body. Without a geometry, or at t = 0, the layer is left alone. A tick
// only moves the transform; the children are never rebuilt. SdqFramedLayer.qml is the view:
// its children sit in a clip window the item places (`clipWindow`).

#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtGui/QMatrix4x4>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// The clip of a framed layer: the polygon through three or more points; fewer clip nothing.
// Qt Quick clips children to rectangles, so the polygon is taken by its bounding box; the
// text blocks of the table are axis-aligned rectangles under their placements.
class SdqPolygonClipper
{
public:
    // True when the points differ from the last ones in length or in any point.
    bool setPoints(const QList<QPointF>& points);
    const QList<QPointF>& points() const { return m_points; }
    bool clips() const { return m_points.size() >= 3; }
    // The polygon's box, or the whole of `size` without a polygon.
    QRectF clipRect(const QSizeF& size) const;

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

signals:
    void geometryChanged();
    void tChanged();
    void clipToBodyChanged();
    void activeChanged();
    void clipWindowChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    class BodyTransform;
    void refresh();

    SdqFullPageGeometryPtr m_geometry;
    double m_t = 0;
    bool m_clipToBody = false;
    bool m_wasActive = false;
    BodyTransform* m_transform = nullptr;
    SdqPolygonClipper m_clipper;
};

} // namespace sq
