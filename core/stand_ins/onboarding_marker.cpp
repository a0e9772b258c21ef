/*
 * Looks for the marker file through runInWorker and hands the answer back as a future.
 */
#include "core/stand_ins/onboarding_marker.h"

#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace sq {

QFuture<bool> OnboardingMarker::exists()
{
    return runInWorker(
        QStringLiteral("onboarding marker"),
        [] {
            // Catching everything here turns a failure to resolve the folder into false; otherwise
            // the future would carry the exception to the caller.
            try {
                return QFileInfo::exists(QDir(AppFolders::appSupport()).filePath(QLatin1String(kFileName)));
            } catch (...) {
                return false;
            }
        },
        WorkerPlacement::InlineInTestMode);
}

} // namespace sq
