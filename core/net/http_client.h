#pragma once

// The HTTP client every room that talks to a server takes in its constructor. One call is one
// request and its answer; the outcome is a typed result with a short English code, never an
// exception. Bodies go to memory (capped), to a file (through a ".part" file, resumable by
// Range) or to a callback in chunks. Only https addresses are sent, and plain http to the
// loopback host (for tests); anything else is "blocked" without touching the network.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QLatin1StringView>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// The codes of HttpResult::error. A failed status is "http-" and its number ("http-404").
namespace http_error {
inline constexpr QLatin1StringView offline{"offline"};     // no connection, or none answered
inline constexpr QLatin1StringView timeout{"timeout"};     // no answer in time, or past the deadline
inline constexpr QLatin1StringView stalled{"stalled"};     // the body (or upload) stopped flowing
inline constexpr QLatin1StringView dropped{"dropped"};     // the connection broke mid-answer
inline constexpr QLatin1StringView tooLarge{"too-large"};  // the body passed its size cap
inline constexpr QLatin1StringView blocked{"blocked"};     // an address (or redirect) we never send to
inline constexpr QLatin1StringView redirects{"redirects"}; // more redirects than allowed
inline constexpr QLatin1StringView tls{"tls"};             // the secure connection failed
inline constexpr QLatin1StringView badRange{"bad-range"};  // a 206 answer for another range
inline constexpr QLatin1StringView storage{"storage"};     // the file could not be read or written
inline constexpr QLatin1StringView cancelled{"cancelled"}; // HttpCall::cancel or cancelAll
} // namespace http_error

// "http-404" and the like.
QString httpStatusError(int status);

enum class HttpMethod { Get, Head, Post, Put };

// Where the redirects of an answer lead: followed (only to permitted addresses, at most
// `maxRedirects`), or kept, so the 3xx answer itself is the result.
enum class HttpRedirects { Follow, Keep };

enum class HttpSink { Memory, File, Chunks };

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// Inclusive byte range; `last` unset means to the end.
struct HttpByteRange
{
    qint64 first = 0;
    std::optional<qint64> last;
};

// The request body read from a slice of a file instead of memory, streamed as the
// connection takes it. `length` -1 means to the end of the file.
struct HttpUploadFile
{
    QString path;
    qint64 offset = 0;
    qint64 length = -1;
};

struct HttpResult;

// A file the call could not write: what failed, and the operating system's error code (errno,
// or GetLastError on Windows; 0 when unknown).
struct HttpFileFault
{
    QString detail;
    int osError = 0;
};

struct HttpRequest
{
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    HttpHeaders headers;
    std::optional<HttpByteRange> range;
    QByteArray body;
    std::optional<HttpUploadFile> uploadFile; // instead of `body`

    HttpRedirects redirects = HttpRedirects::Follow;
    int maxRedirects = 5;

    // Time until the answer's status and headers (an upload in progress does not count); 0
    // means none.
    int startTimeoutMs = 20000;
    // Longest silence while the body arrives or an upload is sent; 0 means none.
    int stallTimeoutMs = 30000;
    // Time for the whole call; 0 means none.
    int deadlineMs = 0;
    // Cap on the body, bytes already in a resumed ".part" included. Unset: 32 MiB for a body
    // in memory, none for files and chunks.
    std::optional<qint64> maxBytes;

    HttpSink sink = HttpSink::Memory;
    // File sink: the body is written to `filePath` + ".part" and renamed to `filePath` once
    // complete (unless `finalize` is off; then the caller checks and renames the ".part").
    // With `resume`, an existing ".part" is continued with a Range request; an answer of 200
    // instead of 206 rewrites it from the start. Resume applies only when `range` is unset.
    QString filePath;
    bool resume = true;
    bool finalize = true;
    // File sink: the partial file, when it is not `filePath` + ".part".
    QString partPath;
    // File sink: sent as "If-Range" with the Range of a resumed ".part" (an ETag or a
    // Last-Modified value), so that a changed resource comes back whole with 200.
    QByteArray ifRange;
    // File sink: called on the client's network thread once the final answer's headers are in
    // and before its first body byte reaches the ".part" (status 200-299 only; `head` has the
    // status, headers, total and resumedFrom). A fault it returns ends the call as "storage".
    std::function<std::optional<HttpFileFault>(const HttpResult& head)> beforeBody;

