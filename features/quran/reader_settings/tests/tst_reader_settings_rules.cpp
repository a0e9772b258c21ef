/*
 * Checks the settings sheet's rules as plain functions without a view: segment choice, labels and
 * subtitles, the theme mode and the one-time chip reveal. Most tests are tables, where a slot
 * ending in _data supplies named rows and the slot it is named after runs once for each. The
 * numerals switch is global state shared by the tests, so it is put back after every run.
 */
#include "core/numerals/numerals.h"
#include "features/quran/reader_settings/reader_settings_rules.h"
#include "features/quran_audio/player/listening_labels.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

class TestReaderSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each row, even a failed one, so Eastern digits turned on by one
    // test cannot leak into expectations written with Western digits.
    void cleanup() { setNumeralsUseEastern(false); }

    void repeatSegmentFollowsTheFirstAtLeastRule_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("segment");
        QTest::newRow("0 is none") << 0 << 0;
        // 1 has no segment of its own; the first of 2, 3, 5, 10 that is at least 1 is 2, at index
        // 1.
        QTest::newRow("1 takes 2") << 1 << 1;
        QTest::newRow("2") << 2 << 1;
        // 2 and 3 are below 4, so 5 is taken, at index 3.
        QTest::newRow("4 takes 5") << 4 << 3;
        QTest::newRow("10") << 10 << 4;
        // A count past the last number stays at 10, index 4, and does not slide on to the endless
        // segment.
        QTest::newRow("20 takes 10") << 20 << 4;
        QTest::newRow("-1 is endless") << -1 << 5;
        // Only exactly -1 is endless. Other negative counts go through the at-least rule, and 2 is
        // already at least -7.
        QTest::newRow("-7 takes 2") << -7 << 1;
    }
    void repeatSegmentFollowsTheFirstAtLeastRule()
    {
        QFETCH(int, count);
        QTEST(readerRepeatSegmentIndex(count), "segment");
    }

    void repeatSubtitleSpeaksOfTheStoredCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("0") << 0 << u"تُتلى كل آية مرة واحدة."_s;
        QTest::newRow("-1") << -1 << u"تتكرر الآية التي تبدأ منها بلا توقف."_s;
        QTest::newRow("2") << 2 << u"تُتلى كل آية مرتان، ثم التي بعدها."_s;
        // The subtitle names the stored 4, although the segment selected for it is the one of 5.
        QTest::newRow("4") << 4 << u"تُتلى كل آية 4 مرات، ثم التي بعدها."_s;
        QTest::newRow("20") << 20 << u"تُتلى كل آية 20 مرة، ثم التي بعدها."_s;
    }
    void repeatSubtitleSpeaksOfTheStoredCount()
    {
        QFETCH(int, count);
        QTEST(readerRepeatSubtitle(count), "subtitle");
    }

    void labelsFollowTheNumeralsSwitch()
    {
        QCOMPARE(readerRepeatSegmentLabels(), (QStringList{u"لا"_s, u"2×"_s, u"3×"_s, u"5×"_s, u"10×"_s, u"∞"_s}));
        QCOMPARE(readerSpeedSegmentLabels(), (QStringList{u"0.75×"_s, u"1×"_s, u"1.25×"_s, u"1.5×"_s, u"1.75×"_s, u"2×"_s}));
        // The same calls are repeated after the switch, which shows that labels are formatted when
        // asked for and not kept from the first call.
        setNumeralsUseEastern(true);
        QCOMPARE(readerRepeatSegmentLabels(), (QStringList{u"لا"_s, u"٢×"_s, u"٣×"_s, u"٥×"_s, u"١٠×"_s, u"∞"_s}));
        QCOMPARE(readerSpeedSegmentLabels()[1], u"١×"_s);
        QCOMPARE(readerRepeatSubtitle(4), u"تُتلى كل آية ٤ مرات، ثم التي بعدها."_s);
    }

    void repeatTimesLabel_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << u"مرة واحدة"_s;
        QTest::newRow("2") << 2 << u"مرتان"_s;
        QTest::newRow("3") << 3 << u"3 مرات"_s;
        QTest::newRow("10") << 10 << u"10 مرات"_s;
        // 11 is the first count past the 3 to 10 plural and takes the singular noun again, the
        // form that 0 uses too.
        QTest::newRow("11") << 11 << u"11 مرة"_s;
        QTest::newRow("0") << 0 << u"0 مرة"_s;
        QTest::newRow("-1") << -1 << u"بلا توقف"_s;
    }
    void repeatTimesLabel()
    {
        QFETCH(int, n);
        QTEST(sq::repeatTimesLabel(n), "label");
    }

    void speedSegmentWithinAHundredthElseOne_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("1.0") << 1.0 << 1 << u"سرعة التلاوة الطبيعية."_s;
        // 1.3 is 0.05 away from 1.25, too far to match, so the segment falls back to 1.0 at index
        // 1. The subtitle goes by the real speed and still says faster.
        QTest::newRow("1.3 shows 1.0") << 1.3 << 1 << u"تلاوة أسرع."_s;
        // The difference from 1.25 is 0.005, inside the tolerance, so index 2 is selected.
        QTest::newRow("1.255 within 0.01 of 1.25") << 1.255 << 2 << u"تلاوة أسرع."_s;
        QTest::newRow("0.75") << 0.75 << 0 << u"تلاوة أبطأ، مناسبة للتعلّم."_s;
        // The fallback is 1.0 and not the nearest segment, which would be 0.75; the subtitle still
        // says slower.
        QTest::newRow("0.5 shows 1.0") << 0.5 << 1 << u"تلاوة أبطأ، مناسبة للتعلّم."_s;
        QTest::newRow("2.0") << 2.0 << 5 << u"تلاوة أسرع."_s;
    }
    void speedSegmentWithinAHundredthElseOne()
    {
        QFETCH(double, speed);
        QTEST(readerSpeedSegmentIndex(speed), "segment");
        QTEST(readerSpeedSubtitle(speed), "subtitle");
    }

    void themeModeSegment_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("segment");
        QTest::newRow("light") << u"light"_s << 0;
        QTest::newRow("dark") << u"dark"_s << 1;
        QTest::newRow("system") << u"system"_s << 2;
        QTest::newRow("unknown") << u"sepia"_s << 0;
    }
    void themeModeSegment()
    {
        QFETCH(QString, mode);
        QTEST(themeModeSegmentIndex(mode), "segment");
    }

    void chipRevealedOncePerSelection_data()
    {
        QTest::addColumn<int>("selected");
        // The index columns cannot use -1 for none, because -1 is a selection of its own in the
        // unknown family row.
        QTest::addColumn<int>("last"); // -100: none
        QTest::addColumn<bool>("attached");
        QTest::addColumn<double>("maxOffset");
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("remember"); // -100: none
        QTest::addColumn<double>("jump");   // -1: none
        // Chip 8 starts at 8 × 76 = 608, and the expected jump of 584 leaves 24 visible before it.
        QTest::newRow("ninth family") << 8 << -100 << true << 1000.0 << 0.0 << 8 << 584.0;
        // The target is 584 again, but the list scrolls no further than 300.
        QTest::newRow("ninth, clamped") << 8 << -100 << true << 300.0 << 0.0 << 8 << 300.0;
        // The selection equals the remembered index, so the list stays where it is, even at offset
        // 0 with the chip far away.
        QTest::newRow("already revealed") << 8 << 8 << true << 1000.0 << 0.0 << -100 << -1.0;
        // The first chip is remembered without a jump, although the list stands at 200.
        QTest::newRow("first never scrolls") << 0 << -100 << true << 1000.0 << 200.0 << 0 << -1.0;
        QTest::newRow("unknown family never scrolls") << -1 << -100 << true << 1000.0 << 0.0 << -1 << -1.0;
        // Nothing is remembered here, so a later call with the list attached can still reveal the
        // chip.
        QTest::newRow("not attached") << 5 << -100 << false << 1000.0 << 0.0 << -100 << -1.0;
        QTest::newRow("not scrollable: tried again later") << 5 << -100 << true << 0.0 << 0.0 << -100 << -1.0;
        // The target is 3 × 76 - 24 = 204, only 4 from the current 200, so there is no jump, yet
        // the chip counts as revealed.
        QTest::newRow("within 8 of the target") << 3 << -100 << true << 1000.0 << 200.0 << 3 << -1.0;
        // From 196 the distance to 204 is exactly 8, which already moves; the skipped range ends
        // just below 8.
        QTest::newRow("8 away moves") << 3 << -100 << true << 1000.0 << 196.0 << 3 << 204.0;
    }
    void chipRevealedOncePerSelection()
    {
        QFETCH(int, selected);
        QFETCH(int, last);
        QFETCH(bool, attached);
        QFETCH(double, maxOffset);
        QFETCH(double, current);
        QFETCH(int, remember);
        QFETCH(double, jump);
        const ThemeChipReveal reveal = revealThemeChip(selected, last == -100 ? std::nullopt : std::optional<int>(last),
                                                       attached, maxOffset, current);
        // The empty results are turned back into the table's markers, so one comparison covers
        // both a value and its absence.
        QCOMPARE(reveal.remember.value_or(-100), remember);
        QCOMPARE(reveal.jumpTo.value_or(-1.0), jump);
    }
};

QTEST_MAIN(TestReaderSettingsRules)
#include "tst_reader_settings_rules.moc"
