/*
 * Answers from the forced value when one is set, and otherwise queries the system on each call, so
 * a changed setting is noticed.
 */
#include "core/platform/reduced_motion.h"

#include <QtCore/qglobal.h>

#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace sq {

namespace {

// -1 asks the system, 0 and 1 are a forced answer.
std::atomic<int>& forced()
{
    static std::atomic<int> value{-1};
    return value;
}

bool systemAsksForLessMotion()
{
#ifdef Q_OS_WIN
    BOOL animate = TRUE;
    // The system reports whether animations are on, hence the inversion; a failed query falls
    // through to false.
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0))
        return animate == FALSE;
#endif
    return false;
}

} // namespace

bool ReducedMotion::enabled()
{
    const int value = forced().load();
    return value < 0 ? systemAsksForLessMotion() : value == 1;
}

void ReducedMotion::setOverride(std::optional<bool> reduced)
{
    forced().store(reduced ? (*reduced ? 1 : 0) : -1);
}

} // namespace sq
