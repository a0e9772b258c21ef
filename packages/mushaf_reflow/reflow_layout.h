#pragma once

// A surah's reading sequence of units cut from its pages, and its layout into rows of a given
// width: words and roundels packed right to left into text rows, each fitted against the one
// before it by their ink profiles; headers and basmala in rows of their own; the rows stacked
// down the scroll by the skylines of their ink. Pure functions of their input, in page units.

#include "packages/mushaf_reflow/reflow_page.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

namespace sq {

struct ReflowItem
{
    ReflowPageGeomPtr page;
    int unit = 0; // index into page->units
    // The unit stays on the row of the item before it (a roundel, or a word sharing a
    // contour with the word before).
    bool joined = false;
    // The item before it is on the same page and printed line.
    bool sameLine = false;
    // The unit opens a part of a long surah.
    bool partStart = false;

    const ReflowUnitGeom& geom() const { return page->units[unit]; }
    int pageNumber() const { return page ? page->page : 0; }
};

struct ReflowPlaced
{
    ReflowItem item;
    double x = 0;     // the unit's left edge from the row's left edge
    double y = 0;     // 0 in text rows; in header and basmala rows the unit's top in the slice
    double scale = 1; // applied to the unit's size and drawing
};

enum class ReflowRowKind { text, header, basmala };

// "ReflowRowKind.text" and so on.
QString reflowRowKindText(ReflowRowKind kind);

// One placed unit's box in its row's slice coordinates.
struct ReflowBox
{
    int index = 0; // into the row's placed units
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct ReflowRow
{
    ReflowRowKind kind = ReflowRowKind::text;
    QList<ReflowPlaced> placed; // reading order, right to left
    double height = 0;   // the row's slice of the scroll
    double baseline = 0; // text rows: the writing line from the slice's top
    double top = 0;      // the ink's top and bottom from the slice's top
    double bottom = 0;

    // The box of each placed unit, in order; what hit tests, highlights and painting place by.
    QList<ReflowBox> boxes() const;
    ReflowBox boxOf(int index) const;
};

struct ReflowLayoutParams
{
    double width = 0;     // the row width
    double gap = 0;       // between fitted units
    double pitch = 0;     // least distance between neighbouring text baselines
    double clearance = 0; // least distance between neighbouring text rows' ink
    double blockGap = 0;  // around headers and basmala, and before a part

    // The reader's parameters at a reflow zoom: rows 3639.43 ÷ zoom units wide.
    static ReflowLayoutParams forZoom(double zoom);
};

// The reading sequence of surah `surah` over its pages (in page order): units of other
// surahs dropped, headers and basmala taking the surah of the next word, with the joins, the
// printed-line neighbours and one part start on each part page.
QList<ReflowItem> reflowSequence(int surah, const QList<ReflowPageGeomPtr>& pages, const QSet<int>& partPages);

// The rows of a sequence, fully stacked.
QList<ReflowRow> layoutReflow(const QList<ReflowItem>& items, const ReflowLayoutParams& params);

} // namespace sq
