/*
 * Turns a page number into an asset key, the asset's bytes into SVG text, and that text into a
 * parsed document. The bytes come from MushafAssetSource, are inflated and decoded in a worker,
 * and are parsed in a later step on the worker pool. A failed load becomes a null markup, which
 * the parse step passes on as a null document. Inflate and UTF-8 errors instead travel along the
 * chain as the future's exception.
 */
#include "data/mushaf/mushaf_page_source.h"

#include "core/async/run_in_worker.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QPromise>
#include <QtCore/QStringDecoder>

namespace sq {

namespace {

MushafPageMarkupPtr decodePageMarkup(const QByteArray& bytes)
{
    const QByteArray inflated = inflatePageBytes(bytes);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(inflated);
    if (utf8.hasError())
        throw MushafPageTextError(QStringLiteral("mushaf: page text is not UTF-8"));
    return std::make_shared<const MushafPageMarkup>(MushafPageMarkup{std::move(text)});
}

template <class T>
void settlePagePromise(QPromise<T>& promise, QFuture<T> from)
{
    try {
        // result() rethrows the exception held by the source, so one try covers both outcomes;
        // finish() must follow either, or waiters would hang.
        promise.addResult(from.result());
    } catch (...) {
        promise.setException(std::current_exception());
    }
    promise.finish();
}

} // namespace

QString mushafPageSvgAsset(int page)
{
    return QStringLiteral("assets/images/mushaf_libya/pages_svgz/%1.svgz").arg(page, 3, 10, QLatin1Char('0'));
}

QFuture<MushafPageMarkupPtr> readBundledMushafPage(int page)
{
    auto out = std::make_shared<QPromise<MushafPageMarkupPtr>>();
    out->start();
    QFuture<MushafPageMarkupPtr> future = out->future();
    // Taking the future, not its value, lets the continuation run after a failed load too.
    MushafAssetSource::load(mushafPageSvgAsset(page)).then(QtFuture::Launch::Sync, [out](QFuture<QByteArray> loaded) {
        QByteArray bytes;
        try {
            bytes = loaded.result();
        } catch (...) {
            // A page that does not load is none, whatever the bundle's error.
            out->addResult(MushafPageMarkupPtr());
            out->finish();
            return;
        }
        runInWorker(QStringLiteral("mushaf page source"), [bytes] { return decodePageMarkup(bytes); })
            .then(QtFuture::Launch::Sync, [out](QFuture<MushafPageMarkupPtr> decoded) { settlePagePromise(*out, decoded); });
    });
    return future;
}

std::shared_ptr<const MushafSvgDocument> readMushafPageDocument(const MushafPageMarkupPtr& markup)
{
    if (!markup)
        return nullptr;
    try {
        return readMushafSvg(markup->svg);
    } catch (const MushafFormatError&) {
        // Only a format error becomes null; other exceptions reach the caller.
        return nullptr;
    }
}

QFuture<std::shared_ptr<const MushafSvgDocument>> loadMushafPageArtwork(int page)
{
    // The parse is the heavy part: on the worker pool, never where the markup happened to finish.
    return readBundledMushafPage(page).then(&workerPool(),
                                            [](MushafPageMarkupPtr markup) { return readMushafPageDocument(markup); });
}

} // namespace sq
