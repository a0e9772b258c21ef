/*
 * Turns finger movement and measured heights into the card area's size. Each layout enters through
 * takeLayout, and frameFit gives the next layout the fit and drag offset to use. Grabber and body
 * drags share onGrabberDrag and onGrabberEnd, whose release becomes a spring curve once the new
 * height is known. New measurements call scheduleFit, and fitReadingCard then either asks the host
 * for a height or sets m_fitHeight and emits rebuildRequested. Small tolerances keep this loop of
 * layout, measure and fit from repeating itself.
 */
#include "features/quran/tray/ayah_tray_fitting.h"

#include "core/layout/layout_utils.h"

#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_state.h"

#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/schedule/frame_scheduler.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

constexpr double kDetentStepPx = 48;
constexpr double kDetentFlickPxPerS = 500;
constexpr qint64 kReleaseSpringMs = 450;

bool fitWithinHalf(std::optional<double> a, double b)
{
    return a && std::abs(*a - b) <= 0.5;
}

} // namespace

// The state is held by a guarded pointer and may go first; the host, clock and scheduler are plain
// references and must outlive this object.
AyahTrayFitting::AyahTrayFitting(AyahTrayState& state, AyahTrayHost& host, Clock& clock, FrameScheduler& scheduler,
                                 QObject* parent)
    : QObject(parent)
    , m_state(&state)
    , m_host(host)
    , m_clock(clock)
    , m_scheduler(scheduler)
{
}

AyahTrayFitting::~AyahTrayFitting() = default;

AyahTrayFrameFit AyahTrayFitting::frameFit() const
{
    AyahTrayFrameFit fit;
    fit.fitHeight = m_fitHeight;
    fit.fitGrown = m_fitGrown;
    fit.fitSize = m_fitSize;
    fit.dragOffset = m_dragOffset;
    fit.previousCardHeight = m_cardHeight;
    return fit;
}

void AyahTrayFitting::takeLayout(const AyahTrayFrame& frame, bool compact, int detent)
{
    m_compact = compact;
    m_detent = detent;
    if (frame.resetFit) {
        m_fitHeight.reset();
        m_fitGrown = false;
    }
    if (frame.clearScrollMemo)
        m_scrollDepths.clear();
    m_fitSize = m_state ? std::optional<QSizeF>(m_state->inputs().areaSize) : std::nullopt;
    m_cardHeight = frame.cardHeight;
    m_cardHeightNow = frame.cardHeightNow;
    m_baseHeight = frame.baseHeight;
    m_firstTop = frame.firstTop;
    m_footLift = frame.footGap;
    m_tallestHeight = frame.tallestHeight;
    m_selfSizing = frame.selfSizing;
    m_spreadFit = frame.spreadFit;
    m_fitMaxHeight = frame.fitMaxHeight;
    m_cardAbove = frame.cardAbove;
    m_docked = frame.docked();
    // A release left by onGrabberEnd waits for this layout, since the spring needs the height it
    // is moving to.
    if (!m_dragging && releasePending())
        takeRelease(frame.cardHeightNow);
    // Whether the tray can grow moves with its layout.
    noteTafsirTight();
}

void AyahTrayFitting::onGrabberDrag(double dy)
{
    m_dragging = true;
    m_dragOffset += dy;
    emit rebuildRequested();
}

void AyahTrayFitting::onGrabberEnd(double velocity)
{
    m_grewForReading = false;
    // Remembers the page sized by hand, so fitReadingCard asks the host for nothing until another
    // page is shown.
    m_handSizedPage = currentPage();
    // Both taken in the growing direction.
    const double d = m_cardAbove ? m_dragOffset : -m_dragOffset;
    const double v = m_cardAbove ? velocity : -velocity;
    const int r = m_detent;
    int next = r;
    bool dismiss = false;
    // Distance or speed is enough alone. At detent 1 with the card growing upward, a drag of -60
    // gives d = 60 and moves to 2; at detent 0 a drag of +60 gives d = -60 and dismisses.
    if (d > kDetentStepPx || v > kDetentFlickPxPerS)
        next = std::min(r + 1, 2);
    else if (d < -kDetentStepPx || v < -kDetentFlickPxPerS) {
        next = r - 1;
        dismiss = r == 0;
    }
    const bool dockedDismissal = dismiss && AyahTrayExit::docked() && !m_cardAbove;
    if (dockedDismissal)
        AyahTrayExit::velocity() = std::max(0.0, velocity);
    if (!dismiss) {
        m_releaseVelocity = v;
        m_releaseHeight = m_cardHeightNow;
    }
    m_dragging = false;
    // A docked tray leaves from where the finger let go.
    if (!dockedDismissal)
        m_dragOffset = 0;
    emit rebuildRequested();
    // A dismissal must return here: next is -1, which is no detent to pass to the host.
    if (dismiss) {
        m_host.close();
        return;
    }
    if (next != r && m_host.hasDetent()) {
        Haptics::selectionClick();
        m_host.detent(next, m_cardAbove);
    }
}

