/*
 * Checks how a zone is chosen and how the race in resolve ends. A ManualClock stands in for time,
 * so the five seconds pass by calling advance, while a QPromise plays the platform and answers
 * when told to. Answers reach resolve through the event loop, so a test has to let it run before
 * judging their effect.
 */
#include "core/time_zone/local_time_zone.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;

class LocalTimeZoneTest : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Tells an empty name from no name at all; both must end at the fallback.
        QTest::addColumn<bool>("given");
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("a known zone") << QByteArray("Europe/Berlin") << true << QByteArray("Europe/Berlin");
        QTest::newRow("an unknown zone") << QByteArray("Mars/Olympus") << true << QByteArray("Africa/Tripoli");
        QTest::newRow("an empty name") << QByteArray() << true << QByteArray("Africa/Tripoli");
        QTest::newRow("no answer") << QByteArray() << false << QByteArray("Africa/Tripoli");
    }
    void choose()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, given);
        QFETCH(QByteArray, zone);
        const QTimeZone chosen = LocalTimeZone::choose(given ? std::optional(name) : std::nullopt);
        QCOMPARE(chosen.id(), zone);
    }

    void aSlowAnswerGivesTheFallback()
    {
        ManualClock clock;
        QPromise<QByteArray> platform;
        platform.start();
        QFuture<QTimeZone> zone = LocalTimeZone::resolve([&] { return platform.future(); }, clock);
        // One millisecond short of the limit, at 4999, nothing is decided; the next one reaches
        // 5000 and fires the timer.
        clock.advance(LocalTimeZone::kRequestTimeoutMs - 1);
        QVERIFY(!zone.isFinished());
        clock.advance(1);
        QVERIFY(zone.isFinished());
        QCOMPARE(zone.result().id(), QByteArray("Africa/Tripoli"));
        // The late answer changes nothing.
        platform.addResult("Europe/Berlin");
        platform.finish();
        // Runs the queued continuation of the late answer. Without it the last check would pass
        // before that answer had been handled.
        QCoreApplication::processEvents();
        QCOMPARE(zone.result().id(), QByteArray("Africa/Tripoli"));
    }

    void anAnswerInTimeIsTaken()
    {
        ManualClock clock;
        QPromise<QByteArray> platform;
        platform.start();
        QFuture<QTimeZone> zone = LocalTimeZone::resolve([&] { return platform.future(); }, clock);
        clock.advance(4000);
        platform.addResult("Asia/Tokyo");
        platform.finish();
        // The continuation is posted to the application's thread, so the result appears only once
        // events run.
        QTRY_VERIFY(zone.isFinished());
        QCOMPARE(zone.result().id(), QByteArray("Asia/Tokyo"));
        // An answer in time must also cancel the timer, not just outrun it.
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void aFailedRequestGivesTheFallback()
    {
        ManualClock clock;
        QFuture<QTimeZone> zone = LocalTimeZone::resolve(
            []() -> QFuture<QByteArray> { throw std::runtime_error("no platform"); }, clock);
        // Finished at once, without events, because the request throws inside the call to resolve.
        QVERIFY(zone.isFinished());
        QCOMPARE(zone.result().id(), QByteArray("Africa/Tripoli"));
    }

    void theSystemZoneByDefault()
    {
        QFuture<QTimeZone> zone = LocalTimeZone::resolve();
        QTRY_VERIFY(zone.isFinished());
        // Uses the real clock and the machine's own zone, so only validity can be checked.
        QVERIFY(zone.result().isValid());
    }
};

QTEST_GUILESS_MAIN(LocalTimeZoneTest)
#include "tst_local_time_zone.moc"
