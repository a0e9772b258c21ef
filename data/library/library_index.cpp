/*
 * Reads the library index from JSON into sorted books and a list of categories, and builds the
 * matching book record for a downloaded pack. Parsing is strict about shape: a wrong type or a
 * missing required field throws LibraryIndexError, and no partial index is returned. It is lenient
 * about words, so an unknown type, status or source kind becomes a default. Only tafsir books
 * whose id is in builtInTafsirIds() are kept.
 */
#include "data/library/library_index.h"

#include "core/json/json_value.h"
#include "data/library_packs/library_pack_info.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sq {

namespace {

[[noreturn]] void fail(QStringView key, const QString& what)
{
    throw LibraryIndexError(QStringLiteral("library index: \"%1\": %2").arg(key, what));
}

// A missing key and an explicit null are both reported as missing. An empty string passes. The
// dereference at the end relies on fail() never returning.
QString requiredText(const JsonValue& o, QStringView key)
{
    const JsonValue& v = o[key];
    if (!v.isString())
        fail(key, v.isNull() ? QStringLiteral("missing") : QStringLiteral("expected a string, got ") + JsonValue::typeName(v.type()));
    return *v.toString();
}

std::optional<QString> optionalText(const JsonValue& o, QStringView key)
{
    const JsonValue& v = o[key];
    if (v.isNull())
        return std::nullopt;
    if (!v.isString())
        fail(key, QStringLiteral("expected a string, got ") + JsonValue::typeName(v.type()));
    return v.toString();
}

// Cuts fractions toward zero, so 2.9 gives 2 and -2.9 gives -2. A missing or null number is 0,
// which sorts an entry without sort_order among the zeros.
int wholeNumber(const JsonValue& o, QStringView key)
{
    const JsonValue& v = o[key];
    if (v.isNull())
        return 0;
    if (!v.isNumber())
        fail(key, QStringLiteral("expected a number, got ") + JsonValue::typeName(v.type()));
    const double d = std::trunc(v.toDouble().value_or(0));
    // Must come before the cast: converting a double that does not fit into an int is undefined in
    // C++.
    if (!std::isfinite(d) || d < double(std::numeric_limits<int>::min()) || d > double(std::numeric_limits<int>::max()))
        fail(key, QStringLiteral("number out of range"));
    return int(d);
}

// A null pointer means the list is absent, which callers treat as empty. Otherwise the pointer
// leads into the parsed document, which must outlive its use.
const JsonArray* optionalList(const JsonValue& o, QStringView key)
{
    const JsonValue& v = o[key];
    if (v.isNull())
        return nullptr;
    if (!v.isArray())
        fail(key, QStringLiteral("expected a list, got ") + JsonValue::typeName(v.type()));
    return v.toArray();
}

const JsonValue& objectItem(const JsonValue& item, QStringView list)
{
    if (!item.isObject())
        fail(list, QStringLiteral("expected a list of objects"));
    return item;
}

LibraryBook parseBook(const JsonValue& o)
{
    LibraryBook book;
    // The slug and category_id read next, and item_count further down, are checked and dropped: a
    // book without the first two, or with a wrong type in any of them, still fails the index.
    book.id = requiredText(o, u"id");
    (void)requiredText(o, u"slug");
    (void)requiredText(o, u"category_id");
    book.type = optionalText(o, u"type") == QStringLiteral("tafsirBook") ? LibraryBookType::tafsirBook
                                                                         : LibraryBookType::placeholder;
    book.titleAr = requiredText(o, u"title_ar");
    book.subtitleAr = optionalText(o, u"subtitle_ar").value_or(QString());
    book.authorAr = optionalText(o, u"author_ar");
    book.coverAsset = optionalText(o, u"cover_asset");
    const std::optional<QString> status = optionalText(o, u"status");
    book.status = status == QStringLiteral("available")      ? LibraryBookStatus::available
                  : status == QStringLiteral("downloadable") ? LibraryBookStatus::downloadable
                                                             : LibraryBookStatus::comingSoon;
    // Only "asset" is recognised here; any other word, "download" included, becomes a placeholder.
    // Books with the download source are made by downloadedTafsirBook().
    book.sourceKind = optionalText(o, u"source_kind") == QStringLiteral("asset") ? LibrarySourceKind::asset
                                                                                 : LibrarySourceKind::placeholder;
    book.asset = optionalText(o, u"asset");
    (void)wholeNumber(o, u"item_count");
    book.sortOrder = wholeNumber(o, u"sort_order");
    book.displayUnitAr = optionalText(o, u"display_unit_ar");
    return book;
}

} // namespace

