/*
 * Sends one HEAD request and turns its answer into a redirect target or none, with every check
 * made in the continuation on the result.
 */
#include "packages/quran_audio/redirect_probe.h"

#include "core/net/http_client.h"

namespace sq {

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QFuture<std::optional<QUrl>> probeRedirect(HttpClient& http, const QUrl& url)
{
    HttpRequest request = HttpRequest::head(url).keepRedirects().timeouts(kRedirectProbeLimitMs, kRedirectProbeLimitMs,
                                                                          kRedirectProbeLimitMs);
    request.maxBytes = 64 * 1024;
    // The call is over when its result arrives: nothing is left open to close.
    return http.send(std::move(request)).result().then([url](const HttpResult& result) -> std::optional<QUrl> {
        const QByteArray location = result.header("location").trimmed();
        if (!result.ok() || !isRedirectStatus(result.status) || location.isEmpty())
            return std::nullopt;
        // A relative location such as "/b.mp3" has no scheme of its own, so it is resolved before
        // the scheme and address are judged.
        const QUrl target = url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
        const QString scheme = target.scheme().toLower();
        if ((scheme != u"https" && scheme != u"http") || !isPermittedHttpUrl(target))
            return std::nullopt;
        // Only the step down from https is refused; an http request may stay on http or move up to
        // https.
        if (url.scheme().toLower() == u"https" && scheme != u"https")
            return std::nullopt;
        return target;
    });
}

} // namespace sq
