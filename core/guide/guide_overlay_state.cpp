/*
 * Drives a guided tour as chains of timed callbacks: opening and changing steps alternate
 * animations, step actions and waits for the layout to come to rest. m_busy is held from a chain's
 * start to its end and turns other navigation away; close may cut in, so those chains ask
 * stopIfClosing each time they resume. Separately, tick samples the timelines and the target once
 * per frame, and the rect it leaves in m_shown is where the next glide starts and where pointers
 * pass through. Touches there freeze the picture and start a watch that goes on once the target's
 * signature has changed.
 */
#include "core/guide/guide_overlay_state.h"

#include "core/guide/guide_actions.h"
#include "core/platform/debug_log.h"

#include <QtCore/QLineF>

#include <algorithm>
#include <memory>

namespace sq {

// Progress of one settle wait, handed from poll to poll by shared_ptr, so each wait has its own
// counts.
struct SettleRun
{
    int polls = 0;
    // Polls in a row without a rect; one hit sets it back to 0.
    int misses = 0;
    // Matches in a row with the reading before, so 2 means three matching readings.
    int stable = 0;
    std::optional<QRectF> previous;
};

namespace {

constexpr double kTapSlop = 18;
constexpr qint64 kTapMaxMs = 500;

// Differences below one unit count as rest, so tiny jitter doesn't keep settle polling.
bool nearlySame(const QRectF& a, const QRectF& b)
{
    return QLineF(a.topLeft(), b.topLeft()).length() < 1 && std::abs(a.width() - b.width()) < 1 &&
           std::abs(a.height() - b.height()) < 1;
}

} // namespace

GuideOverlayState::GuideOverlayState(GuideTour tour, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_tour(std::move(tour))
    , m_clock(clock)
{
    const qint64 now = m_clock.nowMs();
    m_pulse.repeat(now);
    m_hint.repeat(now);
}

GuideOverlayState::~GuideOverlayState()
{
    // The pending poll's callback uses this object, so it must not outlive it.
    m_watch.cancel();
}

// --- waiting -------------------------------------------------------------------------------

void GuideOverlayState::after(qint64 ms, std::function<void()> k)
{
    // A wait of zero runs k before this returns, so callers set their own state before calling.
    if (ms <= 0) {
        k();
        return;
    }
    m_clock.singleShot(ms, this, std::move(k));
}

void GuideOverlayState::runAction(const QString& key, std::function<void()> k)
{
    if (key.isEmpty()) {
        k();
        return;
    }
    // Whichever comes first, the action's end or the limit, goes on; the other does nothing.
    auto settled = std::make_shared<bool>(false);
    // Shared so that the completion callback can cancel the timer; no timer is stored when the
    // action has already finished.
    auto limit = std::make_shared<TimerHandle>();
    auto proceed = std::make_shared<std::function<void()>>(std::move(k));
    const QFuture<void> f = GuideActions::run(key);
    if (!f.isFinished()) {
        *limit = m_clock.singleShot(kActionLimitMs, this, [key, settled, proceed] {
            if (*settled)
                return;
            *settled = true;
            debugLog(u"guide: ", QStringLiteral("action %1 failed (not done within %2 ms)").arg(key).arg(kActionLimitMs));
            (*proceed)();
        });
    }
    guideWhenFinished(this, f, [key, settled, limit, proceed](QFuture<void> done) {
        if (*settled)
            return;
        *settled = true;
        limit->cancel();
        const QString failure = guideFailureOf(done);
        if (!failure.isEmpty())
            debugLog(u"guide: ", QStringLiteral("action %1 failed (%2)").arg(key, failure));
        (*proceed)();
    });
}

void GuideOverlayState::settle(std::function<void()> k)
{
    settlePoll(std::make_shared<SettleRun>(), std::move(k));
}

void GuideOverlayState::settlePoll(std::shared_ptr<SettleRun> run, std::function<void()> k)
{
    after(kSettlePollMs, [this, run, k = std::move(k)]() mutable {
        ++run->polls;
        bool stop = false;
        if (step().hasTarget()) {
            const std::optional<QRectF> r = GuideTargets::rectOf(step().target);
            run->misses = r ? 0 : run->misses + 1;
            // Four misses in a row, 240 ms, give the target up; callers then check targetRect()
            // themselves.
            if (run->misses >= 4)
                stop = true;
            run->stable = (r && run->previous && nearlySame(*r, *run->previous)) ? run->stable + 1 : 0;
            // The first poll has nothing to compare with, so a still target gives stable 0, 1, 2
            // and ends the wait at the third poll, after 180 ms.
            if (run->stable >= 2 && run->polls >= 3)
                stop = true;
            run->previous = r;
        } else if (run->polls >= 4) {
            stop = true;
        }
        // A target that keeps moving is accepted after 20 polls, about 1.2 s, so a step can't hang
        // here.
        if (stop || run->polls >= kSettleMaxPolls)
            k();
        else
            settlePoll(run, std::move(k));
    });
}

// --- the sequences -------------------------------------------------------------------------

void GuideOverlayState::open(int fromStep)
{
    if (m_opened || m_tour.steps.isEmpty())
        return;
    m_opened = true;
    m_index = std::clamp(fromStep, 0, count() - 1);
    if (m_index != 0)
        emit stepChanged();
    m_busy = true;
    // Set before the action runs, so a close during the opening still runs the step's `after`.
    m_afterDue = true;
    runAction(step().before, [this] {
        if (stopIfClosing())
            return;
        settle([this] {
            if (stopIfClosing())
                return;
            const qint64 now = m_clock.nowMs();
            m_from.reset();
            m_trackedRect.reset();
            m_morph.set(0, now);
            restartHint();
            m_appear.animateTo(1, now);
            glide();
            after(m_card.animateTo(1, now), [this] {
                if (stopIfClosing())
                    return;
                m_busy = false;
            });
        });
    });
}

// Leaves the current step in a fixed order: card and outline fade, `after` runs, touches are
// forgotten, then enterStep takes over. An index past the last step closes the tour; a negative
// one is ignored, so back() on the first step does nothing.
void GuideOverlayState::go(int to)
{
    if (!m_opened || m_busy || m_closing || to < 0)
        return;
    if (to >= count()) {
        close();
        return;
    }
    m_busy = true;
    const bool forward = to > m_index;
    const QString afterKey = step().after;
    m_from = m_shown;
    const qint64 now = m_clock.nowMs();
    const qint64 wait = std::max(m_card.animateTo(0, now), m_tighten.animateTo(0, now));
    after(wait, [this, to, forward, afterKey] {
        if (stopIfClosing())
            return;
        // Cleared before the action starts, so a close arriving while it runs doesn't run it again
        // in finishClose.
        m_afterDue = false;
        runAction(afterKey, [this, to, forward] {
            if (stopIfClosing())
                return;
            disarm();
            // Rewound before the index changes, so the new target isn't drawn with the old step's
            // finished morph.
            m_morph.set(0, m_clock.nowMs());
            enterStep(to, forward);
        });
    });
}

// Enters a step or, when its target is missing, calls itself for the next one in the same
// direction. With the targets of steps 2 and 3 missing, going on from 1 lands on 4, having run
// `before` and `after` of both.
void GuideOverlayState::enterStep(int to, bool forward)
{
    m_index = to;
    m_trackedRect.reset();
    m_lostBuilds = 0;
    m_afterDue = true;
    emit stepChanged();
    runAction(step().before, [this, to, forward] {
        if (stopIfClosing())
            return;
        settle([this, to, forward] {
            if (stopIfClosing())
                return;
            if (!step().hasTarget() || targetRect()) {
                showStep();
                return;
            }
            // The target is missing: pass over the step, still running its `after`.
            m_afterDue = false;
            runAction(step().after, [this, to, forward] {
                if (stopIfClosing())
                    return;
                const int nextTo = forward ? to + 1 : to - 1;
                if (nextTo >= 0 && nextTo < count()) {
                    enterStep(nextTo, forward);
                    return;
                }
                // close() waits for a busy sequence to stop, and this one ends here, so the flag
                // must drop first or done() would not be emitted.
                m_busy = false;
                if (nextTo >= count()) {
                    close();
                    return;
                }
                // Going back from step 1 when step 0 has no rect gives -1: step 0 is shown all the
                // same, so going back doesn't end the tour.
                m_index = 0;
                m_afterDue = true;
                emit stepChanged();
                m_busy = true;
                showStep();
            });
        });
    });
}

void GuideOverlayState::showStep()
{
    restartHint();
    glide();
    after(m_card.animateTo(1, m_clock.nowMs()), [this] {
        if (stopIfClosing())
            return;
        m_busy = false;
    });
}

// A caller that gets true must return at once. If the fade is already over, the close is finished
// here; if not, close()'s own callback finds m_busy false and finishes it, so finishClose runs
// from one of the two places only.
bool GuideOverlayState::stopIfClosing()
{
    if (!m_closing)
        return false;
    m_busy = false;
    if (m_closeWaiting) {
        m_closeWaiting = false;
        finishClose();
    }
    return true;
}

void GuideOverlayState::close()
{
    if (!m_opened || m_closing)
        return;
    m_closing = true;
    disarm();
    const qint64 now = m_clock.nowMs();
    m_card.animateTo(0, now);
    after(m_appear.animateTo(0, now), [this] {
        // A step change still waiting on an action or a poll finishes the close when it stops.
        if (m_busy)
            m_closeWaiting = true;
        else
            finishClose();
    });
}

void GuideOverlayState::finishClose()
{
    // When a step change has already run `after`, the key is empty and runAction goes straight on
    // to done().
    const QString afterKey = m_afterDue ? step().after : QString();
    m_afterDue = false;
    runAction(afterKey, [this] {
        if (m_done)
            return;
        m_done = true;
        emit done();
    });
}

void GuideOverlayState::glide()
{
    // Kept so that a callback arriving after a step change doesn't tighten the outline of the
    // wrong step.
    const int forIndex = m_index;
    after(m_morph.forwardFrom0(m_clock.nowMs()), [this, forIndex] {
        if (m_closing || m_index != forIndex || !outline())
            return;
        m_tighten.forwardFrom0(m_clock.nowMs());
    });
}

void GuideOverlayState::restartHint()
{
    m_hint.setDuration(guideHintCycleMs(step().gesture));
    m_hint.repeat(m_clock.nowMs());
}

// Forgets what touches left behind. Otherwise the next step would keep the old frozen rect and
// outline, and a late release could count as its tap.
void GuideOverlayState::disarm()
{
    m_watch.cancel();
    m_held.clear();
    m_tapDowns.clear();
    m_baseline.reset();
    m_frozenRect.reset();
    m_frozenOutline.reset();
    m_engaged = false;
}

// --- the hole --------------------------------------------------------------------------------

bool GuideOverlayState::passing() const
{
    return m_opened && !m_closing && step().isLive() && step().hasTarget() && morphCompleted() && !m_busy;
}

void GuideOverlayState::holePointerDown(int id, QPointF pos)
{
    if (!passing())
        return;
    const GuideGesture g = step().gesture;
    if (g == GuideGesture::Tap || g == GuideGesture::Click)
        m_tapDowns.insert(id, {pos, m_clock.nowMs()});
    // Only the first finger records the starting state, and a second try before the re-arm keeps
    // it, so changes are measured from before the first touch. The picture is frozen because the
    // gesture may move the target itself.
    if (m_held.isEmpty() && !m_baseline) {
        m_baseline = signature();
        m_frozenRect = m_shown ? m_shown : targetRect();
        m_frozenOutline = outline();
    }
    m_held.insert(id);
    m_watch.cancel();
    m_engaged = true;
}

void GuideOverlayState::holePointerUp(int id, QPointF pos, bool cancelled)
{
    // take() gives a zero time when no press was recorded, which the test for a time above 0 turns
    // away.
    const auto down = m_tapDowns.take(id);
    if (!m_held.remove(id))
        return;
    if (m_held.isEmpty())
        watchForDone();
    // A press at 1000 ms released at 1400 ms, 12 units away, passes both limits and goes on
    // without waiting for the watch.
    if (!cancelled && down.second > 0 && QLineF(down.first, pos).length() <= kTapSlop &&
        m_clock.nowMs() - down.second <= kTapMaxMs)
        next();
}

void GuideOverlayState::watchForDone()
{
    m_watch.cancel();
    m_lastSignature.reset();
    m_changedRepeats = 0;
    m_unchangedPolls = 0;
    watchPoll(m_index);
}

void GuideOverlayState::watchPoll(int forIndex)
{
    m_watch = m_clock.singleShot(kWatchPollMs, this, [this, forIndex] {
        if (m_index != forIndex || m_busy || m_closing || !m_held.isEmpty())
            return;
        const std::optional<Signature> s = signature();
        if (m_baseline && s == *m_baseline) {
            m_changedRepeats = 0;
            // The twelfth unchanged poll, about 960 ms in if none differed, gives up. The count
            // covers the whole watch, not only polls in a row.
            if (++m_unchangedPolls > 11) {
                // Nothing visible came of it: re-arm, the hint plays again.
                m_baseline.reset();
                m_frozenRect.reset();
                m_frozenOutline.reset();
                m_engaged = false;
                return;
            }
        } else {
            // A first changed reading counts 0 and each equal one after it adds 1, so four equal
            // readings move the tour on. A target still in motion keeps resetting the count, which
            // holds the tour until it rests.
            m_changedRepeats = (m_lastSignature && *m_lastSignature == s) ? m_changedRepeats + 1 : 0;
            m_lastSignature = s;
            if (m_changedRepeats > 2) {
                next();
                return;
            }
        }
        watchPoll(forIndex);
    });
}

std::optional<GuideOverlayState::Signature> GuideOverlayState::signature() const
{
    const GuideStep& s = step();
    if (!s.hasTarget())
        return std::nullopt;
    // Without a state key the rounded rect is compared. If the target has gone, value stays
    // invalid, which differs from a baseline that had a rect.
    Signature sig;
    sig.identity = GuideTargets::identityOf(s.target);
    if (!s.stateKey.isEmpty()) {
        sig.value = GuideTargets::stateOf(s.stateKey);
    } else if (const auto r = GuideTargets::rectOf(s.target)) {
        sig.value = guideRoundTo4(*r);
    }
    return sig;
}

// --- frames --------------------------------------------------------------------------------

std::optional<QRectF> GuideOverlayState::targetRect() const
{
    if (m_tour.steps.isEmpty() || !step().hasTarget())
        return std::nullopt;
    const auto r = GuideTargets::rectOf(step().target);
    if (!r)
        return std::nullopt;
    return guideSpotlightRect(*r, step().spread, step().shape, m_window);
}

std::optional<QPainterPath> GuideOverlayState::outline() const
{
    if (m_frozenOutline)
        return m_frozenOutline;
    if (step().hasTarget() && step().shape == GuideShape::Rect)
        return GuideTargets::outlineOf(step().target);
    return std::nullopt;
}

// A lost target keeps its last rect for 40 calls and is dropped on the 41st, which bridges a short
// absence. The count is per call, so calling tick more than once a frame would shorten that time.
std::optional<QRectF> GuideOverlayState::tracked(const std::optional<QRectF>& target)
{
    if (!target) {
        if (m_trackedRect && ++m_lostBuilds <= kLostFrames)
            return m_trackedRect;
        m_trackedRect.reset();
        return std::nullopt;
    }
    m_lostBuilds = 0;
    m_trackedRect = m_trackedRect ? guideTrackStep(*m_trackedRect, *target) : *target;
    return m_trackedRect;
}

const GuideFrame& GuideOverlayState::tick()
{
    if (m_tour.steps.isEmpty())
        return m_frame;
    const qint64 now = m_clock.nowMs();
    const GuideStep& s = step();
    GuideFrame f;
    const std::optional<QRectF> target = targetRect();
    // Computed even while the rect is frozen, so tracking is up to date when the freeze ends.
    const std::optional<QRectF> followed = tracked(target);
    const std::optional<QRectF> current = m_frozenRect ? m_frozenRect : followed;
    f.spotlight = guideSpotlightOf(current, m_from, guideEaseInOutCubic(m_morph.value(now)));
    m_shown = f.spotlight;

    const bool settled = m_morph.isCompleted(now) && !m_busy;
    if (f.spotlight && settled && !m_engaged) {
        const double x = m_heldHint >= 0 ? std::min(m_heldHint, 1.0) : m_hint.value(now);
        f.pose = guidePoseOf(s.gesture, *f.spotlight, s.hintAt, s.hintTo, x);
    }
    f.mouse = guideGestureUsesMouse(s.gesture);
    const double t = guideEaseInOutCubic(m_tighten.value(now));
    // The outline is looked up only when something will draw it: the tightening ring or the wash
    // of a sweep.
    if (t > 0 || (f.pose && f.pose->sweep >= 0))
        f.outline = outline();
    f.tightening = f.outline ? t : 0;
    if (f.pose && f.pose->sweep >= 0)
        f.wash = std::make_pair(f.pose->visible, f.pose->point.y() + 16);
    f.radius = f.spotlight ? guideSpotlightRadius(*f.spotlight, s.shape) : 0;
    f.pulse = m_pulse.value(now);
    f.appear = guideEaseOut(m_appear.value(now));
    f.card = m_card.value(now);
    f.cardSlide = guideEaseOutCubic(f.card);
    if (f.spotlight)
        f.cardTarget = m_trackedRect ? m_trackedRect : target;
    if (passing())
        f.hole = m_shown;
    m_frame = f;
    return m_frame;
}

// --- keys ----------------------------------------------------------------------------------

void GuideOverlayState::keyPressed(int key, bool autoRepeat)
{
    // A held key acts once; its repeats would otherwise advance again as soon as each step stops
    // being busy.
    if (autoRepeat)
        return;
    switch (key) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Left:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        next();
        break;
    case Qt::Key_Right:
        back();
        break;
    default:
        break;
    }
}

} // namespace sq
