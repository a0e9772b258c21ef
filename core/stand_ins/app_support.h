#pragma once

// Stand-ins for the support and notices services that start-up, the splash screen and the
// settings call: what's-new and account sync. The support work
// replaces this file (the support chat's entry points are features/support/app_support.h).

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <optional>

namespace sq {

class AppWhatsNew
{
public:
    AppWhatsNew() = delete;
    // Records whether onboarding is done at this launch.
    static void noteLaunch(bool onboardingDone);
    static std::optional<bool> notedLaunch();
    // Shows the archive of what's-new notes: counted only; the caller shows a placeholder
    // page for it.
    static void showArchive();
    static int archiveCount();
};

// Builds the account-sync adapters; no synchronisation follows.
QFuture<void> startAccountSync();

} // namespace sq
