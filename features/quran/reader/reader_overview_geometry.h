#pragma once

// The rules of the reader's overview, pure so that tables can test them: the scales of the
// stage and of its leaves at a progress t (0 reading, 1 zoomed out), the progress a visual
// scale stands for, the shifts that centre the shrunk stage between the bars and bring single
// pages to their binding, the animation's length and curve, what a pinch's end decides, the
// dim ground and where the overview is offered.

#include <QtCore/QEasingCurve>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>

#include <optional>

namespace sq::ReaderOverviewGeometry {

// The stage (the pager) shrinks by 0.26 t about its centre and each leaf in it by 0.05 t, so a
// leaf is drawn at 0.703 of its size at t = 1. The pagers' viewport fraction is the stage's
// scale at t = 1: the stage then shows one leaf of the reader's width with its neighbours
// beside it.
inline constexpr double kStageShrink = 0.26;
inline constexpr double kLeafShrink = 0.05;
inline constexpr double kViewportFraction = 1 - kStageShrink;
inline constexpr double kOpenScale = (1 - kStageShrink) * (1 - kLeafShrink);
inline constexpr int kTurnMs = 300;

double stageScale(double t);
double leafScale(double t);
// The size a leaf is drawn at: stageScale(t) × leafScale(t).
double visualScale(double t);
// The t whose visual scale is v: 0 at 1 and above, 1 at 0.703 and below, else found by 24
// halvings of [0, 1] (the lower half kept while the product at the midpoint is at most v),
// answering the midpoint of the last interval.
double overviewAtScale(double v);

// The overview is offered in the two pagers, not in the continuous scroll, and in a window
// wider than tall only on a tablet.
bool available(bool continuous, QSizeF window);

struct ShiftInputs
{
    // The reader's laid-out size; none before its first layout.
    std::optional<QSizeF> size;
    // The current page's paper rectangle in its leaf; none before the leaf reported it.
    std::optional<QRectF> paper;
    bool oddPage = true;
    bool spread = false;
    double safeTop = 0;
    double safeBottom = 0;
    // The top bars' estimated height and what covers the bottom (the shell's inset and the
    // measured bottom bar, else the bottom chrome's reserve).
    double topChrome = 0;
    double bottomChrome = 0;
};

struct Shift
{
    // Toward the binding of a single page at t = 1, in the stage's logical pixels.
    double side = 0;
    // The stage's vertical move at t = 1.
    double lift = 0;
    bool operator==(const Shift&) const = default;
};

// Both 0 without a size or a paper rectangle. The side shift brings the paper's binding edge
// (its left for an odd page, its right for an even one) to the leaf's edge once the leaf has
// shrunk (0 in a spread); the lift moves the middle of the shrunk safe area to the middle of
// the band between the bars.
Shift shift(const ShiftInputs& in);

// A leaf's horizontal move at t, in the stage's coordinates, so that after the stage's scale
// it is the side shift × t: odd (right-hand) pages move left, even ones right.
double leafShiftX(double t, double side, bool oddPage);

// An animation over the distance d of t: round(260 d + 140) ms (400 ms for a whole open or
// close), ease-in-out cubic above 0.95, else ease-out cubic.
int moveDurationMs(double distance);
QEasingCurve::Type moveCurve(double distance);

// Where a pinch that drove the overview leaves it: one begun in the overview (t0 at least
// 0.5) stays open only beyond t 0.7 without an outward flick (velocity below 0.6); one begun
// while reading opens beyond t 0.3 or with a quick inward pinch (velocity below -0.6).
bool pinchEndsOpen(double startT, double t, double velocity);

// The ground behind the cards: black at 40 % over a dark palette, 7 % over a light one; and
// that colour laid over the paper (what the screen publishes beside t).
QColor dimColour(bool dark);
QColor groundOver(const QColor& paper, bool dark);

} // namespace sq::ReaderOverviewGeometry
