/*
 * Checks the rules that follow a reader through the pages: when an offer to return appears or
 * goes, when a page counts as settled, which cues a page raises, which neighbours are precached,
 * and when a zoomed pan hands over. The timed tests step a ManualClock by exact amounts, so no
 * test waits and both sides of a limit can be checked. Table-driven tests pair a slot with one of
 * the same name ending in _data, which Qt Test runs first to supply the rows.
 */
#include "features/quran/controller/page_cues.h"
#include "features/quran/controller/page_settle_debouncer.h"
#include "features/quran/controller/page_turn_helpers.h"
#include "features/quran/controller/return_anchor.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// One page reached, the given milliseconds after the previous one.
struct Step
{
    // Time spent on the page before this one, since the clock advances before the page is
    // reported.
    qint64 afterMs;
    int page;
    int offer; // the offer expected afterwards; 0 for none
};

} // namespace

// The macro specialises a Qt template at global scope, so the unnamed namespace is closed before
// it and reopened afterwards.
Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(QList<PageCueEvent>)

namespace {

ThumunModel thumun(int id, int surah, int ayah, int hizb, int juz)
{
    ThumunModel t;
    t.id = id;
    t.hizb = hizb;
    t.juz = juz;
    t.openingAyah = ThumunAyahRef{surah, ayah};
    return t;
}

// A thumun table in file order: juz 1 holds hizbs 1 and 2, juz 2 opens with hizb 3.
QList<ThumunModel> cueTable()
{
    // Ids run eight to a hizb, so 1, 9 and 17 open hizbs 1, 2 and 3, while 3, 5 and 7 are the
    // quarter marks of hizb 1. Id 2 is the one entry between quarter marks.
    QList<ThumunModel> table{thumun(1, 1, 1, 1, 1), thumun(2, 2, 6, 1, 1), thumun(3, 2, 13, 1, 1),
                             thumun(5, 2, 20, 1, 1), thumun(7, 2, 30, 1, 1), thumun(9, 2, 40, 2, 1),
                             thumun(17, 3, 1, 3, 2), thumun(19, 3, 9, 3, 2)};
    // An entry without an opening ayah belongs to no page. Id 21 sits where 5 does in its hizb, so
    // only the missing ayah keeps it from raising a half mark.
    ThumunModel unplaced = thumun(21, 0, 0, 3, 2);
    unplaced.openingAyah.reset();
    table.append(unplaced);
    return table;
}

PageCueEvent division(const QString& label, int surah, int ayah)
{
    return PageCueEvent{PageCueKind::Division, label, surah, ayah};
}

PageCueEvent sajda(int surah, int ayah)
{
    return PageCueEvent{PageCueKind::Sajda, QStringLiteral("سجدة"), surah, ayah};
}

} // namespace

// Qt Test runs the private slots in the order they are declared and finds each _data slot by name,
// so a renamed test needs its data slot renamed too.
class TestReadingPosition : public QObject
{
    Q_OBJECT

private slots:
    void returnAnchorOffers_data();
    void returnAnchorOffers();
    void returnAnchorStartsOnFirstPage();
    void settleHereTakesTheLastPage();

    void settlesOnlyTheLastPageOfAQuickRun();
    void settleDelayRestartsOnEveryPage();
    void disposeDeliversThePendingPageOnce();
    void flushDeliversAtOnce();
    void faultInTheHandlerStaysInside();

    void divisionLabels_data();
    void divisionLabels();
    void divisionLabelsUseTheNumeralsSetting();
    void cueEvents_data();
    void cueEvents();
    void cueSwitches();

    void precacheOrder_data();
    void precacheOrder();
    void zoomedPanHandsOver_data();
    void zoomedPanHandsOver();
};

