/*
 * Serves fixed or computed HTTP answers to tests over a loopback port, and can send them late, in
 * small pieces, cut short, stalled or with a false length, as the reply asks. Bytes from a socket
 * collect in its Connection until one whole request is there; the request is then recorded,
 * announced by a signal and passed to the handler of its path or to the fallback. respond() turns
 * the reply into a head and a body, cut to a byte range if one was asked for, and sendBody()
 * writes the body, with timers between the pieces. It all runs on signals and timers, so the
 * server's thread needs a running event loop.
 */
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <optional>

namespace sq::testing {

using namespace Qt::StringLiterals;

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

struct ByteRange
{
    qint64 first = 0;
    qint64 last = 0; // inclusive
};

// Parses one "bytes=a-b", "bytes=a-" or "bytes=-n" range against a body of `size` bytes.
// Gives nothing for an unsatisfiable or malformed range.
std::optional<ByteRange> parseRange(const QByteArray& header, qint64 size)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes="))
        return std::nullopt;
    const QByteArray spec = value.mid(6).trimmed();
    // A list of ranges would need a multipart answer; it is refused here, and respond() turns that
    // into a 416.
    if (spec.contains(','))
        return std::nullopt;
    const int dash = spec.indexOf('-');
    if (dash < 0)
        return std::nullopt;
    const QByteArray a = spec.left(dash).trimmed();
    const QByteArray b = spec.mid(dash + 1).trimmed();
    bool okA = true;
    bool okB = true;
    // Nothing before the dash means the last n bytes. Of 10 bytes, "-3" gives 7 to 9, and "-20" is
    // cut to the whole body, 0 to 9.
    if (a.isEmpty()) {
        const qint64 suffix = b.toLongLong(&okB);
        if (!okB || suffix <= 0 || size == 0)
            return std::nullopt;
        return ByteRange{qMax<qint64>(0, size - suffix), size - 1};
    }
    const qint64 first = a.toLongLong(&okA);
    // An open end runs to the last byte. Of 10 bytes, "4-" gives 4 to 9, "8-99" is cut to 8 to 9,
    // and "10-" starts past the end and gives nothing. An empty body has no valid first byte, so
    // it fails the check below too.
    const qint64 last = b.isEmpty() ? size - 1 : b.toLongLong(&okB);
    if (!okA || !okB || first < 0 || first >= size || last < first)
        return std::nullopt;
    return ByteRange{first, qMin(last, size - 1)};
}

QByteArray contentTypeOf(const QString& suffix)
{
    if (suffix == u"json")
        return "application/json";
    if (suffix == u"mp3")
        return "audio/mpeg";
    if (suffix == u"png")
        return "image/png";
    if (suffix == u"jpg")
        return "image/jpeg";
    return "application/octet-stream";
}

// Takes a segment that is already percent-decoded, so "%2e%2e" arrives here as ".." and is
// refused. The backslash is refused because it separates folders on Windows.
bool isPlainSegment(const QString& segment)
{
    return !segment.isEmpty() && segment != u"." && segment != u".." && !segment.contains(u'\\')
           && !segment.contains(QChar(0));
}

} // namespace

// Maps a request path to a file below root, and a folder to its index.json or to a file named
// after the query. The root is resolved once, when the handler is made: if it does not exist then,
// base stays empty and each GET or HEAD gets a 404.
LoopbackHttpServer::Handler LoopbackHttpServer::folderHandler(const QString& root)
{
    const QString base = QDir(root).canonicalPath();
    return [base](const HttpRequest& request) {
        if (request.method != "GET" && request.method != "HEAD")
            return HttpReply::withStatus(405, "read only");
        // Decoded before the split, so an encoded "/" separates segments just as a plain one does.
        const QString path = QUrl::fromPercentEncoding(request.path);
        if (base.isEmpty() || !path.startsWith(u'/'))
            return HttpReply::withStatus(404, "not found");
        QStringList segments = path.mid(1).split(u'/');
        if (segments.size() > 1 && segments.last().isEmpty())
            segments.removeLast(); // a folder named with its final "/"
        for (const QString& segment : segments) {
            // The path "/" gives a single empty segment, which is let through and means the root
            // folder itself.
            if (!isPlainSegment(segment) && !(segments.size() == 1 && segment.isEmpty()))
                return HttpReply::withStatus(404, "not found");
        }
        QFileInfo info(base + u'/' + segments.join(u'/'));
        if (info.isDir()) {
            const QString folder = info.absoluteFilePath();
            info = QFileInfo(folder + u"/index.json"_s);
            if (!request.query.isEmpty()) {
                // The parts are sorted so that their order in the URL does not matter: "?b=2&a=1"
                // and "?a=1&b=2" both look for "a=1&b=2.json". When there is no such file,
                // index.json stays the answer.
                QStringList items = QString::fromUtf8(QByteArray::fromPercentEncoding(request.query)).split(u'&', Qt::SkipEmptyParts);
                items.sort();
                const QString name = items.join(u'&') + u".json"_s;
                // The decoded query becomes part of a file name, so a name with a "/" or another
                // character outside this set is not used.
                static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.=&-]+$"));
                const QFileInfo answer(folder + u'/' + name);
                if (plain.match(name).hasMatch() && !name.contains(u"..") && answer.isFile())
                    info = answer;
            }
        }
        // The canonical path has its symbolic links resolved, so a link that leads out of the root
        // fails the prefix check. The "/" added to base keeps a sibling such as "data2" from
        // passing for "data".
        const QString canonical = info.canonicalFilePath();
        if (!info.isFile() || !canonical.startsWith(base + u'/'))
            return HttpReply::withStatus(404, "not found");
        QFile file(canonical);
        if (!file.open(QIODevice::ReadOnly))
            return HttpReply::withStatus(404, "not found");
        return HttpReply::ok(file.readAll(), contentTypeOf(info.suffix().toLower()));
    };
}

