#pragma once

// A playlist: the user's named list of recitations to play in a row, each entry one surah in
// one voice (a play-queue item). Its stored JSON form, the name rule of the store and the
// count text the playlist views show.

#include "core/json/json_value.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct QuranPlaylist
{
    QString id;
    QString name;
    // In play order; one entry may occur more than once.
    QList<QuranQueueItem> items;
    // Milliseconds since the epoch.
    qint64 createdAtMs = 0;
    qint64 updatedAtMs = 0;

    bool isEmpty() const { return items.isEmpty(); }
    qsizetype length() const { return items.size(); }
    bool contains(const QuranQueueItem& item) const { return items.contains(item); }
    // The number of distinct voices among the entries.
    int reciterCount() const;

    // The same id and creation time with the given update time and, where given, the new
    // entries and name.
    QuranPlaylist copyWith(qint64 updatedAtMs, std::optional<QList<QuranQueueItem>> newItems = std::nullopt,
                           std::optional<QString> newName = std::nullopt) const;

    // {"id", "name", "items": [{"reciterId", "surah"}], "createdAt", "updatedAt"}.
    JsonValue toJson() const;
    // None unless an object with a non-empty string "id" and a string "name". Entries that
    // are not an object of a string "reciterId" and an integer "surah" in 1..114 (2.0 is not
    // one) are dropped; "createdAt" is 0 unless an integer; "updatedAt" falls back to it.
    static std::optional<QuranPlaylist> fromJson(const JsonValue& value);

    bool operator==(const QuranPlaylist& other) const = default;
};

// A playlist entry read the playlists' way (see QuranPlaylist::fromJson).
std::optional<QuranQueueItem> playlistItemFromJson(const JsonValue& value);

// The stored text of a list of playlists: one JSON array, in order.
QByteArray encodePlaylists(const QList<QuranPlaylist>& playlists);
// Playlists read back: none for an empty, malformed or non-array text; invalid playlists
// skipped, the others kept in order.
QList<QuranPlaylist> decodePlaylists(const QString& text);

// Trimmed; empty becomes "قائمة"; longer than 60 UTF-16 units is cut at the last code-point
// boundary at or before 60, so a surrogate pair is never split.
QString cleanPlaylistName(const QString& name);
inline constexpr qsizetype kPlaylistNameUnits = 60;

// "فارغة", "سورة واحدة", "سورتان", n " سور" up to 10, n " سورة" above (numerals formatted).
QString playlistCountLabel(qsizetype n);

} // namespace sq
