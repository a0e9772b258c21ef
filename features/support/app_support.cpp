/*
 * Joins the support chat to the application: one controller made on first request, one chat screen
 * at a time over the shell, and the unread count published to QML. The origin has to be set before
 * the first request for a controller, because creation reads it then and the memo is set to keep a
 * failure. Opening waits for the controller, checks that the asking view is still there, pushes
 * the page and ends when the page's session is released. An alert that comes before the home is
 * ready is held as a flag and opened by homeReady. All of this shares one unlocked state, so it
 * belongs on the UI thread.
 */
#include "features/support/app_support.h"

#include "core/app_services/app_version_info.h"
#include "core/async/clock.h"
#include "core/async/memo.h"
#include "core/async/ready_future.h"
#include "core/folders/app_folders.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "core/async/when_finished.h"
#include "core/settings/settings_controller.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_shell/shell_navigation.h"
#include "packages/app_support/support_api.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_identity.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/support_store.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

SQ_DECLARE_ERROR(AppSupportUnavailable);

const QUrl kChatPage(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/SupportChatPage.qml"));

void logSupport(const QString& message)
{
    debugLog(u"[Support] ", message);
}

struct AppSupportState
{
    QUrl origin;
    std::unique_ptr<Memo<SupportController*>> creation;
    // The application object owns the controller; this guarded pointer reads null once it is
    // deleted.
    QPointer<SupportController> controller;
    bool listening = false;
    bool homeReady = false;
    bool pendingAlert = false;
    bool showing = false;
    QPointer<QQmlEngine> engine;
    // The components are children of their engine, so an entry turns null when its engine dies,
    // and a new engine at the same address gets a fresh page.
    QHash<QQmlEngine*, QPointer<QQmlComponent>> pages;
};

AppSupportState& state()
{
    static AppSupportState s;
    return s;
}

HttpClient& supportHttp()
{
    // The process's client of the support calls; it outlives every controller.
    static QtHttpClient* client = new QtHttpClient(QCoreApplication::instance());
    return *client;
}

QString supportFolder()
{
    return QDir(AppFolders::appSupport()).filePath(QStringLiteral("support"));
}

QFuture<SupportController*> createController()
{
    AppSupportState& s = state();
    if (!s.origin.isValid() || s.origin.isEmpty())
        throw AppSupportUnavailable(QStringLiteral("no sync service"));
    const QString folder = supportFolder();
    SupportController::Parts parts;
    parts.api = std::make_unique<SupportApi>(supportHttp(), s.origin, Clock::system());
    parts.store = std::make_unique<SupportStore>(folder);
    parts.push = &SupportPush::instance();
    parts.metadata = &AppSupport::metadata;
    parts.beforeOpening = [] {};
    auto* controller = new SupportController(std::move(parts), QCoreApplication::instance());
    s.controller = controller;
    QObject::connect(controller, &SupportController::changed, AppSupportStatus::instance(),
                     [controller] { AppSupportStatus::instance()->publish(controller->unread()); });
    // Publishes the count the controller starts with, without waiting for its first change.
    AppSupportStatus::instance()->publish(controller->unread());
    return readyFuture(static_cast<SupportController*>(controller));
}

Memo<SupportController*>& creation()
{
    AppSupportState& s = state();
    // Made again after a test reset has dropped the old memo, so the next request creates a new
    // controller.
    if (!s.creation)
        s.creation = std::make_unique<Memo<SupportController*>>(&createController, MemoFailure::Keep);
    return *s.creation;
}

// The view that asked is still part of the window (a view without a window has gone).
bool stillShown(const QPointer<QObject>& context, bool hadContext)
{
    // A guarded pointer is null both when no view was given and when the view has died; the flag
    // tells the two apart. With open(nullptr) the chat may open, but with a sheet destroyed during
    // the wait it may not.
    if (!hadContext)
        return true;
    if (!context)
        return false;
    if (auto* item = qobject_cast<QQuickItem*>(context.data()))
        return item->window() != nullptr;
    return true;
}

QQmlEngine* engineFor(QObject* context)
{
    // The view's own engine comes first; the recorded one serves callers without a view, such as
    // an alert.
    if (QQmlEngine* engine = context ? qmlEngine(context) : nullptr)
        return engine;
    return state().engine.data();
}

QQmlComponent* chatPage(QQmlEngine* engine)
{
    QPointer<QQmlComponent>& page = state().pages[engine];
    if (!page) {
        page = new QQmlComponent(engine, kChatPage, QQmlComponent::PreferSynchronous, engine);
        if (page->isError())
            logSupport(QStringLiteral("the chat page does not load: ") + page->errorString());
    }
    // A page that failed to load stays in the table, so the error is logged once and later
    // requests return null without loading again.
    return page->isError() ? nullptr : page.data();
}

// Pushes the chat over the shell unless one is shown; ends when it has closed.
QFuture<void> showChat(SupportController* controller, QQmlEngine* engine)
{
    AppSupportState& s = state();
    // A second request ends at once and does not wait for the chat already open.
    if (s.showing)
        return doneFuture();
    QQmlComponent* page = engine ? chatPage(engine) : nullptr;
    if (!page) {
        logSupport(engine ? QStringLiteral("the chat page cannot be made") : QStringLiteral("no engine for the chat"));
        return doneFuture();
    }
    auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    QFuture<void> done = closed->future();
    // Set before the push, so a request made during it is turned away.
    s.showing = true;
    auto* session = new AppSupportScreenSession(controller, [closed] {
        state().showing = false;
        closed->finish();
    }, QCoreApplication::instance());
    // A refused push releases the session by hand; its callback clears the showing flag and
    // finishes the future, or no later chat could open.
    if (!ShellNavigation::instance()->pushScreen(page, {{QStringLiteral("session"), QVariant::fromValue<QObject*>(session)}}))
        session->release();
    return done;
}

void openFromAlert()
{
    AppSupportState& s = state();
    // Several early alerts fold into this one flag, so the chat opens once when the home is ready.
    if (!s.homeReady) {
        s.pendingAlert = true;
        return;
    }
    AppSupport::controller()
        .then(QCoreApplication::instance(), [](SupportController* controller) {
            // The chat opens without waiting for the start, and a failed start is just logged.
            controller->start().onFailed([] { logSupport(QStringLiteral("start failed")); });
            AppSupport::open();
        })
        .onFailed([] { logSupport(QStringLiteral("no controller for the alert")); });
}

} // namespace

