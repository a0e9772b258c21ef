/*
 * Tests the reading, measuring, rewriting and drawing of SVG path data. splitContours cuts a path
 * into contours, giving each a text range, a start point and bounds. These go back into
 * writeSubpath or readSubpath to draw it, since the range begins after the moveto's own numbers
 * and does not hold the start. bakeAffine instead rewrites the whole text through a scale and
 * shift. Bad text has two outcomes: a malformed number throws MushafFormatError, while other stray
 * text is skipped when splitting and drawing but makes baking return an empty optional.
 */
#include "packages/mushaf_share/path_data.h"

#include <QtGui/QPainterPath>
#include <QtTest/QTest>

#include <QRandomGenerator>

#include <bit>
#include <charconv>

using namespace sq;
using namespace Qt::StringLiterals;

class TestPathData : public QObject
{
    Q_OBJECT

private slots:
    void readsNumbersByTheGrammar_data();
    void readsNumbersByTheGrammar();
    void rejectsRunsThatAreNoNumber_data();
    void rejectsRunsThatAreNoNumber();
    void readsFlagsAloneOrAsNumbers_data();
    void readsFlagsAloneOrAsNumbers();
    void decimalsReadAsTheFullConversionDoes();

    void parsesTransformLists_data();
    void parsesTransformLists();

    void splitsContoursWithRangesAndStarts();
    void boundsIncludeCurveAndArcExtrema_data();
    void boundsIncludeCurveAndArcExtrema();
    void cubicExtremaFindsTurningPoints_data();
    void cubicExtremaFindsTurningPoints();
    void arcBoundsFollowSweepAndRadii_data();
    void arcBoundsFollowSweepAndRadii();
    void neverLoopsOnMalformedData_data();
    void neverLoopsOnMalformedData();
    void survivesRandomData();

    void bakesTransformsIntoAbsoluteData_data();
    void bakesTransformsIntoAbsoluteData();
    void bakeRefusesWhatItCannotRewrite_data();
    void bakeRefusesWhatItCannotRewrite();

    void writeSubpathClosesAndMapsEveryPoint();
    void smoothCubicAfterLineUsesCurrentPoint();
    void writeSubpathDrawsArcsThroughTheirExtrema();
    void anOutlineDrawsWhatTheTextDraws_data();
    void anOutlineDrawsWhatTheTextDraws();
};

void TestPathData::readsNumbersByTheGrammar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<qsizetype>("endPosition");
    QTest::newRow("exponent") << "1e-3" << QList<double>{0.001} << qsizetype(4);
    QTest::newRow("upper exponent with sign") << "1E+2" << QList<double>{100} << qsizetype(4);
    // A sign ends the number before it, so no separator is needed: the first read stops at
    // position 2 and the second takes -5.
    QTest::newRow("minus starts the next number") << "10-5" << QList<double>{10, -5} << qsizetype(4);
    QTest::newRow("leading point") << ".5" << QList<double>{0.5} << qsizetype(2);
    QTest::newRow("trailing point") << "5." << QList<double>{5} << qsizetype(2);
    QTest::newRow("signed leading point with exponent") << "-.5e2" << QList<double>{-50} << qsizetype(5);
    QTest::newRow("plus sign") << "+3" << QList<double>{3} << qsizetype(2);
    // Separators are skipped before a number and not after it. The read of 2 therefore ends at
    // position 7, with the line break still ahead.
    QTest::newRow("commas and spaces") << " ,,1,\t2\n" << QList<double>{1, 2} << qsizetype(7);
    // With no number ahead the result is 0 and the cursor stops at the letter. The value alone
    // does not tell a caller whether a 0 was read, but the position does.
    QTest::newRow("no number stays put") << "  L" << QList<double>{0} << qsizetype(2);
    QTest::newRow("empty") << "" << QList<double>{0, 0} << qsizetype(0);
}

void TestPathData::readsNumbersByTheGrammar()
{
    QFETCH(QString, text);
    QFETCH(QList<double>, numbers);
    QFETCH(qsizetype, endPosition);
    MushafPathCursor c(text);
    for (double expected : numbers)
        QCOMPARE(c.number(), expected);
    QCOMPARE(c.position, endPosition);
}

