// The reader screen's chrome: its bars (ReaderBarsControl) with the fold's slots and the taps
// on the page, the Escape command (ReaderBackHandling), the layers' values (ReaderScaffold),
// the return card (ReaderReturnCardPlacement), the saved pages (ReaderPageBookmarks) and the
// ticker's preview (ReaderTickerPreview), wired to the screen's own state.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/reader/reader_recitation_follower.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Wires the reader's bars, page bookmarks, ticker preview, fold and back handling to the screen by
// giving each a set of callbacks that read the screen's state when they are called, not when they
// are made. Changes in the controller, the bars, the insets or the layout lead to refreshScaffold,
// which works out the layers' values and the return card afresh and signals when a compared value
// differs. Taps and player commands go the other way, through the mounted check, to the bars, the
// tray walk or the controller. The controller, selection, bars and search pull must exist before
// startChrome runs on a mounted screen, since its first refresh reads them.
std::optional<QuranPlaybackStatus> registeredPlaybackStatus()
{
    if (auto* audio = ServiceRegistry::global().tryFind<QuranAudioService>())
        return audio->currentState().status;
    return std::nullopt;
}

} // namespace

ReaderBarsControl* MushafReaderScreenState::makeBars()
{
    // A playback source given through the ports wins; otherwise the registry is asked again at
    // each call, so a service registered later is still found. recitationRuleApplies reads the
    // same port, so this default serves it too.
    if (!m_ports.playbackStatus)
        m_ports.playbackStatus = registeredPlaybackStatus;
    ReaderBarsControl::Ports p;
    p.clock = &m_clock;
    p.mounted = [this] { return mounted(); };
    p.pageChromeSetting = [this] { return pageChromeEnabled(); };
    // With no settings controller the bars hide by themselves, as if the setting were on.
    p.autoHideSetting = [this] {
        SettingsController* s = settings();
        return !s || s->readerAutoHideControls();
    };
    p.tourRunning = [] { return !GuideService::instance().running().isEmpty(); };
    // The null check lets the bars ask while there is no follower; the answer is then that no
    // recitation runs.
    p.recitationRunning = [this] { return m_follower && m_follower->audioActive(); };
    p.overviewOpen = [this] { return overviewOpen(); };
    p.continuousInEffect = [this] { return effectiveContinuousScroll(); };
    p.pauseContinuousSync = [this] { scheduleContinuousSyncResume(); };
    p.recitationRuleApplies = [this] { return recitationRuleApplies(); };
    // A measure supplied through the ports replaces the screen's own, including when it answers
    // with no value: there is no second try with the screen's measure.
    p.recitedAyahBottom = [this] { return m_ports.recitedAyahBottom ? m_ports.recitedAyahBottom() : recitedAyahBottom(); };
    // Reads as 0 until a screen size is known, so a caller has to treat 0 as not measured.
    p.screenHeight = [this] { return m_lastScreenSize ? m_lastScreenSize->height() : 0.0; };
    p.shellBottomInset = [this] { return m_bottomInset; };
    p.afterFrame = [this](std::function<void()> fn) { afterFrame(std::move(fn)); };
    p.fold = m_ports.fold;
    p.isDesktop = [this] { return m_isDesktop; };
    p.setOverview = [this](bool open) { m_overview->setOverview(open); };
    p.overviewTurn = [this](int step) { m_overview->turn(step); };
    auto* bars = new ReaderBarsControl(std::move(p), this);
    // The visibility signal goes out before the refresh, so a directly connected listener still
    // reads the previous scaffold and gets the new one with scaffoldChanged.
    connect(bars, &ReaderBarsControl::controlsVisibleChanged, this, [this] {
        emit controlsVisibleChanged();
        refreshScaffold();
    });
    connect(bars, &ReaderBarsControl::pageChromeVisibleChanged, this, &MushafReaderScreenState::pageChromeVisibleChanged);
    // The return card's offset is worked out from the bar's height, so a new height needs a new
    // placement even when no bar was shown or hidden.
    connect(bars, &ReaderBarsControl::bottomBarHeightChanged, this, &MushafReaderScreenState::refreshScaffold);
    connect(bars, &ReaderBarsControl::visibilityReported, this, &MushafReaderScreenState::controlsVisibilityReported);
    return bars;
}

