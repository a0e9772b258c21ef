#pragma once

// Stand-in for the page-patch boot of the page-art pipeline: what start-up calls of it. The
// page-patch work replaces this file.

#include "core/async/clock.h"

#include <QtCore/QFuture>

namespace sq {

class PagePatchBoot
{
public:
    PagePatchBoot() = delete;

    // Makes the patch staged at an earlier launch the one in use; never fails. (No patches yet.)
    static QFuture<void> activateAtLaunch();
    // After the delay, looks for a newer patch to stage for the next launch; never fails.
    static QFuture<void> checkLater(qint64 delayMs, Clock& clock = Clock::system());
};

} // namespace sq
