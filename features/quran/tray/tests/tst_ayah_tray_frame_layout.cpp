/*
 * Feeds hand-made tray inputs to layOutAyahTrayFrame and checks the geometry it returns: form,
 * rail, card, gaps, drag limits, fitting and slide direction. The three helpers build an input, a
 * docked position and a call with defaults. The slots then vary one part at a time, and the ones
 * with a _data partner run once for each row of its table. The slots share no state, so they can
 * run in any order. Two last tables check the free functions that shorten an ayah's text and
 * choose the top or bottom place for a card over the ayah.
 */
#include "features/quran/tray/ayah_tray_frame_layout.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Builds the smallest usable input: the anchor is centred across the area with its top at 30% of
// the height. Fields left at their defaults, such as panelWidth, inSpread and room, are what the
// tests set to switch to another form.
AyahTrayInputs frameTray(QSizeF area)
{
    AyahTrayInputs t;
    t.areaSize = area;
    t.surah = 2;
    t.ayah = 255;
    t.anchorRect = QRectF(area.width() / 2 - 60, area.height() * 0.3, 120, 40);
    t.anchorPoint = t.anchorRect.center();
    return t;
}

// The numbers fit a 500 × 900 area: a 64 high rail at 536 ends at 600, where the detail starts,
// and the detail ends at 860. Another width has another rail height, so the rail would no longer
// end exactly on the card.
AyahTrayDock frameDock()
{
    AyahTrayDock dock;
    dock.detailTop = 600;
    dock.detailHeight = 260;
    dock.railTop = 536;
    dock.bandTop = 0;
    dock.bandBottom = 520;
    return dock;
}

