/*
 * Runs the reader controller against the small mushaf and checks what it shows, stores and
 * signals. Most tests start a controller, wait for its start-up to finish, set off a navigation or
 * lookup, run the event loop until the future is done, and then compare properties, signal counts
 * and the calls the sources counted. Tests about timing pass a ManualClock, so time passes only
 * when they advance it. Hold and failure switches are usually set after the start, so that they
 * affect just the step under test.
 */
#include "features/quran/controller/quran_controller.h"

#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"

#include "core/async/clock.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::FakeReaderSources;
using namespace sq::testing;

namespace {

// Keeps the sources beside the controller, so a test can change the data or read the counters
// while the controller runs.
struct Started
{
    std::unique_ptr<QuranController> controller;
    std::shared_ptr<FakeReaderSources> sources;
};

// Returns after the start-up future has finished, so the page and its header have settled. The
// clock is taken by reference and has to outlive the controller; the tests declare it first for
// that reason.
Started start(std::shared_ptr<FakeReaderSources> sources, Clock& clock = Clock::system())
{
    auto controller = std::make_unique<QuranController>(sources, clock);
    controller->onInit();
    finish(controller->bootstrapped());
    return Started{std::move(controller), std::move(sources)};
}

// Gives a key such as 2:12, or an empty string for no region, so a table row can expect no
// highlight with an empty string.
QString keyOf(const std::optional<LibyanAyahRegion>& region)
{
    return region ? region->key() : QString();
}

} // namespace

class TestQuranController : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void staleHeaderAnswersAreDropped_data();
    void staleHeaderAnswersAreDropped();
    void equalValuesNotifyNobody();

    void lastPageSurvivesARestart();
    void restoresLastPageWhenThumunLoadFails();
    void startWithAThumunLoadThatAnswersLate_data();
    void startWithAThumunLoadThatAnswersLate();
    void startsOnPageOneWithoutAStoredPage();
    void lastReadWidgetWaitsForAPause();

    void ayahHighlightClearsAfterEightSeconds();
    void secondJumpRestartsTheHighlightTimer();
    void returnPageFollowsTheAnchor();

    void searchResultWithoutRegionKeepsTheCursor();
    void steppingTheSearchCursor();
    void dismissingTheSearchCursor();

    void chromeIsResolvedOnceAndPeeked();
    void chromeWithoutNameIsResolvedAgain();
    void chromeFailures();
    void chromeWaitsForTheSurahs();
    void describePage_data();
    void describePage();

    void thumunOpeningsAreSharedAndPeeked();
    void thumunTitlesAreVocalisedAndKept();
    void surahStartJuzMapIsKept();
    void fahrasTabLabelsAreWorkedOutOnce();
    void fahrasTabLabelsAfterAFailure();
    void vocalizedSurahName();
    void qmlFaces();
};

// Each row is a target and the whole state expected after it. Where the target is not found, the
// expected state is that of page 1, where the controller started.
void TestQuranController::navigation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("surahName");
    QTest::addColumn<int>("displaySurah");
    QTest::addColumn<QList<int>>("place"); // juz, hizb, quarter, thumun
    QTest::addColumn<QString>("highlight");

    // The place under thumun 1, which opens at 1:1; it also covers page 2, whose first ayah 2:1
    // lies before the next opening.
    const QList<int> first{1, 1, 1, 1};
    // The place under thumun 2, which opens at 2:6, the first ayah of page 3.
    const QList<int> second{1, 1, 1, 2};
    QTest::newRow("page 3") << "page" << 3 << 0 << true << 3 << kBaqara << 2 << second << "";
    // The first ayah listed on page 4 is 2:12, before thumun 3 opens at 2:13, so the page still
    // counts as thumun 2.
    QTest::newRow("page 4: its first ayah began on page 3") << "page" << 4 << 0 << true << 4 << kBaqara << 2 << second << "";
    QTest::newRow("page 5") << "page" << 5 << 0 << true << 5 << kImran << 3 << QList<int>{2, 2, 5, 9} << "";
    QTest::newRow("page 0 is page 1") << "page" << 0 << 0 << true << 1 << kFatiha << 1 << first << "";
    // Without a display surah the header keeps the name it had, while the thumun values drop to 0.
    QTest::newRow("page 700 is page 602, which has no geometry")
        << "page" << 700 << 0 << true << 602 << kFatiha << 1 << QList<int>{0, 0, 0, 0} << "";
    // The region of 2:12 names page 4, but the reader goes to page 3, where the ayah begins.
    QTest::newRow("ayah over two pages: its start page") << "ayah" << 2 << 12 << true << 3 << kBaqara << 2 << second << "2:12";
    QTest::newRow("ayah 3:7") << "ayah" << 3 << 7 << true << 6 << kImran << 3 << QList<int>{3, 3, 9, 17} << "3:7";
    QTest::newRow("unknown ayah") << "ayah" << 2 << 99 << false << 1 << kFatiha << 1 << first << "";
    QTest::newRow("surah 2") << "surah" << 2 << 0 << true << 2 << kBaqara << 2 << first << "";
    QTest::newRow("surah 3") << "surah" << 3 << 0 << true << 5 << kImran << 3 << QList<int>{2, 2, 5, 9} << "";
    QTest::newRow("unknown surah") << "surah" << 4 << 0 << false << 1 << kFatiha << 1 << first << "";
    // The header describes the first ayah of the page, so going to thumun 3 still shows thumun 2.
    QTest::newRow("thumun 3 opens on page 4 below an earlier thumun")
        << "thumun" << 3 << 0 << true << 4 << kBaqara << 2 << second << "";
    QTest::newRow("thumun without opening reference") << "thumun" << 10 << 0 << false << 1 << kFatiha << 1 << first << "";
    // Thumun 18 has an opening verse, 3:99, but no region to give a page.
    QTest::newRow("thumun whose verse has no geometry") << "thumun" << 18 << 0 << false << 1 << kFatiha << 1 << first << "";
    // Thumun 9 is the first in juz 2 and opens at 3:1, on page 5.
    QTest::newRow("juz 2") << "juz" << 2 << 0 << true << 5 << kImran << 3 << QList<int>{2, 2, 5, 9} << "";
    QTest::newRow("juz 3") << "juz" << 3 << 0 << true << 6 << kImran << 3 << QList<int>{3, 3, 9, 17} << "";
    QTest::newRow("unknown juz") << "juz" << 30 << 0 << false << 1 << kFatiha << 1 << first << "";
    QTest::newRow("naqza 1") << "naqza" << 1 << 0 << true << 1 << kFatiha << 1 << first << "";
    // Thumun 17 is the first in naqza 2 and opens at 3:6, the first ayah of page 6.
    QTest::newRow("naqza 2") << "naqza" << 2 << 0 << true << 6 << kImran << 3 << QList<int>{3, 3, 9, 17} << "";
    QTest::newRow("unknown naqza") << "naqza" << 9 << 0 << false << 1 << kFatiha << 1 << first << "";
}

