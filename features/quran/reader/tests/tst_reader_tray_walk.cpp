// The tray's walk: a leaf's step inside its page, the walk off the page (across a page
// break both ways, the rest of an ayah skipped, nothing past page 602 or before page 1, the
// newest of two walks), and the recitation step with the tray following it or the reader
// turning to it.

#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/leaf_tray_walk.h"
#include "features/quran/reader/reader_tray_walk.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// page is where the ayah begins, which need not be the page whose list holds the region: the rest
// of 2:20, listed under page 11, still carries page 10. When partPages is left out, regions stays
// empty.
LibyanAyahRegion trayWalkRegion(int surah, int ayah, int page, QList<int> partPages = {})
{
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    for (int part : partPages)
        region.regions << LibyanPageRegion{part, {}};
    return region;
}

using Key = QPair<int, int>;
// Maps an empty optional to Key(0, 0), so one QCOMPARE covers both a found ayah and none. Surahs
// are numbered from 1, so the pair cannot be mistaken for a real ayah.
Key trayWalkKey(const std::optional<LibyanAyahRegion>& region)
{
    return region ? Key(region->surah, region->ayah) : Key(0, 0);
}

// Page 10 ends with 2:20, which runs on to page 11; page 11 holds its rest, then 2:21 and
// 2:22; page 12 holds only the rest of 2:22; page 13 starts with 2:23. Page 602 ends the book.
struct TrayWalkPages
{
    // A region whose page is lower than its key is the rest of an ayah begun earlier, such as 2:20
    // under 11 and 2:22 under 12. A page without an entry, such as 14, gives an empty list through
    // QHash::value.
    QHash<int, QList<LibyanAyahRegion>> pages{
        {10, {trayWalkRegion(2, 18, 10), trayWalkRegion(2, 19, 10), trayWalkRegion(2, 20, 10)}},
        {11, {trayWalkRegion(2, 22, 11), trayWalkRegion(2, 20, 10), trayWalkRegion(2, 21, 11)}},
        {12, {trayWalkRegion(2, 22, 11)}},
        {13, {trayWalkRegion(2, 23, 13), trayWalkRegion(2, 24, 13)}},
        {1, {trayWalkRegion(1, 1, 1), trayWalkRegion(1, 2, 1)}},
        {602, {trayWalkRegion(114, 5, 602), trayWalkRegion(114, 6, 602)}},
    };
    // Pages whose list answers only when released (a loading page).
    QHash<int, std::shared_ptr<QPromise<QList<LibyanAyahRegion>>>> held;
    // Looked up at the moment a page is asked for, so clearing it later leaves a list already held
    // pending while new requests answer at once.
    QSet<int> holdPages;
    QList<ReaderSelection::HandedTray> handed;
    QList<int> navigated;
    // The two counters tell the outcomes of a walk off the page apart: finding an ayah closes the
    // tray once, while having nowhere to go forgets the card and closes nothing.
    int closes = 0;
    int forgets = 0;
    // Page 13 is off screen, so handing the tray there needs a navigateToPage call; 10 and 11 need
    // none.
    QSet<int> onScreen{10, 11};

    // The lambdas capture this, so the struct must stay where it is and outlive the walk. The
    // tests declare it before the walk, which means it is destroyed after it.
    ReaderTrayWalk::Ports ports()
    {
        ReaderTrayWalk::Ports p;
        p.ayahsOnPage = [this](int page) {
            if (holdPages.contains(page)) {
                // QPromise can be moved but not copied, while QHash copies what it stores, hence
                // the shared pointer. The entry in held also keeps the promise alive: destroying
                // an unfinished promise would cancel its future.
                auto promise = std::make_shared<QPromise<QList<LibyanAyahRegion>>>();
                promise->start();
                held.insert(page, promise);
                return promise->future();
            }
            return QtFuture::makeReadyFuture(pages.value(page));
        };
        p.closeTrays = [this] { ++closes; };
        p.handTo = [this](ReaderSelection::HandedTray tray) { handed << tray; };
        p.pageOnScreen = [this](int page) { return onScreen.contains(page); };
        p.navigateToPage = [this](int page) { navigated << page; };
        p.forgetTrayCard = [this] { ++forgets; };
        return p;
    }
    // Call it once for a page that was asked for while held. take() gives a null pointer for a
    // page not in held, and the next line dereferences it.
    void release(int page)
    {
        auto promise = held.take(page);
        promise->addResult(pages.value(page));
        promise->finish();
    }
};

