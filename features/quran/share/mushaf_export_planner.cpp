/*
 * Works out which pages a surah's export covers and where the first and last are cut, as fractions
 * of the page height. planSurah starts planBody, which gathers the page range, the ink extents and
 * the gold artwork's edge into MushafPlanFacts. The static plan then turns those facts into a
 * range without any loading. A fact that is absent leaves its edge of the page uncut.
 */
#include "features/quran/share/mushaf_export_planner.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "packages/mushaf_share/path_data.h"

#include <algorithm>

namespace sq {

// Only the repository's address is kept, so it has to outlive the planner and the plans under way.
MushafExportPlanner::MushafExportPlanner(const LibyanMushafGeometryRepository& geometry, MushafArtworkSource artwork)
    : m_geometry(&geometry)
    , m_artwork(std::move(artwork))
{
}

std::optional<MushafExportRange> MushafExportPlanner::plan(const MushafPlanFacts& facts, const QString& label)
{
    if (facts.firstPage < 1 || facts.lastPage < facts.firstPage)
        return std::nullopt;
    double top = 0;
    // The cut starts a gap below the ink of what comes earlier on the page, but never lower than
    // kTopMax.
    if (facts.firstPage >= kFirstCutPage && facts.earlierInkBottom)
        top = std::clamp(*facts.earlierInkBottom + kTopGap, 0.0, kTopMax);
    double bottom = 1;
    if (facts.lastPage >= kFirstCutPage && facts.inkEnd) {
        const double e = *facts.inkEnd;
        bottom = std::clamp(e + kBottomGap, kBottomMin, 1.0);
        // Gold below the ink pulls the cut up when the usual gap would run into it. Gold at or
        // above the ink's end is ignored, and kBottomMin still holds.
        if (facts.goldTop && *facts.goldTop > e && *facts.goldTop - kGoldGap < bottom)
            bottom = std::clamp(*facts.goldTop - kGoldGap, kBottomMin, 1.0);
        // A cut this close to the page's end is dropped and the page kept whole.
        if (bottom >= kWholeFrom)
            bottom = 1;
    }
    MushafExportRange range;
    range.label = label;
    // Only the outer edges are cut: for pages 50 to 52, page 50 runs from top to 1, page 51 from 0
    // to 1 and page 52 from 0 to bottom. A single page takes both cuts.
    for (int page = facts.firstPage; page <= facts.lastPage; ++page)
        range.pages.append({page, page == facts.firstPage ? top : 0.0, page == facts.lastPage ? bottom : 1.0});
    // On a single page the two cuts can meet or cross; the whole page is then used instead of a
    // sliver.
    if (range.pages.size() == 1 && range.pages.first().bottom <= range.pages.first().top + kSliver)
        range.pages.first() = {facts.firstPage, 0, 1};
    return range;
}

namespace {

// Gathers the facts one await at a time. A failing geometry query fails the plan's future, while
// failing art only loses the gold edge. The parameters are held by value, so the coroutine does
// not refer to the planner.
CoFuture<std::optional<MushafExportRange>> planBody(const LibyanMushafGeometryRepository* geometry,
                                                    MushafArtworkSource artwork, int surah, QString label)
{
    const std::optional<LibyanPageRange> pages = co_await onUiThread(geometry->pageRangeForSurah(surah));
    if (!pages)
        co_return std::nullopt;
    MushafPlanFacts facts;
    facts.firstPage = pages->first;
    facts.lastPage = pages->last;
    if (pages->first >= MushafExportPlanner::kFirstCutPage)
        facts.earlierInkBottom = co_await onUiThread(geometry->inkBottomBeforeSurahOnPage(surah, pages->first));
    if (pages->last >= MushafExportPlanner::kFirstCutPage) {
        const std::optional<LibyanInkExtent> extent = co_await onUiThread(geometry->surahInkExtentOnPage(surah, pages->last));
        if (extent) {
            facts.inkEnd = extent->bottom;
            MushafArtworkPtr art;
            if (artwork) {
                try {
                    art = co_await onUiThread(artwork(pages->last));
                } catch (...) {
                    // Art that does not load leaves the bottom to the ink alone.
                }
            }
            if (art)
                facts.goldTop = goldTopBelow(*art, extent->bottom);
        }
    }
    co_return MushafExportPlanner::plan(facts, label);
}

} // namespace

QFuture<std::optional<MushafExportRange>> MushafExportPlanner::planSurah(int surah, const QString& label) const
{
    return planBody(m_geometry, m_artwork, surah, label).future();
}

std::optional<double> goldTopBelow(const MushafSvgDocument& artwork, double below)
{
    const double height = artwork.size.height();
    if (!(height > 0))
        return std::nullopt;
    // The highest gold contour that starts strictly below the given fraction. On art 1000 high
    // with below = 0.6, tops at 550, 700 and 820 become 0.55, 0.7 and 0.82, and 0.7 wins.
    std::optional<double> best;
    for (const MushafSvgPath& path : artwork.withRole(MushafLayerRole::gold)) {
        for (const MushafSubpath& contour : splitContours(path.d)) {
            const double top = contour.top / height;
            if (top > below && (!best || top < *best))
                best = top;
        }
    }
    return best;
}

} // namespace sq
