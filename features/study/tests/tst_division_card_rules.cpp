// The surah and thumun cards' rules: the headline and details of a mark, the hizb track's
// cells and caption, the opening box, the action plans at the ends of the 480 thumuns and
// for a sajda place, the surah chips and buttons, the layouts by width; and the medallion's
// path and its repaint rule.

#include "core/numerals/numerals.h"
#include "features/study/division_cards/division_card_rules.h"
#include "features/study/division_cards/thumn_medallion.h"

#include <QtGui/QGuiApplication>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The title, surah 18, ayah 17 and page 295 are fixed, and later tests spell them out, as in the
// details line's page and the opening box's place. Changing a value here means changing those
// expected texts too.
DivisionMark thumnMark(std::optional<int> thumn, std::optional<int> hizb, std::optional<int> eighth)
{
    DivisionMark mark;
    mark.thumn = thumn;
    mark.hizb = hizb;
    mark.eighth = eighth;
    mark.title = u"ربع"_s;
    mark.surah = 18;
    mark.ayah = 17;
    mark.page = 295;
    return mark;
}

// A card of thumun `thumn` with the whole hizb around it.
ThumnCardData cardOf(int thumn)
{
    ThumnCardData data;
    // Thumuns count from 1 and eight make a hizb, so the division runs on thumn - 1. For thumun
    // 19, 18 / 8 + 1 gives hizb 3 and 18 % 8 + 1 gives position 3; for thumun 24, 23 / 8 + 1 is
    // still hizb 3, at position 8.
    data.mark = thumnMark(thumn, (thumn - 1) / 8 + 1, (thumn - 1) % 8 + 1);
    for (int k = 0; k < 8; ++k) {
        // The first thumun of the hizb plus k. For thumun 19 this runs from 2 * 8 + 0 + 1 = 17 to
        // 24, so slot k holds the mark at position k + 1.
        const int id = ((thumn - 1) / 8) * 8 + k + 1;
        data.hizb[size_t(k)] = thumnMark(id, data.mark.hizb, k + 1);
        data.hizb[size_t(k)]->title = divisionEighthTitle(k + 1);
    }
    // The juz and the surah's name stay the same whatever thumun is asked for. The tests check how
    // they are worded, not whether they agree with the thumun.
    data.juz = 15;
    data.surahName = u"الكهف"_s;
    data.opening = u"وترى الشمس"_s;
    return data;
}

// Every action is set but does nothing. The rules under test look at whether an action is present,
// so a test takes one away by assigning {} to it.
ThumnCardActions allActions()
{
    ThumnCardActions actions;
    actions.listen = [] {};
    actions.reciteThumn = [] {};
    actions.reciteHizb = [] {};
    actions.tafsir = [] {};
    actions.goToThumn = [](int) {};
    return actions;
}

