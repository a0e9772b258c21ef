/*
 * Turns page changes, pager movement, pointer input and cues into one ruler position, one opening
 * value and one cue clock, and reports them through signals. Setters and pointer calls change the
 * flags and start motions; frame() then advances those motions to the clock's time and asks for
 * another frame while wantsFrames() holds. A drag or ruler tap ends in landOn(), which emits
 * jumpRequested and waits in m_pending until setPage() confirms the page or a timer springs the
 * ruler back. Page and pager updates do not move the ruler while the user is dragging or it is
 * settling. The overlay has to be measured before the panel can open or a cue can play, which is
 * what prewarm() prepares.
 */
#include "features/quran/chrome/ticker/mushaf_page_ticker_model.h"

#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "core/schedule/frame_scheduler.h"
#include "features/quran/chrome/ticker/ticker_layout.h"
#include "features/quran/chrome/ticker/ticker_lane_scope.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

const TickerMotion::Spring kPosSpring{0.8, 260, 26, 0.002, 0.02};
// springFor() supplies the curve and the two tolerances are then replaced. The opening runs
// between 0 and 1, so a distance of 0.002 is a fifth of a percent of the whole travel.
const TickerMotion::Spring kOpenSpring = [] {
    TickerMotion::Spring s = TickerMotion::springFor(0.34, 0.14);
    s.distanceTolerance = 0.002;
    s.velocityTolerance = 0.02;
    return s;
}();
const TickerMotion::Spring kCloseSpring = [] {
    TickerMotion::Spring s = TickerMotion::springFor(0.26, 0);
    s.distanceTolerance = 0.002;
    s.velocityTolerance = 0.02;
    return s;
}();

// Shared by dragUpdate(), which drops older samples, and dragEndTracked(), which ignores them; the
// two must use the same window or the velocity would be taken from samples already dropped.
constexpr qint64 kVelocityWindowMs = 100;

} // namespace

MushafPageTickerModel::MushafPageTickerModel(QObject* parent)
    : MushafPageTickerModel(Ports{}, parent)
{
}

// Each empty port falls back to its default, except measure, which stays empty so that measure()
// takes the item path. The clock and scheduler are kept as references, so ones passed in must
// outlive the model.
MushafPageTickerModel::MushafPageTickerModel(Ports ports, QObject* parent)
    : QObject(parent)
    , m_clock(ports.clock ? *ports.clock : Clock::system())
    , m_frames(ports.frames ? *ports.frames : FrameScheduler::instance())
    , m_reducedMotion(ports.reducedMotion ? std::move(ports.reducedMotion) : std::function<bool()>([] {
        return ReducedMotion::enabled();
    }))
    , m_measure(std::move(ports.measure))
    , m_pos(1)
{
    prewarm();
}

MushafPageTickerModel::~MushafPageTickerModel()
{
    m_closeTimer.cancel();
    m_landingTimer.cancel();
}

// --- rules -------------------------------------------------------------------------------

int MushafPageTickerModel::cueEventAt(qint64 elapsedMs, int events)
{
    if (elapsedMs < kCueLeadMs)
        return -1;
    const qint64 i = (elapsedMs - kCueLeadMs) / kCueEventMs;
    return i < events ? int(i) : -1;
}

// Full until the last kCueFadeMs, then linear to 0. A one-event cue lasts 3350 ms, so it starts to
// fade at 3100 and stands at 0.5 at 3225.
double MushafPageTickerModel::cueOpacityAt(qint64 elapsedMs, qint64 lengthMs)
{
    return std::clamp(double(lengthMs - elapsedMs) / double(kCueFadeMs), 0.0, 1.0);
}

// Past an end the overshoot d becomes kRubberReach * d / (d + 1), which grows ever more slowly and
// never reaches the full reach. At the low end x = 0 gives 0.55 and x = -1 gives 0.4. Both
// branches meet the plain range without a step, since d = 0 adds nothing.
double MushafPageTickerModel::rubber(double x, int pageCount)
{
    if (x < 1)
        return 1 - kRubberReach * (1 - x) / ((1 - x) + 1);
    if (x > pageCount)
        return pageCount + kRubberReach * (x - pageCount) / ((x - pageCount) + 1);
    return x;
}

