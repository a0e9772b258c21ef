/*
 * Tests the rules and the two models behind the desktop sidebar: row presentation, the browse
 * lists, and the short list of marks near the page being read. The browse tests run a real
 * QuranController over the small fixture mushaf, turn its pages and read back rows, current index
 * and signals. The marks tests feed NearbyMarks from HeldLoads, whose promises stay open until a
 * test releases them, so the order of answers is under the test's control. Tests with many cases
 * take them from the slot of the same name ending in _data.
 */
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran_shell/sidebar/desktop_sidebar_rules.h"
#include "features/quran_shell/sidebar/nearby_marks.h"
#include "features/quran_shell/sidebar/sidebar_browser_model.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Returns a controller whose bootstrap has been waited for, so callers can read rows and turn
// pages at once. The test of the state before loading builds its controller by hand instead.
std::unique_ptr<QuranController> started(std::shared_ptr<FakeReaderSources> sources = smallMushaf())
{
    auto controller = std::make_unique<QuranController>(std::move(sources));
    controller->onInit();
    finish(controller->bootstrapped());
    return controller;
}

// A page of 0 stands for a mark whose page is not known: its row title then has no page part.
NearbyMark markAt(int surah, int ayah, int page, int colour = 0)
{
    AyahMark mark;
    mark.surah = surah;
    mark.ayah = ayah;
    mark.colour = colour;
    return NearbyMark{mark, page};
}

// Reduces marks to surah and ayah but keeps their order, so a comparison checks both which marks
// were chosen and how they are sorted.
QList<std::pair<int, int>> keys(const QList<NearbyMark>& marks)
{
    QList<std::pair<int, int>> out;
    for (const NearbyMark& m : marks)
        out << std::pair(m.mark.surah, m.mark.ayah);
    return out;
}

// Loads that answer only when the test releases them, in any order.
struct HeldLoads
{
    // Entry i belongs to the i-th call of the loader, counted from 0. Entries are not removed, so
    // an index stays valid after later loads. QPromise can be moved but not copied, hence the
    // shared pointers.
    QList<std::shared_ptr<QPromise<QList<NearbyMark>>>> held;
    int calls = 0;

    NearbyMarks::Loader loader()
    {
        // The lambda keeps a pointer to this object, so a HeldLoads must outlive the NearbyMarks
        // that uses it. The tests declare it first for that reason.
        return [this] {
            ++calls;
            auto p = std::make_shared<QPromise<QList<NearbyMark>>>();
            p->start();
            held << p;
            return p->future();
        };
    }
    // Answers load i, which must already have been requested, and does so once: a finished promise
    // takes no further results. The drain at the end lets the model react before release returns,
    // so tests can check it on the next line.
    void release(int i, const QList<NearbyMark>& marks)
    {
        held[i]->addResult(marks);
        held[i]->finish();
        drain();
    }
};

// The digit choice is global to the process. Resetting it in the destructor also covers a failed
// QCOMPARE, which returns from the test early and would otherwise leave eastern digits on for the
// tests that follow.
struct EasternDigits
{
    EasternDigits() { setNumeralsUseEastern(true); }
    ~EasternDigits() { setNumeralsUseEastern(false); }
};

} // namespace

using Pairs = QList<std::pair<int, int>>;
// QTest keeps table cells by metatype, so the list needs one to be a column. The Pairs alias
// serves the same tables: written out, the comma in std::pair<int, int> would split the arguments
// of QFETCH.
Q_DECLARE_METATYPE(QList<NearbyMark>)

