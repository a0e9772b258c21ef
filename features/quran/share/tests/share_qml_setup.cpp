#include "core/theme/app_text_styles.h"
#include "features/quran/share/export_progress_overlay.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// Overlays for the tests' items, owned by the engine.
class ShareTestHooks : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE sq::ExportProgressOverlay* overlayFor(QQuickItem* context)
    {
        return sq::readerExportProgress(context).release();
    }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    // The icon font, as start-up installs it before the first window (only its files: the
    // text fonts stay the machine's).
    static QTemporaryDir iconFonts;
    static bool installed = false;
    if (!installed) {
        installed = true;
        const QDir bundled(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/assets/fonts"));
        for (const char* file : {"fa-solid-900.ttf", "fa-regular-400.ttf"})
            QFile::copy(bundled.filePath(QLatin1String(file)), QDir(iconFonts.path()).filePath(QLatin1String(file)));
        sq::AppFonts::installBundled(iconFonts.path());
    }
    auto* hooks = new ShareTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("shareTest"), hooks);
}

#include "share_qml_setup.moc"
