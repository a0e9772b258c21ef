/*
 * Checks the persistent reader chrome from its pure rules up to its live objects. Table-driven
 * tests cover the plan of what is shown, the source of the header values, the foot's span and the
 * chip row's placement. Others drive the state object by hand or through a controller on fake
 * sources, and load print labels step by step into the foot model. The numerals setting and the
 * print labels are shared by the whole process, so cleanup() puts them back between tests.
 */
#include "print_label_fixture.h"

#include "core/numerals/numerals.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "features/quran/chrome/persistent_chrome_rules.h"
#include "features/quran/chrome/persistent_reader_chrome_state.h"
#include "features/quran/chrome/reader_printed_page_foot_model.h"
#include "features/quran/chrome/top_chip_row_layout.h"
#include "features/quran/controller/tests/fake_reader_sources.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// These types travel through test data columns as meta types. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(sq::ReaderChromeLayoutMode)
Q_DECLARE_METATYPE(std::optional<sq::ReaderChromeHeader>)
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(std::optional<QSizeF>)

namespace {

// The plan as a line: the start group, the centre, the end group and the rest.
QString describe(const PersistentChromePlan& plan)
{
    // A plan that is not shown is described by this word alone, whatever its other fields hold.
    if (!plan.shown)
        return u"nothing"_s;
    QStringList parts;
    if (plan.chipRow) {
        QStringList start;
        if (plan.surahChip)
            start << u"surah"_s;
        if (plan.bookmarkInStart)
            start << u"bookmark"_s;
        QStringList end;
        if (plan.bookmarkInEnd)
            end << u"bookmark"_s;
        if (plan.juzChip)
            end << u"juz"_s;
        parts << u"start[%1]"_s.arg(start.join(u','));
        // The tilde marks a pill that fades, and a dash holds the place of a missing one, so a
        // chip row always describes as start, centre, end.
        parts << (plan.prayerPill ? (plan.prayerPillFades ? u"pill~"_s : u"pill"_s) : u"-"_s);
        parts << u"end[%1]"_s.arg(end.join(u','));
    }
    if (plan.backdrop)
        parts << u"backdrop"_s;
    // The page number is described only as part of the foot; a plan with pageNumber but no foot
    // would not show it here.
    if (plan.foot)
        parts << (plan.pageNumber ? u"foot+number"_s : u"foot"_s);
    return parts.join(u' ');
}

QString modeName(ReaderChromeLayoutMode mode)
{
    // Takes what follows the first dot of the enum's text, to keep the row names short.
    return toString(mode).section(u'.', 1);
}

void waitFor(const QFuture<void>& future)
{
    // On a timeout the macro fails the test but returns only from this helper, so the calling test
    // runs on to its next line.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
}

// Digits 0..9, hizbs 1 and 2, pageHizb 1, 1, 2, 99 for pages 1..4 (hizb 99 has no label).
QByteArray footLabels()
{
    QByteArray json = R"({"surahs":{},"hizbs":{"1":)" + testing::labelJsonOf(u"الحزب ١"_s) + R"(,"2":)"
        + testing::labelJsonOf(u"الحزب ٢"_s) + R"(},"digits":{)";
    // Each digit's key is its own character, and the comma goes before every entry but the first,
    // which keeps the JSON valid.
    for (int d = 0; d <= 9; ++d)
        json += (d ? "," : "") + ('"' + QByteArray::number(d) + "\":") + testing::labelJsonOf(QString::number(d));
    // The list is indexed from page 1: page 3 reads the third entry, 2, and page 4 the fourth, 99,
    // which is missing from the hizbs above.
    json += R"(},"pageHizb":[1,1,2,99]})";
    return testing::gzipped(json);
}

} // namespace

