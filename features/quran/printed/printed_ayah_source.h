#pragma once

// Which printed words make up an ayah and where each sits, for every view that draws an ayah
// with the page's own word images. Process-wide caches on the interface thread over the ayah
// geometry, the ink maps, the word repository and the printed baselines: one load per ayah
// and per page shared by every caller, the ink of pages a view waits for made urgent, a
// look-ahead queue paced by the ink pool, and everything forgotten when the word data changes.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QSizeF>

#include <memory>
#include <optional>
#include <utility>

namespace sq {

// One word of an ayah: its page word index and its position in that index's words.
struct PrintedAyahWord
{
    MushafWordIndexPtr index;
    int word = 0;
};

// Page by page, ascending, each page's words in word order. Shared; null stands for an ayah
// without printed words.
using PrintedAyahWords = QList<PrintedAyahWord>;
using PrintedAyahWordsPtr = std::shared_ptr<const PrintedAyahWords>;

// One word of a flowing printed layout; width and gap are fractions of the page width, base
// of the page height.
struct PrintedWordSlot
{
    int page = 0;
    int index = 0; // position in the page's words
    int word = 0;  // 1-based number in its ayah
    double width = 0;
    double base = 0;
    std::optional<double> gapBefore; // none when the previous word is on another line or unknown
    QSizeF canvas;                   // page-art units
};

using PrintedWordSlots = QList<PrintedWordSlot>;

class PrintedAyahSource
{
public:
    static constexpr int kKeepPages = 48;
    static constexpr int kKeepAyahs = 600;
    static constexpr int kKeepSlots = 600;
    // How far a slot's width may stray from its ink box: one and a half steps of the table.
    static constexpr double kFitTolerance = 1.5 / 8191;

    PrintedAyahSource() = delete;

    // The ayah's words. Fails only when one of its pages fails to load; null when the ayah has
    // no printed words or a service is missing (then nothing is kept).
    static QFuture<PrintedAyahWordsPtr> load(int surah, int ayah, bool urgent = true);
    // The kept words; null when unknown or without printed words.
    static PrintedAyahWordsPtr peek(int surah, int ayah);
    // Whether the ayah has an answer (words or none).
    static bool known(int surah, int ayah);
    // Replaces the look-ahead queue with the pairs neither kept nor loading, in order.
    static void prefetch(const QList<std::pair<int, int>>& ayahs);
    // Geometry, word asset, baselines table and ink workers, in turn; never fails.
    static QFuture<void> warmUp();
    // Builds the ayah's words now from pages already read; whether they are (now) kept.
    static bool resolveNow(int surah, int ayah);
    // Kept slots, else slots from the baselines table, else from the kept words.
    static std::optional<PrintedWordSlots> slotsNow(int surah, int ayah);
    // Slots from the kept words, replacing the kept slots.
    static std::optional<PrintedWordSlots> slotsFromInk(int surah, int ayah);
    static bool slotsFit(const PrintedWordSlots& slotList, const PrintedAyahWords& entries);

    // For tests: what is kept, least recent (pages) or earliest (ayahs) first.
    static QList<int> keptPages();
    static bool pageRead(int page);
    static QList<int> promotedPages();
    static int aheadInFlight();
    static QList<std::pair<int, int>> aheadQueue();
    static void resetForTesting();
};

} // namespace sq
