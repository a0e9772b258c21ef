/*
 * Builds the HTTP requests of the support service and turns their results into typed replies or
 * exceptions. JSON calls check their ids and token, describe themselves in a JsonCall and run as a
 * coroutine that first waits for the install id, then sends, then reads the reply object. File
 * addresses take the same path but end at the redirect instead of a body. Uploads bypass it: they
 * go through sendSlice with neither token nor install id, watched by a stall timer and stoppable
 * through SupportAbort. Calls under way share one state block, which also holds the install id
 * answer.
 */
#include "packages/app_support/support_api.h"

#include "packages/app_support/internal/support_json.h"
#include "packages/app_support/support_replies.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/shared_result.h"
#include "core/net/http_client.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

namespace sq {

using support_internal::formatFault;

namespace {

const QByteArray kJson = QByteArrayLiteral("application/json");

// What the JSON calls send: their route, the thread token when they have one, a body.
struct JsonCall
{
    HttpMethod method = HttpMethod::Get;
    QString path;
    QString query;
    std::optional<QString> token;
    std::optional<JsonObject> body;
    // fetch() raises this to kFetchCap, since a list of messages can outgrow the 64 KiB that
    // suffice for the other replies.
    qint64 cap = SupportApi::kReplyCap;
    bool keepRedirects = true;
};

// The path is appended to the base's own, because setPath replaces the whole path: "/sync" and
// "/v1/support/threads" give "/sync/v1/support/threads".
QUrl addressOf(const QUrl& base, const QString& path, const QString& query)
{
    QUrl url = base;
    url.setPath(base.path() + path);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// The token, install id and body are left out entirely when absent, so the service never sees an
// empty header standing for a missing value.
HttpRequest buildRequest(const QUrl& base, const JsonCall& call, const std::optional<QString>& installId)
{
    HttpRequest request;
    request.method = call.method;
    request.url = addressOf(base, call.path, call.query);
    request.header("content-type", kJson);
    if (call.token)
        request.header("x-support-token", call.token->toLatin1());
    if (installId)
        request.header("x-support-install", installId->toLatin1());
    if (call.body)
        request.body = JsonValue(*call.body).toJson();
    request.timeouts(SupportApi::kReplyStartMs, SupportApi::kReplyStartMs);
    request.cap(call.cap);
    if (call.keepRedirects)
        request.keepRedirects();
    return request;
}

// An answer came when the call ended with a status of the service's (or passed its cap).
bool isAnswer(const HttpResult& result)
{
    return result.ok() || result.error.startsWith(QStringLiteral("http-"));
}

// Code 0 tells callers that no status was received; the bare error name is the text when the
// result has no detail.
SupportApiException noAnswer(const HttpResult& result)
{
    return SupportApiException(0, result.detail.isEmpty() ? result.error : result.describe());
}

using support_replies::bodyObject;

// The fallback is used when "error" is not a string.
QString errorTextOr(const JsonObject& object, const QString& fallback)
{
    const std::optional<QString> error = object.value(u"error").toString();
    return error ? *error : fallback;
}

// The reply object of a JSON call, or its failure.
JsonObject replyOf(const HttpResult& result)
{
    // Checked ahead of isAnswer so that an oversized reply is reported as a format fault and not
    // as a missing answer.
    if (result.error == http_error::tooLarge)
        formatFault(QStringLiteral("the reply passed its size cap"));
    if (!isAnswer(result))
        throw noAnswer(result);
    // The body is read before the status is judged because an error reply carries its text in the
    // same object. A 404 with the error "gone" becomes SupportApiException(404, "gone"); without
    // that text it becomes "HTTP 404".
    JsonObject object = bodyObject(result.body);
    if (result.status >= 400)
        throw SupportApiException(result.status, errorTextOr(object, QStringLiteral("HTTP %1").arg(result.status)));
    return object;
}

// Throws, as requireToken does, so the public calls run both inside a try block and hand the
// exception to failed().
void requireId(const QString& id)
{
    if (!isSupportServiceId(id))
        formatFault(QStringLiteral("not a service id"));
}

void requireToken(const QString& token)
{
    if (!isSupportToken(token))
        formatFault(QStringLiteral("not a thread token"));
}

// Wraps an exception in a future that is already finished, so a caller handles a refused argument
// the same way as a failure from the network.
template <class T>
QFuture<T> failed(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

QFuture<HttpResult> sendOn(HttpClient& http, const HttpRequest& request)
{
    return onUiThread(http.send(request).result());
}

// --- the upload PUT ------------------------------------------------------------------------

// The stall watchdog of one PUT: every block handed to the connection re-arms it; when it
// fires, the transfer is marked stalled and aborted. No other limit applies to uploads.
struct UploadWatch
{
    Clock* clock = nullptr;
    qint64 stallMs = 0;
    HttpCall call;
    TimerHandle timer;
    bool stalled = false;
    bool done = false;

    // Static and given the shared pointer because the timer needs a weak reference: the watch owns
    // the timer, and a callback owning the watch in turn would keep both alive.
    static void arm(const std::shared_ptr<UploadWatch>& watch)
    {
        // The previous timer goes first, so at most one runs per watch. With a limit of 180
        // seconds and a block handed over at second 170, the transfer now has until second 350.
        watch->timer.cancel();
        // A progress report that arrives after the result must not start a timer for a finished
        // transfer.
        if (watch->done)
            return;
        std::weak_ptr<UploadWatch> weak = watch;
        watch->timer = watch->clock->singleShot(watch->stallMs, nullptr, [weak] {
            if (const std::shared_ptr<UploadWatch> w = weak.lock()) {
                if (w->done)
                    return;
                // Set before the cancel, since cancelling may deliver the result, and the
                // continuation in sendSlice reads this flag to tell a stall from a user's abort.
                w->stalled = true;
                w->call.cancel();
            }
        });
    }
};

struct SliceResult
{
    HttpResult result;
    bool stalled = false;
};

// Sends the bytes from start up to, but not including, end as one PUT. The watch ties the parts
// together: progress re-arms its timer, the timer or the abort cancels its call, and the
// continuation retires it and reports whether it stalled.
QFuture<SliceResult> sendSlice(HttpClient& http, Clock& clock, qint64 stallMs, const QUrl& url, const QString& file,
                               qint64 start, qint64 end, const QString& type, bool withOffset,
                               std::function<void(qint64)> progress, const std::shared_ptr<SupportAbort>& abort)
{
    auto watch = std::make_shared<UploadWatch>();
    watch->clock = &clock;
    watch->stallMs = stallMs;
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = url;
    request.header("content-type", type.toLatin1());
    if (withOffset)
        request.header("x-upload-offset", QByteArray::number(start));
    // The third value is a length, not an end: start 100 and end 150 send 50 bytes from offset
    // 100.
    request.uploadFile = HttpUploadFile{file, start, end - start};
    // The watchdog is the only limit: a slow connection that keeps taking bytes is fine.
    request.startTimeoutMs = 0;
    request.stallTimeoutMs = 0;
    request.cap(SupportApi::kReplyCap);
    // The request's callback must not own the watch, because the watch holds the call made from
    // that request.
    std::weak_ptr<UploadWatch> weak = watch;
    // The watchdog is re-armed even when the caller wants no progress, as these reports are its
    // only sign of life.
    request.onUploadProgress = [weak, progress](qint64 sent, qint64) {
        if (const std::shared_ptr<UploadWatch> w = weak.lock())
            UploadWatch::arm(w);
        if (progress)
            progress(sent);
    };
    // The call is stored before the watchdog and the abort are hooked up, because both cancel
    // through it and onAbort may run its function at once.
    watch->call = http.send(std::move(request));
    // Armed once by hand, so that a connection that never takes a first block is also given up.
    UploadWatch::arm(watch);
    if (abort)
        abort->onAbort([weak] {
            if (const std::shared_ptr<UploadWatch> w = weak.lock())
                w->call.cancel();
        });
    // The continuation holds the only lasting strong reference to the watch; without it the weak
    // pointers would expire and neither a stall nor an abort could stop the transfer.
    return onUiThread(watch->call.result()).then([watch, abort](HttpResult result) {
        watch->done = true;
        watch->timer.cancel();
        // The same SupportAbort can serve several pieces in turn, so the finished call's stop is
        // removed here. The aborted flag itself stays as it is.
        if (abort)
            abort->clear();
        return SliceResult{std::move(result), watch->stalled};
    });
}

// A PUT that got no answer of the service's: stalled, aborted or failed on the way.
void throwIfNoAnswer(const SliceResult& slice)
{
    // Tested first because a stalled transfer was cancelled by the watchdog and would otherwise be
    // reported as an ordinary cancelled call.
    if (slice.stalled)
        throw SupportApiException(0, QStringLiteral("stalled"));
    if (!isAnswer(slice.result)) {
        if (slice.result.error == http_error::tooLarge)
            throw SupportApiException(0, QStringLiteral("upload reply too large"));
        throw noAnswer(slice.result);
    }
}

void requireUploadAddress(const QUrl& url)
{
    // An address we would never fetch is never written to; refused for good, not as a
    // missing answer that would be tried again and again.
    if (!url.isValid() || !isPermittedHttpUrl(url))
        throw SupportApiException(400, QStringLiteral("upload address refused"));
}

} // namespace

// The base is initialised before the members, so its message is built from the text before that
// text is moved into m_error.
SupportApiException::SupportApiException(int code, QString error)
    : Error(QStringLiteral("SupportApiException(%1, %2)").arg(code).arg(error))
    , m_code(code)
    , m_error(std::move(error))
{
}

void SupportAbort::abort()
{
    m_aborted = true;
    // The stop is taken out of the member before it runs. It therefore runs at most once, and a
    // clear() or second abort() reached from inside it cannot destroy the function being executed.
    if (auto stop = std::exchange(m_stop, nullptr))
        stop();
}

void SupportAbort::onAbort(std::function<void()> stop)
{
    // Covers an abort that came before the transfer registered its stop; the function is run now
    // and not kept.
    if (m_aborted) {
        if (stop)
            stop();
        return;
    }
    m_stop = std::move(stop);
}

// Coroutines hold this by shared pointer, so it outlives a SupportApi destroyed during a call. The
// HTTP client and clock are only borrowed and must outlive the calls themselves.
struct SupportApi::Shared
{
    HttpClient* http = nullptr;
    Clock* clock = nullptr;
    InstallIdProvider provider;
    std::shared_ptr<SharedResult<std::optional<QString>>> pending;
};

namespace {

// The install id header of one call: the provider is asked once per run and its answer shared;
// a failed answer is dropped, so a later call asks again, and this call goes without it.
CoFuture<std::optional<QString>> installIdOf(std::shared_ptr<SupportApi::Shared> shared)
{
    if (!shared->provider)
        co_return std::optional<QString>();
    if (!shared->pending) {
        try {
            // Stored before anything is awaited, so calls that start while the provider is still
            // working join the same answer instead of asking again.
            shared->pending = SharedResult<std::optional<QString>>::follow(shared->provider());
        } catch (...) {
            // A provider that throws straight away leaves pending empty, which lets the next call
            // try again.
            co_return std::optional<QString>();
        }
    }
    // A copy of its own keeps the answer alive over the wait, during which setInstallIdProvider or
    // another call may reset the shared one.
    std::shared_ptr<SharedResult<std::optional<QString>>> pending = shared->pending;
    bool failedAnswer = false;
    std::optional<QString> id;
    try {
        id = co_await pending->future();
    } catch (...) {
        failedAnswer = true;
    }
    if (failedAnswer) {
        // Drops only the answer this call waited for. If two calls share a failed answer, the
        // first resets it; by the time the second resumes, a newer request may be stored there and
        // must survive.
        if (shared->pending == pending)
            shared->pending.reset();
        co_return std::optional<QString>();
    }
    co_return id;
}

// The call's description comes behind a pointer: gcc 12 destroys a by-value parameter that
// holds optionals once too often.
CoFuture<JsonObject> jsonCallBody(std::shared_ptr<SupportApi::Shared> shared, QUrl base, std::shared_ptr<const JsonCall> call)
{
    // Waiting here means the request is built and sent only once the install id is known or given
    // up.
    const std::optional<QString> installId = co_await installIdOf(shared);
    const HttpRequest request = buildRequest(base, *call, installId);
    const HttpResult result = co_await sendOn(*shared->http, request);
    co_return replyOf(result);
}

// Succeeds only on a redirect with a permitted address, which it returns without following. The
// body is never parsed.
CoFuture<QUrl> fileUrlCallBody(std::shared_ptr<SupportApi::Shared> shared, QUrl base, std::shared_ptr<const JsonCall> call)
{
    const std::optional<QString> installId = co_await installIdOf(shared);
    const HttpRequest request = buildRequest(base, *call, installId);
    const HttpResult result = co_await sendOn(*shared->http, request);
    // An oversized reply may pass, unlike in replyOf, because only the status and the location
    // header matter here.
    if (!isAnswer(result) && result.error != http_error::tooLarge)
        throw noAnswer(result);
    if (result.status >= 300 && result.status <= 399) {
        const QByteArray location = result.header("location");
        if (!location.isEmpty()) {
            const QUrl url = request.url.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
            // A file: or custom address would open something of this machine's.
            if (url.isValid() && isPermittedHttpUrl(url))
                co_return url;
        }
    }
    // Ends every other answer, a 200 as well as a 404, and also a redirect whose location is empty
    // or not permitted.
    throw SupportApiException(result.status, QStringLiteral("no file"));
}

// The arguments are copied before the coroutine starts, as the caller's references may be gone
// when it resumes.
QFuture<JsonObject> jsonCall(const std::shared_ptr<SupportApi::Shared>& shared, const QUrl& base, const JsonCall& call)
{
    return jsonCallBody(shared, base, std::make_shared<const JsonCall>(call));
}

QFuture<QUrl> fileUrlCall(const std::shared_ptr<SupportApi::Shared>& shared, const QUrl& base, const JsonCall& call)
{
    return fileUrlCallBody(shared, base, std::make_shared<const JsonCall>(call));
}

} // namespace

SupportApi::SupportApi(HttpClient& http, const QUrl& origin, Clock& clock)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->http = &http;
    m_shared->clock = &clock;
    m_base = baseFor(origin);
}

QUrl SupportApi::baseFor(const QUrl& origin)
{
    QString path = origin.path() + QStringLiteral("/sync");
    path.replace(QRegularExpression(QStringLiteral("/{2,}")), QStringLiteral("/"));
    path.replace(QRegularExpression(QStringLiteral("/+$")), QString());
    QUrl base = origin;
    base.setPath(path);
    return base;
}

SupportApi::~SupportApi() = default;

void SupportApi::setInstallIdProvider(InstallIdProvider provider)
{
    m_shared->provider = std::move(provider);
    // An answer of the former provider must not be used for the new one. Calls already waiting
    // hold their own copy and finish with the old answer.
    m_shared->pending.reset();
}

bool SupportApi::hasInstallIdProvider() const
{
    return bool(m_shared->provider);
}

QFuture<SupportThreadOpened> SupportApi::open(const JsonObject& meta)
{
    // The only JSON call without a token, since the thread it would belong to is created by this
    // request.
    JsonCall call;
    call.method = HttpMethod::Post;
    call.path = QStringLiteral("/v1/support/threads");
    call.body = JsonObject{{QStringLiteral("app"), QStringLiteral("quran")}, {QStringLiteral("meta"), meta}};
    return jsonCall(m_shared, m_base, call).then(&support_replies::readOpened);
}

QFuture<SupportFetchResult> SupportApi::fetch(const QString& thread, const QString& token, qint64 after)
{
    // The id becomes part of the path and the token a header, so both are checked before a request
    // is built.
    try {
        requireId(thread);
        requireToken(token);
    } catch (...) {
        return failed<SupportFetchResult>(std::current_exception());
    }
    JsonCall call;
    call.path = QStringLiteral("/v1/support/threads/") + thread;
    call.query = QStringLiteral("after=%1").arg(after);
    call.token = token;
    call.cap = kFetchCap;
    return jsonCall(m_shared, m_base, call).then(&support_replies::readFetched);
}

QFuture<void> SupportApi::markRead(const QString& thread, const QString& token, qint64 seq)
{
    try {
        requireId(thread);
        requireToken(token);
    } catch (...) {
        return failed<void>(std::current_exception());
    }
    JsonCall call;
    call.method = HttpMethod::Post;
    call.path = QStringLiteral("/v1/support/threads/%1/read").arg(thread);
    call.token = token;
    call.body = JsonObject{{QStringLiteral("seq"), seq}};
    // The reply's content is dropped, but replyOf has already examined it, so a refused or
    // malformed reply still fails the future.
    return jsonCall(m_shared, m_base, call).then([](const JsonObject&) {});
}

QFuture<SupportMessage> SupportApi::post(const QString& thread, const QString& token, const QStringList& attachments,
                                         const QString& clientId, const JsonObject& meta, const QString& text)
{
    try {
        requireId(thread);
        requireToken(token);
        // One bad attachment id refuses the whole message before anything is sent.
        for (const QString& id : attachments)
            requireId(id);
    } catch (...) {
        return failed<SupportMessage>(std::current_exception());
    }
    JsonArray ids;
    for (const QString& id : attachments)
        ids.append(id);
    JsonCall call;
    call.method = HttpMethod::Post;
    call.path = QStringLiteral("/v1/support/threads/%1/messages").arg(thread);
    call.token = token;
    call.body = JsonObject{{QStringLiteral("clientId"), clientId},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("attachments"), std::move(ids)},
                           {QStringLiteral("meta"), meta}};
    return jsonCall(m_shared, m_base, call).then(&support_replies::readPosted);
}

QFuture<SupportReservation> SupportApi::reserveUpload(const QString& thread, const QString& token, SupportFileKind kind,
                                                      const QString& name, qint64 size, const QString& type)
{
    try {
        requireId(thread);
        requireToken(token);
    } catch (...) {
        return failed<SupportReservation>(std::current_exception());
    }
    JsonCall call;
    call.method = HttpMethod::Post;
    call.path = QStringLiteral("/v1/support/threads/%1/uploads").arg(thread);
    call.token = token;
    call.body = JsonObject{{QStringLiteral("name"), name},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("size"), size},
                           {QStringLiteral("kind"), supportFileKindName(kind)}};
    return jsonCall(m_shared, m_base, call).then(&support_replies::readReservation);
}

