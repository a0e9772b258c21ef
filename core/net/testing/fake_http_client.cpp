/*
 * Plays scripted answers to requests on one event loop, without a socket. send() records the
 * request, copies its reply into a call and queues a zero timer; answer() then runs from that
 * timer, or from release() for a held call, and produces the whole result in one pass: status,
 * cap, file or chunks, progress, end. m_calls keeps a call from send() until answer() takes it
 * out, which is how release(), cancelAll() and the destructor find the open ones. Script a reply
 * before sending, as a later setReply() does not change a call already made.
 */
#include "core/net/testing/fake_http_client.h"

#include "core/folders/atomic_file.h"
#include "core/net/internal/http_call_state.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

namespace sq::testing {

namespace {

// Applies to a memory sink whose request sets no maxBytes. A body of exactly this size still
// passes, as the check is a strict "greater than".
constexpr qint64 kDefaultMemoryCap = 32 * 1024 * 1024;

// Storing, lookup and counting all go through this key, so a request for "catalog.json?d=20000"
// finds the reply set for "catalog.json".
QString keyOf(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

} // namespace

FakeHttpReply FakeHttpReply::ok(QByteArray body)
{
    FakeHttpReply reply;
    reply.body = std::move(body);
    return reply;
}

FakeHttpReply FakeHttpReply::failure(QString error, QString detail)
{
    FakeHttpReply reply;
    // A status outside 200-299 sends answer() down its early branch, so a failure made here opens
    // no file and asks no beforeBody hook.
    reply.status = 0;
    reply.error = std::move(error);
    reply.detail = std::move(detail);
    return reply;
}

FakeHttpReply FakeHttpReply::withStatus(int status, QByteArray body)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The state is shared with the HttpCall given to the caller, so it can outlive this client.
struct FakeHttpClient::Call
{
    std::shared_ptr<HttpCall::State> state;
    HttpRequest request;
    FakeHttpReply reply;
    bool held = false;
};

FakeHttpClient::FakeHttpClient(QObject* parent)
    : QObject(parent)
{
}

FakeHttpClient::~FakeHttpClient()
{
    // This only asks for cancellation: the hook leaves the answer to a timer bound to this object,
    // which will not fire once it is gone. The loop below therefore ends the remaining calls
    // directly.
    cancelAll();
    for (const auto& call : m_calls) {
        HttpResult result;
        result.error = http_error::cancelled;
        call->state->finish(std::move(result));
    }
}

void FakeHttpClient::setReply(const QUrl& url, const FakeHttpReply& reply)
{
    m_replies.insert(keyOf(url), reply);
}

void FakeHttpClient::enqueue(const FakeHttpReply& reply)
{
    m_queue.append(reply);
}

int FakeHttpClient::requestCount(const QUrl& url) const
{
    const QString key = keyOf(url);
    int count = 0;
    for (const HttpRequest& request : m_requests)
        count += keyOf(request.url) == key ? 1 : 0;
    return count;
}

int FakeHttpClient::heldCount() const
{
    int count = 0;
    for (const auto& call : m_calls)
        count += call->held ? 1 : 0;
    return count;
}

// An address's own reply wins and can be used again and again; a queued one is used up.
FakeHttpReply FakeHttpClient::replyFor(const HttpRequest& request)
{
    const auto it = m_replies.constFind(keyOf(request.url));
    if (it != m_replies.constEnd())
        return *it;
    if (!m_queue.isEmpty())
        return m_queue.takeFirst();
    return FakeHttpReply::failure(http_error::offline, QStringLiteral("no scripted reply for ") + keyOf(request.url));
}

HttpCall FakeHttpClient::send(HttpRequest request)
{
    m_requests.append(request);
    auto call = std::make_shared<Call>();
    call->state = std::make_shared<HttpCall::State>();
    call->request = std::move(request);
    // A blocked address never reaches replyFor(), so it takes nothing from the queue.
    if (isPermittedHttpUrl(call->request.url)) {
        call->reply = replyFor(call->request);
    } else {
        call->reply = FakeHttpReply::failure(http_error::blocked, QStringLiteral("not an https address"));
    }
    call->held = call->reply.hold;
    m_calls.append(call);

    QPointer<FakeHttpClient> self(this);
    // The state stores the hook and the call owns the state, so a strong pointer here would be a
    // cycle that frees neither.
    std::weak_ptr<Call> weak = call;
    call->state->setCancelHook([self, weak] {
        const auto call = weak.lock();
        if (!self || !call)
            return;
        // Answered later, like the real client, which ends the call on its own thread.
        call->held = false;
        QTimer::singleShot(0, self, [self, call] {
            if (self)
                self->answer(call);
        });
    });
    // A held call gets no timer and waits for release(), a cancel or the destructor.
    if (!call->held) {
        QTimer::singleShot(0, this, [self, call] {
            if (self)
                self->answer(call);
        });
    }
    return HttpCall(call->state);
}

void FakeHttpClient::cancelAll()
{
    const auto calls = m_calls;
    for (const auto& call : calls)
        call->state->requestCancel();
}

void FakeHttpClient::release()
{
    // A copy, because answer() removes calls from m_calls during the loop.
    const auto calls = m_calls;
    for (const auto& call : calls) {
        if (call->held) {
            call->held = false;
            answer(call);
        }
    }
}

void FakeHttpClient::answer(const std::shared_ptr<Call>& call)
{
    m_calls.removeAll(call);
    // A cancelled call that was not held has two timers, one from send() and one from the hook;
    // the second ends here.
    if (call->state->isFinished())
        return;
    const HttpRequest& request = call->request;
    const FakeHttpReply& reply = call->reply;

    HttpResult result;
    result.url = request.url;
    if (call->state->isCancelRequested()) {
        result.error = http_error::cancelled;
        call->state->finish(std::move(result));
        return;
    }
    result.status = reply.status;
    result.headers = reply.headers;

    const bool resource = reply.status >= 200 && reply.status < 300;
    if (!resource) {
        result.body = reply.body;
        // The scripted error comes first, then the code for a status of 400 or more. A 302 without
        // an error ends with none.
        result.error = !reply.error.isEmpty() ? reply.error
                       : reply.status >= 400  ? httpStatusError(reply.status)
                                              : QString();
        result.detail = reply.detail;
        const QString refusedPart = request.partPath.isEmpty() ? request.filePath + QStringLiteral(".part") : request.partPath;
        if (request.sink == HttpSink::File && QFileInfo::exists(refusedPart))
            result.filePath = refusedPart;
        call->state->finish(std::move(result));
        return;
    }

    // The file sink continues its ".part" when the script answers 206 to a resumable request.
    const QString partPath = request.partPath.isEmpty() ? request.filePath + QStringLiteral(".part") : request.partPath;
    // With 5 bytes in the ".part" and a 5-byte 206, resumedFrom is 5 and total 10. If one
    // condition fails, the file is rewritten from the start.
    const bool resumed = request.sink == HttpSink::File && reply.status == 206 && request.resume
                         && !request.range && QFileInfo(partPath).size() > 0;
    result.resumedFrom = resumed ? QFileInfo(partPath).size() : 0;
    result.total = result.resumedFrom + reply.body.size();
    const qint64 cap = request.maxBytes ? *request.maxBytes
                       : request.sink == HttpSink::Memory ? kDefaultMemoryCap
                                                          : -1;
    // Bytes already on disk count too: 600 there and 500 more exceed a cap of 1000. Checked before
    // the file is opened, so the ".part" stays as it was.
    if (cap >= 0 && result.resumedFrom + reply.body.size() > cap) {
        result.error = http_error::tooLarge;
        call->state->finish(std::move(result));
        return;
    }

    // Must come before open(), which may truncate: a fault leaves the ".part" untouched.
    if (request.sink == HttpSink::File && request.beforeBody) {
        if (const std::optional<HttpFileFault> fault = request.beforeBody(result)) {
            result.error = http_error::storage;
            result.detail = fault->detail;
            result.osError = fault->osError;
            call->state->finish(std::move(result));
            return;
        }
    }
    QFile part(partPath);
    if (request.sink == HttpSink::File) {
        QDir().mkpath(QFileInfo(partPath).absolutePath());
        if (!part.open(QIODevice::WriteOnly | (resumed ? QIODevice::Append : QIODevice::Truncate))) {
            result.error = http_error::storage;
            result.detail = part.errorString();
            call->state->finish(std::move(result));
            return;
        }
    }
    if (request.onProgress)
        request.onProgress(result.resumedFrom, result.total);

    // With chunkBytes 3, "abcdefgh" goes out as "abc", "def", "gh".
    const qint64 piece = reply.chunkBytes > 0 ? reply.chunkBytes : qMax<qint64>(1, reply.body.size());
    for (qint64 at = 0; at < reply.body.size(); at += piece) {
        if (call->state->isCancelRequested())
            break;
        const QByteArray chunk = reply.body.mid(at, piece);
        result.received += chunk.size();
        switch (request.sink) {
        case HttpSink::Memory: result.body += chunk; break;
        case HttpSink::File: part.write(chunk); break;
        case HttpSink::Chunks:
            if (request.onChunk)
                request.onChunk(chunk);
            break;
        }
        // Asked again because onChunk may just have cancelled the call.
        if (request.onProgress && !call->state->isCancelRequested())
            request.onProgress(result.resumedFrom + result.received, result.total);
    }
    // Flushes the last bytes before replaceFile() moves the file.
    part.close();

    // A cancel wins over a scripted error.
    if (call->state->isCancelRequested()) {
        result.error = http_error::cancelled;
    } else if (!reply.error.isEmpty()) {
        result.error = reply.error;
        result.detail = reply.detail;
    }
    if (request.sink == HttpSink::File) {
        result.filePath = partPath;
        QString error;
        // After an error, or without finalize, the ".part" stays and is the path reported.
        if (result.ok() && request.finalize) {
            if (replaceFile(partPath, request.filePath, &error)) {
                result.filePath = request.filePath;
            } else {
                result.error = http_error::storage;
                result.detail = error;
            }
        }
    }
    call->state->finish(std::move(result));
}

} // namespace sq::testing