class TestPersistentReaderChrome : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and every data row, also after a failed one, so
    // a test may leave eastern numerals or loaded labels behind.
    void cleanup()
    {
        setNumeralsUseEastern(false);
        MushafPrintLabels::resetForTesting();
    }

    // Qt Test finds a data function by its name plus _data, so the two have to be renamed
    // together.
    void whatEachChromeShows_data();
    void whatEachChromeShows();
    void headerValuesComeFromTheGivenThenTheCachedThenTheCurrentPage_data();
    void headerValuesComeFromTheGivenThenTheCachedThenTheCurrentPage();
    void theOverlayFootSpansThePrintedPage_data();
    void theOverlayFootSpansThePrintedPage();
    void chipTextsPassThroughTheNumerals();
    void theChipRowKeepsEachGroupInItsSlot_data();
    void theChipRowKeepsEachGroupInItsSlot();
    void theStateFollowsItsInputs();
    void aTurnTellsOnlyTheChromesWhosePlanMoved_data();
    void aTurnTellsOnlyTheChromesWhosePlanMoved();
    void theFootScalesLabelsLikeThePageArt_data();
    void theFootScalesLabelsLikeThePageArt();
    void pageDigitsRunLeftToRight_data();
    void pageDigitsRunLeftToRight();
    void theFootFillsInAsTheLabelsLoad();
};

// Builds the rows by crossing the table below with pages, cache and cursor. Each of the nine table
// entries meets pages 0 and 603 and the one of pages 3 and 4 on its own side, with four
// combinations of cached and cursor: 9 × 3 × 4 = 108 rows.
void TestPersistentReaderChrome::whatEachChromeShows_data()
{
    QTest::addColumn<ReaderChromeLayoutMode>("mode");
    QTest::addColumn<bool>("spread");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("cursor");
    QTest::addColumn<QString>("expected");

    // What a page with both header values shows, by mode, spread and side (odd pages are the
    // right-hand ones).
    struct Shown
    {
        ReaderChromeLayoutMode mode;
        bool spread;
        bool odd;
        QString expected;
    };
    // Only an overlay spread divides the chips between its pages: the right page takes the surah
    // and the bookmark, the left one the juz, and neither has a prayer pill. The bookmark moves to
    // the start group there, while the other chip rows keep it at the end.
    const QList<Shown> shown{
        {ReaderChromeLayoutMode::overlay, false, true, u"start[surah] pill~ end[bookmark,juz] foot+number"_s},
        {ReaderChromeLayoutMode::overlay, false, false, u"start[surah] pill~ end[bookmark,juz] foot+number"_s},
        {ReaderChromeLayoutMode::overlay, true, true, u"start[surah,bookmark] - end[] foot+number"_s},
        {ReaderChromeLayoutMode::overlay, true, false, u"start[] - end[juz] foot+number"_s},
        {ReaderChromeLayoutMode::portraitOverlayHeader, false, true, u"start[surah] pill end[bookmark,juz] backdrop"_s},
        {ReaderChromeLayoutMode::landscapeOverlayHeader, true, false, u"start[surah] pill end[bookmark,juz] backdrop"_s},
        {ReaderChromeLayoutMode::scrollHeader, true, true, u"start[surah] pill end[bookmark,juz]"_s},
        {ReaderChromeLayoutMode::scrollFooter, false, false, u"foot+number"_s},
        {ReaderChromeLayoutMode::scrollFooter, true, true, u"foot+number"_s},
    };
    // The pages that are not current: without cached values no chip; a search cursor takes
    // the page number of a single overlay page.
    for (const Shown& row : shown) {
        for (const int page : {0, 3, 4, 603}) {
            for (const bool cached : {true, false}) {
                for (const bool cursor : {false, true}) {
                    QString expected;
                    // Both pages are expected to show nothing in any mode, so they are taken
                    // before the side check and run with each table entry.
                    if (page == 0 || page == 603) {
                        expected = u"nothing"_s;
                    } else if ((page % 2 == 1) != row.odd) {
                        // Page 4 has no row under an entry for the right-hand side, nor page 3
                        // under one for the left.
                        continue;
                    } else {
                        expected = row.expected;
                        // The forms with a comma go first. Removing the bare word first would turn
                        // start[surah,bookmark] into start[,bookmark], which describe() never
                        // produces.
                        if (!cached)
                            expected.remove(u"surah,"_s).remove(u"surah"_s).remove(u",juz"_s).remove(u"juz"_s);
                        // The foot itself stays; spreads and the scroll footer keep their number
                        // under a cursor too.
                        if (cursor && row.mode == ReaderChromeLayoutMode::overlay && !row.spread)
                            expected.replace(u"foot+number"_s, u"foot"_s);
                    }
                    // The name carries every varying input, so a failure points to one
                    // combination.
                    QTest::addRow("%s %s %s page %d %s %s", qPrintable(modeName(row.mode)),
                                  row.spread ? "spread" : "single", row.odd ? "right" : "left", page,
                                  cached ? "cached" : "uncached",
                                  cursor ? "cursor" : "no cursor")
                        << row.mode << row.spread << page << cached << cursor << expected;
                }
            }
        }
    }
}