ReaderPageBookmarks* MushafReaderScreenState::makePageBookmarks()
{
    ReaderPageBookmarks::Ports p;
    p.store = m_ports.pageBookmarkStore;
    p.mounted = [this] { return mounted(); };
    // A toast needs an item to appear on; without the guide context the request is dropped
    // silently.
    p.toast = [this](const ToastRequest& request) {
        if (m_guideContext)
            AppToast::instance()->show(m_guideContext, request);
    };
    p.cancelAutoHide = [this] { m_bars->cancelAutoHide(); };
    p.pauseAutoScroll = [this] { pauseAutoScroll(); };
    // The reader's sheet bracket (ReaderSheets), which also pauses the auto-scroll.
    p.lowerBarsForSheet = [this] {
        // The pair holds the two visibilities from before the sheet, controls first and page
        // chrome second. restoreBarsAfterSheet must get them back in that same order, as swapped
        // booleans would still compile.
        const ReaderSheets::Lowered was = m_sheets->lowerForSheet();
        return std::pair{was.controlsVisible, was.pageChromeVisible};
    };
    p.restoreBarsAfterSheet = [this](bool wasVisible, bool wasPageChrome) {
        m_sheets->restoreAfterSheet({wasVisible, wasPageChrome});
    };
    p.sheetHeightFactor = [this](double small, double medium, double large) {
        ReaderChromeWindow window;
        window.size = m_lastScreenSize.value_or(QSizeF());
        return readerSheetHeightFactor(window, small, medium, large);
    };
    auto* bookmarks = new ReaderPageBookmarks(std::move(p), this);
    connect(bookmarks, &ReaderPageBookmarks::pagesChanged, this, &MushafReaderScreenState::bookmarkedPagesChanged);
    return bookmarks;
}

ReaderTickerPreview* MushafReaderScreenState::makeTickerPreview()
{
    ReaderTickerPreview::Ports p;
    p.clock = &m_clock;
    p.mounted = [this] { return mounted(); };
    // Without a controller the peek has no value and resolve below returns a default QFuture,
    // which Qt treats as canceled and without a result, so its result must not be read unchecked.
    p.peek = [this](int page) { return m_ctrl ? m_ctrl->peekChromeForLibyanPage(page) : std::nullopt; };
    p.resolve = [this](int page) {
        return m_ctrl ? m_ctrl->resolveChromeForLibyanPage(page) : QFuture<MushafPageChrome>();
    };
    p.warm = [this](int page) { precachePagesAround(page, 0); };
    return new ReaderTickerPreview(std::move(p), this);
}

// Returns true whether or not the step was made: an unmounted screen ignores the step but still
// reports it as taken.
bool MushafReaderScreenState::stepRecitationFromPlayer(int step)
{
    if (mounted())
        m_trayWalk->stepRecitation(step);
    return true;
}

// An unmounted screen gives back a finished future, so a caller waiting on it goes on at once.
// Otherwise the request signal is sent before the sheet opens, and the future is the sheet's own.
QFuture<void> MushafReaderScreenState::openReaderSettingsSheet()
{
    if (!mounted())
        return QtFuture::makeReadyFuture();
    emit readerSettingsRequested();
    return m_sheets->openQuranReaderSettingsSheet();
}

void MushafReaderScreenState::bindReaderFold()
{
    // The fold is never active here: its slots are filled so that a screen's calls are the
    // same everywhere, and a newer screen's stay when this one tears down (unbind by owner).
    ReaderFold& fold = m_ports.fold ? *m_ports.fold : ReaderFold::instance();
    ReaderFold::Callbacks fill;
    fill.owner = this;
    fill.openSettings = [this] { openReaderSettingsSheet(); };
    // The fold is captured by pointer because the local reference ends with this method, while the
    // callback lives on. Activity is checked at each call, so an inactive fold leaves the player
    // flags untouched.
    fill.arm = [this, f = &fold] {
        if (!f->active())
            return;
        m_bars->setPlayerArmed(true);
        f->setRaised(true);
    };
    fill.openBand = [this, f = &fold] {
        if (!f->active())
            return;
        m_bars->setPlayerRevealed(true);
        f->setRaised(true);
    };
    // Activity starts the auto-hide timer only while the controls show; with hidden bars there is
    // nothing to hide.
    fill.activity = [this] {
        if (controlsVisible())
            startAutoHideTimer();
    };
    // Undoes both player flags, whichever of arm and openBand set them.
    fill.lower = [this, f = &fold] {
        if (!f->active())
            return;
        m_bars->setPlayerRevealed(false);
        m_bars->setPlayerArmed(false);
    };
    fill.tasmeeCapsuleTap = [] {};
    fill.tasmeeCapsuleAction = [] {};
    // The tag carries this screen's address in hexadecimal, so two screens alive at once bind
    // under different tags. An address of 0x1f40 gives "reader-fold-ticker-1f40".
    fold.bind(std::move(fill), QStringLiteral("reader-fold-ticker-%1").arg(quintptr(this), 0, 16));
}

