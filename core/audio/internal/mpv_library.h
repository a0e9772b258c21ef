#pragma once

// libmpv, loaded at run time: first from LIBMPV_LIBRARY_PATH, then by the platform's names.
// Only the client functions the player uses are resolved; a library missing any of them
// counts as missing.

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

    // The library when it loaded, else null with the reason in `why` (the first load is
    // kept for the process).
    static const Library* load(QString* why = nullptr);
    // Whether load() succeeded, without loading.
    static bool isLoaded();
    static bool wasTried();
    // Tests of a missing library: the names tried instead, before the first load.
    static void setNamesForTesting(const QStringList& names);
};

} // namespace sq::mpv
