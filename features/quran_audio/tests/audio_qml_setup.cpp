// The audio console's Qt Quick tests: a playback service over a scripted player and the
// built-in voices, its recovery panel, and hooks that drive the service.

#include "core/async/clock.h"
#include "core/audio/testing/fake_audio_player.h"
#include "features/quran_audio/audio_recovery_panel.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QDir>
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

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new AudioConsoleQmlHooks(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("audioHooks"), hooks);
    engine->rootContext()->setContextProperty(QStringLiteral("recoveryPanel"), hooks->panel());
}

#include "audio_qml_setup.moc"
