/*
 * Waits for a quiet spell after the last page turn, then asks the warmAround port for the pages
 * nearby. noteTurn() keeps a single timer and pending page; warmedAround() records page and
 * layout, which lets a later turn to the same place skip the work. The static helpers work out
 * page lists without touching that state.
 */
#include "features/quran/reader/reader_idle_precache.h"

#include "features/quran/reader/reader_layout_rules.h"

namespace sq {

ReaderIdlePrecache::ReaderIdlePrecache(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
}

ReaderIdlePrecache::~ReaderIdlePrecache()
{
    m_timer.cancel();
}

void ReaderIdlePrecache::noteTurn(int page)
{
    m_timer.cancel();
    m_pending.reset();
    if (m_warmed && *m_warmed == std::pair(page, spread()))
        return;
    m_pending = page;
    m_timer = m_clock.singleShot(kQuietMs, this, [this, page] {
        m_pending.reset();
        if (m_ports.warmAround)
            m_ports.warmAround(page);
    });
}

void ReaderIdlePrecache::warmedAround(int page)
{
    m_warmed = std::pair(page, spread());
    // A warm-up reported from elsewhere makes the pending one for the same page needless; one
    // pending for another page goes on.
    if (m_pending == page) {
        m_timer.cancel();
        m_pending.reset();
    }
}

void ReaderIdlePrecache::cancel()
{
    m_timer.cancel();
    m_pending.reset();
    m_warmed.reset();
}

namespace {

// The pages of a leaf of the spread; none past either end of the book.
QList<int> leafPages(int leaf)
{
    return leaf < 0 || leaf > ReaderLeaves::kLastLeaf ? QList<int>() : ReaderLeaves::pagesOfLeaf(leaf);
}

} // namespace

// Page 10 alone gives 10, 11, 9, 12, 8, and page 1 gives 1, 2, 3, since 0 and -1 drop out. In a
// spread the page is added first and its leaf repeats it, which the contains check absorbs.
QList<int> ReaderIdlePrecache::pagesAround(int page, bool spread)
{
    QList<int> order;
    const auto add = [&order](int p) {
        if (p >= 1 && p <= ReaderLeaves::kTotalPages && !order.contains(p))
            order.append(p);
    };
    add(page);
    if (spread) {
        const int leaf = ReaderLeaves::leafOfPage(page);
        for (int l : {leaf, leaf + 1, leaf - 1})
            for (int p : leafPages(l))
                add(p);
    } else {
        for (int p : {page + 1, page - 1, page + 2, page - 2})
            add(p);
    }
    return order;
}

QList<int> ReaderIdlePrecache::nextLeaf(int page, bool spread, bool back)
{
    const int step = back ? -1 : 1;
    if (spread)
        return leafPages(ReaderLeaves::leafOfPage(page) + step);
    const int next = page + step;
    return next >= 1 && next <= ReaderLeaves::kTotalPages ? QList<int>{next} : QList<int>();
}

} // namespace sq