void TestPathData::rejectsRunsThatAreNoNumber_data()
{
    QTest::addColumn<QString>("text");
    // A second point is not taken as the start of a new number, so 1.5.5 is an error and not 1.5
    // followed by 0.5.
    QTest::newRow("two points") << "1.5.5";
    QTest::newRow("two points from the start") << ".5.5";
    QTest::newRow("exponent without digits") << "3e";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("point alone") << ".";
    QTest::newRow("exponent sign without digits") << "2e+";
}

void TestPathData::rejectsRunsThatAreNoNumber()
{
    QFETCH(QString, text);
    MushafPathCursor c(text);
    QVERIFY_THROWS_EXCEPTION(MushafFormatError, c.number());
    // Every operation that reads numbers raises the same error.
    const QString data = "M0 0L" + text + " 1";
    QVERIFY_THROWS_EXCEPTION(MushafFormatError, splitContours(data));
    QVERIFY_THROWS_EXCEPTION(MushafFormatError, bakeAffine(data, MushafAffine{2, 2, 0, 0}));
}

void TestPathData::decimalsReadAsTheFullConversionDoes()
{
    // Short decimals take a quicker way than long ones or those with an exponent: every one
    // must give the double the full conversion gives, to the last bit (and the sign of zero).
    QStringList texts{u"0"_s, u"-0"_s, u"-0.0"_s, u"0.1"_s, u"0.3"_s, u"123.456"_s, u"999999999999999"_s,
                      u"9999999999999999"_s, u"0.000000000000000000001"_s, u"1.0000000000000000000001"_s,
                      u"12345678901234567890"_s, u"4503599627370497.5"_s, u"00000000000000000012.5"_s,
                      u"-1234.56789012345"_s, u"7e22"_s, u".0000000000000000000000123"_s};
    // The seed is fixed, so a failing text comes back on the next run.
    QRandomGenerator random(20261217);
    for (int k = 0; k < 20000; ++k) {
        QString text = random.bounded(4) == 0 ? u"-"_s : QString();
        const int digits = 1 + random.bounded(18);
        // The point may fall before any digit or after the last. Three digits with point = 1 give
        // a text like 4.07, point = 0 gives .407, and point = 3 is never reached in the loop and
        // leaves a whole number.
        const int point = random.bounded(digits + 1);
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += u'.';
            text += QChar(u'0' + random.bounded(10));
        }
        texts << text;
    }
    for (const QString& text : texts) {
        const QByteArray latin = text.toLatin1();
        // The sign is left out of the reference conversion and put back below by negating, which
        // also turns the 0 of "-0" into negative zero.
        const char* first = latin.constData() + (latin.startsWith('-') ? 1 : 0);
        double expected = 0;
        const auto [end, ec] = std::from_chars(first, latin.constData() + latin.size(), expected);
        // The reference must have used up the whole text; otherwise the comparison below would be
        // against only part of it.
        QVERIFY2(ec == std::errc() && end == latin.constData() + latin.size(), latin.constData());
        if (latin.startsWith('-'))
            expected = -expected;
        const std::optional<double> value = parseMushafDecimal(text);
        QVERIFY2(value.has_value(), latin.constData());
        // The bits are compared because == treats 0 and -0 as equal. The message prints 17 digits,
        // enough to tell neighbouring doubles apart.
        QVERIFY2(std::bit_cast<quint64>(*value) == std::bit_cast<quint64>(expected),
                 qPrintable(text + u": "_s + QString::number(*value, 'g', 17) + u" against "_s
                            + QString::number(expected, 'g', 17)));
    }
}

void TestPathData::readsFlagsAloneOrAsNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("flags");
    // A 0 or 1 is a complete flag by itself, so 01 is two flags and not the number 1. Anything
    // else is read as a number and is true unless zero; at the end of the text a flag is false.
    QTest::newRow("touching 01") << "01" << QList<bool>{false, true};
    QTest::newRow("touching 11") << "11" << QList<bool>{true, true};
    QTest::newRow("separated") << "1,0" << QList<bool>{true, false};
    QTest::newRow("other numbers") << "2 0.0" << QList<bool>{true, false, false};
    QTest::newRow("end") << "" << QList<bool>{false};
}

void TestPathData::readsFlagsAloneOrAsNumbers()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, flags);
    MushafPathCursor c(text);
    for (bool expected : flags)
        QCOMPARE(c.flag(), expected);
}

