/*
 * Turns the catalogue's JSON into a BookCatalogueEntry or into nothing, never into a half-filled
 * one. Wrong values leave by two ways, a direct return or an Error caught at the end, and the
 * caller sees the same empty result for both.
 */
#include "data/book_pack/book_catalogue_entry.h"

#include "core/json/json_value.h"

namespace sq {

std::optional<BookCatalogueEntry> BookCatalogueEntry::parse(QByteArrayView json, const QString& expectedId)
{
    try {
        const JsonValue root = JsonValue::parseOrThrow(json);
        const JsonObject& o = root.asObject(u"the catalogue");
        BookCatalogueEntry entry;
        entry.id = root.requireString(u"id");
        if (entry.id != expectedId)
            return std::nullopt;
        (void)root.requireDouble(u"version");
        entry.title = root.requireString(u"title");
        (void)root.requireString(u"file");
        // Checked but not kept. A key that is present with null is refused, unlike one that is
        // absent.
        if (o.contains(u"author") && !root[u"author"].isString())
            return std::nullopt;
        if (o.contains(u"page_count") && !root[u"page_count"].isNumber())
            return std::nullopt;
        if (o.contains(u"bytes")) {
            // An absent key leaves 0, but a present one must be a whole number of at least 0.
            const std::optional<qint64> bytes = root.int64At(u"bytes");
            if (!bytes || *bytes < 0)
                return std::nullopt;
            entry.bytes = *bytes;
        }
        entry.sha256 = root.requireString(u"sha256").toLower();
        if (o.contains(u"urls")) {
            for (const JsonValue& url : root.requireArray(u"urls")) {
                const std::optional<QString> text = url.toString();
                // One bad address drops the whole entry, not just itself.
                if (!text)
                    return std::nullopt;
                entry.urls.append(*text);
            }
        }
        if (o.contains(u"sample")) {
            const std::optional<bool> sample = root.boolAt(u"sample");
            if (!sample)
                return std::nullopt;
            entry.sample = *sample;
        }
        return entry;
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace sq
