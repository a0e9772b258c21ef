#pragma once

// The one GET of tafsir audio's small documents (the catalogue, timing files): a new client
// for every call, closed at the end; the answer's head within a limit, the body within
// another and under a cap; the text only when the status is 200 and it is valid UTF-8.

#include "core/net/http_client.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

using TafsirClientFactory = std::function<std::unique_ptr<HttpClient>()>;

struct TafsirFetchLimits
{
    int headMs = 20000;
    int bodyMs = 20000; // after the head; the call ends at head + body in any case
    qint64 maxBytes = 1024 * 1024;
};

// The factory's client, or the platform one without a factory.
std::unique_ptr<HttpClient> makeTafsirClient(const TafsirClientFactory& clients);

// Never fails: none for any error, a time-out, another status, a body past the cap or one
// that is not UTF-8.
QFuture<std::optional<QByteArray>> fetchTafsirText(const TafsirClientFactory& clients, const QUrl& url,
                                                   const TafsirFetchLimits& limits);

} // namespace sq
