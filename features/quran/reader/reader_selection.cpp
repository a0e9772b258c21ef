/*
 * Gathers the leaves' selection reports into one tray state for the screen. A report updates the
 * tray page first, then, if the open flag changes, counts the opening, pauses auto-scroll and
 * publishes the flag. Closing requests go the other way, as a counter the leaves watch. Ayah marks
 * load asynchronously, and a tray handed over waits in a single slot until the leaf of its page
 * takes it.
 */
#include "features/quran/reader/reader_selection.h"

#include "core/async/when_finished.h"
#include <QtCore/QPromise>
#include <utility>
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

namespace sq {

namespace {
constexpr int kReaderSelectionInfoIcon = 0xF05A;
}

ReaderSelection::ReaderSelection(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

void ReaderSelection::noteTrayPage(int page, bool open)
{
    const std::optional<int> before = m_trayPage;
    if (open)
        m_trayPage = page;
    else if (m_trayPage == page)
        m_trayPage.reset(); // another leaf's closing leaves it
    if (m_trayPage != before)
        emit trayPageChanged();
}

void ReaderSelection::setPageTrayOpen(bool open)
{
    // The desktop flag is set before the signal, so slots run directly by it already see the new
    // value.
    if (m_ports.isDesktop && m_ports.isDesktop())
        DesktopReaderFlags::instance().setSelectionActive(open);
    m_pageTrayOpen = open;
    emit pageTrayOpenChanged(open);
}

void ReaderSelection::selectionChanged(int page, bool active)
{
    // Runs before the early return, so a leaf opening while the flag is already set still becomes
    // the tray page.
    noteTrayPage(page, active);
    if (active == m_pageTrayOpen)
        return;
    if (active) {
        // Must precede setPageTrayOpen: once the flag is set, the opening would not be counted.
        noteTrayOpening();
        if (m_ports.pauseAutoScroll)
            m_ports.pauseAutoScroll();
    }
    setPageTrayOpen(active);
}

void ReaderSelection::noteTrayOpening()
{
    if (m_pageTrayOpen || (m_trayHostsPresent && m_trayHostsPresent()))
        return;
    ++m_trayOpenings;
    emit trayOpeningsChanged();
}

void ReaderSelection::clearForPageTurn()
{
    // The tray page stays until its leaf reports inactive; selectionChanged then clears it
    // although the flag is already false.
    if (m_pageTrayOpen)
        setPageTrayOpen(false);
}

void ReaderSelection::closeTrays()
{
    ++m_trayCloseRequests;
    emit trayCloseRequestsChanged();
}

QFuture<void> ReaderSelection::loadAyahMarks()
{
    if (!m_ports.loadMarks)
        return QtFuture::makeReadyFuture();
    // With loads 1 and 2 both running, the counter is 2, so load 1 is ignored even if it finishes
    // last.
    const quint64 generation = ++m_marksGeneration;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, m_ports.loadMarks(),
                 [generation, done](ReaderSelection& self, QFuture<QHash<QString, AyahMark>> loaded) {
                     // The newest load wins.
                     if (generation == self.m_marksGeneration) {
                         // Stays empty when the load is cancelled, fails or has no result, and
                         // then replaces the earlier marks.
                         QHash<QString, AyahMark> marks;
                         try {
                             if (!loaded.isCanceled() && loaded.resultCount() > 0)
                                 marks = loaded.result();
                         } catch (...) {
                             debugLog(QStringLiteral("[MushafReader] "),
                                      QStringLiteral("ayah marks: %1").arg(exceptionText(std::current_exception())));
                         }
                         if (marks != self.m_ayahMarks) {
                             self.m_ayahMarks = marks;
                             emit self.ayahMarksChanged();
                         }
                     }
                     // Reached by outdated and failed loads too, so their callers are not left
                     // waiting.
                     done->finish();
                 });
    return done->future();
}

void ReaderSelection::handTo(HandedTray tray)
{
    m_handed = std::move(tray);
    emit handedChanged();
}

std::optional<ReaderSelection::HandedTray> ReaderSelection::takeHanded(int page)
{
    if (!m_handed || m_handed->page != page)
        return std::nullopt;
    // Empties the slot while returning its tray, so a second call for the page gets none.
    return std::exchange(m_handed, std::nullopt);
}

QFuture<void> ReaderSelection::markPageBookmarked(int page)
{
    return m_ports.markPageBookmarked ? m_ports.markPageBookmarked(page) : PageBookmarkStore::shared().mark(page);
}

void ReaderSelection::startTasmeeForAyah(int surah, int ayah)
{
    if (m_ports.startTasmeeForAyah) {
        m_ports.startTasmeeForAyah(surah, ayah);
        return;
    }
    // No recitation check runs on this platform.
    if (m_ports.toast)
        m_ports.toast(ToastRequest{tasmeeUnavailableToast(), kReaderSelectionInfoIcon});
}

} // namespace sq
