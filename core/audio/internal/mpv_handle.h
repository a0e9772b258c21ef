#pragma once

// A libmpv player handle locked down to playing audio (no config files, scripts, key
// bindings, IPC, video or ytdl), made on any thread: the first one in a worker, since it
// loads the library. Events, observed properties and the wakeup are the player's to set up.

#include "core/audio/audio_player.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

struct mpv_handle;

namespace sq::mpv {

struct Library;

struct MadeHandle
{
    const Library* library = nullptr;
    mpv_handle* handle = nullptr;
    // Why there is no handle, and the comfort options not taken, for the log.
    QString failure;
    QStringList notes;
};

// Loads libmpv if it is not yet, then makes and starts a handle. LC_NUMERIC must already be
// "C" (libmpv refuses to start otherwise); a caller on the UI thread sets it.
MadeHandle makeLockedHandle(const AudioBufferingSettings& b);

} // namespace sq::mpv
