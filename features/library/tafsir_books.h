#pragma once

// The tafsir books as the books screen and the book switcher offer them: which books, in which
// order, the screen's search, its tile height, the generated covers' colours, and the marker
// book the switcher closes with to ask for the packs screen. Pure functions over values.

#include "data/tafsir/library_book.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// The books screen: every tafsir book, whatever its status, by sort order (ties as listed).
QList<LibraryBook> tafsirScreenBooks(const QList<LibraryBook>& books);
// The switcher: the available tafsir books, the easy tafsir first, the rest by sort order.
QList<LibraryBook> tafsirSwitcherBooks(const QList<LibraryBook>& books);

// Title, subtitle and author joined by spaces, lower-cased, holding the trimmed lower-cased
// query; nothing else folded. An empty query matches every book.
bool matchesTafsirBook(const LibraryBook& book, const QString& query);

// A tile of the books screen at a body text scale: max(82, 68 × scale + 3) + 32.
double tafsirBookTileHeight(double textScale);

// The generated cover's gradient (first, second as "#rrggbb"): the packaged books' own pairs,
// the default one for any other book.
std::pair<QString, QString> tafsirCoverColours(const QString& bookId);

// The author line's fallback on a tile: the author trimmed, else the subtitle trimmed.
QString tafsirBookIdentity(const LibraryBook& book);

// The switcher's "more books" row closes the sheet with this book; it is never shown.
inline constexpr auto kMoreTafsirBooksId = "__more_books__";
LibraryBook moreTafsirBooksMarker();

} // namespace sq
