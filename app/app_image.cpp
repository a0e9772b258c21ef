#include "app/app_image.h"

#include "app/screenshot.h"
#include "core/assets/asset_bundle.h"
#include "core/badges/app_new_features.h"
#include "core/platform/test_mode.h"
#include "core/settings/settings_controller.h"
#include "core/theme/app_text_styles.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

namespace {

// In test mode SQ_GALLERY names a test screen shown instead of the root view.
QUrl rootViewUrl()
{
    if (sq::isTestMode()) {
        const QString gallery = qEnvironmentVariable("SQ_GALLERY");
        if (gallery == QLatin1String("page"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Quran/PageView/qml/PageGalleryWindow.qml"));
        if (gallery == QLatin1String("kit"))
            return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/Kit/qml/KitGalleryWindow.qml"));
    }
    return QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/App/qml/Main.qml"));
}

} // namespace

extern "C" void sqAppMain(QQmlApplicationEngine* engine)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Libya));

    // The shipped fonts, when the asset folder has them; the installed families otherwise.
    sq::AppFonts::installBundled(sq::AssetBundle::root() + QStringLiteral("/assets/fonts"));
    // Registered for good, its load started; the root view's themes follow it.
    sq::SettingsController& settings = sq::SettingsController::ensureRegistered();
    // A feature opened through its setting loses its "new" badge.
    QObject::connect(&settings, &sq::SettingsController::newFeatureOpened, qApp,
                     [](const QString& id) { sq::markNewFeatureOpened(id); });

    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine->load(rootViewUrl());

    if (sq::isTestMode())
        sq::ScreenshotOnFirstFrames::installFromEnvironment(engine);
}