void AyahTrayFitting::onGrabberTap()
{
    m_grewForReading = false;
    m_handSizedPage = currentPage();
    Haptics::selectionClick();
    if (m_host.hasDetent())
        m_host.detent((m_detent + 1) % 3, m_cardAbove);
}

void AyahTrayFitting::bodyPointerDown(double y, double timeMs)
{
    m_bodyTracking = true;
    m_bodyTracker.reset();
    m_bodyTracker.add(y, timeMs);
}

void AyahTrayFitting::bodyPointerMove(double y, double timeMs)
{
    if (m_bodyTracking)
        m_bodyTracker.add(y, timeMs);
}

void AyahTrayFitting::bodyPulled(double amount)
{
    // Written this way round so that a NaN amount is refused too.
    if (!(amount > 0))
        return;
    m_bodyHandoff = true;
    onGrabberDrag(amount);
}

void AyahTrayFitting::endBodyHandoff()
{
    const double velocity = m_bodyTracking ? m_bodyTracker.velocity() : 0;
    m_bodyTracking = false;
    // A press that never pulled the tray has no drag to end, so it must not reach onGrabberEnd.
    if (!m_bodyHandoff)
        return;
    m_bodyHandoff = false;
    onGrabberEnd(velocity);
}

void AyahTrayFitting::takeRelease(double newHeight)
{
    if (!m_releaseVelocity)
        return;
    const double velocity = *m_releaseVelocity;
    const double from = m_releaseHeight.value_or(newHeight);
    m_releaseVelocity.reset();
    m_releaseHeight.reset();
    // A release at 300 with a new height of 360 gives the spring 60 to cover, starting at the
    // finger's speed in the growing direction.
    m_motionCurve = AyahTraySpringCurve::from(newHeight - from, velocity);
    m_motionStartedMs = m_clock.nowMs();
}

AyahTraySpringCurve AyahTrayFitting::motionNow()
{
    // Once 450 ms have passed the start time is dropped, so later layouts rest until another
    // release.
    if (!m_motionStartedMs || m_clock.nowMs() - *m_motionStartedMs >= kReleaseSpringMs) {
        m_motionStartedMs.reset();
        m_motionCurve = kAyahTrayRestingCurve;
    }
    return m_motionCurve;
}

void AyahTrayFitting::scheduleFit()
{
    if (m_fitScheduled)
        return;
    m_fitScheduled = true;
    m_scheduler.runAfterFrame(this, [self = QPointer<AyahTrayFitting>(this)] {
        if (!self)
            return;
        // Cleared before the fit runs, so a fit that finds the box still animating can schedule
        // the next one.
        self->m_fitScheduled = false;
        self->fitReadingCard();
    });
}

bool AyahTrayFitting::trayLive() const
{
    return m_state && m_state->mounted();
}

int AyahTrayFitting::currentPage() const
{
    return m_state ? m_state->cardIndex() : 0;
}

double AyahTrayFitting::toolCardFloor()
{
    // With a line height of 30 and 12.5 left unscaled this is 150 + 16 + 27.5 + 124 = 317.5.
    return 5 * AyahTrayState::bodyLine().lineHeight + 16 + 2.2 * TextScaler::current().scale(12.5) + 124;
}

bool AyahTrayFitting::selfCanGrow() const
{
    if (!m_selfSizing || !m_fitMaxHeight || m_cardHeight >= *m_fitMaxHeight - 0.5)
        return false;
    // A growth already on its way.
    if (m_fitHeight && m_cardHeight < *m_fitHeight - 0.5 && !m_fitGrown)
        return false;
    return true;
}

