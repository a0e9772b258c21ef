#pragma once

namespace sq {

// The orientation request counter: the mushaf reader allows every orientation while it is
// open. Starts at 0 and never goes negative. The desktop build asks the platform for nothing.
class AppOrientation
{
public:
    static void allowAll();
    static void restoreDefault();
    static int requests();

    // Back to 0, for tests.
    static void resetForTesting();
};

} // namespace sq
