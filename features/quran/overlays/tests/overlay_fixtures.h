#pragma once

#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QRectF>

#include <cmath>
#include <optional>

namespace sq::testing {

// A rectangle from its edges.
inline QRectF ltrb(double l, double t, double r, double b)
{
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// A box polygon in page fractions.
inline LibyanRegionSegment box(double l, double t, double r, double b, std::optional<QString> kind = {})
{
    return LibyanRegionSegment({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}, std::move(kind));
}

inline LibyanAyahRegion ayahOn(int page, QList<LibyanRegionSegment> segments, int surah = 2, int ayah = 255)
{
    return LibyanAyahRegion{surah, ayah, page, {LibyanPageRegion{page, std::move(segments)}}};
}

// A page of 1000 × 1000 so that fractions read as thousandths.
inline const QRectF kPage(0, 0, 1000, 1000);

inline bool fuzzyRect(const QRectF& a, const QRectF& b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) < 1e-9; };
    return near(a.left(), b.left()) && near(a.top(), b.top()) && near(a.right(), b.right())
        && near(a.bottom(), b.bottom());
}

} // namespace sq::testing
