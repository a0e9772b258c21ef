#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

// Where QML tests save the images they grab for a look.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
}
