#include "packages/vector_stream/vector_picture.h"

#include "packages/vector_stream/vector_stream_decoder.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

namespace sq {

void VectorPicture::paint(QPainter& painter, const QRectF& target) const
{
    if (m_size.isEmpty() || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_size.width(), target.height() / m_size.height());
    paint(painter);
    painter.restore();
}

void VectorPicture::paint(QPainter& painter) const
{
    for (const Op& op : m_ops) {
        switch (op.kind) {
        case Op::Kind::Fill:
            painter.fillPath(m_paths[op.index], op.colour);
            break;
        case Op::Kind::Stroke:
            painter.strokePath(m_paths[op.index], op.pen);
            break;
        case Op::Kind::Image: {
            const QImage& image = m_images[op.index];
            if (image.isNull())
                break;
            painter.save();
            painter.setTransform(op.transform, true);
            painter.drawImage(op.rect, image);
            painter.restore();
            break;
        }
        case Op::Kind::Rect:
            painter.fillRect(op.rect, op.colour);
            break;
        case Op::Kind::Picture: {
            painter.save();
            if (op.clip) {
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setClipRect(*op.clip, Qt::IntersectClip);
                painter.setRenderHint(QPainter::Antialiasing, true);
            }
            painter.setTransform(op.transform, true);
            m_pictures[op.index]->paint(painter);
            painter.restore();
            break;
        }
        }
    }
}

std::vector<QRgb> VectorPicture::drawnColours() const
{
    std::vector<QRgb> colours;
    for (const Op& op : m_ops) {
        if (op.kind == Op::Kind::Fill || op.kind == Op::Kind::Rect) {
            colours.push_back(op.colour.rgba());
        } else if (op.kind == Op::Kind::Stroke) {
            colours.push_back(op.pen.color().rgba());
        } else if (op.kind == Op::Kind::Picture) {
            const std::vector<QRgb> inner = m_pictures[op.index]->drawnColours();
            colours.insert(colours.end(), inner.begin(), inner.end());
        }
    }
    return colours;
}

VectorPictureComposer::VectorPictureComposer(QSizeF size)
    : m_picture(std::make_unique<VectorPicture>())
{
    m_picture->m_size = size;
}

void VectorPictureComposer::fillRect(const QRectF& rect, QRgb colour)
{
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Rect;
    op.rect = rect;
    op.colour = QColor::fromRgba(colour);
    m_picture->m_ops.push_back(std::move(op));
    m_picture->m_bytes += 64;
}

void VectorPictureComposer::drawPicture(std::shared_ptr<const VectorPicture> picture, const QTransform& transform,
                                        std::optional<QRectF> clip)
{
    if (!picture)
        return;
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Picture;
    op.index = quint32(m_picture->m_pictures.size());
    op.transform = transform;
    op.clip = clip;
    m_picture->m_bytes += picture->byteEstimate() + 64;
    m_picture->m_pictures.push_back(std::move(picture));
    m_picture->m_ops.push_back(std::move(op));
}

std::shared_ptr<const VectorPicture> VectorPictureComposer::take()
{
    std::shared_ptr<const VectorPicture> out(m_picture.release());
    m_picture = std::make_unique<VectorPicture>();
    m_picture->m_size = out->size();
    return out;
}

VectorPictureBuilder::VectorPictureBuilder() : m_picture(std::make_unique<VectorPicture>()) {}

void VectorPictureBuilder::onSize(QSizeF size)
{
    m_picture->m_size = size;
}

void VectorPictureBuilder::onPaint(quint32 id, const VectorPaint& paint)
{
    if (id >= m_paints.size())
        m_paints.resize(id + 1);
    m_paints[id] = paint;
}

void VectorPictureBuilder::onPathStart(quint32, Qt::FillRule fillRule)
{
    m_path = QPainterPath();
    m_path.setFillRule(fillRule);
    m_pathElements = 0;
}

void VectorPictureBuilder::onPathMoveTo(QPointF p)
{
    m_path.moveTo(p);
    ++m_pathElements;
}

void VectorPictureBuilder::onPathLineTo(QPointF p)
{
    m_path.lineTo(p);
    ++m_pathElements;
}

void VectorPictureBuilder::onPathCubicTo(QPointF c1, QPointF c2, QPointF end)
{
    m_path.cubicTo(c1, c2, end);
    m_pathElements += 3;
}

void VectorPictureBuilder::onPathClose()
{
    m_path.closeSubpath();
    ++m_pathElements;
}

void VectorPictureBuilder::onPathEnd()
{
    m_picture->m_paths.push_back(std::move(m_path));
    m_picture->m_bytes += m_pathElements * qint64(sizeof(QPainterPath::Element)) + 64;
    m_path = QPainterPath();
}

void VectorPictureBuilder::onDrawPath(quint32 pathId, quint32 paintId)
{
    if (pathId >= m_picture->m_paths.size() || paintId >= m_paints.size())
        return;
    const VectorPaint& paint = m_paints[paintId];
    VectorPicture::Op op;
    op.index = pathId;
    if (paint.style == VectorPaint::Style::Fill) {
        op.kind = VectorPicture::Op::Kind::Fill;
        op.colour = QColor::fromRgba(paint.colour);
    } else {
        op.kind = VectorPicture::Op::Kind::Stroke;
        static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::RoundCap, Qt::SquareCap};
        static constexpr Qt::PenJoinStyle joins[] = {Qt::SvgMiterJoin, Qt::RoundJoin, Qt::BevelJoin};
        op.pen = QPen(QColor::fromRgba(paint.colour), paint.strokeWidth, Qt::SolidLine, caps[int(paint.cap) % 3],
                      joins[int(paint.join) % 3]);
        op.pen.setMiterLimit(paint.miterLimit);
    }
    m_picture->m_ops.push_back(std::move(op));
}

