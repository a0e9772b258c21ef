#pragma once

// Stand-in for the recitation-practice look: the root view attaches it on every build. The
// recitation-practice work replaces this file.

namespace sq {

class TasmeeSharingLook
{
public:
    TasmeeSharingLook() = delete;
    // Publishes the chrome colours to the recitation-practice engine where there is one; no
    // effect on the desktop.
    static void attach() {}
};

} // namespace sq
