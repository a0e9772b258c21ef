/*
 * Keeps the last accepted rectangle of each page and stores it before the port runs, so a listener
 * reading it back gets the new one.
 */
#include "features/quran/reader/reader_page_image_rects.h"

#include <cmath>

namespace sq {

ReaderPageImageRects::ReaderPageImageRects(Ports ports)
    : m_ports(std::move(ports))
{
}

bool ReaderPageImageRects::noteImageRect(int page, const QRectF& rect)
{
    const auto known = m_rects.constFind(page);
    // Left and width are not compared. Small moves add up: from a stored top of 100, 100.4 is
    // dropped and 100.5 is taken.
    if (known != m_rects.constEnd() && std::abs(known->top() - rect.top()) < kNewsFrom
        && std::abs(known->height() - rect.height()) < kNewsFrom)
        return false;
    m_rects.insert(page, rect);
    if (m_ports.currentPage && m_ports.currentPage() == page && m_ports.currentChanged)
        m_ports.currentChanged();
    return true;
}

} // namespace sq
