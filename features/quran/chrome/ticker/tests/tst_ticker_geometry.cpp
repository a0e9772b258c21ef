/*
 * Checks the arithmetic behind the page ticker with fixed numbers: the surah start pages, the
 * rectangles of the open panel and the bubble, the ruler's ticks, the parsing of marks and the
 * choice of heading. Table-driven tests come as a pair, where a data slot lists inputs with
 * expected results and the slot of the same name fetches one row and compares it. The functions
 * are called directly, without a window, and the expected values follow from constants in the
 * layout and ruler code, so changing such a constant means recomputing the rows.
 */
#include "features/quran/chrome/ticker/page_ticker_marks.h"
#include "features/quran/chrome/ticker/ticker_layout.h"
#include "features/quran/chrome/ticker/ticker_ruler.h"

#include <QtTest/QTest>

#include <algorithm>

using namespace sq;

// QtTest runs the private slots as tests and pairs each one with the slot of the same name plus
// _data, calling the test once per row. The suffix and the column names are matched at run time,
// so a misspelled one is not caught by the compiler.
class TestTickerGeometry : public QObject
{
    Q_OBJECT

private slots:
    void surahStartTableIsTheEditions();
    void panelGrowsOutOfTheCapsule_data();
    void panelGrowsOutOfTheCapsule();
    void headlessPanelRisesFromTheLaneBottom_data();
    void headlessPanelRisesFromTheLaneBottom();
    void bubbleStaysInsideTheMargins_data();
    void bubbleStaysInsideTheMargins();
    void rulerDrawsNoTickPastEitherEnd_data();
    void rulerDrawsNoTickPastEitherEnd();
    void rulerTickKindsAndFade_data();
    void rulerTickKindsAndFade();
    void marksFromQmlKeepHizbApartFromJuz();
    void headingCountsOnlyTheHeaderOfItsPage_data();
    void headingCountsOnlyTheHeaderOfItsPage();
};

void TestTickerGeometry::surahStartTableIsTheEditions()
{
    const QList<int>& pages = tickerSurahStartPages();
    // The table lists distinct pages, not surahs: there are 114 surahs, but a page on which
    // several begin is entered once, which leaves 100.
    QCOMPARE(pages.size(), 100);
    // is_sorted alone accepts equal neighbours. With the adjacent_find check after it, the pages
    // are proven strictly ascending, since duplicates in a sorted list always stand side by side.
    QVERIFY(std::is_sorted(pages.begin(), pages.end()));
    QVERIFY(std::adjacent_find(pages.begin(), pages.end()) == pages.end());
    QCOMPARE(pages.first(), 1);
    QCOMPARE(pages.last(), 602);
    for (int p : {2, 50, 77, 106, 282, 415, 513, 572, 591})
        QVERIFY(isTickerSurahStart(p));
    // The misses include both neighbours of a hit (49 and 51 around 50) and pages beyond each end
    // of the table (0 and 603), so a lookup that is off by one or lacks a bound shows up here.
    for (int p : {0, 3, 49, 51, 300, 573, 603})
        QVERIFY(!isTickerSurahStart(p));
}

void TestTickerGeometry::panelGrowsOutOfTheCapsule_data()
{
    QTest::addColumn<double>("open");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QRectF>("expected");
    // Capsule 100..300 × 500..538 in a lane 20..380 × 480..540.
    QTest::newRow("closed is the capsule") << 0.0 << false << QRectF(100, 500, 200, 38);
    // Each edge moves half of its own distance: left 100 to 60, top 500 to 490, right 300 to 340,
    // bottom 538 to 539. That gives a width of 280 and a height of 49.
    QTest::newRow("half way") << 0.5 << false << QRectF(60, 490, 280, 49);
    QTest::newRow("open is the lane") << 1.0 << false << QRectF(20, 480, 360, 60);
    QTest::newRow("overshoot is clamped") << 1.1 << false << QRectF(20, 480, 360, 60);
    QTest::newRow("undershoot is clamped") << -0.2 << false << QRectF(100, 500, 200, 38);
    // The opening value 0.2 would give a rectangle between capsule and lane; expecting the full
    // lane proves that hidden is decided before the value is looked at.
    QTest::newRow("hidden is the lane") << 0.2 << true << QRectF(20, 480, 360, 60);
}

