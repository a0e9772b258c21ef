#pragma once

// Stand-ins for the support and notices services that start-up, the splash screen and the
// settings call: crash reports, what's-new, account sync and word reports. The support work
// replaces this file (the support chat's entry points are features/support/app_support.h).

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

class AppCrashReports
{
public:
    AppCrashReports() = delete;
    // Creates the crash reporter once and installs its hooks; nothing in test mode.
    static void install();
    static bool isInstalled();
};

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

// A reader's report that a printed word was coloured wrongly.
struct WordReport
{
    QString id;
    int page = 0;
    int surah = 0;
    int ayah = 0;
    int word = 0;
    QString choice; // "missing", "extra" or "wrongWord"
    std::optional<int> contour;
    qint64 dataVersion = 0; // the word asset's
    QString appVersion;     // "<version>+<build>", or "unknown"
    QString platform;
    QDateTime time;
};

class WordReports
{
public:
    static WordReports& shared();
    // Sends the queued word reports; a call during a running flush joins it.
    QFuture<void> flush();
    // Queues the report (kept in memory here; nothing is sent).
    QFuture<void> submit(const WordReport& report);
    const QList<WordReport>& queued() const { return m_queued; }
    void clearForTesting() { m_queued.clear(); }
    // 16 lower-case letters and digits.
    static QString randomId();

private:
    QList<WordReport> m_queued;
};

} // namespace sq