void TestPersistentReaderChrome::whatEachChromeShows()
{
    QFETCH(ReaderChromeLayoutMode, mode);
    QFETCH(bool, spread);
    QFETCH(int, page);
    QFETCH(bool, cached);
    QFETCH(bool, cursor);
    QFETCH(QString, expected);
    // The current page is another one, so only the cache gives values.
    const std::optional<ReaderChromeHeader> peeked =
        cached ? std::optional(ReaderChromeHeader{u"البقرة"_s, 1}) : std::nullopt;
    // The current page is 100, which no row uses. If its surah or juz leaked into another page,
    // the uncached rows would show chips they do not expect.
    const ReaderChromeHeaderValues header = readerChromeHeaderValues(page, std::nullopt, peeked, 100, u"آل عمران"_s, 4);
    QCOMPARE(describe(planPersistentChrome(mode, page, spread, header, cursor)), expected);
}

// The test runs these rows with page 5 as the current one, holding النساء and juz 6. Rows on page
// 7 therefore stand for a page that is not current.
void TestPersistentReaderChrome::headerValuesComeFromTheGivenThenTheCachedThenTheCurrentPage_data()
{
    using Header = std::optional<ReaderChromeHeader>;
    QTest::addColumn<int>("page");
    QTest::addColumn<Header>("given");
    QTest::addColumn<Header>("peeked");
    QTest::addColumn<QString>("surah");
    QTest::addColumn<int>("juz");
    const Header given = ReaderChromeHeader{u"الفاتحة"_s, 1};
    const Header peeked = ReaderChromeHeader{u"البقرة"_s, 2};
    // Present but without values, which is not the same as no header at all.
    const Header blank = ReaderChromeHeader{QString(), 0};
    QTest::newRow("the given header wins") << 7 << given << peeked << u"الفاتحة"_s << 1;
    QTest::newRow("else the cached one") << 7 << Header() << peeked << u"البقرة"_s << 2;
    QTest::newRow("the current page fills in what is blank") << 5 << blank << Header() << u"النساء"_s << 6;
    // A given header is taken whole: its blanks are not filled from the cached one, though that
    // has both values.
    QTest::newRow("another page keeps its blanks") << 7 << blank << peeked << QString() << 0;
    QTest::newRow("another page without values") << 7 << Header() << Header() << QString() << 0;
}

void TestPersistentReaderChrome::headerValuesComeFromTheGivenThenTheCachedThenTheCurrentPage()
{
    using Header = std::optional<ReaderChromeHeader>;
    QFETCH(int, page);
    QFETCH(Header, given);
    QFETCH(Header, peeked);
    QFETCH(QString, surah);
    QFETCH(int, juz);
    // Page 5 is current here; its surah and juz may appear only in the row for page 5.
    const ReaderChromeHeaderValues values = readerChromeHeaderValues(page, given, peeked, 5, u"النساء"_s, 6);
    QCOMPARE(values.surahName, surah);
    QCOMPARE(values.juz, juz);
}

void TestPersistentReaderChrome::theOverlayFootSpansThePrintedPage_data()
{
    using Rect = std::optional<QRectF>;
    QTest::addColumn<Rect>("rect");
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("safeLeft");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    // The column starts at 14 × s + safe left; the foot runs from rect left + 8 to rect right − 8.
    QTest::newRow("no page rectangle: the whole width") << Rect() << 372.0 << 1.0 << 0.0 << 400.0 << 0.0 << 0.0;
    // Without a rectangle the width is the column plus 14 on each side, 372 + 28 = 400, but a
    // column of 0 gives 0 and not 28.
    QTest::newRow("no room in the column: no foot") << Rect() << 0.0 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("an empty rectangle counts as none") << Rect(QRectF(30, 0, 0, 10)) << 372.0 << 1.0 << 0.0 << 400.0
                                                       << 0.0 << 0.0;
    // The column runs from 14 to 386 and the foot from 48 to 332, which leaves 48 − 14 = 34 and
    // 386 − 332 = 54.
    QTest::newRow("a page inside the column") << Rect(QRectF(40, 20, 300, 450)) << 372.0 << 1.0 << 0.0 << 300.0
                                              << 34.0 << 54.0;
    // The column starts at 14 × 1.28 + 20 = 37.92 and ends at 762.08. The foot runs from 108 to
    // 692, so both insets are 70.08; the 8 is not scaled.
    QTest::newRow("on a tablet with a safe left") << Rect(QRectF(100, 30, 600, 900)) << 724.16 << 1.28 << 20.0
                                                  << 600.0 << 70.08 << 70.08;
    // The insets would come out as 8 − 14 = −6 and 386 − 412 = −26, and both become 0. The width
    // stays that of the page.
    QTest::newRow("a page wider than the column is clamped") << Rect(QRectF(0, 0, 420, 600)) << 372.0 << 1.0 << 0.0
                                                             << 420.0 << 0.0 << 0.0;
}

