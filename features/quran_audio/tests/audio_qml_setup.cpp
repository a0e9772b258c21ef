// The audio console's Qt Quick tests: a playback service over a scripted player and the
// built-in voices, its recovery panel, and hooks that drive the service; for the whole
// console, the registered voices over a local audio cache in a folder of the run's own, with
// surah files put in it by hand.

#include "core/async/clock.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "tests/support/temp_app_folders.h"
#include "core/audio/testing/fake_audio_player.h"
#include "features/quran_audio/audio_downloads_panel.h"
#include "features/quran_audio/audio_recovery_panel.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "packages/quran_audio/word_timing.h"
#include "features/quran_audio/tests/player_qml_setup.h"
#include "features/quran_audio/tests/playlists_qml_setup.h"
#include "features/quran_audio/tests/reciter_qml_setup.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

class AudioConsoleQmlHooks : public QObject
{
    Q_OBJECT
public:
    explicit AudioConsoleQmlHooks(QObject* parent)
        : QObject(parent)
        , m_provider(sq::QuranAudioSourceProvider::qaloonDefaults(
              m_store, sq::QuranAudioEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                               QUrl(QStringLiteral("https://timing.example")),
                                               QUrl(QStringLiteral("https://recitations.example"))}))
        , m_timings(std::vector<sq::FallbackQuranAudioMetadataRepository::Member>{})
    {
        auto player = std::make_unique<sq::testing::FakeAudioPlayer>(m_clock);
        m_player = player.get();
        sq::QuranAudioService::Ports ports;
        ports.player = std::move(player);
        ports.clock = &m_clock;
        m_service = std::make_unique<sq::QuranAudioService>(m_timings, *m_provider, std::move(ports));
        m_panel.setService(m_service.get());
    }
    sq::AudioRecoveryPanel* panel() { return &m_panel; }

    // A point kept from an earlier run: surah 2, ayah 5, at 1:01.
    Q_INVOKABLE void restorePoint()
    {
        m_service->restoreResumePoint(
            sq::QuranResumePoint{m_service->voiceId(), 2, std::chrono::milliseconds(61'000), 5});
    }
    // Surah 2 streams, then the connection breaks 25 s in.
    Q_INVOKABLE void playAndBreak()
    {
        m_service->playSurah(2).then(this, [this] {
            m_player->tick(std::chrono::seconds(25));
            m_player->reportError(std::make_exception_ptr(sq::AudioPlayerException(-1009, QString())));
        });
    }

private:
    sq::ManualClock m_clock{1'000'000};
    sq::NoopQuranAudioCacheStore m_store;
    std::unique_ptr<sq::QuranAudioSourceProvider> m_provider;
    sq::FallbackQuranAudioMetadataRepository m_timings;
    sq::testing::FakeAudioPlayer* m_player = nullptr;
    std::unique_ptr<sq::QuranAudioService> m_service;
    sq::AudioRecoveryPanel m_panel;
};

void putAudioConsoleFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The services the whole console finds, registered once for the run: the folders under a
// temporary root, the store with the default voice's surah 2 (a sample recording when the
// sample assets are built), a paused surah 1 and a broken surah 3, and the built-in voices.
void registerAudioConsoleServices()
{
    sq::ServiceRegistry& registry = sq::ServiceRegistry::global();
    if (registry.isRegistered<sq::QuranAudioSourceProvider>())
        return;
    static sq::testing::TempAppFolders* folders = new sq::testing::TempAppFolders();
    const QString samples = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (!samples.isEmpty() && qEnvironmentVariableIsEmpty("SQ_ASSET_DIR"))
        qputenv("SQ_ASSET_DIR", QFile::encodeName(samples));
    const QString root = folders->documents() + QStringLiteral("/quran_audio");
    auto& store = registry.put(std::make_unique<sq::LocalQuranAudioCacheStore>(root));
    auto provider = sq::QuranAudioSourceProvider::qaloonDefaults(
        store, sq::QuranAudioEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                       QUrl(QStringLiteral("https://timing.example")),
                                       QUrl(QStringLiteral("https://recitations.example"))});
    const QString voice = provider->recitations().first().id;
    const QString folder = root + u'/' + voice + u'/';
    // Surah 2: the sample recordings of short surahs are under the store's 8192-byte floor.
    QFile recording(samples + QStringLiteral("/sample_server/public/qalun/khalij/002.mp3"));
    putAudioConsoleFile(folder + QStringLiteral("002.mp3"), recording.open(QIODevice::ReadOnly)
                                                               ? recording.readAll()
                                                               : QByteArray("ID3") + QByteArray(12000, '\x01'));
    putAudioConsoleFile(folder + QStringLiteral("001.mp3.part"), QByteArray("ID3") + QByteArray(3000, '\x01'));
    putAudioConsoleFile(folder + QStringLiteral("001.mp3.part.meta"),
                        "{\"url\":\"https://recitations.example/qalun/khalij/001.mp3\",\"total\":12000}");
    putAudioConsoleFile(folder + QStringLiteral("003.mp3"), QByteArray(9000, 'x'));
    registry.put(std::move(provider));
}

// Answers no timings.
class AudioConsoleNoTimings final : public sq::QuranAudioMetadataRepository
{
public:
    QString sourceName() const override { return QStringLiteral("none"); }
    QFuture<std::optional<sq::SurahAyahTimings>> getSurahTimings(const QString&, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<sq::SurahAyahTimings>());
    }
    QFuture<std::optional<sq::AyahTiming>> getAyahTiming(const QString&, int, int) override
    {
        return QtFuture::makeReadyFuture(std::optional<sq::AyahTiming>());
    }
};

