/*
 * Gives start-up one future that is already finished and one that finishes after a delay on the
 * given clock.
 */
#include "core/stand_ins/page_patch_boot.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPromise>

#include <memory>

namespace sq {

QFuture<void> PagePatchBoot::activateAtLaunch()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> PagePatchBoot::checkLater(qint64 delayMs, Clock& clock)
{
    // QPromise cannot be copied, so the callback shares it; this also keeps it alive after the
    // function returns.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    clock.singleShot(delayMs, QCoreApplication::instance(), [promise] { promise->finish(); });
    return promise->future();
}

} // namespace sq
