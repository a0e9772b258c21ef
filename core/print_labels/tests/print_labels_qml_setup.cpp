/*
 * Prepares the engine of the QML tests: label assets come from the traced fixture, and the tests
 * get an output directory and an object with which they load and reset the labels.
 */
#include "print_label_fixture.h"

#include "core/print_labels/mushaf_print_labels.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the QML tests drive: loading the traced fixture labels, and a fresh start.
class LabelHooks : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void load() { sq::MushafPrintLabels::ensureLoaded(); }
    Q_INVOKABLE void loadCatchwords() { sq::MushafPrintLabels::ensureCatchwords(); }
    Q_INVOKABLE void reset() { sq::MushafPrintLabels::resetForTesting(); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // A context property does not take ownership, so the hooks are parented to the engine and are
    // deleted with it.
    engine->rootContext()->setContextProperty(QStringLiteral("labelHooks"), new LabelHooks(engine));
}

#include "print_labels_qml_setup.moc"
