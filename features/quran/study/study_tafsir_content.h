#pragma once

// The tray's tafsir: which of the library's books the tray offers, and one book's passage for
// the tray's ayah (the blocks covering it, the ayahs they explain together, the part the ayah
// owns). The pure steps are separate from the load so that tests reach them without a library.

#include "features/quran/tray/tray_study_content.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace sq {

class LibraryRepository;
class QuranRepository;
class StudyContentRepository;
struct LibraryIndex;
struct TafsirAyah;
struct TafsirBlock;

// The built-in simplified tafsir: first among the books, so the one chosen when nothing usable
// is remembered; and the short tafsir, whose passage the card follows with its extras.
inline constexpr auto kSimplifiedTafsirId = "tafsir_muyassar";
inline constexpr auto kShortTafsirId = "tafsir_mukhtasar";

// The index's available tafsir books: the simplified tafsir first, the others by sort order.
QList<TrayTafsirBook> trayTafsirBooks(const LibraryIndex& index);

// The tafsir (Hafs) numbers of the request's ayah: the reader's when it gave them, else the
// edition's map.
QList<int> trayTafsirAyahNumbers(const TrayStudyRequest& request);

// The blocks of `entries` in the surah that hold one of the ayah numbers and have text.
QList<TafsirBlock> trayTafsirBlocks(const QList<TafsirAyah>& entries, int surah, const QList<int>& ayahNumbers);

// "تفسير الآيات a–b معًا" in the edition's numbering over the blocks' first and last ayahs;
// none for no blocks or when both are one ayah.
std::optional<QString> trayTafsirRange(const QList<TafsirBlock>& blocks, int surah, int ayah);

// The passage over the blocks: their texts trimmed and joined by a blank line, the range, and
// the part of the first block the ayah numbers own (`verses`: the surah's edition ayah to its
// text, for passages that quote the ayahs' openings).
TrayTafsirPassage trayTafsirPassage(const QList<TafsirBlock>& blocks, const TrayStudyRequest& request,
                                    const QHash<int, QString>& verses);

// The book's passage for the request, read from the library (per surah for a book read so);
// `quran` may be null (then no quoted openings are looked for). Fails when the index or the
// book cannot be read or the index has no such book.
QFuture<TrayTafsirPassage> loadTrayTafsirPassage(LibraryRepository& library, QuranRepository* quran,
                                                 const QString& bookId, const TrayStudyRequest& request);

// The short tafsir's extras of the ayah, one read after the other: {benefits: [{fromAyah,
// toAyah, texts}], passage: one such or none, surahAims: a text on the surah's first ayah, else
// none}.
QFuture<QVariant> loadMukhtasarExtras(StudyContentRepository& content, int surah, int ayah);

} // namespace sq
