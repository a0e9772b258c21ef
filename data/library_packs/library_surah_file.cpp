/*
 * Turns the Brotli bytes of one surah into a list of entries, or refuses them whole. decode bounds
 * the compressed size, inflates under a second cap and hands the text to parse, which checks its
 * form entry by entry. Failures of decompression and of JSON parsing are rethrown as
 * LibrarySurahFileError, so a caller has one type to catch.
 */
#include "data/library_packs/library_surah_file.h"

#include "core/compression/compression.h"
#include "core/json/json_value.h"

#include <cmath>
#include <limits>

namespace sq {

QString LibrarySurahFile::fileName(int surah)
{
    // Padded to three digits, so surah 9 gives 009.json.br and the names sort in surah order.
    return QStringLiteral("%1.json.br").arg(surah, 3, 10, QLatin1Char('0'));
}

QList<LibrarySurahEntry> LibrarySurahFile::decode(const QByteArray& compressed)
{
    if (compressed.size() > kMaxFileBytes)
        throw LibrarySurahFileError(QStringLiteral("surah file: larger than %1 bytes").arg(kMaxFileBytes));
    QByteArray text;
    try {
        text = unbrotli(compressed, kMaxInflatedBytes);
    } catch (const CompressionError& e) {
        throw LibrarySurahFileError(QStringLiteral("surah file: ") + e.message());
    }
    return parse(text);
}

QList<LibrarySurahEntry> LibrarySurahFile::parse(const QByteArray& utf8)
{
    JsonError error;
    const std::optional<JsonValue> json = JsonValue::parse(utf8, &error);
    if (!json)
        throw LibrarySurahFileError(QStringLiteral("surah file: ") + error.toString());
    const JsonArray* list = json->toArray();
    if (!list)
        throw LibrarySurahFileError(QStringLiteral("surah file: not a list"));
    QList<LibrarySurahEntry> entries;
    entries.reserve(list->size());
    for (const JsonValue& item : *list) {
        const JsonArray* pair = item.toArray();
        if (!pair || pair->size() != 2 || !pair->at(0).isNumber() || !pair->at(1).isString())
            throw LibrarySurahFileError(QStringLiteral("surah file: an entry is not [ayah, text]"));
        const JsonValue& number = pair->at(0);
        qint64 ayah = 0;
        if (number.isInteger()) {
            ayah = number.toInt64().value_or(0);
        } else {
            // 2.9 becomes 2. Infinity, NaN and magnitudes from 1e18 on become the qint64 maximum,
            // since casting a double outside qint64 is undefined; the range check below then
            // refuses them.
            const double d = std::trunc(number.toDouble().value_or(0));
            ayah = std::isfinite(d) && std::fabs(d) < 1e18 ? qint64(d) : std::numeric_limits<qint64>::max();
        }
        if (ayah < std::numeric_limits<int>::min() || ayah > std::numeric_limits<int>::max())
            throw LibrarySurahFileError(QStringLiteral("surah file: an ayah number out of range"));
        entries.append(LibrarySurahEntry{int(ayah), pair->at(1).toString().value_or(QString())});
    }
    return entries;
}

} // namespace sq
