/*
 * Turns a leaf's selection into tray hosts for the reader screen and withdraws them later. Each
 * selection change runs republish(), which gathers facts(), adds the leaf's objects and hands the
 * result to the spread, the window or both. Two remembered pages record what stands published, and
 * they drive the withdrawals.
 */
#include "features/quran/reader/leaf_tray_publisher.h"

#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_tray_hosts.h"

#include <utility>

namespace sq {

LeafTrayPublisher::LeafTrayPublisher(LeafSelection* selection, LeafAyahActions* actions, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_actions(actions)
    , m_ports(std::move(ports))
{
    connect(m_selection, &LeafSelection::changed, this, &LeafTrayPublisher::republish);
}

SpreadAyahTrayHost::LeafFacts LeafTrayPublisher::facts() const
{
    SpreadAyahTrayHost::LeafFacts leaf;
    leaf.page = m_ports.page ? m_ports.page() : 0;
    leaf.surah = m_selection->surah();
    leaf.ayah = m_selection->ayah();
    leaf.focus = m_selection->selectionPoint();
    leaf.anchor = m_selection->anchorRect();
    leaf.wholeAyah = m_selection->selectedWholeAyah();
    leaf.lines = m_selection->selectionLines();
    leaf.anchorLow = m_selection->anchorLow();
    // The actions may be null, which reads as not bookmarked; the selection is used unchecked and
    // must be there.
    leaf.bookmarked = m_actions && m_actions->selectedSaved();
    leaf.text = m_selection->ayahText();
    leaf.surahName = m_ports.surahName ? m_ports.surahName(leaf.surah) : QString();
    leaf.label = SpreadAyahTrayHost::ayahLabel(leaf.surahName, leaf.ayah);
    leaf.topReserve = m_ports.topReserve ? m_ports.topReserve() : 0;
    leaf.bottomReserve = m_ports.bottomReserve ? m_ports.bottomReserve() : 0;
    return leaf;
}

void LeafTrayPublisher::republish()
{
    ReaderTrayHosts* hosts = m_ports.hosts ? m_ports.hosts() : nullptr;
    // Leaving here keeps the remembered pages, so a later call that finds the hosts can still
    // withdraw what was published.
    if (!hosts)
        return;
    const bool open = m_selection->active() && m_selection->trayOpen();
    const int page = m_ports.page ? m_ports.page() : 0;
    const auto bind = [this](SpreadAyahTrayHost host) {
        host.actions = m_actions;
        host.selection = m_selection;
        host.words = m_ports.words ? m_ports.words() : nullptr;
        host.view = m_ports.view ? m_ports.view() : nullptr;
        return host;
    };

    const std::optional<QSizeF> spread = m_ports.spreadSize ? m_ports.spreadSize() : std::nullopt;
    if (spread && open) {
        const QPointF origin = m_ports.spreadOrigin ? m_ports.spreadOrigin() : QPointF();
        hosts->receiveSpread(page, bind(SpreadAyahTrayHost::forSpread(facts(), *spread, origin)));
        // The withdrawal uses this page, not the current one: published for page 12 and closed
        // once the leaf shows 13, it is 12 that gets the empty host.
        m_spreadPage = page;
    } else if (const auto published = std::exchange(m_spreadPage, std::nullopt)) {
        // Reached when the selection or tray closes, and also when the leaf stops being half of a
        // spread; the exchange clears the record, so repeated calls send nothing more.
        hosts->receiveSpread(*published, std::nullopt);
    }

    const bool continuous = m_ports.continuous && m_ports.continuous();
    if (continuous && open) {
        const QSizeF window = m_ports.window ? m_ports.window() : QSizeF();
        const QPointF offset = m_ports.hostOffset ? m_ports.hostOffset() : QPointF();
        hosts->receiveScreen(page, bind(SpreadAyahTrayHost::forWindow(facts(), window, offset)));
        m_screenPage = page;
    } else if (const auto published = std::exchange(m_screenPage, std::nullopt)) {
        hosts->receiveScreen(*published, std::nullopt);
    }
}

} // namespace sq
