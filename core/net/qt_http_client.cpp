/*
 * Lets a caller send HTTP requests from its own thread while a worker does the network work on
 * another. send stores the callbacks in m_pending under a new id and posts the rest of the request
 * to the worker, which is created on first need. Events come back as queued calls to the deliver
 * methods, which find the call by its id; deliverResult removes the entry and finishes the call's
 * state. m_pending is used without a lock, so send and cancelAll belong on the client's thread.
 */
#include "core/net/qt_http_client.h"

#include "core/net/internal/http_call_state.h"
#include "core/net/internal/network_worker.h"

#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"

#include <QtCore/QThread>

#include <exception>

namespace sq {

// Shared, so a deliver method keeps it alive while its callback runs, even if the entry leaves
// m_pending meanwhile.
struct QtHttpClient::PendingCall
{
    std::shared_ptr<HttpCall::State> state;
    std::function<void(const QByteArray&)> onChunk;
    std::function<void(qint64, std::optional<qint64>)> onProgress;
    std::function<void(qint64, qint64)> onUploadProgress;
};

namespace {

// A caller's callback must not break the client's event delivery.
template<typename Fn>
bool runCallback(const char* what, Fn&& fn)
{
    // False tells the deliver method to cancel the call, so a callback that threw is not run
    // again.
    try {
        fn();
        return true;
    } catch (const std::exception& error) {
        debugLog(u"[Http] ", QLatin1StringView(what) + QStringLiteral(" callback failed: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        debugLog(u"[Http] ", QLatin1StringView(what) + QStringLiteral(" callback failed"));
    }
    return false;
}

} // namespace

QtHttpClient::QtHttpClient(QObject* parent)
    : QObject(parent)
{
}

QtHttpClient::~QtHttpClient()
{
    if (m_thread) {
        QPointer<net_internal::NetworkWorker> worker(m_worker);
        // Blocks until the transfers are aborted on their own thread, so the client must not be
        // destroyed from the network thread, which would wait for itself.
        QMetaObject::invokeMethod(m_worker, [worker] {
            if (worker)
                worker->cancelAll();
        }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
    }
    // Their answers were posted to this object and are dropped with it.
    const auto pending = m_pending;
    m_pending.clear();
    for (const auto& call : pending) {
        HttpResult result;
        result.error = http_error::cancelled;
        result.detail = QStringLiteral("the client was closed");
        call->state->finish(std::move(result));
    }
}

net_internal::NetworkWorker* QtHttpClient::worker()
{
    if (!m_thread) {
        m_thread = new QThread();
        m_thread->setObjectName(QStringLiteral("http client"));
        // The worker has no parent, since moveToThread refuses an object that has one; the
        // thread's finished signal deletes it instead.
        m_worker = new net_internal::NetworkWorker(QPointer<QtHttpClient>(this));
        m_worker->moveToThread(m_thread);
        connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread->start();
    }
    return m_worker;
}

HttpCall QtHttpClient::send(HttpRequest request)
{
    auto state = std::make_shared<HttpCall::State>();
    HttpCall call(state);

    const bool permitted = isPermittedHttpUrl(request.url);
    if (!permitted || (isTestMode() && !isLoopbackHttpUrl(request.url))) {
        HttpResult result;
        result.error = permitted ? http_error::offline : http_error::blocked;
        result.detail = (permitted ? QStringLiteral("test mode: no address outside this machine: ")
                                   : QStringLiteral("not an https address: "))
                        + request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        result.url = request.url;
        // Answered later like every other call, so callers see one order of events.
        QMetaObject::invokeMethod(this, [state, result = std::move(result)]() mutable {
            state->finish(std::move(result));
        }, Qt::QueuedConnection);
        return call;
    }

    const quint64 id = m_nextId++;
    auto pending = std::make_shared<PendingCall>();
    pending->state = state;
    // The callbacks stay here and the worker gets only flags for them, so they run on the client's
    // thread and not on the network thread.
    pending->onChunk = std::move(request.onChunk);
    pending->onProgress = std::move(request.onProgress);
    pending->onUploadProgress = std::move(request.onUploadProgress);
    request.onChunk = nullptr;
    request.onProgress = nullptr;
    request.onUploadProgress = nullptr;
    m_pending.insert(id, pending);

    QPointer<QtHttpClient> self(this);
    // The hook holds a QPointer, so a cancel after the client is gone does nothing.
    state->setCancelHook([self, id] {
        if (self)
            self->cancelCall(id);
    });

    QPointer<net_internal::NetworkWorker> target(worker());
    const bool chunks = bool(pending->onChunk);
    const bool progress = bool(pending->onProgress);
    const bool upload = bool(pending->onUploadProgress);
    QMetaObject::invokeMethod(m_worker, [target, id, request = std::move(request), chunks, progress, upload]() mutable {
        if (target)
            target->start(id, std::move(request), chunks, progress, upload);
    }, Qt::QueuedConnection);
    return call;
}

void QtHttpClient::cancelAll()
{
    const auto pending = m_pending;
    for (const auto& call : pending)
        call->state->requestCancel();
}

// Only posts the request to stop; the entry stays in m_pending until the worker's result arrives
// through deliverResult.
void QtHttpClient::cancelCall(quint64 id)
{
    if (!m_worker)
        return;
    QPointer<net_internal::NetworkWorker> target(m_worker);
    QMetaObject::invokeMethod(m_worker, [target, id] {
        if (target)
            target->cancel(id);
    }, Qt::QueuedConnection);
}

void QtHttpClient::deliverChunk(quint64 id, const QByteArray& chunk)
{
    const auto call = m_pending.value(id);
    // Chunks already queued when the caller cancels are dropped here.
    if (!call || call->state->isCancelRequested() || !call->onChunk)
        return;
    if (!runCallback("chunk", [&] { call->onChunk(chunk); }))
        call->state->requestCancel();
}

void QtHttpClient::deliverProgress(quint64 id, qint64 received, std::optional<qint64> total)
{
    const auto call = m_pending.value(id);
    if (!call || call->state->isCancelRequested() || !call->onProgress)
        return;
    if (!runCallback("progress", [&] { call->onProgress(received, total); }))
        call->state->requestCancel();
}

void QtHttpClient::deliverUploadProgress(quint64 id, qint64 sent, qint64 total)
{
    const auto call = m_pending.value(id);
    if (!call || call->state->isCancelRequested() || !call->onUploadProgress)
        return;
    if (!runCallback("upload progress", [&] { call->onUploadProgress(sent, total); }))
        call->state->requestCancel();
}

void QtHttpClient::deliverResult(quint64 id, HttpResult result)
{
    // Unlike the other events, the result is passed on after a cancel too, so a cancelled call
    // still ends.
    const auto call = m_pending.take(id);
    if (call)
        call->state->finish(std::move(result));
}

} // namespace sq

namespace sq {

std::function<HttpClient&()> lazyQtHttpClient()
{
    // Copies of the returned function share this holder and so one client, which is built on the
    // first call and belongs to the thread that makes it.
    auto client = std::make_shared<std::unique_ptr<QtHttpClient>>();
    return [client]() -> HttpClient& {
        if (!*client)
            *client = std::make_unique<QtHttpClient>();
        return **client;
    };
}

} // namespace sq