// The ids an index may offer. A tafsir book added to the index stays out of the result until its
// id is listed here.
const QStringList& builtInTafsirIds()
{
    static const QStringList ids{
        QStringLiteral("tafsir_muyassar"), QStringLiteral("tafsir_mukhtasar"), QStringLiteral("tafsir_sample_1"),
        QStringLiteral("tafsir_sample_2"), QStringLiteral("tafsir_sample_3"), QStringLiteral("tafsir_sample_4"),
        QStringLiteral("tafsir_sample_5"), QStringLiteral("tafsir_sample_6"), QStringLiteral("tafsir_sample_7"),
    };
    return ids;
}

ParsedLibraryIndex parseLibraryIndex(const QByteArray& utf8)
{
    JsonError error;
    const std::optional<JsonValue> json = JsonValue::parse(utf8, &error);
    if (!json)
        throw LibraryIndexError(QStringLiteral("library index: ") + error.toString());
    if (!json->isObject())
        throw LibraryIndexError(QStringLiteral("library index: not an object"));
    ParsedLibraryIndex index;
    if (const JsonArray* categories = optionalList(*json, u"categories")) {
        for (const JsonValue& item : *categories) {
            const JsonValue& o = objectItem(item, u"categories");
            LibraryCategory category;
            category.id = requiredText(o, u"id");
            (void)requiredText(o, u"title_ar");
            (void)optionalText(o, u"subtitle_ar");
            (void)optionalText(o, u"icon");
            category.sortOrder = wholeNumber(o, u"sort_order");
            index.categories.append(category);
        }
    }
    if (const JsonArray* books = optionalList(*json, u"books")) {
        for (const JsonValue& item : *books) {
            // Parsed before it is filtered, so a malformed book fails the whole index even if it
            // would have been left out.
            LibraryBook book = parseBook(objectItem(item, u"books"));
            if (book.type == LibraryBookType::tafsirBook && builtInTafsirIds().contains(book.id))
                index.books.append(std::move(book));
        }
    }
    // Stable, so books with equal sort_order keep the order of the file: orders 2, 0, 0 put the
    // second and third book first, in that sequence. Categories are not sorted here and keep file
    // order.
    std::stable_sort(index.books.begin(), index.books.end(),
                     [](const LibraryBook& a, const LibraryBook& b) { return a.sortOrder < b.sortOrder; });
    return index;
}

LibraryBook downloadedTafsirBook(const LibraryPackInfo& pack, const QString& folder, int sortOrder)
{
    LibraryBook book;
    // The prefix keeps pack ids apart from the built-in ones, which all begin with "tafsir_". The
    // asset of such a book is its folder. Cover and display unit are left unset.
    book.id = QStringLiteral("qp_") + pack.id;
    book.type = LibraryBookType::tafsirBook;
    book.titleAr = pack.title;
    book.subtitleAr = QStringLiteral("تفسير");
    book.authorAr = pack.author;
    book.status = LibraryBookStatus::available;
    book.sourceKind = LibrarySourceKind::download;
    book.asset = folder;
    book.sortOrder = sortOrder;
    return book;
}

// One table for the whole program, empty at first and handed out by reference for callers to fill
// and read. An id that is absent and an id stored without a number are two different states.
QHash<QString, std::optional<int>>& downloadedTafsirDeaths()
{
    static QHash<QString, std::optional<int>> deaths;
    return deaths;
}

} // namespace sq
