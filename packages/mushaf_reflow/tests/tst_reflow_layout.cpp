// The reading sequence and the row layout over small hand-made units with rectangular ink
// profiles: packing, joins, shrinking and centring, block rows, stacking by skylines, the
// slices and the printed spacing within a line.

#include "packages/mushaf_reflow/reflow_layout.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace {

constexpr double kWidth = 2000;

ReflowLayoutParams params(double width = kWidth)
{
    return {width, 35.3, 374.18, 14.12, 52.95};
}

// A unit whose ink fills its box, with a baseline `below` its top (words and roundels get a
// rectangular profile; headers and basmala none).
ReflowUnitGeom box(ReflowUnitKind kind, double left, double top, double width, double height, double below = 0)
{
    ReflowUnitGeom u;
    u.kind = kind;
    u.left = left;
    u.top = top;
    u.right = left + width;
    u.bottom = top + height;
    u.baseline = top + below;
    if (kind == ReflowUnitKind::word || kind == ReflowUnitKind::roundel) {
        u.profileStart = int(std::floor((u.top - u.baseline) / 8));
        const int last = int(std::floor((u.bottom - u.baseline) / 8));
        for (int r = u.profileStart; r <= last; ++r)
            u.profile << 0.0f << float(width);
    }
    return u;
}

ReflowUnitGeom word(double left, double width, int line = 0, int surah = 2, int ayah = 1, int position = 1)
{
    ReflowUnitGeom u = box(ReflowUnitKind::word, left, 1000 - 150, width, 200, 150);
    u.line = line;
    u.surah = surah;
    u.ayah = ayah;
    u.word = position;
    return u;
}

// Items over one page of the given units, with the flags given per item.
struct Items
{
    std::shared_ptr<ReflowPageGeom> page = std::make_shared<ReflowPageGeom>();
    QList<ReflowItem> items;

    Items& add(const ReflowUnitGeom& unit, bool joined = false, bool sameLine = false, bool partStart = false)
    {
        page->units.append(unit);
        items.append({page, int(page->units.size() - 1), joined, sameLine, partStart});
        return *this;
    }
};

double rowSpan(const ReflowRow& row)
{
    double least = 1e300, most = -1e300;
    for (const ReflowBox& b : row.boxes()) {
        least = std::min(least, b.left);
        most = std::max(most, b.right);
    }
    return most - least;
}

} // namespace

class TestReflowLayout : public QObject
{
    Q_OBJECT

private slots:
    void kindsHaveTheirTextForm()
    {
        QCOMPARE(reflowRowKindText(ReflowRowKind::text), u"ReflowRowKind.text"_qs);
        QCOMPARE(reflowRowKindText(ReflowRowKind::header), u"ReflowRowKind.header"_qs);
        QCOMPARE(reflowRowKindText(ReflowRowKind::basmala), u"ReflowRowKind.basmala"_qs);
    }

    void theReadersParametersFollowTheZoom()
    {
        const ReflowLayoutParams p = ReflowLayoutParams::forZoom(2.0);
        QCOMPARE(p.width, 3639.43 / 2);
        QCOMPARE(p.gap, 35.3);
        QCOMPARE(p.pitch, 374.18);
        QCOMPARE(p.clearance, 14.12);
        QCOMPARE(p.blockGap, 52.95);
    }

    void nothingInNoRows()
    {
        QVERIFY(layoutReflow({}, params()).isEmpty());
    }

