#include "print_label_fixture.h"

#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

// The printed names come from the traced fixture labels, preferences from memory, and the
// images the tests grab go beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    sq::MushafPrintLabels::ensureLoaded();
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
}