// The callbacks that touch m_ctrl do not check it, so the controller must be set whenever the back
// handling asks about a range or the search cursor.
ReaderBackHandling::Ports MushafReaderScreenState::backPorts()
{
    ReaderBackHandling::Ports p;
    p.mounted = [this] { return mounted(); };
    p.overviewOpen = [this] { return overviewOpen(); };
    p.closeOverview = [this] { m_overview->setOverview(false); };
    // A leaf's page tray, or a tray the spread or the window draws for a leaf.
    p.trayOpen = [this] { return anyTrayOpen(); };
    p.closeTrayMenu = [] { return AyahTrayCards::closeMenu(); };
    p.closeTrayHosts = [this] { m_trayHosts->closeTrays(); };
    p.countTraysClosed = [this] { m_selection->closeTrays(); };
    p.rangeSelected = [this] { return m_ctrl->rangeSelection()->isActive(); };
    p.clearRange = [this] { m_ctrl->rangeSelection()->clear(); };
    p.searchCursor = [this] { return bool(m_ctrl->searchCursor()); };
    p.dismissSearchCursor = [this] { m_ctrl->dismissSearchCursor(); };
    return p;
}

// Each connection is kept in m_subscriptions so that it can be cut as a group. The closing refresh
// is needed because the signals report only later changes, not the state the screen starts with.
void MushafReaderScreenState::startChrome()
{
    m_subscriptions << connect(m_ctrl, &QuranController::returnPageChanged, this, &MushafReaderScreenState::refreshScaffold);
    m_subscriptions << connect(m_ctrl, &QuranController::currentPageChanged, this, &MushafReaderScreenState::refreshScaffold);
    m_subscriptions << connect(m_ctrl->rangeSelection(), &AyahRangeSelection::changed, this,
                               &MushafReaderScreenState::refreshScaffold);
    m_subscriptions << connect(this, &MushafReaderScreenState::bottomInsetChanged, this,
                               &MushafReaderScreenState::refreshScaffold);
    m_subscriptions << connect(this, &MushafReaderScreenState::layoutChanged, this,
                               &MushafReaderScreenState::refreshScaffold);
    if (SettingsController* s = settings())
        m_subscriptions << connect(s, &SettingsController::readerReturnCardChanged, this,
                                   &MushafReaderScreenState::refreshScaffold);
    startAutoHideTimer();
    refreshScaffold();
}

// Recomputes everything from current state instead of patching single values, so callers may come
// in any order and as often as they like. On an unmounted screen it returns before touching the
// controller or the helpers.
void MushafReaderScreenState::refreshScaffold()
{
    if (!mounted())
        return;
    // An unknown size becomes a default QSizeF, whose sides are -1 and which counts as empty. The
    // reserve and the edge padding below are skipped for it, so no metric is derived from a
    // negative side.
    const QSizeF size = m_lastScreenSize.value_or(QSizeF());
    ReaderChromeWindow window;
    window.size = size;

    ReaderScaffoldInputs in;
    in.screen = size;
    in.controlsVisible = controlsVisible();
    in.pageTrayOpen = m_selection->pageTrayOpen();
    in.rangeSelected = m_ctrl->rangeSelection()->isActive();
    in.contentPage = m_ctrl->isContentPage();
    in.continuous = effectiveContinuousScroll();
    const ReaderFold& fold = m_ports.fold ? *m_ports.fold : ReaderFold::instance();
    // Counts as folded only while the fold is active and not raised; an active fold that has been
    // raised lays out like an open one.
    in.folded = fold.active() && !fold.raised();
    in.shellBottomInset = m_bottomInset;
    in.autoScrollRow = autoScrollRowShown();
    if (!size.isEmpty())
        in.bottomOverlayReserve = readerBottomOverlayReserve(window, in.autoScrollRow, size, m_bottomInset);
    const ReaderScaffold scaffold = ReaderScaffold::of(in);

    ReaderReturnCardInputs card;
    SettingsController* s = settings();
    // The environment variable works only in test mode and only with the exact value 1; "true"
    // would not turn the card on. Elsewhere the reader's setting decides, and missing settings
    // mean no card.
    card.enabled = (s && s->readerReturnCard())
                || (isTestMode() && qEnvironmentVariable("SQ_GALLERY_RETURN_CARD") == u"1");
    card.tickerOpen = m_tickerOpen;
    card.returnPage = m_ctrl->returnPage();
    card.currentPage = m_ctrl->currentPage();
    // The card takes tray, range and controls from the scaffold's inputs, so both results rest on
    // the same reading of the state.
    card.trayOpen = in.pageTrayOpen;
    card.rangeSelected = in.rangeSelected;
    card.controlsVisible = in.controlsVisible;
    card.bottomBarHeight = m_bars->bottomBarHeight();
    card.shellBottomInset = m_bottomInset;
    card.edgePadding = size.isEmpty() ? 0 : readerChromeEdgePadding(window);
    const ReaderReturnCardPlacement placed = ReaderReturnCardPlacement::of(card);

    // Must be compared before the members are overwritten below, or no change would ever show. A
    // new scaffold or card field that the view reads has to be added here too, otherwise its
    // change alone sends no signal.
    const bool changed = scaffold.barsOverContent != m_scaffold.barsOverContent
                      || scaffold.topReserve != m_scaffold.topReserve || scaffold.bottomReserve != m_scaffold.bottomReserve
                      || scaffold.searchStepperShown != m_scaffold.searchStepperShown
                      || scaffold.barsTakePointers != m_scaffold.barsTakePointers || placed.shown != m_returnCard.shown
                      || placed.page != m_returnCard.page || placed.atLeft != m_returnCard.atLeft
                      || placed.bottomOffset != m_returnCard.bottomOffset;
    m_scaffold = scaffold;
    m_returnCard = placed;
    if (changed)
        emit scaffoldChanged();
    // Runs on each refresh, even when no compared value changed, and after the new scaffold is
    // stored.
    m_searchPull->refresh();
}

