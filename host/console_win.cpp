/*
 * Attaches a GUI process to its parent's console, or under a debugger allocates one and points
 * stdout and stderr at it.
 */
#include "host/console_win.h"

#include <windows.h>

#include <cstdio>
#include <iostream>

namespace sq::host {

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
    std::ios::sync_with_stdio();
}

} // namespace sq::host
