// The reader screen's layout: the choice of single pages, spreads or the continuous scroll
// on every change of the window, the switch between them, and the pager controllers that
// the views carry out.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/settings/settings_controller.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/quran/reader/reader_zoom_hand_off.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <algorithm>
#include <cmath>

namespace sq {

// Passing settingOn asks what the answer would be for that value, whatever is stored; without it
// the stored preference counts, and no settings at all means off. The reflow switch and mounted()
// go into the rule as well, so the result need not equal the setting.
bool MushafReaderScreenState::effectiveContinuousScroll(std::optional<bool> settingOn) const
{
    SettingsController* s = settings();
    const bool pref = settingOn.value_or(s && s->readerSinglePage());
    return ReaderLayoutRules::effectiveContinuousScroll(pref, ReflowPrefs::instance().on(), mounted());
}

// Without a settings controller the chrome counts as on; pageFold and goldPageEdge fall back the
// same way.
bool MushafReaderScreenState::pageChromeEnabled() const
{
    SettingsController* s = settings();
    return !s || s->readerPageChrome();
}

bool MushafReaderScreenState::pageFold() const
{
    SettingsController* s = settings();
    return !s || s->readerPageFold();
}

bool MushafReaderScreenState::goldPageEdge() const
{
    SettingsController* s = settings();
    return !s || s->readerGoldPageEdge();
}

MushafPalette MushafReaderScreenState::mushafPalette() const
{
    SettingsController* s = settings();
    return s ? s->activeMushafPalette() : MushafPalettes::defaultLight();
}

// The continuous scroll is asked first, so a spread flag that is still set has no effect while the
// column is in use.
ReaderLayout MushafReaderScreenState::layout() const
{
    if (effectiveContinuousScroll())
        return ReaderLayout::Continuous;
    return m_spreadMode ? ReaderLayout::Spread : ReaderLayout::SinglePage;
}

// Gathers the old and new window, the overview and the current modes, lets
// ReaderLayoutReconcile::decide choose, then carries out the one pager step it names. An empty
// window or an unmounted screen changes nothing, so the last usable size stays stored.
void MushafReaderScreenState::reconcileLayout(QSizeF window, double safeLeft, double safeTop, double safeRight,
                                              double safeBottom, double contentLaneWidth)
{
    if (!mounted() || window.isEmpty())
        return;
    ReaderLayoutReconcile::Inputs in;
    in.previousWindow = m_lastScreenSize;
    in.window = window;
    // Stored only after previousWindow has taken the old size, or the decision would see no
    // change. It must also come before the calls below, since overviewAvailable() and the fallback
    // slot height read it.
    m_lastScreenSize = window;
    m_safeArea = QMarginsF(safeLeft, safeTop, safeRight, safeBottom);
    // The auto-scroll's controls follow the window's shape, whether or not the layout moves.
    m_autoScroll->refreshAvailability();
    in.overviewOpen = overviewOpen();
    in.overviewAvailable = overviewAvailable();
    refreshOverviewAvailable();
    refreshScaffold();
    refreshScrollValues();
    in.continuous = effectiveContinuousScroll();
    ReaderSpreadInputs spread;
    spread.window = window;
    spread.safeArea = QMarginsF(safeLeft, safeTop, safeRight, safeBottom);
    // A width of zero or less means the lane is unknown, and the field keeps its default.
    if (contentLaneWidth > 0)
        spread.contentLaneWidth = contentLaneWidth;
    spread.pageChromeEnabled = pageChromeEnabled();
    in.spreadFits = ReaderLayoutRules::spreadFits(spread);
    in.spreadMode = m_spreadMode;
    in.continuousMode = m_continuousMode;
    const ReaderLayoutReconcile out = ReaderLayoutReconcile::decide(in);
    // A new width (the cards' geometry would no longer hold) or a layout without the overview.
    if (out.dropOverview)
        m_overview->drop();

    m_ctrl->setReaderLeafSpan(out.leafSpan);
    const bool spreadChanged = out.spread != m_spreadMode;
    m_spreadMode = out.spread;
    // Announced here because the None case below returns without a signal of its own.
    if (spreadChanged)
        emit layoutChanged();

    // The pager is put on the page the controller holds when the step runs: a navigation
    // made meanwhile (a key, a jump) is kept, not undone by the relayout.
    const quint64 generation = m_generation;
    switch (out.pager) {
    case ReaderLayoutReconcile::Pager::Switch:
        applyLayoutSwitch(out.continuous);
        return;
    case ReaderLayoutReconcile::Pager::ContinuousSync:
        // Forgets the slot height of the old window, so that continuousSlotHeight() falls back to
        // the new window's height. With a slot of 800 and a window now 1000 high, the sync below
        // reckons with 1000 unless a new height has been set by then.
        setSlotHeight(0);
        if (out.lockWhileSyncing)
            setViewportLocked(true);
        afterFrame([this, generation, lock = out.lockWhileSyncing] {
            if (generation == m_generation && mounted())
                syncPageControllerToPage(currentPage(), lock);
            // Released even when the sync was skipped: the continuous scroll ignores the column
            // for as long as the viewport is locked.
            if (lock)
                setViewportLocked(false);
        });
        emit layoutChanged();
        return;
    case ReaderLayoutReconcile::Pager::LockViewport:
        lockViewportTransition();
        emit layoutChanged();
        return;
    case ReaderLayoutReconcile::Pager::SyncAfterFrame:
        afterFrame([this, generation] {
            if (generation == m_generation && mounted())
                syncPageControllerToPage(currentPage());
        });
        emit layoutChanged();
        return;
    case ReaderLayoutReconcile::Pager::None:
        return;
    }
}

// Holds the viewport locked across a relayout and puts the pager on the current page twice, after
// the next frame and again when kViewportLockMs has passed. Only then is the lock released, or at
// once if the generation has changed or the screen is gone.
void MushafReaderScreenState::lockViewportTransition()
{
    setViewportLocked(true);
    // A timer left from an earlier transition would release the lock in the middle of this one.
    m_viewportLockTimer.cancel();
    afterFrame([this, generation = m_generation] {
        if (generation != m_generation || !mounted()) {
            setViewportLocked(false);
            return;
        }
        syncPageControllerToPage(currentPage(), true);
        // Two transitions begun within one frame both reach this point; the later one replaces the
        // timer of the earlier.
        m_viewportLockTimer.cancel();
        m_viewportLockTimer = m_clock.singleShot(kViewportLockMs, this, [this] {
            if (mounted())
                syncPageControllerToPage(currentPage(), true);
            setViewportLocked(false);
        });
    });
}

// Replaces the pagers for the other layout. The old controllers are set aside, the start positions
// are worked out from the controller's page, and the signals let the views ask for new controllers
// through the ensure methods. What needs those views in place waits for the next frame.
void MushafReaderScreenState::applyLayoutSwitch(bool continuous)
{
    if (!mounted())
        return;
    const int page = m_ctrl->currentPage();
    // Holds back ordinary syncs and the column's own reports while the views change; the forced
    // sync after the frame passes the hold.
    scheduleContinuousSyncResume();
    if (continuous)
        m_overview->drop();
    else
        pauseAutoScroll();
    m_continuousMode = continuous;
    // The fields are emptied before controllersChanged goes out, so the ensure methods build fresh
    // controllers. The old ones stay alive in m_retired until the frame has passed.
    for (QPointer<ReaderPageController>* field : {&m_pageCtrl, &m_spreadCtrl, &m_scrollCtrl}) {
        if (*field)
            m_retired.append(*field);
        *field = nullptr;
    }
    if (continuous) {
        const double slot = continuousSlotHeight();
        if (slot > 0) {
            m_slotHeight = slot;
            // Page 5 with a slot of 800 starts the column at 3200. Without a known slot height the
            // start offset is left as it was.
            m_scrollStartOffset = (page - 1) * slot;
        }
    } else {
        m_pageCtrlStart = page - 1;
        // Whole-number division puts both pages of a spread on one leaf: pages 7 and 8 both give
        // 3.
        m_spreadCtrlStart = std::max(0, (page - 1) / 2);
        m_slotHeight = 0;
    }
    emit slotHeightChanged();
    emit layoutChanged();
    emit controllersChanged();
    refreshOverviewAvailable();
    afterFrame([this, generation = m_generation] {
        if (generation != m_generation || !mounted())
            return;
        disposeRetiredControllers();
        syncPageControllerToPage(currentPage(), true);
        // The zoom of the page in the new layout decides the zoomed state.
        m_handOff->followZoomInView();
        // A start asked for from a pager runs once the column stands.
        m_autoScroll->layoutApplied(m_continuousMode);
        refreshScrollValues();
    });
}

void MushafReaderScreenState::disposeRetiredControllers()
{
    for (const QPointer<ReaderPageController>& c : std::as_const(m_retired)) {
        if (c) {
            c->dispose();
            c->deleteLater();
        }
    }
    m_retired.clear();
}

void MushafReaderScreenState::scheduleContinuousSyncResume()
{
    // Each call starts the hold afresh. Syncs asked for meanwhile only set the pending flag, so
    // several of them end in a single sync to the page current at the end.
    m_continuousSyncPaused = true;
    m_continuousSyncTimer.cancel();
    m_continuousSyncTimer = m_clock.singleShot(kContinuousSyncHoldMs, this, [this] {
        if (!mounted())
            return;
        // Cleared before the sync, which would otherwise only mark itself pending again.
        m_continuousSyncPaused = false;
        if (m_continuousSyncPending) {
            m_continuousSyncPending = false;
            syncPageControllerToPage(m_ctrl->currentPage());
        }
    });
}

// The height that was set comes first, then the window's height. Zero means that neither is known,
// and callers must not place the column by it.
double MushafReaderScreenState::continuousSlotHeight() const
{
    if (m_slotHeight > 0)
        return m_slotHeight;
    if (!mounted() || !m_lastScreenSize)
        return 0;
    return m_lastScreenSize->height();
}

void MushafReaderScreenState::setSlotHeight(double height)
{
    if (height == m_slotHeight)
        return;
    m_slotHeight = height;
    emit slotHeightChanged();
}

// Built when a view first asks. A start left by applyLayoutSwitch is used once and then cleared,
// so a controller built later starts from the page current at that time.
ReaderPageController* MushafReaderScreenState::ensurePageController()
{
    if (!m_pageCtrl) {
        const int start = m_pageCtrlStart.value_or(currentPage() - 1);
        m_pageCtrlStart.reset();
        m_pageCtrl = new ReaderPageController(std::clamp(start, 0, kTotalPages - 1), this);
        connectPager(m_pageCtrl, false);
    }
    return m_pageCtrl;
}

ReaderPageController* MushafReaderScreenState::ensureSpreadController()
{
    if (!m_spreadCtrl) {
        const int start = m_spreadCtrlStart.value_or(std::max(0, (currentPage() - 1) / 2));
        m_spreadCtrlStart.reset();
        m_spreadCtrl = new ReaderPageController(std::clamp(start, 0, ReaderLeaves::kLastLeaf), this);
        connectPager(m_spreadCtrl, true);
    }
    return m_spreadCtrl;
}

// Starts at an offset, not at a page index, and is not joined to publishPager; its movement is
// followed by the continuous scroll.
ReaderPageController* MushafReaderScreenState::ensureScrollController()
{
    if (!m_scrollCtrl) {
        m_scrollCtrl = new ReaderPageController(m_scrollStartOffset, this);
        m_scrollStartOffset = 0;
    }
    return m_scrollCtrl;
}

void MushafReaderScreenState::connectPager(ReaderPageController* controller, bool spread)
{
    connect(controller, &ReaderPageController::positionChanged, this,
            [this, controller, spread] { publishPager(controller, spread); });
}

// Reports count only from an attached pager with extents that belongs to the layout in use. Each
// of these moves the published position, but only a rest on a new leaf settles the zoom.
void MushafReaderScreenState::publishPager(ReaderPageController* controller, bool spread)
{
    if (!controller || !controller->attached() || spread != m_spreadMode || !controller->hasExtents())
        return;
    setPagerPosition(ReaderLeaves::pagerPosition(controller->position(), spread));
    // A pager that comes to rest on another leaf (a key, a jump, the end of a swipe) has a
    // new leaf in view; the positions a drag passes through do not count.
    const double position = controller->position();
    const long index = std::lround(position);
    // A position of 3.0004 counts as resting on leaf 3, one of 3.4 is still on its way.
    if (std::abs(position - double(index)) > 1e-3)
        return;
    // Index 3 is page 4 among single pages and page 7, the first of its two, among spreads.
    const int page = spread ? 2 * int(index) + 1 : int(index) + 1;
    if (m_restingPage == page)
        return;
    m_restingPage = page;
    settleZoomForNewLeaf(page);
}

// Null until the view has asked for its controller, and again after a layout switch, so callers
// check it.
ReaderPageController* MushafReaderScreenState::activePagerController() const
{
    return m_spreadMode ? m_spreadCtrl.data() : m_pageCtrl.data();
}

// Moves the pager to the page, never the page to the pager. During the hold an unforced call is
// only noted for later; a call made while a jump is running is dropped, forced or not.
void MushafReaderScreenState::syncPageControllerToPage(int page, bool force)
{
    if (!mounted() || m_programmaticMove)
        return;
    if (!force && m_continuousSyncPaused) {
        m_continuousSyncPending = true;
        return;
    }
    // Art and warming follow the page even if no pager is attached to be moved.
    m_ports.art->focusOn(page);
    warmTurnedTo(page);
    const int b = ReaderLeaves::clampPage(page);
    const auto jump = [this](ReaderPageController* c, double to) {
        // The flag tells the continuous scroll that this movement is not the reader's own, and
        // stops a sync from within the jump.
        setProgrammaticMove(true);
        c->jumpTo(to);
        setProgrammaticMove(false);
    };
    if (effectiveContinuousScroll()) {
        // The auto-scroll moves the column itself; the page follows it, not the other way.
        if (m_autoScroll->running())
            return;
        ReaderPageController* c = m_scrollCtrl;
        const double s = continuousSlotHeight();
        if (!c || !c->attached() || !(s > 0))
            return;
        const double target = std::clamp((b - 1) * s, 0.0, std::max(0.0, c->maxExtent()));
        // Less than half a slot away, the column stays where the reader has it. For page 5 with a
        // slot of 800 the target is 3200: a position of 3500 stays, 3700 jumps back.
        if (std::abs(c->position() - target) >= s / 2)
            jump(c, target);
    } else if (m_spreadMode) {
        ReaderPageController* c = m_spreadCtrl;
        if (!c || !c->attached())
            return;
        const int leaf = ReaderLeaves::leafOfPage(page);
        // The nearest leaf is compared, so a swipe not yet halfway to the next leaf is left alone.
        const int shown = std::clamp(int(std::lround(c->position())), 0, ReaderLeaves::kLastLeaf);
        if (leaf != shown)
            jump(c, leaf);
    } else {
        ReaderPageController* c = m_pageCtrl;
        if (!c || !c->attached())
            return;
        const int shown = std::clamp(int(std::lround(c->position())), 0, kTotalPages - 1) + 1;
        if (b != shown)
            jump(c, b - 1);
    }
}

bool MushafReaderScreenState::pageOnScreen(int page) const
{
    return ReaderLeaves::pageOnScreen(page, currentPage(), m_spreadMode, effectiveContinuousScroll(),
                                      ReflowPrefs::instance().on());
}

bool MushafReaderScreenState::leafInReader(int index) const
{
    ReaderPageController* c = activePagerController();
    return c && ReaderLeaves::leafInReader(c->position(), index);
}

} // namespace sq
