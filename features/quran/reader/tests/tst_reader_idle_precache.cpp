// The reader's pictures around its page: a burst of turns asks only for the pages it reaches
// (and has the leaf after each, the way it goes, compiled but not decoded), and the pages around
// the last one follow once the reader rests there, the next leaf first.

#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_idle_precache.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A screen on the page, its layout decided, its pager attached and its start's warm-up done.
struct RestingReader
{
    Reader r;
    FakePagerView view;

    RestingReader(int page, bool spread, bool warm, ReaderPageArt* pictures = nullptr) : r(page, nullptr, pictures)
    {
        r.screen->setWarmNeighbours(warm);
        r.screen->start();
        r.screen->reconcileLayout(spread ? QSizeF(1600, 1000) : QSizeF(900, 1100));
        view.attach(spread ? r.screen->ensureSpreadController() : r.screen->ensurePageController());
        r.frame();
        r.frame();
        r.settle();
        r.clock.advance(ReaderIdlePrecache::kQuietMs);
        r.art.precached.clear();
        r.art.compiledAhead.clear();
    }
    // One way of turning a leaf: by key (the controller navigates, the pager follows) or by a
    // swipe that comes to rest on the leaf.
    void turn(const QString& how, int step)
    {
        if (how == u"key") {
            r.screen->turnLeaf(step);
        } else {
            const bool spread = r.screen->spreadMode();
            const int page = r.controller->currentPage() + step * (spread ? 2 : 1);
            if (spread)
                r.screen->spreadLeafChanged((page - 1) / 2);
            else
                r.screen->pageChanged(page - 1);
        }
        r.settle();
    }
};

// The page's picture is in the cache, in whatever colours.
bool resident(int page)
{
    const QStringList keys = LibyanMushafSvg::stats().residentKeys;
    return std::any_of(keys.begin(), keys.end(), [page](const QString& key) {
        return key.startsWith(mushafPageSvgAsset(page) + u'|');
    });
}

QList<int> distinct(const QList<int>& pages)
{
    QList<int> out;
    for (int p : pages)
        if (!out.contains(p))
            out.append(p);
    return out;
}

} // namespace

class TestReaderIdlePrecache : public QObject
{
    Q_OBJECT

private slots:
    void init() { installReaderScreenServices(); }
    void cleanup() { removeReaderScreenServices(); }

    void aBurstAsksOnlyItsPagesUntilTheReaderRests_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("spread");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("reached");
        QTest::addColumn<QList<int>>("ahead");
        QTest::addColumn<QList<int>>("atRest");

