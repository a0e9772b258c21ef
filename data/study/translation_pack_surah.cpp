/*
 * Inflates one Brotli-compressed surah and turns its JSON pairs into a hash from ayah number to
 * text. Inflating and parsing work under the same byte limit, and the first bad pair throws, so
 * the caller gets a complete hash or none.
 */
#include "data/study/translation_pack_surah.h"

#include "core/compression/compression.h"
#include "core/json/json_value.h"

#include <cmath>

namespace sq {

namespace {

// No surah has more ayahs than this; a larger number is no ayah of ours.
constexpr double kLargestAyah = 1000;

int wholeAyah(const JsonValue& value)
{
    const std::optional<double> number = value.toDouble();
    // The finite and range tests come before the cast below, because converting a double that int
    // cannot hold is undefined. 7.0 passes as 7, while 2.5 differs from its floor and throws.
    if (!number || !std::isfinite(*number) || *number < 1 || *number > kLargestAyah || std::floor(*number) != *number)
        throw JsonFormatError(QStringLiteral("a pack surah pair needs a whole ayah number from 1"));
    return int(*number);
}

} // namespace

QHash<int, QString> parseTranslationPackSurah(QByteArrayView brotli)
{
    const QByteArray text = unbrotli(brotli, kTranslationPackSurahMaxBytes);
    JsonLimits limits;
    limits.maxBytes = kTranslationPackSurahMaxBytes;
    const JsonValue root = JsonValue::parseOrThrow(text, limits);
    QHash<int, QString> ayahs;
    for (const JsonValue& pair : root.asArray(u"a pack surah")) {
        const JsonArray& items = pair.asArray(u"a pack surah pair");
        if (items.size() != 2)
            throw JsonFormatError(QStringLiteral("a pack surah pair has two values"));
        const std::optional<QString> ayahText = items.at(1).toString();
        if (!ayahText)
            throw JsonFormatError(QStringLiteral("a pack surah pair needs a text"));
        // A repeated ayah number replaces the text stored before it: the last pair wins.
        ayahs.insert(wholeAyah(items.at(0)), *ayahText);
    }
    return ayahs;
}

} // namespace sq
