#include "core/prefs/preferences.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

// A memory preference store, and the images the tests grab go beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
}
