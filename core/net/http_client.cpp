/*
 * Holds the parts of the HTTP client that need no network: building requests, reading results, the
 * shared state behind a call's handle, and the address rules. The request setters return the
 * request itself, so they can be chained. Copies of an HttpCall share one State; finish() delivers
 * its result through the promise, while cancelling only runs a hook.
 */
#include "core/net/http_client.h"

#include "core/net/internal/http_call_state.h"

#include <QtNetwork/QHostAddress>

namespace sq {

QString httpStatusError(int status)
{
    return QStringLiteral("http-%1").arg(status);
}

HttpRequest HttpRequest::get(const QUrl& url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

HttpRequest HttpRequest::head(const QUrl& url)
{
    HttpRequest request;
    request.method = HttpMethod::Head;
    request.url = url;
    return request;
}

HttpRequest HttpRequest::post(const QUrl& url, QByteArray body, const QByteArray& contentType)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url;
    request.body = std::move(body);
    request.headers.append({QByteArray("Content-Type"), contentType});
    return request;
}

// Appends without replacing: a name given twice stays in the list twice.
HttpRequest& HttpRequest::header(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

// Sets all three limits at once, so leaving out the deadline resets an earlier one to 0, meaning
// none.
HttpRequest& HttpRequest::timeouts(int startMs, int stallMs, int deadline)
{
    startTimeoutMs = startMs;
    stallTimeoutMs = stallMs;
    deadlineMs = deadline;
    return *this;
}

HttpRequest& HttpRequest::cap(qint64 bytes)
{
    maxBytes = bytes;
    return *this;
}

HttpRequest& HttpRequest::keepRedirects()
{
    redirects = HttpRedirects::Keep;
    return *this;
}

HttpRequest& HttpRequest::toFile(const QString& path, bool resumeExisting)
{
    sink = HttpSink::File;
    filePath = path;
    resume = resumeExisting;
    return *this;
}

HttpRequest& HttpRequest::inChunks(std::function<void(const QByteArray&)> chunkHandler)
{
    sink = HttpSink::Chunks;
    onChunk = std::move(chunkHandler);
    return *this;
}

QByteArray HttpResult::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString HttpResult::describe() const
{
    if (ok())
        return QStringLiteral("ok (%1)").arg(status);
    return detail.isEmpty() ? error : error + QStringLiteral(" (") + detail + QLatin1Char(')');
}

HttpCall::State::State()
{
    future = m_promise.future();
    m_promise.start();
}

// May be raced by several threads: the first to flip m_finished delivers its result, and the
// others get false and their results are dropped.
bool HttpCall::State::finish(HttpResult result)
{
    bool expected = false;
    if (!m_finished.compare_exchange_strong(expected, true))
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_cancelHook = nullptr;
    }
    m_promise.addResult(std::move(result));
    m_promise.finish();
    return true;
}

void HttpCall::State::requestCancel()
{
    // exchange() lets only the first request through, so the hook runs at most once for repeated
    // cancels.
    if (m_finished.load() || m_cancelRequested.exchange(true))
        return;
    std::function<void()> hook;
    {
        std::lock_guard lock(m_mutex);
        hook = std::move(m_cancelHook);
        m_cancelHook = nullptr;
    }
    // Called after the lock is released, so a hook that ends in finish(), which takes the same
    // mutex, does not deadlock.
    if (hook)
        hook();
}

void HttpCall::State::setCancelHook(std::function<void()> hook)
{
    std::lock_guard lock(m_mutex);
    m_cancelHook = std::move(hook);
}

HttpCall::HttpCall(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

QFuture<HttpResult> HttpCall::result() const
{
    return m_state ? m_state->future : QFuture<HttpResult>();
}

bool HttpCall::isFinished() const
{
    // A handle without a call counts as finished, so nobody waits on it.
    return !m_state || m_state->isFinished();
}

void HttpCall::cancel() const
{
    if (m_state)
        m_state->requestCancel();
}

HttpClient::~HttpClient() = default;

bool isLoopbackHttpUrl(const QUrl& url)
{
    const QString host = url.host().toLower();
    if (host == u"localhost")
        return true;
    // Parses the host as a literal address without a name lookup; a name other than "localhost"
    // gives a null address and is refused.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isPermittedHttpUrl(const QUrl& url)
{
    // A relative address such as "/a/b" has no host and is refused before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    return isLoopbackHttpUrl(url);
}

} // namespace sq
