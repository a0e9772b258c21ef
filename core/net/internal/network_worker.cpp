/*
 * Runs HTTP transfers on the network thread and sends what happens to them back to the client.
 * start gives each id an HttpTransfer whose callbacks post to the client's thread; the finished
 * callback also takes the transfer out of m_transfers. cancel and cancelAll reach a running
 * transfer through that table.
 */
#include "core/net/internal/network_worker.h"

#include "core/net/internal/http_transfer.h"
#include "core/net/qt_http_client.h"

#include <QtNetwork/QNetworkAccessManager>

namespace sq::net_internal {

NetworkWorker::NetworkWorker(QPointer<QtHttpClient> home)
    : m_home(std::move(home))
{
}

NetworkWorker::~NetworkWorker()
{
    cancelAll();
}

// Created on the first start, on the network thread, because the worker is built on the client's
// thread before it moves. Replies are not deleted automatically, as HttpTransfer releases them
// itself.
QNetworkAccessManager* NetworkWorker::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setAutoDeleteReplies(false);
    }
    return m_network;
}

void NetworkWorker::start(quint64 id, HttpRequest request, bool wantsChunks, bool wantsProgress,
                          bool wantsUploadProgress)
{
    // The client outlives this worker (its destructor stops the thread first), so these posts
    // always have a live receiver; the QPointer check covers events left in its queue.
    const QPointer<QtHttpClient> home = m_home;
    HttpTransfer::Events events;
    if (wantsChunks) {
        events.chunk = [home, id](const QByteArray& chunk) {
            QMetaObject::invokeMethod(home.data(), [home, id, chunk] {
                if (home)
                    home->deliverChunk(id, chunk);
            }, Qt::QueuedConnection);
        };
    }
    if (wantsProgress) {
        events.progress = [home, id](qint64 received, std::optional<qint64> total) {
            QMetaObject::invokeMethod(home.data(), [home, id, received, total] {
                if (home)
                    home->deliverProgress(id, received, total);
            }, Qt::QueuedConnection);
        };
    }
    if (wantsUploadProgress) {
        events.uploadProgress = [home, id](qint64 sent, qint64 total) {
            QMetaObject::invokeMethod(home.data(), [home, id, sent, total] {
                if (home)
                    home->deliverUploadProgress(id, sent, total);
            }, Qt::QueuedConnection);
        };
    }
    QPointer<NetworkWorker> self(this);
    // Runs with the transfer's own methods still on the call stack, so it is deleted later and not
    // at once.
    events.finished = [self, home, id](HttpResult result) {
        if (self) {
            if (HttpTransfer* transfer = self->m_transfers.take(id))
                transfer->deleteLater();
        }
        QMetaObject::invokeMethod(home.data(), [home, id, result = std::move(result)]() mutable {
            if (home)
                home->deliverResult(id, std::move(result));
        }, Qt::QueuedConnection);
    };

    auto* transfer = new HttpTransfer(std::move(request), std::move(events), this);
    // Entered before start, which can finish at once and must then find the id to remove.
    m_transfers.insert(id, transfer);
    transfer->start(network());
}

void NetworkWorker::cancel(quint64 id)
{
    if (HttpTransfer* transfer = m_transfers.value(id))
        transfer->abortWith(http_error::cancelled, QStringLiteral("cancelled by the caller"));
}

void NetworkWorker::cancelAll()
{
    // Copied because aborting a transfer can run its finished callback at once, and that changes
    // m_transfers.
    const QList<quint64> ids = m_transfers.keys();
    for (quint64 id : ids)
        cancel(id);
}

} // namespace sq::net_internal
