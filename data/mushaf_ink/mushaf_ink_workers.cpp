/*
 * Runs page builds on a bounded set of threads and settles each caller's future when the answer is
 * back. build() queues a job, dispatch() pairs queued jobs with free or newly spawned workers, and
 * run() sends the request. The answer arrives in onReply(), which settles the promise and, through
 * finished(), calls dispatch() again. An exception from a build travels back as text in a Reply
 * and leaves the worker in service, while a failure of the worker itself closes it. The queues and
 * the worker list have no lock, so they must stay on one thread.
 */
#include "data/mushaf_ink/mushaf_ink_workers.h"

#include "core/async/message_worker.h"
#include "core/async/when_finished.h"
#include "packages/mushaf_share/ink_builder.h"

#include <QtCore/QPromise>
#include <QtCore/QThread>

#include <algorithm>

namespace sq {

struct MushafInkWorkers::Job
{
    MushafInkRequest request;
    int page = 0;
    std::shared_ptr<QPromise<Payload>> promise;
};

// What the worker thread answers: the payload (or none), or the text of what the build threw.
struct MushafInkWorkers::Reply
{
    Payload payload;
    std::optional<QString> error;
};

struct MushafInkWorkers::Worker
{
    std::unique_ptr<MessageWorker<MushafInkRequest, Reply>> thread;
    // Holds the job, and with it the caller's promise, from run() until onReply() takes it out;
    // while it is set, dispatch() passes this worker over.
    std::optional<Job> current;
    TimerHandle idle;
    // Set before the thread is torn down, so that onReply() ignores an answer that still arrives
    // afterwards.
    bool closed = false;

