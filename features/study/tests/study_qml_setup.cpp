// The study views under test read the sample assets (SQ_SAMPLE_ASSET_DIR) through the
// services start-up registers: the text, the geometry, the printed words and the reader
// controller. The notes
// store is one in memory that `studyTest` fills or breaks; grabbed images go beside the test
// binary.

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/gallery_palette.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_words/mushaf_word_store.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/study/bookmarks_notes/marks_notes_gallery.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class StudyTestHooks : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A fresh store: "sample" holds the gallery's marks, anything else none.
    Q_INVOKABLE void seed(const QString& kind)
    {
        auto notes = std::make_unique<sq::QuranNotesRepository>(QStringLiteral(":memory:"));
        if (kind == QLatin1String("sample")) {
            for (const sq::AyahMark& mark : sq::MarksNotesGallery::sampleMarks())
                notes->restoreMark(mark).waitForFinished();
        }
        sq::QuranNotesRepository::installSharedForTesting(std::move(notes));
    }
    // A store over a folder: every read and write fails.
    Q_INVOKABLE void breakStore()
    {
        sq::QuranNotesRepository::installSharedForTesting(std::make_unique<sq::QuranNotesRepository>(m_folder.path()));
    }
    Q_INVOKABLE void dark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE int markColour(int surah, int ayah) const
    {
        const auto mark = sq::QuranNotesRepository::shared().getMark(surah, ayah).result();
        return mark ? mark->colour : -1;
    }
    Q_INVOKABLE QString markNote(int surah, int ayah) const
    {
        const auto mark = sq::QuranNotesRepository::shared().getMark(surah, ayah).result();
        return mark ? mark->note : QString();
    }

    // The saved pages as the reader would have left them, in a store of the test's own.
    Q_INVOKABLE void setSavedPages(const QStringList& texts)
    {
        m_pages.setStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey), texts);
        sq::PageBookmarkStore::installSharedForTesting(std::make_unique<sq::PageBookmarkStore>(
            [this] { return QtFuture::makeReadyFuture<sq::PreferenceStore*>(&m_pages); }));
    }
    Q_INVOKABLE QStringList savedPages() const
    {
        return m_pages.getStringList(QString::fromLatin1(sq::PageBookmarkStore::kKey)).value_or(QStringList());
    }
    Q_INVOKABLE QString clipboard() const { return QGuiApplication::clipboard()->text(); }

private:
    QTemporaryDir m_folder;
    sq::MemoryPreferenceStore m_pages;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (qEnvironmentVariable("SQ_ASSET_DIR").isEmpty())
        qputenv("SQ_ASSET_DIR", assets.toUtf8());
    static bool installed = false;
    if (!installed) {
        installed = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::SettingsController::ensureRegistered();
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
        r.lazyPut<sq::ThumunRepository>([] { return std::make_unique<sq::ThumunRepository>(); });
        r.lazyPut<sq::LibyanMushafGeometryRepository>([] { return std::make_unique<sq::LibyanMushafGeometryRepository>(); });
        r.lazyPut<sq::QuranController>([] { return std::make_unique<sq::QuranController>(); });
        // The printed ayahs' words and ink.
        r.lazyPut<sq::MushafWordRepository>([] { return std::make_unique<sq::MushafWordRepository>(sq::MushafWordStore::appSupport()); });
        r.lazyPut<sq::MushafInkRepository>([&r] { return std::make_unique<sq::MushafInkRepository>(r.find<sq::MushafWordRepository>()); });
    }
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"),
                                              !assets.isEmpty() && QDir(assets).exists(QStringLiteral("assets/data")));
    engine->rootContext()->setContextProperty(QStringLiteral("studyTest"), new StudyTestHooks(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"),
                                              qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath()));
}

#include "study_qml_setup.moc"