    // Called on the client's thread. No callback runs after the call was cancelled.
    std::function<void(const QByteArray& chunk)> onChunk;
    // Bytes of the body so far (resumed bytes included) and the full length when known; once
    // when the body begins, then after each piece.
    std::function<void(qint64 received, std::optional<qint64> total)> onProgress;
    std::function<void(qint64 sent, qint64 total)> onUploadProgress;

    static HttpRequest get(const QUrl& url);
    static HttpRequest head(const QUrl& url);
    static HttpRequest post(const QUrl& url, QByteArray body,
                            const QByteArray& contentType = "application/json");

    HttpRequest& header(const QByteArray& name, const QByteArray& value);
    HttpRequest& timeouts(int startMs, int stallMs, int deadline = 0);
    HttpRequest& cap(qint64 bytes);
    HttpRequest& keepRedirects();
    HttpRequest& toFile(const QString& path, bool resumeExisting = true);
    HttpRequest& inChunks(std::function<void(const QByteArray& chunk)> chunkHandler);
};

struct HttpResult
{
    // Empty on success, else one of http_error or "http-NNN".
    QString error;
    // What lay behind a failure, in English, for logs ("Connection refused", the file error).
    QString detail;
    // The answer's status; 0 when none came. A kept redirect (3xx) is a success.
    int status = 0;
    HttpHeaders headers;
    // The body of a memory sink; for a failed status of any sink, the first 64 KiB of the
    // error body (services explain their refusals there).
    QByteArray body;
    QUrl url; // after redirects
    qint64 received = 0;     // body bytes of this answer
    qint64 resumedFrom = 0;  // file sink: bytes kept from the ".part" the answer continued
    std::optional<qint64> total; // the full length of the resource, when the answer told it
    // File sink: where the bytes are; the target when finalised, else the ".part".
    QString filePath;
    // A "storage" failure: the operating system's error code (28 and 112 mean a full disk),
    // 0 when unknown.
    int osError = 0;

    bool ok() const { return error.isEmpty(); }
    // First value of a response header, the name compared case-insensitively.
    QByteArray header(QByteArrayView name) const;
    // "offline (Connection refused)", for log lines.
    QString describe() const;
};

// The handle of one call. Copies share the call.
class HttpCall
{
public:
    struct State;

    HttpCall() = default;
    explicit HttpCall(std::shared_ptr<State> state);

    // Finishes on the client's thread, always with a result (a failure is a result too).
    QFuture<HttpResult> result() const;
    bool isFinished() const;
    // Stops the call; it finishes with "cancelled" unless it had already finished. A file
    // sink's ".part" stays for a later resume.
    void cancel() const;

private:
    std::shared_ptr<State> m_state;
};

class HttpClient
{
public:
    virtual ~HttpClient();

    virtual HttpCall send(HttpRequest request) = 0;
    // Cancels every call in flight (the client's "close").
    virtual void cancelAll() = 0;

    HttpCall get(const QUrl& url) { return send(HttpRequest::get(url)); }
};

// An http or https address of this machine (localhost or a loopback address). Under the test
// runner the client sends to no other address: such a call ends as "offline" at once, so no
// test depends on the network of the machine it runs on.
bool isLoopbackHttpUrl(const QUrl& url);

// https anywhere; http only to the loopback host (127.0.0.0/8, ::1, "localhost").
bool isPermittedHttpUrl(const QUrl& url);

} // namespace sq
