/*
 * Works out the reader's layout from plain values and keeps no state. The leaf helpers turn pages
 * into leaves and back, clamping to the book's range. effectiveContinuousScroll and spreadFits
 * answer what the window and settings allow; their kind of answers enter decide as inputs, which
 * compares them with the modes in force and picks one pager action.
 */
#include "features/quran/reader/reader_layout_rules.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran/reader/mushaf_page_fit.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <QtCore/QList>

#include <algorithm>
#include <cmath>

namespace sq {

namespace ReaderLeaves {

int clampPage(int page)
{
    return std::clamp(page, 1, kTotalPages);
}

int leafOfPage(int page)
{
    // Integer division pairs the pages: 1 and 2 give leaf 0, 602 gives (602 - 1) / 2 = 300.
    return std::clamp((clampPage(page) - 1) / 2, 0, kLastLeaf);
}

int pageOfLeaf(int leaf)
{
    return 2 * std::clamp(leaf, 0, kLastLeaf) + 1;
}

double pagerPosition(double fractionalIndex, bool spread)
{
    return spread ? 2.0 * fractionalIndex + 1.0 : fractionalIndex + 1.0;
}

QList<int> pagesOfLeaf(int leaf)
{
    const int odd = pageOfLeaf(leaf);
    QList<int> pages{odd};
    if (odd + 1 <= kTotalPages)
        pages.append(odd + 1);
    return pages;
}

bool pageOnScreen(int page, int currentPage, bool spread, bool continuous, bool reflowOn)
{
    if (reflowOn)
        return true;
    if (continuous)
        return false;
    // Both pages are reduced to their leaf, so with page 3 current page 4 is on screen too, while
    // page 5 is not.
    if (spread)
        return (page - 1) / 2 == (currentPage - 1) / 2;
    return page == currentPage;
}

int readerHeldPages(bool spread, bool continuous, bool builtAround, int warmRadius)
{
    const int onScreen = continuous ? 2 : spread ? 2 : 1;
    const int perLeaf = continuous ? 1 : onScreen;
    const int built = onScreen + (builtAround ? 2 * perLeaf : 0);
    const int warmed = builtAround ? 1 + 2 * std::max(0, warmRadius) : 1;
    // The larger need wins. A spread built around holds 2 + 4 = 6 pages, more than the 5 of a warm
    // radius of 2; a single page builds 3, so there the 5 decide.
    return std::max(built, warmed);
}

bool leafInReader(double position, int index)
{
    // Just under 1, so a pager at rest on 3 counts leaf 3 alone, while at 3.5 both 3 and 4 count.
    return std::abs(position - index) < 0.999;
}

} // namespace ReaderLeaves

namespace ReaderLayoutRules {

bool effectiveContinuousScroll(bool settingOn, bool reflowOn, bool mounted)
{
    return mounted && (settingOn || reflowOn);
}

bool spreadFits(const ReaderSpreadInputs& in)
{
    if (!AppBreakpoints::isTablet(in.window))
        return false;
    const ReaderChromeWindow window{in.window, in.safeArea, {}, in.android};
    const double margin = tabletMushafHorizontalMargin(window);
    const double gutter = tabletMushafGutterMargin(window);
    const double chrome = in.pageChromeEnabled ? readerPageChromeStripHeight(window) : 0.0;
    const double width = in.contentLaneWidth.value_or(in.window.width());
    const QMarginsF insets(in.safeArea.left() + margin, in.safeArea.top(), in.safeArea.right() + margin,
                           in.safeArea.bottom());
    return MushafPageFit::prefersSpread(QSizeF(width, in.window.height()), insets, 2.0 * chrome + 4 + 8 + 4, gutter);
}

} // namespace ReaderLayoutRules

ReaderLayoutReconcile ReaderLayoutReconcile::decide(const Inputs& in)
{
    ReaderLayoutReconcile out;
    // Without a previous window nothing counts as a width change; a change of height alone doesn't
    // either.
    const bool widthChanged = in.previousWindow && in.previousWindow->width() != in.window.width();
    out.dropOverview = in.overviewOpen && (widthChanged || !in.overviewAvailable);
    out.continuous = in.continuous;
    out.spread = in.continuous ? false : in.spreadFits;
    out.leafSpan = out.spread ? 2 : 1;
    const bool spreadChanged = out.spread != in.spreadMode;

    // The order ranks the actions: a switch of mode comes before any resize handling, and a width
    // change locks the pager even when the spread changes with it. SyncAfterFrame is left for a
    // spread change at the same width, for instance after a change of height.
    if (in.continuous != in.continuousMode)
        out.pager = Pager::Switch;
    else if (in.continuous) {
        out.pager = Pager::ContinuousSync;
        out.lockWhileSyncing = widthChanged;
    } else if (widthChanged)
        out.pager = Pager::LockViewport;
    else if (spreadChanged)
        out.pager = Pager::SyncAfterFrame;
    return out;
}

} // namespace sq
