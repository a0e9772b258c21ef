#include "core/stand_ins/app_support.h"

#include "core/platform/test_mode.h"

#include <QtCore/QRandomGenerator>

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

WordReports& WordReports::shared()
{
    static WordReports reports;
    return reports;
}

QFuture<void> WordReports::flush()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> WordReports::submit(const WordReport& report)
{
    m_queued.append(report);
    return QtFuture::makeReadyFuture();
}

QString WordReports::randomId()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(16);
    for (int i = 0; i < 16; ++i)
        id.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]));
    return id;
}

} // namespace sq
