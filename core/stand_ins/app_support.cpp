#include "core/stand_ins/app_support.h"

#include "core/platform/test_mode.h"

namespace sq {

namespace {
bool g_crashReportsInstalled = false;
std::optional<bool> g_notedLaunch;
int g_archiveShows = 0;
} // namespace

void AppCrashReports::install()
{
    if (isTestMode() || g_crashReportsInstalled)
        return;
    g_crashReportsInstalled = true;
}

bool AppCrashReports::isInstalled()
{
    return g_crashReportsInstalled;
}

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
