// The trays a leaf publishes to the screen: the host's places over a spread and over the
// window (offsets, the fallback, `low`), the screen's receivers (openings, the tray's page,
// a replacement that is no new opening, closing all trays), and a host whose leaf has gone.

#include "core/numerals/numerals.h"
#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_column_tray_room.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/reader/reader_tray_hosts.h"
#include "features/quran/reader/spread_ayah_tray_host.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

using OptPoint = std::optional<QPointF>;
using OptRect = std::optional<QRectF>;

// A leaf's facts in its own coordinates, for an ayah of two lines. Focus and anchor are optional
// so that the fallbacks can be tried, and `low` is the leaf's own flag, which the spread takes
// over and the window works out afresh.
SpreadAyahTrayHost::LeafFacts trayHostsLeafFacts(OptPoint focus, OptRect anchor, bool low = false)
{
    SpreadAyahTrayHost::LeafFacts leaf;
    leaf.page = 3;
    leaf.surah = 2;
    leaf.ayah = 7;
    leaf.focus = focus;
    leaf.anchor = anchor;
    // The lines touch, running from 290 to 320 and from 320 to 350, so `wholeAyah` is exactly the
    // box around both.
    leaf.lines = {QRectF(40, 290, 400, 30), QRectF(40, 320, 200, 30)};
    leaf.wholeAyah = QRectF(40, 290, 400, 60);
    leaf.anchorLow = low;
    // Both reserves differ from zero, so it shows that the spread keeps them and the window sets
    // them to zero.
    leaf.topReserve = 56;
    leaf.bottomReserve = 72;
    return leaf;
}

// A host with a place in the text but no leaf behind it: no actions, selection or step callback.
// That is enough where only openings and pages are counted.
SpreadAyahTrayHost trayHostsHostOn(int page, int ayah = 7)
{
    SpreadAyahTrayHost host;
    host.page = page;
    host.surah = 2;
    host.ayah = ayah;
    return host;
}

// The continuous scroll's room over fixed answers: a dock shifting by 150.
struct TrayHostsColumnRig
{
    // The ports read these fields at call time, so a test changes an answer between two plans by
    // assigning here. The defaults allow a plan; an empty `offset` stands for a list without a
    // scroll position.
    std::optional<double> offset = 100;
    double extent = 5000;
    bool shift = true;
    bool tablet = false;
    double reflow = 1.0;
    bool compact = true;
    // Raising this makes the same ayah count as a new opening, which takes a fresh scroll base.
    int openings = 1;
    QList<std::pair<double, int>> scrolls;
    QList<AyahTrayRoomInputs> asked;
    QList<QRectF> askedFocus;
    // Declared last because its initialiser calls ports(), whose lambdas read the fields above.
    // They capture `this`, so a rig must not be copied or moved.
    ReaderColumnTrayRoom room{ports()};

    // May be called again to feed a second planner; both then read the same answers and record
    // into the same lists.
    ReaderColumnTrayRoom::Ports ports()
    {
        ReaderColumnTrayRoom::Ports p;
        p.shiftEnabled = [this] { return shift; };
        p.tablet = [this] { return tablet; };
        p.reflowZoom = [this] { return reflow; };
        p.scrollOffset = [this] { return offset; };
        p.maxExtent = [this] { return extent; };
        // Only records the scroll. `offset` does not follow, so a test that needs the list to have
        // arrived sets it by hand.
        p.animateTo = [this](double to, int ms) { scrolls << std::pair(to, ms); };
        p.trayOpenings = [this] { return openings; };
        p.compact = [this] { return compact; };
        // Gives the same dock for any input; the recorded inputs tell how often a room was planned
        // and with what.
        p.resolve = [this](const AyahTrayRoomInputs& in) {
            askedFocus << in.focus;
            asked << in;
            AyahTrayDock dock;
            dock.shift = 150;
            return AyahTrayRoom{std::nullopt, dock};
        };
        return p;
    }
};

// A window host for a leaf placed 300 down: the focus lands at (100, 600) and the lines at y = 590
// and 620. The default size is portrait, which planning needs.
SpreadAyahTrayHost trayHostsColumnHost(QSizeF size = QSizeF(400, 800))
{
    SpreadAyahTrayHost host = SpreadAyahTrayHost::forWindow(trayHostsLeafFacts(QPointF(100, 300), QRectF(74, 274, 52, 52)),
                                                            size, QPointF(0, 300));
    return host;
}

} // namespace

