#pragma once

// What one ayah card shows: the passage's ink on its start page (the page's ink map, the
// passage's ayahs in it, its end markers and the page's art for their roundels), or the
// passage's text to typeset where the ink cannot serve; the caption, the app's mark and the
// surah header cut from the page art. Built by the export service only.

#include "packages/mushaf_share/ink_map.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QRgb>

#include <memory>
#include <optional>

namespace sq {

// A surah's header band cut from its start page's art, its paths in page units.
struct MushafCardHeader
{
    struct Path
    {
        std::optional<QRgb> literal;
        QPainterPath path;
        MushafLayerRole role = MushafLayerRole::gold;
    };

    QRectF box;     // normalised to the page
    QSizeF pageSize; // page units
    QList<Path> paths;

    // The box's width over its height, in page units; 0 for an empty box.
    double aspect() const;

    // Every contour of the art's paths but the paper's that overlaps the box (normalised;
    // touching its border counts), kept in page units with its path's fill rule, role and
    // literal colour. A malformed path is left out.
    static MushafCardHeader fromArtwork(const MushafSvgDocument& artwork, QRectF box);
};

struct MushafCardSubject
{
    MushafInkMapPtr inkMap;          // of the passage's first ayah's start page
    QList<int> ayahIndices;          // in the map's ayah keys, in ayah order; empty when typeset
    QString caption;
    QList<QRectF> markerBoxes;       // normalised; empty when typeset
    std::shared_ptr<const MushafSvgDocument> artwork; // that page's art, for the roundels
    QImage appIcon;
    QString appName;
    std::optional<MushafCardHeader> header;
    std::optional<QString> text;     // the typeset passage; none for an ink card

    // The first of ayahIndices, -1 without any.
    int ayahIndex() const { return ayahIndices.isEmpty() ? -1 : ayahIndices.first(); }
    // Typeset when there is no ink to cut, else only when a text that is not blank is given.
    bool isSet() const;
};

using MushafCardSubjectPtr = std::shared_ptr<const MushafCardSubject>;

inline constexpr auto kMushafCardAppName = "مصحف الصدفية";

} // namespace sq