void TestReadingPosition::returnAnchorOffers_data()
{
    QTest::addColumn<int>("leafSpan");
    QTest::addColumn<bool>("browsing");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<Step>>("steps");

    // The dwell limit is inclusive: 3000 ms on a page counts as reading it, and the next row shows
    // that 2999 ms does not.
    QTest::newRow("reading forward, each leaf dwelled, never offers")
        << 1 << false << 1 << QList<Step>{{3000, 2, 0}, {3000, 3, 0}, {4000, 4, 0}};
    // The offer is 2, not the start page 1, because the dwelled step to page 2 had already moved
    // the anchor along.
    QTest::newRow("a quick flip forward offers the anchor")
        << 1 << false << 1 << QList<Step>{{3000, 2, 0}, {2999, 3, 2}};
    // Five seconds is well over the dwell limit, so here the direction alone raises the offer.
    QTest::newRow("a backward step offers the anchor")
        << 1 << false << 10 << QList<Step>{{5000, 9, 10}};
    QTest::newRow("a jump offers the anchor")
        << 1 << false << 10 << QList<Step>{{5000, 20, 10}};
    // With a span of 2, pages 5 and 6 share a leaf, as do 7 and 8. Moving inside a leaf after only
    // 100 ms is therefore no quick flip, and only 6 to 7 is judged as a step.
    QTest::newRow("in the spread, pages of one leaf are no step")
        << 2 << false << 5 << QList<Step>{{100, 6, 0}, {3000, 7, 0}, {100, 8, 0}};
    QTest::newRow("coming back to the offered page withdraws the offer")
        << 1 << false << 10 << QList<Step>{{100, 50, 10}, {100, 10, 0}};
    // Page 6 is not the offered page 5 but lies on the same leaf, which is enough to count as
    // having returned.
    QTest::newRow("coming back to the offered leaf in the spread withdraws the offer")
        << 2 << false << 5 << QList<Step>{{100, 40, 5}, {100, 6, 0}};
    // Pages 51, 52 and 53 are the three dwelled steps, and the third drops the offer. The last
    // step proves that the anchor moved as well: a quick flip from 53 offers 53, not 10.
    QTest::newRow("three dwelled leaves elsewhere withdraw the offer")
        << 1 << false << 10
        << QList<Step>{{100, 50, 10}, {3000, 51, 10}, {3000, 52, 10}, {3000, 53, 0}, {100, 54, 53}};
    // Pages 51 and 52 bring the count to two, the flip to 53 sets it back to zero, and 54, 55 and
    // 56 then make the full three.
    QTest::newRow("a quick flip restarts the count of dwelled leaves")
        << 1 << false << 10
        << QList<Step>{{100, 50, 10}, {3000, 51, 10}, {3000, 52, 10}, {100, 53, 10},
                       {3000, 54, 10}, {3000, 55, 10}, {3000, 56, 0}};
    QTest::newRow("while browsing no step is dwelled")
        << 1 << true << 1 << QList<Step>{{5000, 2, 1}};
}

void TestReadingPosition::returnAnchorOffers()
{
    QFETCH(int, leafSpan);
    QFETCH(bool, browsing);
    QFETCH(int, start);
    QFETCH(QList<Step>, steps);

    ManualClock clock(1'000'000);
    ReturnAnchor anchor(leafSpan, browsing, ReturnAnchor::kDefaultDwellMs, ReturnAnchor::kDefaultDwelledLeaves, clock);
    // Setting the start page raises no offer, so the expected offer before the first step is 0.
    anchor.reset(start);
    int previous = 0;
    for (const Step& step : steps) {
        clock.advance(step.afterMs);
        const bool changed = anchor.onPage(step.page);
        QCOMPARE(anchor.offer().value_or(0), step.offer);
        // The return value must be true exactly when the offer differs from the one before, so it
        // covers a withdrawal as well as an appearance. Going to 50 and back to 10 reports a
        // change both times.
        QCOMPARE(changed, step.offer != previous);
        previous = step.offer;
    }
}

void TestReadingPosition::returnAnchorStartsOnFirstPage()
{
    ManualClock clock;
    ReturnAnchor anchor(1, false, 3000, 3, clock);
    // With no reset beforehand there is nothing to return to, so the first page becomes the anchor
    // and raises no offer, however far into the book it is.
    QVERIFY(!anchor.onPage(30));
    QCOMPARE(anchor.anchorPage(), std::optional<int>(30));
    QCOMPARE(anchor.lastPage(), std::optional<int>(30));
    QVERIFY(!anchor.offer());
}

