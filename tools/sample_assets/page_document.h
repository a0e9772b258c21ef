#pragma once

#include "tools/sample_assets/page_layout.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace sq::sample_assets {

// Where an item of a page lands in its SVG document.
struct ItemPlacement
{
    int path = -1;         // index among all path elements, in document order
    int firstContour = -1; // range among the contours of the text-layer paths (text, mark and
    int endContour = -1;   // sajda), in document order; -1 for items of other layers
};

// The document order of a page: the paper path first, then one group per layer (gold, green,
// ornament, then text with its mark and sajda paths), one path element per item.
struct PageDocumentOrder
{
    QList<int> items;                // item indexes in document order
    QList<ItemPlacement> placements; // by item index
    int textContours = 0;
    quint32 inkFingerprint = 0; // of the text-layer contours, as the word layer computes it
};

// The fill expression that names a layer.
QByteArray fillOf(Layer layer);

PageDocumentOrder documentOrder(const MushafLayout& layout, const PageLayout& page);

// The page's SVG document, UTF-8.
QByteArray pageSvg(const MushafLayout& layout, const PageLayout& page);
// The same, gzip-compressed as the page art asset holds it.
QByteArray pageSvgz(const MushafLayout& layout, const PageLayout& page);

// 32-bit FNV-1a over the contour count and the rounded start points, each fed as four bytes,
// least significant first.
quint32 inkFingerprint(const QList<IntPoint>& starts);

} // namespace sq::sample_assets