// The inputs hold only a pointer to the tray, so the tray must live through the call. A temporary
// from frameTray passed straight in does, because it lasts until the end of the full expression.
AyahTrayFrame layOut(const AyahTrayInputs& tray, bool compact = true, bool hasDetent = true,
                     AyahTrayFrameFit fit = {})
{
    AyahTrayFrameInputs in;
    in.tray = &tray;
    in.compact = compact;
    in.hasDetent = hasDetent;
    in.fit = fit;
    return layOutAyahTrayFrame(in);
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope with the qualified name.
// It lets the enum be stored as a column of the test table.
Q_DECLARE_METATYPE(sq::AyahTrayForm)

class TstAyahTrayFrameLayout : public QObject
{
    Q_OBJECT

private slots:
    // The column names must match the strings given to QFETCH and QTEST, and the types must match
    // too, because the test looks both up at run time. That is why whole numbers are written as
    // 4.0 and not as 4.
    void formsAndTheirValues_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<bool>("inSpread");
        QTest::addColumn<AyahTrayForm>("form");
        QTest::addColumn<double>("sideMargin");
        QTest::addColumn<double>("edgeGap");
        QTest::addColumn<double>("railGap");
        QTest::addColumn<double>("detailGap");
        QTest::addColumn<double>("trayWidth");
        QTest::addColumn<double>("railHeight");
        QTest::addColumn<double>("bottomReserve");

        QTest::newRow("359") << QSizeF(359, 900) << false << AyahTrayForm::Column << 4.0 << 10.0 << 8.0 << 10.0
                             << 300.0 << 56.0 << 12.0;
        QTest::newRow("389") << QSizeF(389, 900) << false << AyahTrayForm::Column << 6.0 << 12.0 << 10.0 << 14.0
                             << 312.0 << 58.0 << 12.0;
        QTest::newRow("429") << QSizeF(429, 900) << false << AyahTrayForm::Column << 10.0 << 20.0 << 10.0 << 14.0
                             << 338.0 << 62.0 << 12.0;
        QTest::newRow("599") << QSizeF(599, 900) << false << AyahTrayForm::Column << 14.0 << 20.0 << 10.0 << 14.0
                             << 370.0 << 64.0 << 12.0;
        QTest::newRow("700 x 900") << QSizeF(700, 900) << false << AyahTrayForm::Column << 18.0 << 20.0 << 10.0
                                   << 14.0 << 370.0 << 66.0 << 12.0;
        QTest::newRow("wide 1280") << QSizeF(1280, 860) << false << AyahTrayForm::WideSpread << 20.0 << 0.0 << 10.0
                                   << 14.0 << 400.0 << 68.0 << 52.0;
        // 900 × 850 has a ratio of about 1.059 and is still wide, while 900 × 860 in the next row,
        // at about 1.047, is not. The two rows hold the limit from both sides, so a small change
        // of it fails one of them.
        QTest::newRow("wide 900 x 850") << QSizeF(900, 850) << false << AyahTrayForm::WideSpread << 20.0 << 0.0
                                        << 10.0 << 14.0 << 400.0 << 68.0 << 52.0;
        QTest::newRow("900 x 860 is a landscape phone") << QSizeF(900, 860) << false << AyahTrayForm::PhoneLandscape
                                                        << 18.0 << 20.0 << 10.0 << 14.0 << 370.0 << 54.0 << 12.0;
        QTest::newRow("landscape 700 x 400") << QSizeF(700, 400) << false << AyahTrayForm::PhoneLandscape << 18.0
                                             << 20.0 << 10.0 << 14.0 << 370.0 << 50.0 << 12.0;
        // The flag beats the portrait shape of 500 × 900. The tray width then follows the half
        // page: 250 less 20 on both sides is 210, below the 400 of the wider areas.
        QTest::newRow("a spread is always wide") << QSizeF(500, 900) << true << AyahTrayForm::WideSpread << 20.0
                                                 << 0.0 << 10.0 << 14.0 << 210.0 << 68.0 << 52.0;
    }
    void formsAndTheirValues()
    {
        QFETCH(QSizeF, area);
        QFETCH(bool, inSpread);
        AyahTrayInputs tray = frameTray(area);
        tray.inSpread = inSpread;
        const AyahTrayFrame f = layOut(tray);
        // QTEST fetches the named column and compares it with the value. Doubles are compared with
        // a relative tolerance, so an expected 0.0, like the edge gap of the wide form, matches
        // only an exact zero.
        QTEST(f.form, "form");
        QTEST(f.sideMargin, "sideMargin");
        QTEST(f.edgeGap, "edgeGap");
        QTEST(f.railGap, "railGap");
        QTEST(f.detailGap, "detailGap");
        QTEST(f.trayWidth, "trayWidth");
        QTEST(f.railHeight, "railHeight");
        QTEST(f.bottomReserve, "bottomReserve");
        // The key starts with the surah and ayah from frameTray. Its last part stays 0 in these
        // rows, whatever the area or the form.
        QCOMPARE(f.layerKey, u"2:255:0"_s);
        // Grabbing is for the column form only.
        QCOMPARE(f.grabAllowed, f.form == AyahTrayForm::Column);
        // The tallest height is the upper end of a drag, so it is present for the same form that
        // may be grabbed. Code that reads it for another form must expect an empty optional.
        QCOMPARE(f.tallestHeight.has_value(), f.form == AyahTrayForm::Column);
    }

    void limitsOfTheDetail_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("detailMin");
        QTest::addColumn<double>("detailMax");
        QTest::addColumn<double>("base");
        QTest::newRow("wide") << QSizeF(1280, 860) << 280.0 << 0.42 * 860 << 0.42 * 860;
        // 0.42 × 500 is 210, less than the minimum of 280. The maximum is still reported as 210,
        // so users of the two limits must cope with a maximum below the minimum. The base height
        // is 240 here.
        QTest::newRow("wide, short") << QSizeF(1280, 500) << 280.0 << 0.42 * 500 << 240.0;
        QTest::newRow("landscape") << QSizeF(700, 400) << 136.0 << 224.0 << 0.0;
        // At 700 × 400 the limits 136 and 224 are 0.34 and 0.56 of the height. The same shares of
        // 760 would be 258.4 and 425.6, but the limits stay at 180 and 240.
        QTest::newRow("landscape, tall") << QSizeF(800, 760) << 180.0 << 240.0 << 0.0;
    }
    void limitsOfTheDetail()
    {
        QFETCH(QSizeF, area);
        QFETCH(double, base);
        const AyahTrayFrame f = layOut(frameTray(area));
        QTEST(f.detailMinHeight, "detailMin");
        QTEST(f.detailMaxHeight, "detailMax");
        // Only the wide rows carry an exact base height. The 0.0 in the landscape rows is a filler
        // that is never compared, and those rows check a range instead.
        if (f.wide())
            QCOMPARE(f.baseHeight, base);
        else
            QVERIFY(f.baseHeight >= 140 && f.baseHeight <= 280);
    }

    void sidePanelUnderItsRail_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("top");
        QTest::addColumn<QRectF>("panel");
        QTest::addColumn<QRectF>("rail");
        // 1000 × 560: the rail is 50 high (a landscape area under 620).
        QTest::newRow("compact") << true << 0.0 << QRectF(12, 8, 360, 546) << QRectF(18, 8, 348, 50);
        // In full mode the panel starts below the rail and a gap of 10: 8 + 50 + 10 = 68. Its
        // bottom stays at 554, 6 above the area's end, so the height drops from 546 to 486.
        QTest::newRow("full") << false << 0.0 << QRectF(12, 68, 360, 486) << QRectF(12, 8, 360, 50);
        // An inset of 20 moves the top from 8 to 24, not to 28, so it is not simply added to the
        // usual top. The bottom stays at 554, which leaves 530 for the panel.
        QTest::newRow("safe top") << true << 20.0 << QRectF(12, 24, 360, 530) << QRectF(18, 24, 348, 50);
    }
    void sidePanelUnderItsRail()
    {
        QFETCH(bool, compact);
        QFETCH(double, top);
        AyahTrayInputs tray = frameTray(QSizeF(1000, 560));
        // The panel width selects the side panel. Without it an area of 1000 × 560 is broad enough
        // for the wide form.
        tray.panelWidth = 360;
        AyahTrayFrameInputs in;
        in.tray = &tray;
        in.compact = compact;
        in.hasDetent = true;
        in.safePadding = QMarginsF(0, top, 0, 0);
        const AyahTrayFrame f = layOutAyahTrayFrame(in);
        QCOMPARE(f.form, AyahTrayForm::SidePanel);
        QVERIFY(!f.railInsideFirstCard);
        QVERIFY(!f.grabAllowed);
        QVERIFY(!f.cardAbove);
        QTEST(f.panelRect, "panel");
        QTEST(f.panelRailRect, "rail");
        // In compact mode the first card leaves room for the 50 high rail lying over the panel. No
        // grabber gap is added although hasDetent is set, because this form cannot be grabbed.
        QCOMPARE(f.firstTop, compact ? 50.0 : 0.0);
    }

    // The grabber accounts for the difference between the first two rows: it adds a join gap of
    // 18, so the first card starts at 64 + 18 = 82, and it lifts the rail by 44, from 536 to 492.
    // In full mode the rail stays apart and nothing is added.
    void dockJoinsTheRailOnTopWithItsGrabber_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("hasDetent");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<double>("joinGap");
        QTest::addColumn<double>("firstTop");
        QTest::addColumn<double>("railTop");
        // 500 × 900: the rail is 64 high.
        QTest::newRow("compact, grabbed") << true << true << true << 18.0 << 82.0 << 536.0 - 44;
        QTest::newRow("compact, no detents") << true << false << true << 0.0 << 64.0 << 536.0;
        QTest::newRow("full") << false << true << false << 0.0 << 0.0 << 536.0;
    }
    void dockJoinsTheRailOnTopWithItsGrabber()
    {
        QFETCH(bool, compact);
        QFETCH(bool, hasDetent);
        AyahTrayInputs tray = frameTray(QSizeF(500, 900));
        tray.room = AyahTrayRoom{std::nullopt, frameDock()};
        const AyahTrayFrame f = layOut(tray, compact, hasDetent);
        QCOMPARE(f.form, AyahTrayForm::Column);
        QVERIFY(f.docked());
        QVERIFY(f.exitDocked);
        QVERIFY(!f.cardAbove);
        QCOMPARE(f.baseHeight, 260.0);
        QCOMPARE(f.cardHeight, 260.0);
        QCOMPARE(f.detailTop, 600.0);
        QTEST(f.railJoinedOnTop, "joined");
        QTEST(f.joinGap, "joinGap");
        QTEST(f.firstTop, "firstTop");
        QTEST(f.railTop, "railTop");
        // The layer reaches up behind the joined rail by firstTop, and the box grows by the same
        // amount, so the bottom does not move. With the grabber it runs from 518 for 342, which
        // ends at 860 like the plain card.
        QCOMPARE(f.detailLayerTop, 600.0 - f.firstTop);
        QCOMPARE(f.detailBoxHeight, 260.0 + f.firstTop);
        QCOMPARE(f.rise, 900.0);
        QCOMPARE(f.railSideInset, f.railJoinedOnTop ? 6.0 : f.edgeGap);
        QVERIFY(f.spaceAfterBox);
    }

    // Upward drags are negative, while growth is positive. The tallest height is known only after
    // the layout, so the table names the expected result and the test turns the name into a
    // number.
    void grabIsClampedToTheTallestAndNearlyHalf_data()
    {
        QTest::addColumn<double>("dragOffset");
        QTest::addColumn<bool>("hasDetent");
        QTest::addColumn<QString>("expect");
        QTest::newRow("up 100 grows") << -100.0 << true << u"100"_s;
        QTest::newRow("up far stops at the tallest") << -5000.0 << true << u"tallest"_s;
        QTest::newRow("down far shrinks by 0.45") << 5000.0 << true << u"shrink"_s;
        QTest::newRow("no detents: no drag") << -100.0 << false << u"0"_s;
    }
    void grabIsClampedToTheTallestAndNearlyHalf()
    {
        QFETCH(double, dragOffset);
        QFETCH(bool, hasDetent);
        QFETCH(QString, expect);
        AyahTrayInputs tray = frameTray(QSizeF(500, 900));
        tray.room = AyahTrayRoom{std::nullopt, frameDock()};
        AyahTrayFrameFit fit;
        fit.dragOffset = dragOffset;
        const AyahTrayFrame f = layOut(tray, true, hasDetent, fit);
        QVERIFY(f.tallestHeight);
        const double tallest = *f.tallestHeight;
        // Both limits are set even in the row without detents, where the drag has no effect. So
        // grabMin and grabMax alone don't tell whether dragging is allowed.
        QCOMPARE(f.grabMin, -0.45 * 260);
        QCOMPARE(f.grabMax, std::max(0.0, tallest - 260));
        const double grow = expect == u"100"_s       ? 100.0
                            : expect == u"tallest"_s ? tallest - 260
                            : expect == u"shrink"_s  ? -0.45 * 260
                                                     : 0.0;
        QCOMPARE(f.grow, grow);
        // The foot stays at 860 in each row. A growth of 100 gives a card of 360 from 500, and the
        // largest shrink, 117, gives a card of 143 from 717.
        QCOMPARE(f.cardHeightNow, 260 + grow);
        // A tray below the ayah grows upwards: its top and its rail move up.
        QCOMPARE(f.detailTop, 600 - grow);
        QCOMPARE(f.railTop, 536 - grow - (f.grabAllowed ? 44 : 0));
        // The drag never changes the card height the fitting compares with.
        QCOMPARE(f.cardHeight, 260.0);
    }

    // Both layouts use the same inputs but for the platform, so the differences come from the
    // floating sheet alone: its side margin falls from 10 to 2 and its box reaches lower by the
    // foot gap.
    void floatingSheetLiftsItsFoot()
    {
        AyahTrayInputs tray = frameTray(QSizeF(393, 852));
        tray.room = AyahTrayRoom{std::nullopt, frameDock()};
        AyahTrayFrameInputs in;
        in.tray = &tray;
        in.hasDetent = true;
        in.safePadding = QMarginsF(0, 0, 0, 34);
        in.platform = AyahTraySheet::Platform::IOS;
        const AyahTrayFrame floating = layOutAyahTrayFrame(in);
        QVERIFY(floating.sheet.floating);
        // The bottom inset of 34 plus the 12 of bottom reserve, less 8, gives 38. The box takes in
        // this gap, so no space follows it.
        QCOMPARE(floating.footGap, 34.0 + 12 - 8);
        QCOMPARE(floating.sideMargin, 2.0);
        QVERIFY(!floating.spaceAfterBox);
        QCOMPARE(floating.detailBoxHeight, 260 + floating.firstTop + floating.footGap);

        in.platform = AyahTraySheet::Platform::Windows;
        const AyahTrayFrame plain = layOutAyahTrayFrame(in);
        QVERIFY(!plain.sheet.floating);
        QCOMPARE(plain.footGap, 0.0);
        QCOMPARE(plain.sideMargin, 10.0);
    }

    void columnBesideTheAyahStacksRailOnCard_data()
    {
        QTest::addColumn<double>("anchorTop");
        QTest::addColumn<bool>("cardAbove");
        QTest::newRow("high ayah: the card below") << 120.0 << false;
        QTest::newRow("low ayah: the card above") << 760.0 << true;
    }
    void columnBesideTheAyahStacksRailOnCard()
    {
        QFETCH(double, anchorTop);
        AyahTrayInputs tray = frameTray(QSizeF(700, 900));
        tray.anchorRect = QRectF(200, anchorTop, 300, 40);
        tray.anchorPoint = tray.anchorRect.center();
        tray.room = AyahTrayRoom{tray.anchorRect, std::nullopt};
        const AyahTrayFrame f = layOut(tray);
        // The room holds a place beside the ayah and no dock, so the layout itself must choose the
        // side and fit the card there. The anchor rectangle serves as both the anchor and the
        // place to keep clear.
        QVERIFY(f.detailShown);
        QTEST(f.cardAbove, "cardAbove");
        QVERIFY(f.railJoinedOnTop);
        QCOMPARE(f.joinGap, 18.0);
        // The rail, lifted for the grabber, sits on top of the card.
        QCOMPARE(f.railTop + 44 + f.railHeight, f.detailTop);
        QVERIFY(f.cardHeightNow >= 120);
        // The card keeps 24 from the ayah: for the high one at 120 to 160 it starts at 184 or
        // lower, and for the low one at 760 it ends at 736 or higher. The 0.5 allows for rounding.
        if (f.cardAbove)
            QVERIFY(f.detailTop + f.cardHeightNow <= tray.anchorRect.top() - 24 + 0.5);
        else
            QVERIFY(f.detailTop >= tray.anchorRect.bottom() + 24 - 0.5);
        QVERIFY(f.detailTop + f.cardHeightNow <= 900 - 12 - 16 + 0.5);
    }

    void selfSizingLimits_data()
    {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<bool>("inSpread");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("fitMax"); // -1: not self-sized
        QTest::newRow("wide, rail in the card") << QSizeF(1280, 860) << false << true << 860.0 - 6 - 52 - 28;
        // A spread keeps its rail apart from the card, so the 68 of the rail is taken off as well:
        // 706 remain instead of 774. The 52 is the bottom reserve of the wide form, and a
        // landscape phone has 12 in its place.
        QTest::newRow("spread, rail apart") << QSizeF(1280, 860) << true << true << 860.0 - 6 - 52 - 28 - 68;
        QTest::newRow("landscape phone") << QSizeF(700, 400) << false << true << 400.0 - 6 - 12;
        QTest::newRow("full mode") << QSizeF(1280, 860) << false << false << -1.0;
        QTest::newRow("column") << QSizeF(500, 900) << false << true << -1.0;
    }
    void selfSizingLimits()
    {
        QFETCH(QSizeF, area);
        QFETCH(bool, inSpread);
        QFETCH(bool, compact);
        QFETCH(double, fitMax);
        AyahTrayInputs tray = frameTray(area);
        tray.inSpread = inSpread;
        AyahTrayFrameFit fit;
        // 5000 is above each limit in the table, so the result shows the cap and not the measured
        // height. The size must equal the area, or the fit would be dropped before the cap
        // matters.
        fit.fitHeight = 5000;
        fit.fitSize = area;
        const AyahTrayFrame f = layOut(tray, compact, true, fit);
        QCOMPARE(f.selfSizing, fitMax >= 0);
        QCOMPARE(f.spreadFit, fitMax >= 0 && f.wide());
        if (fitMax < 0) {
            QVERIFY(!f.fitMaxHeight);
            // Where the card doesn't size itself, the stored fit is dropped even though its size
            // matches. Thus a height measured in one mode can't carry over into another.
            QVERIFY(f.resetFit);
            QVERIFY(!f.fittedHeight);
            return;
        }
        QCOMPARE(f.fitMaxHeight, fitMax);
        QVERIFY(!f.resetFit);
        // The fit is capped at the limit; on a spread it is the card's height.
        QCOMPARE(f.fittedHeight, fitMax);
        if (f.wide())
            QCOMPARE(f.cardHeight, fitMax);

        // Another area forgets the fit.
        fit.fitSize = QSizeF(area.width() + 1, area.height());
        const AyahTrayFrame moved = layOut(tray, compact, true, fit);
        QVERIFY(moved.resetFit);
        QVERIFY(!moved.fittedHeight);
        QCOMPARE(moved.cardHeight, moved.baseHeight);
    }

    void scrollMemoClearsOnlyBeyondHalfAPixel_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("same") << 0.0 << false;
        // The limit itself still keeps the memo. 259.5 and 260.5 are exact in binary, so these
        // rows meet the boundary without rounding error.
        QTest::newRow("0.5 less") << -0.5 << false;
        QTest::newRow("0.5 more") << 0.5 << false;
        QTest::newRow("0.6 more") << 0.6 << true;
        QTest::newRow("0.6 less") << -0.6 << true;
    }
    void scrollMemoClearsOnlyBeyondHalfAPixel()
    {
        QFETCH(double, delta);
        AyahTrayInputs tray = frameTray(QSizeF(500, 900));
        tray.room = AyahTrayRoom{std::nullopt, frameDock()};
        AyahTrayFrameFit fit;
        // The dock fixes the new card height at 260, so the delta is the whole difference that the
        // layout sees.
        fit.previousCardHeight = 260 + delta;
        QTEST(layOut(tray, true, true, fit).clearScrollMemo, "cleared");
    }

    void wideFormSlidesFromTheSideOfTheAyah()
    {
        AyahTrayInputs tray = frameTray(QSizeF(1280, 860));
        tray.inSpread = true;
        // The ayah spans 100 to 500, on the left page of a spread whose pages meet at 640. That
        // makes the right page the opposite one.
        tray.ayahRect = QRectF(100, 600, 400, 80);
        tray.anchorRect = *tray.ayahRect;
        tray.anchorPoint = tray.anchorRect.center();
        const AyahTrayFrame f = layOut(tray);
        QVERIFY(f.wide());
        // The carousel goes to the opposite page, widened by 24 on each side.
        QVERIFY(f.carouselRect.left() >= 640 - 24);
        QCOMPARE(f.carouselRect.height(), f.cardHeight + f.firstTop);
        QCOMPARE(f.firstTop, 68.0);
        // The expected side is worked out from the returned rectangle, so the check holds wherever
        // the carousel lands vertically. It ties the sign of slideFrom to cardAbove: negative from
        // above, positive from below.
        QCOMPARE(f.cardAbove, tray.ayahRect->center().y() > f.carouselRect.center().y());
        QCOMPARE(f.slideFrom, f.cardAbove ? -0.06 : 0.06);
    }

    void shortAyahText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shown");
        QTest::newRow("90 whole") << 90 << 90;
        // The cut keeps 90 letters and adds the ellipsis, so 91 go in and 91 come out. The length
        // alone can't show this cut, which is why the last character is checked too.
        QTest::newRow("91 cut") << 91 << 91;
        QTest::newRow("short") << 5 << 5;
    }
    void shortAyahText()
    {
        QFETCH(int, length);
        QFETCH(int, shown);
        const QString text(length, u'ب');
        const QString cut = ayahTrayShortText(text);
        QCOMPARE(cut.size(), shown);
        QCOMPARE(cut.endsWith(u'…'), length > 90);
    }

    void overAyahAtTop_data()
    {
        QTest::addColumn<QRectF>("ayah");
        QTest::addColumn<bool>("atTop");
        // A 200 high card between 6 and 388.
        QTest::newRow("ayah low") << QRectF(0, 300, 100, 40) << true;
        QTest::newRow("ayah high") << QRectF(0, 20, 100, 40) << false;
        // The top place runs from 6 to 206 and covers 56 of this ayah, the bottom place runs from
        // 188 to 388 and covers 62. Neither is free, and the top is chosen.
        QTest::newRow("ayah in the middle, both covered") << QRectF(0, 150, 100, 100) << true;
    }
    void overAyahAtTop()
    {
        QFETCH(QRectF, ayah);
        QTEST(ayahTrayOverAyahAtTop(ayah, 200, 6, 388), "atTop");
    }
};

// No application object is created, so the tested functions must work without one. The moc output
// has to be included after the class, because Q_OBJECT is used in a source file.
QTEST_APPLESS_MAIN(TstAyahTrayFrameLayout)
#include "tst_ayah_tray_frame_layout.moc"