void TestPathData::parsesTransformLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<double>>("affine");
    // The rightmost transform acts on the point first, so x becomes 2x + 10. The other order would
    // give a shift of 20. A single scale argument serves both axes, and a single translate
    // argument leaves y unshifted.
    QTest::newRow("translate then scale") << "translate(10) scale(2)" << true << QList<double>{2, 2, 10, 0};
    QTest::newRow("scale pair") << "scale(2, 3)" << true << QList<double>{2, 3, 0, 0};
    QTest::newRow("matrix") << "matrix(1 0 0 1 5 6)" << true << QList<double>{1, 1, 5, 6};
    QTest::newRow("commas between") << "translate(1,2),scale(3)" << true << QList<double>{3, 3, 1, 2};
    QTest::newRow("blank") << "  " << true << QList<double>{1, 1, 0, 0};
    // The result holds just a scale and a shift for each axis, so a matrix that mixes x and y has
    // no form here and is turned down like a rotation or a skew.
    QTest::newRow("swapping matrix") << "matrix(0 1 1 0 0 0)" << false << QList<double>{};
    QTest::newRow("rotate") << "rotate(90)" << false << QList<double>{};
    QTest::newRow("skew") << "translate(1) skewX(10)" << false << QList<double>{};
    QTest::newRow("upper-case name") << "Translate(1)" << false << QList<double>{};
    QTest::newRow("stray text") << "translate(1) x" << false << QList<double>{};
    QTest::newRow("trailing comma") << "translate(1)," << false << QList<double>{};
    QTest::newRow("bad number") << "scale(2x)" << false << QList<double>{};
    QTest::newRow("too many arguments") << "translate(1 2 3)" << false << QList<double>{};
}

void TestPathData::parsesTransformLists()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QList<double>, affine);
    const std::optional<MushafAffine> t = MushafAffine::parse(text);
    QCOMPARE(t.has_value(), valid);
    // A refused text has no affine to read, so the comparison below must not be reached.
    if (!valid)
        return;
    QCOMPARE(QList<double>({t->scaleX, t->scaleY, t->translateX, t->translateY}), affine);
}

void TestPathData::splitsContoursWithRangesAndStarts()
{
    const QString one = "M10 20L30 40";
    const QList<MushafSubpath> a = splitContours(one);
    QCOMPARE(a.size(), 1);
    QCOMPARE(QList<double>({a[0].left, a[0].top, a[0].right, a[0].bottom}), QList<double>({10, 20, 30, 40}));
    // Characters 0 to 5 are the moveto and its two numbers, so the range starts at the L. The
    // point they gave is kept in startX and startY.
    QCOMPARE(a[0].start, qsizetype(6));
    QCOMPARE(a[0].end, one.size());
    QCOMPARE(a[0].startX, 10.0);
    QCOMPARE(a[0].startY, 20.0);
    QVERIFY(!a[0].relative);

    // The first contour runs from (10, 20) to (15, 25) and closes. The second starts 5 further
    // each way, at (15, 25), and its leading pair 5 0 is a line to (20, 25), which gives the right
    // edge of 20.
    const QString two = "m10 20 5 5z m5 5 5 0z";
    const QList<MushafSubpath> b = splitContours(two);
    QCOMPARE(b.size(), 2);
    QVERIFY(b[0].relative);
    // The first contour's range ends where the next moveto begins, so the ranges do not overlap.
    QCOMPARE(b[0].end, two.indexOf(u'm', 1));
    // z returned the current point to (10, 20), so the second m starts from there.
    QCOMPARE(b[1].startX, 15.0);
    QCOMPARE(b[1].startY, 25.0);
    QCOMPARE(b[1].right, 20.0);

    // With no moveto there is no start point, hence no contour.
    QVERIFY(splitContours(u"L10 10").isEmpty());
}

