// The reader screen's overview of page cards (ReaderOverviewState), what it does once a page
// has settled (ReaderSettledPage with its cue, ReaderPageCue), and keeping the display awake
// with the application's life cycle (ReaderKeepAwake), wired to the screen's own state.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/app_services/widget_service.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/chrome/reader_overview.h"
#include "features/quran/chrome/recitation_follow.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/khatma/khatma_plan_service.h"

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace sq {

// Sorted because a QSet has no fixed order.
QList<int> MushafReaderScreenState::pagesInViewOf(int page) const
{
    const QSet<int> set = pagesInView(page, m_spreadMode);
    QList<int> pages(set.begin(), set.end());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// False until reconcileLayout has stored a first window size.
bool MushafReaderScreenState::overviewAvailable() const
{
    return mounted() && m_lastScreenSize
        && ReaderOverviewGeometry::available(effectiveContinuousScroll(), *m_lastScreenSize);
}

// Compares with the value last announced, so it may be called after every step that could matter
// and signals only a real change.
void MushafReaderScreenState::refreshOverviewAvailable()
{
    const bool available = overviewAvailable();
    if (available == m_overviewAvailable)
        return;
    m_overviewAvailable = available;
    emit overviewAvailableChanged();
}

// Collects what the overview needs to place its cards. Without a window the size stays empty and
// both chrome heights keep their defaults.
ReaderOverviewGeometry::ShiftInputs MushafReaderScreenState::overviewShiftInputs() const
{
    ReaderOverviewGeometry::ShiftInputs in;
    in.size = m_lastScreenSize;
    const int page = currentPage();
    // The paper is filled in only when its rectangle is known for this page; otherwise the field
    // says that it is missing.
    if (m_paperRects.contains(page))
        in.paper = m_paperRects.value(page);
    in.oddPage = page % 2 == 1;
    in.spread = m_spreadMode;
    in.safeTop = m_safeArea.top();
    in.safeBottom = m_safeArea.bottom();
    if (m_lastScreenSize) {
        in.topChrome = ReaderBarsControl::estimatedTopChromeHeight(*m_lastScreenSize);
        ReaderChromeWindow window;
        window.size = *m_lastScreenSize;
        window.safeArea = m_safeArea;
        const double bar = m_bars->bottomBarHeight();
        // A bar that has been laid out gives its true height: an inset of 20 and a bar of 60 make
        // 80. At height zero the reserve is estimated from the window instead.
        in.bottomChrome = bar > 0 ? m_bottomInset + bar
                                  : readerBottomOverlayReserve(window, false, *m_lastScreenSize, m_bottomInset);
    }
    return in;
}

// Builds the overview on ports that read the screen's state at each call, not at the time of
// building. It therefore follows a layout switch, and can be created before the controllers it
// asks for exist.
ReaderOverviewState* MushafReaderScreenState::makeOverview()
{
    ReaderOverviewState::Ports p;
    p.ticks = m_ports.overviewTicks;
    p.mounted = [this] { return mounted(); };
    p.available = [this] { return overviewAvailable(); };
    p.traysOpen = [this] { return anyTrayOpen(); };
    p.closeTrays = [this] { closeTrays(); };
    p.rangeActive = [this] { return m_ctrl && m_ctrl->rangeSelection()->isActive(); };
    p.clearRange = [this] {
        if (m_ctrl)
            m_ctrl->rangeSelection()->clear();
    };
    p.pauseAutoScroll = [this] { pauseAutoScroll(); };
    p.zoomed = [this] { return m_zoomed; };
    p.resetZoom = [this] { resetPageZoom(); };
    p.shiftInputs = [this] { return overviewShiftInputs(); };
    p.setBrowsing = [this](bool browsing) {
        if (m_ctrl)
            m_ctrl->setReaderBrowsing(browsing);
    };
    p.cancelDwell = [this] { m_settled->cancelDwell(); };
    p.startDwell = [this] { m_settled->startReadingDwell(currentPage()); };
    p.showBars = [this] { showControls(); };
    p.cancelAutoHide = [this] { m_bars->cancelAutoHide(); };
    p.restartAutoHide = [this] { startAutoHideTimer(); };
    p.pager = [this] { return activePagerController(); };
    // The last leaf or the last page, both counted from 0, in the same measure as the pager's
    // positions.
    p.lastIndex = [this] { return m_spreadMode ? ReaderLeaves::kLastLeaf : kTotalPages - 1; };
    // The index is a leaf in the spread layout and a page index otherwise, so it must go to the
    // handler of the layout in use.
    p.arrived = [this](int index) {
        if (m_spreadMode)
            spreadLeafChanged(index);
        else
            pageChanged(index);
    };
    p.dark = [this] { return mushafPalette().isDark(); };
    p.paper = [this] { return QColor::fromRgba(mushafPalette().paper()); };
    p.publish = [](const QColor& ground, double t) { ReaderOverview::instance().publish(ground, t); };
    auto* overview = new ReaderOverviewState(std::move(p), this);
    connect(overview, &ReaderOverviewState::openChanged, this, [this] {
        emit overviewChanged();
        refreshScaffold();
    });
    return overview;
}

// Without a controller the lists come back empty and the futures are default ones, which Qt treats
// as cancelled: they carry no result, and taking one from them is not allowed.
ReaderPageCue* MushafReaderScreenState::makePageCue()
{
    ReaderPageCue::Ports p;
    p.mounted = [this] { return mounted(); };
    p.currentPage = [this] { return currentPage(); };
    p.overviewOpen = [this] { return overviewOpen(); };
    // Three answers are possible. No value means that the life cycle is not yet known, which is
    // not the same as being in the background.
    p.foreground = [this]() -> std::optional<bool> {
        if (!m_keepAwake || !m_keepAwake->lifecycleKnown())
            return std::nullopt;
        return m_keepAwake->inForeground();
    };
    p.switches = [this] {
        SettingsController* s = settings();
        return s ? pageCueSwitches(s->readerDivisionCue(), s->readerSajdaCue()) : pageCueSwitches(std::nullopt, std::nullopt);
    };
    p.pagesInView = [this](int page) { return pagesInViewOf(page); };
    p.ayahsOnPage = [this](int page) { return m_ctrl ? m_ctrl->listAyahsOnPage(page) : QFuture<QList<LibyanAyahRegion>>(); };
    p.initThumuns = [this] { return m_ctrl ? m_ctrl->initThumuns() : QFuture<void>(); };
    p.thumuns = [this] { return m_ctrl ? m_ctrl->allThumuns() : QList<ThumunModel>(); };
    p.allVerses = [this] { return m_ctrl ? m_ctrl->getAllVerses() : QFuture<QList<VerseModel>>(); };
    p.resolveChrome = [this](int page) {
        return m_ctrl ? m_ctrl->resolveChromeForLibyanPage(page) : QFuture<MushafPageChrome>();
    };
    auto* cue = new ReaderPageCue(std::move(p), this);
    connect(cue, &ReaderPageCue::cueChanged, this, &MushafReaderScreenState::pageCueChanged);
    return cue;
}

// Builds the steps that follow a settled page. Each port that m_ports supplies is used as given;
// for the others the application's own services stand in, looked up when the port is called.
ReaderSettledPage* MushafReaderScreenState::makeSettledPage()
{
    ReaderSettledPage::Ports p;
    p.clock = &m_clock;
    p.mounted = [this] { return mounted(); };
    p.currentPage = [this] { return currentPage(); };
    p.pagesInView = [this](int page) { return pagesInViewOf(page); };
    p.overviewOpen = [this] { return overviewOpen(); };
    p.arrivedByJump = [this] { return m_arrivedByJump; };
    // Looks up m_pageCue when a page settles, so the cue has to exist by then, though not yet
    // here.
    p.cue = [this](int page) { m_pageCue->cueSettledPage(page); };
    // Bars the recitation hid come back, and its rule runs again.
    p.autoHideOnPageTurn = [this] {
        if (mounted())
            m_bars->autoHideOnPageTurn();
    };
    p.creditPages = m_ports.creditPages ? m_ports.creditPages : [](const QList<int>& pages, bool dwell) {
        return KhatmaPlanService::instance().creditPages(pages, dwell);
    };
    p.settleReading = [this] {
        if (m_ctrl)
            m_ctrl->settleReading();
    };
    p.syncReadingStats = [] { WidgetService::syncReadingStats(); };
    p.settled = [this](int page) { emit pageSettled(page); };
    // True only when both repositories are registered, since the default ink map and word index
    // each fetch theirs without a check of their own.
    p.wordServices = m_ports.wordServices ? m_ports.wordServices : [] {
        ServiceRegistry& r = ServiceRegistry::global();
        return r.isRegistered<MushafWordRepository>() && r.isRegistered<MushafInkRepository>();
    };
    p.ayahsOnPage = [this](int page) { return m_ctrl ? m_ctrl->listAyahsOnPage(page) : QFuture<QList<LibyanAyahRegion>>(); };
    // Both repositories live as long as the registry, which outlives every screen.
    p.inkMap = m_ports.inkMap ? m_ports.inkMap : [](int page, const QList<LibyanAyahRegion>& regions) {
        // The map for a page is built from its ayah regions, so ayahsOnPage has to have delivered
        // first; wordIndex in turn takes the finished map.
        return ServiceRegistry::global().find<MushafInkRepository>().mapFor(page, regions, false);
    };
    p.wordIndex = m_ports.wordIndex ? m_ports.wordIndex : [](int page, MushafInkMapPtr map) {
        return ServiceRegistry::global().find<MushafWordRepository>().indexFor(page, std::move(map));
    };
    p.baselinesKnown = m_ports.baselinesKnown ? m_ports.baselinesKnown : [](int page) { return PrintedBaselines::known(page); };
    p.loadBaselines = m_ports.loadBaselines ? m_ports.loadBaselines : [](int page) { return PrintedBaselines::load(page); };
    return new ReaderSettledPage(std::move(p), this);
}

ReaderIdlePrecache* MushafReaderScreenState::makeIdlePrecache()
{
    ReaderIdlePrecache::Ports p;
    p.clock = &m_clock;
    p.spread = [this] { return spreadLayoutInUse(); };
    p.warmAround = [this](int page) { precachePagesAround(page); };
    return new ReaderIdlePrecache(std::move(p), this);
}

ReaderKeepAwake* MushafReaderScreenState::makeKeepAwake()
{
    // The way out of the foreground is handled by the screen, in leaveForeground.
    auto* keepAwake = new ReaderKeepAwake(m_ports.keepAwake, this);
    connect(keepAwake, &ReaderKeepAwake::leftForeground, this, &MushafReaderScreenState::leaveForeground);
    return keepAwake;
}

// The connection is kept in m_subscriptions with the screen's others. The setting is applied once
// by hand as well, because the signal only tells of later changes.
void MushafReaderScreenState::startLifecycle()
{
    if (SettingsController* s = settings())
        m_subscriptions << connect(s, &SettingsController::readerKeepAwakeChanged, this, [this] {
            if (mounted())
                applyKeepAwake();
        });
    applyKeepAwake();
    watchWindow();
}

// Ties the life cycle to the window that holds the guide context. It runs at the start and again
// from setGuideContext when the item changes; without an item it watches no window.
void MushafReaderScreenState::watchWindow()
{
    const auto watch = [this] {
        if (mounted())
            m_keepAwake->watch(m_guideContext ? m_guideContext->window() : nullptr);
    };
    // The former item must no longer report, or its move to another window would set off a
    // needless watch.
    disconnect(m_windowWatch);
    if (m_guideContext)
        m_windowWatch = connect(m_guideContext, &QQuickItem::windowChanged, this, watch);
    // Called at once, since windowChanged does not report the window the item already has.
    watch();
}

void MushafReaderScreenState::leaveForeground()
{
    if (!mounted())
        return;
    // A page noted less than 600 ms ago settles now; nothing is read while away.
    m_settled->flush();
    // Comes after the flush, so that a dwell running at that point ends too, whichever step began
    // it.
    m_settled->cancelDwell();
    m_ctrl->flushLastReadWidget();
}

} // namespace sq
