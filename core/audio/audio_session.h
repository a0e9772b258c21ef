#pragma once

// The platform's audio session: configured once for music, activated before playing and
// released after pausing and stopping. The desktop has none (kHasSystemMediaSession is
// false): DesktopAudioSession answers at once.

#include <QtCore/QFuture>

namespace sq {

class AudioSession
{
public:
    virtual ~AudioSession() = default;
    virtual QFuture<void> configureForMusic() = 0;
    virtual QFuture<void> setActive(bool active) = 0;
};

class DesktopAudioSession final : public AudioSession
{
public:
    QFuture<void> configureForMusic() override;
    QFuture<void> setActive(bool active) override;
};

} // namespace sq
