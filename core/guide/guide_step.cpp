/*
 * Maps gestures and shapes to diagnostic text, and gestures to the settings of their hint. The
 * functions keep no state and depend only on their argument. GuideStep::isLive() falls back on
 * guideGestureIsLiveByDefault() when a step sets no `live` of its own.
 */
#include "core/guide/guide_step.h"

namespace sq {

QString guideGestureText(GuideGesture gesture)
{
    static const char* const names[] = {"none",          "tap",    "doubleTap", "longPress", "swipeForward", "swipeSideways",
                                        "dragUp",        "pinch",  "holdDrag",  "click",     "rightClick"};
    // The enumerator's value is the index, so the names must keep GuideGesture's order: LongPress
    // is 3 and gives "GuideGesture.longPress".
    return QStringLiteral("GuideGesture.") + QLatin1String(names[int(gesture)]);
}

QString guideShapeText(GuideShape shape)
{
    return shape == GuideShape::Circle ? QStringLiteral("GuideShape.circle") : QStringLiteral("GuideShape.rect");
}

bool guideGestureIsLiveByDefault(GuideGesture gesture)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new gesture.
    switch (gesture) {
    case GuideGesture::DoubleTap:
    case GuideGesture::LongPress:
    case GuideGesture::SwipeForward:
    case GuideGesture::SwipeSideways:
    case GuideGesture::DragUp:
    case GuideGesture::Pinch:
    case GuideGesture::HoldDrag:
        return true;
    case GuideGesture::None:
    case GuideGesture::Tap:
    case GuideGesture::Click:
    case GuideGesture::RightClick:
        return false;
    }
    return false;
}

bool guideGestureUsesMouse(GuideGesture gesture)
{
    return gesture == GuideGesture::Click || gesture == GuideGesture::RightClick || gesture == GuideGesture::HoldDrag;
}

int guideHintCycleMs(GuideGesture gesture)
{
    if (gesture == GuideGesture::HoldDrag)
        return 3400;
    if (gesture == GuideGesture::Pinch)
        return 3600;
    return 2200;
}

} // namespace sq
