// The tafsir views' Qt Quick tests: a registered tafsir audio controller over the engine on a
// scripted player, with a loaded catalogue of two sample voices on a loopback server (surah 1
// timed and playable, surah 2 downloading slowly, the rest unrecorded).

#include "core/audio/testing/fake_audio_player.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_cache_store.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

using namespace Qt::StringLiterals;

// Positions are in milliseconds, recitation before explanation: 5000 falls in the explanation of
// ayahs 1–3, and 12000 in the recitation of 4–7.
const QByteArray kTimings =
    R"({"groups":[{"fromAyah":1,"toAyah":3,"reciteStart":1000,"reciteEnd":4000,"tafsirStart":4000,"tafsirEnd":9000},)"
    R"({"fromAyah":4,"toAyah":7,"reciteStart":10000,"reciteEnd":14000,"tafsirStart":14000,"tafsirEnd":30000}]})";

// The QML tests' handle on the C++ side. It owns the server, the preferences and the engine,
// registers a controller built on them, and lets a test read their state or publish a playback
// state of its own.
class TafsirViewsQmlHooks : public QObject
{
    Q_OBJECT

public:
    // The provider is given m_store, which is declared before it and therefore already
    // constructed. The metadata repository gets an empty member list, so it has no sources of its
    // own.
    explicit TafsirViewsQmlHooks(QObject* parent)
        : QObject(parent)
        , m_provider(sq::QuranAudioSourceProvider::qaloonDefaults(
              m_store, sq::QuranAudioEndpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                               QUrl(u"https://recitations.example"_s)}))
        , m_timings(std::vector<sq::FallbackQuranAudioMetadataRepository::Member>{})
    {
        sq::QuranAudioService::Ports ports;
        // The scripted player stands in for real audio output, so no sound device is needed.
        ports.player = std::make_unique<sq::testing::FakeAudioPlayer>();
        m_service = std::make_unique<sq::QuranAudioService>(m_timings, *m_provider, std::move(ports));
        const QString root = m_dir.filePath(u"root"_s);
        sq::TafsirAudioController::Options options;
        // The lambda holds its own copy of the path, since the options outlive this constructor's
        // local variables.
        options.root = [root] { return root; };
        options.preferences = &m_prefs;
        // Catalogue requests go to the loopback server, where the replies set below answer them.
        options.audio.audioHost = m_server.url(u"/"_s);
        // Audio trickles: a download of surah 2 stays running for the test.
        sq::testing::HttpReply slow = sq::testing::HttpReply::ok(QByteArray(400000, 'x'), "audio/mpeg");
        // The 400000 bytes leave in 400 chunks, 200 ms apart, so a full download takes about 80
        // seconds and a test can watch or cancel it while it runs.
        slow.chunkBytes = 1000;
        slow.chunkIntervalMs = 200;
        m_server.setReply("/a/002.mp3", slow);
        // Set before the controller is made, so that a catalogue request sent at once finds its
        // answer.
        m_server.setReply("/api/v3/tafsir", sq::testing::HttpReply::ok(catalogue()));
        QDir().mkpath(root + u"/tafsir_sample_a"_s);
        QFile timings(root + u"/tafsir_sample_a/001.json"_s);
        if (timings.open(QIODevice::WriteOnly))
            timings.write(kTimings);
        auto controller = std::make_unique<sq::TafsirAudioController>(*m_service, *m_provider, std::move(options));
        // The registry owns the controller; the pointer kept here is only for access and must not
        // be deleted.
        m_controller = &sq::ServiceRegistry::global().put(std::move(controller));
    }
    // The controller uses the engine, the provider and the preferences held here. The destructor's
    // body runs before any member is destroyed, so the controller goes first.
    ~TafsirViewsQmlHooks() override { sq::ServiceRegistry::global().clear(); }

    // Both voices list surahs 1 and 2 but give a size for surah 1 only, so texts with and without
    // a size can be tested.
    QByteArray catalogue() const
    {
        const QString base = m_server.url(u"/"_s).toString();
        // The base address ends in a slash, so %3a/ becomes the folder a/ under the server's root,
        // and surah 2 is requested at the slow /a/002.mp3. Both voices share these folders.
        const QString voice = u"{\"id\":\"%1\",\"name\":\"%2\",\"book\":\"المختصر في التفسير (عيّنة)\","
                              u"\"verses_by\":\"قارئ العيّنة\",\"verses_riwayah\":\"قالون عن نافع\","
                              u"\"server\":\"%3a/\",\"timings\":\"%3t/\",\"surah_list\":\"1,2\",\"sizes\":{\"1\":3500000}}"_s;
        return (u"{\"tafsir\":["_s + voice.arg(u"tafsir_sample_a"_s, u"صوت العيّنة الأول"_s, base) + u","_s
                + voice.arg(u"tafsir_sample_b"_s, u"صوت العيّنة الثاني"_s, base) + u"]}"_s)
            .toUtf8();
    }

    // Done once the served catalogue is in use.
    Q_INVOKABLE bool ready() const { return m_controller->audio().catalog().loaded; }
    Q_INVOKABLE QString selectedVoice() const { return m_controller->audio().voiceId(); }
    // Reads the preference store rather than the controller, so a test can tell a saved choice
    // from one held only in memory.
    Q_INVOKABLE QString storedVoice() const { return m_prefs.getString(u"tafsir_audio_voice"_s).value_or(QString()); }
    Q_INVOKABLE QString downloadStatus(const QString& voice, int surah) const
    {
        return sq::tafsirDownloadStatusName(m_controller->audio().downloads().stateOf(voice, surah).status);
    }
    // 0 stands for no surah, as the numbers start at 1.
    Q_INVOKABLE int engineSurah() const { return m_service->currentState().surahNumber.value_or(0); }
    Q_INVOKABLE QString engineStatus() const { return sq::statusName(m_service->currentState().status); }
    Q_INVOKABLE QString engineVoice() const { return m_service->voiceId(); }
    Q_INVOKABLE bool tafsirOnly() const { return m_controller->audio().mode() == sq::TafsirListenMode::tafsirOnly; }
    Q_INVOKABLE bool continueOn() const { return m_controller->audio().continueOn(); }
    // Publishes a state as playback would ("playing", "paused", "loading", …).
    Q_INVOKABLE void publish(const QString& voice, int surah, const QString& status, int positionMs)
    {
        publishTimed(voice, surah, status, positionMs, -1, false, false);
    }
    // The same with a duration (-1: none) and the engine's two step flags.
    Q_INVOKABLE void publishTimed(const QString& voice, int surah, const QString& status, int positionMs,
                                  int durationMs, bool canStepBack, bool canStepForward)
    {
        // Starts from the current state, so fields not set below keep their values.
        sq::QuranAudioPlaybackState state = m_service->currentState();
        state.voiceId = voice;
        state.surahNumber = surah;
        // Finds the status by comparing names, from the first value up to error. A name that
        // matches none leaves the previous status in place.
        for (int s = 0; s <= int(sq::QuranPlaybackStatus::error); ++s) {
            if (sq::statusName(sq::QuranPlaybackStatus(s)) == status)
                state.status = sq::QuranPlaybackStatus(s);
        }
        state.position = std::chrono::milliseconds(positionMs);
        // Cleared first because the copied state may still carry a duration from an earlier call.
        state.duration = std::nullopt;
        if (durationMs >= 0)
            state.duration = std::chrono::milliseconds(durationMs);
        state.canStepBack = canStepBack;
        state.canStepForward = canStepForward;
        m_service->setStateForTesting(state);
    }
    // Done once the surah's timings are in memory.
    Q_INVOKABLE bool timingsReady(const QString& voice, int surah)
    {
        // Meant to be polled: a call before the timings are cached asks for them and answers
        // false, and a later call answers true once they have arrived.
        if (m_controller->audio().timings().cached(voice, surah))
            return true;
        m_controller->audio().timings().tafsirTimings(voice, surah);
        return false;
    }

private:
    // The order of the members matters: they are destroyed from last to first, so the engine goes
    // before the repository, provider and store it was built on.
    QTemporaryDir m_dir;
    sq::testing::LoopbackHttpServer m_server;
    sq::MemoryPreferenceStore m_prefs;
    sq::NoopQuranAudioCacheStore m_store;
    std::unique_ptr<sq::QuranAudioSourceProvider> m_provider;
    sq::FallbackQuranAudioMetadataRepository m_timings;
    std::unique_ptr<sq::QuranAudioService> m_service;
    sq::TafsirAudioController* m_controller = nullptr;
};

} // namespace

// Runs with the test's QML engine before the test file is loaded, so both context properties exist
// when its bindings are first evaluated.
void sqQuickTestSetup(QQmlEngine* engine)
{
    // Static, so the temporary folders are made once and last until the process ends.
    static sq::testing::TempAppFolders folders;
    QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    engine->rootContext()->setContextProperty(u"testOutputDir"_s, dir);
    // The QML engine is the parent, so the hooks and the registered controller go when it does.
    engine->rootContext()->setContextProperty(u"tafsirHooks"_s, new TafsirViewsQmlHooks(engine));
}

#include "tafsir_views_qml_setup.moc"
