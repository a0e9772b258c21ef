#pragma once

// What a double tap on a page does, chosen by the leaf and shared with the screen, whose
// auto-scroll handler the toggle runs.

namespace sq {

enum class MushafDoubleTapAction { returnToFit, toggleAutoScroll, none };

// A zoomed page (above 1.01) returns to fit; else the auto-scroll toggles when the screen
// offers its handler; else nothing.
constexpr MushafDoubleTapAction mushafDoubleTapAction(double zoomScale, bool autoScrollOffered)
{
    if (zoomScale > 1.01)
        return MushafDoubleTapAction::returnToFit;
    return autoScrollOffered ? MushafDoubleTapAction::toggleAutoScroll : MushafDoubleTapAction::none;
}

} // namespace sq
