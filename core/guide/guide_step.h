#pragma once

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The hint a step shows, in this order; "GuideGesture." + name in diagnostics.
enum class GuideGesture {
    None,
    Tap,
    DoubleTap,
    LongPress,
    SwipeForward,
    SwipeSideways,
    DragUp,
    Pinch,
    HoldDrag,
    Click,
    RightClick,
};

// The spotlight's shape: a rounded rectangle or a circle.
enum class GuideShape { Rect, Circle };

QString guideGestureText(GuideGesture gesture);
QString guideShapeText(GuideShape shape);

// True for the gestures that reach the application through the hole by default.
bool guideGestureIsLiveByDefault(GuideGesture gesture);
// The hint drawn with a mouse pointer beside the fingertip.
bool guideGestureUsesMouse(GuideGesture gesture);
// One hint cycle: 3400 ms for holdDrag, 3600 ms for pinch, 2200 ms otherwise.
int guideHintCycleMs(GuideGesture gesture);

// A glyph of the icon font: a code point in its solid or regular face.
struct GuideGlyph
{
    int codePoint = 0;
    bool regular = false;
    friend bool operator==(const GuideGlyph&, const GuideGlyph&) = default;
};

// One step of a tour. Alignments run -1..1 (left/top to right/bottom), never mirrored.
struct GuideStep
{
    QString target; // empty: no spotlight, a centred card
    QString title;
    QString body;
    GuideGlyph icon;
    GuideGesture gesture = GuideGesture::None;
    GuideShape shape = GuideShape::Rect;
    double spread = 8;
    QString before;
    QString after;
    QPointF hintAt{0, 0};
    QPointF hintTo{-0.8, 0.8};
    std::optional<bool> live;
    QString stateKey;

    bool hasTarget() const { return !target.isEmpty(); }
    // `live` when set, else the gesture's default.
    bool isLive() const { return live.value_or(guideGestureIsLiveByDefault(gesture)); }
    friend bool operator==(const GuideStep&, const GuideStep&) = default;
};

struct GuideTour
{
    QString id;
    int version = 1;
    QList<GuideStep> steps;
};

} // namespace sq
