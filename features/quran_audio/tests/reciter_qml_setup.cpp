/*
 * Puts a ReciterDetailState in front of scripted downloads with two voices and a real playback
 * service on a fake player. stage() fills the download double first and then attaches it and
 * chooses the reciter; publish() afterwards changes single surahs in the same double. playQueue()
 * works on the service alone, for the transport bar.
 */
#include "features/quran_audio/tests/reciter_qml_setup.h"

#include "core/audio/testing/fake_audio_player.h"
#include "features/quran_audio/reciters/reciter_detail_state.h"

#include <QtQml/QJSEngine>

namespace sq::testing {

namespace {

// The id doubles as the reciter id and as the last folder of the server address, which ends in a
// slash.
Recitation stagedVoice(const QString& id, const QString& name)
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.riwayah = QStringLiteral("رواية قالون عن نافع");
    r.arabicName = name;
    r.audioType = QuranAudioType::surahWithAyahTimestamps;
    r.timingReadId = 1;
    r.server = QStringLiteral("https://audio.example/") + id + u'/';
    return r;
}

// A surah of every row state, in order.
QHash<int, SurahDownloadState> everyRowState()
{
    using S = SurahDownloadStatus;
    using H = QuranAudioCacheHealth;
    using T = TimingDownloadStatus;
    QHash<int, SurahDownloadState> map;
    // Keyed by the state's own surah number, so two states for one surah would leave only the
    // later one.
    const auto put = [&map](const SurahDownloadState& s) { map.insert(s.surah, s); };
    put(surahState(1, S::downloaded, H::valid, T::ready, 1, 30000));
    put(surahState(2, S::downloading, H::downloading, T::missing, 0.42, 900000));
    // Downloading like surah 2, but without the last figure passed there, so a row lacking it is
    // covered as well.
    put(surahState(3, S::downloading, H::downloading, T::missing, 0.1));
    put(surahState(4, S::queued));
    put(surahState(5, S::paused, H::partial, T::missing, 0.3, 500000));
    put(surahState(6, S::notDownloaded, H::partial));
    put(surahState(7, S::failed, H::corrupt));
    // Surahs 5, 6 and 11 share the partial health; only the status tells their rows apart.
    put(surahState(8, S::failed, H::missing, T::missing, 0, {}, false, QStringLiteral("انقطع الاتصال بالخادم")));
    // Two failures: this one has a corrupt file and no message, the next a missing file and a
    // message to show.
    put(surahState(9, S::downloaded, H::valid, T::ready, 1, 50000, true));
    put(surahState(10, S::downloaded, H::valid, T::notNeeded, 1, 40000));
    put(surahState(11, S::verifying, H::partial));
    return map;
}

} // namespace

ReciterQmlHooks::ReciterQmlHooks(QObject* parent)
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
    m_engine.service = m_service.get();
    const QList<Recitation> defaults = m_provider->recitations();
    // The first voice borrows its id and name from the provider's defaults, with a fallback name
    // if there is none; the second is made up here and serves as the other voice in "notSelected".
    m_downloads.voices = {stagedVoice(defaults.value(0).id, defaults.value(0).arabicName.value_or(QStringLiteral("القارئ"))),
                          stagedVoice(QStringLiteral("sample_no_picture"), QStringLiteral("عبد الرحمن السالم"))};
}

ReciterQmlHooks::~ReciterQmlHooks() = default;

QString ReciterQmlHooks::voice() const
{
    return m_service->voiceId();
}

QObject* ReciterQmlHooks::service() const
{
    // Handed out to QML, which would otherwise take it for its own.
    QJSEngine::setObjectOwnership(m_service.get(), QJSEngine::CppOwnership);
    return m_service.get();
}

// A scene name without a case of its own gets all the row states, the engine's voice selected and
// nothing queued. An object of another type leaves the doubles untouched.
void ReciterQmlHooks::stage(QObject* detailState, const QString& scene)
{
    auto* state = qobject_cast<ReciterDetailState*>(detailState);
    if (!state)
        return;
    m_downloads.states = scene == QLatin1String("empty") ? QHash<int, SurahDownloadState>{} : everyRowState();
    // The screen still shows voice(), so selecting the other voice makes the shown reciter the
    // unselected one.
    m_downloads.selected = scene == QLatin1String("notSelected") ? QStringLiteral("sample_no_picture") : voice();
    m_downloads.queued = scene == QLatin1String("selected") ? 3 : 0;
    m_downloads.paused = false;
    state->usePorts(m_downloads, m_engine);
    // The "gone" id matches neither of the voices given to the download double.
    state->setReciterId(scene == QLatin1String("gone") ? QStringLiteral("left_the_catalogue") : voice());
    if (scene == QLatin1String("picking")) {
        // Picking starts before the toggles. Surah 6 has a row state that is not downloaded, while
        // 12 has no entry in the map at all, so both kinds are picked.
        state->startPicking();
        state->togglePick(6);
        state->togglePick(12);
    }
}

void ReciterQmlHooks::publish(int surah, const QString& what)
{
    using S = SurahDownloadStatus;
    using H = QuranAudioCacheHealth;
    using T = TimingDownloadStatus;
    // "downloading 0.6" splits into the word and the progress; without a number the progress is 0.
    // Other words change nothing.
    const QStringList parts = what.split(u' ');
    if (parts.value(0) == QLatin1String("downloading"))
        m_downloads.setState(surahState(surah, S::downloading, H::downloading, T::missing, parts.value(1).toDouble(), 900000));
    else if (parts.value(0) == QLatin1String("downloaded"))
        m_downloads.setState(surahState(surah, S::downloaded, H::valid, T::ready, 1, 900000));
}

void ReciterQmlHooks::playQueue(bool on)
{
    QList<QuranQueueItem> items;
    if (on) {
        for (int s = 1; s <= 3; ++s)
            items << QuranQueueItem{voice(), s};
    }
    // With `on` false the list is empty, which clears the queue. The empty handler absorbs a
    // failed start, since the caller gets no future to check.
    m_service->playQueue(items).onFailed([] {});
}

} // namespace sq::testing