// Test data columns pass through Qt's meta types, so the optionals are declared here, before
// addColumn and QFETCH use them.
Q_DECLARE_METATYPE(OptPoint)
Q_DECLARE_METATYPE(OptRect)

class TestReaderTrayHosts : public QObject
{
    Q_OBJECT

private slots:
    // The tray's label is "سورة <name> · آية <ayah>" with the digits as they are; the mark
    // sheet keeps its own, in the numerals' digits.
    void theTraysLabelKeepsItsDigits()
    {
        // The numeral setting is global. It is put back before the comparisons because a failing
        // QCOMPARE returns at once and would leave it on for later tests.
        setNumeralsUseEastern(true);
        const QString tray = SpreadAyahTrayHost::ayahLabel(QStringLiteral("البقرة"), 255);
        const QString mark = LeafAyahActions::markSheetLabel(QStringLiteral("البقرة"), 255);
        setNumeralsUseEastern(false);
        QCOMPARE(tray, QStringLiteral("سورة البقرة · آية 255"));
        QCOMPARE(mark, QStringLiteral("سورة البقرة · الآية ٢٥٥"));
    }

    // The spread is 1200 wide, so the right leaf starts at x = 600 and the left at 0. A leaf's
    // points and boxes are moved by that origin.
    void spreadPlaces_data()
    {
        QTest::addColumn<OptPoint>("focus");
        QTest::addColumn<OptRect>("anchor");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QPointF>("wantFocus");
        QTest::addColumn<QRectF>("wantAnchor");
        const QRectF anchor(74, 274, 52, 52);
        QTest::newRow("right page moves by half the spread")
            << OptPoint(QPointF(100, 300)) << OptRect(anchor) << QPointF(600, 0) << QPointF(700, 300)
            << anchor.translated(600, 0);
        QTest::newRow("left page stays") << OptPoint(QPointF(100, 300)) << OptRect(anchor) << QPointF() << QPointF(100, 300)
                                         << anchor;
        // The anchor's centre is (74 + 26, 274 + 26) = (100, 300), which the origin moves to (700,
        // 300).
        QTest::newRow("no focus: the anchor's centre")
            << OptPoint() << OptRect(anchor) << QPointF(600, 0) << QPointF(700, 300) << anchor.translated(600, 0);
        // 1200 × 800: the 48 × 80 fallback centred in the spread, then moved with the leaf.
        QTest::newRow("neither: the fallback, moved")
            << OptPoint() << OptRect() << QPointF(600, 0) << QPointF(1200, 400) << QRectF(1176, 360, 48, 80);
        // The moved anchor runs from 1170 to 1222, past the spread's edge at 1200, and keeps its
        // full width; the window clips instead.
        QTest::newRow("an anchor past the spread is not clipped")
            << OptPoint(QPointF(590, 300)) << OptRect(QRectF(570, 274, 52, 52)) << QPointF(600, 0)
            << QPointF(1190, 300) << QRectF(1170, 274, 52, 52);
    }
    void spreadPlaces()
    {
        QFETCH(OptPoint, focus);
        QFETCH(OptRect, anchor);
        QFETCH(QPointF, origin);
        QFETCH(QPointF, wantFocus);
        QFETCH(QRectF, wantAnchor);
        const auto host = SpreadAyahTrayHost::forSpread(trayHostsLeafFacts(focus, anchor, true), QSizeF(1200, 800), origin);
        QCOMPARE(host.focus, wantFocus);
        QCOMPARE(host.anchor, wantAnchor);
        QCOMPARE(host.size, QSizeF(1200, 800));
        // Lines and ayah box must move by the same origin as focus and anchor, or they would mark
        // the wrong page.
        QCOMPARE(host.lines.first(), QRectF(40, 290, 400, 30).translated(origin));
        QCOMPARE(*host.ayahBox, QRectF(40, 290, 400, 60).translated(origin));
        QVERIFY(host.low); // the leaf's own
        QCOMPARE(host.topReserve, 56.0);
        QCOMPARE(host.bottomReserve, 72.0);
        QCOMPARE(host.key(), QStringLiteral("spread-tray-2-7"));
        QVERIFY(!host.tafsirAyahs.isEmpty());
    }

