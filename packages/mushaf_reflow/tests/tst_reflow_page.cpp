// The page build on synthetic pages: decoding and gathering, the owner table, packing, the
// outline flattening, the word contour sets (owner entries, shared contours, counters), the
// text lines with their comb and writing lines, and the word units' bounds.

#include "core/compression/compression.h"
#include "packages/mushaf_reflow/internal/reflow_analysis.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_reflow/tests/reflow_page_fixture.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using sq::testing::ReflowPageFixture;

namespace {

using Fixture = ReflowPageFixture;

// Hands back the analysis itself, so a test can index its lists without first checking an
// optional. A page that gives no analysis ends the whole run through qFatal instead of failing one
// test, which is why pages meant to be refused go through buildReflowPage. The result is moved out
// of the optional because returning *a would copy its lists.
reflow::PageAnalysis analyse(const Fixture& page)
{
    std::optional<reflow::PageAnalysis> a = reflow::analyseReflowPage(page.request());
    if (!a)
        qFatal("the fixture page did not build");
    return std::move(*a);
}

// Looks a word up by its place in the page's word list, counted from zero, not by the word number
// given to the fixture. The pointer goes into geom.units, so the geometry must outlive it. A word
// without ink has no unit and gives nullptr; the tests that dereference the result at once use
// words that own ink.
const ReflowUnitGeom* wordUnit(const ReflowPageGeom& geom, int index)
{
    for (const ReflowUnitGeom& unit : geom.units)
        if (unit.kind == ReflowUnitKind::word && unit.wordIndex == index)
            return &unit;
    return nullptr;
}

// Makes a flat x, y, x, y list of the exact type QList<double>. Streaming into a data row cannot
// deduce a type from bare braces, and QFETCH insists on the type the column was declared with.
QList<double> points(std::initializer_list<double> xy)
{
    return QList<double>(xy);
}

// A word of one glyph-like lens on the line at y, between l and r.
void lensWord(Fixture& page, quint16 owner, double l, double r, double y)
{
    page.text(Fixture::lens(l, r, y, 120, 40), owner);
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot ending in _data as the row source for
// the slot of the same name, so the two must be renamed together. The class has no members: what a
// test needs it builds locally, and the tests do not depend on their order.
class TestReflowPage : public QObject
{
    Q_OBJECT

private slots:
    void unitKindsHaveTheirTextForm()
    {
        QCOMPARE(reflowUnitKindText(ReflowUnitKind::word), u"ReflowUnitKind.word"_qs);
        QCOMPARE(reflowUnitKindText(ReflowUnitKind::roundel), u"ReflowUnitKind.roundel"_qs);
        QCOMPARE(reflowUnitKindText(ReflowUnitKind::header), u"ReflowUnitKind.header"_qs);
        QCOMPARE(reflowUnitKindText(ReflowUnitKind::basmala), u"ReflowUnitKind.basmala"_qs);
    }

    void aViewBoxWithoutPathsGivesNothing()
    {
        Fixture page;
        page.paper = false;
        // With the paper off and no path added, the answer is a null pointer, not an empty
        // geometry and not an exception.
        QVERIFY(!buildReflowPage(page.request()));
        // A document of only paper has no text and an empty owner table: it builds, with no unit.
        Fixture paperOnly;
        const ReflowPageGeomPtr geom = buildReflowPage(paperOnly.request());
        QVERIFY(geom);
        QVERIFY(geom->units.isEmpty());
        QCOMPARE(geom->rowCount(), 0);
    }

    void paperIsDroppedAndOtherBackgroundsKept()
    {
        Fixture page;
        page.path(u"bg"_qs, Fixture::rect(100, 100, 3000, 5000));
        page.path(u"gold"_qs, Fixture::rect(200, 200, 900, 600));
        page.text(Fixture::rect(1000, 1000, 1100, 1100), page.word(1, 1, 1));
        const reflow::PageAnalysis a = analyse(page);
        // The fixture has its paper on unless told otherwise, and that paper would be a third
        // entry here. The bg rectangle has the background role too and yet stays, so the role
        // alone does not decide what is dropped.
        QCOMPARE(a.other.size(), 2);
        QCOMPARE(a.other[0].role, MushafLayerRole::background);
        QCOMPARE(a.other[1].role, MushafLayerRole::gold);
        QCOMPARE(a.text.size(), 1);
    }

    void aOnePointContourKeepsItsRowInTextOnly()
    {
        Fixture page;
        const quint16 w = page.word(1, 1, 1);
        page.text(Fixture::rect(1000, 1000, 1100, 1100), w);
        page.text(u"M1200 1050Z"_qs, w);
        page.path(u"ink"_qs, u"M1300 1050Z"_qs);
        const reflow::PageAnalysis a = analyse(page);
        // The one-point contour still takes text row 1, because the owner table has one entry per
        // text contour and leaving a row out would shift the ones after it. It is flagged in
        // `empty` and kept out of the word's list, so it adds nothing to the unit. The same
        // contour on the ink path leaves no row at all.
        QCOMPARE(a.text.size(), 2);
        QVERIFY(!a.empty[0]);
        QVERIFY(a.empty[1]);
        QCOMPARE(a.primary[0], QList<qint32>{0});
        QVERIFY(a.other.isEmpty());
        const ReflowPageGeomPtr geom = packReflowPage(a);
        QCOMPARE(geom->rowCount(), 2);
        QCOMPARE(wordUnit(*geom, 0)->contours, QList<qint32>{0});
    }

    void anOwnerTableOfAnotherLengthGivesNothing_data()
    {
        QTest::addColumn<int>("extra");
        QTest::newRow("one more") << 1;
        QTest::newRow("one fewer") << -1;
    }
    void anOwnerTableOfAnotherLengthGivesNothing()
    {
        QFETCH(int, extra);
        Fixture page;
        const quint16 w = page.word(1, 1, 1);
        // One path with two contours needs two owner entries: the table counts contours, not
        // paths. It is then changed directly to three entries or to one, and either length makes
        // the build return null instead of guessing which contour lacks its owner.
        page.text(Fixture::rect(1000, 1000, 1100, 1100) + Fixture::rect(1200, 1000, 1300, 1100), w);
        if (extra > 0)
            page.owners.append(w);
        else
            page.owners.removeLast();
        QVERIFY(!buildReflowPage(page.request()));
    }

    void artIsGzipByItsFirstTwoBytesElseBrotli()
    {
        Fixture page;
        page.text(Fixture::rect(1000, 1000, 1100, 1100), page.word(1, 1, 1));
        const ReflowPageGeomPtr gz = buildReflowPage(page.request());
        page.brotli = true;
        const ReflowPageRequest request = page.request();
        // The format is chosen by the first two bytes alone. If the Brotli form of this page
        // happened to begin with 1F 8B, the second build would take the gzip path and the
        // comparison below would prove nothing, so the request is checked first.
        QVERIFY(!request.svg.startsWith("\x1f\x8b"));
        const ReflowPageGeomPtr br = buildReflowPage(request);
        QVERIFY(gz && br);
        QCOMPARE(br->pathData, gz->pathData);
        QCOMPARE(br->contours, gz->contours);
        // Exactly 1F 8B is no gzip stream, so it is read as Brotli and fails as Brotli.
        QVERIFY_THROWS_EXCEPTION(CompressionError, buildReflowPage({3, QByteArray("\x1f\x8b"), {}, {}, {}, {}}));
    }

    void malformedArtRaisesItsErrorKind_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("compression");
        // A gzip header takes at least ten bytes, so twelve keep the two bytes that select gzip
        // but cut the stream off almost at once. The failure therefore comes from the gzip reader
        // and not from the Brotli fallback.
        QTest::newRow("truncated gzip") << gzipCompress("<svg viewBox=\"0 0 10 10\"><path d=\"M1 1H5V5Z\"/></svg>").left(12) << true;
        QTest::newRow("not brotli") << QByteArray("plain text, not compressed") << true;
        // The bytes FF and FE occur in no valid UTF-8. The stream itself unpacks, so this must
        // surface as a format error. The letter V after the escape matters, as a hex digit there
        // would be read as part of it.
        QTest::newRow("bad UTF-8") << gzipCompress("<svg viewBox=\"0 0 10 10\"><path d=\"M1 1H5\xff\xfeV5Z\"/></svg>") << false;
        // SVG's own grammar would split 1.5.5 into 1.5 and .5. This reader refuses such a number,
        // and the row pins that down.
        QTest::newRow("bad number") << gzipCompress("<svg viewBox=\"0 0 10 10\"><path d=\"M1 1L1.5.5 3Z\"/></svg>") << false;
    }
    void malformedArtRaisesItsErrorKind()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, compression);
        ReflowPageRequest request{3, bytes, {0}, {}, {}, {}};
        // The macro takes the exception as a type, which a data column cannot carry, hence the
        // flag and the two branches. Bytes that cannot be unpacked raise CompressionError; bytes
        // that unpack into unreadable text raise MushafFormatError.
        if (compression)
            QVERIFY_THROWS_EXCEPTION(CompressionError, buildReflowPage(request));
        else
            QVERIFY_THROWS_EXCEPTION(MushafFormatError, buildReflowPage(request));
    }

    void identicalPathTextIsStoredOnce()
    {
        Fixture page;
        const QString d = Fixture::rect(1000, 1000, 1100, 1100);
        const quint16 w = page.word(1, 1, 1);
        page.text(d, w);
        page.text(Fixture::rect(1200, 1000, 1300, 1100), w);
        page.text(d, w);
        const ReflowPageGeomPtr geom = buildReflowPage(page.request());
        QVERIFY(geom);
        QCOMPARE(geom->pathData.count(d), 1);
        // A row takes five numbers, so row 2 begins at index 10, and entries 10 and 11 are the
        // start and end of its text. They equal those of row 0 because both point into the one
        // stored copy, while row 1 has different text and begins elsewhere.
        QCOMPARE(geom->contours[0], geom->contours[10]);
        QCOMPARE(geom->contours[1], geom->contours[11]);
        QVERIFY(geom->contours[5] != geom->contours[0]);
        // Each row reads its own contour back from the joined text.
        for (int row = 0; row < geom->rowCount(); ++row) {
            const QStringView piece = QStringView(geom->pathData).sliced(geom->contours[5 * row],
                                                                        geom->contours[5 * row + 1] - geom->contours[5 * row]);
            // The range begins after the opening move, at the rectangle's first H. The point of
            // that move is therefore not in the slice and has to come from `starts`.
            QVERIFY2(piece.startsWith(u'H'), qPrintable(piece.toString()));
            QCOMPARE(geom->contours[5 * row + 3], int(MushafLayerRole::text));
            QCOMPARE(geom->contours[5 * row + 4], 0);
        }
        // Two numbers per row, so the six values are the starts of rows 0, 1 and 2. Row 2 shares
        // its text with row 0 but still has its start written out.
        QCOMPARE(geom->starts.mid(0, 6), points({1000, 1000, 1200, 1000, 1000, 1000}));
    }

    // The expected lists begin with the start point and end with it, even where a close has
    // already gone back there: "l5 0 z" from (10, 10) gives (10, 10), (15, 10), then (10, 10)
    // twice. `relative` says how numbers that come before any letter are read.
    void flattensEachCommand_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QList<double>>("expected");
        // Ranges start after the opening move, as splitContours gives them; start (10, 10).
        QTest::newRow("relative line and close") << u" l5 0 z"_qs << false << points({10, 10, 15, 10, 10, 10, 10, 10});
        // Numbers straight after a relative move are relative lines: 5 0 leads from (10, 10) to
        // (15, 10), and 0 5 from there to (15, 15).
        QTest::newRow("implicit relative lines") << u" 5 0 0 5"_qs << true << points({10, 10, 15, 10, 15, 15, 10, 10});
        QTest::newRow("H V h v") << u"H20V30h-5v-10"_qs << false << points({10, 10, 20, 10, 20, 30, 15, 30, 15, 20, 10, 10});
        // Of an arc's seven numbers only the last two shape the outline. The second arc is
        // relative, so 0 10 leads from (20, 10) to (20, 20).
        QTest::newRow("arc by its chord") << u"A5 5 0 0 1 20 10a5 5 0 1 0 0 10"_qs << false
                                          << points({10, 10, 20, 10, 20, 20, 10, 10});
        // The curve is sampled at t = 1/6, 2/6 and so on up to 1. At t = 1/2 the points (10, 10),
        // (10, 16), (16, 16), (16, 10) weigh 1/8, 3/8, 3/8 and 1/8, which gives (13, 14.5), the
        // third sample.
        QTest::newRow("cubic, six steps") << u"C10 16 16 16 16 10"_qs << false
                                          << points({10, 10, 10.444444444444, 12.5, 11.555555555556, 14, 13, 14.5,
                                                     14.444444444444, 14, 15.555555555556, 12.5, 16, 10, 10, 10});
        // Sampled at quarters of t. Halfway, the weights 1/4, 1/2 and 1/4 give x = 2.5 + 7 + 4.5 =
        // 14 and y = 2.5 + 9 + 2.5 = 14.
        QTest::newRow("quadratic, four steps") << u"Q14 18 18 10"_qs << false
                                               << points({10, 10, 12, 13, 14, 14, 16, 13, 18, 10, 10, 10});
        // After the cubic the control (16, 16) reflected about (16, 10) is (16, 4).
        QTest::newRow("S reflects the last control") << u"C10 16 16 16 16 10S22 4 22 10"_qs << false
                                                     << points({10, 10, 10.444444444444, 12.5, 11.555555555556, 14, 13, 14.5,
                                                                14.444444444444, 14, 15.555555555556, 12.5, 16, 10,
                                                                16.444444444444, 7.5, 17.555555555556, 6, 19, 5.5,
                                                                20.444444444444, 6, 21.555555555556, 7.5, 22, 10, 10, 10});
        // Without a cubic before, the first control is the current point (16, 10).
        QTest::newRow("S without a cubic before") << u"L16 10S22 4 22 10"_qs << false
                                                  << points({10, 10, 16, 10, 16.444444444444, 9.583333333333,
                                                             17.555555555556, 8.666666666667, 19, 7.75, 20.444444444444,
                                                             7.333333333333, 21.555555555556, 7.916666666667, 22, 10, 10, 10});
        // After the quadratic the control (14, 18) reflected about (18, 10) is (22, 2).
        QTest::newRow("T reflects the last quadratic control") << u"Q14 18 18 10T26 10"_qs << false
                                                               << points({10, 10, 12, 13, 14, 14, 16, 13, 18, 10, 20, 7,
                                                                          22, 6, 24, 7, 26, 10, 10, 10});
        // With the control on the current point the path is straight but the samples are not
        // evenly spaced: x = 18 + 8t², so quarters of t give 18.5, 20, 22.5 and 26.
        QTest::newRow("T after a line uses the current point") << u"L18 10T26 10"_qs << false
                                                               << points({10, 10, 18, 10, 18.5, 10, 20, 10, 22.5, 10, 26, 10, 10, 10});
        // The letter's numbers go with it. The pen stays at (20, 10), and the next L draws from
        // there.
        QTest::newRow("an unknown letter is skipped") << u"L20 10X9 9 9L20 20"_qs << false
                                                      << points({10, 10, 20, 10, 20, 20, 10, 10});
        // A close takes no numbers, so 5 5 has no command to repeat. Reading it as a line would
        // add the point (5, 5) or (15, 15) to the outline.
        QTest::newRow("numbers after a close are skipped") << u"L20 10Z 5 5L20 20"_qs << false
                                                           << points({10, 10, 20, 10, 10, 10, 20, 20, 10, 10});
    }
    void flattensEachCommand()
    {
        QFETCH(QString, data);
        QFETCH(bool, relative);
        QFETCH(QList<double>, expected);
        const QList<double> got = flattenSubpath(data, 0, data.size(), relative, 10, 10);
        // The lengths are compared first, which keeps the loop inside `expected`. The expected
        // values are written to twelve decimals, so recurring fractions differ from the computed
        // ones by less than 1e-12, well under the 1e-9 allowed.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - expected[i]) < 1e-9,
                     qPrintable(QStringLiteral("value %1: %2, expected %3").arg(i).arg(got[i]).arg(expected[i])));
    }

    void flatteningReadsOnlyItsRangeAndAlwaysEnds_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("garbage") << u"%%%&&&###"_qs;
        QTest::newRow("letters only") << u"QQQTTTZZZ"_qs;
        QTest::newRow("commas") << u",,,,,,"_qs;
        QTest::newRow("dangling command") << u"L"_qs;
        // Numbers normally repeat the command before them, but K is no command. A reader that
        // neither consumes nor skips them would loop for ever, and the test would hang instead of
        // failing a check.
        QTest::newRow("repeat after an unknown") << u"K 1 2 3 4 5 6 7"_qs;
    }
    void flatteningReadsOnlyItsRangeAndAlwaysEnds()
    {
        QFETCH(QString, data);
        const QList<double> got = flattenSubpath(data, 0, data.size(), false, 1, 2);
        // Even garbage leaves the start point and the closing return to it, so the list holds at
        // least four values, with the first x being 1 and the last y being 2.
        QVERIFY(got.size() >= 4);
        QCOMPARE(got.first(), 1.0);
        QCOMPARE(got.last(), 2.0);
        // A range that stops before a malformed number never reads it.
        const QString text = u"L5 5L1.5.5 3"_qs;
        // The first four characters are "L5 5", one complete line. The malformed 1.5.5 begins
        // right after the next L, so reading past the end of the range would throw here, as the
        // call over the full text does.
        QCOMPARE(flattenSubpath(text, 0, 4, false, 0, 0), points({0, 0, 5, 5, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(MushafFormatError, flattenSubpath(text, 0, text.size(), false, 0, 0));
    }

    void outlineContainmentIsEvenOdd_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("inside");
        // A line to the right from (2, 5) crosses the edges at x = 3, 7 and 10, an odd count, so
        // the point is inside. From (5, 5) it crosses 7 and 10, an even count. The joining edge
        // between (0, 0) and (3, 3) is walked both ways and so cancels out.
        QTest::newRow("inside the ring") << 2.0 << 5.0 << true;
        QTest::newRow("in the counter") << 5.0 << 5.0 << false;
        QTest::newRow("outside") << 11.0 << 5.0 << false;
    }
    void outlineContainmentIsEvenOdd()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, inside);
        // One outline that walks the square and then the counter inside it.
        const QList<double> outline = points({0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 3, 3, 3, 7, 7, 7, 7, 3, 3, 3, 0, 0});
        QCOMPARE(reflowOutlineContains(outline, x, y), inside);
    }

    void ownerEntriesOutsideTheWordsJoinNoWord_data()
    {
        // An entry holds a word number counted from one, with the top bit marking a secondary
        // contour. Entry 1 is thus word 0, and on this page of two words the number 3 is one too
        // many, with or without that bit. Zero and 0xFFFF are set aside for unowned and excluded
        // contours.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("primaryOfFirst");
        QTest::newRow("index 1") << 1 << 1;
        QTest::newRow("0x8000 has index 0") << 0x8000 << 0;
        QTest::newRow("past the words") << 3 << 0;
        QTest::newRow("secondary past the words") << 0x8003 << 0;
        QTest::newRow("excluded") << 0xFFFF << 0;
        QTest::newRow("unowned") << 0 << 0;
    }
    void ownerEntriesOutsideTheWordsJoinNoWord()
    {
        QFETCH(int, entry);
        QFETCH(int, primaryOfFirst);
        Fixture page;
        page.word(1, 1, 1);
        page.word(1, 1, 2);
        page.text(Fixture::rect(1000, 1000, 1100, 1100), quint16(entry));
        const reflow::PageAnalysis a = analyse(page);
        QCOMPARE(int(a.primary[0].size()), primaryOfFirst);
        QVERIFY(a.primary[1].isEmpty() && a.secondary[0].isEmpty() && a.secondary[1].isEmpty());
    }

    void cutEntriesPastTheirListsAreIgnored_data()
    {
        QTest::addColumn<int>("contour");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QList<double>>("polygon");
        QTest::addColumn<int>("cutsOfFirst");
        QTest::addColumn<int>("cutsOfSecond");
        // The polygon covers the right part, from x 1150 on, of the shared contour that runs from
        // 1000 to 1300. What lies inside goes to the first word and the rest to the second.
        const QList<double> polygon = points({1150, 900, 1300, 900, 1300, 1200, 1150, 1200});
        QTest::newRow("both words") << 2 << 0 << 1 << polygon << 1 << 1;
        QTest::newRow("contour past the text") << 3 << 0 << 1 << polygon << 0 << 0;
        QTest::newRow("negative contour") << -1 << 0 << 1 << polygon << 0 << 0;
        // The two halves are judged separately: a word number past the list loses its own half,
        // and the other word keeps its cut. A wrong contour or polygon, in contrast, drops the cut
        // for both.
        QTest::newRow("second word past the words") << 2 << 0 << 9 << polygon << 1 << 0;
        QTest::newRow("first word past the words") << 2 << 9 << 1 << polygon << 0 << 1;
        // Five numbers leave an x without its y, and the next row's two points enclose no area.
        QTest::newRow("odd polygon") << 2 << 0 << 1 << points({1150, 900, 1300, 900, 1300}) << 0 << 0;
        QTest::newRow("two points") << 2 << 0 << 1 << points({1150, 900, 1300, 900}) << 0 << 0;
    }
    void cutEntriesPastTheirListsAreIgnored()
    {
        QFETCH(int, contour);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QList<double>, polygon);
        QFETCH(int, cutsOfFirst);
        QFETCH(int, cutsOfSecond);
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::rect(1400, 1000, 1500, 1100), a);
        page.text(Fixture::rect(800, 1000, 900, 1100), b);
        // The shared contour is excluded in the owner table, so a word can reach it only through
        // the cut. Without one, word a ends at its own 1400 and word b at its own 900.
        page.text(Fixture::rect(1000, 1000, 1300, 1100), Fixture::kExcluded);
        page.cuts.append({contour, first, second, polygon});
        const reflow::PageAnalysis an = analyse(page);
        QCOMPARE(int(an.cuts[0].size()), cutsOfFirst);
        QCOMPARE(int(an.cuts[1].size()), cutsOfSecond);
        const ReflowPageGeomPtr geom = packReflowPage(an);
        if (cutsOfFirst) {
            QVERIFY(an.cuts[0][0].first);
            QCOMPARE(wordUnit(*geom, 0)->left, 1150.0); // the polygon's x inside the contour
        } else {
            QCOMPARE(wordUnit(*geom, 0)->left, 1400.0);
        }
        if (cutsOfSecond) {
            QVERIFY(!an.cuts[1][0].first);
            QCOMPARE(wordUnit(*geom, 1)->right, 1150.0);
        } else {
            QCOMPARE(wordUnit(*geom, 1)->right, 900.0);
        }
    }

    void aSharedContourTakesWhatItEnclosesWithIt()
    {
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::rect(1400, 1000, 1500, 1100), a);
        page.text(Fixture::rect(800, 1000, 900, 1100), b);
        page.text(Fixture::rect(1000, 900, 1300, 1200), Fixture::kExcluded);
        page.text(Fixture::rectReversed(1050, 1000, 1100, 1050), b); // a counter of the shared contour
        page.text(Fixture::rect(1000, 1300, 1300, 1400), Fixture::kExcluded); // excluded, not nested
        page.cuts.append({2, 0, 1, points({1150, 800, 1350, 800, 1350, 1250, 1150, 1250})});
        const reflow::PageAnalysis an = analyse(page);
        // Contour 3 lies wholly left of x = 1150, in the second word's part, and yet both cuts
        // list it: `nested` belongs to the shared contour, not to one side of the polygon. Though
        // owned by b, it leaves b's list, since otherwise it would be held twice.
        QCOMPARE(an.cuts[0][0].nested, QList<qint32>{3});
        QCOMPARE(an.cuts[1][0].nested, QList<qint32>{3});
        QVERIFY(an.nested[3]);
        QCOMPARE(an.primary[1], QList<qint32>{1});
        const ReflowPageGeomPtr geom = packReflowPage(an);
        QCOMPARE(wordUnit(*geom, 0)->contours, QList<qint32>{0});
        QCOMPARE(wordUnit(*geom, 0)->left, 1150.0);
        QCOMPARE(wordUnit(*geom, 1)->right, 1150.0);
        // The word's own contour starts at 1000; the 900 comes from its part of the shared
        // contour, so cuts widen the bounds vertically as well.
        QCOMPARE(wordUnit(*geom, 1)->top, 900.0);
    }

    void aCounterFollowsItsLetter_data()
    {
        QTest::addColumn<bool>("letterSecondary");
        QTest::addColumn<double>("counterHalf");
        QTest::addColumn<bool>("moves");
        QTest::newRow("into the primary list") << false << 40.0 << true;
        QTest::newRow("into the secondary list") << true << 40.0 << true;
        // Half a pitch is 353 / 2 = 176.5, and a half side of 88.25 gives exactly that, so the
        // limit is inclusive. The next row's 90 makes a side of 180 and stays where the table put
        // it.
        QTest::newRow("just at the limit") << false << 88.25 << true;
        QTest::newRow("over half a pitch never moves") << false << 90.0 << false;
    }
    void aCounterFollowsItsLetter()
    {
        QFETCH(bool, letterSecondary);
        QFETCH(double, counterHalf);
        QFETCH(bool, moves);
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::rect(1600, 800, 1700, 1100), a);
        // The bitwise or yields an int, so it is cast back to make both arms of the choice the
        // same 16-bit type.
        page.text(Fixture::rect(1200, 800, 1500, 1100), letterSecondary ? quint16(a | Fixture::kSecondary) : a);
        page.text(Fixture::rectReversed(1350 - counterHalf, 950 - counterHalf, 1350 + counterHalf, 950 + counterHalf), b);
        page.text(Fixture::rect(800, 800, 1000, 1100), b);
        const reflow::PageAnalysis an = analyse(page);
        // The move happens in the word lists only. Code that needs the owner after the move must
        // read `primary` and `secondary`, as the table goes on naming b for row 2.
        QCOMPARE(an.owners[2], b); // the table itself stays
        if (!moves) {
            QCOMPARE(an.primary[1], (QList<qint32>{2, 3}));
            return;
        }
        QCOMPARE(an.primary[1], QList<qint32>{3});
        if (letterSecondary) {
            QCOMPARE(an.secondary[0], (QList<qint32>{1, 2}));
            QCOMPARE(an.primary[0], QList<qint32>{0});
        } else {
            QCOMPARE(an.primary[0], (QList<qint32>{0, 1, 2}));
        }
    }

    void aContourInsideTwoLettersGoesToTheSmaller()
    {
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        const quint16 c = page.word(1, 1, 3);
        page.text(Fixture::rect(1000, 800, 1600, 1300), a);  // large letter
        page.text(Fixture::rect(1200, 900, 1400, 1100), b);  // smaller letter over it
        page.text(Fixture::rect(1280, 980, 1320, 1020), c);  // the dot inside both
        page.text(Fixture::rect(400, 900, 600, 1100), c);
        const reflow::PageAnalysis an = analyse(page);
        // The dot lies in a's letter of 600 by 500 and in b's of 200 by 200, and the smaller area
        // wins although c owns the dot. Contour 1 itself lies inside a's letter too, but at 200
        // across it is over the 176.5 limit and stays with b.
        QCOMPARE(an.primary[1], (QList<qint32>{1, 2}));
        QCOMPARE(an.primary[0], QList<qint32>{0});
        QCOMPARE(an.primary[2], QList<qint32>{3});
    }

    void aCounterInsideItsOwnWordStays()
    {
        Fixture page;
        const quint16 a = page.word(1, 1, 1);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::ring(1350, 950, 150, 40), a); // both contours of word a
        // This box encloses the counter as well, so containment alone would offer two words.
        // Picking b would pull the counter out of its own letter.
        page.text(Fixture::rect(1000, 800, 1700, 1100), b); // a larger box of b around all
        const reflow::PageAnalysis an = analyse(page);
        // The smallest holder is a's own outer square.
        QCOMPARE(an.primary[0], (QList<qint32>{0, 1}));
        QCOMPARE(an.primary[1], QList<qint32>{2});
    }

    void wordsWithoutContoursTakeTheLineBefore()
    {
        Fixture page;
        lensWord(page, page.word(1, 1, 1), 3000, 3300, 1000);
        page.word(1, 1, 2); // no contours, no cuts
        lensWord(page, page.word(1, 1, 3), 2500, 2800, 1000);
        lensWord(page, page.word(1, 2, 1), 3000, 3300, 1353);
        page.word(1, 2, 2);
        const reflow::PageAnalysis an = analyse(page);
        QCOMPARE(an.linePositions.size(), 2);
        QCOMPARE(an.wordLine, (std::vector<int>{0, 0, 0, 1, 1}));
        // An unknown height is NaN, which compares unequal even to itself, so it has to be asked
        // for with isnan.
        QVERIFY(std::isnan(an.wordY[1]));
        const ReflowPageGeomPtr geom = packReflowPage(an);
        QVERIFY(!wordUnit(*geom, 1)); // no ink, not listed
        QCOMPARE(geom->units.size(), 3);
    }

    void aPageWithoutPositionsHasNoLines()
    {
        Fixture page;
        page.word(1, 1, 1);
        page.word(1, 1, 2);
        page.text(Fixture::rect(1000, 1000, 1100, 1100), 0);
        const reflow::PageAnalysis an = analyse(page);
        QVERIFY(an.linePositions.isEmpty());
        QVERIFY(an.baselines.isEmpty());
        // Neither word has ink and there is no earlier line to take, so both get -1. Code that
        // indexes lines by this value must check it first.
        QCOMPARE(an.wordLine, (std::vector<int>{-1, -1}));
        QCOMPARE(an.comb, (reflow::Comb{0, 353}));
    }

    void linesWrapBackOrDrop()
    {
        Fixture page;
        // Two words on a line, right to left; the next line starts back at the right.
        lensWord(page, page.word(1, 1, 1), 3000, 3300, 1000);
        lensWord(page, page.word(1, 1, 2), 2000, 2300, 1010);
        lensWord(page, page.word(1, 1, 3), 3000, 3300, 1353);
        // A drop of more than 0.7 pitch without wrapping also starts a line.
        lensWord(page, page.word(1, 1, 4), 2000, 2300, 1800);
        const reflow::PageAnalysis an = analyse(page);
        // Word 2 is back at x = 3000 after word 1 at 2000, which is the wrap. Word 3 does not
        // wrap, but it lies about 447 units lower, more than 0.7 × 353 = 247.1.
        QCOMPARE(an.wordLine, (std::vector<int>{0, 0, 1, 2}));
        QCOMPARE(an.linePositions.size(), 3);
        // The median of an even count is the upper middle element.
        QCOMPARE(an.linePositions[0], an.wordY[1]);
    }

    void combFits_data()
    {
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<double>("origin");
        QTest::addColumn<double>("pitch");
        QTest::newRow("none") << QList<double>{} << 0.0 << 353.0;
        QTest::newRow("one") << QList<double>{1200} << 1200.0 << 353.0;
        QTest::newRow("exact comb") << QList<double>{1000, 1353, 1706} << 1000.0 << 353.0;
        QTest::newRow("pitch 400 falls back") << QList<double>{1000, 1400} << 1000.0 << 353.0;
        // A least-squares line through places 0 to 3: the slope is (-1500 - 676.5 + 853 + 3150) /
        // 5 = 365.3, and the mean 1539.75 less 1.5 slopes gives the origin 991.8. This pitch is
        // near enough to 353 to be kept, unlike the 400 of the row above.
        QTest::newRow("a wider comb") << QList<double>{1000, 1353, 1706, 2100} << 991.8 << 365.3;
        // Both lines fall on the same place of the comb, so no slope can be drawn through them and
        // the pitch stays at its default.
        QTest::newRow("one line a pitch apart twice") << QList<double>{1000, 1000} << 1000.0 << 353.0;
    }
    void combFits()
    {
        QFETCH(QList<double>, positions);
        QFETCH(double, origin);
        QFETCH(double, pitch);
        const reflow::Comb comb = reflow::refineComb(positions);
        QVERIFY2(std::abs(comb.origin - origin) < 1e-9, qPrintable(QString::number(comb.origin, 'g', 17)));
        QVERIFY2(std::abs(comb.pitch - pitch) < 1e-9, qPrintable(QString::number(comb.pitch, 'g', 17)));
    }

    void refinementDropsAStrayLine()
    {
        // Six lines on a pitch of 353 and one 176 units off its place (a header's text, say).
        const QList<double> positions{1000, 1353, 1530, 2059, 2412, 2765, 3118};
        const reflow::Comb first = reflow::fitComb(positions);
        const reflow::Comb refined = reflow::refineComb(positions);
        // The stray line counts as place 2, where 1706 would be exact, so it pulls by -176. Over
        // seven places that tilts the pitch by 176 / 28 to about 359.3 and shifts the origin to
        // 956. Once it is dropped, the other six fit 1000 and 353 exactly.
        QVERIFY(first.pitch > 359 && first.origin < 960);
        QVERIFY2(std::abs(refined.pitch - 353) < 1e-9 && std::abs(refined.origin - 1000) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(refined.origin).arg(refined.pitch)));
    }

    void baselinesLieOnTheWritingBand()
    {
        Fixture page;
        // A line whose words have a wide stroke from 995 to 1005 and a tall letter.
        const quint16 a = page.word(1, 1, 1);
        page.text(Fixture::rect(2000, 995, 3000, 1005) + Fixture::rect(2900, 700, 2920, 995), a);
        // A line of narrow ink only (never 176.5 across): its baseline is the comb position.
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::rect(3000, 1300, 3100, 1400), b);
        const reflow::PageAnalysis an = analyse(page);
        QCOMPARE(an.linePositions.size(), 2);
        // The ink runs from 700 to 1005, so the middle of its box would be 852.5. The baseline has
        // to come from the wide stroke instead, to within 4 units.
        QVERIFY2(std::abs(an.baselines[0] - 1000) <= 4, qPrintable(QString::number(an.baselines[0])));
        const double snapped = std::round((an.linePositions[1] - an.comb.origin) / an.comb.pitch) * an.comb.pitch + an.comb.origin;
        QCOMPARE(an.baselines[1], snapped);
        const ReflowPageGeomPtr geom = packReflowPage(an);
        QCOMPARE(wordUnit(*geom, 0)->baseline, an.baselines[0]);
        QCOMPARE(wordUnit(*geom, 0)->line, 0);
    }

    void aLineOffTheCombIsSnappedBeforeItsBandIsSearched()
    {
        Fixture page;
        // Lines at 1000 and 1400: the fit's pitch of 400 is refused, so the second line is
        // searched at 1353, where a stroke at 1390 lies outside the band's reach of its centre...
        const quint16 a = page.word(1, 1, 1);
        page.text(Fixture::rect(2000, 950, 3000, 1050), a);
        const quint16 b = page.word(1, 1, 2);
        page.text(Fixture::rect(3000, 1350, 3100, 1450), b);
        const reflow::PageAnalysis an = analyse(page);
        // The positions stay as measured; only the baseline is snapped. (1400 - 1000) / 353 is
        // 1.13, which rounds to one pitch below the origin.
        QCOMPARE(an.linePositions, (QList<double>{1000, 1400}));
        QCOMPARE(an.comb, (reflow::Comb{1000, 353}));
        // ...and the narrow ink there never reaches 176.5, so it keeps the snapped 1353.
        QCOMPARE(an.baselines[1], 1353.0);
    }
};

// Runs with a core application and no GUI, so no display is needed. The moc output is included
// below because a Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestReflowPage)
#include "tst_reflow_page.moc"
