// Cutting synthetic pages into units: roundels with and without a gold ring, header bands,
// rules, basmala groups, inkless words, the tilt fit and the ink profiles, and the reading
// order they come out in.

#include "packages/mushaf_reflow/internal/reflow_analysis.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_reflow/tests/reflow_page_fixture.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using Fixture = sq::testing::ReflowPageFixture;

namespace {

constexpr double kW = 3904;

reflow::PageAnalysis cut(const Fixture& page)
{
    std::optional<reflow::PageAnalysis> a = reflow::analyseReflowPage(page.request());
    if (!a)
        qFatal("the fixture page did not build");
    return std::move(*a);
}

// "w1:1:1 r1:1 h b" for the units in order.
QString orderOf(const QList<ReflowUnitGeom>& units)
{
    QStringList out;
    for (const ReflowUnitGeom& u : units) {
        switch (u.kind) {
        case ReflowUnitKind::word:
            out << QStringLiteral("w%1:%2:%3").arg(u.surah).arg(u.ayah).arg(u.word);
            break;
        case ReflowUnitKind::roundel:
            out << QStringLiteral("r%1:%2").arg(u.surah).arg(u.ayah);
            break;
        case ReflowUnitKind::header:
            out << QStringLiteral("h");
            break;
        case ReflowUnitKind::basmala:
            out << QStringLiteral("b");
            break;
        }
    }
    return out.join(u' ');
}

// A word of one wide lens on the line whose lens centre is y; 280 units wide from x.
quint16 lensWord(Fixture& page, int surah, int ayah, int position, double x, double y)
{
    const quint16 owner = page.word(surah, ayah, position);
    page.text(Fixture::lens(x, x + 280, y + 40, 120, 40), owner);
    return owner;
}

const ReflowUnitGeom* unitOf(const QList<ReflowUnitGeom>& units, ReflowUnitKind kind, int n = 0)
{
    for (const ReflowUnitGeom& u : units)
        if (u.kind == kind && n-- == 0)
            return &u;
    return nullptr;
}

// The other-layer rows a unit took, as indexes into the analysis' other list.
QList<int> takenOthers(const reflow::PageAnalysis& a, const ReflowUnitGeom& unit)
{
    QList<int> out;
    for (int row : unit.contours)
        if (row >= a.textRows())
            out << a.taken[row - a.textRows()];
    return out;
}

QList<int> textRowsOf(const reflow::PageAnalysis& a, const ReflowUnitGeom& unit)
{
    QList<int> out;
    for (int row : unit.contours)
        if (row < a.textRows())
            out << row;
    return out;
}

} // namespace

