// layout/mushaf_libya_layout.json.gz: what the typesetter put where, for the writers that
// need the printed words without typesetting again (the word index, the printed baselines).
// Page units throughout (the page art's viewBox); boxes are [left, top, right, bottom].
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace sq::sample_assets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Rounds to one decimal, halves away from zero: 12.26 becomes 12.3 and -0.25 becomes -0.3.
double tenth(double v)
{
    return std::round(v * 10) / 10;
}

// An item without ink gives an empty array instead of four numbers, so readers must check the
// length before taking an edge.
QJsonArray boxOf(const InkBox& box)
{
    if (box.isEmpty())
        return {};
    return {tenth(box.left), tenth(box.top), tenth(box.right), tenth(box.bottom)};
}

// These strings are the record's vocabulary, and renaming one changes what its readers have to
// match. The switch has no default, so a compiler can warn about a new kind left out; the empty
// string is reached only by a value outside the enum.
QString kindName(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Word:
        return u"word"_s;
    case ItemKind::Basmala:
        return u"basmala"_s;
    case ItemKind::HizbSign:
        return u"hizb_sign"_s;
    case ItemKind::SajdaSign:
        return u"sajda_sign"_s;
    case ItemKind::AyahNumber:
        return u"ayah_number"_s;
    case ItemKind::AyahFrame:
        return u"ayah_frame"_s;
    case ItemKind::SurahName:
        return u"surah_name"_s;
    case ItemKind::Ornament:
        return u"ornament"_s;
    }
    return {};
}

QString lineKindName(LineKind kind)
{
    switch (kind) {
    case LineKind::Text:
        return u"text"_s;
    case LineKind::Header:
        return u"header"_s;
    case LineKind::Basmala:
        return u"basmala"_s;
    }
    return {};
}

} // namespace

// Reads the finished layout and changes nothing in it. Each page's items follow documentOrder
// rather than their order in page.items, so that paths and contours can be matched with the drawn
// page.
void writeLayoutRecord(AssetBuild& build, const OutputFolder& out)
{
    const MushafLayout& layout = build.layout;
    QJsonArray pages;
    for (const PageLayout& page : layout.pages) {
        const PageDocumentOrder order = documentOrder(layout, page);
        QJsonArray lines;
        for (const LineBox& line : page.lines) {
            // The box takes its sides from the line but its height from the pitch, not from the
            // ink: with centre 100 and pitch 30 it runs from 85 to 115. Neighbouring boxes
            // therefore touch where the centres lie one pitch apart.
            lines.append(QJsonObject{{u"slot"_s, line.slot},
                                     {u"kind"_s, lineKindName(line.kind)},
                                     {u"surah"_s, line.surah},
                                     {u"centre"_s, tenth(line.centre)},
                                     {u"baseline"_s, tenth(line.baseline)},
                                     {u"box"_s, QJsonArray{tenth(line.left), tenth(line.centre - layout.pitch / 2),
                                                           tenth(line.right), tenth(line.centre + layout.pitch / 2)}}});
        }
        QJsonArray items;
        // The values in order.items are indexes into page.items, and placements is indexed by that
        // same value, not by the position in document order.
        for (int i : order.items) {
            const PrintedItem& item = page.items[i];
            // Ornaments are left out, but the other items keep the path numbers they were given,
            // so a gap in "path" is normal.
            if (item.kind == ItemKind::Ornament)
                continue;
            const ItemPlacement& placement = order.placements[i];
            QJsonObject object{{u"kind"_s, kindName(item.kind)},
                               {u"line"_s, item.line},
                               {u"box"_s, boxOf(item.ink)},
                               {u"path"_s, placement.path}};
            // A negative firstContour means the item has no contour range, and the key is then
            // missing. The end is exclusive: [4, 7] covers contours 4, 5 and 6.
            if (placement.firstContour >= 0)
                object.insert(u"contours"_s, QJsonArray{placement.firstContour, placement.endContour});
            // An item on no line still writes its negative "line" but gets no baseline, since the
            // number cannot index page.lines.
            if (item.line >= 0)
                object.insert(u"baseline"_s, tenth(page.lines[item.line].baseline));
            // Written as surah:ayah, so surah 2, ayah 5 becomes "2:5".
            if (item.belongsToAyah())
                object.insert(u"ayah"_s, QString::number(item.surah) + u':' + QString::number(item.ayah));
            if (item.kind == ItemKind::Word || item.kind == ItemKind::Basmala)
                object.insert(u"word"_s, item.word);
            // The basmala shares the "word" key with ordinary words but has no "hafs" pair.
            if (item.kind == ItemKind::Word)
                object.insert(u"hafs"_s, QJsonArray{item.hafsAyah, item.hafsWord});
            items.append(object);
        }
        // The fingerprint is stored as a 64-bit integer because a double holds only 53 bits
        // exactly; a reader must also take it as an integer to compare it.
        pages.append(QJsonObject{{u"page"_s, page.number},
                                 {u"width"_s, page.width},
                                 {u"height"_s, page.height},
                                 {u"textContours"_s, order.textContours},
                                 {u"inkFingerprint"_s, qint64(order.inkFingerprint)},
                                 {u"lines"_s, lines},
                                 {u"items"_s, items}});
    }
    // Pitch and text size stay unrounded, unlike the coordinates, so line boxes worked out again
    // from "pitch" can differ slightly from the written ones.
    const QJsonObject root{
        {u"version"_s, 1},
        {u"pitch"_s, layout.pitch},
        {u"textSize"_s, layout.em},
        {u"note"_s,
         u"Items are in document order. 'path' indexes every path element of the page's SVG; 'contours' is the "
         u"range [first, end) among the contours of the text-layer paths (text, mark and sajda fills) in "
         u"document order, which is the order of the page's ink map. Words carry their Qalun ayah, their "
         u"1-based position in it and their Hafs ayah and position."_s},
        {u"pages"_s, pages}};
    out.write(QString::fromLatin1(kLayoutRecordKey), gzip(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

} // namespace sq::sample_assets
