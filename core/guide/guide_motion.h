#pragma once

#include "core/guide/guide_step.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <optional>

namespace sq {

// The tour's easings: ease-out (0, 0, 0.58, 1), ease-in-out cubic (0.645, 0.045, 0.355, 1) and
// ease-out cubic (0.215, 0.61, 0.355, 1); exactly 0 and 1 at the ends.
double guideEaseOut(double t);
double guideEaseInOutCubic(double t);
double guideEaseOutCubic(double t);

// One animation clock of the overlay, as a value of the Clock's time: it runs from where it
// stands towards 0 or 1 over its duration scaled by the distance, or repeats 0 -> 1 forever.
class GuideTimeline
{
public:
    explicit GuideTimeline(int durationMs = 0)
        : m_duration(durationMs)
    {
    }

    double value(qint64 nowMs) const;
    // Starts towards `target`; answers the milliseconds until it arrives.
    qint64 animateTo(double target, qint64 nowMs);
    qint64 forwardFrom0(qint64 nowMs)
    {
        set(0, nowMs);
        return animateTo(1, nowMs);
    }
    void set(double value, qint64 nowMs);
    void repeat(qint64 nowMs);
    void setDuration(int ms) { m_duration = ms; }
    int duration() const { return m_duration; }
    bool isRunning(qint64 nowMs) const;
    // Stopped at 1.
    bool isCompleted(qint64 nowMs) const { return !isRunning(nowMs) && value(nowMs) >= 1.0; }

private:
    int m_duration;
    double m_from = 0;
    double m_to = 0;
    qint64 m_start = 0;
    qint64 m_length = 0;
    bool m_repeating = false;
};

// The spotlight rectangle of a step's target: grown by `spread`, a circle's square around
// the same centre, then kept 4 inside the window.
QRectF guideSpotlightRect(const QRectF& target, double spread, GuideShape shape, QSizeF window);
// One frame of following a target: 30 % of the way, snapping once within half a pixel.
QRectF guideTrackStep(const QRectF& tracked, const QRectF& target);
// The spotlight of a frame from the morph's eased progress t.
std::optional<QRectF> guideSpotlightOf(const std::optional<QRectF>& current, const std::optional<QRectF>& from,
                                       double t);
// Half the shorter side; a rectangle's at most 26.
double guideSpotlightRadius(const QRectF& spotlight, GuideShape shape);
// Every edge rounded to the nearest multiple of 4 (halves away from zero).
QRectF guideRoundTo4(const QRectF& rect);

// One frame of a gesture hint; negative members are not shown.
struct GuidePose
{
    QPointF point;
    std::optional<QPointF> second;
    double press = -1;
    double wave = -1;
    double wave2 = -1;
    double ring = -1;
    double visible = -1;
    double sweep = -1;
};

// The hint at x (0..1) of its cycle for the gesture in the spotlight; none for `none`.
std::optional<GuidePose> guidePoseOf(GuideGesture gesture, const QRectF& spotlight, QPointF hintAt, QPointF hintTo,
                                     double x);

// The card's width in a window of the given width: min(W - 32, 420), not below 0.
double guideCardWidth(double windowWidth);
// The card's top-left corner: centred without a target, else below it, above it when it
// does not fit, and pinned to the bottom when neither fits.
QPointF guideCardPlacement(QSizeF window, QSizeF card, const std::optional<QRectF>& target, double topInset,
                           double bottomInset);

} // namespace sq
