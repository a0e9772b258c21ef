/*
 * Passes messages to a receiver on the mailbox's thread: the receiver is looked up when the queued
 * call runs, so messages already queued go to the one set last.
 */
#include "core/async/message_worker.h"

#include "core/platform/debug_log.h"

namespace sq::detail {

void WorkerMailbox::setReceiver(QObject* context, std::function<void(const QVariant&)> receiver)
{
    std::lock_guard lock(m_mutex);
    m_context = context;
    m_receiver = std::move(receiver);
}

void WorkerMailbox::deliver(const QVariant& message)
{
    // Queued onto the mailbox's own thread; the context check happens there.
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            std::function<void(const QVariant&)> receiver;
            {
                std::lock_guard lock(m_mutex);
                if (!m_context)
                    return;
                // Copied so that it runs without the lock: a receiver calling setReceiver() would
                // otherwise deadlock on this mutex.
                receiver = m_receiver;
            }
            if (!receiver)
                return;
            // A throw must not reach Qt's event loop; later messages still arrive.
            try {
                receiver(message);
            } catch (...) {
                debugLog(u"worker: ", QStringLiteral("message receiver failed: ")
                                          + exceptionText(std::current_exception()));
            }
        },
        Qt::QueuedConnection);
}

} // namespace sq::detail
