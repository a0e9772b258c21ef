/*
 * Checks the state behind the list of saved pages, from loading and searching to removing, over a
 * real bookmark store that writes to preferences in memory. The ports pass calls on to that store
 * unless a test sets a flag that holds the load or makes the removal fail. The state starts
 * loading when it is built, so tests set those flags first and wait for the load before they act.
 * A removal changes the list at once and is settled later, when the store answers.
 */
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/study/bookmarks_notes/bookmarks_screen_state.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Taken from the store's own constant, so the fixture reads and writes the very entry the store
// uses.
const QString kPagesKey = QString::fromLatin1(PageBookmarkStore::kKey);

// The saved pages over a preference store of the test's own, the header values of pages 1
// and 50 cached, and the toasts said.
struct PagesFixture
{
    // The strings are written past the bookmark store, which lets a test plant a value such as "x"
    // that is not a page number.
    explicit PagesFixture(const QStringList& stored)
        : bookmarks([this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); })
    {
        prefs.setStringList(kPagesKey, stored);
    }

    // The ports point back into the fixture, so it has to be declared before the state and outlive
    // it.
    BookmarksScreenState::Ports ports()
    {
        BookmarksScreenState::Ports p;
        p.pages = [this] {
            // A held load answers only when the test finishes the promise, which the test must
            // also have started.
            if (hold)
                return held.future();
            return bookmarks.pages();
        };
        p.remove = [this](int page) {
            // The failure is made here and the store is never called, so the saved pages stay as
            // they were.
            if (failRemove) {
                QPromise<void> failed;
                failed.start();
                failed.setException(std::make_exception_ptr(PageBookmarkError(u"cannot write"_s)));
                failed.finish();
                return failed.future();
            }
            return bookmarks.remove(page);
        };
        // Pages other than 1 and 50 have no cached header, so they can be found by number only.
        p.peek = [](int page) -> std::optional<SavedPageHeader> {
            if (page == 1)
                return SavedPageHeader{u"الفاتحة"_s, 1};
            if (page == 50)
                return SavedPageHeader{u"آل عمران"_s, 3};
            return std::nullopt;
        };
        p.toast = [this](QQuickItem*, const ToastRequest& r) { toasts << r.message; };
        return p;
    }

    QStringList stored() const { return prefs.getStringList(kPagesKey).value_or(QStringList()); }

    // Declared before the bookmark store, which gets a pointer to it: members are built in this
    // order and destroyed in reverse.
    MemoryPreferenceStore prefs;
    PageBookmarkStore bookmarks;
    bool failRemove = false;
    bool hold = false;
    QPromise<QList<int>> held;
    QStringList toasts;
};

// Returns false after five seconds. The caller wraps it in QVERIFY, which then ends the test
// itself; inside this helper the macro could not do that.
bool waitLoaded(BookmarksScreenState& state)
{
    return QTest::qWaitFor([&] { return !state.loading(); }, 5000);
}

// Both ends are included: 1 to 8 gives eight pages.
QStringList pageTexts(int from, int to)
{
    QStringList out;
    for (int p = from; p <= to; ++p)
        out << QString::number(p);
    return out;
}

} // namespace

class TestBookmarksScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { setNumeralsUseEastern(false); }

    // As text, "100" sorts before "12" and "7"; as numbers the order is 7, 12, 100. The subtitle
    // counts the pages left after "x" is dropped, so "x" and "3" make 1.
    void loadsNumbersInPageOrder_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("body");
        QTest::newRow("text order to page order") << QStringList{"100", "12", "7"} << QList<int>{7, 12, 100} << u"list"_s;
        QTest::newRow("not a number: not shown") << QStringList{"x", "3"} << QList<int>{3} << u"list"_s;
        QTest::newRow("none") << QStringList{} << QList<int>{} << u"empty"_s;
    }
    void loadsNumbersInPageOrder()
    {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, pages);
        QFETCH(QString, body);
        PagesFixture f(stored);
        BookmarksScreenState state(f.ports());
        QCOMPARE(state.body(), u"loading"_s);
        QVERIFY(waitLoaded(state));
        QCOMPARE(state.pages(), pages);
        QCOMPARE(state.body(), body);
        QCOMPARE(state.subtitle(), QString::number(pages.size()) + u" صفحة محفوظة"_s);
    }

    void theSearchFieldShowsFromNinePages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("search");
        QTest::newRow("8") << 8 << false;
        QTest::newRow("9") << 9 << true;
    }
    void theSearchFieldShowsFromNinePages()
    {
        QFETCH(int, count);
        QFETCH(bool, search);
        PagesFixture f(pageTexts(1, count));
        BookmarksScreenState state(f.ports());
        QVERIFY(waitLoaded(state));
        QCOMPARE(state.showsSearch(), search);
    }

    // The query 5 matches part of a number, so it finds 5 and 50. Digits of either script work
    // here, so ٥٠ finds page 50. The query 3 is in no page number and finds page 50 through its
    // juz.
    void searches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("blank") << u"  "_s << QList<int>{1, 5, 50, 77};
        QTest::newRow("Arabic-Indic digits") << u"٥٠"_s << QList<int>{50};
        QTest::newRow("Western digits") << u"5"_s << QList<int>{5, 50};
        QTest::newRow("a surah: only cached pages") << u"عمران"_s << QList<int>{50};
        QTest::newRow("a juz number") << u"3"_s << QList<int>{50};
        QTest::newRow("nothing") << u"ق"_s << QList<int>{};
    }
    void searches()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, shown);
        PagesFixture f({"1", "5", "50", "77"});
        BookmarksScreenState state(f.ports());
        QVERIFY(waitLoaded(state));
        state.setQuery(query);
        QCOMPARE(state.shownPages(), shown);
        QCOMPARE(state.body(), shown.isEmpty() ? u"noResults"_s : u"list"_s);
    }

    // Page 7 has no cached header, so its title falls back to the page number. Page 50 is titled
    // with its surah, and its accessible label adds the page and the juz, which the row itself
    // carries as a plain number.
    void rowsCarryTheCachedHeaderValues()
    {
        setNumeralsUseEastern(true);
        PagesFixture f({"7", "50"});
        BookmarksScreenState state(f.ports());
        QVERIFY(waitLoaded(state));
        const QVariantList rows = state.rows();
        QCOMPARE(rows.size(), 2);
        const QVariantMap plain = rows[0].toMap();
        QCOMPARE(plain.value(u"title"_s).toString(), u"صفحة ٧"_s);
        QCOMPARE(plain.value(u"accessibleLabel"_s).toString(), u"صفحة ٧"_s);
        const QVariantMap cached = rows[1].toMap();
        QCOMPARE(cached.value(u"title"_s).toString(), u"آل عمران"_s);
        QCOMPARE(cached.value(u"juz"_s).toInt(), 3);
        QCOMPARE(cached.value(u"accessibleLabel"_s).toString(), u"صفحة ٥٠ · الجزء ٣"_s);
        QCOMPARE(state.subtitle(), u"٢ صفحة محفوظة"_s);
    }

    void removesAtOnceAndTellsTheReader()
    {
        PagesFixture f({"x", "3", "12"});
        BookmarksScreenState state(f.ports());
        QVERIFY(waitLoaded(state));
        // The spy starts after the load, so it counts only what the removal causes.
        QSignalSpy changed(&state, &BookmarksScreenState::changed);
        state.remove(3, nullptr);
        // The row goes before the store has answered; the signal follows later and is therefore
        // waited for.
        QCOMPARE(state.count(), 1); // at once
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(state.pages(), QList<int>{12});
        // The store writes numbers only.
        QCOMPARE(f.stored(), QStringList{u"12"_s});
        QVERIFY(f.toasts.isEmpty());
    }

    // A removal the store cannot write: the row comes back, the user is told, the reader is not.
    void aFailedRemovalBringsTheRowBack()
    {
        PagesFixture f({"3", "12"});
        f.failRemove = true;
        BookmarksScreenState state(f.ports());
        QVERIFY(waitLoaded(state));
        QSignalSpy changed(&state, &BookmarksScreenState::changed);
        state.remove(3, nullptr);
        QCOMPARE(state.count(), 1);
        // The count drops to 1 at once and returns to 2 when the failure arrives. Page 3 must come
        // back in its place before 12, not at the end.
        QTRY_COMPARE(state.count(), 2);
        QCOMPARE(state.pages(), (QList<int>{3, 12}));
        QCOMPARE(f.toasts, QStringList{u"تعذّر حذف الصفحة"_s});
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.stored(), (QStringList{u"3"_s, u"12"_s}));
    }

    void aLoadArrivingAfterTheScreenClosedChangesNothing()
    {
        PagesFixture f({"3"});
        // The hold is set and the promise started before the state is built, since building it
        // asks for the pages.
        f.hold = true;
        f.held.start();
        BookmarksScreenState state(f.ports());
        QSignalSpy pages(&state, &BookmarksScreenState::pagesChanged);
        state.close();
        f.held.addResult(QList<int>{3});
        f.held.finish();
        // Leaves time for the late result to be delivered. The state still says it is loading,
        // because a closed state ignores what arrives.
        QTest::qWait(50);
        QVERIFY(state.loading());
        QCOMPARE(pages.count(), 0);
    }
};

QTEST_MAIN(TestBookmarksScreen)
#include "tst_bookmarks_screen.moc"
