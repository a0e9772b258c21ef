#include "tools/sample_assets/ayah_segments.h"

#include <algorithm>
#include <cmath>

namespace sq::sample_assets {
namespace {

constexpr double kTextPad = 12;    // page units of air around an ayah's ink on a line
constexpr double kMarkerPad = 2;   // around a roundel
constexpr double kPrecision = 1e6; // fractions are written with six decimals

double floorTo(double v)
{
    return std::floor(v * kPrecision) / kPrecision;
}

double ceilTo(double v)
{
    return std::ceil(v * kPrecision) / kPrecision;
}

struct AyahOnLine
{
    int line = -1;
    InkBox text;
};

// The half height of a line's band: enough to cover all of the line's ink, the same above
// and below its centre so that the band's middle is the line's centre.
double bandHalfHeight(const PageLayout& page, int line)
{
    double half = 0.5 * kLinePitch * 0.5;
    const double centre = page.lines[line].centre;
    for (const PrintedItem& item : page.items) {
        if (item.line == line && !item.ink.isEmpty())
            half = std::max({half, centre - item.ink.top, item.ink.bottom - centre});
    }
    return half;
}

} // namespace

InkBox pageFractions(const InkBox& box, const PageLayout& page)
{
    InkBox f;
    f.left = std::max(0.0, floorTo(box.left / page.width));
    f.right = std::min(1.0, ceilTo(box.right / page.width));
    f.top = std::max(0.0, floorTo(box.top / page.height));
    f.bottom = std::min(1.0, ceilTo(box.bottom / page.height));
    return f;
}

QMap<std::pair<int, int>, QList<AyahSegment>> ayahSegmentsOf(const PageLayout& page)
{
    QMap<std::pair<int, int>, QList<AyahSegment>> segments;
    QList<double> halves;
    for (int l = 0; l < page.lines.size(); ++l)
        halves.append(bandHalfHeight(page, l));
    // Text runs of each ayah, line by line in reading order; its roundels as they come.
    QList<std::pair<std::pair<int, int>, AyahOnLine>> runs;
    for (const PrintedItem& item : page.items) {
        if (!item.belongsToAyah())
            continue;
        const std::pair key{item.surah, item.ayah};
        QList<AyahSegment>& ayah = segments[key];
        if (item.kind == ItemKind::AyahFrame) {
            InkBox box = item.ink;
            box.left -= kMarkerPad;
            box.right += kMarkerPad;
            box.top -= kMarkerPad;
            box.bottom += kMarkerPad;
            ayah.append({box, true});
            continue;
        }
        if (item.kind == ItemKind::AyahNumber)
            continue; // inside the roundel's marker
        if (runs.isEmpty() || runs.last().first != key || runs.last().second.line != item.line)
            runs.append({key, {item.line, {}}});
        runs.last().second.text.unite(item.ink);
    }
    for (int r = 0; r < runs.size(); ++r) {
        const AyahOnLine& run = runs[r].second;
        const LineBox& line = page.lines[run.line];
        InkBox box = run.text;
        double left = box.left - kTextPad;
        double right = box.right + kTextPad;
        for (int o = 0; o < runs.size(); ++o) {
            const AyahOnLine& other = runs[o].second;
            if (o == r || other.line != run.line)
                continue;
            if (other.text.right <= box.left)
                left = std::max(left, (other.text.right + box.left) / 2);
            if (other.text.left >= box.right)
                right = std::min(right, (other.text.left + box.right) / 2);
        }
        box.left = std::min(left, box.left);
        box.right = std::max(right, box.right);
        box.top = line.centre - halves[run.line];
        box.bottom = line.centre + halves[run.line];
        // Text segments of a page before its roundels.
        QList<AyahSegment>& ayah = segments[runs[r].first];
        qsizetype at = ayah.size();
        while (at > 0 && ayah[at - 1].marker)
            --at;
        ayah.insert(at, {box, false});
    }
    return segments;
}

} // namespace sq::sample_assets
