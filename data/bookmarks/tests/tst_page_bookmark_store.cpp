/*
 * Exercises PageBookmarkStore against in-memory preferences, where the bookmarks are a list of
 * texts under one key and come back as sorted integers. Most cases hand the store a lookup that
 * has already finished; the two about ordering use a LateStore, so that requests pile up before
 * open() lets them run. The changing cases compare the raw stored texts as well as the answers,
 * because an untouched list and a rewritten one can hold the same pages.
 */
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/bookmarks/tests/late_preference_store.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::LateStore;

namespace {

const QString kKey = QString::fromLatin1(PageBookmarkStore::kKey);

// The lookup captures the raw pointer, so the preferences must outlive the store; the tests
// declare them first for that reason. A null pointer stands for preferences that cannot be had.
PageBookmarkStore::StoreLookup readyStore(PreferenceStore* store)
{
    return [store] { return QtFuture::makeReadyFuture(store); };
}

// Waits by running the event loop instead of blocking, so continuations that need this thread can
// still run. The limit is the default of qWaitFor; passing it aborts the whole run. An exception
// held by the future is thrown again by result().
template <class T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        qFatal("the answer did not come within 5 s");
    return future.result();
}

// The plain overload is chosen over the template for QFuture<void>, which has no result to return.
// waitForFinished() still throws a stored exception, so a failed change cannot pass unnoticed.
void await(QFuture<void> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        qFatal("the answer did not come within 5 s");
    future.waitForFinished();
}

} // namespace

