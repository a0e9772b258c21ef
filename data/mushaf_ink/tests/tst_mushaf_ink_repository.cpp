#include "ink_test_gate.h"

#include "core/async/clock.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"

#include <QtCore/QHash>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::InkBuildGate;

namespace {

// Page art for the pages it is given; any other key fails to load.
class ArtBundle final : public MushafAssetBundle
{
public:
    // Keys come from assetFor() itself, so a page in the list is found under exactly the key the
    // repository asks for.
    explicit ArtBundle(QList<int> pages)
    {
        for (int page : pages)
            m_members.insert(MushafInkRepository::assetFor(page), QByteArray("art"));
    }
    QFuture<QByteArray> load(const QString& key) override
    {
        if (m_members.contains(key))
            return QtFuture::makeReadyFuture(m_members.value(key));
        return QtFuture::makeExceptionalFuture<QByteArray>(std::make_exception_ptr(Error(u"asset not found"_qs)));
    }
    void evict(const QString&) override {}

private:
    QHash<QString, QByteArray> m_members;
};

// Word data whose load the test answers by hand.
class HeldWords final : public MushafWordRepository
{
public:
    HeldWords()
        : MushafWordRepository(MushafWordStore{})
    {
    }
    // Passes through to the real load unless `holding` is set. A held load leaves its promise in
    // `promise`, which also tells the test that the map has got as far as the word join; a second
    // held load would replace it.
    QFuture<std::shared_ptr<const MushafWordAsset>> load() override
    {
        if (!holding)
            return MushafWordRepository::load();
        promise = std::make_shared<QPromise<std::shared_ptr<const MushafWordAsset>>>();
        promise->start();
        return promise->future();
    }
    void answer()
    {
        // Answers with no word asset; the repository is still expected to deliver a map.
        promise->addResult(nullptr);
        promise->finish();
    }

    bool holding = false;
    std::shared_ptr<QPromise<std::shared_ptr<const MushafWordAsset>>> promise;
};

// Builds the four corners of a box, clockwise from the top left. Without a kind the segment counts
// as text; the tests pass "marker" and "hit" for the other two cases.
LibyanRegionSegment segment(double l, double t, double r, double b, std::optional<QString> kind = {})
{
    return LibyanRegionSegment({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b)}, std::move(kind));
}

LibyanAyahRegion ayahOn(int surah, int ayah, int page, QList<LibyanRegionSegment> segments)
{
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    region.regions = {LibyanPageRegion{page, std::move(segments)}};
    return region;
}

// One ayah with one text segment, the least that makes a page buildable: its runs hold the single
// key "2:5".
QList<LibyanAyahRegion> regionsOf(int page)
{
    return {ayahOn(2, 5, page, {segment(0.1, 0.1, 0.9, 0.2)})};
}

// Members are destroyed in reverse order of declaration, and the pool and the repository keep
// references to the clock and the words, so those two are declared first.
struct Fixture
{
    explicit Fixture(int poolSize = 2)
        : gate(std::make_shared<InkBuildGate>())
        , workers(std::make_unique<MushafInkWorkers>(poolSize, clock, InkBuildGate::buildOf(gate)))
        , repository(std::make_unique<MushafInkRepository>(words, *workers))
    {
        QList<int> pages;
        for (int page = -1; page <= 20; ++page) // the gate fails page -1 and builds nothing for 0
            pages << page;
        // The bundle is set through a static call and outlives the fixture, so the destructor has
        // to take it out again before the next test.
        MushafAssetSource::setBundle(std::make_shared<ArtBundle>(pages));
    }
    ~Fixture()
    {
        // Held builds must be let go first, since stopping the pool joins its threads and would
        // wait forever on a closed gate. The repository goes before the workers it refers to.
        gate->openAll();
        repository.reset();
        workers.reset();
        MushafAssetSource::setBundle(nullptr);
    }

    // Null means either that the page has no map or that 10 seconds ran out, so a test expecting
    // null cannot tell the two apart here. A failed build makes result() throw.
    MushafInkMapPtr mapOf(int page, bool urgent = true)
    {
        QFuture<MushafInkMapPtr> f = repository->mapFor(page, regionsOf(page), urgent);
        if (!QTest::qWaitFor([&] { return f.isFinished(); }, 10000))
            return nullptr;
        return f.result();
    }

    ManualClock clock;
    HeldWords words;
    std::shared_ptr<InkBuildGate> gate;
    std::unique_ptr<MushafInkWorkers> workers;
    std::unique_ptr<MushafInkRepository> repository;
};

} // namespace

