// The search history: what is remembered and in which order, what forgetting and clearing
// leave in the store, and writes that wait for a store that opens late.
#include "features/search/search_history.h"

#include "core/prefs/preference_store.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Converted once, so that the tests can seed and read the store directly under the very key the
// history uses.
const QString kKey = QString::fromLatin1(SearchHistory::kKey);

// A store that opens when the test says so.
struct LateStore
{
    MemoryPreferenceStore store;
    // Calls to source() made before the opening share this one promise, so a single openNow()
    // releases them all.
    std::shared_ptr<QPromise<PreferenceStore*>> opening = std::make_shared<QPromise<PreferenceStore*>>();
    bool open = false;

    // QFuture relies on the started state, so the promise is started at once; its futures stay
    // unfinished until openNow().
    LateStore() { opening->start(); }
    // The source captures this object, so a LateStore must be declared before the history that
    // uses it and outlive it.
    SearchHistory::StoreSource source()
    {
        return [this] {
            if (open)
                return QtFuture::makeReadyFuture<PreferenceStore*>(&store);
            return opening->future();
        };
    }
    // The flag is set first: code that runs as the promise finishes may ask the source again, and
    // then gets a ready future on the same store.
    void openNow()
    {
        open = true;
        opening->addResult(&store);
        opening->finish();
    }
};

SearchHistory::StoreSource readyStore(PreferenceStore& store)
{
    return [&store] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); };
}

// Runs the event loop for up to 5 seconds while it waits, so that queued work can complete.
// QVERIFY returns from this helper alone: after a timeout the failure is recorded and the calling
// test goes on.
void settle(QFuture<void> future)
{
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }, 5000));
}

} // namespace

class TestSearchHistory : public QObject
{
    Q_OBJECT

private slots:
    void remembering_data();
    void remembering();
    void keepsTwelveNewestFirst();
    void forgettingTheLastEntryRemovesTheKey();
    void clearingAnEmptyHistoryRemovesTheKey();
    void forgettingAnAbsentQueryWritesNothing();
    void rememberingBeforeTheLoadKeepsTheStoredEntries();
    void writesBeforeTheStoreOpensStoreTheLastList();
};

void TestSearchHistory::remembering_data()
{
    // stored is the list before the call, query is what is remembered, and entries is the list
    // expected afterwards both in memory and in the store.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("entries");

    const QString rahman = u"\u0627\u0644\u0631\u062D\u0645\u0646"_s;
    QTest::newRow("trimmed") << QStringList{} << u"  "_s + rahman + u" "_s << QStringList{rahman};
    // the same word with its vowel marks is equal once cleaned: it replaces the entry and leads
    QTest::newRow("a vowelled duplicate replaces it first")
        << QStringList{u"\u0645\u0646"_s, rahman} << u"\u0627\u0644\u0631\u0651\u064E\u062D\u0652\u0645\u064E\u0646"_s
        << QStringList{u"\u0627\u0644\u0631\u0651\u064E\u062D\u0652\u0645\u064E\u0646"_s, u"\u0645\u0646"_s};
    QTest::newRow("a single letter is ignored") << QStringList{rahman} << u"\u0628"_s << QStringList{rahman};
    QTest::newRow("spaces only are ignored") << QStringList{rahman} << u"   "_s << QStringList{rahman};
    // Length alone does not decide: one letter is dropped in the row above, while one digit is
    // kept and leads the list.
    QTest::newRow("a single digit is kept") << QStringList{rahman} << u"\u0663"_s << QStringList{u"\u0663"_s, rahman};
    // The stored "12" gives way to the new spelling, so the entry shows the digits as they were
    // last typed.
    QTest::newRow("Arabic-Indic and Western digits are one entry") << QStringList{u"12"_s} << u"\u0661\u0662"_s
                                                                   << QStringList{u"\u0661\u0662"_s};
}

void TestSearchHistory::remembering()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, query);
    QFETCH(QStringList, entries);
    MemoryPreferenceStore store;
    // With nothing stored the key stays absent, which is the state of a first run, instead of
    // holding an empty list.
    if (!stored.isEmpty())
        store.setStringList(kKey, stored);
    SearchHistory history(readyStore(store));
    settle(history.remember(query));
    QCOMPARE(history.entries(), entries);
    QCOMPARE(store.getStringList(kKey).value_or(QStringList()), entries);
}

// Thirteen queries go in, one more than fits: "query 1" falls out, leaving 13 down to 2. The
// signal count of 13 means one change per query, with no extra one for the load or for the dropped
// entry.
void TestSearchHistory::keepsTwelveNewestFirst()
{
    MemoryPreferenceStore store;
    SearchHistory history(readyStore(store));
    QSignalSpy changes(&history, &SearchHistory::entriesChanged);
    for (int i = 1; i <= 13; ++i)
        settle(history.remember(u"query "_s + QString::number(i)));
    QCOMPARE(history.entries().size(), 12);
    QCOMPARE(history.entries().first(), u"query 13"_s);
    QCOMPARE(history.entries().last(), u"query 2"_s);
    QCOMPARE(store.getStringList(kKey)->size(), 12);
    QCOMPARE(changes.count(), 13);
}

