/*
 * Checks the time labels and the slider state of MiniPlayerProgress through its setters, drag
 * calls and seek signal. Each test builds its own object and makes it seekable with a duration
 * before dragging, because a drag is accepted only while the row is scrubbable. Functions ending
 * in _data supply the rows on which the test of the same name runs.
 */
#include "features/quran/shared/mini_player_progress.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <optional>

using namespace sq;

// Lets the optional travel through the data table, which stores its columns as meta-types.
Q_DECLARE_METATYPE(std::optional<double>)

class TestMiniPlayerProgress : public QObject
{
    Q_OBJECT

private slots:
    void timeLabels_data();
    void timeLabels();
    void withoutDurationShowsFallbackAndCannotDrag_data();
    void withoutDurationShowsFallbackAndCannotDrag();
    void positionIsClampedToTheTrack_data();
    void positionIsClampedToTheTrack();
    void dragEndSeeksToWholeMilliseconds();
    void newTrackDropsTheDrag();
    void sameDurationKeepsTheDrag();
    void withoutSeekActionTheSliderIsDisabled();
};

void TestMiniPlayerProgress::timeLabels_data()
{
    QTest::addColumn<std::optional<double>>("ms");
    QTest::addColumn<QString>("label");
    QTest::newRow("absent") << std::optional<double>() << QStringLiteral("--:--");
    QTest::newRow("under a millisecond") << std::optional<double>(0.4) << QStringLiteral("0:00");
    QTest::newRow("negative") << std::optional<double>(-5000) << QStringLiteral("0:00");
    // Seconds are cut, not rounded: 65999 ms is 65 whole seconds, hence 1:05 and not 1:06.
    QTest::newRow("seconds padded") << std::optional<double>(65999) << QStringLiteral("1:05");
    QTest::newRow("an hour and five seconds") << std::optional<double>(3605000) << QStringLiteral("60:05");
    // 25 hours are 90000 seconds, clamped to 86400, which is 1440 minutes. Minutes never roll over
    // into hours.
    QTest::newRow("25 hours: clamped at a day") << std::optional<double>(25 * 3600000.0) << QStringLiteral("1440:00");
}

void TestMiniPlayerProgress::timeLabels()
{
    QFETCH(std::optional<double>, ms);
    QFETCH(QString, label);
    QCOMPARE(miniPlayerTimeLabel(ms), label);
}

void TestMiniPlayerProgress::withoutDurationShowsFallbackAndCannotDrag_data()
{
    QTest::addColumn<QVariant>("duration");
    QTest::addColumn<QString>("durationLabel");
    QTest::newRow("no duration") << QVariant() << QStringLiteral("--:--");
    // Half a millisecond is a given time, so it gets a label, but it holds no whole millisecond
    // and the track has no length to scrub.
    QTest::newRow("under one millisecond") << QVariant(0.5) << QStringLiteral("0:00");
}

void TestMiniPlayerProgress::withoutDurationShowsFallbackAndCannotDrag()
{
    QFETCH(QVariant, duration);
    QFETCH(QString, durationLabel);
    MiniPlayerProgress row;
    row.setSeekable(true);
    row.setDuration(duration);
    row.setPosition(61000);
    // The fallback runs on a track of 0 to 1, so 1.7 must come out as 1. The position label still
    // follows the real position, 61000 ms, as no duration limits it.
    row.setFallbackProgress(1.7);
    QVERIFY(!row.scrubbable());
    QCOMPARE(row.sliderTo(), 1.0);
    QCOMPARE(row.sliderValue(), 1.0);
    QCOMPARE(row.durationLabel(), durationLabel);
    QCOMPARE(row.positionLabel(), QStringLiteral("1:01"));
    QSignalSpy seeks(&row, &MiniPlayerProgress::seekRequested);
    // Both calls must be ignored here: no drag is kept and no seek is asked for, even though a
    // seek action exists.
    row.dragTo(0.5);
    row.endDrag(0.5);
    QVERIFY(!row.dragging());
    QCOMPARE(seeks.count(), 0);
}

