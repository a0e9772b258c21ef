/*
 * Checks the reader's window-shape arithmetic: scale, margins, overlay bands, page slot, bottom
 * reserve and sheet sizes, plus the text form of the layout modes. The tables pair a window shape
 * with expected numbers, and each test reads one row and compares it with what the layout
 * functions return. Sizes sit on both sides of the limits, 599 and 600 for the shortest side, 699
 * and 700 or 859 and 860 for the height, so a limit moved by one breaks a row. The tests share no
 * state and can run in any order.
 */
#include "features/quran/chrome/reader_chrome_layout.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// `safe` is in left, top, right, bottom order, so {0, 0, 0, 21} is a bottom inset of 21. Without
// the last two arguments the window has no insets and isn't Android.
ReaderChromeWindow win(double w, double h, QMarginsF safe = {}, bool android = false)
{
    ReaderChromeWindow window;
    window.size = QSizeF(w, h);
    window.safeArea = safe;
    window.android = android;
    return window;
}

} // namespace

// Lets addColumn and QFETCH carry the type in a data table. The macro specialises a Qt template,
// so it has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(sq::ReaderChromeWindow)
Q_DECLARE_METATYPE(sq::MushafPortraitOverlayBands)

class TestReaderChromeMetrics : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the _data slot fills the table, then its partner runs once per
    // row. Rename both together, or the test finds no rows to fetch.
    void edgeAndScale_data();
    void edgeAndScale();
    void horizontalMarginStaysWithinItsClamp_data();
    void horizontalMarginStaysWithinItsClamp();
    void portraitOverlayBands_data();
    void portraitOverlayBands();
    void landscapeHeaderAndPageSlot_data();
    void landscapeHeaderAndPageSlot();
    void bottomBandByWindowShape_data();
    void bottomBandByWindowShape();
    void bottomOverlayReserve_data();
    void bottomOverlayReserve();
    void sheetHeightFactor_data();
    void sheetHeightFactor();
    void sheetMaxContentWidth_data();
    void sheetMaxContentWidth();
    void sheetInsetsNeverInsideANotch_data();
    void sheetInsetsNeverInsideANotch();
    void edgeWrapWidensOnlyInLandscape();
    void layoutModeTextForm();
};

void TestReaderChromeMetrics::edgeAndScale_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("edge");
    // The edge is 10, or 16 on Android, times the tablet scale: 16 x 1.28 is 20.48.
    QTest::newRow("phone") << win(390, 844) << 1.0 << 10.0;
    QTest::newRow("phone on Android") << win(390, 844, {}, true) << 1.0 << 16.0;
    QTest::newRow("shortest side 599") << win(599, 1200) << 1.0 << 10.0;
    QTest::newRow("tablet, shortest side 600") << win(600, 1200) << 1.28 << 12.8;
    QTest::newRow("tablet on Android") << win(1200, 800, {}, true) << 1.28 << 20.48;
}

void TestReaderChromeMetrics::edgeAndScale()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(double, scale);
    QFETCH(double, edge);
    // QCOMPARE allows doubles a small relative error, so products such as 16 x 1.28 need not match
    // to the last bit.
    QCOMPARE(readerChromeTabletScale(window), scale);
    QCOMPARE(readerChromeEdgePadding(window), edge);
}

// The margin is 0.016 of the shortest side, held between 10 and 20 and only then scaled. For 600
// that is 9.6, raised to 10, then 12.8; scaling before the clamp would give 12.288.
void TestReaderChromeMetrics::horizontalMarginStaysWithinItsClamp_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<double>("margin");
    QTest::newRow("shortest 500: 8 raised to 10") << win(500, 900) << 10.0;
    QTest::newRow("tablet at the floor: 600 x 0.016 is 9.6") << win(600, 900) << 10.0 * 1.28;
    QTest::newRow("tablet, shortest 1000: 16 x 1.28") << win(1400, 1000) << 20.48;
    QTest::newRow("tablet, shortest 1800: capped at 20") << win(2000, 1800) << 20.0 * 1.28;
}

