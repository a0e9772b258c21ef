/*
 * Runs start-up steps one after another and, separately, pieces of work at once or after a delay.
 * run enters runFrom, which loops while steps need no waiting and returns to the event loop when
 * one does. That step's end or its time limit then calls runFrom again with the next index.
 * Passing the last step finishes m_done, whose future run handed out. Both classes share the trace
 * and the failure log, and an exception from one step or piece does not keep the next from
 * running.
 */
#include "app/startup_sequence.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/test_mode.h"

#include <QtCore/QPointer>

#include <memory>

namespace sq {

namespace {

QStringList& trace()
{
    static QStringList entries;
    return entries;
}

void logFailure(const QString& step, const QString& why)
{
    debugLog(u"start-up: ", step + QStringLiteral(": ") + why);
}

} // namespace

void StartupTrace::record(const QString& entry)
{
    if (isTestMode())
        trace().append(entry);
}

QStringList StartupTrace::entries()
{
    return trace();
}

void StartupTrace::clearForTesting()
{
    trace().clear();
}

StartupStep StartupStep::now(QString name, std::function<void()> work)
{
    return {std::move(name),
            [work = std::move(work)] {
                // An exception here leaves through run() and is caught and logged in runFrom.
                work();
                return QtFuture::makeReadyFuture();
            },
            Wait::No, 0};
}

StartupStep StartupStep::awaited(QString name, std::function<QFuture<void>()> work)
{
    return {std::move(name), std::move(work), Wait::UntilDone, 0};
}

StartupStep StartupStep::awaitedAtMost(QString name, int timeoutMs, std::function<QFuture<void>()> work)
{
    return {std::move(name), std::move(work), Wait::AtMost, timeoutMs};
}

StartupStep StartupStep::started(QString name, std::function<QFuture<void>()> work)
{
    return {std::move(name), std::move(work), Wait::No, 0};
}

StartupSequence::StartupSequence(QList<StartupStep> steps, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_steps(std::move(steps))
    , m_clock(clock)
{
}

StartupSequence::~StartupSequence()
{
    // A QPromise destroyed unfinished cancels its future. Finishing it here lets whoever waits on
    // run() go on as after a normal end.
    if (m_started && !m_done.future().isFinished())
        m_done.finish();
}

QFuture<void> StartupSequence::run()
{
    if (!m_started) {
        m_started = true;
        m_done.start();
        runFrom(0);
    }
    // A second call starts nothing and gets a future of the same run.
    return m_done.future();
}

void StartupSequence::runFrom(qsizetype index)
{
    // With A not waited for, B pending and C last, runFrom(0) starts A and B and returns. B's end
    // calls runFrom(2), which runs C and finishes m_done.
    for (qsizetype i = index; i < m_steps.size(); ++i) {
        m_next = i + 1;
        const StartupStep& step = m_steps[i];
        StartupTrace::record(step.name);
        QFuture<void> future;
        try {
            future = step.run ? step.run() : QtFuture::makeReadyFuture();
        } catch (...) {
            logFailure(step.name, exceptionText(std::current_exception()));
            continue;
        }
        if (step.wait == StartupStep::Wait::No)
            continue;
        // A step that is already done is handled inside the loop, so the next one starts without a
        // trip through the event loop. waitForFinished does not block here; it rethrows a stored
        // failure.
        if (future.isFinished()) {
            try {
                future.waitForFinished();
            } catch (...) {
                logFailure(step.name, exceptionText(std::current_exception()));
            }
            StartupTrace::record(step.name + QStringLiteral(": done"));
            continue;
        }

        // Wait: whichever of the step's end and its time limit comes first goes on.
        auto advanced = std::make_shared<bool>(false);
        QPointer<StartupSequence> self(this);
        const QString name = step.name;
        TimerHandle limit;
        if (step.wait == StartupStep::Wait::AtMost) {
            // The limit and the continuation share the advanced flag. The first sets it and the
            // other then returns, so step i + 1 is never started twice.
            limit = m_clock.singleShot(step.timeoutMs, this, [self, advanced, name, i] {
                if (!self || *advanced)
                    return;
                *advanced = true;
                StartupTrace::record(name + QStringLiteral(": time limit"));
                self->runFrom(i + 1);
            });
        }
        // Still runs after the time limit has passed, so a late failure is logged even though
        // start-up has moved on. The lambda is mutable because it cancels its own copy of the
        // handle.
        future.then(this, [self, advanced, name, i, limit](QFuture<void> finished) mutable {
            limit.cancel();
            try {
                finished.waitForFinished();
            } catch (...) {
                logFailure(name, exceptionText(std::current_exception()));
            }
            if (!self || *advanced)
                return;
            *advanced = true;
            StartupTrace::record(name + QStringLiteral(": done"));
            self->runFrom(i + 1);
        });
        // The remaining steps now belong to the callbacks above; going on here would start them
        // too early.
        return;
    }
    m_next = m_steps.size();
    if (!m_done.future().isFinished())
        m_done.finish();
}

DelayedWork::DelayedWork(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void DelayedWork::add(QString name, std::function<void()> work, qint64 delayMs)
{
    // Add pieces before start(), which walks the list once and ignores later calls.
    m_pieces.append({std::move(name), std::move(work), delayMs});
}

void DelayedWork::runPiece(const Piece& piece)
{
    StartupTrace::record(piece.name);
    try {
        // Caught here so that a failing piece neither stops those after it nor throws into the
        // event loop.
        piece.work();
    } catch (...) {
        logFailure(piece.name, exceptionText(std::current_exception()));
    }
}

void DelayedWork::start()
{
    if (m_started)
        return;
    m_started = true;
    // Delays of 0, 500 and 200 run as first, third, second. The timer's lambda holds a copy of its
    // piece, so it does not depend on the list.
    for (const Piece& piece : std::as_const(m_pieces)) {
        if (piece.delayMs <= 0)
            runPiece(piece);
        else
            m_clock.singleShot(piece.delayMs, this, [piece] { runPiece(piece); });
    }
}

} // namespace sq
