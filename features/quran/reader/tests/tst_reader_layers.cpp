/*
 * Checks three decisions about what lies over the reader's page: which layer Escape closes, how
 * much room the bars take and whether the search stepper shows, and when and where the return card
 * appears. The Escape part runs ReaderBackHandling over a struct of flags whose close actions only
 * record their names. The other two are functions from a struct of inputs to a struct of results,
 * so a table row fills the inputs and compares the outcome. No screen is built, which is why the
 * test runs without an application object.
 */
#include "features/quran/reader/reader_back_handling.h"
#include "features/quran/reader/reader_return_card_placement.h"
#include "features/quran/reader/reader_scaffold.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// What is open over the reader, and what the Escape command closed.
struct OpenLayers
{
    bool mounted = true;
    bool overview = false;
    bool tray = false;
    bool trayMenu = false;
    bool range = false;
    bool cursor = false;
    // Names of the close actions in call order. Closing does not lower the flags above, so an
    // Escape that went on to a lower layer would leave a further name here.
    QStringList closed;

    // The ports of the returned handler point back into this struct, so the struct has to outlive
    // the handler and stay in place.
    ReaderBackHandling handling()
    {
        ReaderBackHandling::Ports p;
        p.mounted = [this] { return mounted; };
        p.overviewOpen = [this] { return overview; };
        p.closeOverview = [this] { closed << QStringLiteral("overview"); };
        p.trayOpen = [this] { return tray; };
        // Answers whether there was a menu to close. True ends the Escape there; false lets it go
        // on to the trays themselves.
        p.closeTrayMenu = [this] {
            if (!trayMenu)
                return false;
            closed << QStringLiteral("menu");
            return true;
        };
        p.closeTrayHosts = [this] { closed << QStringLiteral("hosts"); };
        p.countTraysClosed = [this] { closed << QStringLiteral("trays"); };
        p.rangeSelected = [this] { return range; };
        p.clearRange = [this] { closed << QStringLiteral("range"); };
        p.searchCursor = [this] { return cursor; };
        p.dismissSearchCursor = [this] { closed << QStringLiteral("cursor"); };
        return ReaderBackHandling(std::move(p));
    }
};

} // namespace

