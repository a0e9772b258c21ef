/*
 * Serialises a drawing into one growing byte array: the constructor writes the header, and each
 * later call appends a tag and its fields. PathData gathers verbs and coordinates apart, so path()
 * can write both counts first and then each array whole. Paints, paths and images are defined
 * before they are drawn, since the draw calls take the ids that the defining calls return. A
 * number out of float's range throws VectorStreamError, and the bytes appended by then are no
 * complete stream.
 */
#include "packages/vector_stream/internal/stream_writer.h"

#include "packages/vector_stream/vector_stream_error.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sq::vector_stream {

namespace {

// A number the stream stores as a float: one beyond float's range (or a NaN) would make a
// stream that no reader accepts, so the document is refused while it is being written.
float streamFloat(double v)
{
    // The test follows the narrowing because a finite double such as 1e39 turns infinite only as a
    // float.
    const float f = float(v);
    if (!std::isfinite(f))
        throw VectorStreamError(QStringLiteral("svg: a number beyond the drawing's range"));
    return f;
}

} // namespace

void PathData::add(QPointF p)
{
    coordinates.push_back(streamFloat(p.x()));
    coordinates.push_back(streamFloat(p.y()));
}

void PathData::moveTo(QPointF p)
{
    verbs.push_back(VerbMove);
    add(p);
}

void PathData::lineTo(QPointF p)
{
    verbs.push_back(VerbLine);
    add(p);
}

void PathData::cubicTo(QPointF c1, QPointF c2, QPointF end)
{
    verbs.push_back(VerbCubic);
    add(c1);
    add(c2);
    add(end);
}

void PathData::close()
{
    verbs.push_back(VerbClose);
}

StreamWriter::StreamWriter(QSizeF size)
{
    m_bytes.append(kMagic, 4);
    u16(kVersion);
    u16(0);
    f32(float(size.width()));
    f32(float(size.height()));
}

void StreamWriter::u16(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    m_bytes.append(b, 2);
}

void StreamWriter::u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    m_bytes.append(b, 4);
}

void StreamWriter::f32(float v)
{
    v = streamFloat(v);
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

quint32 StreamWriter::paint(const VectorPaint& paint)
{
    u8(TagPaint);
    u32(m_paints);
    u8(quint8(paint.style));
    u32(paint.colour);
    // A fill's record ends after the colour, at 10 bytes; a stroke's has 20.
    if (paint.style == VectorPaint::Style::Stroke) {
        f32(paint.strokeWidth);
        u8(quint8(paint.cap));
        u8(quint8(paint.join));
        f32(paint.miterLimit);
    }
    return m_paints++;
}

quint32 StreamWriter::path(const PathData& path, Qt::FillRule fillRule)
{
    u8(TagPath);
    u32(m_paths);
    u8(fillRule == Qt::OddEvenFill ? 1 : 0);
    u32(quint32(path.verbs.size()));
    u32(quint32(path.coordinates.size() / 2));
    m_bytes.append(reinterpret_cast<const char*>(path.verbs.data()), qsizetype(path.verbs.size()));
    const qsizetype at = m_bytes.size();
    const qsizetype needed = at + qsizetype(path.coordinates.size()) * 4;
    // resize() allocates exactly; grow geometrically so a page is not copied once a path.
    if (m_bytes.capacity() < needed)
        m_bytes.reserve(std::max(needed, m_bytes.capacity() * 2));
    // The pointer is taken after resize(), which may move the buffer; the offset stays valid.
    // PathData's add() has already checked these floats, so their bits go out without f32().
    m_bytes.resize(needed);
    char* out = m_bytes.data() + at;
    for (float f : path.coordinates) {
        quint32 bits;
        std::memcpy(&bits, &f, sizeof bits);
        qToLittleEndian(bits, out);
        out += 4;
    }
    return m_paths++;
}

void StreamWriter::drawPath(quint32 path, quint32 paint)
{
    u8(TagDrawPath);
    u32(path);
    u32(paint);
}

quint32 StreamWriter::image(QByteArrayView encoded)
{
    u8(TagImage);
    u32(m_images);
    u32(quint32(encoded.size()));
    m_bytes.append(encoded.data(), encoded.size());
    return m_images++;
}

void StreamWriter::drawImage(quint32 image, const QRectF& rect, const QTransform& t)
{
    u8(TagDrawImage);
    u32(image);
    // The order is the layout's, and only the six affine terms of the transform are kept.
    for (double v : {rect.x(), rect.y(), rect.width(), rect.height(), t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        f32(float(v));
}

} // namespace sq::vector_stream
