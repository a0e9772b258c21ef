/*
 * Drives the overview's progress t from commands, pinches and animation ticks. Commands and pinch
 * ends meet in setOverview, which prepares the screen through the ports, sets the open flag and
 * starts move; ticks then carry t to its target. Each change of t passes through setProgress,
 * which publishes it and notifies the views. The open flag tells where the overview is headed, so
 * it changes before t arrives. Flips run apart from this, on the pager's own animation.
 */
#include "features/quran/reader/reader_overview_state.h"

#include "core/async/when_finished.h"
#include "features/quran/page_view/mushaf_zoom_glide.h"
#include "features/quran/reader/reader_page_controller.h"

#include <QtCore/QPointer>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace ReaderOverviewGeometry;

ReaderOverviewState::ReaderOverviewState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    if (m_ports.ticks) {
        // A source passed in is borrowed and must outlive this object, since the destructor still
        // uses it.
        m_ticks = m_ports.ticks;
    } else {
        m_ownTicks = mushafAnimationTicks();
        m_ticks = m_ownTicks.get();
    }
}

ReaderOverviewState::~ReaderOverviewState()
{
    // The tick callback captures this, so it must not run on after the object.
    stopAnimation();
}

QColor ReaderOverviewState::dim() const
{
    QColor c = dimColour(flag(m_ports.dark));
    c.setAlphaF(float(c.alphaF() * m_t));
    return c;
}

void ReaderOverviewState::setOverview(bool open)
{
    if (m_disposed || open == m_open || !flag(m_ports.mounted))
        return;
    // Only opening needs the overview to be available; closing must still work after it stopped
    // being so.
    if (open && !available())
        return;
    if (open) {
        if (flag(m_ports.traysOpen))
            run(m_ports.closeTrays);
        if (flag(m_ports.rangeActive))
            run(m_ports.clearRange);
        run(m_ports.pauseAutoScroll);
        if (flag(m_ports.zoomed))
            run(m_ports.resetZoom);
        // Measured only at rest, where both shifts are multiplied by 0. Reopening during a closing
        // animation keeps the old shift, as a new one would make the stage jump.
        if (m_t == 0)
            fixShift();
    }
    setOpenFlag(open);
    run(open ? m_ports.cancelDwell : m_ports.startDwell);
    move(open);
    if (open) {
        run(m_ports.showBars);
        run(m_ports.cancelAutoHide);
    } else {
        run(m_ports.restartAutoHide);
    }
}

void ReaderOverviewState::setOpenFlag(bool open)
{
    m_open = open;
    if (m_ports.setBrowsing)
        m_ports.setBrowsing(open);
    emit openChanged();
}

void ReaderOverviewState::move(bool open)
{
    const double target = open ? 1.0 : 0.0;
    const double d = std::abs(target - m_t);
    // Already at the target, as after a pinch to the very end: no new animation is needed, but one
    // still running is ended.
    if (d == 0) {
        stopAnimation();
        return;
    }
    // Starts from the current t, so reversing midway doesn't jump: closing from 0.4 takes 260 ×
    // 0.4 + 140 = 244 ms.
    m_from = m_t;
    m_to = target;
    m_durationMs = moveDurationMs(d);
    m_curve = QEasingCurve(moveCurve(d));
    m_animating = true;
    m_ticks->start([this](qint64 elapsed) { tick(elapsed); });
}

void ReaderOverviewState::tick(qint64 elapsedMs)
{
    if (!m_animating)
        return;
    const double progress = m_durationMs > 0 ? std::clamp(double(elapsedMs) / m_durationMs, 0.0, 1.0) : 1.0;
    const double to = m_to;
    // Stopped before the last progress is announced, so a listener that starts a new move from
    // that signal doesn't have it cancelled here.
    if (progress >= 1)
        stopAnimation();
    setProgress(m_from + (to - m_from) * m_curve.valueForProgress(progress));
}

void ReaderOverviewState::stopAnimation()
{
    m_animating = false;
    if (m_ticks && m_ticks->isRunning())
        m_ticks->stop();
}