// Tests that need a repository each make their own Fixture, so cache, queues and the list of
// started builds begin empty every time.
class TestMushafInkRepository : public QObject
{
    Q_OBJECT

private slots:
    void namesThePageAsset_data()
    {
        // The three pages need two, one and no leading zeros.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        QTest::newRow("7") << 7 << u"assets/images/mushaf_libya/pages_svgz/007.svgz"_qs;
        QTest::newRow("12") << 12 << u"assets/images/mushaf_libya/pages_svgz/012.svgz"_qs;
        QTest::newRow("602") << 602 << u"assets/images/mushaf_libya/pages_svgz/602.svgz"_qs;
    }
    void namesThePageAsset()
    {
        QFETCH(int, page);
        QFETCH(QString, key);
        QCOMPARE(MushafInkRepository::assetFor(page), key);
    }

    void buildsRunsInAyahOrderFromKeptSegments()
    {
        // The ayahs are passed out of order, and 2:4 has only a touch area. It must not use up a
        // position, so 2:5 becomes 0 and 2:6 becomes 1; the last record's second number, 1, is the
        // marker flag of 2:6.
        LibyanAyahRegion later = ayahOn(2, 6, 4, {segment(0.5, 0.3, 0.8, 0.4), segment(0.8, 0.3, 0.85, 0.35, u"marker"_qs)});
        LibyanAyahRegion touchOnly = ayahOn(2, 4, 4, {segment(0.1, 0.1, 0.2, 0.2, u"hit"_qs)});
        LibyanAyahRegion earlier = ayahOn(2, 5, 4, {LibyanRegionSegment({}, {}), segment(0.1, 0.2, 0.4, 0.25)});
        // A region of the same ayah on another page is not this page's.
        earlier.regions.append(LibyanPageRegion{5, {segment(0.0, 0.0, 0.5, 0.5)}});
        const MushafInkRuns runs = MushafInkRepository::inkRunsFor(4, {later, touchOnly, earlier});
        QCOMPARE(runs.ayahKeys, (QStringList{u"2:5"_qs, u"2:6"_qs}));
        QCOMPARE(runs.regions, (QList<double>{0, 0, 0.1, 0.2, 0.4, 0.25, //
                                              1, 0, 0.5, 0.3, 0.8, 0.4, //
                                              1, 1, 0.8, 0.3, 0.85, 0.35}));
        QVERIFY(MushafInkRepository::inkRunsFor(4, {touchOnly}).isEmpty());
    }

    void twoCallersShareOneBuild()
    {
        Fixture f;
        QFuture<MushafInkMapPtr> a = f.repository->mapFor(3, regionsOf(3));
        QFuture<MushafInkMapPtr> b = f.repository->mapFor(3, regionsOf(3));
        // Waits until the worker has really entered the build; the gate is still closed, so both
        // callers must now be waiting on it.
        QTRY_COMPARE(f.gate->started(), QList<int>{3});
        QVERIFY(f.repository->isBuilding(3));
        f.gate->open(3);
        QTRY_VERIFY(a.isFinished() && b.isFinished());
        QVERIFY(a.result());
        QCOMPARE(a.result(), b.result());
        QCOMPARE(a.result()->page, 3);
        QCOMPARE(a.result()->ayahKeys, QStringList{u"2:5"_qs});
        QVERIFY(!f.repository->isBuilding(3));
        // Still one entry after both futures have finished, which shows that the second call
        // started no build of its own.
        QCOMPARE(f.gate->started(), QList<int>{3});

        QFuture<MushafInkMapPtr> cached = f.repository->mapFor(3, regionsOf(3));
        QVERIFY(cached.isFinished());
        QCOMPARE(cached.result(), a.result());
    }

    void anUrgentCallerPromotesAQueuedBuildOnly()
    {
        // With a single worker, page 1 occupies the whole pool and page 2 has to stay in a queue
        // where its order can be seen.
        Fixture f(1);
        QFuture<MushafInkMapPtr> first = f.repository->mapFor(1, regionsOf(1));
        QTRY_COMPARE(f.gate->started(), QList<int>{1});
        QFuture<MushafInkMapPtr> background = f.repository->mapFor(2, regionsOf(2), false);
        // The job must be in the background queue before the urgent call, because only a queued
        // job can be moved.
        QTRY_COMPARE(f.workers->queuedPages(false), QList<int>{2});
        QFuture<MushafInkMapPtr> urgent = f.repository->mapFor(2, regionsOf(2), true);
        QCOMPARE(f.workers->queuedPages(false), QList<int>{});
        QCOMPARE(f.workers->queuedPages(true), QList<int>{2});
        // The build a worker already has stays where it is.
        QFuture<MushafInkMapPtr> again = f.repository->mapFor(1, regionsOf(1), true);
        QCOMPARE(f.workers->queuedPages(true), QList<int>{2});
        f.gate->openAll();
        QTRY_VERIFY(background.isFinished() && urgent.isFinished() && again.isFinished());
        QCOMPARE(background.result(), urgent.result());
        QCOMPARE(first.result(), again.result());
    }

