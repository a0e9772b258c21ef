#include "features/quran/share/export_progress_overlay.h"

#include <QtCore/QDir>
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
    auto* hooks = new ShareTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("shareTest"), hooks);
}

#include "share_qml_setup.moc"