// The clamp follows the rounding, so a rubber-banded position such as 0.4 still yields page 1 and
// the result can be used as a page number directly.
int MushafPageTickerModel::roundPage(double x, int pageCount)
{
    return std::clamp(int(std::floor(x + 0.5)), 1, pageCount);
}

// --- inputs ------------------------------------------------------------------------------

void MushafPageTickerModel::setPage(int page)
{
    page = std::clamp(page, 1, kTickerPageCount);
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    // A page change ends the running cue, so a cue meant for the new page has to be set after the
    // page.
    endCue();
    // The reader has arrived at the page landOn() asked for. The preview stays only while the
    // panel is expanded.
    if (m_pending && *m_pending == page) {
        m_landingTimer.cancel();
        m_pending.reset();
        m_target = page;
        setPos(page);
        setPreview(m_expanded ? std::optional<int>(page) : std::nullopt);
    } else if (!m_dragging && !m_settling) {
        // Another page than the awaited one arrived, so the landing is given up. Its timer may
        // still fire, but finds m_pending changed and returns.
        m_pending.reset();
        if (!m_expanded && m_open.value() <= 0) {
            m_target = page;
            setPos(page);
        } else {
            // With the panel open, a pager within two pages of the new page is left to bring the
            // ruler there through onPager(). Springing here as well would compete with that
            // motion.
            if (!m_pager || std::abs(*m_pager - page) >= 2)
                springTo(page);
            if (m_expanded)
                setPreview(page);
        }
    }
    rebuild();
}

void MushafPageTickerModel::setSurahName(const QString& name)
{
    if (name == m_surahName)
        return;
    m_surahName = name;
    emit surahNameChanged();
}

void MushafPageTickerModel::setPagerPosition(std::optional<double> position)
{
    if (position == m_pager)
        return;
    m_pager = position;
    emit pagerPositionChanged();
    onPager();
}

QVariant MushafPageTickerModel::pagerPositionValue() const
{
    return m_pager ? QVariant(*m_pager) : QVariant();
}

// An invalid or null value, or one that does not convert to a number, clears the position instead
// of being read as page 0.
void MushafPageTickerModel::setPagerPositionValue(const QVariant& value)
{
    bool ok = false;
    const double v = value.toDouble(&ok);
    setPagerPosition(value.isValid() && !value.isNull() && ok ? std::optional<double>(v) : std::nullopt);
}

void MushafPageTickerModel::setCue(std::optional<PageCue> cue)
{
    if (cue == m_cue)
        return;
    m_cue = std::move(cue);
    emit cueChanged();
    onCue();
}

namespace {

QVariantMap cueEventMap(const PageCueEvent& e)
{
    return {{QStringLiteral("kind"), e.kind == PageCueKind::Sajda ? QStringLiteral("sajda") : QStringLiteral("division")},
            {QStringLiteral("label"), e.label},
            {QStringLiteral("surah"), e.surah},
            {QStringLiteral("ayah"), e.ayah}};
}

} // namespace

QVariant MushafPageTickerModel::cueValue() const
{
    if (!m_cue)
        return {};
    QVariantList events;
    for (const PageCueEvent& e : m_cue->events)
        events.append(cueEventMap(e));
    return QVariantMap{{QStringLiteral("page"), m_cue->page},
                       {QStringLiteral("surahName"), m_cue->surahName},
                       {QStringLiteral("events"), events}};
}

// Missing keys become 0 or an empty string, and any kind other than "sajda" is read as a division.
void MushafPageTickerModel::setCueValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        setCue(std::nullopt);
        return;
    }
    const QVariantMap map = value.toMap();
    PageCue cue;
    cue.page = map.value(QStringLiteral("page")).toInt();
    cue.surahName = map.value(QStringLiteral("surahName")).toString();
    for (const QVariant& v : map.value(QStringLiteral("events")).toList()) {
        const QVariantMap e = v.toMap();
        PageCueEvent event;
        event.kind = e.value(QStringLiteral("kind")).toString() == u"sajda" ? PageCueKind::Sajda : PageCueKind::Division;
        event.label = e.value(QStringLiteral("label")).toString();
        event.surah = e.value(QStringLiteral("surah")).toInt();
        event.ayah = e.value(QStringLiteral("ayah")).toInt();
        cue.events.append(event);
    }
    setCue(cue);
}

