// The corpus screens in their Qt Quick test: over the sample assets (the corpus database, the
// Quran text and the printed pages, with their words and ink registered as the program
// registers them, so the cards' ayahs are printed rather than typed), with the mushaf's opening recorded instead of done, the
// study places in study marks over a store in memory, the places handed to the tools' openers
// recorded instead of opened, and the palette switch; grabbed images go beside the test binary.
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_marks.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "features/quran/printed/views/printed_word_paths.h"
#include "features/search/search_gallery.h"
#include "features/study/shared/study_place_opening.h"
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
    // "tool key" of each study place handed to an opener.
    Q_PROPERTY(QStringList reopened READ reopened NOTIFY changed)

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
        for (const QString& tool : kTools) {
            sq::setStudyPlaceOpener(tool, [this](const sq::StudyPlace& place, QObject*) {
                m_reopened.append(place.tool + u' ' + place.key);
                emit changed();
                return QtFuture::makeReadyFuture(true);
            });
        }
    }
    ~CorpusTestHooks() override
    {
        for (const QString& tool : kTools)
            sq::setStudyPlaceOpener(tool, {});
        sq::CorpusPorts::setForTesting(std::nullopt);
    }

    QStringList opened() const { return m_opened; }
    QStringList reopened() const { return m_reopened; }
    // Forgets the last and recent places (the saved ones stay).
    Q_INVOKABLE void forgetVisits() { sq::StudyMarks::instance().clearRecent(); }

    // The word outlines cut ahead for cards not made yet, once the worker has done them; and
    // a store emptied of every outline.
    Q_INVOKABLE int wordsCutAhead()
    {
        sq::PrintedWordPaths::shared().waitForPrepared();
        return int(sq::PrintedWordPaths::shared().stats().later);
    }
    Q_INVOKABLE void forgetWordOutlines() { sq::PrintedWordPaths::shared().clear(); }

    Q_INVOKABLE void prepare(bool dark)
    {
        sq::publishGalleryPalette(dark);
        m_opened.clear();
        m_reopened.clear();
        emit changed();
    }

signals:
    void changed();

private:
    inline static const QStringList kTools{QStringLiteral("roots"), QStringLiteral("names"), QStringLiteral("nahw")};
    QStringList m_opened;
    QStringList m_reopened;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::LibyanMushafGeometryRepository>([] { return std::make_unique<sq::LibyanMushafGeometryRepository>(); });
        r.lazyPut<sq::MushafWordRepository>(
            [] { return std::make_unique<sq::MushafWordRepository>(sq::MushafWordStore::appSupport()); });
        r.lazyPut<sq::MushafInkRepository>(
            [&r] { return std::make_unique<sq::MushafInkRepository>(r.find<sq::MushafWordRepository>()); });
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new CorpusTestHooks;
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("corpusTest"), hooks);
}

#include "corpus_qml_setup.moc"
