#pragma once

// Stand-in for the onboarding marker of the shell: the splash screen asks it whether
// onboarding was completed before. The onboarding work replaces this file.

#include <QtCore/QFuture>

namespace sq {

class OnboardingMarker
{
public:
    static constexpr auto kFileName = "onboarding_complete.marker";
    OnboardingMarker() = delete;
    // True when the marker file exists in the application-support folder; false when it does
    // not and on any failure.
    static QFuture<bool> exists();
};

} // namespace sq
