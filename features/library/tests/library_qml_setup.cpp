// The library's screens over the sample assets (SQ_SAMPLE_ASSET_DIR): the real Quran text and
// library, preferences in memory, the clipboard caught, the screens LibraryScreens pushes
// handed to the test (it pushes them onto its own page stack), and on request a loopback
// content service with two small tafsir packs; grabbed images go beside the test binary.

#include "core/compression/compression.h"
#include "core/net/qt_http_client.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/share/system_share.h"
#include "core/theme/gallery_palette.h"
#include "core/settings/study_text_scale.h"
#include "data/library/library_repository.h"
#include "data/library_packs/library_packs.h"
#include "data/quran/quran_repository.h"
#include "features/library/library_screens.h"
#include "features/library/tafsir_under_ayahs_screen_state.h"
#include "core/async/ready_future.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class LibraryTestHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList copied READ copied NOTIFY copiedChanged)

public:
    explicit LibraryTestHooks(QObject* parent)
        : QObject(parent)
    {
        sq::ClipboardPort::install([this](const QString& text) {
            m_copied << text;
            emit copiedChanged();
        });
        sq::LibraryScreens::setPusher([this](QQmlComponent* screen, const QVariantMap& properties) {
            emit pushed(screen, properties);
            return true;
        });
    }
    ~LibraryTestHooks() override
    {
        sq::ClipboardPort::install({});
        sq::LibraryScreens::setPusher({});
    }

    QStringList copied() const { return m_copied; }
    Q_INVOKABLE void setDark(bool dark) { sq::publishGalleryPalette(dark); }
    Q_INVOKABLE QVariant storedList(const QString& key) const
    {
        const std::optional<QStringList> list = sq::Preferences::instance().getStringList(key);
        return list ? QVariant(*list) : QVariant();
    }
    Q_INVOKABLE void storeList(const QString& key, const QStringList& list) const
    {
        sq::Preferences::instance().setStringList(key, list);
    }
    Q_INVOKABLE QString storedText(const QString& key) const
    {
        return sq::Preferences::instance().getString(key).value_or(QString());
    }
    Q_INVOKABLE double studyTextScale() const { return sq::StudyTextScale::instance()->current(); }
    // The tafsir under the ayahs opened from now on offers no book (true) or the library's.
    Q_INVOKABLE void offerNoBooks(bool none) const
    {
        sq::TafsirUnderAyahsScreenState::setIndexLoaderForTesting(
            none ? std::function<QFuture<sq::LibraryIndex>()>([] { return sq::readyFuture(sq::LibraryIndex()); }) : nullptr);
    }
    // The packs come from a loopback content service from now on: two tafsir packs, "pack_a"
    // (its first surah answered late, so its download can be seen) and "pack_b", each of the
    // first two surahs only (the rest answer 404 and are left out).
    Q_INVOKABLE void servePacks()
    {
        using sq::testing::HttpReply;
        static sq::testing::LoopbackHttpServer* server = nullptr;
        if (server)
            return;
        server = new sq::testing::LoopbackHttpServer;
        static sq::QtHttpClient http;
        static QTemporaryDir dir;
        server->setReply("/vererivoru/tafsir/catalog.json",
                         HttpReply::ok(R"j([{"id":"pack_a","title":"حزمة أ (عيّنة)","author":"مؤلف عيّنة","bytes":1048576},)j"
                                       R"j({"id":"pack_b","title":"حزمة ب (عيّنة)","bytes":1048575}])j",
                                       "application/json"));
        for (const QString& id : {QStringLiteral("pack_a"), QStringLiteral("pack_b")}) {
            for (int surah = 1; surah <= 2; ++surah) {
                HttpReply reply = HttpReply::ok(sq::brotliCompress(
                    QStringLiteral("[[1,\"عيّنة: نص مولَّد للتجربة، السورة %1\"]]").arg(surah).toUtf8(), 5));
                if (id == QStringLiteral("pack_a") && surah == 1)
                    reply.delayMs = 1200;
                server->setReply(QStringLiteral("/vererivoru/tafsir/%1/%2.json.br").arg(id).arg(surah, 3, 10, QLatin1Char('0')).toLatin1(),
                                 reply);
            }
        }
        sq::LibraryPacks::Ports ports;
        ports.http = []() -> sq::HttpClient& { return http; };
        ports.host = [] { return server->url(QString()); };
        ports.root = dir.filePath(QStringLiteral("library_packs"));
        sq::LibraryPacks::installForTesting(std::make_unique<sq::LibraryPacks>(std::move(ports)));
    }

signals:
    void copiedChanged();
    void pushed(QQmlComponent* screen, const QVariantMap& properties);

private:
    QStringList m_copied;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    const bool sample = !assets.isEmpty() && QFile::exists(assets + u"/"_qs + QLatin1StringView(sq::QuranRepository::kAssetKey));
    static bool installed = false;
    if (!installed) {
        installed = true;
        if (sample)
            qputenv("SQ_ASSET_DIR", assets.toUtf8());
        static sq::testing::TempAppFolders folders;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        sq::ServiceRegistry& r = sq::ServiceRegistry::global();
        r.lazyPut<sq::QuranRepository>([] { return std::make_unique<sq::QuranRepository>(); });
        r.lazyPut<sq::LibraryRepository>(
            [] { return std::make_unique<sq::LibraryRepository>(std::make_unique<sq::LibraryJsonDataSource>()); });
    }
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    engine->rootContext()->setContextProperty(QStringLiteral("sampleAssets"), sample);
    engine->rootContext()->setContextProperty(QStringLiteral("libraryTest"), new LibraryTestHooks(engine));
}

#include "library_qml_setup.moc"
