#pragma once

// The HttpClient of the running program, over QNetworkAccessManager. The transfers, and the
// writing of file bodies, run on a network thread of the client's own; results and callbacks
// are delivered on the thread the client was created on, which must run an event loop.

#include "core/net/http_client.h"

#include <QtCore/QHash>
#include <QtCore/QObject>

#include <functional>
#include <memory>

class QThread;

namespace sq {

namespace net_internal {
class NetworkWorker;
}

class QtHttpClient final : public QObject, public HttpClient
{
    Q_OBJECT

public:
    explicit QtHttpClient(QObject* parent = nullptr);
    // Cancels what is in flight; its calls finish with "cancelled".
    ~QtHttpClient() override;

    HttpCall send(HttpRequest request) override;
    void cancelAll() override;

private:
    struct PendingCall;

    net_internal::NetworkWorker* worker();
    void deliverChunk(quint64 id, const QByteArray& chunk);
    void deliverProgress(quint64 id, qint64 received, std::optional<qint64> total);
    void deliverUploadProgress(quint64 id, qint64 sent, qint64 total);
    void deliverResult(quint64 id, HttpResult result);
    void cancelCall(quint64 id);

    QThread* m_thread = nullptr;
    net_internal::NetworkWorker* m_worker = nullptr;
    QHash<quint64, std::shared_ptr<PendingCall>> m_pending;
    quint64 m_nextId = 1;

    friend class net_internal::NetworkWorker;
};

// A client of its own for a process-wide service, made on the first call and kept by the
// function (and its copies).
std::function<HttpClient&()> lazyQtHttpClient();

} // namespace sq
