#pragma once

// A scriptable HTTP/1.1 server on 127.0.0.1 for network tests. It never listens on any other
// address. Each path gets a scripted reply (status, headers, body, Range handling, delays,
// trickled bodies, stalls and dropped connections); unknown paths answer 404. Every request
// is recorded. The server lives on the thread that created it, so the test must spin an
// event loop (QSignalSpy::wait, QTRY_*) while a client waits on it.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace sq::testing {

struct HttpRequest
{
    QByteArray method;
    QByteArray path;  // without the query
    QByteArray query; // after '?', without it
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct HttpReply
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // A request with a Range header gets 206 with the asked slice of `body`, or 416 when the
    // range cannot be satisfied. Off: the whole body with `status`.
    bool acceptRanges = true;
    // Wait before the status line is sent.
    int delayMs = 0;
    // Send this many body bytes, then nothing more; the connection stays open.
    qint64 stallAfterBytes = -1;
    // Send this many body bytes, then close the connection.
    qint64 dropAfterBytes = -1;
    // Send the body in pieces of this many bytes, `chunkIntervalMs` apart.
    int chunkBytes = 0;
    int chunkIntervalMs = 0;
    // Close the connection without a word (a server that went away mid-call).
    bool dropWithoutAnswer = false;
    // Announce this Content-Length instead of the real one (a server that lies).
    qint64 declaredLength = -1;
    // Send no Content-Length at all: the body ends when the connection closes.
    bool omitLength = false;
    // Sent as "ETag" and "Last-Modified" when set. A request whose "If-Range" matches
    // neither gets the whole body with `status`, its Range ignored.
    QByteArray etag;
    QByteArray lastModified;

    static HttpReply ok(QByteArray body, QByteArray contentType = "application/octet-stream");
    static HttpReply withStatus(int status, QByteArray body = {});
};

class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    // Starts listening at once on 127.0.0.1, on a free port.
    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const;
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    QUrl url(const QString& pathAndQuery = QStringLiteral("/")) const;

    // Serves the files under `root`, read only, for GET and HEAD (other methods get 405;
    // Range works as for scripted replies). A path naming a folder gives the file named by
    // the request's query items, sorted and joined by "&", plus ".json" ("read=1&surah=2.json")
    // when there is one, else the folder's "index.json". Nothing outside `root` is ever read:
    // empty, "." and ".." segments and links leading out answer 404.
    static Handler folderHandler(const QString& root);

    void setReply(const QByteArray& path, const HttpReply& reply);
    void setHandler(const QByteArray& path, Handler handler);
    // For paths with no reply or handler; the default answers 404.
    void setFallback(Handler handler);

    QList<HttpRequest> requests() const { return m_requests; }
    int requestCount(const QByteArray& path) const;
    int openConnections() const;
    // Closes every connection, stalled ones too.
    void closeAll();

signals:
    void requestReceived(const sq::testing::HttpRequest& request);

private:
    struct Connection;

    void onNewConnection();
    void onReadyRead(Connection* connection);
    void respond(Connection* connection, const HttpRequest& request);
    void sendBody(QTcpSocket* socket, std::shared_ptr<QByteArray> body, qint64 offset,
                  const HttpReply& reply);
    HttpReply replyFor(const HttpRequest& request) const;

    QTcpServer* m_server = nullptr;
    QHash<QByteArray, Handler> m_handlers;
    Handler m_fallback;
    QList<HttpRequest> m_requests;
    QList<QTcpSocket*> m_sockets;
};

} // namespace sq::testing