// Runs one row: start on page 1, go to the target by the method its kind names, and compare the
// answer, the page, the header values, the highlight and the stored pages.
void TestQuranController::navigation()
{
    QFETCH(QString, kind);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, found);
    QFETCH(int, page);
    QFETCH(QString, surahName);
    QFETCH(int, displaySurah);
    QFETCH(QList<int>, place);
    QFETCH(QString, highlight);

    auto [controller, sources] = start(smallMushaf());
    QCOMPARE(controller->currentPage(), 1);
    // Later checks look only at saves made after this point, so whatever the start stored does not
    // matter.
    const int savesBefore = int(sources->store->saves.size());

    // Going to a page reports no success or failure, so the page rows leave this true and expect
    // found.
    bool answer = true;
    if (kind == "page") {
        QVERIFY(finish(controller->navigateToPage(a)));
    } else {
        QFuture<bool> result;
        if (kind == "ayah")
            result = controller->navigateToAyah(a, b);
        else if (kind == "surah")
            result = controller->navigateToSurah(a);
        else if (kind == "thumun") {
            const auto all = sources->thumuns;
            // The id must be one the small mushaf holds, since the search result is dereferenced
            // directly.
            result = controller->navigateToThumnEntry(*std::find_if(all.cbegin(), all.cend(), [&](auto& t) { return t.id == a; }));
        } else if (kind == "juz")
            result = controller->navigateToJuz(a);
        else
            result = controller->navigateToNaqza(a);
        QVERIFY(finish(result));
        answer = result.result();
    }
    QCOMPARE(answer, found);
    QCOMPARE(controller->currentPage(), page);
    QCOMPARE(controller->surahName(), surahName);
    QCOMPARE(controller->displaySurah(), displaySurah);
    QCOMPARE((QList<int>{controller->currentJuz(), controller->currentHizb(), controller->currentQuarter(),
                         controller->currentThumnId()}),
             place);
    // Only a jump to an ayah leaves a highlight; the other kinds of navigation expect none.
    QCOMPARE(keyOf(controller->highlightedAyah()), highlight);
    // A navigation stores its (clamped) page; a target not found stores nothing.
    if (found)
        QCOMPARE(sources->store->saves.mid(savesBefore), QList<int>{page});
    else
        QCOMPARE(sources->store->saves.size(), savesBefore);
}

// Both orders are tried, because a guard that merely lets the last answer win would pass when page
// 3 answers last and fail when page 5 does.
void TestQuranController::staleHeaderAnswersAreDropped_data()
{
    QTest::addColumn<bool>("laterPageFirst");
    QTest::newRow("the later page answers first") << true;
    QTest::newRow("the earlier page answers first") << false;
}

// Two navigations are made before any page answer arrives. The header must end up showing page 3
// and must never show page 5, in whichever order the answers come.
void TestQuranController::staleHeaderAnswersAreDropped()
{
    QFETCH(bool, laterPageFirst);
    auto [controller, sources] = start(smallMushaf());
    // Turned on after the start, so that page 1 has its header and serves as the visible state
    // before the releases.
    sources->holdPageAnswers = true;

    controller->navigateToPage(5);
    controller->navigateToPage(3);
    drain();
    // The page number changes without waiting for the sources; only the header depends on their
    // answers.
    QCOMPARE(controller->currentPage(), 3);
    // Nothing has answered yet: the header still shows page 1.
    QCOMPARE(controller->surahName(), kFatiha);

    QSignalSpy surahSpy(controller.get(), &QuranController::surahNameChanged);
    // Listens to the thumun id. Pages 1 and 3 are both in juz 1, so the juz signal could not show
    // that the header was updated.
    QSignalSpy juzSpy(controller.get(), &QuranController::currentThumnIdChanged);
    if (laterPageFirst) {
        sources->releasePage(3);
        drain();
        sources->releasePage(5);
    } else {
        sources->releasePage(5);
        drain();
        // Page 5 has answered, but the reader has moved on, so its surah and thumun are dropped.
        QCOMPARE(controller->surahName(), kFatiha);
        QCOMPARE(controller->currentThumnId(), 1);
        sources->releasePage(3);
    }
    drain();
    QCOMPARE(controller->surahName(), kBaqara);
    QCOMPARE(controller->displaySurah(), 2);
    QCOMPARE(controller->currentThumnId(), 2);
    QCOMPARE(controller->currentJuz(), 1);
    // Page 5's surah and thumun never showed.
    QCOMPARE(surahSpy.count(), 1);
    // One change, from thumun 1 to 2. A passing visit to page 5 would have added a change to
    // thumun 9.
    QCOMPARE(juzSpy.count(), 1);
}

