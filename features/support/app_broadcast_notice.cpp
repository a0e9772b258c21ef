/*
 * Connects the broadcast notice engine to the application. One process-wide state holds the
 * engine, the home item its sheets are presented with, and the object its signal connections hang
 * on. The engine is built on first use, with callbacks that show sheets, follow links and tell
 * whether other notices were shown in this launch. Starting it records the home item, hooks up the
 * checks on resume, reconnect and push, then runs it; exceptions thrown on the way are reported
 * instead of reaching the caller.
 */
#include "features/support/app_broadcast_notice.h"

#include "core/guide/guide_service.h"
#include "core/net/qt_http_client.h"
#include "core/platform/test_mode.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_support.h"
#include "features/support/app_update_notice.h"
#include "features/support/app_whats_new.h"
#include "packages/app_support/support_connectivity.h"
#include "packages/app_support/support_push.h"
#include "packages/whats_new/broadcast_notice.h"
#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/update_notice.h"
#include "packages/whats_new/whats_new_gate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

// Members are destroyed in reverse order, so the listener and its connections go before the engine
// they call. The home item is held weakly and reads as null once deleted.
struct AppBroadcastState
{
    std::unique_ptr<BroadcastNotice> notice;
    QPointer<QQuickItem> home;
    std::unique_ptr<QObject> listener;
};

AppBroadcastState& broadcastState()
{
    static AppBroadcastState s;
    return s;
}

HttpClient& broadcastHttp()
{
    static QtHttpClient* client = new QtHttpClient(QCoreApplication::instance());
    return *client;
}

// An existing listener means the connections are made, so a repeated start does not add a second
// set. The lambdas hold a raw pointer to the engine, which must therefore outlive the listener.
void listenForBroadcasts(BroadcastNotice& notice)
{
    AppBroadcastState& s = broadcastState();
    if (s.listener)
        return;
    s.listener = std::make_unique<QObject>();
    BroadcastNotice* engine = &notice;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, s.listener.get(),
                         [engine](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive)
                                 AppNoticeSheets::detach(QStringLiteral("the broadcast check on resume"),
                                                         engine->handleResume());
                         });
    }
    QObject::connect(&ConnectionWatch::instance(), &ConnectionWatch::connectionRegained, s.listener.get(), [engine] {
        AppNoticeSheets::detach(QStringLiteral("the broadcast check on a regained connection"), engine->handleReconnect());
    });
    QObject::connect(&SupportPush::instance(), &SupportPush::updateReceived, s.listener.get(),
                     [engine](const SupportUpdatePush& push) {
                         // A push that names no app passes, as does one for "quran"; one that
                         // names another app is ignored.
                         if (push.type != u"broadcast" || (push.app && *push.app != u"quran"))
                             return;
                         AppNoticeSheets::detach(QStringLiteral("the broadcast check on a push"),
                                                 engine->checkNow(true, push.id).then([](bool) {}));
                     });
}

} // namespace

BroadcastNotice& AppBroadcastNotice::notice()
{
    AppBroadcastState& s = broadcastState();
    if (!s.notice) {
        BroadcastNotice::Config config;
        config.http = &broadcastHttp();
        config.base = AppUpdateNotice::notice().serviceBase();
        config.installedVersion = &AppWhatsNew::installedVersion;
        // The home item is looked up at each call instead of being captured, so `prefetch()` may
        // build the engine before there is a home, and a later home is picked up.
        config.present = [](const QVariantMap& notice, double size, bool dismissible, NoticeSheetActions actions) {
            return AppNoticeSheets::present(broadcastState().home.data(), notice, size, dismissible, std::move(actions));
        };
        config.screen = [] { return AppNoticeSheets::screenOf(broadcastState().home.data()); };
        config.openUrl = &AppUpdateNotice::openAddress;
        config.openRoute = &AppBroadcastNotice::openRoute;
        config.quietExtra = [] { return !GuideService::instance().isRunning(); };
        config.notesShown = [] { return WhatsNewGate::shownThisLaunch(); };
        // A launch result that is not set counts as not shown.
        config.otherShown = [] {
            return WhatsNewGate::launchShown().value_or(false) || UpdateNotice::shownThisLaunch()
                   || FeedbackPrompt::offeredThisLaunch();
        };
        config.updateHolds = [] { return UpdateNotice::holdsThisLaunch(); };
        // Here the push has to name "quran" itself. One without an id still gives a present value,
        // because nullopt stands for no opened broadcast.
        config.openedByPush = [] {
            const std::optional<SupportUpdatePush> opened = SupportPush::instance().takeOpenedOfType(QStringLiteral("broadcast"));
            std::optional<QString> id;
            if (opened && opened->app == std::optional<QString>(QStringLiteral("quran")))
                id = opened->id.value_or(QString());
            return QtFuture::makeReadyFuture(id);
        };
        s.notice = std::make_unique<BroadcastNotice>(std::move(config));
    }
    return *s.notice;
}

// The test-mode check sits here; `begin()` does the work whatever the mode.
void AppBroadcastNotice::start(QQuickItem* home)
{
    if (isTestMode())
        return;
    begin(home);
}

void AppBroadcastNotice::begin(QQuickItem* home)
{
    if (!home || !home->window())
        return;
    try {
        // Recorded before the engine starts, as its callbacks read the home item from the shared
        // state.
        broadcastState().home = home;
        BroadcastNotice& engine = notice();
        listenForBroadcasts(engine);
        AppNoticeSheets::detach(QStringLiteral("the broadcast notice"), engine.start(home, AppNoticeSheets::homeOf(home)));
    } catch (...) {
        AppNoticeSheets::reportFailure(QStringLiteral("the broadcast notice's start"), std::current_exception());
    }
}

void AppBroadcastNotice::prefetch()
{
    if (isTestMode())
        return;
    try {
        notice().prefetch();
    } catch (...) {
        AppNoticeSheets::reportFailure(QStringLiteral("the broadcast prefetch"), std::current_exception());
    }
}

// The result tells whether the route was opened: true once the support or archive future finishes,
// the shell's own answer for the search, and false for an unknown route.
QFuture<bool> AppBroadcastNotice::openRoute(QObject* context, const QString& route)
{
    if (route == u"support")
        return AppSupport::open(context).then([] { return true; });
    if (route == u"whats_new")
        return AppWhatsNew::showArchive(context).then([] { return true; });
    if (route == u"quran_search")
        return QtFuture::makeReadyFuture(ShellNavigation::instance()->push(QStringLiteral("/quran/search")));
    return QtFuture::makeReadyFuture(false);
}

void AppBroadcastNotice::resetForTesting()
{
    AppBroadcastState& s = broadcastState();
    // The listener goes first because its lambdas point to the engine; the next `notice()` call
    // then builds a new one.
    s.listener.reset();
    s.notice.reset();
    s.home = nullptr;
    BroadcastNotice::resetLaunchForTesting();
}

} // namespace sq
