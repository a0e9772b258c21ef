/*
 * Hands the message to Error and keeps the kind beside it.
 */
#include "core/compression/compression_error.h"

namespace sq {

CompressionError::CompressionError(Kind kind, const QString& message) : Error(message), m_kind(kind)
{
}

} // namespace sq
