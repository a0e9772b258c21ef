#pragma once

#include "core/platform/error.h"

namespace sq {

// The one error of the compression room; as an sq::Error it crosses QFuture and
// QtConcurrent with its type intact.
class CompressionError : public Error
{
public:
    enum class Kind {
        Truncated,  // the stream ended before its end marker
        Corrupt,    // bytes that are not a valid stream, or data after its end
        TooLarge,   // the inflated output would pass the caller's cap
        Io,         // a device could not be read or written
    };

    // message: short English, e.g. "gzip: truncated input".
    CompressionError(Kind kind, const QString& message);

    Kind kind() const { return m_kind; }

    void raise() const override { throw *this; }
    CompressionError* clone() const override { return new CompressionError(*this); }

private:
    Kind m_kind;
};

} // namespace sq
