/*
 * Makes a started libmpv handle: load the library, create, set the options, initialize. The
 * options come before initialize because libmpv reads its config and loads scripts while starting.
 * A refused locked option or a failed start destroys the handle and gives the reason in failure,
 * while a refused comfort option only adds a note. The caller owns a returned handle and ends it
 * with terminateDestroy.
 */
#include "core/audio/internal/mpv_handle.h"

#include "core/audio/internal/mpv_library.h"

#include <QtCore/QByteArray>

#include <utility>
#include <vector>

namespace sq::mpv {

MadeHandle makeLockedHandle(const AudioBufferingSettings& b)
{
    MadeHandle made;
    made.library = Library::load(&made.failure);
    if (!made.library)
        return made;
    const Library* lib = made.library;
    mpv_handle* handle = lib->create();
    if (!handle) {
        made.failure = QStringLiteral("libmpv could not make a player");
        // library is already set here while handle is null, so callers must test handle to know
        // whether they got a player.
        return made;
    }

    // The null output lets playback run without a sound device.
    const bool nullOutput = qEnvironmentVariable("SQ_AUDIO_OUTPUT") == QLatin1String("null");
    // AudioTime counts microseconds and these options take seconds: the default minBuffer of 120 s
    // is 120000000, which becomes "120".
    auto seconds = [](AudioTime t) { return QByteArray::number(static_cast<double>(t.count()) / 1e6); };
    // Every one of these must take: together they keep the player to playing audio.
    const std::vector<std::pair<const char*, QByteArray>> locked = {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-ipc-server", ""},
        {"video", "no"},
        {"vo", "null"},
        {"osc", "no"},
        {"terminal", "no"},
        {"load-unsafe-playlists", "no"},
        {"access-references", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"pause", "yes"},
        {"ao", nullOutput ? QByteArray("null") : QByteArray()},
    };
    // Comfort settings; an mpv without one of them still plays.
    const std::vector<std::pair<const char*, QByteArray>> optional = {
        {"audio-fallback-to-null", "yes"},
        {"audio-display", "no"},
        {"audio-file-auto", "no"},
        {"sub-auto", "no"},
        {"cover-art-auto", "no"},
        {"load-auto-profiles", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"input-media-keys", "no"},
        {"demuxer-readahead-secs", seconds(b.minBuffer)},
        {"cache-secs", seconds(b.maxBuffer)},
        {"cache-pause-wait", seconds(b.resumeAfterStall)},
        {"cache-pause-initial", "yes"},
        {"demuxer-max-bytes", b.preferTimeOverSize ? QByteArray("512MiB") : QByteArray("64MiB")},
        {"demuxer-max-back-bytes", b.preferTimeOverSize ? QByteArray("128MiB") : QByteArray("32MiB")},
    };
    for (const auto& [name, value] : locked) {
        if (lib->setOptionString(handle, name, value.constData()) < 0) {
            // made.handle is still null, so the caller could not free this handle; it has to be
            // destroyed here.
            lib->terminateDestroy(handle);
            made.failure = QStringLiteral("libmpv refused the option ") + QString::fromLatin1(name);
            return made;
        }
    }
    // These run after the locked options, so notes are gathered only for a handle that is already
    // locked down.
    for (const auto& [name, value] : optional) {
        if (lib->setOptionString(handle, name, value.constData()) < 0)
            made.notes << QStringLiteral("option not taken: ") + QString::fromLatin1(name);
    }
    if (lib->initialize(handle) < 0) {
        lib->terminateDestroy(handle);
        made.failure = QStringLiteral("libmpv did not start");
        return made;
    }
    made.failure.clear();
    // Set only once the player has started, so a caller does not see a half-made handle.
    made.handle = handle;
    return made;
}

} // namespace sq::mpv
