/*
 * Moves the four edges of a rectangle towards a target on a damped spring, together with an
 * opacity. retarget() records where to go, and places the rectangle itself only when nothing is
 * shown yet or motion is reduced; tick() does the moving, through spring() and settle(). A hop has
 * two phases, told apart by m_landed: fading out in place, then springing in from beside the
 * destination. A restarted ticker needs restartClock() before its first tick.
 */
#include "features/quran/overlays/word_frame_glide.h"

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

bool sameGlideRect(const QRectF& a, const QRectF& b)
{
    // Compares exactly, because QRectF's own == is fuzzy and could swallow a very small change of
    // target.
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

} // namespace

std::optional<QRectF> WordFrameGlide::rect() const
{
    if (!m_rect)
        return std::nullopt;
    const Edges& e = *m_rect;
    return QRectF(QPointF(e[0], e[1]), QPointF(e[2], e[3]));
}

bool WordFrameGlide::retarget(std::optional<QRectF> rect, std::optional<int> line, bool reduceMotion, bool travel)
{
    if (!rect) {
        m_target.reset();
        return m_rect.has_value();
    }
    if (m_target && sameGlideRect(*m_target, *rect))
        return false;
    if (!m_rect || reduceMotion) {
        m_rect = edgesOf(*rect);
        m_speed = {0, 0, 0, 0};
        m_hopStart.reset();
        m_hopDestination.reset();
        m_landed = false;
        if (reduceMotion)
            m_opacity = 1;
        m_line = line;
        m_target = rect;
        return true;
    }
    if (!m_hopDestination || m_landed) {
        // A landed hop keeps m_hopDestination here, so its fade-in runs on while the spring turns
        // to the new target.
        if (travel && (!m_line || m_line == line)) {
            m_line = line;
            m_target = rect;
            return true;
        }
        m_hopStart.reset();
        m_hopDestination = rect;
        m_landed = false;
        m_line = line;
        m_target = rect;
        return true;
    }
    // Still fading out: a burst of changes lands on the newest word.
    m_hopDestination = rect;
    m_line = line;
    m_target = rect;
    return true;
}

bool WordFrameGlide::tick(double elapsed)
{
    // Zero marks a fresh clock, so a tick at exactly 0 leaves the next step at 1/60 s too.
    const double dt = m_lastTick == 0 ? kFirstStep : std::clamp(elapsed - m_lastTick, 0.0, kLongestStep);
    m_lastTick = elapsed;
    if (!m_rect)
        return false;
    if (!m_target) {
        // Fading out for good, in place.
        m_opacity = std::max(m_opacity - dt / kFadeOut, 0.0);
        if (m_opacity > 0)
            return true;
        m_rect.reset();
        m_line.reset();
        m_speed = {0, 0, 0, 0};
        m_hopStart.reset();
        m_hopDestination.reset();
        m_landed = false;
        return false;
    }
    if (!m_hopDestination) {
        m_opacity = std::min(m_opacity + dt / kFadeIn, 1.0);
    } else {
        if (!m_hopStart)
            m_hopStart = elapsed;
        // Hop phases follow the ticker's own time, so the clamp on dt doesn't stretch them.
        const double s = elapsed - *m_hopStart;
        if (m_landed) {
            m_opacity = std::min((s - kHopFadeOut) / kHopFadeIn, 1.0);
            if (m_opacity >= 1) {
                m_hopStart.reset();
                m_hopDestination.reset();
                m_landed = false;
            }
        } else if (s >= kHopFadeOut) {
            // Jump: enter from the right of the destination.
            const QRectF& d = *m_hopDestination;
            // With scale 1 and a width of 0.06 the shift is 0.021 + 0.004 = 0.025.
            const double shift = kHopShiftOfWidth * d.width() + kHopShiftUnits * scale;
            m_rect = Edges{d.left() + shift, d.top(), d.right() + shift, d.bottom()};
            m_speed = {0, 0, 0, 0};
            m_opacity = 0;
            m_landed = true;
        } else {
            m_opacity = std::max(1 - s / kHopFadeOut, 0.0);
            m_speed = {0, 0, 0, 0};
            return true;
        }
    }
    spring(dt);
    if (m_hopDestination || m_opacity < 1)
        return true;
    return !settle();
}

void WordFrameGlide::spring(double dt)
{
    const Edges target = edgesOf(*m_target);
    Edges& x = *m_rect;
    // An edge at rest 0.1 past its target gets a speed of -385 × 0.1 / 60, about -0.64, in a 1/60
    // s step and so moves back about 0.011.
    for (int i = 0; i < 4; ++i) {
        // Speed first, then position.
        m_speed[i] += (-kStiffness * (x[i] - target[i]) - kDamping * m_speed[i]) * dt;
        x[i] += m_speed[i] * dt;
    }
}

bool WordFrameGlide::settle()
{
    const Edges target = edgesOf(*m_target);
    const Edges& x = *m_rect;
    const double edge = kSettleEdge * scale;
    // Three edges; the bottom one counts only through the speed sum.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(x[i] - target[i]) > edge)
            return false;
    }
    double speeds = 0;
    for (double v : m_speed)
        speeds += std::abs(v);
    if (speeds >= kSettleSpeed * scale)
        return false;
    // Snaps onto the target, so the small remaining error doesn't carry into the next glide.
    m_rect = target;
    m_speed = {0, 0, 0, 0};
    return true;
}

} // namespace sq
