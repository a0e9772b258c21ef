/*
 * Debounces a yes/no predicate: note() starts or cancels one single-shot timer, and settle() asks
 * the predicate again before it flips the flag and signals.
 */
#include "features/quran/reader/leaf_tray_ahead.h"

namespace sq {

LeafTrayAhead::LeafTrayAhead(std::function<bool()> eligible, QObject* parent)
    : QObject(parent)
    , m_eligible(std::move(eligible))
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(kRestMs);
    connect(&m_rest, &QTimer::timeout, this, &LeafTrayAhead::settle);
}

void LeafTrayAhead::note()
{
    // Kept while it is still wanted: nothing to wait for.
    if (m_wanted && m_eligible())
        return;
    if (!m_wanted && !m_eligible()) {
        m_rest.stop();
        return;
    }
    // Starting a running timer begins its interval again, so the wait counts from the last note.
    m_rest.start();
}

void LeafTrayAhead::settle()
{
    const bool wanted = m_eligible();
    if (wanted == m_wanted)
        return;
    m_wanted = wanted;
    emit wantedChanged();
}

} // namespace sq
