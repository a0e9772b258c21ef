#pragma once

#include "tools/sample_assets/page_layout.h"

#include <QtCore/QList>

namespace sq::sample_assets {

// The 100 pages of the printed edition on which a surah begins, ascending: the ruler of the
// page ticker, the index and the surah cards use the same pages.
const QList<int>& editionSurahStartPages();

// The page of the edition on which each surah begins, surah n at index n - 1. Surahs that
// share a start page follow each other on it; every page of the list above is used.
const QList<int>& editionSurahPages();

// The page on which the typeset sample begins each surah (the page of its header band; the
// opening surahs have theirs on pages 1 and 2), surah n at index n - 1; 0 when none.
QList<int> typesetSurahPages(const MushafLayout& layout);

// The lines a surah's text can take: `fewest` at the smallest text size allowed, `natural` at
// the base size, `most` at the largest size with the lines loosened.
struct SurahLines
{
    int surah = 0;
    int page = 0;        // the edition page of its header (the first stretch: 3)
    int headerSlots = 0; // header band and basmala
    int fewest = 0;
    int natural = 0;
    int most = 0;
};

// The number of lines of each surah's text, in slots of pages 3..`pageCount`: every header on
// its surah's page with room below it for the basmala and a line, the pages between full but
// for at most `mostBlankLines` at the foot of a page where a surah ends before the next
// surah's page, the last surah ending on the last page. Of all such plans the one whose
// surahs stay nearest their natural length (the sum of squared relative changes, and a small
// price a blank line). Throws std::runtime_error naming the first surah that cannot start
// on its page.
QList<int> planSurahLines(const QList<SurahLines>& surahs, int slotsPerPage, int pageCount, int mostBlankLines);

// Throws std::runtime_error naming the first surah that the layout starts on another page
// than the edition does.
void checkSurahStartPages(const MushafLayout& layout);

} // namespace sq::sample_assets
