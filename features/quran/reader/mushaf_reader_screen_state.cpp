#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"

#include "core/async/when_finished.h"
#include "core/platform/app_orientation.h"
#include "core/platform/debug_log.h"
#include "core/platform/platform_flags.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/settings_controller.h"
#include "core/theme/mushaf_palettes.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/page_settle_debouncer.h"
#include "features/quran/controller/page_turn_helpers.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/chrome/reader_overview.h"
#include "features/quran/page_view/mushaf_zoom_viewer.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/reader/reader_recitation_follower.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"
#include "features/quran/reader/reader_full_page.h"
#include "features/quran/reader/reader_zoom_hand_off.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPromise>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QuranController* registeredController()
{
    return ServiceRegistry::global().tryFind<QuranController>();
}

} // namespace

MushafReaderScreenState::MushafReaderScreenState(QObject* parent)
    : MushafReaderScreenState(Ports{}, parent)
{
}

MushafReaderScreenState::MushafReaderScreenState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
    , m_imageRects(ReaderPageImageRects::Ports{[this] { return currentPage(); },
                                               [this] {
                                                   if (mounted())
                                                       m_bars->evaluateRecitationAutoHide();
                                               }})
    , m_back(backPorts())
{
    m_overview = makeOverview();
    m_bars = makeBars();
    m_fullPage = makeFullPage();
    m_zoomSteps = makeZoomSteps();
    m_handOff = makeZoomHandOff();
    connect(m_handOff, &ReaderZoomHandOff::pageZoomsChanged, this, &MushafReaderScreenState::activeZoomChanged);
    connect(this, &MushafReaderScreenState::layoutChanged, this, &MushafReaderScreenState::activeZoomChanged);
    m_pageBookmarks = makePageBookmarks();
    m_tickerPreview = makeTickerPreview();
    if (!m_ports.controller)
        m_ports.controller = registeredController;
    if (!m_ports.art)
        m_ports.art = &ReaderPageArt::system();
    ReaderSelection::Ports selection;
    selection.isDesktop = [this] { return m_isDesktop; };
    // A tray opening pauses the auto-scroll.
    selection.pauseAutoScroll = [this] { pauseAutoScroll(); };
    selection.toast = [this](const ToastRequest& request) {
        if (m_guideContext)
            AppToast::instance()->show(m_guideContext, request);
    };
    // The marks of the shared notes store (an empty map when it cannot be read).
    selection.loadMarks = [] { return QuranNotesRepository::shared().getMarkIndex(); };
    selection.markPageBookmarked = [this](int page) { return m_pageBookmarks->markPageBookmarked(page); };
    selection.startTasmeeForAyah = [this](int surah, int ayah) { m_recitation->startTasmeeForAyah(surah, ayah); };
    m_selection = new ReaderSelection(std::move(selection), this);
    m_trayWalk = new ReaderTrayWalk(trayWalkPorts(), this);
    m_trayHosts = new ReaderTrayHosts(m_selection, trayHostPorts(), this);
    composeRecitation();
    connect(m_selection, &ReaderSelection::pageTrayOpenChanged, this, &MushafReaderScreenState::onPageTrayOpen);
    connect(m_selection, &ReaderSelection::trayCloseRequestsChanged, this,
            &MushafReaderScreenState::trayCloseRequestsChanged);
    connect(m_selection, &ReaderSelection::ayahMarksChanged, this, [this] {
        if (mounted())
            emit ayahMarksChanged();
    });
    m_pageCue = makePageCue();
    m_settled = makeSettledPage();
    m_idlePrecache = makeIdlePrecache();
    m_keepAwake = makeKeepAwake();
    composeSheetsAndCommands();
    composeScroll();
}

MushafReaderScreenState::~MushafReaderScreenState()
{
    if (m_started && !m_tornDown)
        tearDown();
}

SettingsController* MushafReaderScreenState::settings() const
{
    return ServiceRegistry::global().tryFind<SettingsController>();
}

FrameScheduler& MushafReaderScreenState::frameScheduler() const
{
    return m_ports.frames ? *m_ports.frames : FrameScheduler::instance();
}

void MushafReaderScreenState::afterFrame(std::function<void()> fn)
{
    frameScheduler().runAfterFrame(this, std::move(fn));
}

// ---------------------------------------------------------------------------------------
// Start-up and tear-down.

void MushafReaderScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    m_ctrl = m_ports.controller();
    if (!m_ctrl) {
        debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("no reader controller registered"));
        emit startedChanged();
        return;
    }
    m_registered = true;
    SettingsController* s = settings();

    // 1. The tray tools and the ayah marks.
    TrayTools::load();
    loadAyahMarks();
    // 2. The marks store's revision reloads the marks.
    m_subscriptions << connect(&QuranNotesRepository::shared(), &QuranNotesRepository::revisionChanged, this,
                               [this] { loadAyahMarks(); });
    // 3. The guide's actions and states.
    registerGuide();
    // 4. The guide's running and requested values.
    m_subscriptions << connect(&GuideService::instance(), &GuideService::runningChanged, this, [this] {
        if (!GuideService::instance().running().isEmpty())
            m_bars->cancelAutoHide();
        else if (controlsVisible())
            startAutoHideTimer();
    });
    m_subscriptions << connect(&GuideService::instance(), &GuideService::requestedChanged, m_guideStart,
                               &ReaderGuideStart::onGuideRequested);
    // 5. The first-run guide check, the resume offer and the leftover-recordings offer.
    m_guideStart->start();
    m_recitationAudio->attach();
    m_resumeOffers->start();
    // 6. The life cycle and keep-awake.
    startLifecycle();
    // 7. The reader controller (above), the fold, the cued page (the page open at the start
    // is never cued).
    bindReaderFold();
    m_pageCue->setLastCuedPage(m_ctrl->currentPage());
    // 8. The recitation followed (its running state and ayah also drive the bars' rules).
    m_follower->start();
    // 9. The start of the single pager, and the spread controller at once.
    m_pageCtrlStart = m_ctrl->currentPage() - 1;
    ensureSpreadController();
    // 10. The auto-scroll ticker, the spread zoom and the touches are driven by the views.
    // 11. The full-page frame.
    m_fullPage->start();
    // 12. Every change of the current page moves the pagers.
    m_pageWorker = connect(m_ctrl, &QuranController::currentPageChanged, this, [this] {
        emit currentPageChanged();
        syncPageControllerToPage(m_ctrl->currentPage());
    });
    // 13. A search cursor at the start hides the bars; every later one too.
    if (m_ctrl->searchCursor())
        m_bars->startHidden();
    m_subscriptions << connect(m_ctrl, &QuranController::searchCursorChanged, this, [this] {
        if (m_ctrl && m_ctrl->searchCursor() && mounted())
            hideControls();
    });
    // 14. The auto-scroll level.
    m_autoScroll->loadLevel();
    // 15. The continuous-scroll setting.
    if (s) {
        m_readerModeSub = connect(s, &SettingsController::readerSinglePageChanged, this,
                                  [this, s] { m_continuous->onReaderModeSetting(s->readerSinglePage()); });
        m_subscriptions << connect(s, &SettingsController::themeStateChanged, this, &MushafReaderScreenState::settingsChanged);
        for (auto changed : {&SettingsController::readerPageChromeChanged, &SettingsController::readerPageFoldChanged,
                             &SettingsController::readerGoldPageEdgeChanged})
            m_subscriptions << connect(s, changed, this, &MushafReaderScreenState::settingsChanged);
    }
    // 16. The reflow zoom.
    m_reflowSub = connect(&ReflowPrefs::instance(), &ReflowPrefs::zoomChanged, m_continuous,
                          &ReaderContinuousScroll::onReflowZoom);
    ReflowPrefs::instance().load();
    // 17. The bars' fade starts shown, or hidden under a search cursor (the view animates).
    // 18. Every orientation while the reader exists.
    AppOrientation::allowAll();
    // 19. The desktop commands.
    if (m_isDesktop)
        registerDesktopCommands();
    // 20. The page bookmarks.
    m_pageBookmarks->start();
    // 21. The bars' auto-hide, the layers' values; the range's bar and the search pull follow.
    startChrome();
    startSheetsAndCommands();
    // 22. The ticker's preview (ReaderTickerPreview, fed by the bottom bar).
    // 23. The count of pictures the layout holds (again on each change of it), then the
    // current page's picture first.
    holdWindowPages();
    m_subscriptions << connect(this, &MushafReaderScreenState::layoutChanged, this, [this] { holdWindowPages(); });
    m_subscriptions << connect(this, &MushafReaderScreenState::warmNeighboursChanged, this, [this] { holdWindowPages(); });
    warmVisiblePage(m_ctrl->currentPage());
    // 24. After the first frame: the pager on the page, its neighbours warmed.
    afterFrame([this, generation = m_generation] {
        if (generation != m_generation || !mounted())
            return;
        precachePagesAround(m_ctrl->currentPage());
        if (mounted())
            syncPageControllerToPage(m_ctrl->currentPage());
        emit controlsVisibilityReported(controlsVisible());
    });
    emit startedChanged();
    emit currentPageChanged();
}

