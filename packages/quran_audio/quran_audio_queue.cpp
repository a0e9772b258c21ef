#include "packages/quran_audio/quran_audio_queue.h"

#include <algorithm>

namespace sq {

void QuranAudioQueue::replace(QList<QuranQueueItem> items, int startIndex)
{
    if (items.isEmpty()) {
        clear();
        return;
    }
    const int n = static_cast<int>(items.size());
    m_items = makeQueueItems(std::move(items));
    m_order.clear();
    for (int i = 0; i < n; ++i)
        m_order << i;
    m_position = std::clamp(startIndex, 0, n - 1);
}

void QuranAudioQueue::clear()
{
    m_items = emptyQueueItems();
    m_order.clear();
    m_position = -1;
}

int QuranAudioQueue::currentIndex() const
{
    return m_position >= 0 && m_position < m_order.size() ? m_order.at(m_position) : -1;
}

std::optional<QuranQueueItem> QuranAudioQueue::current() const
{
    const int index = currentIndex();
    if (index < 0 || index >= m_items->size())
        return std::nullopt;
    return m_items->at(index);
}

bool QuranAudioQueue::advance()
{
    if (m_order.isEmpty())
        return false;
    if (m_repeatMode == QuranRepeatMode::one)
        return true;
    if (m_position + 1 < m_order.size()) {
        ++m_position;
        return true;
    }
    if (m_repeatMode == QuranRepeatMode::all) {
        m_position = 0;
        return true;
    }
    return false;
}

bool QueueAdvanceGate::shouldAdvance(bool loading, std::optional<int> surah)
{
    if (m_busy || loading || !surah || surah == m_lastKey)
        return false;
    m_lastKey = surah;
    m_busy = true;
    return true;
}

} // namespace sq
