#pragma once

#include "packages/vector_stream/vector_stream_error.h"
#include "packages/vector_stream/vector_stream_listener.h"

#include <QtCore/QByteArrayView>

namespace sq {

// Limits of one stream, so that a replaced or damaged file cannot ask for unbounded work.
inline constexpr quint32 kVectorStreamMaxIds = 1u << 22;          // of each kind
inline constexpr qint64 kVectorStreamMaxImageBytes = 32ll << 20;  // one encoded image

// Decodes a whole drawing stream, reporting each command to `listener`. Every command and
// length is checked against the bytes that remain before anything is read; a malformed
// stream (bad magic or version, truncated command, unknown tag or verb, an id out of order
// or undefined, a non-finite number) throws VectorStreamError, possibly after some
// callbacks have run.
void decodeVectorStream(QByteArrayView stream, VectorStreamListener& listener);

// The size in a stream's header, without decoding the rest.
QSizeF vectorStreamSize(QByteArrayView stream);

} // namespace sq
