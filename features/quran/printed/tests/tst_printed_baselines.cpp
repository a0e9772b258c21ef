// The process-wide baselines: the table first, the reflow geometry after it, one load per
// page, the placements of version 2 tables only, the 96-page bounds and the fallbacks of
// baseOf.

#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/tests/printed_test_world.h"
#include "features/quran/reflow/reflow_source.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Runs the process-wide PrintedBaselines against fakes: a repository of made-up pages, a table
// held in memory and a reflow source that knows page 3 alone. init puts the fakes in place and
// resets PrintedBaselines before each test, and cleanup takes them out again, since that state
// outlives a test. Where a table is needed, useTable sets it; load then brings in a page's
// baselines for baseOf, while placesNow answers from the table without a load. FakeReflow counts
// its calls, so a test can tell whether the reflow was asked at all.
class FakeReflow : public ReflowSource
{
public:
    QFuture<ReflowPageGeomPtr> page(int page) override
    {
        ++asked;
        if (page != 3)
            return QtFuture::makeReadyFuture(ReflowPageGeomPtr());
        auto geom = std::make_shared<ReflowPageGeom>();
        geom->page = 3;
        geom->height = 200;
        ReflowUnitGeom word;
        word.surah = 3;
        word.ayah = 1;
        word.word = 1;
        word.line = 0;
        word.baseline = 50;
        // This copy keeps baseline 50 but has no line, so it must not be used: word 2 then gets
        // its line's centre, 0.125, and not 50 / 200 = 0.25.
        ReflowUnitGeom lineless = word;
        lineless.word = 2;
        lineless.line = -1;
        ReflowUnitGeom roundel = word;
        roundel.kind = ReflowUnitKind::roundel;
        roundel.word = 3;
        geom->units = {word, lineless, roundel};
        return QtFuture::makeReadyFuture(ReflowPageGeomPtr(geom));
    }
    int asked = 0;
};

QFuture<PrintedBaselineTablePtr> tableFuture(const QByteArray& gzipped)
{
    return QtFuture::makeReadyFuture(PrintedBaselineTable::decode(gzipped));
}

void waitFor(QFuture<void> future)
{
    // Keeps the event loop running while it waits, so that continuations queued on this thread can
    // finish the future.
    QTRY_VERIFY(future.isFinished());
}

} // namespace

class TestPrintedBaselines : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakePrintedServices> m_services;
    // Not owned: installReflowSourceForTesting takes the object over in init, and the pointer is
    // good until cleanup installs null.
    FakeReflow* m_reflow = nullptr;

    void useTable(const QByteArray& gzipped)
    {
        PrintedBaselines::resetForTesting([gzipped] { return tableFuture(gzipped); });
        waitFor(PrintedBaselines::warmUp());
    }

