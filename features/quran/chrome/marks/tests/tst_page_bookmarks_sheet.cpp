/*
 * Exercises the state behind the sheet of bookmarked pages: how a query filters the list, what
 * each row says, and how a removal travels through a callback into the stored preferences. Tests
 * that remove nothing give the sheet an empty callback, while the removal tests connect it to a
 * real PageBookmarkStore over memory preferences. Header values come from the fixed sheetPeek
 * table, so no loaded book is needed. A removal completes through futures, so those tests wait for
 * the changed signal or the stored list before they compare the rest.
 */
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "features/quran/chrome/marks/page_bookmarks_sheet_state.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// The store's own key, so the tests seed and read the same list that the store rewrites.
const QString kSavedKey = QString::fromLatin1(PageBookmarkStore::kKey);

// Cached header values for a few pages; every other page is not cached.
std::optional<MushafPageChrome> sheetPeek(int page)
{
    switch (page) {
    case 50:
        return MushafPageChrome{50, QStringLiteral("آل عمران"), 3};
    // Pages 77 and 106 share a surah but not a juz, so a name finds both and a juz number can
    // single one out.
    case 77:
        return MushafPageChrome{77, QStringLiteral("النساء"), 4};
    case 106:
        return MushafPageChrome{106, QStringLiteral("النساء"), 6};
    default:
        return std::nullopt;
    }
}

// Reduces rows to their page numbers in row order; a row without a page entry would appear as 0
// instead of being skipped.
QList<int> sheetPages(const QVariantList& rows)
{
    QList<int> pages;
    for (const QVariant& row : rows)
        pages << row.toMap().value(QStringLiteral("page")).toInt();
    return pages;
}

// The sheet over a real store on memory preferences.
struct SheetOverStore
{
    MemoryPreferenceStore prefs;
    // The order of the members matters: the store hands out the address of prefs and the sheet's
    // callback uses the store, so each must be destroyed before what it refers to. Both lambdas
    // capture this, so a fixture must stay where it was built.
    PageBookmarkStore store{[this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }};
    PageBookmarksSheetState sheet{&sheetPeek, [this](int page) { return store.remove(page); }};
};

} // namespace

// Qt Test runs the private slots as tests; one with a matching _data slot runs once for each row.
class TestPageBookmarksSheet : public QObject
{
    Q_OBJECT

private slots:
    // The numeral setting outlives a test, so it is reset after each one; otherwise Eastern digits
    // would leak into later expected texts.
    void cleanup() { setNumeralsUseEastern(false); }

