#pragma once

namespace sq::host {

// A GUI program has no console of its own: attach to the one it was started from, so its
// output reaches that window; started from the desktop under a debugger, open a new one and
// send standard output and standard error there. Without either, nothing is made.
void attachConsole();

} // namespace sq::host
