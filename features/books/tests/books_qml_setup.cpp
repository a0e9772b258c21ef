// The printed book's screens over the sample pack (SQ_SAMPLE_ASSET_DIR): application folders
// and preferences of the test's own, the screens BookScreens pushes handed to the test, and a
// loopback content service serving the sample catalogue (its address leading back to itself)
// and pack; grabbed images go beside the test binary.

#include "core/net/qt_http_client.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/gallery_palette.h"
#include "core/theme/mushaf_palettes.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_page_cache.h"
#include "features/books/book_screens.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <list>

namespace {

// A file that can't be opened gives the same empty array as an empty one, so a wrong path shows
// only in what is later served.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lets QML steer the C++ side: it passes on pushed screens, reads the page cache's compile counter
// and swaps the installed book pack for one served on loopback.
class BooksTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int compiles READ compiles CONSTANT)

public:
    explicit BooksTestHooks(QObject* parent)
        : QObject(parent)
    {
        // The screen isn't created here. It goes out as a signal, and the QML test decides what to
        // do with the component and its properties.
        sq::BookScreens::setPusher([this](QQmlComponent* screen, const QVariantMap& properties) {
            emit pushed(screen, properties);
            return true;
        });
    }
    // The pusher captures this object, so it is cleared before the object goes.
    ~BooksTestHooks() override { sq::BookScreens::setPusher({}); }

    int compiles() const { return sq::BookPageCache::instance().compiles(); }
    // The property is CONSTANT, so bindings to it aren't refreshed. A call reads the counter as it
    // stands at that moment.
    Q_INVOKABLE int compileCount() const { return compiles(); }
    // An unknown id gives the default light palette, never an empty one. The palette is returned
    // by value, so QML holds no pointer into the built-in list.
    Q_INVOKABLE sq::MushafPalette palette(const QString& id) const
    {
        const sq::MushafPalette* p = sq::MushafPalettes::builtInById(id);
        return p ? *p : sq::MushafPalettes::defaultLight();
    }
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE bool installed() const { return sq::BookPack::reviv().isInstalled(); }
    Q_INVOKABLE void removePack() const
    {
        // Blocks until the removal is done but keeps the event loop turning, up to 20 ms a round,
        // so that work needing this thread can still finish.
        QFuture<void> removing = sq::BookPack::reviv().remove();
        while (!removing.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The sample catalogue and pack on a loopback content service, slowed so the progress shows.
    Q_INVOKABLE void serveSample()
    {
        // Each call a pack of its own in an empty folder.
        static std::list<QTemporaryDir> dirs;
        // A std::list doesn't move its elements, so this reference stays good after later calls.
        // The folders are deleted when the program ends, not between calls.
        QTemporaryDir& dir = dirs.emplace_back();
        // Static, so one server and one client serve all calls, and the port lambdas below can use
        // them without a capture after this method has returned.
        static sq::testing::LoopbackHttpServer server;
        static sq::QtHttpClient http;
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + u"/sample_server/content/books/"_qs;
        QByteArray catalogue = readFile(root + u"reviv_alghamr.catalogue.json"_qs);
        // Must come before the catalogue is used below: the pack's address inside it then leads to
        // the loopback server, and both the served and the packaged copy carry the change.
        catalogue.replace("https://content.sadafiyyah.app", server.url(QString()).toString().toUtf8());
        server.setReply("/books/reviv_alghamr.catalogue.json", sq::testing::HttpReply::ok(catalogue));
        sq::testing::HttpReply pack = sq::testing::HttpReply::ok(readFile(root + u"reviv_alghamr.zip"_qs));
        // A piece of 256 KiB every 40 ms comes to about 6 MiB a second, so a pack of 2 MiB takes
        // eight pieces, or roughly a third of a second.
        pack.chunkBytes = 256 * 1024;
        pack.chunkIntervalMs = 40;
        server.setReply("/books/reviv_alghamr.zip", pack);
        sq::BookPack::Ports ports;
        ports.http = []() -> sq::HttpClient& { return http; };
        ports.host = [] { return server.url(QString()); };
        ports.root = dir.filePath(u"library_packs"_qs);
        // Captured by value, as the local array is gone by the time the pack asks for it.
        ports.packagedCatalogue = [catalogue] { return std::optional<QByteArray>(catalogue); };
        sq::BookPack::installForTesting(std::make_unique<sq::BookPack>(sq::BookPack::kRevivId, std::move(ports)));
    }

signals:
    void pushed(QQmlComponent* screen, const QVariantMap& properties);
};

} // namespace

// The work falls in two: what belongs to the whole process is done on the first call only, while
// the context properties are set for each engine passed in.
void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    // False when the variable is unset or the zip isn't there. QML reads the result as
    // sampleAssets.
    const bool sample = !assets.isEmpty() && QFile::exists(assets + u"/sample_server/content/books/reviv_alghamr.zip"_qs);
    static bool installed = false;
    if (!installed) {
        installed = true;
        // Set only with the sample at hand. Without it SQ_ASSET_DIR keeps the value it had.
        if (sample)
            qputenv("SQ_ASSET_DIR", assets.toUtf8());
        // Static, so the folders last until the program ends and not just to the end of this
        // block.
        static sq::testing::TempAppFolders folders;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"), sample);
    engine->rootContext()->setContextProperty(QStringLiteral("booksTest"), new BooksTestHooks(engine));
}

#include "books_qml_setup.moc"
