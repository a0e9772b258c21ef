/*
 * Downloads the reciters document and, where a reads address is set, the timing reads in parallel,
 * then checks, decodes and assembles them in one worker task. Refusals, transport errors and
 * malformed documents all leave that task as QuranAudioException, so callers handle one error
 * type. The self-hosted client and the factory at the end reuse this path and differ just in the
 * addresses they supply.
 */
#include "packages/quran_audio/quran_audio_catalog_client.h"

#include "core/async/run_in_worker.h"
#include "core/net/http_client.h"
#include "packages/quran_audio/quran_audio_endpoints.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QUrlQuery>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The third limit is twice the given one: the default of 20000 sets 20000, 20000 and 40000 ms.
QFuture<HttpResult> fetch(HttpClient& http, const QUrl& url, int timeoutMs)
{
    HttpRequest request = HttpRequest::get(url).timeouts(timeoutMs, timeoutMs, 2 * timeoutMs);
    request.cap(Mp3QuranCatalogClient::kMaxBodyBytes);
    // The call is over when its result arrives: nothing is left open to close.
    return http.send(std::move(request)).result();
}

// The body of a successful answer; the engine's error otherwise.
QByteArray bodyOf(const HttpResult& result)
{
    // A status of zero or less means no HTTP answer to judge, so it falls through to the transport
    // error below.
    const bool refused = result.status > 0 && (result.status < 200 || result.status > 299);
    // The status is reported when the transfer itself succeeded or its error is an "http-" one. A
    // 404 then reads "HTTP 404", but a refused answer that failed for another reason is reported
    // by that reason.
    if (refused && (result.ok() || result.error.startsWith(u"http-")))
        throw QuranAudioException(u"MP3Quran request failed: HTTP "_s + QString::number(result.status));
    if (!result.ok())
        throw QuranAudioException(Mp3QuranCatalogClient::kUnreachable + result.error);
    return result.body;
}

// A body that is not JSON gets the same unreachable text as a failed connection, followed by the
// parser's reason.
JsonValue decode(const QByteArray& body)
{
    JsonError error;
    const std::optional<JsonValue> value = JsonValue::parse(body, &error);
    if (!value)
        throw QuranAudioException(Mp3QuranCatalogClient::kUnreachable + error.toString());
    return *value;
}

} // namespace

Mp3QuranCatalogClient::Mp3QuranCatalogClient(HttpClient& http, QUrl recitersUrl, std::optional<QUrl> readsUrl,
                                             int timeoutMs)
    : m_http(http)
    , m_recitersUrl(std::move(recitersUrl))
    , m_readsUrl(std::move(readsUrl))
    , m_timeoutMs(timeoutMs)
{
}

QFuture<QuranAudioCatalog> Mp3QuranCatalogClient::loadCatalog(std::optional<int> rewaya) const
{
    QUrl url = m_recitersUrl;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("language"), QStringLiteral("ar"));
    if (rewaya)
        query.addQueryItem(QStringLiteral("rewaya"), QString::number(*rewaya));
    // Replaces whatever query the configured address carried; it does not add to it.
    url.setQuery(query);

    // Both requests start before either is awaited, so the load takes about as long as the slower
    // one and not the sum.
    QFuture<HttpResult> reciters = fetch(m_http, url, m_timeoutMs);
    // Without a reads address a finished, empty future stands in, so a single chain below serves
    // both cases.
    QFuture<std::optional<HttpResult>> reads = m_readsUrl
        ? fetch(m_http, *m_readsUrl, m_timeoutMs).then([](HttpResult r) { return std::optional<HttpResult>(std::move(r)); })
        : QtFuture::makeReadyFuture(std::optional<HttpResult>());
    // Each continuation returns another future, and unwrap() flattens the nesting into one. The
    // lambdas capture the results and not this, so the client object may be destroyed while the
    // load is running; the HttpClient may not.
    return reciters
        .then([reads](HttpResult recitersResult) mutable {
            return reads.then([recitersResult](std::optional<HttpResult> readsResult) {
                return runInWorker(
                    QStringLiteral("recitation catalogue"),
                    [recitersResult, readsResult] {
                        // Both answers are checked before either is decoded, the reciters first:
                        // if both were refused, the error names the reciters' status. A failed
                        // reads request fails the whole load.
                        const QByteArray recitersBody = bodyOf(recitersResult);
                        const std::optional<QByteArray> readsBody =
                            readsResult ? std::optional<QByteArray>(bodyOf(*readsResult)) : std::nullopt;
                        const JsonValue recitersDoc = decode(recitersBody);
                        const std::optional<JsonValue> readsDoc =
                            readsBody ? std::optional<JsonValue>(decode(*readsBody)) : std::nullopt;
                        try {
                            // Well-formed JSON of the wrong shape throws JsonFormatError, which is
                            // translated here to keep to the one error type.
                            return quranAudioCatalogFromEnvelopes(recitersDoc, readsDoc);
                        } catch (const JsonFormatError& e) {
                            throw QuranAudioException(kUnreachable + e.message());
                        }
                    },
                    WorkerPlacement::InlineInTestMode);
            });
        })
        .unwrap();
}

// Passing no reads address makes the inner client skip the second request.
SelfHostedQuranCatalogClient::SelfHostedQuranCatalogClient(HttpClient& http, const QUrl& audioServer)
    : m_client(http, QuranAudioEndpoints::at(audioServer, QStringLiteral("/api/v3/reciters")))
{
}

QFuture<QuranAudioCatalog> SelfHostedQuranCatalogClient::loadCatalog() const
{
    return m_client.loadCatalog();
}

// The rewaya filter is not built in: the caller passes it to loadCatalog(), which otherwise asks
// for all of them.
Mp3QuranCatalogClient publicRecitationCatalogClient(HttpClient& http, const QUrl& publicRecitationApi)
{
    return Mp3QuranCatalogClient(http, QuranAudioEndpoints::at(publicRecitationApi, QStringLiteral("/api/v3/reciters")),
                                 QuranAudioEndpoints::at(publicRecitationApi, QStringLiteral("/api/v3/ayat_timing/reads")));
}

} // namespace sq
