#pragma once

// A hand-made page ink map for the card tests: rectangles of ink on a 1000 × 1500 page, each
// given its line, ayah and kind; lines 0.05 of the page apart from 0.1 down.

#include "packages/mushaf_share/ink_map.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QList>
#include <QtCore/QRectF>

#include <memory>

namespace sq::testing {

struct InkBox
{
    QRectF rect; // page units
    int line = 0;
    int ayah = 0;
    MushafInkKind kind = MushafInkKind::ayah;
};

inline constexpr double kMapWidth = 1000;
inline constexpr double kMapHeight = 1500;

inline std::shared_ptr<MushafPageInkMap> cardTestMap(const QList<InkBox>& boxes, int ayahs = 3)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 10;
    map->canvas = QSizeF(kMapWidth, kMapHeight);
    map->linePitch = 0.05;
    for (int i = 0; i < 15; ++i)
        map->lineCentres << 0.1 + 0.05 * i;
    for (int a = 1; a <= ayahs; ++a)
        map->ayahKeys << QStringLiteral("2:%1").arg(a);
    for (const InkBox& box : boxes) {
        const QRectF& r = box.rect;
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
    }
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (int i = 0; i < parts.size() && i < boxes.size(); ++i) {
        const MushafSubpath& s = parts.at(i);
        MushafInkContour c;
        c.bounds = {s.left / kMapWidth, s.top / kMapHeight, s.right / kMapWidth, s.bottom / kMapHeight};
        c.kind = boxes.at(i).kind;
        c.line = boxes.at(i).line;
        c.ayah = boxes.at(i).ayah;
        c.start = int(s.start);
        c.end = int(s.end);
        c.startX = s.startX;
        c.startY = s.startY;
        c.relative = s.relative;
        map->contours << c;
    }
    return map;
}

// A line of ink `width` page units wide, centred at `centreX`, on line `line` (its centre at
// 0.1 + 0.05 · line of the page height, 40 units high).
inline InkBox lineBox(int line, double width, int ayah = 0, double centreX = 500)
{
    const double y = (0.1 + 0.05 * line) * kMapHeight;
    return {QRectF(centreX - width / 2, y - 20, width, 40), line, ayah};
}

} // namespace sq::testing
