#pragma once

// What the tafsir reader reads a book into: its entries (one page per ayah, or per run of
// ayahs that share one text), the labels an entry shows in the edition's numbering, the entry
// to start at, the Quran text of an entry, the text that copy and share use, and the part of a
// shared passage the requested ayah owns. Pure functions over values, but readTafsirBook.

#include "data/tafsir/tafsir_content.h"
#include "data/tafsir/tafsir_passage.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LibraryRepository;
class QuranRepository;

// One page of the reader: a block of one surah (tafsir numbering). Its identity everywhere
// (bookmarks, last-read progress, study places) is the id of its first ayah entry.
struct TafsirEntry
{
    int surah = 0;
    QString surahTitle;
    TafsirAyah first;
    int lastAyah = 0;
    QStringList ids; // every ayah entry merged in, the first included

    const QString& id() const { return first.id; }
    // The edition's numbers of its first and last ayah (the tafsir numbers when unmapped).
    int displayAyahNumber() const;
    int displayLastAyahNumber() const;
    bool spans() const { return displayAyahNumber() < displayLastAyahNumber(); }
    // "الآيات ٥–٨" or "الآية ٥", digits as the numerals setting says.
    QString ayahLabel() const;
    // The surah title, " · " and the ayah label.
    QString positionLabel() const;
    bool covers(int surah, int ayah) const { return surah == this->surah && ayah >= first.ayah && ayah <= lastAyah; }

    friend bool operator==(const TafsirEntry&, const TafsirEntry&) = default;
};

// The ayah asked for when the reader was opened at one: its surah and its tafsir numbers.
struct TafsirFocus
{
    int surah = 0;
    QList<int> ayahs;

    // From an edition ayah; none when it maps to no tafsir ayah.
    static std::optional<TafsirFocus> fromEditionAyah(int surah, int ayah);
    // The focus ayahs that lie in the entry (none when the entry is of another surah).
    QList<int> ayahsIn(const TafsirEntry& entry) const;
};

struct TafsirReaderData
{
    TafsirContent content;
    QList<TafsirEntry> entries;
    int initialIndex = 0;

    // The index of the surah's first entry; 0 when it has none.
    int indexForSurah(int surah) const;
    // The number of entries of the surah.
    int entryCountOf(int surah) const;
};
using TafsirReaderDataPtr = std::shared_ptr<const TafsirReaderData>;

// The entries of a book, surah after surah, block after block.
QList<TafsirEntry> tafsirEntries(const TafsirContent& content);
// The content with each blank surah title filled from `names` (surah number to its Arabic
// name), else "سورة " and the number in Western digits.
TafsirContent withSurahNames(const TafsirContent& content, const QHash<int, QString>& names);
bool hasBlankSurahTitle(const TafsirContent& content);

// The entry to start at: the first one covering the requested ayah (edition numbering), else
// the one holding the last-read id (first or merged), else 0.
int initialTafsirIndex(const QList<TafsirEntry>& entries, const std::optional<TafsirFocus>& requested,
                       const std::optional<QString>& lastReadId);
// The entry for a position (tafsir numbering) in another book: the one covering it, else the
// entry before it in its surah, else the first entry after it, else the last (0 when none).
int nearestEntryIndex(const QList<TafsirEntry>& entries, int surah, int ayah);

// One line of a text for a list: white space runs made one space, trimmed, past 150 UTF-16
// units cut there with "..." (one unit less rather than split a surrogate pair).
QString compactTafsirSnippet(const QString& text);
// At most `units` UTF-16 units of the text from its start, one less when the cut would fall
// inside a surrogate pair.
QString tafsirTextHead(const QString& text, qsizetype units);

// The Quran text of an entry from its surah's verses (edition ayah to text): each tafsir
// ayah's edition ayahs joined by a space (absent when they have none), and every edition ayah
// once, in order, joined by line breaks.
struct TafsirQuranText
{
    QHash<int, QString> byHafs;
    QString text;
};
TafsirQuranText tafsirQuranText(const TafsirEntry& entry, const QHash<int, QString>& verses);
// The edition ayahs printed for the entry, sorted, each once.
QList<int> tafsirPrintedAyahs(const TafsirEntry& entry);

// What copy and share put out: the position, the book, the Quran text, the tafsir.
QString tafsirShareText(const TafsirEntry& entry, const QString& bookTitle, const QString& quranText);

// The part of the entry's trimmed text the focus ayahs own: from the first one's part to the
// later end of the first and last ones' parts. None for a single-ayah entry or no focus.
std::optional<TafsirSpan> tafsirPageFocus(const TafsirEntry& entry, const QList<int>& focusAyahs,
                                          const QHash<int, QString>& byHafs);
// Whether a focus is drawn over the text: a valid range that leaves some non-blank text out.
bool tafsirFocusDrawn(const QString& text, qsizetype start, qsizetype end);

// A book read whole into entries, with blank titles filled from the Quran database; the
// chooser picks the initial entry (it is not asked when there are none). Fails when the book
// cannot be read.
using TafsirIndexChooser = std::function<QFuture<int>(const QList<TafsirEntry>& entries)>;
QFuture<TafsirReaderDataPtr> readTafsirBook(LibraryRepository& library, QuranRepository* quran, const LibraryBook& book,
                                            TafsirIndexChooser chooser);

// A book found by id in the library's index and read whole.
struct TafsirBookLoad
{
    LibraryBook book;
    TafsirReaderDataPtr data;
};
// Fails when the index cannot be read, has no book of that id, or the book cannot be read.
QFuture<TafsirBookLoad> loadTafsirBook(LibraryRepository& library, QuranRepository* quran, const QString& bookId,
                                       TafsirIndexChooser chooser);
// How the reader's screens load a book: loadTafsirBook over the registered library and
// Quran text; tests hand in their own.
using TafsirBookLoader = std::function<QFuture<TafsirBookLoad>(const QString& bookId, TafsirIndexChooser chooser)>;
TafsirBookLoader registeredTafsirBookLoader();

} // namespace sq