        QTest::newRow("keys forward, one page") << "key" << false << 10 << 1 << QList<int>{11, 12, 13, 14}
                                                << QList<int>{12, 13, 14, 15} << QList<int>{14, 15, 13, 16, 12};
        QTest::newRow("keys back, one page") << "key" << false << 20 << -1 << QList<int>{19, 18, 17, 16}
                                             << QList<int>{18, 17, 16, 15} << QList<int>{16, 17, 15, 18, 14};
        QTest::newRow("swipes forward, one page") << "swipe" << false << 10 << 1 << QList<int>{11, 12, 13, 14}
                                                  << QList<int>{12, 13, 14, 15} << QList<int>{14, 15, 13, 16, 12};
        // A spread: the leaf's two pages, then the next spread's, then the previous one's.
        QTest::newRow("keys forward, spread") << "key" << true << 11 << 1 << QList<int>{13, 15, 17, 19}
                                              << QList<int>{15, 16, 17, 18, 19, 20, 21, 22}
                                              << QList<int>{19, 20, 21, 22, 17, 18};
        QTest::newRow("swipes back, spread") << "swipe" << true << 41 << -1 << QList<int>{39, 37, 35, 33}
                                             << QList<int>{37, 38, 35, 36, 33, 34, 31, 32}
                                             << QList<int>{33, 34, 35, 36, 31, 32};
        QTest::newRow("keys at the book's end, spread") << "key" << true << 595 << 1 << QList<int>{597, 599, 601}
                                                        << QList<int>{599, 600, 601, 602}
                                                        << QList<int>{601, 602, 599, 600};
    }
    void aBurstAsksOnlyItsPagesUntilTheReaderRests()
    {
        QFETCH(QString, how);
        QFETCH(bool, spread);
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(QList<int>, reached);
        QFETCH(QList<int>, ahead);
        QFETCH(QList<int>, atRest);
        RestingReader rr(from, spread, true);
        QCOMPARE(rr.r.screen->spreadMode(), spread);
        for (int i = 0; i < reached.size(); ++i) {
            rr.turn(how, step);
            rr.r.clock.advance(ReaderIdlePrecache::kQuietMs / 3);
        }
        QCOMPARE(rr.r.controller->currentPage(), reached.last());
        // Each turn warmed the page it reached, and nothing around it; it only had the leaf
        // after it compiled.
        QCOMPARE(distinct(rr.r.art.precached), reached);
        QCOMPARE(distinct(rr.r.art.compiledAhead), ahead);
        rr.r.art.precached.clear();
        rr.r.art.compiledAhead.clear();
        rr.r.clock.advance(ReaderIdlePrecache::kQuietMs - ReaderIdlePrecache::kQuietMs / 3 - 1);
        QVERIFY(rr.r.art.precached.isEmpty());
        rr.r.clock.advance(1);
        QCOMPARE(rr.r.art.precached, atRest);
        QVERIFY(rr.r.art.compiledAhead.isEmpty());
        // The same page asks nothing again while the reader stays.
        rr.r.art.precached.clear();
        rr.r.clock.advance(10 * ReaderIdlePrecache::kQuietMs);
        QVERIFY(rr.r.art.precached.isEmpty());
        QCOMPARE(rr.r.art.focus.last(), reached.last());
    }

    void whatARestAsksFor()
    {
        // Back on the page the reader rested on: its surroundings were asked for already.
        {
            RestingReader rr(10, false, true);
            rr.turn("key", 1);
            rr.turn("key", -1);
            rr.r.clock.advance(2 * ReaderIdlePrecache::kQuietMs);
            QCOMPARE(distinct(rr.r.art.precached), (QList<int>{11, 10}));
        }
        // The same page in another layout: the spread's surroundings are not the page's.
        {
            RestingReader rr(11, false, true);
            rr.r.screen->reconcileLayout(QSizeF(1600, 1000));
            rr.r.frame();
            rr.r.frame();
            rr.r.settle();
            QVERIFY(rr.r.screen->spreadMode());
            rr.r.art.precached.clear();
            // The width change puts the pager on the page again after its lock; the rest counts
            // from there.
            rr.r.clock.advance(MushafReaderScreenState::kViewportLockMs + ReaderIdlePrecache::kQuietMs);
            QCOMPARE(distinct(rr.r.art.precached), (QList<int>{11, 12, 13, 14, 9, 10}));
        }
        // The warm-up off (a cold benchmark): the turns still ask for their own pages, at the
        // turn, but the rest asks for nothing around them.
        {
            RestingReader rr(10, false, false);
            rr.turn("key", 1);
            rr.turn("swipe", 1);
            QCOMPARE(distinct(rr.r.art.precached), (QList<int>{11, 12}));
            QVERIFY(rr.r.art.compiledAhead.isEmpty());
            QCOMPARE(rr.r.art.focus.last(), 12);
            rr.r.art.precached.clear();
            rr.r.clock.advance(2 * ReaderIdlePrecache::kQuietMs);
            QVERIFY(rr.r.art.precached.isEmpty());
        }
        // A screen torn down in the quiet asks nothing afterwards.
        {
            RestingReader rr(10, false, true);
            rr.turn("key", 1);
            rr.r.art.precached.clear();
            rr.r.screen->tearDown();
            rr.r.clock.advance(2 * ReaderIdlePrecache::kQuietMs);
            QVERIFY(rr.r.art.precached.isEmpty());
        }
    }

    // With the real picture pipeline on the sample pages: a spread turned to decodes its own
    // pages and has the next spread's compiled, and those are decoded, in the decode worker,
    // only once the reader has rested.
    void aRestLeavesTheNextSpreadDecoded()
    {
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty() || !QFile::exists(dir + u'/' + mushafPageSvgAsset(45)))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", dir.toUtf8());
        LibyanMushafSvg::resetForTests();
        {
            RestingReader rr(41, true, true, &ReaderPageArt::system());
            QTRY_VERIFY_WITH_TIMEOUT(resident(43) && resident(44), 60000);
            rr.turn("key", 1);
            QCOMPARE(rr.r.controller->currentPage(), 43);
            // Before the rest: the spread after it is compiled, and nothing of it decoded.
            QTRY_VERIFY_WITH_TIMEOUT(LibyanMushafSvg::stats().compiledPaths.contains(mushafPageSvgAsset(45))
                                         && LibyanMushafSvg::stats().compiledPaths.contains(mushafPageSvgAsset(46)),
                                     60000);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const LibyanMushafSvg::Stats before = LibyanMushafSvg::stats();
            for (int page : {45, 46}) {
                QVERIFY(!resident(page));
                QVERIFY(!before.queuedPages.contains(page));
            }
            rr.r.clock.advance(ReaderIdlePrecache::kQuietMs);
            QTRY_VERIFY_WITH_TIMEOUT(resident(45) && resident(46), 60000);
            // Pages not in view decode in the decode worker, not on this thread. The rest may
            // also ask for pages around the spread (the one before it, evicted meanwhile), whose
            // decode can end before or after the two waited for: at least these two, none here.
            QVERIFY(LibyanMushafSvg::stats().workerDecodes - before.workerDecodes >= 2);
            QCOMPARE(LibyanMushafSvg::stats().interfaceDecodes, before.interfaceDecodes);
            // The spread shown keeps its pictures: what the rest adds fits what the layout holds.
            QVERIFY(resident(43) && resident(44));
            QVERIFY(LibyanMushafSvg::stats().residentKeys.size() <= LibyanMushafSvg::pictureLimit());
        }
        LibyanMushafSvg::resetForTests();
        qunsetenv("SQ_ASSET_DIR");
    }
};

QTEST_MAIN(TestReaderIdlePrecache)
#include "tst_reader_idle_precache.moc"
