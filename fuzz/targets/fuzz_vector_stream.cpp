// The drawing stream decoder: a stream it accepts, written again from its callbacks, is the
// same stream byte for byte, and the standard listener builds a picture from it. A stream
// packed for storage (as the precompiled pages ship) is unpacked first: one it accepts packs
// again to the same bytes.

#include "fuzz/targets/fuzz_support.h"

#include "packages/vector_stream/internal/stream_format.h"
#include "packages/vector_stream/internal/stream_writer.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_decoder.h"
#include "packages/vector_stream/vector_stream_pack.h"

#include <memory>

using namespace sq;
using namespace sq::vector_stream;

namespace {

// Writes every command it hears, checking that ids are the ones a writer would give.
class Rewriter final : public VectorStreamListener
{
public:
    void onSize(QSizeF size) override
    {
        SQ_FUZZ_CHECK(!writer);
        writer = std::make_unique<StreamWriter>(size);
    }
    void onPaint(quint32 id, const VectorPaint& paint) override { SQ_FUZZ_CHECK(writer->paint(paint) == id); }
    void onPathStart(quint32 id, Qt::FillRule fillRule) override
    {
        path = PathData{};
        pathId = id;
        rule = fillRule;
    }
    void onPathMoveTo(QPointF p) override { path.moveTo(p); }
    void onPathLineTo(QPointF p) override { path.lineTo(p); }
    void onPathCubicTo(QPointF c1, QPointF c2, QPointF end) override { path.cubicTo(c1, c2, end); }
    void onPathClose() override { path.close(); }
    void onPathEnd() override { SQ_FUZZ_CHECK(writer->path(path, rule) == pathId); }
    void onDrawPath(quint32 pathId, quint32 paintId) override { writer->drawPath(pathId, paintId); }
    void onImage(quint32 id, QByteArrayView encoded) override { SQ_FUZZ_CHECK(writer->image(encoded) == id); }
    void onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform) override
    {
        writer->drawImage(imageId, rect, transform);
    }

    std::unique_ptr<StreamWriter> writer;
    PathData path;
    quint32 pathId = 0;
    Qt::FillRule rule = Qt::OddEvenFill;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView bytes = sq::fuzz::bytesOf(data, size);
    QByteArray unpacked;
    if (isPackedVectorStream(bytes)) {
        try {
            unpacked = unpackVectorStream(bytes, qint64(1) << 24);
        } catch (const VectorStreamError&) {
            return 0;
        }
        // Packing reads the stream's own header; an unpacked one without it is not a stream.
        if (unpacked.size() >= kHeaderSize && std::memcmp(unpacked.constData(), kMagic, 4) == 0)
            SQ_FUZZ_CHECK(packVectorStream(unpacked) == bytes);
    }
    const QByteArrayView input = isPackedVectorStream(bytes) ? QByteArrayView(unpacked) : bytes;
    Rewriter rewriter;
    try {
        decodeVectorStream(input, rewriter);
    } catch (const VectorStreamError&) {
        return 0;
    }
    SQ_FUZZ_CHECK(rewriter.writer);
    // The header's flags (bytes 6 and 7) have no meaning yet: the decoder reads past them and
    // a writer writes 0, so they are left out of the comparison.
    QByteArray expected = input.toByteArray();
    if (expected.size() >= 8)
        expected[6] = expected[7] = 0;
    SQ_FUZZ_CHECK(rewriter.writer->take() == expected);
    SQ_FUZZ_CHECK(decodeVectorPicture(input) != nullptr);
    (void)vectorStreamSize(input);
    return 0;
}