void MushafPageTickerModel::setMarks(const PageTickerMarks& marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    emit marksChanged();
}

void MushafPageTickerModel::setPageChrome(const QVariant& chrome)
{
    if (chrome == m_pageChrome)
        return;
    m_pageChrome = chrome;
    emit pageChromeChanged();
}

// Leaving waits until after a frame and checks m_active again, so switching off and on within that
// time keeps the panel, drag and cue as they were. m_leaveQueued keeps repeated switches from
// queuing a second callback.
void MushafPageTickerModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active) {
        prewarm();
        return;
    }
    if (m_leaveQueued)
        return;
    m_leaveQueued = true;
    m_frames.runAfterFrame(m_guard.get(), [this] {
        m_leaveQueued = false;
        if (!m_active) {
            leaveNow();
            rebuild();
        }
    });
}

void MushafPageTickerModel::setHeadless(bool headless)
{
    if (headless == m_headless)
        return;
    m_headless = headless;
    rebuild();
}

// Zero and negative scales are ignored because spacing() divides drag distances, tap offsets and
// velocities.
void MushafPageTickerModel::setScale(double scale)
{
    if (scale <= 0 || scale == m_scale)
        return;
    m_scale = scale;
    rebuild();
}

// measure() cannot succeed without both the capsule and the overlay, so setting either one tries
// the prewarm again. The ticker item only serves as a fallback lane and needs no retry.
void MushafPageTickerModel::setCapsuleItem(QQuickItem* item)
{
    if (item == m_capsuleItem)
        return;
    m_capsuleItem = item;
    rebuild();
    prewarm();
}

void MushafPageTickerModel::setTickerItem(QQuickItem* item)
{
    if (item == m_tickerItem)
        return;
    m_tickerItem = item;
    rebuild();
}

void MushafPageTickerModel::setOverlayItem(QQuickItem* item)
{
    if (item == m_overlayItem)
        return;
    m_overlayItem = item;
    rebuild();
    prewarm();
}

// --- derived -----------------------------------------------------------------------------

double MushafPageTickerModel::openUnit() const
{
    return std::clamp(m_open.value(), 0.0, 1.0);
}

// Stays at 0 until the panel is 35% open, then eases out cubically: an opening of 0.675 gives u =
// 0.5 and a fade of 0.875.
double MushafPageTickerModel::contentFade() const
{
    const double u = std::clamp((openUnit() - 0.35) / 0.65, 0.0, 1.0);
    return 1 - (1 - u) * (1 - u) * (1 - u);
}

// The order is the precedence. The panel is normally expanded during a drag, settle or landing, so
// those must be tested before OpenIdle.
MushafPageTickerModel::State MushafPageTickerModel::state() const
{
    if (m_dragging)
        return Dragging;
    if (m_settling)
        return Settling;
    if (m_pending)
        return LandingPending;
    if (m_expanded)
        return OpenIdle;
    if (m_currentCue)
        return CuePlaying;
    return Closed;
}

QRectF MushafPageTickerModel::panelRect() const
{
    return m_panelRect;
}

qint64 MushafPageTickerModel::cueElapsedMs() const
{
    return m_currentCue ? std::clamp<qint64>(now() - m_cueStart, 0, m_cueLength) : 0;
}

int MushafPageTickerModel::cueEventIndex() const
{
    return m_currentCue ? cueEventAt(cueElapsedMs(), int(m_currentCue->events.size())) : -1;
}

// During the lead and the tail no event is due: the map still carries the page and surah name, but
// its event is an invalid QVariant.
QVariant MushafPageTickerModel::cueShown() const
{
    if (!m_currentCue)
        return {};
    const int i = cueEventIndex();
    return QVariantMap{{QStringLiteral("page"), m_currentCue->page},
                       {QStringLiteral("surahName"), m_currentCue->surahName},
                       {QStringLiteral("event"), i >= 0 ? QVariant(cueEventMap(m_currentCue->events.at(i))) : QVariant()}};
}

