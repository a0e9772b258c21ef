// The printed ayah source over a small world whose ink the test holds back: the 48-page
// bound and what an evicted page takes with it, urgent requests joining look-ahead loads,
// revision changes during a load, the look-ahead queue and its pace, and the word slots.

#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/tests/printed_test_world.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

using Ayahs = QList<std::pair<int, int>>;

// Each test and data row starts from init with a fresh world of 60 pages, held ink, a null
// baselines table and a reset source. Tests that need the table call useTable, and those that only
// need an ayah loaded call loadNow.
class TestPrintedAyahSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakePrintedServices> m_services;

    // Takes the world as an argument because the table may be meant to differ from what the
    // services know.
    void useTable(const QMap<int, WorldPage>& world)
    {
        const QByteArray gzipped = tableOf(world);
        // The bytes are captured by value, since the baselines keep the loader after this function
        // has returned.
        PrintedBaselines::resetForTesting(
            [gzipped] { return QtFuture::makeReadyFuture(PrintedBaselineTable::decode(gzipped)); });
        const QFuture<void> warm = PrintedBaselines::warmUp();
        QTRY_VERIFY(warm.isFinished());
    }

    // Lets the ink of this one load be answered at once. The flag is put back before the wait, so
    // this relies on the load asking for its ink before it returns.
    PrintedAyahWordsPtr loadNow(int surah, int ayah)
    {
        const bool held = m_services->holdInk;
        m_services->holdInk = false;
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(surah, ayah);
        m_services->holdInk = held;
        // QTRY_VERIFY leaves its function with a bare return when it fails, which a function that
        // returns a value does not allow, so it stands in a lambda.
        [&] { QTRY_VERIFY(future.isFinished()); }();
        return future.result();
    }

