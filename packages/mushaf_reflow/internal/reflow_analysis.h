#pragma once

// The working state of one page's reflow build, kept apart from the packed result so that the
// room's tests can read each step's outcome (word lists, cuts, the nested set, line positions,
// the comb, baselines, the cutting lists). Lives and dies inside one build; not shared.

#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QList>

#include <memory>
#include <optional>
#include <vector>

namespace sq::reflow {

inline constexpr double kPitch = 353;

// A kept contour of the page art.
struct Contour
{
    MushafSubpath sub;
    MushafLayerRole role = MushafLayerRole::text;
    bool evenOdd = true;
    int path = 0; // the document path whose data it reads

    double width() const { return sub.right - sub.left; }
    double height() const { return sub.bottom - sub.top; }
    double centreX() const { return (sub.left + sub.right) / 2; }
    double centreY() const { return (sub.top + sub.bottom) / 2; }
};

struct Marker
{
    int surah = 0;
    int ayah = 0;
    double left = 0, top = 0, right = 0, bottom = 0; // page units
    // The box its roundel takes unowned text from: its ring's bounds grown by 8 %, else its own
    // grown by 30 % (set by the roundel cut).
    double reachLeft = 0, reachTop = 0, reachRight = 0, reachBottom = 0;
};

struct Comb
{
    double origin = 0;
    double pitch = kPitch;
    bool operator==(const Comb&) const = default;
};

class PageAnalysis
{
public:
    int page = 0;
    double width = 0;  // W
    double height = 0; // H
    std::shared_ptr<const MushafSvgDocument> document;
    QList<Contour> text;  // rows 0..T-1 of the contour table
    QList<Contour> other; // the other layers' kept contours
    std::vector<bool> empty; // per text row
    QList<quint16> owners;
    QList<qint32> words;
    int wordCount = 0;

    // Word contour sets (per word).
    std::vector<QList<qint32>> primary;
    std::vector<QList<qint32>> secondary;
    std::vector<QList<ReflowCut>> cuts;
    std::vector<bool> nested; // per text row: enclosed by some shared contour
    std::vector<double> wordY; // NaN without contours
    std::vector<double> wordX;
    std::vector<int> wordLine;

    // Text lines.
    QList<double> linePositions; // median y of each line's words
    Comb comb;
    QList<double> baselines;

    // Cutting.
    QList<Marker> markers;
    QList<ReflowUnitGeom> roundels; // in marker order
    QList<int> roundelMarker;       // the marker of each roundel
    QList<std::pair<double, double>> headerBands;
    QList<ReflowUnitGeom> headers;
    QList<int> wideFrames;  // text rows
    QList<int> nearLine;    // text rows
    QList<int> far;         // text rows
    QList<ReflowUnitGeom> basmalas;
    QList<ReflowUnitGeom> wordUnits; // one per word, in page order
    double tiltSlope = 0;
    double tiltIntercept = 0;
    QList<ReflowUnitGeom> units; // reading order

    // Other-layer contours taken by units, in the order taken; their rows follow the text rows.
    QList<int> taken;

    // The outline of a text or other contour, flattened on first use and kept.
    const std::vector<double>& textOutline(int row) const;
    const std::vector<double>& otherOutline(int index) const;
    bool textContains(int row, double x, double y) const;

    int textRows() const { return int(text.size()); }
    bool validLine(int line) const { return line >= 0 && line < linePositions.size(); }
    // The row a newly taken other contour gets.
    int take(int otherIndex);

private:
    const std::vector<double>& outlineOf(const Contour& contour, std::vector<std::optional<std::vector<double>>>& cache,
                                         int index) const;
    mutable std::vector<std::optional<std::vector<double>>> m_textOutlines;
    mutable std::vector<std::optional<std::vector<double>>> m_otherOutlines;
};

// Steps 1 to 6 of the build; nothing when the page cannot be reflowed. Throws as
// buildReflowPage does.
std::optional<PageAnalysis> analyseReflowPage(const ReflowPageRequest& request);

// Packs the analysis into the shared result.
ReflowPageGeomPtr packReflowPage(const PageAnalysis& analysis);

// The comb fitted to line positions (one least-squares fit, no refinement).
Comb fitComb(const QList<double>& positions);
// The refined comb: fit all, then at most twice refit the positions within 35.3 of it.
Comb refineComb(const QList<double>& positions);

// Appends the flattened outline to `out` (see flattenSubpath).
void flattenInto(std::vector<double>& out, QStringView data, qsizetype start, qsizetype end, bool relative,
                 double x, double y);

// The steps of the word analysis and the cutting, in build order (reflow_words.cpp,
// reflow_cutting.cpp).
void assignWordContours(PageAnalysis& a, const ReflowPageRequest& request);
void findTextLines(PageAnalysis& a);
void cutUnits(PageAnalysis& a);

// `_cutX`: the polygon's x strictly inside the contour, least for a first cut, greatest
// otherwise; the contour's x-centre when none.
double cutX(const ReflowCut& cut, const MushafSubpath& contour);

} // namespace sq::reflow
