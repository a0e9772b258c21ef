/*
 * Builds one crash reporter per process and joins it to the error hooks and the QML engine.
 * Installing and naming the engine may come in either order: whichever runs second finds what the
 * first left in the globals and makes the connection. The globals have no lock, so the calls
 * belong on one thread. The probe throws an error in QML inside the watched engine, so it takes
 * the same road as a real view error.
 */
#include "features/support/app_crash_reports.h"

#include "core/app_services/app_version_info.h"
#include "core/folders/app_folders.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/test_mode.h"
#include "features/support/crash_hooks.h"
#include "packages/app_support/crash_reporter.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_identity.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

namespace {

CrashReporter* g_appReporter = nullptr;
QPointer<QQmlEngine> g_watchedEngine;
// Read once at install; a crash before the read ends goes without its version.
std::optional<QString> g_installedVersion;

std::optional<QString> textOf(const JsonObject& meta, const QString& key)
{
    return meta.value(key).toString();
}

} // namespace

void AppCrashReports::install(const QUrl& syncOrigin)
{
    if (isTestMode() || g_appReporter)
        return;
    // The same path as the support chat's folder in app_support.cpp; the two must change together,
    // or the installation id is no longer shared.
    const QString folder = QDir(AppFolders::appSupport()).filePath(QStringLiteral("support"));
    // The version arrives later through the event loop. A failed load or an empty text leaves the
    // global unset, and the config's lambda reads it at each call, so reports after the load get
    // it.
    AppVersionInfo::load().then(QCoreApplication::instance(), [](const AppVersionInfo& version) {
        if (const QString text = version.versionText(); !text.isEmpty())
            g_installedVersion = text;
    });
    CrashReporter::Config config;
    config.base = SupportApi::baseFor(syncOrigin);
    config.folder = folder;
    config.installedVersion = [] { return g_installedVersion; };
    config.installId = [folder] { return supportInstallId(folder); };
    config.device = [] {
        const JsonObject meta = supportDeviceMeta();
        return QtFuture::makeReadyFuture(CrashDevice{textOf(meta, QStringLiteral("osVersion")),
                                                     textOf(meta, QStringLiteral("deviceModel")),
                                                     textOf(meta, QStringLiteral("locale"))});
    };
    // Its own client: the reporter starts before the program's is made.
    config.http = new QtHttpClient(QCoreApplication::instance());
    // Kept for the life of the process: the hooks hold it to the end.
    g_appReporter = new CrashReporter(std::move(config));
    CrashHooks::install(g_appReporter);
    if (g_watchedEngine)
        CrashHooks::watch(g_watchedEngine);
    g_appReporter->install();
}

bool AppCrashReports::isInstalled()
{
    return g_appReporter != nullptr;
}

CrashReporter* AppCrashReports::reporter()
{
    return g_appReporter;
}

void AppCrashReports::watchEngine(QQmlEngine* engine)
{
    g_watchedEngine = engine;
    if (g_appReporter)
        CrashHooks::watch(engine);
}

bool AppCrashReports::probeRequested(const QUrl& syncOrigin)
{
    return qEnvironmentVariable("SQ_CRASH_PROBE") == u"qml" && isLoopbackHttpUrl(syncOrigin);
}

void AppCrashReports::raiseProbe()
{
    if (!g_watchedEngine)
        return;
    QQmlComponent component(g_watchedEngine);
    // Calling a method on null throws a TypeError inside the handler, which the engine reports as
    // a QML warning under this URL; nothing is thrown into C++, and the object is deleted right
    // after.
    component.setData("import QtQml\nQtObject { Component.onCompleted: { const none = null; none.probe(); } }\n",
                      QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Support/CrashProbe.qml")));
    delete component.create();
}

} // namespace sq