double MushafPageTickerModel::cueOpacity() const
{
    return m_currentCue ? cueOpacityAt(cueElapsedMs(), m_cueLength) : 0;
}

QString MushafPageTickerModel::accessibleName() const
{
    return m_surahName.isEmpty() ? QString() : QStringLiteral("سورة ") + m_surahName;
}

QString MushafPageTickerModel::accessibleValue() const
{
    return QStringLiteral("الصفحة ") + formatNumerals(QString::number(m_page));
}

bool MushafPageTickerModel::reduced() const
{
    return m_reducedMotion();
}

// --- outputs -----------------------------------------------------------------------------

void MushafPageTickerModel::setPreview(std::optional<int> page)
{
    if (page == m_preview)
        return;
    m_preview = page;
    emit previewPageChanged();
}

void MushafPageTickerModel::setTickerOpen(bool open)
{
    if (open == m_tickerOpen)
        return;
    m_tickerOpen = open;
    emit tickerOpenChanged();
}

void MushafPageTickerModel::setOverlayShown(bool shown)
{
    if (shown == m_overlayShown)
        return;
    m_overlayShown = shown;
    rebuild();
}

// --- activity, measuring, frames -----------------------------------------------------------

void MushafPageTickerModel::prewarm()
{
    m_frames.runAfterFrame(m_guard.get(), [this] {
        if (!m_active || m_prewarmed)
            return;
        measure();
        if (rectsKnown()) {
            m_prewarmed = true;
            setOverlayShown(true);
            rebuild();
        }
    });
}

// Closes at once, without animation. A landing still in m_pending is kept, together with its timer
// and its preview, so a jump already requested can still be confirmed.
void MushafPageTickerModel::leaveNow()
{
    m_closeTimer.cancel();
    m_dragging = false;
    if (m_settling) {
        // Cleared before setPos(), so that onPos() neither clicks nor changes the preview. The
        // settle is dropped on its target page without landOn(), and so without a jump request.
        m_settling = false;
        m_pos.stop();
        m_target = roundPage(m_target);
        setPos(m_target);
    }
    m_currentCue.reset();
    m_cueAnim.stop();
    if (m_expanded || m_open.value() > 0) {
        m_expanded = false;
        m_open.set(0);
        emit openChanged();
        setTickerOpen(false);
        if (!m_pending)
            setPreview(std::nullopt);
    }
    setOverlayShown(false);
    // Makes the next activation measure again instead of relying on the old rects.
    m_prewarmed = false;
    rebuild();
}

void MushafPageTickerModel::measureNow()
{
    measure();
    prewarm();
}

// Returns whether the capsule or lane moved; a change of the panel rect alone is not reported.
// When nothing can be measured it returns false and leaves the last known rects in place.
bool MushafPageTickerModel::measure()
{
    std::optional<QRectF> capsule;
    std::optional<QRectF> lane;
    if (m_measure) {
        QRectF c;
        if (auto l = m_measure(&c)) {
            capsule = c;
            lane = l->reach();
        }
    } else {
        QQuickItem* overlay = m_overlayItem;
        QQuickItem* box = m_capsuleItem;
        if (!overlay || !box || !box->window() || box->width() <= 0 || box->height() <= 0)
            return false;
        capsule = box->mapRectToItem(overlay, QRectF(0, 0, box->width(), box->height()));
        // The lane comes from the nearest scope, then the ticker's own box, then the capsule
        // itself. A scope is extended by its insets: a height of 40 with insets of 10 and 20 gives
        // a lane 70 tall that starts 10 higher.
        if (TickerLaneScope* scope = TickerLaneScope::nearest(box))
            lane = scope->mapRectToItem(overlay, QRectF(0, 0, scope->width(), scope->height()))
                       .adjusted(0, -scope->insetTop(), 0, scope->insetBottom());
        else if (QQuickItem* own = m_tickerItem)
            lane = own->mapRectToItem(overlay, QRectF(0, 0, own->width(), own->height()));
        else
            lane = capsule;
    }
    if (!capsule)
        return false;
    const bool moved = capsule != m_capsuleRect || lane != m_laneRect;
    if (moved) {
        m_capsuleRect = capsule;
        m_laneRect = lane;
        emit rectsChanged();
    }
    // Worked out even when nothing moved, because the panel also depends on the opening value and
    // on headless.
    const QRectF panel = tickerPanelRect(*m_capsuleRect, *m_laneRect, m_open.value(), m_headless, !panelShown());
    if (panel != m_panelRect) {
        m_panelRect = panel;
        emit panelRectChanged();
    }
    return moved;
}

