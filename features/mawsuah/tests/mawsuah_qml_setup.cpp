// The encyclopedia's screens in their Qt Quick test: over the sample collection of the build's
// assets, Arabic-Indic digits, a light or dark palette, and a record of the screens they push.
#include "core/numerals/numerals.h"
#include "core/theme/gallery_palette.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class MawsuahTestHooks : public QObject
{
    Q_OBJECT
    // "file.qml" of each pushed screen.
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)
    // The properties of the last push.
    Q_PROPERTY(QVariantMap lastProperties READ lastProperties NOTIFY changed)

public:
    MawsuahTestHooks()
    {
        sq::ShellNavigation::setScreenNavigator({[this](QQmlComponent* screen, const QVariantMap& properties) {
                                                     m_opened.append(screen->url().fileName());
                                                     m_last = properties;
                                                     emit changed();
                                                     return true;
                                                 },
                                                 [] { return true; }});
    }
    ~MawsuahTestHooks() override { sq::ShellNavigation::setScreenNavigator({}); }

    QStringList opened() const { return m_opened; }
    QVariantMap lastProperties() const { return m_last; }

    Q_INVOKABLE void prepare(bool dark)
    {
        sq::setNumeralsUseEastern(true);
        sq::publishGalleryPalette(dark);
        m_opened.clear();
        m_last.clear();
        emit changed();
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
    auto* hooks = new MawsuahTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("mawsuahTest"), hooks);
}

#include "mawsuah_qml_setup.moc"
