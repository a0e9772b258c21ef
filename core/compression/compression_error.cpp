#include "core/compression/compression_error.h"

namespace sq {

CompressionError::CompressionError(Kind kind, QString message)
    : m_kind(kind), m_message(std::move(message)), m_what(m_message.toUtf8())
{
}

} // namespace sq