void MushafReaderScreenState::tearDown()
{
    if (!m_started || m_tornDown)
        return;
    m_tornDown = true;
    ++m_generation;
    if (!m_registered) {
        emit startedChanged();
        return;
    }

    // 1. The fold, the bookmarks revision, the life cycle, keep-awake.
    (m_ports.fold ? *m_ports.fold : ReaderFold::instance()).unbind(this);
    disconnect(m_windowWatch);
    m_keepAwake->release();
    m_pageBookmarks->stop();
    m_tickerPreview->dispose();
    // 2. The settled pages (a pending page keeps its credit, and starts no cue, warm-up or
    // dwell), the overview and its published value.
    m_settled->dispose();
    m_idlePrecache->cancel();
    m_overview->dispose();
    ReaderOverview::instance().publish(ReaderOverview::instance().ground(), 0.0);
    // 3. The page worker, the audio listener, the search cursor.
    disconnect(m_pageWorker);
    if (m_ctrl)
        m_ctrl->dismissSearchCursor();
    // 4. The chrome's timers and the auto-scroll's ticks.
    m_autoScroll->dispose();
    m_bars->cancelAutoHide();
    m_continuousSyncTimer.cancel();
    m_viewportLockTimer.cancel();
    // 5. Orientations, the desktop registration and its selection flag.
    AppOrientation::restoreDefault();
    if (m_desktopRegistration)
        m_desktopRegistration->dispose();
    m_desktopRegistration.reset();
    if (m_isDesktop)
        DesktopReaderFlags::instance().setSelectionActive(false);
    // 6. The settings and reflow subscriptions, the pagers, the full-page frame.
    disconnect(m_readerModeSub);
    disconnect(m_reflowSub);
    for (ReaderPageController* c : {m_pageCtrl.data(), m_spreadCtrl.data()})
        if (c)
            c->dispose();
    m_fullPage->tearDown();
    // 7. The zoom glide; the touches and the trays are the views'.
    if (m_zoomGlide)
        m_zoomGlide->dispose();
    // 8. The guide timers and registrations.
    m_resumeOffers->dispose();
    tearDownSheetsAndCommands();
    for (const GuideRemover& remove : m_guideRemovers)
        remove();
    m_guideRemovers.clear();
    // 9. The marks store, the scroll controller and the retired controllers.
    for (const auto& c : std::as_const(m_subscriptions))
        disconnect(c);
    m_subscriptions.clear();
    if (m_scrollCtrl)
        m_scrollCtrl->dispose();
    disposeRetiredControllers();
    // 10. The picture cache no longer sized for this reader.
    m_ports.art->holdPages(0);
    emit startedChanged();
}

void MushafReaderScreenState::registerDesktopCommands()
{
    DesktopReaderHandlers handlers;
    // With a tray open the page commands walk the tray instead.
    handlers.nextLeaf = [this] { anyTrayOpen() ? m_trayWalk->walkTray(1) : turnLeaf(1); };
    handlers.previousLeaf = [this] { anyTrayOpen() ? m_trayWalk->walkTray(-1) : turnLeaf(-1); };
    handlers.stepAyah = [this](int ayahs) { m_trayWalk->stepRecitation(ayahs); };
    handlers.playCurrentSurah = [this] { return m_recitation->playCurrentSurah(); };
    handlers.dismiss = [this] { return dismissTopmost(); };
    // The sidebar player's header actions: the listening set-up and the reader settings.
    handlers.openAudioDownloads = [this] {
        if (mounted())
            m_selection->openAudioDownloadsSheet();
        return QtFuture::makeReadyFuture();
    };
    handlers.openReaderSettings = [this] { return openReaderSettingsSheet(); };
    handlers.zoomIn = [this] { zoomStep(kZoomInStep); };
    handlers.zoomOut = [this] { zoomStep(kZoomOutStep); };
    handlers.zoomReset = [this] { zoomReset(); };
    handlers.toggleAutoScroll = [this] { toggleAutoScroll(); };
    handlers.changeAutoScrollLevel = [this](int step) { m_autoScroll->changeLevel(step); };
    handlers.autoScrollStatus = m_autoScroll->status();
    m_desktopRegistration = DesktopReaderCommands::instance().registerReader(std::move(handlers));
    m_desktopRegistration->setInView(m_inView);
    m_subscriptions << connect(&DesktopReaderFlags::instance(), &DesktopReaderFlags::sidebarShowsReadingChanged, this,
                               &MushafReaderScreenState::layoutChanged);
}

