#pragma once

// The play queue of whole surahs, each in a voice, and the gate that lets one surah's
// completion advance it once. The list is fixed once made and replaced whole; the play order
// is the list order, or with shuffle a seeded order with the current item first.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QList>

#include <optional>

namespace sq {

class QuranAudioQueue
{
public:
    const QuranQueueItems& items() const { return m_items; }
    const QList<int>& order() const { return m_order; }
    int position() const { return m_position; }
    QuranRepeatMode repeatMode() const { return m_repeatMode; }
    void setRepeatMode(QuranRepeatMode mode) { m_repeatMode = mode; }
    bool shuffle() const { return m_shuffle; }
    // Raised by every change of the shuffle flag, so that shuffling again draws a new order.
    quint32 shuffleSalt() const { return m_shuffleSalt; }
    // The current item stays current: first in a shuffled order, at its own place without.
    void setShuffle(bool on);

    // An empty list clears the queue; otherwise the start index is clamped into the list.
    void replace(QList<QuranQueueItem> items, int startIndex);
    void clear();
    // The index of the current item in the list, -1 for none.
    int currentIndex() const;
    std::optional<QuranQueueItem> current() const;
    // After a completed surah: stays under `one`, moves on, wraps under `all`; false when it
    // did not move (an empty queue, or the end under `off`).
    bool advance();
    // One place along the play order (the transport buttons, or an ayah step across a surah
    // edge); wraps only under `all`, and ignores `one`. False when it did not move.
    bool step(int delta);

    // The order of `count` items with item `current` first, shuffled by `salt`.
    static QList<int> shuffledOrder(int count, int current, quint32 salt);

private:
    void layOut(int current);

    QuranQueueItems m_items = emptyQueueItems();
    QList<int> m_order;
    int m_position = -1;
    QuranRepeatMode m_repeatMode = QuranRepeatMode::off;
    bool m_shuffle = false;
    quint32 m_shuffleSalt = 0;
};

class QueueAdvanceGate
{
public:
    // No while an advance runs, while loading, without a surah, or for the surah that
    // advanced last; otherwise yes, remembering the surah and marking itself busy.
    bool shouldAdvance(bool loading, std::optional<int> surah);
    void finishAdvance() { m_busy = false; }
    void reset()
    {
        m_busy = false;
        m_lastKey.reset();
    }
    void forgetKey() { m_lastKey.reset(); }
    bool busy() const { return m_busy; }
    std::optional<int> lastKey() const { return m_lastKey; }

private:
    std::optional<int> m_lastKey;
    bool m_busy = false;
};

} // namespace sq