// Signals are sent for changed values, not for each navigation, so bindings are not run again for
// nothing.
void TestQuranController::equalValuesNotifyNobody()
{
    auto [controller, sources] = start(smallMushaf());
    // Done before the spies are attached, so that its own changes are not counted.
    finish(controller->navigateToPage(2));
    QSignalSpy page(controller.get(), &QuranController::currentPageChanged);
    QSignalSpy surah(controller.get(), &QuranController::surahNameChanged);
    QSignalSpy juz(controller.get(), &QuranController::currentJuzChanged);
    QSignalSpy thumn(controller.get(), &QuranController::currentThumnIdChanged);
    QSignalSpy display(controller.get(), &QuranController::displaySurahChanged);
    finish(controller->navigateToPage(2));
    // Page 3 shows the same surah and juz, but another thumun.
    finish(controller->navigateToPage(3));
    // Two navigations, one signal: the first went to the page already shown.
    QCOMPARE(page.count(), 1);
    QCOMPARE(surah.count(), 0);
    QCOMPARE(display.count(), 0);
    QCOMPARE(juz.count(), 0);
    // Page 2 is under thumun 1 and page 3 under thumun 2, so this value does change.
    QCOMPARE(thumn.count(), 1);
}

void TestQuranController::lastPageSurvivesARestart()
{
    auto sources = smallMushaf();
    {
        // The first controller is closed and destroyed at the end of this block. What the second
        // one restores can therefore come only from the store inside the shared sources.
        auto [controller, _] = start(sources);
        finish(controller->navigateToPage(77));
        controller->onClose();
    }
    QCOMPARE(sources->store->savedPage, std::optional<int>(77));

    auto [controller, _] = start(sources);
    QCOMPARE(controller->currentPage(), 77);
    // A restored page counts as the user's own reading position, and returning to it is not a
    // jump, so no return page is offered.
    QVERIFY(controller->userNavigated());
    QVERIFY(!controller->returnPage());
}

// The thumun table and the stored page are independent: losing the first costs the juz and thumun
// display, not the reading position or the surah name.
void TestQuranController::restoresLastPageWhenThumunLoadFails()
{
    auto sources = smallMushaf();
    sources->store->savedPage = 5;
    sources->failThumunInit = true;
    auto [controller, _] = start(sources);
    QCOMPARE(controller->currentPage(), 5);
    QCOMPARE(controller->surahName(), kImran);
    // Without the table the page has no thumun.
    QCOMPARE(controller->currentJuz(), 0);
    QCOMPARE(controller->currentThumnId(), 0);
    QVERIFY(controller->allThumuns().isEmpty());
    // The stored page was not overwritten.
    QVERIFY(sources->store->saves.isEmpty());
    finish(controller->navigateToPage(6));
    QCOMPARE(sources->store->saves, QList<int>{6});
    // A quick step away from the restored page offers it.
    QCOMPARE(controller->returnPage(), std::optional<int>(5));
}

// Combines both outcomes of the late load with and without a navigation in the meantime. The page
// should depend on the navigation alone.
void TestQuranController::startWithAThumunLoadThatAnswersLate_data()
{
    QTest::addColumn<bool>("thumunsLoad");
    QTest::addColumn<int>("navigateTo"); // during the start; 0 for none
    QTest::addColumn<int>("page");
    QTest::newRow("the load fails: the stored page all the same") << false << 0 << 300;
    QTest::newRow("the load succeeds: the stored page") << true << 0 << 300;
    QTest::newRow("a navigation during the start keeps its page") << true << 4 << 4;
    QTest::newRow("a navigation during a start that fails keeps its page") << false << 4 << 4;
}

// Checks that a start-up finishing late does not take the reader away from a page the user has
// already chosen.
void TestQuranController::startWithAThumunLoadThatAnswersLate()
{
    QFETCH(bool, thumunsLoad);
    QFETCH(int, navigateTo);
    QFETCH(int, page);
    auto sources = smallMushaf();
    sources->store->savedPage = 300;
    sources->holdThumunInit = true;
    // Set up by hand, because start() waits for the start-up to finish, and that cannot happen
    // while the thumun load is held.
    auto controller = std::make_unique<QuranController>(sources);
    controller->onInit();
    drain();
    QCOMPARE(controller->currentPage(), 1);
    // The stored page 300 is not shown yet: the restore comes after the thumun load has answered,
    // either way.
    QVERIFY(!controller->bootstrapped().isFinished());
    if (navigateTo) {
        finish(controller->navigateToPage(navigateTo));
        // However the store answers, the restore does not take the reader back.
        sources->store->savedPage = 300;
    }
    sources->releaseThumunInit(thumunsLoad);
    QVERIFY(finish(controller->bootstrapped()));
    QCOMPARE(controller->currentPage(), page);
    // The restore adds no save of its own; only the navigation, if there was one, is in the list.
    QCOMPARE(sources->store->saves, navigateTo ? QList<int>{navigateTo} : QList<int>{});
}

