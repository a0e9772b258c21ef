#pragma once

// A layer's image cut to a polygon: the texture of `source` (a ShaderEffectSource over the
// layer, with its default mirroring) drawn over this item's rectangle, seen only inside the closed polygon through
// `points` (this item's coordinates, in order). The GPU renderers clip with the stencil
// buffer; the software renderer clips to rectangles only, so there the image is drawn in
// rows, each clipped to the polygon's spans across its middle. Fewer than three points, or no
// texture yet, draw nothing.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <utility>

class QSGTextureProvider;

namespace sq {

// The spans of a closed polygon across the horizontal line at y (even-odd rule), left to
// right, as [x0, x1) pairs.
QList<std::pair<double, double>> sdqPolygonSpans(const QList<QPointF>& polygon, double y);
// Triangles covering a simple polygon (ear clipping), three points each; none for fewer than
// three points or a degenerate polygon.
QList<QPointF> sdqPolygonTriangles(const QList<QPointF>& polygon);
// The polygon's area (absolute), by the shoelace formula.
double sdqPolygonArea(const QList<QPointF>& polygon);

class SdqPolygonMaskItem : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SdqPolygonMask)
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QList<QPointF> points READ points WRITE setPoints NOTIFY pointsChanged)

public:
    explicit SdqPolygonMaskItem(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return m_source; }
    void setSource(QQuickItem* source);
    const QList<QPointF>& points() const { return m_points; }
    void setPoints(const QList<QPointF>& points);

    // The software renderer's rows: at most this many, each at least a pixel high.
    static constexpr int kMaxRows = 1024;

signals:
    void sourceChanged();
    void pointsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void releaseResources() override;

private:
    void watchProvider(QSGTextureProvider* provider);

    QPointer<QQuickItem> m_source;
    QList<QPointF> m_points;
    QMetaObject::Connection m_textureWatch;
    bool m_shapeDirty = true;
};

} // namespace sq
