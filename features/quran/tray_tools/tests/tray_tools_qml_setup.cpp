#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/gallery_palette.h"

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <memory>

namespace {

// The sheets' light or dark chrome, switched from the tests.
class TrayToolsTestTheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
};

} // namespace

// The screens the tests grab go beside the binary; the preferences live in memory.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::publishGalleryPalette(false);
    engine->rootContext()->setContextProperty(QStringLiteral("trayToolsTestTheme"), new TrayToolsTestTheme(engine));
}

#include "tray_tools_qml_setup.moc"
