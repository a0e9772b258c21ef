#pragma once

#include "core/async/clock.h"
#include "core/platform/error.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

// A build that failed in its worker: "ink map: <the error's text>".
SQ_DECLARE_ERROR(MushafInkError);

// The pool of ink workers: each a thread of its own ("mushaf ink worker") that builds one
// page at a time, created on demand up to the pool size, closed after 30 seconds free and
// replaced on demand. Urgent jobs are served before background ones, each queue first in,
// first out. The pool's state is touched on the interface thread only; the build function
// runs on the workers' threads and must share nothing. Builds never run inline, test mode
// included.
class MushafInkWorkers : public QObject
{
    Q_OBJECT

public:
    using Payload = std::optional<MushafInkPayload>;
    using Build = std::function<Payload(const MushafInkRequest&)>;

    static constexpr qint64 kIdleMs = 30'000;

    // 8 or more cores: 4 workers; 6 or 7: 3; 4 or 5: 2; fewer: 1.
    static int poolSizeFor(int cores);

    // The process-wide pool, sized from this machine's cores, created on first use.
    static MushafInkWorkers& shared();

    explicit MushafInkWorkers(int poolSize, Clock& clock = Clock::system(), Build build = {});
    ~MushafInkWorkers() override;

    // Queues a job and hands out jobs to free (or new) workers. The future fails with
    // MushafInkError when the build throws; the worker stays in service.
    QFuture<Payload> build(MushafInkRequest request, int page, bool urgent);
    // Moves the first background job of the page to the end of the urgent queue; a job a
    // worker already has is not affected.
    void promote(int page);
    // Creates workers up to the pool size. A worker it creates has no idle timer until it has
    // finished its first job.
    QFuture<void> warmUp();

    int poolSize() const { return m_poolSize; }
    // Workers not closed.
    int workerCount() const;
    // Workers created so far, closed ones included.
    int createdCount() const { return m_created; }
    // The pages queued, in serving order.
    QList<int> queuedPages(bool urgent) const;

private:
    struct Job;
    struct Worker;
    struct Reply;

    void dispatch();
    std::shared_ptr<Worker> spawn();
    void run(const std::shared_ptr<Worker>& worker, Job job);
    void onReply(const std::shared_ptr<Worker>& worker, const QFuture<Reply>& reply);
    void finished(const std::shared_ptr<Worker>& worker);
    void scheduleIdle(const std::shared_ptr<Worker>& worker);
    void close(const std::shared_ptr<Worker>& worker);

    const int m_poolSize;
    Clock& m_clock;
    const Build m_build;
    std::vector<std::shared_ptr<Worker>> m_workers; // creation order
    std::deque<Job> m_urgent;
    std::deque<Job> m_background;
    int m_created = 0;
};

} // namespace sq
