// The scope picker's rules over a small mushaf: a choice's range for every kind, the first pick
// of each kind, the two sides kept in order with the other side's wheel brought along, the
// juz shortcuts, the kind chips (the same one twice keeps the wheels), the ayah rows, the
// labels and the description.

#include "core/numerals/numerals.h"
#include "features/khatma/scope_picker_state.h"
#include "khatma_screen_fixtures.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// 490 ayahs of surahs 2 and 3, one a page, a thumun each: 31 juz, 62 hizbs.
std::shared_ptr<const KhatmaMushaf> mushaf()
{
    static const std::shared_ptr<const KhatmaMushaf> model = khatmaSmallMushaf(490, 1, 1);
    return model;
}

using Range = std::optional<std::pair<int, int>>;

QList<std::pair<QString, int>> moves(const QSignalSpy& spy)
{
    QList<std::pair<QString, int>> out;
    for (const QList<QVariant>& args : spy)
        out.append({args.at(0).toString(), args.at(1).toInt()});
    return out;
}

} // namespace

class TestKhatmaScopePicker : public QObject
{
    Q_OBJECT

private slots:
    void choiceRange_data()
    {
        QTest::addColumn<ScopeChoice>("choice");
        QTest::addColumn<Range>("range");
        QTest::newRow("the whole Quran") << ScopeChoice{KhatmaScopeKind::Quran, 1, 1} << Range(std::pair(0, 489));
        QTest::newRow("juz 2 to 3") << ScopeChoice{KhatmaScopeKind::Juz, 2, 3} << Range(std::pair(16, 47));
        QTest::newRow("the last juz runs to the end") << ScopeChoice{KhatmaScopeKind::Juz, 31, 31} << Range(std::pair(480, 489));
        QTest::newRow("a juz past the thumuns") << ScopeChoice{KhatmaScopeKind::Juz, 1, 32} << Range();
        QTest::newRow("juz 0") << ScopeChoice{KhatmaScopeKind::Juz, 0, 1} << Range();
        QTest::newRow("rub 3") << ScopeChoice{KhatmaScopeKind::Rub, 3, 3} << Range(std::pair(4, 5));
        QTest::newRow("surahs 2 to 3") << ScopeChoice{KhatmaScopeKind::Surah, 2, 3} << Range(std::pair(0, 489));
        QTest::newRow("a surah not in the mushaf") << ScopeChoice{KhatmaScopeKind::Surah, 1, 2} << Range();
        QTest::newRow("ayahs 5 to 9") << ScopeChoice{KhatmaScopeKind::Ayahs, 5, 9} << Range(std::pair(5, 9));
        QTest::newRow("ayahs backwards") << ScopeChoice{KhatmaScopeKind::Ayahs, 9, 5} << Range();
        QTest::newRow("ayahs past the end") << ScopeChoice{KhatmaScopeKind::Ayahs, 5, 490} << Range();
    }
    void choiceRange()
    {
        QFETCH(ScopeChoice, choice);
        QFETCH(Range, range);
        QCOMPARE(choice.range(mushaf()->index()), range);
    }

    void aNewFormShowsTheWholeQuran()
    {
        ScopePickerState picker(mushaf(), {});
        QCOMPARE(picker.kindIndex(), 0);
        QVERIFY(!picker.rangeWheels() && !picker.ayahWheels());
        QVERIFY(picker.canFinish());
        QCOMPARE(picker.description(), QStringLiteral("من الفاتحة إلى الناس"));
    }

