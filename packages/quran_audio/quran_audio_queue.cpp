/*
 * Keeps a list of surahs and a separate play order of indexes into it, with a position in that
 * order marking the current item. Moving through the queue changes the position alone; replacing
 * the list or switching shuffle lays the order out again. Shuffling is deterministic, from a seed
 * made of a salt and the item count. The gate is separate from the queue and lets one completion
 * through until the caller reports that the advance is finished.
 */
#include "packages/quran_audio/quran_audio_queue.h"

#include <algorithm>

namespace sq {

namespace {

// A small xorshift over 31 bits: the same seed always gives the same order.
class QueueXorshift
{
public:
    explicit QueueXorshift(quint32 seed)
        : m_x(seed)
    {
    }
    int next(int n)
    {
        // The masks keep the state within 31 bits. A state of zero would stay zero through the
        // three steps, which is why the seed must not be zero. The argument n must be positive for
        // the remainder.
        m_x ^= (m_x << 13) & kMask;
        m_x ^= m_x >> 17;
        m_x ^= (m_x << 5) & kMask;
        return static_cast<int>(m_x % static_cast<quint32>(n));
    }

    static constexpr quint32 kMask = 0x7FFFFFFF;

private:
    quint32 m_x;
};

constexpr quint32 kQueueSeedFactor = 2654435761u;
constexpr quint32 kQueueZeroSeed = 625341585u;

} // namespace

QList<int> QuranAudioQueue::shuffledOrder(int count, int current, quint32 salt)
{
    QList<int> order;
    order.reserve(count);
    for (int i = 0; i < count; ++i)
        order << i;
    // Computed in 64 bits, then cut to the low 31. Salt 1 with 114 items gives 2654435875, which
    // becomes seed 506952227.
    const quint64 mixed = static_cast<quint64>(salt) * kQueueSeedFactor + static_cast<quint64>(count);
    quint32 seed = static_cast<quint32>(mixed & QueueXorshift::kMask);
    if (seed == 0)
        seed = kQueueZeroSeed;
    QueueXorshift generator(seed);
    // Swaps from the end down, drawing from the places 0 to i, so the result is a permutation of
    // the indexes.
    for (int i = count - 1; i >= 1; --i)
        std::swap(order[i], order[generator.next(i + 1)]);
    const qsizetype at = order.indexOf(current);
    // The other items keep their drawn order: [2, 0, 3, 1] with current 3 becomes [3, 2, 0, 1]. An
    // index that is absent or already first changes nothing.
    if (at > 0) {
        order.remove(at);
        order.prepend(current);
    }
    return order;
}

void QuranAudioQueue::layOut(int current)
{
    const int n = static_cast<int>(m_items->size());
    if (m_shuffle) {
        m_order = shuffledOrder(n, current, m_shuffleSalt);
        m_position = 0;
        return;
    }
    m_order.clear();
    m_order.reserve(n);
    for (int i = 0; i < n; ++i)
        m_order << i;
    // Without shuffle the order is the list itself, so place and index are the same number.
    m_position = current;
}

void QuranAudioQueue::setShuffle(bool on)
{
    if (on == m_shuffle)
        return;
    m_shuffle = on;
    ++m_shuffleSalt;
    if (m_items->isEmpty())
        return;
    // Read before layOut rewrites the order and position it is derived from.
    const int index = currentIndex();
    layOut(index >= 0 ? index : 0);
}

void QuranAudioQueue::replace(QList<QuranQueueItem> items, int startIndex)
{
    if (items.isEmpty()) {
        clear();
        return;
    }
    const int n = static_cast<int>(items.size());
    m_items = makeQueueItems(std::move(items));
    // The new list must be in place first, because layOut takes its size from it. A start index of
    // 9 in three items becomes 2.
    layOut(std::clamp(startIndex, 0, n - 1));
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
    // Answers yes without moving, so the caller plays the same item again.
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

bool QuranAudioQueue::step(int delta)
{
    if (m_order.isEmpty())
        return false;
    const int n = static_cast<int>(m_order.size());
    int target = m_position + delta;
    if (target < 0 || target >= n) {
        if (m_repeatMode != QuranRepeatMode::all)
            return false;
        // Going back from the first place lands on the last, and going on from the last lands on
        // the first, however large the step was.
        target = target < 0 ? n - 1 : 0;
    }
    if (target == m_position && n == 1 && m_repeatMode != QuranRepeatMode::all)
        return false;
    m_position = target;
    return true;
}

bool QueueAdvanceGate::shouldAdvance(bool loading, std::optional<int> surah)
{
    if (m_busy || loading || !surah || surah == m_lastKey)
        return false;
    // The key outlives finishAdvance, so a repeated completion report for the same surah is
    // refused until the key is forgotten or another surah advances.
    m_lastKey = surah;
    m_busy = true;
    return true;
}

} // namespace sq