HttpReply HttpReply::ok(QByteArray body, QByteArray contentType)
{
    HttpReply reply;
    reply.body = std::move(body);
    reply.headers.append({QByteArray("Content-Type"), std::move(contentType)});
    return reply;
}

// Turns ranges off, so the body goes out whole even if the request has a Range header.
HttpReply HttpReply::withStatus(int status, QByteArray body)
{
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.acceptRanges = false;
    return reply;
}

// Owned by the readyRead lambda of its socket, so it goes when the socket is destroyed. Code that
// runs later, from a timer, must hold the socket through a QPointer and not keep a pointer to
// this.
struct LoopbackHttpServer::Connection
{
    QTcpSocket* socket = nullptr;
    QByteArray buffer;
    bool answered = false;
};

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_fallback = [](const HttpRequest&) { return HttpReply::withStatus(404, "not found"); };
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() and url() then give. A failed listen
    // shows in isListening().
    m_server->listen(QHostAddress::LocalHost, 0);
}

// Aborts the sockets while the members still exist: abort() can run the disconnected handler at
// once, and that handler uses m_sockets.
LoopbackHttpServer::~LoopbackHttpServer()
{
    closeAll();
}

bool LoopbackHttpServer::isListening() const
{
    return m_server->isListening();
}

quint16 LoopbackHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl LoopbackHttpServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

// The reply is copied into a handler, so later changes to the caller's object have no effect.
void LoopbackHttpServer::setReply(const QByteArray& path, const HttpReply& reply)
{
    m_handlers.insert(path, [reply](const HttpRequest&) { return reply; });
}