QFuture<SupportUploadStatus> SupportApi::uploadStatus(const QString& thread, const QString& token, const QString& id)
{
    try {
        requireId(thread);
        requireToken(token);
        requireId(id);
    } catch (...) {
        return failed<SupportUploadStatus>(std::current_exception());
    }
    JsonCall call;
    // Both values are substituted in a single arg call, so a percent sign in the first could not
    // be taken for a placeholder of the second.
    call.path = QStringLiteral("/v1/support/threads/%1/uploads/%2").arg(thread, id);
    call.token = token;
    return jsonCall(m_shared, m_base, call).then(&support_replies::readUploadStatus);
}

QFuture<void> SupportApi::registerPush(const QString& thread, const QString& token, const QString& platform,
                                       const QString& pushToken, bool sandbox)
{
    try {
        requireId(thread);
        requireToken(token);
    } catch (...) {
        return failed<void>(std::current_exception());
    }
    JsonCall call;
    call.method = HttpMethod::Post;
    call.path = QStringLiteral("/v1/support/threads/%1/push").arg(thread);
    call.token = token;
    call.body = JsonObject{{QStringLiteral("platform"), platform},
                           {QStringLiteral("token"), pushToken},
                           {QStringLiteral("sandbox"), sandbox}};
    return jsonCall(m_shared, m_base, call).then([](const JsonObject&) {});
}

