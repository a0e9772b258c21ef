#pragma once

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QStringList>

#include <functional>

namespace sq {

// The steps start-up has run, in order, as a test sees them. Recorded in test mode only: a
// step's name when it starts, "<name>: done" when an awaited step has finished and
// "<name>: time limit" when start-up stopped waiting for it.
class StartupTrace
{
public:
    StartupTrace() = delete;
    static void record(const QString& entry);
    static QStringList entries();
    static void clearForTesting();
};

// One step of start-up: its work, and whether start-up waits for it (not at all, until it
// finishes, or at most timeoutMs, after which it goes on in the background).
struct StartupStep
{
    enum class Wait { No, UntilDone, AtMost };

    QString name;
    std::function<QFuture<void>()> run;
    Wait wait = Wait::UntilDone;
    int timeoutMs = 0;

    // A step whose work is done when it returns.
    static StartupStep now(QString name, std::function<void()> work);
    static StartupStep awaited(QString name, std::function<QFuture<void>()> work);
    static StartupStep awaitedAtMost(QString name, int timeoutMs, std::function<QFuture<void>()> work);
    static StartupStep started(QString name, std::function<QFuture<void>()> work);
};

// Runs steps one after the other on the UI thread, each finished (or awaited) before the
// next starts. A step that throws or whose future fails is logged ("start-up: <step>: ...")
// and start-up goes on: nothing here stops the application from starting.
class StartupSequence : public QObject
{
    Q_OBJECT

public:
    explicit StartupSequence(QList<StartupStep> steps, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~StartupSequence() override;

    // Starts the steps; the result finishes after the last one. Runs once.
    QFuture<void> run();
    bool isFinished() const { return m_next >= m_steps.size() && m_started; }

private:
    void runFrom(qsizetype index);

    QList<StartupStep> m_steps;
    Clock& m_clock;
    QPromise<void> m_done;
    qsizetype m_next = 0;
    bool m_started = false;
};

// Work after a moment: immediate pieces in order, delayed ones each once, measured from
// start(). Each is named in the trace when it runs.
class DelayedWork : public QObject
{
    Q_OBJECT

public:
    explicit DelayedWork(Clock& clock = Clock::system(), QObject* parent = nullptr);

    void add(QString name, std::function<void()> work, qint64 delayMs = 0);
    void start();

private:
    struct Piece
    {
        QString name;
        std::function<void()> work;
        qint64 delayMs;
    };
    static void runPiece(const Piece& piece);

    Clock& m_clock;
    QList<Piece> m_pieces;
    bool m_started = false;
};

} // namespace sq