    bool isFree() const { return !closed && !current; }
};

namespace {

void fail(QPromise<MushafInkWorkers::Payload>& promise, const QString& text)
{
    promise.setException(std::make_exception_ptr(MushafInkError(QStringLiteral("ink map: ") + text)));
    promise.finish();
}

} // namespace

int MushafInkWorkers::poolSizeFor(int cores)
{
    if (cores >= 8)
        return 4;
    if (cores >= 6)
        return 3;
    if (cores >= 4)
        return 2;
    return 1;
}

MushafInkWorkers& MushafInkWorkers::shared()
{
    // Lives for the process; its idle workers close themselves.
    static MushafInkWorkers* pool = new MushafInkWorkers(poolSizeFor(QThread::idealThreadCount()));
    return *pool;
}

// A size below 1 is raised to 1: with 0, dispatch() would find the pool full at once and leave its
// jobs queued for good. An empty build function is replaced by buildInkPayload.
MushafInkWorkers::MushafInkWorkers(int poolSize, Clock& clock, Build build)
    : m_poolSize(std::max(1, poolSize))
    , m_clock(clock)
    , m_build(build ? std::move(build) : Build(&buildInkPayload))
{
}

MushafInkWorkers::~MushafInkWorkers()
{
    // Jobs that no worker has taken are failed as well as the running ones, so that no caller is
    // left with a future that never finishes.
    for (std::deque<Job>* queue : {&m_urgent, &m_background})
        for (Job& job : *queue)
            fail(*job.promise, QStringLiteral("the ink workers have stopped"));
    m_urgent.clear();
    m_background.clear();
    const std::vector<std::shared_ptr<Worker>> workers = m_workers;
    for (const std::shared_ptr<Worker>& worker : workers) {
        if (worker->current) {
            fail(*worker->current->promise, QStringLiteral("the ink workers have stopped"));
            worker->current.reset();
        }
        worker->closed = true;
        worker->idle.cancel();
        worker->thread.reset();
    }
}

QFuture<MushafInkWorkers::Payload> MushafInkWorkers::build(MushafInkRequest request, int page, bool urgent)
{
    Job job{std::move(request), page, std::make_shared<QPromise<Payload>>()};
    // The promise is started and its future taken before the job moves into a queue, because
    // dispatch() may settle it or hand it on before this method returns.
    job.promise->start();
    QFuture<Payload> future = job.promise->future();
    (urgent ? m_urgent : m_background).push_back(std::move(job));
    dispatch();
    return future;
}

void MushafInkWorkers::promote(int page)
{
    const auto it = std::find_if(m_background.begin(), m_background.end(),
                                 [page](const Job& job) { return job.page == page; });
    if (it == m_background.end())
        return;
    // No dispatch() is needed after the move: jobs stay queued only while the pool is full and
    // none of its workers is free.
    m_urgent.push_back(std::move(*it));
    m_background.erase(it);
}

QFuture<void> MushafInkWorkers::warmUp()
{
    while (workerCount() < m_poolSize) {
        if (!spawn())
            return QtFuture::makeExceptionalFuture(
                std::make_exception_ptr(MushafInkError(QStringLiteral("ink map: a worker could not start"))));
    }
    return QtFuture::makeReadyFuture();
}

int MushafInkWorkers::workerCount() const
{
    return int(std::count_if(m_workers.begin(), m_workers.end(), [](const auto& w) { return !w->closed; }));
}

QList<int> MushafInkWorkers::queuedPages(bool urgent) const
{
    QList<int> pages;
    for (const Job& job : urgent ? m_urgent : m_background)
        pages << job.page;
    return pages;
}

void MushafInkWorkers::dispatch()
{
    // Each round places or fails one job. With a pool of 2 and both workers busy, a third job
    // meets the size check and stays queued until finished() or close() dispatches again.
    while (!m_urgent.empty() || !m_background.empty()) {
        std::shared_ptr<Worker> worker;
        for (const std::shared_ptr<Worker>& w : m_workers)
            if (w->isFree()) {
                worker = w;
                break;
            }
        if (!worker) {
            // Closed workers must go before the size is compared, or they would take up places
            // meant for new ones.
            std::erase_if(m_workers, [](const auto& w) { return w->closed; });
            if (int(m_workers.size()) >= m_poolSize)
                return; // the jobs wait for a worker to finish
            worker = spawn();
        }
        // Chosen anew in each round, so a background job is taken only when the urgent queue is
        // empty.
        std::deque<Job>& queue = m_urgent.empty() ? m_background : m_urgent;
        Job job = std::move(queue.front());
        queue.pop_front();
        if (!worker) {
            fail(*job.promise, QStringLiteral("a worker could not start"));
            continue;
        }
        run(worker, std::move(job));
    }
}

std::shared_ptr<MushafInkWorkers::Worker> MushafInkWorkers::spawn()
{
    auto worker = std::make_shared<Worker>();
    try {
        // The thread gets a copy of the function rather than a pointer to the pool, so a build
        // never reads the pool's members from another thread.
        const Build build = m_build;
        worker->thread = std::make_unique<MessageWorker<MushafInkRequest, Reply>>(
            QStringLiteral("mushaf ink worker"), [build] {
                // Built on the worker's thread: everything a build touches is its own.
                return [build](const MushafInkRequest& request, const WorkerOutbox&) -> Reply {
                    // Caught here so that onReply() can tell a failed build, which keeps its
                    // worker, from a failed worker, which is closed.
                    try {
                        return {build(request), std::nullopt};
                    } catch (...) {
                        return {std::nullopt, exceptionText(std::current_exception())};
                    }
                };
            });
    } catch (...) {
        return nullptr;
    }
    ++m_created;
    m_workers.push_back(worker);
    return worker;
}

void MushafInkWorkers::run(const std::shared_ptr<Worker>& worker, Job job)
{
    worker->idle.cancel();
    // Copied because the job, request included, moves into `current` on the next line, before the
    // request is sent.
    const MushafInkRequest request = job.request;
    worker->current = std::move(job);
    QFuture<Reply> reply;
    try {
        reply = worker->thread->send(request);
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        fail(*worker->current->promise, text);
        worker->current.reset();
        close(worker);
        return;
    }
    whenFinished(this, reply, [worker](MushafInkWorkers& pool, const QFuture<Reply>& done) {
        pool.onReply(worker, done);
    });
}

void MushafInkWorkers::onReply(const std::shared_ptr<Worker>& worker, const QFuture<Reply>& reply)
{
    if (worker->closed || !worker->current)
        return;
    // The worker is freed before the promise is settled, so code that reacts to the result and
    // queues another page can already find it free.
    Job job = std::move(*worker->current);
    worker->current.reset();
    Reply answer;
    try {
        QFuture<Reply> done = reply;
        done.waitForFinished(); // rethrows a failure of the worker itself
        // A future can finish without a result, and result() must not be called on it then.
        if (done.resultCount() == 0)
            throw MushafInkError(QStringLiteral("the worker gave no answer"));
        answer = done.result();
    } catch (...) {
        // The worker itself failed (not the build): its job fails and it is replaced.
        fail(*job.promise, exceptionText(std::current_exception()));
        close(worker);
        return;
    }
    if (answer.error) {
        fail(*job.promise, *answer.error);
    } else {
        job.promise->addResult(std::move(answer.payload));
        job.promise->finish();
    }
    finished(worker);
}

void MushafInkWorkers::finished(const std::shared_ptr<Worker>& worker)
{
    // Waiting jobs come first: dispatch() may give this worker a new one, and only a worker still
    // free afterwards starts its idle countdown.
    dispatch();
    if (worker->isFree())
        scheduleIdle(worker);
}

void MushafInkWorkers::scheduleIdle(const std::shared_ptr<Worker>& worker)
{
    worker->idle.cancel();
    // A strong pointer in the callback would let the timer keep its own worker alive.
    std::weak_ptr<Worker> weak = worker;
    worker->idle = m_clock.singleShot(kIdleMs, this, [this, weak] {
        // `this` is the timer's context: the timer dies with the pool.
        if (const std::shared_ptr<Worker> w = weak.lock(); w && w->isFree())
            close(w);
    });
}

// Callers pass a pointer held outside m_workers; a reference to one of its elements would change
// while the erase shifts the list. The closing dispatch() lets waiting jobs use the freed place,
// with a new worker if needed.
void MushafInkWorkers::close(const std::shared_ptr<Worker>& worker)
{
    if (worker->closed)
        return;
    worker->closed = true;
    worker->idle.cancel();
    worker->thread.reset(); // stops and joins the thread
    std::erase(m_workers, worker);
    dispatch();
}

} // namespace sq
