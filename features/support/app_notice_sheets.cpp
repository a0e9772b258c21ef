/*
 * Shows notice sheets over a view and turns their closing into a future. The general and the
 * feedback sheet share one path: it creates the QML presentation, gives it the objects it needs as
 * children and hands it a session. Releasing that session deletes the presentation and finishes
 * the future, so the callers' waiting depends on it. Failures of notices end in one place that
 * logs them and passes them to the crash reporter.
 */
#include "features/support/app_notice_sheets.h"

#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_crash_reports.h"
#include "features/support/app_support.h"
#include "features/support/app_whats_new.h"
#include "features/support/crash_hooks.h"
#include "packages/app_support/crash_reporter.h"
#include "packages/whats_new/feedback_sheet_state.h"
#include "packages/whats_new/whats_new_theme.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

namespace sq {

namespace {

const QUrl kNoticePresentation(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/NoticePresentation.qml"));

void logNotices(const QString& text)
{
    debugLog(u"notices: ", text);
}

} // namespace

NoticeHome AppNoticeSheets::homeOf(QQuickItem* item)
{
    // The ports may be called after the home is gone; the guarded pointer then makes it read as
    // not mounted.
    QPointer<QQuickItem> home(item);
    NoticeHome ports;
    ports.mounted = [home] { return home && home->window(); };
    ports.onTop = [] { return KitWindow::instance()->routeCount() == 0 && ShellNavigation::instance()->shellCurrent(); };
    ports.active = []() -> std::optional<bool> {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    return ports;
}

NoticeScreen AppNoticeSheets::screenOf(QObject* view)
{
    auto* item = qobject_cast<QQuickItem*>(view);
    QQuickWindow* window = item ? item->window() : nullptr;
    // Without a window there is no size to give, so the default screen is returned.
    if (!window)
        return {};
    return NoticeScreen{double(window->width()), double(window->height()), 1.0, 0.0};
}

namespace {

// The sheet over `view` in the application's chrome, with `owned` (its handlers, its state)
// living as long as the sheet does.
QFuture<void> presentNotice(QObject* view, const QVariantMap& notice, double size, bool dismissible,
                            const QVariantMap& extra, QList<QObject*> owned)
{
    auto* item = qobject_cast<QQuickItem*>(view);
    QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
    // The owned objects were taken over by this call, so they are deleted here too, and the caller
    // gets a finished future.
    if (!engine || !item->window()) {
        logNotices(QStringLiteral("no view to show the sheet over"));
        qDeleteAll(owned);
        return doneFuture();
    }
    QQmlComponent component(engine, kNoticePresentation, QQmlComponent::PreferSynchronous);
    auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    QFuture<void> done = closed->future();
    // The session's callback is made before the sheet exists, so it shares a pointer that is
    // filled in later. While that is empty, the callback just finishes the future.
    auto presentation = std::make_shared<QPointer<QObject>>();
    // The sheet is deleted later, not at once, so a release called from the sheet's own code can
    // still return.
    auto* session = new AppSupportScreenSession(nullptr, [closed, presentation] {
        if (*presentation)
            (*presentation)->deleteLater();
        closed->finish();
    }, QCoreApplication::instance());
    WhatsNewTheme* look = AppWhatsNew::theme(nullptr);
    owned.append(look);
    // The common properties are inserted over the extra ones, so a key present in both takes the
    // common value.
    QVariantMap properties = extra;
    properties.insert({{QStringLiteral("context"), QVariant::fromValue<QObject*>(item)},
                       {QStringLiteral("session"), QVariant::fromValue<QObject*>(session)},
                       {QStringLiteral("theme"), QVariant::fromValue<QObject*>(look)},
                       {QStringLiteral("notice"), notice},
                       {QStringLiteral("size"), size},
                       {QStringLiteral("dismissible"), dismissible}});
    QObject* made = component.createWithInitialProperties(properties, qmlContext(item));
    if (!made) {
        logNotices(QStringLiteral("the sheet cannot be made: ") + component.errorString());
        // Nothing has become a child of a sheet yet, so the owned objects, the theme included, are
        // deleted by hand. Releasing the session then finishes the future, which would otherwise
        // stay open.
        qDeleteAll(owned);
        session->release();
        return done;
    }
    // The session's callback deletes the sheet, so the JavaScript garbage collector must not.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    for (QObject* object : std::as_const(owned))
        object->setParent(made);
    *presentation = made;
    // The shared pointer is filled before this call, so a sheet that closes while opening is still
    // deleted.
    QMetaObject::invokeMethod(made, "open");
    return done;
}

} // namespace

QFuture<void> AppNoticeSheets::present(QObject* view, const QVariantMap& notice, double size, bool dismissible,
                                       NoticeSheetActions actions)
{
    auto* handlers = new NoticeSheetActionsObject(std::move(actions));
    return presentNotice(view, notice, size, dismissible,
                         {{QStringLiteral("actions"), QVariant::fromValue<QObject*>(handlers)}}, {handlers});
}

QFuture<std::optional<FeedbackChoice>> AppNoticeSheets::presentFeedback(QObject* view, double size,
                                                                        FeedbackSheetState* state)
{
    QPointer<FeedbackSheetState> kept(state);
    // Held outside the state, which is destroyed with the sheet, so the answer can still be read
    // after closing. It stays empty when no sheet could be shown.
    auto answer = std::make_shared<std::optional<FeedbackChoice>>();
    // Kept as it is made: the state goes with the sheet.
    QObject::connect(state, &FeedbackSheetState::viewChanged, state, [answer, kept] { *answer = kept->choice(); });
    QObject::connect(state, &FeedbackSheetState::closeRequested, state, [answer, kept] { *answer = kept->choice(); });
    const QVariantMap notice{{QStringLiteral("kind"), QStringLiteral("feedback")}};
    return presentNotice(view, notice, size, true, {{QStringLiteral("feedback"), QVariant::fromValue<QObject*>(state)}},
                         {state})
        .then([answer] { return *answer; });
}

void AppNoticeSheets::reportFailure(const QString& what, std::exception_ptr error)
{
    // This text stands for a null error and for exceptions not derived from std::exception.
    QString text = QStringLiteral("unknown failure");
    try {
        // Rethrowing a null exception pointer is undefined, hence the check.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    logNotices(what + QStringLiteral(" failed: ") + text);
    if (CrashReporter* reporter = AppCrashReports::reporter())
        reporter->record(caughtException(error), QString());
}

void AppNoticeSheets::detach(const QString& what, QFuture<void> running)
{
    // Qt runs this handler while the exception is being handled, so std::current_exception finds
    // it. The future it returns is dropped; the handler stays attached to the running one.
    running.onFailed([what] { reportFailure(what, std::current_exception()); });
}

} // namespace sq