QObject* MushafReaderScreenState::fullPageObject() const
{
    // The screen owns its controller; QML must never collect it.
    SdqFullPageController* controller = fullPage();
    if (controller)
        QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

void MushafReaderScreenState::applyKeepAwake()
{
    SettingsController* s = settings();
    m_keepAwake->setInView(m_inView);
    m_keepAwake->setSettingOn(s && s->readerKeepAwake());
}

// ---------------------------------------------------------------------------------------
// Configuration.

void MushafReaderScreenState::setRouteCurrent(bool current)
{
    if (current == m_routeCurrent)
        return;
    m_routeCurrent = current;
    emit routeCurrentChanged();
}

void MushafReaderScreenState::setInView(bool inView)
{
    if (inView == m_inView)
        return;
    m_inView = inView;
    emit inViewChanged();
    if (mounted())
        applyInView();
}

void MushafReaderScreenState::applyInView()
{
    if (m_desktopRegistration)
        m_desktopRegistration->setInView(m_inView);
    applyKeepAwake();
    if (!m_inView) {
        m_settled->cancelDwell();
        pauseAutoScroll();
    }
}

void MushafReaderScreenState::setIsDesktop(bool desktop)
{
    if (desktop == m_isDesktop)
        return;
    m_isDesktop = desktop;
    emit isDesktopChanged();
}

void MushafReaderScreenState::setBottomInset(double inset)
{
    if (inset == m_bottomInset)
        return;
    m_bottomInset = inset;
    emit bottomInsetChanged();
}

void MushafReaderScreenState::setChromeRevealToken(int token)
{
    if (token == m_chromeRevealToken)
        return;
    m_chromeRevealToken = token;
    emit chromeRevealTokenChanged();
    if (mounted())
        showControls();
}

void MushafReaderScreenState::setBookmarksRevision(int revision)
{
    if (revision == m_bookmarksRevision)
        return;
    m_bookmarksRevision = revision;
    emit bookmarksRevisionChanged();
    if (mounted())
        loadPageBookmarks();
}

// ---------------------------------------------------------------------------------------
// Leaves, trays and zoom.

void MushafReaderScreenState::registerZoom(int page, QObject* zoom, bool attach, bool column)
{
    m_handOff->registerPageZoom(page, qobject_cast<MushafTransformationController*>(zoom), attach, column);
}

QObject* MushafReaderScreenState::leafZoom(int page) const
{
    return m_handOff->pageZoom(page);
}

void MushafReaderScreenState::settleZoomForNewLeaf(int page)
{
    m_handOff->settleZoomForNewLeaf(page);
}

void MushafReaderScreenState::leafSelectionChanged(int page, bool active)
{
    m_selection->selectionChanged(page, active);
}

void MushafReaderScreenState::onPageTrayOpen(bool open)
{
    emit swipeEnabledChanged();
    if (open)
        hideControls();
    else
        m_bars->pageTrayClosed();
    refreshScaffold();
}

bool MushafReaderScreenState::swipeEnabled() const
{
    return !(m_zoomed || m_multiTouch || m_selection->pageTrayOpen());
}

void MushafReaderScreenState::setMultiTouch(bool on)
{
    if (on == m_multiTouch)
        return;
    m_multiTouch = on;
    m_zoomSteps->touchesChanged(on);
    emit swipeEnabledChanged();
}

// ---------------------------------------------------------------------------------------
// Setters.

QVariant MushafReaderScreenState::pagerPositionValue() const
{
    return m_pagerPosition ? QVariant(*m_pagerPosition) : QVariant();
}

QVariantList MushafReaderScreenState::bookmarkedPagesValue() const
{
    return m_pageBookmarks->pagesValue();
}

QString MushafReaderScreenState::pageAsset(int page) const
{
    return mushafPageSvgAsset(page);
}

void MushafReaderScreenState::setProgrammaticMove(bool on)
{
    if (on == m_programmaticMove)
        return;
    m_programmaticMove = on;
    emit programmaticMoveChanged();
}

void MushafReaderScreenState::setViewportLocked(bool on)
{
    if (on == m_viewportLocked)
        return;
    m_viewportLocked = on;
    emit viewportLockedChanged();
}

void MushafReaderScreenState::setZoomed(bool on)
{
    if (on == m_zoomed)
        return;
    m_zoomed = on;
    if (on)
        pauseAutoScroll();
    emit zoomedChanged();
    emit swipeEnabledChanged();
}

void MushafReaderScreenState::setPagerScrolling(bool on)
{
    if (on == m_pagerScrolling)
        return;
    m_pagerScrolling = on;
    emit pagerScrollingChanged();
}

void MushafReaderScreenState::setPagerPosition(std::optional<double> position)
{
    if (position == m_pagerPosition)
        return;
    m_pagerPosition = position;
    emit pagerPositionChanged();
}

} // namespace sq