void TestTickerGeometry::panelGrowsOutOfTheCapsule()
{
    QFETCH(double, open);
    QFETCH(bool, hidden);
    QFETCH(QRectF, expected);
    const QRectF capsule(100, 500, 200, 38);
    const QRectF lane(20, 480, 360, 60);
    const QRectF r = tickerPanelRect(capsule, lane, open, false, hidden);
    QCOMPARE(r, expected);
    // The panel must cover the capsule at every opening value. Hidden rows are exempt because that
    // case returns the lane without consulting the capsule.
    QVERIFY(hidden || r.contains(capsule));
}

void TestTickerGeometry::headlessPanelRisesFromTheLaneBottom_data()
{
    QTest::addColumn<double>("open");
    QTest::addColumn<QRectF>("expected");
    // Strip: 114..286 × 524..540.
    QTest::newRow("closed is the strip") << 0.0 << QRectF(114, 524, 172, 16);
    QTest::newRow("open is the lane") << 1.0 << QRectF(20, 480, 360, 60);
    // Left is 114 - 94 × 1.04 = 16.24 and top is 524 - 44 × 1.04 = 478.24. The bottom stays at
    // 540, as strip and lane share that edge, so the overshoot widens the panel and lifts its top.
    QTest::newRow("4 % overshoot") << 1.04 << QRectF(16.24, 478.24, 367.52, 61.76);
    QTest::newRow("no more than 4 %") << 1.3 << QRectF(16.24, 478.24, 367.52, 61.76);
}

void TestTickerGeometry::headlessPanelRisesFromTheLaneBottom()
{
    QFETCH(double, open);
    QFETCH(QRectF, expected);
    const QRectF r = tickerPanelRect(QRectF(100, 500, 200, 38), QRectF(20, 480, 360, 60), open, true, false);
    // The edges are compared with a small tolerance because products such as 94 × 1.04 have no
    // exact binary value; the message prints the actual rectangle when a row fails.
    QVERIFY2(std::abs(r.left() - expected.left()) < 1e-9 && std::abs(r.top() - expected.top()) < 1e-9
                 && std::abs(r.width() - expected.width()) < 1e-9 && std::abs(r.height() - expected.height()) < 1e-9,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())));
    QCOMPARE(r.bottom() <= 540 || open > 1, true);
}

void TestTickerGeometry::bubbleStaysInsideTheMargins_data()
{
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QSizeF>("wanted");
    QTest::addColumn<QRectF>("expected");
    // Overlay 400 × 800, margins 8 and 12, gap 6.
    QTest::newRow("centred above") << QPointF(200, 500) << QSizeF(120, 30) << QRectF(140, 464, 120, 30);
    QTest::newRow("near the left edge") << QPointF(30, 500) << QSizeF(120, 30) << QRectF(8, 464, 120, 30);
    // Centring would put the left edge at 390 - 60 = 330, but the right margin allows at most 400
    // - 12 - 120 = 268.
    QTest::newRow("near the right edge") << QPointF(390, 500) << QSizeF(120, 30) << QRectF(268, 464, 120, 30);
    // The width shrinks to 400 - 8 - 12 = 380, which leaves the left margin as the one possible
    // position.
    QTest::newRow("wider than the room") << QPointF(200, 500) << QSizeF(500, 30) << QRectF(8, 464, 380, 30);
    // The top would be 20 - 6 - 30 = -16 and is held at 0, so the box keeps its height and gives
    // up the gap, reaching below the anchor.
    QTest::newRow("no room above") << QPointF(200, 20) << QSizeF(120, 30) << QRectF(140, 0, 120, 30);
}

void TestTickerGeometry::bubbleStaysInsideTheMargins()
{
    QFETCH(QPointF, anchor);
    QFETCH(QSizeF, wanted);
    QFETCH(QRectF, expected);
    QCOMPARE(tickerAboveRect(QSizeF(400, 800), anchor, wanted, 8, 12, 6), expected);
}