class TestDesktopSidebar : public QObject
{
    Q_OBJECT

private slots:
    // The toggle's label names what a tap will do, not the present state: the collapsed bar, 68
    // wide, offers to show the names, and the expanded one, 320 wide, offers to hide them.
    void rowsExplainThemselvesOnlyWhileCollapsed_data()
    {
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tooltip");
        QTest::addColumn<int>("toggleIcon");
        QTest::addColumn<QString>("toggleLabel");
        QTest::newRow("collapsed") << true << 68 << true << 0xF100 << QStringLiteral("إظهار الأسماء");
        QTest::newRow("expanded") << false << 320 << false << 0xF101 << QStringLiteral("إخفاء الأسماء");
    }
    void rowsExplainThemselvesOnlyWhileCollapsed()
    {
        QFETCH(bool, collapsed);
        QFETCH(int, width);
        QFETCH(bool, tooltip);
        QFETCH(int, toggleIcon);
        QFETCH(QString, toggleLabel);
        QCOMPARE(DesktopSidebarRules::widthFor(collapsed), width);
        QCOMPARE(DesktopSidebarRules::showsTooltip(collapsed), tooltip);
        const QVariantMap toggle = DesktopSidebarRules::toggleDestination(collapsed);
        QCOMPARE(toggle.value("icon").toInt(), toggleIcon);
        QCOMPARE(toggle.value("label").toString(), toggleLabel);
        QVERIFY(toggle.value("hint").toString().isEmpty());
    }

    void aRowTapGivesOneSelectionClick()
    {
        QList<HapticKind> felt;
        Haptics::setSink([&](HapticKind kind) { felt << kind; });
        DesktopSidebarRules::rowTapped();
        // The sink holds a reference to the local list, so it is removed before the list goes
        // away. This comes ahead of the check because a failing QCOMPARE leaves the function at
        // once.
        Haptics::setSink({});
        QCOMPARE(felt, QList<HapticKind>{HapticKind::SelectionClick});
    }

