#pragma once

#include "features/quran/view/widgets/mushaf/internal/pending.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <deque>

namespace sq::mushaf {

// Decodes that are not for the focused page wait here for an idle moment of the interface
// thread, at most kIdleWaitMs, or until their page is focused. The answer says which: true
// when the page was focused (it is wanted now).
class IdleGate : public QObject
{
public:
    PendingPtr<bool> wait(const QString& key)
    {
        if (const auto it = m_waiting.constFind(key); it != m_waiting.constEnd())
            return *it;
        auto hold = makePending<bool>();
        m_waiting.insert(key, hold);
        m_idleOrder.push_back(key);
        watchIdle();
        QTimer::singleShot(LibyanMushafSvg::kIdleWaitMs, this, [this, key, weak = std::weak_ptr(hold)] {
            if (const PendingPtr<bool> current = weak.lock(); current && m_waiting.value(key) == current)
                release(key, false);
        });
        return hold;
    }
    void release(const QString& key, bool focused)
    {
        const PendingPtr<bool> hold = m_waiting.take(key);
        if (hold)
            hold->resolve(focused);
    }
    // Releases the held decodes whose keys pass the test: to this thread when their page is
    // focused, else to the decode worker.
    template <class Test>
    void releaseFocused(Test test, bool focused = true)
    {
        const QStringList keys = m_waiting.keys();
        for (const QString& key : keys)
            if (test(key))
                release(key, focused);
    }
    int held() const { return int(m_waiting.size()); }
    QStringList heldKeys() const { return m_waiting.keys(); }
    void clear()
    {
        m_waiting.clear();
        m_idleOrder.clear();
    }

private:
    // The event loop is about to wait for events: the interface thread has nothing more
    // urgent. One held decode runs per idle moment, so a burst cannot stall a frame.
    void watchIdle()
    {
        if (m_watching)
            return;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
        if (!dispatcher)
            return;
        m_watching = true;
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            while (!m_idleOrder.empty() && !m_waiting.contains(m_idleOrder.front()))
                m_idleOrder.pop_front();
            if (m_idleOrder.empty() || m_idleScheduled)
                return;
            m_idleScheduled = true;
            const QString key = m_idleOrder.front();
            m_idleOrder.pop_front();
            QTimer::singleShot(0, this, [this, key] {
                m_idleScheduled = false;
                release(key, false);
            });
        });
    }

    QHash<QString, PendingPtr<bool>> m_waiting;
    std::deque<QString> m_idleOrder;
    bool m_watching = false;
    bool m_idleScheduled = false;
};

} // namespace sq::mushaf
