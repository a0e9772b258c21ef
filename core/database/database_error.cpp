/*
 * Builds the layer's error and names a caught failure by rethrowing it, matching DatabaseError
 * before its base Error so that the code is not lost.
 */
#include "core/database/database_error.h"

namespace sq {

DatabaseError::DatabaseError(int code, const QString& message) : Error(message), m_code(code)
{
}

QString failureKind(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseError& e) {
        return QStringLiteral("database error %1").arg(e.code());
    } catch (const Error&) {
        return QStringLiteral("error");
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

} // namespace sq
