#pragma once

#include <QtCore/QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sq {

// A long-lived worker: one thread of its own that runs queued jobs one at a time, in order.
// The thread keeps a state object (its own memory) that it builds when it starts and destroys
// when it stops; with idleRetireMs set, the thread retires after that long without work and
// starts again, with a fresh state, on the next job. MessageWorker is the typed front of it.
struct WorkerOptions
{
    qint64 idleRetireMs = -1; // -1: never retire
};

class WorkerThread
{
public:
    using Options = WorkerOptions;
    // Runs on the worker thread; a throw is the set-up error every job of that start sees.
    using MakeState = std::function<std::shared_ptr<void>()>;
    // Runs on the worker thread with the state, or with null and the set-up error's text.
    using Job = std::function<void(void* state, const QString& setupError)>;
    // Runs (on the thread that stops the worker) for a job that will never run.
    using Dropped = std::function<void()>;

    WorkerThread(const QString& label, MakeState makeState, Options options = {});
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Queues a job; once stopped, drops it at once and answers false.
    bool post(Job job, Dropped dropped);
    // Finishes the running job, drops the queued ones and joins the thread. Final.
    void stop();

    const QString& label() const { return m_label; }
    int pendingCount() const;
    bool isRunning() const;
    // How often the thread has started (it restarts after an idle retirement).
    int startCount() const;

private:
    struct Entry
    {
        Job job;
        Dropped dropped;
    };
    void run();

    const QString m_label;
    const MakeState m_makeState;
    const Options m_options;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Entry> m_queue;
    std::thread m_thread;
    bool m_running = false;
    bool m_stopping = false;
    int m_starts = 0;
};

} // namespace sq
