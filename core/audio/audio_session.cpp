/*
 * Both session requests do nothing and answer through doneFuture(), so callers can wait on them as
 * on a real session.
 */
#include "core/audio/audio_session.h"

#include "core/async/co_future.h"
#include "core/platform/platform_flags.h"

namespace sq {

static_assert(!kHasSystemMediaSession, "a platform with a media session needs its own AudioSession");

QFuture<void> DesktopAudioSession::configureForMusic()
{
    return doneFuture();
}

QFuture<void> DesktopAudioSession::setActive(bool)
{
    return doneFuture();
}

} // namespace sq