    // Here the offset is the leaf's place in the window and turns negative once the leaf has
    // scrolled up past the top.
    void windowPlaces_data()
    {
        QTest::addColumn<OptPoint>("focus");
        QTest::addColumn<OptRect>("anchor");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("wantFocus");
        QTest::addColumn<QRectF>("wantAnchor");
        QTest::addColumn<bool>("low");
        // A window of 1000 × 1000: low is below 520.
        const QRectF anchor(74, 274, 52, 52);
        QTest::newRow("moved by the leaf's place")
            << OptPoint(QPointF(100, 300)) << OptRect(anchor) << QPointF(50, -100) << QPointF(150, 200)
            << anchor.translated(50, -100) << false;
        // The anchor moves to y = -26 and is cut at 0, which leaves 26 of its 52 in height.
        QTest::newRow("clipped at the window's top")
            << OptPoint(QPointF(100, 300)) << OptRect(anchor) << QPointF(0, -300) << QPointF(100, 0)
            << QRectF(74, 0, 52, 26) << false;
        // The moved anchor runs from y = -126 to -74, wholly outside, so a 48 × 80 box centred at
        // (500, 500) replaces it. The focus is neither clamped nor replaced.
        QTest::newRow("scrolled away: the fallback")
            << OptPoint(QPointF(100, 300)) << OptRect(anchor) << QPointF(0, -400) << QPointF(100, -100)
            << QRectF(476, 460, 48, 80) << false;
        // Unlike in the spread, the fallback is already in window coordinates, so the offset does
        // not move it.
        QTest::newRow("neither: the window's centre")
            << OptPoint() << OptRect() << QPointF(0, -400) << QPointF(500, 500) << QRectF(476, 460, 48, 80) << false;
        // The limit is 0.52 × 1000 = 520 and is strict: a focus on it is not low, one at 521 is.
        QTest::newRow("exactly at 0.52 is not low")
            << OptPoint(QPointF(100, 520)) << OptRect(anchor) << QPointF() << QPointF(100, 520) << anchor << false;
        QTest::newRow("below 0.52 is low")
            << OptPoint(QPointF(100, 521)) << OptRect(anchor) << QPointF() << QPointF(100, 521) << anchor << true;
        // `low` is judged by the focus after the move: the anchor's centre at 300 plus 300 gives
        // 600, past 520.
        QTest::newRow("no focus: the anchor's centre, moved")
            << OptPoint() << OptRect(anchor) << QPointF(0, 300) << QPointF(100, 600) << anchor.translated(0, 300) << true;
    }
    void windowPlaces()
    {
        QFETCH(OptPoint, focus);
        QFETCH(OptRect, anchor);
        QFETCH(QPointF, offset);
        QFETCH(QPointF, wantFocus);
        QFETCH(QRectF, wantAnchor);
        QFETCH(bool, low);
        // The leaf's own `low` is ignored in the window.
        const auto host = SpreadAyahTrayHost::forWindow(trayHostsLeafFacts(focus, anchor, !low), QSizeF(1000, 1000), offset);
        QCOMPARE(host.focus, wantFocus);
        QCOMPARE(host.anchor, wantAnchor);
        QCOMPARE(host.low, low);
        QCOMPARE(host.key(), QStringLiteral("continuous-tray-2-7"));
        QCOMPARE(host.lines.last(), QRectF(40, 320, 200, 30).translated(offset));
        // The leaf's 56 and 72 are dropped: the window's tray reserves nothing at either end.
        QCOMPARE(host.topReserve, 0.0);
        QCOMPARE(host.bottomReserve, 0.0);
    }

