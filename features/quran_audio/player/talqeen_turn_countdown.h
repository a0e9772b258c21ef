#pragma once

// The seconds left of the listener's turn, ticking every 250 ms on a Clock while the turn's
// end lies ahead; one last tick at 0, then it rests.

#include "core/async/clock.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <optional>

namespace sq {

class TalqeenTurnCountdown : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kTickMs = 250;

    explicit TalqeenTurnCountdown(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TalqeenTurnCountdown() override;

    // A different end restarts the ticks; none stops them.
    void setEndsAt(const std::optional<QDateTime>& endsAt);
    const std::optional<QDateTime>& endsAt() const { return m_endsAt; }
    // None without an end; else whole seconds left, rounded up, 0 once passed.
    std::optional<int> secondsLeft() const;
    bool ticking() const { return m_timer.isActive(); }

signals:
    void ticked();

private:
    void schedule();
    void tick();

    Clock& m_clock;
    std::optional<QDateTime> m_endsAt;
    TimerHandle m_timer;
};

} // namespace sq
