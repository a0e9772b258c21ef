/*
 * Filters and orders book lists for two places, and derives from a single book its search match,
 * cover colours and identity line. Both list functions copy the books they keep and sort the
 * copies through one stable helper, so the caller's list stays as it was and equal sort orders
 * keep their places.
 */
#include "features/library/tafsir_books.h"

#include <QtCore/QHash>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QList<LibraryBook> bySortOrder(QList<LibraryBook> books)
{
    std::stable_sort(books.begin(), books.end(),
                     [](const LibraryBook& a, const LibraryBook& b) { return a.sortOrder < b.sortOrder; });
    return books;
}

} // namespace

QList<LibraryBook> tafsirScreenBooks(const QList<LibraryBook>& books)
{
    QList<LibraryBook> kept;
    for (const LibraryBook& book : books) {
        if (book.type == LibraryBookType::tafsirBook)
            kept.append(book);
    }
    return bySortOrder(std::move(kept));
}

QList<LibraryBook> tafsirSwitcherBooks(const QList<LibraryBook>& books)
{
    QList<LibraryBook> kept;
    for (const LibraryBook& book : books) {
        if (book.type == LibraryBookType::tafsirBook && book.status == LibraryBookStatus::available)
            kept.append(book);
    }
    // The sort has to come before the partition, which is stable and so keeps the sorted order of
    // the rest. With the easy tafsir at sort order 3, books at 1, 2, 3 come out as 3, 1, 2.
    kept = bySortOrder(std::move(kept));
    // The easy tafsir leads whatever its sort order.
    std::stable_partition(kept.begin(), kept.end(), [](const LibraryBook& b) { return b.id == u"tafsir_muyassar"_s; });
    return kept;
}

bool matchesTafsirBook(const LibraryBook& book, const QString& query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return true;
    const QString joined = book.titleAr + u' ' + book.subtitleAr + u' ' + book.authorAr.value_or(QString());
    // The fields are searched as one string, so a query may also run from the end of the title
    // into the start of the subtitle.
    return joined.toLower().contains(q);
}

double tafsirBookTileHeight(double textScale)
{
    // At scale 1 the text needs 71, so the floor of 82 applies and the tile is 114; at 1.5 it
    // needs 105 and the tile is 137.
    return std::max(82.0, 68.0 * textScale + 3.0) + 32.0;
}

std::pair<QString, QString> tafsirCoverColours(const QString& bookId)
{
    // The seven sample books take the seven pairs in the index's order.
    static const QHash<QString, std::pair<QString, QString>> pairs{
        {u"tafsir_muyassar"_s, {u"#0E4A55"_s, u"#052427"_s}},
        {u"tafsir_mukhtasar"_s, {u"#3E4A1C"_s, u"#1C2410"_s}},
        {u"tafsir_sample_1"_s, {u"#17255C"_s, u"#0B1233"_s}},
        {u"tafsir_sample_2"_s, {u"#5E1A22"_s, u"#2A0A0E"_s}},
        {u"tafsir_sample_3"_s, {u"#6B2E18"_s, u"#301208"_s}},
        {u"tafsir_sample_4"_s, {u"#14483F"_s, u"#08211D"_s}},
        {u"tafsir_sample_5"_s, {u"#372A78"_s, u"#130E36"_s}},
        {u"tafsir_sample_6"_s, {u"#511A33"_s, u"#22091A"_s}},
        {u"tafsir_sample_7"_s, {u"#4B3517"_s, u"#231708"_s}},
    };
    return pairs.value(bookId, {u"#254D3C"_s, u"#0D4F5C"_s});
}

QString tafsirBookIdentity(const LibraryBook& book)
{
    // Trimmed before the test, so an author of spaces alone also gives way to the subtitle.
    const QString author = book.authorAr.value_or(QString()).trimmed();
    return author.isEmpty() ? book.subtitleAr.trimmed() : author;
}

LibraryBook moreTafsirBooksMarker()
{
    LibraryBook marker;
    // Type and status are those of a book tafsirSwitcherBooks() would keep, so a caller has to
    // recognise the marker by its id before treating the choice as a book.
    marker.id = QString::fromLatin1(kMoreTafsirBooksId);
    marker.type = LibraryBookType::tafsirBook;
    marker.status = LibraryBookStatus::available;
    marker.sourceKind = LibrarySourceKind::placeholder;
    marker.sortOrder = 0;
    return marker;
}

} // namespace sq
