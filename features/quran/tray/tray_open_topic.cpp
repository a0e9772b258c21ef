/*
 * Keeps which topic is open and its loaded ayahs; a counter stepped by toggle() and close()
 * numbers the loads, and store() takes an answer just when its ticket is current.
 */
#include "features/quran/tray/tray_open_topic.h"

namespace sq {

std::optional<int> TrayOpenTopic::toggle(qint64 id)
{
    // Stepped on closing too, so a running load's ticket goes stale.
    ++m_ticket;
    if (m_open == id) {
        m_open.reset();
        return std::nullopt;
    }
    m_open = id;
    m_ayahs.clear();
    return m_ticket;
}

bool TrayOpenTopic::store(int ticket, const QList<QPair<int, int>>& ayahs, int surah, int ayah)
{
    if (ticket != m_ticket || !m_open)
        return false;
    m_ayahs.clear();
    for (const QPair<int, int>& place : ayahs) {
        if (place.first != surah || place.second != ayah)
            m_ayahs << place;
    }
    return true;
}

void TrayOpenTopic::close()
{
    ++m_ticket;
    m_open.reset();
    m_ayahs.clear();
}

} // namespace sq
