#pragma once

// An HttpClient for the unit tests of its callers: every answer is scripted, nothing touches
// the network. It keeps the real client's rules that callers rely on: the address policy
// ("blocked"), the size cap ("too-large"), the sinks (memory, ".part" file, chunks), failed
// statuses as "http-NNN", cancellation, and answers that always arrive later, on the event
// loop, never inside send().

#include "core/net/http_client.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <memory>

namespace sq::testing {

struct FakeHttpReply
{
    int status = 200;
    HttpHeaders headers;
    QByteArray body;
    // A failure code ("offline", "stalled"...). The body, if any, arrives first: a stall
    // mid-body is `body` = the bytes that came and `error` = "stalled".
    QString error;
    QString detail;
    // Deliver the body to a chunk sink in pieces of this many bytes (0: one piece).
    int chunkBytes = 0;
    // Wait for release() before answering.
    bool hold = false;

    static FakeHttpReply ok(QByteArray body);
    static FakeHttpReply failure(QString error, QString detail = {});
    static FakeHttpReply withStatus(int status, QByteArray body = {});
};

class FakeHttpClient final : public QObject, public HttpClient
{
    Q_OBJECT

public:
    explicit FakeHttpClient(QObject* parent = nullptr);
    ~FakeHttpClient() override;

    // The answer for every request to `url` (its query ignored).
    void setReply(const QUrl& url, const FakeHttpReply& reply);
    // One-time answers, in order, for requests whose address has no reply of its own.
    void enqueue(const FakeHttpReply& reply);
    // Requests that find neither are answered "offline".

    HttpCall send(HttpRequest request) override;
    void cancelAll() override;

    // Every request sent, blocked ones too, in order.
    QList<HttpRequest> requests() const { return m_requests; }
    int requestCount(const QUrl& url) const;
    int heldCount() const;
    // Answers the held calls.
    void release();

private:
    struct Call;

    FakeHttpReply replyFor(const HttpRequest& request);
    void answer(const std::shared_ptr<Call>& call);

    QHash<QString, FakeHttpReply> m_replies;
    QList<FakeHttpReply> m_queue;
    QList<HttpRequest> m_requests;
    QList<std::shared_ptr<Call>> m_calls;
};

} // namespace sq::testing
