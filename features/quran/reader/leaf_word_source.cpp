/*
 * Answers a request for a page's words in two asynchronous steps: the ink map is awaited first,
 * then the word asset is loaded and joined with it. On this repository path, a missing service,
 * empty regions, a null map or a failed step all end as a finished future holding null. An
 * installed source bypasses both steps, and its future is returned as it is.
 */
#include "features/quran/reader/leaf_word_source.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <memory>

namespace sq {

namespace {

LeafWordSource::Source& installed()
{
    static LeafWordSource::Source source;
    return source;
}

} // namespace

void LeafWordSource::install(Source source)
{
    installed() = std::move(source);
}

QFuture<MushafWordIndexPtr> LeafWordSource::indexFor(int page, const QList<LibyanAyahRegion>& regions)
{
    if (installed())
        return installed()(page, regions);
    ServiceRegistry& registry = ServiceRegistry::global();
    if (regions.isEmpty() || !registry.isRegistered<MushafWordRepository>() || !registry.isRegistered<MushafInkRepository>())
        return QtFuture::makeReadyFuture(MushafWordIndexPtr());
    MushafWordRepository* words = &registry.find<MushafWordRepository>();
    MushafInkRepository* ink = &registry.find<MushafInkRepository>();
    // QPromise can only be moved, so a shared pointer lets the success and failure continuations
    // each hold the same one.
    auto promise = std::make_shared<QPromise<MushafWordIndexPtr>>();
    promise->start();
    const QFuture<MushafWordIndexPtr> answer = promise->future();
    const auto fail = [promise](const QString& why) {
        debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("words: %1").arg(why));
        promise->addResult(MushafWordIndexPtr());
        promise->finish();
    };
    // Both services live as long as the registry, which outlives every leaf.
    ink->mapFor(page, regions)
        .then(qApp, [words, promise, page, fail](MushafInkMapPtr map) {
            // Without a map there is nothing to join, so the word asset is not loaded.
            if (!map) {
                promise->addResult(MushafWordIndexPtr());
                promise->finish();
                return;
            }
            words->load()
                .then(qApp, [promise, page, map, fail](std::shared_ptr<const MushafWordAsset> asset) {
                    // Catching here logs the exception's own text; left to the failure handler
                    // below, a failed join would be reported as an unreadable asset.
                    try {
                        promise->addResult(asset ? MushafWordIndex::join(asset->page(page), map) : nullptr);
                        promise->finish();
                    } catch (...) {
                        fail(exceptionText(std::current_exception()));
                    }
                })
                .onFailed(qApp, [fail] { fail(QStringLiteral("word asset unreadable")); });
        })
        .onFailed(qApp, [fail] { fail(QStringLiteral("ink map failed")); });
    return answer;
}

} // namespace sq