void TestTickerGeometry::rulerDrawsNoTickPastEitherEnd_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("scale");
    QTest::newRow("at 1") << 1.0 << 1.0;
    // Positions outside 1..602 stand for a ruler pulled past its end. At 0.3 the tick of page 1
    // sits 0.7 × 14 = 9.8 px left of the centre, with nothing to its right.
    QTest::newRow("stretched below 1") << 0.3 << 1.0;
    QTest::newRow("at 2.5, tablet") << 2.5 << 1.28;
    QTest::newRow("at 602") << 602.0 << 1.0;
    QTest::newRow("stretched past 602") << 602.7 << 1.0;
    QTest::newRow("at 600.2, tablet") << 600.2 << 1.28;
}

void TestTickerGeometry::rulerDrawsNoTickPastEitherEnd()
{
    QFETCH(double, position);
    QFETCH(double, scale);
    const QSizeF size(360, 40);
    const TickerRulerGeometry g = tickerRulerGeometry(size, position, {}, scale);
    QVERIFY(!g.ticks.empty());
    const double c = size.width() / 2;
    // Higher pages lie further left, so page 1 marks the rightmost place a tick may take and page
    // 602 the leftmost. Either may fall outside the canvas, in which case its bound is simply
    // never reached.
    const double x1 = c + (position - 1) * 14 * scale;
    const double x602 = c + (position - 602) * 14 * scale;
    for (const TickerRulerTick& t : g.ticks) {
        QVERIFY(t.page >= 1 && t.page <= 602);
        QVERIFY(t.rect.center().x() <= x1 + 1e-9);
        QVERIFY(t.rect.center().x() >= x602 - 1e-9);
        QVERIFY(std::abs(t.rect.center().x() - c) / c <= 1.02);
    }
    // The centre bar depends on size and scale but not on position: 4 × scale wide and 0.96 × 40 =
    // 38.4 high, which leaves 0.8 above it.
    QCOMPARE(g.centre, QRectF(c - 2 * scale, 0.8, 4 * scale, 38.4));
}

void TestTickerGeometry::rulerTickKindsAndFade_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("surahStart");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("alpha");
    // Position 300 on 360 px: page 300 at the centre (no fade), 290 at 140 px from it
    // (l = 0.778, fade 0.491), 293 at 98 px (inside 0.55: no fade), 288 at 168 px (fade 0.059).
    QTest::newRow("juz at the centre") << 300 << int(TickerTickKind::Juz) << false << 31.2 << 2.8 << 1.0;
    // Expected alphas are the kind's weight times the fade, and surah starts take a further factor
    // of 0.8. Heights are shares of the 40 px canvas, here 0.6 × 40 = 24.
    QTest::newRow("hizb, faded") << 290 << int(TickerTickKind::Hizb) << false << 24.0 << 2.4 << 0.95 * 0.49074;
    QTest::newRow("surah start, plain") << 293 << int(TickerTickKind::Plain) << true << 16.0 << 2.0 << 0.8 * 0.85;
    QTest::newRow("plain near the edge") << 288 << int(TickerTickKind::Plain) << false << 16.0 << 2.0 << 0.85 * 0.05934;
}

void TestTickerGeometry::rulerTickKindsAndFade()
{
    QFETCH(int, page);
    QFETCH(int, kind);
    QFETCH(bool, surahStart);
    QFETCH(double, height);
    QFETCH(double, width);
    QFETCH(double, alpha);
    PageTickerMarks marks;
    marks.juzPages = {300};
    marks.hizbPages = {290};
    // At this size page 287 lies 182 px from the centre, 1.011 of the half width, and is still
    // listed with alpha 0. Page 286 at 196 px, or 1.089, is dropped.
    const TickerRulerGeometry g = tickerRulerGeometry(QSizeF(360, 40), 300, marks, 1);
    const auto it = std::find_if(g.ticks.begin(), g.ticks.end(), [page](const TickerRulerTick& t) { return t.page == page; });
    QVERIFY(it != g.ticks.end());
    QCOMPARE(int(it->kind), kind);
    QCOMPARE(it->surahStart, surahStart);
    QVERIFY(std::abs(it->rect.height() - height) < 1e-9);
    QVERIFY(std::abs(it->rect.width() - width) < 1e-9);
    QVERIFY2(std::abs(it->alpha - alpha) < 1e-3, qPrintable(QString::number(it->alpha)));
    QVERIFY(std::abs(it->rect.center().y() - 20) < 1e-9);
    // Far pages are not drawn at all.
    QVERIFY(std::none_of(g.ticks.begin(), g.ticks.end(), [](const TickerRulerTick& t) { return t.page < 286 || t.page > 314; }));
}

