/*
 * Finds out whether files can be opened yet by writing a small probe file, and keeps a future
 * pending until they can. waitUntilReadable creates a shared Waiter and hands it to probeAgain,
 * which runs the probe, handles the answer in the application object's thread and either finishes
 * the promise or books another round on the clock. By default a round goes through readable, which
 * runs probe in a worker. Exceptions and failures other than a lock let start-up go on.
 */
#include "core/folders/app_files_gate.h"

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/platform/debug_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace sq {

namespace {

constexpr QStringView kTag = u"[AppFilesGate] ";

int writeProbeFile(const QString& probeFile)
{
    // Cleared first: a failed stdio call need not set errno, and a stale value would then be
    // reported as the cause.
    errno = 0;
#if defined(Q_OS_WIN)
    std::FILE* file = _wfopen(reinterpret_cast<const wchar_t*>(probeFile.utf16()), L"wb");
#else
    std::FILE* file = std::fopen(QFile::encodeName(probeFile).constData(), "wb");
#endif
    if (!file)
        return errno ? errno : -1;
    // fputs may only fill the stdio buffer; the flush hands the byte to the system, so a refusal
    // shows up here.
    const bool written = std::fputs("1", file) >= 0 && std::fflush(file) == 0;
    // Taken before fclose, which may change errno. -1 means a failure without a code, which
    // isLocked does not count as a lock.
    const int code = written ? 0 : (errno ? errno : -1);
    std::fclose(file);
    return code;
}

bool isLocked(int code)
{
    return code == 1 || code == 13; // EPERM, EACCES
}

// State of one wait. The pending handler or timer callback keeps it alive between rounds; the
// clock is a plain pointer and must outlive the wait.
struct Waiter
{
    std::function<QFuture<bool>()> probe;
    Clock* clock;
    QPromise<void> promise;
    bool loggedWaiting = false;
};

void probeAgain(const std::shared_ptr<Waiter>& waiter)
{
    QFuture<bool> result;
    try {
        result = waiter->probe();
    } catch (...) {
        // An unexpected failure counts as readable: start-up must not hang on the gate.
        result = QtFuture::makeReadyFuture(true);
    }
    // Taking the future instead of its value lets a failed probe reach this handler too; readable
    // then stays true and the gate opens.
    result.then(QCoreApplication::instance(), [waiter](QFuture<bool> done) {
        bool readable = true;
        try {
            readable = done.result();
        } catch (...) {
        }
        if (readable) {
            if (waiter->loggedWaiting)
                debugLog(kTag, QStringLiteral("files readable: starting"));
            waiter->promise.finish();
            return;
        }
        if (!waiter->loggedWaiting) {
            waiter->loggedWaiting = true;
            debugLog(kTag, QStringLiteral("files locked until the first unlock: waiting"));
        }
        waiter->clock->singleShot(AppFilesGate::kProbeRetryMs, QCoreApplication::instance(),
                                  [waiter] { probeAgain(waiter); });
    });
}

} // namespace

bool AppFilesGate::probe(const QString& directory, bool isIOS, const ProbeWrite& write)
{
    if (!isIOS)
        return true;
    const QString folder = directory.isEmpty() ? AppFolders::appSupport() : directory;
    const QString probeFile = QDir(folder).filePath(QStringLiteral(".files_readable"));
    // The conditional yields a temporary function object, which this reference keeps alive to the
    // end of the method.
    const ProbeWrite& doWrite = write ? write : ProbeWrite(writeProbeFile);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (!QDir().mkpath(folder))
            return true;
        const int code = doWrite(probeFile);
        if (code == 0)
            return true;
        if (!isLocked(code))
            return true;
        // The second attempt starts without an older probe file that might itself refuse the
        // write. Codes 13, 0 give true after two writes; 13, 13 give false.
        if (attempt == 1)
            QFile::remove(probeFile);
    }
    return false;
}

QFuture<bool> AppFilesGate::readable(const QString& directory, bool isIOS, ProbeWrite write)
{
    return runInWorker(QStringLiteral("files gate"), [directory, isIOS, write = std::move(write)] {
        try {
            return probe(directory, isIOS, write);
        } catch (...) {
            return true;
        }
    });
}

QFuture<void> AppFilesGate::waitUntilReadable(std::function<QFuture<bool>()> probe, Clock& clock)
{
    auto waiter = std::make_shared<Waiter>();
    waiter->probe = probe ? std::move(probe) : [] { return readable(); };
    waiter->clock = &clock;
    QFuture<void> future = waiter->promise.future();
    waiter->promise.start();
    probeAgain(waiter);
    return future;
}

} // namespace sq
