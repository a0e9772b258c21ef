/*
 * Checks what happens once the reader comes to rest on a page: reading credit, the page cue, the
 * word layer's warm-up and keeping the display on. Two benches put recording fakes behind the
 * ports of ReaderSettledPage and ReaderPageCue, and the tests change a bench's plain fields to
 * steer what the ports answer. Settling, dwell and warm-up run on a manual clock, so a test first
 * moves the page, then advances time, and pumps the event loop where futures have to deliver.
 * ReaderKeepAwake needs no bench: it gets a callback that records each switch.
 */
#include "core/async/clock.h"
#include "features/quran/reader/reader_keep_awake.h"
#include "features/quran/reader/reader_page_cue.h"
#include "features/quran/reader/reader_settled_page.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;

namespace {

// A spread begins on an odd page: 12 gives 11 and so {11, 12}, while 9 stays 9 and gives {9, 10}.
QSet<int> spreadView(int page)
{
    const int odd = page % 2 == 1 ? page : page - 1;
    return {odd, odd + 1};
}

// The settled pages over fake ports: a current page the test moves, the credits, cues and
// warm-up steps recorded.
// A credit asked of the reading plans: the pages, and whether they were read by staying.
struct Credit
{
    QList<int> pages;
    bool dwell = false;
    // QCOMPARE on lists of credits needs this. Both fields count, so page 10 credited by turning
    // past it differs from page 10 credited by staying.
    bool operator==(const Credit&) const = default;
};

// The port lambdas capture this, so a bench has to stay where it was built. The member order
// matters as well: pages is declared last and so destroyed first, while the clock and the lists
// its ports write to still exist.
struct SettleBench
{
    // Time moves only through advance(), which lets the tests check the last millisecond before a
    // timer is due and the one after.
    ManualClock clock{1'000'000};
    int current = 10;
    bool spread = false;
    bool overview = false;
    bool byJump = false;
    bool mounted = true;
    bool wordServices = true;
    QList<Credit> credits;
    QList<int> cues;
    QList<int> settled;
    int autoHides = 0;
    int settles = 0;
    int statsSyncs = 0;
    QList<int> ayahAsks;
    QList<int> mapAsks;
    QList<int> indexAsks;
    QList<int> baselineLoads;
    std::unique_ptr<ReaderSettledPage> pages;

    SettleBench()
    {
        ReaderSettledPage::Ports p;
        p.clock = &clock;
        p.mounted = [this] { return mounted; };
        p.currentPage = [this] { return current; };
        // The set has no fixed order, so the list is sorted; the tests compare credits and warm-up
        // asks with ordered lists such as {11, 12}.
        p.pagesInView = [this](int page) {
            if (!spread)
                return QList<int>{page};
            const QSet<int> view = spreadView(page);
            QList<int> list(view.begin(), view.end());
            std::sort(list.begin(), list.end());
            return list;
        };
        p.overviewOpen = [this] { return overview; };
        p.arrivedByJump = [this] { return byJump; };
        p.cue = [this](int page) { cues << page; };
        p.autoHideOnPageTurn = [this] { ++autoHides; };
        // Each request is recorded as it arrives and answered with a finished future, so the tests
        // see what was asked for, repeats included.
        p.creditPages = [this](const QList<int>& list, bool dwell) {
            credits.append({list, dwell});
            return QtFuture::makeReadyFuture();
        };
        p.settleReading = [this] { ++settles; };
        p.syncReadingStats = [this] { ++statsSyncs; };
        p.settled = [this](int page) { settled << page; };
        p.wordServices = [this] { return wordServices; };
        p.ayahsOnPage = [this](int page) {
            ayahAsks << page;
            LibyanAyahRegion region;
            region.surah = 2;
            region.ayah = page;
            region.page = page;
            region.regions.append(LibyanPageRegion{page, {}});
            return QtFuture::makeReadyFuture(QList<LibyanAyahRegion>{region});
        };
        p.inkMap = [this](int page, const QList<LibyanAyahRegion>&) {
            mapAsks << page;
            return QtFuture::makeReadyFuture(MushafInkMapPtr(std::make_shared<MushafPageInkMap>()));
        };
        // The index is an empty pointer, and the warm-up still goes on to the baselines: the
        // spread test expects loads for both pages.
        p.wordIndex = [this](int page, MushafInkMapPtr) {
            indexAsks << page;
            return QtFuture::makeReadyFuture(MushafWordIndexPtr());
        };
        // No page's baselines count as known, so each page that is warmed up shows as a load in
        // baselineLoads.
        p.baselinesKnown = [](int) { return false; };
        p.loadBaselines = [this](int page) {
            baselineLoads << page;
            return QtFuture::makeReadyFuture();
        };
        pages = std::make_unique<ReaderSettledPage>(std::move(p));
    }
    // A page change: the reader moves and notes it.
    void arrive(int page, bool jump = false)
    {
        current = page;
        byJump = jump;
        pages->notePage(page);
    }
    // 600 ms is exactly the settle delay, so the page has just settled on return. The dwell and
    // warm-up waits start from that moment and have used up none of their time.
    void settle(int page, bool jump = false)
    {
        arrive(page, jump);
        clock.advance(600);
    }
    // One continuation can queue the next, so a single pass may not reach the end of a chain of
    // futures. Twenty passes give such chains room to finish without waiting on real time.
    void events()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
};

// The cue over fake sources: a verse list kept (or made anew), pages whose ayahs start on
// them, the chrome's surah name.
struct CueBench
{
    int current = 10;
    bool mounted = true;
    bool overview = false;
    // Three states: empty means not known yet, which does not hold a cue back; only a known false
    // does.
    std::optional<bool> foreground;
    PageCueSwitches switches;
    QList<VerseModel> verses;
    bool newListEachTime = false;
    bool failThumuns = false;
    QList<int> ayahAsks;
    int verseAsks = 0;
    QList<ThumunModel> table;
    std::unique_ptr<ReaderPageCue> cue;

