/*
 * Runs the index screen's state against a small in-memory mushaf and checks what a reader would
 * see: the rows of a tab, the row it opens at, filtering, jumps and the facts a row gains once
 * built. The fixture rebuilds the fake sources and the controller before a test runs, and hands
 * the same sources to the openings singleton, so a failure planted in the fake reaches both.
 * Screen tests move the reader first and create the state afterwards, then drain pending work
 * before they look at results. The last tests call plain layout, text and drawing helpers and need
 * no screen.
 */
#include "features/quran/index/fahras_layout.h"
#include "features/quran/index/fahras_openings.h"
#include "features/quran/index/surah_list_screen_state.h"

#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"

#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// The openings read from the small mushaf's own sources.
class ScreenOpeningSource final : public FahrasOpeningSource
{
public:
    explicit ScreenOpeningSource(std::shared_ptr<testing::FakeReaderSources> sources)
        : m_sources(std::move(sources))
    {
    }
    bool available() const override { return true; }
    QFuture<OptionalVerse> resolveOpeningVerse(const ThumunModel& thumn) override
    {
        return m_sources->resolveThumnOpeningVerse(thumn);
    }
    // Priming and loading return futures that are already finished, so nothing that waits on them
    // is held up; the tests' opening data comes from resolveOpeningVerse alone.
    QFuture<void> primeOpenings(const QList<ThumunModel>&) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> loadPrinted(int, int) override { return QtFuture::makeReadyFuture(); }
    void prefetchPrinted(const QList<std::pair<int, int>>&) override {}

private:
    // Shared with the fixture and the controller, so a thumun id added to failingOpeningThumuns
    // during a test also affects the openings resolved here.
    std::shared_ptr<testing::FakeReaderSources> m_sources;
};

// Reduces the rows to their numbers in display order, so a comparison covers both which rows are
// kept and how they are sorted.
QList<int> screenNumbers(const SurahListScreenState& state)
{
    QList<int> out;
    for (const FahrasRow& row : state.rows())
        out.append(row.number);
    return out;
}

} // namespace

class TestFahrasScreenState : public QObject
{
    Q_OBJECT

    std::shared_ptr<testing::FakeReaderSources> m_mushaf;
    std::unique_ptr<QuranController> m_controller;

    // A screen over the small mushaf with the reader on the page.
    std::unique_ptr<SurahListScreenState> openAt(int tab, int page)
    {
        // The page has to be reached before the state starts, because the state snapshots the
        // reader's place and later navigation does not move that snapshot.
        testing::finish(m_controller->navigateToPage(page));
        auto state = std::make_unique<SurahListScreenState>(m_controller.get(), tab);
        state->start();
        testing::drain();
        return state;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so failure
    // counters and navigation do not carry over.
    void init()
    {
        // The numeral setting is global. Expected texts such as "الصفحة 4" are written in Western
        // digits, so it is pinned here.
        setNumeralsUseEastern(false);
        m_mushaf = testing::smallMushaf();
        // Each entry is juz, surah, ayah: juz 2 starts at 3:1 and juz 3 at 3:6. The juz search for
        // surah 3 depends on both starts lying in that surah.
        m_mushaf->juzStarts = {{1, 1, 1}, {2, 3, 1}, {3, 3, 6}};
        FahrasOpenings::instance().setSourceForTesting(std::make_shared<ScreenOpeningSource>(m_mushaf));
        m_controller = std::make_unique<QuranController>(m_mushaf);
        m_controller->onInit();
        // Navigation in openAt needs a controller that has finished loading, so a failed bootstrap
        // stops the test here.
        QVERIFY(testing::finish(m_controller->bootstrapped()));
    }
    void cleanup()
    {
        // The screen state received a raw pointer to this controller. It is a local of the test
        // function and is already destroyed when cleanup runs, so the controller can go now. The
        // singleton outlives the fixture and must then drop its source.
        m_controller.reset();
        FahrasOpenings::instance().setSourceForTesting(nullptr);
    }

    // The tabs run from 0 to 4: -3 is raised to 0, 9 is lowered to 4, and 2 is kept.
    void clampsTheInitialTab_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("opened");
        QTest::newRow("below") << -3 << 0;
        QTest::newRow("above") << 9 << 4;
        QTest::newRow("juz") << 2 << 2;
    }
    void clampsTheInitialTab()
    {
        QFETCH(int, asked);
        QFETCH(int, opened);
        const auto state = openAt(asked, 5);
        QCOMPARE(state->selectedTab(), opened);
    }