QFuture<QUrl> SupportApi::fileUrl(const QString& thread, const QString& token, const QString& id, bool poster)
{
    try {
        requireId(thread);
        requireToken(token);
        requireId(id);
    } catch (...) {
        return failed<QUrl>(std::current_exception());
    }
    JsonCall call;
    call.path = QStringLiteral("/v1/support/threads/%1/files/%2").arg(thread, id);
    // The still picture lives one segment below the file, as in "/files/ID/poster".
    if (poster)
        call.path += QStringLiteral("/poster");
    call.token = token;
    return fileUrlCall(m_shared, m_base, call);
}

QFuture<void> SupportApi::upload(const QUrl& url, const QString& file, const QString& type,
                                 std::function<void(double)> progress, std::shared_ptr<SupportAbort> abort)
{
    try {
        requireUploadAddress(url);
        // A transfer aborted before it began fails here with code 0, and no connection is opened.
        if (abort && abort->isAborted())
            throw SupportApiException(0, QStringLiteral("cancelled"));
    } catch (...) {
        return failed<void>(std::current_exception());
    }
    const qint64 length = QFileInfo(file).size();
    std::function<void(qint64)> bytes;
    if (progress) {
        bytes = [progress, length](qint64 sent) {
            // Guards the division for an empty file, whose single report comes from the
            // continuation below.
            if (length > 0)
                progress(double(qMin(sent, length)) / double(length));
        };
    }
    return sendSlice(*m_shared->http, *m_shared->clock, m_uploadStallMs, url, file, 0, length, type, false, bytes, abort)
        .then([progress, length](const SliceResult& slice) {
            throwIfNoAnswer(slice);
            // Redirects count as refusals too, since anything from 300 up fails.
            if (slice.result.status > 299)
                throw SupportApiException(slice.result.status, QStringLiteral("upload refused"));
            // Placed after the checks, so an empty file reports completion only when the service
            // accepted it.
            if (length == 0 && progress)
                progress(1.0);
        });
}

QFuture<SupportPieceResult> SupportApi::putPiece(const QUrl& url, const QString& file, qint64 length, qint64 start,
                                                 Progress progress, const QString& type,
                                                 std::shared_ptr<SupportAbort> abort)
{
    try {
        requireUploadAddress(url);
        if (abort && abort->isAborted())
            throw SupportApiException(0, QStringLiteral("cancelled"));
    } catch (...) {
        return failed<SupportPieceResult>(std::current_exception());
    }
    // With start 100 and length 50 the end is 150; sendSlice sends "x-upload-offset: 100", and
    // readPiece is given 150 to judge the reply against.
    const qint64 end = start + length;
    return sendSlice(*m_shared->http, *m_shared->clock, m_uploadStallMs, url, file, start, end, type, true, progress, abort)
        .then([end](const SliceResult& slice) {
            throwIfNoAnswer(slice);
            // Every answered status goes to readPiece, errors included, whereas upload() judges
            // the status itself.
            return support_replies::readPiece(slice.result.status, slice.result.body, end);
        });
}

} // namespace sq