    void filtersByNumberSurahOrJuz_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("matches");
        QTest::newRow("empty: all, in order") << "  " << QList<int>{3, 50, 77, 106, 250};
        // The number matches as a substring: 250 contains 50, so both pages are expected.
        QTest::newRow("Western 50") << "50" << QList<int>{50, 250};
        QTest::newRow("Arabic-Indic 50") << QStringLiteral("٥٠") << QList<int>{50, 250};
        QTest::newRow("a surah name") << QStringLiteral("النساء") << QList<int>{77, 106};
        QTest::newRow("a name with spaces, trimmed") << QStringLiteral("  آل عمران ") << QList<int>{50};
        QTest::newRow("an uncached page by its number") << "250" << QList<int>{250};
        QTest::newRow("an uncached page never by a name") << QStringLiteral("البقرة") << QList<int>{};
        // None of the listed page numbers contains a 4, so page 77 can match only through its juz.
        QTest::newRow("a juz") << "4" << QList<int>{77};
    }
    void filtersByNumberSurahOrJuz()
    {
        QFETCH(QString, query);
        QFETCH(QList<int>, matches);
        const QList<int> pages{3, 50, 77, 106, 250};
        // The filter is checked alone first, then through the sheet's rows, which must give the
        // same pages in the same order.
        QCOMPARE(PageBookmarksSheetState::filterPages(pages, query, &sheetPeek), matches);
        PageBookmarksSheetState sheet(&sheetPeek, {});
        sheet.setPages(pages);
        sheet.setQuery(query);
        QCOMPARE(sheetPages(sheet.rows()), matches);
        // The empty text must be present exactly when no page matches.
        QCOMPARE(sheet.emptyText().isEmpty(), !matches.isEmpty());
    }

    void rowsCarryTitleSubtitleAndNumber()
    {
        setNumeralsUseEastern(true);
        PageBookmarksSheetState sheet(&sheetPeek, {});
        sheet.setPages({50, 250});
        const QVariantList rows = sheet.rows();
        const QVariantMap cached = rows.at(0).toMap();
        QCOMPARE(cached.value("title").toString(), QStringLiteral("آل عمران"));
        QCOMPARE(cached.value("subtitle").toString(), QStringLiteral("صفحة ٥٠ · الجزء ٣"));
        QCOMPARE(cached.value("number").toString(), QStringLiteral("٥٠"));
        const QVariantMap uncached = rows.at(1).toMap();
        // Without cached header values the page label stands in for the surah name, so title and
        // subtitle are equal.
        QCOMPARE(uncached.value("title").toString(), QStringLiteral("صفحة ٢٥٠"));
        QCOMPARE(uncached.value("subtitle").toString(), QStringLiteral("صفحة ٢٥٠"));
        QCOMPARE(sheet.countText(), QStringLiteral("٢ صفحة"));
    }

    void searchFieldOnlyAboveEightPages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("search");
        // The two rows sit on either side of the limit: eight pages have no search field, nine do.
        QTest::newRow("8") << 8 << false;
        QTest::newRow("9") << 9 << true;
    }
    void searchFieldOnlyAboveEightPages()
    {
        QFETCH(int, count);
        QFETCH(bool, search);
        QList<int> pages;
        for (int i = 1; i <= count; ++i)
            pages << i;
        PageBookmarksSheetState sheet(&sheetPeek, {});
        sheet.setPages(pages);
        QCOMPARE(sheet.showsSearch(), search);
    }

    // Entries 12, x and 3: removing 12 leaves exactly "3"; the sheet drops the row and tells
    // the reader. Removing the last page leaves the empty text and no count.
    void removalWritesTheStoreThenTheSheet()
    {
        SheetOverStore fixture;
        fixture.prefs.setStringList(kSavedKey, {"12", "x", "3"});
        fixture.sheet.setPages({3, 12});
        // Attached after the pages are set, so the counts below come from the removals alone.
        QSignalSpy changed(&fixture.sheet, &PageBookmarksSheetState::changed);
        fixture.sheet.removePage(12);
        // The sheet changes only after the store's future completes, so this runs the event loop
        // until the signal arrives.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(fixture.prefs.getStringList(kSavedKey), QStringList{"3"});
        QCOMPARE(fixture.sheet.pages(), QList<int>{3});
        fixture.sheet.removePage(3);
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(fixture.prefs.getStringList(kSavedKey), QStringList{});
        QCOMPARE(fixture.sheet.countText(), QString());
        QCOMPARE(fixture.sheet.emptyText(), QStringLiteral("لا توجد صفحات محفوظة بعد."));
    }

    void removalKeepsTheQueryAndRefilters()
    {
        SheetOverStore fixture;
        fixture.prefs.setStringList(kSavedKey, {"50", "77", "106"});
        fixture.sheet.setPages({50, 77, 106});
        fixture.sheet.setQuery(QStringLiteral("النساء"));
        QSignalSpy changed(&fixture.sheet, &PageBookmarksSheetState::changed);
        fixture.sheet.removePage(77);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(fixture.sheet.query(), QStringLiteral("النساء"));
        // Pages 50 and 106 remain, and the kept query lets only 106 through.
        QCOMPARE(sheetPages(fixture.sheet.rows()), QList<int>{106});
        fixture.sheet.removePage(106);
        QTRY_COMPARE(changed.count(), 2);
        // Page 50 is still bookmarked but hidden by the query, so the text speaks of no matches
        // rather than no saved pages.
        QCOMPARE(fixture.sheet.emptyText(), QStringLiteral("لا توجد نتائج مطابقة."));
    }

    // A removal still being written when the sheet closes is stored, but the closed sheet
    // neither changes its list nor reports.
    void aClosedSheetsRemovalStillWrites()
    {
        MemoryPreferenceStore prefs;
        prefs.setStringList(kSavedKey, {"4", "9"});
        // While this promise is unfinished the store has no preferences to write to, which holds
        // the removal open until after close().
        QPromise<PreferenceStore*> opening;
        opening.start();
        PageBookmarkStore store([&] { return opening.future(); });
        PageBookmarksSheetState sheet(&sheetPeek, [&](int page) { return store.remove(page); });
        sheet.setPages({4, 9});
        QSignalSpy changed(&sheet, &PageBookmarksSheetState::changed);
        sheet.removePage(4);
        sheet.close();
        opening.addResult(&prefs);
        opening.finish();
        QTRY_COMPARE(prefs.getStringList(kSavedKey), QStringList{"9"});
        // A count of zero proves little right after the write, so a late report gets time to show
        // up first.
        QTest::qWait(20);
        QCOMPARE(changed.count(), 0);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(sheet.pages(), (QList<int>{4, 9}));
    }

    // The pages are the sheet's own copy, taken once.
    void takesThePagesOnce()
    {
        PageBookmarksSheetState sheet(&sheetPeek, {});
        sheet.setPages({1, 2});
        // A second call is ignored: it neither replaces the list nor adds 5 to it.
        sheet.setPages({5});
        QCOMPARE(sheet.pages(), (QList<int>{1, 2}));
    }
};

// Runs under a QCoreApplication, so no display is needed while the waits above still have an event
// loop.
QTEST_GUILESS_MAIN(TestPageBookmarksSheet)
#include "tst_page_bookmarks_sheet.moc"
