#pragma once

#include "packages/vector_stream/vector_stream_listener.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace sq {

// A decoded drawing: a display list of filled and stroked paths and placed images, cheap to
// paint again and again. Immutable once built and shared by whoever draws it: its paths are
// flat arrays of points that painting only reads, so any number of threads may paint it at
// once with nothing to prepare first.
class VectorPicture
{
public:
    QSizeF size() const { return m_size; }

    // Paints the drawing, antialiased, scaled from its size onto `target` of the painter's
    // current space.
    void paint(QPainter& painter, const QRectF& target) const;
    // Paints it in its own units (0,0 to size) in the painter's current space. Into a
    // premultiplied ARGB32 image through an affine transform without clipping (the case of
    // every page snapshot), antialiased fills are rasterised here, straight into the pixels;
    // anything else goes through the painter.
    void paint(QPainter& painter) const;
    // Draws it into `image` through `transform` (its units to the image's pixels), antialiased,
    // over what the image holds. The image's rows are split into bands that up to `threads`
    // threads draw at once, the calling one among them; the pixels are the same whatever the
    // number of threads.
    void render(QImage& image, const QTransform& transform, int threads = 1) const;

    qsizetype drawCount() const { return qsizetype(m_ops.size()); }
    // Rough bytes held, for budgets.
    qint64 byteEstimate() const { return m_bytes; }
    // Every colour that a draw uses, in draw order (tests and checks).
    std::vector<QRgb> drawnColours() const;
    // The path a draw fills or strokes, as a painter path (tests and painters of other kinds).
    QPainterPath pathOfDraw(qsizetype draw) const;

private:
    friend class VectorPictureBuilder;
    friend class VectorPictureComposer;
    struct Band;

    struct Path
    {
        quint32 firstVerb = 0;
        quint32 verbCount = 0;
        quint32 firstPoint = 0; // in points (pairs of m_coordinates)
        bool evenOdd = false;
        QRectF bounds; // of its points, control points included
    };

    struct Op
    {
        // Rect: a filled rectangle; Picture: another picture under a transform and a clip.
        enum class Kind : quint8 { Fill, Stroke, Image, Rect, Picture };
        Kind kind = Kind::Fill;
        quint32 index = 0; // into m_paths, m_images, m_rects or m_nested
        QRgb colour = 0;   // of a fill or a rectangle
        quint32 extra = 0; // into m_pens (a stroke) or m_placements (an image)
    };

    struct Placement
    {
        QRectF rect;
        QTransform transform;
    };

    struct Nested
    {
        std::shared_ptr<const VectorPicture> picture;
        QTransform transform; // its units into this picture's
        std::optional<QRectF> clip; // in this picture's units
    };

    // Calls move, line or cubic with the verb's points (one, one or three) and close for each
    // verb of the path, in order.
    template <class Move, class Line, class Cubic, class Close>
    void walkVerbs(const Path& path, Move&& move, Line&& line, Cubic&& cubic, Close&& close) const;
    QPainterPath painterPath(const Path& path) const;
    void paintThroughPainter(QPainter& painter) const;
    void paintOther(QPainter& painter, const Op& op) const;
    void paintNested(QPainter& painter, const Nested& nested) const;
    // Draws a nested picture into the rows of `band`, in one walk with the band's own.
    void drawNested(const Band& band, const Nested& nested, const std::function<QPainter&()>& otherPainter) const;
    // Draws every op into the rows of `band`; fills are rasterised, the rest goes to the
    // painter `otherPainter` gives (made on first need).
    template <class OtherPainter>
    void drawOps(const Band& band, OtherPainter&& otherPainter) const;

    QSizeF m_size;
    std::vector<quint8> m_verbs;
    std::vector<float> m_coordinates; // x, y of every point
    std::vector<Path> m_paths;
    std::vector<QPen> m_pens;
    std::vector<QImage> m_images;
    std::vector<Placement> m_placements;
    std::vector<QRectF> m_rects;
    std::vector<Nested> m_nested;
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

// How many threads a page-sized render is worth on this machine (at most four).
int vectorRenderThreads();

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

    // Makes room at once for the paths of a stream of that many bytes (bounds from the stream's
    // layout), so that decoding it never grows, and so never copies, the picture's arrays.
    void reserveForStream(qsizetype streamBytes);

    // The picture built so far; the builder is empty afterwards.
    std::shared_ptr<const VectorPicture> take();

private:
    void addPoint(QPointF p);

    std::unique_ptr<VectorPicture> m_picture;
    std::vector<VectorPaint> m_paints;
    VectorPicture::Path m_path;
};

// Decodes a stream with the standard listener. Throws VectorStreamError when malformed.
std::shared_ptr<const VectorPicture> decodeVectorPicture(QByteArrayView stream);

} // namespace sq