void TestQuranController::startsOnPageOneWithoutAStoredPage()
{
    // Declared before the controller, which uses it by reference. Time stands still until the test
    // advances it.
    ManualClock clock;
    auto sources = smallMushaf();
    // The callback below captures this list by reference, so it too is declared before the
    // controller.
    QList<std::pair<int, QString>> widget;
    auto controller = std::make_unique<QuranController>(sources, clock);
    // Set before onInit(), so that an update sent during the start would be seen.
    controller->setLastReadWidgetUpdate([&](int page, const QString& name) { widget.append({page, name}); });
    QVERIFY(controller->isLoading());
    controller->onInit();
    finish(controller->bootstrapped());
    QVERIFY(!controller->isLoading());
    QCOMPARE(controller->surahs().size(), 3);
    QCOMPARE(controller->currentPage(), 1);
    QCOMPARE(controller->surahName(), kFatiha);
    QVERIFY(!controller->userNavigated());
    QVERIFY(!controller->pendingLastRead());
    // Opening on page 1 by default is not reading, so nothing is sent however long the reader
    // waits.
    clock.advance(1000);
    QVERIFY(widget.isEmpty());

    finish(controller->navigateToPage(2));
    // The widget hears of the page only after the reader has stayed on it, together with the surah
    // name shown there.
    clock.advance(600);
    QCOMPARE(widget, (QList<std::pair<int, QString>>{{2, kBaqara}}));
}

// Quick page turns are gathered into one widget update for the page where the reader stops, and
// closing sends a waiting update without delay.
void TestQuranController::lastReadWidgetWaitsForAPause()
{
    ManualClock clock;
    auto sources = smallMushaf();
    sources->store->savedPage = 2;
    QList<std::pair<int, QString>> widget;
    auto controller = std::make_unique<QuranController>(sources, clock);
    controller->setLastReadWidgetUpdate([&](int page, const QString& name) { widget.append({page, name}); });
    controller->onInit();
    finish(controller->bootstrapped());
    // A stored page counts as the user's own.
    QVERIFY(controller->pendingLastRead());

    // Each turn comes 400 ms after the one before, within the wait, so it replaces the pending
    // update instead of adding another.
    for (int page : {3, 4, 5}) {
        finish(controller->navigateToPage(page));
        clock.advance(400);
    }
    QVERIFY(widget.isEmpty());
    // This makes 600 ms since page 5 was reached, enough for one update. Pages 3 and 4 are never
    // sent.
    clock.advance(200);
    QCOMPARE(widget, (QList<std::pair<int, QString>>{{5, kImran}}));

    // Closing flushes what is pending at once.
    finish(controller->navigateToPage(2));
    controller->onClose();
    QCOMPARE(widget.size(), 2);
    QCOMPARE(widget.last(), (std::pair(2, kBaqara)));
    // The update was sent on closing, so the wait that was running must not send it a second time.
    clock.advance(1000);
    QCOMPARE(widget.size(), 2);
}

// Checks the limit to the millisecond: the highlight is there after 7999 ms and gone after 8000.
void TestQuranController::ayahHighlightClearsAfterEightSeconds()
{
    ManualClock clock;
    auto [controller, sources] = start(smallMushaf(), clock);
    QSignalSpy serial(controller.get(), &QuranController::highlightSerialChanged);
    QVERIFY(finish(controller->navigateToAyah(2, 3)));
    QCOMPARE(keyOf(controller->highlightedAyah()), QStringLiteral("2:3"));
    // The serial goes up with each new highlight; it is 1 after the first jump of this controller.
    QCOMPARE(controller->highlightSerial(), 1);
    QCOMPARE(serial.count(), 1);
    clock.advance(7999);
    QCOMPARE(keyOf(controller->highlightedAyah()), QStringLiteral("2:3"));
    clock.advance(1);
    QVERIFY(!controller->highlightedAyah());

    // A clear that comes first wins; the timer then changes nothing.
    QVERIFY(finish(controller->navigateToAyah(2, 4)));
    // After a clear by hand the timer has nothing left to do: no further signal is sent, and no
    // timer is left waiting on the clock.
    controller->clearHighlight();
    QSignalSpy changes(controller.get(), &QuranController::highlightedAyahChanged);
    clock.advance(10000);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(clock.pendingTimers(), 0);
}

// The eight seconds count from the latest jump. The first highlight would have ended at 8000 ms;
// the jump at 5000 ms moves the end to 13000, so 3:2 is still lit at 10000.
void TestQuranController::secondJumpRestartsTheHighlightTimer()
{
    ManualClock clock;
    auto [controller, sources] = start(smallMushaf(), clock);
    QVERIFY(finish(controller->navigateToAyah(2, 3)));
    clock.advance(5000);
    QVERIFY(finish(controller->navigateToAyah(3, 2)));
    QCOMPARE(controller->highlightSerial(), 2);
    clock.advance(5000);
    QCOMPARE(keyOf(controller->highlightedAyah()), QStringLiteral("3:2"));
    clock.advance(3000);
    QVERIFY(!controller->highlightedAyah());
}