bool AyahTrayFitting::canGrowForReading() const
{
    if (!m_compact)
        return false;
    if (selfCanGrow())
        return true;
    return m_host.hasWantHeight() && m_tallestHeight && m_cardHeight < *m_tallestHeight - 0.5;
}

void AyahTrayFitting::setEightMeasure(std::optional<double> contentHeight, std::optional<double> viewport)
{
    const auto near = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) <= 0.5);
    };
    if (near(contentHeight, m_eightContent) && near(viewport, m_eightViewport))
        return;
    m_eightContent = contentHeight;
    m_eightViewport = viewport;
    // A new measure of the first card: it may want the tray taller, or give a growth back.
    scheduleFit();
}

void AyahTrayFitting::recordScrollMetrics(int page, int depth, double viewport)
{
    const auto it = m_scrollDepths.constFind(page);
    // The outermost view wins: after depth 1 is stored, depth 2 is ignored, and depth 1 is stored
    // again only when its viewport moves by over half a pixel.
    const bool record = it == m_scrollDepths.constEnd() || depth < it->depth
                        || (depth == it->depth && std::abs(viewport - it->viewport) > 0.5);
    if (!record)
        return;
    m_scrollDepths.insert(page, {depth, viewport});
    scheduleFit();
}

void AyahTrayFitting::resetForNewAyah()
{
    m_scrollDepths.clear();
    m_fitHeight.reset();
    m_fitGrown = false;
    m_spreadEightHeight.reset();
    m_eightFitted = false;
    // Forgetting the ask lets the same height be requested again for the new ayah; the host is not
    // told here.
    m_askedHeight.reset();
    m_tafsirOffered.reset();
    m_tafsirTightHeight.reset();
    noteTafsirTight();
}

void AyahTrayFitting::setTafsirOffered(std::optional<double> height)
{
    if (m_tafsirOffered.has_value() == height.has_value() && (!height || std::abs(*height - *m_tafsirOffered) < 0.01))
        return;
    m_tafsirOffered = height;
    noteTafsirTight();
}

bool AyahTrayFitting::tafsirTight() const
{
    // The recorded height counts only for an offer within a pixel of it, and any room to grow
    // overrides it.
    return m_compact && m_tafsirTightHeight && m_tafsirOffered && std::abs(*m_tafsirTightHeight - *m_tafsirOffered) < 1
           && !canGrowForReading();
}

void AyahTrayFitting::noteTafsirTight()
{
    // Compared with the cached answer, so repeated layouts with the same result emit nothing.
    const bool tight = tafsirTight();
    if (tight == m_tafsirTight)
        return;
    m_tafsirTight = tight;
    emit tafsirTightChanged();
}

void AyahTrayFitting::fitTafsirTight(int page, bool canGrow)
{
    if (page < 1 || !m_showsTafsir || !m_showsTafsir(page) || canGrow || !m_tafsirOffered)
        return;
    if (m_tafsirTightHeight && std::abs(*m_tafsirTightHeight - *m_tafsirOffered) <= 1)
        return;
    const auto it = m_scrollDepths.constFind(page);
    if (it == m_scrollDepths.constEnd())
        return;
    // The passage's lines are the tray's body lines.
    const double line = AyahTrayState::bodyLine().lineHeight;
    // With lines of 30 the limit is 149.5: a viewport of 160 leaves 144 and turns tight, one of
    // 170 leaves 154 and does not.
    if (it->viewport - 16 < 5 * line - 0.5) {
        m_tafsirTightHeight = m_tafsirOffered;
        noteTafsirTight();
        emit rebuildRequested();
    }
}

void AyahTrayFitting::ask(std::optional<double> height)
{
    m_askedHeight = height;
    m_grewForReading = height.has_value();
    m_host.wantHeight(height);
}

