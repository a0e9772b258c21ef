/*
 * Gives QML tests a playback service of their own on a fake player, and one QuranPlaylistStore
 * shared through the global registry. The queue hooks act on the service and the playlist hooks on
 * the store; changes on either side are forwarded as signals, so that QML bindings read again.
 * Playlists left by an earlier instance stay in the store until clearPlaylists() or
 * seedPlaylists() removes them.
 */
#include "features/quran_audio/tests/playlists_qml_setup.h"

#include "core/audio/testing/fake_audio_player.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "features/quran_audio/playlists/quran_playlist_store.h"

using namespace Qt::StringLiterals;

namespace sq::testing {

PlaylistQmlHooks::PlaylistQmlHooks(QObject* parent)
    : QObject(parent),
      m_provider(QuranAudioSourceProvider::qaloonDefaults(
          m_cache, QuranAudioEndpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                       QUrl(u"https://recitations.example"_s)})),
      m_timings(std::vector<FallbackQuranAudioMetadataRepository::Member>{})
{
    QuranAudioService::Ports ports;
    ports.player = std::make_unique<FakeAudioPlayer>(m_clock);
    ports.clock = &m_clock;
    m_service = std::make_unique<QuranAudioService>(m_timings, *m_provider, std::move(ports));
    connect(m_service.get(), &QuranAudioService::queueSnapshotChanged, this, &PlaylistQmlHooks::queueChanged);

    ServiceRegistry& registry = ServiceRegistry::global();
    m_store = registry.tryFind<QuranPlaylistStore>();
    if (!m_store) {
        // The store outlives every engine the runner makes (one per test file), and so do
        // its clock and its preferences.
        static ManualClock* storeClock = new ManualClock(1'000'000);
        static MemoryPreferenceStore* storePrefs = new MemoryPreferenceStore;
        // The registry takes ownership and m_store only borrows, so the destructor must not delete
        // it. The preferences come as a future that has already finished.
        m_store = &registry.put(std::make_unique<QuranPlaylistStore>(
            *storeClock, [] { return QtFuture::makeReadyFuture<PreferenceStore*>(storePrefs); }));
    }
    // With `this` as context the connection ends with these hooks, which the store outlives. It is
    // made before load(), so a change announced while loading counts too, and the revision rises
    // before the signal so that handlers read the new number.
    connect(m_store, &QuranPlaylistStore::changed, this, [this] {
        ++m_revision;
        emit storeChanged();
    });
    m_store->load();
}

PlaylistQmlHooks::~PlaylistQmlHooks()
{
    // Runs before the members are destroyed, so the playlist code lets go of the service while it
    // still exists.
    setPlaylistAudioServiceForTesting(nullptr);
}

int PlaylistQmlHooks::currentIndex() const
{
    return m_service->queueSnapshot().currentIndex;
}

// Until this is called the constructor's service is not handed to the playlist code; queue hooks
// work on it either way.
void PlaylistQmlHooks::useEngine()
{
    setPlaylistAudioServiceForTesting(m_service.get());
}

void PlaylistQmlHooks::noEngine()
{
    setPlaylistAudioServiceForTesting(nullptr);
}

QString PlaylistQmlHooks::voice() const
{
    // Not the engine's voice, which follows whatever a test played last.
    return QuranAudioService::defaultVoiceId();
}

// playQueue(3, 1) queues surahs 1, 2 and 3 and passes 1 on unchecked as the current item; a count
// of 0 gives an empty queue.
void PlaylistQmlHooks::playQueue(int count, int current)
{
    QList<QuranQueueItem> items;
    for (int s = 1; s <= count; ++s)
        items << QuranQueueItem{voice(), s};
    m_service->playQueue(items, current);
}

void PlaylistQmlHooks::stopQueue()
{
    m_service->playQueue({});
}

int PlaylistQmlHooks::queueLength() const
{
    return int(m_service->queueSnapshot().items->size());
}

void PlaylistQmlHooks::clearPlaylists()
{
    // A list of its own, because deletePlaylist() changes the store while the loop runs.
    const QList<QuranPlaylist> all = m_store->playlists();
    for (const QuranPlaylist& p : all)
        m_store->deletePlaylist(p.id);
}

// Creates the playlists in the reverse of the order the header gives: the one listed first is
// created last.
void PlaylistQmlHooks::seedPlaylists()
{
    clearPlaylists();
    const QString v = voice();
    const QString w = u"jabal_qaloon"_s;
    m_store->create(u"جديدة"_s);
    m_store->create(u"الجمعة"_s, {{v, 18}});
    m_store->create(u"المساء"_s, {{v, 2}});
    m_store->create(u"رحلة"_s, {{v, 1}, {w, 2}, {v, 3}});
    m_store->create(u"الفجر"_s, {{v, 2}, {v, 3}});
}

int PlaylistQmlHooks::playlistCount() const
{
    return int(m_store->playlists().size());
}

// An index out of range gives a default playlist, hence an empty id here, an empty name below and
// a length of 0, not a crash.
QString PlaylistQmlHooks::playlistId(int index) const
{
    return m_store->playlists().value(index).id;
}

QString PlaylistQmlHooks::playlistName(int index) const
{
    return m_store->playlists().value(index).name;
}

int PlaylistQmlHooks::playlistLength(int index) const
{
    return int(m_store->playlists().value(index).items.size());
}

void PlaylistQmlHooks::deletePlaylist(const QString& id)
{
    m_store->deletePlaylist(id);
}

} // namespace sq::testing
