#pragma once

#include <QtCore/QSize>

class QQmlApplicationEngine;

namespace sq {

// Test-mode only: when SQ_SCREENSHOT names a PNG file, the first window is saved there once it
// has drawn its first frame and SQ_SCREENSHOT_DELAY_MS (default 800) has passed, and the process
// exits. SQ_SCREENSHOT_SIZE ("1280x800") resizes the window first. Outside test mode the
// variables are ignored, since the program takes no options.
class ScreenshotOnFirstFrames
{
public:
    static void installFromEnvironment(QQmlApplicationEngine* engine);
    // SQ_SCREENSHOT_SIZE in test mode, else an invalid size.
    static QSize sizeFromEnvironment();
};

} // namespace sq
