// The block renderer's Qt Quick test: the sample article of the build's assets, Arabic-Indic
// digits, a light or dark palette, and the clipboard read back.
#include "core/numerals/numerals.h"
#include "core/theme/gallery_palette.h"

#include <QtCore/QDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class MawsuahBlocksTestHooks : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void prepare(bool dark, bool eastern)
    {
        sq::setNumeralsUseEastern(eastern);
        sq::publishGalleryPalette(dark);
        QGuiApplication::clipboard()->clear();
    }
    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new MawsuahBlocksTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("blocksTest"), hooks);
}

#include "mawsuah_blocks_qml_setup.moc"
