// The corpus screens in their Qt Quick test: over the sample assets (the corpus database, the
// Quran text and the printed pages), with the mushaf's opening recorded instead of done, and
// the palette switch; grabbed images go beside the test binary.
#include "core/theme/gallery_palette.h"
#include "features/search/search_gallery.h"
#include "features/study_tools/corpus/corpus_ports.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class CorpusTestHooks : public QObject
{
    Q_OBJECT
    // "surah:ayah" of each ayah opened.
    Q_PROPERTY(QStringList opened READ opened NOTIFY changed)

public:
    CorpusTestHooks()
    {
        sq::SearchGallery::ensureServices();
        sq::CorpusPorts ports = sq::CorpusPorts::registered();
        ports.navigate = [this](int surah, int ayah) -> std::optional<QFuture<bool>> {
            m_opened.append(QString::number(surah) + u':' + QString::number(ayah));
            emit changed();
            return QtFuture::makeReadyFuture(true);
        };
        ports.showMushaf = [] {};
        sq::CorpusPorts::setForTesting(ports);
    }
    ~CorpusTestHooks() override { sq::CorpusPorts::setForTesting(std::nullopt); }

    QStringList opened() const { return m_opened; }

    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_opened.clear();
        emit changed();
    }

signals:
    void changed();

private:
    QStringList m_opened;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new CorpusTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("corpusTest"), hooks);
}

#include "corpus_qml_setup.moc"
