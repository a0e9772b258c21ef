/*
 * Turns zoom steps, pinches and commands into one amount clamped to 0..1, and lets a spring carry
 * it to an end. Steps and pinches set the amount directly through setValue, then hand over to
 * animateTo, whose ticks go through setValue too. A running spring has to be stopped before the
 * amount is set by hand, because setValue leaves the rest status alone while one exists. Once
 * disposed, the entry points return early.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_controller.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// The spring's rate: √(stiffness / mass), mass 1; critical damping is 2ω.
const double kOmega = std::sqrt(SdqFullPageController::kStiffness);
// Close enough to rest (the usual tolerance of a settling spring).
constexpr double kRestTolerance = 1e-3;

// Negative, about -0.29, because the ratio is below 1; dividing by it makes zooming in lower t.
double logRatio()
{
    return std::log(SdqFullPageController::kRatio);
}

} // namespace

SdqFullPageController::SdqFullPageController(bool always, std::unique_ptr<MushafTickSource> ticks, Clock& clock,
                                             QObject* parent)
    : QObject(parent)
    , m_ticks(ticks ? std::move(ticks) : mushafAnimationTicks())
    , m_clock(clock)
    , m_t(always ? 1.0 : 0.0)
    , m_always(always)
    , m_target(always)
    , m_status(always ? Status::Completed : Status::Dismissed)
{
}

SdqFullPageController::~SdqFullPageController()
{
    dispose();
}

void SdqFullPageController::animateTo(bool full, double velocity)
{
    if (m_disposed)
        return;
    setTarget(full);
    const double end = full ? 1.0 : 0.0;
    // Without a spring, setValue can turn a Moving status into rest, which is why stop() comes
    // first.
    if (m_t == end && velocity == 0) {
        stop();
        setValue(m_t); // a spring stopped at the end comes to rest there
        return;
    }
    stop();
    const double c1 = m_t - end;
    // The c2 term makes the speed at time 0 equal velocity: from 0.5 to 1 at rest, c1 is -0.5 and
    // c2 is -0.5ω, so c2 - ω·c1 = 0.
    m_spring = Spring{end, c1, velocity + kOmega * c1};
    // Leaving the rest status now lets the arrival count as a change, even when t starts at the
    // same end.
    updateStatus(Status::Moving);
    m_ticks->start([this](qint64 ms) { tick(ms); });
}

void SdqFullPageController::tick(qint64 elapsedMs)
{
    if (!m_spring || m_disposed)
        return;
    // A copy, since stop() clears m_spring before the end is read.
    const Spring s = *m_spring;
    const double time = double(std::max<qint64>(elapsedMs, 0)) / 1000.0;
    const double decay = std::exp(-kOmega * time);
    const double offset = (s.c1 + s.c2 * time) * decay;
    const double speed = (s.c2 - kOmega * (s.c1 + s.c2 * time)) * decay;
    // Offset alone is not enough: a spring with initial velocity can cross its end while still
    // moving fast.
    if (std::abs(offset) < kRestTolerance && std::abs(speed) < kRestTolerance) {
        // Settled: snap to the end.
        stop();
        setValue(s.end);
        return;
    }
    setValue(s.end + offset);
}

void SdqFullPageController::setAlways(bool always)
{
    if (m_disposed || always == m_always)
        return;
    m_always = always;
    emit alwaysChanged();
    animateTo(always);
}

bool SdqFullPageController::nudge(double scale)
{
    // The negated test also rejects NaN, and the logarithm below needs a positive scale.
    if (m_disposed || m_always || !(scale > 0) || scale == 1)
        return false;
    // On the body the step belongs to the page's own zoom; at the full page a further step
    // out has nowhere to go.
    if (m_t <= 0.001 || (m_t >= 0.999 && scale < 1))
        return false;
    stop();
    // A scale of 0.9 adds about 0.36 to t, since -0.105 / -0.29 = 0.36.
    setValue(m_t + std::log(scale) / logRatio());
    m_nudgeDirection = scale >= 1 ? -1 : 1;
    // Each step restarts the wait, so a series settles once, 180 ms after its last step.
    m_settleTimer.cancel();
    m_settleTimer = m_clock.singleShot(kNudgeSettleMs, this, [this] { settleNudge(); });
    return true;
}

void SdqFullPageController::settleNudge()
{
    m_settleTimer.cancel();
    if (m_disposed || m_nudgeDirection == 0)
        return;
    const bool full = m_nudgeDirection > 0;
    // Cleared first, so a second call finds nothing left to settle.
    m_nudgeDirection = 0;
    animateTo(full);
}

bool SdqFullPageController::pinchWants(double scale) const
{
    if (m_disposed || m_always)
        return false;
    return m_t > 0.001 && (m_t < 0.999 || scale > 1);
}

void SdqFullPageController::pinchBegin()
{
    if (m_disposed)
        return;
    stop();
    m_pinching = true;
    m_pinchStart = m_t;
    bumpRest();
}

void SdqFullPageController::pinchUpdate(double scale)
{
    if (m_disposed || !m_pinching || !(scale > 0))
        return;
    // Scale counts from the pinch's start, so it multiplies the zoom held there: from t = 1, a
    // scale of 1.156 gives t of about 0.5.
    const double zoom0 = std::pow(kRatio, m_pinchStart);
    setValue(std::log(zoom0 * scale) / logRatio());
}

void SdqFullPageController::pinchEnd(double scaleVelocity)
{
    if (m_disposed || !m_pinching)
        return;
    m_pinching = false;
    // Divides by the derivative of r^t to get a rate in t; at t = 1 a velocity of 0.5 becomes
    // about -2.3, towards the body.
    double v = scaleVelocity / (std::pow(kRatio, m_t) * logRatio());
    if (!std::isfinite(v))
        v = 0;
    // A slow release needs to move t only about 0.22 from its end to switch: started at 1 and let
    // go at 0.7, it goes to the body.
    bool full;
    if (std::abs(v) > 1.2)
        full = v > 0; // a fling
    else if (m_pinchStart >= 0.5)
        full = m_t > 0.78; // leaning away from where the pinch started
    else
        full = m_t > 0.22;
    animateTo(full, std::clamp(v, -8.0, 8.0));
}

// Clears whatever could move t afterwards, so later pinch updates are ignored until a new pinch
// begins; the target stays as it was.
void SdqFullPageController::holdAt(double t)
{
    if (m_disposed)
        return;
    stop();
    m_settleTimer.cancel();
    m_nudgeDirection = 0;
    m_pinching = false;
    setValue(t);
}

void SdqFullPageController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_settleTimer.cancel();
    if (m_ticks)
        m_ticks->stop();
    m_spring.reset();
}

// Leaves t and the status as they are; the next setValue brings the status up to date.
void SdqFullPageController::stop()
{
    if (m_spring) {
        m_spring.reset();
        m_ticks->stop();
    }
}

void SdqFullPageController::setTarget(bool full)
{
    if (full == m_target)
        return;
    m_target = full;
    emit targetChanged();
}

void SdqFullPageController::setValue(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    if (t != m_t) {
        m_t = t;
        emit valueChanged();
    }
    // A spring that overshoots is clamped at the end but not yet at rest, so tick() decides when
    // it has settled.
    if (m_spring)
        return;
    updateStatus(t <= 0 ? Status::Dismissed : t >= 1 ? Status::Completed : Status::Moving);
}

void SdqFullPageController::updateStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    if (status != Status::Moving)
        bumpRest();
}

void SdqFullPageController::bumpRest()
{
    ++m_restSignal;
    emit restSignalChanged();
}

} // namespace sq
