/*
 * Checks how the saved pages state turns stored page numbers into cards and keeps them right while
 * reads and removals overlap. One test runs it over a real bookmark store on memory preferences;
 * the load tests hand it reads that stay open until the test answers them, in an order of its
 * choosing. A read starts on construction, on becoming active and after a removal, and an answer
 * older than the newest one shown must not replace it.
 */
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran_shell/saved/saved_pages_state.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

const QString kKey = QString::fromLatin1(PageBookmarkStore::kKey);

QList<int> cardPages(const SavedPagesState& state)
{
    QList<int> pages;
    for (const QVariant& card : state.cards())
        pages << card.toMap().value("page").toInt();
    return pages;
}

// Reads that answer only when released, each with the list the test gives.
struct HeldReads
{
    QList<std::shared_ptr<QPromise<QList<int>>>> held;

    // Each call appends a promise, so an index into held is the order in which the reads were
    // asked for, starting at 0. The callback points back to this struct, which therefore has to
    // outlive the state using it.
    SavedPagesState::ReadPages reader()
    {
        return [this] {
            auto p = std::make_shared<QPromise<QList<int>>>();
            p->start();
            held << p;
            return p->future();
        };
    }
    // Answers one read, in any order the test likes; the index must belong to a read already asked
    // for, and a read can be answered once.
    void release(int i, const QList<int>& pages)
    {
        held[i]->addResult(pages);
        held[i]->finish();
        drain();
    }
};

} // namespace

class TestSavedPages : public QObject
{
    Q_OBJECT

private slots:
    void cardsNameThePageOnceItsChromeIsKnown_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("named") << true << QStringLiteral("سورة البقرة") << QStringLiteral("صفحة 50 · الجزء 3");
        QTest::newRow("not resolved") << false << QStringLiteral("صفحة 50")
                                      << QStringLiteral("انتقال سريع إلى موضع محفوظ.");
    }
    void cardsNameThePageOnceItsChromeIsKnown()
    {
        QFETCH(bool, named);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        std::optional<MushafPageChrome> chrome;
        if (named)
            chrome = MushafPageChrome{50, QStringLiteral("البقرة"), 3};
        const SavedPageCard card = SavedPagesState::cardFor(50, chrome);
        QCOMPARE(card.title, title);
        QCOMPARE(card.subtitle, subtitle);
        // A chrome without a surah name leaves the card unnamed.
        QCOMPARE(SavedPagesState::cardFor(50, MushafPageChrome{50, QString(), 3}).title, QStringLiteral("صفحة 50"));
    }

    // The stored "12, x, 3, 12" shows 3, 12, 12; removing 12 stores "3" and tells the shell.
    void storedListShowsDuplicatesAndRemovalRewritesIt()
    {
        // The entry x is no number and gets no card; the others are sorted as numbers, so 3 comes
        // before 12.
        MemoryPreferenceStore prefs;
        prefs.setStringList(kKey, {"12", "x", "3", "12"});
        PageBookmarkStore store([&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); });
        SavedPagesState state([&store] { return store.pages(); }, [&store](int page) { return store.remove(page); },
                              nullptr);
        QTRY_VERIFY(!state.loading());
        QCOMPARE(cardPages(state), (QList<int>{3, 12, 12}));
        QSignalSpy removed(&state, &SavedPagesState::removed);
        state.remove(12);
        QTRY_COMPARE(removed.count(), 1);
        QTRY_COMPARE(cardPages(state), QList<int>{3});
        QCOMPARE(prefs.getStringList(kKey), QStringList{"3"});
        state.remove(3);
        // Removing the last page is a removal like the others: the signal comes again and the list
        // ends up empty, not loading.
        QTRY_COMPARE(removed.count(), 2);
        QTRY_VERIFY(!state.loading());
        QVERIFY(state.cards().isEmpty());
    }

    // The activation's reload and a removal's reload overlap: the older answer, holding the
    // removed page, arrives last and is dropped.
    void aLateOlderLoadCannotBringBackARemovedPage()
    {
        HeldReads reads;
        QList<int> removals;
        SavedPagesState state(reads.reader(), [&](int page) {
            removals << page;
            return QtFuture::makeReadyFuture();
        }, nullptr);
        // Read 0 is the one the constructor started.
        reads.release(0, {3, 12});
        QCOMPARE(cardPages(state), (QList<int>{3, 12}));
        state.setActive(true); // read 1, held
        state.remove(12);      // then read 2
        QTRY_COMPARE(reads.held.size(), 3);
        // Two reads are open, and the state stays loading until the newer of them answers.
        QVERIFY(state.loading());
        reads.release(2, {3});
        QCOMPARE(cardPages(state), QList<int>{3});
        reads.release(1, {3, 12});
        QCOMPARE(cardPages(state), QList<int>{3});
        QVERIFY(!state.loading());
        QCOMPARE(removals, QList<int>{12});
    }

    // Only the step from inactive to active reads again: a repeated activation and a deactivation
    // leave the count at 2, and the next activation makes it 3.
    void becomingActiveLoadsAgain()
    {
        HeldReads reads;
        SavedPagesState state(reads.reader(), [](int) { return QtFuture::makeReadyFuture(); }, nullptr);
        QCOMPARE(reads.held.size(), 1);
        state.setActive(true);
        QCOMPARE(reads.held.size(), 2);
        state.setActive(true);
        state.setActive(false);
        QCOMPARE(reads.held.size(), 2);
        state.setActive(true);
        QCOMPARE(reads.held.size(), 3);
    }
};

QTEST_MAIN(TestSavedPages)
#include "tst_saved_pages.moc"
