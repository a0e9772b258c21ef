#pragma once

// The program's crash reporter: made once at start-up on the "support" folder, with the
// installation id the support chat shares, the device's description and the installed version,
// and fed by the error hooks. Nothing in test mode. UI thread.

#include <QtCore/QUrl>

class QQmlEngine;

namespace sq {

class CrashReporter;

class AppCrashReports
{
public:
    AppCrashReports() = delete;

    // The reporter sending to `syncOrigin` + "/sync", and its hooks; once. Nothing in test mode.
    static void install(const QUrl& syncOrigin);
    static bool isInstalled();
    static CrashReporter* reporter();
    // The view errors of the image's engine are recorded too (also when it comes first).
    static void watchEngine(QQmlEngine* engine);

    // A development check of the whole path, SQ_CRASH_PROBE=qml: honoured only while the sync
    // host is this machine, so no build sends a made-up crash to the maker.
    static bool probeRequested(const QUrl& syncOrigin);
    // One view error raised in the watched engine.
    static void raiseProbe();
};

} // namespace sq
