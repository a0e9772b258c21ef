#pragma once

// The printed book's text: its printed lines page by page (never shown as typeset text; the
// search, the contents and the printed lines' labels read it), the whole-book search and the
// contents read from the book's own contents pages.

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq {

// Page number to its lines, top to bottom.
using BookText = QMap<int, QStringList>;

// One JSON object of page number (decimal text) to a list of lines; keys that are not whole
// numbers are ignored. Throws JsonFormatError (also for a line that is not text).
BookText parseBookText(QByteArrayView json);

struct BookTextHit
{
    int page = 0;
    QString text; // the whole line
    int line = 0; // its index on the page
};

// The lines that hold the query (Arabic marks, tatweel, letter variants, alifs and hamzas
// ignored), in page and line order, one hit a line, at most `limit`. A query shorter than two
// characters once trimmed finds nothing.
QList<BookTextHit> searchBookText(const BookText& text, const QString& query, int limit = 300);

namespace book_pack {

// One entry of the book's printed contents (the endowment books have an unrelated namesake).
struct BookContentsEntry
{
    QString title;
    int folio = 0;  // the printed page number it points to
    int page = 0;   // the page of the contents it is printed on
    int line = 0;   // its line there
    bool indented = false;

    bool operator==(const BookContentsEntry&) const = default;
};

// The pages of this book that print its contents.
inline constexpr int kContentsPages[] = {90, 91, 92};

// The entries of the contents pages, in reading order: a line ending in ASCII digits (after
// blanks, dots or ellipses) is an entry; under a roots heading ("الأصل…", "أصول…") entries are
// indented until "خاتمة…".
QList<BookContentsEntry> bookContentsFromText(const BookText& text);

} // namespace book_pack

} // namespace sq
