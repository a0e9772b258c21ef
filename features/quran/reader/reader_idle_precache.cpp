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

QList<int> ReaderIdlePrecache::pagesAround(int page, bool spread)
{
    constexpr int last = ReaderLeaves::kTotalPages;
    QList<int> order;
    const auto add = [&order](int p) {
        if (p >= 1 && p <= last && !order.contains(p))
            order.append(p);
    };
    add(page);
    if (spread) {
        // A leaf holds an odd page and the even one after it.
        const int first = page % 2 == 1 ? page : page - 1;
        for (int p : {first, first + 1, first + 2, first + 3, first - 2, first - 1})
            add(p);
    } else {
        for (int p : {page + 1, page - 1, page + 2, page - 2})
            add(p);
    }
    return order;
}

QList<int> ReaderIdlePrecache::nextLeaf(int page, bool spread, bool back)
{
    QList<int> pages;
    if (spread) {
        const int first = (page % 2 == 1 ? page : page - 1) + (back ? -2 : 2);
        pages = {first, first + 1};
    } else {
        pages = {page + (back ? -1 : 1)};
    }
    pages.removeIf([](int p) { return p < 1 || p > ReaderLeaves::kTotalPages; });
    return pages;
}

} // namespace sq
