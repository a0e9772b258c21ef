/*
 * Parses a tafsir JSON document into surahs of ayah entries and groups entries for display.
 * `TafsirContent::fromJson` picks the form: with a "surahs" list it goes through
 * `TafsirSurah::fromJson` and `TafsirAyah::fromJson`, otherwise through `legacySurahs` and
 * `fromLegacyBlock`. Both paths drop surahs left without entries and yield surahs and ayahs in
 * ascending order. The small readers share one policy: a missing or null member takes a fallback,
 * while a wrong type throws `TafsirFormatError` and abandons the whole document.
 */
#include "data/tafsir/tafsir_content.h"

#include "core/json/json_value.h"
#include "data/tafsir/internal/tafsir_text.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace sq {

namespace {

QString keyName(const char16_t* key)
{
    return QString::fromUtf16(key);
}

[[noreturn]] void wrongType(const char16_t* key, const QString& expected, const JsonValue& got)
{
    throw TafsirFormatError(QStringLiteral("\"%1\": expected %2, got %3")
                                .arg(keyName(key), expected, JsonValue::typeName(got.type())));
}

// The first of the keys whose member is present and not null; null when none is.
const JsonValue* firstPresent(const JsonValue& object, std::initializer_list<const char16_t*> keys,
                              const char16_t** which)
{
    // Key order is priority. A null counts as missing, so {"surah_num": null, "surah": 2} read
    // with both keys gives 2; a first key of the wrong type is still chosen and makes the reader
    // throw.
    for (const char16_t* key : keys) {
        const JsonValue& value = object[QStringView(key)];
        if (!value.isNull()) {
            *which = key;
            return &value;
        }
    }
    return nullptr;
}

// A number member truncated towards zero, as the documents' writers meant a whole number;
// one that does not fit an int is refused rather than wrapped.
int readNumber(const JsonValue& object, std::initializer_list<const char16_t*> keys, int fallback)
{
    const char16_t* key = nullptr;
    const JsonValue* value = firstPresent(object, keys, &key);
    if (!value)
        return fallback;
    if (value->isInteger()) {
        const qint64 n = value->toInt64().value_or(0);
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw TafsirFormatError(QStringLiteral("\"%1\": number out of range").arg(keyName(key)));
        return int(n);
    }
    if (!value->isNumber())
        wrongType(key, QStringLiteral("a number"), *value);
    // Truncation comes before the range check: 2.9 becomes 2 and -0.5 becomes 0. The check must
    // precede the cast, because converting a double outside int's range is undefined, and NaN
    // would pass both comparisons without `isfinite`.
    const double d = std::trunc(value->toDouble().value_or(0));
    if (!std::isfinite(d) || d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        throw TafsirFormatError(QStringLiteral("\"%1\": number out of range").arg(keyName(key)));
    return int(d);
}

std::optional<QString> readText(const JsonValue& object, std::initializer_list<const char16_t*> keys)
{
    const char16_t* key = nullptr;
    const JsonValue* value = firstPresent(object, keys, &key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        wrongType(key, QStringLiteral("a string"), *value);
    return value->toString();
}

// A list member; null when it is missing or null.
const JsonArray* readList(const JsonValue& object, const char16_t* key)
{
    const JsonValue& value = object[QStringView(key)];
    if (value.isNull())
        return nullptr;
    if (!value.isArray())
        wrongType(key, QStringLiteral("a list"), value);
    return value.toArray();
}

const JsonValue& requireObjectItem(const JsonValue& item, const char16_t* list)
{
    if (!item.isObject())
        wrongType(list, QStringLiteral("a list of objects"), item);
    return item;
}

void requireObject(const JsonValue& json, const char16_t* what)
{
    if (!json.isObject())
        wrongType(what, QStringLiteral("an object"), json);
}

QString surahTitle(int number)
{
    return QStringLiteral("سورة ") + QString::number(number);
}

void sortByAyah(QList<TafsirAyah>& ayahs)
{
    // Stable, so entries with the same ayah number keep their document order.
    std::stable_sort(ayahs.begin(), ayahs.end(), [](const TafsirAyah& a, const TafsirAyah& b) { return a.ayah < b.ayah; });
}

// "الآية 12: ..." over the whole trimmed text; \s as the documents' writers meant it (the
// Unicode spaces too), \d the ASCII digits only, the end the very end of the text.
const QRegularExpression& legacyPrefix()
{
    static const QRegularExpression pattern = [] {
        // The space class is substituted for each %1. Dot must match line breaks too, or a text of
        // several lines would not reach \z and its prefix would go unrecognised.
        QRegularExpression re(QStringLiteral("^الآية%1+([0-9]+):%1*(.*)\\z").arg(tafsir_text::kSpaceClass),
                              QRegularExpression::DotMatchesEverythingOption);
        re.optimize();
        return re;
    }();
    return pattern;
}

QList<TafsirSurah> legacySurahs(const JsonValue& json)
{
    // Keyed by surah number, which both orders the result and settles duplicates: when two
    // sections carry the same number, the later one with entries replaces the earlier one whole.
    std::map<int, TafsirSurah> byNumber;
    if (const JsonArray* chapters = readList(json, u"chapters")) {
        for (const JsonValue& chapterItem : *chapters) {
            const JsonValue& chapter = requireObjectItem(chapterItem, u"chapters");
            const JsonArray* sections = readList(chapter, u"sections");
            if (!sections)
                continue;
            for (const JsonValue& sectionItem : *sections) {
                const JsonValue& section = requireObjectItem(sectionItem, u"sections");
                // A section without a number reads as 0 and is skipped with the sections numbered
                // below 1.
                const int number = readNumber(section, {u"number"}, 0);
                if (number < 1)
                    continue;
                TafsirSurah surah;
                surah.number = number;
                surah.title = readText(section, {u"title_ar"}).value_or(surahTitle(number));
                if (const JsonArray* blocks = readList(section, u"blocks")) {
                    for (const JsonValue& blockItem : *blocks) {
                        if (auto entry = TafsirAyah::fromLegacyBlock(requireObjectItem(blockItem, u"blocks"), number))
                            surah.ayahs.append(std::move(*entry));
                    }
                }
                sortByAyah(surah.ayahs);
                // An empty section is not stored, so it cannot wipe out an earlier one of the same
                // number.
                if (!surah.ayahs.isEmpty())
                    byNumber[number] = std::move(surah);
            }
        }
    }
    QList<TafsirSurah> surahs;
    surahs.reserve(qsizetype(byNumber.size()));
    for (auto& [number, surah] : byNumber)
        surahs.append(std::move(surah));
    return surahs;
}

} // namespace

QString TafsirAyah::defaultId(int surah, int ayah)
{
    return QStringLiteral("tafsir-surah-%1-ayah-%2").arg(surah).arg(ayah);
}

// Numbers are not checked for range here: missing ones become 0 and also go into the default id.
// Blank texts are left for `TafsirSurah::fromJson` to drop.
TafsirAyah TafsirAyah::fromJson(const JsonValue& json)
{
    requireObject(json, u"ayahs");
    TafsirAyah entry;
    entry.surah = readNumber(json, {u"surah_num", u"surah"}, 0);
    entry.ayah = readNumber(json, {u"ayah_num", u"ayah"}, 0);
    entry.id = readText(json, {u"id"}).value_or(defaultId(entry.surah, entry.ayah));
    entry.text = readText(json, {u"text_ar", u"tafsir_ar"}).value_or(QString());
    return entry;
}

// Takes the ayah number from the text's own prefix if it has one, otherwise from "order". For
// "الآية 12: ..." the entry gets ayah 12 and the text after the colon. Yields none when the number
// is below 1.
std::optional<TafsirAyah> TafsirAyah::fromLegacyBlock(const JsonValue& json, int surah)
{
    requireObject(json, u"blocks");
    // Trimmed first because the prefix pattern is anchored at the very start.
    const QString text = tafsir_text::trimmed(readText(json, {u"text_ar"}).value_or(QString()));
    TafsirAyah entry;
    entry.surah = surah;
    const QRegularExpressionMatch match = legacyPrefix().match(tafsir_text::matchable(text));
    if (match.hasMatch()) {
        bool ok = false;
        const int number = match.capturedView(1).toInt(&ok, 10);
        // Digits too large for an int fail the conversion; the resulting 0 drops the block below,
        // with no fall back to "order".
        entry.ayah = ok ? number : 0;
        // The match ran over a copy whose lone surrogates were replaced; the offsets are the same.
        entry.text = tafsir_text::trimmed(text.mid(match.capturedStart(2)));
    } else {
        entry.ayah = readNumber(json, {u"order"}, 0);
        entry.text = text;
    }
    if (entry.ayah < 1)
        return std::nullopt;
    entry.id = readText(json, {u"id"}).value_or(defaultId(surah, entry.ayah));
    return entry;
}

TafsirSurah TafsirSurah::fromJson(const JsonValue& json)
{
    requireObject(json, u"surahs");
    TafsirSurah surah;
    surah.number = readNumber(json, {u"number", u"surah_num"}, 0);
    surah.title = readText(json, {u"title_ar", u"name_ar"}).value_or(surahTitle(surah.number));
    if (const JsonArray* ayahs = readList(json, u"ayahs")) {
        surah.ayahs.reserve(ayahs->size());
        for (const JsonValue& item : *ayahs) {
            TafsirAyah entry = TafsirAyah::fromJson(item);
            // Entries with nothing but white space are dropped, which may leave the surah empty;
            // the caller then discards it.
            if (!tafsir_text::isBlank(entry.text))
                surah.ayahs.append(std::move(entry));
        }
    }
    sortByAyah(surah.ayahs);
    return surah;
}

QList<TafsirAyah> TafsirContent::ayahs() const
{
    QList<TafsirAyah> all;
    qsizetype count = 0;
    for (const TafsirSurah& surah : surahs)
        count += surah.ayahs.size();
    all.reserve(count);
    for (const TafsirSurah& surah : surahs)
        all.append(surah.ayahs);
    return all;
}

TafsirContent TafsirContent::fromJson(const LibraryBook& book, const JsonValue& json)
{
    requireObject(json, u"the document");
    TafsirContent content;
    content.book = book;
    // Without a "surahs" list (missing or null) the document is of the older form.
    const JsonArray* surahs = readList(json, u"surahs");
    if (!surahs) {
        content.surahs = legacySurahs(json);
        return content;
    }
    content.surahs.reserve(surahs->size());
    for (const JsonValue& item : *surahs) {
        TafsirSurah surah = TafsirSurah::fromJson(item);
        if (!surah.ayahs.isEmpty())
            content.surahs.append(std::move(surah));
    }
    // Unlike the older form, surahs sharing a number are all kept, in document order.
    std::stable_sort(content.surahs.begin(), content.surahs.end(),
                     [](const TafsirSurah& a, const TafsirSurah& b) { return a.number < b.number; });
    return content;
}

// Joins neighbouring entries that repeat one text. Ayahs 3, 4 and 5 of a surah with equal trimmed
// texts give one block whose first entry is 3, whose `lastAyah` is 5 and which holds three ids.
// Only the preceding block is compared, so the entries should arrive in order, as
// `TafsirContent::ayahs` gives them for parsed content.
QList<TafsirBlock> tafsirBlocks(const QList<TafsirAyah>& entries)
{
    QList<TafsirBlock> blocks;
    QString lastText; // the trimmed text of the last block's first entry
    for (const TafsirAyah& entry : entries) {
        QString text = tafsir_text::trimmed(entry.text);
        if (!blocks.isEmpty()) {
            TafsirBlock& last = blocks.last();
            // Ayah numbers must rise but need not be consecutive: 3 and 7 join if adjacent in the
            // list. A repeated number or an empty text starts a new block.
            if (!text.isEmpty() && entry.surah == last.first.surah && last.lastAyah < entry.ayah && text == lastText) {
                last.lastAyah = entry.ayah;
                last.ids.append(entry.id);
                continue;
            }
        }
        // The block keeps the entry with its text untrimmed; trimming serves only the comparison.
        blocks.append(TafsirBlock{entry, entry.ayah, QStringList{entry.id}});
        lastText = std::move(text);
    }
    return blocks;
}

} // namespace sq
