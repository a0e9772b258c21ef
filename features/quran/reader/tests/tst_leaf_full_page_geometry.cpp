/*
 * Checks how LeafFullPage::compute turns a leaf's inputs and a table of page placements into the
 * geometry of the framed full page. A small table for pages 3 to 6 is parsed from JSON, and
 * inputs() builds the leaf, insets and image rectangle for a page and window. Each test passes
 * both to compute, with either null or an earlier result as the last argument, and looks at the
 * body, the full rectangle, the layout and the spine. Expected boxes come from sdqFullPageBox, so
 * the tests compare against the plain fit instead of fixed pixels.
 */
#include "features/quran/reader/leaf_full_page_geometry.h"

#include "core/json/json_value.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// Pages 3 to 6, each body centred on the canvas with its text block inside.
SdqFullPageData table()
{
    // Opposite body edges add up to the canvas size, 828 + 4392 = 5220 and 998 + 6293 = 7291,
    // which is what centres the body. Even pages also carry "s":"e", so 3 and 5 have equal
    // placements while 3 and 4 differ.
    QByteArray pages;
    for (int page = 3; page <= 6; ++page) {
        if (!pages.isEmpty())
            pages += ',';
        pages += QStringLiteral(R"("%1":{"m":[1,0,658,0,1,893.5,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]%2})")
                     .arg(page)
                     .arg(page % 2 == 0 ? QStringLiteral(R"(,"s":"e")") : QString())
                     .toUtf8();
    }
    return SdqFullPageData::parse(JsonValue::parseOrThrow("{\"pages\":{" + pages + "}}"));
}

LeafFullPage::Inputs inputs(int page, QSizeF window, bool spread = false)
{
    LeafFullPage::Inputs in;
    in.leaf.page = page;
    in.leaf.window = window;
    // In a spread the leaf gets half the window, so the 1366 wide tablet gives two leaves of 683.
    in.leaf.size = spread ? QSizeF(window.width() / 2, window.height()) : window;
    in.leaf.twoPageSpread = spread;
    // The leaf must be filled in before this: the insets are derived from it, and the image
    // rectangle from both.
    in.insets = PageLeafGeometry::pageInsets(in.leaf);
    in.imageRect = PageLeafGeometry::imageRect(in.leaf, in.insets, PageLeafGeometry::defaultAspect(page));
    in.turnsSideways = true;
    return in;
}

const QSizeF kPhone(390, 844);
const QSizeF kTablet(1366, 1024);

} // namespace

class TestLeafFullPageGeometry : public QObject
{
    Q_OBJECT

private slots:
    void noGeometryWithoutPlacementOrImage();
    void reusedWhileNothingChanged();
    void layoutFollowsSideAndMode_data();
    void layoutFollowsSideAndMode();
    void spreadLeavesMeetAtTheSpine();
    void tabletSinglePageTakesTheRoom();
    void openingPagesFitAsATablePage();
    void narrowOpeningPageTurnsToItsSpine();
};

void TestLeafFullPageGeometry::noGeometryWithoutPlacementOrImage()
{
    const SdqFullPageData data = table();
    // Page 7 lies outside the table's 3 to 6 and is no opening page, so there is nothing to place.
    QVERIFY(!LeafFullPage::compute(inputs(7, kPhone), data, nullptr));
    LeafFullPage::Inputs empty = inputs(3, kPhone);
    empty.imageRect = QRectF(10, 10, 0, 300);
    QVERIFY(!LeafFullPage::compute(empty, data, nullptr));
    // No table, no frame: not even the opening pages.
    QVERIFY(!LeafFullPage::compute(inputs(1, kPhone), SdqFullPageData::empty(), nullptr));
    // The same page and window with a real image and table do give a geometry, so the nulls above
    // come from what was taken away.
    QVERIFY(LeafFullPage::compute(inputs(3, kPhone), data, nullptr));
}

