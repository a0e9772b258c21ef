#pragma once

#include "core/async/run_in_worker.h"
#include "core/async/worker_thread.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QVariant>

#include <functional>
#include <memory>
#include <mutex>

namespace sq {

// What a worker body uses to send messages (progress, partial results) to the thread that
// set the receiver. Messages arrive in the order they were posted.
class WorkerOutbox
{
public:
    explicit WorkerOutbox(std::function<void(const QVariant&)> send)
        : m_send(std::move(send))
    {
    }
    void post(const QVariant& message) const
    {
        if (m_send)
            m_send(message);
    }

private:
    std::function<void(const QVariant&)> m_send;
};

namespace detail {

// Lives on the thread that made the worker; forwards outbox messages to the receiver while
// its context object is alive.
class WorkerMailbox : public QObject
{
public:
    void setReceiver(QObject* context, std::function<void(const QVariant&)> receiver);
    // Any thread.
    void deliver(const QVariant& message);

private:
    std::mutex m_mutex;
    QPointer<QObject> m_context;
    std::function<void(const QVariant&)> m_receiver;
};

} // namespace detail

// A long-lived worker with a request queue: send() queues a request, the handler answers it
// on the worker's own thread, and the reply comes back as a future. Requests are answered one
// at a time, in order. The handler is built on the worker thread by makeHandler, so whatever
// it captures is the worker's own memory (rebuilt when an idle worker retires and restarts).
// A handler that throws replies with a WorkerError "<label>: <text>"; requests still queued
// when the worker stops fail with "<label>: worker stopped". Stops (and joins) when destroyed.
template <class Request, class Reply>
class MessageWorker
{
public:
    using Handler = std::function<Reply(const Request&, const WorkerOutbox&)>;

    MessageWorker(const QString& label, std::function<Handler()> makeHandler,
                  WorkerOptions options = {})
        : m_mailbox(std::make_unique<detail::WorkerMailbox>())
        , m_thread(label, [makeHandler = std::move(makeHandler)]() -> std::shared_ptr<void> {
            return std::make_shared<Handler>(makeHandler());
        }, options)
    {
    }

    ~MessageWorker() { m_thread.stop(); }

    // Where outbox messages go: receiver runs on the context's thread while it is alive.
    void setReceiver(QObject* context, std::function<void(const QVariant&)> receiver)
    {
        m_mailbox->setReceiver(context, std::move(receiver));
    }

    QFuture<Reply> send(Request request)
    {
        auto promise = std::make_shared<QPromise<Reply>>();
        QFuture<Reply> future = promise->future();
        promise->start();
        const QString label = m_thread.label();
        detail::WorkerMailbox* mailbox = m_mailbox.get(); // outlives the thread (joined first)
        auto job = [promise, label, mailbox, request = std::move(request)](void* state,
                                                                           const QString& setupError) {
            try {
                if (!state)
                    throw WorkerError(setupError.isEmpty() ? label + QStringLiteral(": no handler")
                                                           : setupError);
                const WorkerOutbox outbox([mailbox](const QVariant& m) { mailbox->deliver(m); });
                auto& handler = *static_cast<Handler*>(state);
                if constexpr (std::is_void_v<Reply>)
                    handler(request, outbox);
                else
                    promise->addResult(handler(request, outbox));
            } catch (const WorkerError& e) {
                promise->setException(std::make_exception_ptr(e));
            } catch (...) {
                promise->setException(std::make_exception_ptr(
                    WorkerError(label + QStringLiteral(": ") + exceptionText(std::current_exception()))));
            }
            promise->finish();
        };
        auto dropped = [promise, label] {
            promise->setException(
                std::make_exception_ptr(WorkerError(label + QStringLiteral(": worker stopped"))));
            promise->finish();
        };
        m_thread.post(std::move(job), std::move(dropped));
        return future;
    }

    void stop() { m_thread.stop(); }
    int pendingCount() const { return m_thread.pendingCount(); }
    bool isRunning() const { return m_thread.isRunning(); }
    int startCount() const { return m_thread.startCount(); }

private:
    std::unique_ptr<detail::WorkerMailbox> m_mailbox;
    WorkerThread m_thread; // declared last: destroyed (joined) before the mailbox
};

} // namespace sq
