/*
 * Turns catalogue JSON into voices and back, and builds the addresses and the engine's Recitation
 * from a voice. TafsirAudioCatalog::fromJson hands each array element to TafsirVoice::fromJson,
 * which refuses a voice with a bad id or base address but only drops or replaces bad optional
 * members. The address methods rest on what that reading leaves behind: bases that end in "/", a
 * sorted surah list and a files map that overrides the audio base. builtInTafsirCatalog bypasses
 * the JSON reading and has to keep the same form itself.
 */
#include "features/tafsir_audio/tafsir_voice.h"

#include "core/net/http_client.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// A member without a text form reads as an empty string, just like a blank one, so callers need
// only test isEmpty().
QString textOf(const JsonValue& object, QAnyStringView key)
{
    return jsonTextForm(object[key]).value_or(QString()).trimmed();
}

QString orDefault(QString text, const QString& fallback)
{
    return text.isEmpty() ? fallback : text;
}

QString slashed(const QString& text)
{
    return text.endsWith(u'/') ? text : text + u'/';
}

// An absolute address we fetch from (https, or http to this machine).
bool isFetchableAddress(const QString& text)
{
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it, and the
    // scheme test refuses relative ones.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && isPermittedHttpUrl(url);
}

// Pieces that are not numbers, lie outside 1 to 114 or repeat are dropped one by one: "3, 1,3,200"
// gives 1, 3.
QList<int> readSurahList(const JsonValue& member)
{
    QList<int> surahs;
    const QString text = jsonTextForm(member).value_or(QString()).trimmed();
    if (text.isEmpty())
        return surahs;
    for (const QString& piece : text.split(u',')) {
        const std::optional<qint64> n = parseDecimalInteger(piece.trimmed());
        if (n && *n >= 1 && *n <= 114 && !surahs.contains(int(*n)))
            surahs.append(int(*n));
    }
    // hasSurah searches this list by halves, so it must be ascending.
    std::sort(surahs.begin(), surahs.end());
    return surahs;
}

QMap<int, qint64> readSizes(const JsonValue& member)
{
    QMap<int, qint64> sizes;
    const JsonObject* object = member.toObject();
    if (!object)
        return sizes;
    for (const auto& [key, value] : *object) {
        const std::optional<qint64> surah = parseDecimalInteger(key);
        const std::optional<qint64> bytes = jsonTruncatedInteger(value);
        // The key is checked against the range of int before it is narrowed, as a larger number
        // would otherwise turn into another surah's key.
        if (surah && bytes && *surah >= std::numeric_limits<int>::min() && *surah <= std::numeric_limits<int>::max())
            sizes.insert(int(*surah), *bytes);
    }
    return sizes;
}

// An entry with a bad surah or address is left out alone; audioUrl then builds that surah's
// address from the server base.
QMap<int, QString> readFiles(const JsonValue& member)
{
    QMap<int, QString> files;
    const JsonObject* object = member.toObject();
    if (!object)
        return files;
    for (const auto& [key, value] : *object) {
        const std::optional<qint64> surah = parseDecimalInteger(key);
        if (!surah || *surah < 1 || *surah > 114)
            continue;
        const QString address = jsonTextForm(value).value_or(QString()).trimmed();
        if (isFetchableAddress(address))
            files.insert(int(*surah), address);
    }
    return files;
}

// Writes the comma-separated form that readSurahList reads, such as "1,2,114".
QString surahListText(const QList<int>& surahs)
{
    QStringList pieces;
    for (int surah : surahs)
        pieces << QString::number(surah);
    return pieces.join(u',');
}

} // namespace

bool isTafsirVoiceId(QStringView id)
{
    return id.startsWith(u"tafsir_");
}

bool isSafeTafsirVoiceId(QStringView id)
{
    static const QRegularExpression pattern(u"^tafsir_[A-Za-z0-9_-]{1,64}$"_s);
    return pattern.match(id.toString()).hasMatch();
}

QString tafsirThreeDigits(int number)
{
    return u"%1"_s.arg(number, 3, 10, QLatin1Char('0'));
}

std::optional<TafsirVoice> TafsirVoice::fromJson(const JsonValue& object)
{
    if (!object.isObject())
        return std::nullopt;
    TafsirVoice voice;
    voice.id = textOf(object, u"id");
    const QString server = textOf(object, u"server");
    const QString timings = textOf(object, u"timings");
    // The id names a folder and the bases are fetched from: nothing else is taken.
    if (!isSafeTafsirVoiceId(voice.id) || server.isEmpty() || timings.isEmpty())
        return std::nullopt;
    voice.server = slashed(server);
    voice.timings = slashed(timings);
    if (!isFetchableAddress(voice.server) || !isFetchableAddress(voice.timings))
        return std::nullopt;
    // The name falls back to the id and the next three to fixed texts, while nameEn and revision
    // may stay empty. The riwayah's fallback is kTafsirDefaultRiwayah, which differs from the
    // built-in voices' kVersesRiwayah.
    voice.name = orDefault(textOf(object, u"name"), voice.id);
    voice.nameEn = textOf(object, u"name_en");
    voice.book = orDefault(textOf(object, u"book"), QString::fromUtf16(tafsir_voice_table::kBook));
    voice.versesBy = orDefault(textOf(object, u"verses_by"), QString::fromUtf16(tafsir_voice_table::kVersesBy));
    voice.versesRiwayah = orDefault(textOf(object, u"verses_riwayah"), QString::fromUtf16(kTafsirDefaultRiwayah));
    voice.revision = textOf(object, u"revision");
    voice.surahList = readSurahList(object[u"surah_list"]);
    voice.sizes = readSizes(object[u"sizes"]);
    voice.files = readFiles(object[u"files"]);
    return voice;
}

