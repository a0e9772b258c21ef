/*
 * Turns a TrayWalk's stepped signal into a move of the selection: stepped filters by serial, then
 * stepSelectedAyah looks for a neighbour on the page and calls walkOffPage when there is none.
 */
#include "features/quran/reader/leaf_tray_walk.h"

#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_tray_walk.h"
#include "features/quran/reader/tray_walk.h"

namespace sq {

LeafTrayWalk::LeafTrayWalk(LeafSelection* selection, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_ports(std::move(ports))
{
}

void LeafTrayWalk::follow(TrayWalk* walk)
{
    disconnect(m_sub);
    m_walk = walk;
    if (!walk)
        return;
    m_seen = walk->serial();
    m_sub = connect(walk, &TrayWalk::stepped, this, &LeafTrayWalk::stepped);
}

void LeafTrayWalk::stepped()
{
    if (!m_walk || m_walk->serial() == m_seen)
        return;
    // Recorded before the step is made, so a signal that comes back in during it finds this serial
    // already seen.
    m_seen = m_walk->serial();
    stepSelectedAyah(m_walk->lastStep());
}

void LeafTrayWalk::stepSelectedAyah(int step)
{
    if (step == 0 || !m_selection->active() || !m_selection->trayOpen() || !m_selection->selectedAyah())
        return;
    // Copied, because selecting another ayah may change the value behind the selection's
    // reference.
    const LibyanAyahRegion current = *m_selection->selectedAyah();
    static const QList<LibyanAyahRegion> none;
    const QList<LibyanAyahRegion>& regions = m_ports.regions ? m_ports.regions() : none;
    if (const auto next = ReaderTrayWalk::stepWithinPage(regions, current.surah, current.ayah, step)) {
        m_selection->selectAyahByKey(*next);
        return;
    }
    if (m_ports.walkOffPage)
        m_ports.walkOffPage(m_ports.page ? m_ports.page() : 0, step, current);
}

} // namespace sq