void TestPersistentReaderChrome::theOverlayFootSpansThePrintedPage()
{
    using Rect = std::optional<QRectF>;
    QFETCH(Rect, rect);
    QFETCH(double, available);
    QFETCH(double, scale);
    QFETCH(double, safeLeft);
    QFETCH(double, width);
    QFETCH(double, left);
    QFETCH(double, right);
    const ReaderOverlayFoot foot = readerOverlayFoot(rect, available, scale, safeLeft);
    QCOMPARE(foot.width, width);
    // An absolute tolerance, because several expected insets are 0, where a relative comparison
    // allows no rounding error.
    QVERIFY2(qAbs(foot.leftInset - left) < 1e-9, qPrintable(QString::number(foot.leftInset)));
    QVERIFY2(qAbs(foot.rightInset - right) < 1e-9, qPrintable(QString::number(foot.rightInset)));
}

void TestPersistentReaderChrome::chipTextsPassThroughTheNumerals()
{
    // An empty name gives an empty text and not the prefix alone.
    QCOMPARE(surahChipText(QString()), QString());
    QVERIFY(!surahChipNumber(QString()));
    QCOMPARE(surahChipText(u"البقرة"_s), u"سورة البقرة"_s);
    QCOMPARE(surahChipNumber(u"البقرة"_s), std::optional<int>(2));
    // The number is found with or without the prefix, and a name that is no surah gives none.
    QCOMPARE(surahChipNumber(u"سورة الفاتحة"_s), std::optional<int>(1));
    QVERIFY(!surahChipNumber(u"ليست سورة"_s));
    // A name carrying a number gets the numerals of the setting.
    setNumeralsUseEastern(true);
    QCOMPARE(surahChipText(u"المثاني 7"_s), u"سورة المثاني ٧"_s);
}

// The row is laid out right to left: the start group ends at the right edge, x = 400 − its width,
// and the end group begins at 0. Each expected side is the width one group may fill before it is
// scaled down.
void TestPersistentReaderChrome::theChipRowKeepsEachGroupInItsSlot_data()
{
    using Size = std::optional<QSizeF>;
    QTest::addColumn<QSizeF>("start");
    QTest::addColumn<QSizeF>("end");
    QTest::addColumn<Size>("centre");
    QTest::addColumn<double>("side");
    QTest::addColumn<QRectF>("startRect");
    QTest::addColumn<QRectF>("endRect");
    QTest::addColumn<QRectF>("centreRect");
    // A row 400 × 24.
    QTest::newRow("no centre: each side (W − 8) / 2")
        << QSizeF(120, 24) << QSizeF(60, 24) << Size() << 196.0 << QRectF(280, 0, 120, 24) << QRectF(0, 0, 60, 24)
        << QRectF();
    QTest::newRow("a centre: (W − cw) / 2 − 8")
        << QSizeF(120, 24) << QSizeF(60, 20) << Size(QSizeF(100, 24)) << 142.0 << QRectF(280, 0, 120, 24)
        << QRectF(0, 2, 60, 20) << QRectF(150, 0, 100, 24);
    // 284 wide into 142: halved, vertically centred, against the right edge.
    QTest::newRow("a long surah chip is scaled into its slot")
        << QSizeF(284, 24) << QSizeF(60, 24) << Size(QSizeF(100, 24)) << 142.0 << QRectF(258, 6, 142, 12)
        << QRectF(0, 0, 60, 24) << QRectF(150, 0, 100, 24);
    // A centre of 300 is cut to 200, a scale of 2/3, so its height falls from 24 to 16. Each side
    // then gets (400 − 200) / 2 − 8 = 92. The scaled centre stays at the top of the row, unlike
    // the groups, which are centred vertically.
    QTest::newRow("the centre takes at most half the row")
        << QSizeF(40, 24) << QSizeF(40, 24) << Size(QSizeF(300, 24)) << 92.0 << QRectF(360, 0, 40, 24)
        << QRectF(0, 0, 40, 24) << QRectF(100, 0, 200, 16);
    // The 1 × 1 box is placed like any other group: y = (24 − 1) / 2 = 11.5, and x = 399 at the
    // start.
    QTest::newRow("an empty group stands 1 × 1")
        << QSizeF(0, 0) << QSizeF(0, 0) << Size() << 196.0 << QRectF(399, 11.5, 1, 1) << QRectF(0, 11.5, 1, 1)
        << QRectF();
    // 48 into a height of 24 is halved and ends at the right edge, x = 400 − 24 = 376. The 12 × 12
    // group would have room to grow but keeps its size.
    QTest::newRow("a tall group is only ever scaled down")
        << QSizeF(48, 48) << QSizeF(12, 12) << Size() << 196.0 << QRectF(376, 0, 24, 24) << QRectF(0, 6, 12, 12)
        << QRectF();
}