// Follows the return offer through the controller; the rules for it are kept by ReturnAnchor.
void TestQuranController::returnPageFollowsTheAnchor()
{
    ManualClock clock;
    auto [controller, sources] = start(smallMushaf(), clock);
    QSignalSpy spy(controller.get(), &QuranController::returnPageChanged);
    // Longer than the default dwell of 3000 ms, so page 1 counts as read and the next page forward
    // moves the anchor along.
    clock.advance(5000);
    finish(controller->navigateToPage(2)); // read on after a dwell: no offer
    QVERIFY(!controller->returnPage());
    finish(controller->navigateToPage(300)); // a jump
    // The jump came straight after page 2, which is where the reader would want to go back to.
    QCOMPARE(controller->returnPage(), std::optional<int>(2));
    QCOMPARE(spy.count(), 1);
    // Accepts page 300 as the new reading place, which is why the next jump offers 300 and not 2.
    controller->settleReading();
    QVERIFY(!controller->returnPage());
    QCOMPARE(spy.count(), 2);
    finish(controller->navigateToPage(10));
    QCOMPARE(controller->returnPage(), std::optional<int>(300));
    controller->setReaderLeafSpan(2);
    // Anchors at the page now shown, 10, and drops the offer; the leaf span set just before is
    // kept.
    controller->resetReading();
    QVERIFY(!controller->returnPage());
    QCOMPARE(controller->returnAnchor().anchorPage(), std::optional<int>(10));
    QCOMPARE(controller->returnAnchor().leafSpan(), 2);
}

// Opening a hit changes the cursor only when the ayah has a region to show. A failed attempt
// leaves whatever cursor there was, or none.
void TestQuranController::searchResultWithoutRegionKeepsTheCursor()
{
    auto [controller, sources] = start(smallMushaf());
    const QList<SearchCursorHit> hits{{2, 1}, {2, 99}, {3, 2}};
    // Hit 1 is 2:99, which has no region in the small mushaf.
    auto missing = controller->openSearchResult(hits, 1, QStringLiteral("q"));
    QVERIFY(finish(missing));
    QVERIFY(!missing.result());
    QVERIFY(!controller->searchCursor());

    auto shown = controller->openSearchResult(hits, 2, QStringLiteral("q"));
    QVERIFY(finish(shown));
    QVERIFY(shown.result());
    QCOMPARE(controller->currentPage(), 5);
    QCOMPARE(controller->searchCursor()->index, 2);

    // A new search whose hit cannot be shown must not replace the cursor of the search before it.
    auto again = controller->openSearchResult({{9, 9}}, 0, QStringLiteral("other"));
    QVERIFY(finish(again));
    QVERIFY(!again.result());
    QCOMPARE(controller->searchCursor()->query, QStringLiteral("q"));
    QCOMPARE(controller->searchCursor()->index, 2);

    // The list has three hits, so index 3 is one past the end and is answered with false.
    auto outside = controller->openSearchResult(hits, 3, QStringLiteral("q"));
    QVERIFY(finish(outside));
    QVERIFY(!outside.result());
}

