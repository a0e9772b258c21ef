/*
 * Drives the reader's page bookmarks against a PageBookmarkStore that sits on in-memory
 * preferences, so a test can compare the set held in memory with the texts written. The fixture
 * plays the screen around them: it hands over the store, collects toast messages and acts as the
 * bars. A test typically seeds the stored list, calls start(), waits for the first read and then
 * toggles, marks or opens the sheet. Results arrive through the event loop, so checks on them wait
 * first, with finished(), settle() or QTRY_COMPARE.
 */
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/reader/reader_page_bookmarks.h"

#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

// The reader's saved pages over a page-bookmark store of their own, with what they asked of
// the toasts and the bars recorded.
struct SavedPagesFixture
{
    // Declared before the store and the bookmarks, so it is destroyed after them; the store's
    // opener hands out a raw pointer to it.
    MemoryPreferenceStore prefs;
    // Read each time the opener runs, so a test can load a list normally and make later access
    // fail.
    bool storeFails = false;
    std::unique_ptr<PageBookmarkStore> store;
    std::unique_ptr<ReaderPageBookmarks> bookmarks;
    QStringList toasts;
    bool mounted = true;
    bool barsShown = true;
    int autoHideCancels = 0;
    QList<std::pair<bool, bool>> restored;

    explicit SavedPagesFixture(QStringList stored = {})
    {
        // An empty seed leaves the key unset instead of storing an empty list, which is the state
        // of a first start.
        if (!stored.isEmpty())
            prefs.setStringList(key(), stored);
        store = std::make_unique<PageBookmarkStore>([this] {
            return QtFuture::makeReadyFuture<PreferenceStore*>(storeFails ? nullptr : &prefs);
        });
        ReaderPageBookmarks::Ports p;
        p.store = [this]() -> PageBookmarkStore& { return *store; };
        p.mounted = [this] { return mounted; };
        p.toast = [this](const ToastRequest& request) { toasts << request.message; };
        p.cancelAutoHide = [this] { ++autoHideCancels; };
        p.lowerBarsForSheet = [this] {
            // Visibility before lowering, then its opposite: with the bars shown this gives {true,
            // false}, and the same pair is expected back in restoreBarsAfterSheet.
            const std::pair<bool, bool> was{barsShown, !barsShown};
            barsShown = false;
            return was;
        };
        p.restoreBarsAfterSheet = [this](bool wasVisible, bool wasPageChrome) {
            restored.append({wasVisible, wasPageChrome});
            barsShown = wasVisible;
        };
        // Passing the medium factor straight through lets the sheet test compare with kSheetMedium
        // without any screen size.
        p.sheetHeightFactor = [](double, double medium, double) { return medium; };
        bookmarks = std::make_unique<ReaderPageBookmarks>(std::move(p));
    }
    static QString key() { return QString::fromLatin1(PageBookmarkStore::kKey); }
    QStringList stored() const { return prefs.getStringList(key()).value_or(QStringList()); }
    // Lets the finished reads and writes reach the bookmarks.
    static void settle()
    {
        // One handled event may post the next, so a single pass is not enough. The count is
        // bounded because this also serves checks that nothing happens, where there is no
        // condition to wait for.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    // Returns false only on the two-second timeout, and then leaves *failed untouched. A future
    // that ended in an exception still returns true, so a caller that cares must pass failed.
    static bool finished(QFuture<void> f, bool* failed = nullptr)
    {
        if (!QTest::qWaitFor([&f] { return f.isFinished(); }, 2000))
            return false;
        bool threw = false;
        try {
            // On a finished future this does not block; it rethrows the stored exception, if there
            // is one.
            f.waitForFinished();
        } catch (...) {
            threw = true;
        }
        if (failed)
            *failed = threw;
        return true;
    }
};

} // namespace

