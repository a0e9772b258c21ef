#pragma once

// Until the scope picker exists, the create form's scope stays on the whole Quran and pressing
// its field opens nothing.

#include "core/platform/debug_log.h"

namespace sq {

struct KhatmaScopePickerStandIn
{
    // False: no picker was opened; the scope is unchanged.
    static bool open()
    {
        debugLog(u"[CreateKhatma] ", QStringLiteral("no scope picker"));
        return false;
    }
};

} // namespace sq