// Steps through the hits in both directions. Only the sign of the step counts, hits without
// geometry are skipped, and at either end the cursor stays where it is.
void TestQuranController::steppingTheSearchCursor()
{
    ManualClock clock;
    auto [controller, sources] = start(smallMushaf(), clock);
    // Index 2, ayah 2:99, is the one hit here without a region.
    const QList<SearchCursorHit> hits{{2, 1}, {2, 2}, {2, 99}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
    QVERIFY(finish(controller->openSearchResult(hits, 0, QStringLiteral("q"))));

    // The highlight of a hit has no timer.
    clock.advance(60000);
    QCOMPARE(keyOf(controller->highlightedAyah()), QStringLiteral("2:1"));

    // A step of 5 moves to the next hit, from index 0 to 1.
    QVERIFY(finish(controller->stepSearchCursor(5)));
    QCOMPARE(controller->searchCursor()->index, 1);
    // The hit without geometry is skipped.
    QVERIFY(finish(controller->stepSearchCursor(1)));
    QCOMPARE(controller->searchCursor()->index, 3);
    QCOMPARE(controller->currentPage(), 5);
    // Moves one hit back from index 3, passes over index 2 and stops at 1.
    QVERIFY(finish(controller->stepSearchCursor(-3)));
    QCOMPARE(controller->searchCursor()->index, 1);
    QCOMPARE(keyOf(controller->highlightedAyah()), QStringLiteral("2:2"));

    // Starts on the last hit, where there is nothing to step forward to, and a step of 0 has no
    // direction.
    QVERIFY(finish(controller->openSearchResult(hits, 6, QStringLiteral("q"))));
    QVERIFY(finish(controller->stepSearchCursor(1)));
    QCOMPARE(controller->searchCursor()->index, 6);
    QVERIFY(finish(controller->stepSearchCursor(0)));
    QCOMPARE(controller->searchCursor()->index, 6);

    // Backwards from a hit whose predecessors all lack geometry: it stays.
    QVERIFY(finish(controller->openSearchResult({{2, 97}, {2, 98}, {2, 1}}, 2, QStringLiteral("q"))));
    QVERIFY(finish(controller->stepSearchCursor(-1)));
    QCOMPARE(controller->searchCursor()->index, 2);
}

// Dismissing takes away both the cursor and its highlight. With no cursor open it changes nothing
// and sends no highlight signal.
void TestQuranController::dismissingTheSearchCursor()
{
    auto [controller, sources] = start(smallMushaf());
    QSignalSpy highlight(controller.get(), &QuranController::highlightedAyahChanged);
    controller->dismissSearchCursor();
    QCOMPARE(highlight.count(), 0);
    QVERIFY(finish(controller->openSearchResult({{2, 3}}, 0, QStringLiteral("q"))));
    controller->dismissSearchCursor();
    QVERIFY(!controller->searchCursor());
    QVERIFY(!controller->highlightedAyah());
}

// The chrome of a page is worked out on the first request and then kept: a peek before that finds
// nothing, a peek afterwards answers without a future.
void TestQuranController::chromeIsResolvedOnceAndPeeked()
{
    auto [controller, sources] = start(smallMushaf());
    QVERIFY(!controller->peekChromeForLibyanPage(4));
    QSignalSpy resolved(controller.get(), &QuranController::chromeResolved);
    auto chrome = controller->resolveChromeForLibyanPage(4);
    QVERIFY(finish(chrome));
    // The juz comes from the first ayah on page 4, 2:12, which is under thumun 2 in juz 1.
    QCOMPARE(chrome.result(), (MushafPageChrome{4, kBaqara, 1}));
    QCOMPARE(controller->peekChromeForLibyanPage(4), std::optional(MushafPageChrome{4, kBaqara, 1}));
    QCOMPARE(resolved.count(), 1);

    const int calls = sources->displaySurahCalls;
    auto again = controller->resolveChromeForLibyanPage(4);
    QVERIFY(finish(again));
    QCOMPARE(again.result().juz, 1);
    // The sources were not asked again, so the second answer came from what was kept.
    QCOMPARE(sources->displaySurahCalls, calls);

    // Pages below 1 are treated as page 1. The peek at page 0 below finds that same entry.
    auto clamped = controller->resolveChromeForLibyanPage(-4);
    QVERIFY(finish(clamped));
    QCOMPARE(clamped.result(), (MushafPageChrome{1, kFatiha, 1}));
    QVERIFY(controller->peekChromeForLibyanPage(0));
}

// A chrome without a surah name is handed out but not kept, so a page that had no answer at first
// can still get its name later.
void TestQuranController::chromeWithoutNameIsResolvedAgain()
{
    auto [controller, sources] = start(smallMushaf());
    auto blank = controller->resolveChromeForLibyanPage(9);
    QVERIFY(finish(blank));
    QCOMPARE(blank.result(), (MushafPageChrome{9, QString(), 0}));
    const int calls = sources->displaySurahCalls;
    // The data arrives after the blank answer. The juz stays 0, because page 9 still has no ayahs.
    sources->displaySurahs.insert(9, 3);
    auto named = controller->resolveChromeForLibyanPage(9);
    QVERIFY(finish(named));
    QCOMPARE(named.result(), (MushafPageChrome{9, kImran, 0}));
    QCOMPARE(sources->displaySurahCalls, calls + 1);
}

// The two lookups fail differently: without the display surah the whole request fails and nothing
// is kept, while a failed ayah listing costs only the juz.
void TestQuranController::chromeFailures()
{
    auto [controller, sources] = start(smallMushaf());
    // Set after the start, so that opening page 1 is not affected.
    sources->failingDisplayPages = {5};
    sources->failingListPages = {2};

    auto failed = controller->resolveChromeForLibyanPage(5);
    QVERIFY(finish(failed));
    // Waiting on a failed future throws the stored exception again, which is how the caller learns
    // of it.
    QVERIFY_THROWS_EXCEPTION(std::exception, failed.waitForFinished());
    QVERIFY(!controller->peekChromeForLibyanPage(5));

    // A failed juz lookup is juz 0.
    auto noJuz = controller->resolveChromeForLibyanPage(2);
    QVERIFY(finish(noJuz));
    QCOMPARE(noJuz.result(), (MushafPageChrome{2, kBaqara, 0}));
}

// A page can be asked for before the controller is started. The request loads the surah list
// itself, once, and the name is right; the juz is 0 because the thumun table has not been loaded.
void TestQuranController::chromeWaitsForTheSurahs()
{
    auto sources = smallMushaf();
    QuranController controller(sources); // not started: no surahs, no thumun table
    auto chrome = controller.resolveChromeForLibyanPage(5);
    QVERIFY(finish(chrome));
    QCOMPARE(chrome.result(), (MushafPageChrome{5, kImran, 0}));
    QCOMPARE(controller.surahs().size(), 3);
    QCOMPARE(sources->getAllSurahsCalls, 1);
}

// Failures give blank fields here, not a failed future, in contrast to
// resolveChromeForLibyanPage().
void TestQuranController::describePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("failingDisplay");
    QTest::addColumn<QList<int>>("failingList");
    QTest::addColumn<int>("juz");
    QTest::addColumn<QString>("surah");
    QTest::newRow("page 5") << 5 << QList<int>{} << QList<int>{} << 2 << kImran;
    QTest::newRow("page 0 is not clamped") << 0 << QList<int>{} << QList<int>{} << 0 << QString();
    QTest::newRow("no display surah") << 8 << QList<int>{} << QList<int>{} << 0 << QString();
    // Without the surah the juz is 0 as well, although the ayah listing for page 5 would have
    // worked.
    QTest::newRow("display surah fails") << 5 << QList<int>{5} << QList<int>{} << 0 << QString();
    QTest::newRow("juz lookup fails, name kept") << 5 << QList<int>{} << QList<int>{5} << 0 << kImran;
}

void TestQuranController::describePage()
{
    QFETCH(int, page);
    QFETCH(QList<int>, failingDisplay);
    QFETCH(QList<int>, failingList);
    QFETCH(int, juz);
    QFETCH(QString, surah);
    auto [controller, sources] = start(smallMushaf());
    sources->failingDisplayPages = failingDisplay;
    sources->failingListPages = failingList;
    auto description = controller->describePage(page);
    QVERIFY(finish(description));
    QCOMPARE(description.result(), (PageDescription{juz, surah}));
    // Describing a page must not fill the chrome store.
    QVERIFY(!controller->peekChromeForLibyanPage(page));
}

