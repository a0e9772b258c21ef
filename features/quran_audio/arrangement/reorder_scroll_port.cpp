/*
 * Reads and sets a Flickable's scroll state through its property names, so no Flickable C++ type
 * is needed. Without an item the numbers are 0 and a jump does nothing; the QPointer clears itself
 * when the item is destroyed.
 */
#include "features/quran_audio/arrangement/reorder_scroll_port.h"

#include <QtQuick/QQuickItem>

#include <algorithm>

namespace sq {

namespace {

double flickableNumber(const QQuickItem* item, const char* name)
{
    return item ? item->property(name).toDouble() : 0.0;
}

} // namespace

bool FlickableScrollPort::hasSize() const
{
    return m_flickable && m_flickable->height() > 0 && m_flickable->width() > 0;
}

double FlickableScrollPort::offset() const
{
    return flickableNumber(m_flickable, "contentY");
}

double FlickableScrollPort::minOffset() const
{
    return flickableNumber(m_flickable, "originY");
}

double FlickableScrollPort::maxOffset() const
{
    if (!m_flickable)
        return 0;
    // Content of 2000 in a height of 800 with origin 0 ends at 1200. Content shorter than the
    // viewport gives minOffset(), so the maximum never falls below the minimum.
    return std::max(minOffset(), minOffset() + flickableNumber(m_flickable, "contentHeight") - m_flickable->height());
}

double FlickableScrollPort::viewportTop() const
{
    return m_flickable ? m_flickable->mapToScene(QPointF(0, 0)).y() : 0.0;
}

double FlickableScrollPort::viewportBottom() const
{
    return m_flickable ? m_flickable->mapToScene(QPointF(0, m_flickable->height())).y() : 0.0;
}

void FlickableScrollPort::jumpTo(double offset)
{
    if (m_flickable)
        m_flickable->setProperty("contentY", offset);
}

} // namespace sq
