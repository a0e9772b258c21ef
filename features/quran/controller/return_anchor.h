#pragma once

#include "core/async/clock.h"

#include <optional>

namespace sq {

// Decides when the reader offers a way back to where the user was reading (the return card).
// Reading forward leaf by leaf, each leaf read for the dwell or longer, moves the anchor along;
// any other step (a jump, a backward step, a quick flip) offers the anchor page. The offer is
// withdrawn when the user comes back to its leaf, or after a number of dwelled leaves
// elsewhere (the user settled in the new place).
class ReturnAnchor
{
public:
    static constexpr qint64 kDefaultDwellMs = 3000;
    static constexpr int kDefaultDwelledLeaves = 3;

    explicit ReturnAnchor(int leafSpan = 1, bool browsing = false, qint64 dwellMs = kDefaultDwellMs,
                          int dwelledLeaves = kDefaultDwelledLeaves, Clock& clock = Clock::system());

    // Pages per leaf: 1 in single-page layout, 2 in the two-page spread; at least 1.
    int leafSpan() const { return m_leafSpan; }
    void setLeafSpan(int span);
    // True while the reader shows its page overview: no step counts as dwelled then.
    bool browsing() const { return m_browsing; }
    void setBrowsing(bool browsing) { m_browsing = browsing; }

    std::optional<int> anchorPage() const { return m_anchorPage; }
    std::optional<int> lastPage() const { return m_lastPage; }
    std::optional<int> offer() const { return m_offer; }
    int awayLeaves() const { return m_awayLeaves; }

    // A page was reached; true when the offer changed.
    bool onPage(int page);
    // Anchors at the page with no offer.
    void reset(int page);
    // Takes the last page as the new anchor and withdraws the offer; true when one stood.
    bool settleHere();

private:
    int leafOf(int page) const;

    Clock& m_clock;
    int m_leafSpan;
    bool m_browsing;
    qint64 m_dwellMs;
    int m_dwelledLeaves;
    std::optional<int> m_anchorPage;
    std::optional<int> m_lastPage;
    std::optional<int> m_offer;
    qint64 m_lastArrivalMs = 0;
    int m_awayLeaves = 0;
};

} // namespace sq