void AppSupport::setServiceOrigin(const QUrl& origin)
{
    state().origin = origin;
}

QUrl AppSupport::serviceOrigin()
{
    return state().origin;
}

QFuture<SupportController*> AppSupport::controller()
{
    return creation().get();
}

SupportController* AppSupport::current()
{
    return state().controller.data();
}

int AppSupport::unread()
{
    SupportController* controller = current();
    return controller ? controller->unread() : 0;
}

QFuture<void> AppSupport::warmUp()
{
    // Without a saved state file no controller is made at launch.
    if (!QFileInfo::exists(QDir(supportFolder()).filePath(QStringLiteral("state.json"))))
        return doneFuture();
    QPromise<void> promise;
    QFuture<void> done = promise.future();
    promise.start();
    // Shared because either the success or the failure branch may have to finish it.
    auto shared = std::make_shared<QPromise<void>>(std::move(promise));
    controller()
        .then(QCoreApplication::instance(),
              [shared](SupportController* controller) {
                  // Taking the future itself, not its value, makes this continuation run after a
                  // failure too. Waiting on it rethrows the error, which is logged, so the
                  // caller's future finishes normally in both cases.
                  controller->start().then(QCoreApplication::instance(), [shared](QFuture<void> started) {
                      try {
                          started.waitForFinished();
                      } catch (...) {
                          logSupport(QStringLiteral("start failed"));
                      }
                      shared->finish();
                  });
              })
        .onFailed([shared] {
            logSupport(QStringLiteral("no controller at launch"));
            shared->finish();
        });
    return done;
}

void AppSupport::listenForAnswers()
{
    AppSupportState& s = state();
    // A second connection would handle each opened alert twice.
    if (s.listening)
        return;
    s.listening = true;
    QObject::connect(&SupportPush::instance(), &SupportPush::opened, AppSupportStatus::instance(),
                     [](const QString&) { openFromAlert(); });
}

void AppSupport::homeReady()
{
    AppSupportState& s = state();
    if (s.homeReady)
        return;
    // Must be set before openFromAlert is called below, which would otherwise just raise the
    // pending flag again.
    s.homeReady = true;
    // Picks up an alert opened before the listener was connected. It shares the flag with a held
    // one, so both together open a single chat.
    if (SupportPush::instance().takeOpened())
        s.pendingAlert = true;
    if (s.pendingAlert) {
        s.pendingAlert = false;
        openFromAlert();
    }
}

