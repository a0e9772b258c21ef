#pragma once

// The stand-in for account sync that start-up calls. The support work replaces this file
// (the support chat's entry points are features/support/app_support.h, the release notes'
// features/support/app_whats_new.h).

#include <QtCore/QFuture>

namespace sq {

// Builds the account-sync adapters; no synchronisation follows.
QFuture<void> startAccountSync();

} // namespace sq