void TestPathData::boundsIncludeCurveAndArcExtrema_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QList<double>>("bounds");
    // Each list is left, top, right, bottom. The control points lie at y = 100 but the curve gets
    // only to 75, at t = 1/2, so taking the control points as bounds would be too large.
    QTest::newRow("cubic bulge") << "M0 0C0 100 100 100 100 0" << QList<double>{0, 0, 100, 75};
    QTest::newRow("relative cubic offsets every pair") << "M10 10c0 100 100 100 100 0" << QList<double>{10, 10, 110, 85};
    // The reflected control point is (50, 100), opposite (50, -100) about the join at (50, 0), so
    // the second half swings down to 75 as far as the first went up.
    QTest::newRow("smooth cubic reflects") << "M0 0C0 -100 50 -100 50 0S100 100 100 0" << QList<double>{0, -75, 100, 75};
    QTest::newRow("quadratic") << "M0 0Q50 100 100 0" << QList<double>{0, 0, 100, 50};
    QTest::newRow("smooth quadratic") << "M0 0Q25 50 50 0T100 0" << QList<double>{0, -25, 100, 25};
    // With y pointing down, sweep 1 between these end points passes above the chord, so the top is
    // -50; sweep 0 passes below it.
    QTest::newRow("arc sweep 1") << "M0 0A50 50 0 0 1 100 0" << QList<double>{0, -50, 100, 0};
    QTest::newRow("arc sweep 0") << "M0 0A50 50 0 0 0 100 0" << QList<double>{0, 0, 100, 50};
    QTest::newRow("arc with zero radius") << "M0 0A0 50 0 0 1 100 20" << QList<double>{0, 0, 100, 20};
    // The rotation 0 is followed by 01, read as large = 0 and sweep = 1. Read as one number, the
    // arc would take its end point from the wrong values.
    QTest::newRow("touching flags 01") << "M0 0a50 50 0 01 100 0" << QList<double>{0, -50, 100, 0};
    QTest::newRow("touching flags 11") << "M0 0a50 50 0 11 100 0" << QList<double>{0, -50, 100, 0};
    QTest::newRow("horizontal and vertical") << "M5 5H-5V20h3v-30" << QList<double>{-5, -10, 5, 20};
}

void TestPathData::boundsIncludeCurveAndArcExtrema()
{
    QFETCH(QString, d);
    QFETCH(QList<double>, bounds);
    const QList<MushafSubpath> c = splitContours(d);
    QCOMPARE(c.size(), 1);
    const QList<double> got{c[0].left, c[0].top, c[0].right, c[0].bottom};
    // The extrema come out of floating-point roots, so a small tolerance is allowed, and the
    // message names the side by its place in the list.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(got[i] - bounds[i]) < 1e-9, qPrintable(QString("side %1: %2").arg(i).arg(got[i])));
}

void TestPathData::cubicExtremaFindsTurningPoints_data()
{
    QTest::addColumn<QList<double>>("p");
    QTest::addColumn<double>("least");
    QTest::addColumn<double>("greatest");
    QTest::newRow("monotone") << QList<double>{0, 1, 2, 3} << 0.0 << 3.0;
    QTest::newRow("bulge") << QList<double>{0, 100, 100, 0} << 0.0 << 75.0;
    // This curve turns twice, and both turning points, at 50 / sqrt(3) either side of zero, lie
    // beyond the end values.
    QTest::newRow("s-curve") << QList<double>{0, 100, -100, 0} << -28.867513459481287 << 28.867513459481287;
    // Here the t² term of the derivative vanishes, so the quadratic formula would divide by zero.
    // The one turning point left is t = 1/2, where 3/8 * 30 + 3/8 * 30 = 22.5.
    QTest::newRow("quadratic-like (a = 0)") << QList<double>{0, 30, 30, 0} << 0.0 << 22.5;
}

void TestPathData::cubicExtremaFindsTurningPoints()
{
    QFETCH(QList<double>, p);
    QFETCH(double, least);
    QFETCH(double, greatest);
    const auto [l, g] = cubicExtrema(p[0], p[1], p[2], p[3]);
    QVERIFY(std::abs(l - least) < 1e-9);
    QVERIFY(std::abs(g - greatest) < 1e-9);
}