// An open panel or a playing cue keeps the frames coming even when no motion runs, so that frame()
// can go on measuring and the panel follows a capsule that moves.
bool MushafPageTickerModel::wantsFrames() const
{
    return m_pos.isAnimating() || m_open.isAnimating() || m_cueAnim.isAnimating() || m_expanded
        || m_open.value() > 0 || m_currentCue;
}

void MushafPageTickerModel::follow()
{
    m_following = true;
    requestFrame();
}

void MushafPageTickerModel::requestFrame()
{
    if (m_frameRequested)
        return;
    m_frameRequested = true;
    m_frames.runAfterFrame(m_guard.get(), [this] {
        // Cleared before frame() runs; otherwise the requestFrame() calls made inside it would be
        // ignored and the animation would stop after one frame.
        m_frameRequested = false;
        frame();
    });
}

// One time is read for all motions, so that they stay in step. The completion handlers run inside
// the frame and may start new motions, which is why wantsFrames() is asked last.
void MushafPageTickerModel::frame()
{
    const qint64 t = now();
    if (m_pos.isAnimating()) {
        const bool done = m_pos.advanceTo(t);
        emit positionChanged();
        onPos();
        if (done)
            onPosCompleted();
    }
    if (m_open.isAnimating()) {
        const bool done = m_open.advanceTo(t);
        emit openChanged();
        if (done)
            openSettled(m_openTarget);
    }
    if (m_currentCue) {
        const bool done = m_cueAnim.advanceTo(t);
        emit cueFrameChanged();
        if (done)
            endCue();
    }
    if (m_following) {
        if (m_expanded || m_open.value() > 0 || m_currentCue)
            measure();
        else
            m_following = false;
    }
    // Needed on frames where measure() was not called, such as the one on which closing finishes
    // and following stops.
    if (m_capsuleRect && m_laneRect) {
        const QRectF panel = tickerPanelRect(*m_capsuleRect, *m_laneRect, m_open.value(), m_headless, !panelShown());
        if (panel != m_panelRect) {
            m_panelRect = panel;
            emit panelRectChanged();
        }
    }
    if (wantsFrames())
        requestFrame();
}

// --- opening and closing -------------------------------------------------------------------

void MushafPageTickerModel::expand()
{
    m_closeTimer.cancel();
    if (m_expanded || !m_active)
        return;
    measure();
    if (!m_capsuleRect)
        return;
    m_expanded = true;
    m_currentCue.reset();
    m_cueAnim.stop();
    // Only an idle ruler is put on the current page. dragStart() sets m_dragging before it calls
    // here, so a drag that opens the panel keeps its starting position.
    if (!m_dragging && !m_settling && !m_pending) {
        m_pos.stop();
        m_target = m_page;
        setPos(m_page);
        m_shownPage = m_page;
        setPreview(m_page);
    }
    emit marksNeeded();
    setTickerOpen(true);
    setOverlayShown(true);
    follow();
    animateOpen(1);
    rebuild();
}

// Does nothing beyond cancelling the timer during a drag or settle; the landing schedules its own
// close. m_expanded is cleared before animateOpen(), because under reduced motion openSettled()
// runs within that call and needs to see it false.
void MushafPageTickerModel::collapse()
{
    m_closeTimer.cancel();
    if (m_expanded && !m_dragging && !m_settling) {
        m_expanded = false;
        animateOpen(0);
        rebuild();
    }
}

void MushafPageTickerModel::scheduleClose(qint64 ms)
{
    m_closeTimer.cancel();
    m_closeTimer = m_clock.singleShot(ms, m_guard.get(), [this] { collapse(); });
}