class TestReflowCutting : public QObject
{
    Q_OBJECT

private slots:
    void aRingMakesTheRoundelAfterItsAyahsLastWord()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        lensWord(page, 2, 1, 2, 2600, 1000);
        lensWord(page, 2, 2, 1, 1800, 1000);
        const int digit = page.nextRow();
        page.text(Fixture::rect(2270, 960, 2330, 1040), 0); // the number inside
        page.marker(2, 1, 2220, 920, 2380, 1080);           // 160 square
        page.path(u"gold"_qs, Fixture::ring(2300, 1000, 100, 80)); // 0 outer, 1 counter
        page.path(u"ink"_qs, Fixture::rect(2190, 990, 2210, 1010));  // 2: a petal within 8 %
        page.path(u"gold"_qs, Fixture::rect(2170, 990, 2184, 1010)); // 3: just past it
        page.path(u"green"_qs, Fixture::rect(2280, 1190, 2320, 1210)); // 4: another role
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(orderOf(a.units), u"w2:1:1 w2:1:2 r2:1 w2:2:1"_qs);
        const ReflowUnitGeom& roundel = *unitOf(a.units, ReflowUnitKind::roundel);
        QCOMPARE(takenOthers(a, roundel), (QList<int>{0, 1, 2}));
        QCOMPARE(textRowsOf(a, roundel), QList<int>{digit});
        QCOMPARE(roundel.line, 0);
        QCOMPARE(roundel.wordIndex, -1);
        QCOMPARE(roundel.left, 2190.0);
        QCOMPARE(roundel.right, 2400.0);
        QCOMPARE(roundel.baseline, a.baselines[0]);
        QVERIFY(!roundel.profile.isEmpty());
        // The taken contours follow the text rows in the table, in the order taken.
        const ReflowPageGeomPtr geom = reflow::packReflowPage(a);
        QCOMPARE(geom->rowCount(), a.textRows() + 3);
        QCOMPARE(geom->contours[5 * a.textRows() + 3], int(MushafLayerRole::gold));
        QCOMPARE(geom->contours[5 * (a.textRows() + 2) + 3], int(MushafLayerRole::ornament));
    }

    void withoutARingTheMarkerGrowsByThirtyPercent()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        page.marker(2, 1, 2300, 950, 2400, 1050); // 100 square: margins 30
        page.path(u"ink"_qs, Fixture::rect(2310, 1060, 2330, 1075));  // 0: centre inside the grown box
        page.path(u"ink"_qs, Fixture::rect(2250, 990, 2460, 1000));   // 1: centred, 210 > twice the width
        page.path(u"ink"_qs, Fixture::rect(2100, 990, 2120, 1000));   // 2: outside
        page.path(u"gold"_qs, Fixture::ring(2350, 1000, 200, 150));   // 3, 4: far too big for a ring
        const reflow::PageAnalysis a = cut(page);
        const ReflowUnitGeom* roundel = unitOf(a.units, ReflowUnitKind::roundel);
        QVERIFY(roundel);
        QCOMPARE(takenOthers(a, *roundel), QList<int>{0});
    }

    void aMarkerWithoutMembersOrWordsGivesNoRoundel()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        page.marker(2, 1, 2300, 950, 2400, 1050); // nothing near it
        page.marker(2, 5, 1300, 950, 1400, 1050); // an ayah with no word on the page
        page.text(Fixture::rect(1330, 980, 1370, 1020), 0);
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(a.roundels.size(), 1);
        QCOMPARE(a.roundels[0].ayah, 5);
        QCOMPARE(orderOf(a.units), u"w2:1:1"_qs);
    }

    void aWordWithoutInkIsLeftOutButItsRoundelStays()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        page.word(2, 1, 2); // no contours
        page.marker(2, 1, 2300, 950, 2400, 1050);
        page.text(Fixture::rect(2330, 980, 2370, 1020), 0);
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(orderOf(a.units), u"w2:1:1 r2:1"_qs);
    }

    void headerBandsTakeWhatIsCentredInThem()
    {
        Fixture page;
        page.path(u"gold"_qs, Fixture::rect(700, 300, 700 + 0.6 * kW, 700));   // opens a band
        page.path(u"gold"_qs, Fixture::rect(800, 600, 800 + 0.55 * kW, 900));  // widens it
        page.path(u"green"_qs, Fixture::rect(1800, 560, 2000, 640));           // centred in it
        page.path(u"ink"_qs, Fixture::rect(300, 850, 400, 930));              // centre 890, in
        page.path(u"ink"_qs, Fixture::rect(300, 1000, 400, 1100));            // below the band
        page.path(u"gold"_qs, Fixture::rect(700, 2000, 700 + 0.6 * kW, 2100)); // only 100 tall
        const int name = page.nextRow();
        page.text(Fixture::rect(1900, 250, 2100, 700), 0); // the surah's name, rising above the frame
        const int dot = page.nextRow();
        page.text(Fixture::rect(1990, 260, 2010, 280), 0); // a dot of it above the band
        page.text(Fixture::rect(2200, 260, 2220, 280), 0); // beside the name: not the header's
        lensWord(page, 2, 1, 1, 3000, 1400);
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(a.headerBands.size(), 1);
        QCOMPARE(a.headerBands[0], (std::pair<double, double>(250, 900))); // grown to the name
        QCOMPARE(orderOf(a.units), u"h w2:1:1"_qs);
        const ReflowUnitGeom& header = *unitOf(a.units, ReflowUnitKind::header);
        QCOMPARE(takenOthers(a, header), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(textRowsOf(a, header), (QList<int>{name, dot}));
        QCOMPARE(header.line, -1);
        QCOMPARE(header.top, 250.0);
        QCOMPARE(header.bottom, 930.0);
        QVERIFY(header.profile.isEmpty());
    }

    void headerFramesFromFourTenthsOfThePageWide_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("bands");
        QTest::newRow("0.48 W, as on the opening pages") << 0.48 << 1;
        QTest::newRow("0.38 W") << 0.38 << 0;
    }
    void headerFramesFromFourTenthsOfThePageWide()
    {
        QFETCH(double, width);
        QFETCH(int, bands);
        Fixture page;
        page.path(u"gold"_qs, Fixture::rect(700, 300, 700 + width * kW, 700));
        lensWord(page, 2, 1, 1, 3000, 1400);
        QCOMPARE(cut(page).headerBands.size(), bands);
    }

    void digitsAreLeftOutOnlyWhereTheRoundelTakesThem()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        lensWord(page, 2, 1, 2, 3000, 1706);
        page.marker(2, 1, 2220, 1626, 2380, 1786);                  // 160 square
        page.path(u"gold"_qs, Fixture::ring(2300, 1706, 100, 80)); // the ring: 8 % margins of 16
        const int digit = page.nextRow();
        page.text(Fixture::rect(2280, 1690, 2320, 1720), 0);
        // 41 above the marker: within 30 % of its size, outside the ring's grown bounds (a
        // basmala's low dot over the next line's first roundel).
        const int dot = page.nextRow();
        page.text(Fixture::rect(2290, 1575, 2310, 1595), 0);
        const reflow::PageAnalysis a = cut(page);
        QVERIFY(!a.nearLine.contains(digit) && !a.far.contains(digit));
        QVERIFY(a.nearLine.contains(dot));
        QCOMPARE(textRowsOf(a, *unitOf(a.units, ReflowUnitKind::roundel)), QList<int>{digit});
    }

    void unownedTextIsSorted()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        lensWord(page, 2, 1, 2, 3000, 2412);
        const int rule = page.nextRow();
        page.text(Fixture::rect(1000, 1200, 1000 + 0.5 * kW, 1240), 0);      // a rule: no unit
        const int frame = page.nextRow();
        page.text(Fixture::rect(300, 3000, 300 + 0.5 * kW, 3400), 0);        // a wide frame
        const int onFrame = page.nextRow();
        page.text(Fixture::rect(900, 2900, 1000, 3004), 0);                  // sits on the frame
        const int nearLine = page.nextRow();
        page.text(Fixture::rect(2000, 1050, 2040, 1090), 0);                 // a mark by the line
        const int farAway = page.nextRow();
        page.text(Fixture::rect(2000, 1600, 2040, 1640), 0);                 // alone: too small
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(a.wideFrames, QList<int>{frame});
        QCOMPARE(a.nearLine, QList<int>{nearLine});
        QVERIFY(!a.nearLine.contains(rule) && !a.far.contains(rule) && !a.far.contains(onFrame));
        QVERIFY(a.far.contains(farAway));
        // The frame alone is far from the lines and large: a block of its own; the lone mark is
        // too small for one.
        QCOMPARE(a.basmalas.size(), 1);
        QCOMPARE(a.basmalas[0].contours, QList<qint32>{frame});
        for (const ReflowUnitGeom& unit : a.units)
            QVERIFY(!unit.contours.contains(rule) && !unit.contours.contains(onFrame) && !unit.contours.contains(nearLine));
    }

    void unownedTextAwayFromTheLinesMakesABasmala_data()
    {
        QTest::addColumn<double>("spread");
        QTest::addColumn<bool>("kept");
        QTest::newRow("0.4 W wide") << 0.4 << true;
        QTest::newRow("0.2 W wide") << 0.2 << false;
    }
    void unownedTextAwayFromTheLinesMakesABasmala()
    {
        QFETCH(double, spread);
        QFETCH(bool, kept);
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        lensWord(page, 2, 1, 2, 3000, 1706);
        // Three glyphs 150 tall around y 1300, 300 below the first line, spread over the width.
        const double left = 1500, right = 1500 + spread * kW;
        const QList<int> rows{page.nextRow(), page.nextRow() + 1, page.nextRow() + 2};
        page.text(Fixture::rect(left, 1225, left + 100, 1375), 0);
        page.text(Fixture::rect((left + right) / 2 - 50, 1240, (left + right) / 2 + 50, 1360), 0);
        page.text(Fixture::rect(right - 100, 1230, right, 1370), 0);
        const reflow::PageAnalysis a = cut(page);
        if (!kept) {
            QVERIFY(a.basmalas.isEmpty());
            QCOMPARE(orderOf(a.units), u"w2:1:1 w2:1:2"_qs);
            return;
        }
        QCOMPARE(orderOf(a.units), u"w2:1:1 b w2:1:2"_qs);
        const ReflowUnitGeom& basmala = *unitOf(a.units, ReflowUnitKind::basmala);
        QCOMPARE(textRowsOf(a, basmala), rows);
        QCOMPARE(basmala.left, left);
        QCOMPARE(basmala.right, right);
        QCOMPARE(basmala.top, 1225.0);
        QCOMPARE(basmala.line, -1);
        QVERIFY(basmala.profile.isEmpty());
    }

    void nearLineMarksJoinTheBasmalaAbove()
    {
        Fixture page;
        lensWord(page, 2, 1, 1, 3000, 1000);
        lensWord(page, 2, 1, 2, 3000, 1706);
        // A group whose bottom is 1560: marks close under it lie within 158.85 of the line at
        // 1706 (centres above 1547) and are near-line rows.
        page.text(Fixture::rect(1500, 1400, 1600, 1560), 0);
        page.text(Fixture::rect(2900, 1410, 3000, 1555), 0);
        const int mark = page.nextRow();
        page.text(Fixture::rect(2000, 1570, 2040, 1600), 0);  // taken
        const int wide = page.nextRow();
        page.text(Fixture::rect(2100, 1570, 2300, 1600), 0);  // 200 wide: not a mark
        const int low = page.nextRow();
        page.text(Fixture::rect(2400, 1600, 2440, 1690), 0);  // top 40 below its bottom: not
        const int outside = page.nextRow();
        page.text(Fixture::rect(3300, 1570, 3340, 1600), 0);  // right of its ink
        const reflow::PageAnalysis a = cut(page);
        QVERIFY(a.nearLine.contains(mark) && a.nearLine.contains(wide) && a.nearLine.contains(low));
        QCOMPARE(a.basmalas.size(), 1);
        const ReflowUnitGeom& basmala = a.basmalas[0];
        QVERIFY(basmala.contours.contains(mark));
        QVERIFY(!basmala.contours.contains(wide) && !basmala.contours.contains(low) && !basmala.contours.contains(outside));
        QCOMPARE(basmala.bottom, 1600.0);
    }

    void fewWordsLeaveTheBaselinesUntilted()
    {
        Fixture page;
        for (int i = 0; i < 10; ++i)
            lensWord(page, 2, 1, i + 1, 3400 - 320 * i, 1000 + 3 * i);
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(a.tiltSlope, 0.0);
        for (const ReflowUnitGeom& u : a.wordUnits)
            QCOMPARE(u.baseline, a.baselines[0]);
    }

    void aTiltedPageRecoversItsSlope()
    {
        Fixture page;
        const double slope = 0.012;
        for (int i = 0; i < 30; ++i) {
            const double x = 3500 - 110 * i;
            const double centre = x + 40;
            // Words 80 wide along y = 1000 + slope × (x − W / 2); the seventh lies 100 low.
            const double y = 1000 + slope * (centre - kW / 2) + (i == 6 ? 100 : 0);
            const quint16 owner = page.word(2, 1, i + 1);
            page.text(Fixture::lens(x, x + 80, y + 40, 120, 40), owner);
        }
        const reflow::PageAnalysis a = cut(page);
        QCOMPARE(a.linePositions.size(), 1);
        QVERIFY2(std::abs(a.tiltSlope - slope) < 1e-9, qPrintable(QString::number(a.tiltSlope, 'g', 17)));
        for (const ReflowUnitGeom& u : a.wordUnits)
            QVERIFY(std::abs(u.baseline - (a.baselines[0] + (u.centreX() - kW / 2) * slope)) < 1e-6);
    }

    void profilesHoldTheInkPerRowAndNaNWhereNone()
    {
        Fixture page;
        const quint16 w = page.word(2, 1, 1);
        page.text(Fixture::rect(2000, 950, 2400, 1000), w);  // the wide stroke sets the baseline
        page.text(Fixture::rect(2100, 800, 2150, 850), w);   // a mark well above it
        const reflow::PageAnalysis a = cut(page);
        const ReflowUnitGeom& u = a.wordUnits[0];
        const double b = u.baseline;
        QCOMPARE(u.profileStart, int(std::floor((800 - b) / 8)));
        QCOMPARE(u.profile.size(), 2 * (int(std::floor((1000 - b) / 8)) - u.profileStart + 1));
        int nanRows = 0;
        for (int k = 0; k < u.profile.size() / 2; ++k) {
            const double top = b + 8 * (u.profileStart + k), bottom = top + 8;
            const float least = u.profile[2 * k], most = u.profile[2 * k + 1];
            if (top >= 850 && bottom <= 950) {
                QVERIFY2(std::isnan(least) && std::isnan(most), qPrintable(QString::number(top)));
                ++nanRows;
            } else if (top >= 800 && bottom <= 850) {
                QCOMPARE(least, 100.0f);
                QCOMPARE(most, 150.0f);
            } else if (top >= 950 && bottom <= 1000) {
                QCOMPARE(least, 0.0f);
                QCOMPARE(most, 400.0f);
            }
        }
        QVERIFY(nanRows >= 11);
    }

    void aCutPieceProfilesOnlyItsSide()
    {
        Fixture page;
        const quint16 a = page.word(2, 1, 1);
        const quint16 b = page.word(2, 1, 2);
        page.text(Fixture::rect(2500, 950, 2700, 1000), a);
        page.text(Fixture::rect(1800, 950, 2000, 1000), b);
        page.text(Fixture::rect(2000, 950, 2500, 1000), Fixture::kExcluded); // shared, cut at 2300
        page.cuts.append({2, 0, 1, {2300, 900, 2800, 900, 2800, 1100, 2300, 1100}});
        const reflow::PageAnalysis an = cut(page);
        const ReflowUnitGeom& first = an.wordUnits[0];
        const ReflowUnitGeom& second = an.wordUnits[1];
        QCOMPARE(first.left, 2300.0);
        QCOMPARE(second.right, 2300.0);
        // Each side walks the shared outline only on its side of 2300: the first word never sees
        // the contour's left edge at 2000, the second never its right edge at 2500.
        float firstLeast = 1e9f, secondMost = -1e9f;
        for (int k = 0; k < first.profile.size() / 2; ++k)
            if (!std::isnan(first.profile[2 * k]))
                firstLeast = std::min(firstLeast, first.profile[2 * k]);
        for (int k = 0; k < second.profile.size() / 2; ++k)
            if (!std::isnan(second.profile[2 * k + 1]))
                secondMost = std::max(secondMost, second.profile[2 * k + 1]);
        QCOMPARE(firstLeast, 200.0f); // 2500 from its left at 2300
        QCOMPARE(secondMost, 200.0f); // 2000 from its left at 1800
    }
};

QTEST_GUILESS_MAIN(TestReflowCutting)
#include "tst_reflow_cutting.moc"