void TestPathData::arcBoundsFollowSweepAndRadii_data()
{
    QTest::addColumn<QList<double>>("arc"); // large, sweep, x1, y1, rx, ry, rotation, x2, y2
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("half circle up") << QList<double>{0, 1, 0, 0, 50, 50, 0, 100, 0} << QRectF(0, -50, 100, 50);
    QTest::newRow("half circle down") << QList<double>{0, 0, 0, 0, 50, 50, 0, 100, 0} << QRectF(0, 0, 100, 50);
    // A radius of 10 cannot span end points 100 apart, so both radii grow to 50 and the result
    // equals the first row.
    QTest::newRow("radii too small are scaled") << QList<double>{0, 1, 0, 0, 10, 10, 0, 100, 0} << QRectF(0, -50, 100, 50);
    // The centre is (50, -86.6) with radius 100. The sides at -50 and 150 and the top at -186.6
    // are on the arc, but the circle's lowest point, at 13.4, is in the part left out, so the
    // bottom stays at 0.
    QTest::newRow("large arc") << QList<double>{1, 1, 0, 0, 100, 100, 0, 100, 0}
                               << QRectF(-50, -186.60254037844385, 200, 186.60254037844385);
    QTest::newRow("zero radius") << QList<double>{0, 1, 0, 0, 0, 50, 0, 100, 20} << QRectF(0, 0, 100, 20);
    // An arc that ends where it starts draws nothing, so its bounds are that single point.
    QTest::newRow("same end points") << QList<double>{0, 1, 5, 5, 50, 50, 0, 5, 5} << QRectF(5, 5, 0, 0);
    QTest::newRow("rotated ellipse quarter") << QList<double>{0, 1, 0, 0, 100, 50, 90, 50, 100} << QRectF(0, 0, 50, 100);
}