// Uses the member names and forms fromJson reads. Optional collections and the revision are left
// out when empty, which fromJson reads back as empty again.
JsonValue TafsirVoice::toJson() const
{
    JsonObject object{{u"id"_s, id},
                      {u"name"_s, name},
                      {u"name_en"_s, nameEn},
                      {u"book"_s, book},
                      {u"verses_by"_s, versesBy},
                      {u"verses_riwayah"_s, versesRiwayah},
                      {u"server"_s, server},
                      {u"timings"_s, timings}};
    if (!surahList.isEmpty())
        object.insert(u"surah_list"_s, surahListText(surahList));
    if (!sizes.isEmpty()) {
        JsonObject sized;
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            sized.insert(QString::number(it.key()), it.value());
        object.insert(u"sizes"_s, std::move(sized));
    }
    if (!revision.isEmpty())
        object.insert(u"revision"_s, revision);
    if (!files.isEmpty()) {
        JsonObject addressed;
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            addressed.insert(QString::number(it.key()), it.value());
        object.insert(u"files"_s, std::move(addressed));
    }
    return object;
}

bool TafsirVoice::hasSurah(int surah) const
{
    if (surah < 1 || surah > 114)
        return false;
    // An empty list stands for every surah, so the range check above has to come first.
    return surahList.isEmpty() || std::binary_search(surahList.cbegin(), surahList.cend(), surah);
}

// A surah's own address wins; otherwise the name is the padded number under the server base, so
// surah 7 gives "007.mp3".
QUrl TafsirVoice::audioUrl(int surah) const
{
    if (const auto it = files.constFind(surah); it != files.cend())
        return QUrl(*it, QUrl::StrictMode);
    return QUrl(server).resolved(QUrl(tafsirThreeDigits(surah) + u".mp3"_s));
}

QUrl TafsirVoice::timingsUrl(int surah) const
{
    return QUrl(timings).resolved(QUrl(tafsirThreeDigits(surah) + u".json"_s));
}

// None means the catalogue gave no size, which differs from a listed size of 0.
std::optional<qint64> TafsirVoice::sizeOf(int surah) const
{
    if (const auto it = sizes.constFind(surah); it != sizes.cend())
        return *it;
    return std::nullopt;
}

Recitation TafsirVoice::toRecitation() const
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    // The engine's riwayah field carries the tafsir book here, not versesRiwayah.
    r.riwayah = book;
    r.audioType = QuranAudioType::surahWithAyahTimestamps;
    r.source = QString::fromUtf16(tafsir_voice_table::kSource);
    r.server = server;
    r.filePattern = Recitation::kDefaultFilePattern;
    r.arabicName = name;
    r.englishName = nameEn;
    r.availableSurahs = surahList;
    r.isTafsir = true;
    // The engine gets the same per-surah addresses that audioUrl prefers.
    r.surahFiles = files;
    return r;
}

std::optional<TafsirAudioCatalog> TafsirAudioCatalog::fromJson(const JsonValue& value)
{
    const JsonArray* listed = value.isObject() ? value.arrayAt(u"tafsir") : nullptr;
    if (!listed)
        return std::nullopt;
    TafsirAudioCatalog catalog;
    for (const JsonValue& element : *listed) {
        if (std::optional<TafsirVoice> voice = TafsirVoice::fromJson(element))
            catalog.voices.append(*std::move(voice));
    }
    // An array without one valid voice still gives a catalogue, but one with `loaded` false; none
    // is returned only when the array itself is missing.
    catalog.loaded = !catalog.voices.isEmpty();
    return catalog;
}

JsonValue TafsirAudioCatalog::toJson() const
{
    JsonArray listed;
    listed.reserve(voices.size());
    for (const TafsirVoice& voice : voices)
        listed.append(voice.toJson());
    // fromJson does not look at the version, and `loaded` is not written because reading works it
    // out again.
    return JsonObject{{u"version"_s, 1}, {u"tafsir"_s, std::move(listed)}};
}

// The pointer leads into `voices`, so it must not be kept across a change to that list.
const TafsirVoice* TafsirAudioCatalog::voice(QStringView id) const
{
    for (const TafsirVoice& v : voices) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

TafsirAudioCatalog builtInTafsirCatalog(const QUrl& audioHost)
{
    TafsirAudioCatalog catalog;
    for (const tafsir_voice_table::Row& row : tafsir_voice_table::kBuiltIn) {
        const QString slug = QString::fromUtf16(row.slug);
        QUrl server = audioHost;
        // setPath replaces only the path, so the scheme, host and port of audioHost remain. The
        // closing "/" is written here because slashed() is not applied to these voices.
        server.setPath(u"/tafsir/mukhtasar/"_s + slug + u'/');
        QUrl timings = audioHost;
        timings.setPath(u"/tafsir/timings/mukhtasar/"_s + slug + u'/');
        TafsirVoice voice;
        voice.id = QString::fromUtf16(row.id);
        voice.name = QString::fromUtf16(row.name);
        voice.nameEn = QString::fromUtf16(row.nameEn);
        voice.book = QString::fromUtf16(tafsir_voice_table::kBook);
        voice.versesBy = QString::fromUtf16(tafsir_voice_table::kVersesBy);
        voice.versesRiwayah = QString::fromUtf16(tafsir_voice_table::kVersesRiwayah);
        voice.server = server.toString();
        voice.timings = timings.toString();
        // surahList stays empty, so hasSurah accepts all 114 surahs for a built-in voice.
        catalog.voices.append(voice);
    }
    return catalog;
}

} // namespace sq
