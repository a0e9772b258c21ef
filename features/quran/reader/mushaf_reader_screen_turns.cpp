// The reader screen's page changes: the pagers' reports, leaf turns by key, wheel and
// trackpad, the continuous scroll's page, the neighbourhood precache (the page turned to at
// once, those around it once the reader rests: ReaderIdlePrecache) and the animated jumps
// with their warm-up.

#include "features/quran/reader/mushaf_reader_screen_state.h"

#include "core/async/when_finished.h"
#include "core/theme/app_breakpoints.h"
#include "features/quran/controller/page_turn_helpers.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/quran/reader/stand_ins/reader_services.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QPromise>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QFuture<void> readerFinishedFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

int MushafReaderScreenState::currentPage() const
{
    return m_ctrl ? m_ctrl->currentPage() : 1;
}

void MushafReaderScreenState::pageChanged(int index)
{
    if (!mounted())
        return;
    const int page = index + 1;
    settleZoomForNewLeaf(page);
    m_restingPage = page;
    if (m_programmaticMove || m_viewportLocked)
        return;
    m_selection->clearForPageTurn();
    m_ctrl->clearHighlight();
    m_ctrl->navigateToPage(page);
    warmTurnedTo(page);
    arrive(page, false);
}

void MushafReaderScreenState::spreadLeafChanged(int leaf)
{
    if (!mounted() || m_programmaticMove || m_viewportLocked)
        return;
    pageChanged(2 * leaf);
}

void MushafReaderScreenState::arrive(int page, bool byJump)
{
    // Flips in the overview are browsing: not logged as read, and no reading turn.
    if (!overviewOpen())
        ReadingStatsRepository::instance().logPageRead(page);
    m_arrivedByJump = byJump || overviewOpen();
    m_settled->notePage(page);
}

void MushafReaderScreenState::turnLeaf(int step)
{
    if (!mounted() || (step != 1 && step != -1))
        return;
    if (overviewOpen()) {
        m_overview->turn(step);
        return;
    }
    const int target = m_ctrl->currentPage() + step * (m_spreadMode ? 2 : 1);
    if (target >= 1 && target <= m_ctrl->totalPages()) {
        // The page is asked for before the listeners of the page change run, so its read and
        // compile overlap them; the change's own call finds it asked for.
        warmTurnedTo(target);
        m_turnNamedEarly = target;
        m_ctrl->navigateToPage(target);
        m_turnNamedEarly = 0;
    }
}

bool MushafReaderScreenState::landscapeScrollMode() const
{
    return m_lastScreenSize && AppBreakpoints::isCompactLandscape(*m_lastScreenSize) && !m_spreadMode
        && !effectiveContinuousScroll();
}

bool MushafReaderScreenState::wheel(double dy)
{
    if (!mounted() || effectiveContinuousScroll() || m_zoomed || m_selection->pageTrayOpen() || landscapeScrollMode()
        || dy == 0)
        return false;
    const int step = m_wheel.feed(dy, m_clock.nowMs());
    if (step != 0)
        turnLeaf(step);
    return true;
}

void MushafReaderScreenState::panZoomStart()
{
    m_pan.start();
}

bool MushafReaderScreenState::panZoomUpdate(double panDx, double panDy, double scale)
{
    if (!mounted() || m_pan.turned())
        return false;
    if (effectiveContinuousScroll() || m_zoomed || m_selection->pageTrayOpen())
        return false;
    const int step = m_pan.update(panDx, panDy, scale);
    if (step != 0)
        turnLeaf(step);
    return step != 0;
}

void MushafReaderScreenState::pagerScroll(bool scrolling, bool duringFrame)
{
    if (duringFrame) {
        const bool wasPending = m_pendingPagerScrolling.has_value();
        m_pendingPagerScrolling = scrolling;
        if (!wasPending) {
            afterFrame([this] {
                if (m_pendingPagerScrolling && mounted())
                    setPagerScrolling(*m_pendingPagerScrolling);
                m_pendingPagerScrolling.reset();
            });
        }
        return;
    }
    m_pendingPagerScrolling.reset();
    setPagerScrolling(scrolling);
}

void MushafReaderScreenState::continuousScroll(double offset, bool settled)
{
    m_continuous->onScroll(offset, settled);
}

void MushafReaderScreenState::setWarmNeighbours(bool on)
{
    if (on == m_warmNeighbours)
        return;
    m_warmNeighbours = on;
    emit warmNeighboursChanged();
}

void MushafReaderScreenState::precachePagesAround(int page, int radius)
{
    if (!mounted() || !m_warmNeighbours)
        return;
    m_ports.art->focusOn(page);
    const MushafPalette palette = mushafPalette();
    const bool around = radius >= kPrecacheRadius;
    const QList<int> pages = around ? ReaderIdlePrecache::pagesAround(page, spreadLayoutInUse())
                                    : mushafPrecacheOrder(page, std::max(0, radius));
    for (int p : pages) {
        if (p >= 1 && p <= kTotalPages)
            m_ports.art->precache(mushafPageSvgAsset(p), palette);
    }
    if (around)
        m_idlePrecache->warmedAround(page);
}

