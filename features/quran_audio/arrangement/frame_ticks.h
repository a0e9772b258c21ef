#pragma once

// Frames for the reciters grid's drag: once started, a callback after each frame's
// animations, until stopped. The window's version asks its window for the next frame while
// it runs, so the callbacks follow the frames actually drawn; time is read from a Clock, not
// from here. Tests call their own frames by hand.

#include <QtCore/QPointer>

#include <functional>
#include <memory>

class QQuickItem;

namespace sq {

class FrameTicks
{
public:
    virtual ~FrameTicks() = default;
    virtual void start(std::function<void()> frame) = 0;
    virtual void stop() = 0;
    virtual bool running() const = 0;
};

// The frames of the window the item is shown in (a 16 ms timer while it has none).
std::unique_ptr<FrameTicks> windowFrameTicks(QQuickItem* item);

} // namespace sq