    void wordsFitRightToLeftAndWrap()
    {
        Items in;
        for (int i = 0; i < 5; ++i)
            in.add(word(0, 600, i)); // each from another printed line: fitted, not spaced as printed
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].placed.size(), 3);
        QCOMPARE(rows[1].placed.size(), 2);
        // Fitted with the gap between their ink, the row then centred.
        const QList<ReflowBox> boxes = rows[0].boxes();
        QCOMPARE(boxes[0].left - boxes[1].right, 35.3);
        QCOMPARE(boxes[1].left - boxes[2].right, 35.3);
        QVERIFY(boxes[0].left > boxes[1].left);
        QCOMPARE(boxes[2].left, kWidth - boxes[0].right);
    }

    void aRoundelNeverLeavesItsWordsRow()
    {
        Items in;
        in.add(word(0, 950, 0)).add(word(0, 950, 1));
        in.add(box(ReflowUnitKind::roundel, 0, 900, 100, 100, 50), true);
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].placed.size(), 1);
        QCOMPARE(rows[1].placed.size(), 2);
        QCOMPARE(rows[1].placed[1].item.geom().kind, ReflowUnitKind::roundel);
    }

    void joinedWordsNeverSplitAndAnOverwideClusterShrinks()
    {
        Items in;
        in.add(word(0, 500, 0));
        in.add(word(0, 1200, 1)).add(word(0, 1200, 2), true); // 2435 with the gap: over the width
        in.add(word(0, 300, 3));
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].placed.size(), 2);
        QCOMPARE(rowSpan(rows[1]), kWidth);
        QCOMPARE(rows[1].placed[0].scale, kWidth / 2435.3);
        QCOMPARE(rows[1].boxes()[1].left, 0.0);
        QCOMPARE(rows[1].boxes()[0].right, kWidth);
    }

    void blockRowsAreCentredOrScaled_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::newRow("narrow basmala at its printed size") << int(ReflowUnitKind::basmala) << 1000.0 << 1.0;
        QTest::newRow("wide basmala shrunk") << int(ReflowUnitKind::basmala) << 4000.0 << 0.5;
        QTest::newRow("narrow header filling the width") << int(ReflowUnitKind::header) << 1000.0 << 2.0;
        QTest::newRow("wide header shrunk") << int(ReflowUnitKind::header) << 2500.0 << 0.8;
    }
    void blockRowsAreCentredOrScaled()
    {
        QFETCH(int, kind);
        QFETCH(double, width);
        QFETCH(double, scale);
        Items in;
        in.add(box(ReflowUnitKind(kind), 300, 200, width, 400));
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].kind, kind == int(ReflowUnitKind::header) ? ReflowRowKind::header : ReflowRowKind::basmala);
        const ReflowPlaced& p = rows[0].placed[0];
        QCOMPARE(p.scale, scale);
        QCOMPARE(p.x, (kWidth - width * scale) / 2);
        const ReflowBox b = rows[0].boxes()[0];
        QCOMPARE(b.top, 52.95); // the first row: a block gap below the top
        QCOMPARE(b.bottom - b.top, 400 * scale);
    }

    void neighbouringBaselinesKeepThePitchOrTheClearance_data()
    {
        QTest::addColumn<double>("depth");  // ink below the first row's baseline
        QTest::addColumn<double>("height"); // ink above the second row's baseline
        QTest::addColumn<double>("distance");
        QTest::newRow("the pitch") << 48.0 << 152.0 << 374.18;
        // 304 below (ink rounded out to the rows) and 200 above, plus the clearance.
        QTest::newRow("deep and tall ink") << 296.0 << 200.0 << 504.0 + 14.12;
    }
    void neighbouringBaselinesKeepThePitchOrTheClearance()
    {
        QFETCH(double, depth);
        QFETCH(double, height);
        QFETCH(double, distance);
        Items in;
        in.add(box(ReflowUnitKind::word, 0, 1000, 1500, 100 + depth, 100)); // 100 above, depth below
        in.add(box(ReflowUnitKind::word, 0, 1000, 1500, height + 50, height));
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 2);
        const double b0 = rows[0].baseline;
        const double b1 = rows[0].height + rows[1].baseline;
        QVERIFY2(std::abs((b1 - b0) - distance) < 1e-9, qPrintable(QString::number(b1 - b0, 'g', 17)));
        // The first row's ink starts at the very top of the scroll.
        QCOMPARE(rows[0].top, 0.0);
        QCOMPARE(rows[0].baseline, 104.0); // 100 rounded out to the 8-unit rows
    }

    void aRowWithoutProfileInkGetsADefaultExtent()
    {
        Items in;
        ReflowUnitGeom bare = word(0, 500);
        bare.profile.clear();
        in.add(bare);
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows[0].top, 0.0);
        QCOMPARE(rows[0].baseline, 211.8);
        QCOMPARE(rows[0].bottom, 211.8 + 141.2);
    }

    void blocksKeepTheirGaps()
    {
        Items in;
        in.add(box(ReflowUnitKind::header, 0, 0, 2000, 300));
        in.add(box(ReflowUnitKind::basmala, 0, 0, 1500, 200));
        in.add(word(0, 500));
        in.add(box(ReflowUnitKind::header, 0, 0, 2000, 300));
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 4);
        // Absolute positions: each row's slice starts where the one before ends.
        double start = 0;
        QList<double> tops, bottoms;
        for (const ReflowRow& row : rows) {
            tops << start + row.top;
            bottoms << start + row.bottom;
            start += row.height;
        }
        QCOMPARE(tops[0], 52.95);
        QVERIFY(std::abs(tops[1] - (bottoms[0] + 105.9)) < 1e-9);
        QVERIFY(std::abs(tops[2] - (bottoms[1] + 52.95)) < 1e-9);
        QVERIFY(std::abs(tops[3] - (bottoms[2] + 52.95)) < 1e-9);
        // Slice boundaries: 26.475 above a block after a block, below a block before a text row,
        // and a block gap under the last row.
        QVERIFY(std::abs(rows[0].height - (tops[1] - 26.475)) < 1e-9);
        QVERIFY(std::abs((rows[0].height + rows[1].height) - (bottoms[1] + 26.475)) < 1e-9);
        QVERIFY(std::abs(start - (bottoms[3] + 52.95)) < 1e-9);
    }

    void everySliceIsAtLeastOneUnit()
    {
        Items in;
        in.add(word(0, 1200, 0));
        // Ink only far above its baseline: its ink ends above where its slice would begin.
        in.add(box(ReflowUnitKind::word, 0, 500, 1000, 100, 500));
        in.add(box(ReflowUnitKind::header, 0, 0, 2000, 300));
        const QList<ReflowRow> rows = layoutReflow(in.items, params());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].height, 1.0);
        for (const ReflowRow& row : rows)
            QVERIFY(row.height >= 1);
    }

    void aPrintedLineKeepsItsSpacing()
    {
        Items in;
        in.add(word(3000, 300, 4));
        in.add(word(2500, 400, 4), false, true);  // 100 of printed space before it
        in.add(word(3100, 200, 5), false, false); // the next printed line's first word
        const QList<ReflowRow> rows = layoutReflow(in.items, params(4000));
        QCOMPARE(rows.size(), 1);
        const QList<ReflowBox> b = rows[0].boxes();
        QCOMPARE(b[0].left - b[1].right, 100.0);
        QCOMPARE(b[1].left - b[2].right, 35.3);
    }

    void profilesFitIntoEachOther()
    {
        // A word whose ink at the top reaches left, and the next word low on the line: the next
        // word slides under the overhang, one band of clearance above and below counting.
        ReflowUnitGeom overhang = word(0, 600);
        const int rows = overhang.profile.size() / 2;
        for (int k = 0; k < rows; ++k)
            overhang.profile[2 * k] = k < 4 ? 0.0f : 400.0f; // the top four bands reach left
        ReflowUnitGeom low = box(ReflowUnitKind::word, 0, 1000, 300, 48, 0); // bands 0..6 under the line
        low.line = 1;
        Items in;
        in.add(overhang).add(low);
        const QList<ReflowRow> out = layoutReflow(in.items, params(4000));
        const ReflowPlaced& a = out[0].placed[0];
        const ReflowPlaced& b = out[0].placed[1];
        // The overhang's bands are -19..5 (from 850, baseline 1000); its lower bands start at 400.
        QCOMPARE(b.x, a.x + 400 - 300 - 35.3);
    }

    void aPartStartClosesTheRowAndStartsAFreshBlock()
    {
        Items in;
        in.add(word(0, 300, 0)).add(word(0, 300, 1));
        in.add(word(0, 300, 2), false, false, true);
        in.add(word(0, 300, 3));
        const QList<ReflowRow> whole = layoutReflow(in.items, params());
        QCOMPARE(whole.size(), 2);
        QVERIFY(whole[1].placed[0].item.partStart);
        // The part's rows alone are the same rows.
        const QList<ReflowRow> part = layoutReflow(in.items.mid(2), params());
        QCOMPARE(part.size(), 1);
        QCOMPARE(part[0].height, whole[1].height);
        QCOMPARE(part[0].baseline, whole[1].baseline);
        QCOMPARE(part[0].top, whole[1].top);
        QCOMPARE(part[0].placed[0].x, whole[1].placed[0].x);
        // The slice before it ends a block gap under its ink.
        QCOMPARE(whole[0].height, whole[0].bottom + 52.95);
    }

    void theSequenceOfASurah()
    {
        auto first = std::make_shared<ReflowPageGeom>();
        first->page = 49;
        first->units = {word(3000, 200, 0, 2, 286, 9), box(ReflowUnitKind::roundel, 0, 900, 100, 100, 50),
                        box(ReflowUnitKind::header, 0, 1400, 2000, 300), box(ReflowUnitKind::basmala, 0, 1800, 1500, 200),
                        word(3000, 200, 3, 3, 1, 1), word(2600, 200, 3, 3, 1, 2), word(2200, 200, 3, 3, 2, 1)};
        first->units[1].surah = 2;
        first->units[1].ayah = 286;
        first->units[1].line = 0;
        auto second = std::make_shared<ReflowPageGeom>();
        second->page = 50;
        second->units = {word(3000, 200, 0, 3, 2, 2), word(2600, 200, 0, 3, 3, 1), word(2200, 200, 0, 3, 4, 1)};
        // The second word of page 50 shares a contour with the first.
        second->units[0].cuts = {{7, true, {}, {}}};
        second->units[1].cuts = {{7, false, {}, {}}};
        const QList<ReflowItem> items = reflowSequence(3, {first, second}, {50});
        QStringList got;
        for (const ReflowItem& item : items) {
            const ReflowUnitGeom& u = item.geom();
            got << QStringLiteral("%1:%2%3%4%5").arg(item.pageNumber()).arg(u.kind == ReflowUnitKind::word ? QStringLiteral("w%1.%2").arg(u.ayah).arg(u.word) : reflowUnitKindText(u.kind).mid(15))
                       .arg(item.joined ? "j" : "").arg(item.sameLine ? "s" : "").arg(item.partStart ? "p" : "");
        }
        // Al-Baqarah's last word and its roundel are left out; the header and the basmala take
        // the surah of the word after them. Page 50's first word of an ayah from 2 on opens a
        // part, once; the word sharing a contour with the one before is joined to it.
        QCOMPARE(got.join(u' '), u"49:header 49:basmala 49:w1.1 49:w1.2s 49:w2.1s 50:w2.2 50:w3.1js 50:w4.1p"_qs);
    }
};

QTEST_GUILESS_MAIN(TestReflowLayout)
#include "tst_reflow_layout.moc"
