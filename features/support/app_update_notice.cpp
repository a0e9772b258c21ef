/*
 * Connects one update engine to the application: settings, push messages, notice sheets, toasts
 * and the system's address handler. The engine is built on first use from the state kept here, so
 * the service origin has to be set before anything asks for it. A start remembers the home view,
 * attaches the resume and reconnect triggers and then starts the engine. The callbacks look the
 * home up when they run, so a sheet or toast goes over the latest one. Background work is detached
 * under a label, and exceptions at the start are reported instead of reaching the caller.
 */
#include "features/support/app_update_notice.h"

#include "core/folders/app_folders.h"
#include "core/guide/guide_service.h"
#include "core/kit/app_toast.h"
#include "core/net/qt_http_client.h"
#include "core/platform/test_mode.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_whats_new.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_connectivity.h"
#include "packages/app_support/support_identity.h"
#include "packages/app_support/support_push.h"
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/notice_replies.h"
#include "packages/whats_new/update_notice.h"
#include "packages/whats_new/whats_new_gate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

// State shared by the static methods and the engine's callbacks. The home is a guarded pointer
// because the view can be destroyed while the engine lives on. The listener object exists only as
// the context of the connections made in listen, so destroying it cuts them.
struct AppUpdateState
{
    QUrl webBase;
    QUrl origin;
    std::unique_ptr<UpdateNotice> notice;
    QPointer<QQuickItem> home;
    std::function<bool(const QUrl&)> opener;
    std::unique_ptr<QObject> listener;
};

AppUpdateState& updateState()
{
    static AppUpdateState s;
    return s;
}

HttpClient& noticeHttp()
{
    // The client becomes a child of the application object, so the first call has to come after
    // that object exists.
    static QtHttpClient* client = new QtHttpClient(QCoreApplication::instance());
    return *client;
}

const QStringList kOpenedSchemes = {QStringLiteral("https"), QStringLiteral("market"), QStringLiteral("itms-apps"),
                                    QStringLiteral("macappstore"), QStringLiteral("ms-windows-store")};

// The application's return to the front, and a connection that came back.
void listen(UpdateNotice& notice)
{
    AppUpdateState& s = updateState();
    // A second start finds the listener and adds no connections; otherwise one resume would run
    // the check twice.
    if (s.listener)
        return;
    s.listener = std::make_unique<QObject>();
    // The lambdas hold this plain pointer, so the listener must go before the engine does;
    // resetForTesting keeps that order.
    UpdateNotice* engine = &notice;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, s.listener.get(),
                         [engine](Qt::ApplicationState state) {
                             // Other state changes, such as going inactive, start no check.
                             if (state == Qt::ApplicationActive)
                                 AppNoticeSheets::detach(QStringLiteral("the update check on resume"),
                                                         engine->handleResume());
                         });
    }
    QObject::connect(&ConnectionWatch::instance(), &ConnectionWatch::connectionRegained, s.listener.get(), [engine] {
        AppNoticeSheets::detach(QStringLiteral("the update check on a regained connection"), engine->handleReconnect());
    });
}

} // namespace

void AppUpdateNotice::setWebBase(const QUrl& base)
{
    updateState().webBase = base;
}

QUrl AppUpdateNotice::storeUrl()
{
    // None before the global binding names the web host: only the announcement's address.
    const QUrl base = updateState().webBase;
    return base.isEmpty() ? QUrl() : noticeAddress(base, QStringLiteral("/get/quran"));
}

void AppUpdateNotice::setServiceOrigin(const QUrl& origin)
{
    updateState().origin = origin;
}

QFuture<bool> AppUpdateNotice::openAddress(const QUrl& url)
{
    // Any other scheme, for example "http" or "file", answers false without reaching the opener or
    // the system.
    if (!kOpenedSchemes.contains(url.scheme().toLower()))
        return QtFuture::makeReadyFuture(false);
    const std::function<bool(const QUrl&)>& opener = updateState().opener;
    return QtFuture::makeReadyFuture(opener ? opener(url) : QDesktopServices::openUrl(url));
}

