#pragma once

// The program's uncaught errors sent, scrubbed and grouped, to the crash address of the sync
// service. The hooks hand their errors to `record`, which counts repeats instead of storing
// them twice and keeps new reports in the queue file; a flush 10 s after `install` and 5 s
// after each new report sends them in batches of one installed version, within 50 a day.
// Nothing is shown to the user. UI thread (a record from the terminate hook runs where the
// program ends, at once, so its report is on disk before the program goes).

#include "core/async/co_future.h"
#include "core/async/shared_result.h"
#include "packages/app_support/crash_queue.h"

#include <QtCore/QFuture>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class Clock;
class HttpClient;

// The device fields of an upload.
struct CrashDevice
{
    std::optional<QString> os;
    std::optional<QString> model;
    std::optional<QString> locale;
};

class CrashReporter
{
public:
    static constexpr qint64 kDelayMs = 5000;
    static constexpr int kLaunchLimit = 10;
    static constexpr int kDailyLimit = 50;
    static constexpr int kBatch = 20;

    struct Config
    {
        // The sync service's base ("<origin>/sync"); the crashes go to base + "/v1/crashes".
        QUrl base;
        // The folder of "crash_queue.json".
        QString folder;
        std::function<std::optional<QString>()> installedVersion;
        std::function<QFuture<std::optional<QString>>()> installId;
        std::function<QFuture<CrashDevice>()> device;
        HttpClient* http = nullptr;
        Clock* clock = nullptr;
    };

    explicit CrashReporter(Config config);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // Schedules the first flush (twice the delay); later calls do nothing.
    void install();
    bool installed() const { return m_installed; }
    // True when a new report was queued; repeats are counted, errors met while recording are
    // dropped, and past ten new reports a launch nothing more is queued.
    bool record(const CaughtError& error, const QString& stack);
    // The reports the service accepted; 0 for a flush asked for while one runs.
    QFuture<int> flush();

    CrashQueue& queue();
    QUrl crashAddress() const;

private:
    void scheduleFlush(qint64 delayMs);
    CoFuture<int> flushSteps();

    Config m_config;
    std::unique_ptr<CrashQueue> m_queue;
    bool m_installed = false;
    bool m_recording = false;
    std::shared_ptr<SharedResult<int>> m_running;
    bool m_timerPending = false;
    QSet<QString> m_fingerprints;
    QSet<QString> m_signatures;
    int m_queuedThisLaunch = 0;
    std::unique_ptr<QObject> m_context; // the flush timer's
    CoLifetime m_life;
};

// The body of one upload: the install id, "quran", "windows", the version and build of the
// batch's installed version ("1.2.0+7"; no "+" or no number: build null), the device, and the
// reports without their "installed".
QByteArray crashUploadBody(const QString& installId, const QString& installedVersion, const CrashDevice& device,
                           const QList<CrashReport>& reports);

} // namespace sq
