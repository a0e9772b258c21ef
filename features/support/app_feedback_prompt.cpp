/*
 * Keeps one feedback engine, made on first use, and lends it the application's version, sheet,
 * quiet test and support chat. Starting records the home, connects the return to the front once
 * and runs the engine's check. The engine's callbacks look the home up in the shared state when
 * they are called, so a later start with another home redirects them without a new engine. The
 * chat path is a coroutine that sets a draft on the controller while the chat is open.
 */
#include "features/support/app_feedback_prompt.h"

#include "core/async/co_future.h"
#include "core/guide/guide_service.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_support.h"
#include "features/support/app_whats_new.h"
#include "packages/app_support/support_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/whats_new/feedback_prompt.h"
#include "packages/whats_new/feedback_sheet_state.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

// Members are destroyed in reverse order, so the listener, whose lambda refers to the prompt, goes
// before the prompt does.
struct AppFeedbackState
{
    std::unique_ptr<FeedbackPrompt> prompt;
    QPointer<QQuickItem> home;
    std::unique_ptr<QObject> listener;
    // Not owned; read once, when the prompt is made.
    Clock* clock = nullptr;
};

AppFeedbackState& feedbackState()
{
    static AppFeedbackState s;
    return s;
}

// A destroyed view counts as gone, and so does an item without a window; another kind of object
// counts as shown while it lives.
bool viewShown(const QPointer<QObject>& view)
{
    if (!view)
        return false;
    if (auto* item = qobject_cast<QQuickItem*>(view.data()))
        return item->window() != nullptr;
    return true;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned. A
// failed controller future throws at the first await, before a draft is set.
CoFuture<void> openSupportSteps(QFuture<SupportController*> created, QPointer<QObject> view, QString text,
                                AppFeedbackPrompt::ChatOpener open)
{
    QPointer<SupportController> controller(co_await created);
    if (!controller)
        co_return;
    controller->setComposeDraft(text);
    // A destructor does the clearing so that it happens on each way out: the chat closed, the view
    // gone, or the opener throwing.
    struct ClearDraft
    {
        QPointer<SupportController> controller;
        ~ClearDraft()
        {
            if (controller)
                controller->setComposeDraft(std::nullopt);
        }
    } clear{controller};
    // The view may have closed while the controller was being made; then no chat opens and the
    // draft is cleared at once.
    if (viewShown(view) && open)
        co_await open(view.data());
}

} // namespace

FeedbackPrompt& AppFeedbackPrompt::prompt()
{
    AppFeedbackState& s = feedbackState();
    if (!s.prompt) {
        FeedbackPrompt::Config config;
        config.installedVersion = &AppWhatsNew::installedVersion;
        config.clock = s.clock;
        config.present = [](double size) {
            return AppNoticeSheets::presentFeedback(feedbackState().home.data(), size, new FeedbackSheetState);
        };
        config.screen = [] { return AppNoticeSheets::screenOf(feedbackState().home.data()); };
        config.quiet = &AppFeedbackPrompt::quiet;
        config.openSupport = &AppFeedbackPrompt::openSupport;
        s.prompt = std::make_unique<FeedbackPrompt>(std::move(config));
    }
    return *s.prompt;
}

void AppFeedbackPrompt::start(QQuickItem* home)
{
    if (isTestMode())
        return;
    begin(home);
}

void AppFeedbackPrompt::begin(QQuickItem* home)
{
    if (!home || !home->window())
        return;
    // Catches what is thrown directly here; a failure inside the engine's future is taken by
    // detach instead.
    try {
        AppFeedbackState& s = feedbackState();
        s.home = home;
        FeedbackPrompt& engine = prompt();
        // Connected once however often begin runs, or each return to the front would be handled
        // several times. The lambda holds a reference to the engine, so the engine must not be
        // replaced while the listener lives.
        if (!s.listener) {
            s.listener = std::make_unique<QObject>();
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                QObject::connect(app, &QGuiApplication::applicationStateChanged, s.listener.get(),
                                 [&engine](Qt::ApplicationState state) {
                                     if (state == Qt::ApplicationActive)
                                         engine.handleResume();
                                 });
            }
        }
        AppNoticeSheets::detach(QStringLiteral("the feedback prompt"), engine.start(home, AppNoticeSheets::homeOf(home)));
    } catch (...) {
        AppNoticeSheets::reportFailure(QStringLiteral("the feedback prompt's start"), std::current_exception());
    }
}

bool AppFeedbackPrompt::quiet()
{
    if (GuideService::instance().isRunning())
        return false;
    ServiceRegistry& registry = ServiceRegistry::global();
    // A recitation sitting registers its controller while it runs.
    if (registry.isRegisteredName(QStringLiteral("TasmeeController")))
        return false;
    // Only an audio service made already: the test never makes one.
    if (const QuranAudioService* audio = registry.findCreated<QuranAudioService>()) {
        // Sound under way or about to start blocks the prompt; other states count as quiet.
        const QuranPlaybackStatus status = audio->currentState().status;
        if (status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::loading
            || status == QuranPlaybackStatus::buffering)
            return false;
    }
    return true;
}

QFuture<void> AppFeedbackPrompt::openSupport(QObject* view, const QString& text)
{
    return openSupportWith(AppSupport::controller(), view, text, [](QObject* context) { return AppSupport::open(context); });
}

QFuture<void> AppFeedbackPrompt::openSupportWith(QFuture<SupportController*> controller, QObject* view,
                                                 const QString& text, ChatOpener open)
{
    return openSupportSteps(std::move(controller), QPointer<QObject>(view), text, std::move(open));
}

void AppFeedbackPrompt::setClockForTesting(Clock* clock)
{
    feedbackState().clock = clock;
}

void AppFeedbackPrompt::resetForTesting()
{
    AppFeedbackState& s = feedbackState();
    // The listener goes first because its lambda refers to the prompt. The test clock is left in
    // place for the next prompt.
    s.listener.reset();
    s.prompt.reset();
    s.home = nullptr;
    FeedbackPrompt::resetLaunchForTesting();
}

} // namespace sq
