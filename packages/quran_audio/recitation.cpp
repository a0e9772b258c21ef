/*
 * Turns the JSON description of a voice into a Recitation and back, and answers simple questions
 * about the result. Reading is strict about what names the voice and where its files come from:
 * without a usable id and server there is no recitation, while unusable optional values are
 * dropped or replaced by defaults one at a time. Both directions share the same keys and type
 * names, so a change to one in fromJson has to be made in toJson too. The queries build on what
 * reading establishes, such as availableSurahs holding distinct numbers from 1 to 114.
 */
#include "packages/quran_audio/recitation.h"

#include "core/net/http_client.h"
#include "core/platform/debug_log.h"

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The trimmed text form; none when absent, null or empty after trimming.
std::optional<QString> textAt(const JsonValue& object, QAnyStringView key)
{
    // A text of blanks alone counts as absent, so the value_or defaults in fromJson apply to it
    // just as to a missing key.
    const std::optional<QString> text = jsonTextForm(object[key]);
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(std::move(trimmed));
}

bool isFetchable(const QString& address)
{
    // StrictMode makes QUrl reject a malformed address where its default mode would try to repair
    // it.
    return isPermittedHttpUrl(QUrl(address, QUrl::StrictMode));
}

void logSkipped(const QString& what)
{
    debugLog(QStringLiteral("[QuranAudio] "), what);
}

} // namespace

QString quranAudioTypeName(QuranAudioType type)
{
    return type == QuranAudioType::surahWithAyahTimestamps ? QStringLiteral("surahWithAyahTimestamps")
                                                           : QStringLiteral("surahOnly");
}

QString toString(QuranAudioType type)
{
    return u"QuranAudioType."_s + quranAudioTypeName(type);
}

// The size counts UTF-16 units, and only ASCII letters and digits pass, so look-alike letters of
// other scripts are refused. Two dots in a row are refused anywhere: "a.b" passes, "a..b" does
// not.
bool isSafeRecitationId(QStringView id)
{
    if (id.isEmpty() || id.size() > 128 || id.contains(u".."))
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t c = id[i].unicode();
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        // Punctuation may not come first: "-a" and ".a" fail at i == 0, while "a-" passes.
        if (!alnum && (i == 0 || (c != u'.' && c != u'_' && c != u'-')))
            return false;
    }
    return true;
}

std::optional<Recitation> Recitation::fromJson(const JsonValue& value)
{
    const std::optional<QString> id = textAt(value, u"id");
    const std::optional<QString> server = textAt(value, u"server");
    if (!id || !server)
        return std::nullopt;
    if (!isSafeRecitationId(*id)) {
        logSkipped(u"recitation skipped: unsafe id "_s + *id);
        return std::nullopt;
    }
    if (!isFetchable(*server)) {
        logSkipped(u"recitation "_s + *id + u" skipped: refused server address"_s);
        return std::nullopt;
    }

    Recitation r;
    r.id = *id;
    // A voice that names no reciter is its own reciter, so reciterId is never empty after reading.
    r.reciterId = textAt(value, u"reciter_id").value_or(r.id);
    r.riwayah = textAt(value, u"riwayah").value_or(QString());
    // A missing or unknown type falls back to surahOnly, for which isAyahTimed answers false
    // whatever timing ids are present.
    r.audioType = value.stringAt(u"audio_type") == quranAudioTypeName(QuranAudioType::surahWithAyahTimestamps)
        ? QuranAudioType::surahWithAyahTimestamps
        : QuranAudioType::surahOnly;
    r.source = textAt(value, u"source").value_or(kDefaultSource);
    r.server = *server;
    r.filePattern = textAt(value, u"file_pattern").value_or(kDefaultFilePattern);
    if (const JsonObject* counts = value.objectAt(u"ayah_counts")) {
        for (const auto& [key, count] : *counts) {
            const std::optional<qint64> surah = parseDecimalInteger(key);
            const std::optional<qint64> ayahs = jsonTruncatedInteger(count);
            // Both numbers are checked against the int range before the casts, which could
            // otherwise turn a large qint64 into an unrelated number. A pair that fails is skipped
            // and the rest are kept.
            if (surah && ayahs && *surah >= INT_MIN && *surah <= INT_MAX && *ayahs >= INT_MIN && *ayahs <= INT_MAX)
                r.ayahCounts.insert(int(*surah), int(*ayahs));
        }
    }
    r.arabicName = textAt(value, u"arabic_name");
    r.englishName = textAt(value, u"english_name");
    r.mp3quranReciterId = jsonTruncatedInteger(value[u"mp3quran_reciter_id"]);
    r.timingReadId = jsonTruncatedInteger(value[u"timing_read_id"]);
    r.wordTimingSlug = textAt(value, u"word_timing_slug");
    if (const JsonArray* surahs = value.arrayAt(u"available_surahs")) {
        for (const JsonValue& item : *surahs) {
            const std::optional<double> number = item.toDouble();
            // The range is tested before the fraction is cut off: 2.7 becomes surah 2, while 0.9
            // and 114.5 are refused.
            if (!number || *number < 1 || *number > 114)
                continue;
            const int surah = int(*number);
            // Duplicates would let the size reach 114 too early, and isIncomplete relies on that
            // count.
            if (!r.availableSurahs.contains(surah))
                r.availableSurahs << surah;
        }
    }
    r.imageUrl = textAt(value, u"image_url");
    // The picture is optional, so a refused address costs only the picture, unlike a refused
    // server above.
    if (r.imageUrl && !isFetchable(*r.imageUrl)) {
        logSkipped(u"recitation "_s + r.id + u": refused image address dropped"_s);
        r.imageUrl.reset();
    }
    r.isTafsir = value[u"tafsir"] == JsonValue(true);
    if (const JsonObject* files = value.objectAt(u"surah_files")) {
        for (const auto& [key, url] : *files) {
            const std::optional<qint64> surah = parseDecimalInteger(key);
            const QString address = jsonTextForm(url).value_or(QString()).trimmed();
            if (!surah || *surah < 1 || *surah > 114 || address.isEmpty())
                continue;
            // One refused address drops that surah's entry alone; the others still load.
            if (!isFetchable(address)) {
                logSkipped(u"recitation "_s + r.id + u": refused address of surah "_s + QString::number(*surah) + u" dropped"_s);
                continue;
            }
            r.surahFiles.insert(int(*surah), address);
        }
    }
    r.surahAudio = SurahAudioIdentity::parseList(value[u"surah_audio"]);
    return r;
}

