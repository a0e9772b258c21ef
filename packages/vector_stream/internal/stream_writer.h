#pragma once

#include "packages/vector_stream/vector_stream_listener.h"
#include "packages/vector_stream/internal/stream_format.h"

#include <QtCore/QByteArray>

#include <vector>

namespace sq::vector_stream {

// A path being written: verbs and their points, already in page space.
struct PathData
{
    std::vector<quint8> verbs;
    std::vector<float> coordinates; // x, y pairs

    bool isEmpty() const { return verbs.empty(); }
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void cubicTo(QPointF c1, QPointF c2, QPointF end);
    void close();

private:
    void add(QPointF p);
};

// Appends commands to a stream in the layout of stream_format.h; ids are handed out in order.
class StreamWriter
{
public:
    explicit StreamWriter(QSizeF size);

    quint32 paint(const VectorPaint& paint);
    quint32 path(const PathData& path, Qt::FillRule fillRule);
    void drawPath(quint32 path, quint32 paint);
    quint32 image(QByteArrayView encoded);
    void drawImage(quint32 image, const QRectF& rect, const QTransform& transform);

    // The stream, its spare capacity given back: the paths grow it geometrically, and a page's
    // stream is kept in the compiled cache, whose budget counts its size.
    QByteArray take()
    {
        m_bytes.squeeze();
        return std::move(m_bytes);
    }

private:
    void u8(quint8 v) { m_bytes.append(char(v)); }
    void u16(quint16 v);
    void u32(quint32 v);
    void f32(float v);

    QByteArray m_bytes;
    quint32 m_paints = 0;
    quint32 m_paths = 0;
    quint32 m_images = 0;
};

} // namespace sq::vector_stream