QStringList labelsOf(const QList<DivisionCardButton>& buttons)
{
    QStringList out;
    for (const DivisionCardButton& b : buttons)
        out << b.label;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot named before the suffix, which then runs once per row.
class TestDivisionCardRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row. The numerals choice is shared by the
    // whole program and the tests that switch to eastern digits don't switch back, so without this
    // reset their choice would leak into tests that expect western ones.
    void init() { setNumeralsUseEastern(false); }

    void headline_data()
    {
        QTest::addColumn<int>("thumn"); // 0: none
        QTest::addColumn<int>("eighth"); // 0: none
        QTest::addColumn<QString>("headline");
        // Position 1 is worded as the hizb's start and positions 3, 5 and 7 as its quarter, half
        // and three quarters. The even positions are named as ordinal eighths.
        QTest::newRow("the hizb's start") << 17 << 1 << "بداية الحزب 3";
        QTest::newRow("2") << 18 << 2 << "الثمن الثاني من الحزب 3";
        QTest::newRow("quarter") << 19 << 3 << "ربع الحزب 3";
        QTest::newRow("4") << 20 << 4 << "الثمن الرابع من الحزب 3";
        QTest::newRow("half") << 21 << 5 << "نصف الحزب 3";
        QTest::newRow("6") << 22 << 6 << "الثمن السادس من الحزب 3";
        QTest::newRow("three quarters") << 23 << 7 << "ثلاثة أرباع الحزب 3";
        QTest::newRow("8") << 24 << 8 << "الثمن الثامن من الحزب 3";
        // A missing position and one outside 1 to 8 end alike: the headline names the hizb alone.
        QTest::newRow("no position") << 24 << 0 << "الحزب 3";
        QTest::newRow("position 9") << 24 << 9 << "الحزب 3";
        QTest::newRow("a sajda place") << 0 << 0 << "موضع سجدة";
    }
    void headline()
    {
        QFETCH(int, thumn);
        QFETCH(int, eighth);
        QFETCH(QString, headline);
        // A 0 in the table becomes an absent value. Without a thumun the hizb is left out as well,
        // which makes the last row a sajda place; the other rows are in hizb 3.
        const DivisionMark mark = thumnMark(thumn ? std::optional(thumn) : std::nullopt, thumn ? std::optional(3) : std::nullopt,
                                            eighth ? std::optional(eighth) : std::nullopt);
        QCOMPARE(thumnHeadline(mark), headline);
    }

    void headlineAndDetailsThroughTheNumerals()
    {
        // The switch comes before the texts are built, because the headline and the details line
        // put their digits in as they are made.
        setNumeralsUseEastern(true);
        ThumnCardData data = cardOf(19);
        // Thumun 19 is the third of hizb 3, hence the quarter's wording.
        QCOMPARE(thumnHeadline(data.mark), u"ربع الحزب ٣"_s);
        QCOMPARE(thumnDetailsLine(data), u"الجزء ١٥ · الثمن ١٩ من ٤٨٠ · ص ٢٩٥"_s);
        // Without the juz, and for a sajda place without its thumun part.
        data.juz.reset();
        QCOMPARE(thumnDetailsLine(data), u"الثمن ١٩ من ٤٨٠ · ص ٢٩٥"_s);
        // Only the thumun goes; the mark keeps its hizb and position. So it is the missing thumun
        // that drops the middle part, and the separator goes with it.
        data.mark.thumn.reset();
        QCOMPARE(thumnDetailsLine(data), u"ص ٢٩٥"_s);
    }

    void track_data()
    {
        QTest::addColumn<int>("current"); // the mark's position; 0: none
        QTest::addColumn<bool>("canGoTo");
        // One letter per cell, in the order of the positions. The tappable column has a 1 or a 0
        // for each cell in the same way.
        QTest::addColumn<QString>("states"); // c(urrent), p(assed), u(pcoming)
        QTest::addColumn<QString>("tappable");
        // With no current position nothing counts as passed, and no cell is held back from
        // tapping.
        QTest::newRow("no position") << 0 << true << "uuuuuuuu" << "11111111";
        // The current cell can't be tapped, as its thumun is the one on show. Passed and upcoming
        // cells both can.
        QTest::newRow("third") << 3 << true << "ppcuuuuu" << "11011111";
        QTest::newRow("eighth") << 8 << true << "pppppppc" << "11111110";
        // Without go-to the states stay the same and only the tapping goes.
        QTest::newRow("without go-to") << 3 << false << "ppcuuuuu" << "00000000";
    }
    void track()
    {
        QFETCH(int, current);
        QFETCH(bool, canGoTo);
        QFETCH(QString, states);
        QFETCH(QString, tappable);
        ThumnCardData data = cardOf(17);
        // Only the position is replaced; the mark's thumun stays 17. In the row for position 3 the
        // third cell is current, so the states follow the position and not the thumun.
        data.mark.eighth = current ? std::optional(current) : std::nullopt;
        QString gotStates;
        QString gotTaps;
        const QList<HizbTrackCell> cells = hizbTrackCells(data, canGoTo);
        QCOMPARE(cells.size(), 8);
        for (const HizbTrackCell& cell : cells) {
            // The nested choice turns a state into its letter, and anything neither current nor
            // passed reads as upcoming.
            gotStates += cell.state == HizbCellState::current ? u'c' : cell.state == HizbCellState::passed ? u'p' : u'u';
            gotTaps += cell.tappable ? u'1' : u'0';
        }
        QCOMPARE(gotStates, states);
        QCOMPARE(gotTaps, tappable);
        // The card was made for thumun 17, so its hizb holds 17 to 24 and the third cell is 19 in
        // every row, whatever position is current.
        QCOMPARE(cells.at(2).thumn.value_or(0), 19);
    }

    void absentMarksTakeTheirFixedLabels()
    {
        setNumeralsUseEastern(true);
        ThumnCardData data = cardOf(17);
        // Empties the eight slots that cardOf filled, so the labels have to come from the
        // positions.
        data.hizb = {};
        data.hizb[1] = thumnMark(18, 3, 2);
        data.hizb[1]->thumn.reset(); // a mark without a thumun
        // Go-to is allowed here, so a cell that can't be tapped lacks a thumun rather than the
        // permission.
        const QList<HizbTrackCell> cells = hizbTrackCells(data, true);
        QStringList labels;
        for (const HizbTrackCell& cell : cells) {
            labels << cell.label;
            // Absent marks and a mark without a thumun cannot be tapped.
            QVERIFY(!cell.tappable);
        }
        // The second label is the title that thumnMark gave the mark in that slot. The other even
        // positions are absent and read as a plain eighth, so a mark without a thumun still shows
        // its own title.
        QCOMPARE(labels, (QStringList{"حزب", "ربع", "ربع", "ثمن", "نصف", "ثمن", "ربع", "ثمن"}));
        // The spoken name adds the place in the row, the fifth of 8, and its digits follow the
        // numerals choice.
        QCOMPARE(cells.at(4).accessibleName, u"نصف، ٥ من ٨"_s);
    }

    void caption_data()
    {
        QTest::addColumn<int>("hizb"); // 0: none
        QTest::addColumn<int>("eighth");
        QTest::addColumn<QString>("caption");
        // A juz has two hizbs, so an odd hizb is its first half and an even one its second.
        QTest::newRow("odd hizb") << 3 << 2 << "2 من 8 في الحزب · النصف الأول من الجزء";
        QTest::newRow("even hizb") << 4 << 7 << "7 من 8 في الحزب · النصف الثاني من الجزء";
        // A missing value counts as 0. The position prints as 0, and the hizb, being even, falls
        // on the second half.
        QTest::newRow("no hizb, no position") << 0 << 0 << "0 من 8 في الحزب · النصف الثاني من الجزء";
    }
    void caption()
    {
        QFETCH(int, hizb);
        QFETCH(int, eighth);
        QFETCH(QString, caption);
        // The thumun stays 20 while the positions in the table are 2, 7 and none, so the caption
        // has to read the position from the mark's eighth rather than work it out.
        const DivisionMark mark = thumnMark(20, hizb ? std::optional(hizb) : std::nullopt, eighth ? std::optional(eighth) : std::nullopt);
        QCOMPARE(thumnTrackCaption(mark), caption);
    }

    void openingBox()
    {
        // The box's place joins the surah's name to the mark's ayah, 17, in the western digits
        // that init() chose.
        ThumnCardData data = cardOf(18);
        std::optional<ThumnOpeningBox> box = thumnOpeningBox(data);
        QVERIFY(box);
        QCOMPARE(box->heading, u"يبدأ عند"_s);
        QCOMPARE(box->opening.value_or(QString()), u"وترى الشمس"_s);
        QCOMPARE(box->place, u"الكهف 17"_s);
        // A sajda place; without the surah's name no place line.
        data.mark.thumn.reset();
        data.surahName.reset();
        // The opening is still set, so the box remains. Its heading changes because the thumun is
        // gone, and its place line empties because the name is.
        box = thumnOpeningBox(data);
        QCOMPARE(box->heading, u"السجدة عند"_s);
        QVERIFY(box->place.isEmpty());
        // Neither an opening nor a surah: no box.
        data.opening.reset();
        data.mark.surah.reset();
        QVERIFY(!thumnOpeningBox(data));
    }

    void actionPlan_data()
    {
        // In the previous and next columns 0 means that there is no neighbour, and an empty listen
        // text means no listen button.
        QTest::addColumn<int>("thumn"); // 0: a sajda place
        QTest::addColumn<QString>("drop"); // actions left out, comma separated
        QTest::addColumn<QString>("listen");
        QTest::addColumn<QStringList>("secondary");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::addColumn<bool>("stepRow");
        // The buttons are compared as a list, so their order is part of the rule.
        const QStringList all{"تسميع الثمن", "تسميع الحزب", "التفسير"};
        // The first thumun has no previous and the last one, 480, no next, but the step row is
        // still there with its one neighbour.
        QTest::newRow("thumun 1") << 1 << "" << "استمع من أول الثمن" << all << 0 << 2 << true;
        QTest::newRow("thumun 480") << 480 << "" << "استمع من أول الثمن" << all << 479 << 0 << true;
        // Go-to stays set in this row, so the step row is missing because the mark has no thumun.
        // The listen label speaks of the ayah instead of the thumun.
        QTest::newRow("sajda place only") << 0 << "reciteThumn,reciteHizb" << "استمع من هذه الآية"
                                          << QStringList{"التفسير"} << 0 << 0 << false;
        QTest::newRow("no secondary action") << 200 << "reciteThumn,reciteHizb,tafsir" << "استمع من أول الثمن"
                                             << QStringList() << 199 << 201 << true;
        // The neighbours are still worked out without go-to; only the row that would offer them
        // goes.
        QTest::newRow("without go-to") << 200 << "goTo" << "استمع من أول الثمن" << all << 199 << 201 << false;
        QTest::newRow("without listen") << 200 << "listen" << "" << all << 199 << 201 << true;
    }
    void actionPlan()
    {
        QFETCH(int, thumn);
        QFETCH(QString, drop);
        QFETCH(QString, listen);
        QFETCH(QStringList, secondary);
        QFETCH(int, previous);
        QFETCH(int, next);
        QFETCH(bool, stepRow);
        // A sajda row asks for thumun 1 since cardOf(0) would give no valid position: -1 % 8 + 1
        // is 0. The mark itself is replaced just below.
        ThumnCardData data = cardOf(thumn ? thumn : 1);
        if (!thumn) {
            // The new mark has no thumun, and the surah and ayah are filled in by hand. The hizb
            // slots of thumun 1 stay in the card, so the plan must not take a neighbour from them.
            data.mark = DivisionMark::sajdaMark(295);
            data.mark.surah = 17;
            data.mark.ayah = 107;
        }
        ThumnCardActions actions = allActions();
        // An empty drop text would split into one empty name; skipping empty parts leaves no
        // names, and every action stays.
        for (const QString& name : drop.split(u',', Qt::SkipEmptyParts)) {
            if (name == u"listen")
                actions.listen = {};
            if (name == u"reciteThumn")
                actions.reciteThumn = {};
            if (name == u"reciteHizb")
                actions.reciteHizb = {};
            if (name == u"tafsir")
                actions.tafsir = {};
            if (name == u"goTo")
                actions.goToThumn = {};
        }
        const ThumnActionPlan plan = thumnActionPlan(data, actions);
        // An absent button or neighbour is compared as an empty text or a 0, matching the table.
        QCOMPARE(plan.listen ? plan.listen->label : QString(), listen);
        QCOMPARE(labelsOf(plan.secondary), secondary);
        QCOMPARE(plan.previous.value_or(0), previous);
        QCOMPARE(plan.next.value_or(0), next);
        QCOMPARE(plan.stepRow, stepRow);
    }

    void surahChips_data()
    {
        QTest::addColumn<QString>("revelation");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("glyph");
        QTest::newRow("Makki") << "M" << "مكية" << glyphs::kaaba;
        QTest::newRow("Madani") << "D" << "مدنية" << glyphs::mosque;
        // An empty revelation is worded like Madani, so "M" is the one value in the table that
        // gives the Makki chip.
        QTest::newRow("empty") << "" << "مدنية" << glyphs::mosque;
    }
    void surahChips()
    {
        QFETCH(QString, revelation);
        QFETCH(QString, first);
        QFETCH(int, glyph);
        setNumeralsUseEastern(true);
        // The values reappear in the chips: 110 ayahs in the second, juz 15 in the third and page
        // 293 in the fourth.
        const SurahCardData data{SurahModel{18, u"الكهف"_s, u"Al-Kahf"_s, 110, revelation}, 293, 15};
        const QList<SurahCardChip> chips = surahCardChips(data);
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips.at(0).text, first);
        QCOMPARE(chips.at(0).glyph, glyph);
        QCOMPARE(chips.at(1).text, u"١١٠ آية"_s);
        QCOMPARE(chips.at(2).text, u"الجزء ١٥"_s);
        QCOMPARE(chips.at(3).text, u"ص ٢٩٣"_s);
        QVERIFY(chips.at(3).regular);
    }

    void surahButtons()
    {
        SurahCardActions actions;
        // With no action set there are no buttons at all, so a button appears for an action that
        // is present.
        QVERIFY(surahCardButtons(actions).isEmpty());
        actions.play = [] {};
        QCOMPARE(surahCardButtons(actions).size(), 1);
        QVERIFY(surahCardButtons(actions).first().primary);
        actions.exportSurah = [] {};
        actions.recite = [] {};
        actions.tafsir = [] {};
        // The order is play, recite, tafsir, export. It comes from the rules and doesn't depend on
        // the order in which the actions were set.
        QCOMPARE(labelsOf(surahCardButtons(actions)), (QStringList{"تشغيل السورة", "تسميع السورة", "التفسير", "تصدير السورة"}));
    }

    void layoutsByWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("surah"); // SurahCardLayout
        QTest::addColumn<bool>("thumnTwoColumns");
        // Both limits belong to the wider layout: 479.9 still stacks the buttons and 480 puts them
        // in a row, 719.9 keeps the row and 720 moves to columns. The thumun card has just the
        // second limit.
        QTest::newRow("479.9") << 479.9 << int(SurahCardLayout::buttonColumn) << false;
        QTest::newRow("480") << 480.0 << int(SurahCardLayout::buttonRow) << false;
        QTest::newRow("719.9") << 719.9 << int(SurahCardLayout::buttonRow) << false;
        QTest::newRow("720") << 720.0 << int(SurahCardLayout::columns) << true;
    }
    void layoutsByWidth()
    {
        QFETCH(double, width);
        QFETCH(int, surah);
        QFETCH(bool, thumnTwoColumns);
        QCOMPARE(int(surahCardLayout(width)), surah);
        QCOMPARE(thumnCardTwoColumns(width), thumnTwoColumns);
    }

    void hizbSlotsByPosition()
    {
        // The second hizb holds thumuns 9 to 16, which gives the values expected at both ends
        // below.
        QList<DivisionMark> marks = divisionMarksOfHizb({}, 2, 20);
        // Removing one mark moves the later ones down a place in the list. Filling the slots by
        // list order would put thumun 16 in slot 6; going by each mark's eighth keeps it in slot 7
        // and leaves slot 3 empty.
        marks.removeAt(3); // the fourth eighth is missing
        // Position 12 would land in slot 11, past the eight, so this mark has to be dropped.
        DivisionMark stray;
        stray.eighth = 12;
        marks << stray;
        const HizbMarks placed = hizbMarksByPosition(marks);
        QCOMPARE(placed[0]->thumn.value_or(0), 9);
        QVERIFY(!placed[3]);
        QCOMPARE(placed[7]->thumn.value_or(0), 16);
    }

    void medallionPath()
    {
        // The outer oval of 62 × 86: from the top tip (31, 10.32) through the right middle
        // (60, 43), the bottom tip and the left middle back to the top, each side a quadratic
        // curve (kept by the path as a cubic one: its first control point is two thirds of the
        // way to the quadratic's).
        const QPainterPath outer = ThumnMedallion::oval(QSizeF(62, 86), 0);
        // A path keeps one element for the move to the start and three for each cubic curve: two
        // control points and the end point. Hence the ends of the four curves are elements 3, 6, 9
        // and 12.
        QCOMPARE(outer.elementCount(), 1 + 4 * 3);
        const auto at = [](const QPainterPath& path, int i) { return QPointF(path.elementAt(i).x, path.elementAt(i).y); };
        // For a height of 86 the tips are at 10.32 and 75.68. The control points lie 18% of that
        // distance, about 11.76, in from the tips.
        const double y1 = 0.12 * 86, y2 = 0.88 * 86, c = 0.18 * (y2 - y1);
        QCOMPARE(at(outer, 0), QPointF(31, y1));
        QCOMPARE(at(outer, 3), QPointF(60, 43));
        QCOMPARE(at(outer, 6), QPointF(31, y2));
        QCOMPARE(at(outer, 9), QPointF(2, 43));
        // The last curve must end at the first point, or the outline would stay open at the top.
        QCOMPARE(at(outer, 12), at(outer, 0));
        // Undoes the two thirds: one and a half times the way to the cubic control point gives the
        // quadratic one. In x, 31 + (2/3 * 29) * 1.5 = 60, the right edge.
        const QPointF control = at(outer, 0) + (at(outer, 1) - at(outer, 0)) * 1.5;
        QVERIFY(qAbs(control.x() - 60) < 1e-9 && qAbs(control.y() - (y1 + c)) < 1e-9);
        // The inner one is inset by 6 more.
        const QPainterPath inner = ThumnMedallion::oval(QSizeF(62, 86), 6);
        // The inset moves each edge inwards by 6: the top from 10.32 to 16.32, the right from 60
        // to 54 and the left from 2 to 8. The middle height stays at 43.
        QCOMPARE(at(inner, 0), QPointF(31, y1 + 6));
        QCOMPARE(at(inner, 3), QPointF(54, 43));
        QCOMPARE(at(inner, 9), QPointF(8, 43));
    }

    void medallionRepaintsOnlyForANewColour()
    {
        QQuickWindow window;
        window.resize(100, 100);
        // Declared after the window, so it is destroyed before the window whose content item is
        // its parent.
        ThumnMedallion medallion(window.contentItem());
        medallion.setSize(QSizeF(62, 86));
        // The colours are set before the window is shown, so the first painting already has them
        // and the count taken below isn't raised by them later.
        medallion.setAccent(Qt::darkGreen);
        medallion.setWash(Qt::green);
        medallion.setFill(Qt::white);
        window.show();
        // Nothing is rendered until the window is exposed, so the count of paintings means nothing
        // before this.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(medallion.paints() >= 1);
        // Showing the window may take more than one painting, so the later checks compare with
        // this count and not with 1.
        const int painted = medallion.paints();
        // The same colours again: nothing to paint.
        QSignalSpy changed(&medallion, &ThumnMedallion::coloursChanged);
        medallion.setAccent(Qt::darkGreen);
        medallion.setFill(Qt::white);
        // Painting comes later than the setter call. An unwanted repaint needs this time to show
        // up; checked at once, the count would be unchanged either way.
        QTest::qWait(100);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(medallion.paints(), painted);
        // A theme's new card colour: painted again.
        medallion.setFill(Qt::black);
        // The signal is sent within the setter and can be checked at once, while the painting has
        // to be waited for.
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE(medallion.paints(), painted + 1);
    }
};

// The medallion test opens a window, so this main is needed: with QtGui included it sets up a
// QGuiApplication.
QTEST_MAIN(TestDivisionCardRules)
#include "tst_division_card_rules.moc"