void TestTickerGeometry::marksFromQmlKeepHizbApartFromJuz()
{
    // Pages 0 and 700 lie outside the book and must vanish. Page 22 is given as both juz and hizb
    // and must survive as juz only, so the two sets never overlap.
    const QVariantMap map{{QStringLiteral("juzPages"), QVariantList{22, 42, 0, 700}},
                          {QStringLiteral("hizbPages"), QVariantList{12, 22, 32}}};
    const PageTickerMarks marks = PageTickerMarks::fromVariant(map);
    QCOMPARE(marks.juzPages, (QSet<int>{22, 42}));
    QCOMPARE(marks.hizbPages, (QSet<int>{12, 32}));
    // Parsing the exported marks must give the same marks again, and an invalid variant must give
    // empty ones.
    QCOMPARE(PageTickerMarks::fromVariant(marks.toVariant()), marks);
    QCOMPARE(PageTickerMarks::fromVariant(QVariant()), PageTickerMarks{});
}

void TestTickerGeometry::headingCountsOnlyTheHeaderOfItsPage_data()
{
    QTest::addColumn<QVariant>("preview");
    QTest::addColumn<QVariant>("chrome");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("surah");
    QTest::addColumn<bool>("juz");
    const QVariantMap of48{{QStringLiteral("page"), 48}, {QStringLiteral("surahName"), QStringLiteral("البقرة")},
                           {QStringLiteral("juz"), 3}};
    // This header is of the right page but carries an empty name and juz 0, so it must yield
    // neither a surah nor a juz text.
    const QVariantMap of48NoSurah{{QStringLiteral("page"), 48}, {QStringLiteral("surahName"), QString()},
                                  {QStringLiteral("juz"), 0}};
    QTest::newRow("no preview: the current page") << QVariant() << QVariant() << 40 << QStringLiteral("الفاتحة") << false;
    QTest::newRow("preview without header") << QVariant(48) << QVariant() << 48 << QString() << false;
    QTest::newRow("header of another page") << QVariant(49) << QVariant(of48) << 49 << QString() << false;
    QTest::newRow("header of the preview") << QVariant(48) << QVariant(of48) << 48 << QStringLiteral("البقرة") << true;
    QTest::newRow("header without surah or juz") << QVariant(48) << QVariant(of48NoSurah) << 48 << QString() << false;
    QTest::newRow("preview on the current page") << QVariant(40) << QVariant(of48) << 40 << QStringLiteral("الفاتحة") << false;
}

void TestTickerGeometry::headingCountsOnlyTheHeaderOfItsPage()
{
    QFETCH(QVariant, preview);
    QFETCH(QVariant, chrome);
    QFETCH(int, page);
    QFETCH(QString, surah);
    QFETCH(bool, juz);
    const QVariantMap h = TickerLayout::heading(preview, 40, QStringLiteral("الفاتحة"), chrome);
    QCOMPARE(h.value(QStringLiteral("page")).toInt(), page);
    QCOMPARE(h.value(QStringLiteral("surah")).toString(), surah);
    // Just the prefix is compared, because the digits after it pass through formatNumerals. The
    // next check demands a fully empty text when no juz is expected.
    QCOMPARE(h.value(QStringLiteral("juz")).toString().startsWith(QStringLiteral("الجزء ")), juz);
    QCOMPARE(h.value(QStringLiteral("juz")).toString().isEmpty(), !juz);
}

QTEST_GUILESS_MAIN(TestTickerGeometry)
#include "tst_ticker_geometry.moc"
