/*
 * Works out how a draggable sheet moves under a finger and settles after release.
 * DraggableSheetExtent holds the size and turns pixel deltas into size changes, while the route
 * functions choose between the sheet and its list. For a settle, SheetSettleRun builds a
 * SpringSnappingSimulation, which picks a snap point, caps the velocity and follows a SpringMotion
 * there. Each tick feeds the movement since the previous tick back into the extent, so one run
 * must keep to one extent and to rising times.
 */
#include "core/kit/sheet_physics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sq {

SpringDescription SpringDescription::withPeriod(double periodSeconds)
{
    // Stiffness follows from the period at mass 1, and damping of 2√(km) is exactly critical, the
    // fastest return without oscillation. A period of 0.42 gives a stiffness of about 223.8 and a
    // damping of about 29.9. The period must not be zero.
    const double stiffness = 4 * std::numbers::pi * std::numbers::pi / (periodSeconds * periodSeconds);
    return {1.0, stiffness, 2 * std::sqrt(stiffness * 1.0)};
}

const SpringDescription& sheetSettleSpring()
{
    static const SpringDescription spring = SpringDescription::withPeriod(0.42);
    return spring;
}

Tolerance Tolerance::forDevicePixelRatio(double devicePixelRatio)
{
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // One physical pixel of distance, and twenty of them per second: a ratio of 2 gives 0.5 and
    // 10.
    return {1.0 / dpr, 1.0 / (0.05 * dpr)};
}

SpringMotion::SpringMotion(const SpringDescription& spring, double start, double end,
                           double velocity, Tolerance tolerance)
    : m_end(end)
    , m_tolerance(tolerance)
{
    // The motion is solved relative to the end, so offset() decays to zero and x() adds the end
    // back. In each case the constants are chosen so that offset(0) is this distance and
    // velocity(0) the given velocity.
    const double distance = start - end;
    const double m = spring.mass;
    const double k = spring.stiffness;
    const double c = spring.damping;
    // The sign of this discriminant picks the formula: zero is critical, positive creeps in
    // without oscillating, negative oscillates.
    const double cmk = c * c - 4 * m * k;
    // A spring built as critically damped may miss zero by rounding; treat it as critical.
    if (std::abs(cmk) <= 1e-9 * 4 * m * k) {
        m_kind = Kind::Critical;
        m_r1 = -c / (2 * m);
        m_c1 = distance;
        // The slope at t = 0 is r1 * c1 + c2, so this remainder makes it equal the starting
        // velocity.
        m_c2 = velocity - m_r1 * distance;
    } else if (cmk > 0) {
        m_kind = Kind::Over;
        m_r1 = (-c - std::sqrt(cmk)) / (2 * m);
        m_r2 = (-c + std::sqrt(cmk)) / (2 * m);
        // Solves c1 + c2 = distance together with r1 * c1 + r2 * c2 = velocity. The roots differ
        // here, as near-equal ones went to the critical case.
        m_c2 = (velocity - m_r1 * distance) / (m_r2 - m_r1);
        m_c1 = distance - m_c2;
    } else {
        m_kind = Kind::Under;
        m_w = std::sqrt(4 * m * k - c * c) / (2 * m);
        m_r1 = -(c / (2 * m));
        m_c1 = distance;
        // Differentiating the sine brings out a factor m_w, which this division cancels.
        m_c2 = (velocity - m_r1 * distance) / m_w;
    }
}

double SpringMotion::offset(double t) const
{
    switch (m_kind) {
    case Kind::Critical:
        return (m_c1 + m_c2 * t) * std::exp(m_r1 * t);
    case Kind::Over:
        return m_c1 * std::exp(m_r1 * t) + m_c2 * std::exp(m_r2 * t);
    case Kind::Under:
        return std::exp(m_r1 * t) * (m_c1 * std::cos(m_w * t) + m_c2 * std::sin(m_w * t));
    }
    return 0;
}

// The exact derivative of offset(), case by case; a change to one formula must be made in the
// other.
double SpringMotion::velocity(double t) const
{
    switch (m_kind) {
    case Kind::Critical: {
        const double power = std::exp(m_r1 * t);
        return m_r1 * (m_c1 + m_c2 * t) * power + m_c2 * power;
    }
    case Kind::Over:
        return m_c1 * m_r1 * std::exp(m_r1 * t) + m_c2 * m_r2 * std::exp(m_r2 * t);
    case Kind::Under: {
        const double power = std::exp(m_r1 * t);
        const double cosine = std::cos(m_w * t);
        const double sine = std::sin(m_w * t);
        return power * (m_c2 * m_w * cosine - m_c1 * m_w * sine) + m_r1 * power * (m_c2 * sine + m_c1 * cosine);
    }
    }
    return 0;
}

double SpringMotion::x(double t) const { return m_end + offset(t); }
double SpringMotion::dx(double t) const { return velocity(t); }