private slots:
    void init()
    {
        m_services = std::make_unique<FakePrintedServices>(makeWorld(100));
        PrintedServices::installForTesting(m_services.get());
        auto reflow = std::make_unique<FakeReflow>();
        m_reflow = reflow.get();
        installReflowSourceForTesting(std::move(reflow));
        PrintedBaselines::resetForTesting();
    }

    void cleanup()
    {
        PrintedBaselines::resetForTesting();
        PrintedServices::installForTesting(nullptr);
        installReflowSourceForTesting(nullptr);
    }

    void versionOneLoadsBaselinesButNoPlaces()
    {
        useTable(tableOf(m_services->world(), 1));
        QCOMPARE(PrintedBaselines::table()->version(), 1);
        waitFor(PrintedBaselines::load(4));
        QVERIFY(PrintedBaselines::known(4));
        QVERIFY(!PrintedBaselines::placesNow(4));
        QVERIFY(PrintedBaselines::keptPlaces().isEmpty());
        const MushafWordIndex index(pageWordsOf(m_services->world()[4]), inkMapOf(m_services->world()[4]));
        QVERIFY(std::abs(PrintedBaselines::baseOf(index, 4) - 0.25) <= 0.5 / 32767);
        QCOMPARE(m_reflow->asked, 0);
        QCOMPARE(PrintedBaselines::pagesOfAyahNow(4, 2), QList<int>({4}));
    }

    void concurrentLoadsOfAPageShareOne()
    {
        useTable(tableOf(m_services->world()));
        // Holds the first load open, so that the second call comes while it is still running and
        // must join it: the repository sees one load, not two.
        m_services->wordRepository.holdLoad = true;
        const QFuture<void> first = PrintedBaselines::load(7);
        const QFuture<void> second = PrintedBaselines::load(7);
        QCOMPARE(m_services->wordRepository.loads, 1);
        QVERIFY(!PrintedBaselines::known(7));
        m_services->wordRepository.releaseLoads();
        waitFor(first);
        waitFor(second);
        QVERIFY(PrintedBaselines::known(7));
        QVERIFY(PrintedBaselines::load(7).isFinished());
        QCOMPARE(m_services->wordRepository.loads, 1);
    }

    void ninetySeventhPageDropsTheEarliest()
    {
        // One page more than the bound of 96, loaded in order, so page 1 has to go and page 2
        // becomes the earliest kept.
        for (int page = 1; page <= 97; ++page)
            waitFor(PrintedBaselines::load(page));
        QCOMPARE(PrintedBaselines::keptPages().size(), 96);
        QCOMPARE(PrintedBaselines::keptPages().first(), 2);
        QVERIFY(!PrintedBaselines::known(1));
        QVERIFY(PrintedBaselines::known(97));
    }

    void noTableIsLoggedAndTheReflowAnswers()
    {
        PrintedBaselines::resetForTesting([] {
            return QtFuture::makeExceptionalFuture<PrintedBaselineTablePtr>(
                PrintedBaselinesFormatError(QStringLiteral("not a printed baselines table")));
        });
        // Has to be set before warmUp, which brings out the message; the test fails if it never
        // comes. The failed loader must still let warmUp finish.
        QTest::ignoreMessage(QtDebugMsg, "printed baselines: no table (not a printed baselines table)");
        waitFor(PrintedBaselines::warmUp());
        QVERIFY(!PrintedBaselines::table());
        QVERIFY(PrintedBaselines::pagesOfAyahNow(3, 1).isEmpty());
        QVERIFY(!PrintedBaselines::placesNow(3));
        waitFor(PrintedBaselines::load(3));
        // The reflow has no geometry for page 4, yet the page must count as known afterwards, so a
        // page can be known without having a baseline.
        waitFor(PrintedBaselines::load(4));
        QVERIFY(PrintedBaselines::known(3));
        QVERIFY(PrintedBaselines::known(4));
        const MushafWordIndex index(pageWordsOf(m_services->world()[3]), inkMapOf(m_services->world()[3]));
        QCOMPARE(PrintedBaselines::baseOf(index, 0), 0.25); // 50 of a page 200 high
        QCOMPARE(PrintedBaselines::baseOf(index, 1), 0.125); // no reflow unit: its line's centre
    }

    void placesNeedAVersionTwoPageOfTheSameArt()
    {
        QMap<int, WorldPage> world = m_services->world();
        world[9].words.removeLast(); // the table's page 9 was made for other art
        useTable(tableOf(world));
        // While the word asset is not loaded the answer is empty and must not be kept, or the same
        // page would go on giving nothing after the asset arrives.
        m_services->wordRepository.assetLoaded = false;
        QVERIFY(!PrintedBaselines::placesNow(8));
        QVERIFY(PrintedBaselines::keptPlaces().isEmpty());
        m_services->wordRepository.assetLoaded = true;
        const PrintedPagePlacementsPtr places = PrintedBaselines::placesNow(8);
        QVERIFY(places);
        QCOMPARE(places->canvas, QSizeF(3904, 5504));
        QCOMPARE(places->words.size(), 5);
        QVERIFY(!PrintedBaselines::placesNow(9));
        // The refusal of page 9 is kept too, beside the placements of page 8.
        QCOMPARE(PrintedBaselines::keptPlaces(), QList<int>({8, 9}));
        // Compares the shared pointers, so the second call must return the kept object and not a
        // newly decoded equal one.
        QCOMPARE(PrintedBaselines::placesNow(8), places);
        PrintedBaselines::forgetPlaces();
        QVERIFY(PrintedBaselines::keptPlaces().isEmpty());
    }

    void baseOfFallsBack_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("line");
        QTest::addColumn<double>("expected");
        // The first word's table baseline, 0.15, differs from its line centre, 0.125, so the row
        // shows which one was used. The other rows do not load the page and so have no baseline to
        // use.
        QTest::newRow("kept baseline") << true << 0 << 0.15;
        QTest::newRow("line centre") << false << 1 << 0.225;
        QTest::newRow("negative line") << false << -1 << 0.125; // no contour line: the nearest centre
        QTest::newRow("line past the list") << false << 2 << 0.125;
    }

    void baseOfFallsBack()
    {
        QFETCH(bool, loaded);
        QFETCH(int, line);
        QFETCH(double, expected);
        useTable(tableOf(m_services->world()));
        if (loaded)
            waitFor(PrintedBaselines::load(5));
        auto map = std::make_shared<MushafPageInkMap>(*inkMapOf(m_services->world()[5]));
        map->contours[0].line = line;
        const MushafWordIndex index(pageWordsOf(m_services->world()[5]), map);
        QVERIFY(std::abs(PrintedBaselines::baseOf(index, 0) - expected) < 1e-3);
    }
};

QTEST_GUILESS_MAIN(TestPrintedBaselines)
#include "tst_printed_baselines.moc"
