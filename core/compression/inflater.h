#pragma once

#include "core/compression/compression_error.h"

#include <QtCore/QByteArrayView>

#include <functional>
#include <memory>

namespace sq {

enum class CompressionFormat {
    Gzip,    // RFC 1952, one member or several concatenated
    Brotli,  // RFC 7932, one stream
};

// A push decoder: feed it compressed chunks as they arrive and it hands the inflated bytes
// to a sink, never holding more than one working buffer (64 KiB) itself. Every failure is a
// CompressionError; after one the inflater stays failed.
class Inflater
{
public:
    // Receives each inflated piece; the view is valid only during the call.
    using Sink = std::function<void(QByteArrayView)>;

    // maxOutput: the most inflated bytes the whole stream may yield; one byte more is
    // TooLarge. Output is produced piece by piece, so the cap is never allocated up front.
    Inflater(CompressionFormat format, qint64 maxOutput);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    CompressionFormat format() const;
    qint64 maxOutput() const;

    // Decodes one chunk of input. Input past the end of the stream is Corrupt (for gzip,
    // a following member is decoded; trailing zero bytes are ignored).
    void feed(QByteArrayView input, const Sink& sink);

    // Declares the input complete; Truncated when the stream has not reached its end.
    void finish();

    // True once the end of the (last) stream has been decoded.
    bool isAtEnd() const;
    qint64 totalOut() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace sq
