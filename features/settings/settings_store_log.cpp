/*
 * Turns a failed settings write into a debug log line, whether the failure arrives as an exception
 * in a future or as a false return.
 */
#include "features/settings/settings_store_log.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QCoreApplication>

namespace sq {

namespace {

void logNotStored(const QString& key, const QString& reason)
{
    debugLog(u"settings: ", key + QStringLiteral(" not stored: ") + reason);
}

} // namespace

void logIfNotStored(const QString& key, QFuture<void> written)
{
    written.then(QCoreApplication::instance(), [key](QFuture<void> done) {
        try {
            // The continuation takes the future itself, so it runs after a failure too, and this
            // call rethrows the stored exception.
            done.waitForFinished();
        } catch (...) {
            logNotStored(key, exceptionText(std::current_exception()));
        }
    });
}

void logIfNotStored(const QString& key, bool stored)
{
    if (!stored)
        logNotStored(key, QStringLiteral("the store refused the value"));
}

} // namespace sq
