/*
 * Hands the tested code a frame callback that fires only when the test moves time on, with the
 * total since start rather than the step.
 */
#pragma once

#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <functional>

namespace sq::testing {

// Frame ticks the test advances by hand.
class ManualTicks final : public MushafTickSource
{
public:
    void start(std::function<void(qint64)> tick) override
    {
        m_tick = std::move(tick);
        m_elapsed = 0;
        m_running = true;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }
    void advance(qint64 ms)
    {
        // Time adds up while stopped too; only start clears it.
        m_elapsed += ms;
        if (m_running && m_tick)
            m_tick(m_elapsed);
    }

private:
    std::function<void(qint64)> m_tick;
    qint64 m_elapsed = 0;
    bool m_running = false;
};

} // namespace sq::testing
