/*
 * Inflates gzip and Brotli data chunk by chunk behind one interface, with zlib or the Brotli
 * library doing the decoding. feed() passes input to feedGzip() or feedBrotli(), which decode into
 * the one buffer in State and send each piece through deliver(), where the cap is checked before
 * the sink sees it. Progress is kept in State, so a chunk may end anywhere in the stream. fail()
 * sets a flag that makes later feed() and finish() calls throw at once. finish() belongs after the
 * last feed(), as it is the step that reports a stream cut short.
 */
#include "core/compression/inflater.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <QtCore/QString>

#include <algorithm>
#include <array>
#include <new>

namespace sq {

namespace {

constexpr qsizetype kChunk = 64 * 1024;
// zlib counts in uInt; larger inputs are fed in slices of this size.
constexpr qsizetype kMaxZlibSlice = qsizetype(1) << 30;

QString formatName(CompressionFormat format)
{
    return format == CompressionFormat::Gzip ? QStringLiteral("gzip") : QStringLiteral("brotli");
}

} // namespace

struct Inflater::State
{
    CompressionFormat format;
    qint64 maxOutput;
    qint64 totalOut = 0;
    bool atEnd = false;        // the current stream (or gzip member) has ended
    // Zero padding was seen after a member. It is kept across feed() calls, because the padding
    // and the bytes after it may arrive in different chunks.
    bool trailingZeros = false;
    bool failed = false;
    z_stream zlib{};
    bool zlibReady = false;
    BrotliDecoderState* brotli = nullptr;
    std::array<char, kChunk> buffer;

    [[noreturn]] void fail(CompressionError::Kind kind, const QString& detail)
    {
        failed = true;
        throw CompressionError(kind, formatName(format) + QStringLiteral(": ") + detail);
    }

    // Counts a decoded piece against the cap, then passes it on. A piece that would cross the cap
    // is dropped whole: with a cap of 100 KiB and two full 64 KiB pieces, the first is delivered
    // and the second fails, since 128 KiB is over.
    void deliver(qsizetype produced, const Sink& sink)
    {
        if (produced <= 0)
            return;
        if (totalOut + produced > maxOutput)
            fail(CompressionError::Kind::TooLarge,
                 QStringLiteral("inflated data exceeds %1 bytes").arg(maxOutput));
        totalOut += produced;
        sink(QByteArrayView(buffer.data(), produced));
    }