JsonValue Recitation::toJson() const
{
    JsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("reciter_id"), reciterId);
    o.insert(QStringLiteral("riwayah"), riwayah);
    o.insert(QStringLiteral("audio_type"), quranAudioTypeName(audioType));
    o.insert(QStringLiteral("source"), source);
    o.insert(QStringLiteral("server"), server);
    o.insert(QStringLiteral("file_pattern"), filePattern);
    JsonObject counts;
    for (auto it = ayahCounts.cbegin(); it != ayahCounts.cend(); ++it)
        counts.insert(QString::number(it.key()), it.value());
    // Written even when empty, unlike the optional values below, which appear only when they are
    // set.
    o.insert(QStringLiteral("ayah_counts"), std::move(counts));
    if (arabicName)
        o.insert(QStringLiteral("arabic_name"), *arabicName);
    if (englishName)
        o.insert(QStringLiteral("english_name"), *englishName);
    if (mp3quranReciterId)
        o.insert(QStringLiteral("mp3quran_reciter_id"), *mp3quranReciterId);
    if (timingReadId)
        o.insert(QStringLiteral("timing_read_id"), *timingReadId);
    if (wordTimingSlug)
        o.insert(QStringLiteral("word_timing_slug"), *wordTimingSlug);
    if (!availableSurahs.isEmpty()) {
        // A sorted copy is written and the member keeps its first-seen order: 5, 1, 3 is stored as
        // 1, 3, 5.
        QList<int> sorted = availableSurahs;
        std::sort(sorted.begin(), sorted.end());
        JsonArray surahs;
        for (int surah : sorted)
            surahs.append(surah);
        o.insert(QStringLiteral("available_surahs"), std::move(surahs));
    }
    if (imageUrl)
        o.insert(QStringLiteral("image_url"), *imageUrl);
    if (isTafsir)
        o.insert(QStringLiteral("tafsir"), true);
    if (!surahFiles.isEmpty()) {
        JsonObject files;
        for (auto it = surahFiles.cbegin(); it != surahFiles.cend(); ++it)
            files.insert(QString::number(it.key()), it.value());
        o.insert(QStringLiteral("surah_files"), std::move(files));
    }
    if (!surahAudio.isEmpty())
        o.insert(QStringLiteral("surah_audio"), SurahAudioIdentity::encodeList(surahAudio));
    return o;
}

bool Recitation::hasSurah(int surah) const
{
    // An empty list sets no restriction, so the number itself has to be checked; 0 and 115 are
    // refused.
    if (availableSurahs.isEmpty())
        return surah >= 1 && surah <= 114;
    return availableSurahs.contains(surah);
}

bool Recitation::isIncomplete() const
{
    // With distinct values from 1 to 114, a size of 114 is the full set. An empty list counts as
    // complete, in line with hasSurah.
    return !availableSurahs.isEmpty() && availableSurahs.size() < 114;
}

std::optional<int> Recitation::ayahCountForSurah(int surah) const
{
    const auto it = ayahCounts.constFind(surah);
    return it == ayahCounts.cend() ? std::nullopt : std::optional<int>(*it);
}

bool Recitation::isAyahTimed() const
{
    // The timestamp type alone is not enough: a timing id or a word-timing slug must be present
    // too, except for a tafsir, which passes with neither.
    return audioType == QuranAudioType::surahWithAyahTimestamps && (timingReadId || wordTimingSlug || isTafsir);
}

} // namespace sq