void TestPersistentReaderChrome::theChipRowKeepsEachGroupInItsSlot()
{
    using Size = std::optional<QSizeF>;
    QFETCH(QSizeF, start);
    QFETCH(QSizeF, end);
    QFETCH(Size, centre);
    QFETCH(double, side);
    QFETCH(QRectF, startRect);
    QFETCH(QRectF, endRect);
    QFETCH(QRectF, centreRect);
    const TopChipRowPlacement p = layoutTopChipRow({400, 24}, start, end, centre);
    QCOMPARE(p.sideWidth, side);
    QCOMPARE(p.start.rect, startRect);
    QCOMPARE(p.end.rect, endRect);
    QVERIFY(p.start.scale <= 1 && p.end.scale <= 1);
    // A null rectangle in the data stands for a row without a centre.
    QCOMPARE(p.centre.has_value(), !centreRect.isNull());
    if (p.centre)
        QCOMPARE(p.centre->rect, centreRect);
    QCOMPARE(toString(TopChip::centre), u"_TopChip.centre"_s);
}

// Drives the state through its setters alone and reads the outcome back. The steps build on each
// other: page, spread, header and bookmarks set at the start still hold when the later checks run.
void TestPersistentReaderChrome::theStateFollowsItsInputs()
{
    // Without a controller only the given header speaks.
    PersistentReaderChromeState state;
    QSignalSpy plan(&state, &PersistentReaderChromeState::planChanged);
    // No mode is set, and the expectations match the right page of an overlay spread: bookmark in
    // the start group, no juz chip, no prayer pill.
    state.setPage(3);
    state.setSpread(true);
    state.setHeaderChrome(QVariantMap{{u"surahName"_s, u"البقرة"_s}, {u"juz"_s, 1}});
    state.setBookmarkedPages({3, 9});
    QVERIFY(state.shown());
    QVERIFY(state.bookmarked());
    QVERIFY(state.bookmarkInStart());
    QVERIFY(!state.juzChip());
    QCOMPARE(state.surahChipText(), u"سورة البقرة"_s);
    QCOMPARE(state.surahChipNumber(), 2);
    QVERIFY(!state.prayerPill());

    // The left page of the same spread: 4 is not among the bookmarked pages, and the surah chip
    // belongs to the right page. Its text is empty because the chip is not shown, though the
    // header still names the surah.
    state.setPage(4);
    QVERIFY(!state.bookmarked());
    QVERIFY(!state.surahChip());
    QCOMPARE(state.surahChipText(), QString());
    QCOMPARE(state.juz(), 1);
    QVERIFY(!state.juzChipText().isEmpty());

    // Setting an equal header again must not signal, or bindings would be evaluated for nothing.
    const qsizetype before = plan.size();
    state.setHeaderChrome(QVariantMap{{u"surahName"_s, u"البقرة"_s}, {u"juz"_s, 1}});
    QCOMPARE(plan.size(), before);

    // The numbers of the "a page inside the column" row: 40 + 8 − 14 = 34, now reached through the
    // state's properties.
    state.setPageRect(QRectF(40, 20, 300, 450));
    state.setAvailableWidth(372);
    QCOMPARE(state.footWidth(), 300.0);
    QCOMPARE(state.footLeftInset(), 34.0);
    // The scroll footer has no chip row and keeps the page number, as in the table of plans.
    state.setMode(PersistentReaderChromeState::ScrollFooter);
    QVERIFY(!state.chipRow());
    QVERIFY(state.pageNumber());
}