// Starts from the current value and velocity, so reversing halfway shows no jump. Callers set
// m_expanded first: when a close is interrupted by reopening, openSettled(0) then returns early
// instead of clearing the ticker-open flag and the preview.
void MushafPageTickerModel::animateOpen(double v)
{
    const qint64 t = now();
    double velocity = 0;
    if (m_open.isAnimating()) {
        // The animation it replaces is cancelled, which runs its completion.
        const double old = m_openTarget;
        m_open.advanceTo(t);
        velocity = m_open.velocityAt(t);
        m_open.stop();
        openSettled(old);
    }
    m_openTarget = v;
    if (reduced()) {
        m_open.set(v);
        emit openChanged();
        openSettled(v);
        return;
    }
    m_open.startSpring(velocity, v, v == 1 ? kOpenSpring : kCloseSpring, t);
    requestFrame();
}

// Receives the motion's target, 0 or 1, not the sprung value, so the exact comparison holds. Only
// a finished close that was not reopened cleans up; a pending landing keeps its preview.
void MushafPageTickerModel::openSettled(double v)
{
    if (v != 0 || m_expanded)
        return;
    m_open.set(0);
    emit openChanged();
    setTickerOpen(false);
    if (!m_pending)
        setPreview(std::nullopt);
    hidePortalIfIdle();
    rebuild();
}

void MushafPageTickerModel::hidePortalIfIdle()
{
    if (!m_prewarmed && !m_currentCue && !m_expanded && m_open.value() <= 0)
        setOverlayShown(false);
}

// --- pointer -----------------------------------------------------------------------------

void MushafPageTickerModel::pointerDown()
{
    expand();
}

void MushafPageTickerModel::pointerUp()
{
    if (m_expanded && !m_dragging && !m_settling)
        scheduleClose(kTouchCloseMs);
}

void MushafPageTickerModel::outsidePointerDown()
{
    if (!m_dragging && !m_settling)
        collapse();
}

// Takes the ruler over wherever it stands, in the middle of a settle too, and forgets any awaited
// landing. m_shownPage is set to the current page so that the first click comes only when another
// page is reached.
void MushafPageTickerModel::dragStart()
{
    m_closeTimer.cancel();
    m_landingTimer.cancel();
    m_settling = false;
    m_pending.reset();
    m_pos.stop();
    m_dragging = true;
    m_dragStart = m_pos.value();
    m_dragOffset = 0;
    m_engaged = false;
    m_dragSamples.clear();
    m_dragSamples.emplace_back(now(), 0.0);
    m_shownPage = roundPage(m_pos.value());
    expand();
    setPreview(m_shownPage);
    rebuild();
}

// The dead zone is subtracted, so the ruler starts moving from rest without a jump. At scale 1, 17
// px moves nothing, while 46 px leaves 28 px, or two pages at 14 px each; rightwards leads to
// higher pages. Once engaged, a drag stays so even if it returns into the dead zone.
void MushafPageTickerModel::dragUpdate(double dx)
{
    if (!m_dragging)
        return;
    m_dragOffset += dx;
    const qint64 t = now();
    m_dragSamples.emplace_back(t, m_dragOffset);
    while (m_dragSamples.size() > 2 && m_dragSamples.front().first < t - kVelocityWindowMs)
        m_dragSamples.erase(m_dragSamples.begin());
    const double magnitude = std::abs(m_dragOffset);
    const double effective = magnitude <= kDeadZone ? 0 : std::copysign(magnitude - kDeadZone, m_dragOffset);
    if (effective != 0 && !m_engaged) {
        m_engaged = true;
        rebuild();
    }
    m_target = rubber(m_dragStart + effective / spacing());
    setPos(m_target);
}

// The velocity is divided by the spacing to get pages per second. A drag that never left the dead
// zone counts as a touch: no settle and no jump, just a delayed close.
void MushafPageTickerModel::dragEnd(double velocity)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_engaged)
        settleFrom(velocity / spacing());
    else
        touchOnly();
}

