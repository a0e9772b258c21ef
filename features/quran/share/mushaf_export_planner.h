#pragma once

// Cuts a surah into bands of printed pages for export: its first page starts just below the
// previous surah's last ink (so this surah's own header frame and basmala stay), its last page
// ends just below its own last ink or above the next surah's gold header frame; every page
// between is whole.

#include "packages/mushaf_share/pdf_writer.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class LibyanMushafGeometryRepository;

using MushafArtworkPtr = std::shared_ptr<const MushafSvgDocument>;
// A page's parsed art, none when it has none; a failure counts as none.
using MushafArtworkSource = std::function<QFuture<MushafArtworkPtr>(int page)>;

// What the plan is made of, read from the geometry and the last page's art.
struct MushafPlanFacts
{
    int firstPage = 0;
    int lastPage = 0;
    // The lowest ink of earlier surahs on the first page (fraction of its height), if any.
    std::optional<double> earlierInkBottom;
    // The lowest ink of the surah on its last page, if any.
    std::optional<double> inkEnd;
    // goldTopBelow(last page's art, inkEnd), if any.
    std::optional<double> goldTop;
};

class MushafExportPlanner
{
public:
    static constexpr double kTopGap = 0.01;
    static constexpr double kTopMax = 0.92;
    static constexpr double kBottomGap = 0.022;
    static constexpr double kBottomMin = 0.08;
    static constexpr double kGoldGap = 0.006;
    static constexpr double kWholeFrom = 0.985;
    static constexpr double kSliver = 0.02;
    // Pages 1 and 2 keep their decorated frames whole.
    static constexpr int kFirstCutPage = 3;

    MushafExportPlanner(const LibyanMushafGeometryRepository& geometry, MushafArtworkSource artwork);

    // The bands the facts give; none for an unknown page range.
    static std::optional<MushafExportRange> plan(const MushafPlanFacts& facts, const QString& label);

    // The surah's plan from the geometry (and the last page's art), none when the geometry
    // does not know it. Finishes on the UI thread.
    QFuture<std::optional<MushafExportRange>> planSurah(int surah, const QString& label) const;

private:
    const LibyanMushafGeometryRepository* m_geometry;
    MushafArtworkSource m_artwork;
};

// The smallest top greater than `below` among the gold layer's contours, as a fraction of the
// page height; none when no gold contour starts lower.
std::optional<double> goldTopBelow(const MushafSvgDocument& artwork, double below);

} // namespace sq
