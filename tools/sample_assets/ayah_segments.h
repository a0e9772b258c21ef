#pragma once

#include "tools/sample_assets/page_layout.h"

#include <QtCore/QList>
#include <QtCore/QMap>

#include <utility>

namespace sq::sample_assets {

// One box of an ayah on a page: the band of a line its text takes, or its roundel.
struct AyahSegment
{
    InkBox box; // page units
    bool marker = false;
};

// The segments of every ayah on a page, keyed by (surah, ayah): its text runs line by line in
// reading order, then its roundels. Each text run covers the line's band (all of the line's
// ink, the same above and below its centre) and is padded sideways, never past the middle of
// the gap to the next run on its line.
QMap<std::pair<int, int>, QList<AyahSegment>> ayahSegmentsOf(const PageLayout& page);

// A box in page units as page fractions with six decimals, rounded outward and kept on the
// page; the region asset holds these.
InkBox pageFractions(const InkBox& box, const PageLayout& page);

} // namespace sq::sample_assets
