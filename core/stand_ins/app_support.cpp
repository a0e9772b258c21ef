#include "core/stand_ins/app_support.h"

#include "core/platform/test_mode.h"

namespace sq {

namespace {
std::optional<bool> g_notedLaunch;
int g_archiveShows = 0;
} // namespace

void AppWhatsNew::showArchive()
{
    ++g_archiveShows;
}

int AppWhatsNew::archiveCount()
{
    return g_archiveShows;
}

void AppWhatsNew::noteLaunch(bool onboardingDone)
{
    g_notedLaunch = onboardingDone;
}

std::optional<bool> AppWhatsNew::notedLaunch()
{
    return g_notedLaunch;
}

QFuture<void> startAccountSync()
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