// Requests for one thumun that overlap share a single lookup, and the outcome is kept even when no
// location was found.
void TestQuranController::thumunOpeningsAreSharedAndPeeked()
{
    auto [controller, sources] = start(smallMushaf());
    const auto& t = sources->thumuns;
    // These are thumun 3, which opens at 2:13, and thumun 18, whose verse has no region.
    const ThumunModel third = t[2], unplaced = t[6];
    QVERIFY(!controller->peekThumnOpeningLocation(third));

    auto first = controller->resolveThumnOpeningLocation(third);
    // Asked before the event loop has run, so it joins the first request; the verse is read once
    // for both.
    auto second = controller->resolveThumnOpeningLocation(third);
    QVERIFY(finish(first));
    QVERIFY(finish(second));
    QCOMPARE(sources->openingVerseCalls, 1);
    // Surah 2, ayah 13, page 4.
    QCOMPARE(first.result(), std::optional(ThumnOpeningLocation{2, 13, 4}));
    QCOMPARE(second.result(), first.result());
    QCOMPARE(controller->peekThumnOpeningLocation(third), std::optional(ResolvedThumnOpening{ThumnOpeningLocation{2, 13, 4}}));

    auto nothing = controller->resolveThumnOpeningLocation(unplaced);
    QVERIFY(finish(nothing));
    QCOMPARE(nothing.result(), std::nullopt);
    // Resolved to nothing is not the same as never resolved.
    const auto peeked = controller->peekThumnOpeningLocation(unplaced);
    // Two levels: the outer optional says that the thumun was looked up, the inner one whether a
    // place was found.
    QVERIFY(peeked.has_value());
    QVERIFY(!peeked->location);

    // A location put in from outside is used like a resolved one. The navigation below goes to its
    // page without reading the opening verse again.
    controller->putThumnOpeningLocation(17, ThumnOpeningLocation{3, 6, 6});
    QCOMPARE(controller->peekThumnOpeningLocation(t[5])->location, std::optional(ThumnOpeningLocation{3, 6, 6}));
    const int calls = sources->openingVerseCalls;
    QVERIFY(finish(controller->navigateToThumnEntry(t[5])));
    QCOMPARE(sources->openingVerseCalls, calls);
    QCOMPARE(controller->currentPage(), 6);
}

// Checks that a plain thumun name takes its marks from the opening verse and that the title is
// then kept.
void TestQuranController::thumunTitlesAreVocalisedAndKept()
{
    auto [controller, sources] = start(smallMushaf());
    const ThumunModel third = sources->thumuns[2];
    QVERIFY(!controller->peekThumnDisplayTitle(third));
    auto title = controller->resolveThumnDisplayTitle(third);
    auto shared = controller->resolveThumnDisplayTitle(third);
    QVERIFY(finish(title));
    QVERIFY(finish(shared));
    // The stored name has no marks; the first two words of verse 2:13 match it and supply them.
    QCOMPARE(title.result(), QStringLiteral("وَمِنَ ٱلنَّاسِ"));
    QCOMPARE(shared.result(), title.result());
    QCOMPARE(controller->peekThumnDisplayTitle(third), std::optional(title.result()));

    // No opening verse: the name as it stands.
    auto plain = controller->resolveThumnDisplayTitle(sources->thumuns[4]);
    QVERIFY(finish(plain));
    QCOMPARE(plain.result(), QStringLiteral("الحمد"));
}

// The map is read from the sources once and shared by later callers.
void TestQuranController::surahStartJuzMapIsKept()
{
    auto [controller, sources] = start(smallMushaf());
    auto first = controller->getSurahStartJuzMap();
    auto second = controller->getSurahStartJuzMap();
    QVERIFY(finish(first));
    QVERIFY(finish(second));
    // Emptying the source after the first answer proves that the third call is served from the
    // kept copy.
    sources->surahStartJuz.clear();
    auto third = controller->getSurahStartJuzMap();
    QVERIFY(finish(third));
    QCOMPARE(sources->surahStartJuzCalls, 1);
    QCOMPARE(third.result(), (QMap<int, int>{{1, 1}, {2, 1}, {3, 2}}));
    QCOMPARE(first.result(), third.result());
}