// The open flag is an input to the card but not one of the values refreshScaffold compares, so the
// signal is sent here as well; without it, opening the ticker with no card to move could go
// unnoticed.
void MushafReaderScreenState::setTickerOpen(bool open)
{
    if (open == m_tickerOpen)
        return;
    m_tickerOpen = open;
    refreshScaffold();
    emit scaffoldChanged();
}

// An absent status compares unequal to playing, so with no audio service the rule is off. The page
// must also lie from 1 to kTotalPages, both included.
bool MushafReaderScreenState::recitationRuleApplies() const
{
    const std::optional<QuranPlaybackStatus> status = m_ports.playbackStatus ? m_ports.playbackStatus() : std::nullopt;
    const int page = currentPage();
    return status == QuranPlaybackStatus::playing && !effectiveContinuousScroll() && !m_spreadMode && !m_zoomed
        && !m_selection->pageTrayOpen() && page >= 1 && page <= kTotalPages;
}

// The rectangle kept here is what recitedAyahBottom lays the ayah's lines on; until a page has
// one, that method has no answer for it.
void MushafReaderScreenState::noteImageRect(int page, QRectF rect)
{
    m_imageRects.noteImageRect(page, rect);
}

// Gives the lowest edge of the recited ayah's ink on the current page, in the coordinates of the
// noted image rectangle. No recited region, no rectangle or no lines yields no value, not 0, which
// would read as the top.
std::optional<double> MushafReaderScreenState::recitedAyahBottom() const
{
    const int page = currentPage();
    const std::optional<LibyanAyahRegion>& recited = m_follower->recitedRegion();
    if (!recited || !m_imageRects.contains(page))
        return std::nullopt;
    const QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(*recited, m_imageRects.value(page), page);
    if (lines.isEmpty())
        return std::nullopt;
    // Takes the maximum instead of trusting the last line to be lowest: bottoms of 210, 260 and
    // 240 give 260.
    double bottom = lines.first().bottom();
    for (const QRectF& line : lines)
        bottom = std::max(bottom, line.bottom());
    return bottom;
}

void MushafReaderScreenState::showControls()
{
    m_bars->showControls();
}

void MushafReaderScreenState::hideControls()
{
    m_bars->hideControls();
}

void MushafReaderScreenState::toggleControls()
{
    m_bars->toggleControls();
}

// An open page tray or a touch with several fingers keeps the tap from the bars, and then no key
// focus is requested either.
void MushafReaderScreenState::pageTapped(QPointF scenePoint)
{
    if (!mounted() || m_selection->pageTrayOpen() || m_multiTouch)
        return;
    // Falls back from the screen's width to the guide item's, then to 0 when neither is known.
    const double width = m_lastScreenSize && m_lastScreenSize->width() > 0 ? m_lastScreenSize->width()
                       : m_guideContext                                     ? m_guideContext->width()
                                                                            : 0;
    // A negative scene x means the tap has no position and counts as the middle: on a width of 400
    // it becomes 200. Other points are mapped into the guide item, so that x and width share one
    // origin even when the item is offset in the scene.
    double x = width / 2;
    if (scenePoint.x() >= 0)
        x = m_guideContext ? m_guideContext->mapFromScene(scenePoint).x() : scenePoint.x();
    m_bars->tapUp(x, width);
    emit keyFocusRequested();
}

void MushafReaderScreenState::bottomBandPressed()
{
    if (mounted() && controlsVisible())
        startAutoHideTimer();
}

// Without a return page this does nothing, so a late tap on a card that has just gone is harmless.
void MushafReaderScreenState::returnToReading()
{
    if (mounted() && m_ctrl->returnPage())
        jumpTo(*m_ctrl->returnPage());
}

// The card is not hidden here; it follows the controller's page signals, which startChrome ties to
// refreshScaffold.
void MushafReaderScreenState::dismissReturnCard()
{
    if (mounted())
        m_ctrl->settleReading();
}

} // namespace sq
