#pragma once

// The full-page placement table: for every page with frame art, how its text body sits in
// the frame canvas (a body-to-canvas matrix), the corners of its text block, its side of a
// spread and its printed medallions. Immutable once parsed; shared for the rest of the run.
//
// Spaces: body space is the page art's own (a table placement's body is 3904 by 5504 units,
// the opening pages' 4800 by 7020); canvas space is the frame art's (5220 by 7291 unless the
// table says otherwise).

#include "features/quran/view/widgets/mushaf/sdq_mat3.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class JsonValue;

// One printed mark in the margin (a thumn, quarter, hizb or sajda), in canvas space.
struct SdqMedallion
{
    // Grown by 90 units on every side, the area that answers taps.
    QRectF bounds;
    // Its centre ranks competing hits; the bounds when the table gives none.
    QRectF dot;
    bool sajda = false;
    std::optional<int> thumn;
    std::optional<int> hizb;
    std::optional<int> indexInHizb;
    std::optional<QString> label;
    std::optional<int> surah;
    std::optional<int> ayah;

    static constexpr double kHitMargin = 90;

    // None for a medallion without a valid "b". Throws JsonFormatError for a value of the
    // wrong type ("t", "h", "i" not numbers, "p", "l" not texts, a non-number in an array).
    static std::optional<SdqMedallion> fromJson(const JsonValue& object);
    bool operator==(const SdqMedallion& other) const = default;
};

struct SdqPagePlacement
{
    SdqMat3 matrix; // body space to canvas space
    QList<QPointF> corners; // the text block's, in canvas space
    bool odd = true; // the right-hand page of a spread, bound on its left
    QSizeF bodySize{3904, 5504};
    QList<SdqMedallion> medallions;
    // Every table placement; not the opening pages' (their own art carries their decoration).
    bool framed = true;

    static constexpr double kBodyWidth = 3904;
    static constexpr double kBodyHeight = 5504;

    // The fixed placement of page 1 or 2: the 4800 by 7020 opening art scaled to the canvas
    // height and centred across it.
    static SdqPagePlacement opening(int page);
    // None when "m" is not 9 numbers or "c" not 8. Throws JsonFormatError on a type error.
    static std::optional<SdqPagePlacement> fromJson(const JsonValue& object);

    // The medallion under a canvas point: within 90 units of its bounds (left and top
    // inclusive), the nearest dot centre winning, the earlier one on a tie.
    std::optional<SdqMedallion> medallionAt(QPointF point) const;

    bool operator==(const SdqPagePlacement& other) const = default;
};

// The table's vertical extent of text, canvas units.
struct SdqTextSpan
{
    double top = 0;
    double bottom = 0;
    bool operator==(const SdqTextSpan& other) const = default;
};

class SdqFullPageData
{
public:
    // The empty table: no placements, the default canvas.
    SdqFullPageData();

    // Builds the table from the decoded root object. Throws JsonFormatError when the root is
    // not an object or a value has the wrong type; items of the wrong shape are left out.
    static SdqFullPageData parse(const JsonValue& root);
    static SdqFullPageData empty() { return SdqFullPageData(); }

    const QMap<int, SdqPagePlacement>& placements() const { return m_placements; }
    QSizeF canvas() const { return m_canvas; }

    // Pages 1 and 2: none for a table without placements, else their opening placement.
    std::optional<SdqPagePlacement> placementOf(int page) const;
    // The table holds the page (never pages 1 and 2).
    bool hasFrame(int page) const { return page >= 3 && m_placements.contains(page); }
    // The smallest and largest corner y of all placements; (0, canvas height) without corners.
    SdqTextSpan textSpan() const { return m_textSpan; }
    // From the spine edge to the farthest text edge, on the odd or the even side.
    double textReach(bool odd) const { return odd ? m_reachOdd : m_reachEven; }

private:
    void measure();

    QMap<int, SdqPagePlacement> m_placements;
    QSizeF m_canvas;
    SdqTextSpan m_textSpan;
    double m_reachOdd = 0;
    double m_reachEven = 0;
};

using SdqFullPageDataPtr = std::shared_ptr<const SdqFullPageData>;

} // namespace sq
