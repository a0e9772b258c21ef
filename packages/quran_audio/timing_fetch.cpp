#include "packages/quran_audio/timing_fetch.h"

#include <QtCore/QStringList>

namespace sq::timing_fetch {

QFuture<HttpResult> fetch(HttpClient& http, const QUrl& url, const FetchLimits& limits)
{
    HttpRequest request = HttpRequest::get(url).timeouts(limits.stepMs, limits.stepMs, limits.stepMs + limits.bodyMs);
    request.cap(limits.maxBytes);
    // The client closes the call itself when its result arrives or a limit passes, so nothing
    // is left open (and the result's continuation must not hold the call: that is a cycle).
    return http.send(std::move(request)).result();
}

bool isRefused(const HttpResult& result)
{
    return result.status > 0 && (result.status < 200 || result.status > 299);
}

QUrl urlWithSegments(const QUrl& base, const QStringList& segments)
{
    QString path = base.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    for (const QString& segment : segments)
        path += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));
    QUrl url = base;
    url.setPath(path, QUrl::StrictMode);
    return url;
}

} // namespace sq::timing_fetch
