#include "core/theme/gallery_palette.h"

#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// The screens' light or dark chrome, switched from the tests.
class ListeningTestTheme : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
};

} // namespace

// The screens the tests grab go beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    sq::publishGalleryPalette(false);
    engine->rootContext()->setContextProperty(QStringLiteral("listeningTestTheme"), new ListeningTestTheme(engine));
}

#include "listening_qml_setup.moc"