void TestReadingPosition::settleHereTakesTheLastPage()
{
    ManualClock clock;
    ReturnAnchor anchor(1, false, 3000, 3, clock);
    anchor.reset(10);
    // With no offer showing there is nothing to settle, and the call reports that by returning
    // false.
    QVERIFY(!anchor.settleHere());

    anchor.onPage(80);
    QCOMPARE(anchor.offer(), std::optional<int>(10));
    // Accepting the new place drops the offer and moves the anchor from 10 to 80, the last page
    // reached.
    QVERIFY(anchor.settleHere());
    QVERIFY(!anchor.offer());
    QCOMPARE(anchor.anchorPage(), std::optional<int>(80));
    // Reading on from the new anchor raises nothing.
    clock.advance(3000);
    QVERIFY(!anchor.onPage(81));
    QVERIFY(!anchor.offer());
}

void TestReadingPosition::settlesOnlyTheLastPageOfAQuickRun()
{
    ManualClock clock;
    QList<int> settled;
    PageSettleDebouncer debouncer([&](int page) { settled.append(page); }, clock);
    debouncer.notePage(10);
    clock.advance(200);
    debouncer.notePage(11);
    clock.advance(200);
    debouncer.notePage(12);
    // Page 12 is noted at 400 ms, and nothing may arrive until a full 600 ms later. Stepping 599
    // ms and then 1 ms pins that delay exactly.
    clock.advance(599);
    QVERIFY(settled.isEmpty());
    clock.advance(1);
    QCOMPARE(settled, QList<int>{12});
    QVERIFY(!debouncer.pendingPage());
    // Pages 10 and 11 must not turn up late, and page 12 must not be delivered again.
    clock.advance(5000);
    QCOMPARE(settled, QList<int>{12});
}

void TestReadingPosition::settleDelayRestartsOnEveryPage()
{
    ManualClock clock;
    QList<int> settled;
    PageSettleDebouncer debouncer([&](int page) { settled.append(page); }, clock);
    // Twenty pages 500 ms apart take ten seconds, yet each one restarts the 600 ms delay. After
    // the loop the last page has waited 500 ms, so 100 ms more delivers it.
    for (int page = 1; page <= 20; ++page) {
        debouncer.notePage(page);
        clock.advance(500);
    }
    QVERIFY(settled.isEmpty());
    clock.advance(100);
    QCOMPARE(settled, QList<int>{20});
}

void TestReadingPosition::disposeDeliversThePendingPageOnce()
{
    ManualClock clock;
    QList<int> settled;
    PageSettleDebouncer debouncer([&](int page) { settled.append(page); }, clock);
    debouncer.notePage(7);
    // Disposing delivers the waiting page instead of dropping it, so the last place reached is not
    // lost.
    debouncer.dispose();
    QCOMPARE(settled, QList<int>{7});
    // After disposal a noted page is ignored: it neither becomes pending nor leaves a timer on the
    // clock.
    debouncer.notePage(8);
    QVERIFY(!debouncer.pendingPage());
    clock.advance(1000);
    QCOMPARE(settled, QList<int>{7});
    QCOMPARE(clock.pendingTimers(), 0);
}

void TestReadingPosition::flushDeliversAtOnce()
{
    ManualClock clock;
    QList<int> settled;
    PageSettleDebouncer debouncer([&](int page) { settled.append(page); }, clock);
    // Flushing with nothing pending must not call the handler.
    debouncer.flush();
    QVERIFY(settled.isEmpty());
    debouncer.notePage(3);
    debouncer.flush();
    QCOMPARE(settled, QList<int>{3});
    // The flush also ends the running delay; otherwise page 3 would arrive a second time here.
    clock.advance(1000);
    QCOMPARE(settled, QList<int>{3});
}

void TestReadingPosition::faultInTheHandlerStaysInside()
{
    ManualClock clock;
    int calls = 0;
    PageSettleDebouncer debouncer(
        [&](int) {
            ++calls;
            throw std::runtime_error("handler fault");
        },
        clock);
    debouncer.notePage(3);
    // The handler throws while the clock fires its timer. An exception that got out would leave
    // through this call and fail the test.
    clock.advance(600);
    QCOMPARE(calls, 1);
    // A second page shows that the debouncer still works after the fault.
    debouncer.notePage(4);
    clock.advance(600);
    QCOMPARE(calls, 2);
}