class TestPageBookmarkStore : public QObject
{
    Q_OBJECT

private slots:
    void readsIntegersAscendingWithDuplicates_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("pages");
        // "x" is no integer and is dropped, while both entries of 12 are kept: reading does not
        // merge duplicates.
        QTest::newRow("mixed") << QStringList{"12", "x", "3", "12"} << QList<int>{3, 12, 12};
        QTest::newRow("numeric, not text, order") << QStringList{"100", "20", "3"} << QList<int>{3, 20, 100};
        // Blanks around a number are tolerated, but "1e2" is dropped although it equals 100: only
        // plain integer notation counts.
        QTest::newRow("blank and fractions dropped") << QStringList{"", " 7 ", "2.5", "1e2"} << QList<int>{7};
        QTest::newRow("empty") << QStringList{} << QList<int>{};
    }
    void readsIntegersAscendingWithDuplicates()
    {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, pages);
        MemoryPreferenceStore prefs;
        prefs.setStringList(kKey, stored);
        PageBookmarkStore store(readyStore(&prefs));
        QCOMPARE(await(store.pages()), pages);
        QCOMPARE(PageBookmarkStore::pagesFromTexts(stored), pages);
    }

    void removingDropsEveryEqualEntryAndRewritesSorted()
    {
        MemoryPreferenceStore prefs;
        prefs.setStringList(kKey, {"12", "x", "3", "12"});
        PageBookmarkStore store(readyStore(&prefs));
        QSignalSpy revisions(&store, &PageBookmarkStore::revisionChanged);
        // From 12, x, 3, 12 the removal takes both 12s, and the rewrite also loses the unreadable
        // "x". It is still one change, hence one revision.
        await(store.remove(12));
        QCOMPARE(prefs.getStringList(kKey), QStringList{"3"});
        QCOMPARE(revisions.count(), 1);
        QCOMPARE(await(store.pages()), QList<int>{3});
    }

    // Each row starts from "9", "5", "x". Where nothing changes, the odd order and the "x" must
    // survive, which proves that no write took place: a rewrite would have left "5", "9".
    void changesWriteOnlyWhenTheListChanges_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("revisions");
        QTest::newRow("marking a saved page") << "mark" << 5 << QStringList{"9", "5", "x"} << 0;
        QTest::newRow("removing an absent page") << "remove" << 4 << QStringList{"9", "5", "x"} << 0;
        // Text order would put "40" before "5"; the rewritten list is in numeric order.
        QTest::newRow("marking a new page") << "mark" << 40 << QStringList{"5", "9", "40"} << 1;
        QTest::newRow("toggling a saved page off") << "toggle" << 9 << QStringList{"5"} << 1;
        QTest::newRow("toggling a new page on") << "toggle" << 1 << QStringList{"1", "5", "9"} << 1;
    }
    void changesWriteOnlyWhenTheListChanges()
    {
        QFETCH(QString, op);
        QFETCH(int, page);
        QFETCH(QStringList, stored);
        QFETCH(int, revisions);
        MemoryPreferenceStore prefs;
        prefs.setStringList(kKey, {"9", "5", "x"});
        PageBookmarkStore store(readyStore(&prefs));
        QSignalSpy spy(&store, &PageBookmarkStore::revisionChanged);
        if (op == "mark")
            await(store.mark(page));
        else if (op == "remove")
            await(store.remove(page));
        else
            await(store.toggle(page));
        QCOMPARE(prefs.getStringList(kKey), stored);
        QCOMPARE(spy.count(), revisions);
        QCOMPARE(store.revision(), revisions);
    }

    // The future of toggle() carries the state after the change: true when the page is now saved,
    // false when it is now gone.
    void toggleTellsWhetherThePageIsSavedAndTwiceRestores()
    {
        MemoryPreferenceStore prefs;
        prefs.setStringList(kKey, {"3", "12"});
        PageBookmarkStore store(readyStore(&prefs));
        QCOMPARE(await(store.toggle(7)), true);
        QCOMPARE(await(store.contains(7)), true);
        QCOMPARE(await(store.toggle(7)), false);
        QCOMPARE(await(store.contains(7)), false);
        QCOMPARE(prefs.getStringList(kKey), (QStringList{"3", "12"}));
    }

    // Asked together before the store opens, each change applies to the list as the one
    // before left it: no writer loses another's change.
    void changesAskedBeforeTheStoreOpensAllApply()
    {
        LateStore late;
        // The list goes 12, 3, 12, 30, then 3, 30 after the first removal, 30 after the second,
        // and 30, 50 after the mark. Three effective changes give revision 3.
        late.prefs.setStringList(kKey, {"12", "x", "3", "12", "30"});
        PageBookmarkStore store(late.lookup());
        QFuture<void> first = store.remove(12);
        QFuture<void> second = store.remove(3);
        QFuture<void> added = store.mark(50);
        QFuture<QList<int>> read = store.pages();
        // Shows that the work really waits for open(), so all four requests are queued at that
        // moment.
        QVERIFY(!first.isFinished());
        late.open();
        await(first);
        await(second);
        await(added);
        QCOMPARE(await(read), (QList<int>{30, 50}));
        QCOMPARE(late.prefs.getStringList(kKey), (QStringList{"30", "50"}));
        QCOMPARE(store.revision(), 3);
    }

    // The reader's toggle and the sheet's removal asked together, with a reload between
    // them: the reload sees the toggle and not yet the removal, and in the end both are
    // stored, as a new reader of the same preferences finds.
    void aToggleAndARemovalAskedTogetherBothLand()
    {
        LateStore late;
        late.prefs.setStringList(kKey, {"12", "3"});
        PageBookmarkStore store(late.lookup());
        QFuture<bool> toggled = store.toggle(7);
        QFuture<QList<int>> between = store.pages();
        QFuture<void> removed = store.remove(12);
        late.open();
        QCOMPARE(await(toggled), true);
        QCOMPARE(await(between), (QList<int>{3, 7, 12}));
        await(removed);
        QCOMPARE(late.prefs.getStringList(kKey), (QStringList{"3", "7"}));
        // A second store has no memory of the first, so its answer can come only from the
        // preferences.
        PageBookmarkStore reopened(readyStore(&late.prefs));
        QCOMPARE(await(reopened.pages()), (QList<int>{3, 7}));
    }

    void failsWhenNoStoreCanBeHad()
    {
        PageBookmarkStore store(readyStore(nullptr));
        QFuture<void> removal = store.remove(3);
        // Waits without touching the result, so the stored exception surfaces inside the try block
        // below.
        QTRY_VERIFY(removal.isFinished());
        bool failed = false;
        try {
            removal.waitForFinished();
        } catch (const PageBookmarkError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(store.revision(), 0);
    }
};

// The application object supplies the event loop the futures are awaited on; no GUI is needed.
QTEST_GUILESS_MAIN(TestPageBookmarkStore)
#include "tst_page_bookmark_store.moc"
