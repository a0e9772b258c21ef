#pragma once

#include "packages/vector_stream/vector_stream_listener.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace sq {

// A decoded drawing: a display list of filled and stroked paths and placed images, cheap to
// paint again and again on the UI thread. Immutable once built; shared by whoever draws it.
class VectorPicture
{
public:
    QSizeF size() const { return m_size; }

    // Paints the drawing, antialiased, scaled from its size onto `target` of the painter's
    // current space.
    void paint(QPainter& painter, const QRectF& target) const;
    // Paints it in its own units (0,0 to size) in the painter's current space.
    void paint(QPainter& painter) const;

    qsizetype drawCount() const { return qsizetype(m_ops.size()); }
    // Rough bytes held, for budgets.
    qint64 byteEstimate() const { return m_bytes; }
    // Every colour that a draw uses, in draw order (tests and checks).
    std::vector<QRgb> drawnColours() const;

private:
    friend class VectorPictureBuilder;
    friend class VectorPictureComposer;

    void preparePaths() const;

    struct Op
    {
        // Rect: a filled rectangle; Picture: another picture under a transform and a clip.
        enum class Kind : quint8 { Fill, Stroke, Image, Rect, Picture };
        Kind kind = Kind::Fill;
        quint32 index = 0; // into m_paths, m_images or m_pictures
        QColor colour;
        QPen pen;
        QRectF rect;
        QTransform transform;
        std::optional<QRectF> clip;
    };

    QSizeF m_size;
    std::vector<QPainterPath> m_paths;
    std::vector<QImage> m_images;
    std::vector<std::shared_ptr<const VectorPicture>> m_pictures;
    std::vector<Op> m_ops;
    qint64 m_bytes = 0;
};

// Builds a picture out of fills and other pictures, each of those drawn under a transform
// and, when given, inside a clip rectangle of the new picture's own units (never
// antialiased). The new picture holds its parts by shared pointer, so dropping them from a
// cache never frees what it draws.
class VectorPictureComposer
{
public:
    explicit VectorPictureComposer(QSizeF size);

    void fillRect(const QRectF& rect, QRgb colour);
    // `transform` maps the part's own units into the new picture's.
    void drawPicture(std::shared_ptr<const VectorPicture> picture, const QTransform& transform,
                     std::optional<QRectF> clip = std::nullopt);
    // The picture composed so far; the composer is empty afterwards.
    std::shared_ptr<const VectorPicture> take();

private:
    std::unique_ptr<VectorPicture> m_picture;
};

// Largest image a picture decodes (each side, in pixels); a larger one is left out.
inline constexpr int kVectorPictureMaxImageSide = 8192;

// The first frame of encoded image bytes, or a null image when they do not decode or their
// header's size passes kVectorPictureMaxImageSide (checked before any pixel is allocated).
QImage decodeBoundedImage(QByteArrayView encoded);

// The standard listener: builds a VectorPicture from a stream's callbacks.
class VectorPictureBuilder : public VectorStreamListener
{
public:
    VectorPictureBuilder();

    void onSize(QSizeF size) override;
    void onPaint(quint32 id, const VectorPaint& paint) override;
    void onPathStart(quint32 id, Qt::FillRule fillRule) override;
    void onPathMoveTo(QPointF p) override;
    void onPathLineTo(QPointF p) override;
    void onPathCubicTo(QPointF c1, QPointF c2, QPointF end) override;
    void onPathClose() override;
    void onPathEnd() override;
    void onDrawPath(quint32 pathId, quint32 paintId) override;
    void onImage(quint32 id, QByteArrayView encoded) override;
    void onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform) override;

    // The picture built so far; the builder is empty afterwards.
    std::shared_ptr<const VectorPicture> take();

private:
    std::unique_ptr<VectorPicture> m_picture;
    std::vector<VectorPaint> m_paints;
    QPainterPath m_path;
    qsizetype m_pathElements = 0;
};

// Decodes a stream with the standard listener. Throws VectorStreamError when malformed.
std::shared_ptr<const VectorPicture> decodeVectorPicture(QByteArrayView stream);

} // namespace sq