    void firstLookAtEachKind_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("juz") << 1 << 30 << 30;
        QTest::newRow("hizb") << 2 << 1 << 1;
        QTest::newRow("rub") << 3 << 1 << 1;
        QTest::newRow("thumn") << 4 << 1 << 1;
        QTest::newRow("surah") << 5 << 1 << 1;
        // Surah 78 is not in this mushaf: both sides at its first position.
        QTest::newRow("ayahs without 78") << 6 << 0 << 0;
    }
    void firstLookAtEachKind()
    {
        QFETCH(int, chip);
        QFETCH(int, from);
        QFETCH(int, to);
        ScopePickerState picker(mushaf(), {});
        picker.chooseKind(chip);
        QCOMPARE(picker.from(), from);
        QCOMPARE(picker.to(), to);
    }

    void aSideBringsTheOtherAlong()
    {
        ScopePickerState picker(mushaf(), {});
        QSignalSpy moved(&picker, &ScopePickerState::wheelMoveRequested);
        picker.chooseKind(1);
        // Juz 5 on the to wheel: the from side follows down to 5.
        picker.chooseTo(4);
        QCOMPARE(std::pair(picker.from(), picker.to()), std::pair(5, 5));
        QCOMPARE(moves(moved), (QList<std::pair<QString, int>>{{QStringLiteral("juz-from"), 4}}));

        // Juz 5 on the from wheel of a fresh juz pick leaves the to side at 30.
        ScopePickerState other(mushaf(), {});
        QSignalSpy otherMoved(&other, &ScopePickerState::wheelMoveRequested);
        other.chooseKind(1);
        other.chooseFrom(4);
        QCOMPARE(std::pair(other.from(), other.to()), std::pair(5, 30));
        QVERIFY(otherMoved.isEmpty());

        // Surahs 10 to 20, then 5 on the to wheel.
        ScopePickerState surahs(mushaf(), {KhatmaScopeKind::Surah, 10, 20});
        QSignalSpy surahMoved(&surahs, &ScopePickerState::wheelMoveRequested);
        surahs.chooseTo(4);
        QCOMPARE(std::pair(surahs.from(), surahs.to()), std::pair(5, 5));
        QCOMPARE(moves(surahMoved), (QList<std::pair<QString, int>>{{QStringLiteral("surah-from"), 4}}));
    }

    void juzShortcutsAndChips()
    {
        ScopePickerState picker(mushaf(), {});
        picker.chooseKind(1);
        picker.chooseFrom(2);
        QSignalSpy moved(&picker, &ScopePickerState::wheelMoveRequested);
        QSignalSpy dropped(&picker, &ScopePickerState::wheelsDropped);
        picker.chooseShortcut(29);
        QCOMPARE(std::pair(picker.from(), picker.to()), std::pair(29, 29));
        QCOMPARE(moves(moved), (QList<std::pair<QString, int>>{{QStringLiteral("juz-from"), 28}, {QStringLiteral("juz-to"), 28}}));
        // The chip already shown changes nothing.
        picker.chooseKind(1);
        QCOMPARE(dropped.count(), 0);
        // Another kind drops the wheels; coming back shows the last pick of the kind.
        picker.chooseKind(5);
        QCOMPARE(dropped.count(), 1);
        picker.chooseKind(1);
        QCOMPARE(std::pair(picker.from(), picker.to()), std::pair(29, 29));
        QCOMPARE(picker.wheelsGeneration(), 3);
    }

    void ayahRows()
    {
        ScopePickerState picker(mushaf(), {KhatmaScopeKind::Ayahs, 10, 20});
        QSignalSpy moved(&picker, &ScopePickerState::wheelMoveRequested);
        // The to row's surah: its last ayah.
        picker.chooseSurah(false, 2); // surah 3
        QCOMPARE(std::pair(picker.toSurah(), picker.toAyah()), std::pair(3, 204));
        // The from row's surah: its first ayah, past the to side, which follows.
        picker.chooseSurah(true, 2);
        QCOMPARE(std::pair(picker.fromSurah(), picker.fromAyah()), std::pair(3, 1));
        QCOMPARE(picker.from(), 286);
        picker.chooseAyah(false, 9); // 3:10
        QCOMPARE(std::pair(picker.toSurah(), picker.toAyah()), std::pair(3, 10));
        picker.chooseAyah(true, 19); // 3:20 after 3:10: the to side comes along
        QCOMPARE(std::pair(picker.toSurah(), picker.toAyah()), std::pair(3, 20));
        QVERIFY(moves(moved).contains(std::pair(QStringLiteral("ayahs-to-ayah-3"), 19)));
        // An ayah the surah does not have keeps the row.
        picker.chooseAyah(true, 500);
        QCOMPARE(std::pair(picker.fromSurah(), picker.fromAyah()), std::pair(3, 20));
    }

    void labelsAndDescription()
    {
        setNumeralsUseEastern(false);
        ScopePickerState picker(mushaf(), {KhatmaScopeKind::Surah, 2, 2});
        QCOMPARE(picker.label(2), QStringLiteral("2 · البقرة"));
        QCOMPARE(picker.count(), 114);
        QCOMPARE(picker.description(), QStringLiteral("من البقرة 1 إلى البقرة 286"));
        picker.chooseKind(1);
        QCOMPARE(picker.label(7), QStringLiteral("7"));
        QCOMPARE(picker.count(), 31);
        QCOMPARE(picker.ayahLabel(12), QStringLiteral("آية 12"));
    }
};

QTEST_GUILESS_MAIN(TestKhatmaScopePicker)
#include "tst_khatma_scope_picker.moc"
