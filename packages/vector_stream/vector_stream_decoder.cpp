/*
 * Decodes a drawing stream front to back in one pass: the header first, then tagged commands until
 * the bytes run out. A Reader holds the position, and its reads check nothing themselves, so each
 * case calls need() for its fixed part, and again for a variable part once the length is known.
 * Three counters, for paints, paths and images, give the next id expected and also bound the ids a
 * draw may name. Values are checked before they are passed to the listener, and a failed check
 * throws VectorStreamError through fail().
 */
#include "packages/vector_stream/vector_stream_decoder.h"

#include "packages/vector_stream/internal/stream_format.h"

#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>

namespace sq {

namespace {

using namespace vector_stream;

[[noreturn]] void fail(const char* what)
{
    throw VectorStreamError(QStringLiteral("vector stream: %1").arg(QLatin1StringView(what)));
}

// Reads fields after checking that they are there.
class Reader
{
public:
    // Keeps pointers into the caller's bytes and copies nothing, so the buffer must outlive the
    // Reader.
    explicit Reader(QByteArrayView bytes)
        : m_p(reinterpret_cast<const uchar*>(bytes.data())), m_end(m_p + bytes.size())
    {
    }

    // Equality is enough because need() comes before the reads, so m_p stops at m_end and does not
    // pass it.
    bool atEnd() const { return m_p == m_end; }
    qint64 remaining() const { return m_end - m_p; }
    void need(qint64 n, const char* what) const
    {
        if (n < 0 || remaining() < n)
            fail(what);
    }
    quint8 u8() { return *m_p++; }
    quint16 u16()
    {
        const quint16 v = qFromLittleEndian<quint16>(m_p);
        m_p += 2;
        return v;
    }
    quint32 u32()
    {
        const quint32 v = qFromLittleEndian<quint32>(m_p);
        m_p += 4;
        return v;
    }
    float f32()
    {
        // The bits are copied into the float because the four bytes may lie at any alignment and a
        // pointer cast would break aliasing rules.
        const quint32 bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    float finite(const char* what)
    {
        const float v = f32();
        if (!std::isfinite(v))
            fail(what);
        return v;
    }
    const uchar* take(qint64 n)
    {
        const uchar* at = m_p;
        m_p += n;
        return at;
    }

private:
    const uchar* m_p;
    const uchar* m_end;
};

QSizeF readHeader(Reader& r)
{
    r.need(kHeaderSize, "truncated header");
    const uchar* magic = r.take(4);
    if (std::memcmp(magic, kMagic, 4) != 0)
        fail("not a drawing stream");
    if (r.u16() != kVersion)
        fail("unsupported version");
    // Read although the value is dropped, to move on to the width.
    r.u16(); // flags, none defined
    const float width = r.f32();
    const float height = r.f32();
    if (!std::isfinite(width) || !std::isfinite(height) || !(width > 0) || !(height > 0))
        fail("bad size");
    return {width, height};
}

// Ids of one kind must run 0, 1, 2 and so on without gaps or repeats: with two paths defined, the
// next must carry id 2. That is why a draw can be checked by comparing its id with the count, with
// no table of ids.
quint32 nextId(Reader& r, quint32& count, const char* what)
{
    const quint32 id = r.u32();
    if (id != count || count >= kVectorStreamMaxIds)
        fail(what);
    ++count;
    return id;
}

} // namespace

// Checks the header as a full decode does and throws for a bad one, but damage after the header
// goes unnoticed here.
QSizeF vectorStreamSize(QByteArrayView stream)
{
    Reader r(stream);
    return readHeader(r);
}

void decodeVectorStream(QByteArrayView stream, VectorStreamListener& listener)
{
    Reader r(stream);
    listener.onSize(readHeader(r));
    quint32 paints = 0, paths = 0, images = 0;
    while (!r.atEnd()) {
        switch (r.u8()) {
        case TagPaint: {
            // Id 4 + style 1 + colour 4 = 9 bytes after the tag. A stroke adds width 4 + cap 1 +
            // join 1 + miter limit 4 = 10; a fill ends at the colour and keeps the defaults of
            // VectorPaint's pen fields.
            r.need(9, "truncated paint");
            const quint32 id = nextId(r, paints, "paint id out of order");
            VectorPaint paint;
            const quint8 style = r.u8();
            if (style > 1)
                fail("bad paint style");
            paint.style = VectorPaint::Style(style);
            paint.colour = r.u32();
            if (paint.style == VectorPaint::Style::Stroke) {
                r.need(10, "truncated paint");
                paint.strokeWidth = r.finite("bad stroke width");
                const quint8 cap = r.u8();
                const quint8 join = r.u8();
                if (cap > 2 || join > 2 || paint.strokeWidth < 0)
                    fail("bad stroke");
                paint.cap = VectorPaint::Cap(cap);
                paint.join = VectorPaint::Join(join);
                paint.miterLimit = r.finite("bad miter limit");
            }
            listener.onPaint(id, paint);
            break;
        }
        case TagPath: {
            r.need(13, "truncated path");
            const quint32 id = nextId(r, paths, "path id out of order");
            const quint8 rule = r.u8();
            if (rule > 1)
                fail("bad fill rule");
            const quint32 verbCount = r.u32();
            const quint32 pointCount = r.u32();
            // Summed in 64 bits: 10 verbs and 12 points need 10 + 96 = 106 bytes, while 2^29
            // points times 8 would wrap to 0 in 32 bits and pass.
            r.need(qint64(verbCount) + qint64(pointCount) * 8, "truncated path");
            const uchar* verbs = r.take(verbCount);
            qint64 needed = 0;
            for (quint32 i = 0; i < verbCount; ++i) {
                if (verbs[i] > VerbClose)
                    fail("bad path verb");
                needed += pointsOf(verbs[i]);
            }
            // The loop below reads points as the verbs ask, not by pointCount, so the two must
            // agree or it would leave the checked bytes. A move, a line, a cubic and a close read
            // 1 + 1 + 3 + 0 = 5 points.
            if (needed != pointCount)
                fail("path points do not match its verbs");
            listener.onPathStart(id, rule ? Qt::OddEvenFill : Qt::WindingFill);
            // x and y are read in separate statements because C++ does not fix the order in which
            // call arguments are evaluated; the control points below are named for the same
            // reason.
            auto point = [&r] {
                const float x = r.finite("non-finite point");
                const float y = r.finite("non-finite point");
                return QPointF(x, y);
            };
            for (quint32 i = 0; i < verbCount; ++i) {
                switch (verbs[i]) {
                case VerbMove:
                    listener.onPathMoveTo(point());
                    break;
                case VerbLine:
                    listener.onPathLineTo(point());
                    break;
                case VerbCubic: {
                    const QPointF c1 = point();
                    const QPointF c2 = point();
                    listener.onPathCubicTo(c1, c2, point());
                    break;
                }
                default:
                    listener.onPathClose();
                    break;
                }
            }
            listener.onPathEnd();
            break;
        }
        case TagDrawPath: {
            r.need(8, "truncated draw");
            const quint32 path = r.u32();
            const quint32 paint = r.u32();
            if (path >= paths || paint >= paints)
                fail("draw of an undefined path or paint");
            listener.onDrawPath(path, paint);
            break;
        }
        case TagImage: {
            r.need(8, "truncated image");
            const quint32 id = nextId(r, images, "image id out of order");
            const quint32 length = r.u32();
            // Refused on the declared length alone, before asking whether the bytes are there.
            if (qint64(length) > kVectorStreamMaxImageBytes)
                fail("image too large");
            r.need(length, "truncated image");
            const char* bytes = reinterpret_cast<const char*>(r.take(length));
            listener.onImage(id, QByteArrayView(bytes, length));
            break;
        }
        case TagDrawImage: {
            // Id 4 + ten floats of 4 = 44 bytes: four for the rectangle, then six for the affine
            // transform.
            r.need(44, "truncated image draw");
            const quint32 id = r.u32();
            if (id >= images)
                fail("draw of an undefined image");
            float v[10];
            for (float& f : v)
                f = r.finite("non-finite image placement");
            listener.onDrawImage(id, QRectF(v[0], v[1], v[2], v[3]), QTransform(v[4], v[5], v[6], v[7], v[8], v[9]));
            break;
        }
        default:
            fail("unknown command");
        }
    }
}

} // namespace sq