// When the last entry goes, the key itself must go too; an empty list left in the store would fail
// the test.
void TestSearchHistory::forgettingTheLastEntryRemovesTheKey()
{
    MemoryPreferenceStore store;
    store.setStringList(kKey, {u"\u0645\u0646"_s});
    SearchHistory history(readyStore(store));
    // forgetting compares cleaned forms: the marks do not matter
    settle(history.forget(u"\u0645\u0650\u0646\u0652"_s));
    QVERIFY(history.entries().isEmpty());
    QVERIFY(!store.contains(kKey));
}

void TestSearchHistory::clearingAnEmptyHistoryRemovesTheKey()
{
    MemoryPreferenceStore store;
    // A value of another type reads as an empty history, yet clear() must still remove the key
    // rather than stop because there are no entries.
    store.setString(kKey, u"not a list"_s);
    SearchHistory history(readyStore(store));
    settle(history.clear());
    QVERIFY(history.entries().isEmpty());
    QVERIFY(!store.contains(kKey));
}

void TestSearchHistory::forgettingAnAbsentQueryWritesNothing()
{
    MemoryPreferenceStore store;
    store.setStringList(kKey, {u"\u0645\u0646"_s});
    SearchHistory history(readyStore(store));
    // The spy is attached after the seeding write, so that write is not counted and the expected
    // number is 0.
    QSignalSpy writes(&store, &PreferenceStore::changed);
    settle(history.forget(u"\u0643\u062A\u0628"_s));
    QCOMPARE(history.entries(), QStringList{u"\u0645\u0646"_s});
    QCOMPARE(writes.count(), 0);
}

void TestSearchHistory::rememberingBeforeTheLoadKeepsTheStoredEntries()
{
    LateStore late;
    late.store.setStringList(kKey, {u"\u0645\u0646"_s, u"\u0643\u062A\u0628"_s});
    SearchHistory history(late.source());
    // The query can't be merged until the stored list is known, so the future stays pending and
    // entries() stays empty. After the opening the new query leads and the stored pair follows in
    // its old order.
    QFuture<void> remembered = history.remember(u"\u0646\u0648\u0631"_s);
    QVERIFY(!remembered.isFinished());
    QVERIFY(history.entries().isEmpty());
    late.openNow();
    settle(remembered);
    const QStringList expected{u"\u0646\u0648\u0631"_s, u"\u0645\u0646"_s, u"\u0643\u062A\u0628"_s};
    QCOMPARE(history.entries(), expected);
    QCOMPARE(*late.store.getStringList(kKey), expected);
}

void TestSearchHistory::writesBeforeTheStoreOpensStoreTheLastList()
{
    // The history has read the store; then the store's later openings come late, and two writes
    // wait for them: the first to finish must not store its own, older list.
    MemoryPreferenceStore store;
    std::shared_ptr<QPromise<PreferenceStore*>> first, second;
    int asked = 0;
    // The first request, made by the load, is answered at once. The second fills first and the
    // third fills second, so the test can finish the two writes in the order it likes.
    SearchHistory history([&]() -> QFuture<PreferenceStore*> {
        if (asked++ == 0)
            return QtFuture::makeReadyFuture<PreferenceStore*>(&store);
        auto promise = std::make_shared<QPromise<PreferenceStore*>>();
        promise->start();
        (first ? second : first) = promise;
        return promise->future();
    });
    // load() is polled here, so the test counts on repeated calls not asking for the store again;
    // otherwise a load would take the promise meant for a write.
    QVERIFY(QTest::qWaitFor([&] { return history.load().isFinished(); }, 5000));
    QFuture<void> a = history.remember(u"\u0645\u0646"_s);
    QFuture<void> b = history.remember(u"\u0643\u062A\u0628"_s);
    QVERIFY(first && second);
    const QStringList last{u"\u0643\u062A\u0628"_s, u"\u0645\u0646"_s};
    // The entries change at once, while both writes still wait for their store.
    QCOMPARE(history.entries(), last);
    // the second write's store opens first, then the first's
    second->addResult(&store);
    second->finish();
    settle(b);
    first->addResult(&store);
    first->finish();
    // This write was requested when the list held one entry and completes last; the store must
    // still end with both entries.
    settle(a);
    QCOMPARE(*store.getStringList(kKey), last);
}

QTEST_MAIN(TestSearchHistory)
#include "tst_search_history.moc"
