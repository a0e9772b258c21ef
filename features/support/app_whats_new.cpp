/*
 * Decides when the release notes are asked for and puts their sheet on screen. The launch is noted
 * first, which may preload the gate and the other notices; later the home or a settings view asks
 * the gate to show something. The gate calls back without a view, so the view is stored in shared
 * state just before each request and read again when the sheet opens. Presenting builds a QML
 * object, and its session's release ends the returned future. Failures derived from std::exception
 * are logged and count as nothing shown.
 */
#include "features/support/app_whats_new.h"

#include "core/app_services/app_version_info.h"
#include "core/assets/asset_bundle.h"
#include "core/async/co_future.h"
#include "core/guide/guide_service.h"
#include "core/kit/kit_window.h"
#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_broadcast_notice.h"
#include "features/support/app_notice_sheets.h"
#include "features/support/app_support.h"
#include "features/support/app_update_notice.h"
#include "packages/whats_new/whats_new_gate.h"
#include "packages/whats_new/whats_new_sheet_state.h"
#include "packages/whats_new/whats_new_theme.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

#include <memory>

namespace sq {

namespace {

const QUrl kPresentation(QStringLiteral("qrc:/qt/qml/Qirfa/Support/qml/WhatsNewPresentation.qml"));

void logNotes(const QString& text)
{
    debugLog(u"what's new: ", text);
}

struct AppWhatsNewState
{
    // Declared with the shared state because the gate's callback carries only releases; see
    // presentOverView.
    std::unique_ptr<WhatsNewGate> gate;
    // The view the gate's next sheet opens over.
    QPointer<QObject> view;
};

AppWhatsNewState& notesState()
{
    static AppWhatsNewState s;
    return s;
}

QFuture<void> presentOverView(const std::optional<WhatsNewRelease>& release, const QList<WhatsNewRelease>& previous)
{
    // Left invalid when there is no release, which present hands on to the sheet as the request
    // for the archive.
    QVariant shown;
    if (release)
        shown = whatsNewReleaseMap(*release);
    return AppWhatsNew::present(notesState().view.data(), shown, whatsNewReleaseList(previous), AppWhatsNew::kSheetSize);
}

} // namespace

QFuture<QString> AppWhatsNew::installedVersion()
{
    return AppVersionInfo::load().then([](const AppVersionInfo& version) { return version.versionText(); });
}

void AppWhatsNew::noteLaunch(bool onboardingDone)
{
    // Noted before the early return, so the gate knows the answer under test and before onboarding
    // is done, when nothing is fetched.
    WhatsNewGate::noteOnboarding(onboardingDone);
    if (!onboardingDone || isTestMode())
        return;
    gate().preload();
    AppUpdateNotice::prefetch();
    AppBroadcastNotice::prefetch();
}

std::optional<bool> AppWhatsNew::notedLaunch()
{
    return WhatsNewGate::notedOnboarding();
}

QFuture<bool> AppWhatsNew::showIfNeeded(QQuickItem* home)
{
    if (isTestMode()) {
        // The gate is told even though nothing is shown, so that the launch does not stay
        // undecided.
        gate().skipLaunch();
        return QtFuture::makeReadyFuture(false);
    }
    if (!home || !home->window())
        return QtFuture::makeReadyFuture(false);
    try {
        // Must come before the gate is asked, since presentOverView takes its view from here.
        notesState().view = home;
        // Covers a failure that arrives later through the future; the catch below covers one
        // thrown while starting. Both give false, so the caller needs no handling of its own for
        // them.
        return gate().showIfNeeded(AppNoticeSheets::homeOf(home), home).onFailed([](const std::exception& e) {
            logNotes(QStringLiteral("the notes failed: ") + QString::fromUtf8(e.what()));
            return false;
        });
    } catch (const std::exception& e) {
        logNotes(QStringLiteral("the notes did not start: ") + QString::fromUtf8(e.what()));
        return QtFuture::makeReadyFuture(false);
    }
}

QFuture<void> AppWhatsNew::showArchive(QObject* view)
{
    try {
        notesState().view = view;
        // Runs under test too and without a window check here; present checks the view and
        // finishes at once if it cannot be used.
        return gate().showArchive(view).onFailed([](const std::exception& e) {
            logNotes(QStringLiteral("the archive failed: ") + QString::fromUtf8(e.what()));
        });
    } catch (const std::exception& e) {
        logNotes(QStringLiteral("the archive did not start: ") + QString::fromUtf8(e.what()));
        return doneFuture();
    }
}

// Copies the current colours and font into a new object. The values are read once, so a later
// change of the application's theme does not reach a sheet already open. With a null parent the
// caller owns the result.
WhatsNewTheme* AppWhatsNew::theme(QObject* parent)
{
    auto* theme = new WhatsNewTheme(parent);
    AppColors* colours = AppColors::instance();
    const QString icon = AssetBundle::filePath(QStringLiteral("assets/images/app_icon.png"));
    theme->setProperty("appIcon", icon.isEmpty() ? QUrl() : QUrl::fromLocalFile(icon));
    theme->setProperty("accent", colours->accentFill());
    theme->setProperty("onAccent", colours->onAccentFill());
    theme->setProperty("primary", colours->primary());
    theme->setProperty("textPrimary", colours->textPrimary());
    theme->setProperty("textSecondary", colours->textSecondary());
    theme->setProperty("dark", colours->isDark());
    theme->setProperty("fontFamily", AppTheme::instance()->current().font.family());
    theme->setProperty("radius", WhatsNewTheme::kDesktopRadius);
    return theme;
}

QFuture<void> AppWhatsNew::present(QObject* view, const QVariant& release, const QVariantList& previous, double size,
                                   bool dismissible)
{
    auto* item = qobject_cast<QQuickItem*>(view);
    QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
    // The sheet needs the view's QML engine to be made and its window to appear in; without
    // either, the finished future tells the caller that nothing is open.
    if (!engine || !item->window()) {
        logNotes(QStringLiteral("no view to show the sheet over"));
        return doneFuture();
    }
    QQmlComponent component(engine, kPresentation, QQmlComponent::PreferSynchronous);
    // Shared because the release callback is a std::function, which must be copyable, while
    // QPromise can only be moved.
    auto closed = std::make_shared<QPromise<void>>();
    closed->start();
    QFuture<void> done = closed->future();
    // The session has to exist before the sheet, which receives it as a property, so the callback
    // gets an empty holder that is filled once the sheet is made.
    auto presentation = std::make_shared<QPointer<QObject>>();
    // The controller is null because only the release is used here. Deletion is deferred, as the
    // release may be called from the sheet's own code.
    auto* session = new AppSupportScreenSession(nullptr, [closed, presentation] {
        if (*presentation)
            (*presentation)->deleteLater();
        closed->finish();
    }, QCoreApplication::instance());
    // Made without a parent because the sheet does not exist yet; it is either deleted on failure
    // or handed to the sheet below.
    WhatsNewTheme* look = theme(nullptr);
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("context"), QVariant::fromValue<QObject*>(item)},
         {QStringLiteral("session"), QVariant::fromValue<QObject*>(session)},
         {QStringLiteral("theme"), QVariant::fromValue<QObject*>(look)},
         {QStringLiteral("release"), release},
         {QStringLiteral("previous"), previous},
         {QStringLiteral("size"), size},
         {QStringLiteral("dismissible"), dismissible}},
        qmlContext(item));
    if (!made) {
        logNotes(QStringLiteral("the sheet cannot be made: ") + component.errorString());
        delete look;
        // Runs the callback with the holder still empty, so it only finishes the promise and the
        // caller does not wait forever.
        session->release();
        return done;
    }
    // Keeps the JavaScript collector from deleting the sheet while it is open; the release
    // callback deletes it, and the theme goes with it as its child.
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    look->setParent(made);
    *presentation = made;
    // Opened last, when the holder is filled, so that even a release during opening finds the
    // sheet to delete.
    QMetaObject::invokeMethod(made, "open");
    return done;
}

WhatsNewGate& AppWhatsNew::gate()
{
    AppWhatsNewState& s = notesState();
    if (!s.gate) {
        WhatsNewGate::Config config;
        config.installedVersion = &AppWhatsNew::installedVersion;
        config.present = &presentOverView;
        config.tourRunning = [] { return GuideService::instance().isRunning(); };
        // The gate lives until resetForTesting, so every request of the run shares its state.
        s.gate = std::make_unique<WhatsNewGate>(std::move(config));
    }
    return *s.gate;
}

void AppWhatsNew::resetForTesting()
{
    AppWhatsNewState& s = notesState();
    s.gate.reset();
    s.view = nullptr;
    WhatsNewGate::resetLaunchForTesting();
}

} // namespace sq
