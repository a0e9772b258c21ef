#pragma once

#include "core/platform/error.h"

#include <functional>

namespace sq {

// A refusal of the platform to keep the display on (or to let it sleep again).
SQ_DECLARE_ERROR(KeepAwakeError);

// The platform's keep-display-awake switch. On Windows it asks the system to keep the display
// on for the calling thread (SetThreadExecutionState with ES_CONTINUOUS | ES_DISPLAY_REQUIRED,
// and ES_CONTINUOUS alone to release it), so it is called from the UI thread, which lives as
// long as the application; elsewhere there is nothing to switch. Tests install a port of
// their own in place of the platform.
class KeepAwake
{
public:
    // Receives every switch; throws to report a failure.
    using Port = std::function<void(bool awake)>;

    KeepAwake() = delete;

    // Throws KeepAwakeError when the platform refuses.
    static void set(bool awake);
    // What the last successful switch asked for.
    static bool isAwake();

    // Every switch goes to `port` from now on; an empty port restores the platform's.
    static void installForTesting(Port port);
};

} // namespace sq