void TestPathData::arcBoundsFollowSweepAndRadii()
{
    QFETCH(QList<double>, arc);
    QFETCH(QRectF, bounds);
    const QRectF r = arcBounds(arc[0] != 0, arc[1] != 0, arc[2], arc[3], arc[4], arc[5], arc[6], arc[7], arc[8]);
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    QVERIFY2(near(r.left(), bounds.left()) && near(r.top(), bounds.top()) && near(r.right(), bounds.right()) &&
                 near(r.bottom(), bounds.bottom()),
             qPrintable(QString("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom())));
    // The bounds hold every point of the drawn arc.
    QPainterPath path;
    path.moveTo(arc[2], arc[3]);
    // The columns put the two flags first, as arcBounds takes them, while path text has them after
    // the radii and rotation. That is why indices 0 and 1 come in seventh and eighth.
    const QString d = QString("M%1 %2A%3 %4 %5 %6 %7 %8 %9")
                          .arg(arc[2]).arg(arc[3]).arg(arc[4]).arg(arc[5]).arg(arc[6]).arg(arc[0]).arg(arc[1]).arg(arc[7]).arg(arc[8]);
    const QList<MushafSubpath> c = splitContours(d);
    QPainterPath drawn;
    writeSubpath(d, c[0].start, c[0].end, false, drawn, c[0].startX, c[0].startY, 0, 0, 1, 1);
    // (Cubic segments stray outside a true ellipse by under 0.03 % of its radius.)
    const QRectF tight = drawn.boundingRect();
    // The largest radius in the table is 100, and 0.03 % of it is 0.03, so 0.05 leaves room for
    // the curve approximation without hiding a wrong extreme.
    const double slack = 0.05;
    QVERIFY(tight.left() >= r.left() - slack && tight.right() <= r.right() + slack);
    QVERIFY(tight.top() >= r.top() - slack && tight.bottom() <= r.bottom() + slack);
}

void TestPathData::neverLoopsOnMalformedData_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<int>("contours");
    QTest::newRow("unknown letter") << "M0 0 X5 5 L10 10" << 1;
    QTest::newRow("stray character") << "M0 0 L#10 10" << 1;
    QTest::newRow("numbers after close") << "M0 0 L5 5 Z 7 7 L3 3" << 1;
    QTest::newRow("numbers before a command") << "5 5 M1 1 L2 2" << 1;
    QTest::newRow("only garbage") << "#%&!?" << 0;
    QTest::newRow("letters only") << "xyzw" << 0;
    QTest::newRow("unknown letter at the end") << "M0 0 L1 1 X" << 1;
    QTest::newRow("non-ASCII") << u"M0 0 L\u0661\u0662 3"_qs << 1;
}

void TestPathData::neverLoopsOnMalformedData()
{
    QFETCH(QString, d);
    QFETCH(int, contours);
    // Returning at all is half of the check: a reader that made no progress on a character it does
    // not know would stay here. The count then shows which text still gives a contour.
    const QList<MushafSubpath> c = splitContours(d);
    QCOMPARE(c.size(), contours);
    for (const MushafSubpath& s : c) {
        QPainterPath path;
        writeSubpath(d, s.start, s.end, s.relative, path, s.startX, s.startY, 0, 0, 1, 1);
        // Even if the rest of the range cannot be used, the moveto's point is drawn.
        QVERIFY(path.elementCount() >= 1);
    }
}

void TestPathData::survivesRandomData()
{
    // Random mixes of path characters: every call ends (with a result or a format error).
    QRandomGenerator rng(20240607);
    // X is no path command, and e next to digits, signs and points gives both valid and broken
    // exponents. Lengths run from 0 to 39, so empty text is included.
    const QString alphabet = "MmLlHhVvCcSsQqTtAaZzXe0123456789.-+, \t";
    for (int round = 0; round < 3000; ++round) {
        QString d;
        const int n = int(rng.bounded(40));
        for (int i = 0; i < n; ++i)
            d += alphabet[int(rng.bounded(alphabet.size()))];
        try {
            const QList<MushafSubpath> c = splitContours(d);
            for (const MushafSubpath& s : c) {
                QPainterPath path;
                writeSubpath(d, s.start, s.end, s.relative, path, s.startX, s.startY, 1, 2, 3, 4);
            }
        } catch (const MushafFormatError&) {
        }
        // Baking has its own try block, so it is still run on text that splitting rejected. The
        // scale of -1 leads to the mirrored cases too.
        try {
            bakeAffine(d, MushafAffine{-1, 2, 3, 4});
        } catch (const MushafFormatError&) {
        }
    }
}

void TestPathData::bakesTransformsIntoAbsoluteData_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QList<double>>("affine");
    QTest::addColumn<QString>("baked");
    // Each point is scaled and then shifted: x = 1 becomes 1 * 2 + 10 = 12, and x = 2 becomes 14.
    QTest::newRow("scale and shift") << "M1 1L2 2" << QList<double>{2, 2, 10, 0} << "M12 2L14 4";
    QTest::newRow("relative made absolute") << "m1 1l1 1h2v-1z" << QList<double>{1, 1, 0, 0} << "M1 1L2 2H4V1Z";
    // Pairs that follow a moveto are line-tos and are written with a letter of their own.
    QTest::newRow("implicit line-tos") << "M0 0 1 1 2 2" << QList<double>{1, 1, 0, 0} << "M0 0L1 1L2 2";
    QTest::newRow("curves keep their letters") << "M0 0C1 1 2 2 3 3S4 4 5 5Q6 6 7 7T8 8"
                                               << QList<double>{1, 1, 0, 0} << "M0 0C1 1 2 2 3 3S4 4 5 5Q6 6 7 7T8 8";
    QTest::newRow("relative curve offsets every pair") << "M10 10c1 1 2 2 3 3" << QList<double>{1, 1, 0, 0}
                                                       << "M10 10C11 11 12 12 13 13";
    // Numbers are written with at most two decimals and no trailing zeros, and a value that rounds
    // to zero loses its sign, so -0.001 becomes 0 and not -0.
    QTest::newRow("number format") << "M3.14159 2.50L10 -0.001" << QList<double>{1, 1, 0, 0} << "M3.14 2.5L10 0";
    // Mirroring one axis reverses the direction of travel, so the sweep flag changes from 1 to 0
    // and the rotation from 30 to -30. Changing only the end point would bend the arc to the wrong
    // side.
    QTest::newRow("mirrored arc flips sweep and rotation") << "M0 0A10 20 30 0 1 5 5" << QList<double>{-1, 1, 0, 0}
                                                           << "M0 0A10 20 -30 0 0 -5 5";
    // At 90 degrees the first radius lies along y and the second along x. The x scale of 2
    // therefore belongs to the second, 20 to 40, and the first stays 10.
    QTest::newRow("quarter-turn arc swaps radius scales") << "M0 0A10 20 90 1 0 5 5" << QList<double>{2, 1, 0, 0}
                                                          << "M0 0A10 40 90 1 0 10 5";
    // A circle looks the same at any rotation, so 45 can be dropped before scaling. The result is
    // an ellipse of 20 by 10 lined up with the axes.
    QTest::newRow("circular arc ignores rotation") << "M0 0a10 10 45 0 1 5 5" << QList<double>{2, 1, 0, 0}
                                                   << "M0 0A20 10 0 0 1 10 5";
}

void TestPathData::bakesTransformsIntoAbsoluteData()
{
    QFETCH(QString, d);
    QFETCH(QList<double>, affine);
    QFETCH(QString, baked);
    const std::optional<QString> got = bakeAffine(d, MushafAffine{affine[0], affine[1], affine[2], affine[3]});
    QVERIFY(got);
    QCOMPARE(*got, baked);
}

void TestPathData::bakeRefusesWhatItCannotRewrite_data()
{
    QTest::addColumn<QString>("d");
    // An ellipse turned by 30 degrees and stretched in x alone becomes an ellipse with other radii
    // at another angle, which scaling each radius does not give.
    QTest::newRow("skewing arc") << "M0 0A10 20 30 0 1 5 5";
    QTest::newRow("no leading command") << "1 1 L2 2";
    // Stricter than splitContours, which skips such numbers and still returns the contour.
    QTest::newRow("numbers after close") << "M0 0L1 1Z 2 2";
    QTest::newRow("unknown command") << "M0 0X1 1";
    // A number past double's range reads as infinite; written back it would not read.
    QTest::newRow("number beyond range") << "M0 0c0 -66 54-1E08020 1 1";
    // 1e308 is a valid double, but the scale of 2 takes it past the largest one, about 1.8e308.
    // The check must therefore look at results and not only at input.
    QTest::newRow("scaled beyond range") << "M0 0L1e308 1";
}

void TestPathData::bakeRefusesWhatItCannotRewrite()
{
    QFETCH(QString, d);
    // These come back as an empty optional and not as an exception; MushafFormatError is kept for
    // runs that are no number.
    QVERIFY(!bakeAffine(d, MushafAffine{2, 1, 0, 0}));
}

void TestPathData::writeSubpathClosesAndMapsEveryPoint()
{
    const QString d = "M10 20L30 20L30 40";
    const QList<MushafSubpath> c = splitContours(d);
    QPainterPath path;
    writeSubpath(d, c[0].start, c[0].end, c[0].relative, path, c[0].startX, c[0].startY, 5, 7, 2, 3);
    // The text has no Z, yet the contour is closed.
    QCOMPARE(path.elementCount(), 4); // move, two lines and the closing line
    // The last four arguments are the shift and then the scale: 10 * 2 + 5 = 25 and 20 * 3 + 7 =
    // 67. The start point goes through the same mapping as the points read from the text.
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(25, 67));
    QCOMPARE(QPointF(path.elementAt(2)), QPointF(65, 127));
    QCOMPARE(QPointF(path.elementAt(3)), QPointF(25, 67));

    // A relative contour's leading numbers are relative line-tos.
    const QString r = "m10 20 5 0 0 5";
    const QList<MushafSubpath> rc = splitContours(r);
    QPainterPath rp;
    writeSubpath(r, rc[0].start, rc[0].end, rc[0].relative, rp, rc[0].startX, rc[0].startY, 0, 0, 1, 1);
    // The steps are (10, 20), (15, 20), (15, 25). Read as absolute, the last pair would be (0, 5);
    // the relative flag is what carries this, as the moveto letter is outside the range.
    QCOMPARE(QPointF(rp.elementAt(2)), QPointF(15, 25));
}