void TestReaderChromeMetrics::horizontalMarginStaysWithinItsClamp()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(double, margin);
    QCOMPARE(tabletMushafHorizontalMargin(window), margin);
    QCOMPARE(tabletMushafGutterMargin(window), margin / 2);
}

void TestReaderChromeMetrics::portraitOverlayBands_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<bool>("chrome");
    QTest::addColumn<MushafPortraitOverlayBands>("bands");
    const QMarginsF notch(0, 24, 0, 20);
    // 42 x 1.28 is 53.76. A phone's band is its edge plus 24, without the 8 and unscaled: 34, or
    // 40 with Android's edge of 16.
    const double tabletBand = (10 + 24 + 8) * 1.28;
    QTest::newRow("portrait phone") << win(400, 800) << true << MushafPortraitOverlayBands{34, 34};
    QTest::newRow("portrait phone, chrome off") << win(400, 800) << false << MushafPortraitOverlayBands{};
    QTest::newRow("landscape phone") << win(800, 400) << true << MushafPortraitOverlayBands{};
    QTest::newRow("portrait phone ignores its notch") << win(400, 800, notch) << true
                                                      << MushafPortraitOverlayBands{34, 34};
    QTest::newRow("portrait Android phone") << win(400, 800, {}, true) << true << MushafPortraitOverlayBands{40, 40};
    // The insets are added after the scale: 24 + 53.76 is 77.76 above and 20 + 53.76 is 73.76
    // below. In landscape the same notch adds nothing.
    QTest::newRow("tablet portrait adds the safe insets")
        << win(800, 1200, notch) << true << MushafPortraitOverlayBands{24 + tabletBand, 20 + tabletBand};
    QTest::newRow("tablet landscape") << win(1200, 800, notch) << true
                                      << MushafPortraitOverlayBands{tabletBand, tabletBand};
    QTest::newRow("tablet, chrome off") << win(1200, 800) << false << MushafPortraitOverlayBands{};
}

void TestReaderChromeMetrics::portraitOverlayBands()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(bool, chrome);
    QFETCH(MushafPortraitOverlayBands, bands);
    const MushafPortraitOverlayBands got = mushafPortraitOverlayBands(window, chrome);
    QCOMPARE(got.top, bands.top);
    QCOMPARE(got.bottom, bands.bottom);
}

void TestReaderChromeMetrics::landscapeHeaderAndPageSlot_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<bool>("chrome");
    QTest::addColumn<double>("header");
    QTest::addColumn<double>("extent");
    // The page's height is its width over the aspect ratio, plus 12, after 2 comes off each side:
    // 840 / 0.6728 + 12 is about 1260.45. Chrome adds 42 below and the header's 60.
    const double page = (844 - 2 - 2) / 0.6728361458900382 + 12;
    QTest::newRow("portrait window: its height") << win(390, 844) << true << 60.0 << 844.0;
    // The 8 is added after the scale: 52 x 1.28 + 8 is 74.56.
    QTest::newRow("tablet landscape: its height") << win(1200, 800) << true << (10 + 24 + 18) * 1.28 + 8 << 800.0;
    QTest::newRow("landscape phone, chrome off") << win(844, 390) << false << 60.0 << page;
    QTest::newRow("landscape phone, chrome on") << win(844, 390) << true << 60.0 << page + 42 + 60;
    const QMarginsF notch(44, 10, 30, 21);
    // The side insets 44 and 30 join the 2 on each side, leaving 766 for the page. The top inset
    // lifts the header from 60 to 70, the bottom one lifts 42 to 63.
    const double notched = (844 - 46 - 32) / 0.6728361458900382 + 12;
    QTest::newRow("notched landscape phone") << win(844, 390, notch) << true << 70.0 << notched + (42 + 21) + 70;
    // 3 - 2 - 2 is -1, raised to 1 so that the extent stays positive, about 13.49.
    QTest::newRow("too narrow: at least 1 wide") << win(3, 2) << false << 60.0 << 1 / 0.6728361458900382 + 12;
}

void TestReaderChromeMetrics::landscapeHeaderAndPageSlot()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(bool, chrome);
    QFETCH(double, header);
    QFETCH(double, extent);
    QCOMPARE(landscapeOverlayHeaderReserve(window), header);
    QCOMPARE(landscapePhoneMushafPageItemExtent(window, chrome), extent);
}

