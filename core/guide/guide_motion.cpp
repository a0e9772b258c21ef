/*
 * Computes the tour's motion and geometry: easing curves, a timeline, the spotlight's rectangle
 * and radius, the pose of a gesture hint and the card's place. Nothing here reads a clock or keeps
 * a frame; callers pass in the time or progress, and only GuideTimeline holds state between calls.
 * A timeline's value is linear, so easing is a separate step. Gesture poses are built from short
 * windows of one 0..1 cycle, placed relative to the spotlight. Coordinates have y growing
 * downwards.
 */
#include "core/guide/guide_motion.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QLineF>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    // A Qt spline must end at (1, 1) to be a valid easing, so the end point is fixed and only the
    // two control points vary.
    c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return c;
}

double eased(const QEasingCurve& curve, double t)
{
    // The ends bypass the spline, whose numeric solution need not be exact there; out-of-range
    // progress is clamped too.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return curve.valueForProgress(t);
}

// Progress of x through the window a..b, clamped to 0..1: span(0.23, 0.18, 0.28) is 0.5. The
// window must not be empty, since b - a is the divisor.
double span(double x, double a, double b)
{
    return std::clamp((x - a) / (b - a), 0.0, 1.0);
}

// Works in units of 4, not 1: 6 is 1.5 units and becomes 8, -6 becomes -8, and 5 becomes 4.
double roundHalfAway(double v)
{
    return std::round(v / 4.0) * 4.0; // std::round rounds halves away from zero
}

} // namespace

double guideEaseOut(double t)
{
    static const QEasingCurve c = bezier(0, 0, 0.58, 1);
    return eased(c, t);
}

double guideEaseInOutCubic(double t)
{
    static const QEasingCurve c = bezier(0.645, 0.045, 0.355, 1);
    return eased(c, t);
}

double guideEaseOutCubic(double t)
{
    static const QEasingCurve c = bezier(0.215, 0.61, 0.355, 1);
    return eased(c, t);
}

double GuideTimeline::value(qint64 nowMs) const
{
    if (m_repeating) {
        if (m_duration <= 0)
            return 0;
        // A time before the start counts as the start. The remainder keeps the value below 1: with
        // a duration of 1000, 2250 ms after the start gives 0.25.
        const qint64 elapsed = std::max<qint64>(0, nowMs - m_start);
        return double(elapsed % m_duration) / m_duration;
    }
    // At the very end m_to is returned as stored, so arrival is exact and agrees with isRunning,
    // which turns false at the same millisecond.
    if (m_length <= 0 || nowMs >= m_start + m_length)
        return m_to;
    const double f = double(std::max<qint64>(0, nowMs - m_start)) / m_length;
    return m_from + (m_to - m_from) * f;
}

qint64 GuideTimeline::animateTo(double target, qint64 nowMs)
{
    // The present value must be read before any field changes, since value() depends on all of
    // them; this lets a reversal start without a jump.
    const double from = value(nowMs);
    m_repeating = false;
    m_from = from;
    m_to = target;
    m_start = nowMs;
    // The duration is that of a full 0 to 1 run: at 0.4 and heading for 0, a duration of 300 gives
    // 120 ms. No distance gives length 0, which is arrival at once. The length is fixed here, so a
    // later setDuration does not alter this run, while a repeating one follows it.
    m_length = qint64(std::llround(m_duration * std::abs(target - from)));
    return m_length;
}

void GuideTimeline::set(double value, qint64 nowMs)
{
    m_repeating = false;
    m_from = m_to = value;
    m_start = nowMs;
    m_length = 0;
}

void GuideTimeline::repeat(qint64 nowMs)
{
    m_repeating = true;
    m_start = nowMs;
}

bool GuideTimeline::isRunning(qint64 nowMs) const
{
    return m_repeating || (m_length > 0 && nowMs < m_start + m_length);
}

QRectF guideSpotlightRect(const QRectF& target, double spread, GuideShape shape, QSizeF window)
{
    QRectF r = target.adjusted(-spread, -spread, spread, spread);
    // The square takes the longer side, so it covers the grown target: 100 by 40 with a spread of
    // 8 grows to 116 by 56 and becomes 116 by 116.
    if (shape == GuideShape::Circle) {
        const double side = std::max(r.width(), r.height());
        const QPointF c = r.center();
        r = QRectF(c.x() - side / 2, c.y() - side / 2, side, side);
    }
    // Each edge is limited on its own, so a circle's square close to the window's border may end
    // up with unequal sides.
    QRectF out;
    out.setLeft(std::max(r.left(), 4.0));
    out.setTop(std::max(r.top(), 4.0));
    out.setRight(std::min(r.right(), window.width() - 4));
    out.setBottom(std::min(r.bottom(), window.height() - 4));
    return out;
}

