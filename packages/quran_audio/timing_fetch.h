#pragma once

// The GET every timing source makes: the head within one step limit, the body flowing and
// complete within another, a size cap. The call's deadline is its forced close: the client
// cancels it when the deadline passes, on every path.

#include "core/net/http_client.h"

#include "core/async/memo.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>
#include <QtCore/QUrl>

namespace sq::timing_fetch {

struct FetchLimits
{
    int stepMs = 15000;       // head, and the body's silence
    int bodyMs = 15000;       // the body after the head (the call's deadline is step + body)
    qint64 maxBytes = 8 * 1024 * 1024;
};

QFuture<HttpResult> fetch(HttpClient& http, const QUrl& url, const FetchLimits& limits);

// The status was answered but outside 200..299.
bool isRefused(const HttpResult& result);

// base + "/" + each segment percent-encoded whole (a "/" or "?" inside stays inside it).
QUrl urlWithSegments(const QUrl& base, const QStringList& segments);

// The future `ask` gives, or a failed one when it throws instead.
template <class T, class Ask>
QFuture<T> askSafely(const Ask& ask)
{
    return detail::startLoad<T>(ask);
}

// A failure (or a cancel) counts as none: for the memos that keep a miss as a failure, so
// that it is forgotten and asked again.
template <class T>
QFuture<std::optional<T>> noneOnFailure(QFuture<T> future)
{
    return future.then([](QFuture<T> done) -> std::optional<T> {
        try {
            if (done.resultCount() == 0) {
                done.waitForFinished();
                return std::nullopt;
            }
            return done.result();
        } catch (...) {
            return std::nullopt;
        }
    });
}

} // namespace sq::timing_fetch
