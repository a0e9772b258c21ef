/*
 * Checks how thumun openings are looked up once and shared, warmed around the reader's place or
 * for the whole mushaf, and read ahead of a scroll. A recording source stands in for the text
 * repository inside the shared FahrasOpenings instance, and a new one is installed before each
 * test, so its lists hold that test's calls alone. Requests and warm-up passes go through the
 * instance to that source, and the tests compare the ids and ayahs it recorded, order included.
 * The look-ahead tests end a frame by hand with frameDone, because a read waits for the end of the
 * frame in which its rows were built.
 */
#include "features/quran/index/fahras_openings.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/fake_reader_sources.h"
#include "features/quran/controller/tests/future_wait.h"

#include "core/async/clock.h"
#include "core/schedule/frame_scheduler.h"

#include <QtCore/QPromise>
#include <QtCore/QSet>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Without an opening the thumun carries no ayah reference, so its verse has to come from the
// source. Id 17 gives hizb 3, quarter 9, juz 2 and naqza 1.
ThumunModel openingsThumn(int id, std::optional<std::pair<int, int>> opening = std::nullopt)
{
    ThumunModel t;
    t.id = id;
    t.name = QStringLiteral("ثمن %1").arg(id);
    t.surah = QStringLiteral("البقرة");
    t.hizb = (id - 1) / 8 + 1;
    t.quarter = (id - 1) / 2 + 1;
    t.juz = (id - 1) / 16 + 1;
    t.naqza = (id - 1) / 32 + 1;
    if (opening)
        t.openingAyah = ThumunAyahRef{opening->first, opening->second};
    return t;
}

// Answers every thumun with the verse (surah 2, ayah = id), except the ids told to fail, each
// as many times as asked; records the printed loads and prefetches.
class FakeOpeningSource final : public FahrasOpeningSource
{
public:
    bool present = true;
    // Lookups wait until released.
    bool hold = false;
    // Each held lookup keeps its thumun's id for the answer. The promise is shared because
    // QPromise can be moved but not copied.
    QList<std::pair<int, std::shared_ptr<QPromise<OptionalVerse>>>> held;
    // Thumun id to the number of failures still to come; an id that is absent succeeds.
    QHash<int, int> failures;
    QList<int> asked;
    // One entry per call, so the size tells how many times priming was asked for.
    QList<QList<ThumunModel>> primed;
    QList<std::pair<int, int>> printedLoads;
    QList<QList<std::pair<int, int>>> prefetches;

    bool available() const override { return present; }
    QFuture<OptionalVerse> resolveOpeningVerse(const ThumunModel& thumn) override
    {
        // Recorded before the outcome is chosen, so held and failed lookups count as asked too.
        asked.append(thumn.id);
        // Holding is checked before the failures, so a held lookup does not use one up. Its future
        // stays unfinished until releaseAll.
        if (hold) {
            auto promise = std::make_shared<QPromise<OptionalVerse>>();
            promise->start();
            held.append({thumn.id, promise});
            return promise->future();
        }
        // value() answers 0 for an unknown id without inserting it. With a count of 1 the first
        // lookup fails and the next one succeeds.
        if (failures.value(thumn.id) > 0) {
            --failures[thumn.id];
            return testing::failedFuture<OptionalVerse>("verse lookup failed");
        }
        return QtFuture::makeReadyFuture(OptionalVerse(VerseModel{2, thumn.id, QStringLiteral("نص"), std::nullopt}));
    }
    QFuture<void> primeOpenings(const QList<ThumunModel>& thumuns) override
    {
        // Only records the call: priming settles no verse here, so the lookups that follow still
        // show up in asked.
        primed.append(thumuns);
        return QtFuture::makeReadyFuture();
    }
    QFuture<void> loadPrinted(int surah, int ayah) override
    {
        printedLoads.append({surah, ayah});
        return QtFuture::makeReadyFuture();
    }
    void prefetchPrinted(const QList<std::pair<int, int>>& ayahs) override { prefetches.append(ayahs); }