    void feedGzip(const uchar* data, qsizetype size, const Sink& sink);
    void feedBrotli(const uchar* data, qsizetype size, const Sink& sink);
};

Inflater::Inflater(CompressionFormat format, qint64 maxOutput)
    : m_state(std::make_unique<State>())
{
    m_state->format = format;
    // A negative cap counts as 0, which allows only streams that inflate to nothing.
    m_state->maxOutput = std::max<qint64>(0, maxOutput);
    if (format == CompressionFormat::Gzip) {
        // 15 window bits + 16: a gzip wrapper only, no raw deflate or zlib header.
        if (inflateInit2(&m_state->zlib, 15 + 16) != Z_OK)
            throw std::bad_alloc();
        m_state->zlibReady = true;
    } else {
        m_state->brotli = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
        if (!m_state->brotli)
            throw std::bad_alloc();
    }
}

// Frees whichever decoder the constructor set up. If its setup throws, this destructor does not
// run, and there is no decoder to release.
Inflater::~Inflater()
{
    if (m_state->zlibReady)
        inflateEnd(&m_state->zlib);
    if (m_state->brotli)
        BrotliDecoderDestroyInstance(m_state->brotli);
}

CompressionFormat Inflater::format() const { return m_state->format; }
qint64 Inflater::maxOutput() const { return m_state->maxOutput; }
bool Inflater::isAtEnd() const { return m_state->atEnd; }
qint64 Inflater::totalOut() const { return m_state->totalOut; }

void Inflater::feed(QByteArrayView input, const Sink& sink)
{
    State& s = *m_state;
    if (s.failed)
        throw CompressionError(CompressionError::Kind::Corrupt,
                               formatName(s.format) + QStringLiteral(": decoder already failed"));
    const auto* data = reinterpret_cast<const uchar*>(input.data());
    if (s.format == CompressionFormat::Gzip) {
        qsizetype offset = 0;
        // The body runs at least once, so an empty chunk is accepted too. An input of 2.5 GiB goes
        // in as slices of 1, 1 and 0.5 GiB, each small enough for uInt.
        do {
            const qsizetype slice = std::min(input.size() - offset, kMaxZlibSlice);
            s.feedGzip(data + offset, slice, sink);
            offset += slice;
        } while (offset < input.size());
    } else {
        s.feedBrotli(data, input.size(), sink);
    }
}

void Inflater::finish()
{
    State& s = *m_state;
    if (s.failed)
        throw CompressionError(CompressionError::Kind::Corrupt,
                               formatName(s.format) + QStringLiteral(": decoder already failed"));
    if (!s.atEnd)
        s.fail(CompressionError::Kind::Truncated, QStringLiteral("truncated input"));
}

void Inflater::State::feedGzip(const uchar* data, qsizetype size, const Sink& sink)
{
    zlib.next_in = const_cast<Bytef*>(data);
    zlib.avail_in = uInt(size);
    for (;;) {
        if (atEnd) {
            // After a member: zero padding is ignored, 1F starts the next member, anything
            // else is not gzip data.
            while (zlib.avail_in > 0 && *zlib.next_in == 0) {
                ++zlib.next_in;
                --zlib.avail_in;
                trailingZeros = true;
            }
            if (zlib.avail_in == 0)
                return;
            // Once padding has been seen even 1F is refused, so members must follow each other
            // directly.
            if (trailingZeros || *zlib.next_in != 0x1f)
                fail(CompressionError::Kind::Corrupt, QStringLiteral("data after end of stream"));
            // Readies the same z_stream for the next member's header. totalOut is not reset, so
            // the cap covers all members together.
            inflateReset(&zlib);
            atEnd = false;
        }
        // Reached with an empty chunk, or when the input ran out just as the buffer filled; any
        // output still held by zlib comes with the next feed().
        if (zlib.avail_in == 0)
            return;
        zlib.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zlib.avail_out = uInt(buffer.size());
        const int rc = ::inflate(&zlib, Z_NO_FLUSH);
        // Delivers before looking at rc, because a call that ends the member or fails may still
        // have produced bytes.
        deliver(qsizetype(buffer.size()) - zlib.avail_out, sink);
        switch (rc) {
        case Z_STREAM_END:
            atEnd = true;
            break;
        case Z_OK:
        case Z_BUF_ERROR:  // no progress possible: all input used, more is needed
            // Free space in the buffer shows that zlib has no more output to give, so the loop can
            // wait for the next chunk.
            if (zlib.avail_out != 0 && zlib.avail_in == 0)
                return;
            if (rc == Z_BUF_ERROR)
                fail(CompressionError::Kind::Corrupt, QStringLiteral("stalled decoder"));
            break;
        case Z_MEM_ERROR:
            failed = true;
            throw std::bad_alloc();
        default:
            fail(CompressionError::Kind::Corrupt,
                 QStringLiteral("corrupt input (%1)")
                     .arg(zlib.msg ? QString::fromLatin1(zlib.msg) : QString::number(rc)));
        }
    }
}

// Same loop as for gzip, but a stream has no successor: after its end, even one more byte is an
// error.
void Inflater::State::feedBrotli(const uchar* data, qsizetype size, const Sink& sink)
{
    size_t availIn = size_t(size);
    const uint8_t* nextIn = data;
    for (;;) {
        if (atEnd) {
            if (availIn > 0)
                fail(CompressionError::Kind::Corrupt, QStringLiteral("data after end of stream"));
            return;
        }
        size_t availOut = buffer.size();
        auto* nextOut = reinterpret_cast<uint8_t*>(buffer.data());
        const BrotliDecoderResult rc =
            BrotliDecoderDecompressStream(brotli, &availIn, &nextIn, &availOut, &nextOut, nullptr);
        deliver(qsizetype(buffer.size() - availOut), sink);
        switch (rc) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            atEnd = true;
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            // The buffer was full. Go round again with an empty one, even when no input is left,
            // as the decoder still holds output.
            break;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return;
        case BROTLI_DECODER_RESULT_ERROR:
        default: {
            // Allocation failures also arrive as a plain error result. They are picked out by code
            // and thrown as bad_alloc, so that lack of memory is not reported as corrupt data.
            const BrotliDecoderErrorCode code = BrotliDecoderGetErrorCode(brotli);
            if (code == BROTLI_DECODER_ERROR_ALLOC_CONTEXT_MODES
                || code == BROTLI_DECODER_ERROR_ALLOC_TREE_GROUPS
                || code == BROTLI_DECODER_ERROR_ALLOC_CONTEXT_MAP
                || code == BROTLI_DECODER_ERROR_ALLOC_RING_BUFFER_1
                || code == BROTLI_DECODER_ERROR_ALLOC_RING_BUFFER_2
                || code == BROTLI_DECODER_ERROR_ALLOC_BLOCK_TYPE_TREES) {
                failed = true;
                throw std::bad_alloc();
            }
            fail(CompressionError::Kind::Corrupt,
                 QStringLiteral("corrupt input (%1)")
                     .arg(QString::fromLatin1(BrotliDecoderErrorString(code))));
        }
        }
    }
}

} // namespace sq
