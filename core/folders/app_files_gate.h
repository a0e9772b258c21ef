#pragma once

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

namespace sq {

// Holds start-up until the application's files can be read. Only a probe made for a platform
// that locks files until the first unlock (isIOS) can say "not readable"; on the desktop the
// gate opens at once. Log lines start "[AppFilesGate] ".
class AppFilesGate
{
public:
    // Writes "1" to the probe file; 0 on success, else the operating system's error code.
    using ProbeWrite = std::function<int(const QString& probeFile)>;

    // True when files are readable. With isIOS, up to two attempts create directory (default:
    // the application-support folder) and write ".files_readable" in it; error codes 1 and 13
    // count as locked (the probe file is deleted after the first), two locked attempts give
    // false, and any other failure counts as readable. Runs in a worker.
    static QFuture<bool> readable(const QString& directory = {}, bool isIOS = false,
                                  ProbeWrite write = {});

    // The same rule, on the calling thread.
    static bool probe(const QString& directory, bool isIOS, const ProbeWrite& write = {});

    // Completes once a probe says readable, probing again one second after each failure.
    static QFuture<void> waitUntilReadable(std::function<QFuture<bool>()> probe = {},
                                           Clock& clock = Clock::system());

    static constexpr int kProbeRetryMs = 1000;
};

} // namespace sq