void TestMiniPlayerProgress::positionIsClampedToTheTrack_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("label");
    QTest::newRow("beyond the end") << 90000.0 << 60000.0 << QStringLiteral("1:00");
    QTest::newRow("negative") << -3000.0 << 0.0 << QStringLiteral("0:00");
    // The fraction is dropped: 30500.7 gives 30500, where rounding would give 30501.
    QTest::newRow("inside") << 30500.7 << 30500.0 << QStringLiteral("0:30");
}

void TestMiniPlayerProgress::positionIsClampedToTheTrack()
{
    QFETCH(double, position);
    QFETCH(double, value);
    QFETCH(QString, label);
    MiniPlayerProgress row;
    row.setSeekable(true);
    row.setDuration(60000);
    row.setPosition(position);
    QCOMPARE(row.sliderTo(), 60000.0);
    QCOMPARE(row.sliderValue(), value);
    QCOMPARE(row.positionLabel(), label);
}

void TestMiniPlayerProgress::dragEndSeeksToWholeMilliseconds()
{
    MiniPlayerProgress row;
    row.setSeekable(true);
    row.setDuration(60000);
    row.setPosition(1000);
    // The spy has to exist before the drag, as it records only signals sent after its creation.
    QSignalSpy seeks(&row, &MiniPlayerProgress::seekRequested);
    row.dragTo(20000);
    QVERIFY(row.dragging());
    QCOMPARE(row.sliderValue(), 20000.0);
    QCOMPARE(row.positionLabel(), QStringLiteral("0:20"));
    row.setPosition(2000); // playback moves on underneath: the thumb stays where it is held
    QCOMPARE(row.sliderValue(), 20000.0);
    // The seek uses the value given at the end, not the last dragged one: 12345.6 rounds to 12346
    // while the thumb was held at 20000. Afterwards the slider shows the latest position, 2000,
    // because endDrag does not move the position itself.
    row.endDrag(12345.6);
    QVERIFY(!row.dragging());
    QCOMPARE(seeks.count(), 1);
    QCOMPARE(seeks.at(0).at(0).toLongLong(), 12346);
    QCOMPARE(row.sliderValue(), 2000.0);
}

void TestMiniPlayerProgress::newTrackDropsTheDrag()
{
    MiniPlayerProgress row;
    row.setSeekable(true);
    row.setDuration(60000);
    row.dragTo(30000);
    // The drag value belongs to the old track's length, so a changed duration must drop it;
    // otherwise 30000 would hide the new position of 500.
    row.setDuration(90000);
    row.setPosition(500);
    QVERIFY(!row.dragging());
    QCOMPARE(row.sliderValue(), 500.0);
}

void TestMiniPlayerProgress::sameDurationKeepsTheDrag()
{
    MiniPlayerProgress row;
    row.setSeekable(true);
    row.setDuration(60000);
    row.dragTo(30000);
    row.setDuration(60000.4); // the same whole milliseconds
    row.setFallbackProgress(0.2);
    QVERIFY(row.dragging());
    // Losing the seek action ends the drag although the duration is unchanged.
    row.setSeekable(false);
    QVERIFY(!row.dragging());
}

void TestMiniPlayerProgress::withoutSeekActionTheSliderIsDisabled()
{
    // The row is not seekable by default, and this test leaves it so: the slider still shows
    // position and duration but cannot be scrubbed.
    MiniPlayerProgress row;
    row.setDuration(60000);
    row.setPosition(15000);
    QVERIFY(!row.scrubbable());
    QCOMPARE(row.sliderValue(), 15000.0);
    QCOMPARE(row.durationLabel(), QStringLiteral("1:00"));
}

QTEST_GUILESS_MAIN(TestMiniPlayerProgress)
#include "tst_mini_player_progress.moc"
