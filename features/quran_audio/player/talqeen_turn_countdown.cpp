/*
 * Drives a countdown with chained single-shot timers: each tick books the next while the end lies
 * ahead, and listeners read secondsLeft when ticked arrives.
 */
#include "features/quran_audio/player/talqeen_turn_countdown.h"

#include "features/quran_audio/player/listening_labels.h"

namespace sq {

TalqeenTurnCountdown::TalqeenTurnCountdown(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock)
{
}

TalqeenTurnCountdown::~TalqeenTurnCountdown()
{
    m_timer.cancel();
}

void TalqeenTurnCountdown::setEndsAt(const std::optional<QDateTime>& endsAt)
{
    if (endsAt == m_endsAt)
        return;
    m_endsAt = endsAt;
    m_timer.cancel();
    if (m_endsAt)
        schedule();
}

std::optional<int> TalqeenTurnCountdown::secondsLeft() const
{
    return talqeenSecondsLeft(m_endsAt, m_clock.nowMs());
}

void TalqeenTurnCountdown::schedule()
{
    m_timer = m_clock.singleShot(kTickMs, this, [this] { tick(); });
}

void TalqeenTurnCountdown::tick()
{
    // Books the next tick before emitting, so a slot that calls setEndsAt can still cancel it.
    // With an end 500 ms away, the tick at 250 ms books another and the one at 500 ms does not,
    // yet still emits.
    if (m_endsAt && m_clock.nowMs() < m_endsAt->toMSecsSinceEpoch())
        schedule();
    emit ticked();
}

} // namespace sq
