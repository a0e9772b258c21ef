#pragma once

#include <QtCore/QFuture>
#include <QtCore/QUrl>

#include <optional>

namespace sq {

class HttpClient;

// Where a surah file's address redirects to: a HEAD request that keeps redirects, with 4 s
// for the whole exchange. A 301, 302, 303, 307 or 308 with a "location" gives that address
// resolved against the request, kept only when it is one we fetch from and does not step
// down from https to http; anything else, a failure or silence gives none.
QFuture<std::optional<QUrl>> probeRedirect(HttpClient& http, const QUrl& url);

inline constexpr int kRedirectProbeLimitMs = 4000;

} // namespace sq
