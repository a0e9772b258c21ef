#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

// The sheets the tests grab go beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
}
