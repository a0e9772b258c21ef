/*
 * Checks the tray's tool rows, the eight-tile card layout, the plan for opening a tool and the
 * icon font. The row tests fill a study by hand, build rows from it and compare the Arabic
 * subtitles and the dimming, while the layout tests swap real text shaping for a table of widths
 * so that their limits are exact. Slots ending in _data feed the slot of the same name, one run
 * per row. Optional results are flattened to -1 so that they fit an int column. The font test is
 * skipped when the sample assets are absent.
 */
#include "core/numerals/arabic_noun.h"
#include "features/quran/tray/tray_eight_card_layout.h"
#include "features/quran/tray/tray_tool_lists.h"
#include "features/quran/tray/tray_tool_rows.h"

#include <QtCore/QFile>
#include <QtGui/QRawFont>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// One fixed ink for the row tests, which compare text, counts and flags; none of them checks these
// colours.
TrayRowInk plainTrayRowInk()
{
    return {QColor(Qt::black), QColor(Qt::gray), QColor(Qt::lightGray), false, {}};
}

// A tool without a row gives an empty string, so an isEmpty check on the result fails both for a
// missing row and for a blank subtitle.
QString subtitleOfTool(const QList<TrayToolRow>& rows, TrayTool tool)
{
    const TrayToolRow* row = trayRowOf(rows, tool);
    return row ? row->row.subtitle : QString();
}

// Every word measures the width its table gives (else 10).
TrayTitleWidths fixedTrayWidths(QHash<QString, double> widths)
{
    // The table is captured by value because the measure outlives this call. These are raw widths
    // at scale 1: widthOf rounds up and adds 2, so the default 10 comes back as 12.
    return TrayTitleWidths([widths](const QString& text) { return widths.value(text, 10.0); });
}

// The titles are all the same single word, so one table entry decides the width of every tile, and
// the count alone tells a full eight from a shorter set.
QStringList eightTrayTitles(int count)
{
    QStringList titles;
    for (int i = 0; i < count; ++i)
        titles << u"أداة"_s;
    return titles;
}

} // namespace

