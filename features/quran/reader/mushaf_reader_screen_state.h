#pragma once

#include "core/async/clock.h"
#include "core/theme/mushaf_palette.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/page_turn_gestures.h"
#include "features/quran/reader/reader_back_handling.h"
#include "features/quran/reader/reader_bars_control.h"
#include "features/quran/reader/reader_page_bookmarks.h"
#include "features/quran/reader/reader_ticker_preview.h"
#include "features/quran/reader/reader_return_card_placement.h"
#include "features/quran/reader/reader_scaffold.h"
#include "features/quran/reader/reader_jump_plan.h"
#include "features/quran/reader/reader_keep_awake.h"
#include "features/quran/reader/reader_overview_state.h"
#include "features/quran/reader/reader_page_cue.h"
#include "features/quran/reader/reader_settled_page.h"
#include "features/quran/reader/reader_idle_precache.h"
#include "features/quran/reader/reader_layout_rules.h"
#include "features/quran/reader/reader_page_controller.h"
#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/reader/reader_resume_offers.h"
#include "features/quran/reader/reader_page_image_rects.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/reader/reader_tray_hosts.h"
#include "features/quran/reader/reader_tray_walk.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"
#include "core/guide/guide_targets.h"
#include "packages/quran_audio/quran_audio_playback_state.h"
#include "features/quran/reader/reader_guide_tour.h"
#include "features/quran/reader/reader_guide_start.h"
#include "features/quran/reader/reader_menu_commands.h"
#include "features/quran/reader/reader_range_actions.h"
#include "features/quran/reader/reader_search_pull.h"
#include "features/quran/reader/reader_sheets.h"
#include "features/quran/reader/reader_ticker_marks.h"
#include "features/quran/reader/reader_auto_scroll.h"
#include "features/quran/reader/reader_continuous_scroll.h"
#include "features/quran/reader/reader_zoom_steps.h"
#include "features/quran/reflow/reflow_tray_host.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QMarginsF>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class FrameScheduler;
class MushafTickSource;
class ReaderFold;
class ReaderPageArt;
class SdqFullPageController;
class ReaderFullPage;
class ReaderZoomHandOff;
class ReaderZoomSteps;
class SettingsController;
class PageBookmarkStore;
class ReaderRecitationAudio;
class ReaderRecitationFollower;

