#pragma once

// The reader's fold of the chrome: a process-wide value the reader binds its callbacks to,
// and the idle timer that lowers the raised chrome. The fold is never enabled in this
// system (its band belongs to touch phones); the values and rules still hold so that the
// reader's calls are the same everywhere.

#include "packages/glass_tab_bar/glass_tab_accessory.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

class Clock;

class ReaderFold : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool active READ active NOTIFY enabledChanged)
    Q_PROPERTY(bool raised READ raised NOTIFY raisedChanged)

public:
    // The synthetic pointer numbers of the gestures forwarded into the ticker start above it.
    static constexpr int kFirstPointerBase = 0x7F000;
    static constexpr int kForwardedDevice = 32527;

    // Tests build their own; the reader uses instance().
    explicit ReaderFold(QObject* parent = nullptr);
    static ReaderFold& instance();

    bool enabled() const { return m_enabled; }
    // The reader's name for enabled.
    bool active() const { return m_enabled; }
    bool raised() const { return m_raised; }
    void setEnabled(bool enabled);
    void setRaised(bool raised);

    const std::optional<GlassTabAccessory>& tabAccessory() const { return m_tabAccessory; }
    void setTabAccessory(std::optional<GlassTabAccessory> accessory);

    // The slots a reader screen fills (with the ticker key, eight); cleared only by the
    // screen that filled them, so a newer screen's survive an older one's tear-down.
    struct Callbacks
    {
        const void* owner = nullptr;
        std::function<void()> openSettings, arm, openBand, activity, lower, tasmeeCapsuleTap, tasmeeCapsuleAction;
    };
    void bind(Callbacks callbacks, const QString& tickerKey = {})
    {
        m_callbacks = std::move(callbacks);
        m_tickerHostKey = tickerKey;
    }
    void unbind(const void* owner)
    {
        if (m_callbacks.owner != owner)
            return;
        m_callbacks = {};
        m_tickerHostKey.clear();
    }
    const Callbacks& callbacks() const { return m_callbacks; }
    const void* boundOwner() const { return m_callbacks.owner; }
    void activity() const
    {
        if (m_callbacks.activity)
            m_callbacks.activity();
    }

    // The key under which the headless ticker's host is found; empty until set.
    QString tickerHostKey() const { return m_tickerHostKey; }
    void setTickerHostKey(const QString& key) { m_tickerHostKey = key; }

    // The pointer number of the next forwarded gesture (the first is kFirstPointerBase + 1).
    int takeNextPointer() { return ++m_lastPointer; }
    int lastPointer() const { return m_lastPointer; }
    bool forwarding() const { return m_forwarding; }
    std::optional<QPointF> lastForwardedPosition() const { return m_lastForwarded; }
    // Milliseconds since the fold was made: the time stamps of forwarded events.
    qint64 elapsedMs() const { return m_stopwatch.elapsed(); }

signals:
    void enabledChanged();
    void raisedChanged();
    void tabAccessoryChanged();

private:
    bool m_enabled = false;
    bool m_raised = false;
    std::optional<GlassTabAccessory> m_tabAccessory;
    Callbacks m_callbacks;
    QString m_tickerHostKey;
    int m_lastPointer = kFirstPointerBase;
    bool m_forwarding = false;
    std::optional<QPointF> m_lastForwarded;
    QElapsedTimer m_stopwatch;
};

// Lowers the fold's raised chrome 4 s after the last restart unless something holds it up
// (then the wait starts again), and at once on a page turn when nothing does.
class ReaderFoldIdle
{
public:
    static constexpr qint64 kIdleMs = 4000;
    // A held flag; an empty function counts as false.
    using Held = std::function<bool()>;

    ReaderFoldIdle(ReaderFold& fold, Clock& clock, std::vector<Held> held);
    ~ReaderFoldIdle();
    ReaderFoldIdle(const ReaderFoldIdle&) = delete;
    ReaderFoldIdle& operator=(const ReaderFoldIdle&) = delete;

    void restart();
    void pageTurned();
    void dispose();

    bool held() const;
    bool timerActive() const;

private:
    struct Timer;
    ReaderFold& m_fold;
    Clock& m_clock;
    std::vector<Held> m_held;
    std::unique_ptr<Timer> m_timer;
};

} // namespace sq
