/*
 * Turns library books into maps of plain values for the views, and such maps back into books. Both
 * directions use the same key names, so a key changed on one side has to be changed on the other.
 * Optional fields that are empty are left out of the map and come back empty. Reading is lenient:
 * only a missing id rejects a map, and unknown names fall back to a default.
 */
#include "data/library/library_book_values.h"

namespace sq {

namespace {

// Leaves the key out when there is no value, so a reader can tell an absent author from an empty
// one.
void putOptional(QVariantMap& map, const QString& key, const std::optional<QString>& value)
{
    if (value)
        map.insert(key, *value);
}

// A missing key and a null value both give nothing; an empty string that is present stays a value.
std::optional<QString> optionalText(const QVariantMap& map, const QString& key)
{
    const QVariant v = map.value(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

QVariantMap libraryBookValue(const LibraryBook& book)
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), book.id);
    map.insert(QStringLiteral("type"), libraryBookTypeName(book.type));
    map.insert(QStringLiteral("title_ar"), book.titleAr);
    map.insert(QStringLiteral("subtitle_ar"), book.subtitleAr);
    putOptional(map, QStringLiteral("author_ar"), book.authorAr);
    putOptional(map, QStringLiteral("cover_asset"), book.coverAsset);
    map.insert(QStringLiteral("status"), libraryBookStatusName(book.status));
    map.insert(QStringLiteral("source_kind"), librarySourceKindName(book.sourceKind));
    putOptional(map, QStringLiteral("asset"), book.asset);
    map.insert(QStringLiteral("sort_order"), book.sortOrder);
    putOptional(map, QStringLiteral("display_unit_ar"), book.displayUnitAr);
    return map;
}

QVariantList libraryBookValues(const QList<LibraryBook>& books)
{
    QVariantList list;
    list.reserve(books.size());
    for (const LibraryBook& book : books)
        list.append(libraryBookValue(book));
    return list;
}

std::optional<LibraryBook> libraryBookFromValue(const QVariantMap& value)
{
    LibraryBook book;
    book.id = value.value(QStringLiteral("id")).toString();
    if (book.id.isEmpty())
        return std::nullopt;
    const QString type = value.value(QStringLiteral("type")).toString();
    // An unknown or missing type becomes a placeholder. Status and source kind below work the same
    // way, ending in comingSoon and placeholder, so a new enum value needs its name added here or
    // it is lost on the way back.
    book.type = type == QStringLiteral("tafsirBook") ? LibraryBookType::tafsirBook : LibraryBookType::placeholder;
    book.titleAr = value.value(QStringLiteral("title_ar")).toString();
    book.subtitleAr = value.value(QStringLiteral("subtitle_ar")).toString();
    book.authorAr = optionalText(value, QStringLiteral("author_ar"));
    book.coverAsset = optionalText(value, QStringLiteral("cover_asset"));
    const QString status = value.value(QStringLiteral("status")).toString();
    book.status = status == QStringLiteral("available")      ? LibraryBookStatus::available
                  : status == QStringLiteral("downloadable") ? LibraryBookStatus::downloadable
                                                             : LibraryBookStatus::comingSoon;
    const QString source = value.value(QStringLiteral("source_kind")).toString();
    book.sourceKind = source == QStringLiteral("asset")      ? LibrarySourceKind::asset
                      : source == QStringLiteral("download") ? LibrarySourceKind::download
                                                             : LibrarySourceKind::placeholder;
    book.asset = optionalText(value, QStringLiteral("asset"));
    book.sortOrder = value.value(QStringLiteral("sort_order")).toInt();
    book.displayUnitAr = optionalText(value, QStringLiteral("display_unit_ar"));
    return book;
}

} // namespace sq
