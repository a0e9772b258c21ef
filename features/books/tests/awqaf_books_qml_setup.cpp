// The endowment books' screens in their Qt Quick test: over the sample books of the build's
// assets, Arabic-Indic digits, a light or dark palette, a record of the screens they push, and
// the stored reading places read and cleared.
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/gallery_palette.h"
#include "features/books/model/book_position.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Both properties notify through the one signal, so a QML binding to either is evaluated again on
// each recorded push and on prepare().
class AwqafBooksTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)
    Q_PROPERTY(QVariantMap lastProperties READ lastProperties NOTIFY changed)

public:
    AwqafBooksTestHooks()
    {
        // The navigator is set by a static call and its lambda holds this object, so only one
        // instance should be alive at a time. A push is written down and answered with true, and
        // no screen is shown here.
        sq::ShellNavigation::setScreenNavigator({[this](QQmlComponent* screen, const QVariantMap& properties) {
                                                     m_opened.append(screen->url().fileName());
                                                     m_last = properties;
                                                     emit changed();
                                                     return true;
                                                 },
                                                 [] { return true; }});
    }
    // Puts an empty navigator in place, since the lambda set in the constructor would otherwise
    // outlive the object it writes to.
    ~AwqafBooksTestHooks() override { sq::ShellNavigation::setScreenNavigator({}); }

    QStringList opened() const { return m_opened; }
    QVariantMap lastProperties() const { return m_last; }

    // Run at the start of a case, so that nothing recorded by an earlier one remains. The stored
    // reading places are left as they are.
    Q_INVOKABLE void prepare(bool dark)
    {
        sq::setNumeralsUseEastern(true);
        sq::publishGalleryPalette(dark);
        m_opened.clear();
        m_last.clear();
        emit changed();
    }
    // A place that was never stored and one stored as empty text both come back as an empty
    // string.
    Q_INVOKABLE QString storedPosition(const QString& dir) const
    {
        return sq::Preferences::instance().getString(sq::BookPosition::preferenceKey(dir)).value_or(QString());
    }
    // An empty value removes the key itself, which brings back the state of a book opened for the
    // first time.
    Q_INVOKABLE void storePosition(const QString& dir, const QString& value) const
    {
        if (value.isEmpty())
            sq::Preferences::instance().remove(sq::BookPosition::preferenceKey(dir));
        else
            sq::Preferences::instance().setString(sq::BookPosition::preferenceKey(dir), value);
    }

signals:
    void changed();

private:
    QStringList m_opened;
    QVariantMap m_last;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // The reading places of this run only.
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    // setContextProperty() takes no ownership, so the engine is made the parent. The hooks then
    // live as long as the QML that calls them.
    auto* hooks = new AwqafBooksTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("awqafTest"), hooks);
}

#include "awqaf_books_qml_setup.moc"