// Used before checking that nothing more happened, which a QTRY macro cannot wait for. Several
// rounds are run because handling one event may queue another, as a chain of continuations can.
void trayWalkSettle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The tests drive ReaderTrayWalk through ports backed by fakes and read the result from what the
// fakes recorded. A slot ending in _data fills the rows for the slot of the same name without that
// ending.
class TestReaderTrayWalk : public QObject
{
    Q_OBJECT

private slots:
    void stepsWithinThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("step");
        QTest::addColumn<Key>("want");
        QTest::newRow("next inside the page") << 10 << 18 << 1 << Key(2, 19);
        QTest::newRow("previous inside the page") << 10 << 19 << -1 << Key(2, 18);
        // Page 10 sorts to 18, 19, 20, so one step past 20 runs off the list and gives no region;
        // the caller then has to walk off the page.
        QTest::newRow("next past the last: off the page") << 10 << 20 << 1 << Key(0, 0);
        QTest::newRow("previous before the first: off the page") << 10 << 18 << -1 << Key(0, 0);
        // Page 11 lists its regions out of order: the walk sorts them by surah and ayah.
        QTest::newRow("sorted: after the continued ayah") << 11 << 20 << 1 << Key(2, 21);
        QTest::newRow("sorted: back to the continued ayah") << 11 << 21 << -1 << Key(2, 20);
        // An ayah that is not on the page gives nothing, not its nearest neighbour.
        QTest::newRow("an ayah the page lacks: off the page") << 11 << 30 << 1 << Key(0, 0);
    }
    void stepsWithinThePage()
    {
        QFETCH(int, page);
        QFETCH(int, ayah);
        QFETCH(int, step);
        QFETCH(Key, want);
        const TrayWalkPages pages;
        // The surah is fixed at 2, so the rows need to name just the ayah. The list is passed in
        // the order stored, which leaves the sorting to stepWithinPage.
        QCOMPARE(trayWalkKey(ReaderTrayWalk::stepWithinPage(pages.pages.value(page), 2, ayah, step)), want);
    }

    // wantPage 0 means that no tray is handed over, and want is then not compared. In the row
    // going back, the walk starts at the rest of 2:20 on page 11; page 10 lists 2:20 as well, but
    // that is the ayah being left, so the step lands on 2:19.
    void walksOffThePage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("wantPage");
        QTest::addColumn<Key>("want");
        QTest::addColumn<QList<int>>("navigated");
        // Forward from 2:20 (continued on page 11): its rest is skipped.
        QTest::newRow("forward across the break skips the rest") << 10 << 2 << 20 << 1 << 11 << Key(2, 21) << QList<int>{};
        // Back from 2:21 (page 11): the continued 2:20 is the previous ayah, on page 10.
        QTest::newRow("back across the break") << 11 << 2 << 20 << -1 << 10 << Key(2, 19) << QList<int>{};
        // Page 12 holds only the rest of 2:22: on to page 13, which is not on screen.
        QTest::newRow("a page of only the rest is passed") << 11 << 2 << 22 << 1 << 13 << Key(2, 23) << QList<int>{13};
        QTest::newRow("past page 602: nothing") << 602 << 114 << 6 << 1 << 0 << Key(0, 0) << QList<int>{};
        QTest::newRow("before page 1: nothing") << 1 << 1 << 1 << -1 << 0 << Key(0, 0) << QList<int>{};
    }
    void walksOffThePage()
    {
        QFETCH(int, page);
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, step);
        QFETCH(int, wantPage);
        QFETCH(Key, want);
        QFETCH(QList<int>, navigated);
        TrayWalkPages pages;
        ReaderTrayWalk walk(pages.ports());
        const QFuture<void> done = walk.walkTrayOffPage(page, step, trayWalkRegion(surah, ayah, page));
        QTRY_VERIFY(done.isFinished());
        // Checked before the early return, so the rows that find nothing also prove that the
        // reader was not turned.
        QCOMPARE(pages.navigated, navigated);
        if (!wantPage) {
            QVERIFY(pages.handed.isEmpty());
            QCOMPARE(pages.closes, 0);
            QCOMPARE(pages.forgets, 1); // the kept card is forgotten
            return;
        }
        QCOMPARE(pages.handed.size(), 1);
        QCOMPARE(pages.handed.first().page, wantPage);
        QCOMPARE(Key(pages.handed.first().surah, pages.handed.first().ayah), want);
        // The tray on the old page is closed exactly once, even when the walk passes a whole page,
        // as from 11 over 12 to 13.
        QCOMPARE(pages.closes, 1);
    }

    // Two quick walks: the older one's page answers last and hands nothing.
    void theNewestWalkWins()
    {
        TrayWalkPages pages;
        pages.holdPages = {11};
        ReaderTrayWalk walk(pages.ports());
        walk.walkTrayOffPage(10, 1, trayWalkRegion(2, 20, 10));
        // The first walk must have asked for page 11 before walkTrayOffPage returned; otherwise
        // nothing would be held and release(11) would fail.
        pages.holdPages.clear();
        walk.walkTrayOffPage(11, -1, trayWalkRegion(2, 21, 11));
        QTRY_COMPARE(pages.handed.size(), 1);
        // The older walk now gets its list, from which it could have handed 2:21 on page 11. The
        // count staying at 1 shows that it gave up.
        pages.release(11);
        trayWalkSettle();
        QCOMPARE(pages.handed.size(), 1);
        QCOMPARE(pages.handed.first().page, 10);
    }

    // A leaf acts on each new serial once, and only with its tray open.
    void aLeafFollowsNewSerialsOnly()
    {
        // A copy taken from a temporary TrayWalkPages. Both ports return a reference to it, so it
        // must outlive the selection and the leaf.
        const QList<LibyanAyahRegion> regions = TrayWalkPages().pages.value(10);
        LeafSelection::Ports sp;
        sp.regions = [&]() -> const QList<LibyanAyahRegion>& { return regions; };
        // Nothing is selected in this test, so no tray is open on the leaf.
        LeafSelection selection(sp);
        QList<int> offPage;
        LeafTrayWalk::Ports lp;
        lp.page = [] { return 10; };
        lp.regions = [&]() -> const QList<LibyanAyahRegion>& { return regions; };
        // The product keeps page and direction in one number: 10 for a walk forward off page 10,
        // -10 for one back.
        lp.walkOffPage = [&](int page, int step, const LibyanAyahRegion&) { offPage << page * step; };
        LeafTrayWalk leaf(&selection, lp);
        TrayWalk walk;
        walk.step(1); // before the leaf follows: not its step
        leaf.follow(&walk);
        // Called directly, as if the signal had arrived, while the walk still holds the serial it
        // had when the leaf began to follow. An old serial must not be replayed.
        leaf.stepped();
        QVERIFY(offPage.isEmpty());
        walk.step(1); // no tray open: nothing
        QVERIFY(offPage.isEmpty());
    }

    // (trayPage, recited ayah's page, fromTray) → what the step does.
    void recitationSteps_data()
    {
        // 0 stands for no open tray in trayPage and for no hand-over in handedPage. jumps and
        // navigated are kept apart because the reader turns through jumpToPage when it follows the
        // player, and through navigateToPage when the tray moves.
        QTest::addColumn<int>("trayPage");
        QTest::addColumn<int>("recitedPage");
        QTest::addColumn<bool>("fromTray");
        QTest::addColumn<int>("handedPage");
        QTest::addColumn<int>("closes");
        QTest::addColumn<QList<int>>("jumps");
        QTest::addColumn<QList<int>>("navigated");
        QTest::newRow("from the tray, same page: the same leaf re-selects")
            << 10 << 10 << true << 10 << 0 << QList<int>{} << QList<int>{};
        QTest::newRow("from the tray, next page: closed, turned, reopened there")
            << 10 << 13 << true << 13 << 1 << QList<int>{} << QList<int>{13};
        QTest::newRow("from the player, no tray: the reader follows")
            << 0 << 13 << false << 0 << 0 << QList<int>{13} << QList<int>{};
    }
    void recitationSteps()
    {
        QFETCH(int, trayPage);
        QFETCH(int, recitedPage);
        QFETCH(bool, fromTray);
        QFETCH(int, handedPage);
        QFETCH(int, closes);
        QFETCH(QList<int>, jumps);
        QFETCH(QList<int>, navigated);
        TrayWalkPages pages;
        QList<int> jumped;
        ReaderTrayWalk::Ports p = pages.ports();
        p.anyTrayOpen = [&] { return trayPage != 0; };
        p.trayPage = [&]() -> std::optional<int> { return trayPage ? std::optional(trayPage) : std::nullopt; };
        p.trayOpenings = [] { return 1; };
        // The step lands on 2:23 in every row; what varies is the page that ayahRegion reports for
        // it.
        p.stepAyah = [](int) { return QtFuture::makeReadyFuture(std::optional(ReaderTrayWalk::Place{2, 23})); };
        p.ayahRegion = [&](int surah, int ayah) {
            return QtFuture::makeReadyFuture(std::optional(trayWalkRegion(surah, ayah, recitedPage)));
        };
        // Stands in for the follow rule: no turn when a recited page is on screen, else turn to
        // start. With 10 and 11 on screen, a recited page 13 gives 13.
        p.followPage = [&](const QSet<int>& recited, int start, const std::optional<QSet<int>>&) -> std::optional<int> {
            return pages.onScreen.intersects(recited) ? std::nullopt : std::optional(start);
        };
        p.jumpToPage = [&](int page) { jumped << page; };
        ReaderTrayWalk walk(p);
        const QFuture<void> done = walk.stepRecitation(1, fromTray);
        // Must come before the event loop runs. The step counts as in flight right after the call,
        // although stepAyah's future is already finished.
        QCOMPARE(walk.follow().recitationSteps, 1);
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(walk.follow().recitationSteps, 0);
        QCOMPARE(walk.follow().followedAyah, std::optional(23));
        QCOMPARE(walk.follow().followedPages, std::optional(QSet<int>{recitedPage}));
        QCOMPARE(pages.handed.isEmpty() ? 0 : pages.handed.first().page, handedPage);
        QCOMPARE(pages.closes, closes);
        QCOMPARE(jumped, jumps);
        QCOMPARE(pages.navigated, navigated);
        // Set just in the row where the tray was closed to move to another page.
        QCOMPARE(walk.follow().rebaselineFollow, closes > 0);
    }

    // Two steps in flight: the older one's ayah answers last and is no longer followed.
    void overlappingStepsLeaveItToTheNewest()
    {
        TrayWalkPages pages;
        // Pre-incremented in stepAyah, so the first step gets 2:23 and the second 2:24.
        int next = 22;
        QList<std::shared_ptr<QPromise<std::optional<LibyanAyahRegion>>>> regions;
        ReaderTrayWalk::Ports p = pages.ports();
        p.anyTrayOpen = [] { return true; };
        p.trayPage = [] { return std::optional(10); };
        p.stepAyah = [&](int) { return QtFuture::makeReadyFuture(std::optional(ReaderTrayWalk::Place{2, ++next})); };
        p.ayahRegion = [&](int, int) {
            auto promise = std::make_shared<QPromise<std::optional<LibyanAyahRegion>>>();
            promise->start();
            regions << promise;
            return promise->future();
        };
        ReaderTrayWalk walk(p);
        walk.stepRecitation(1, true);
        walk.stepRecitation(1, true);
        QTRY_COMPARE(regions.size(), 2);
        // Both steps have their ayah, so the count is back to 0 while the two regions are still
        // pending: it covers finding the ayah, not loading its region.
        QCOMPARE(walk.follow().recitationSteps, 0);
        // The newer step answers first and hands 2:24; the older answer for 2:23 that follows must
        // not replace it.
        regions.at(1)->addResult(std::optional(trayWalkRegion(2, 24, 10)));
        regions.at(1)->finish();
        QTRY_COMPARE(pages.handed.size(), 1);
        regions.at(0)->addResult(std::optional(trayWalkRegion(2, 23, 10)));
        regions.at(0)->finish();
        trayWalkSettle();
        QCOMPARE(pages.handed.size(), 1);
        QCOMPARE(pages.handed.first().ayah, 24);
    }

    // A failing step: the steps in flight come back to 0, the failure is shown (the
    // recitation's own message, else the connection line) and passes on in the future.
    void aFailingStepIsShownAndPassedOn_data()
    {
        QTest::addColumn<bool>("audioError");
        QTest::addColumn<QString>("message");
        // The same text is given to the exception in the test body, so change both together.
        QTest::newRow("the recitation's own") << true << u"لا توجد توقيتات لهذه التلاوة"_s;
        QTest::newRow("any other") << false << LeafAyahActions::connectionToast();
    }
    void aFailingStepIsShownAndPassedOn()
    {
        QFETCH(bool, audioError);
        QFETCH(QString, message);
        QList<ToastRequest> toasts;
        ReaderTrayWalk::Ports p;
        p.toast = [&](const ToastRequest& request) { toasts << request; };
        p.ayahRegion = [](int, int) { return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>()); };
        p.stepAyah = [audioError](int) {
            // The exception must be set before finish(), which closes the promise to further
            // results. The future shares the state, so it outlives this local promise.
            QPromise<std::optional<ReaderTrayWalk::Place>> failing;
            failing.start();
            if (audioError)
                failing.setException(QuranAudioException(u"لا توجد توقيتات لهذه التلاوة"_s));
            else
                failing.setException(std::make_exception_ptr(std::runtime_error("socket closed")));
            failing.finish();
            return failing.future();
        };
        ReaderTrayWalk walk(p);
        QFuture<void> done = walk.stepRecitation(1, true);
        // isFinished() is true for a failed future too and does not throw; the exception comes out
        // at waitForFinished() below.
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(walk.follow().recitationSteps, 0);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().message, message);
        QCOMPARE(toasts.first().icon, audioError ? 0xF05A : 0xF1EB);
        bool passedOn = false;
        try {
            done.waitForFinished();
        } catch (...) {
            passedOn = true;
        }
        QVERIFY(passedOn);
        // A failed step leaves no ayah to follow.
        QVERIFY(!walk.follow().followedSurah);
    }

    // A step from the tray goes to the recitation when recitationCanStep agrees for that surah,
    // and to the walk otherwise. The spy counts the walk's steps and steps counts the
    // recitation's, so each call must raise exactly one of them.
    void stepFromTrayRoutes()
    {
        bool reciting = false;
        int steps = 0;
        ReaderTrayWalk::Ports p;
        p.recitationCanStep = [&](int surah, int) { return reciting && surah == 2; };
        p.stepAyah = [&](int) {
            ++steps;
            return QtFuture::makeReadyFuture(std::optional<ReaderTrayWalk::Place>());
        };
        ReaderTrayWalk walk(p);
        QSignalSpy walked(walk.walk(), &TrayWalk::stepped);
        walk.stepFromTray(2, 1);
        QCOMPARE(walked.count(), 1);
        QCOMPARE(walk.walk()->lastStep(), 1);
        reciting = true;
        walk.stepFromTray(3, -1); // another surah recited: the walk
        QCOMPARE(walked.count(), 2);
        // Surah 2 is being recited, so the walk's count stays at 2 and stepAyah runs for the first
        // time.
        walk.stepFromTray(2, -1);
        QCOMPARE(walked.count(), 2);
        QCOMPARE(steps, 1);
    }
};

// The class with Q_OBJECT lives in a .cpp, so its moc output has to be included after it for the
// test to link.
QTEST_MAIN(TestReaderTrayWalk)
#include "tst_reader_tray_walk.moc"