void ReaderOverviewState::setProgress(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t == m_t || m_disposed)
        return;
    m_t = t;
    if (m_ports.publish)
        m_ports.publish(groundOver(m_ports.paper ? m_ports.paper() : QColor(Qt::white), flag(m_ports.dark)), m_t);
    emit progressChanged();
}

void ReaderOverviewState::drop()
{
    if (!m_open)
        return;
    // The animation and the pinch end first, so neither can move t away from 0 again. Unlike
    // setOverview, this leaves the dwell and the bars' ports alone.
    stopAnimation();
    m_pinchStartT.reset();
    setProgress(0);
    setOpenFlag(false);
}

void ReaderOverviewState::fixShift()
{
    const ShiftInputs in = m_ports.shiftInputs ? m_ports.shiftInputs() : ShiftInputs{};
    const Shift s = ReaderOverviewGeometry::shift(in);
    if (s == m_shift)
        return;
    m_shift = s;
    // The lift and leaf shift have no signal of their own; they notify with the progress.
    emit progressChanged();
}

bool ReaderOverviewState::pinchStart()
{
    if (m_disposed || !flag(m_ports.mounted))
        return false;
    // A pinch in the open overview skips these checks, so it can always lead back to reading.
    if (!m_open
        && (!available() || flag(m_ports.traysOpen) || flag(m_ports.zoomed) || flag(m_ports.rangeActive)))
        return false;
    stopAnimation();
    if (m_t == 0)
        fixShift();
    m_pinchStartT = m_t;
    return true;
}

void ReaderOverviewState::pinchUpdate(double scale)
{
    if (!m_pinchStartT)
        return;
    // The scale is relative to the pinch's start, so it multiplies the size drawn then: from t =
    // 0, a scale of 0.85 gives t of about 0.49.
    setProgress(overviewAtScale(visualScale(*m_pinchStartT) * scale));
}

void ReaderOverviewState::pinchEnd(double velocity)
{
    if (!m_pinchStartT)
        return;
    const double startT = *m_pinchStartT;
    m_pinchStartT.reset();
    const bool decision = pinchEndsOpen(startT, m_t, velocity);
    // setOverview would ignore an unchanged state, yet t may lie between the ends, so it is
    // animated the rest of the way here.
    if (decision == m_open) {
        move(decision);
        return;
    }
    setOverview(decision);
    // Refused (not available, not mounted): back to the state it is in.
    if (m_open != decision)
        move(m_open);
}

void ReaderOverviewState::turn(int step)
{
    ReaderPageController* c = m_ports.pager ? m_ports.pager() : nullptr;
    if (!c || !c->attached() || step == 0)
        return;
    const int last = m_ports.lastIndex ? m_ports.lastIndex() : 0;
    // Counts from the nearest leaf and stays within the pager: at 2.4 a step of 1 goes to 3, and a
    // step past the last index stays on it.
    const int target = std::clamp(int(std::lround(c->position())) + step, 0, std::max(0, last));
    const quint64 serial = ++m_turnSerial;
    QPointer<ReaderPageController> pager(c);
    whenFinished(this, c->animateTo(target, kTurnMs), [serial, pager](ReaderOverviewState& self, QFuture<void>) {
        // A newer flip reports its own arrival; an interrupted one says nothing.
        if (serial != self.m_turnSerial || !pager || self.m_disposed || !flag(self.m_ports.mounted))
            return;
        if (self.m_ports.arrived)
            self.m_ports.arrived(int(std::lround(pager->position())));
    });
}

void ReaderOverviewState::holdAt(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t > 0 && !m_open)
        setOverview(true);
    else if (t == 0 && m_open)
        setOverview(false);
    // setOverview is called for its effects on the screen; the animation it began is stopped at
    // once so that t can be set directly.
    stopAnimation();
    setProgress(t);
}

void ReaderOverviewState::dispose()
{
    stopAnimation();
    m_pinchStartT.reset();
    // From here on setProgress and setOverview return at once, and a flip still under way reports
    // no arrival.
    m_disposed = true;
}

} // namespace sq