bool SpringMotion::isDone(double t) const
{
    // Both must be small: a spring crossing its end has no offset but still has speed, and one at
    // a turning point has no speed but is still away.
    return std::abs(offset(t)) < m_tolerance.distance && std::abs(velocity(t)) < m_tolerance.velocity;
}

// Expects the snaps in ascending order, in the same unit as the position. Positive velocity means
// towards larger values.
double SpringSnappingSimulation::snapTarget(const QList<double>& snaps, double position,
                                            double velocity, double toleranceVelocity)
{
    if (snaps.isEmpty())
        return position;
    qsizetype i = 0;
    while (i < snaps.size() && snaps[i] < position)
        ++i;
    // The size is clamped to the maximum, the last snap size; guard rounding past it.
    if (i == snaps.size())
        return snaps.last();
    if (i == 0)
        return snaps[0];
    if (snaps[i] == position)
        return snaps[i];
    const double below = snaps[i - 1];
    const double above = snaps[i];
    // A slow release goes to the nearer snap, a tie going up: between 200 and 500, 340 goes to 200
    // and 350 to 500. A faster one follows its direction, so 210 moving up goes to 500.
    if (std::abs(velocity) <= toleranceVelocity)
        return position - below < above - position ? below : above;
    return velocity < 0 ? below : above;
}

double SpringSnappingSimulation::clampedVelocity(double velocity, double distance,
                                                 const SpringDescription& spring)
{
    // The cap shrinks with the distance, so a hard fling close to its target cannot shoot far past
    // it. With the settle spring, 100 pixels allow about 2992 pixels per second; at distance 0 the
    // velocity becomes 0.
    const double limit = 2 * std::sqrt(spring.stiffness / spring.mass) * std::abs(distance);
    return std::clamp(velocity, -limit, limit);
}

// Members initialise in declaration order, not in the order listed, so the class must declare the
// target before the velocity, and both before the motion.
SpringSnappingSimulation::SpringSnappingSimulation(double position, double velocity,
                                                   const QList<double>& snapPixels,
                                                   Tolerance tolerance, const SpringDescription& spring)
    : m_target(snapTarget(snapPixels, position, velocity, tolerance.velocity))
    , m_initialVelocity(clampedVelocity(velocity, m_target - position, spring))
    , m_lowest(snapPixels.isEmpty() ? position : snapPixels.first())
    , m_highest(snapPixels.isEmpty() ? position : snapPixels.last())
    , m_motion(spring, position, m_target, m_initialVelocity, tolerance)
{
}

double SpringSnappingSimulation::x(double t) const
{
    if (isDone(t))
        return m_target;
    // The spring may overshoot, but the sheet must not leave the range of its snaps.
    return std::clamp(m_motion.x(t), m_lowest, m_highest);
}

double SpringSnappingSimulation::dx(double t) const
{
    if (isDone(t))
        return 0;
    return m_motion.dx(t);
}

QList<double> impliedSnapSizes(double minSize, double maxSize, const QList<double>& snapSizes)
{
    if (snapSizes.isEmpty())
        return {minSize, maxSize};
    // Adds the ends only where missing: 0.5 within 0.25 to 1 becomes 0.25, 0.5, 1. The given sizes
    // must already be ascending.
    QList<double> sizes;
    if (snapSizes.first() != minSize)
        sizes.append(minSize);
    sizes.append(snapSizes);
    if (snapSizes.last() != maxSize)
        sizes.append(maxSize);
    return sizes;
}

