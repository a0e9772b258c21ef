/*
 * Drives a BottomBarPlayerState from a real QuranAudioService that runs on a fake player and a
 * manual clock. stage() writes the scene's playback state straight into the service and its
 * download entries into the scripted double, then attaches both to the player state.
 * tickPositions() carries on from whatever the service holds, so a scene is staged before it.
 */
#include "features/quran_audio/tests/player_qml_setup.h"

namespace sq::testing {

namespace {

QuranAudioPlaybackState stagedPlaying(const QString& voice)
{
    QuranAudioPlaybackState s;
    s.status = QuranPlaybackStatus::playing;
    s.voiceId = voice;
    s.surahNumber = 2;
    s.ayahNumber = 5;
    s.position = std::chrono::milliseconds(83'000);
    s.duration = std::chrono::milliseconds(300'000);
    s.sourceKind = QuranAudioSourceKind::streamUrl;
    s.canStepBack = true;
    s.canStepForward = true;
    return s;
}

} // namespace

PlayerQmlHooks::PlayerQmlHooks(QObject* parent)
    : QObject(parent),
      m_provider(QuranAudioSourceProvider::qaloonDefaults(
          m_store, QuranAudioEndpoints{QUrl(QStringLiteral("https://audio.example")),
                                       QUrl(QStringLiteral("https://timing.example")),
                                       QUrl(QStringLiteral("https://recitations.example"))})),
      m_timings(std::vector<FallbackQuranAudioMetadataRepository::Member>{})
{
    QuranAudioService::Ports ports;
    ports.player = std::make_unique<FakeAudioPlayer>(m_clock);
    ports.clock = &m_clock;
    m_service = std::make_unique<QuranAudioService>(m_timings, *m_provider, std::move(ports));
    // m_noEngine gets no service here, which is what sets the "notSetUp" scene apart.
    m_engine.service = m_service.get();
    const QString voice = m_service->voiceId();
    m_downloads.recitations.insert(voice, {voice, QStringLiteral("محمود الحصري"), QStringLiteral("رواية قالون عن نافع")});
    m_downloads.selectedId = voice;
}

PlayerQmlHooks::~PlayerQmlHooks() = default;

void PlayerQmlHooks::stage(QObject* player, const QString& scene)
{
    auto* state = qobject_cast<BottomBarPlayerState*>(player);
    if (!state)
        return;
    // Cleared for each scene, so the surah 2 entry of an earlier "downloading" does not show in
    // the next one.
    m_downloads.states.clear();
    if (scene == QLatin1String("notSetUp")) {
        state->usePorts(m_noEngine, m_downloads, m_clock);
        return;
    }
    // A scene without a branch below, such as "idle" or "armed", keeps this default state with
    // only the voice filled in.
    QuranAudioPlaybackState s;
    s.voiceId = m_service->voiceId();
    if (scene == QLatin1String("downloading")) {
        PlayerSurahDownload dl;
        dl.downloading = true;
        dl.progress = 0.4;
        m_downloads.states.insert(2, dl);
    } else if (scene == QLatin1String("playing")) {
        s = stagedPlaying(s.voiceId);
    } else if (scene == QLatin1String("turn")) {
        s = stagedPlaying(s.voiceId);
        s.repeatWaiting = true;
        s.talqeenActive = true;
        // Counted from the manual clock that usePorts also receives, so the 2.2 seconds left do
        // not depend on wall time.
        s.repeatWaitEndsAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs() + 2200);
    } else if (scene == QLatin1String("error")) {
        s.status = QuranPlaybackStatus::error;
        s.surahNumber = 2;
        s.errorMessage = QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال.");
    }
    m_service->setStateForTesting(s);
    state->usePorts(m_engine, m_downloads, m_clock);
    // Set on both outcomes: staging "playing" after "armed" takes the flag back.
    state->setArmed(scene == QLatin1String("armed"));
}

// Each report moves the position by 50 ms and nothing else: ten of them take a staged 83,000 ms to
// 83,500 ms. The answer is the growth of the rebuild counter, or -1 when the object is not a
// player state, though the reports are published even then.
int PlayerQmlHooks::tickPositions(QObject* player, int n)
{
    auto* state = qobject_cast<BottomBarPlayerState*>(player);
    const int before = state ? state->rebuilds() : 0;
    QuranAudioPlaybackState s = m_service->currentState();
    for (int i = 0; i < n; ++i) {
        s.position += std::chrono::milliseconds(50);
        m_service->setStateForTesting(s);
    }
    return state ? state->rebuilds() - before : -1;
}

} // namespace sq::testing
