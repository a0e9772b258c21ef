/*
 * Checks for and writes the onboarding marker file through worker jobs, turning failures into an
 * ordinary result so that callers need no error handling. Both operations work out the path on the
 * calling thread and hand the worker its own copy.
 */
#include "features/onboarding/onboarding_marker.h"

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"

#include <QtCore/QFileInfo>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString OnboardingMarker::filePath()
{
    return AppFolders::appSupport() + u'/' + QString::fromLatin1(kFileName);
}

QFuture<bool> OnboardingMarker::exists()
{
    const QString path = filePath();
    return runInWorker(u"onboarding marker"_s, [path] { return QFileInfo::exists(path); },
                       WorkerPlacement::InlineInTestMode)
        .onFailed([] { return false; });
}

// The future finishes normally even when nothing was written, so a caller cannot tell from it
// whether the marker exists. The job logs a failed file write itself; onFailed covers an exception
// from the job.
QFuture<void> OnboardingMarker::write()
{
    const QString path = filePath();
    return runInWorker(
               u"onboarding marker"_s,
               [path] {
                   QString error;
                   // Through a temporary file like every other file we keep: a crash never
                   // leaves a half-written marker.
                   if (!writeFileAtomically(path, "1", &error))
                       debugLog(u"onboarding: ", u"could not write the marker: "_s + error);
               },
               WorkerPlacement::InlineInTestMode)
        .onFailed([] { debugLog(u"onboarding: ", u"could not write the marker"_s); });
}

} // namespace sq
