#include "core/prefs/preferences.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the menu's screens push, recorded instead of shown: "<screenName>|<title>".
class MenuTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList pushed() const { return m_pushed; }
    Q_INVOKABLE void clear() { m_pushed.clear(); }
    void record(const QVariantMap& properties)
    {
        m_pushed.append(properties.value(QStringLiteral("screenName")).toString() + QLatin1Char('|')
                        + properties.value(QStringLiteral("title")).toString());
    }

private:
    QStringList m_pushed;
};

} // namespace

// Preferences in memory, pushed screens recorded, and the images the tests grab beside the
// binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new MenuTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("menuTest"), hooks);
    sq::ShellNavigation::setScreenNavigator({
        [hooks](QQmlComponent*, const QVariantMap& properties) {
            hooks->record(properties);
            return true;
        },
        [] { return true; },
    });
}

#include "menu_qml_setup.moc"
