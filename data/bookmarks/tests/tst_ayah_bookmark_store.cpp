/*
 * Checks that toggles end up in the preference sorted and unique, that loads are shared and
 * reloads read afresh, and that a failing store leaves ids and revision alone. LateStore holds
 * each lookup open until open() is called, so the tests can queue several calls first and then
 * release them together.
 */
#include "core/prefs/preference_store.h"
#include "data/bookmarks/ayah_bookmark_store.h"
#include "data/bookmarks/tests/late_preference_store.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;
using sq::testing::LateStore;

namespace {

const QString kAyahKey = QString::fromLatin1(AyahBookmarkStore::kKey);

// Waits with the event loop running, up to the time limit of qWaitFor. It only waits for the end
// and does not look at the outcome, so a failed future counts as settled.
template <class F>
void settle(const F& future)
{
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }));
}

} // namespace

class TestAyahBookmarkStore : public QObject
{
    Q_OBJECT

private slots:
    void writesSortedAsTextWithoutDuplicates_data()
    {
        QTest::addColumn<QStringList>("toggles");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("10:5 before 2:3") << QStringList{u"10:5"_qs, u"2:3"_qs} << QStringList{u"10:5"_qs, u"2:3"_qs};
        QTest::newRow("2:3 then 10:5") << QStringList{u"2:3"_qs, u"10:5"_qs} << QStringList{u"10:5"_qs, u"2:3"_qs};
        QTest::newRow("twice removes") << QStringList{u"2:255"_qs, u"2:255"_qs} << QStringList{};
        // "3:7" is toggled twice and drops out. "114:1" comes before "1:1" because the second
        // characters decide, and "1" sorts before ":".
        QTest::newRow("three, one undone")
            << QStringList{u"3:7"_qs, u"114:1"_qs, u"3:7"_qs, u"1:1"_qs} << QStringList{u"114:1"_qs, u"1:1"_qs};
    }
    void writesSortedAsTextWithoutDuplicates()
    {
        QFETCH(QStringList, toggles);
        QFETCH(QStringList, stored);
        LateStore late;
        AyahBookmarkStore store(late.lookup());
        // Asked before the store opens, all together: every toggle lands, in order.
        QList<QFuture<bool>> answers;
        // Each toggle makes its own lookup and so its own promise in late.waiting; open() finishes
        // them in that order.
        for (const QString& id : toggles)
            answers << store.toggle(id);
        late.open();
        for (const auto& answer : answers)
            settle(answer);
        QCOMPARE(late.prefs.getStringList(kAyahKey).value_or(QStringList()), stored);
        // The stored list starts empty, so the first toggle adds its id in each row, even where a
        // later one removes it.
        QCOMPARE(answers.first().result(), true);
    }

    void quickTogglesOfTwoAyahsBothLand()
    {
        MemoryPreferenceStore prefs;
        AyahBookmarkStore store([&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); });
        QFuture<bool> a = store.toggle(u"2:3"_qs);
        QFuture<bool> b = store.toggle(u"2:4"_qs);
        settle(a);
        settle(b);
        // The second toggle must read what the first one wrote; had both read the empty list, only
        // "2:4" would remain.
        QCOMPARE(prefs.getStringList(kAyahKey).value_or(QStringList()), QStringList({u"2:3"_qs, u"2:4"_qs}));
        QCOMPARE(store.revision(), 2);
    }

    void loadsOnceAndReloadsAfresh()
    {
        LateStore late;
        late.prefs.setStringList(kAyahKey, {u"2:255"_qs, u"1:1"_qs});
        AyahBookmarkStore store(late.lookup());
        QFuture<void> first = store.ensureLoaded();
        QFuture<void> second = store.ensureLoaded();
        QCOMPARE(late.waiting.size(), 1); // one read for both callers
        late.open();
        settle(first);
        settle(second);
        QVERIFY(store.loaded());
        QCOMPARE(store.ids(), (QSet<QString>{u"2:255"_qs, u"1:1"_qs}));
        // Written past the bookmark store, so only a new read can show it. The reload must replace
        // the set, not add to it.
        late.prefs.setStringList(kAyahKey, {u"9:9"_qs});
        QFuture<void> again = store.reload();
        // A second open() is needed because the first one released only the lookups waiting at
        // that time.
        late.open();
        settle(again);
        QCOMPARE(store.ids(), QSet<QString>{u"9:9"_qs});
    }

    void failingStoreChangesNothing()
    {
        LateStore late;
        late.failure = [] { return std::make_exception_ptr(AyahBookmarkError(QStringLiteral("preferences unreadable"))); };
        AyahBookmarkStore store(late.lookup());
        // Puts an id in memory without any store, so that the check below can tell an untouched
        // set from an emptied one.
        store.applyToggle(u"2:3"_qs, true);
        QFuture<bool> toggled = store.toggle(u"2:4"_qs);
        settle(toggled);
        bool failed = false;
        try {
            // Rethrows the exception held by the future, which settle() does not do.
            toggled.waitForFinished();
        } catch (const AyahBookmarkError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(store.ids(), QSet<QString>{u"2:3"_qs});
        QCOMPARE(store.revision(), 0);
        // A failed load is forgotten: the next call reads again.
        QFuture<void> load = store.ensureLoaded();
        settle(load);
        QVERIFY(!store.loaded());
        // From here lookups wait for open() again, so the retry succeeds only if ensureLoaded()
        // makes a new lookup instead of returning the failed load.
        late.failure = {};
        QFuture<void> retry = store.ensureLoaded();
        late.open();
        settle(retry);
        QVERIFY(store.loaded());
    }
};

QTEST_MAIN(TestAyahBookmarkStore)
#include "tst_ayah_bookmark_store.moc"