void TestLeafFullPageGeometry::reusedWhileNothingChanged()
{
    const SdqFullPageData data = table();
    const LeafFullPage::Inputs in = inputs(3, kPhone);
    const SdqFullPageGeometryPtr first = LeafFullPage::compute(in, data, nullptr);
    QCOMPARE(LeafFullPage::compute(in, data, first), first);
    // Another table of the same content still gives the same object.
    QCOMPARE(LeafFullPage::compute(in, table(), first), first);
    LeafFullPage::Inputs moved = in;
    // A shift of 4 with the size unchanged is already enough to make the old geometry stale.
    moved.imageRect.translate(0, 4);
    const SdqFullPageGeometryPtr second = LeafFullPage::compute(moved, data, first);
    QVERIFY(second && second != first);
    QCOMPARE(second->bodyRect(), moved.imageRect);
    // A page of an equal placement in the same rectangle keeps it; one of the other side does not.
    LeafFullPage::Inputs other = in;
    // Only the page number changes; the image rectangle stays that of page 3, leaving the
    // placement as the sole difference.
    other.leaf.page = 5;
    QCOMPARE(LeafFullPage::compute(other, data, first), first);
    other.leaf.page = 4;
    QVERIFY(LeafFullPage::compute(other, data, first) != first);
}

// Qt Test calls this first, then runs the test once per row. In SdqFrameLayout::of the first flag
// is true for the odd page and the second for a spread; pages 1 and 2 expect the plain layout in
// either mode.
void TestLeafFullPageGeometry::layoutFollowsSideAndMode_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QString>("layout");
    QTest::newRow("3 single") << 3 << false << SdqFrameLayout::of(true, false).key();
    QTest::newRow("4 single") << 4 << false << SdqFrameLayout::of(false, false).key();
    QTest::newRow("3 spread") << 3 << true << SdqFrameLayout::of(true, true).key();
    QTest::newRow("4 spread") << 4 << true << SdqFrameLayout::of(false, true).key();
    QTest::newRow("1 single") << 1 << false << SdqFrameLayout::plain().key();
    QTest::newRow("2 spread") << 2 << true << SdqFrameLayout::plain().key();
}

void TestLeafFullPageGeometry::layoutFollowsSideAndMode()
{
    QFETCH(int, page);
    QFETCH(bool, spread);
    QFETCH(QString, layout);
    const SdqFullPageGeometryPtr g = LeafFullPage::compute(inputs(page, kTablet, spread), table(), nullptr);
    QVERIFY(g);
    QCOMPARE(g->layout().key(), layout);
    QCOMPARE(g->spread(), spread);
    QCOMPARE(g->placement().framed, page >= 3);
}

void TestLeafFullPageGeometry::spreadLeavesMeetAtTheSpine()
{
    const SdqFullPageData data = table();
    const LeafFullPage::Inputs right = inputs(3, kTablet, true);
    const LeafFullPage::Inputs left = inputs(4, kTablet, true);
    const SdqFullPageGeometryPtr odd = LeafFullPage::compute(right, data, nullptr);
    const SdqFullPageGeometryPtr even = LeafFullPage::compute(left, data, nullptr);
    // Coordinates are local to each leaf: page 3 is the right leaf with its spine at x 0, page 4
    // the left one with its spine at its own right edge, 683.
    QCOMPARE(odd->spineX(), std::optional<double>(0));
    QCOMPARE(even->spineX(), std::optional<double>(left.leaf.size.width()));
    QCOMPARE(odd->fullRect().left(), 0.0);
    // QRectF stores left and width, so right() is a sum that can round; hence the tolerance here
    // and the exact comparison for the left edge.
    QVERIFY(qAbs(even->fullRect().right() - left.leaf.size.width()) < 1e-9);
    // Both leaves start with the same scales and vertical offset, so their frames meet.
    QVERIFY(qAbs(odd->canvasToPage(0.4)[4] - even->canvasToPage(0.4)[4]) < 1e-12);
    // The spread's box grew beyond the body-fitted one.
    const QRectF fitted = sdqFullPageBox(right.imageRect, SdqFrameLayout::of(true, true).size(), true, 0.0);
    QVERIFY(odd->fullRect().width() > fitted.width());
    // And stays clear of the bands and the safe extent.
    QVERIFY(odd->fullRect().top() >= 0 && odd->fullRect().bottom() <= kTablet.height());
}

