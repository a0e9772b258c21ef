#include "features/quran/page_view/sdq_framed_layer.h"

#include <algorithm>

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
}

SdqFramedLayerItem::~SdqFramedLayerItem() = default;

void SdqFramedLayerItem::setGeometryValue(const QVariant& value)
{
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

QMatrix4x4 SdqFramedLayerItem::matrix() const
{
    return m_transform->value();
}

void SdqFramedLayerItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (!m_clipper.clips() && newGeometry.size() != oldGeometry.size())
        emit clipWindowChanged();
}

void SdqFramedLayerItem::refresh()
{
    const bool on = active();
    m_transform->set(on ? m_geometry->bodyTransform(m_t).toMatrix4() : QMatrix4x4());
    if (m_clipper.setPoints(on && m_clipToBody ? m_geometry->bodyClip() : QList<QPointF>()))
        emit clipWindowChanged();
    if (on != m_wasActive) {
        m_wasActive = on;
        emit activeChanged();
    }
}

} // namespace sq