void TestPathData::smoothCubicAfterLineUsesCurrentPoint()
{
    const QString d = "M0 0C10 10 20 10 30 0L40 0S50 10 60 0";
    const QList<MushafSubpath> c = splitContours(d);
    QPainterPath path;
    writeSubpath(d, c[0].start, c[0].end, false, path, 0, 0, 0, 0, 1, 1);
    // elements: move, cubic (3), line, cubic (3) ...; the second cubic's first control point
    // is the current point (40, 0), not a reflection of the earlier cubic.
    QCOMPARE(path.elementAt(5).type, QPainterPath::CurveToElement);
    QCOMPARE(QPointF(path.elementAt(5)), QPointF(40, 0));
    // The bounds follow the same rule as the drawing. A reflection of (20, 10) about (40, 0) would
    // put a control point at (60, -10) and take the top below zero.
    QCOMPARE(c[0].top, 0.0);
}

void TestPathData::writeSubpathDrawsArcsThroughTheirExtrema()
{
    const QString d = "M0 0A50 50 0 0 1 100 0";
    const QList<MushafSubpath> c = splitContours(d);
    QPainterPath path;
    writeSubpath(d, c[0].start, c[0].end, false, path, 0, 0, 0, 0, 1, 1);
    // The half circle peaks at y = -50 and closes along y = 0, so a point just under the peak is
    // inside and one on the other side of the chord is not.
    QVERIFY(path.contains(QPointF(50, -45)));
    QVERIFY(!path.contains(QPointF(50, 10)));
    // Under a mirroring scale the arc still bulges the mirrored way.
    QPainterPath mirrored;
    writeSubpath(d, c[0].start, c[0].end, false, mirrored, 0, 0, 0, 0, 1, -1);
    QVERIFY(mirrored.contains(QPointF(50, 45)));
}

