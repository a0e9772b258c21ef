#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

// The sample pages, when built, are the asset root of the page screens under test; grabbed
// images go beside the test binary for a look.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString samples = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (!samples.isEmpty() && qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", samples.toLocal8Bit());
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}
