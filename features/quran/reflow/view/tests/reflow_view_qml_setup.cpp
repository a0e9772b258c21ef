// The reflow views' QML tests: a preference store in memory whose values the tests read back,
// the sample assets' word and geometry services for the test screen, and the folder the
// screenshots go to.

#include "core/prefs/preferences.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/reflow/view/reflow_gallery.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class ReflowTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant stored(const QString& key) const
    {
        const sq::PreferenceStore& store = sq::Preferences::instance();
        if (const std::optional<double> value = store.getDouble(key))
            return *value;
        if (const std::optional<bool> value = store.getBool(key))
            return *value;
        return {};
    }
    Q_INVOKABLE void reset() { sq::ReflowPrefs::resetForTesting(); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::ReflowGallery::ensureServices();
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new ReflowTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("reflowTest"), hooks);
}

#include "reflow_view_qml_setup.moc"