// A download controller over the registered store and voices (not registered itself, so
// nothing of start-up runs), its first states pass started, and the console's panel over it.
sq::AudioDownloadsPanel* makeAudioConsoleDownloads(QObject* owner)
{
    sq::ServiceRegistry& registry = sq::ServiceRegistry::global();
    auto& store = registry.find<sq::LocalQuranAudioCacheStore>();
    auto& provider = registry.find<sq::QuranAudioSourceProvider>();
    static auto* http = new sq::testing::FakeHttpClient();
    static auto* words = new sq::DoreWordTimingRepository(provider, *http, QUrl(QStringLiteral("https://words.example")), 20000);
    static auto* timings = new AudioConsoleNoTimings();
    static auto* prefs = new sq::MemoryPreferenceStore();
    sq::QuranAudioDownloadController::Options options;
    options.playback = [] { return nullptr; };
    options.preferences = [] { return prefs; };
    options.applyPortraits = false;
    auto* controller = new sq::QuranAudioDownloadController(store, *timings, provider, *words, std::move(options));
    controller->setParent(owner);
    auto* panel = new sq::AudioDownloadsPanel(owner);
    panel->setController(controller);
    controller->refreshAll();
    return panel;
}

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    registerAudioConsoleServices();
    engine->rootContext()->setContextProperty(
        QStringLiteral("shippedPortraitsBuilt"),
        QFileInfo::exists(qEnvironmentVariable("SQ_ASSET_DIR") + QStringLiteral("/assets/images/reciters/gulf_voice.png")));
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new AudioConsoleQmlHooks(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("audioHooks"), hooks);
    engine->rootContext()->setContextProperty(QStringLiteral("recoveryPanel"), hooks->panel());
    engine->rootContext()->setContextProperty(QStringLiteral("downloadsPanel"), makeAudioConsoleDownloads(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("playerHooks"), new sq::testing::PlayerQmlHooks(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("playlistHooks"), new sq::testing::PlaylistQmlHooks(engine));
    engine->rootContext()->setContextProperty(QStringLiteral("reciterHooks"), new sq::testing::ReciterQmlHooks(engine));
}

#include "audio_qml_setup.moc"
