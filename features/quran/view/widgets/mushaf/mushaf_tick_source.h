#pragma once

#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

namespace sq {

// A source of frame ticks: once started it calls back with the milliseconds since its
// start, once a frame, until stopped.
class MushafTickSource
{
public:
    virtual ~MushafTickSource() = default;
    virtual void start(std::function<void(qint64 elapsedMs)> tick) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
};

// Ticks from Qt's animation timer, which a shown Quick window paces by its frames.
std::unique_ptr<MushafTickSource> mushafAnimationTicks();

} // namespace sq