// Each row turns the controller from one page to another and watches a single chrome, which may be
// the page arrived at, the page left or one outside the turn. The surah column is what that chrome
// shows after the turn, empty for no chip text.
void TestPersistentReaderChrome::aTurnTellsOnlyTheChromesWhosePlanMoved_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("chromePage");
    QTest::addColumn<bool>("told");
    QTest::addColumn<QString>("surah");
    // Pages 4 and 5 are al-Fatihah's in the fixture, page 9 has no header of its own: only the
    // current page fills the surah in.
    QTest::newRow("the page turned to") << 4 << 5 << 5 << true << u"الفاتحة"_s;
    QTest::newRow("the page turned from") << 4 << 5 << 4 << true << QString();
    QTest::newRow("a page away from the turn") << 4 << 5 << 9 << false << QString();
    QTest::newRow("a page away, turning back") << 5 << 4 << 9 << false << QString();
}

void TestPersistentReaderChrome::aTurnTellsOnlyTheChromesWhosePlanMoved()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, chromePage);
    QFETCH(bool, told);
    QFETCH(QString, surah);
    auto sources = std::make_shared<testing::FakeReaderSources>();
    SurahModel fatihah;
    fatihah.num = 1;
    fatihah.nameAr = u"الفاتحة"_s;
    fatihah.ayahCount = 7;
    sources->surahs = {fatihah};
    // Pages 4 and 5 share the surah, so a turn between them leaves the controller's surah name
    // alone and what changes is which page is current.
    sources->displaySurahs = {{4, 1}, {5, 1}};
    QuranController controller(sources);
    controller.onInit();
    // Navigation starts only after the controller has finished its start-up.
    QTRY_VERIFY_WITH_TIMEOUT(controller.bootstrapped().isFinished(), 10000);
    controller.navigateToPage(from);
    // Waits for the name to arrive; a late one would otherwise look like a change caused by the
    // turn.
    QTRY_COMPARE(controller.surahName(), u"الفاتحة"_s);

    // Declared after the controller, so it is destroyed first and never outlives the pointer it is
    // given.
    PersistentReaderChromeState state;
    state.setPage(chromePage);
    state.setController(&controller);
    // Lets updates from attaching the controller run out before the spy exists, so that the spy
    // counts only what the turn causes.
    QTest::qWait(20);
    QSignalSpy plan(&state, &PersistentReaderChromeState::planChanged);
    controller.navigateToPage(to);
    // A fixed wait, since the rows that expect no signal have nothing to wait for; an unwanted one
    // gets time to show up.
    QTest::qWait(50);
    QCOMPARE(!plan.isEmpty(), told);
    // Emptiness is compared first because a missing chip text is wholly empty, without the prefix
    // added below.
    QCOMPARE(state.surahChipText().isEmpty(), surah.isEmpty());
    if (!surah.isEmpty())
        QCOMPARE(state.surahChipText(), u"سورة "_s + surah);
}

// The label scale is the width over 3904, so 390.4 gives 0.1. Height and baseline follow the other
// scale alone: 24 × 1.28 = 30.72 and 17.28 × 1.28 = 22.1184. The tablet row keeps the width of the
// one before it to show that the two are independent.
void TestPersistentReaderChrome::theFootScalesLabelsLikeThePageArt_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("baseline");
    QTest::addColumn<double>("k");
    QTest::newRow("the page art's own width") << 3904.0 << 1.0 << 24.0 << 17.28 << 1.0;
    QTest::newRow("a tenth of it") << 390.4 << 1.0 << 24.0 << 17.28 << 0.1;
    QTest::newRow("on a tablet") << 390.4 << 1.28 << 30.72 << 22.1184 << 0.1;
}

