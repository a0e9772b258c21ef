/*
 * Moves an item with the text body by an extra transform and works out the window, polygon and
 * pixel size needed to clip its children. The geometry, t and clip setters store a changed value,
 * signal it, then run refresh, which pushes the results into the transform and the clipper. The
 * clip values are computed on demand from the clipper's points, so bindings depend on
 * clipWindowChanged being emitted whenever those points or the fallback size change.
 */
#include "features/quran/page_view/sdq_framed_layer.h"

#include "features/quran/page_view/sdq_polygon_mask.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>
#include <cmath>

namespace sq {

bool SdqPolygonClipper::setPoints(const QList<QPointF>& points)
{
    if (points == m_points)
        return false;
    m_points = points;
    return true;
}

QRectF SdqPolygonClipper::clipRect(const QSizeF& size) const
{
    if (!clips())
        return QRectF(QPointF(0, 0), size);
    double left = m_points.first().x(), right = left, top = m_points.first().y(), bottom = top;
    for (const QPointF& p : m_points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool SdqPolygonClipper::polygonal() const
{
    if (!clips())
        return false;
    // With three or more points clipRect ignores its argument, so an empty size will do. For a 100
    // by 200 box the tolerance is 2, so only an area below 19998 counts as polygonal.
    const QRectF box = clipRect(QSizeF());
    // A hundredth of a pixel of the box's area is rounding, not a slant.
    return sdqPolygonArea(m_points) < box.width() * box.height() - 0.01 * std::max(box.width(), box.height());
}

// The layer's own transform: the body transform at t, after whatever else the item has.
class SdqFramedLayerItem::BodyTransform : public QQuickTransform
{
public:
    using QQuickTransform::QQuickTransform;

    void applyTo(QMatrix4x4* matrix) const override { *matrix *= m_matrix; }
    const QMatrix4x4& value() const { return m_matrix; }
    void set(const QMatrix4x4& matrix)
    {
        if (matrix == m_matrix)
            return;
        m_matrix = matrix;
        update();
    }

private:
    QMatrix4x4 m_matrix;
};

SdqFramedLayerItem::SdqFramedLayerItem(QQuickItem* parent)
    : QQuickItem(parent)
    , m_transform(new BodyTransform(this))
{
    m_transform->appendToItem(this);
    m_rasterView = new MushafRasterViewAttached(this);
    connect(m_rasterView, &MushafRasterViewAttached::settledChanged, this, &SdqFramedLayerItem::layerPixelsChanged);
    // The pixel size derives from the clip window, so a new window must announce it too.
    connect(this, &SdqFramedLayerItem::clipWindowChanged, this, &SdqFramedLayerItem::layerPixelsChanged);
}

SdqFramedLayerItem::~SdqFramedLayerItem() = default;

void SdqFramedLayerItem::setGeometryValue(const QVariant& value)
{
    // A variant that doesn't convert gives a default pointer, which turns the layer off.
    setGeometry(value.value<SdqFullPageGeometryPtr>());
}

void SdqFramedLayerItem::setGeometry(SdqFullPageGeometryPtr geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = std::move(geometry);
    emit geometryChanged();
    refresh();
}

void SdqFramedLayerItem::setT(double t)
{
    if (t == m_t)
        return;
    m_t = t;
    emit tChanged();
    refresh();
}

void SdqFramedLayerItem::setClipToBody(bool on)
{
    if (on == m_clipToBody)
        return;
    m_clipToBody = on;
    emit clipToBodyChanged();
    refresh();
}

QList<QPointF> SdqFramedLayerItem::windowPolygon() const
{
    if (!polygonal())
        return {};
    const QPointF origin = clipWindow().topLeft();
    QList<QPointF> points = m_clipper.points();
    for (QPointF& p : points)
        p -= origin;
    return points;
}

// The cap scales both sides alike to keep the proportions: a 1000 by 1500 window at ratio 2 and
// zoom 2 would be 6000 pixels tall, so the scale drops from 4 to about 2.73 and the result is 2731
// by 4096.
QSize SdqFramedLayerItem::layerPixels() const
{
    if (!polygonal())
        return {};
    const QRectF window = clipWindow();
    const double dpr = this->window() ? this->window()->effectiveDevicePixelRatio() : 1.0;
    const double zoom = m_rasterView ? std::max(1.0, m_rasterView->settled().zoom()) : 1.0;
    double scale = dpr * zoom;
    const double longer = std::max(window.width(), window.height()) * scale;
    if (longer > kMaxLayerSide)
        scale *= kMaxLayerSide / longer;
    return QSize(std::max(1, int(std::lround(window.width() * scale))), std::max(1, int(std::lround(window.height() * scale))));
}

void SdqFramedLayerItem::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        emit layerPixelsChanged();
}

QMatrix4x4 SdqFramedLayerItem::matrix() const
{
    return m_transform->value();
}

void SdqFramedLayerItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // While clipping, the window comes from the points alone, so a resize matters only without
    // them.
    if (!m_clipper.clips() && newGeometry.size() != oldGeometry.size())
        emit clipWindowChanged();
}

void SdqFramedLayerItem::refresh()
{
    const bool on = active();
    m_transform->set(on ? m_geometry->bodyTransform(m_t).toMatrix4() : QMatrix4x4());
    // The clip doesn't depend on t, so a tick between two positive values passes the same points
    // and emits nothing here.
    if (m_clipper.setPoints(on && m_clipToBody ? m_geometry->bodyClip() : QList<QPointF>()))
        emit clipWindowChanged();
    // The active state is computed, not stored, so the last reported value is kept to signal only
    // real flips, such as t going from 0 to 0.1.
    if (on != m_wasActive) {
        m_wasActive = on;
        emit activeChanged();
    }
}

} // namespace sq