void TestReadingPosition::divisionLabels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("withJuz");
    QTest::addColumn<QString>("label"); // empty for none
    QTest::newRow("a hizb that opens a juz") << 17 << true << QStringLiteral("الجزء 2، الحزب 3");
    QTest::newRow("a hizb inside a juz") << 9 << false << QStringLiteral("الحزب 2");
    QTest::newRow("second quarter") << 3 << true << QStringLiteral("ربع الحزب 1");
    QTest::newRow("half") << 5 << false << QStringLiteral("نصف الحزب 1");
    QTest::newRow("last quarter") << 7 << false << QStringLiteral("ثلاثة أرباع الحزب 1");
    // Even ids fall between the quarter marks, so they have no label even when the juz is asked
    // for.
    for (int id : {2, 4, 6, 8, 16})
        QTest::addRow("eighth %d has none", id) << id << true << QString();
}

void TestReadingPosition::divisionLabels()
{
    QFETCH(int, id);
    QFETCH(bool, withJuz);
    QFETCH(QString, label);
    // Integer division derives the hizb and juz from the id. Id 17 gives (17 + 7) / 8 = 3 and (3 +
    // 1) / 2 = 2, while id 16 gives hizb 2 and juz 1.
    const ThumunModel t = thumun(id, 2, 1, (id + 7) / 8, ((id + 7) / 8 + 1) / 2);
    QCOMPARE(divisionCueLabel(t, withJuz).value_or(QString()), label);
}

void TestReadingPosition::divisionLabelsUseTheNumeralsSetting()
{
    setNumeralsUseEastern(true);
    const auto label = divisionCueLabel(thumun(81, 2, 1, 11, 6), true);
    // The setting is shared by the whole process, and QCOMPARE returns from the function when it
    // fails. Restoring it before the comparison keeps a failure here from changing the digits in
    // later tests.
    setNumeralsUseEastern(false);
    QCOMPARE(label.value_or(QString()), QStringLiteral("الجزء ٦، الحزب ١١"));
}

void TestReadingPosition::cueEvents_data()
{
    QTest::addColumn<bool>("divisions");
    QTest::addColumn<bool>("sajdas");
    QTest::addColumn<QSet<CueAyah>>("sajdaAyahs");
    QTest::addColumn<QSet<CueAyah>>("pageAyahs");
    QTest::addColumn<QList<PageCueEvent>>("events");

    const QSet<CueAyah> sajdaAyahs{{2, 35}, {3, 2}};
    QTest::newRow("the first thumun of the table gets the juz")
        << true << true << sajdaAyahs << QSet<CueAyah>{{1, 1}, {1, 2}}
        << QList<PageCueEvent>{division(QStringLiteral("الجزء 1، الحزب 1"), 1, 1)};
    // The page's ayahs are a set, so the order of the events has to come from the ayahs
    // themselves. Ayah 2:6 opens thumun 2, which is no quarter mark and stays silent.
    QTest::newRow("quarter marks in ayah order; other eighths say nothing")
        << true << true << sajdaAyahs << QSet<CueAyah>{{2, 20}, {2, 13}, {2, 6}}
        << QList<PageCueEvent>{division(QStringLiteral("ربع الحزب 1"), 2, 13), division(QStringLiteral("نصف الحزب 1"), 2, 20)};
    // Thumun 9 is still in juz 1, so its label names the hizb alone; thumun 17 is the first of juz
    // 2 and names both.
    QTest::newRow("a juz changes with its hizb")
        << true << true << QSet<CueAyah>{} << QSet<CueAyah>{{2, 40}, {3, 1}}
        << QList<PageCueEvent>{division(QStringLiteral("الحزب 2"), 2, 40), division(QStringLiteral("الجزء 2، الحزب 3"), 3, 1)};
    QTest::newRow("the sajda comes first, whatever its ayah")
        << true << true << sajdaAyahs << QSet<CueAyah>{{2, 30}, {2, 35}}
        << QList<PageCueEvent>{sajda(2, 35), division(QStringLiteral("ثلاثة أرباع الحزب 1"), 2, 30)};
    QTest::newRow("divisions off") << false << true << sajdaAyahs << QSet<CueAyah>{{2, 30}, {2, 35}}
                                   << QList<PageCueEvent>{sajda(2, 35)};
    QTest::newRow("sajdas off") << true << false << sajdaAyahs << QSet<CueAyah>{{2, 30}, {2, 35}}
                                << QList<PageCueEvent>{division(QStringLiteral("ثلاثة أرباع الحزب 1"), 2, 30)};
    QTest::newRow("a sajda elsewhere") << true << true << sajdaAyahs << QSet<CueAyah>{{2, 36}} << QList<PageCueEvent>{};
    // Sajdas are sorted among themselves too: 2:35 comes before 3:2.
    QTest::newRow("two sajdas by ayah") << false << true << sajdaAyahs << QSet<CueAyah>{{3, 2}, {2, 35}}
                                        << QList<PageCueEvent>{sajda(2, 35), sajda(3, 2)};
}

