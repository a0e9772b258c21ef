#include "core/prefs/preferences.h"
#include "features/quran/menu/reader_menu_actions.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// What the menu's screens push, recorded instead of shown.
class MenuTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QStringList pushed() const { return m_pushed; }
    Q_INVOKABLE void clear() { m_pushed.clear(); }
    void note(const QString& what) { m_pushed.append(what); }
    // A placeholder as "<name>|<title>"; a built screen as its file, its feature when it has
    // one, and whether it was handed the reader's jump and reload.
    void record(QQmlComponent* component, const QVariantMap& properties)
    {
        if (!properties.contains(QStringLiteral("screenName")) && component) {
            m_pushed.append(component->url().fileName() + QLatin1Char('|')
                            + properties.value(QStringLiteral("feature")).toString()
                            + (properties.value(QStringLiteral("jumpToPage")).isValid() ? QStringLiteral("jump") : QString())
                            + (properties.value(QStringLiteral("reloadBookmarks")).isValid() ? QStringLiteral(" reload") : QString()));
            return;
        }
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
    // The vocabulary round's room hands its opener in at start; here it is recorded.
    sq::ReaderMenuActions::setVocabOpener([hooks](QQuickItem* context) {
        hooks->note(QStringLiteral("vocab opener|") + (context ? QStringLiteral("context") : QString()));
    });
    sq::ShellNavigation::setScreenNavigator({
        [hooks](QQmlComponent* component, const QVariantMap& properties) {
            hooks->record(component, properties);
            return true;
        },
        [] { return true; },
    });
}

#include "menu_qml_setup.moc"
