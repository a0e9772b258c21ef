#pragma once

// Where an endowment book was left: the key of the item at the top of the text and how far
// that item's upper edge lies above the top, stored as one string "key|offset" under a
// preference of the book's own. Offsets are whole pixels; only a finite one of zero or more is
// ever used, whatever the stored text says.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

struct BookPosition
{
    QString key;       // empty: the book's start
    double offset = 0; // logical pixels, >= 0

    // "awqaf_book_position:" + the collection's folder as the catalogue gives it.
    static QString preferenceKey(QStringView dir);
    // Split at the last "|" (without one the whole text is the key); an offset that does not
    // parse, or is not finite, or is negative, is 0.
    static BookPosition parse(QStringView value);
    // The key, "|" and the offset rounded to a whole number, halves away from zero.
    QString value() const;

    friend bool operator==(const BookPosition&, const BookPosition&) = default;
};

} // namespace sq
