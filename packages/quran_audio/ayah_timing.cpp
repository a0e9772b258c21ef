/*
 * Converts between JSON and the times of ayahs. Three readers take the three document shapes and
 * pass each number through `truncated`, so a time is within range before AyahTiming::fromMs widens
 * it to microseconds. They differ in what they forgive: the per-surah document is strict, the
 * compact one skips short rows and odd keys, and the public answer drops entries without a
 * positive ayah.
 */
#include "packages/quran_audio/ayah_timing.h"

#include "packages/quran_audio/quran_audio_error.h"

#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Milliseconds a timing may hold: a time is kept in microseconds, and 9e15 ms is about 285,000
// years, well inside what a 64-bit count of microseconds holds.
constexpr qint64 kTimingMsLimit = 9'000'000'000'000'000;

// A number truncated toward zero; none for anything else, or for a number past kTimingMsLimit.
std::optional<qint64> truncated(const JsonValue& value)
{
    // Whole numbers are taken first, without a detour through double. Others are cut: 1234.9 gives
    // 1234 and -0.5 gives 0.
    if (const std::optional<qint64> whole = value.toInt64()) {
        if (*whole < -kTimingMsLimit || *whole > kTimingMsLimit)
            return std::nullopt;
        return whole;
    }
    const std::optional<double> number = value.toDouble();
    // NaN needs the isfinite test, as it compares false with the limit. The limit is below 2^53,
    // so its double is exact.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > double(kTimingMsLimit))
        return std::nullopt;
    return qint64(std::trunc(*number));
}

qint64 requireTruncated(const JsonValue& object, QStringView key)
{
    const std::optional<qint64> value = truncated(object[key]);
    if (!value)
        throw JsonFormatError(u'"' + key.toString() + u"\": expected a number"_s);
    return *value;
}

} // namespace

AyahTiming AyahTiming::fromMs(int ayah, qint64 startMs, qint64 endMs)
{
    // Does no range check of its own: 1500 becomes 1,500,000 microseconds, and the callers here
    // have already bounded the value.
    return {ayah, std::chrono::milliseconds(startMs), std::chrono::milliseconds(endMs)};
}

qint64 AyahTiming::startMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(start).count();
}

qint64 AyahTiming::endMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(end).count();
}

AyahTiming AyahTiming::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        throw JsonFormatError(u"ayah timing: expected an object"_s);
    return fromMs(int(requireTruncated(value, u"ayah")), requireTruncated(value, u"start_ms"),
                  requireTruncated(value, u"end_ms"));
}

JsonValue AyahTiming::toJson() const
{
    return JsonObject{{u"ayah"_s, ayah}, {u"start_ms"_s, startMs()}, {u"end_ms"_s, endMs()}};
}

SurahAyahTimings SurahAyahTimings::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        throw JsonFormatError(u"surah timings: expected an object"_s);
    SurahAyahTimings timings;
    timings.reciterId = value.requireString(u"reciter_id");
    timings.surah = int(requireTruncated(value, u"surah"));
    const JsonValue& ayahs = value[u"ayahs"];
    // Only a missing key means no ayahs; an explicit null goes on to asArray.
    if (ayahs.isNull() && !value.contains(u"ayahs"))
        return timings;
    for (const JsonValue& item : ayahs.asArray(u"\"ayahs\""))
        timings.ayahs << AyahTiming::fromJson(item);
    return timings;
}

JsonValue SurahAyahTimings::toJson() const
{
    JsonArray list;
    list.reserve(ayahs.size());
    for (const AyahTiming& a : ayahs)
        list.append(a.toJson());
    return JsonObject{{u"reciter_id"_s, reciterId}, {u"surah"_s, surah}, {u"ayahs"_s, list}};
}

std::optional<AyahTiming> SurahAyahTimings::timingForAyah(int ayah) const
{
    // The list keeps the source's order, so it is searched from the front, and the first of
    // duplicate ayahs wins.
    for (const AyahTiming& a : ayahs) {
        if (a.ayah == ayah)
            return a;
    }
    return std::nullopt;
}

bool SurahAyahTimings::hasSameAyahs(const SurahAyahTimings& other) const
{
    return ayahs == other.ayahs;
}

QMap<int, SurahAyahTimings> readCompactAyahTimings(const JsonValue& document, const QString& reciterId)
{
    QMap<int, SurahAyahTimings> surahs;
    const JsonObject* object = document.objectAt(u"surahs");
    if (!object)
        return surahs;
    for (const auto& [key, rows] : *object) {
        bool isNumber = false;
        const int surah = key.toInt(&isNumber);
        const JsonArray* list = rows.toArray();
        if (!isNumber || !list)
            continue;
        SurahAyahTimings timings{reciterId, surah, {}};
        timings.ayahs.reserve(list->size());
        for (const JsonValue& row : *list) {
            const JsonArray* items = row.toArray();
            // Length is judged before content: [1, 0] is skipped, [1, 0, 4200] is kept, and [1,
            // "0", 4200] rejects the whole document.
            if (!items || items->size() < 3)
                continue;
            const std::optional<qint64> ayah = truncated(items->at(0));
            const std::optional<qint64> start = truncated(items->at(1));
            const std::optional<qint64> end = truncated(items->at(2));
            if (!ayah || !start || !end)
                throw JsonFormatError(u"surah "_s + key + u": an ayah row of other than numbers"_s);
            timings.ayahs << AyahTiming::fromMs(int(*ayah), *start, *end);
        }
        // A surah whose rows were all skipped still gets an entry, with no ayahs. Keys that read
        // as one number, such as "1" and "01", share a place, and the later one replaces the
        // earlier.
        surahs.insert(surah, std::move(timings));
    }
    return surahs;
}

SurahAyahTimings readPublicTimingAnswer(const JsonValue& answer, const QString& reciterId, int surah)
{
    SurahAyahTimings timings{reciterId, surah, {}};
    for (const JsonValue& item : answer.asArray(u"the timing answer")) {
        if (!item.isObject())
            throw JsonFormatError(u"timing answer: expected objects"_s);
        // A missing or non-numeric ayah becomes 0 and is dropped below, as is 0.9. The times are
        // read after that, so bad times in a dropped entry raise nothing.
        const qint64 ayah = truncated(item[u"ayah"]).value_or(0);
        if (ayah <= 0)
            continue;
        timings.ayahs << AyahTiming::fromMs(int(ayah), requireTruncated(item, u"start_time"),
                                            requireTruncated(item, u"end_time"));
    }
    return timings;
}

JsonValue decodeTimingJson(QByteArrayView bytes, const QString& label, qint64 maxBytes)
{
    JsonError error;
    JsonLimits limits;
    limits.maxBytes = maxBytes;
    std::optional<JsonValue> value = JsonValue::parse(bytes, &error, limits);
    if (!value)
        throw QuranAudioException(u"Invalid Quran timing JSON at "_s + label + u": "_s + error.toString());
    // Moves the parsed tree out of the optional instead of copying it.
    return *std::move(value);
}

QString surahFileStem(int surah)
{
    // Pads but never cuts: 7 gives "007" and 114 stays "114".
    return u"%1"_s.arg(surah, 3, 10, QLatin1Char('0'));
}

QString surahKey(const QString& id, int surah)
{
    // Not padded, unlike the file stem: surah 7 ends the key as ":7".
    return id + u':' + QString::number(surah);
}

} // namespace sq
