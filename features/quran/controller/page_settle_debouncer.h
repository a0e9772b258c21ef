#pragma once

#include "core/async/clock.h"

#include <functional>
#include <optional>

namespace sq {

// A reached page counts as settled once no other page followed it for the settle delay; the
// reader screen then shows the division cue, warms the page's word layer, credits reading
// plans and starts the reading dwell. UI thread only.
class PageSettleDebouncer
{
public:
    static constexpr qint64 kSettleMs = 600;

    explicit PageSettleDebouncer(std::function<void(int page)> onSettled, Clock& clock = Clock::system(),
                                 qint64 settleMs = kSettleMs);
    // Cancels the timer without delivering; dispose() first to deliver a pending page.
    ~PageSettleDebouncer();
    PageSettleDebouncer(const PageSettleDebouncer&) = delete;
    PageSettleDebouncer& operator=(const PageSettleDebouncer&) = delete;

    // Restarts the settle delay for the page; ignored once disposed.
    void notePage(int page);
    // Delivers the pending page now, if any.
    void flush();
    // Delivers the pending page, then accepts no more.
    void dispose();

    std::optional<int> pendingPage() const { return m_pendingPage; }
    bool isDisposed() const { return m_disposed; }

private:
    std::function<void(int)> m_onSettled;
    Clock& m_clock;
    qint64 m_settleMs;
    TimerHandle m_timer;
    std::optional<int> m_pendingPage;
    bool m_disposed = false;
};

} // namespace sq
