// Capped gzip and Brotli inflate: the one-shot decoder and the push decoder fed in pieces
// agree, neither passes its cap, and what inflates compresses and inflates back to itself.

#include "fuzz/targets/fuzz_support.h"

#include "core/compression/compression.h"
#include "core/compression/compression_error.h"
#include "core/compression/inflater.h"

#include <optional>

using namespace sq;

namespace {

constexpr qint64 kCap = 1 << 20;

struct Outcome
{
    std::optional<QByteArray> bytes;
    std::optional<CompressionError::Kind> error;
};

Outcome oneShot(QByteArrayView input, CompressionFormat format)
{
    try {
        return {inflate(input, format, kCap), {}};
    } catch (const CompressionError& e) {
        return {{}, e.kind()};
    }
}

// Fed in pieces whose sizes come from the input's own bytes (1..256).
Outcome inPieces(QByteArrayView input, CompressionFormat format)
{
    QByteArray out;
    try {
        Inflater inflater(format, kCap);
        qsizetype at = 0;
        while (at < input.size()) {
            const qsizetype piece = qMin<qsizetype>(1 + quint8(input[at]), input.size() - at);
            inflater.feed(input.sliced(at, piece), [&](QByteArrayView bytes) {
                SQ_FUZZ_CHECK(!bytes.isEmpty());
                out.append(bytes);
                SQ_FUZZ_CHECK(out.size() <= kCap);
            });
            at += piece;
        }
        inflater.finish();
        SQ_FUZZ_CHECK(inflater.isAtEnd());
        SQ_FUZZ_CHECK(inflater.totalOut() == out.size());
        return {out, {}};
    } catch (const CompressionError& e) {
        return {{}, e.kind()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    for (CompressionFormat format : {CompressionFormat::Gzip, CompressionFormat::Brotli}) {
        const Outcome whole = oneShot(input, format);
        const Outcome pieces = inPieces(input, format);
        SQ_FUZZ_CHECK(whole.bytes.has_value() == pieces.bytes.has_value());
        if (!whole.bytes) {
            // A stream that stops short is Truncated however it is fed; bytes past the cap fail
            // as TooLarge both ways.
            SQ_FUZZ_CHECK(whole.error == pieces.error);
            continue;
        }
        SQ_FUZZ_CHECK(whole.bytes->size() <= kCap);
        SQ_FUZZ_CHECK(*whole.bytes == *pieces.bytes);
        const QByteArray again = format == CompressionFormat::Gzip ? gzipCompress(*whole.bytes, 1)
                                                                   : brotliCompress(*whole.bytes, 1, 16);
        SQ_FUZZ_CHECK(inflate(again, format, kCap) == *whole.bytes);
        // The cap is exact: the inflated size itself passes, one byte less is TooLarge.
        if (!whole.bytes->isEmpty()) {
            bool tooLarge = false;
            try {
                inflate(input, format, whole.bytes->size() - 1);
            } catch (const CompressionError& e) {
                tooLarge = e.kind() == CompressionError::Kind::TooLarge;
            }
            SQ_FUZZ_CHECK(tooLarge);
        }
    }
    try {
        (void)inflateDetected(input, kCap);
    } catch (const CompressionError&) {
    }
    return 0;
}