// A landscape phone has a band of 60. For other shapes the height counts first, 124 at 699 and 132
// at 700, and at 760 the width does too: 140, 148 and 152 for 359, 400 and 430. `extra` is added
// last.
void TestReaderChromeMetrics::bottomBandByWindowShape_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("extra");
    QTest::addColumn<double>("band");
    QTest::newRow("landscape phone") << QSizeF(844, 390) << 0.0 << 60.0;
    QTest::newRow("landscape phone with the row") << QSizeF(844, 390) << 40.0 << 100.0;
    QTest::newRow("699 high") << QSizeF(400, 699) << 0.0 << 124.0;
    QTest::newRow("700 high") << QSizeF(400, 700) << 0.0 << 132.0;
    QTest::newRow("760 high, 359 wide") << QSizeF(359, 760) << 0.0 << 140.0;
    QTest::newRow("760 high, 430 wide") << QSizeF(430, 760) << 0.0 << 152.0;
    QTest::newRow("760 high, 400 wide") << QSizeF(400, 760) << 0.0 << 148.0;
    // A landscape tablet isn't treated as a landscape phone: 800 high gives 152, and 52 more makes
    // 204.
    QTest::newRow("landscape tablet: by its height") << QSizeF(1200, 800) << 52.0 << 204.0;
}

void TestReaderChromeMetrics::bottomBandByWindowShape()
{
    QFETCH(QSizeF, size);
    QFETCH(double, extra);
    QFETCH(double, band);
    QCOMPARE(readerBottomChromeBandHeight(size, extra), band);
}

void TestReaderChromeMetrics::bottomOverlayReserve_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<bool>("row");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("reserve");
    QTest::newRow("portrait phone") << win(400, 760) << false << 0.0 << 148.0;
    QTest::newRow("portrait phone with the row and a shell bar") << win(400, 760) << true << 80.0 << 80 + 52 + 148.0;
    QTest::newRow("landscape phone: its safe bottom + 12") << win(844, 390, {0, 0, 0, 21}) << false << 0.0
                                                            << 60 + 21 + 12.0;
    QTest::newRow("landscape phone with the compact row") << win(844, 390) << true << 0.0 << 40 + 60 + 12.0;
    // The safe bottom of 21 isn't added on a tablet, while the landscape phone above does add it:
    // 60 + 21 + 12 is 93. The row takes 52 here and 40 in its compact form.
    QTest::newRow("landscape tablet") << win(1200, 800, {0, 0, 0, 21}) << true << 0.0 << 52 + 152.0;
}

void TestReaderChromeMetrics::bottomOverlayReserve()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(bool, row);
    QFETCH(double, base);
    QFETCH(double, reserve);
    QCOMPARE(readerBottomOverlayReserve(window, row, window.size, base), reserve);
}

void TestReaderChromeMetrics::sheetHeightFactor_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<double>("settings");
    QTest::addColumn<double>("downloads");
    // Compact landscape gives 0.96 whatever factors the caller passes.
    QTest::newRow("compact landscape") << win(844, 390) << 0.96 << 0.96;
    QTest::newRow("699 high") << win(400, 699) << 0.84 << 0.92;
    QTest::newRow("700 high") << win(400, 700) << 0.78 << 0.86;
    QTest::newRow("859 high") << win(400, 859) << 0.78 << 0.86;
    QTest::newRow("860 high") << win(400, 860) << 0.74 << 0.82;
    QTest::newRow("landscape tablet, by its height") << win(1200, 800) << 0.78 << 0.86;
}

void TestReaderChromeMetrics::sheetHeightFactor()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(double, settings);
    QFETCH(double, downloads);
    // The factors are for heights below 700, from 700 to below 860, and from 860 up. Each sheet
    // brings its own three, so 699 gives 0.84 here and 0.92 below.
    QCOMPARE(readerSheetHeightFactor(window, 0.84, 0.78, 0.74), settings);
    QCOMPARE(readerSheetHeightFactor(window, 0.92, 0.86, 0.82), downloads);
}