// Builds the engine on the first call and returns the same one until a reset. The push connections
// are made here rather than in listen, so they work as soon as the engine exists, even if only
// prefetch has run.
UpdateNotice& AppUpdateNotice::notice()
{
    AppUpdateState& s = updateState();
    if (!s.notice) {
        UpdateNotice::Config config;
        config.http = &noticeHttp();
        // Computed once: an origin set after this point does not reach an engine already made. The
        // store address differs, as storeUrl reads the web base on each call.
        config.base = SupportApi::baseFor(s.origin);
        config.installedVersion = &AppWhatsNew::installedVersion;
        const QString folder = QDir(AppFolders::appSupport()).filePath(QStringLiteral("support"));
        config.installId = [folder] { return supportInstallId(folder); };
        config.pushAddress = [] {
            // Stays empty while there is no push token; the future is ready at once either way.
            std::optional<UpdatePushAddress> address;
            if (const std::optional<SupportPushToken> token = SupportPush::instance().token())
                address = UpdatePushAddress{token->platform, token->token, token->sandbox};
            return QtFuture::makeReadyFuture(address);
        };
        // Keeps the part before the first underscore: "ar_EG" gives "ar".
        config.locale = QLocale::system().name().section(u'_', 0, 0);
        config.present = [](const QVariantMap& notice, double size, bool dismissible, NoticeSheetActions actions) {
            return AppNoticeSheets::present(updateState().home.data(), notice, size, dismissible, std::move(actions));
        };
        config.screen = [] { return AppNoticeSheets::screenOf(updateState().home.data()); };
        config.storeUrl = &AppUpdateNotice::storeUrl;
        config.openUrl = &AppUpdateNotice::openAddress;
        config.storeFailed = [] {
            // With the home gone there is nothing to show the toast over, so the failure stays
            // silent.
            if (QQuickItem* home = updateState().home.data()) {
                ToastRequest toast;
                toast.message = kStoreFailed;
                toast.icon = 0xF071; // the warning sign
                AppToast::instance()->show(home, std::move(toast));
            }
        };
        config.quietExtra = [] { return !GuideService::instance().isRunning(); };
        config.notesShown = [] { return WhatsNewGate::shownThisLaunch(); };
        config.broadcastShown = [] { return BroadcastNotice::shownThisLaunch(); };
        config.openedByPush = [] {
            const std::optional<SupportUpdatePush> opened = SupportPush::instance().takeOpenedOfType(QStringLiteral("app_update"));
            // A push that names no application counts as meant for this one; one naming another,
            // or no opened push at all, gives false.
            return QtFuture::makeReadyFuture(opened && (!opened->app || *opened->app == u"quran"));
        };
        s.notice = std::make_unique<UpdateNotice>(std::move(config));
        // The context is the application, not the engine, so these two connections outlive a
        // reset. Their handlers therefore fetch the engine from the state and return when there is
        // none, instead of capturing a pointer to it.
        QObject::connect(&SupportPush::instance(), &SupportPush::updateReceived, QCoreApplication::instance(),
                         [](const SupportUpdatePush& push) {
                             if (push.type != u"app_update" || (push.app && *push.app != u"quran") || !updateState().notice)
                                 return;
                             // The empty continuation drops the bool, since detach is given a
                             // future without a result; a failure still passes through it.
                             AppNoticeSheets::detach(QStringLiteral("the update check on a push"),
                                                     updateState().notice->checkNow(true).then([](bool) {}));
                         });
        QObject::connect(&SupportPush::instance(), &SupportPush::tokenReceived, QCoreApplication::instance(),
                         [](const SupportPushToken& token) {
                             if (!updateState().notice)
                                 return;
                             const UpdatePushAddress address{token.platform, token.token, token.sandbox};
                             AppNoticeSheets::detach(QStringLiteral("the registration on a new push token"),
                                                     updateState().notice->registerDevice(address).then([](bool) {}));
                         });
    }
    return *s.notice;
}

void AppUpdateNotice::start(QQuickItem* home)
{
    if (isTestMode())
        return;
    begin(home);
}

void AppUpdateNotice::begin(QQuickItem* home)
{
    // A home that is not yet in a window is ignored entirely: no engine is made and nothing is
    // remembered, so the caller may try again later.
    if (!home || !home->window())
        return;
    try {
        // Set before the engine starts, because its present and screen callbacks read the home
        // from the state. A later start replaces it.
        updateState().home = home;
        UpdateNotice& engine = notice();
        listen(engine);
        AppNoticeSheets::detach(QStringLiteral("the update notice"), engine.start(home, AppNoticeSheets::homeOf(home)));
    } catch (...) {
        AppNoticeSheets::reportFailure(QStringLiteral("the update notice's start"), std::current_exception());
    }
}

void AppUpdateNotice::prefetch()
{
    if (isTestMode())
        return;
    // Creating the engine can throw as well as the prefetch itself, so both are inside the try.
    try {
        notice().prefetch();
    } catch (...) {
        AppNoticeSheets::reportFailure(QStringLiteral("the update prefetch"), std::current_exception());
    }
}

void AppUpdateNotice::setOpenerForTesting(std::function<bool(const QUrl&)> opener)
{
    updateState().opener = std::move(opener);
}

void AppUpdateNotice::resetForTesting()
{
    AppUpdateState& s = updateState();
    // The listener goes first because its lambdas point at the engine destroyed on the next line.
    // The web base and the origin are kept.
    s.listener.reset();
    s.notice.reset();
    s.home = nullptr;
    s.opener = {};
    UpdateNotice::resetLaunchForTesting();
}

} // namespace sq
