#include "core/database/database_error.h"

namespace sq {

DatabaseError::DatabaseError(int code, QString message)
    : m_code(code),
      m_message(std::move(message)),
      m_what(QStringLiteral("database error %1: %2").arg(code).arg(m_message).toUtf8())
{
}

} // namespace sq
