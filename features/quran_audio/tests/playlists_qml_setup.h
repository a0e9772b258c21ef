#pragma once

// The playlists' Qt Quick tests: a playback service on a scripted player that the queue
// sheet and the playlist screens drive, and the shared store over preferences in memory,
// with hooks that fill the queue and the store.

#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QObject>

#include <memory>

namespace sq {
class QuranPlaylistStore;
}

namespace sq::testing {

class PlaylistQmlHooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY queueChanged)
    Q_PROPERTY(int revision READ revision NOTIFY storeChanged)

public:
    explicit PlaylistQmlHooks(QObject* parent);
    ~PlaylistQmlHooks() override;

    int currentIndex() const;
    int revision() const { return m_revision; }

    Q_INVOKABLE void useEngine();
    Q_INVOKABLE void noEngine();
    Q_INVOKABLE QString voice() const;
    // Surahs 1..count of the default voice, from `current`.
    Q_INVOKABLE void playQueue(int count, int current);
    Q_INVOKABLE void stopQueue();
    Q_INVOKABLE int queueLength() const;

    Q_INVOKABLE void clearPlaylists();
    // Five playlists, in store order: "الفجر" (2, 3), "رحلة" (1, 2 in a second voice, 3),
    // "المساء" (2), "الجمعة" (18) and an empty "جديدة"; surah 2 of the default voice is in the
    // first and the third.
    Q_INVOKABLE void seedPlaylists();
    Q_INVOKABLE int playlistCount() const;
    Q_INVOKABLE QString playlistId(int index) const;
    Q_INVOKABLE QString playlistName(int index) const;
    Q_INVOKABLE int playlistLength(int index) const;
    Q_INVOKABLE void deletePlaylist(const QString& id);

signals:
    void queueChanged();
    void storeChanged();

private:
    ManualClock m_clock{1'000'000};
    NoopQuranAudioCacheStore m_cache;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    FallbackQuranAudioMetadataRepository m_timings;
    std::unique_ptr<QuranAudioService> m_service;
    QuranPlaylistStore* m_store = nullptr;
    int m_revision = 0;
};

} // namespace sq::testing
