/*
 * Runs one GET on a client made for that call alone and gives back the raw bytes, or an empty
 * optional when the result is an error, the status is not 200 or the body is not UTF-8.
 */
#include "features/tafsir_audio/tafsir_fetch.h"

#include "core/net/qt_http_client.h"
#include "packages/quran_audio/timing_fetch.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringDecoder>

namespace sq {

std::unique_ptr<HttpClient> makeTafsirClient(const TafsirClientFactory& clients)
{
    if (clients)
        return clients();
    return std::make_unique<QtHttpClient>();
}

QFuture<std::optional<QByteArray>> fetchTafsirText(const TafsirClientFactory& clients, const QUrl& url,
                                                   const TafsirFetchLimits& limits)
{
    std::shared_ptr<HttpClient> client = makeTafsirClient(clients);
    const timing_fetch::FetchLimits fetchLimits{limits.headMs, limits.bodyMs, limits.maxBytes};
    // fetch() gets only a reference, so the continuation's copy of the pointer keeps the client
    // alive until the result arrives.
    return timing_fetch::fetch(*client, url, fetchLimits).then([client](const HttpResult& result) mutable {
        client->cancelAll();
        // Destroyed once its own delivery of this result has returned.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [client = std::move(client)] {}, Qt::QueuedConnection);
        if (!result.ok() || result.status != 200)
            return std::optional<QByteArray>();
        // Decoding serves only as a check. Stateless makes a sequence cut off at the end an error,
        // and storing the QString forces the lazy decoding before hasError() is asked.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(result.body);
        if (utf8.hasError())
            return std::optional<QByteArray>();
        return std::optional<QByteArray>(result.body);
    });
}

} // namespace sq
