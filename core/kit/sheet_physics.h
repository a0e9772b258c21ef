#pragma once

#include <QtCore/QList>

#include <limits>
#include <optional>

namespace sq {

// A spring: mass, stiffness and damping.
struct SpringDescription
{
    double mass = 1.0;
    double stiffness = 100.0;
    double damping = 20.0;

    // The spring of a period without bounce: critically damped.
    static SpringDescription withPeriod(double periodSeconds);
};

// The settle spring of every draggable sheet: a 420 ms period, critically damped
// (stiffness 4π²/0.42² ≈ 223.8006, damping 2√stiffness ≈ 29.9199).
const SpringDescription& sheetSettleSpring();

// How close counts as there: a distance in logical pixels and a velocity in logical pixels a
// second.
struct Tolerance
{
    double distance = 1e-3;
    double velocity = 1e-3;

    // One physical pixel, and one physical pixel per 50 ms.
    static Tolerance forDevicePixelRatio(double devicePixelRatio);
};

// The motion of a damped spring from a start to an end position with an initial velocity.
class SpringMotion
{
public:
    SpringMotion(const SpringDescription& spring, double start, double end, double velocity,
                 Tolerance tolerance);

    // Position and velocity t seconds after the start.
    double x(double t) const;
    double dx(double t) const;
    // Both within tolerance of rest at the end (strictly).
    bool isDone(double t) const;
    double end() const { return m_end; }

private:
    enum class Kind { Critical, Over, Under };
    Kind m_kind;
    double m_end;
    double m_r1 = 0, m_r2 = 0, m_c1 = 0, m_c2 = 0, m_w = 0;
    Tolerance m_tolerance;

    // Offset from the end and its derivative.
    double offset(double t) const;
    double velocity(double t) const;
};

// The settle of a released sheet, in pixels of sheet height, from the start position toward
// the snap target the release picks. `snapPixels` is ascending and not empty.
class SpringSnappingSimulation
{
public:
    SpringSnappingSimulation(double position, double velocity, const QList<double>& snapPixels,
                             Tolerance tolerance, const SpringDescription& spring = sheetSettleSpring());

    // The first snap pixel at or above the position; the position when it is on a snap size;
    // with a slow release the nearer of the two around it (a tie goes to the larger); else
    // the one in the release's direction.
    static double snapTarget(const QList<double>& snapPixels, double position, double velocity,
                             double toleranceVelocity);
    // The velocity clamped to ±2·√(stiffness/mass)·distance, so a short trip starts gently.
    static double clampedVelocity(double velocity, double distance, const SpringDescription& spring);

    double target() const { return m_target; }
    double initialVelocity() const { return m_initialVelocity; }

    // The target once done; otherwise the spring's position clamped to the snap range.
    double x(double t) const;
    // 0 once done; otherwise the spring's velocity (not clamped).
    double dx(double t) const;
    bool isDone(double t) const { return m_motion.isDone(t); }

private:
    double m_target;
    double m_initialVelocity;
    double m_lowest;
    double m_highest;
    SpringMotion m_motion;
};

// The sizes a sheet snaps to: [minimum, maximum] without snap sizes; otherwise the snap sizes
// with the minimum in front and the maximum behind, each only when not already there.
QList<double> impliedSnapSizes(double minSize, double maxSize, const QList<double>& snapSizes);

// The snap sizes a presenter makes when the caller gives none: the initial size, 0.74 when
// it lies strictly between the bounds, and the maximum, without repeats, ascending.
QList<double> defaultSheetSnapSizes(double initialSize, double minSize, double maxSize);

// The size and snapping state of one draggable sheet. Sizes are fractions of the host's
// height; pixels are logical pixels of the sheet at its maximum size (`availablePixels`).
class DraggableSheetExtent
{
public:
    DraggableSheetExtent(double minSize, double maxSize, double initialSize,
                         QList<double> impliedSnaps);

    double minSize() const { return m_min; }
    double maxSize() const { return m_max; }
    double initialSize() const { return m_initial; }
    const QList<double>& snapSizes() const { return m_snaps; }
    double currentSize() const { return m_current; }
    bool hasDragged() const { return m_hasDragged; }
    bool hasChanged() const { return m_hasChanged; }

    double availablePixels() const { return m_available; }
    void setAvailablePixels(double pixels) { m_available = pixels; }

    double currentPixels() const { return sizeToPixels(m_current); }
    double sizeToPixels(double size) const { return size / m_max * m_available; }
    double pixelsToSize(double pixels) const { return pixels / m_available * m_max; }
    QList<double> pixelSnapSizes() const;
    bool isAtMin() const { return m_min >= m_current; }
    bool isAtMax() const { return m_max <= m_current; }

    // A user movement of delta pixels (negative shrinks); true when the size changed.
    bool addPixelDelta(double delta);
    // Sets the size clamped to the bounds; true when it changed.
    bool updateSize(double size);

    // The first snap size within the tolerance distance of the current size.
    std::optional<double> currentSnapSize(double toleranceDistance) const;
    // Dragged and not resting on a snap size.
    bool shouldSnap(double toleranceDistance) const;

    // A new extent for new bounds: it keeps the user's size (clamped) once the sheet has
    // changed, else starts at the new initial size; the flags carry over, the pixels wait
    // for the next layout.
    DraggableSheetExtent copyWith(double minSize, double maxSize, double initialSize,
                                  QList<double> impliedSnaps) const;

private:
    double m_min;
    double m_max;
    double m_initial;
    QList<double> m_snaps;
    double m_current;
    double m_available = std::numeric_limits<double>::infinity();
    bool m_hasDragged = false;
    bool m_hasChanged = false;
};

// Who takes a drag update of `delta` pixels (positive: the finger moves down).
enum class SheetDragRoute { List, Sheet };
SheetDragRoute routeSheetDrag(double delta, bool listShouldScroll, bool atMin, bool atMax);

// Who takes a release of `velocity` (positive: the finger moves up).
enum class SheetReleaseRoute { List, Settle };
SheetReleaseRoute routeSheetRelease(double velocity, bool shouldSnap, bool listShouldScroll,
                                    bool atMax);

// One running settle: each tick moves the extent along the simulation, hands a fling that
// reaches an end over to the list, and once done puts the size exactly on its snap size.
class SheetSettleRun
{
public:
    SheetSettleRun(const DraggableSheetExtent& extent, double velocity, Tolerance tolerance);

    struct Step
    {
        enum Kind { Continue, HandOff, Finished } kind = Continue;
        // The velocity for the list (HandOff; 0 when Finished).
        double listVelocity = 0;
        // The extent's size changed during the tick.
        bool sizeChanged = false;
    };
    Step tick(double seconds, DraggableSheetExtent& extent);

    const SpringSnappingSimulation& simulation() const { return m_simulation; }

private:
    SpringSnappingSimulation m_simulation;
    Tolerance m_tolerance;
    double m_velocity;
    double m_last;
};

// The release velocity (positive: the finger moves up) from recent pointer samples, taken
// over the last 100 ms before the release; 0 when the pointer rested 50 ms or more.
struct PointerSample
{
    double timeMs;
    double y;
};
double releaseVelocity(const QList<PointerSample>& samples, double releaseTimeMs);

} // namespace sq