// Working out the labels means reading all the verse texts, so it is done once, however many
// callers ask, and announced once.
void TestQuranController::fahrasTabLabelsAreWorkedOutOnce()
{
    auto sources = smallMushaf();
    // Gives the text the words for surah and hizb, which the small mushaf does not have.
    sources->verseTexts.insert(2001, QStringLiteral("سُورَةٌ أَنزَلۡنَٰهَا وَفَرَضۡنَٰهَا"));
    sources->verseTexts.insert(2002, QStringLiteral("وَمَا كَانَ ٱلۡمُؤۡمِنُونَ لِيَنفِرُواْ كَآفَّةٗ فَلَوۡلَا نَفَرَ مِن كُلِّ فِرۡقَةٖ مِّنۡهُمۡ طَآئِفَةٞ لِّيَتَفَقَّهُواْ فِي ٱلدِّينِ حِزۡبِ"));
    auto [controller, _] = start(sources);
    QSignalSpy resolved(controller.get(), &QuranController::fahrasTabLabelsResolved);
    QVERIFY(controller->peekFahrasTabLabels().isNull());

    // Two callers while the work is pending share it.
    auto first = controller->getFahrasTabLabels();
    auto second = controller->getFahrasTabLabels();
    QVERIFY(finish(first));
    QVERIFY(finish(second));
    QCOMPARE(sources->allVersesCalls, 1);
    QCOMPARE(resolved.count(), 1);
    const FahrasTabLabels labels = first.result();
    QCOMPARE(second.result(), labels);
    QCOMPARE(labels.surah, QStringLiteral("سُورَةٌ"));
    QCOMPARE(labels.hizb, QStringLiteral("حِزۡبِ"));
    // Words the texts do not hold stay plain.
    QCOMPARE(labels.naqza, QStringLiteral("نقزة"));
    QCOMPARE(labels.forUiTabs().surah, QStringLiteral("سورة"));

    // Kept: later calls do not read the texts again.
    auto third = controller->getFahrasTabLabels();
    QVERIFY(finish(third));
    QCOMPARE(third.result(), labels);
    QCOMPARE(sources->allVersesCalls, 1);
    // The peek gives the full labels with their marks, the same ones the futures delivered.
    QCOMPARE(controller->peekFahrasTabLabels().value<FahrasTabLabels>(), labels);
}

// A failed read reaches the caller as an exception and leaves nothing behind that would block a
// later attempt.
void TestQuranController::fahrasTabLabelsAfterAFailure()
{
    auto sources = smallMushaf();
    sources->failAllVerses = true;
    auto [controller, _] = start(sources);
    auto failed = controller->getFahrasTabLabels();
    QVERIFY(finish(failed));
    QVERIFY_THROWS_EXCEPTION(std::exception, failed.waitForFinished());
    QVERIFY(controller->peekFahrasTabLabels().isNull());

    // Nothing was kept: the next call reads the texts again.
    sources->failAllVerses = false;
    auto retried = controller->getFahrasTabLabels();
    QVERIFY(finish(retried));
    QCOMPARE(sources->allVersesCalls, 2);
    // The read now works, but the small mushaf has none of the tab words, so the plain defaults
    // come back.
    QCOMPARE(retried.result(), FahrasTabLabels());
}

// A known surah number decides alone and the name passed with it is ignored. Without one, or with
// a number not in the list such as 40, the name is compared without its marks and alif forms. A
// name that matches nothing is returned unchanged.
void TestQuranController::vocalizedSurahName()
{
    auto [controller, sources] = start(smallMushaf());
    QCOMPARE(controller->vocalizedSurahName(QStringLiteral("whatever"), 2), kBaqara);
    QCOMPARE(controller->vocalizedSurahName(QStringLiteral("آل عمران")), kImran);
    QCOMPARE(controller->vocalizedSurahName(QStringLiteral("ال عمران"), 40), kImran);
    QCOMPARE(controller->vocalizedSurahName(QStringLiteral("الناس")), QStringLiteral("الناس"));
}

// Reads and writes the controller through Qt's property system, as QML does, to check that
// optional values become null and that structures become maps with the expected keys.
void TestQuranController::qmlFaces()
{
    auto [controller, sources] = start(smallMushaf());
    QObject* object = controller.get();
    QCOMPARE(object->property("currentPage").toInt(), 1);
    QCOMPARE(object->property("totalPages").toInt(), 602);
    QVERIFY(object->property("returnPage").isNull());
    QVERIFY(object->property("highlightedAyah").isNull());
    QCOMPARE(object->property("surahs").toList().size(), 3);
    QCOMPARE(object->property("surahs").toList().at(1).toMap().value("nameAr").toString(), kBaqara);

    QVERIFY(finish(controller->navigateToAyah(2, 12)));
    const QVariantMap highlight = object->property("highlightedAyah").toMap();
    QCOMPARE(highlight.value("surah").toInt(), 2);
    QCOMPARE(highlight.value("ayah").toInt(), 12);
    QCOMPARE(highlight.value("startPage").toInt(), 3);
    // The ayah runs over two pages; the reader shows the page where it starts.
    QCOMPARE(object->property("displayPageNumber").toInt(), 3);

    QSignalSpy tab(controller.get(), &QuranController::fahrasTabRequestChanged);
    QVERIFY(object->setProperty("fahrasTabRequest", 3));
    QCOMPARE(controller->fahrasTabRequest(), std::optional<int>(3));
    // An invalid QVariant, which is what QML passes for undefined, clears the request. Setting and
    // clearing make the two signals counted below.
    QVERIFY(object->setProperty("fahrasTabRequest", QVariant()));
    QVERIFY(!controller->fahrasTabRequest());
    QCOMPARE(tab.count(), 2);

    QVERIFY(finish(controller->openSearchResult({{3, 1}}, 0, QStringLiteral("q"))));
    const QVariantMap cursor = object->property("searchCursor").toMap();
    QCOMPARE(cursor.value("query").toString(), QStringLiteral("q"));
    QCOMPARE(cursor.value("hits").toList().size(), 1);

    const auto chrome = controller->resolveChromeForLibyanPage(5);
    QVERIFY(finish(chrome));
    QCOMPARE(controller->peekChrome(5).value<MushafPageChrome>().surahName, kImran);
    // Page 6 was never resolved, so the peek gives null rather than an empty chrome.
    QVERIFY(controller->peekChrome(6).isNull());
}

// Provides the QCoreApplication whose event loop the futures need, without a display.
QTEST_GUILESS_MAIN(TestQuranController)
#include "tst_quran_controller.moc"
