/*
 * Gathers license entries from registered sources, one after another in the order they were added.
 * entries() copies the source list and returns a future; next() takes one source, waits for its
 * result, appends it and goes on until none is left. A source that fails is logged and skipped, so
 * the others still arrive.
 */
#include "core/licenses/license_registry.h"

#include "core/assets/asset_bundle.h"
#include "core/platform/debug_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QList<LicenseRegistry::Source>& sources()
{
    static QList<LicenseRegistry::Source> list;
    return list;
}

// The state of one entries() call, kept alive by the continuation that is waiting for a source.
struct Collect
{
    QList<LicenseRegistry::Source> pending;
    QList<LicenseEntry> entries;
    std::shared_ptr<QPromise<QList<LicenseEntry>>> done;
};

void next(std::shared_ptr<Collect> collect)
{
    if (collect->pending.isEmpty()) {
        collect->done->addResult(collect->entries);
        collect->done->finish();
        return;
    }
    const LicenseRegistry::Source source = collect->pending.takeFirst();
    QFuture<QList<LicenseEntry>> future;
    // A source can fail before it returns a future or later through it, so both places catch.
    try {
        future = source();
    } catch (...) {
        debugLog(u"licenses: ", exceptionText(std::current_exception()));
        next(collect);
        return;
    }
    // Takes the future instead of its value, so that it also runs after a failure, which result()
    // then throws inside the try. The context object makes it run on the application's thread.
    future.then(QCoreApplication::instance(), [collect](QFuture<QList<LicenseEntry>> result) {
        try {
            collect->entries += result.result();
        } catch (...) {
            debugLog(u"licenses: ", exceptionText(std::current_exception()));
        }
        next(collect);
    });
}

} // namespace

void LicenseRegistry::addSource(Source source)
{
    sources().append(std::move(source));
}

QFuture<QList<LicenseEntry>> LicenseRegistry::entries()
{
    auto collect = std::make_shared<Collect>();
    // A copy: sources added while this call is running do not join it.
    collect->pending = sources();
    collect->done = std::make_shared<QPromise<QList<LicenseEntry>>>();
    collect->done->start();
    const QFuture<QList<LicenseEntry>> future = collect->done->future();
    next(collect);
    return future;
}

int LicenseRegistry::sourceCount()
{
    return int(sources().size());
}

void LicenseRegistry::resetForTesting()
{
    sources().clear();
}

void registerIslamiconsLicense()
{
    LicenseRegistry::addSource([] {
        return AssetBundle::loadString(u"assets/icons/islamicons/LICENSE"_s).then([](const QString& text) {
            return QList<LicenseEntry>{{{QString::fromLatin1(kIslamiconsPackage)}, text}};
        });
    });
}

} // namespace sq
