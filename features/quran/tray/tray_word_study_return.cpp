/*
 * Computes the jump to the word study card and the page its back returns to; the caller keeps the
 * remembered page between the two calls.
 */
#include "features/quran/tray/tray_word_study_return.h"

namespace sq {

TrayWordStudyOpening trayOpenWordStudy(int currentPage, bool compact, const QList<TrayTool>& cardTools)
{
    TrayWordStudyOpening opening;
    const qsizetype index = cardTools.indexOf(TrayTool::WordStudy);
    if (compact && index < 0) {
        opening.remember = currentPage;
        opening.asTool = true;
        return opening;
    }
    if (index < 0)
        return opening;
    const int page = int(index) + 1;
    // Opened from its own card at page 5, it remembers 0, so back leads to the first card instead
    // of staying put.
    opening.remember = currentPage == page ? 0 : currentPage;
    opening.jumpTo = page;
    return opening;
}

int trayWordStudyBackPage(int remembered, const QList<TrayTool>& cardTools, int pageCount)
{
    const qsizetype index = cardTools.indexOf(TrayTool::WordStudy);
    if (index >= 0 && remembered == int(index) + 1)
        return 0;
    if (remembered < 0 || remembered >= pageCount)
        return 0;
    return remembered;
}

} // namespace sq
