#include "features/quran/controller/page_settle_debouncer.h"

#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <exception>

namespace sq {

PageSettleDebouncer::PageSettleDebouncer(std::function<void(int)> onSettled, Clock& clock, qint64 settleMs)
    : m_onSettled(std::move(onSettled))
    , m_clock(clock)
    , m_settleMs(settleMs)
{
}

PageSettleDebouncer::~PageSettleDebouncer()
{
    m_timer.cancel();
}

void PageSettleDebouncer::notePage(int page)
{
    if (m_disposed)
        return;
    m_pendingPage = page;
    m_timer.cancel();
    // The destructor cancels the timer, so its callback never sees a dead debouncer.
    m_timer = m_clock.singleShot(m_settleMs, nullptr, [this] {
        // The settled-page handler reports nothing; a fault in it stays out of the event loop.
        try {
            flush();
        } catch (...) {
            debugLog(u"page settle: ", exceptionText(std::current_exception()));
        }
    });
}

void PageSettleDebouncer::flush()
{
    m_timer.cancel();
    if (!m_pendingPage)
        return;
    const int page = *m_pendingPage;
    m_pendingPage.reset();
    if (m_onSettled)
        m_onSettled(page);
}

void PageSettleDebouncer::dispose()
{
    flush();
    m_disposed = true;
    m_timer.cancel();
}

} // namespace sq
