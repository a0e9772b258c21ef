#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"

#ifdef Q_OS_WIN
#include <QtCore/QTimer>
#include <windows.h>
#endif

namespace sq {

MushafMemoryPressure* MushafMemoryPressure::instance()
{
    static MushafMemoryPressure* monitor = new MushafMemoryPressure;
    return monitor;
}

MushafMemoryPressure::MushafMemoryPressure()
{
#ifdef Q_OS_WIN
    // The low-memory notification is a state, not an event: poll it and raise the notice
    // when it turns on.
    HANDLE low = CreateMemoryResourceNotification(LowMemoryResourceNotification);
    if (!low)
        return;
    auto* timer = new QTimer(this);
    timer->setInterval(2000);
    auto wasLow = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, this, [this, low, wasLow] {
        BOOL isLow = FALSE;
        if (!QueryMemoryResourceNotification(low, &isLow))
            return;
        if (isLow && !*wasLow)
            emit memoryPressure();
        *wasLow = isLow;
    });
    timer->start();
#endif
}

} // namespace sq
