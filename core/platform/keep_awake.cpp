/*
 * Sends a switch to the installed port, or to the platform when the port is empty, then remembers
 * it.
 */
#include "core/platform/keep_awake.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace sq {

namespace {

bool g_awake = false;

KeepAwake::Port& installed()
{
    static KeepAwake::Port port;
    return port;
}

void platformSet(bool awake)
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS makes the request last until the next call instead of resetting the idle timer
    // once.
    const EXECUTION_STATE state = awake ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS;
    if (SetThreadExecutionState(state) == 0)
        throw KeepAwakeError(QStringLiteral("SetThreadExecutionState failed (error %1)").arg(GetLastError()));
#else
    // No display power management to hold off here: the switch only remembers.
    (void)awake;
#endif
}

} // namespace

void KeepAwake::set(bool awake)
{
    if (installed())
        installed()(awake);
    else
        platformSet(awake);
    // Reached only when the switch did not throw, so a refusal keeps the earlier value.
    g_awake = awake;
}

bool KeepAwake::isAwake()
{
    return g_awake;
}

void KeepAwake::installForTesting(Port port)
{
    installed() = std::move(port);
    g_awake = false;
}

} // namespace sq
