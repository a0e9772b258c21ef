#pragma once

// One call on the network thread: sends the request, watches its timers, routes the body to
// its sink and turns however it ended into one HttpResult.

#include "core/net/http_client.h"

#include <QtCore/QFile>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkRequest>

class QNetworkAccessManager;
class QNetworkReply;

namespace sq::net_internal {

class HttpTransfer final : public QObject
{
    Q_OBJECT

public:
    struct Events
    {
        std::function<void(const QByteArray&)> chunk;
        std::function<void(qint64, std::optional<qint64>)> progress;
        std::function<void(qint64, qint64)> uploadProgress;
        std::function<void(HttpResult)> finished; // exactly once
    };

    HttpTransfer(HttpRequest request, Events events, QObject* parent = nullptr);
    ~HttpTransfer() override;

    void start(QNetworkAccessManager* network);
    // Ends the call with `code` unless it has already ended.
    void abortWith(QLatin1StringView code, const QString& detail);

private:
    void onMetaData();
    void onReadyRead();
    void onUploadProgress(qint64 sent, qint64 total);
    void sendRequest();
    bool followRedirect();
    void onFinished();
    bool takeHeaders();
    bool openPart(bool append);
    void finishWith(HttpResult result);
    void armStall();

    HttpRequest m_request;
    Events m_events;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkRequest m_qrequest;
    HttpMethod m_method = HttpMethod::Get;
    QPointer<QNetworkReply> m_reply;
    QIODevice* m_uploadDevice = nullptr;
    QTimer m_startTimer;
    QTimer m_stallTimer;
    QTimer m_deadlineTimer;

    HttpResult m_result;
    QFile m_part;
    QString m_partPath;
    qint64 m_offset = 0;   // bytes of the ".part" when the request was made
    qint64 m_base = 0;     // bytes counted before this answer's body
    qint64 m_cap = -1;     // -1: none
    int m_redirectCount = 0;
    bool m_redirectPending = false;
    bool m_headersTaken = false;
    qint64 m_declared = -1; // Content-Length of the body, -1 when not told
    bool m_sideBody = false;  // the answer's body is not the resource (a refusal, a 3xx)
    bool m_done = false;
    int m_osError = 0; // of the last file fault
    QString m_abortCode;
    QString m_abortDetail;
};

} // namespace sq::net_internal
