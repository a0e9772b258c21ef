/*
 * Converts pack entries between JSON and LibraryPackInfo, for catalogues and installed lists
 * alike. parseLibraryPackList hands each item to fromJson, whose small readers throw
 * LibraryPackFormatError on a wrong type or range, and turns that error into no list at all.
 * libraryPackListJson writes the keys fromJson reads. The kind is not written, so the caller has
 * to supply it again when reading.
 */
#include "data/library_packs/library_pack_info.h"

#include "core/json/json_value.h"


#include <cmath>
#include <limits>

namespace sq {

namespace {

[[noreturn]] void fail(QStringView key, const QString& what)
{
    throw LibraryPackFormatError(QStringLiteral("\"%1\": %2").arg(key, what));
}

// Absent and null both give none, while a value of another type is an error. An empty string
// counts as present.
std::optional<QString> optionalText(const JsonValue& json, QStringView key)
{
    const JsonValue& value = json[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        fail(key, QStringLiteral("expected a string, got ") + JsonValue::typeName(value.type()));
    return value.toString();
}

// A number member truncated towards zero; none when absent or null.
std::optional<qint64> optionalWhole(const JsonValue& json, QStringView key, qint64 low, qint64 high)
{
    const JsonValue& value = json[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isNumber())
        fail(key, QStringLiteral("expected a number, got ") + JsonValue::typeName(value.type()));
    qint64 n = 0;
    // Integers skip the double path, which would lose precision beyond 2^53.
    if (value.isInteger()) {
        n = value.toInt64().value_or(0);
    } else {
        // 12.9 becomes 12 and -12.9 becomes -12. The range is tested before the cast, since
        // converting a double that does not fit into qint64 is undefined.
        const double d = std::trunc(value.toDouble().value_or(0));
        if (!std::isfinite(d) || d < double(low) || d > double(high))
            fail(key, QStringLiteral("number out of range"));
        n = qint64(d);
    }
    // Checks integers for the first time and catches doubles at a rounded limit. With a high of
    // 2^62 - 1, double(high) rounds to 2^62, so a value of 2^62 passes the test above and is
    // refused here.
    if (n < low || n > high)
        fail(key, QStringLiteral("number out of range"));
    return n;
}

// Text made only of blanks becomes an empty string, not none, so the fallbacks in fromJson apply
// to absent or null keys only.
std::optional<QString> trimmedText(std::optional<QString> text)
{
    if (text)
        *text = text->trimmed();
    return text;
}

} // namespace

QString libraryPackSegment(LibraryPackKind kind)
{
    return kind == LibraryPackKind::translation ? QStringLiteral("translations") : QStringLiteral("tafsir");
}

bool LibraryPackInfo::isValidId(const QString& id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    // Compares ASCII ranges directly, so letters and digits of other scripts are refused. With no
    // dot or slash allowed, an id can neither leave its folder nor look like a ".part" or ".old"
    // name.
    for (QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

LibraryPackInfo LibraryPackInfo::fromJson(LibraryPackKind kind, const JsonValue& json)
{
    if (!json.isObject())
        throw LibraryPackFormatError(QStringLiteral("a pack entry is not an object"));
    const std::optional<QString> id = optionalText(json, u"id");
    if (!id)
        fail(u"id", QStringLiteral("missing"));
    if (!isValidId(*id))
        fail(u"id", QStringLiteral("not a pack id"));
    LibraryPackInfo info;
    info.kind = kind;
    info.id = *id;
    info.title = trimmedText(optionalText(json, u"title")).value_or(*id);
    info.author = trimmedText(optionalText(json, u"author"));
    // A "translator" stands in only when "author" is absent; toJson then writes it back as
    // "author".
    if (!info.author)
        info.author = trimmedText(optionalText(json, u"translator"));
    if (const auto year = optionalWhole(json, u"death_year", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        info.deathYear = int(*year);
    info.madhhab = optionalText(json, u"madhhab");
    info.language = optionalText(json, u"language");
    info.languageAr = optionalText(json, u"language_ar");
    info.vocalised = json[u"vocalised"].toBool().value_or(false);
    // Half the qint64 range keeps the limits exact enough for the double test: double(max) would
    // round up to 2^63, which no longer fits the cast.
    info.bytes = optionalWhole(json, u"bytes", std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2).value_or(0);
    info.ayahs = int(optionalWhole(json, u"ayahs", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0));
    info.sample = json[u"sample"].toBool().value_or(false);
    return info;
}

JsonValue LibraryPackInfo::toJson() const
{
    JsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("title"), title);
    if (author)
        o.insert(QStringLiteral("author"), *author);
    if (deathYear)
        o.insert(QStringLiteral("death_year"), *deathYear);
    if (madhhab)
        o.insert(QStringLiteral("madhhab"), *madhhab);
    if (language)
        o.insert(QStringLiteral("language"), *language);
    if (languageAr)
        o.insert(QStringLiteral("language_ar"), *languageAr);
    o.insert(QStringLiteral("vocalised"), vocalised);
    o.insert(QStringLiteral("bytes"), bytes);
    o.insert(QStringLiteral("ayahs"), ayahs);
    // Written only when true, as an absent key reads back as false.
    if (sample)
        o.insert(QStringLiteral("sample"), true);
    return JsonValue(std::move(o));
}

std::optional<QList<LibraryPackInfo>> parseLibraryPackList(LibraryPackKind kind, const QByteArray& utf8)
{
    const std::optional<JsonValue> json = JsonValue::parse(utf8);
    if (!json || !json->isArray())
        return std::nullopt;
    QList<LibraryPackInfo> packs;
    try {
        for (const JsonValue& item : *json->toArray())
            packs.append(LibraryPackInfo::fromJson(kind, item));
    } catch (const LibraryPackFormatError&) {
        // One bad entry discards those already read. An empty JSON list, by contrast, gives an
        // empty list and not none.
        return std::nullopt;
    }
    return packs;
}

QByteArray libraryPackListJson(const QList<LibraryPackInfo>& packs)
{
    JsonArray list;
    for (const LibraryPackInfo& pack : packs)
        list.append(pack.toJson());
    return JsonValue(std::move(list)).toJson();
}

} // namespace sq