QImage decodeBoundedImage(QByteArrayView encoded)
{
    QByteArray bytes = QByteArray::fromRawData(encoded.data(), encoded.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kVectorPictureMaxImageSide || size.height() > kVectorPictureMaxImageSide)
        return {};
    return reader.read();
}

void VectorPictureBuilder::onImage(quint32 id, QByteArrayView encoded)
{
    QImage image = decodeBoundedImage(encoded);
    if (id >= m_picture->m_images.size())
        m_picture->m_images.resize(id + 1);
    m_picture->m_bytes += image.sizeInBytes();
    m_picture->m_images[id] = std::move(image);
}

void VectorPictureBuilder::onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform)
{
    if (imageId >= m_picture->m_images.size())
        return;
    VectorPicture::Op op;
    op.kind = VectorPicture::Op::Kind::Image;
    op.index = imageId;
    op.rect = rect;
    op.transform = transform;
    m_picture->m_ops.push_back(std::move(op));
}

void VectorPicture::preparePaths() const
{
    // QPainter converts a path into a cached drawing form the first time it is filled or
    // stroked, and that cache is written without a lock. A finished picture is painted by
    // several threads at once (the render thread and the snapshot workers), so every path
    // is converted here, once, while the picture is still owned by one thread. Drawn far
    // outside a one-pixel image, each path is converted and measured and then skipped.
    if (m_ops.empty())
        return;
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.translate(-1e7, -1e7);
    painter.setClipRect(QRect(0, 0, 1, 1));
    for (const Op& op : m_ops) {
        if (op.kind == Op::Kind::Fill)
            painter.fillPath(m_paths[op.index], op.colour);
        else if (op.kind == Op::Kind::Stroke)
            painter.strokePath(m_paths[op.index], op.pen);
    }
}

std::shared_ptr<const VectorPicture> VectorPictureBuilder::take()
{
    m_picture->preparePaths();
    std::shared_ptr<const VectorPicture> picture(std::move(m_picture));
    m_picture = std::make_unique<VectorPicture>();
    m_paints.clear();
    return picture;
}

std::shared_ptr<const VectorPicture> decodeVectorPicture(QByteArrayView stream)
{
    VectorPictureBuilder builder;
    decodeVectorStream(stream, builder);
    return builder.take();
}

} // namespace sq
