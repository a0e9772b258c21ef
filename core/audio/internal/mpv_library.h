#pragma once

// libmpv, loaded at run time: first from LIBMPV_LIBRARY_PATH, then by the platform's names.
// Only the client functions the player uses are resolved; a library missing any of them
// counts as missing. Choosing the library is cheap (a file check per path); loading it maps
// its whole dependency tree (some 170 libraries, ~35 MB), so it waits for the first player.

#include <mpv/client.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::mpv {

struct Library
{
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_set_property_string) setPropertyString = nullptr;
    decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&::mpv_command_async) commandAsync = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    decltype(&::mpv_free) free = nullptr;
    decltype(&::mpv_get_property) getProperty = nullptr;
    decltype(&::mpv_request_log_messages) requestLogMessages = nullptr;

    // Decides, without loading anything, which names load() will try: the candidates in
    // order, a path that does not exist passed over, a bare name left to the loader. False,
    // with the reason in `why`, when none is left. Kept for the process, like the load.
    static bool choose(QString* why = nullptr);
    static bool wasChosen();
    // The library when it loaded, else null with the reason in `why` (the first load is
    // kept for the process). Chooses first if nothing was chosen; safe on any thread.
    static const Library* load(QString* why = nullptr);
    // Whether load() succeeded, without loading.
    static bool isLoaded();
    static bool wasTried();
    // Whether the first load ran on a thread other than the application's.
    static bool wasLoadedInWorker();
    // Tests of a missing library: the names tried instead, before the first load.
    static void setNamesForTesting(const QStringList& names);
};

} // namespace sq::mpv
