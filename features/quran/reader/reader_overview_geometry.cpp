/*
 * Computes the overview's scales, shifts, timing and colours from its arguments alone. A progress
 * t yields the stage and leaf scales, and overviewAtScale inverts their product so that a pinch
 * can drive t.
 */
#include "features/quran/reader/reader_overview_geometry.h"

#include "core/theme/app_breakpoints.h"

#include <algorithm>
#include <cmath>

namespace sq::ReaderOverviewGeometry {

double stageScale(double t)
{
    return 1 - kStageShrink * t;
}

double leafScale(double t)
{
    return 1 - kLeafShrink * t;
}

double visualScale(double t)
{
    return stageScale(t) * leafScale(t);
}

double overviewAtScale(double v)
{
    // The two ends answer exactly 0 and 1, which the halving would only come close to; the
    // overview state compares its progress with 0 exactly.
    if (v >= 1)
        return 0;
    if (v <= kOpenScale)
        return 1;
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        // The product falls as t grows: at most v means t is at or past the answer.
        if (visualScale(mid) <= v)
            hi = mid;
        else
            lo = mid;
    }
    return (lo + hi) / 2;
}

bool available(bool continuous, QSizeF window)
{
    if (continuous)
        return false;
    return !AppBreakpoints::isLandscape(window) || AppBreakpoints::isTablet(window);
}

Shift shift(const ShiftInputs& in)
{
    if (!in.size || !in.paper || in.size->isEmpty())
        return {};
    const QSizeF size = *in.size;
    const QRectF rect = *in.paper;
    Shift out;
    const double bindingGap = in.oddPage ? rect.left() : size.width() - rect.right();
    // A leaf 1000 wide with a gap of 40 gives (25 + 38) × 0.74 = 46.62. Paper reaching past the
    // leaf's edge can make the sum negative, which counts as no shift.
    out.side = in.spread ? 0.0 : std::max(0.0, (kLeafShrink * size.width() / 2 + leafScale(1) * bindingGap) * kViewportFraction);
    const double h = size.height();
    const double c = h / 2;
    const double bandCentre = (in.safeTop + in.topChrome + (h - in.bottomChrome)) / 2;
    const double stageCentre = ((c + (in.safeTop - c) * kOpenScale) + (c + (h - in.safeBottom - c) * kOpenScale)) / 2;
    // Negative moves the stage up. With a height of 1000, no safe insets and bars of 100 and 200,
    // the band's middle is 450 and the stage's 500, so the lift is -50.
    out.lift = bandCentre - stageCentre;
    return out;
}

double leafShiftX(double t, double side, bool oddPage)
{
    const double scale = stageScale(t);
    if (scale <= 0)
        return 0;
    // Divided by the scale the stage applies afterwards: a side of 46.62 at t = 1 becomes 63 here
    // and is drawn as 46.62 again.
    return (oddPage ? -1.0 : 1.0) * side * t / scale;
}

int moveDurationMs(double distance)
{
    return int(std::lround(260 * std::abs(distance) + 140));
}

QEasingCurve::Type moveCurve(double distance)
{
    return std::abs(distance) > 0.95 ? QEasingCurve::InOutCubic : QEasingCurve::OutCubic;
}

bool pinchEndsOpen(double startT, double t, double velocity)
{
    // The two thresholds differ so that a small movement falls back to where the pinch began: from
    // 0, ending at 0.2 needs a velocity below -0.6 to open.
    if (startT >= 0.5)
        return t > 0.7 && velocity < 0.6;
    return t > 0.3 || velocity < -0.6;
}

QColor dimColour(bool dark)
{
    return QColor::fromRgbF(0, 0, 0, dark ? 0.4f : 0.07f);
}

QColor groundOver(const QColor& paper, bool dark)
{
    const double a = dimColour(dark).alphaF();
    const QColor p = paper.toRgb();
    // Laying black over a colour just scales its channels: white becomes about 0.6 grey in the
    // dark palette. The result is opaque and at full dim strength, not scaled by t.
    return QColor::fromRgbF(float(p.redF() * (1 - a)), float(p.greenF() * (1 - a)), float(p.blueF() * (1 - a)), 1.0f);
}

} // namespace sq::ReaderOverviewGeometry
