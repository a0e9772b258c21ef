/*
 * Checks the small value types and pure functions behind ayah playback against tables of worked
 * numbers: how long a pause lasts, where a unit of recitation ends, where a saved place resumes
 * and which typed numbers are accepted. Most cases sit on a limit, where rounding, clamping or an
 * empty timing decides the result. Times are built in microseconds or milliseconds by two helpers
 * and compared as AudioDuration. No player, service or clock is involved and the tests share no
 * state, so they can run in any order.
 */
#include "packages/quran_audio/quran_audio_units.h"
#include "packages/quran_audio/quran_audio_values.h"
#include "packages/quran_audio/quran_repeat_gap.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// AudioDuration counts microseconds, so the raw number goes straight in.
AudioDuration us(qint64 v)
{
    return AudioDuration(v);
}

// Converted by the chrono types: ms(1) equals us(1000).
AudioDuration ms(qint64 v)
{
    return std::chrono::milliseconds(v);
}

} // namespace

class TestQuranAyahUnits : public QObject
{
    Q_OBJECT

private slots:
    void turnsAreWholeMillisecondsRoundedAwayFromZero_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<qint64>("lengthUs");
        QTest::addColumn<qint64>("turnMs");
        // Rounding the full length would give 4346 (4345.678). Dropping the microseconds first
        // gives 4345.
        QTest::newRow("1.0 after 4,345,678 us: the microseconds are dropped") << 1.0 << 4'345'678LL << 4345LL;
        QTest::newRow("0.5 after 1001 ms: 500.5 goes up") << 0.5 << 1'001'000LL << 501LL;
        // 1001.999 ms is cut to 1001, half of that is 500.5, and the tie goes up to 501.
        QTest::newRow("0.5 after 1001.999 ms: truncated first") << 0.5 << 1'001'999LL << 501LL;
        QTest::newRow("off") << 0.0 << 4'000'000LL << 0LL;
        // Not a number has to be caught before any conversion to whole milliseconds, as that
        // conversion is undefined for it in C++.
        QTest::newRow("not a number is off") << std::nan("") << 4'000'000LL << 0LL;
        QTest::newRow("negative is off") << -1.0 << 4'000'000LL << 0LL;
    }
    void turnsAreWholeMillisecondsRoundedAwayFromZero()
    {
        QFETCH(double, factor);
        QFETCH(qint64, lengthUs);
        QFETCH(qint64, turnMs);
        QCOMPARE(QuranTalqeen(factor).turnAfter(us(lengthUs)), ms(turnMs));
    }

    void talqeenFromPercent_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("factor");
        QTest::newRow("0 is off") << 0 << 0.0;
        // Values from 1 up to 50 all become 50 percent, and anything above 400 becomes 400. Zero
        // and below mean off and are not raised to the minimum.
        QTest::newRow("20 rises to 50") << 20 << 0.5;
        QTest::newRow("1 rises to 50") << 1 << 0.5;
        QTest::newRow("150") << 150 << 1.5;
        QTest::newRow("1000 falls to 400") << 1000 << 4.0;
        QTest::newRow("negative is off") << -5 << 0.0;
    }
    void talqeenFromPercent()
    {
        QFETCH(int, percent);
        QFETCH(double, factor);
        const QuranTalqeen t = QuranTalqeen::fromPercent(percent);
        QCOMPARE(t.factor(), factor);
        QCOMPARE(t.isOn(), factor > 0);
        QCOMPARE(t, QuranTalqeen(factor));
        QCOMPARE(QuranTalqeen(0.75).percent(), 75);
        // The result is 1 and not 50, so the limits of 50 and 400 belong to fromPercent and a
        // factor given directly is kept as it is. 0.005 is 0.5 percent, which rounds up.
        QCOMPARE(QuranTalqeen(0.005).percent(), 1); // half a percent goes up
    }

    void gapsFromTheirCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<int>("storedCode");
        // After an ayah of 7.2 s.
        QTest::newRow("-1 matches the unit") << -1 << 7200LL << -1;
        // Different negative codes lead to the same gap, which is stored as -1.
        QTest::newRow("-7 matches the unit too") << -7 << 7200LL << -1;
        // Sixty seconds is the longest fixed gap, and the limited value is also what gets stored.
        QTest::newRow("90 is 60 seconds") << 90 << 60'000LL << 60;
        QTest::newRow("5 seconds") << 5 << 5000LL << 5;
        QTest::newRow("0 is no wait") << 0 << 0LL << 0;
    }
    void gapsFromTheirCode()
    {
        QFETCH(int, code);
        QFETCH(qint64, afterMs);
        QFETCH(int, storedCode);
        const QuranRepeatGap gap = QuranRepeatGap::fromCode(code);
        QCOMPARE(gap.after(ms(7200)), ms(afterMs));
        QCOMPARE(gap.code(), storedCode);
        // A stored code reads back as the same gap: 90 becomes 60, and 60 stays 60.
        QCOMPARE(QuranRepeatGap::fromCode(gap.code()), gap);
    }

    void rangesAreValues()
    {
        const QuranAudioRange a{1, 2, 5, std::nullopt, ms(300)};
        QuranAudioRange b = a;
        // The text holds only the surah and the ayahs. The start and end times count for equality
        // but don't show here.
        QCOMPARE(a.toString(), QStringLiteral("QuranAudioRange(1:2-5)"));
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        // Clearing start makes the two differ, so it is start that holds the 300 ms of the
        // initializer.
        b.start = std::nullopt;
        QVERIFY(a != b);
        b = a;
        // An end at 0 ms is a real value and must not equal a missing one.
        b.end = ms(0);
        QVERIFY(a != b);
        QVERIFY(qHash(a) != qHash(b));
    }

    void typedAyahs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ayah");   // 0: none
        QTest::addColumn<int>("problem"); // -1 none, else TypedAyahProblem
        const int nan = static_cast<int>(TypedAyahProblem::notANumber);
        const int out = static_cast<int>(TypedAyahProblem::outOfRange);
        QTest::newRow("ascii") << QStringLiteral("7") << 7 << -1;
        QTest::newRow("arabic-indic one two with spaces") << QStringLiteral("  \u0661\u0662 ") << 12 << -1;
        QTest::newRow("persian one two") << QStringLiteral("\u06F1\u06F2") << 12 << -1;
        QTest::newRow("mixed scripts") << QStringLiteral("1\u0662") << 12 << -1;
        QTest::newRow("empty") << QString() << 0 << nan;
        QTest::newRow("spaces only") << QStringLiteral("   ") << 0 << nan;
        QTest::newRow("digit then latin letter") << QStringLiteral("1a") << 0 << nan;
        QTest::newRow("inner space") << QStringLiteral("1 2") << 0 << nan;
        // The sign is not a digit, so this is not a number at all, while a plain 0 is a number out
        // of range.
        QTest::newRow("minus sign") << QStringLiteral("-3") << 0 << nan;
        QTest::newRow("zero") << QStringLiteral("0") << 0 << out;
        // The value 12 would fit, but five digits are refused for their length, leading zeros
        // included.
        QTest::newRow("five digits") << QStringLiteral("00012") << 0 << out;
        QTest::newRow("above the count") << QStringLiteral("287") << 0 << out;
        QTest::newRow("the count itself") << QStringLiteral("286") << 286 << -1;
    }
    void typedAyahs()
    {
        QFETCH(QString, text);
        QFETCH(int, ayah);
        QFETCH(int, problem);
        const auto [number, refusal] = checkTypedAyah(text, 286);
        QCOMPARE(number.value_or(0), ayah);
        QCOMPARE(refusal ? static_cast<int>(*refusal) : -1, problem);
        // Exactly one of the two is set: a number or the reason for refusing it.
        QVERIFY(number.has_value() != refusal.has_value());
    }

    void unitEnds_data()
    {
        QTest::addColumn<int>("ayah");
        QTest::addColumn<bool>("wordClip");
        QTest::addColumn<qint64>("durationMs"); // -1: unknown
        QTest::addColumn<qint64>("endMs");
        // Ayah 1 ends at 3000; ayah 2 starts 3 s later (entry 5650).
        // Ayah 2 ends at 8000; ayah 3's entry is 8100 (its start 8450).
        // Ayah 3, the last, ends at 12000.
        QTest::newRow("3 s before the next start: 1.2 s after its end") << 1 << false << -1LL << 4200LL;
        // 8000 + 1200 = 9200 would run into ayah 3, so its entry at 8100 is the limit.
        QTest::newRow("0.1 s before the next entry: at that entry") << 2 << false << -1LL << 8100LL;
        // 12000 + 1200 = 13200 comes before 20000 - 250 = 19750.
        QTest::newRow("last: the cap before the duration") << 3 << false << 20'000LL << 13'200LL;
        QTest::newRow("last: 250 ms before the duration") << 3 << false << 12'500LL << 12'250LL;
        // 12100 - 250 = 11850 would cut off the ayah, so its own end at 12000 wins.
        QTest::newRow("last: never before its own end") << 3 << false << 12'100LL << 12'000LL;
        QTest::newRow("last without a duration: its end") << 3 << false << -1LL << 12'000LL;
        QTest::newRow("a word clip: 90 ms after") << 2 << true << -1LL << 8090LL;
        QTest::newRow("an ayah not in the timings: its end") << 9 << false << -1LL << 8000LL;
    }
    void unitEnds()
    {
        QFETCH(int, ayah);
        QFETCH(bool, wordClip);
        QFETCH(qint64, durationMs);
        QFETCH(qint64, endMs);
        const QList<AyahTiming> t{AyahTiming::fromMs(1, 1000, 3000), AyahTiming::fromMs(2, 6000, 8000),
                                  AyahTiming::fromMs(3, 8450, 12'000)};
        const QList<AudioDuration> entries = entryPointsOf(t, 2);
        // An entry lies 350 ms before the ayah's start here: 6000 - 350 = 5650, and 8450 - 350 =
        // 8100 below.
        QCOMPARE(entries.at(1), ms(5650));
        QCOMPARE(entries.at(2), ms(8100));
        // Ayah 9 borrows the span of ayah 2 but isn't in the list, so it has no next entry to run
        // up to and ends at 8000 instead of 8100.
        const AyahTiming unit = ayah == 9 ? AyahTiming::fromMs(9, 6000, 8000) : t.at(ayah - 1);
        const std::optional<AudioDuration> duration =
            durationMs < 0 ? std::nullopt : std::optional<AudioDuration>(ms(durationMs));
        QCOMPARE(unitEndOf(unit, wordClip, &t, &entries, duration), ms(endMs));
        // Without the surah's timings every unit ends where it ends.
        if (!wordClip)
            QCOMPARE(unitEndOf(unit, false, nullptr, nullptr, duration), unit.end);
    }

    void partialUnits()
    {
        const AyahTiming t = AyahTiming::fromMs(4, 2000, 5000);
        QCOMPARE(startingAt(t, std::nullopt), t);
        QCOMPARE(startingAt(t, ms(3000)), AyahTiming::fromMs(4, 3000, 5000));
        // A start past the end pulls the end along, leaving an empty unit at 6000 instead of a
        // reversed one. endingAt does the same with the start, at 1000.
        QCOMPARE(startingAt(t, ms(6000)), AyahTiming::fromMs(4, 6000, 6000));
        QCOMPARE(endingAt(t, std::nullopt), t);
        QCOMPARE(endingAt(t, ms(4000)), AyahTiming::fromMs(4, 2000, 4000));
        QCOMPARE(endingAt(t, ms(1000)), AyahTiming::fromMs(4, 1000, 1000));
    }

    void savedPlaces_data()
    {
        QTest::addColumn<int>("ayah"); // 0: none
        QTest::addColumn<bool>("timed");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("placeMs");
        QTest::newRow("ayah 3: its entry") << 3 << true << 500LL << 6650LL;
        // Ayah 2 occurs twice: index 1 has no length (4000-4000), so index 3 is used, with its
        // entry at 9000.
        QTest::newRow("an empty timing is passed over") << 2 << true << 500LL << 9000LL;
        QTest::newRow("untimed: the position") << 3 << false << 500LL << 500LL;
        QTest::newRow("no ayah: the position") << 0 << true << 500LL << 500LL;
        // 70 s lies beyond the 60 s duration given below, so the place falls back to 0.
        QTest::newRow("past the duration: from the start") << 0 << true << 70'000LL << 0LL;
    }
    void savedPlaces()
    {
        QFETCH(int, ayah);
        QFETCH(bool, timed);
        QFETCH(qint64, positionMs);
        QFETCH(qint64, placeMs);
        const QList<AyahTiming> t{AyahTiming::fromMs(1, 1000, 3000), AyahTiming::fromMs(2, 4000, 4000),
                                  AyahTiming::fromMs(3, 7000, 9000), AyahTiming::fromMs(2, 9000, 9500)};
        // Entries pair with the timings by index. The 3650 of the empty timing is there to show up
        // if that timing were chosen by mistake.
        const QList<AudioDuration> entries{ms(0), ms(3650), ms(6650), ms(9000)};
        const std::optional<int> a = ayah ? std::optional<int>(ayah) : std::nullopt;
        QCOMPARE(placeOf(ms(positionMs), a, timed ? &t : nullptr, timed ? &entries : nullptr, ms(60'000)),
                 ms(placeMs));
    }
};

// A QCoreApplication is enough, as nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestQuranAyahUnits)
#include "tst_quran_ayah_units.moc"
