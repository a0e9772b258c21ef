#pragma once

// The library index: the built-in tafsir books of the packaged index asset, then one book per
// installed tafsir pack.

#include "core/platform/error.h"
#include "data/tafsir/library_book.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// An index asset that cannot be read: a required key missing or of another type, a list that
// is no list.
SQ_DECLARE_ERROR(LibraryIndexError);
// A book that cannot be read as asked ("Tafsir book <id> has no asset path.").
SQ_DECLARE_ERROR(LibraryStateError);

struct LibraryCategory
{
    QString id;
    int sortOrder = 0;
};

struct LibraryIndex
{
    QList<LibraryBook> books; // in display order

    friend bool operator==(const LibraryIndex&, const LibraryIndex&) = default;
};

// The ids of the nine built-in books the index may list.
const QStringList& builtInTafsirIds();

// The categories and the built-in books of an index asset: only the nine built-in ids of type
// tafsirBook, by sort order (ties in file order). Throws LibraryIndexError.
struct ParsedLibraryIndex
{
    QList<LibraryCategory> categories;
    QList<LibraryBook> books;
};
ParsedLibraryIndex parseLibraryIndex(const QByteArray& utf8);

// The book of an installed tafsir pack: "qp_" + its id, subtitle "تفسير", read from its folder.
struct LibraryPackInfo;
LibraryBook downloadedTafsirBook(const LibraryPackInfo& pack, const QString& folder, int sortOrder);

// A downloaded book's id to its author's Hijri death year (none when the pack gives none).
// Filled while the index is built, never cleared. UI thread.
QHash<QString, std::optional<int>>& downloadedTafsirDeaths();

} // namespace sq