void MushafReaderScreenState::warmTurnedTo(int page)
{
    if (!mounted() || std::exchange(m_turnNamedEarly, 0) == page)
        return;
    // The page turned to is asked for at once, warm-up or not: its compile runs in the worker
    // while this thread builds its leaf, instead of starting once the leaf asks. Only that
    // page: a burst of turns would otherwise decode pages around every page it passes and
    // never shows.
    if (page >= 1 && page <= kTotalPages)
        m_ports.art->turnTo(mushafPageSvgAsset(page), page, mushafPalette());
    else
        m_ports.art->focusOn(page);
    if (m_turnedTo && page != *m_turnedTo)
        m_turningBack = page < *m_turnedTo;
    m_turnedTo = page;
    if (!m_warmNeighbours)
        return;
    // A held key turns again before any rest: the leaf after this one, the way the reader goes,
    // is compiled ahead (not decoded, so a burst decodes no page it passes), and the next turn
    // waits only for its decode.
    for (int p : ReaderIdlePrecache::nextLeaf(page, spreadLayoutInUse(), m_turningBack))
        m_ports.art->compileAhead(mushafPageSvgAsset(p));
    m_idlePrecache->noteTurn(page);
}

void MushafReaderScreenState::holdWindowPages()
{
    if (mounted())
        m_ports.art->holdPages(ReaderLeaves::readerHeldPages(spreadLayoutInUse(), m_continuousMode, m_warmNeighbours, kPrecacheRadius));
}

void MushafReaderScreenState::warmVisiblePage(int page)
{
    m_ports.art->focusOn(page);
    if (page >= 1 && page <= kTotalPages)
        m_ports.art->precache(mushafPageSvgAsset(page), mushafPalette());
}

QFuture<void> MushafReaderScreenState::warmPage(int page)
{
    if (page < 1 || page > kTotalPages)
        return readerFinishedFuture();
    m_ports.art->focusOn(page);
    return m_ports.art->precache(mushafPageSvgAsset(page), mushafPalette());
}

QFuture<void> MushafReaderScreenState::warmForJump(const QList<int>& pages)
{
    if (pages.isEmpty())
        return readerFinishedFuture();
    struct Join
    {
        QPromise<void> promise;
        int left = 0;
        bool done = false;
        TimerHandle cap;
        void finish()
        {
            if (done)
                return;
            done = true;
            cap.cancel();
            promise.finish();
        }
    };
    auto join = std::make_shared<Join>();
    join->promise.start();
    QFuture<void> future = join->promise.future();
    m_ports.art->focusOn(pages.last());
    join->left = int(pages.size());
    // The jump goes on after 220 ms whether or not the pictures are ready.
    join->cap = m_clock.singleShot(kJumpWarmCapMs, this, [join] { join->finish(); });
    for (int page : pages) {
        // A failure counts as done: the jump goes on without that picture.
        whenFinished(this, warmPage(page), [join](MushafReaderScreenState&, QFuture<void>) {
            if (--join->left == 0)
                join->finish();
        });
    }
    return future;
}

QFuture<void> MushafReaderScreenState::jumpTo(int page)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> result = done->future();
    if (!mounted()) {
        done->finish();
        return result;
    }
    setProgrammaticMove(true);
    const int target = ReaderLeaves::clampPage(page);
    const int current = m_ctrl->currentPage();
    if (target == current) {
        setProgrammaticMove(false);
        done->finish();
        return result;
    }

    const ReaderLayout mode = layout();
    ReaderPageController* c = mode == ReaderLayout::Continuous ? m_scrollCtrl.data()
                            : mode == ReaderLayout::Spread     ? m_spreadCtrl.data()
                                                               : m_pageCtrl.data();
    ReaderJumpPlan::Inputs in;
    in.layout = mode;
    in.current = current;
    in.target = target;
    in.attached = c && c->attached();
    if (c)
        in.shown = int(std::lround(c->position()));
    in.slotHeight = continuousSlotHeight();
    in.maxScrollExtent = c ? c->maxExtent() : 0;
    const ReaderJumpPlan plan = ReaderJumpPlan::plan(in);
    if (!plan.moves()) {
        // No view to move (or nothing to move on this leaf): the jump is the navigation.
        finishJump(target, true, done);
        return result;
    }

    QPointer<ReaderPageController> guard(c);
    const quint64 generation = m_generation;
    whenFinished(this, warmForJump(plan.warm),
                 [plan, guard, generation, target, done](MushafReaderScreenState& self, QFuture<void>) {
        if (generation != self.m_generation || !self.mounted() || !guard || !guard->attached()) {
            self.finishJump(target, false, done);
            return;
        }
        if (plan.jumpTo)
            guard->jumpTo(*plan.jumpTo);
        if (!plan.animateTo) {
            self.finishJump(target, true, done);
            return;
        }
        whenFinished(&self, guard->animateTo(*plan.animateTo, plan.durationMs),
                     [target, done](MushafReaderScreenState& screen, QFuture<void>) {
            screen.finishJump(target, true, done);
        });
    });
    return result;
}

void MushafReaderScreenState::finishJump(int target, bool navigate, const std::shared_ptr<QPromise<void>>& done)
{
    const auto end = [target, done](MushafReaderScreenState& self) {
        self.setProgrammaticMove(false);
        if (self.mounted()) {
            if (!self.overviewOpen())
                ReadingStatsRepository::instance().logPageRead(target);
            self.m_arrivedByJump = true;
            self.m_settled->notePage(target);
            if (self.controlsVisible())
                self.startAutoHideTimer();
        }
        done->finish();
    };
    if (!navigate || !mounted()) {
        end(*this);
        return;
    }
    warmTurnedTo(target);
    // Found or not, failed or not, the jump ends.
    whenFinished(this, m_ctrl->navigateToPage(target),
                 [end](MushafReaderScreenState& self, auto) { end(self); });
}

} // namespace sq