void TestReadingPosition::cueEvents()
{
    QFETCH(bool, divisions);
    QFETCH(bool, sajdas);
    QFETCH(QSet<CueAyah>, sajdaAyahs);
    QFETCH(QSet<CueAyah>, pageAyahs);
    QFETCH(QList<PageCueEvent>, events);
    QCOMPARE(pageCueEvents(divisions, sajdas, sajdaAyahs, pageAyahs, cueTable()), events);
}

void TestReadingPosition::cueSwitches()
{
    // With nothing chosen, division cues are off and sajda cues are on. The extra parentheses keep
    // the comma inside the braces from splitting the macro's argument.
    QCOMPARE(pageCueSwitches(std::nullopt, std::nullopt), (PageCueSwitches{false, true}));
    QCOMPARE(pageCueSwitches(true, false), (PageCueSwitches{true, false}));
    QCOMPARE(pageCueSwitches(false, std::nullopt), (PageCueSwitches{false, true}));
}

void TestReadingPosition::precacheOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QList<int>>("order");
    // The page itself comes first, then the next and the previous page at each distance. Pages 0
    // and -1 are returned as they are, so range checks are left to whoever uses the list.
    QTest::newRow("first page, not clamped") << 1 << 2 << QList<int>{1, 2, 0, 3, -1};
    QTest::newRow("radius 0") << 300 << 0 << QList<int>{300};
    QTest::newRow("last page") << 602 << 1 << QList<int>{602, 603, 601};
}

void TestReadingPosition::precacheOrder()
{
    QFETCH(int, page);
    QFETCH(int, radius);
    QFETCH(QList<int>, order);
    QCOMPARE(mushafPrecacheOrder(page, radius), order);
}

void TestReadingPosition::zoomedPanHandsOver_data()
{
    QTest::addColumn<double>("travel");
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("scaleChange");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("pinned content, long pan") << 80.0 << 1.0 << 0.0 << true;
    // Only magnitudes count: a pan to the left with negative shift and scale change passes like
    // one to the right.
    QTest::newRow("leftward") << -80.0 << -2.0 << -0.01 << true;
    // The limits are inclusive: a travel of 64, a shift of 2 and a scale change of 0.01 still hand
    // over together.
    QTest::newRow("at the thresholds") << 64.0 << 2.0 << 0.01 << true;
    QTest::newRow("too short") << 60.0 << 1.0 << 0.0 << false;
    QTest::newRow("a pinch") << 80.0 << 1.0 << 0.02 << false;
    QTest::newRow("the content moved") << 80.0 << 3.0 << 0.0 << false;
}

void TestReadingPosition::zoomedPanHandsOver()
{
    QFETCH(double, travel);
    QFETCH(double, shift);
    QFETCH(double, scaleChange);
    QFETCH(bool, handsOver);
    QCOMPARE(zoomedPanRanOutOfPage(travel, shift, scaleChange), handsOver);
}

// Starts the tests under a QCoreApplication, without a GUI. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestReadingPosition)
#include "tst_reading_position.moc"