void TestPathData::anOutlineDrawsWhatTheTextDraws_data()
{
    QTest::addColumn<QString>("d");
    QTest::newRow("lines, across and down") << u"M10 20L30 20H50V40l-5 5h-10v-3Z"_s;
    QTest::newRow("relative moveto with leading line-tos") << u"m10 20 5 0 0 5z"_s;
    QTest::newRow("cubics, smooth after a cubic and after a line")
        << u"M0 0C10 10 20 10 30 0S50 -10 60 0L70 0s10 10 20 0c1 2 3 4 5 6"_s;
    QTest::newRow("quadratics, smooth after one") << u"M0 0Q10 20 20 0T40 0q5 5 10 0t10 0"_s;
    QTest::newRow("arcs, large and swept, relative") << u"M0 0A50 30 20 1 0 100 0a10 10 0 0 1 20 0Z"_s;
    // Reading and drawing both have to step over the same stray text, or the two paths would
    // differ in length.
    QTest::newRow("numbers after a close and stray letters skipped") << u"M0 0L10 0Z 5 5 K L20 20"_s;
    QTest::newRow("two moves in one contour's range") << u"M0 0L10 0M20 20L30 30"_s;
}

void TestPathData::anOutlineDrawsWhatTheTextDraws()
{
    QFETCH(QString, d);
    const QList<MushafSubpath> contours = splitContours(d);
    QVERIFY(!contours.isEmpty());
    // The first contour read up to the text's end, so that a later moveto is inside its range.
    const MushafSubpath& c = contours.first();
    // Reads the text once into a list that can be drawn many times under different mappings, where
    // writeSubpath reads the text again for each one.
    const MushafOutline outline = readSubpath(d, c.start, d.size(), c.relative, c.startX, c.startY);
    struct Mapping
    {
        double dx, dy, sx, sy;
    };
    // The mappings are no change, a shift with unequal scales, and a mirroring in x, which is
    // where an arc drawn with the wrong direction would show.
    for (const Mapping m : {Mapping{0, 0, 1, 1}, Mapping{5, -7, 2, 3}, Mapping{100, 40, -0.5, 1.5}}) {
        QPainterPath text;
        writeSubpath(d, c.start, d.size(), c.relative, text, c.startX, c.startY, m.dx, m.dy, m.sx, m.sy);
        QPainterPath read;
        outline.draw(read, m.dx, m.dy, m.sx, m.sy);
        // The counts must agree first, since the loop uses one index into both paths.
        QCOMPARE(read.elementCount(), text.elementCount());
        for (int i = 0; i < text.elementCount(); ++i) {
            QCOMPARE(read.elementAt(i).type, text.elementAt(i).type);
            // Exactly the same arithmetic, so exactly the same points.
            QCOMPARE(read.elementAt(i).x, text.elementAt(i).x);
            QCOMPARE(read.elementAt(i).y, text.elementAt(i).y);
        }
    }
    // A list cut short draws what it holds and never reads past it (the sanitisers watch).
    MushafOutline cut = outline;
    // Only the points are halved and the rest of the outline is kept, so drawing runs out of
    // points before it has finished and has to stop there.
    cut.points.resize(cut.points.size() / 2);
    QPainterPath whole;
    outline.draw(whole, 0, 0, 1, 1);
    QPainterPath partial;
    cut.draw(partial, 0, 0, 1, 1);
    QVERIFY(partial.elementCount() < whole.elementCount());
}

QTEST_APPLESS_MAIN(TestPathData)
#include "tst_path_data.moc"
