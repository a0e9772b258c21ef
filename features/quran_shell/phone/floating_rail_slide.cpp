/*
 * Turns a hidden flag into a value that glides between 0 and 1. begin() settles the starting value
 * without motion; after that, each change of the flag starts the tick source, whose callbacks go
 * through tick() and valueAt() until the duration is reached.
 */
#include "features/quran_shell/phone/floating_rail_slide.h"

#include "features/quran_shell/phone/shell_easing.h"

#include <algorithm>

namespace sq {

FloatingRailSlide::FloatingRailSlide(QObject* parent)
    : FloatingRailSlide(mushafAnimationTicks(), parent)
{
}

FloatingRailSlide::FloatingRailSlide(std::unique_ptr<MushafTickSource> ticks, QObject* parent)
    : QObject(parent)
    , m_ticks(std::move(ticks))
{
}

FloatingRailSlide::~FloatingRailSlide()
{
    // The tick callback captures `this`, so it is stopped before the members go.
    if (m_ticks)
        m_ticks->stop();
}

double FloatingRailSlide::valueAt(double from, bool hiding, qint64 elapsedMs)
{
    const double t = std::clamp(double(elapsedMs) / kDurationMs, 0.0, 1.0);
    const double target = hiding ? 0 : 1;
    const double c = hiding ? shell_easing::inCubic(t) : shell_easing::outCubic(t);
    // Hiding from 1, 125 ms gives 1 - 0.125 = 0.875. The end returns the target itself, not a
    // rounded sum, because inLayout() and setHidden() compare exactly.
    return t >= 1 ? target : from + (target - from) * c;
}

void FloatingRailSlide::componentComplete()
{
    begin(m_hidden);
}

void FloatingRailSlide::begin(bool hidden)
{
    if (m_begun)
        return;
    m_begun = true;
    if (hidden != m_hidden) {
        m_hidden = hidden;
        emit hiddenChanged();
    }
    setValue(hidden ? 0 : 1);
}

void FloatingRailSlide::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    emit hiddenChanged();
    // Before begin() the flag is only recorded.
    if (!m_begun)
        return;
    // A reversal continues from the current value, so nothing jumps, and still takes the full
    // duration.
    m_from = m_value;
    // Reached when the flag flips back before the value has moved.
    if (m_value == (hidden ? 0.0 : 1.0)) {
        if (m_ticks)
            m_ticks->stop();
        setSliding(false);
        return;
    }
    setSliding(true);
    if (m_ticks)
        m_ticks->start([this](qint64 ms) { tick(ms); });
}

void FloatingRailSlide::tick(qint64 elapsedMs)
{
    setValue(valueAt(m_from, m_hidden, elapsedMs));
    if (elapsedMs >= kDurationMs) {
        // Stopped before slidingChanged goes out, so a slide started by a handler is not cancelled
        // here.
        if (m_ticks)
            m_ticks->stop();
        setSliding(false);
    }
}

void FloatingRailSlide::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void FloatingRailSlide::setSliding(bool sliding)
{
    if (sliding == m_sliding)
        return;
    m_sliding = sliding;
    emit slidingChanged();
}

} // namespace sq
