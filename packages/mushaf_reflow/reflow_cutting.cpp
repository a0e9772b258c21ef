// Cutting the page into units: one word unit per printed word, with its bounds grown by its
// contours and by its part of each shared contour.

#include "packages/mushaf_reflow/internal/reflow_analysis.h"

#include <algorithm>

namespace sq::reflow {
namespace {

void add(ReflowUnitGeom& unit, double l, double t, double r, double b)
{
    if (l < unit.left)
        unit.left = l;
    if (t < unit.top)
        unit.top = t;
    if (r > unit.right)
        unit.right = r;
    if (b > unit.bottom)
        unit.bottom = b;
}

// `_extend`: the unit's bounds from its rows and its parts of shared contours.
void extend(const PageAnalysis& a, ReflowUnitGeom& unit)
{
    const int textRows = a.textRows();
    for (int row : unit.contours) {
        const MushafSubpath& s = row < textRows ? a.text[row].sub : a.other[a.taken[row - textRows]].sub;
        add(unit, s.left, s.top, s.right, s.bottom);
    }
    for (const ReflowCut& cut : unit.cuts) {
        const MushafSubpath& s = a.text[cut.contour].sub;
        const double x = cutX(cut, s);
        if (cut.first)
            add(unit, x, s.top, s.right, s.bottom);
        else
            add(unit, s.left, s.top, x, s.bottom);
    }
}

} // namespace

void cutUnits(PageAnalysis& a)
{
    for (int w = 0; w < a.wordCount; ++w) {
        ReflowUnitGeom unit;
        unit.kind = ReflowUnitKind::word;
        unit.contours = a.primary[w] + a.secondary[w];
        unit.line = a.wordLine[size_t(w)];
        unit.wordIndex = w;
        unit.surah = a.words[3 * w];
        unit.ayah = a.words[3 * w + 1];
        unit.word = a.words[3 * w + 2];
        unit.cuts = a.cuts[w];
        extend(a, unit);
        if (a.validLine(unit.line))
            unit.baseline = a.baselines[unit.line];
        a.wordUnits.append(unit);
    }
    for (const ReflowUnitGeom& unit : std::as_const(a.wordUnits))
        if (unit.hasInk())
            a.units.append(unit);
}

} // namespace sq::reflow
