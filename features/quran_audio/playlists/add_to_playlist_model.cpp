/*
 * Backs a sheet that puts one surah of one voice into playlists or takes it out. The store owns
 * the playlists; this model holds only the item and builds the rows on each read. Changes to the
 * store or to the item both end in the changed signal, on which QML reads the rows again.
 */
#include "features/quran_audio/playlists/add_to_playlist_model.h"

#include "core/platform/haptics.h"
#include "features/quran_audio/playlists/quran_playlist_store.h"
#include "features/quran_audio/playlists/queue_item_labels.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

AddToPlaylistModel::AddToPlaylistModel(QObject* parent)
    : QObject(parent),
      m_store(playlistStore())
{
    connect(&m_store, &QuranPlaylistStore::changed, this, &AddToPlaylistModel::changed);
    // Which playlists are picked depends on the item, so a new surah or voice must refresh the
    // rows as well as the labels.
    connect(this, &AddToPlaylistModel::itemChanged, this, &AddToPlaylistModel::changed);
}

void AddToPlaylistModel::setReciterId(const QString& id)
{
    if (id == m_item.reciterId)
        return;
    m_item.reciterId = id;
    emit itemChanged();
}

void AddToPlaylistModel::setSurah(int surah)
{
    if (surah == m_item.surah)
        return;
    m_item.surah = surah;
    emit itemChanged();
}

QString AddToPlaylistModel::surahLabel() const
{
    return queueItemLabels(m_item).surah;
}

QString AddToPlaylistModel::reciterLabel() const
{
    return queueItemLabels(m_item).reciter;
}

QVariantList AddToPlaylistModel::rows() const
{
    QVariantList out;
    // The set is fetched once before the loop, so marking a row is a lookup by id rather than a
    // search through its items.
    const QSet<QString> picked = m_store.playlistsContaining(m_item);
    for (const QuranPlaylist& playlist : m_store.playlists()) {
        out << QVariantMap{{u"id"_s, playlist.id},
                           {u"name"_s, playlist.name},
                           {u"count"_s, playlistCountLabel(playlist.length())},
                           {u"picked"_s, picked.contains(playlist.id)}};
    }
    return out;
}

bool AddToPlaylistModel::empty() const
{
    return m_store.playlists().isEmpty();
}

void AddToPlaylistModel::toggle(const QString& playlistId)
{
    // Holds its own copy of the playlist, so the name is still there for the toast after the store
    // has been altered.
    const std::optional<QuranPlaylist> playlist = m_store.byId(playlistId);
    Haptics::selectionClick();
    if (!playlist) {
        // The tapped row belongs to a playlist the store no longer has; emitting changed makes the
        // view drop it.
        emit changed();
        return;
    }
    if (playlist->contains(m_item)) {
        // Only the toast is emitted here; refreshing the rows is left to the store's own changed
        // signal, as it is after a successful add.
        m_store.removeItem(playlistId, m_item);
        emit toast(u"أُزيلت من "_s + playlist->name, u"minus"_s);
        return;
    }
    if (m_store.addItem(playlistId, m_item)) {
        emit toast(u"أُضيفت إلى "_s + playlist->name, u"check"_s);
        return;
    }
    // Nothing was added: the rows show the store as it is, and no toast claims otherwise.
    emit changed();
}

void AddToPlaylistModel::createWith(const QString& name)
{
    // Surah numbers start at 1, so a lower value means no usable item: no playlist is created and
    // no toast appears.
    if (m_item.surah < 1)
        return;
    m_store.create(name, {m_item});
    emit toast(u"أُضيفت إلى القائمة"_s, u"check"_s);
}

} // namespace sq
