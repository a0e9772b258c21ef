#pragma once

// Until the plan detail screen exists, a plan's card opens nothing: the tap is a log line and
// the list stays as it is.

#include "core/platform/debug_log.h"

#include <QtCore/QtGlobal>

namespace sq {

struct KhatmaDetailStandIn
{
    // False: no screen was opened.
    static bool open(qint64 planId)
    {
        debugLog(u"[KhatmaScreen] ", QStringLiteral("no detail screen for plan %1").arg(planId));
        return false;
    }
};

} // namespace sq