// Takes the distance between the first and last samples in the window over their time: 20 px in 50
// ms gives 400 px/s. If the pointer rested longer than the window before release, or the samples
// share one timestamp, the velocity is 0 and nothing is flung.
void MushafPageTickerModel::dragEndTracked()
{
    double velocity = 0;
    const qint64 t = now();
    if (m_dragSamples.size() >= 2 && m_dragSamples.back().first >= t - kVelocityWindowMs) {
        auto first = m_dragSamples.begin();
        while (first->first < t - kVelocityWindowMs && first + 1 != m_dragSamples.end())
            ++first;
        const auto& last = m_dragSamples.back();
        if (last.first > first->first)
            velocity = (last.second - first->second) * 1000.0 / double(last.first - first->first);
    }
    dragEnd(velocity);
}

void MushafPageTickerModel::dragCancel()
{
    dragEnd(0);
}

void MushafPageTickerModel::touchOnly()
{
    rebuild();
    scheduleClose(kTouchCloseMs);
}

// --- settling and landing ------------------------------------------------------------------

void MushafPageTickerModel::settleFrom(double v)
{
    const double position = m_pos.value();
    const int destination = roundPage(position + kProjection * v);
    m_settling = true;
    rebuild();
    const double delta = destination - position;
    if (reduced() || std::abs(delta) < 0.004) {
        m_target = destination;
        setPos(destination);
        landOn(destination);
        return;
    }
    double tau = kSettleTau;
    // When the release already heads for the destination, tau is the remaining distance over the
    // speed: 0.8 pages at 10 pages/s gives 0.08 s. A slow release, or one rounded back against its
    // direction, has no useful ratio and keeps the default.
    if (std::abs(v) > 0.5 && (v > 0) == (delta > 0))
        tau = std::clamp(delta / v, kSettleTauMin, kSettleTauMax);
    startSettle(destination, tau);
}

void MushafPageTickerModel::startSettle(double destination, double tau)
{
    m_target = destination;
    m_lastTau = tau;
    m_pos.startSettle(destination, tau, now());
    requestFrame();
}

// The page at x comes from its distance to the centre, where the current position sits. On a ruler
// 280 px wide at scale 1, a tap at 70 is 70 px left of centre and leads five pages on; a tap to
// the right leads back.
void MushafPageTickerModel::rulerTap(double x, double width)
{
    if (m_dragging)
        return;
    m_closeTimer.cancel();
    m_landingTimer.cancel();
    m_pending.reset();
    const int destination = roundPage(m_pos.value() + (width / 2 - x) / spacing());
    m_pos.stop();
    m_settling = true;
    m_target = destination;
    if (reduced()) {
        setPos(destination);
        landOn(destination);
        return;
    }
    startSettle(destination, kSettleTau);
    rebuild();
}

void MushafPageTickerModel::landOn(int p)
{
    m_settling = false;
    if (p == m_page) {
        setPreview(p);
    } else {
        // Set before jumpRequested is emitted, since a receiver may call setPage() during the
        // signal and that call must find the landing to confirm it. The timer armed afterwards
        // then sees an empty m_pending and does nothing.
        m_pending = p;
        setPreview(p);
        emit jumpRequested(p);
        m_landingTimer.cancel();
        m_landingTimer = m_clock.singleShot(kLandingMs, m_guard.get(), [this, p] {
            if (m_pending != p)
                return;
            // The requested page did not arrive in time, so the ruler and preview go back to the
            // page the reader is on.
            m_pending.reset();
            springTo(m_page);
            setPreview(m_page);
            rebuild();
        });
    }
    rebuild();
    scheduleClose(kLandedCloseMs);
}

// A spring replaces the running motion at its present velocity. A motion already heading for x is
// left alone, so repeated calls do not restart it.
void MushafPageTickerModel::springTo(double x)
{
    if (reduced()) {
        m_pos.stop();
        m_target = x;
        setPos(x);
        return;
    }
    if (x == m_target && m_pos.isAnimating())
        return;
    m_target = x;
    const qint64 t = now();
    m_pos.advanceTo(t);
    const double velocity = m_pos.velocityAt(t);
    m_pos.startSpring(velocity, x, kPosSpring, t);
    requestFrame();
}

// --- position ----------------------------------------------------------------------------

void MushafPageTickerModel::setPos(double x)
{
    m_pos.set(x);
    emit positionChanged();
    onPos();
}

