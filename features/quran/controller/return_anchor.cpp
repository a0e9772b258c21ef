/*
 * Decides when to offer a way back to the page the reader left. onPage() compares each page with
 * the last one by leaf: a jump or quick turn offers the anchor page, while slow forward reading
 * moves the anchor along. Returning to the offered leaf, enough dwelled turns or settleHere()
 * withdraws the offer.
 */
#include "features/quran/controller/return_anchor.h"

#include <algorithm>

namespace sq {

ReturnAnchor::ReturnAnchor(int leafSpan, bool browsing, qint64 dwellMs, int dwelledLeaves, Clock& clock)
    : m_clock(clock)
    , m_leafSpan(std::max(1, leafSpan))
    , m_browsing(browsing)
    , m_dwellMs(dwellMs)
    , m_dwelledLeaves(std::max(1, dwelledLeaves))
{
}

void ReturnAnchor::setLeafSpan(int span)
{
    m_leafSpan = std::max(1, span);
}

int ReturnAnchor::leafOf(int page) const
{
    // Floor division, so that pages below 1 do not share leaf 0 with page 1.
    const int n = page - 1;
    // With a span of 2, pages 1 and 2 give leaf 0, page 3 gives leaf 1, and page 0 gives -((1 + 1)
    // / 2) = -1.
    return n >= 0 ? n / m_leafSpan : -((-n + m_leafSpan - 1) / m_leafSpan);
}

bool ReturnAnchor::onPage(int page)
{
    if (!m_anchorPage || !m_lastPage) {
        const bool offered = m_offer.has_value();
        reset(page);
        return offered;
    }
    const int leaf = leafOf(page);
    const int lastLeaf = leafOf(*m_lastPage);
    // The arrival time stays as it was, so dwell counts from reaching the leaf.
    if (leaf == lastLeaf) {
        m_lastPage = page;
        return false;
    }

    const qint64 now = m_clock.nowMs();
    const bool dwelled = !m_browsing && leaf == lastLeaf + 1 && now - m_lastArrivalMs >= m_dwellMs;
    const std::optional<int> before = m_offer;
    if (!m_offer) {
        if (dwelled) {
            m_anchorPage = page;
        } else {
            m_offer = m_anchorPage;
            m_awayLeaves = 0;
        }
    } else if (leaf == leafOf(*m_offer)) {
        m_offer.reset();
        m_anchorPage = page;
        m_awayLeaves = 0;
    } else if (dwelled) {
        // Only consecutive dwelled turns count; any other turn to a new leaf restarts from 0.
        if (++m_awayLeaves >= m_dwelledLeaves) {
            m_offer.reset();
            m_anchorPage = page;
            m_awayLeaves = 0;
        }
    } else {
        m_awayLeaves = 0;
    }
    m_lastPage = page;
    m_lastArrivalMs = now;
    return m_offer != before;
}

void ReturnAnchor::reset(int page)
{
    m_anchorPage = page;
    m_lastPage = page;
    m_offer.reset();
    m_lastArrivalMs = m_clock.nowMs();
    m_awayLeaves = 0;
}

bool ReturnAnchor::settleHere()
{
    if (!m_offer || !m_lastPage)
        return false;
    m_anchorPage = m_lastPage;
    m_offer.reset();
    m_awayLeaves = 0;
    return true;
}

} // namespace sq
