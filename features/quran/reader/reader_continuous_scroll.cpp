/*
 * Turns column movement, zoom changes and reflow presses into page moves and layout switches, all
 * carried out through the ports. The only state held here is the page hosting the reflow tray and
 * the timer that releases it. A press or a tray walk sets that page; a release clears it after a
 * delay, and zooming out of reflow clears it at once.
 */
#include "features/quran/reader/reader_continuous_scroll.h"

#include "features/quran/reader/reader_metrics.h"

#include <algorithm>
#include <cmath>

namespace sq {

ReaderContinuousSlot ReaderContinuousSlot::of(double availableWidth, QSizeF window)
{
    ReaderContinuousSlot slot;
    slot.band = ReaderMetrics::kContinuousGap;
    slot.pageWidth = ReaderMetrics::continuousPageWidth(availableWidth, window.width(), window.height());
    slot.extent = ReaderMetrics::continuousSlotHeight(slot.pageWidth);
    return slot;
}

ReaderContinuousScroll::ReaderContinuousScroll(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(clock)
{
}

void ReaderContinuousScroll::onScroll(double offset, bool settled)
{
    if (!flag(m_ports.mounted) || flag(m_ports.ignoring) || !flag(m_ports.attached))
        return;
    const double slot = m_ports.slotHeight ? m_ports.slotHeight() : 0;
    // Written as !(slot > 0) so that a NaN height is refused too, before it reaches the division
    // and rounding.
    if (!(slot > 0) || !std::isfinite(slot) || !std::isfinite(offset))
        return;
    // The page changes halfway through a slot: with slots of 800, offset 1250 rounds to 2 and
    // gives page 3. A negative offset from overscroll stays on page 1.
    const int page = std::clamp(int(std::lround(offset / slot)) + 1, 1, kTotalPages);
    const int current = m_ports.currentPage();
    // While the column moves the page follows one at a time; a leap lands when it rests.
    if (page == current || (!settled && std::abs(page - current) > 1))
        return;
    m_ports.navigate(page);
    if (m_ports.precache)
        m_ports.precache(page);
    if (m_ports.arrive)
        m_ports.arrive(page);
}

void ReaderContinuousScroll::userDragStarted()
{
    if (flag(m_ports.autoScrolling) && m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
}

void ReaderContinuousScroll::onReaderModeSetting(bool on)
{
    if (!flag(m_ports.mounted))
        return;
    const bool continuous = m_ports.effective(on);
    // Switching only on a difference lets every zoom change call this without applying the same
    // layout twice.
    if (continuous != flag(m_ports.applied))
        m_ports.applySwitch(continuous);
}

void ReaderContinuousScroll::onReflowZoom()
{
    if (!flag(m_ports.mounted))
        return;
    if (m_ports.reflowZoom() < kReflowFrom)
        setReflowTrayPage(0);
    onReaderModeSetting(flag(m_ports.settingOn));
}

void ReaderContinuousScroll::reflowPageChanged(int page)
{
    // A page out of range is dropped here, not clamped as in onScroll.
    if (!flag(m_ports.mounted) || page < 1 || page > kTotalPages)
        return;
    // The reflow view draws its own text: no pictures to warm.
    m_ports.navigate(page);
    if (m_ports.arrive)
        m_ports.arrive(page);
}

void ReaderContinuousScroll::reflowPressed(int page, QPointF position, bool hold)
{
    if (!flag(m_ports.mounted) || flag(m_ports.trayActive))
        return;
    if (m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
    // A release still pending from the last tray could otherwise clear the page this press is
    // about to set. The page is set before the press is handed on, so listeners have already been
    // told which leaf hosts the tray.
    m_releaseTimer.cancel();
    setReflowTrayPage(page);
    if (m_ports.reflowPress)
        m_ports.reflowPress(page, position, hold);
}

void ReaderContinuousScroll::trayWalkHanded(int page)
{
    if (!flag(m_ports.mounted) || m_ports.reflowZoom() < kReflowFrom)
        return;
    setReflowTrayPage(page);
}

void ReaderContinuousScroll::releaseReflowTrayPage()
{
    if (m_reflowTrayPage == 0)
        return;
    // Each new release restarts the wait, so the 600 ms count from the latest one. Whether the
    // tray is still in use is asked when the timer fires, not now.
    m_releaseTimer.cancel();
    m_releaseTimer = m_clock.singleShot(kReflowReleaseMs, this, [this] {
        // Still in use: a later release (the tray closing again, the text settling) decides.
        if (!flag(m_ports.mounted) || flag(m_ports.reflowTrayKept))
            return;
        setReflowTrayPage(0);
    });
}

void ReaderContinuousScroll::setReflowTrayPage(int page)
{
    // The signal goes out only on a real change, so callers may set the same page again freely.
    if (page == m_reflowTrayPage)
        return;
    m_reflowTrayPage = page;
    emit reflowTrayPageChanged();
}

void ReaderContinuousScroll::toggleCurrentBookmark()
{
    if (flag(m_ports.mounted) && m_ports.toggleBookmark)
        m_ports.toggleBookmark(m_ports.currentPage());
}

void ReaderContinuousScroll::openBookmarks()
{
    if (flag(m_ports.mounted) && m_ports.openBookmarks)
        m_ports.openBookmarks();
}

void ReaderContinuousScroll::openIndex(int tab)
{
    if (flag(m_ports.mounted) && m_ports.openIndexAt)
        m_ports.openIndexAt(tab);
}

} // namespace sq