class TestReaderPageBookmarks : public QObject
{
    Q_OBJECT

private slots:
    void twoTogglesRestoreTheListWithBothToasts();
    void anEntryThatIsNoNumberGoesAtTheNextSave();
    void theToggleFollowsTheSetInMemory();
    void markingASavedPageWritesNothing();
    void aFailingStoreChangesNothingAndSaysNothing();
    void theSheetListsThePagesInOrderBetweenTheBars();
    void aStoppedScreenTakesNoAnswers();
};

void TestReaderPageBookmarks::twoTogglesRestoreTheListWithBothToasts()
{
    SavedPagesFixture f({"3"});
    f.bookmarks->start();
    QTRY_COMPARE(f.bookmarks->pages(), QSet<int>{3});
    // Attached after the first read has arrived, so the signal from loading page 3 is not counted.
    QSignalSpy changed(f.bookmarks.get(), &ReaderPageBookmarks::pagesChanged);
    QFuture<void> first = f.bookmarks->toggle(40);
    // The icon follows at once, before the write.
    QCOMPARE(f.bookmarks->pages(), (QSet<int>{3, 40}));
    QVERIFY(changed.count() >= 1);
    QVERIFY(SavedPagesFixture::finished(first));
    QTRY_COMPARE(f.toasts, QStringList{ReaderPageBookmarks::savedToast()});
    QCOMPARE(f.stored(), (QStringList{"3", "40"}));
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(40)));
    QTRY_COMPARE(f.toasts, (QStringList{ReaderPageBookmarks::savedToast(), ReaderPageBookmarks::removedToast()}));
    QCOMPARE(f.stored(), QStringList{"3"});
    // Gives a late reload the chance to arrive, so that page 40 coming back would show in the
    // checks below.
    SavedPagesFixture::settle();
    QCOMPARE(f.bookmarks->pages(), QSet<int>{3});
    QCOMPARE(f.bookmarks->pagesValue(), QVariantList{3});
}

void TestReaderPageBookmarks::anEntryThatIsNoNumberGoesAtTheNextSave()
{
    SavedPagesFixture f({"12", "page", "5"});
    f.bookmarks->start();
    QTRY_COMPARE(f.bookmarks->pages(), (QSet<int>{5, 12}));
    // Read, the stored texts stay as they were.
    QCOMPARE(f.stored(), (QStringList{"12", "page", "5"}));
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(100)));
    // The saved list is in numeric order: sorted as text, "100" would come before "12" and "5".
    QCOMPARE(f.stored(), (QStringList{"5", "12", "100"}));
    QTRY_COMPARE(f.bookmarks->pages(), (QSet<int>{5, 12, 100}));
}

// Another screen saved page 7 after the reader read its list: the reader's set lacks it, so
// its toggle saves it (again) rather than removing it.
void TestReaderPageBookmarks::theToggleFollowsTheSetInMemory()
{
    SavedPagesFixture f;
    f.bookmarks->start();
    // The set is empty both before and after this read, so there is no change to wait for and
    // settle() is used.
    SavedPagesFixture::settle();
    // Written straight to the preferences, past the PageBookmarkStore, so the bookmarks get no
    // word of it. A toggle that went by the stored list would remove page 7 and leave the list
    // empty.
    f.prefs.setStringList(SavedPagesFixture::key(), {"7"});
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(7)));
    QCOMPARE(f.stored(), QStringList{"7"});
    QTRY_COMPARE(f.toasts, QStringList{ReaderPageBookmarks::savedToast()});
    QTRY_COMPARE(f.bookmarks->pages(), QSet<int>{7});
}

void TestReaderPageBookmarks::markingASavedPageWritesNothing()
{
    // A write would store the canonical list and drop the stray entry.
    SavedPagesFixture f({"x", "12"});
    f.bookmarks->start();
    QTRY_COMPARE(f.bookmarks->pages(), QSet<int>{12});
    // Compared again after the call, so a rewrite of the same pages would be noticed as well.
    const int revision = f.store->revision();
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->markPageBookmarked(12)));
    QCOMPARE(f.stored(), (QStringList{"x", "12"}));
    QCOMPARE(f.store->revision(), revision);
    // A page not saved yet is added, silently.
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->markPageBookmarked(30)));
    // The stray "x" is gone, which shows that this call, unlike the one for page 12, did write.
    QCOMPARE(f.stored(), (QStringList{"12", "30"}));
    QTRY_COMPARE(f.bookmarks->pages(), (QSet<int>{12, 30}));
    QVERIFY(f.toasts.isEmpty());
}

