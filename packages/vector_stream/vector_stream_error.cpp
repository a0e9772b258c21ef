/*
 * Builds the error, keeping its message also as UTF-8 bytes.
 */
#include "packages/vector_stream/vector_stream_error.h"

namespace sq {

VectorStreamError::VectorStreamError(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8())
{
}

} // namespace sq