void TestPersistentReaderChrome::theFootScalesLabelsLikeThePageArt()
{
    QFETCH(double, width);
    QFETCH(double, scale);
    QFETCH(double, height);
    QFETCH(double, baseline);
    QFETCH(double, k);
    const PrintedFootGeometry g = printedFootGeometry(width, scale);
    // Products such as 17.28 × 1.28 are not exact in binary. The relative comparison works here
    // because no expected value is 0.
    QVERIFY(qFuzzyCompare(g.height, height));
    QVERIFY(qFuzzyCompare(g.baseline, baseline));
    QVERIFY(qFuzzyCompare(g.labelScale, k));
}

void TestPersistentReaderChrome::pageDigitsRunLeftToRight_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("digits");
    QTest::newRow("one digit") << 7 << QList<int>{7};
    QTest::newRow("two digits") << 45 << QList<int>{4, 5};
    // A zero inside the number keeps its place.
    QTest::newRow("hundreds first") << 602 << QList<int>{6, 0, 2};
}

void TestPersistentReaderChrome::pageDigitsRunLeftToRight()
{
    QFETCH(int, page);
    QFETCH(QList<int>, digits);
    QCOMPARE(pageDigitsLeftToRight(page), digits);
}

// Follows one foot model through the loading: first nothing, then the catchwords, then the labels.
// The order of the waits matters, because each block checks what is still missing at that point.
void TestPersistentReaderChrome::theFootFillsInAsTheLabelsLoad()
{
    MushafPrintLabels::setByteSourceForTesting([](const QString& key) {
        // The labels key gets the small fixture and any other key the catchwords, so the two can
        // arrive separately.
        if (key == QLatin1String(MushafPrintLabels::kLabelsAsset))
            return QtFuture::makeReadyFuture(footLabels());
        return QtFuture::makeReadyFuture(testing::catchwordsAsset(4));
    });
    // Before any label: typed digits, no catchword, no hizb.
    ReaderPrintedPageFootModel foot;
    foot.setPage(3);
    QVERIFY(!foot.digitsPrinted());
    QCOMPARE(foot.pageText(), u"3"_s);
    QVERIFY(!foot.hasHizb());
    // The foot itself asked for the catchwords (read at once in test mode); the labels come
    // with start-up.
    waitFor(MushafPrintLabels::ensureCatchwords());
    QTRY_VERIFY(foot.hasCatchword());
    // Catchwords alone leave the digits typed; those wait for the labels.
    QVERIFY(!foot.digitsPrinted());
    // Created after the catchword has arrived, so the single signal expected below belongs to the
    // labels and covers digits and hizb together.
    QSignalSpy content(&foot, &ReaderPrintedPageFootModel::contentChanged);
    waitFor(MushafPrintLabels::ensureLoaded());
    QTRY_COMPARE(content.size(), 1);
    QVERIFY(foot.digitsPrinted());
    QCOMPARE(foot.digitLabels().size(), 1);
    QVERIFY(foot.hasHizb());
    // Page 3 is the third entry of the fixture's pageHizb, 2. The button name is typed text and
    // follows the numerals setting, so it reads 2 although the fixture's label was made from ٢.
    QCOMPARE(foot.hizbNumber(), 2);
    QCOMPARE(foot.hizbButtonName(), u"الحزب 2"_s);

    // Hizb 99 has no label: no marker and no button; page 4 has no catchword.
    foot.setPage(4);
    // The number is still reported; only its missing label hides the hizb.
    QCOMPARE(foot.hizbNumber(), 99);
    QVERIFY(!foot.hasHizb());
    QVERIFY(!foot.hasCatchword());
    // Only the button name turns to eastern digits; the page text keeps its western 4 under the
    // same setting.
    setNumeralsUseEastern(true);
    QCOMPARE(foot.pageButtonName(), u"صفحة ٤"_s);
    QCOMPARE(foot.pageText(), u"4"_s);

    // The digit labels of a two-digit page, tens first.
    foot.setPage(12);
    // Page 12 has the digits 1 and 2 and so two labels in that order. It lies beyond the fixture's
    // four pageHizb entries, and only its digits are checked.
    const QVariantList labels = foot.digitLabels();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels[0].value<PrintLabel>(), *MushafPrintLabels::digitLabel(1));
    QCOMPARE(labels[1].value<PrintLabel>(), *MushafPrintLabels::digitLabel(2));
}

// The test class is declared in a .cpp, so its moc output has to be included below, or its
// meta-object would be undefined at link time.
QTEST_MAIN(TestPersistentReaderChrome)
#include "tst_persistent_reader_chrome.moc"