QRectF guideTrackStep(const QRectF& tracked, const QRectF& target)
{
    const auto lerp = [](double a, double b) { return a + (b - a) * 0.3; };
    QRectF m;
    m.setLeft(lerp(tracked.left(), target.left()));
    m.setTop(lerp(tracked.top(), target.top()));
    m.setRight(lerp(tracked.right(), target.right()));
    m.setBottom(lerp(tracked.bottom(), target.bottom()));
    // Measured after the step, at two opposite corners, which together fix all four edges. A gap
    // of 10 shrinks to 7, then 4.9, and would never quite close; the snap ends it.
    const bool far = QLineF(m.topLeft(), target.topLeft()).length() >= 0.5 ||
                     QLineF(m.bottomRight(), target.bottomRight()).length() >= 0.5;
    return far ? m : target;
}

// With both rectangles the edges move from one to the other; with only `from` it shrinks into its
// centre, and with only `current` it grows out of its own. A lone 100 by 40 `from` is 75 by 30 at
// t = 0.25 and at t = 1 an empty rectangle, not nullopt.
std::optional<QRectF> guideSpotlightOf(const std::optional<QRectF>& current, const std::optional<QRectF>& from,
                                       double t)
{
    if (!current && !from)
        return std::nullopt;
    if (!current) {
        const QPointF c = from->center();
        const double w = from->width() * (1 - t), h = from->height() * (1 - t);
        return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
    }
    if (from) {
        const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
        QRectF r;
        r.setLeft(lerp(from->left(), current->left()));
        r.setTop(lerp(from->top(), current->top()));
        r.setRight(lerp(from->right(), current->right()));
        r.setBottom(lerp(from->bottom(), current->bottom()));
        return r;
    }
    const QPointF c = current->center();
    const double w = current->width() * t, h = current->height() * t;
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

double guideSpotlightRadius(const QRectF& spotlight, GuideShape shape)
{
    const double half = std::min(spotlight.width(), spotlight.height()) / 2;
    return shape == GuideShape::Circle ? half : std::min(half, 26.0);
}

// Edges are rounded, not the size, so the width can change: edges at 5 and 15 go to 4 and 16,
// making 10 into 12.
QRectF guideRoundTo4(const QRectF& rect)
{
    QRectF r;
    r.setLeft(roundHalfAway(rect.left()));
    r.setTop(roundHalfAway(rect.top()));
    r.setRight(roundHalfAway(rect.right()));
    r.setBottom(roundHalfAway(rect.bottom()));
    return r;
}

std::optional<GuidePose> guidePoseOf(GuideGesture gesture, const QRectF& spotlight, QPointF hintAt, QPointF hintTo,
                                     double x)
{
    if (gesture == GuideGesture::None)
        return std::nullopt;
    const auto s = [x](double a, double b) { return span(x, a, b); };
    const auto ease = guideEaseInOutCubic;
    // Maps (-1..1, -1..1) onto the spotlight, with (0, 0) at its centre and (1, 1) at its bottom
    // right corner.
    const auto place = [&spotlight](QPointF a) {
        return spotlight.center() + QPointF(a.x() * spotlight.width() / 2, a.y() * spotlight.height() / 2);
    };
    const QPointF at = place(hintAt);
    const double travel = std::min(0.36 * spotlight.width(), 120.0);
    GuidePose p;
    p.point = at;
    switch (gesture) {
    case GuideGesture::None:
        return std::nullopt;
    case GuideGesture::Tap:
    case GuideGesture::Click:
        // A rising window minus a later one makes a press that goes down, holds and lifts: 0.5 at
        // x = 0.23, 1 at 0.30, 0.5 at 0.37, 0 from 0.42. The other gestures use the same form; the
        // windows must not overlap or the press would not reach 1.
        p.press = s(.18, .28) - s(.32, .42);
        p.wave = x >= .32 ? s(.32, .8) : -1;
        p.visible = 1;
        break;
    case GuideGesture::DoubleTap:
        p.press = s(.12, .2) - s(.22, .3) + s(.36, .44) - s(.46, .54);
        p.wave = x >= .22 ? s(.22, .62) : -1;
        p.wave2 = x >= .46 ? s(.46, .86) : -1;
        p.visible = 1;
        break;
    case GuideGesture::LongPress:
    case GuideGesture::RightClick:
        p.press = s(.1, .18) - s(.78, .86);
        p.wave = x >= .7 ? s(.7, 1) : -1;
        // The ring is full at 0.7 and stays so until the finger begins to lift at 0.78.
        p.ring = (x >= .18 && x <= .78) ? s(.18, .7) : -1;
        p.visible = 1;
        break;
    case GuideGesture::SwipeForward:
        // Travel is centred on the anchor: a 200 wide spotlight gives 72, from 36 left to 36
        // right. The finger has faded out by 0.95, so its jump back to the start is not seen.
        p.point = at + QPointF(-travel / 2 + travel * ease(s(.2, .7)), 0);
        p.press = s(.1, .2) - s(.7, .8);
        p.visible = 1 - s(.8, .95);
        break;
    case GuideGesture::DragUp:
        p.point = at + QPointF(0, travel / 2 - travel * ease(s(.2, .7)));
        p.press = s(.1, .2) - s(.7, .8);
        p.visible = 1 - s(.8, .95);
        break;
    case GuideGesture::SwipeSideways:
        // Goes left by the whole travel, rests, and returns to the anchor, so the cycle joins up
        // without fading.
        p.point = at + QPointF(travel * (ease(s(.55, .85)) - ease(s(.15, .45))), 0);
        p.press = s(.08, .15) - s(.88, .95);
        p.visible = 1;
        break;
    case GuideGesture::HoldDrag: {
        const QPointF to = place(hintTo);
        const double k = ease(s(.44, .8));
        p.point = at + (to - at) * k;
        p.press = s(.06, .12) - s(.82, .88);
        p.wave = (x >= .42 && x < .8) ? s(.42, .7) : -1;
        p.ring = (x >= .12 && x < .46) ? s(.12, .42) : -1;
        p.visible = s(0, .06) - s(.9, 1);
        p.sweep = x >= .42 ? k : -1;
        break;
    }
    case GuideGesture::Pinch: {
        // Very nearly a unit vector, pointing up and to the right; the fingers lie on opposite
        // sides of the anchor along it.
        const QPointF u(0.574, -0.819);
        const double spanPx = std::min(0.32 * std::min(spotlight.width(), spotlight.height()), 84.0);
        // Half the distance between the fingers, from 8 up to spanPx / 2: a shorter side of 200
        // gives 64, so each finger ends 32 from the anchor.
        const double h = ((spanPx - 16) * ease(s(.12, .46)) + 16) / 2;
        if (x < .54) {
            p.point = at + u * h;
            p.second = at - u * h;
            p.press = s(.06, .12) - s(.46, .52);
            p.visible = s(0, .06);
        } else {
            // The spread is complete by now, so the remaining finger starts where it was, slides
            // to the anchor by 0.62 and then taps twice. `second` stays unset from here on.
            p.point = at + u * h * (1 - ease(s(.54, .62)));
            p.press = s(.64, .68) - s(.7, .74) + s(.78, .82) - s(.84, .88);
            p.wave = x >= .7 ? s(.7, .96) : -1;
            p.wave2 = x >= .84 ? s(.84, 1) : -1;
            p.visible = 1 - s(.94, 1);
        }
        break;
    }
    }
    return p;
}

double guideCardWidth(double windowWidth)
{
    return std::max(0.0, std::min(windowWidth - 32, 420.0));
}

QPointF guideCardPlacement(QSizeF window, QSizeF card, const std::optional<QRectF>& target, double topInset,
                           double bottomInset)
{
    const double W = window.width(), H = window.height(), w = card.width(), h = card.height();
    if (!target)
        return {(W - w) / 2, (H - h) / 2};
    // The upper bound is raised to at least 16 because std::clamp needs its bounds in order; a
    // card too wide for the window then starts at 16.
    const double x = std::clamp(target->center().x() - w / 2, 16.0, std::max(16.0, W - w - 16));
    const double limit = H - bottomInset - 16;
    double y = target->bottom() + 18;
    // With H = 800, h = 200 and no insets the limit is 784. A target from 600 to 700 would put the
    // card's end at 918, so it goes above, at 382. A target from 100 to 750 leaves no room there
    // either, and the card sits at 584, over the target.
    if (y + h > limit) {
        y = target->top() - 18 - h;
        if (y < topInset + 16)
            y = limit - h;
    }
    return {x, y};
}

} // namespace sq
