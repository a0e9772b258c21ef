// The reader screen's auto-scroll (ReaderAutoScroll) and continuous scroll (ReaderContinuousScroll),
// wired to its own state: the column's controller, the layout switch, the settled pages, the
// trays and zoom that hold the auto-scroll back, the toast at the end of the book.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/settings/settings_controller.h"
#include "features/quran/reader/reader_overview_state.h"
#include "features/quran/reader/reader_zoom_hand_off.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/reflow/reflow_column.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/controller/ayah_range.h"

#include <cmath>

namespace sq {

// Wires the auto-scroll and the continuous scroll to each other and to the screen. The two refer
// to each other through lambdas that read the members when called, so either can be built first.
// The selection and the overview must exist already, since their signals are connected here.
void MushafReaderScreenState::composeScroll()
{
    ReaderAutoScroll::Ports a;
    a.mounted = [this] { return mounted(); };
    a.continuous = [this] { return effectiveContinuousScroll(); };
    a.zoomed = [this] { return m_zoomed; };
    a.trayOpen = [this] { return anyTrayOpen(); };
    // Only writes the setting, and says whether there was one to write. The start itself waits
    // until applyLayoutSwitch reports the new layout through layoutApplied.
    a.requestContinuous = [this] {
        SettingsController* s = settings();
        if (!s)
            return false;
        s->setReaderSinglePage(true);
        return true;
    };
    a.scroll = [this] { return m_scrollCtrl.data(); };
    // The auto-scroll reports its own movement here, so the page in view follows a column that
    // nobody is dragging.
    a.tracked = [this](double offset) { m_continuous->onScroll(offset, false); };
    a.reflowZoom = [] { return ReflowPrefs::instance().zoom(); };
    // No value means that there is no reflow column to move, as distinct from what the column
    // itself answers.
    a.reflowAdvance = [this](double pixels) -> std::optional<bool> {
        ReflowColumn* column = reflowColumnOf(m_reflowColumn.data());
        return column ? std::optional(column->advance(pixels)) : std::nullopt;
    };
    a.toast = [this](const ToastRequest& request) { showToast(request); };
    a.window = [this] { return m_lastScreenSize.value_or(QSizeF()); };
    a.isDesktop = [this] { return m_isDesktop; };
    a.afterFrame = [this](std::function<void()> fn) { afterFrame(std::move(fn)); };
    a.ticks = m_ports.autoScrollTicks;
    m_autoScroll = new ReaderAutoScroll(m_clock, std::move(a), this);
    connect(m_autoScroll, &ReaderAutoScroll::availabilityChanged, this, &MushafReaderScreenState::refreshScrollValues);

    ReaderContinuousScroll::Ports c;
    c.mounted = [this] { return mounted(); };
    // While one of these holds, the column is being placed by the program or the layout is in
    // motion, and its position must not turn the page.
    c.ignoring = [this] { return m_programmaticMove || m_viewportLocked || m_continuousSyncPaused; };
    c.attached = [this] { return m_scrollCtrl && m_scrollCtrl->attached(); };
    c.slotHeight = [this] { return continuousSlotHeight(); };
    c.currentPage = [this] { return currentPage(); };
    c.navigate = [this](int page) { m_ctrl->navigateToPage(page); };
    c.precache = [this](int page) { warmTurnedTo(page); };
    c.arrive = [this](int page) {
        arrive(page, false);
        // The column's page in view decides the zoomed state (a slot left zoomed stays so).
        m_handOff->followZoomInView();
    };
    c.autoScrolling = [this] { return m_autoScroll->running(); };
    c.pauseAutoScroll = [this] { pauseAutoScroll(); };
    // Takes the value to be tested, so a change of the setting can be compared with the layout now
    // applied before anything is switched.
    c.effective = [this](bool on) { return effectiveContinuousScroll(on); };
    c.applied = [this] { return m_continuousMode; };
    c.applySwitch = [this](bool continuous) { applyLayoutSwitch(continuous); };
    c.settingOn = [this] {
        SettingsController* s = settings();
        return s && s->readerSinglePage();
    };
    c.reflowZoom = [] { return ReflowPrefs::instance().zoom(); };
    c.trayActive = [this] { return anyTrayOpen(); };
    // A pressed reflowed word goes to the hidden leaf through the host, which keeps it until
    // the leaf of its page is ready.
    m_reflowHost = new ReflowTrayHost(this);
    c.reflowPress = [this](int page, QPointF point, bool hold) { m_reflowHost->press(page, point, hold); };
    // The tray page is kept while a tray is open, while a range has an anchor or is complete, or
    // while the text is still displaced by more than 0.5.
    c.reflowTrayKept = [this] {
        const AyahRangeSelection* range = m_ctrl ? m_ctrl->rangeSelection() : nullptr;
        return anyTrayOpen() || (range && (range->anchor() || range->range()))
            || std::abs(m_reflowHost->slide()) > 0.5;
    };
    c.toggleBookmark = [this](int page) { togglePageBookmark(page); };
    c.openBookmarks = [this] { openBookmarksSheet(); };
    c.openIndexAt = [this](int tab) { openFahrasAtTab(tab); };
    m_continuous = new ReaderContinuousScroll(std::move(c), m_clock, this);
    // The tray page is let go once the hosted tray has closed and its text has slid back.
    connect(m_selection, &ReaderSelection::pageTrayOpenChanged, this, [this](bool open) {
        if (!open)
            m_continuous->releaseReflowTrayPage();
    });
    connect(m_reflowHost, &ReflowTrayHost::slideChanged, this, [this] {
        // The same limit as in reflowTrayKept: a slide of 0.4 counts as back in place, 0.8 does
        // not. An open tray keeps its page even at rest.
        if (std::abs(m_reflowHost->slide()) <= 0.5 && !anyTrayOpen())
            m_continuous->releaseReflowTrayPage();
    });

    // A tray walked to another page moves the reflow view's hidden leaf with it.
    connect(m_selection, &ReaderSelection::handedChanged, this, [this] {
        // The handed page may be absent when the signal comes, and then the hidden leaf stays
        // where it is.
        if (const auto& handed = m_selection->handed())
            m_continuous->trayWalkHanded(handed->page);
    });
    // Entering the overview pauses the auto-scroll.
    connect(m_overview, &ReaderOverviewState::openChanged, this, [this] {
        if (m_overview->open())
            pauseAutoScroll();
    });
    connect(&DesktopReaderFlags::instance(), &DesktopReaderFlags::sidebarShowsReadingChanged, this,
            &MushafReaderScreenState::refreshScrollValues);
    connect(m_selection, &ReaderSelection::pageTrayOpenChanged, this, &MushafReaderScreenState::refreshScrollValues);
    connect(this, &MushafReaderScreenState::currentPageChanged, this, &MushafReaderScreenState::refreshScrollValues);
    connect(this, &MushafReaderScreenState::startedChanged, this, &MushafReaderScreenState::refreshScrollValues);
    connect(this, &MushafReaderScreenState::settingsChanged, this, &MushafReaderScreenState::refreshScrollValues);
    connect(this, &MushafReaderScreenState::layoutChanged, this, [this] {
        // Has to come first, because the row's visibility below is worked out from
        // controlsAvailable().
        m_autoScroll->refreshAvailability();
        refreshScrollValues();
    });
}

// Can be called before composeScroll has run, and then does nothing. endReached tells the
// auto-scroll that the text ran out and the reader did not stop it.
void MushafReaderScreenState::pauseAutoScroll(bool endReached)
{
    if (m_autoScroll)
        m_autoScroll->pause(endReached);
}

void MushafReaderScreenState::toggleAutoScroll()
{
    m_autoScroll->toggle();
}

void MushafReaderScreenState::handleAutoScrollDoubleTap()
{
    m_autoScroll->handleDoubleTap();
}

// Mounted is tested first, which is what allows m_ctrl to be used without a check of its own.
bool MushafReaderScreenState::autoScrollRowShown() const
{
    if (!mounted() || !m_ctrl->isContentPage() || !m_autoScroll->controlsAvailable())
        return false;
    // The sidebar's reading panel holds the controls there.
    return !(m_isDesktop && DesktopReaderFlags::instance().sidebarShowsReading());
}

// Goes by the layout that has been applied, not by the setting, so the chrome moves together with
// the views.
bool MushafReaderScreenState::hoistedChrome() const
{
    return mounted() && m_continuousMode && pageChromeEnabled();
}

// Works out both values before comparing, and stores each before its signal, so that a handler
// reading it back gets the new one. Without a change nothing is sent, which makes it cheap to
// connect to many signals.
void MushafReaderScreenState::refreshScrollValues()
{
    const bool row = autoScrollRowShown();
    const bool hoisted = hoistedChrome();
    if (row != m_autoScrollRowShown) {
        m_autoScrollRowShown = row;
        emit autoScrollRowShownChanged();
        refreshScaffold();
    }
    if (hoisted != m_hoistedChrome) {
        m_hoistedChrome = hoisted;
        emit hoistedChromeChanged();
    }
}

void MushafReaderScreenState::registerReflowColumn(QObject* column)
{
    m_reflowColumn = column;
    // An object that is not a reflow column reaches the host as null, which also lets go of the
    // column registered before.
    m_reflowHost->setColumn(reflowColumnOf(column) ? column : nullptr);
}

// Adds the height of the top band to the safe area: a safe top of 24 and a band of 30 put the text
// at 54. The band depends on whether the page chrome is shown.
double MushafReaderScreenState::reflowTextTop(QSizeF window, double safeTop, bool pageChrome) const
{
    const ReaderChromeWindow chrome{window, QMarginsF(0, safeTop, 0, 0), QMarginsF()};
    return safeTop + mushafPortraitOverlayBands(chrome, pageChrome).top;
}

} // namespace sq