class TestReaderLayers : public QObject
{
    Q_OBJECT

private slots:
    void escapeClosesTheTopmost_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QStringList>("closed");
        QTest::addColumn<bool>("handled");
        QTest::newRow("nothing") << QString() << QStringList() << false;
        QTest::newRow("cursor") << QStringLiteral("cursor") << QStringList{QStringLiteral("cursor")} << true;
        QTest::newRow("range over cursor") << QStringLiteral("range cursor") << QStringList{QStringLiteral("range")} << true;
        // Closing the trays leaves two records, the hosts and then the counter, while the range
        // and the cursor beneath stay open for a later Escape.
        QTest::newRow("trays over range") << QStringLiteral("tray range cursor")
                                          << QStringList{QStringLiteral("hosts"), QStringLiteral("trays")} << true;
        QTest::newRow("tray menu first") << QStringLiteral("tray menu range") << QStringList{QStringLiteral("menu")} << true;
        QTest::newRow("overview over all") << QStringLiteral("overview tray menu range cursor")
                                           << QStringList{QStringLiteral("overview")} << true;
        // The overview and the cursor are open, yet an unmounted screen closes neither and reports
        // the key as not handled.
        QTest::newRow("unmounted") << QStringLiteral("unmounted overview cursor") << QStringList() << false;
    }
    void escapeClosesTheTopmost()
    {
        QFETCH(QString, open);
        QFETCH(QStringList, closed);
        QFETCH(bool, handled);
        OpenLayers layers;
        // The words of a row are looked up as substrings, so one row can open several layers
        // ("range cursor" opens two), and a new word must not contain one of the others.
        layers.mounted = !open.contains(u"unmounted");
        layers.overview = open.contains(u"overview");
        layers.tray = open.contains(u"tray");
        layers.trayMenu = open.contains(u"menu");
        layers.range = open.contains(u"range");
        layers.cursor = open.contains(u"cursor");
        ReaderBackHandling back = layers.handling();
        QCOMPARE(back.dismissTopmost(), handled);
        QCOMPARE(layers.closed, closed);
        // Asked of the class and not of the object, so the answer cannot depend on which layers
        // are open.
        QVERIFY(!ReaderBackHandling::takesBack());
    }

    void closingTraysAlwaysMovesTheCounter()
    {
        OpenLayers layers;
        // No tray is open here, and both ports must be called all the same. The counter therefore
        // moves with each call of closeTrays(), and does not tell whether a tray had been open.
        ReaderBackHandling back = layers.handling();
        back.closeTrays();
        QCOMPARE(layers.closed, (QStringList{QStringLiteral("hosts"), QStringLiteral("trays")}));
    }

    void reservesAndStepper_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("over");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<bool>("stepper");
        // A 900 × 1100 screen: the top estimate is 58; the overlay reserve is given as 96,
        // the shell inset as 20.
        QTest::newRow("shown") << QStringLiteral("shown") << true << 58.0 << 96.0 << false;
        QTest::newRow("hidden") << QString() << false << 0.0 << 0.0 << true;
        // Continuous reading keeps both reserves while the bars are hidden, so barsOverContent is
        // false next to 58 and 96. Neither result can be worked out from the other.
        QTest::newRow("hidden, continuous") << QStringLiteral("continuous") << false << 58.0 << 96.0 << true;
        // Folding gives up the 96 at the bottom and leaves the shell inset of 20; the top keeps
        // its 58.
        QTest::newRow("shown, folded") << QStringLiteral("shown folded") << true << 58.0 << 20.0 << false;
        // The controls are still marked visible, but an open tray takes the bars off the content
        // and both reserves with them. The row without a content page ends the same way.
        QTest::newRow("shown, tray") << QStringLiteral("shown tray") << false << 0.0 << 0.0 << false;
        // Hidden bars alone would show the stepper, as in the row "hidden". In this row and the
        // next two, the page tray, the range and the screen tray each keep it away on their own.
        QTest::newRow("hidden, tray") << QStringLiteral("tray") << false << 0.0 << 0.0 << false;
        QTest::newRow("hidden, range") << QStringLiteral("range") << false << 0.0 << 0.0 << false;
        QTest::newRow("hidden, screen tray") << QStringLiteral("screenTray") << false << 0.0 << 0.0 << false;
        QTest::newRow("shown, no content page") << QStringLiteral("shown cover") << false << 0.0 << 0.0 << false;
    }
    void reservesAndStepper()
    {
        QFETCH(QString, state);
        QFETCH(bool, over);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(bool, stepper);
        ReaderScaffoldInputs in;
        in.screen = QSizeF(900, 1100);
        in.controlsVisible = state.contains(u"shown");
        in.continuous = state.contains(u"continuous");
        in.folded = state.contains(u"folded");
        in.pageTrayOpen = state.contains(u"tray") && !state.contains(u"screenTray");
        in.screenTray = state.contains(u"screenTray");
        in.rangeSelected = state.contains(u"range");
        in.contentPage = !state.contains(u"cover");
        // The two bottom values differ, so the result shows which of them was used: 96 normally,
        // 20 when folded.
        in.shellBottomInset = 20;
        in.bottomOverlayReserve = 96;
        const ReaderScaffold out = ReaderScaffold::of(in);
        QCOMPARE(out.barsOverContent, over);
        QCOMPARE(out.topReserve, top);
        QCOMPARE(out.bottomReserve, bottom);
        QCOMPARE(out.searchStepperShown, stepper);
        // Worked out from the inputs instead of a column. Only the page tray takes the pointers
        // from visible controls: without a content page the bars still receive them, although
        // barsOverContent is false.
        QCOMPARE(out.barsTakePointers, in.controlsVisible && !in.pageTrayOpen);
    }

    void returnCardConditions_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("shown");
        // The card is offered here; each later row spoils one condition and keeps the rest, so
        // every condition is shown to be enough to hide it.
        QTest::newRow("offered") << QString() << true;
        QTest::newRow("setting off") << QStringLiteral("off") << false;
        QTest::newRow("ticker open") << QStringLiteral("ticker") << false;
        QTest::newRow("no return page") << QStringLiteral("none") << false;
        QTest::newRow("on the return page") << QStringLiteral("same") << false;
        QTest::newRow("tray") << QStringLiteral("tray") << false;
        QTest::newRow("range") << QStringLiteral("range") << false;
    }
    void returnCardConditions()
    {
        QFETCH(QString, state);
        QFETCH(bool, shown);
        ReaderReturnCardInputs in;
        in.enabled = !state.contains(u"off");
        in.tickerOpen = state.contains(u"ticker");
        in.currentPage = 40;
        // In the row "none" the field keeps its default, which stands for having no page to return
        // to. Otherwise it is 40, the current page, or 12, a different one.
        if (!state.contains(u"none"))
            in.returnPage = state.contains(u"same") ? 40 : 12;
        in.trayOpen = state.contains(u"tray");
        in.rangeSelected = state.contains(u"range");
        const ReaderReturnCardPlacement out = ReaderReturnCardPlacement::of(in);
        QCOMPARE(out.shown, shown);
    }

    void returnCardSideAndOffset_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("barHeight");
        QTest::addColumn<bool>("atLeft");
        QTest::addColumn<double>("bottom");
        // Shell inset 20, safe bottom 6, edge padding 12; the return page is 30.
        QTest::newRow("forward, bars shown") << 40 << true << 80.0 << false << 110.0;
        // The side follows the direction of the return page. From 40, page 30 lies behind and the
        // card is not at the left; from 20 it lies ahead and the card is at the left.
        QTest::newRow("back, bars shown") << 20 << true << 80.0 << true << 110.0;
        // With the bars hidden the bar's height of 80 is ignored and the offset falls from 110 to
        // 62. The difference is 48, not 80, so the two offsets are not one sum with the bar added.
        QTest::newRow("bars hidden") << 40 << false << 80.0 << false << 62.0;
        // A height of 0 means that the bar has not been measured yet: the card takes the same 62
        // as with hidden bars, although the controls are visible.
        QTest::newRow("bar not measured") << 40 << true << 0.0 << false << 62.0;
    }
    void returnCardSideAndOffset()
    {
        QFETCH(int, current);
        QFETCH(bool, visible);
        QFETCH(double, barHeight);
        QFETCH(bool, atLeft);
        QFETCH(double, bottom);
        ReaderReturnCardInputs in;
        in.enabled = true;
        in.returnPage = 30;
        in.currentPage = current;
        in.controlsVisible = visible;
        in.bottomBarHeight = barHeight;
        in.shellBottomInset = 20;
        in.safeBottom = 6;
        in.edgePadding = 12;
        const ReaderReturnCardPlacement out = ReaderReturnCardPlacement::of(in);
        // The tray, range and ticker inputs were left at their defaults, which must allow the
        // card; side and offset are compared only once it is shown.
        QVERIFY(out.shown);
        QCOMPARE(out.page, 30);
        QCOMPARE(out.atLeft, atLeft);
        QCOMPARE(out.bottomOffset, bottom);
    }
};

QTEST_APPLESS_MAIN(TestReaderLayers)
#include "tst_reader_layers.moc"