    void releaseAll()
    {
        // The list is emptied before any promise finishes. Finishing can run continuations, and a
        // lookup they make would then land in the new list instead of changing the one being
        // walked.
        for (const auto& [id, promise] : std::exchange(held, {})) {
            promise->addResult(OptionalVerse(VerseModel{2, id, QStringLiteral("نص"), std::nullopt}));
            promise->finish();
        }
    }
};

QList<int> openingsIds(const QList<ThumunModel>& rows)
{
    QList<int> ids;
    for (const ThumunModel& t : rows)
        ids.append(t.id);
    return ids;
}

// Both ends are included, and none of the rows has an opening reference.
QList<ThumunModel> openingsRun(int from, int to)
{
    QList<ThumunModel> rows;
    for (int id = from; id <= to; ++id)
        rows.append(openingsThumn(id));
    return rows;
}

} // namespace

class TestFahrasOpenings : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeOpeningSource> m_source;

private slots:
    void init()
    {
        // Runs before every test and every data row. The instance outlives them, and later tests
        // expect ids settled earlier, such as 7, to be asked for again, so they rely on a new
        // source starting with nothing settled.
        m_source = std::make_shared<FakeOpeningSource>();
        FahrasOpenings::instance().setSourceForTesting(m_source);
    }
    void cleanupTestCase() { FahrasOpenings::instance().setSourceForTesting(nullptr); }

    void sharesOneLookupPerThumnAndSettlesIt()
    {
        FahrasOpenings& openings = FahrasOpenings::instance();
        const QFuture<OptionalVerse> a = openings.request(openingsThumn(7));
        const QFuture<OptionalVerse> b = openings.request(openingsThumn(7));
        QVERIFY(testing::finish(a));
        QVERIFY(testing::finish(b));
        // Two requests but one recorded lookup: the second shares the first one's answer.
        QCOMPARE(m_source->asked, QList<int>{7});
        QCOMPARE(a.result()->ayahNum, 7);
        QCOMPARE(b.result()->ayahNum, 7);
        QVERIFY(openings.settled(7).has_value());
        // Two levels of optional: the outer one tells whether the lookup has settled, the inner
        // one is the verse itself.
        QCOMPARE((*openings.settled(7))->ayahNum, 7);
        QVERIFY(!openings.settled(8).has_value());
    }

    // A failed lookup is not kept: the next request asks again and its verse settles.
    void forgetsAFailedLookup()
    {
        FahrasOpenings& openings = FahrasOpenings::instance();
        m_source->failures.insert(5, 1);
        const QFuture<OptionalVerse> first = openings.request(openingsThumn(5));
        QVERIFY(testing::finish(first));
        bool failed = false;
        try {
            // result() rethrows the exception stored in the future, which is how a caller of
            // request sees the failure.
            first.result();
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
        QVERIFY(!openings.settled(5).has_value());

        const QFuture<OptionalVerse> second = openings.request(openingsThumn(5));
        QVERIFY(testing::finish(second));
        QCOMPARE(second.result()->ayahNum, 5);
        // Id 5 appears twice because the failure was dropped; a kept failure would have left a
        // single entry.
        QCOMPARE(m_source->asked, (QList<int>{5, 5}));
        QVERIFY(openings.settled(5).has_value());

        // The look-ahead's form answers a failure as none.
        m_source->failures.insert(6, 1);
        const QFuture<OptionalVerse> quiet = openings.requestQuietly(openingsThumn(6));
        QVERIFY(testing::finish(quiet));
        QVERIFY(!quiet.result().has_value());
    }

    void warmsNearTheAnchor_data()
    {
        QTest::addColumn<int>("anchorId");
        QTest::addColumn<QList<int>>("expected");
        // Ids 1..40 in one list: rows 0..8 for an anchor before every id; index 5 gives 3..13.
        QTest::newRow("before every row") << 0 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("index 5") << 6 << QList<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        // The window is two rows above the anchor and eight below, cut at the list's ends. Id 40
        // is index 39, so 37..47 shrinks to 37..39, which are ids 38 to 40.
        QTest::newRow("near the end") << 40 << QList<int>{38, 39, 40};
        QTest::newRow("between ids takes the lower") << 100 << QList<int>{38, 39, 40};
    }
    void warmsNearTheAnchor()
    {
        QFETCH(int, anchorId);
        QFETCH(QList<int>, expected);
        QCOMPARE(openingsIds(openingsNearRows({openingsRun(1, 40)}, anchorId)), expected);
    }

    void warmsASharedThumnOnce()
    {
        // Thumun 1 opens the first hizb, juz and naqza too: the later lists add only new ids.
        const QList<ThumunModel> all = openingsRun(1, 20);
        const QList<ThumunModel> hizbs{openingsThumn(1), openingsThumn(9), openingsThumn(17)};
        const QList<ThumunModel> juz{openingsThumn(1), openingsThumn(17)};
        // The first list gives ids 1 to 9. Of the hizb rows 1, 9 and 17 only 17 is new, the juz
        // rows add nothing, and the empty list is passed over.
        const QList<int> ids = openingsIds(openingsNearRows({all, hizbs, juz, {}}, 0));
        QCOMPARE(ids, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 17}));
        QCOMPARE(QSet<int>(ids.cbegin(), ids.cend()).size(), ids.size());
    }

    void warmsOpeningsNearWithTheirPrintedWords()
    {
        auto mushaf = std::make_shared<testing::FakeReaderSources>();
        mushaf->thumuns = openingsRun(1, 12);
        QuranController controller(mushaf);
        controller.onInit();
        // The thumuns come from the controller, so its bootstrap has to finish before the warm-up
        // looks for rows.
        QVERIFY(testing::finish(controller.bootstrapped()));
        m_source->failures.insert(3, 1);
        QVERIFY(testing::finish(warmOpeningsNear(&controller, 0)));
        QCOMPARE(m_source->asked, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The failed thumun is skipped, every other one's opening ayah is loaded.
        QCOMPARE(m_source->printedLoads.size(), 8);
        // The source answers id n with ayah 2:n, so the failed thumun 3 would have shown up as the
        // pair (2, 3).
        QVERIFY(!m_source->printedLoads.contains(std::pair(2, 3)));
    }

    void warmsEveryThumnOnceSkippingFailures()
    {
        auto mushaf = std::make_shared<testing::FakeReaderSources>();
        mushaf->thumuns = openingsRun(1, 6);
        QuranController controller(mushaf);
        controller.onInit();
        QVERIFY(testing::finish(controller.bootstrapped()));
        m_source->failures.insert(2, 1);
        QVERIFY(testing::finish(warmFahrasOpenings(&controller)));
        // One priming call carries all six thumuns, and each is then looked up once, the failing
        // one included.
        QCOMPARE(m_source->primed.size(), 1);
        QCOMPARE(m_source->primed.first().size(), 6);
        QCOMPARE(m_source->asked, (QList<int>{1, 2, 3, 4, 5, 6}));
        // peek answers at once without starting a wait, so the locations must already be known
        // when the pass finishes.
        for (int id : {1, 3, 4, 5, 6})
            QVERIFY2(controller.peekThumnOpeningLocation(openingsThumn(id)).has_value(), qPrintable(QString::number(id)));
        QVERIFY(!FahrasOpenings::instance().settled(2).has_value());
    }

    void warmsNothingWithoutTheRepository()
    {
        m_source->present = false;
        auto mushaf = std::make_shared<testing::FakeReaderSources>();
        mushaf->thumuns = openingsRun(1, 3);
        QuranController controller(mushaf);
        controller.onInit();
        QVERIFY(testing::finish(controller.bootstrapped()));
        // Both passes must still finish when the source is unavailable, or a caller waiting on
        // them would hang.
        QVERIFY(testing::finish(warmFahrasOpenings(&controller)));
        QVERIFY(testing::finish(warmOpeningsNear(&controller, 1)));
        QVERIFY(m_source->asked.isEmpty());
        QVERIFY(m_source->primed.isEmpty());
    }

    void candidatesRunAheadThenBehind_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("expected");
        // Nearest rows come first: 24 in the scroll's direction, then 6 behind it, without the row
        // itself. From 40 going down that is 41..64, then 39..34; a length of 100 cuts off neither
        // side.
        QList<int> down;
        for (int k = 1; k <= 24; ++k)
            down.append(40 + k);
        for (int k = 1; k <= 6; ++k)
            down.append(40 - k);
        QTest::newRow("down") << 40 << 1 << 100 << down;
        QList<int> up;
        for (int k = 1; k <= 24; ++k)
            up.append(40 - k);
        for (int k = 1; k <= 6; ++k)
            up.append(40 + k);
        QTest::newRow("up") << 40 << -1 << 100 << up;
        // Five rows leave only 3 and 4 ahead of index 2, and 1 and 0 behind it.
        QTest::newRow("near the start going down") << 2 << 1 << 5 << QList<int>{3, 4, 1, 0};
        QTest::newRow("empty list") << 0 << 1 << 0 << QList<int>{};
    }
    void candidatesRunAheadThenBehind()
    {
        QFETCH(int, index);
        QFETCH(int, direction);
        QFETCH(int, length);
        QFETCH(QList<int>, expected);
        QCOMPARE(OpeningsAhead::candidates(index, direction, length), expected);
    }

    // Rows built in one frame make one read after it, for the last of them, in the direction
    // of the scroll; its prefetch keys follow the candidate order.
    void readsOnceAfterTheFrameAlongTheScroll()
    {
        ManualClock clock;
        FrameScheduler scheduler(clock);
        // No controller is needed here, since the rows bring their own opening references.
        OpeningsAhead ahead(nullptr, scheduler);
        QList<std::optional<ThumunModel>> rows;
        for (int id = 1; id <= 60; ++id)
            rows.append(openingsThumn(id, std::pair(3, id)));
        rows[31] = std::nullopt; // a juz without a thumun
        const auto provider = [&rows] { return rows; };

        // Index 30 after 28 sets the direction to down. Both calls share the one read that
        // frameDone releases, and it starts from 30, the later index.
        ahead.built(provider, 28);
        ahead.built(provider, 30);
        QCOMPARE(ahead.direction(), 1);
        QVERIFY(ahead.readScheduled());
        scheduler.frameDone();
        QVERIFY(!ahead.readScheduled());
        QCOMPARE(m_source->prefetches.size(), 1);
        QList<std::pair<int, int>> expected;
        for (int i : OpeningsAhead::candidates(30, 1, 60)) {
            // Row i holds id i + 1, so its key is (3, i + 1). Candidate 31 is the empty row and
            // gives no key, which makes index 32, key (3, 33), the first.
            if (i != 31)
                expected.append({3, i + 1});
        }
        QCOMPARE(m_source->prefetches.first(), expected);
        QCOMPARE(m_source->prefetches.first().first(), std::pair(3, 33));

        // The same index again leaves the direction; a smaller one turns it.
        ahead.built(provider, 30);
        QCOMPARE(ahead.direction(), 1);
        ahead.built(provider, 20);
        QCOMPARE(ahead.direction(), -1);
        scheduler.frameDone();
        QCOMPARE(m_source->prefetches.size(), 2);
        // Going up from index 20 the nearest candidate is 19, which holds id 20.
        QCOMPARE(m_source->prefetches.last().first(), std::pair(3, 20));
    }

    // Without an opening reference a thumun gives a key only once its verse has settled.
    void keysWaitForASettledVerse()
    {
        ManualClock clock;
        FrameScheduler scheduler(clock);
        OpeningsAhead ahead(nullptr, scheduler);
        const QList<std::optional<ThumunModel>> rows{openingsThumn(1), openingsThumn(2), openingsThumn(3)};
        const auto provider = [&rows] { return rows; };
        m_source->hold = true;
        ahead.built(provider, 0);
        scheduler.frameDone();
        // The read asked for the verses, which have not settled yet.
        QCOMPARE(m_source->held.size(), 2);
        QCOMPARE(m_source->prefetches.first(), (QList<std::pair<int, int>>{}));
        m_source->releaseAll();
        // Lets the released answers reach the openings before the next read looks for settled
        // verses.
        testing::drain();
        ahead.built(provider, 0);
        scheduler.frameDone();
        // The keys now come from the settled verses, surah 2 with the ayah equal to the id, and
        // not from the rows, which still have no reference.
        QCOMPARE(m_source->prefetches.last(), (QList<std::pair<int, int>>{{2, 2}, {2, 3}}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(TestFahrasOpenings)
#include "tst_fahras_openings.moc"
