// assets/images/mushaf_libya/full_page/placement.json.br: for every page from 3 on, the body
// centred on the frame canvas by a pure scale and translation, its text block's corners, its
// side and its medallions.
#include "tools/sample_assets/full_page_art.h"

#include "core/compression/compression.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>

namespace sq::sample_assets {

namespace {

// Fixed, so that equal input gives equal bytes.
constexpr int kPlacementBrotliQuality = 9;

// Expects indexInHizb in 1..8, as pageMedallions derives it. Only the first eighth names its hizb;
// 3, 5 and 7 fall on the quarters, and the even positions share the plain eighth label through the
// default.
QString divisionLabel(int indexInHizb, int hizb)
{
    switch (indexInHizb) {
    case 1: return QStringLiteral("الحزب ") + arabicIndicNumber(hizb);
    case 3: return QStringLiteral("ربع");
    case 5: return QStringLiteral("نصف");
    case 7: return QStringLiteral("ثلاثة أرباع");
    default: return QStringLiteral("ثمن");
    }
}

QRectF centredSquare(QPointF centre, double side)
{
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

QJsonArray ltrb(const QRectF& r)
{
    return QJsonArray{r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

// Walks the page's items in their stored order, so the medallions come out in that order too. Page
// n is read from index n - 1, which needs the pages stored by number without gaps; pages 1 and 2
// and numbers past the last page give an empty list.
QList<SampleMedallion> pageMedallions(const AssetBuild& build, int page)
{
    QList<SampleMedallion> out;
    if (page < 3 || page > build.layout.pages.size())
        return out;
    const PageLayout& layout = build.layout.pages[page - 1];
    const bool odd = page % 2 == 1;
    // The outer margin: right of an odd page's body, left of an even page's.
    const double x = odd ? kMedallionReach : kFrameCanvasWidth - kMedallionReach;
    // Centre heights of the medallions placed so far on this page, sajda and division marks
    // together, so that neither kind covers the other.
    QList<double> taken;
    const auto place = [&](SampleMedallion m, int line) {
        // Starts level with the line's centre in canvas units. If a mark already stands at 500 and
        // this one also starts at 500, it moves to 500 + kMedallionSize + 20, leaving 20 between
        // the two squares. The test is repeated against every taken height after each move, and
        // ends because y only grows.
        double y = kBodyTop + layout.lines[line].centre;
        // A second mark beside the same line stands below the first.
        while (std::any_of(taken.cbegin(), taken.cend(), [&](double t) { return std::abs(t - y) < kMedallionSize; }))
            y += kMedallionSize + 20;
        taken.append(y);
        m.bounds = centredSquare(QPointF(x, y), kMedallionSize);
        m.dot = centredSquare(QPointF(x, y), kMedallionSize / 2);
        out.append(m);
    };
    for (const PrintedItem& item : layout.items) {
        // Such an item stands on no line, and its negative number would index outside
        // layout.lines.
        if (item.line < 0)
            continue;
        if (item.kind == ItemKind::HizbSign) {
            const Thumun& t = build.divisions.thumunOf(item.surah, item.ayah);
            SampleMedallion m;
            m.thumun = t.id;
            m.hizb = t.hizb();
            // Thumun ids count from 1 through the whole mushaf, eight to a hizb: id 8 gives 8, id
            // 9 starts again at 1, and id 13 gives 5, the half.
            m.indexInHizb = (t.id - 1) % 8 + 1;
            m.surah = item.surah;
            m.ayah = item.ayah;
            m.label = divisionLabel(*m.indexInHizb, t.hizb());
            place(m, item.line);
        } else if (item.kind == ItemKind::SajdaSign) {
            SampleMedallion m;
            // thumun, hizb and indexInHizb stay without values here; placementDocument tests sajda
            // before it dereferences them.
            m.sajda = true;
            m.surah = item.surah;
            m.ayah = item.ayah;
            m.label = QStringLiteral("سجدة");
            place(m, item.line);
        }
    }
    return out;
}

QByteArray placementDocument(const AssetBuild& build)
{
    QJsonObject pages;
    for (const PageLayout& layout : build.layout.pages) {
        if (layout.number < 3)
            continue;
        // The box is moved by the same offsets that the matrix "m" carries, so corners and
        // medallions share the canvas's coordinates.
        const QRectF block = textBlockBox(layout).translated(kBodyLeft, kBodyTop);
        // "m" is a 3 by 3 matrix written row by row, with scale 1 and the translation in the third
        // column. "c" lists the corners as x, y pairs: top left, top right, bottom right, bottom
        // left.
        QJsonObject page{
            {QStringLiteral("m"), QJsonArray{1, 0, kBodyLeft, 0, 1, kBodyTop, 0, 0, 1}},
            {QStringLiteral("c"), QJsonArray{block.left(), block.top(), block.right(), block.top(), block.right(),
                                             block.bottom(), block.left(), block.bottom()}},
        };
        // Odd pages carry no "s" at all, so a reader has to take its absence as the other side.
        if (layout.number % 2 == 0)
            page.insert(QStringLiteral("s"), QStringLiteral("e"));
        QJsonArray medallions;
        for (const SampleMedallion& m : pageMedallions(build, layout.number)) {
            QJsonObject md{{QStringLiteral("b"), ltrb(m.bounds)},
                           {QStringLiteral("d"), ltrb(m.dot)},
                           {QStringLiteral("p"), m.label}};
            // The same surah and ayah pair goes under "sj" or "o", and that key alone tells a
            // reader which kind of medallion it has.
            const QJsonArray at{m.surah, m.ayah};
            if (m.sajda) {
                md.insert(QStringLiteral("sj"), at);
            } else {
                md.insert(QStringLiteral("o"), at);
                md.insert(QStringLiteral("t"), *m.thumun);
                md.insert(QStringLiteral("h"), *m.hizb);
                md.insert(QStringLiteral("i"), *m.indexInHizb);
            }
            medallions.append(md);
        }
        if (!medallions.isEmpty())
            page.insert(QStringLiteral("md"), medallions);
        // QJsonObject keeps its keys sorted as strings, so page "10" comes before "3" and readers
        // must look pages up by key, not by position.
        pages.insert(QString::number(layout.number), page);
    }
    const QJsonObject root{{QStringLiteral("canvas"), QJsonArray{kFrameCanvasWidth, kFrameCanvasHeight}},
                           {QStringLiteral("pages"), pages}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

void writeFullPagePlacement(AssetBuild& build, const OutputFolder& out)
{
    out.write(QString::fromLatin1(kFullPagePlacementKey),
              brotliCompress(placementDocument(build), kPlacementBrotliQuality));
}

} // namespace sq::sample_assets