QFuture<JsonObject> AppSupport::metadata()
{
    // The settings are read now, on the UI thread; only the version waits.
    JsonObject head = supportDeviceMeta();
    JsonObject tail;
    ServiceRegistry& registry = ServiceRegistry::global();
    // Settings not registered yet are left out of the metadata; they are not created for it.
    if (registry.isRegistered<SettingsController>()) {
        const SettingsController& settings = registry.find<SettingsController>();
        tail.insert(QStringLiteral("theme"), settings.themeMode());
        tail.insert(QStringLiteral("numerals"), settings.useEasternNumerals() ? QStringLiteral("eastern") : QStringLiteral("western"));
        tail.insert(QStringLiteral("readerMode"), settings.readerSinglePage() ? QStringLiteral("continuous") : QStringLiteral("paged"));
    }
    if (registry.isRegistered<QuranAudioDownloadController>())
        tail.insert(QStringLiteral("reciter"), registry.find<QuranAudioDownloadController>().selectedReciterId());
    tail.insert(QStringLiteral("signedIn"), false);
    // The continuation names no context and so may run on another thread; it works on copies and
    // does not touch the settings. The tail goes in last and wins over equal keys.
    return AppVersionInfo::load().then([head, tail](const AppVersionInfo& version) {
        JsonObject meta = head;
        meta.insert(QStringLiteral("appVersion"), version.appVersion);
        meta.insert(QStringLiteral("buildNumber"), version.buildNumber);
        for (const QString& key : tail.keys())
            meta.insert(key, tail.value(key));
        return meta;
    });
}

QFuture<void> AppSupport::open(QObject* context)
{
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    auto opened = std::make_shared<QPromise<void>>();
    opened->start();
    QFuture<void> done = opened->future();
    // Used for both a finished and a pending controller. A failed creation passes to the caller,
    // while a view that has gone ends the future quietly with no chat.
    auto show = [guard, hadContext, opened](QFuture<SupportController*> created) {
        SupportController* controller = nullptr;
        try {
            controller = created.result();
        } catch (...) {
            opened->setException(std::current_exception());
            opened->finish();
            return;
        }
        if (!controller || !stillShown(guard, hadContext)) {
            opened->finish();
            return;
        }
        // The caller's future stays open until the chat closes, which lets the feedback prompt
        // keep its draft that long.
        whenFinished(AppSupportStatus::instance(), showChat(controller, engineFor(guard.data())),
                     [opened](AppSupportStatus&, QFuture<void>) { opened->finish(); });
    };
    QFuture<SupportController*> created = controller();
    // A controller that exists already is used at once, while the view that asked is surely
    // still there (a sheet that closes as it asks).
    if (created.isFinished())
        show(created);
    else
        whenFinished(AppSupportStatus::instance(), created, [show](AppSupportStatus&, QFuture<SupportController*> f) { show(f); });
    return done;
}

bool AppSupport::isShowing()
{
    return state().showing;
}

void AppSupport::setScreenEngine(QQmlEngine* engine)
{
    state().engine = engine;
}

void AppSupport::resetForTesting()
{
    AppSupportState& s = state();
    // Deleting the controller also ends its connection to the status object. The listening flag is
    // kept because the connection to the push service survives a reset.
    delete s.controller.data();
    s.controller = nullptr;
    s.creation.reset();
    s.homeReady = false;
    s.pendingAlert = false;
    s.showing = false;
    AppSupportStatus::instance()->publish(0);
}

AppSupportScreenSession::AppSupportScreenSession(SupportController* controller, std::function<void()> onRelease, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_onRelease(std::move(onRelease))
{
}

AppSupportScreenSession::~AppSupportScreenSession()
{
    // Covers a session destroyed without a release, for instance with its parent, so that whoever
    // waits on the callback is not left waiting.
    if (m_onRelease)
        std::exchange(m_onRelease, {})();
}

QObject* AppSupportScreenSession::controllerObject() const
{
    return m_controller.data();
}

void AppSupportScreenSession::release()
{
    if (!m_onRelease)
        return;
    // The callback is emptied before it runs, so a release from inside it, a second release or the
    // destructor does not run it again.
    std::exchange(m_onRelease, {})();
    deleteLater();
}

AppSupportStatus::AppSupportStatus(QObject* parent)
    : QObject(parent)
{
}

AppSupportStatus* AppSupportStatus::instance()
{
    // Allocated once and not deleted here, as connections and continuations use it as their
    // context object.
    static AppSupportStatus* status = new AppSupportStatus;
    return status;
}

AppSupportStatus* AppSupportStatus::create(QQmlEngine* engine, QJSEngine*)
{
    // The first engine to ask becomes the fallback for chats opened without a view, unless one was
    // set before.
    if (!state().engine)
        AppSupport::setScreenEngine(engine);
    AppSupportStatus* status = instance();
    // The object is shared by the whole process, so a QML engine must not delete it when it shuts
    // down.
    QJSEngine::setObjectOwnership(status, QJSEngine::CppOwnership);
    return status;
}

void AppSupportStatus::publish(int unread)
{
    // The controller signals each change of its own, so an unchanged count is dropped here to
    // spare the bindings.
    if (m_unread == unread)
        return;
    m_unread = unread;
    emit unreadChanged();
}

} // namespace sq
