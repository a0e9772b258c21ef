// The screen's tray bookkeeping: openings, the tray's page across the two pages of a spread,
// the trays-closed counter, the marks' newest load, and the hand-over to a page.

#include "features/quran/reader/reader_selection.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;

using Reports = QList<QPair<int, bool>>; // (page, active)

class TestReaderSelection : public QObject
{
    Q_OBJECT

private slots:
    void traysOpenAndCloseAcrossLeaves_data()
    {
        QTest::addColumn<Reports>("reports");
        QTest::addColumn<int>("openings");
        QTest::addColumn<int>("trayPage");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("pauses");
        using R = Reports;
        QTest::newRow("one tray") << R{{3, true}} << 1 << 3 << true << 1;
        QTest::newRow("right then left page") << R{{3, true}, {2, true}} << 1 << 2 << true << 1;
        // The closing report from page 3 clears the open flag although page 2 reported last, while
        // the tray's page stays 2.
        QTest::newRow("the other page's closing keeps the page")
            << R{{3, true}, {2, true}, {3, false}} << 1 << 2 << false << 1;
        QTest::newRow("closed and opened again") << R{{3, true}, {3, false}, {4, true}} << 2 << 4 << true << 2;
        // Repeated active reports from one page count as a single opening, so auto-scroll is
        // paused once and not three times.
        QTest::newRow("a word change republishes") << R{{3, true}, {3, true}, {3, true}} << 1 << 3 << true << 1;
    }
    void traysOpenAndCloseAcrossLeaves()
    {
        QFETCH(Reports, reports);
        QFETCH(int, openings);
        QFETCH(int, trayPage);
        QFETCH(bool, open);
        QFETCH(int, pauses);
        int paused = 0;
        ReaderSelection::Ports ports;
        ports.pauseAutoScroll = [&] { ++paused; };
        ReaderSelection selection(ports);
        for (const auto& [page, active] : reports)
            selection.selectionChanged(page, active);
        QCOMPARE(selection.trayOpenings(), openings);
        QCOMPARE(selection.trayPage(), trayPage);
        QCOMPARE(selection.pageTrayOpen(), open);
        QCOMPARE(paused, pauses);
    }

    void closeTraysMovesTheCounter()
    {
        ReaderSelection selection({});
        selection.selectionChanged(5, true);
        selection.closeTrays();
        // No page reported a change between the two calls, yet both count: the counter goes from 0
        // to 2.
        selection.closeTrays();
        QCOMPARE(selection.trayCloseRequests(), 2);
        selection.clearForPageTurn();
        QVERIFY(!selection.pageTrayOpen());
    }

    void newestMarksLoadWins()
    {
        // The promises are kept in call order, so the test can finish them in any order it likes.
        // Indexing them right after loadAyahMarks() relies on that method asking the port before
        // it returns.
        QList<std::shared_ptr<QPromise<QHash<QString, AyahMark>>>> loads;
        ReaderSelection::Ports ports;
        ports.loadMarks = [&] {
            auto p = std::make_shared<QPromise<QHash<QString, AyahMark>>>();
            p->start();
            loads << p;
            return p->future();
        };
        ReaderSelection selection(ports);
        QFuture<void> older = selection.loadAyahMarks();
        QFuture<void> newer = selection.loadAyahMarks();
        AyahMark mark;
        mark.surah = 2;
        mark.ayah = 255;
        // The newer load answers first with one mark, then the older one with an empty hash. If
        // the late answer were applied, the size below would be 0 and not 1.
        loads[1]->addResult(QHash<QString, AyahMark>{{mark.id(), mark}});
        loads[1]->finish();
        loads[0]->addResult(QHash<QString, AyahMark>());
        loads[0]->finish();
        // Both futures have to finish, the overtaken one too, or a caller waiting on the older
        // load would hang.
        QVERIFY(QTest::qWaitFor([&] { return older.isFinished() && newer.isFinished(); }));
        QCOMPARE(selection.ayahMarks().size(), 1);
        // A failed read leaves no marks.
        QFuture<void> failed = selection.loadAyahMarks();
        // The mark for 2:255 is still held from the load before, so the empty hash below shows
        // that a failure clears the old marks. The returned future still finishes.
        loads[2]->setException(std::make_exception_ptr(std::runtime_error("notes unreadable")));
        loads[2]->finish();
        QVERIFY(QTest::qWaitFor([&] { return failed.isFinished(); }));
        QVERIFY(selection.ayahMarks().isEmpty());
    }

    void handedTrayGoesToItsPageOnly()
    {
        ReaderSelection selection({});
        // The first value is the page. Asking for page 6 must leave the hand-over in place, page 7
        // then takes it, and a second ask for 7 finds nothing because taking it removes it.
        selection.handTo({7, 2, 40, {3, 4}});
        QVERIFY(!selection.takeHanded(6));
        const auto taken = selection.takeHanded(7);
        QVERIFY(taken);
        QCOMPARE(taken->wordPositions, (QList<int>{3, 4}));
        QVERIFY(!selection.takeHanded(7));
    }
};

QTEST_MAIN(TestReaderSelection)
#include "tst_reader_selection.moc"
