#pragma once

// The page decodes around the reader's turns, from the picture service's counts: those waiting
// for an idle moment when a key came (each one the turn would decode on the UI thread), and
// those run on the UI thread and in the decode worker from the key until `shown`. Reported per
// turn.

#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <benchmark/benchmark.h>

namespace sq::bench {

class TurnDecodes
{
public:
    // Just before the key.
    void key()
    {
        m_before = LibyanMushafSvg::stats();
        m_heldAtKey += m_before.heldAtIdleGate;
        ++m_turns;
    }
    // Once the turn's frames have been waited for.
    void shown()
    {
        const LibyanMushafSvg::Stats now = LibyanMushafSvg::stats();
        m_interface += now.interfaceDecodes - m_before.interfaceDecodes;
        m_worker += now.workerDecodes - m_before.workerDecodes;
    }
    // `held_at_key` and `ui_decodes` per turn, and with `worker` `worker_decodes`.
    void report(benchmark::State& state, bool worker = false) const
    {
        const double turns = m_turns > 0 ? double(m_turns) : 1.0;
        state.counters["held_at_key"] = m_heldAtKey / turns;
        state.counters["ui_decodes"] = m_interface / turns;
        if (worker)
            state.counters["worker_decodes"] = m_worker / turns;
    }

private:
    LibyanMushafSvg::Stats m_before;
    int m_heldAtKey = 0;
    int m_interface = 0;
    int m_worker = 0;
    int m_turns = 0;
};

} // namespace sq::bench
