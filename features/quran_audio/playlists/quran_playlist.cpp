/*
 * Turns playlists into their stored JSON text and back, and derives the name and count texts shown
 * for them. Encoding goes from encodePlaylists through toJson; decoding goes from decodePlaylists
 * through fromJson to playlistItemFromJson, and each level drops what it cannot read instead of
 * failing the level above. Nothing here keeps state between calls.
 */
#include "features/quran_audio/playlists/quran_playlist.h"

#include "core/numerals/numerals.h"

using namespace Qt::StringLiterals;

namespace sq {

int QuranPlaylist::reciterCount() const
{
    // Equal ids collapse in the set, so five entries by two voices give 2 and an empty list gives
    // 0.
    QSet<QString> voices;
    for (const QuranQueueItem& item : items)
        voices.insert(item.reciterId);
    return int(voices.size());
}

QuranPlaylist QuranPlaylist::copyWith(qint64 newUpdatedAtMs, std::optional<QList<QuranQueueItem>> newItems,
                                      std::optional<QString> newName) const
{
    // Copying the whole object first carries the id and creation time over, so an edit keeps the
    // id by which the store finds the playlist.
    QuranPlaylist out = *this;
    out.updatedAtMs = newUpdatedAtMs;
    if (newItems)
        out.items = std::move(*newItems);
    if (newName)
        out.name = std::move(*newName);
    return out;
}

JsonValue QuranPlaylist::toJson() const
{
    JsonArray entries;
    entries.reserve(items.size());
    for (const QuranQueueItem& item : items)
        entries.append(JsonObject{{u"reciterId"_s, item.reciterId}, {u"surah"_s, item.surah}});
    return JsonObject{{u"id"_s, id},
                      {u"name"_s, name},
                      {u"items"_s, std::move(entries)},
                      {u"createdAt"_s, createdAtMs},
                      {u"updatedAt"_s, updatedAtMs}};
}

std::optional<QuranQueueItem> playlistItemFromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<QString> reciter = value.stringAt(u"reciterId");
    const std::optional<int> surah = value.intAt(u"surah");
    // The presence tests come first because *surah may be read only when a value is there. 1 and
    // 114 pass, 0 and 115 do not.
    if (!reciter || !surah || *surah < 1 || *surah > 114)
        return std::nullopt;
    return QuranQueueItem{*reciter, *surah};
}

std::optional<QuranPlaylist> QuranPlaylist::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<QString> id = value.stringAt(u"id");
    const std::optional<QString> name = value.stringAt(u"name");
    // An empty name is accepted but an empty id is not, since lookups and edits in the store go by
    // id.
    if (!id || id->isEmpty() || !name)
        return std::nullopt;
    QuranPlaylist out;
    out.id = *id;
    out.name = *name;
    // A null result skips the loop, and the playlist is kept with no entries.
    if (const JsonArray* entries = value.arrayAt(u"items")) {
        for (const JsonValue& entry : *entries) {
            if (std::optional<QuranQueueItem> item = playlistItemFromJson(entry))
                out.items << *item;
        }
    }
    const std::optional<qint64> created = value.int64At(u"createdAt");
    out.createdAtMs = created.value_or(0);
    // With "createdAt" 5000 and no "updatedAt" both times are 5000; with neither, both are 0.
    out.updatedAtMs = value.int64At(u"updatedAt").value_or(out.createdAtMs);
    return out;
}

QByteArray encodePlaylists(const QList<QuranPlaylist>& playlists)
{
    JsonArray list;
    list.reserve(playlists.size());
    for (const QuranPlaylist& playlist : playlists)
        list.append(playlist.toJson());
    return JsonValue(std::move(list)).toJson();
}

QList<QuranPlaylist> decodePlaylists(const QString& text)
{
    QList<QuranPlaylist> out;
    if (text.isEmpty())
        return out;
    const std::optional<JsonValue> parsed = JsonValue::parse(text.toUtf8());
    const JsonArray* list = parsed ? parsed->toArray() : nullptr;
    if (!list)
        return out;
    out.reserve(list->size());
    for (const JsonValue& entry : *list) {
        if (std::optional<QuranPlaylist> playlist = QuranPlaylist::fromJson(entry))
            out << std::move(*playlist);
    }
    return out;
}

QString cleanPlaylistName(const QString& name)
{
    // Trimming comes before the empty test, so a name of spaces gets the fallback too.
    QString out = name.trimmed();
    if (out.isEmpty())
        return u"قائمة"_s;
    if (out.size() > kPlaylistNameUnits) {
        // The size test guarantees that a unit exists at index 60, so at(cut) is in range. A name
        // of exactly 60 units is left whole.
        qsizetype cut = kPlaylistNameUnits;
        // Unit 60 is the low half of a pair that starts at unit 59: the pair goes whole.
        if (out.at(cut).isLowSurrogate() && out.at(cut - 1).isHighSurrogate())
            --cut;
        out.truncate(cut);
    }
    return out;
}

QString playlistCountLabel(qsizetype n)
{
    if (n <= 0)
        return u"فارغة"_s;
    if (n == 1)
        return u"سورة واحدة"_s;
    if (n == 2)
        return u"سورتان"_s;
    const QString shown = formatNumerals(QString::number(n));
    // The plural noun serves 3 to 10 and the singular everything from 11 on.
    return n <= 10 ? shown + u" سور"_s : shown + u" سورة"_s;
}

} // namespace sq