void LoopbackHttpServer::setHandler(const QByteArray& path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void LoopbackHttpServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

// Compares the path as it was sent: still percent-encoded, without the query. A request counts
// once it has arrived whole, even if its answer is delayed or dropped.
int LoopbackHttpServer::requestCount(const QByteArray& path) const
{
    int count = 0;
    for (const HttpRequest& request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

int LoopbackHttpServer::openConnections() const
{
    return int(m_sockets.size());
}

void LoopbackHttpServer::closeAll()
{
    // Works on a copy, because abort() can emit disconnected, whose handler removes the socket
    // from m_sockets during this loop.
    const QList<QTcpSocket*> sockets = m_sockets;
    m_sockets.clear();
    for (QTcpSocket* socket : sockets) {
        socket->abort();
        socket->deleteLater();
    }
}

void LoopbackHttpServer::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        m_sockets.append(socket);
        connect(socket, &QTcpSocket::readyRead, this,
                [this, connection] { onReadyRead(connection.get()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_sockets.removeAll(socket);
            socket->deleteLater();
        });
    }
}

// Runs for each batch of bytes and parses again from the start of the buffer until the headers and
// the body are complete. One request is answered per connection: what comes after it is read but
// ignored, in line with the "Connection: close" that respond() sends.
void LoopbackHttpServer::onReadyRead(Connection* connection)
{
    connection->buffer += connection->socket->readAll();
    if (connection->answered)
        return;
    const int headerEnd = connection->buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    HttpRequest request;
    const QList<QByteArray> lines = connection->buffer.left(headerEnd).split('\n');
    // value() gives an empty string for a missing part, so a malformed request line leaves an
    // empty method or path and does not index out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const int question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        // Names are stored in lower case, so lookups such as header("content-length") must use
        // lower case as well.
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    const qint64 bodyLength = request.header("content-length").toLongLong();
    const qint64 bodyStart = headerEnd + 4;
    if (connection->buffer.size() - bodyStart < bodyLength)
        return; // wait for the rest of the body
    request.body = connection->buffer.mid(bodyStart, bodyLength);
    // Set before the signal and the answer, so bytes that arrive later cannot start a second
    // answer.
    connection->answered = true;

    m_requests.append(request);
    emit requestReceived(request);
    respond(connection, request);
}

// Handlers match the exact path without the query, so "/a?x=1" goes to the handler of "/a".
HttpReply LoopbackHttpServer::replyFor(const HttpRequest& request) const
{
    const auto it = m_handlers.constFind(request.path);
    return it != m_handlers.constEnd() ? (*it)(request) : m_fallback(request);
}

void LoopbackHttpServer::respond(Connection* connection, const HttpRequest& request)
{
    HttpReply reply = replyFor(request);
    if (reply.dropWithoutAnswer) {
        connection->socket->abort();
        return;
    }
    auto body = std::make_shared<QByteArray>(reply.body);
    int status = reply.status;
    QList<QPair<QByteArray, QByteArray>> headers = reply.headers;

    if (!reply.etag.isEmpty())
        headers.append({QByteArray("ETag"), reply.etag});
    if (!reply.lastModified.isEmpty())
        headers.append({QByteArray("Last-Modified"), reply.lastModified});
    QByteArray rangeHeader = request.header("range");
    const QByteArray ifRange = request.header("if-range");
    // If-Range may hold an ETag or a date, so a match with either one keeps the range.
    if (!ifRange.isEmpty() && (reply.etag.isEmpty() || ifRange != reply.etag)
        && (reply.lastModified.isEmpty() || ifRange != reply.lastModified))
        rangeHeader.clear(); // the resource changed: all of it
    if (reply.acceptRanges && status == 200) {
        headers.append({QByteArray("Accept-Ranges"), QByteArray("bytes")});
        if (!rangeHeader.isEmpty()) {
            const qint64 total = body->size();
            // For a body of 10 bytes, "bytes=4-" gives 206 with "bytes 4-9/10" and a body of 9 - 4
            // + 1 = 6 bytes. A range that cannot be parsed gives 416 and no body.
            if (const auto range = parseRange(rangeHeader, total)) {
                status = 206;
                headers.append({QByteArray("Content-Range"), "bytes " + QByteArray::number(range->first) + '-'
                                                     + QByteArray::number(range->last) + '/'
                                                     + QByteArray::number(total)});
                *body = body->mid(range->first, range->last - range->first + 1);
            } else {
                status = 416;
                headers.append({QByteArray("Content-Range"), "bytes */" + QByteArray::number(total)});
                body->clear();
            }
        }
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    // Taken after the range cut but before HEAD empties the body, so HEAD reports the length GET
    // would have. A declared length replaces the real one, which lets a test promise more or fewer
    // bytes than are sent.
    const qint64 length = reply.declaredLength >= 0 ? reply.declaredLength : body->size();
    if (!reply.omitLength)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (request.method == "HEAD")
        body->clear();

    // The client may disconnect during the delay, and the socket is then deleted; the QPointer
    // turns null in that case.
    QPointer<QTcpSocket> socket(connection->socket);
    auto start = [this, socket, head, body, reply] {
        if (!socket)
            return;
        socket->write(head);
        sendBody(socket, body, 0, reply);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, start);
    else
        start();
}

// Writes one piece from offset and, if more is due, calls itself again after chunkIntervalMs. With
// 10 bytes and chunkBytes 4 the offset goes 4, 8, 10; with chunkBytes 0 all of it goes at once.
// The timer keeps its own copy of the reply, since the reference may be gone by then.
void LoopbackHttpServer::sendBody(QTcpSocket* socket, std::shared_ptr<QByteArray> body, qint64 offset,
                                  const HttpReply& reply)
{
    qint64 limit = body->size();
    if (reply.stallAfterBytes >= 0)
        limit = qMin(limit, reply.stallAfterBytes);
    if (reply.dropAfterBytes >= 0)
        limit = qMin(limit, reply.dropAfterBytes);

    qint64 piece = limit - offset;
    if (reply.chunkBytes > 0)
        piece = qMin<qint64>(piece, reply.chunkBytes);
    if (piece > 0) {
        socket->write(body->constData() + offset, piece);
        offset += piece;
    }

    if (offset < limit) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.chunkIntervalMs, socket, [this, guard, body, offset, reply] {
            if (guard)
                sendBody(guard, body, offset, reply);
        });
        return;
    }
    // The earlier of the two limits decides the ending, and a stall wins a tie. Of 10 bytes, a
    // stall at 4 and a drop at 6 sends 4 and stays open; a stall at 6 and a drop at 4 sends 4 and
    // closes. A stall at 10 cuts nothing off, so the connection closes as usual.
    const bool stalled = reply.stallAfterBytes >= 0 && reply.stallAfterBytes < body->size()
                         && (reply.dropAfterBytes < 0 || reply.stallAfterBytes <= reply.dropAfterBytes);
    if (stalled)
        return; // keep the connection open and send nothing more
    socket->flush();
    // Closes only after the bytes still waiting are written, so the client gets all bytes up to
    // the limit before the connection ends.
    socket->disconnectFromHost();
}

} // namespace sq::testing
