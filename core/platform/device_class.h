#pragma once

namespace sq {

// What kind of machine this is. Page caches and worker pools size themselves by lowEnd;
// typedQuranWords chooses typed text over printed-word images. Both are false on the
// desktop.
struct DeviceClass
{
    static constexpr bool lowEnd() { return false; }
    static constexpr bool typedQuranWords() { return false; }
};

} // namespace sq
