#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QRgb>
#include <QtGui/QTransform>

namespace sq {

// A paint as the stream defines it: a solid colour that fills, or strokes with a pen.
struct VectorPaint
{
    enum class Style : quint8 { Fill = 0, Stroke = 1 };
    enum class Cap : quint8 { Flat = 0, Round = 1, Square = 2 };
    enum class Join : quint8 { Miter = 0, Round = 1, Bevel = 2 };

    Style style = Style::Fill;
    QRgb colour = 0xFF000000u;
    float strokeWidth = 1;
    Cap cap = Cap::Flat;
    Join join = Join::Miter;
    float miterLimit = 4;

    friend bool operator==(const VectorPaint&, const VectorPaint&) = default;
};

// Receives a drawing stream's commands in stream order. The decoder has checked every id
// and count before a callback runs: a draw names only paints, paths and images already
// defined, and every path callback lies between onPathStart and onPathEnd.
class VectorStreamListener
{
public:
    virtual ~VectorStreamListener() = default;

    virtual void onSize(QSizeF size) = 0;
    virtual void onPaint(quint32 id, const VectorPaint& paint) = 0;
    virtual void onPathStart(quint32 id, Qt::FillRule fillRule) = 0;
    virtual void onPathMoveTo(QPointF p) = 0;
    virtual void onPathLineTo(QPointF p) = 0;
    virtual void onPathCubicTo(QPointF c1, QPointF c2, QPointF end) = 0;
    virtual void onPathClose() = 0;
    virtual void onPathEnd() = 0;
    virtual void onDrawPath(quint32 pathId, quint32 paintId) = 0;
    // `encoded` is valid only during the call.
    virtual void onImage(quint32 id, QByteArrayView encoded) = 0;
    // Draws the image stretched to `rect`, in the space that `transform` maps to the page.
    virtual void onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform) = 0;
};

} // namespace sq
