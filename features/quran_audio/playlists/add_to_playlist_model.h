#pragma once

// The add-to-playlist sheet's model: one surah of one voice, the store's playlists with a
// mark on those that hold it, and the two ways to change that (toggling a playlist, creating
// one with the item). It tells only what happened: a playlist that is gone, or that already
// holds the item, changes nothing and is re-marked from the store without a toast.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranPlaylistStore;

class AddToPlaylistModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reciterId READ reciterId WRITE setReciterId NOTIFY itemChanged)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY itemChanged)
    Q_PROPERTY(QString surahLabel READ surahLabel NOTIFY itemChanged)
    Q_PROPERTY(QString reciterLabel READ reciterLabel NOTIFY itemChanged)
    // [{id, name, count, picked}] in the store's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    explicit AddToPlaylistModel(QObject* parent = nullptr);

    QString reciterId() const { return m_item.reciterId; }
    void setReciterId(const QString& id);
    int surah() const { return m_item.surah; }
    void setSurah(int surah);
    QString surahLabel() const;
    QString reciterLabel() const;
    QVariantList rows() const;
    bool empty() const;

    // A selection click; removes the item from a playlist that holds it, else adds it.
    Q_INVOKABLE void toggle(const QString& playlistId);
    // A new playlist holding the item, first in the list.
    Q_INVOKABLE void createWith(const QString& name);

signals:
    void itemChanged();
    void changed();
    // icon: "check" or "minus".
    void toast(const QString& text, const QString& icon);

private:
    QuranPlaylistStore& m_store;
    QuranQueueItem m_item;
};

} // namespace sq
