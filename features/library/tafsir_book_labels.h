#pragma once

// The line under a tafsir book's title wherever a book is shown (the book bar, the switcher):
// its author and the author's death year (Hijri).

#include "data/tafsir/library_book.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

// The death years of the packaged books named after their authors, by book id. The sample
// books are named by neutral ids and have none.
QList<int> builtInTafsirDeathYears(const QString& bookId);

// "ت ١٤٢٠ هـ" (two years: "ت ٦٧١ و٧٧٤ هـ"), digits as the numerals setting says; none without
// a year (the packaged table, else the downloaded pack's author's).
std::optional<QString> tafsirDeathLabel(const LibraryBook& book);
// The author and the death label that apply, joined by " · "; empty when neither does.
QString tafsirAuthorLine(const LibraryBook& book);

} // namespace sq
