// The printed views' pure geometry: the page mapping, legible word colours, the typical gap,
// row breaking with alignment and a row limit, phrase positions, Hafs word addresses and the
// word strip's places.

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/theme/chrome_color.h"
#include "features/quran/printed/views/mushaf_ayah_line_geometry.h"
#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran/printed/views/printed_row_geometry.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::printed;

namespace {

// Converts both colours to the theme's type, so the expectations measure contrast with the
// chrome's own function.
double contrastOf(const QColor& a, const QColor& b)
{
    return chrome::contrast(ChromeColor::fromQColor(a), ChromeColor::fromQColor(b));
}

// Stands in where a normaliser is required but the words should be compared exactly as written.
QString identityWord(const QString& w)
{
    return w;
}

} // namespace

// Every case calls plain functions with literal numbers, so no world or fixture is set up. Most
// expectations come from one scale: a row of a given size shows 353 page units, and its baseline
// lies 0.64 of the way down.
class TestPrintedRowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void pageMappingPutsAnchorAndBaselineOnTheBox_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("anchorLeft");
        QTest::addColumn<double>("base");
        QTest::newRow("30 px") << 30.0 << 0.5 << 0.4;
        QTest::newRow("60 px, left edge") << 60.0 << 0.0 << 0.9;
        QTest::newRow("46 px strip") << 46.0 << 0.77 << 0.123;
    }
    void pageMappingPutsAnchorAndBaselineOnTheBox()
    {
        QFETCH(double, size);
        QFETCH(double, anchorLeft);
        QFETCH(double, base);
        const QSizeF canvas(3904, 5504);
        const double s = rowScale(size);
        const double at = baselineAtFor(canvas.height());
        // The page is scaled as a whole and then shifted so that the wanted spot falls on the box.
        // For size 60 and base 0.9 the page is about 935.5 pixels high, the base lies 842.0 down
        // it and must land at 38.4, so the page's top is at about −803.6.
        const QRectF page = printedPageRect(canvas, anchorLeft, base, at, s);
        QCOMPARE(page.width(), canvas.width() * s);
        QCOMPARE(page.height(), canvas.height() * s);
        // The anchor edge lands on x = 0, the baseline 0.64 of the row down.
        QVERIFY(qAbs(page.left() + anchorLeft * page.width()) < 1e-9);
        QVERIFY(qAbs(page.top() + base * page.height() - 0.64 * size) < 1e-9);
    }

    void inkRisingAboveItsLineMapsAboveTheBox()
    {
        // Letters sit on the baseline at 0.5; a mark rises 300 units above it, more than the
        // 225.92 units the row keeps above the baseline, so it maps above the box's top.
        const QSizeF canvas(1000, 1000);
        const double s = rowScale(30);
        const QRectF page = printedPageRect(canvas, 0.4, 0.5, baselineAtFor(1000), s);
        // The mark's top is 300 × 30 / 353 ≈ 25.5 pixels above a baseline that lies at 19.2, so it
        // ends up at about −6.3.
        const QRectF mark = mappedInkBox(page, MushafInkRect{0.42, 0.2, 0.45, 0.25});
        const QRectF letters = mappedInkBox(page, MushafInkRect{0.4, 0.4, 0.5, 0.5});
        QVERIFY(mark.top() < 0);
        QVERIFY(qAbs(letters.bottom() - 0.64 * 30) < 1e-9);
        // The anchor given above, 0.4, is also the letters' left edge, so they start at x = 0.
        QVERIFY(qAbs(letters.left()) < 1e-9);
    }

    // The flag gives the direction: on a dark ground the colour may only get lighter, on a light
    // one only darker. The last row asks for lighter on white, where no step can reach the
    // contrast, so it runs into the end of the lightness range.
    void legibleOnStepsTowardContrastThree_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("dark");
        QTest::newRow("gold on white") << QColor(0xd8, 0xc0, 0x70) << QColor(Qt::white) << false;
        QTest::newRow("dark red on black") << QColor(0x60, 0x10, 0x10) << QColor(Qt::black) << true;
        QTest::newRow("already legible") << QColor(0x20, 0x20, 0x80) << QColor(Qt::white) << false;
        QTest::newRow("translucent accent on card") << QColor(0x40, 0x80, 0x60, 0x80) << QColor(0x1a, 0x1a, 0x1a) << true;
        QTest::newRow("white on white cannot get there lighter") << QColor(0xf0, 0xf0, 0xf0) << QColor(Qt::white) << true;
    }
    void legibleOnStepsTowardContrastThree()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, background);
        QFETCH(bool, dark);
        const QColor out = legibleOn(colour, background, dark);
        const QColor inHsl = colour.toHsl();
        const QColor outHsl = out.toHsl();
        // Only the lightness may change; a translucent colour keeps its alpha.
        QCOMPARE(out.alpha(), colour.alpha());
        // A colour that already reads comes back untouched, without even a rounding trip through
        // HSL.
        if (contrastOf(colour, background) >= 3) {
            QCOMPARE(out, colour);
            return;
        }
        const double moved = outHsl.lightnessF() - inHsl.lightnessF();
        if (dark)
            QVERIFY(moved >= -1e-3);
        else
            QVERIFY(moved <= 1e-3);
        // The small allowance covers the rounding of colours converted to HSL and back.
        QVERIFY(qAbs(moved) <= kLegibleSteps * kLegibleStep + 1e-3);
        // Stops at the first step that reads, else after 30 steps.
        const bool reads = contrastOf(out, background) >= 3;
        // The search may end in three ways: the colour reads, all steps are used up, or the
        // lightness has reached 0 or 1 and cannot go further.
        QVERIFY(reads || qAbs(qAbs(moved) - kLegibleSteps * kLegibleStep) < 1e-3 || outHsl.lightnessF() <= 0.001 ||
                outHsl.lightnessF() >= 0.999);
        QCOMPARE(outHsl.hslHueF(), inHsl.hslHueF());
    }

    void typicalGapIsTheUpperMiddleOfThePositiveGaps_data()
    {
        QTest::addColumn<QList<double>>("gaps");
        QTest::addColumn<double>("expected");
        QTest::newRow("odd") << QList<double>{5, 1, 3} << 3.0;
        // Sorted, the gaps are 1, 2, 3, 4; with an even count the upper of the two middle values,
        // 3, is taken and no average is made.
        QTest::newRow("even takes the upper middle") << QList<double>{4, 1, 2, 3} << 3.0;
        // Overlapping or touching words give gaps of zero or less. They are dropped before the
        // middle is chosen: 1 and 7 remain, and the upper one is 7.
        QTest::newRow("non-positive ignored") << QList<double>{-2, 0, 7, 1} << 7.0;
        QTest::newRow("none: the fallback") << QList<double>{0, -1} << 46.848;
        QTest::newRow("empty: the fallback") << QList<double>{} << 46.848;
    }
    void typicalGapIsTheUpperMiddleOfThePositiveGaps()
    {
        QFETCH(QList<double>, gaps);
        QFETCH(double, expected);
        // The second argument is returned when no positive gap is left: 0.012 × 3904 = 46.848.
        QCOMPARE(typicalGap(gaps, 0.012 * 3904), expected);
    }

    // The x values are left edges in a row filled from the right. A limit of 0 rows means no
    // limit.
    void rowsBreakRightToLeftAndAlign_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<double>("available");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<double>("height");
        // Gap 10, size 30: rows 30 high, 5.4 apart.
        QTest::newRow("one row, start") << QList<double>{40, 30} << 100.0 << 0 << 0 << QList<int>{0, 0}
                                        << QList<double>{60, 20} << 30.0;
        // The row takes 40 + 10 + 30 = 80, and half of the 20 left over goes to the right side:
        // the first box starts at 100 − 10 − 40 = 50, the second at 50 − 10 − 30 = 10.
        QTest::newRow("one row, centre") << QList<double>{40, 30} << 100.0 << 1 << 0 << QList<int>{0, 0}
                                         << QList<double>{50, 10} << 30.0;
        QTest::newRow("one row, end") << QList<double>{40, 30} << 100.0 << 2 << 0 << QList<int>{0, 0}
                                      << QList<double>{40, 0} << 30.0;
        // 50 + 10 + 45 = 105 passes 100, although the widths alone would fit. The second word
        // starts a new row at 100 − 45 = 55, and the height is 30 + 5.4 + 30.
        QTest::newRow("the gap counts toward the fit") << QList<double>{50, 45} << 100.0 << 0 << 0
                                                       << QList<int>{0, 1} << QList<double>{50, 55} << 65.4;
        QTest::newRow("exact fit stays") << QList<double>{50, 40} << 100.0 << 0 << 0 << QList<int>{0, 0}
                                         << QList<double>{50, 0} << 30.0;
        // The third word would need a third row, so it gets no box at all and does not count
        // toward the height.
        QTest::newRow("three rows cut to two") << QList<double>{80, 80, 80} << 100.0 << 0 << 2
                                               << QList<int>{0, 1} << QList<double>{20, 20} << 65.4;
        QTest::newRow("wider than the row: clamped") << QList<double>{250, 0.2} << 100.0 << 0 << 0
                                                     << QList<int>{0, 0} << QList<double>{0, 0} << 30.0;
    }
    void rowsBreakRightToLeftAndAlign()
    {
        QFETCH(QList<double>, widths);
        QFETCH(double, available);
        QFETCH(int, alignment);
        QFETCH(int, maxRows);
        QFETCH(QList<int>, rows);
        QFETCH(QList<double>, xs);
        QFETCH(double, height);
        const Rows laid = layRows(widths, available, 10, 30, RowAlignment(alignment), maxRows);
        QList<int> gotRows;
        QList<double> gotXs;
        for (const RowBox& box : laid.boxes) {
            gotRows.append(box.row);
            gotXs.append(box.x);
            // Widths are held between 1 and the available width, so a box never sticks out of its
            // row or vanishes.
            QVERIFY(box.width >= 1 && box.width <= available);
        }
        // This row is checked here and returns before the common comparison, so its rows, xs and
        // height columns are not compared.
        if (QTest::currentDataTag() == QByteArray("wider than the row: clamped")) {
            // The clamped item fills the row; the second (1 wide) starts the next.
            QCOMPARE(laid.rows, 2);
            QCOMPARE(laid.boxes[0].width, 100.0);
            // 0.2 is raised to 1, and 100 + 10 + 1 does not fit, hence the second row.
            QCOMPARE(laid.boxes[1].width, 1.0);
            return;
        }
        QCOMPARE(gotRows, rows);
        QCOMPARE(gotXs, xs);
        QCOMPARE(laid.height, height);
    }

    void widthBelowOnePixelLaysOutNothing_data()
    {
        QTest::addColumn<double>("available");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("half a pixel") << 0.5;
        QTest::newRow("negative") << -20.0;
        // Comparisons with NaN are false, so a plain "less than 1" test would let it through; it
        // has to end up with the narrow widths.
        QTest::newRow("not a number") << qQNaN();
    }
    void widthBelowOnePixelLaysOutNothing()
    {
        QFETCH(double, available);
        const Rows laid = layRows({10, 20}, available, 2, 30, RowAlignment::start, 0);
        QVERIFY(laid.boxes.isEmpty());
        QCOMPARE(laid.rows, 0);
        QCOMPARE(laid.height, 0.0);
    }

    // Positions count words from 1, and an empty list means the phrase was not found.
    void phrasePositionsFindTheFirstOccurrence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("twice: the first")
            << u"قل هو الله أحد الله الصمد"_qs << u"الله"_qs << QList<int>{3};
        QTest::newRow("two words") << u"الحمد لله رب العالمين"_qs << u"رب العالمين"_qs << QList<int>{3, 4};
        // The numbers and ornaments take no position and do not break a phrase: the words are
        // counted as 1, 2 and 3, and the two sought ones match although a number stands between
        // them.
        QTest::newRow("digits and ornaments are not words")
            << u"﴿ بسم ۞ الله ١٢ الرحمن ﴾ ٣"_qs << u"الله الرحمن"_qs << QList<int>{2, 3};
        // Such a phrase has no words left to look for, and that must give no match instead of one
        // at the start.
        QTest::newRow("only digits and ornaments") << u"قل هو الله"_qs << u"١٢ ۞ ﴾ ۲"_qs << QList<int>{};
        QTest::newRow("absent") << u"قل هو الله"_qs << u"الصمد"_qs << QList<int>{};
        // U+00A0 and U+2009 must split words as a plain space does; otherwise the text would have
        // fewer words and the later positions would shift.
        QTest::newRow("no-break and thin spaces part words")
            << u"الحمد\u00A0لله رب\u2009العالمين"_qs << u"رب العالمين"_qs << QList<int>{3, 4};
        QTest::newRow("longer than the text") << u"قل"_qs << u"قل هو"_qs << QList<int>{};
    }
    void phrasePositionsFindTheFirstOccurrence()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QList<int>, expected);
        QCOMPARE(phrasePositions(text, phrase, identityWord), expected);
    }

    void phrasePositionsCompareThroughTheNormaliser()
    {
        // Drops the vowel signs U+064B to U+0652, so the vowelled second word of the text equals
        // the bare phrase.
        const auto bare = [](const QString& w) {
            QString out;
            for (QChar c : w)
                if (c.unicode() < 0x064B || c.unicode() > 0x0652)
                    out.append(c);
            return out;
        };
        QCOMPARE(phrasePositions(u"قُلْ هُوَ اللَّهُ أَحَدٌ"_qs, u"هو"_qs, bare), QList<int>{2});
    }

    void hafsWordsMapOnlyOneToOne()
    {
        // A Hafs ayah the edition splits (1:7 is two of its ayahs) and one it joins with a
        // neighbour (its 2:1 holds Hafs 1 and 2) give nothing; a plain one keeps the word.
        QCOMPARE(qalunAyahNumbersForTafsir(1, 7).size(), 2);
        QVERIFY(!mushafWordForHafs(1, 7, 3));
        // Goes to the edition's ayah and back: two Hafs ayahs return, so a word number in either
        // could not be carried over unchanged.
        QCOMPARE(tafsirAyahNumbersForQalun(2, qalunAyahNumbersForTafsir(2, 1).first()).size(), 2);
        QVERIFY(!mushafWordForHafs(2, 1, 1));
        QVERIFY(!mushafWordForHafs(2, 2, 1));
        const QList<int> plain = qalunAyahNumbersForTafsir(2, 255);
        QCOMPARE(plain.size(), 1);
        const auto mapped = mushafWordForHafs(2, 255, 4);
        QVERIFY(mapped);
        // The ayah number may differ between the two numberings and is taken from the table, while
        // the word number passes through as it is.
        QCOMPARE(mapped->first, plain.first());
        QCOMPARE(mapped->second, 4);
    }

    // The stretch divides the horizontal scale, so zero, a negative value or NaN would give a
    // useless width; each is treated as 1. A stretch of 1.25 narrows the scale from about 0.130 to
    // 0.104.
    void stripStretchNotPositiveCountsAsOne_data()
    {
        QTest::addColumn<double>("stretch");
        QTest::addColumn<double>("scale");
        QTest::newRow("one") << 1.0 << 46.0 / 353;
        QTest::newRow("zero") << 0.0 << 46.0 / 353;
        QTest::newRow("negative") << -2.0 << 46.0 / 353;
        QTest::newRow("not a number") << qQNaN() << 46.0 / 353;
        QTest::newRow("taller page narrows") << 1.25 << 46.0 / (353 * 1.25);
    }
    void stripStretchNotPositiveCountsAsOne()
    {
        QFETCH(double, stretch);
        QFETCH(double, scale);
        QCOMPARE(lineHorizontalScale(stretch), scale);
        // The vertical scale takes no stretch, so the baseline stays at the same height whatever
        // the page's proportions.
        QCOMPARE(lineVerticalScale() * 0.64 * 353, kLineBaseline);
    }

    void stripWordsKeepPrintedGapsOnOneLine()
    {
        // Two words on line 0 (gap 0.02), a third on line 1: its gap is the typical one.
        const double w = 1000;
        const QList<LineWordInput> words = {
            {{0.80, 0.1, 0.90, 0.2}, 0},
            {{0.70, 0.1, 0.78, 0.2}, 0},
            {{0.85, 0.3, 0.95, 0.4}, 1},
        };
        const LinePlaces places = layLineWords(words, w, 1);
        const double e = 46.0 / 353;
        // From the first two words: (0.80 − 0.78) × 1000 = 20 units. The third is on another line
        // and adds no gap of its own.
        QCOMPARE(places.typicalGap, 20.0);
        QCOMPARE(places.words[0].start, 0.0);
        // Starts are measured in reading order, so they grow while the words move left on the
        // page. The first word and the gap make 120 units, about 15.6 pixels.
        QVERIFY(qAbs(places.words[1].start - (100 + 20) * e) < 1e-9);
        QVERIFY(qAbs(places.words[2].start - (100 + 20 + 80 + 20) * e) < 1e-9);
        // The strip ends with the third word, with no gap after it: 320 units, about 41.7 pixels.
        QVERIFY(qAbs(places.width - (100 + 20 + 80 + 20 + 100) * e) < 1e-9);
        // Without any positive same-line gap: 0.012 of the canvas width.
        QCOMPARE(layLineWords({words[0], words[2]}, w, 1).typicalGap, 12.0);
    }

    void stripEllipsesForAyahsGoingOnPastThePage()
    {
        // Starts here and ends on the next page: after only; continues from before: before only.
        QVERIFY(!lineContinuesBefore(1));
        // Word 2 of 3 is the last one on the page, so the ayah goes on; below, 3 of 3 ends it.
        QVERIFY(lineContinuesAfter(2, 3));
        QVERIFY(lineContinuesBefore(3));
        QVERIFY(!lineContinuesAfter(3, 3));
    }

    void stripCentresTheSelectionWithinItsExtent_data()
    {
        QTest::addColumn<double>("boxStart");
        QTest::addColumn<double>("expected");
        // The box's centre, 510, goes to the middle of a 300 wide view: 510 − 150 = 360.
        QTest::newRow("middle") << 500.0 << 360.0;
        QTest::newRow("near the start") << 10.0 << 0.0;
        // 990 − 150 = 840 would scroll past the content, so the offset stops at 1000 − 300 = 700.
        // Near the start, 20 − 150 is raised to 0 in the same way.
        QTest::newRow("near the end") << 980.0 << 700.0;
    }
    void stripCentresTheSelectionWithinItsExtent()
    {
        QFETCH(double, boxStart);
        QFETCH(double, expected);
        QCOMPARE(centredScrollOffset(300, 1000, boxStart, 20), expected);
    }
};

// The geometry and colour values need no GUI application, so these tests run on a core application
// without a display.
QTEST_GUILESS_MAIN(TestPrintedRowGeometry)
#include "tst_printed_row_geometry.moc"