    CueBench()
    {
        // Only 2:20 carries the ۩ sign, and sajdaAyahsOf() finds exactly that ayah in this list.
        verses = {VerseModel{2, 19, QStringLiteral("أَوۡ كَصَيِّبٖ"), std::nullopt},
                  VerseModel{2, 20, QStringLiteral("يَكَادُ ٱلۡبَرۡقُ ۩"), std::nullopt},
                  VerseModel{2, 21, QStringLiteral("يَٰٓأَيُّهَا ٱلنَّاسُ"), std::nullopt}};
        // The first quarter mark of hizb 1.
        ThumunModel t;
        t.id = 3;
        t.hizb = 1;
        t.juz = 1;
        t.openingAyah = ThumunAyahRef{2, 19};
        table = {t};
        ReaderPageCue::Ports p;
        p.mounted = [this] { return mounted; };
        p.currentPage = [this] { return current; };
        p.overviewOpen = [this] { return overview; };
        p.foreground = [this] { return foreground; };
        p.switches = [this] { return switches; };
        p.pagesInView = [](int page) { return QList<int>{page}; };
        p.ayahsOnPage = [this](int page) {
            ayahAsks << page;
            QList<LibyanAyahRegion> out;
            // Each ayah has a region on the page asked for, whichever page that is. Ayahs 20 and
            // 21 therefore start there, and only 19 has an earlier region.
            for (int ayah : {19, 20, 21}) {
                LibyanAyahRegion r;
                r.surah = 2;
                r.ayah = ayah;
                r.page = page;
                // Ayah 19 began on the page before, with a line of text there.
                if (ayah == 19)
                    r.regions.append(LibyanPageRegion{page - 1, {LibyanRegionSegment(QList<QPointF>{{0.1, 0.9}, {0.6, 0.9}, {0.6, 0.95}})}});
                r.regions.append(LibyanPageRegion{page, {}});
                out.append(r);
            }
            return QtFuture::makeReadyFuture(out);
        };
        p.initThumuns = [this] {
            if (failThumuns) {
                // The failure travels inside the future: the port itself returns normally, and the
                // exception comes out only when the result is used.
                QPromise<void> failed;
                failed.start();
                failed.setException(std::make_exception_ptr(std::runtime_error("no table")));
                failed.finish();
                return failed.future();
            }
            return QtFuture::makeReadyFuture();
        };
        p.thumuns = [this] { return table; };
        p.allVerses = [this] {
            ++verseAsks;
            // Building from iterators gives a list with storage of its own, while returning verses
            // shares its data. The contents are equal either way, so this switch separates the
            // same list from an equal copy.
            if (newListEachTime)
                return QtFuture::makeReadyFuture(QList<VerseModel>(verses.begin(), verses.end()));
            return QtFuture::makeReadyFuture(verses);
        };
        p.resolveChrome = [](int page) { return QtFuture::makeReadyFuture(MushafPageChrome{page, QStringLiteral("البقرة"), 1}); };
        cue = std::make_unique<ReaderPageCue>(std::move(p));
        // Page 10 is set as already cued, as the page the reader opened on, so cueAt(10) does
        // nothing until another page has been cued.
        cue->setLastCuedPage(current);
    }
    // The current page moves first, because a cue whose page is no longer current when the answers
    // arrive is dropped.
    void cueAt(int page)
    {
        current = page;
        cue->cueSettledPage(page);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

class TestReaderSettledPage : public QObject
{
    Q_OBJECT

private slots:
    void pagesTurnedPast_data();
    void pagesTurnedPast();
    void creditsOnlyAReadingTurnOneViewForward_data();
    void creditsOnlyAReadingTurnOneViewForward();
    void theDwellCreditsTheViewWithItsMarkAndSettles();
    void theDwellWaitsOutsideTheOverviewAndStopsOnANewPage();
    void twoChangesWithinTheSettleDelaySettleOnce();
    void actionsRunInOrderAndFlushSettlesAtOnce();
    void warmUpWalksThePagesInViewAfter700Ms();
    void warmUpForAPageLeftDoesNothing();
    void warmUpNeedsTheWordServices();
    void tearDownCreditsButStartsNothing();

    void cueSkipsTheOpeningPageAndRepeats();
    void cueShowsSajdasOnlyByDefault();
    void cueNoneWithBothSwitchesOffInTheOverviewOrTheBackground_data();
    void cueNoneWithBothSwitchesOffInTheOverviewOrTheBackground();
    void cueWithDivisions();
    void cueDroppedForAPageLeftOrAFailure();
    void sajdaSetKeptForTheSameVerseList();

    void keepAwakeWhileInViewAndInTheForeground_data();
    void keepAwakeWhileInViewAndInTheForeground();
    void keepAwakeSwitchesOnlyOnChangesAndLogsFailures();
    void leavingTheForegroundReleasesAndAnnounces();
};

void TestReaderSettledPage::pagesTurnedPast_data()
{
    QTest::addColumn<bool>("jump");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("previous");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("10 to 11") << false << 11 << 10 << false << QList<int>{10};
    QTest::newRow("11 back to 10") << false << 10 << 11 << false << QList<int>{};
    QTest::newRow("a jump from 10 to 11") << true << 11 << 10 << false << QList<int>{};
    QTest::newRow("10 to 50") << false << 50 << 10 << false << QList<int>{};
    // In a spread the step is counted in views, not pages: 10 lies in {9, 10} and 12 in {11, 12},
    // the next view, so both pages left behind are returned.
    QTest::newRow("spread 9-10 to 11-12") << false << 12 << 10 << true << QList<int>{9, 10};
    // From {9, 10} to {13, 14} skips the view {11, 12}, so this is no reading turn and returns
    // nothing.
    QTest::newRow("spread 9-10 to 13-14") << false << 13 << 9 << true << QList<int>{};
    QTest::newRow("no previous page") << false << 11 << 0 << false << QList<int>{};
}

void TestReaderSettledPage::pagesTurnedPast()
{
    QFETCH(bool, jump);
    QFETCH(int, page);
    QFETCH(int, previous);
    QFETCH(bool, spread);
    const auto view = [spread](int p) { return spread ? spreadView(p) : QSet<int>{p}; };
    // A previous page of 0 in the table stands for none and is passed as an empty optional.
    QTEST(khatmaPagesTurnedPast(jump, page, previous ? std::optional(previous) : std::nullopt, view), "pages");
}

void TestReaderSettledPage::creditsOnlyAReadingTurnOneViewForward_data()
{
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("jump");
    QTest::addColumn<int>("credited");
    // A credited value of 0 means that no credit at all is expected.
    QTest::newRow("one leaf forward") << 11 << false << 10;
    QTest::newRow("a jump") << 11 << true << 0;
    QTest::newRow("backward") << 9 << false << 0;
    // The overview marks its flips as jumps.
    QTest::newRow("an overview turn") << 11 << true << 0;
    QTest::newRow("two leaves forward") << 12 << false << 0;
}

void TestReaderSettledPage::creditsOnlyAReadingTurnOneViewForward()
{
    SettleBench b;
    // The first page has none before it, so nothing is credited. It only sets page 10 as the one
    // the next move is measured from.
    b.settle(10);
    QVERIFY(b.credits.isEmpty());
    QFETCH(int, to);
    QFETCH(bool, jump);
    b.settle(to, jump);
    QFETCH(int, credited);
    if (credited)
        QCOMPARE(b.credits, (QList<Credit>{{{credited}, false}}));
    else
        QVERIFY(b.credits.isEmpty());
}

// Staying credits the whole view, both 11 and 12, in one call with the dwell mark set. The wait is
// counted from settling, not from arriving, and one millisecond short of kDwellMs nothing has
// happened.
void TestReaderSettledPage::theDwellCreditsTheViewWithItsMarkAndSettles()
{
    SettleBench b;
    b.spread = true;
    b.settle(12);
    QVERIFY(b.pages->dwellPending());
    b.clock.advance(ReaderSettledPage::kDwellMs - 1);
    QCOMPARE(b.settles, 0);
    b.clock.advance(1);
    QCOMPARE(b.credits, (QList<Credit>{{{11, 12}, true}}));
    QCOMPARE(b.settles, 1);
}

// Settling inside the overview starts no dwell, so it has to be started by hand afterwards. Page
// 10 then gets 30000 ms, and settling on 11 begins the count anew: 30000 ms more is not enough,
// while 40000 ms is. Had the time on page 10 carried over, the first check of settles would fail.
void TestReaderSettledPage::theDwellWaitsOutsideTheOverviewAndStopsOnANewPage()
{
    SettleBench b;
    b.overview = true;
    b.settle(10);
    QVERIFY(!b.pages->dwellPending());
    // Leaving the overview starts it (the overview's own port).
    b.overview = false;
    b.pages->startReadingDwell(10);
    b.clock.advance(30000);
    b.settle(11);
    b.clock.advance(30000);
    QCOMPARE(b.settles, 0);
    b.clock.advance(10000);
    QCOMPARE(b.settles, 1);
    // Only the last credit is compared, because the turn from 10 to 11 has already added one for
    // page 10 without the dwell mark.
    QCOMPARE(b.credits.last(), (Credit{{11}, true}));
}

// The second change restarts the delay. Page 11 arrives at 300 ms and is due at 900: at 899
// nothing has settled, at 900 page 11 has, and page 10 never settles or gets a cue.
void TestReaderSettledPage::twoChangesWithinTheSettleDelaySettleOnce()
{
    SettleBench b;
    b.arrive(10);
    b.clock.advance(300);
    b.arrive(11);
    b.clock.advance(599);
    QVERIFY(b.settled.isEmpty());
    b.clock.advance(1);
    QCOMPARE(b.settled, QList<int>{11});
    QCOMPARE(b.cues, QList<int>{11});
    QCOMPARE(b.pages->lastSettledPage(), std::optional<int>(11));
}

void TestReaderSettledPage::actionsRunInOrderAndFlushSettlesAtOnce()
{
    SettleBench b;
    b.arrive(10);
    b.pages->flush();
    QCOMPARE(b.cues, QList<int>{10});
    QCOMPARE(b.autoHides, 1);
    // flush() skips only the settle delay. The warm-up and the dwell are started as usual and
    // still wait out their own times.
    QVERIFY(b.pages->warmPending());
    QVERIFY(b.pages->dwellPending());
    QCOMPARE(b.statsSyncs, 1);
    QCOMPARE(b.settled, QList<int>{10});
    // Nothing was pending any more.
    b.clock.advance(600);
    QCOMPARE(b.settled.size(), 1);
}

void TestReaderSettledPage::warmUpWalksThePagesInViewAfter700Ms()
{
    SettleBench b;
    b.spread = true;
    b.settle(12);
    b.clock.advance(699);
    b.events();
    QVERIFY(b.ayahAsks.isEmpty());
    b.clock.advance(1);
    // This check waits because the steps for the two pages run through futures. The three after it
    // do not wait, so they rely on ayahs, ink map and word index having been asked for before the
    // last baselines.
    QTRY_COMPARE(b.baselineLoads, (QList<int>{11, 12}));
    QCOMPARE(b.ayahAsks, (QList<int>{11, 12}));
    QCOMPARE(b.mapAsks, (QList<int>{11, 12}));
    QCOMPARE(b.indexAsks, (QList<int>{11, 12}));
}

// Only the bench's current page changes, without notePage(), so the warm-up for page 10 stays
// pending and does fire. It then finds that the reader is elsewhere and stops before its first
// request.
void TestReaderSettledPage::warmUpForAPageLeftDoesNothing()
{
    SettleBench b;
    b.settle(10);
    // The reader moved on (the next page has not settled yet).
    b.current = 11;
    b.clock.advance(700);
    b.events();
    QVERIFY(b.ayahAsks.isEmpty());
    QVERIFY(b.pages->warmedPages().isEmpty());
}

void TestReaderSettledPage::warmUpNeedsTheWordServices()
{
    SettleBench b;
    b.wordServices = false;
    b.settle(10);
    QVERIFY(!b.pages->warmPending());
    b.wordServices = true;
    // The services are back, so it is the page numbers 0 and 603 that are tried here, and neither
    // leaves a warm-up pending.
    b.pages->warmWordLayerSoon(0);
    b.pages->warmWordLayerSoon(603);
    QVERIFY(!b.pages->warmPending());
}

void TestReaderSettledPage::tearDownCreditsButStartsNothing()
{
    SettleBench b;
    b.settle(10);
    // 800 ms is past the 700 ms of the warm-up, so page 10 is warmed here. Its traces are cleared
    // below, and whatever is recorded later comes from the teardown.
    b.clock.advance(800);
    b.events();
    b.cues.clear();
    b.autoHides = 0;
    b.ayahAsks.clear();
    b.arrive(11);
    // The mounted flag drops while page 11 is still waiting to settle. dispose() then settles it
    // without a cue, an auto-hide or new timers, but the credit for page 10 is kept.
    b.mounted = false;
    b.pages->dispose();
    // The page turned past keeps its credit at once.
    QCOMPARE(b.credits, (QList<Credit>{{{10}, false}}));
    QVERIFY(b.cues.isEmpty());
    QCOMPARE(b.autoHides, 0);
    QVERIFY(!b.pages->dwellPending());
    QVERIFY(!b.pages->warmPending());
    // Nothing fires later: no dwell credit, no warm-up, no second settle.
    b.clock.advance(60000);
    b.events();
    QCOMPARE(b.credits.size(), 1);
    QCOMPARE(b.settles, 0);
    QVERIFY(b.ayahAsks.isEmpty());
    QCOMPARE(b.clock.pendingTimers(), 0);
    b.pages->notePage(12);
    b.clock.advance(600);
    // The value 11 shows two things: dispose() did settle the waiting page, and notePage(12) after
    // it no longer has any effect.
    QCOMPARE(b.pages->lastSettledPage(), std::optional<int>(11));
}

void TestReaderSettledPage::cueSkipsTheOpeningPageAndRepeats()
{
    CueBench b;
    b.cueAt(10);
    QVERIFY(b.ayahAsks.isEmpty());
    QVERIFY(!b.cue->cue());
    b.cueAt(11);
    QVERIFY(b.cue->cue());
    // Settling twice on the page cues it once; coming back after another page, again.
    const int asks = b.ayahAsks.size();
    b.cueAt(11);
    QCOMPARE(b.ayahAsks.size(), asks);
    b.cueAt(12);
    b.cueAt(11);
    // Only the last cued page is remembered: 12 asks once, and 11 asks again because 12 came
    // between, which makes two more.
    QCOMPARE(b.ayahAsks.size(), asks + 2);
}

void TestReaderSettledPage::cueShowsSajdasOnlyByDefault()
{
    CueBench b;
    // With neither switch stored, the defaults apply.
    b.switches = pageCueSwitches(std::nullopt, std::nullopt);
    b.cueAt(11);
    QVERIFY(b.cue->cue());
    const PageCue cue = *b.cue->cue();
    QCOMPARE(cue.page, 11);
    QCOMPARE(cue.surahName, QStringLiteral("البقرة"));
    QCOMPARE(cue.events.size(), 1);
    QCOMPARE(cue.events.first().kind, PageCueKind::Sajda);
    QCOMPARE(cue.events.first().ayah, 20);
    // The same cue as a variant map, where the kind is a string and not the enum.
    const QVariantMap value = b.cue->cueValue().toMap();
    QCOMPARE(value.value(QStringLiteral("events")).toList().first().toMap().value(QStringLiteral("kind")).toString(),
             QStringLiteral("sajda"));
}

void TestReaderSettledPage::cueNoneWithBothSwitchesOffInTheOverviewOrTheBackground_data()
{
    QTest::addColumn<bool>("switchesOff");
    QTest::addColumn<bool>("overview");
    QTest::addColumn<int>("foreground"); // -1 unknown, 0 background, 1 foreground
    QTest::addColumn<bool>("cued");
    QTest::newRow("both switches off") << true << false << -1 << false;
    QTest::newRow("in the overview") << false << true << -1 << false;
    QTest::newRow("in the background") << false << false << 0 << false;
    QTest::newRow("in the foreground") << false << false << 1 << true;
}

void TestReaderSettledPage::cueNoneWithBothSwitchesOffInTheOverviewOrTheBackground()
{
    CueBench b;
    QFETCH(bool, switchesOff);
    QFETCH(bool, overview);
    QFETCH(int, foreground);
    if (switchesOff)
        b.switches = {false, false};
    b.overview = overview;
    // With -1 the optional stays empty, so the first two rows are held back by their own condition
    // and not by the foreground.
    if (foreground >= 0)
        b.foreground = foreground == 1;
    b.cueAt(11);
    QFETCH(bool, cued);
    QCOMPARE(b.cue->cue().has_value(), cued);
    // Nothing is computed for a cue that cannot show.
    QCOMPARE(!b.ayahAsks.isEmpty(), cued);
}

void TestReaderSettledPage::cueWithDivisions()
{
    CueBench b;
    // Thumun 2 opens at 2:19, which began on the page before: the quarter is announced on
    // that page, not this one; the sajda is.
    b.switches = {true, true};
    b.cueAt(11);
    QCOMPARE(b.cue->cue()->events.size(), 1);
    // Ayah 21 starts on the page itself, so its division now counts. The check uses page 12, as
    // settling on 11 again would compute nothing. The events come in ayah order, the sajda at 20
    // before the division at 21.
    b.table.first().openingAyah = ThumunAyahRef{2, 21};
    b.cueAt(12);
    const QList<PageCueEvent> events = b.cue->cue()->events;
    QCOMPARE(events.size(), 2);
    QCOMPARE(events.at(0).kind, PageCueKind::Sajda);
    QCOMPARE(events.at(1).kind, PageCueKind::Division);
}

void TestReaderSettledPage::cueDroppedForAPageLeftOrAFailure()
{
    CueBench b;
    b.current = 11;
    // Called directly and not through cueAt(), which would pump the events and let the cue appear
    // before the reader moves on.
    b.cue->cueSettledPage(11);
    // The reader moves on before the answers come.
    b.current = 12;
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QVERIFY(!b.cue->cue());
    // A table that cannot be loaded ends in no cue, and the error does not reach the caller.
    b.failThumuns = true;
    b.cueAt(13);
    QVERIFY(!b.cue->cue());
}

void TestReaderSettledPage::sajdaSetKeptForTheSameVerseList()
{
    CueBench b;
    b.cueAt(11);
    b.cueAt(12);
    // The verses are fetched for each cue, but the sajda set is built once while the list stays
    // the same one. An equal list in new storage on page 13 makes it build again.
    QCOMPARE(b.verseAsks, 2);
    QCOMPARE(b.cue->sajdaBuilds(), 1);
    b.newListEachTime = true;
    b.cueAt(13);
    QCOMPARE(b.cue->sajdaBuilds(), 2);
    QCOMPARE(sajdaAyahsOf(b.verses), (QSet<CueAyah>{{2, 20}}));
}

void TestReaderSettledPage::keepAwakeWhileInViewAndInTheForeground_data()
{
    QTest::addColumn<bool>("inView");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("visibility");
    QTest::addColumn<bool>("awake");
    QTest::newRow("in view, active") << true << true << int(Qt::ApplicationActive) << int(QWindow::Windowed) << true;
    // Losing focus alone does not let the display sleep. It takes a minimised or hidden window, or
    // a suspended application, even when the other value still looks active.
    QTest::newRow("unfocused") << true << true << int(Qt::ApplicationInactive) << int(QWindow::Maximized) << true;
    QTest::newRow("minimised") << true << true << int(Qt::ApplicationInactive) << int(QWindow::Minimized) << false;
    QTest::newRow("hidden window") << true << true << int(Qt::ApplicationActive) << int(QWindow::Hidden) << false;
    QTest::newRow("suspended") << true << true << int(Qt::ApplicationSuspended) << int(QWindow::Windowed) << false;
    QTest::newRow("another tab") << false << true << int(Qt::ApplicationActive) << int(QWindow::Windowed) << false;
    QTest::newRow("setting off") << true << false << int(Qt::ApplicationActive) << int(QWindow::Windowed) << false;
}

void TestReaderSettledPage::keepAwakeWhileInViewAndInTheForeground()
{
    QList<bool> switched;
    ReaderKeepAwake keep([&](bool on) { switched << on; });
    QFETCH(bool, inView);
    QFETCH(bool, setting);
    QFETCH(int, state);
    QFETCH(int, visibility);
    keep.setSettingOn(setting);
    keep.setInView(inView);
    keep.noteLifecycle(Qt::ApplicationState(state), QWindow::Visibility(visibility));
    QTEST(keep.awake(), "awake");
    QCOMPARE(keep.lifecycleKnown(), true);
}

void TestReaderSettledPage::keepAwakeSwitchesOnlyOnChangesAndLogsFailures()
{
    QList<bool> switched;
    bool fail = false;
    ReaderKeepAwake keep([&](bool on) {
        if (fail)
            throw std::runtime_error("denied");
        switched << on;
    });
    // A new object with no setter called and no lifecycle noted already wants the display on. The
    // second apply() finds nothing to change and does not call the switch.
    keep.apply();
    keep.apply();
    QCOMPARE(switched, QList<bool>{true});
    keep.setInView(false);
    keep.setInView(false);
    QCOMPARE(switched, (QList<bool>{true, false}));
    fail = true;
    // This has to be set before the call that logs. It also acts as a check, since the test fails
    // if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "[MushafReader] wakelock enable failed: denied");
    keep.setInView(true);
    // A switch that throws is not recorded as done; awake() stays false, and so the later apply()
    // still sees a change to make.
    QVERIFY(!keep.awake());
    // The next change tries again.
    fail = false;
    keep.apply();
    QVERIFY(keep.awake());
    keep.release();
    QCOMPARE(switched.last(), false);
    // After release() this call no longer turns the display on.
    keep.setInView(true);
    QVERIFY(!keep.awake());
}

void TestReaderSettledPage::leavingTheForegroundReleasesAndAnnounces()
{
    QList<bool> switched;
    ReaderKeepAwake keep([&](bool on) { switched << on; });
    int left = 0;
    int resumed = 0;
    // The handler runs inside noteLifecycle(), so it sees the state at the moment of the signal. A
    // QVERIFY that fails here leaves only the lambda, before left is raised, and the count below
    // would then be off too.
    QObject::connect(&keep, &ReaderKeepAwake::leftForeground, &keep, [&] {
        // The display is released first.
        QVERIFY(!keep.awake());
        ++left;
    });
    QObject::connect(&keep, &ReaderKeepAwake::resumed, &keep, [&] { ++resumed; });
    keep.noteLifecycle(Qt::ApplicationActive, QWindow::Windowed);
    QVERIFY(keep.awake());
    // Inactive with a visible window still counts as foreground, so nothing is announced until the
    // window is minimised. Repeating the minimised state does not announce it again.
    keep.noteLifecycle(Qt::ApplicationInactive, QWindow::Windowed);
    QCOMPARE(left, 0);
    keep.noteLifecycle(Qt::ApplicationInactive, QWindow::Minimized);
    QCOMPARE(left, 1);
    keep.noteLifecycle(Qt::ApplicationInactive, QWindow::Minimized);
    QCOMPARE(left, 1);
    keep.noteLifecycle(Qt::ApplicationActive, QWindow::Windowed);
    // The count covers the whole test, so the first active report, with no leaving before it, must
    // not have been announced as a resume.
    QCOMPARE(resumed, 1);
    QVERIFY(keep.awake());
    QCOMPARE(switched, (QList<bool>{true, false, true}));
}

// There is no GUI application here, only a core one with an event loop. That is enough because
// application state and window visibility are handed in as plain values.
QTEST_GUILESS_MAIN(TestReaderSettledPage)
#include "tst_reader_settled_page.moc"
