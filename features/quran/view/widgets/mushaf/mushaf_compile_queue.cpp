/*
 * Queues page compile requests and feeds them to a worker transport one at a time. compile()
 * queues and trims, pump() sees that a worker is up, and dispatch() sends the front entry; when
 * that settles, the slot is freed and the queue is pumped again. Transport callbacks settle
 * entries of m_waiting by id, and these settle the caller's result. start(), collapse() and
 * reset() raise m_generation, so late answers from a former worker leave the counters alone.
 */
#include "features/quran/view/widgets/mushaf/mushaf_compile_queue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <algorithm>
#include <cstdlib>

namespace sq {

// message() reads m_page, so m_page has to be declared ahead of m_what for this initialiser to
// work.
MushafCompileDropped::MushafCompileDropped(std::optional<int> page) : m_page(page), m_what(message().toUtf8()) {}

QString MushafCompileDropped::message() const
{
    return QStringLiteral("mushaf page %1 dropped from the compile queue").arg(m_page ? QString::number(*m_page) : QStringLiteral("null"));
}

int compileQueueRank(std::optional<int> page, int focus)
{
    // With focus 7, page 3 ranks 4; a request without a page gets the large rank, sorts last and
    // is dropped first.
    return page ? std::abs(*page - focus) : 1'048'576;
}

namespace mushaf {

PendingPtr<QByteArray> CompileQueue::compile(MushafCompileRequest request, std::optional<int> page)
{
    auto result = makePending<QByteArray>();
    m_queue.push_back({std::move(request), page, result});
    sortQueue();
    while (int(m_queue.size()) > LibyanMushafSvg::kQueueLimit) {
        QueuedCompile dropped;
        // With a focus the back is the farthest entry, which can be the request just added; its
        // caller then gets a result that is already rejected.
        if (m_focus) {
            dropped = std::move(m_queue.back());
            m_queue.pop_back();
        } else {
            dropped = std::move(m_queue.front());
            m_queue.pop_front();
        }
        dropped.result->reject(std::make_exception_ptr(MushafCompileDropped(dropped.page)));
    }
    pump();
    return result;
}

void CompileQueue::focusOn(int page)
{
    // An unset focus differs from any page, so the first call always sorts. A request already sent
    // is not recalled.
    if (m_focus != page) {
        m_focus = page;
        sortQueue();
    }
}

void CompileQueue::pump()
{
    if (m_inFlight >= 1 || m_queue.empty())
        return;
    ensureStarted([this] { dispatch(); }, [](std::exception_ptr) {
        // Queued requests stay queued until the next submission pumps again.
    });
}

LibyanMushafSvg::Stats CompileQueue::stats() const
{
    LibyanMushafSvg::Stats s;
    for (const QueuedCompile& q : m_queue)
        s.queuedPages.append(q.page);
    s.inFlight = m_inFlight;
    s.compilingPage = m_inFlightPage;
    s.workerStarts = m_starts;
    return s;
}

void CompileQueue::reset()
{
    retire();
    m_queue.clear();
    m_waiting.clear();
    m_starting.reset();
    m_inFlight = 0;
    m_inFlightPage.reset();
    m_focus.reset();
    m_starts = 0;
    ++m_generation;
}

void CompileQueue::sortQueue()
{
    if (!m_focus || m_queue.size() < 2)
        return;
    const int focus = *m_focus;
    // Stable, so equal distances keep their order: with focus 10, pages 9 and 11 both rank 1 and
    // the one ahead stays ahead.
    std::stable_sort(m_queue.begin(), m_queue.end(), [focus](const QueuedCompile& a, const QueuedCompile& b) {
        return compileQueueRank(a.page, focus) < compileQueueRank(b.page, focus);
    });
}

void CompileQueue::dispatch()
{
    while (m_inFlight < 1 && !m_queue.empty() && m_port) {
        QueuedCompile entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_inFlight += 1;
        m_inFlightPage = entry.page;
        const quint64 id = m_nextId++;
        auto reply = makePending<QByteArray>();
        // Registered, and its handlers attached, before send(), so that even an immediate answer
        // finds its entry.
        m_waiting.insert(id, reply);
        const quint64 generation = m_generation;
        const PendingPtr<QByteArray> result = entry.result;
        reply->then(
            [this, generation, result](const QByteArray& stream) {
                // The slot is freed before the result is resolved, so a handler that calls back
                // into the queue sees it idle.
                if (generation == m_generation) {
                    m_inFlight -= 1;
                    m_inFlightPage.reset();
                }
                result->resolve(stream);
                pump();
            },
            [this, generation, result](std::exception_ptr error) {
                // After a collapse the request is not counted off a second time.
                if (generation == m_generation) {
                    m_inFlight -= 1;
                    m_inFlightPage.reset();
                }
                result->reject(error);
                pump();
            });
        m_port->send(id, entry.request);
    }
}

void CompileQueue::ensureStarted(std::function<void()> ready, std::function<void(std::exception_ptr)> failed)
{
    if (m_port && !m_startingPort) {
        ready();
        return;
    }
    // The local copy matters: the transport callbacks move m_starting away, possibly before
    // start() returns, and the handlers still have to be attached below.
    PendingPtr<Done> starting = m_starting;
    if (!starting) {
        starting = m_starting = makePending<Done>();
        start(); // may answer at once
    }
    starting->then([ready](const Done&) { ready(); }, failed);
}

void CompileQueue::start()
{
    std::unique_ptr<MushafCompileTransport> transport = factory();
    MushafCompileTransport* port = transport.get();
    m_startingPort = port;
    m_port = std::move(transport);
    ++m_starts;
    // Raised before the callbacks are built, so those of the previous worker stop being live.
    const quint64 generation = ++m_generation;
    auto live = [this, generation] { return generation == m_generation; };
    MushafCompileTransport::Callbacks callbacks;
    callbacks.started = [this, live] {
        if (!live())
            return;
        m_startingPort = nullptr;
        const PendingPtr<Done> starting = std::move(m_starting);
        if (starting)
            starting->resolve({});
    };
    callbacks.startFailed = [this, live](const QString& why) {
        if (!live())
            return;
        const PendingPtr<Done> starting = std::move(m_starting);
        retire();
        if (starting)
            starting->reject(std::make_exception_ptr(MushafPageError(QStringLiteral("mushaf worker failed to start: ") + why)));
    };
    callbacks.reply = [this, live](quint64 id, const QByteArray& stream) {
        if (!live())
            return;
        if (const PendingPtr<QByteArray> reply = m_waiting.take(id))
            reply->resolve(stream);
    };
    callbacks.failed = [this, live](quint64 id, const QString& failure) {
        if (!live())
            return;
        if (const PendingPtr<QByteArray> reply = m_waiting.take(id))
            reply->reject(std::make_exception_ptr(MushafPageError(QStringLiteral("mushaf page compile failed: ") + failure)));
    };
    callbacks.error = [this, live](const QString& error) {
        if (!live())
            return;
        qDebug().noquote() << "WORKER onError: " + error;
        collapse(MushafPageError(QStringLiteral("mushaf worker error: ") + error));
    };
    callbacks.exited = [this, live] {
        // A failed start retires the port without raising the generation; the m_port test keeps a
        // later exit from collapsing the queue again.
        if (live() && m_port)
            collapse(MushafPageError(QStringLiteral("mushaf worker exited")));
    };
    port->start(std::move(callbacks));
}

void CompileQueue::collapse(const MushafPageError& error)
{
    retire();
    const PendingPtr<Done> starting = std::move(m_starting);
    m_inFlight = 0;
    m_inFlightPage.reset();
    ++m_generation;
    // Taken out whole before rejecting: each rejection pumps, which may start a new worker and
    // fill m_waiting while this loop runs.
    const QHash<quint64, PendingPtr<QByteArray>> waiting = std::exchange(m_waiting, {});
    for (const PendingPtr<QByteArray>& reply : waiting)
        reply->reject(std::make_exception_ptr(error));
    if (starting)
        starting->reject(std::make_exception_ptr(error));
    if (!m_queue.empty())
        pump();
}

void CompileQueue::retire()
{
    m_startingPort = nullptr;
    if (m_port) {
        // Destruction waits for the event loop because retire() can run inside one of the
        // transport's own callbacks. Shared ownership keeps the lambda copyable.
        std::shared_ptr<MushafCompileTransport> old(std::move(m_port));
        QTimer::singleShot(0, QCoreApplication::instance(), [old] {});
    }
}

} // namespace mushaf
} // namespace sq