void TestLeafFullPageGeometry::tabletSinglePageTakesTheRoom()
{
    const LeafFullPage::Inputs in = inputs(3, kTablet);
    const SdqFullPageGeometryPtr g = LeafFullPage::compute(in, table(), nullptr);
    // No spine is passed for a single page, so this is the box as fitted to the body alone.
    const QRectF noRoom = sdqFullPageBox(in.imageRect, SdqFrameLayout::of(true, false).size(), true, std::nullopt);
    QVERIFY(g->fullRect().width() > noRoom.width());
    QVERIFY(g->fullRect().left() >= 0 && g->fullRect().right() <= kTablet.width());
    // A phone has no such room.
    const LeafFullPage::Inputs phone = inputs(3, kPhone);
    QCOMPARE(LeafFullPage::compute(phone, table(), nullptr)->fullRect(),
             sdqFullPageBox(phone.imageRect, SdqFrameLayout::of(true, false).size(), true, std::nullopt));
}

void TestLeafFullPageGeometry::openingPagesFitAsATablePage()
{
    const LeafFullPage::Inputs in = inputs(1, kTablet);
    const SdqFullPageGeometryPtr g = LeafFullPage::compute(in, table(), nullptr);
    // The body keeps the page's own image rectangle, while the full box is fitted to another one,
    // worked out from kOpeningFitAspect.
    QCOMPARE(g->bodyRect(), in.imageRect);
    const QRectF r = PageLeafGeometry::imageRect(in.leaf, in.insets, LeafFullPage::kOpeningFitAspect);
    // The size is the table's canvas, although pages 1 and 2 have no entry in it.
    QCOMPARE(g->fullRect(), sdqFullPageBox(r, QSizeF(5220, 7291), true, std::nullopt));
    QVERIFY(g->bodyClip().isEmpty());
}

void TestLeafFullPageGeometry::narrowOpeningPageTurnsToItsSpine()
{
    const SdqFullPageData data = table();
    LeafFullPage::Inputs first = inputs(1, kPhone);
    const SdqFullPageGeometryPtr odd = LeafFullPage::compute(first, data, nullptr);
    QCOMPARE(odd->fullRect().left(), 0.0);
    LeafFullPage::Inputs second = inputs(2, kPhone);
    const SdqFullPageGeometryPtr even = LeafFullPage::compute(second, data, nullptr);
    // The mirror of page 1: the even page touches the right edge of the window, at 390, where its
    // spine is.
    QVERIFY(qAbs(even->fullRect().right() - kPhone.width()) < 1e-9);
    // In the continuous scroll it stays centred.
    first.turnsSideways = false;
    const SdqFullPageGeometryPtr centred = LeafFullPage::compute(first, data, nullptr);
    QVERIFY(centred->fullRect().left() > 0);
    // The left edge alone would not prove centring, so the middle is checked against half the
    // width, 195.
    QVERIFY(qAbs(centred->fullRect().center().x() - kPhone.width() / 2) < 1e-9);
    // A table page has a mirrored layout: centred whatever the width.
    const SdqFullPageGeometryPtr table3 = LeafFullPage::compute(inputs(3, kPhone), data, nullptr);
    QVERIFY(table3->fullRect().left() > 0);
}

// No application object is created, which suffices because these tests need no event loop or
// window.
QTEST_APPLESS_MAIN(TestLeafFullPageGeometry)
#include "tst_leaf_full_page_geometry.moc"
