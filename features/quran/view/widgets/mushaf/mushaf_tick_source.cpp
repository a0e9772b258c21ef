/*
 * Drives a tick callback from a QAbstractAnimation, passing on the animation's current time in
 * milliseconds until it is stopped.
 */
#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <QtCore/QAbstractAnimation>

namespace sq {

namespace {

class AnimationTicks final : public QAbstractAnimation, public MushafTickSource
{
public:
    // A duration of -1 is undefined to Qt, so the animation runs until stop().
    int duration() const override { return -1; }
    void start(std::function<void(qint64)> tick) override
    {
        m_tick = std::move(tick);
        // Starting a running animation does nothing; stopping first restarts the time at 0.
        QAbstractAnimation::stop();
        QAbstractAnimation::start();
    }
    void stop() override
    {
        QAbstractAnimation::stop();
        m_tick = nullptr;
    }
    bool isRunning() const override { return state() == QAbstractAnimation::Running; }

protected:
    void updateCurrentTime(int ms) override
    {
        if (m_tick)
            m_tick(ms);
    }

private:
    std::function<void(qint64)> m_tick;
};

} // namespace

std::unique_ptr<MushafTickSource> mushafAnimationTicks()
{
    return std::make_unique<AnimationTicks>();
}

} // namespace sq