    // Tab 0 is the reader. Both conditions are needed: a selection that still exists while tab 3
    // is open does not dim the sidebar.
    void dimmedOnlyOverTheReaderWithASelection_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("dimmed");
        QTest::newRow("reader, selection") << 0 << true << true;
        QTest::newRow("reader, none") << 0 << false << false;
        QTest::newRow("saved tab, selection") << 3 << true << false;
    }
    void dimmedOnlyOverTheReaderWithASelection()
    {
        QFETCH(int, tab);
        QFETCH(bool, selection);
        QFETCH(bool, dimmed);
        QCOMPARE(DesktopSidebarRules::dimmed(tab, selection), dimmed);
    }

    // The modes are given as plain numbers and cast to SidebarBrowseMode, so these rows also pin
    // the enum's order: 0 surahs, 1 juz, 2 hizb, 3 thumun. Only surah rows have trailing text, the
    // ayah count; the other modes put the surah and the position in the subtitle.
    void browserRowsAreNumberedPerMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("firstSubtitle");
        QTest::addColumn<QString>("firstTrailing");
        QTest::addColumn<QString>("lastSubtitle");
        QTest::newRow("surahs") << 0 << QStringList{"1", "2", "3"} << QString() << QStringLiteral("7 آية")
                                << QString();
        QTest::newRow("juz") << 1 << QStringList{"1", "2", "3"} << kBaqara + QStringLiteral(" · الجزء 1") << QString()
                             << kBaqara + QStringLiteral(" · الجزء 3");
        QTest::newRow("hizb") << 2 << QStringList{"1", "2", "3"} << kBaqara + QStringLiteral(" · الحزب 1 · الجزء 1")
                              << QString() << kBaqara + QStringLiteral(" · الحزب 3 · الجزء 3");
        // Thumuns count 1..8 within their hizb, quarters 1..4 within it.
        QTest::newRow("thumun") << 3 << QStringList{"1", "2", "3", "1", "2", "1", "2"}
                                << kBaqara + QStringLiteral(" · الحزب 1 · الربع 1") << QString()
                                << kBaqara + QStringLiteral(" · الحزب 3 · الربع 1");
    }
    void browserRowsAreNumberedPerMode()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, numbers);
        QFETCH(QString, firstSubtitle);
        QFETCH(QString, firstTrailing);
        QFETCH(QString, lastSubtitle);
        auto controller = started();
        const QList<SidebarBrowseRow> rows = SidebarBrowserModel::rowsFor(SidebarBrowseMode(mode), *controller);
        QStringList shown;
        for (const SidebarBrowseRow& r : rows)
            shown << r.number;
        // This also fixes the number of rows. A mismatch ends the test here, so first() and last()
        // below are not reached with an empty list.
        QCOMPARE(shown, numbers);
        QCOMPARE(rows.first().subtitle, firstSubtitle);
        QCOMPARE(rows.first().trailing, firstTrailing);
        QCOMPARE(rows.last().subtitle, lastSubtitle);
    }

    // A quarter holds two thumuns, so the row at index 2, the third thumun, falls in quarter (3 -
    // 1) / 2 + 1 = 2. The title is the thumun's opening words.
    void thumunQuarterWithinItsHizb()
    {
        auto controller = started();
        const QList<SidebarBrowseRow> rows = SidebarBrowserModel::rowsFor(SidebarBrowseMode::Thumun, *controller);
        // The vocalised surah name; the third thumun of hizb 1 opens its second quarter.
        QCOMPARE(rows[2].subtitle, kBaqara + QStringLiteral(" · الحزب 1 · الربع 2"));
        QCOMPARE(rows[2].title, QStringLiteral("ومن الناس"));
    }

    // The model is made before the controller has any data, and has to fill itself when the data
    // arrives.
    void modesShowNothingBeforeTheDataIsLoaded()
    {
        auto controller = std::make_unique<QuranController>(smallMushaf());
        SidebarBrowserModel model(controller.get());
        for (int mode = 0; mode < 4; ++mode) {
            model.setModeValue(mode);
            QCOMPARE(model.count(), 0);
        }
        controller->onInit();
        finish(controller->bootstrapped());
        // The loop ended on mode 3, and nobody sets the mode again after loading, so the 7 thumun
        // rows show that the model refreshed by itself.
        QCOMPARE(model.count(), 7);
        model.setModeValue(0);
        QCOMPARE(model.count(), 3);
    }

    // Two models in different modes share one controller. Each must report a move only when its
    // own current entry changes, not on every page turn.
    void currentEntryFollowsTheReaderInTheShownModeOnly()
    {
        auto controller = started();
        SidebarBrowserModel surahs(controller.get());
        SidebarBrowserModel juz(controller.get());
        juz.setMode(SidebarBrowseMode::Juz);
        finish(controller->navigateToPage(2));
        QCOMPARE(surahs.currentIndex(), 1);
        // The spies are attached after the jump to page 2, so that first move is not counted.
        QSignalSpy surahMoves(&surahs, &SidebarBrowserModel::positionMoved);
        QSignalSpy juzMoves(&juz, &SidebarBrowserModel::positionMoved);
        // Same surah: nothing scrolls.
        finish(controller->navigateToPage(3));
        QCOMPARE(surahMoves.count(), 0);
        finish(controller->navigateToPage(5));
        QCOMPARE(surahMoves.count(), 1);
        QCOMPARE(surahs.currentIndex(), 2);
        QCOMPARE(surahs.data(surahs.index(2), SidebarBrowserModel::CurrentRole).toBool(), true);
        QCOMPARE(surahs.data(surahs.index(1), SidebarBrowserModel::CurrentRole).toBool(), false);
        // This count covers both page turns, 2 to 3 and 3 to 5: the juz changed once over the two.
        QCOMPARE(juzMoves.count(), 1);
        QCOMPARE(juz.currentIndex(), 1);
    }

    // A row with no known place must still report, with the reader left at page 1. Thumun row 4 is
    // such a case: by the numbering 1, 2, 3, 1, 2 it is the second thumun of hizb 2.
    void aTapJumpsThenReportsWhateverTheResult_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::newRow("surah with a page") << 0 << 2 << 5;
        QTest::newRow("surah without any region") << 0 << 3 << 1;
        QTest::newRow("thumun") << 3 << 2 << 4;
        QTest::newRow("thumun without an opening") << 3 << 4 << 1;
    }
    void aTapJumpsThenReportsWhateverTheResult()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(int, page);
        auto sources = smallMushaf();
        // Added before the controller starts, so that the load sees it. It becomes row 3 of the
        // surah list and has no ayah on any page of the fixture.
        sources->surahs.append(SurahModel{4, QStringLiteral("النِّسَاءِ"), QStringLiteral("An-Nisa"), 176, {}});
        auto controller = started(sources);
        SidebarBrowserModel model(controller.get());
        model.setModeValue(mode);
        QSignalSpy jumped(&model, &SidebarBrowserModel::jumped);
        model.activate(row);
        // The jump may finish later, so the signal is waited for. The page is then checked without
        // a retry, because the jump must be complete by the time it is reported.
        QTRY_COMPARE(jumped.count(), 1);
        QCOMPARE(controller->currentPage(), page);
    }

    // The viewport runs from 0 to 400 and its edges count as inside, so a row from 0 to 400 is
    // left alone while one ending at 416 is centred. An instant reveal centres even a visible row.
    // A row not yet built has no real geometry: its 0 to 0 must not pass for visible, and it is
    // centred without animation.
    void revealLeavesAWhollyVisibleRowAlone_data()
    {
        QTest::addColumn<bool>("instant");
        QTest::addColumn<bool>("built");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<int>("action");
        QTest::newRow("visible, animated") << false << true << 100.0 << 136.0 << int(SidebarBrowserModel::RevealNone);
        QTest::newRow("edge to edge") << false << true << 0.0 << 400.0 << int(SidebarBrowserModel::RevealNone);
        QTest::newRow("partly below") << false << true << 380.0 << 416.0
                                      << int(SidebarBrowserModel::RevealCentreAnimated);
        QTest::newRow("partly above") << false << true << -10.0 << 26.0
                                      << int(SidebarBrowserModel::RevealCentreAnimated);
        QTest::newRow("visible, instant") << true << true << 100.0 << 136.0 << int(SidebarBrowserModel::RevealCentre);
        QTest::newRow("not built") << false << false << 0.0 << 0.0 << int(SidebarBrowserModel::RevealCentre);
    }
    void revealLeavesAWhollyVisibleRowAlone()
    {
        QFETCH(bool, instant);
        QFETCH(bool, built);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(int, action);
        QCOMPARE(SidebarBrowserModel::revealAction(instant, built, top, bottom, 0, 400), action);
    }

    // The three marks closest to the page are chosen by distance, then put in mushaf order, so the
    // closest one need not come first.
    void nearestMarks_data()
    {
        QTest::addColumn<QList<NearbyMark>>("marks");
        QTest::addColumn<int>("page");
        QTest::addColumn<Pairs>("shown");
        QTest::newRow("none") << QList<NearbyMark>{} << 10 << Pairs{};
        QTest::newRow("three, all shown in mushaf order")
            << QList<NearbyMark>{markAt(3, 1, 50), markAt(1, 2, 1), markAt(2, 5, 30)} << 10
            << Pairs{{1, 2}, {2, 5}, {3, 1}};
        // Seen from page 10 the distances are 2, 2, 190 and 0, so the mark on page 200 drops out.
        QTest::newRow("four, the farthest left out")
            << QList<NearbyMark>{markAt(2, 1, 8), markAt(2, 9, 12), markAt(9, 1, 200), markAt(2, 4, 10)} << 10
            << Pairs{{2, 1}, {2, 4}, {2, 9}};
        // Two before and two after at equal distance: the earliest three in mushaf order.
        QTest::newRow("ties by mushaf order")
            << QList<NearbyMark>{markAt(2, 30, 11), markAt(2, 20, 9), markAt(2, 31, 11), markAt(2, 21, 9)} << 10
            << Pairs{{2, 20}, {2, 21}, {2, 30}};
        QTest::newRow("no page falls behind nearby pages")
            << QList<NearbyMark>{markAt(1, 1, 0), markAt(5, 1, 100), markAt(5, 2, 101), markAt(5, 3, 99)} << 100
            << Pairs{{5, 1}, {5, 2}, {5, 3}};
        // The expected results fit a page of 0 being measured like other pages: from page 100 it
        // is 100 away, nearer than 400, 401 and 402 here, but behind the 0, 1 and 1 of the case
        // above.
        QTest::newRow("no page before far pages")
            << QList<NearbyMark>{markAt(1, 1, 0), markAt(50, 1, 500), markAt(50, 2, 501), markAt(50, 3, 502)} << 100
            << Pairs{{1, 1}, {50, 1}, {50, 2}};
    }
    void nearestMarks()
    {
        QFETCH(QList<NearbyMark>, marks);
        QFETCH(int, page);
        QFETCH(Pairs, shown);
        QCOMPARE(keys(NearbyMarks::nearest(marks, page)), shown);
    }

    void fourMarksShowTheCountLinkInTheChosenDigits()
    {
        EasternDigits eastern;
        HeldLoads loads;
        // The constructor starts the first load itself, which is why release(0) works without a
        // reload(). With no controller there are no surah names, and titles fall back to the surah
        // number.
        NearbyMarks marks(loads.loader(), nullptr);
        QVERIFY(!marks.loaded());
        // The hint for an empty list waits for an answer; otherwise it would show while the marks
        // are still loading.
        QVERIFY(!marks.showsHint());
        loads.release(0, {markAt(1, 1, 1), markAt(1, 2, 1), markAt(1, 3, 1), markAt(2, 1, 2)});
        QVERIFY(marks.loaded());
        QCOMPARE(marks.rows().size(), 3);
        QVERIFY(marks.showsLink());
        // The link counts all four marks, not the three rows on display.
        QCOMPARE(marks.linkText(), QStringLiteral("الكل (٤)"));
        QCOMPARE(marks.rows().first().toMap().value("title").toString(), QStringLiteral("١ · آية ١ · ص ١"));
    }

    void threeMarksHaveNoLinkAndNoneShowTheHint()
    {
        HeldLoads loads;
        NearbyMarks marks(loads.loader(), nullptr);
        loads.release(0, {markAt(1, 1, 1), markAt(1, 2, 0), markAt(1, 3, 1)});
        QVERIFY(!marks.showsLink());
        QVERIFY(!marks.showsHint());
        // This mark has page 0, so the title ends after the ayah.
        QCOMPARE(marks.rows().at(1).toMap().value("title").toString(), QStringLiteral("1 · آية 2"));
        marks.reload();
        loads.release(1, {});
        QVERIFY(marks.showsHint());
        QVERIFY(!marks.showsLink());
    }

    // Of two overlapping loads the newer applies, whichever answers last.
    void anOlderLoadAnsweringLastIsDropped()
    {
        HeldLoads loads;
        NearbyMarks marks(loads.loader(), nullptr);
        // The constructor's load is number 0 and this one is number 1. They are released in
        // reverse order below.
        marks.reload();
        loads.release(1, {markAt(2, 2, 2)});
        loads.release(0, {markAt(1, 1, 1), markAt(3, 3, 3)});
        QCOMPARE(keys(marks.shown()), (Pairs{{2, 2}}));
    }

    void aPageTurnChoosesAgainWithoutReloading()
    {
        auto controller = started();
        HeldLoads loads;
        NearbyMarks marks(loads.loader(), controller.get());
        loads.release(0, {markAt(1, 1, 1), markAt(1, 2, 1), markAt(2, 6, 3), markAt(3, 1, 5), markAt(3, 6, 6)});
        // The reader is on page 1, so the distances are 0, 0, 2, 4 and 5 and the first three win.
        // After the turn to page 6 they are 5, 5, 3, 1 and 0, which selects the last three.
        QCOMPARE(keys(marks.shown()), (Pairs{{1, 1}, {1, 2}, {2, 6}}));
        QCOMPARE(marks.rows().first().toMap().value("current").toBool(), true);
        QSignalSpy changed(&marks, &NearbyMarks::changed);
        finish(controller->navigateToPage(6));
        // How often the signal fires for one page turn is left open; only its absence is an error.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(keys(marks.shown()), (Pairs{{2, 6}, {3, 1}, {3, 6}}));
        QCOMPARE(loads.calls, 1);
        // The controller's surah names title the rows.
        QCOMPARE(marks.rows().first().toMap().value("title").toString(), kBaqara + QStringLiteral(" · آية 6 · ص 3"));
    }

    void aMarkOpensItsAyahThenReports()
    {
        auto controller = started();
        HeldLoads loads;
        NearbyMarks marks(loads.loader(), controller.get());
        loads.release(0, {markAt(3, 6, 6)});
        QSignalSpy opened(&marks, &NearbyMarks::opened);
        marks.open(0);
        // As with a browse row, the report comes after the jump, so the page can be compared
        // directly once the signal is in.
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(controller->currentPage(), 6);
    }
};

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included below, after
// the class is defined.
QTEST_MAIN(TestDesktopSidebar)
#include "tst_desktop_sidebar.moc"