    // The reader on page 5 stands in surah 3, juz 2, hizb 2, thumun 9; no naqza starts there.
    void anchorsAtTheReadersPlace_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("surah") << 0 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("naqza without a match opens at row 0") << 1 << 0 << QList<int>{1, 2};
        QTest::newRow("juz") << 2 << 1 << QList<int>{1, 2, 3};
        QTest::newRow("hizb") << 3 << 1 << QList<int>{1, 2, 3};
        // The anchor is a row index, not a thumun number: in 1, 2, 3, 9 the reader's thumun 9 sits
        // at index 3.
        QTest::newRow("thumn") << 4 << 3 << QList<int>{1, 2, 3, 9, 10, 17, 18};
    }
    void anchorsAtTheReadersPlace()
    {
        QFETCH(int, tab);
        QFETCH(int, anchor);
        QFETCH(QList<int>, numbers);
        const auto state = openAt(tab, 5);
        QCOMPARE(screenNumbers(*state), numbers);
        QCOMPARE(state->anchorIndex(), anchor);
        // On the naqza tab row 0 is a fallback and not the reader's place, so its key is not
        // expected to equal the current mark.
        if (tab != 1)
            QCOMPARE(state->rows()[anchor].markKey, state->currentMarkKey());
    }

    void filtersEachTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("surah by name") << 0 << QStringLiteral("عمران") << QList<int>{3};
        QTest::newRow("surah by English name") << 0 << QStringLiteral("baqara") << QList<int>{2};
        QTest::newRow("surah by revelation") << 0 << QStringLiteral("مكية") << QList<int>{1};
        // Digits are also matched against the ayah count, so "20" finds surah 2 although no surah
        // in the list has that number.
        QTest::newRow("surah by ayah count") << 0 << QStringLiteral("20") << QList<int>{2};
        QTest::newRow("hizb in Western digits") << 3 << QStringLiteral("3") << QList<int>{3};
        QTest::newRow("hizb in Arabic-Indic digits") << 3 << QStringLiteral("٣") << QList<int>{3};
        QTest::newRow("thumn by its words") << 4 << QStringLiteral("ومن الناس") << QList<int>{3};
        // A juz is found through the surah it starts in; init puts the starts of juz 2 and juz 3
        // in surah 3.
        QTest::newRow("juz by its surah") << 2 << QStringLiteral("عمران") << QList<int>{2, 3};
        // A query of vowel marks and a space leaves nothing to match, so all three rows stay. It
        // still counts as a query: the anchor is 0, where the unfiltered surah tab on page 5 opens
        // at 2.
        QTest::newRow("marks only keep every row") << 0 << QStringLiteral("َ ُ") << QList<int>{1, 2, 3};
        QTest::newRow("nothing matches") << 4 << QStringLiteral("zzz") << QList<int>{};
    }
    void filtersEachTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, query);
        QFETCH(QList<int>, numbers);
        const auto state = openAt(tab, 5);
        state->changeSearch(query, false);
        QCOMPARE(screenNumbers(*state), numbers);
        // Any query that is not blank opens the list at its first row.
        QCOMPARE(state->anchorIndex(), 0);
        if (numbers.isEmpty())
            QCOMPARE(state->emptyText(), QStringLiteral("لا توجد نتائج مطابقة"));
    }

    // Separates two notions of place: the snapshot, fixed when a tab is opened, and the live mark.
    // The reader goes from thumun 9 to thumun 1; the snapshot stays at 9 until a tab is selected,
    // while the mark key becomes "t:1" at once.
    void switchingTabsTakesANewSnapshotAndClearsTheQuery()
    {
        const auto state = openAt(4, 5);
        QCOMPARE(state->anchorIndex(), 3);
        state->changeSearch(QStringLiteral("الحمد"), false);
        QVERIFY(testing::finish(m_controller->navigateToPage(2)));
        // Typing does not move the snapshot; the live mark follows the reader.
        QCOMPARE(state->snapshot().thumnId, 9);
        QCOMPARE(state->currentMarkKey(), QStringLiteral("t:1"));
        // Created after the navigation, so the single expected scroll can only come from
        // selectTab.
        QSignalSpy scrolls(state.get(), &SurahListScreenState::scrollToAnchor);
        // Tab 4 is already open. Selecting it again must still count as a switch: the query is
        // cleared, the snapshot is retaken and the anchor moves from 3 to 0.
        state->selectTab(4);
        QCOMPARE(state->query(), QString());
        QCOMPARE(state->snapshot().thumnId, 1);
        QCOMPARE(state->anchorIndex(), 0);
        QCOMPARE(scrolls.size(), 1);
    }

    // A failed juz load shows the tab's empty text; the next switch to the tab asks again.
    void aFailedJuzLoadShowsTheEmptyTextAndRetries()
    {
        // One planned failure, set before the screen opens because opening the juz tab starts the
        // load. The second request then succeeds.
        m_mushaf->failingJuzStartLoads = 1;
        const auto state = openAt(2, 5);
        QVERIFY(!state->tabLoading());
        QCOMPARE(state->rowCount(), 0);
        QCOMPARE(state->emptyText(), QStringLiteral("لا توجد أجزاء للعرض"));
        state->selectTab(2);
        testing::drain();
        QCOMPARE(screenNumbers(*state), (QList<int>{1, 2, 3}));
    }

    // The arguments of open are row indexes in the list 1, 2, 3, 9, 10, 17, 18, so 5 is thumun 17
    // and 6 is thumun 18.
    void opensTheRowOrToastsTheTabsFailure()
    {
        const auto state = openAt(4, 2);
        QSignalSpy opened(state.get(), &SurahListScreenState::opened);
        QSignalSpy failed(state.get(), &SurahListScreenState::jumpFailed);
        state->open(5); // thumun 17 opens at 3:6, on page 6
        testing::drain();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(m_controller->currentPage(), 6);
        state->open(6); // thumun 18 names an ayah without geometry
        testing::drain();
        // The count is still 1 from the first jump: a failed jump reports through jumpFailed and
        // must not emit opened as well.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("تعذّر فتح موضع هذا الثمن في المصحف الليبي."));
    }

    void printsTheTitleOnlyWhenItsWordsAreFound()
    {
        const auto state = openAt(4, 2);
        // Facts are resolved for rows reported as built. Index 2 is thumun 3 and index 4 is thumun
        // 10; the drain lets both lookups finish before they are read.
        state->rowBuilt(2);
        state->rowBuilt(4);
        testing::drain();
        // "ومن الناس" opens 2:13 with its first two words.
        const QVariantMap found = state->rowFacts(2, state->factsRevision());
        QCOMPARE(found.value(QStringLiteral("printed")).toString(), QStringLiteral("printed"));
        QCOMPARE(found.value(QStringLiteral("surah")).toInt(), 2);
        QCOMPARE(found.value(QStringLiteral("ayah")).toInt(), 13);
        // Word positions are one-based and inclusive, so the two opening words are 1 to 2.
        QCOMPARE(found.value(QStringLiteral("fromWord")).toInt(), 1);
        QCOMPARE(found.value(QStringLiteral("toWord")).toInt(), 2);
        QCOMPARE(found.value(QStringLiteral("page")).toInt(), 4);
        // Thumun 10 has no opening verse.
        QCOMPARE(state->rowFacts(4, 0).value(QStringLiteral("printed")).toString(), QStringLiteral("typed"));
        QVERIFY(state->subtitleText(2, 0).endsWith(QStringLiteral(" · الصفحة 4")));
    }

    // A thumun whose opening cannot be read: its wait for the page ends, so the row says the
    // page is not available (not "..." for good).
    void aFailedOpeningEndsTheRowsWait()
    {
        // Position 2 in the controller's list and row 2 of the unfiltered thumun tab are the same
        // thumun. The failure is planted before the screen opens so that no successful lookup can
        // come first.
        const int id = m_controller->allThumuns().at(2).id;
        m_mushaf->failingOpeningThumuns.insert(id);
        const auto state = openAt(4, 2);
        state->rowBuilt(2);
        testing::drain();
        QVERIFY2(state->subtitleText(2, state->factsRevision()).endsWith(QStringLiteral(" · الصفحة غير متاحة")),
                 qPrintable(state->subtitleText(2, 0)));
        // Settled means the lookup has ended, whether or not it found a page; that is what
        // replaces the "..." text.
        QCOMPARE(state->rowFacts(2, 0).value(QStringLiteral("settled")).toBool(), true);
        // Its neighbour still gets its page.
        state->rowBuilt(3);
        testing::drain();
        QVERIFY(!state->subtitleText(3, 0).endsWith(QStringLiteral(" · الصفحة ...")));
    }

    void writesThePageAndTheQuarter_data()
    {
        // The page is a QVariant so that an invalid one can stand for "no page"; the test turns it
        // into an empty optional.
        QTest::addColumn<QVariant>("page");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page") << QVariant(12) << true << QStringLiteral("أ · الصفحة 12");
        QTest::newRow("settled without one") << QVariant() << true << QStringLiteral("أ · الصفحة غير متاحة");
        QTest::newRow("running") << QVariant() << false << QStringLiteral("أ · الصفحة ...");
    }
    void writesThePageAndTheQuarter()
    {
        QFETCH(QVariant, page);
        QFETCH(bool, settled);
        QFETCH(QString, expected);
        const std::optional<int> p = page.isValid() ? std::optional(page.toInt()) : std::nullopt;
        QCOMPARE(withLibyanPage(QStringLiteral("أ"), p, settled), expected);
    }

    // Quarters count from 1 and four make a hizb, so 6 is the second quarter of the second hizb.
    // Zero and negative values wrap round the same cycle: 0 gives 4 and -3 gives 1, where a bare
    // C++ remainder would go negative.
    void placesAQuarterInItsHizb_data()
    {
        QTest::addColumn<int>("quarter");
        QTest::addColumn<int>("place");
        QTest::newRow("6") << 6 << 2;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("0") << 0 << 4;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("-3") << -3 << 1;
    }
    void placesAQuarterInItsHizb()
    {
        QFETCH(int, quarter);
        QFETCH(int, place);
        QCOMPARE(fahrasQuarterPlace(quarter), place);
    }

    // The rows sit close to the limits. At height 900 a width of 700 gets the grid and 599 does
    // not; at width 900 a height of 500 is compact and 520 is not. A window can also be neither,
    // as 1200x550 is.
    void laysOutByWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("grid");
        QTest::newRow("700x900") << QSizeF(700, 900) << false << true;
        QTest::newRow("1200x550") << QSizeF(1200, 550) << false << false;
        QTest::newRow("599 wide") << QSizeF(599, 900) << false << false;
        QTest::newRow("900x500") << QSizeF(900, 500) << true << false;
        QTest::newRow("900x520") << QSizeF(900, 520) << false << false;
        QTest::newRow("tablet landscape") << QSizeF(1280, 800) << false << true;
        QTest::newRow("short tablet") << QSizeF(700, 450) << true << false;
    }
    void laysOutByWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(bool, compact);
        QFETCH(bool, grid);
        QCOMPARE(FahrasLayoutRules::isCompactLandscapeSheet(window), compact);
        QCOMPARE(FahrasLayoutRules::usesSurahGrid(window), grid);
    }

    void sizesTheSurahGrid()
    {
        QCOMPARE(FahrasLayoutRules::surahTileExtent(TextScaler(1.0)), 77.0);
        // A small text scale keeps the star's 44.
        QCOMPARE(FahrasLayoutRules::surahTileExtent(TextScaler(0.5)), 70.0);
        QCOMPARE(FahrasLayoutRules::gridColumns(700), 2);
        QCOMPARE(FahrasLayoutRules::gridColumns(1700), 3);
        QCOMPARE(FahrasLayoutRules::gridColumns(5000), 4);
        // 114 surahs in three columns with the reader in surah 50: the row of 48, 49, 50.
        QCOMPARE(FahrasLayoutRules::gridAnchorStart(49, 3, 114), 48);
        QCOMPARE(FahrasLayoutRules::gridAnchorStart(0, 3, 114), 0);
        // An index past the end counts as the last one, 113, whose row of three starts at 111.
        QCOMPARE(FahrasLayoutRules::gridAnchorStart(500, 3, 114), 111);
        // With no surahs there is no last index to fall back to, so the start must be 0 and not a
        // negative number.
        QCOMPARE(FahrasLayoutRules::gridAnchorStart(3, 3, 0), 0);
    }

    void drawsASixteenPointStar()
    {
        const QPainterPath star = numberStarPath(QSizeF(42, 42));
        QCOMPARE(star.elementCount(), 17); // 16 vertices and the closing line
        const QPointF top = star.elementAt(0);
        // The centre is (21, 21), so the first vertex lies 20 above it, one unit inside the box.
        // The next vertex is 16 from the centre.
        QCOMPARE(top, QPointF(21, 1));
        const QPointF second = star.elementAt(1);
        QVERIFY(qAbs(QLineF(QPointF(21, 21), second).length() - 16) < 1e-9);
        QVERIFY(second.x() > 21); // the angles run clockwise on screen
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestFahrasScreenState)
#include "tst_fahras_screen_state.moc"
