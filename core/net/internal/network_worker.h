#pragma once

// Lives on the network thread of a QtHttpClient: owns the QNetworkAccessManager and the
// transfers in flight, and posts their events back to the client's thread.

#include "core/net/http_client.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QNetworkAccessManager;

namespace sq {
class QtHttpClient;
}

namespace sq::net_internal {

class HttpTransfer;

class NetworkWorker final : public QObject
{
    Q_OBJECT

public:
    explicit NetworkWorker(QPointer<QtHttpClient> home);
    ~NetworkWorker() override;

    // Called on the network thread.
    void start(quint64 id, HttpRequest request, bool wantsChunks, bool wantsProgress,
               bool wantsUploadProgress);
    void cancel(quint64 id);
    void cancelAll();

private:
    QNetworkAccessManager* network();

    QPointer<QtHttpClient> m_home;
    QNetworkAccessManager* m_network = nullptr;
    QHash<quint64, HttpTransfer*> m_transfers;
};

} // namespace sq::net_internal