    // (kind, page, host given) publications; kind 's' spread, 'w' window, 'l' a leaf's
    // selection receiver; then the openings and the tray's page.
    void receiversCountOpenings_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("openings");
        QTest::addColumn<int>("trayPage");
        QTest::addColumn<bool>("spreadShown");
        // Host and leaf both report the same opening, in either order, and it must count once.
        QTest::newRow("a spread host, then the leaf's report") << "s3+ l3+" << 1 << 3 << true;
        QTest::newRow("the leaf's report, then the host") << "l3+ s3+" << 1 << 3 << true;
        QTest::newRow("a replacement host is no new opening") << "s3+ l3+ s3+ s3+" << 1 << 3 << true;
        // Page 3 closes before page 2 opens, so the tray on page 2 is a second opening.
        QTest::newRow("across the spread: right page closes, left opens")
            << "s3+ l3+ s3- l3- s2+ l2+" << 2 << 2 << true;
        // A missing host from page 3 empties the spread's place even though page 2 filled it,
        // while the tray's page stays 2, since page 2's leaf has not reported a close.
        QTest::newRow("the other page's none keeps the page") << "s2+ l2+ s3-" << 1 << 2 << false;
        QTest::newRow("a window host") << "w9+ l9+ w9+" << 1 << 9 << false;
        // Closing sets the tray's page back to 0 but leaves the count, which tells one opening
        // from the next.
        QTest::newRow("closed") << "s3+ l3+ s3- l3-" << 1 << 0 << false;
    }
    void receiversCountOpenings()
    {
        QFETCH(QString, steps);
        QFETCH(int, openings);
        QFETCH(int, trayPage);
        QFETCH(bool, spreadShown);
        ReaderSelection selection({});
        ReaderTrayHosts hosts(&selection, {});
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            // Drops the kind in front and the sign at the end: "s3+" has three characters, so
            // mid(1, 1) gives "3".
            const int page = step.mid(1, step.size() - 2).toInt();
            const bool given = step.endsWith(QLatin1Char('+'));
            const auto host = given ? std::optional(trayHostsHostOn(page)) : std::nullopt;
            if (step.startsWith(QLatin1Char('s')))
                hosts.receiveSpread(page, host);
            else if (step.startsWith(QLatin1Char('w')))
                hosts.receiveScreen(page, host);
            else
                selection.selectionChanged(page, given);
        }
        QCOMPARE(selection.trayOpenings(), openings);
        QCOMPARE(selection.trayPage(), trayPage);
        QCOMPARE(hosts.spreadShown(), spreadShown);
    }

    void unmountedScreenTakesNoHost()
    {
        ReaderSelection selection({});
        ReaderTrayHosts::Ports ports;
        ports.mounted = [] { return false; };
        ReaderTrayHosts hosts(&selection, ports);
        // A host reaching a screen that is no longer mounted is neither shown nor counted as an
        // opening.
        hosts.receiveSpread(3, trayHostsHostOn(3));
        QVERIFY(!hosts.spreadShown());
        QCOMPARE(selection.trayOpenings(), 0);
    }

    void scrimsAndValue()
    {
        bool landscape = true;
        ReaderTrayHosts::Ports ports;
        ports.landscape = [&] { return landscape; };
        // The hosts work without a selection, and the landscape port is asked on each call, so
        // turning the device changes the window's scrim from 0.40 to 0.30.
        ReaderTrayHosts hosts(nullptr, ports);
        QCOMPARE(hosts.spreadScrim(), 0.30);
        QCOMPARE(hosts.screenScrim(), 0.40);
        landscape = false;
        QCOMPARE(hosts.screenScrim(), 0.30);
        QVERIFY(hosts.spreadValue().isEmpty());
        // Published under page 4 by a leaf of page 3, so the value shows which of the two it
        // carries. Without an anchor the fallback is centred in 800 × 600: (400 - 24, 300 - 40) =
        // (376, 260).
        hosts.receiveSpread(4, SpreadAyahTrayHost::forSpread(trayHostsLeafFacts(QPointF(10, 10), std::nullopt), QSizeF(800, 600), QPointF()));
        const QVariantMap value = hosts.spreadValue();
        QCOMPARE(value.value(QStringLiteral("key")).toString(), QStringLiteral("spread-tray-2-7"));
        QCOMPARE(value.value(QStringLiteral("page")).toInt(), 3); // the leaf's
        QCOMPARE(value.value(QStringLiteral("lines")).toList().size(), 2);
        QCOMPARE(value.value(QStringLiteral("anchor")).toRectF(), QRectF(376, 260, 48, 80));
    }

    // One scroll of 450 ms per planned room, by the dock's shift from the scroll base.
    void columnRoomScrollsOncePerPlan()
    {
        TrayHostsColumnRig rig;
        // The target is the base plus the dock's shift, 100 + 150 = 250.
        QVERIFY(rig.room.plan(trayHostsColumnHost()));
        QCOMPARE(rig.room.scrollBase(), 100.0);
        QCOMPARE(rig.scrolls, (QList<std::pair<double, int>>{{250.0, 450}}));
        rig.offset = 250;
        rig.room.plan(trayHostsColumnHost()); // the same key: no plan, no scroll
        QCOMPARE(rig.room.plans(), 1);
        QCOMPARE(rig.scrolls.size(), 1);
        // A raised level plans again from the same base; the list is there already.
        rig.room.noteLevel(1);
        // The base is still 100, so the target is again 250, where the list already stands: a
        // second plan, but no second scroll.
        rig.room.plan(trayHostsColumnHost());
        QCOMPARE(rig.room.plans(), 2);
        QCOMPARE(rig.scrolls.size(), 1);
        // The same ayah selected again (another opening): the base is taken afresh.
        rig.openings = 2;
        // The new opening takes the present offset of 250 as its base, so the target becomes 250 +
        // 150 = 400.
        rig.room.plan(trayHostsColumnHost());
        QCOMPARE(rig.room.scrollBase(), 250.0);
        QCOMPARE(rig.scrolls.last(), (std::pair<double, int>(400.0, 450)));
        // Clamped to the list's extent.
        rig.openings = 3;
        rig.extent = 300;
        // The base is 250 again and the target would be 400, but the list ends at 300.
        rig.room.plan(trayHostsColumnHost());
        QCOMPARE(rig.scrolls.last().first, 300.0);
        // Two lines: the focus is the pair nearest the press, grown by 4.
        QCOMPARE(rig.askedFocus.first(), QRectF(36, 586, 408, 68));
    }

    // The window's tray is given the room the screen plans (as a map the tray reads back),
    // planned again for the detent and the held height the tray reports; a dropped tray's goes.
    void theWindowTrayGetsTheScreensRoom()
    {
        TrayHostsColumnRig rig;
        ReaderTrayHosts::Ports ports;
        // The hosts build their own planner from these ports, so `rig.asked` records what the
        // hosts plan, not what `rig.room` does.
        ports.columnRoom = rig.ports();
        ReaderSelection selection({});
        ReaderTrayHosts hosts(&selection, ports);
        QSignalSpy roomMoved(&hosts, &ReaderTrayHosts::screenRoomChanged);
        hosts.receiveScreen(9, trayHostsColumnHost());
        QCOMPARE(roomMoved.count(), 1);
        const auto room = ayahTrayRoomFromMap(hosts.screenRoom());
        QVERIFY(room && room->isDock());
        QCOMPARE(room->dock->shift, 150.0);
        QCOMPARE(rig.asked.size(), 1);
        QCOMPARE(rig.asked.last().detent, 0);

        // An invalid QVariant means that the tray holds no height; the new detent alone is enough
        // to plan again.
        hosts.noteScreenTrayAsk(1, QVariant());
        QCOMPARE(rig.asked.size(), 2);
        QCOMPARE(rig.asked.last().detent, 1);
        QCOMPARE(rig.asked.last().heldHeight, std::nullopt);
        // The detent is unchanged, so the held height must be part of what the memo compares.
        hosts.noteScreenTrayAsk(1, 320.0);
        QCOMPARE(rig.asked.size(), 3);
        QCOMPARE(rig.asked.last().detent, 1);
        QCOMPARE(rig.asked.last().heldHeight, std::optional<double>(320.0));
        hosts.noteScreenTrayAsk(1, 320.0); // nothing new: the memo stands
        QCOMPARE(rig.asked.size(), 3);
        // A new level clears the held height.
        hosts.noteScreenTrayAsk(2, 320.0);
        // The height reported along with the new level still counts after the old one is cleared.
        // Only the last ask is checked, which leaves the number of plans on the way open.
        QCOMPARE(rig.asked.last().detent, 2);
        QCOMPARE(rig.asked.last().heldHeight, std::optional<double>(320.0));

        hosts.dropScreen();
        QVERIFY(hosts.screenRoom().isEmpty());
        // The first signal came with the host and the second comes with the drop. The plans
        // between them gave the same dock, so they raised none.
        QCOMPARE(roomMoved.count(), 2);
    }

    void roomMapsRoundTrip()
    {
        // The nine values all differ, so two fields swapped or lost on the way through the map
        // would show.
        AyahTrayDock dock{true, 10, 200, 220, 30, 400, 75, -20, 160};
        const auto docked = ayahTrayRoomFromMap(ayahTrayRoomToMap(AyahTrayRoom{std::nullopt, dock}));
        QVERIFY(docked && docked->dock);
        QCOMPARE(*docked->dock, dock);
        const auto beside = ayahTrayRoomFromMap(ayahTrayRoomToMap(AyahTrayRoom{QRectF(5, 6, 70, 80), std::nullopt}));
        QVERIFY(beside && beside->beside && !beside->dock);
        QCOMPARE(*beside->beside, QRectF(5, 6, 70, 80));
        // No room and an empty map stand for each other in both directions, which is how the tray
        // learns that nothing was planned.
        QVERIFY(ayahTrayRoomToMap(std::nullopt).isEmpty());
        QVERIFY(!ayahTrayRoomFromMap({}));
    }

    // The rig's defaults would plan a room; each row spoils just one condition, so each is shown
    // to be enough to prevent it.
    void columnRoomNotPlanned_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("landscape") << "landscape";
        QTest::newRow("tablet") << "tablet";
        QTest::newRow("reflow") << "reflow";
        QTest::newRow("setting off") << "off";
        QTest::newRow("no scroll position") << "detached";
    }
    void columnRoomNotPlanned()
    {
        QFETCH(QString, why);
        TrayHostsColumnRig rig;
        QSizeF size(400, 800);
        if (why == "landscape")
            size = QSizeF(800, 400);
        rig.tablet = why == "tablet";
        rig.reflow = why == "reflow" ? 1.2 : 1.0;
        rig.shift = why != "off";
        // An empty offset leaves no base to scroll from, so the room is refused instead of being
        // planned from zero.
        if (why == "detached")
            rig.offset.reset();
        QVERIFY(!rig.room.plan(trayHostsColumnHost(size)));
        QVERIFY(rig.scrolls.isEmpty());
        QCOMPARE(rig.room.plans(), 0);
    }

    // Closing all trays runs each host's close (its leaf's dismissal) before dropping it; a
    // host whose leaf has gone does nothing, with no message.
    void closeFirstAndGoneLeaves()
    {
        int toasts = 0;
        int steps = 0;
        auto* selection = new LeafSelection({});
        LeafAyahActions::Ports actionPorts;
        actionPorts.toast = [&](const ToastRequest&) { ++toasts; };
        // The selection is also the parent of the actions, so deleting it later takes the whole
        // leaf away at once.
        auto* actions = new LeafAyahActions(selection, actionPorts, selection);
        SpreadAyahTrayHost host = trayHostsHostOn(3);
        host.actions = actions;
        host.selection = selection;
        host.stepFromTray = [&](int, int) { ++steps; };

        ReaderSelection screen({});
        ReaderTrayHosts hosts(&screen, {});
        hosts.receiveSpread(3, host);
        // The same host is placed in the spread and in the window, so closing all trays dismisses
        // its one selection twice.
        hosts.receiveScreen(3, host);
        QSignalSpy dismissed(selection, &LeafSelection::changed);
        hosts.closeTrays();
        QCOMPARE(dismissed.count(), 2); // each host's close
        QVERIFY(!hosts.anyTray());

        // The leaf goes while its host is still shown.
        hosts.receiveSpread(3, host);
        // The hosts keep their copy of the host, which now refers to a deleted selection and
        // deleted actions; leafAlive() has to notice that.
        delete selection;
        QVERIFY(!hosts.spreadTray()->leafAlive());
        // A tray can be shown without being live: anyTray() counts the host still in place,
        // anyLiveTray() asks whether its leaf exists.
        QVERIFY(hosts.anyTray());
        QVERIFY(!hosts.anyLiveTray()); // the page keys turn pages again
        // Each action is sent to the dead host and must end before it touches the leaf; a toast or
        // a step would raise one of the counters.
        for (const char* action : {"play", "pause", "share", "shareText", "copy", "bookmark", "recite", "mark",
                                   "quickMark", "range", "close", "downloads", "step"})
            hosts.act(true, QString::fromLatin1(action), 1);
        QCOMPARE(toasts, 0);
        QCOMPARE(steps, 0);
        // Dropping needs nothing from the leaf, so a tray left behind by a deleted leaf can still
        // be removed.
        hosts.dropSpread();
        QVERIFY(!hosts.spreadShown());
    }
};

QTEST_MAIN(TestReaderTrayHosts)
#include "tst_reader_tray_hosts.moc"
