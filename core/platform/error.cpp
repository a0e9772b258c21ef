/*
 * Builds errors that carry their text in two encodings, and reads the text of a captured exception
 * by rethrowing it.
 */
#include "core/platform/error.h"

namespace sq {

Error::Error(const QString& message)
    : m_message(message)
    , m_utf8(message.toUtf8())
{
}

QString exceptionText(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        // Caught ahead of std::exception, its base; the recursion reaches the exception it
        // carries.
        if (wrapped.exception())
            return exceptionText(wrapped.exception());
        return QStringLiteral("unknown error");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace sq
