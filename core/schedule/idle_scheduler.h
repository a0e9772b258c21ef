#pragma once

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <list>

namespace sq {

// Runs work when the event loop has nothing else to do: one piece each time the loop is
// about to wait for events, in the order asked. A time-out runs a piece at the latest that
// long after it was asked for, idle or not. UI thread only (the thread it was made on). A
// callback that throws is logged ("idle scheduler: ").
class IdleScheduler : public QObject
{
    Q_OBJECT

public:
    explicit IdleScheduler(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~IdleScheduler() override;

    static IdleScheduler& instance();

    // Runs fn when the loop goes idle, or after timeoutMs (-1: no time-out), unless context
    // (may be null) is destroyed first.
    void runWhenIdle(QObject* context, std::function<void()> fn, qint64 timeoutMs = -1);
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending
    {
        quint64 id;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
        TimerHandle deadline;
    };
    void aboutToBlock();
    void runNext();
    void run(std::list<Pending>::iterator it);
    void watch(bool on);

    Clock& m_clock;
    std::list<Pending> m_pending;
    quint64 m_nextId = 0;
    bool m_runQueued = false;
    QMetaObject::Connection m_idleConnection;
};

} // namespace sq