private slots:
    void init()
    {
        m_services = std::make_unique<FakePrintedServices>(makeWorld());
        PrintedServices::installForTesting(m_services.get());
        // A loader that gives a null table, so a test without useTable does not read the packaged
        // one.
        PrintedBaselines::resetForTesting([] { return QtFuture::makeReadyFuture(PrintedBaselineTablePtr()); });
        PrintedAyahSource::resetForTesting();
    }

    void cleanup()
    {
        // Answers the ink still held and lets the event loop run once, so that waiting loads can
        // go on before the state and the services they use are taken away.
        m_services->releaseInk();
        QTest::qWait(0);
        PrintedAyahSource::resetForTesting();
        PrintedBaselines::resetForTesting();
        PrintedServices::installForTesting(nullptr);
    }

    void loadsAnAyahAcrossPagesInPageOrder()
    {
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(200, 1);
        QCOMPARE(m_services->heldPages(), QList<int>({50, 51}));
        QVERIFY(!PrintedAyahSource::known(200, 1));
        // Page 51 is answered first, to show that the words follow the page order and not the
        // order in which the ink arrives.
        m_services->releaseInk(51);
        m_services->releaseInk(50);
        QTRY_VERIFY(future.isFinished());
        const PrintedAyahWordsPtr words = future.result();
        QVERIFY(words);
        QCOMPARE(words->size(), 3);
        QCOMPARE((*words)[0].index->words().page, 50);
        // The words of 50:1 and 50:2 take indexes 0 to 4 on page 50, which leaves 5 and 6 to the
        // first two words of 200:1.
        QCOMPARE((*words)[1].word, 6);
        QCOMPARE((*words)[2].index->words().page, 51);
        QCOMPARE(PrintedAyahSource::peek(200, 1), words);
        QVERIFY(PrintedAyahSource::load(200, 1).isFinished());
    }

    // Pages 1 to 48 fill the bound. Loading 1:2 uses page 1 again and makes page 2 the oldest, so
    // page 49 pushes out page 2, and 2:1 is forgotten with it.
    void fortyNinthPageEvictsTheLeastRecentAndItsAyahs()
    {
        for (int page = 1; page <= 48; ++page)
            QVERIFY(loadNow(page, 1));
        QVERIFY(loadNow(1, 2)); // page 1 is the most recent again
        QCOMPARE(PrintedAyahSource::keptPages().first(), 2);
        QVERIFY(loadNow(49, 1));
        QCOMPARE(PrintedAyahSource::keptPages().size(), 48);
        QVERIFY(!PrintedAyahSource::keptPages().contains(2));
        QVERIFY(!PrintedAyahSource::pageRead(2));
        QVERIFY(!PrintedAyahSource::known(2, 1));
        QVERIFY(PrintedAyahSource::known(1, 1));
        QVERIFY(PrintedAyahSource::known(3, 1));
    }

    void urgentRequestJoinsTheLookAheadAndPromotesItsPages()
    {
        useTable(m_services->world());
        PrintedAyahSource::prefetch({{200, 1}});
        QTRY_COMPARE(m_services->heldPages(), QList<int>({50, 51}));
        // The flag is the urgent argument: look-ahead asks for its ink without urgency.
        QCOMPARE(m_services->inkCalls, (QList<std::pair<int, bool>>{{50, false}, {51, false}}));
        QCOMPARE(PrintedAyahSource::aheadInFlight(), 1);
        m_services->releaseInk(50);
        QTRY_VERIFY(PrintedAyahSource::pageRead(50));
        // The urgent request joins the load under way, so the number of ink calls stays at two;
        // only page 51, whose ink is still held, is moved forward.
        const QFuture<PrintedAyahWordsPtr> urgent = PrintedAyahSource::load(200, 1, true);
        QCOMPARE(m_services->promoted, QList<int>({51})); // page 50 is read already
        QCOMPARE(PrintedAyahSource::promotedPages(), QList<int>({51}));
        QCOMPARE(m_services->inkCalls.size(), 2); // the same load, no second one
        m_services->releaseInk(51);
        QTRY_VERIFY(urgent.isFinished());
        QCOMPARE(urgent.result()->size(), 3);
        QVERIFY(PrintedAyahSource::promotedPages().isEmpty());
        QTRY_COMPARE(PrintedAyahSource::aheadInFlight(), 0);
        QCOMPARE(PrintedAyahSource::peek(200, 1), urgent.result());
    }

    void revisionChangeDuringALoadIsNotKept()
    {
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(5, 1);
        // The asset is marked as outdated while the ink is held. The waiting caller still gets its
        // words, but they are not kept, so the next request has to load the ayah again.
        m_services->wordRepository.noteNewerAsset();
        m_services->releaseInk();
        QTRY_VERIFY(future.isFinished());
        QVERIFY(future.result());
        QVERIFY(!PrintedAyahSource::peek(5, 1));
        QVERIFY(!PrintedAyahSource::known(5, 1));
    }

    void prefetchQueuesOnlyTheUnknownAndIsReplaced()
    {
        QVERIFY(loadNow(1, 1));
        const QFuture<PrintedAyahWordsPtr> running = PrintedAyahSource::load(2, 1);
        const Ayahs asked = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}};
        PrintedAyahSource::prefetch(asked);
        // 1:1 is known and 2:1 is already loading, which leaves seven ayahs. The pool of 4 allows
        // 4 + 1 = 5 at once, so 3:1 to 7:1 run while 8:1 and 9:1 wait.
        QCOMPARE(PrintedAyahSource::aheadInFlight(), 5);
        QCOMPARE(PrintedAyahSource::aheadQueue(), Ayahs({{8, 1}, {9, 1}}));
        PrintedAyahSource::prefetch({{1, 1}, {3, 1}, {20, 1}, {21, 1}});
        // A new list replaces the waiting ayahs but not the running ones. 1:1 is known and 3:1 is
        // in flight, so only 20:1 and 21:1 are queued.
        QCOMPARE(PrintedAyahSource::aheadQueue(), Ayahs({{20, 1}, {21, 1}}));
        QCOMPARE(PrintedAyahSource::aheadInFlight(), 5);
        // From here new ink is answered at once, so the queued ayahs can finish after the held
        // ones are released.
        m_services->holdInk = false;
        m_services->releaseInk();
        QTRY_COMPARE(PrintedAyahSource::aheadInFlight(), 0);
        QVERIFY(PrintedAyahSource::aheadQueue().isEmpty());
        QVERIFY(PrintedAyahSource::known(20, 1));
        QVERIFY(PrintedAyahSource::known(21, 1));
        // 8:1 was dropped from the queue before it started, so it was not loaded.
        QVERIFY(!PrintedAyahSource::known(8, 1));
        QVERIFY(running.isFinished());
    }

    void lookAheadRunsAtMostThePoolPlusOne_data()
    {
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("inFlight");
        QTest::newRow("one worker") << 1 << 2;
        QTest::newRow("four workers") << 4 << 5;
    }

    void lookAheadRunsAtMostThePoolPlusOne()
    {
        QFETCH(int, pool);
        QFETCH(int, inFlight);
        m_services->poolSize = pool;
        Ayahs asked;
        for (int page = 1; page <= 10; ++page)
            asked.append({page, 1});
        PrintedAyahSource::prefetch(asked);
        QCOMPARE(PrintedAyahSource::aheadInFlight(), inFlight);
        // Each of these ayahs lies on a single page, so the held pages count the loads in flight.
        QCOMPARE(m_services->heldPages().size(), inFlight);
        // One page is released at a time, because each load that ends can let the next one start
        // and the limit has to hold at every step. Twelve rounds are enough for ten pages and
        // still end the loop if the queue gets stuck.
        for (int round = 0; round < 12 && !m_services->heldPages().isEmpty(); ++round) {
            m_services->releaseInk(m_services->heldPages().first());
            QTest::qWait(0);
            QTRY_VERIFY(PrintedAyahSource::aheadInFlight() <= inFlight);
        }
        QTRY_COMPARE(m_services->inkCalls.size(), 10);
    }

    void failedPageLeavesForARetry()
    {
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(6, 1);
        // The second argument fails the ink with a MushafWordRangeError, which result() throws
        // again below.
        m_services->releaseInk(6, true);
        QTRY_VERIFY(future.isFinished());
        bool failed = false;
        try {
            future.result();
        } catch (const MushafWordRangeError&) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!PrintedAyahSource::keptPages().contains(6));
        QVERIFY(!PrintedAyahSource::known(6, 1));
        // The same ayah loads once its ink is answered, so the failure was not remembered.
        QVERIFY(loadNow(6, 1));
    }

    void missingServicesGiveNothingAndKeepNothing()
    {
        m_services->ink = false;
        const QFuture<PrintedAyahWordsPtr> future = PrintedAyahSource::load(3, 1);
        // Checked without waiting: with no ink service the load has to be finished when it
        // returns.
        QVERIFY(future.isFinished());
        QVERIFY(!future.result());
        // Unlike an ayah that cannot be printed, this one stays unknown, so it can be asked for
        // again once the service is there.
        QVERIFY(!PrintedAyahSource::known(3, 1));
    }

    void unprintableAyahHasNoSlotsWithoutAskingTheTable()
    {
        // The table knows 99:1, the geometry does not: known as unprintable, no slots.
        QMap<int, WorldPage> world = m_services->world();
        // The word goes into a copy of the world, so only the table has it; the fake geometry
        // searches its own world and finds no region.
        world[10].words.append({{99, 1, 1}, 1, {0.2, 0.2, 0.3, 0.25}});
        useTable(world);
        QVERIFY(!loadNow(99, 1));
        QVERIFY(PrintedAyahSource::known(99, 1));
        QVERIFY(!PrintedAyahSource::peek(99, 1));
        QCOMPARE(PrintedBaselines::pagesOfAyahNow(99, 1), QList<int>({10}));
        QVERIFY(!PrintedAyahSource::slotsNow(99, 1));
        // A lookup of page 10 would have left an entry here, even a null one, so an empty list
        // shows that no placements were asked for.
        QVERIFY(PrintedBaselines::keptPlaces().isEmpty());
    }

    void tableSlotsComeBeforeTheInkAndFitIt()
    {
        useTable(m_services->world());
        const std::optional<PrintedWordSlots> slotList = PrintedAyahSource::slotsNow(200, 1);
        QVERIFY(slotList);
        QVERIFY(m_services->inkCalls.isEmpty());
        QCOMPARE(slotList->size(), 3);
        const PrintedWordSlot& second = (*slotList)[1];
        QCOMPARE(second.page, 50);
        // The index counts from 0 over the whole page, where this word comes after the five of
        // 50:1 and 50:2 and the first of 200:1. The word number counts from 1 within the ayah.
        QCOMPARE(second.index, 6);
        QCOMPARE(second.word, 2);
        QCOMPARE(second.canvas, QSizeF(3904, 5504));
        // Values that come through the table may be off by half a step of 1/8191; the gap taken
        // from the ink further down is held to 1e-9.
        QVERIFY(std::abs(second.width - 0.1) <= 0.5 / 8191);
        QVERIFY(std::abs(second.base - 0.25) <= 0.5 / 8191);
        // The word before has its left edge at 0.70 and this one its right edge at 0.66, which
        // gives 0.04. The first word of 200:1 is measured from the last word of 50:2 on the same
        // line, 0.85 less 0.80, so a gap can cross from one ayah to the next.
        QVERIFY(second.gapBefore && std::abs(*second.gapBefore - 0.04) <= 0.5 / 8191);
        QVERIFY((*slotList)[0].gapBefore && std::abs(*(*slotList)[0].gapBefore - 0.05) <= 0.5 / 8191);
        QVERIFY(!PrintedAyahSource::slotsNow(50, 2)->at(1).gapBefore); // first on its line

        const PrintedAyahWordsPtr words = loadNow(200, 1);
        QVERIFY(PrintedAyahSource::slotsFit(*slotList, *words));
        const std::optional<PrintedWordSlots> ink = PrintedAyahSource::slotsFromInk(200, 1);
        QVERIFY(ink);
        // The table's baseline (its box bottom), kept by the page load, not the line centre 0.225.
        QVERIFY(std::abs((*ink)[1].base - 0.25) <= 0.5 / 8191);
        QVERIFY((*ink)[1].gapBefore && std::abs(*(*ink)[1].gapBefore - 0.04) < 1e-9);
        QVERIFY(!PrintedAyahSource::slotsFromInk(50, 2));  // not loaded
        QVERIFY(loadNow(50, 2));
        QVERIFY(!PrintedAyahSource::slotsFromInk(50, 2)->at(1).gapBefore);
        // With the ayah loaded, the slots carry the ink's width. The step nearest to 0.1 is
        // 819/8191, about 0.09999, which would not compare equal.
        QCOMPARE(PrintedAyahSource::slotsNow(200, 1)->first().width, (*ink)[0].width);
    }

    void slotsFitWithinOneAndAHalfSteps_data()
    {
        QTest::addColumn<double>("widthOff");
        QTest::addColumn<int>("indexOff");
        QTest::addColumn<bool>("fits");
        // The rows lie just inside and just outside 1.5 steps, about 0.00018 of the page width,
        // and the limit holds for words that are too narrow as well. The last row keeps the width
        // and changes only the index, so a different word does not fit even at the same size.
        QTest::newRow("exact") << 0.0 << 0 << true;
        QTest::newRow("1.49 steps") << 1.49 / 8191 << 0 << true;
        QTest::newRow("1.51 steps") << 1.51 / 8191 << 0 << false;
        QTest::newRow("-1.51 steps") << -1.51 / 8191 << 0 << false;
        QTest::newRow("other word") << 0.0 << 1 << false;
    }

    void slotsFitWithinOneAndAHalfSteps()
    {
        QFETCH(double, widthOff);
        QFETCH(int, indexOff);
        QFETCH(bool, fits);
        const PrintedAyahWordsPtr words = loadNow(7, 1);
        // Slots taken from the ink match the words exactly, so the offsets added below are the
        // whole difference.
        PrintedWordSlots slotList = *PrintedAyahSource::slotsFromInk(7, 1);
        slotList[1].width += widthOff;
        slotList[1].index += indexOff;
        QCOMPARE(PrintedAyahSource::slotsFit(slotList, *words), fits);
        // A list one word short must not fit, even in the rows where the remaining slots do.
        slotList.removeLast();
        QVERIFY(!PrintedAyahSource::slotsFit(slotList, *words));
    }

    void resolveNowBuildsFromReadPages()
    {
        useTable(m_services->world());
        QVERIFY(!PrintedAyahSource::resolveNow(8, 2));
        // Loading 8:1 reads page 8, which also holds the whole of 8:2, so 8:2 can then be built
        // without a load of its own.
        QVERIFY(loadNow(8, 1));
        QVERIFY(PrintedAyahSource::resolveNow(8, 2));
        QCOMPARE(PrintedAyahSource::peek(8, 2)->size(), 2);
        QVERIFY(!PrintedAyahSource::resolveNow(200, 1)); // page 51 not read
    }

    void warmUpAsksEveryService()
    {
        m_services->wordRepository.holdLoad = true;
        const QFuture<void> warm = PrintedAyahSource::warmUp();
        QTRY_COMPARE(m_services->wordRepository.loads, 1);
        // The ink workers are not started while the word asset is still loading; the count rises
        // only after the held load is released.
        QCOMPARE(m_services->inkWarmUps, 0);
        m_services->wordRepository.releaseLoads();
        QTRY_VERIFY(warm.isFinished());
        QCOMPARE(m_services->inkWarmUps, 1);
    }
};

QTEST_GUILESS_MAIN(TestPrintedAyahSource)
#include "tst_printed_ayah_source.moc"