// The state of the reader screen: which layout is in force (single pages, two-page spreads
// or the continuous scroll), the pager controllers, page turns by key, wheel, trackpad and
// drag, animated jumps with their warm-up, the neighbourhood precache, the bars' visibility,
// and the screen's start-up and tear-down. The views (MushafReaderScreen.qml) bind to it and
// report the pagers' movements; every rule is here. The state coordinates classes of one
// concern each (ReaderSelection, ReaderBarsControl, ReaderBackHandling, ReaderScaffold,
// ReaderReturnCardPlacement, ReaderPageBookmarks, ReaderTickerPreview, ReaderOverviewState,
// ReaderSettledPage, ReaderPageCue, ReaderKeepAwake, ReaderSheets, ReaderMenuCommands,
// ReaderGuideStart, ReaderSearchPull, ReaderRangeActions, ReaderTickerMarks); its own code is
// split by concern: mushaf_reader_screen_state.cpp (start-up, tear-down, configuration,
// leaves), _layout.cpp, _turns.cpp (turns and jumps), _chrome.cpp (bars, Escape, layers,
// return card), _zoom.cpp, _guide.cpp, _overview.cpp (the overview, the settled pages,
// keep-awake and the life cycle) and _sheets.cpp (sheets, menu commands, search pull, range
// bar, ticker marks).
//
// The shell sets the configuration (inView, routeCurrent, isDesktop, bottomInset,
// chromeRevealToken, bookmarksRevision) and listens to controlsVisibilityReported. UI thread only.
class MushafReaderScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool inView READ inView WRITE setInView NOTIFY inViewChanged)
    // The reader's route is the current one (no sheet or screen over it); the shell sets it.
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY routeCurrentChanged)
    // The item the reader's tour is shown over (the screen).
    Q_PROPERTY(QQuickItem* guideContext READ guideContext WRITE setGuideContext NOTIFY guideContextChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop WRITE setIsDesktop NOTIFY isDesktopChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
    Q_PROPERTY(int chromeRevealToken READ chromeRevealToken WRITE setChromeRevealToken NOTIFY chromeRevealTokenChanged)
    Q_PROPERTY(int bookmarksRevision READ bookmarksRevision WRITE setBookmarksRevision NOTIFY bookmarksRevisionChanged)

    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    Q_PROPERTY(sq::QuranController* controller READ controller NOTIFY startedChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(bool spreadMode READ spreadMode NOTIFY layoutChanged)
    Q_PROPERTY(bool continuousMode READ continuousMode NOTIFY layoutChanged)
    Q_PROPERTY(bool viewportLocked READ viewportLocked NOTIFY viewportLockedChanged)
    // The views build their pager on these; reading one creates it at the current page.
    Q_PROPERTY(sq::ReaderPageController* pageController READ ensurePageController NOTIFY controllersChanged)
    Q_PROPERTY(sq::ReaderPageController* spreadController READ ensureSpreadController NOTIFY controllersChanged)
    Q_PROPERTY(sq::ReaderPageController* scrollController READ ensureScrollController NOTIFY controllersChanged)
    Q_PROPERTY(QVariant pagerPosition READ pagerPositionValue NOTIFY pagerPositionChanged)
    Q_PROPERTY(bool pagerScrolling READ pagerScrolling NOTIFY pagerScrollingChanged)
    Q_PROPERTY(bool programmaticMove READ programmaticMove NOTIFY programmaticMoveChanged)
    Q_PROPERTY(bool swipeEnabled READ swipeEnabled NOTIFY swipeEnabledChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(bool multiTouch READ multiTouch WRITE setMultiTouch NOTIFY swipeEnabledChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool pageChromeVisible READ pageChromeVisible NOTIFY pageChromeVisibleChanged)
    // The bars' rules (ReaderBarsControl): the player flags, the measured bottom bar.
    Q_PROPERTY(sq::ReaderBarsControl* bars READ bars CONSTANT)
    // The layers' values (ReaderScaffold) and the return card's (ReaderReturnCardPlacement).
    Q_PROPERTY(bool barsTakePointers READ barsTakePointers NOTIFY scaffoldChanged)
    Q_PROPERTY(bool searchStepperShown READ searchStepperShown NOTIFY scaffoldChanged)
    Q_PROPERTY(double topReserve READ topReserve NOTIFY scaffoldChanged)
    Q_PROPERTY(double bottomReserve READ bottomReserve NOTIFY scaffoldChanged)
    Q_PROPERTY(bool returnCardShown READ returnCardShown NOTIFY scaffoldChanged)
    Q_PROPERTY(int returnCardPage READ returnCardPage NOTIFY scaffoldChanged)
    Q_PROPERTY(bool returnCardAtLeft READ returnCardAtLeft NOTIFY scaffoldChanged)
    Q_PROPERTY(double returnCardBottom READ returnCardBottom NOTIFY scaffoldChanged)
    // The bottom bar's ticker sheet is open (the view reports it).
    Q_PROPERTY(bool tickerOpen READ tickerOpen WRITE setTickerOpen NOTIFY scaffoldChanged)
    Q_PROPERTY(bool pageChromeEnabled READ pageChromeEnabled NOTIFY settingsChanged)
    Q_PROPERTY(sq::MushafPalette mushafPalette READ mushafPalette NOTIFY settingsChanged)
    Q_PROPERTY(bool pageFold READ pageFold NOTIFY settingsChanged)
    Q_PROPERTY(bool goldPageEdge READ goldPageEdge NOTIFY settingsChanged)
    Q_PROPERTY(double slotHeight READ slotHeight WRITE setSlotHeight NOTIFY slotHeightChanged)
    Q_PROPERTY(QVariantList bookmarkedPages READ bookmarkedPagesValue NOTIFY bookmarkedPagesChanged)
    // The saved pages with their toggle and sheet (ReaderPageBookmarks).
    Q_PROPERTY(sq::ReaderPageBookmarks* pageBookmarks READ pageBookmarks CONSTANT)
    // The ticker's preview page in, its header out (ReaderTickerPreview).
    Q_PROPERTY(sq::ReaderTickerPreview* tickerPreview READ tickerPreview CONSTANT)
    // The overview of page cards (ReaderOverviewState), whether it is open and offered here.
    Q_PROPERTY(sq::ReaderOverviewState* overview READ overview CONSTANT)
    Q_PROPERTY(bool overviewOpen READ overviewOpen NOTIFY overviewChanged)
    Q_PROPERTY(bool overviewAvailable READ overviewAvailable NOTIFY overviewAvailableChanged)
    // The settled page's division and sajda cue for the page ticker (ReaderPageCue).
    Q_PROPERTY(QVariant pageCue READ pageCueValue NOTIFY pageCueChanged)
    // The full-page frame's amount, shared by the leaves (an SdqFullPageController); null
    // before the start.
    Q_PROPERTY(QObject* fullPage READ fullPageObject NOTIFY startedChanged)
    // The one zoom of every spread leaf (ReaderZoomHandOff).
    Q_PROPERTY(sq::MushafTransformationController* spreadZoom READ spreadZoom CONSTANT)
    // The zoom steps and the spread's settled raster (ReaderZoomSteps).
    Q_PROPERTY(sq::ReaderZoomSteps* zoomSteps READ zoomSteps CONSTANT)
    Q_PROPERTY(int trayCloseRequests READ trayCloseRequests NOTIFY trayCloseRequestsChanged)
    // The leaves' selections: the open tray, its page, the ayah marks and the actions' calls.
    Q_PROPERTY(sq::ReaderSelection* selection READ selection CONSTANT)
    // The trays drawn over the spread and over the window (mushaf_reader_screen_trays.cpp).
    Q_PROPERTY(sq::ReaderTrayHosts* trayHosts READ trayHosts CONSTANT)
    // The recitation commands (play, downloads, tasmee) and the two offers at start-up
    // (mushaf_reader_screen_recitation.cpp).
    Q_PROPERTY(sq::ReaderRecitationCommands* recitation READ recitation CONSTANT)
    Q_PROPERTY(sq::ReaderResumeOffers* resumeOffers READ resumeOffers CONSTANT)
    // The reader's sheets, its menu's commands, the pull down for search, the picked range's
    // bar and the ticker's marks (mushaf_reader_screen_sheets.cpp).
    Q_PROPERTY(sq::ReaderSheets* sheets READ sheets CONSTANT)
    Q_PROPERTY(sq::ReaderMenuCommands* menuCommands READ menuCommands CONSTANT)
    Q_PROPERTY(sq::ReaderSearchPull* searchPull READ searchPull CONSTANT)
    Q_PROPERTY(sq::ReaderRangeActions* rangeActions READ rangeActions CONSTANT)
    Q_PROPERTY(sq::ReaderTickerMarks* tickerMarks READ tickerMarks CONSTANT)
    // On: the neighbours of the page are precached and built ahead. Benchmarks of a cold
    // turn switch it off.
    Q_PROPERTY(bool warmNeighbours READ warmNeighbours WRITE setWarmNeighbours NOTIFY warmNeighboursChanged)
    // The auto-scroll and the continuous scroll's rules (mushaf_reader_screen_scroll.cpp).
    Q_PROPERTY(sq::ReaderAutoScroll* autoScroll READ autoScroll CONSTANT)
    Q_PROPERTY(sq::ReaderContinuousScroll* continuous READ continuous CONSTANT)
    // The reflowed text's tray host (a ReflowTrayHost): the hidden leaf of the tray page hosts
    // the tray of the words pressed in the reflowed text.
    Q_PROPERTY(sq::ReflowTrayHost* reflowHost READ reflowHost CONSTANT)
    // The bottom bar's auto-scroll row: on content pages where auto-scroll is offered, not on
    // a desktop whose sidebar shows the reading controls.
    Q_PROPERTY(bool autoScrollRowShown READ autoScrollRowShown NOTIFY autoScrollRowShownChanged)
    // One page chrome over the continuous column instead of one on each slot.
    Q_PROPERTY(bool hoistedChrome READ hoistedChrome NOTIFY hoistedChromeChanged)

public:
    static constexpr int kTotalPages = ReaderLeaves::kTotalPages;
    static constexpr int kPrecacheRadius = 2;
    static constexpr qint64 kJumpWarmCapMs = 220;
    static constexpr qint64 kViewportLockMs = 250;
    static constexpr qint64 kContinuousSyncHoldMs = 240;
    static constexpr qint64 kAutoHideMs = ReaderBarsControl::kAutoHideMs;
    static constexpr qint64 kGuideCheckMs = ReaderGuideStart::kFirstRunDelayMs;
    static constexpr int kChromeFadeMs = 160;

    // The ports the screen reaches; null ones are taken from the system (the registry's
    // QuranController, LibyanMushafSvg, the system clock, the window's frame scheduler).
    struct Ports
    {
        std::function<QuranController*()> controller;
        ReaderPageArt* art = nullptr;
        Clock* clock = nullptr;
        FrameScheduler* frames = nullptr;
        // The glide of the zoom commands; null: one of the screen's own.
        MushafZoomGlide* zoomGlide = nullptr;
        // The frame ticks of the full-page frame's spring; empty: Qt's animation timer.
        std::function<std::unique_ptr<MushafTickSource>()> ticks;
        // The playback status; empty: the registered QuranAudioService's, none without one.
        std::function<std::optional<QuranPlaybackStatus>()> playbackStatus;
        // The saved pages' store; empty: the process-wide one.
        std::function<PageBookmarkStore&()> pageBookmarkStore;
        // The recited ayah's lowest ink line on screen; empty: from the recited ayah's region
        // and the current page's image rectangle noted by its leaf.
        std::function<std::optional<double>()> recitedAyahBottom;
        // Null: the process-wide fold.
        ReaderFold* fold = nullptr;
        // The overview's frame ticks; null: Qt's animation ticks.
        MushafTickSource* overviewTicks = nullptr;
        // The display's keep-awake switch; empty: the platform's (KeepAwake).
        ReaderKeepAwake::Switch keepAwake;
        // The settled pages' word-layer warm-up; empty: through the registered ink and word
        // repositories and the printed baselines.
        std::function<bool()> wordServices;
        std::function<QFuture<MushafInkMapPtr>(int page, const QList<LibyanAyahRegion>& regions)> inkMap;
        std::function<QFuture<MushafWordIndexPtr>(int page, MushafInkMapPtr map)> wordIndex;
        std::function<bool(int page)> baselinesKnown;
        std::function<QFuture<void>(int page)> loadBaselines;
        // The reading plans' credit; empty: KhatmaPlanService.
        std::function<QFuture<void>(const QList<int>& pages, bool dwell)> creditPages;
        // The recitation engine and downloads; null: the registered ones.
        ReaderRecitationAudio* recitationAudio = nullptr;
        // The auto-scroll's frame ticks; empty: Qt's animation ticks.
        std::function<std::unique_ptr<MushafTickSource>()> autoScrollTicks;
    };

    explicit MushafReaderScreenState(QObject* parent = nullptr);
    MushafReaderScreenState(Ports ports, QObject* parent = nullptr);
    ~MushafReaderScreenState() override;

    // Life cycle: start() when the screen is first shown (the 24 steps), tearDown() when it
    // is removed (the 9 steps); the destructor tears down a started screen.
    Q_INVOKABLE void start();
    Q_INVOKABLE void tearDown();
    bool started() const { return m_started; }
    // Started over a reader controller that is still there, and not torn down. Without a
    // controller the screen shows nothing and does nothing.
    bool mounted() const { return m_started && !m_tornDown && m_ctrl; }

    // Configuration.
    bool inView() const { return m_inView; }
    void setInView(bool inView);
    bool routeCurrent() const { return m_routeCurrent; }
    void setRouteCurrent(bool current);
    bool isDesktop() const { return m_isDesktop; }
    QQuickItem* guideContext() const { return m_guideContext; }
    void setGuideContext(QQuickItem* item);
    // The reader's tour for the current layout and tray mode.
    GuideTour guideTour() const;
    // Test screens: the tour from a step.
    Q_INVOKABLE void showGuideFrom(int step);
    void setIsDesktop(bool desktop);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double inset);
    int chromeRevealToken() const { return m_chromeRevealToken; }
    void setChromeRevealToken(int token);
    int bookmarksRevision() const { return m_bookmarksRevision; }
    void setBookmarksRevision(int revision);

    // Layout: run on every change of the window's metrics, the first build included.
    Q_INVOKABLE void reconcileLayout(QSizeF window, double safeLeft = 0, double safeTop = 0, double safeRight = 0,
                                     double safeBottom = 0, double contentLaneWidth = -1);
    // Switches between the pagers and the continuous scroll.
    void applyLayoutSwitch(bool continuous);
    bool effectiveContinuousScroll(std::optional<bool> settingOn = std::nullopt) const;

    // Pager reports.
    Q_INVOKABLE void pageChanged(int index);
    Q_INVOKABLE void spreadLeafChanged(int leaf);
    Q_INVOKABLE void pagerScroll(bool scrolling, bool duringFrame = false);
    Q_INVOKABLE void continuousScroll(double offset, bool settled);

    // Turns and jumps. In the overview a turn flips the cards by one leaf.
    Q_INVOKABLE void turnLeaf(int step);
    // Answers whether the screen took the wheel event (else it goes on to the views below).
    // dy: logical pixels, positive for a wheel turned down; timed by the screen's clock.
    Q_INVOKABLE bool wheel(double dy);
    Q_INVOKABLE void panZoomStart();
    Q_INVOKABLE bool panZoomUpdate(double panDx, double panDy, double scale);
    QFuture<void> jumpTo(int page);
    Q_INVOKABLE void jumpToPage(int page) { jumpTo(page); }
    // The page chrome's bookmark: saves or unsaves the page (ReaderPageBookmarks::togglePage).
    Q_INVOKABLE void togglePageBookmark(int page) { m_pageBookmarks->togglePage(page); }
    Q_INVOKABLE void openBookmarksSheet() { m_pageBookmarks->openBookmarksSheet(); }
    // Warms the page (radius 0), or the page and those around it that the layout holds
    // (ReaderIdlePrecache::pagesAround).
    void precachePagesAround(int page, int radius = kPrecacheRadius);
    // A turn reached the page: it is warmed at once, the pages around it once the reader rests.
    void warmTurnedTo(int page);
    // Tells the picture cache how many pages the layout holds (readerHeldPages).
    void holdWindowPages();
    void syncPageControllerToPage(int page, bool force = false);

    // The leaves' callbacks.
    // The frames the screen and its leaves wait for (the window's unless a port gives one).
    FrameScheduler& frameScheduler() const;
    // A leaf's page image on screen (scene coordinates). A rectangle whose top and height
    // both moved by less than half a pixel is not news; a new one for the current page runs
    // the bars' recitation rule again.
    Q_INVOKABLE void noteImageRect(int page, QRectF rect);
    Q_INVOKABLE void notePaperRect(int page, QRectF rect) { m_paperRects.insert(page, rect); }
    // A single-page leaf's zoom (a MushafTransformationController) under its page, from a
    // continuous column's slot (column) or a pager's leaf.
    Q_INVOKABLE void registerZoom(int page, QObject* zoom, bool attach, bool column = false);
    Q_INVOKABLE void leafSelectionChanged(int page, bool active);
    // A leaf's zoom moved: it counts when the leaf is the one in view (a spread leaf reports
    // its odd page); a leaf that names its zoom counts only in the layout in use.
    Q_INVOKABLE void leafZoomChanged(int page, bool zoomed, QObject* zoom = nullptr);
    // A new leaf is in view: a zoomed spread returns to rest; a single page's zoom decides
    // the zoomed state (a page left zoomed is still zoomed when the reader comes back).
    void settleZoomForNewLeaf(int page);
    // The zoom commands (ReaderZoomHandOff): a step by a factor (1.25 in, 0.8 out) for the
    // overview, the full-page frame or the zoom of the page in view; and the reset.
    static constexpr double kZoomInStep = 1.25;
    static constexpr double kZoomOutStep = 0.8;
    // With the overview open a step in closes it (a step out does nothing); on an unzoomed
    // page a step out opens it where it is offered; else the page's zoom glides by the factor.
    Q_INVOKABLE void zoomStep(double factor);
    // Closes an open overview (the page's zoom stays); else the zoom glides back to rest.
    Q_INVOKABLE void zoomReset();
    // The spread viewer's gestures (scale since the gesture began, its pointers; at the end
    // the scale's velocity per second).
    Q_INVOKABLE void spreadInteractionStart();
    Q_INVOKABLE void spreadInteractionUpdate(double scale, int pointers);
    Q_INVOKABLE void spreadInteractionEnd(double scaleVelocity);
    // A wheel or trackpad zoom step offered to the full-page frame (true when it took it),
    // and the end of a trackpad gesture.
    Q_INVOKABLE bool fullPageNudge(double factor);
    Q_INVOKABLE void settleFullPageNudge();
    // A zoomed single page swiped past its edge turns the page that way (+1 the next).
    Q_INVOKABLE void handleZoomedEdgeSwipe(double direction);
    // The spread's zoom in a spread, else the zoom of the current page's leaf; null when
    // that leaf registered none.
    MushafTransformationController* activeZoom() const;
    // The same for the bars' zoom control (an object with `zoom`), asked again on each page.
    Q_INVOKABLE QObject* activeZoomObject() const;

    Q_INVOKABLE QString pageAsset(int page) const;
    Q_INVOKABLE bool pageOnScreen(int page) const;
    Q_INVOKABLE bool leafInReader(int index) const;

    // Bars.
    Q_INVOKABLE void showControls();
    Q_INVOKABLE void hideControls();
    Q_INVOKABLE void toggleControls();
    // A tap nobody on the page took, at a point in scene coordinates (none: the centre): the
    // bars toggle, or the overview turns or closes (ReaderBarsControl::tapUp), and the reader
    // asks for the keyboard focus. No tap counts while a page tray is open or two fingers are
    // down.
    Q_INVOKABLE void pageTapped(QPointF scenePoint = QPointF(-1, -1));
    // A press on the bottom bar's band: the bars stay 30 s more.
    Q_INVOKABLE void bottomBandPressed();
    // The view's reports: the bottom bar's height, the bars' fade at rest hidden.
    Q_INVOKABLE void noteBottomBarHeight(double height) { m_bars->noteBottomBarHeight(height); }
    Q_INVOKABLE void chromeFadeReachedStart() { m_bars->fadeReachedStart(); }
    // The bracket around every sheet the reader opens (the sheet's code records the two).
    Q_INVOKABLE void hideControlsForSheet() { m_bars->hideControlsForSheet(); }
    Q_INVOKABLE void restoreReaderChromeAfterSheet(bool wasVisible, bool wasPageChrome)
    {
        m_bars->restoreReaderChromeAfterSheet(wasVisible, wasPageChrome);
    }
    // The index at a tab (0 surahs, 1 naqzas, 2 juz, 3 hizbs, 4 thumuns; clamped): a light
    // haptic, then the index sheet (ReaderSheets).
    Q_INVOKABLE void openFahrasAtTab(int tab) { m_sheets->openReaderFahrasAtTab(tab); }
    // The recitation downloads and reader settings sheets, bars lowered while they are open;
    // the futures complete once the sheet has closed.
    Q_INVOKABLE QFuture<void> openAudioDownloadsSheet() { return m_sheets->openAudioDownloadsSheet(); }
    Q_INVOKABLE QFuture<void> openReaderSettingsSheet();
    // The player band's actions: its ayah step (the recitation steps and the reader follows;
    // always handled) and its settings corner (the reader settings sheet).
    Q_INVOKABLE bool stepRecitationFromPlayer(int step);
    Q_INVOKABLE void requestReaderSettings() { openReaderSettingsSheet(); }
    // The menu's and the pull's search: the view opens "/quran/search" (searchRequested).
    Q_INVOKABLE void openSearch();
    // The return card's tap and dismissal.
    Q_INVOKABLE void returnToReading();
    Q_INVOKABLE void dismissReturnCard();
    // The dismiss command (Escape): true when something was closed.
    Q_INVOKABLE bool dismissTopmost() { return m_back.dismissTopmost(); }
    ReaderBarsControl* bars() const { return m_bars; }
    const ReaderScaffold& scaffold() const { return m_scaffold; }
    const ReaderReturnCardPlacement& returnCard() const { return m_returnCard; }
    bool barsTakePointers() const { return m_scaffold.barsTakePointers; }
    bool searchStepperShown() const { return m_scaffold.searchStepperShown; }
    double topReserve() const { return m_scaffold.topReserve; }
    double bottomReserve() const { return m_scaffold.bottomReserve; }
    bool returnCardShown() const { return m_returnCard.shown; }
    int returnCardPage() const { return m_returnCard.page; }
    bool returnCardAtLeft() const { return m_returnCard.atLeft; }
    double returnCardBottom() const { return m_returnCard.bottomOffset; }
    bool tickerOpen() const { return m_tickerOpen; }
    void setTickerOpen(bool open);

    // Values.
    QuranController* controller() const { return m_ctrl; }
    int currentPage() const;
    bool spreadMode() const { return m_spreadMode; }
    bool continuousMode() const { return m_continuousMode; }
    // The two-page spread is shown: it fits, and the continuous column does not stand in its
    // place (the spread's fit is kept under the column for the way back).
    bool spreadLayoutInUse() const { return m_spreadMode && !m_continuousMode; }
    // A short window wider than tall scrolls its single page up and down: the wheel and the
    // trackpad scroll the page there instead of turning it.
    bool landscapeScrollMode() const;
    bool viewportLocked() const { return m_viewportLocked; }
    ReaderPageController* ensurePageController();
    ReaderPageController* ensureSpreadController();
    ReaderPageController* ensureScrollController();
    ReaderPageController* pageControllerIfAny() const { return m_pageCtrl; }
    ReaderPageController* spreadControllerIfAny() const { return m_spreadCtrl; }
    ReaderPageController* scrollControllerIfAny() const { return m_scrollCtrl; }
    std::optional<double> pagerPosition() const { return m_pagerPosition; }
    QVariant pagerPositionValue() const;
    bool pagerScrolling() const { return m_pagerScrolling; }
    bool programmaticMove() const { return m_programmaticMove; }
    bool swipeEnabled() const;
    bool zoomed() const { return m_zoomed; }
    bool multiTouch() const { return m_multiTouch; }
    void setMultiTouch(bool on);
    bool controlsVisible() const { return m_bars->controlsVisible(); }
    bool pageChromeVisible() const { return m_bars->pageChromeVisible(); }
    bool pageChromeEnabled() const;
    MushafPalette mushafPalette() const;
    // "reader_page_fold" and "reader_gold_page_edge"; both on without the settings.
    bool pageFold() const;
    bool goldPageEdge() const;
    double slotHeight() const { return m_slotHeight; }
    void setSlotHeight(double height);
    QVariantList bookmarkedPagesValue() const;
    const QSet<int>& bookmarkedPages() const { return m_pageBookmarks->pages(); }
    ReaderPageBookmarks* pageBookmarks() const { return m_pageBookmarks; }
    ReaderTickerPreview* tickerPreview() const { return m_tickerPreview; }
    // The user's ayah marks by "surah:ayah", reloaded whenever the shared notes store changes.
    const QHash<QString, AyahMark>& ayahMarks() const { return m_selection->ayahMarks(); }
    ReaderSelection* selection() const { return m_selection; }
    ReaderTrayHosts* trayHosts() const { return m_trayHosts; }
    ReaderTrayWalk* trayWalk() const { return m_trayWalk; }
    ReaderRecitationCommands* recitation() const { return m_recitation; }
    // The recitation engine and downloads the screen plays through (the registered ones by default).
    ReaderRecitationAudio* recitationAudio() const { return m_recitationAudio; }
    ReaderRecitationFollower* recitationFollower() const { return m_follower; }
    ReaderResumeOffers* resumeOffers() const { return m_resumeOffers; }
    ReaderSheets* sheets() const { return m_sheets; }
    ReaderMenuCommands* menuCommands() const { return m_menuCommands; }
    ReaderGuideStart* guideStart() const { return m_guideStart; }
    ReaderSearchPull* searchPull() const { return m_searchPull; }
    ReaderRangeActions* rangeActions() const { return m_rangeActions; }
    ReaderTickerMarks* tickerMarks() const { return m_tickerMarks; }
    // A page tray, the spread's or the window's is open.
    bool anyTrayOpen() const { return m_selection->pageTrayOpen() || m_trayHosts->anyLiveTray(); }
    ReaderOverviewState* overview() const { return m_overview; }
    bool overviewOpen() const { return m_overview->open(); }
    // Not in the continuous scroll, nor in a window wider than tall that is not a tablet's.
    bool overviewAvailable() const;
    // The menu's "overview", the guide's actions, Escape, a tap and the zoom commands.
    Q_INVOKABLE void setOverview(bool open) { m_overview->setOverview(open); }
    Q_INVOKABLE void toggleOverview() { m_overview->toggle(); }
    // The pinch that drives the overview (the leaf's pinch and the spread's viewer call them).
    Q_INVOKABLE bool overviewPinchStart() { return m_overview->pinchStart(); }
    Q_INVOKABLE void overviewPinchUpdate(double scale) { m_overview->pinchUpdate(scale); }
    Q_INVOKABLE void overviewPinchEnd(double velocity) { m_overview->pinchEnd(velocity); }
    ReaderSettledPage* settledPage() const { return m_settled; }
    ReaderIdlePrecache* idlePrecache() const { return m_idlePrecache; }
    ReaderPageCue* pageCue() const { return m_pageCue; }
    QVariant pageCueValue() const { return m_pageCue->cueValue(); }
    ReaderKeepAwake* keepAwake() const { return m_keepAwake; }
    SdqFullPageController* fullPage() const;
    MushafTransformationController* spreadZoom() const;
    ReaderZoomHandOff* zoomHandOff() const { return m_handOff; }
    ReaderZoomSteps* zoomSteps() const { return m_zoomSteps; }
    QObject* fullPageObject() const;
    bool warmNeighbours() const { return m_warmNeighbours; }
    void setWarmNeighbours(bool on);
    int trayCloseRequests() const { return m_selection->trayCloseRequests(); }
    bool arrivedByJump() const { return m_arrivedByJump; }
    bool pageTrayOpen() const { return m_selection->pageTrayOpen(); }
    int trayPage() const { return m_selection->trayPage(); }
    const QHash<int, QRectF>& imageRects() const { return m_imageRects.rects(); }
    QObject* leafZoom(int page) const;
    DesktopCommandRegistration* desktopRegistration() const { return m_desktopRegistration.get(); }
    std::optional<int> lastSettledPage() const { return m_settled->lastSettledPage(); }
    // Auto-scroll (ReaderAutoScroll): every pause source of the reader calls the pause.
    ReaderAutoScroll* autoScroll() const { return m_autoScroll; }
    ReaderContinuousScroll* continuous() const { return m_continuous; }
    Q_INVOKABLE void pauseAutoScroll(bool endReached = false);
    Q_INVOKABLE void toggleAutoScroll();
    Q_INVOKABLE void handleAutoScrollDoubleTap();
    // The reflow view shown in the continuous layout (a ReflowColumn) registers here, so the
    // auto-scroll steps it; null or another object unregisters.
    Q_INVOKABLE void registerReflowColumn(QObject* column);
    ReflowTrayHost* reflowHost() const { return m_reflowHost; }
    // Where the reflowed text begins: the top safe inset and the header band of the portrait
    // page overlays with the page chrome setting.
    Q_INVOKABLE double reflowTextTop(QSizeF window, double safeTop, bool pageChrome) const;
    bool autoScrollRowShown() const;
    bool hoistedChrome() const;

signals:
    void inViewChanged();
    void routeCurrentChanged();
    void isDesktopChanged();
    void guideContextChanged();
    void bottomInsetChanged();
    void chromeRevealTokenChanged();
    void bookmarksRevisionChanged();
    void startedChanged();
    void currentPageChanged();
    void layoutChanged();
    void viewportLockedChanged();
    void controllersChanged();
    void pagerPositionChanged();
    void pagerScrollingChanged();
    void programmaticMoveChanged();
    void swipeEnabledChanged();
    void zoomedChanged();
    // activeZoomObject() may answer another object: a leaf registered or left its zoom, or
    // the layout changed.
    void activeZoomChanged();
    void controlsVisibleChanged();
    void pageChromeVisibleChanged();
    void settingsChanged();
    void slotHeightChanged();
    void bookmarkedPagesChanged();
    void ayahMarksChanged();
    void trayCloseRequestsChanged();
    void warmNeighboursChanged();
    void scaffoldChanged();
    void overviewChanged();
    void overviewAvailableChanged();
    void pageCueChanged();
    // The shell's onControlsVisibility.
    void controlsVisibilityReported(bool visible);
    // The reader's view should take the keyboard focus (the page was tapped).
    void keyFocusRequested();
    // A page stayed current for the settle delay.
    void pageSettled(int page);
    // The named route "/quran/search" should open (the menu's search, the pull down).
    void searchRequested();
    // The reader settings sheet is being opened (the fold, the gear, the bars, the player band).
    void readerSettingsRequested();
    void autoScrollRowShownChanged();
    void hoistedChromeChanged();

private:
    SettingsController* settings() const;
    void afterFrame(std::function<void()> fn);
    ReaderLayout layout() const;
    ReaderPageController* activePagerController() const;

    void setProgrammaticMove(bool on);
    void setViewportLocked(bool on);
    void setZoomed(bool on);
    MushafZoomGlide* zoomGlide();
    void setPagerScrolling(bool on);
    void setPagerPosition(std::optional<double> position);

    void lockViewportTransition();
    void scheduleContinuousSyncResume();
    void disposeRetiredControllers();
    void publishPager(ReaderPageController* controller, bool spread);
    double continuousSlotHeight() const;
    void connectPager(ReaderPageController* controller, bool spread);

    QFuture<void> warmForJump(const QList<int>& pages);
    QFuture<void> warmPage(int page);
    void warmVisiblePage(int page);
    void finishJump(int target, bool navigate, const std::shared_ptr<QPromise<void>>& done);
    void arrive(int page, bool byJump);
    // The overview, the settled pages, their cue and keep-awake (mushaf_reader_screen_overview.cpp).
    ReaderOverviewState* makeOverview();
    ReaderSettledPage* makeSettledPage();
    ReaderIdlePrecache* makeIdlePrecache();
    ReaderPageCue* makePageCue();
    ReaderKeepAwake* makeKeepAwake();
    ReaderOverviewGeometry::ShiftInputs overviewShiftInputs() const;
    QList<int> pagesInViewOf(int page) const;
    void startLifecycle();
    // The life cycle follows the window the screen is shown in.
    void watchWindow();
    void leaveForeground();
    void refreshOverviewAvailable();
    // The page's own zoom glides back to rest.
    void resetPageZoom();

    void startAutoHideTimer() { m_bars->startAutoHideTimer(); }
    // The bars, the Escape command and the layers' values (mushaf_reader_screen_chrome.cpp).
    ReaderBarsControl* makeBars();
    ReaderBackHandling::Ports backPorts();
    void startChrome();
    void refreshScaffold();
    std::optional<double> recitedAyahBottom() const;
    bool recitationRuleApplies() const;
    void applyInView();
    void applyKeepAwake();
    void loadPageBookmarks() { m_pageBookmarks->load(); }
    ReaderPageBookmarks* makePageBookmarks();
    ReaderTickerPreview* makeTickerPreview();
    void bindReaderFold();
    void loadAyahMarks() { m_selection->loadAyahMarks(); }
    void onPageTrayOpen(bool open);
    ReaderFullPage* makeFullPage();
    ReaderZoomHandOff* makeZoomHandOff();
    ReaderZoomSteps* makeZoomSteps();
    void closeTrays() { m_back.closeTrays(); }
    ReaderTrayHosts::Ports trayHostPorts();
    ReaderTrayWalk::Ports trayWalkPorts();
    // The recitation's commands, follower and offers (mushaf_reader_screen_recitation.cpp).
    void composeRecitation();
    void showToast(const ToastRequest& request) const;
    void registerGuide();
    void registerDesktopCommands();
    // The sheets, the menu's commands, the guide's start, the search pull, the range's bar and
    // the ticker's marks (mushaf_reader_screen_sheets.cpp).
    void composeSheetsAndCommands();
    void startSheetsAndCommands();
    void tearDownSheetsAndCommands();
    // The auto-scroll and the continuous scroll (mushaf_reader_screen_scroll.cpp).
    void composeScroll();
    void refreshScrollValues();

    Ports m_ports;
    Clock& m_clock;
    QPointer<QuranController> m_ctrl;
    bool m_started = false;
    // The start found a controller and made the registrations that tear-down releases.
    bool m_registered = false;
    bool m_tornDown = false;
    // Moves on tear-down, so continuations of a torn-down screen do nothing.
    quint64 m_generation = 0;

    bool m_inView = true;
    bool m_routeCurrent = true;
    bool m_isDesktop = true;
    double m_bottomInset = 0;
    int m_chromeRevealToken = 0;
    int m_bookmarksRevision = 0;

    // Layout and pagers.
    QPointer<ReaderPageController> m_pageCtrl;
    QPointer<ReaderPageController> m_spreadCtrl;
    QPointer<ReaderPageController> m_scrollCtrl;
    QList<QPointer<ReaderPageController>> m_retired;
    std::optional<int> m_pageCtrlStart;
    std::optional<int> m_spreadCtrlStart;
    double m_scrollStartOffset = 0;
    bool m_spreadMode = false;
    bool m_continuousMode = false;
    std::optional<QSizeF> m_lastScreenSize;
    QMarginsF m_safeArea;
    bool m_viewportLocked = false;
    TimerHandle m_viewportLockTimer;
    bool m_programmaticMove = false;
    double m_slotHeight = 0;
    bool m_continuousSyncPaused = false;
    bool m_continuousSyncPending = false;
    TimerHandle m_continuousSyncTimer;
    std::optional<double> m_pagerPosition;
    bool m_pagerScrolling = false;
    std::optional<bool> m_pendingPagerScrolling;
    QMetaObject::Connection m_pageWorker;
    QMetaObject::Connection m_readerModeSub;
    QMetaObject::Connection m_reflowSub;
    QPointer<QObject> m_reflowColumn;

    // Turns.
    WheelPageTurner m_wheel;
    TrackpadPageTurner m_pan;
    bool m_arrivedByJump = false;
    ReaderSettledPage* m_settled = nullptr;
    ReaderIdlePrecache* m_idlePrecache = nullptr;
    // The page the last turn reached, and whether it went back: the way the next leaf is.
    std::optional<int> m_turnedTo;
    int m_turnNamedEarly = 0; // the page a leaf turn warmed before the page change went out
    bool m_turningBack = false;
    ReaderPageCue* m_pageCue = nullptr;

    // The overview and keep-awake.
    ReaderOverviewState* m_overview = nullptr;
    bool m_overviewAvailable = false;
    ReaderKeepAwake* m_keepAwake = nullptr;
    QMetaObject::Connection m_windowWatch;

    // Zoom, trays and the leaves.
    bool m_zoomed = false;
    bool m_multiTouch = false;
    ReaderSelection* m_selection = nullptr;
    ReaderTrayHosts* m_trayHosts = nullptr;
    ReaderTrayWalk* m_trayWalk = nullptr;
    ReaderRecitationAudio* m_recitationAudio = nullptr;
    ReaderRecitationCommands* m_recitation = nullptr;
    ReaderRecitationFollower* m_follower = nullptr;
    ReaderResumeOffers* m_resumeOffers = nullptr;
    // The zoom rules and the full-page frame (reader_zoom_hand_off.h, reader_full_page.h).
    ReaderZoomHandOff* m_handOff = nullptr;
    ReaderZoomSteps* m_zoomSteps = nullptr;
    ReaderFullPage* m_fullPage = nullptr;
    ReaderSheets* m_sheets = nullptr;
    ReaderMenuCommands* m_menuCommands = nullptr;
    ReaderGuideStart* m_guideStart = nullptr;
    ReaderSearchPull* m_searchPull = nullptr;
    ReaderRangeActions* m_rangeActions = nullptr;
    ReaderTickerMarks* m_tickerMarks = nullptr;
    // The page whose leaf was last at rest in the pager, for the zoom settle.
    std::optional<int> m_restingPage;
    QPointer<MushafZoomGlide> m_zoomGlide;
    ReaderPageImageRects m_imageRects;
    QHash<int, QRectF> m_paperRects;
    ReaderPageBookmarks* m_pageBookmarks = nullptr;
    ReaderTickerPreview* m_tickerPreview = nullptr;

    // Chrome.
    ReaderBarsControl* m_bars = nullptr;
    ReaderBackHandling m_back;
    ReaderScaffold m_scaffold;
    ReaderReturnCardPlacement m_returnCard;
    bool m_tickerOpen = false;

    // Start-up registrations and timers.
    std::vector<GuideRemover> m_guideRemovers;
    std::unique_ptr<DesktopCommandRegistration> m_desktopRegistration;
    QPointer<QQuickItem> m_guideContext;
    QList<QMetaObject::Connection> m_subscriptions;
    ReaderAutoScroll* m_autoScroll = nullptr;
    ReaderContinuousScroll* m_continuous = nullptr;
    ReflowTrayHost* m_reflowHost = nullptr;
    bool m_autoScrollRowShown = false;
    bool m_hoistedChrome = false;
    bool m_warmNeighbours = true;
};

} // namespace sq
