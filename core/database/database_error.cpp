#include "core/database/database_error.h"

namespace sq {

DatabaseError::DatabaseError(int code, const QString& message) : Error(message), m_code(code)
{
}

} // namespace sq
