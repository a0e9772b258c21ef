#pragma once

#include <QtCore/QByteArrayView>
#include <QtCore/qsystemdetection.h>

namespace sq {

// The host operating system is Windows.
#if defined(Q_OS_WIN)
inline constexpr bool kIsWindows = true;
#else
inline constexpr bool kIsWindows = false;
#endif

// Facilities the desktop build does not have: the operations they guard complete without
// effect.
inline constexpr bool kHasHomeScreenWidgets = false;
inline constexpr bool kHasLocalNotifications = false;
inline constexpr bool kHasSystemMediaSession = false;
inline constexpr bool kHasSystemUiOverlays = false;
inline constexpr bool kIsIOS26OrHigher = false;
inline constexpr bool kIsMacOS26OrHigher = false;
// The on-device recitation recognition engine a recitation sitting listens through.
inline constexpr bool kHasRecitationEngine = false;

// True only in test mode when the environment variable "SWEEP_PHONE" equals "1": the
// interface then lays itself out as on a phone. Read once and cached.
bool testAsPhone();

// The interface lays itself out for the desktop; the negation of testAsPhone().
bool kIsDesktop();

// The rule behind testAsPhone(), for tests.
constexpr bool testAsPhoneRule(bool testMode, QByteArrayView sweepPhone)
{
    return testMode && sweepPhone == QByteArrayView("1");
}

} // namespace sq