void TestReaderPageBookmarks::aFailingStoreChangesNothingAndSaysNothing()
{
    SavedPagesFixture f({"9"});
    f.bookmarks->start();
    QTRY_COMPARE(f.bookmarks->pages(), QSet<int>{9});
    // Switched on after page 9 has loaded, so the failures below hit the saves and not the first
    // read.
    f.storeFails = true;
    bool failed = false;
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(40), &failed));
    QVERIFY(failed);
    // Page 40 tried to add, page 9 tries to remove: both directions have to leave the set as it
    // was.
    QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(9), &failed));
    QVERIFY(failed);
    SavedPagesFixture::settle();
    QCOMPARE(f.bookmarks->pages(), QSet<int>{9});
    QVERIFY(f.toasts.isEmpty());
    QCOMPARE(f.stored(), QStringList{"9"});
    // The chrome's tap logs the failure and goes on.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("page 40 not saved"));
    // togglePage gives the test no future to wait on, hence settle(). The message is announced
    // beforehand because Qt Test fails a test whose expected message never comes.
    f.bookmarks->togglePage(40);
    SavedPagesFixture::settle();
    QCOMPARE(f.bookmarks->pages(), QSet<int>{9});
}

void TestReaderPageBookmarks::theSheetListsThePagesInOrderBetweenTheBars()
{
    SavedPagesFixture f;
    f.bookmarks->start();
    // Toggled out of order and one at a time, so the ascending lists below come from sorting, not
    // from the order of saving.
    for (int page : {100, 5, 12})
        QVERIFY(SavedPagesFixture::finished(f.bookmarks->toggle(page)));
    QTRY_COMPARE(f.bookmarks->pages(), (QSet<int>{5, 12, 100}));
    QCOMPARE(f.stored(), (QStringList{"5", "12", "100"}));
    QSignalSpy requested(f.bookmarks.get(), &ReaderPageBookmarks::sheetRequested);
    f.bookmarks->openBookmarksSheet();
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.first().at(0).toList(), (QVariantList{5, 12, 100}));
    QCOMPARE(requested.first().at(1).toDouble(), ReaderPageBookmarks::kSheetMedium);
    QCOMPARE(f.autoHideCancels, 1);
    QVERIFY(!f.barsShown);
    // The signal carries the pages, the height factor and this serial, which has to be handed back
    // when the sheet closes.
    const int serial = requested.first().at(2).toInt();
    f.bookmarks->sheetClosed(serial);
    QCOMPARE(f.restored, (QList<std::pair<bool, bool>>{{true, false}}));
    QVERIFY(f.barsShown);
    // A serial closes once.
    f.bookmarks->sheetClosed(serial);
    QCOMPARE(f.restored.size(), 1);
}

void TestReaderPageBookmarks::aStoppedScreenTakesNoAnswers()
{
    SavedPagesFixture f({"4"});
    f.bookmarks->start();
    // Stopped before the event loop runs again, so the answer holding page 4 finds a stopped
    // screen and must be dropped.
    f.bookmarks->stop();
    SavedPagesFixture::settle();
    QVERIFY(f.bookmarks->pages().isEmpty());
    f.mounted = false;
    QSignalSpy requested(f.bookmarks.get(), &ReaderPageBookmarks::sheetRequested);
    f.bookmarks->openBookmarksSheet();
    QCOMPARE(requested.count(), 0);
}

QTEST_GUILESS_MAIN(TestReaderPageBookmarks)
#include "tst_reader_page_bookmarks.moc"
