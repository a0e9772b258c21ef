#pragma once

#include <functional>

namespace sq {

// Haptic feedback. The desktop has no actuator to drive, so the portable layer plays nothing;
// a test (or a platform that has one) installs a sink that receives each feedback.
enum class HapticKind { SelectionClick, LightImpact, MediumImpact };

class Haptics
{
public:
    using Sink = std::function<void(HapticKind)>;

    Haptics() = delete;

    // The light click of a picker or slider moving onto another value.
    static void selectionClick();
    // A light and a firmer tap, for a press that did something.
    static void lightImpact();
    static void mediumImpact();

    // Receives every feedback from now on; an empty sink restores the silent default.
    static void setSink(Sink sink);
};

} // namespace sq
