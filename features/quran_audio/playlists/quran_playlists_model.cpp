/*
 * Presents the shared playlist store to QML and starts playback from it. The models keep no copy
 * of the playlists: getters read the store on each call, edits go to the store, and its changed
 * signal is passed on so that bindings read again. Playback goes through playPlaylistItems, which
 * brings immediate and later failures to one callback. QuranPlaylistsModel starts the load itself;
 * QuranPlaylistModel does not and relies on the store being loaded elsewhere, for instance through
 * PlaylistStoreLoader.
 */
#include "features/quran_audio/playlists/quran_playlists_model.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "features/quran_audio/playlists/quran_playlist_store.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

QString playlistSubtitle(const QuranPlaylist& playlist,
                         const std::function<QueueItemLabels(const QuranQueueItem&)>& labels)
{
    // Returning early for an empty playlist is what makes items.first() below valid.
    if (playlist.isEmpty())
        return u"فارغة"_s;
    const QString count = playlistCountLabel(playlist.length());
    const int voices = playlist.reciterCount();
    // Five entries by two voices show both counts, 5 and 2. The label lookup is needed only for a
    // single voice, where the first entry speaks for all the others.
    if (voices > 1)
        return count + u" · "_s + formatNumerals(QString::number(voices)) + u" قراء"_s;
    return count + u" · "_s + labels(playlist.items.first()).reciter;
}

bool playPlaylistItems(QObject* context, const QList<QuranQueueItem>& items, int start, std::function<void()> failed)
{
    QuranAudioService* service = playlistAudioService();
    // False means that nothing was started and that `failed` will not run.
    if (!service || items.isEmpty())
        return false;
    Haptics::selectionClick();
    QFuture<void> played;
    try {
        played = service->playQueue(items, start);
    } catch (...) {
        // Here `failed` runs before the function returns, while a failure carried by the future
        // calls it later, so callers must be ready for both. True says only that playing was
        // attempted.
        failed();
        return true;
    }
    whenFinished(context, played, [failed = std::move(failed)](QObject&, QFuture<void> done) {
        try {
            // Rethrows the exception held by the future, if there is one; a normal finish needs no
            // report.
            done.waitForFinished();
        } catch (...) {
            failed();
        }
    });
    return true;
}

void PlaylistStoreLoader::start()
{
    QuranPlaylistStore& store = playlistStore();
    if (store.isLoaded()) {
        // Emitted inside the call when the store is already loaded, so a view must connect to
        // loaded() before it calls start().
        emit loaded();
        return;
    }
    whenFinished(this, store.load(), [](PlaylistStoreLoader& self, QFuture<void>) { emit self.loaded(); });
}

QuranPlaylistsModel::QuranPlaylistsModel(QObject* parent)
    : QObject(parent),
      m_store(playlistStore())
{
    // Connected before the load, because load() can emit changed() before it returns when the
    // store already has its preferences.
    connect(&m_store, &QuranPlaylistStore::changed, this, &QuranPlaylistsModel::changed);
    m_store.load();
}

QVariantList QuranPlaylistsModel::playlists() const
{
    QVariantList out;
    const auto labels = [](const QuranQueueItem& item) { return queueItemLabels(item); };
    for (const QuranPlaylist& playlist : m_store.playlists()) {
        out << QVariantMap{{u"id"_s, playlist.id},
                           {u"name"_s, playlist.name},
                           {u"subtitle"_s, playlistSubtitle(playlist, labels)},
                           {u"canPlay"_s, !playlist.isEmpty()}};
    }
    return out;
}

bool QuranPlaylistsModel::empty() const
{
    return m_store.playlists().isEmpty();
}

bool QuranPlaylistsModel::loaded() const
{
    return m_store.isLoaded();
}

void QuranPlaylistsModel::create(const QString& name)
{
    m_store.create(name);
}

void QuranPlaylistsModel::play(const QString& id)
{
    const std::optional<QuranPlaylist> playlist = m_store.byId(id);
    if (!playlist)
        return;
    // The callback is a plain function that may run after this model is gone. The QPointer turns
    // null then, and the message is dropped.
    QPointer<QuranPlaylistsModel> self(this);
    playPlaylistItems(this, playlist->items, 0, [self] {
        if (self)
            emit self->playFailed(u"تعذر تشغيل القائمة. تحقق من الاتصال."_s);
    });
}

QuranPlaylistModel::QuranPlaylistModel(QObject* parent)
    : QObject(parent),
      m_store(playlistStore())
{
    connect(&m_store, &QuranPlaylistStore::changed, this, &QuranPlaylistModel::changed);
}

void QuranPlaylistModel::setPlaylistId(const QString& id)
{
    if (id == m_id)
        return;
    // The id is taken without checking that such a playlist exists; found() answers that. One
    // signal serves all the properties, so name, rows and the rest are read again for the new id.
    m_id = id;
    emit changed();
}

bool QuranPlaylistModel::found() const
{
    return m_store.byId(m_id).has_value();
}

QString QuranPlaylistModel::name() const
{
    const std::optional<QuranPlaylist> playlist = m_store.byId(m_id);
    return playlist ? playlist->name : QString();
}

bool QuranPlaylistModel::empty() const
{
    const std::optional<QuranPlaylist> playlist = m_store.byId(m_id);
    // A missing playlist counts as empty too, so found() is needed to tell a deleted playlist from
    // one without entries.
    return !playlist || playlist->isEmpty();
}

QVariantList QuranPlaylistModel::rows() const
{
    QVariantList out;
    const std::optional<QuranPlaylist> playlist = m_store.byId(m_id);
    if (!playlist)
        return out;
    for (qsizetype i = 0; i < playlist->items.size(); ++i) {
        const QuranQueueItem& item = playlist->items.at(i);
        // "index" counts from 0 and is what playFrom and removeAt expect, while "number" is for
        // display: the first row has 0 and 1. "tafsir" is read off the start of the label, space
        // included, so rewording the labels in queueItemLabels can change that flag.
        const QueueItemLabels labels = queueItemLabels(item);
        out << QVariantMap{{u"index"_s, int(i)},
                           {u"number"_s, formatNumerals(QString::number(i + 1))},
                           {u"surah"_s, item.surah},
                           {u"surahLabel"_s, labels.surah},
                           {u"reciterLabel"_s, labels.reciter},
                           {u"tafsir"_s, labels.surah.startsWith(u"تفسير "_s)}};
    }
    return out;
}

void QuranPlaylistModel::playFrom(int index)
{
    const std::optional<QuranPlaylist> playlist = m_store.byId(m_id);
    // The index comes from QML and is checked against the entries as they are now, which may
    // differ from those the row was built from.
    if (!playlist || index < 0 || index >= playlist->items.size())
        return;
    QPointer<QuranPlaylistModel> self(this);
    playPlaylistItems(this, playlist->items, index, [self] {
        if (self)
            emit self->playFailed(u"تعذر تشغيل التلاوة. تحقق من الاتصال."_s);
    });
}

void QuranPlaylistModel::rename(const QString& name)
{
    m_store.rename(m_id, name);
}

void QuranPlaylistModel::removeAt(int index)
{
    const std::optional<QuranPlaylist> playlist = m_store.byId(m_id);
    if (!playlist || index < 0 || index >= playlist->items.size())
        return;
    m_store.removeItem(m_id, playlist->items.at(index));
}

void QuranPlaylistModel::deletePlaylist()
{
    // The id stays set afterwards, so found() turns false and rows() is empty once the store has
    // signalled.
    m_store.deletePlaylist(m_id);
}

} // namespace sq