// Runs on each position change but acts only when the rounded page differs. The click and preview
// belong to drags and settles; following the pager or springing back stays silent.
void MushafPageTickerModel::onPos()
{
    const int p = roundPage(m_pos.value());
    if (p == m_shownPage)
        return;
    m_shownPage = p;
    if (m_dragging || m_settling) {
        Haptics::selectionClick();
        setPreview(p);
    }
}

void MushafPageTickerModel::onPosCompleted()
{
    // A motion may finish slightly off its target, so the position is put exactly on it before
    // landing.
    if (!m_dragging && m_pos.value() != m_target)
        setPos(m_target);
    if (m_settling) {
        // The settle reached its destination.
        const int destination = roundPage(m_target);
        setPos(destination);
        landOn(destination);
    }
}

void MushafPageTickerModel::onPager()
{
    if (!m_pager)
        return;
    const double value = *m_pager;
    const double from = m_lastPager.value_or(m_pos.value());
    // Recorded even when the update is then ignored, so that after a drag or landing the next step
    // is measured from the pager's last report and not from an old one.
    m_lastPager = value;
    if (m_dragging || m_settling || m_pending)
        return;
    if (!reduced() && (m_expanded || m_open.value() > 0)) {
        // With the panel visible, a step of a page or more between two reports, such as 10 to
        // 11.2, is treated as a jump and sprung; smaller steps are eased to smooth the pager's
        // motion. With it closed, or under reduced motion, the ruler sits on whole pages.
        if (std::abs(value - from) >= 1) {
            springTo(value);
        } else {
            m_target = value;
            const qint64 t = now();
            m_pos.advanceTo(t);
            m_pos.startEase(value, kPagerEaseMs, t);
            requestFrame();
        }
    } else {
        m_pos.stop();
        m_target = roundPage(value);
        setPos(m_target);
    }
}

// --- cue ---------------------------------------------------------------------------------

void MushafPageTickerModel::onCue()
{
    if (!m_cue || m_cue->events.isEmpty()) {
        endCue();
        return;
    }
    if (m_expanded || !m_active)
        return;
    measure();
    if (!m_capsuleRect)
        return;
    m_currentCue = m_cue;
    setOverlayShown(true);
    follow();
    rebuild();
    m_cueStart = now();
    m_cueLength = cueLengthMs(int(m_cue->events.size()));
    m_cueAnim.set(0);
    m_cueAnim.startLinear(1, m_cueLength, m_cueStart);
    emit cueFrameChanged();
    requestFrame();
}

// The early return keeps page changes without a cue from emitting signals. m_currentCue is reset
// before hidePortalIfIdle(), which would otherwise still count the cue as playing.
void MushafPageTickerModel::endCue()
{
    if (!m_currentCue && !m_cueAnim.isAnimating())
        return;
    m_currentCue.reset();
    m_cueAnim.stop();
    emit cueFrameChanged();
    hidePortalIfIdle();
    rebuild();
}

// --- accessibility and the headless calls --------------------------------------------------

void MushafPageTickerModel::increase()
{
    if (m_page < kTickerPageCount)
        emit jumpRequested(m_page + 1);
}

void MushafPageTickerModel::decrease()
{
    if (m_page > 1)
        emit jumpRequested(m_page - 1);
}

void MushafPageTickerModel::open()
{
    pointerDown();
    pointerUp();
}

// The first call opens the panel and begins the drag; later calls only add their distance, until
// release() or cancel().
void MushafPageTickerModel::drag(double dx)
{
    if (!m_dragging) {
        pointerDown();
        dragStart();
    }
    dragUpdate(dx);
}

// The two calls complement each other. During a drag pointerUp() does nothing and dragEnd()
// finishes it; without one, pointerUp() schedules the close and dragEnd() returns.
void MushafPageTickerModel::release(double velocity)
{
    pointerUp();
    dragEnd(velocity);
}

// Does not go back to the starting page: an engaged drag settles on the nearest page with no
// velocity, and may still request a jump there.
void MushafPageTickerModel::cancel()
{
    pointerUp();
    dragCancel();
}

} // namespace sq
