#pragma once

// The process-wide lookups over the printed baselines table: one load of the table, the
// baselines of each page (from the table while the word repository is registered, else from
// the reflow geometry), the placements of each page for synchronous layout, and the baseline
// of a word of a page word index with the ink's fallbacks. Interface thread only.

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/printed/printed_baseline_table.h"

#include <QtCore/QFuture>
#include <QtCore/QList>

#include <functional>

namespace sq {

class PrintedBaselines
{
public:
    static constexpr int kKeepPages = 96;

    PrintedBaselines() = delete;

    // Loads the table unless it is loaded or loading. Never fails: a table that cannot be
    // read is logged ("printed baselines: no table (...)") and the process runs without one.
    static QFuture<void> warmUp();
    // Finished once the page's baselines (or the knowledge that it has none) are kept. One
    // load per page, shared by its callers and run to its end whoever waits; never fails.
    static QFuture<void> load(int page);
    static bool known(int page);
    // The page's placements, now: only from a version 2 table whose page agrees with the
    // loaded word asset. Null when there are none (kept) or nothing can be said yet (not kept).
    static PrintedPagePlacementsPtr placesNow(int page);
    static QList<int> pagesOfAyahNow(int surah, int ayah);
    // Word i's baseline, a fraction of the page height: the kept baseline, else the centre of
    // its ink line, else the centre of its box.
    static double baseOf(const MushafWordIndex& index, int i);
    static void forgetPlaces();

    // The loaded table (null before its load ends, and without one).
    static PrintedBaselineTablePtr table();
    // The kept pages, earliest inserted first.
    static QList<int> keptPages();
    static QList<int> keptPlaces();

    // Forgets everything; the next table load runs `loader` (the packaged table when empty).
    static void resetForTesting(std::function<QFuture<PrintedBaselineTablePtr>()> loader = {});
};

} // namespace sq
