#pragma once

// The two playlist screens' models over the shared store: the list of playlists (its cards,
// creating one, playing one) and one playlist (its rows, playing from a row, renaming,
// removing an entry, deleting it). Both follow every change of the store.

#include "features/quran_audio/playlists/quran_playlist.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class QuranPlaylistStore;
struct QueueItemLabels;

// "فارغة"; with more than one voice the count, " · " and "N قراء"; else the count, " · " and
// the first entry's reciter label.
QString playlistSubtitle(const QuranPlaylist& playlist,
                         const std::function<QueueItemLabels(const QuranQueueItem&)>& labels);

class QuranPlaylistsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // [{id, name, subtitle, canPlay}] in the store's order.
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)

public:
    // Starts loading the store without waiting.
    explicit QuranPlaylistsModel(QObject* parent = nullptr);

    QVariantList playlists() const;
    bool empty() const;
    bool loaded() const;

    Q_INVOKABLE void create(const QString& name);
    // The playlist's entries as the engine's queue from the first; nothing for an empty one
    // or without an engine. A failure is told with playFailed.
    Q_INVOKABLE void play(const QString& id);

signals:
    void changed();
    void playFailed(const QString& message);

private:
    QuranPlaylistStore& m_store;
};

class QuranPlaylistModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString playlistId READ playlistId WRITE setPlaylistId NOTIFY changed)
    Q_PROPERTY(bool found READ found NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // [{index, number, surah, surahLabel, reciterLabel}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit QuranPlaylistModel(QObject* parent = nullptr);

    QString playlistId() const { return m_id; }
    void setPlaylistId(const QString& id);
    bool found() const;
    QString name() const;
    bool empty() const;
    QVariantList rows() const;

    // From that entry on; nothing without an engine or entries. A failure: playFailed.
    Q_INVOKABLE void playFrom(int index);
    Q_INVOKABLE void rename(const QString& name);
    Q_INVOKABLE void removeAt(int index);
    Q_INVOKABLE void deletePlaylist();

signals:
    void changed();
    void playFailed(const QString& message);

private:
    QuranPlaylistStore& m_store;
    QString m_id;
};

// Loads the shared store for a view that waits for it: loaded() once it is (at once when it
// was already).
class PlaylistStoreLoader : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;
    Q_INVOKABLE void start();

signals:
    void loaded();
};

// Plays the items as the engine's queue from `start` after a selection click; `failed` runs
// (on the context's thread, while it lives) when that fails. False without an engine or items.
bool playPlaylistItems(QObject* context, const QList<QuranQueueItem>& items, int start,
                       std::function<void()> failed);

} // namespace sq
