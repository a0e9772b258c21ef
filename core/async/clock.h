#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace sq {

// A started single-shot timer. Copies share the timer; an empty handle is inactive.
class TimerHandle
{
public:
    TimerHandle() = default;

    // Stops the timer; its callback will not run. Harmless when it has fired already.
    void cancel();
    // Neither fired, nor cancelled, nor dropped with its context object.
    bool isActive() const;

    struct State
    {
        bool finished = false;
        bool hasContext = false;
        QPointer<QObject> context;
        std::function<void()> stop;
    };
    explicit TimerHandle(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }

private:
    std::shared_ptr<State> m_state;
};

// The time and the timers of code that tests drive by hand. Components take a Clock& and
// default to Clock::system(); tests hand in a ManualClock. Timers run on the thread that
// started them, which must run an event loop (the UI thread).
class Clock
{
public:
    virtual ~Clock() = default;

    // Milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

    // Runs fn once, delayMs from now, unless the handle is cancelled or the context object
    // (may be null) is destroyed first.
    virtual TimerHandle singleShot(qint64 delayMs, QObject* context, std::function<void()> fn) = 0;

    // The wall clock with QTimer timers.
    static Clock& system();
};

// A clock that moves only when told. Timers fire inside advance(), in deadline order (ties in
// the order they were started), each seeing nowMs() at its own deadline.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(qint64 startMs = 0);

    qint64 nowMs() const override { return m_now; }
    TimerHandle singleShot(qint64 delayMs, QObject* context, std::function<void()> fn) override;

    void advance(qint64 ms);
    // Timers that have neither fired nor been cancelled.
    int pendingTimers() const;

private:
    struct Entry
    {
        qint64 deadline;
        quint64 order;
        std::shared_ptr<TimerHandle::State> state;
        std::function<void()> fn;
    };
    qint64 m_now;
    quint64 m_nextOrder = 0;
    std::vector<Entry> m_entries;
};

} // namespace sq
