#include "app/app_image.h"

#include "app/screenshot.h"
#include "core/platform/test_mode.h"

#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>

extern "C" void sqAppMain(QQmlApplicationEngine* engine)
{
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Libya));

    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Qirfa/App/qml/Main.qml")));

    if (sq::isTestMode())
        sq::ScreenshotOnFirstFrames::installFromEnvironment(engine);
}