    void keepsTheSixMostRecentlyUsedMaps()
    {
        Fixture f(4);
        f.gate->openAll();
        for (int page = 1; page <= 6; ++page)
            QVERIFY(f.mapOf(page));
        QCOMPARE(f.repository->cachedPages(), (QList<int>{1, 2, 3, 4, 5, 6}));
        // This peek changes the order as well: 1 moves to the end, giving 2, 3, 4, 5, 6, 1. Page 7
        // then pushes out 2, the least recently used, which leaves 3, 4, 5, 6, 1, 7. The miss on
        // page 9 changes nothing.
        QVERIFY(f.repository->peek(1));
        QVERIFY(!f.repository->peek(9));
        QVERIFY(f.mapOf(7));
        QCOMPARE(f.repository->cachedPages(), (QList<int>{3, 4, 5, 6, 1, 7}));
    }

    void aNewWordRevisionEmptiesTheCacheAndRebuilds()
    {
        Fixture f;
        f.gate->openAll();
        // Holding the old map through the rebuild keeps its address in use, so a different pointer
        // later proves a new map.
        const MushafInkMapPtr before = f.mapOf(5);
        QVERIFY(before);
        f.words.noteNewerAsset();
        QCOMPARE(f.repository->cachedPages(), QList<int>{});
        const MushafInkMapPtr after = f.mapOf(5);
        QVERIFY(after && after != before);
        QCOMPARE(f.gate->started(), (QList<int>{5, 5}));
    }

    void aMapBuiltAcrossARevisionChangeIsNotCached()
    {
        Fixture f;
        f.gate->openAll();
        f.words.holding = true;
        QFuture<MushafInkMapPtr> map = f.repository->mapFor(6, regionsOf(6));
        // A promise here means the build is done and the map is waiting for word data, so the
        // revision changes in the middle of the join.
        QTRY_VERIFY(f.words.promise);
        f.words.noteNewerAsset();
        f.words.answer();
        QTRY_VERIFY(map.isFinished());
        // The waiting caller still gets its map; only the cache refuses it, so the next request
        // has to build page 6 again.
        QVERIFY(map.result());
        QCOMPARE(f.repository->cachedPages(), QList<int>{});
        f.words.holding = false;
        QVERIFY(f.mapOf(6));
        QCOMPARE(f.repository->cachedPages(), QList<int>{6});
        QCOMPARE(f.gate->started(), (QList<int>{6, 6}));
    }

    void givesNullWithoutRegionsArtOrMap()
    {
        Fixture f;
        f.gate->openAll();
        QFuture<MushafInkMapPtr> noRegions = f.repository->mapFor(4, {});
        QVERIFY(noRegions.isFinished());
        QCOMPARE(noRegions.result(), nullptr);
        QFuture<MushafInkMapPtr> touchOnly =
            f.repository->mapFor(4, {ayahOn(2, 5, 4, {segment(0.1, 0.1, 0.2, 0.2, u"hit"_qs)})});
        QCOMPARE(touchOnly.result(), nullptr);
        // The fixture has art for pages -1 to 20 only. None of the three requests so far may reach
        // the builder, as the empty started list confirms.
        QCOMPARE(f.mapOf(30), nullptr); // no art for page 30
        QCOMPARE(f.gate->started(), QList<int>{});

        // The builder answers nothing for page 0: null, nothing cached, tried again next time.
        QFuture<MushafInkMapPtr> empty = f.repository->mapFor(0, regionsOf(0));
        QTRY_VERIFY(empty.isFinished());
        QCOMPARE(empty.result(), nullptr);
        QCOMPARE(f.repository->cachedPages(), QList<int>{});
    }

    void aFailedBuildFailsItsCallersAndIsStartedAfresh()
    {
        Fixture f;
        f.gate->openAll();
        // The second attempt must reach the builder again: the started count equals the attempt
        // number, so the failure was neither cached nor left pending.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QFuture<MushafInkMapPtr> bad = f.repository->mapFor(-1, regionsOf(-1));
            QTRY_VERIFY(bad.isFinished());
            QCOMPARE(sq::testing::inkFailureOf(bad), u"ink map: bad art"_qs);
            QVERIFY(!f.repository->isBuilding(-1));
            QCOMPARE(f.gate->started().size(), attempt);
        }
        QCOMPARE(f.repository->cachedPages(), QList<int>{});
        QVERIFY(f.mapOf(2)); // the worker is still in service
    }
};

// Runs the tests with a QCoreApplication, whose event loop the QTRY waits and the workers' replies
// depend on, without needing a display.
QTEST_GUILESS_MAIN(TestMushafInkRepository)
#include "tst_mushaf_ink_repository.moc"