QList<double> defaultSheetSnapSizes(double initialSize, double minSize, double maxSize)
{
    QList<double> sizes{initialSize};
    if (minSize < 0.74 && maxSize > 0.74)
        sizes.append(0.74);
    sizes.append(maxSize);
    // std::unique drops only neighbouring duplicates, so sorting comes first; an initial size
    // equal to the maximum then appears once.
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

DraggableSheetExtent::DraggableSheetExtent(double minSize, double maxSize, double initialSize,
                                           QList<double> impliedSnaps)
    : m_min(minSize)
    , m_max(maxSize)
    , m_initial(initialSize)
    , m_snaps(std::move(impliedSnaps))
    , m_current(initialSize)
{
}

QList<double> DraggableSheetExtent::pixelSnapSizes() const
{
    QList<double> pixels;
    pixels.reserve(m_snaps.size());
    for (double size : m_snaps)
        pixels.append(sizeToPixels(size));
    return pixels;
}

bool DraggableSheetExtent::addPixelDelta(double delta)
{
    // Set before the early return, so a drag counts even when it cannot move the sheet.
    m_hasDragged = true;
    m_hasChanged = true;
    if (m_available == 0)
        return false;
    // The available pixels correspond to the maximum size: with 800 available and a maximum of
    // 0.9, 80 pixels add 0.09.
    return updateSize(m_current + delta / m_available * m_max);
}

bool DraggableSheetExtent::updateSize(double size)
{
    const double clamped = std::clamp(size, m_min, m_max);
    if (clamped == m_current)
        return false;
    m_current = clamped;
    return true;
}

std::optional<double> DraggableSheetExtent::currentSnapSize(double toleranceDistance) const
{
    const double tolerance = pixelsToSize(toleranceDistance);
    for (double size : m_snaps) {
        if (std::abs(m_current - size) <= tolerance)
            return size;
    }
    return std::nullopt;
}

bool DraggableSheetExtent::shouldSnap(double toleranceDistance) const
{
    return m_hasDragged && !currentSnapSize(toleranceDistance).has_value();
}

DraggableSheetExtent DraggableSheetExtent::copyWith(double minSize, double maxSize,
                                                    double initialSize, QList<double> impliedSnaps) const
{
    DraggableSheetExtent next(minSize, maxSize, initialSize, std::move(impliedSnaps));
    // A size that was changed survives, clamped to the new range; an untouched sheet follows the
    // new initial size.
    next.m_current = m_hasChanged ? std::clamp(m_current, minSize, maxSize) : initialSize;
    next.m_hasDragged = m_hasDragged;
    next.m_hasChanged = m_hasChanged;
    return next;
}

SheetDragRoute routeSheetDrag(double delta, bool listShouldScroll, bool atMin, bool atMax)
{
    if (listShouldScroll)
        return SheetDragRoute::List;
    if (!atMin && !atMax)
        return SheetDragRoute::Sheet;
    // At an end of the range the sheet takes one direction only, and the rest, a zero delta
    // included, goes to the list.
    if (atMin && delta < 0)
        return SheetDragRoute::Sheet;
    if (atMax && delta > 0)
        return SheetDragRoute::Sheet;
    return SheetDragRoute::List;
}

SheetReleaseRoute routeSheetRelease(double velocity, bool shouldSnap, bool listShouldScroll,
                                    bool atMax)
{
    // The list gets the release when there is nothing to settle, when it can scroll for a negative
    // velocity, or when the sheet is already full. Zero velocity between snaps still settles.
    if ((velocity == 0 && !shouldSnap) || (velocity < 0 && listShouldScroll) || (velocity > 0 && atMax))
        return SheetReleaseRoute::List;
    return SheetReleaseRoute::Settle;
}

SheetSettleRun::SheetSettleRun(const DraggableSheetExtent& extent, double velocity, Tolerance tolerance)
    : m_simulation(extent.currentPixels(), velocity, extent.pixelSnapSizes(), tolerance)
    , m_tolerance(tolerance)
    , m_velocity(velocity)
    , m_last(extent.currentPixels())
{
}

// Takes the seconds since the run began, not since the last tick.
SheetSettleRun::Step SheetSettleRun::tick(double seconds, DraggableSheetExtent& extent)
{
    Step step;
    const double value = m_simulation.x(seconds);
    const double delta = value - m_last;
    m_last = value;
    step.sizeChanged = extent.addPixelDelta(delta);
    // Tested before isDone, so reaching the end in the direction of the release hands over instead
    // of finishing. It uses the release velocity, not the capped one.
    if ((m_velocity > 0 && extent.isAtMax()) || (m_velocity < 0 && extent.isAtMin())) {
        // Enough velocity to keep the list going, so a fling that reaches the top carries on.
        const double v = m_simulation.dx(seconds);
        const double sign = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
        step.kind = Step::HandOff;
        // Pushes the speed away from zero by the tolerance: 300 with a tolerance of 10 becomes
        // 310, while 0 stays 0.
        step.listVelocity = v + m_tolerance.velocity * sign;
        return step;
    }
    // updateSize must stay on the left of the || below, or a step that had already changed the
    // size would skip it.
    if (m_simulation.isDone(seconds)) {
        // Exactly on the snap size, so a settle at the minimum reports exactly the minimum.
        if (const auto snap = extent.currentSnapSize(m_tolerance.distance))
            step.sizeChanged = extent.updateSize(*snap) || step.sizeChanged;
        step.kind = Step::Finished;
    }
    return step;
}

double releaseVelocity(const QList<PointerSample>& samples, double releaseTimeMs)
{
    if (samples.size() < 2)
        return 0;
    const PointerSample& last = samples.last();
    // A finger that rested for 50 ms or more before lifting is no fling.
    if (releaseTimeMs - last.timeMs >= 50)
        return 0;
    qsizetype first = samples.size() - 1;
    // Walks back to the oldest sample within 100 ms of the last, so earlier movement does not
    // dilute the speed. Samples must be in time order.
    while (first > 0 && last.timeMs - samples[first - 1].timeMs <= 100)
        --first;
    const PointerSample& start = samples[first];
    const double dt = last.timeMs - start.timeMs;
    // Samples sharing one timestamp would divide by zero. Otherwise y going from 500 to 440 in 40
    // ms gives 1500.
    if (dt <= 0)
        return 0;
    // Pixels a second, positive when the finger moves up.
    return -(last.y - start.y) / dt * 1000.0;
}

} // namespace sq
