#pragma once

#include <optional>

namespace sq {

// Whether the user asked the system for fewer animations. Windows answers through its
// client-area animation setting; other desktops have no such switch here, so motion stays on.
// Tests and test screens force an answer with an override.
class ReducedMotion
{
public:
    ReducedMotion() = delete;

    // True when animations should be cut to their end state (or a plain fade).
    static bool enabled();

    // Forces the answer from now on; an empty override asks the system again.
    static void setOverride(std::optional<bool> reduced);
};

} // namespace sq
