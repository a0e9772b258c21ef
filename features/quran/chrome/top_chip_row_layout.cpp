/*
 * Computes where the three chip groups stand and how far each is shrunk. The centre is placed
 * first because its shown width, not its natural one, decides what is left for the sides; both
 * sides then share one slot size. place() wraps the calculation for QML, with plain maps in place
 * of the structs.
 */
#include "features/quran/chrome/top_chip_row_layout.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The factor that fits `natural` (at least 1 × 1) into `box`, never above 1.
double fitScale(QSizeF natural, QSizeF box)
{
    // The floor of 1 keeps the divisions below from dividing by zero. A 200 × 40 group in a 100 ×
    // 40 box gets min(0.5, 1) = 0.5.
    const double w = std::max(1.0, natural.width());
    const double h = std::max(1.0, natural.height());
    return std::clamp(std::min(box.width() / w, box.height() / h), 0.0, 1.0);
}

QSizeF atLeastOne(QSizeF size)
{
    return {std::max(1.0, size.width()), std::max(1.0, size.height())};
}

QVariantMap toMap(const TopChipPlacement& p)
{
    return {{u"x"_s, p.rect.x()},
            {u"y"_s, p.rect.y()},
            {u"width"_s, p.rect.width()},
            {u"height"_s, p.rect.height()},
            {u"scale"_s, p.scale}};
}

} // namespace

QString toString(TopChip slot)
{
    switch (slot) {
    case TopChip::start:
        return u"_TopChip.start"_s;
    case TopChip::end:
        return u"_TopChip.end"_s;
    case TopChip::centre:
        return u"_TopChip.centre"_s;
    }
    return {};
}

TopChipRowPlacement layoutTopChipRow(QSizeF row, QSizeF start, QSizeF end, std::optional<QSizeF> centre)
{
    const double width = std::max(0.0, row.width());
    const double height = std::max(0.0, row.height());
    TopChipRowPlacement out;
    double cw = 0;
    if (centre && centre->width() > 0) {
        const QSizeF natural = atLeastOne(*centre);
        // In a 400 × 40 row a 300 × 40 centre gets the scale 200 / 300, is shown 200 wide and
        // starts at x = 100; each side is then (400 − 200) / 2 − 8 = 92 wide.
        const double scale = fitScale(natural, {width / 2, height});
        const QSizeF shown = natural * scale;
        out.centre = TopChipPlacement{QRectF(QPointF((width - shown.width()) / 2, 0), shown), scale};
        cw = shown.width();
    }
    // cw is also 0 when the row has no height, since the centre's scale is then 0; the sides are
    // sized as if there were no centre. A narrow row can make the difference negative, hence the
    // floor at 0.
    out.sideWidth = std::max(0.0, cw > 0 ? (width - cw) / 2 - 8 : (width - 8) / 2);
    const QSizeF slot(out.sideWidth, height);
    auto side = [&](QSizeF size, bool atRight) {
        const QSizeF natural = atLeastOne(size);
        const double scale = fitScale(natural, slot);
        const QSizeF shown = natural * scale;
        const double x = atRight ? width - shown.width() : 0;
        return TopChipPlacement{QRectF(QPointF(x, (height - shown.height()) / 2), shown), scale};
    };
    out.start = side(start, true);
    out.end = side(end, false);
    return out;
}

QVariantMap TopChipRowLayout::place(double rowWidth, double rowHeight, QSizeF start, QSizeF end, QSizeF centre)
{
    const TopChipRowPlacement p = layoutTopChipRow(
        {rowWidth, rowHeight}, start, end, centre.width() > 0 ? std::optional<QSizeF>(centre) : std::nullopt);
    QVariantMap map{{u"start"_s, toMap(p.start)}, {u"end"_s, toMap(p.end)}, {u"sideWidth"_s, p.sideWidth}};
    if (p.centre)
        map.insert(u"centre"_s, toMap(*p.centre));
    return map;
}

} // namespace sq