class TstTrayToolRows : public QObject
{
    Q_OBJECT

private slots:
    // A count is expected only from digits at the very start that are set off from the word after
    // them. Both Arabic-Indic and Western digits are read; a dual such as "كلمتان" carries its
    // number in the word and gives none.
    void leadingCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count"); // -1: none
        QTest::newRow("arabic-indic 12") << u"\u0661\u0662 كلمةً"_s << 12;
        QTest::newRow("western 3") << u"3 وقفات"_s << 3;
        QTest::newRow("dual has none") << u"كلمتان"_s << -1;
        QTest::newRow("digits then a letter") << u"12كلمة"_s << -1;
        QTest::newRow("not at the start") << u"خلاف في 3 كلمات"_s << -1;
    }
    void leadingCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(trayLeadingCount(text).value_or(-1), count);
    }

    void rowsFollowTheStudyLineRule()
    {
        TrayToolStudy study;
        study.topicsLoading = true;
        // Each entry is one item and its flag picks the kind: false is counted as a benefit, true
        // as a clip. One false and two true therefore read "one benefit · two clips" below.
        study.balaghaTalks = {false, true, true};
        // Eleven false entries, so the line must use the noun form that goes with 11.
        study.waqafatTalks = {false, false, false, false, false, false, false, false, false, false, false};
        study.qiraatWords = 2;
        study.similarAyahs = 1;
        study.precisionNotes = 3;
        const QList<TrayToolRow> rows = trayToolRows(study, plainTrayRowInk());
        QCOMPARE(rows.size(), 22);
        // Word study is not among the 22 rows; trayCompactRow makes its row when there is a word
        // card.
        QVERIFY(!trayRowOf(rows, TrayTool::WordStudy));
        const TrayToolRow* topics = trayRowOf(rows, TrayTool::Topics);
        // While topics load, the row shows its general description and stays undimmed, so "nothing
        // for this ayah" is not claimed before the answer is known.
        QCOMPARE(topics->row.subtitle, u"المواضيع والأبواب التي تتناولها الآية"_s);
        QVERIFY(!topics->row.dimmed);
        const TrayToolRow* fatwas = trayRowOf(rows, TrayTool::Fatwas);
        QCOMPARE(fatwas->row.subtitle, u"لا يوجد لهذه الآية"_s);
        QVERIFY(fatwas->row.dimmed);
        QCOMPARE(subtitleOfTool(rows, TrayTool::Balagha), u"فائدة بلاغية واحدة · مقطعان"_s);
        QCOMPARE(subtitleOfTool(rows, TrayTool::Waqafat), nouns::pause.count(11));
        QCOMPARE(subtitleOfTool(rows, TrayTool::Qiraat), u"خلاف في كلمتين"_s);
        // Two sources share this line: one similar ayah and three precision notes, joined by " ·
        // ".
        QCOMPARE(subtitleOfTool(rows, TrayTool::Mutashabihat), u"آية متشابهة واحدة · "_s + nouns::notice.count(3) + u" في الضبط"_s);
        QCOMPARE(subtitleOfTool(rows, TrayTool::Tafsir), u"من كتب التفسير"_s);
        QVERIFY(!trayRowOf(rows, TrayTool::Tafsir)->row.dimmed);
        // Without the sayings pack the row offers the download and is not dimmed.
        QCOMPARE(subtitleOfTool(rows, TrayTool::Sayings), u"ما رُوي عن السلف في الآية · يُنزَّل مرة"_s);
        QVERIFY(!trayRowOf(rows, TrayTool::Sayings)->row.dimmed);
        // The abrogation and sarf lines name no scholar.
        study.extrasLoading = false;
        study.nasekh = 2;
        study.sarfLoading = true;
        const QList<TrayToolRow> more = trayToolRows(study, plainTrayRowInk());
        // Only the presence of a line is checked here, one for a loaded count and one for a
        // section still loading.
        QVERIFY(!subtitleOfTool(more, TrayTool::Nasekh).isEmpty());
        QVERIFY(!subtitleOfTool(more, TrayTool::Sarf).isEmpty());
    }

    // The merged row joins the lines of its group and adds up their counts, leaving out a part
    // that has nothing: no abrogation text appears in the expected subtitle.
    void mergedAhkamRow()
    {
        TrayToolStudy study;
        study.ahkamTalks = {false, false, false};
        study.fatwas = 11;
        QList<TrayToolRow> rows = trayToolRows(study, plainTrayRowInk());
        const std::optional<TrayToolRow> merged = trayCompactRow(TrayTool::Ahkam, rows, false, plainTrayRowInk());
        // QVERIFY returns from the slot on failure, so the lines below never read an empty
        // optional.
        QVERIFY(merged);
        QCOMPARE(merged->row.title, u"الأحكام"_s);
        QCOMPARE(merged->row.subtitle, u"أحكام القرآن، "_s + nouns::benefit.count(3) + u" · الفتاوى، "_s + nouns::fatwa.count(11));
        // Three benefits and eleven fatwas: 3 + 11 = 14.
        QCOMPARE(merged->row.count, 14);
        QVERIFY(!merged->row.dimmed);
        QVERIFY(!merged->row.iconColor);
        QVERIFY(!merged->row.chevron);

        const QList<TrayToolRow> empty = trayToolRows(TrayToolStudy{}, plainTrayRowInk());
        const std::optional<TrayToolRow> none = trayCompactRow(TrayTool::Ahkam, empty, false, plainTrayRowInk());
        // With nothing in any part the merged row still exists, but dimmed and with the same text
        // as a single empty row.
        QVERIFY(none->row.dimmed);
        QCOMPARE(none->row.subtitle, u"لا يوجد لهذه الآية"_s);
    }

    // The third argument says whether a word card exists. The same rows go in both times, so that
    // flag alone decides between no row and an undimmed one.
    void wordStudyRowNeedsAWordCard()
    {
        const QList<TrayToolRow> rows = trayToolRows(TrayToolStudy{}, plainTrayRowInk());
        QVERIFY(!trayCompactRow(TrayTool::WordStudy, rows, false, plainTrayRowInk()));
        const std::optional<TrayToolRow> row = trayCompactRow(TrayTool::WordStudy, rows, true, plainTrayRowInk());
        QVERIFY(row);
        QCOMPARE(row->row.title, u"دراسة الكلمة"_s);
        QVERIFY(!row->row.dimmed);
    }

    // --- the eight card ----------------------------------------------------------------

    void columnsOnA380Card_data()
    {
        QTest::addColumn<double>("word");
        QTest::addColumn<int>("columns");
        // The cell is (380 − 24 − 3.5) / 8 = 44.0625, and less 6 it leaves 38.0625 for a word. A
        // width of 38 fits and 39 does not, which drops the whole card to four columns.
        QTest::newRow("35.2 fits (36 + 2 = 38)") << 35.2 << 8;
        QTest::newRow("36.4 does not (37 + 2 = 39)") << 36.4 << 4;
    }
    void columnsOnA380Card()
    {
        QFETCH(double, word);
        QFETCH(int, columns);
        TrayTitleWidths widths = fixedTrayWidths({{u"أداة"_s, word}});
        QCOMPARE(trayEightColumnsFor(380, eightTrayTitles(8), widths, 1.0), columns);
    }

    // Width is no obstacle at 2000, where a word of 12 has about 240 to fit in. Seven titles still
    // take four columns because the count is tested before any width.
    void sevenToolsTakeFourColumns()
    {
        TrayTitleWidths widths = fixedTrayWidths({});
        QCOMPARE(trayEightColumnsFor(2000, eightTrayTitles(7), widths, 1.0), 4);
        QCOMPARE(trayEightColumnsFor(2000, eightTrayTitles(8), widths, 1.0), 8);
    }

    void scaleCap_data()
    {
        QTest::addColumn<double>("textScale");
        QTest::addColumn<double>("widest");
        QTest::addColumn<double>("shown");
        // (380 − 24 − 1.5) / 4 − 6 = 82.625
        QTest::newRow("capped at 1.1") << 1.3 << 82.625 / 1.1 << 1.1;
        // 82.625 / 200 is about 0.41, which the cap lifts to 1, so the requested 1.3 comes down to
        // 1 and no further.
        QTest::newRow("a cap below 1 is raised") << 1.3 << 200.0 << 1.0;
        QTest::newRow("under the cap") << 1.0 << 40.0 << 1.0;
    }
    void scaleCap()
    {
        QFETCH(double, textScale);
        QFETCH(double, widest);
        QFETCH(double, shown);
        // Takes off the 2 that widthOf adds, so the widest word comes out as the row's value
        // rounded up.
        TrayTitleWidths widths([widest](const QString& text) { return text == u"طويلة"_s ? widest - 2 : 10.0; });
        TrayEightRoom room;
        room.height = 1000;
        // Seven titles force the four columns that the 82.625 rests on. The long word is passed
        // only in the list of all titles, which sets the cap.
        const TrayEightLayout layout = layOutTrayEightCard(380, eightTrayTitles(7), {u"طويلة"_s}, textScale, room, widths);
        QCOMPARE(layout.columns, 4);
        // The tolerance covers the rounding up: 82.625 / 1.1 is about 75.11, becomes 76, and gives
        // a scale near 1.087 instead of 1.1.
        QVERIFY(qAbs(layout.scale - shown) < 0.02);
    }

    void denseWhenTheRoomIsShort_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("dense");
        QTest::addColumn<bool>("label");
        // Regular tiles 81 (51 + 30), dense 70 (40 + 30): 2 × 81 + 74 = 236, 2 × 70 + 74 = 214.
        QTest::newRow("room enough") << 236.0 << false << true;
        // 235 is one short of the regular 236 but not below the dense 214, so the tiles shrink and
        // the label stays. Both comparisons are strict: a room of exactly 236 is still regular.
        QTest::newRow("dense") << 235.0 << true << true;
        QTest::newRow("dense without the label") << 213.0 << true << false;
    }
    void denseWhenTheRoomIsShort()
    {
        QFETCH(double, height);
        QFETCH(bool, dense);
        QFETCH(bool, label);
        TrayTitleWidths widths = fixedTrayWidths({});
        TrayEightRoom room;
        room.height = height;
        const TrayEightLayout layout = layOutTrayEightCard(380, eightTrayTitles(8), eightTrayTitles(8), 1.0, room, widths);
        QCOMPARE(layout.regularTile, 81.0);
        QCOMPARE(layout.dense, dense);
        QCOMPARE(layout.labelShown, label);
        // A closed list may grow the tray to its tallest height first.
        room.hasWantHeight = true;
        // Adds 400 − 300 = 100 to the room, so even the smallest row reaches 313 and clears 236.
        room.tallestHeight = 400;
        room.cardHeight = 300;
        QVERIFY(!layOutTrayEightCard(380, eightTrayTitles(8), eightTrayTitles(8), 1.0, room, widths).dense);
    }

    void widthsAreShapedOnceEach()
    {
        TrayTitleWidths widths;
        const double first = widths.widthOf(u"المتشابهات"_s);
        // More than 2 proves that the text was really measured, since an unmeasured width of 0
        // would come back as exactly 2.
        QVERIFY(first > 2);
        QCOMPARE(widths.widthOf(u"المتشابهات"_s), first);
        QCOMPARE(widths.cached(), 1);
        QVERIFY(widths.widthOf(u"المتشابهات"_s, 1.3) >= first);
        // The scale is part of the cache key, so the same word at 1.3 is a second entry.
        QCOMPARE(widths.cached(), 2);
    }

    // --- opening a tool ----------------------------------------------------------------

    void openingATool_data()
    {
        using T = TrayTool;
        // Values are streamed in the order of these columns and must match their types, hence the
        // int casts on tools in the extra columns.
        QTest::addColumn<TrayMode>("mode");
        QTest::addColumn<QList<TrayTool>>("hidden");
        QTest::addColumn<bool>("wordCard");
        QTest::addColumn<int>("extra"); // -1: none
        QTest::addColumn<TrayTool>("tool");
        // Cards count from 1: sarf, twelfth in the full list below, is card 12, and the extra tool
        // behind the compact eight is card 9.
        QTest::addColumn<int>("card"); // -1: nowhere
        // True in the rows that land on a newly set extra card, false where the card was already
        // there or there is none to go to.
        QTest::addColumn<bool>("afterFrame");
        QTest::addColumn<int>("newExtra");
        QTest::addColumn<int>("tab"); // -1: none
        QTest::newRow("one of the eight") << TrayMode::Compact << QList<T>{} << false << -1 << T::Asbab << 3 << false << -1 << -1;
        QTest::newRow("translation becomes card 9") << TrayMode::Compact << QList<T>{} << false << -1 << T::Translation << 9 << true
                                                    << int(T::Translation) << -1;
        // There is one extra place: sayings takes it over from translation and the card number
        // stays 9.
        QTest::newRow("sayings replaces it") << TrayMode::Compact << QList<T>{} << false << int(T::Translation) << T::Sayings << 9
                                             << true << int(T::Sayings) << -1;
        QTest::newRow("sarf: irab's tab 1") << TrayMode::Compact << QList<T>{} << false << -1 << T::Sarf << 7 << false << -1 << 1;
        // Ahkam is not one of the eight, so its merged card itself becomes the extra one, opened
        // at the abrogation tab.
        QTest::newRow("nasekh: ahkam's tab 2 as the extra card")
            << TrayMode::Compact << QList<T>{} << false << -1 << T::Nasekh << 9 << true << int(T::Ahkam) << 2;
        QTest::newRow("word study without a card") << TrayMode::Compact << QList<T>{} << false << -1 << T::WordStudy << -1 << false
                                                   << int(T::WordStudy) << -1;
        QTest::newRow("full: a hidden tool") << TrayMode::Full << QList<T>{T::Balagha} << true << -1 << T::Balagha << -1 << false
                                             << -1 << -1;
        // Full mode: word study, tafsir, word meanings, audio, asbab, mutashabihat, surah info,
        // topics, irab, balagha, translation, sarf.
        QTest::newRow("full: sarf has its own card") << TrayMode::Full << QList<T>{} << true << -1 << T::Sarf << 12 << false << -1
                                                     << -1;
    }
    void openingATool()
    {
        QFETCH(TrayMode, mode);
        QFETCH(QList<TrayTool>, hidden);
        QFETCH(bool, wordCard);
        QFETCH(int, extra);
        QFETCH(TrayTool, tool);
        QFETCH(int, card);
        QFETCH(bool, afterFrame);
        QFETCH(int, newExtra);
        QFETCH(int, tab);
        TrayToolPrefs prefs;
        prefs.mode = mode;
        prefs.hidden = hidden;
        const std::optional<TrayTool> extraTool = extra < 0 ? std::nullopt : std::optional<TrayTool>(TrayTool(extra));
        const TrayOpenPlan plan = trayOpenToolPlan(tool, prefs, wordCard, extraTool);
        QCOMPARE(plan.card.value_or(-1), card);
        QCOMPARE(plan.afterFrame, afterFrame);
        QCOMPARE(plan.extraTool ? int(*plan.extraTool) : -1, newExtra);
        QCOMPARE(plan.mergedTab ? plan.mergedTab->second : -1, tab);
    }

    void hiddenToolsInTheCardLists()
    {
        using T = TrayTool;
        TrayToolPrefs prefs;
        prefs.hidden = {T::Audio, T::WordStudy};
        prefs.mode = TrayMode::Full;
        // A word card exists in this call, so word study is missing because it is hidden and for
        // no other reason.
        QVERIFY(!trayCardTools(prefs, true, std::nullopt).contains(T::Audio));
        QVERIFY(!trayCardTools(prefs, true, std::nullopt).contains(T::WordStudy));
        QCOMPARE(trayCardTools(prefs, true, std::nullopt).size(), 21);
        prefs.mode = TrayMode::Compact;
        // Eight plus the extra translation card makes nine; the hidden list is still set and takes
        // none of them away.
        QCOMPARE(trayCardTools(prefs, false, T::Translation).size(), 9);
        // Word study keeps its row among the rest while a word card exists, even hidden.
        QVERIFY(trayRestOfEight(prefs)[1].tools.contains(T::WordStudy));
    }

    // --- the pinned icon font ----------------------------------------------------------

    void everyRowIconIsInItsFace()
    {
        const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        const QString solidPath = assets + u"/assets/fonts/fa-solid-900.ttf"_s;
        const QString regularPath = assets + u"/assets/fonts/fa-regular-400.ttf"_s;
        if (assets.isEmpty() || !QFile::exists(solidPath) || !QFile::exists(regularPath))
            QSKIP("no sample asset folder with the icon font");
        // A QRawFont is one physical font without fallback, so a glyph from another installed font
        // cannot make the check pass.
        const QRawFont solid(solidPath, 12);
        const QRawFont regular(regularPath, 12);
        QVERIFY(solid.isValid() && regular.isValid());
        // Casting the index relies on the tools being numbered from 0 without gaps.
        for (int i = 0; i < kTrayToolCount; ++i) {
            const TrayTool tool = TrayTool(i);
            const QRawFont& face = trayToolIconRegular(tool) ? regular : solid;
            QVERIFY2(face.supportsCharacter(char32_t(trayToolIcon(tool))), qPrintable(trayToolName(tool)));
        }
        // The headphones are in the solid face only.
        QVERIFY(!regular.supportsCharacter(char32_t(0xF025)));
    }
};

// QTEST_MAIN sets up the application object that font shaping needs. The .moc include has to
// follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstTrayToolRows)
#include "tst_tray_tool_rows.moc"
