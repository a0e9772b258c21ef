#pragma once

#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq {

// The file that records a completed onboarding beside the preference
// ("onboarding_complete.marker" in the application-support folder, holding "1"): the
// preference alone is enough at start, and the marker alone restores it. Both run off the UI
// thread (inline in test mode) and never fail.
class OnboardingMarker
{
public:
    static constexpr auto kFileName = "onboarding_complete.marker";
    OnboardingMarker() = delete;

    static QString filePath();
    // True when the marker file exists; false when it does not and on any failure.
    static QFuture<bool> exists();
    // Writes "1" to the marker file; a failure is logged and swallowed.
    static QFuture<void> write();
};

} // namespace sq
