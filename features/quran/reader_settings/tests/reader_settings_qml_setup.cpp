/*
 * Prepares each QML engine for the reader settings tests. Preferences go to a store in memory, the
 * engine gets an output folder and a hooks object, and the shell's navigator is replaced by one
 * that records a push instead of showing the screen. QML tests then read the pushes and stored
 * values back through settingsTest.
 */
#include "core/prefs/preferences.h"
#include "core/settings/settings_controller.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The stored values the tests read back, and the screens the study rows push.
class ReaderSettingsTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QVariant storedBool(const QString& key) const
    {
        // An unset key comes back as an invalid QVariant, so a test can tell it from a stored
        // false.
        const std::optional<bool> value = sq::Preferences::instance().getBool(key);
        return value ? QVariant(*value) : QVariant();
    }
    Q_INVOKABLE QStringList pushed() const { return m_pushed; }
    Q_INVOKABLE void clear() { m_pushed.clear(); }
    // The placeholder's name and feature, or the file of a screen of its own (with its feature).
    void record(const QQmlComponent* screen, const QVariantMap& properties)
    {
        // Only placeholder pushes carry screenName. Other screens are recorded by file name, with
        // the bar added only when there is a feature, whereas the placeholder form below always
        // has the bar.
        if (!properties.contains(QStringLiteral("screenName"))) {
            const QString feature = properties.value(QStringLiteral("feature")).toString();
            m_pushed.append((screen ? screen->url().fileName() : QString())
                            + (feature.isEmpty() ? QString() : QLatin1Char('|') + feature));
            return;
        }
        m_pushed.append(properties.value(QStringLiteral("screenName")).toString() + QLatin1Char('|')
                        + properties.value(QStringLiteral("feature")).toString());
    }

private:
    QStringList m_pushed;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    // The process-wide services are installed once; the hooks and the navigator below are renewed
    // for each engine.
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::SettingsController::ensureRegistered();
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new ReaderSettingsTestHooks;
    // The hooks die with their engine, so the pointer captured by the navigator is good for that
    // engine's life, until the next setup replaces it.
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("settingsTest"), hooks);
    sq::ShellNavigation::setScreenNavigator({
        [hooks](QQmlComponent* screen, const QVariantMap& properties) {
            hooks->record(screen, properties);
            return true;
        },
        [] { return true; },
    });
}

#include "reader_settings_qml_setup.moc"