void AyahTrayFitting::fitReadingCard()
{
    if (!trayLive() || !m_compact || m_dragging)
        return;
    // The box is still animating to the height the layout asked for.
    if (m_boxHeight && std::abs(*m_boxHeight - (m_cardHeight + m_firstTop + m_footLift)) > 0.5) {
        scheduleFit();
        return;
    }
    if (m_carouselScrolling)
        return;
    const int page = currentPage();
    // Done before the branches, since a self-sizing tray and one sized by its host both need it.
    fitTafsirTight(page, canGrowForReading());
    if (m_selfSizing) {
        fitSelfSized(page != 0);
        return;
    }
    if (!m_host.hasWantHeight() || !m_tallestHeight)
        return;
    if (m_handSizedPage) {
        if (*m_handSizedPage == page)
            return;
        m_handSizedPage.reset();
    }
    if (page == 0) {
        fitEightCard(*m_tallestHeight);
        return;
    }
    const double target = std::min(*m_tallestHeight, toolCardFloor() - m_firstTop);
    if (m_cardHeight >= target - 0.5)
        return;
    // This height was asked for already; asking again before the card reaches it would only repeat
    // the request.
    if (m_grewForReading && fitWithinHalf(m_askedHeight, target))
        return;
    ask(target);
}

void AyahTrayFitting::fitEightCard(double largest)
{
    if (AyahTrayCards::allToolsShown())
        return;
    std::optional<double> viewport = m_eightViewport;
    if (!viewport && m_scrollDepths.contains(0))
        viewport = m_scrollDepths.value(0).viewport;
    if (!m_eightContent || !viewport)
        return;
    const double extra = *m_eightContent - *viewport;
    // Content of 420 in a viewport of 400 wants the card 21 taller. If the viewport grows as much,
    // extra becomes -1, which is inside the band that asks for nothing.
    const double wanted = std::min(largest, m_cardHeight + extra + 1);
    if (extra <= 0.5) {
        // Room to spare: a growth a tool card asked for goes back, while this card never asked.
        if (extra < -1.5 && m_grewForReading && !m_eightFitted) {
            ask(std::nullopt);
            return;
        }
        // Otherwise only a docked tray is asked to shrink to its content; elsewhere spare room is
        // left alone.
        if (!(extra < -1.5 && m_docked))
            return;
    } else if (m_cardHeight >= largest - 0.5) {
        return;
    }
    m_eightFitted = true;
    if (fitWithinHalf(m_askedHeight, wanted))
        return;
    ask(wanted);
}

void AyahTrayFitting::fitSelfSized(bool toolPage)
{
    if (!toolPage && m_spreadFit) {
        fitSpreadEight();
        return;
    }
    if (toolPage) {
        if (!m_fitMaxHeight)
            return;
        // At least the base height, the tool floor and, in a spread, the first card's fitted
        // height, so a tool card does not come out lower than that card; the maximum caps all
        // three.
        const double wanted = std::min(*m_fitMaxHeight,
                                       std::max({m_baseHeight, toolCardFloor() - m_firstTop,
                                                 m_spreadFit ? m_spreadEightHeight.value_or(0) : 0.0}));
        if (fitWithinHalf(m_fitHeight, wanted)) {
            // The fit was set but the layout came out shorter: m_fitGrown is raised once, with one
            // more rebuild.
            if (m_cardHeight < *m_fitHeight - 0.5 && !m_fitGrown) {
                m_fitGrown = true;
                emit rebuildRequested();
            }
            return;
        }
        m_fitHeight = wanted;
        emit rebuildRequested();
        return;
    }
    if (m_fitHeight) {
        m_fitHeight.reset();
        m_fitGrown = false;
        emit rebuildRequested();
    }
}

void AyahTrayFitting::fitSpreadEight()
{
    if (AyahTrayCards::allToolsShown()) {
        m_spreadEightHeight.reset();
        if (m_fitHeight) {
            m_fitHeight.reset();
            emit rebuildRequested();
        }
        return;
    }
    if (!m_eightContent || !m_scrollDepths.contains(0) || !m_fitMaxHeight)
        return;
    const double extra = *m_eightContent - m_scrollDepths.value(0).viewport;
    // Close enough to keep: the extra + 1 added below leaves about -1, so the band of 1.5 stops a
    // second resize.
    if (std::abs(extra) <= 1.5) {
        m_spreadEightHeight = m_cardHeight;
        return;
    }
    const double wanted = std::min(*m_fitMaxHeight, m_cardHeight + extra + 1);
    // Stored even when no rebuild follows, because fitSelfSized reads it as a lower bound for tool
    // cards.
    m_spreadEightHeight = wanted;
    if (!fitWithinHalf(m_fitHeight, wanted)) {
        m_fitHeight = wanted;
        emit rebuildRequested();
    }
}

} // namespace sq
