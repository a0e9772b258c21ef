#pragma once

// Where each ayah starts and ends in a surah's audio file, and the three documents that carry
// such times: the per-surah timing document (NNN.json), the compact document of a whole
// recitation ("ayahs.json") and the public timing API's answer.

#include "core/json/json_value.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace sq {

using AudioDuration = std::chrono::microseconds;

// Size caps of the timing documents: one surah, and a whole edition or index.
inline constexpr qint64 kSurahTimingMaxBytes = 8 * 1024 * 1024;
inline constexpr qint64 kTimingEditionMaxBytes = 32 * 1024 * 1024;

struct AyahTiming
{
    int ayah = 0;
    AudioDuration start{0};
    AudioDuration end{0};

    static AyahTiming fromMs(int ayah, qint64 startMs, qint64 endMs);
    // Whole milliseconds, truncated toward zero.
    qint64 startMs() const;
    qint64 endMs() const;

    // "ayah", "start_ms", "end_ms": numbers, truncated; JsonFormatError otherwise.
    static AyahTiming fromJson(const JsonValue& value);
    JsonValue toJson() const;

    bool operator==(const AyahTiming& other) const = default;
};

struct SurahAyahTimings
{
    QString reciterId;
    int surah = 0;
    QList<AyahTiming> ayahs; // in the source's order

    // "reciter_id" text, "surah" number, "ayahs" an array of objects or absent;
    // JsonFormatError otherwise.
    static SurahAyahTimings fromJson(const JsonValue& value);
    JsonValue toJson() const;

    std::optional<AyahTiming> timingForAyah(int ayah) const;
    // Same entries at the same places; the id and surah are not compared.
    bool hasSameAyahs(const SurahAyahTimings& other) const;

    bool operator==(const SurahAyahTimings& other) const = default;
};

// The surahs of a compact timings document ("surahs": surah number to rows of ayah, start
// ms, end ms). Keys that are not integers, values that are not arrays and rows shorter than
// three items are skipped; a kept row whose first three items are not all numbers makes the
// document invalid (JsonFormatError).
QMap<int, SurahAyahTimings> readCompactAyahTimings(const JsonValue& document, const QString& reciterId);

// The public timing API's answer: objects of "ayah", "start_time", "end_time"; ayahs not above
// 0 (or missing) are dropped. JsonFormatError when it is not an array of objects.
SurahAyahTimings readPublicTimingAnswer(const JsonValue& answer, const QString& reciterId, int surah);

// Decodes a timing document's bytes (strict UTF-8, capped); a syntax error raises
// QuranAudioException "Invalid Quran timing JSON at <label>: <why>".
JsonValue decodeTimingJson(QByteArrayView bytes, const QString& label, qint64 maxBytes = kSurahTimingMaxBytes);

// Surah numbers in file names and addresses: "001" to "114".
QString surahFileStem(int surah);
// The memo and queue key of a voice's surah: "<id>:<surah>".
QString surahKey(const QString& id, int surah);

} // namespace sq
