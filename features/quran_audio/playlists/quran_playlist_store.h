#pragma once

// The user's playlists, kept on the device as one JSON text under the preference
// "quran_playlists_v1" (see docs/architecture.md). One store per process (playlistStore());
// it is loaded once, and every change replaces the whole list in memory, tells the listeners
// and then writes the whole text, so callers load the store before they change it. Writes are
// issued in the order of the changes; a write that cannot be made is logged and the list in
// memory kept. UI thread only.

#include "core/async/clock.h"
#include "features/quran_audio/playlists/quran_playlist.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QSet>

#include <functional>
#include <memory>

namespace sq {

class PreferenceStore;

class QuranPlaylistStore : public QObject
{
    Q_OBJECT

public:
    static constexpr const char16_t* kKey = u"quran_playlists_v1";
    // Where the preference store comes from; the default is Preferences::ready().
    using StoreSource = std::function<QFuture<PreferenceStore*>()>;

    explicit QuranPlaylistStore(Clock& clock = Clock::system(), StoreSource source = {}, QObject* parent = nullptr);
    ~QuranPlaylistStore() override;

    // Newest created first.
    const QList<QuranPlaylist>& playlists() const { return m_playlists; }
    bool isLoaded() const { return m_loaded; }

    // Reads the stored playlists once; every call's future finishes when that read has.
    QFuture<void> load();
    // A new playlist first in the list: id "pl-" + microseconds + "-" + the store's counter,
    // the cleaned name, both times now.
    QuranPlaylist create(const QString& name, const QList<QuranQueueItem>& items = {});
    // A playlist that is gone changes nothing and writes nothing.
    void rename(const QString& id, const QString& name);
    // Removes every entry equal to the item.
    void removeItem(const QString& id, const QuranQueueItem& item);
    // Written even when no playlist had that id.
    void deletePlaylist(const QString& id);
    // True only when the playlist exists, lacked the item and now ends with it.
    bool addItem(const QString& id, const QuranQueueItem& item);

    std::optional<QuranPlaylist> byId(const QString& id) const;
    QSet<QString> playlistsContaining(const QuranQueueItem& item) const;

    // Microseconds since the epoch: the clock's milliseconds, finer on the system clock.
    qint64 nowMicros() const;

signals:
    // After the load and after every change, before the change is written.
    void changed();

private:
    void write(QList<QuranPlaylist> list);
    bool update(const QString& id, const std::function<QuranPlaylist(const QuranPlaylist&)>& change);
    void fetchPrefs();
    void prefsReady();

    Clock& m_clock;
    StoreSource m_source;
    QList<QuranPlaylist> m_playlists;
    bool m_loaded = false;
    qint64 m_created = 0;
    bool m_loadAsked = false;
    QList<std::shared_ptr<QPromise<void>>> m_loadWaiters;
    PreferenceStore* m_prefs = nullptr;
    bool m_fetching = false;
    // Texts waiting for the preference store, oldest first.
    QStringList m_pending;
};

// The process-wide store from the service registry, created and registered on first use (not
// loaded).
QuranPlaylistStore& playlistStore();

} // namespace sq