void TestReaderChromeMetrics::sheetMaxContentWidth_data()
{
    QTest::addColumn<ReaderChromeWindow>("window");
    QTest::addColumn<double>("width");
    // Tablets take 72 % of the width up to 680, where 1400 would give 1008. Compact landscape
    // takes 74 % up to 560, where 900 would give 666.
    QTest::newRow("tablet: 72 %") << win(800, 1200) << 576.0;
    QTest::newRow("wide tablet: 680") << win(1400, 1000) << 680.0;
    QTest::newRow("compact landscape: 74 %") << win(700, 390) << 518.0;
    QTest::newRow("wide compact landscape: 560") << win(900, 390) << 560.0;
    QTest::newRow("portrait phone: the window") << win(390, 844) << 390.0;
}

void TestReaderChromeMetrics::sheetMaxContentWidth()
{
    QFETCH(ReaderChromeWindow, window);
    QFETCH(double, width);
    QCOMPARE(readerSheetMaxContentWidth(window), width);
}

// Each side takes the larger of the base and the safe inset, not their sum: 44 on the left with a
// base of 18 gives 44, and the right stays 18.
void TestReaderChromeMetrics::sheetInsetsNeverInsideANotch_data()
{
    QTest::addColumn<QMarginsF>("safe");
    QTest::addColumn<double>("base");
    QTest::addColumn<QMarginsF>("insets");
    QTest::newRow("no notch") << QMarginsF() << 18.0 << QMarginsF(18, 10, 18, 8);
    QTest::newRow("notch on the left") << QMarginsF(44, 0, 0, 0) << 18.0 << QMarginsF(44, 10, 18, 8);
    QTest::newRow("notch on the right, audio panel base") << QMarginsF(0, 0, 47, 0) << 16.0
                                                          << QMarginsF(16, 10, 47, 8);
}

void TestReaderChromeMetrics::sheetInsetsNeverInsideANotch()
{
    QFETCH(QMarginsF, safe);
    QFETCH(double, base);
    QFETCH(QMarginsF, insets);
    // The 8 is the bottom inset and the 10 the top one, the reverse of their order in QMarginsF.
    QCOMPARE(readerSheetPageInsets(win(844, 390, safe), 8, 10, base), insets);
}

// In landscape each side grows by the larger of the safe inset and the view's: 12 + 44 is 56 on
// the left, 12 + 30 is 42 on the right. The top stays 4, and in portrait the sides stay 12.
void TestReaderChromeMetrics::edgeWrapWidensOnlyInLandscape()
{
    const QVariantMap insets{{"left", 12}, {"top", 4}, {"right", 12}, {"bottom", 6}};
    const QVariantMap safe{{"left", 44}, {"right", 0}};
    const QVariantMap view{{"left", 10}, {"right", 30}};
    const QVariantMap wide = ReaderChromeLayout::edgeWrapContentInsets(844, 390, insets, safe, view);
    QCOMPARE(wide.value("left").toDouble(), 56.0);
    QCOMPARE(wide.value("right").toDouble(), 42.0);
    QCOMPARE(wide.value("top").toDouble(), 4.0);
    const QVariantMap tall = ReaderChromeLayout::edgeWrapContentInsets(390, 844, insets, safe, view);
    QCOMPARE(tall.value("left").toDouble(), 12.0);
    QCOMPARE(tall.value("right").toDouble(), 12.0);
}

void TestReaderChromeMetrics::layoutModeTextForm()
{
    QCOMPARE(toString(ReaderChromeLayoutMode::overlay), QStringLiteral("ReaderChromeLayoutMode.overlay"));
    QCOMPARE(toString(ReaderChromeLayoutMode::landscapeOverlayHeader),
             QStringLiteral("ReaderChromeLayoutMode.landscapeOverlayHeader"));
    QCOMPARE(toString(ReaderChromeLayoutMode::scrollFooter), QStringLiteral("ReaderChromeLayoutMode.scrollFooter"));
}

// A QCoreApplication is enough for arithmetic and strings. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReaderChromeMetrics)
#include "tst_reader_chrome_metrics.moc"
