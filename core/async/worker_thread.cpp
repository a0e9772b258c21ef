/*
 * Runs posted jobs on a thread that the first post() starts, not the constructor. post() and
 * stop() pass work and the stop flag to run() through fields guarded by one mutex. run() clears
 * m_running under that mutex as its last act, and from this post() tells whether to wake a thread
 * or start one. The state is a local of run(), so jobs reach it on the one thread that builds and
 * destroys it.
 */
#include "core/async/worker_thread.h"

#include "core/platform/error.h"

#include <chrono>

namespace sq {

WorkerThread::WorkerThread(const QString& label, MakeState makeState, Options options)
    : m_label(label)
    , m_makeState(std::move(makeState))
    , m_options(options)
{
}

WorkerThread::~WorkerThread()
{
    stop();
}

bool WorkerThread::post(Job job, Dropped dropped)
{
    std::unique_lock lock(m_mutex);
    if (m_stopping) {
        // The callback is the caller's code and may call back into this object, so the mutex is
        // released first.
        lock.unlock();
        if (dropped)
            dropped();
        return false;
    }
    m_queue.push_back({std::move(job), std::move(dropped)});
    if (!m_running) {
        // A retired thread has left its loop; collect it before starting the next one.
        if (m_thread.joinable())
            m_thread.join();
        m_running = true;
        ++m_starts;
        m_thread = std::thread([this] { run(); });
    } else {
        m_wake.notify_one();
    }
    return true;
}

void WorkerThread::stop()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Taking the queue under the lock leaves run() nothing to fetch, so it ends after its
        // current job; the callbacks wait until the thread is joined.
        dropped.swap(m_queue);
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    for (Entry& entry : dropped) {
        if (entry.dropped)
            entry.dropped();
    }
}

int WorkerThread::pendingCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

bool WorkerThread::isRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

int WorkerThread::startCount() const
{
    std::lock_guard lock(m_mutex);
    return m_starts;
}

void WorkerThread::run()
{
    std::shared_ptr<void> state;
    QString setupError;
    bool built = false;
    for (;;) {
        if (!built) {
            // Set before the attempt, so a failed set-up is not repeated for each job; setupError
            // stays for them all.
            built = true;
            setupError.clear();
            try {
                state = m_makeState ? m_makeState() : nullptr;
            } catch (...) {
                state.reset();
                setupError = m_label + QStringLiteral(": set-up failed: ")
                    + exceptionText(std::current_exception());
            }
        }
        Entry entry;
        {
            std::unique_lock lock(m_mutex);
            const auto hasWork = [this] { return m_stopping || !m_queue.empty(); };
            if (m_options.idleRetireMs >= 0) {
                m_wake.wait_for(lock, std::chrono::milliseconds(m_options.idleRetireMs), hasWork);
            } else {
                m_wake.wait(lock, hasWork);
            }
            if (m_queue.empty()) {
                // Stopping, or idle long enough to retire.
                lock.unlock();
                // The state is destroyed without the lock, so post() is not held up. m_running is
                // still true, so such a post() only queues its job, and the queue must be checked
                // again.
                state.reset();
                lock.lock();
                if (m_stopping || m_queue.empty()) {
                    m_running = false;
                    return;
                }
                // A job came in while the state was going away: start afresh.
                built = false;
                continue;
            }
            entry = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Jobs catch their own failures; this is the last fence of the thread.
        try {
            entry.job(state.get(), setupError);
        } catch (...) {
        }
    }
}

} // namespace sq
