#pragma once

// The door of the tafsir content room: a tafsir book's entries (one per ayah of the book's own
// Hafs numbering), the parser of a whole-book document in its current and its older form, and
// the display blocks that merge a run of ayahs sharing one commentary. Pure values and
// functions, safe on any thread (the library parses in its worker).

#include "core/platform/error.h"
#include "data/tafsir/library_book.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq {

class JsonValue;

// A book document that is no object, or a value of another type than the one read at a key
// (the message names the key), or a number that does not fit an int.
SQ_DECLARE_ERROR(TafsirFormatError);

// One entry: the commentary on one ayah (or on the first ayah of a shared passage).
struct TafsirAyah
{
    QString id;
    int surah = 0; // 0 when the document gives none
    int ayah = 0;  // in the book's numbering
    QString text;  // as the document gives it, surrounding white space and all

    // "tafsir-surah-S-ayah-A", the id of an entry the document names none for.
    static QString defaultId(int surah, int ayah);

    // One entry of the current form.
    static TafsirAyah fromJson(const JsonValue& json);
    // One block of the older form in surah `surah`; none for a block without an ayah number
    // of at least 1.
    static std::optional<TafsirAyah> fromLegacyBlock(const JsonValue& json, int surah);

    friend bool operator==(const TafsirAyah&, const TafsirAyah&) = default;
};

struct TafsirSurah
{
    int number = 0;
    QString title;
    QList<TafsirAyah> ayahs; // by ayah, ascending

    // One surah object of the current form: its blank entries dropped, the rest sorted.
    static TafsirSurah fromJson(const JsonValue& json);

    friend bool operator==(const TafsirSurah&, const TafsirSurah&) = default;
};

struct TafsirContent
{
    LibraryBook book;
    QList<TafsirSurah> surahs; // by number, none of them empty

    // Every entry, surah after surah.
    QList<TafsirAyah> ayahs() const;

    // The decoded top-level object of a book document: its "surahs" list when it has one,
    // else its older "chapters" form. Throws TafsirFormatError.
    static TafsirContent fromJson(const LibraryBook& book, const JsonValue& json);
};

// A run of entries of one surah that share one commentary, shown once.
struct TafsirBlock
{
    TafsirAyah first; // its text is the block's text
    int lastAyah = 0;
    QStringList ids; // of every entry merged in, in order

    bool spans() const { return first.ayah < lastAyah; }
    bool contains(int surah, int ayah) const { return surah == first.surah && ayah >= first.ayah && ayah <= lastAyah; }

    friend bool operator==(const TafsirBlock&, const TafsirBlock&) = default;
};

// The blocks of entries in reading order, in one pass: an entry joins the last block when it is
// in the same surah, has a higher ayah and the same trimmed, non-blank text as the block's
// first entry; otherwise it starts a block of its own.
QList<TafsirBlock> tafsirBlocks(const QList<TafsirAyah>& entries);

} // namespace sq
