/*
 * Drives a crash reporter and its on-disk queue from a recorded error to the HTTP upload, against
 * a loopback server and a clock moved by hand. CrashWorld wires these together; a test records
 * errors or fills the queue itself, sets the server's reply, flushes, then compares the queue with
 * the requests received. Reporter and test share one queue object, so what a test adds or removes
 * there is what the next flush sees. Day counts and flush timers follow the manual clock, while
 * network answers take real time and are waited for on the event loop.
 */
#include "core/async/clock.h"
#include "core/async/ready_future.h"
#include "core/json/json_value.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/crash_queue.h"
#include "packages/app_support/crash_reporter.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;

namespace crash_reporter_test {

// The "/sync/" base given in CrashWorld plus the reporter's own "v1/crashes"; a reply set for this
// path is what its uploads get.
const QByteArray kCrashes("/sync/v1/crashes");

CaughtError thrown(const QString& type, const QString& text)
{
    return CaughtError{type, text};
}

// A stack of own frames, distinct by the tag.
QString frames(const QString& tag, int count = 6)
{
    // With tag "a" the first line reads "#0      a_0 (package:features/support/a.cpp:10:1)". The
    // tag enters both the function and the file name, so two tags share no frame, while the same
    // tag gives the same stack again.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("#%1      %2_%1 (package:features/support/%2.cpp:%3:1)").arg(i).arg(tag).arg(10 + i);
    return lines.join(u'\n');
}

// A queue entry made directly, with neither error nor stack, for tests that have to choose the
// fingerprint and the time themselves. Without `installed` it names no app version.
CrashReport report(const QString& fingerprint, qint64 atMs, std::optional<QString> installed = std::nullopt)
{
    CrashReport r;
    r.fingerprint = fingerprint;
    r.type = QStringLiteral("Error");
    r.atMs = atMs;
    r.installed = std::move(installed);
    return r;
}

// Members are destroyed in reverse order: the reporter goes first, while the server, HTTP client,
// clock and folder it was given still exist. Keep it declared last.
struct CrashWorld
{
    QTemporaryDir dir;
    ManualClock clock{1'767'225'600'000}; // 2026-01-01
    testing::LoopbackHttpServer server;
    QtHttpClient http;
    // Read afresh whenever the reporter asks, so a test may change it after construction; nullopt
    // means there is no id.
    std::optional<QString> installId = QStringLiteral("abcdefghijklmnopqrstuvwxyz012345");
    std::optional<QString> version = QStringLiteral("0.1.0+1");
    std::unique_ptr<CrashReporter> reporter;

    CrashWorld()
    {
        CrashReporter::Config config;
        // A trailing "/" of the base is not doubled.
        config.base = server.url(QStringLiteral("/sync/"));
        config.folder = dir.path();
        // This lambda and the next capture the world itself, so it must stay where it was built.
        config.installedVersion = [this] { return version; };
        config.installId = [this] { return readyFuture(installId); };
        // The nullopt in the middle becomes the null "model" of an upload body.
        config.device = [] { return readyFuture(CrashDevice{QStringLiteral("Windows 11"), std::nullopt, QStringLiteral("ar")}); };
        config.http = &http;
        config.clock = &clock;
        reporter = std::make_unique<CrashReporter>(std::move(config));
    }
    // Runs one flush to its end and returns the number of reports accepted. It polls for up to 5 s
    // (500 × 10 ms) with the event loop running, which the network reply needs. -1 marks a flush
    // that did not finish or ended without a result, so it cannot be mistaken for "nothing sent",
    // which is 0.
    int flushed()
    {
        QFuture<int> done = reporter->flush();
        for (int i = 0; i < 500 && !done.isFinished(); ++i)
            QTest::qWait(10);
        return done.isFinished() && done.resultCount() > 0 ? done.result() : -1;
    }
    // The request bodies in order of arrival; one that is not JSON throws and fails the test.
    QList<JsonValue> bodies() const
    {
        QList<JsonValue> out;
        for (const testing::HttpRequest& r : server.requests())
            out.append(JsonValue::parseOrThrow(r.body));
        return out;
    }
};

} // namespace crash_reporter_test

using namespace crash_reporter_test;

// Qt Test runs the private slots in the order declared, and a slot with a `_data` partner once for
// each row the partner adds.
class TestCrashReporter : public QObject
{
    Q_OBJECT

private slots:
    void reportsRoundTripInTheirKeyOrder();
    void repeatsAreCountedUpToFifty();
    void theEleventhCrashOfALaunchIsDropped();
    void aMatchingStackOfAnotherTypeIsARepeat();
    void theQueueKeepsThirtyOfSevenDays();
    void queueFilesThatAreNoQueue_data();
    void queueFilesThatAreNoQueue();
    void aDayAcceptsFifty();
    void versionsGoInUploadsOfTheirOwn();
    void refusalsAndFailures_data();
    void refusalsAndFailures();
    void noInstallIdSendsNothing();
    void flushesFollowInstallAndNewReports();
};

void TestCrashReporter::reportsRoundTripInTheirKeyOrder()
{
    const CrashReport made = CrashReport::from(thrown(QStringLiteral("StateError"), QStringLiteral("bad state 42")),
                                               frames(QStringLiteral("a")), 1234, QStringLiteral("0.1.0+1"));
    QCOMPARE(made.count, 1);
    QVERIFY(!made.fatal);
    QCOMPARE(made.fingerprint.size(), 16);
    // Compared as a list, so a changed order fails as well as a missing key.
    QCOMPARE(made.toJson().keys(), (QStringList{"fingerprint", "type", "message", "stack", "fatal", "at", "count", "installed"}));
    QCOMPARE(CrashReport::fromJson(JsonValue(made.toJson())), made);
    // False gives the upload form: there the version stands once at the top of the body, and a
    // report does not repeat it.
    QVERIFY(!made.toJson(false).contains(u"installed"));
    // Counts are held between 1 and 50: 80 becomes 50 and -3 becomes 1.
    QCOMPARE(made.withCount(80).count, 50);
    QCOMPARE(made.withCount(-3).count, 1);
    // Required keys and their types.
    QVERIFY(!CrashReport::fromJson(JsonValue::parseOrThrow(R"({"type":"E","at":1})")));
    // A time given as text is refused, not converted.
    QVERIFY(!CrashReport::fromJson(JsonValue::parseOrThrow(R"({"fingerprint":"f","type":"E","at":"1"})")));
    // The other fields are read leniently: 12.9 is cut to 12, a missing count reads 1, and the
    // number given for `fatal` reads false because it is not a boolean.
    const std::optional<CrashReport> least = CrashReport::fromJson(JsonValue::parseOrThrow(R"({"fingerprint":"f","type":"E","at":12.9,"fatal":1})"));
    QVERIFY(least);
    QCOMPARE(least->atMs, 12);
    QCOMPARE(least->count, 1);
    QVERIFY(!least->fatal);
}

void TestCrashReporter::repeatsAreCountedUpToFifty()
{
    CrashWorld w;
    // record() answers true when it queues a new report, and false when it counts a repeat or
    // drops the crash.
    QVERIFY(w.reporter->record(thrown(QStringLiteral("StateError"), QStringLiteral("once")), frames(QStringLiteral("a"))));
    // 1 + 99 records make 100, yet the count stops at 50.
    for (int i = 0; i < 99; ++i)
        QVERIFY(!w.reporter->record(thrown(QStringLiteral("StateError"), QStringLiteral("once")), frames(QStringLiteral("a"))));
    QCOMPARE(w.reporter->queue().items().size(), 1);
    QCOMPARE(w.reporter->queue().items().first().count, 50);
    // On disk as well.
    CrashQueue reread(QDir(w.dir.path()).filePath(QStringLiteral("crash_queue.json")));
    // A second queue over the same path reads what record() saved, with no flush in between.
    reread.load(w.clock.nowMs());
    QCOMPARE(reread.items().first().count, 50);
}

void TestCrashReporter::theEleventhCrashOfALaunchIsDropped()
{
    CrashWorld w;
    // Ten tags make ten different fingerprints. The queue itself would hold 30, so it is the limit
    // per launch that stops the eleventh.
    for (int i = 0; i < 10; ++i)
        QVERIFY(w.reporter->record(thrown(QStringLiteral("Error"), QStringLiteral("e")), frames(QStringLiteral("f%1").arg(i))));
    QVERIFY(!w.reporter->record(thrown(QStringLiteral("Error"), QStringLiteral("e")), frames(QStringLiteral("f10"))));
    QCOMPARE(w.reporter->queue().items().size(), 10);
}

void TestCrashReporter::aMatchingStackOfAnotherTypeIsARepeat()
{
    CrashWorld w;
    // The type is part of the fingerprint, so by fingerprint alone the StateError below would be a
    // new report; comparing the stacks is what catches it.
    QVERIFY(w.reporter->record(thrown(QStringLiteral("RangeError"), QStringLiteral("index 3")), frames(QStringLiteral("s"), 9)));
    // Same type and frames, another message: the same crash.
    QVERIFY(!w.reporter->record(thrown(QStringLiteral("RangeError"), QStringLiteral("index 4")), frames(QStringLiteral("s"), 9)));
    QCOMPARE(w.reporter->queue().items().first().count, 2);
    // The first eight frames again under another type: neither queued nor counted.
    QVERIFY(!w.reporter->record(thrown(QStringLiteral("StateError"), QStringLiteral("x")), frames(QStringLiteral("s"), 9)));
    QCOMPARE(w.reporter->queue().items().size(), 1);
    QCOMPARE(w.reporter->queue().items().first().count, 2);
}

void TestCrashReporter::theQueueKeepsThirtyOfSevenDays()
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("crash_queue.json"));
    const qint64 now = 1'767'225'600'000;
    CrashQueue writer(file);
    writer.load(now);
    // One of eight days ago, then 31 fresh ones (written as an older build might have).
    QList<CrashReport> items{report(QStringLiteral("old"), now - 8LL * 24 * 3600 * 1000)};
    for (int i = 0; i < 31; ++i)
        items.append(report(QStringLiteral("r%1").arg(i), now - 1000 + i));
    JsonArray array;
    for (const CrashReport& r : items)
        array.append(r.toJson());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(JsonValue(JsonObject{{QStringLiteral("items"), array}, {QStringLiteral("day"), JsonValue()}, {QStringLiteral("sent"), qint64(0)}}).toJson());
    out.close();
    CrashQueue queue(file);
    queue.load(now);
    // 32 entries were written: "old" falls out by age, and of r0 to r30 the oldest, r0, goes to
    // bring 31 down to 30.
    QCOMPARE(queue.items().size(), 30);
    QCOMPARE(queue.items().first().fingerprint, QStringLiteral("r1"));
    QCOMPARE(queue.items().last().fingerprint, QStringLiteral("r30"));
    // Years are padded to four digits. The moment is built and read in local time, so the expected
    // day holds in whatever zone the test runs.
    QCOMPARE(CrashQueue::dayOf(QDateTime(QDate(987, 3, 4), QTime(12, 0)).toMSecsSinceEpoch()), QStringLiteral("0987-03-04"));
}

void TestCrashReporter::queueFilesThatAreNoQueue_data()
{
    // Each row is a content from which load() must come back with an empty queue instead of
    // failing: JSON cut off midway, a wrong type, an entry lacking a required key, and a
    // well-formed object of more than 1 MiB.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not json") << QByteArray("{\"items\": [");
    QTest::newRow("items not a list") << QByteArray(R"({"items": {}, "day": null, "sent": 0})");
    QTest::newRow("an item without its type") << QByteArray(R"({"items": [{"fingerprint": "f", "at": 1}]})");
    QTest::newRow("past the cap") << (QByteArray(R"({"items": [], "day": ")") + QByteArray(1024 * 1024, 'x') + "\"}");
}

void TestCrashReporter::queueFilesThatAreNoQueue()
{
    QFETCH(QByteArray, bytes);
    CrashWorld w;
    const QString file = QDir(w.dir.path()).filePath(QStringLiteral("crash_queue.json"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    // Loaded here so that the bytes above are read before the record() below writes to the same
    // path.
    w.reporter->queue().load(w.clock.nowMs());
    QVERIFY(w.reporter->queue().items().isEmpty());
    // The next save writes a sound file, owner-only.
    QVERIFY(w.reporter->record(thrown(QStringLiteral("E"), QStringLiteral("m")), frames(QStringLiteral("q"))));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const JsonValue saved = JsonValue::parseOrThrow(in.readAll());
    QCOMPARE(saved.arrayAt(u"items")->size(), 1);
    // The mask leaves the read bits of group and others; neither may be set.
    QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
}

void TestCrashReporter::aDayAcceptsFifty()
{
    CrashWorld w;
    CrashQueue& q = w.reporter->queue();
    q.load(w.clock.nowMs());
    // 48 accepted earlier today, in two sends (the queue holds 30 at a time).
    for (int round = 0; round < 2; ++round) {
        QList<CrashReport> earlier;
        for (int i = 0; i < 24; ++i) {
            earlier.append(report(QStringLiteral("e%1-%2").arg(round).arg(i), w.clock.nowMs()));
            q.add(earlier.last(), w.clock.nowMs());
        }
        // The true counts the removed reports as accepted against today's limit. Two rounds of 24
        // give 48, and the queue stays under its 30 in both.
        q.remove(earlier, true, w.clock.nowMs());
    }
    QCOMPARE(q.sentOn(w.clock.nowMs()), 48);
    for (int i = 0; i < 5; ++i)
        q.add(report(QStringLiteral("n%1").arg(i), w.clock.nowMs(), QStringLiteral("0.1.0+1")), w.clock.nowMs());
    w.server.setReply(kCrashes, testing::HttpReply::withStatus(202, "{}"));
    // 50 - 48 leaves room for two of the five. The other three stay queued, and the flush after
    // this one sends none.
    QCOMPARE(w.flushed(), 2);
    QCOMPARE(w.bodies().first().arrayAt(u"reports")->size(), 2);
    QCOMPARE(q.items().size(), 3);
    QCOMPARE(w.flushed(), 0);
    // The next local day starts again from nought.
    w.clock.advance(24LL * 3600 * 1000);
    QCOMPARE(q.sentOn(w.clock.nowMs()), 0);
    // The three held back go out now: a day old, well within the seven days.
    QCOMPARE(w.flushed(), 3);
}

void TestCrashReporter::versionsGoInUploadsOfTheirOwn()
{
    CrashWorld w;
    CrashQueue& q = w.reporter->queue();
    q.load(w.clock.nowMs());
    // The first and third share a version and the second stands between them, so grouping has to
    // go by version and not by neighbours.
    q.add(report(QStringLiteral("a"), w.clock.nowMs(), QStringLiteral("0.1.0+1")), w.clock.nowMs());
    q.add(report(QStringLiteral("b"), w.clock.nowMs(), QStringLiteral("0.2.0")), w.clock.nowMs());
    q.add(report(QStringLiteral("c"), w.clock.nowMs(), QStringLiteral("0.1.0+1")), w.clock.nowMs());
    w.server.setReply(kCrashes, testing::HttpReply::withStatus(202, "{}"));
    // Counts reports, not uploads: 2 in the first and 1 in the second.
    QCOMPARE(w.flushed(), 3);
    const QList<JsonValue> bodies = w.bodies();
    QCOMPARE(bodies.size(), 2);
    const JsonValue& first = bodies.at(0);
    QCOMPARE(first.toObject()->keys(), (QStringList{"install_id", "app", "platform", "version", "build", "os", "model", "locale", "reports"}));
    // "0.1.0+1" is split at the "+" into version and build. "0.2.0" has no such part, so the
    // second body's build is null.
    QCOMPARE(first.stringAt(u"version"), QStringLiteral("0.1.0"));
    QCOMPARE(first.intAt(u"build"), 1);
    QCOMPARE(first.stringAt(u"app"), QStringLiteral("quran"));
    QCOMPARE(first.stringAt(u"os"), QStringLiteral("Windows 11"));
    QVERIFY(first[u"model"].isNull());
    QCOMPARE(first.arrayAt(u"reports")->size(), 2);
    QVERIFY(!(*first.arrayAt(u"reports"))[0].contains(u"installed"));
    QCOMPARE(bodies.at(1).stringAt(u"version"), QStringLiteral("0.2.0"));
    QVERIFY(bodies.at(1)[u"build"].isNull());
    QCOMPARE(w.server.requests().first().header("Content-Type"), QByteArray("application/json"));
    // CrashWorld's base ends in "/", so a doubled slash would show here.
    QCOMPARE(w.server.requests().first().path, kCrashes);
}

void TestCrashReporter::refusalsAndFailures_data()
{
    // 400 and 404 take the report out of the queue; 429, 503 and a lost connection leave it for a
    // later flush. `kept` is the queue's size afterwards.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("kept");
    QTest::newRow("404 drops") << 404 << "" << 0;
    QTest::newRow("400 drops") << 400 << "" << 0;
    QTest::newRow("429 keeps") << 429 << "" << 1;
    QTest::newRow("503 keeps") << 503 << "" << 1;
    QTest::newRow("no answer keeps") << 0 << "offline" << 1;
}

void TestCrashReporter::refusalsAndFailures()
{
    QFETCH(int, status);
    QFETCH(QString, error);
    QFETCH(int, kept);
    CrashWorld w;
    QVERIFY(w.reporter->record(thrown(QStringLiteral("E"), QStringLiteral("m")), frames(QStringLiteral("r"))));
    // Status 0 marks the row without an answer: its reply is built as a 500, but the connection is
    // dropped instead of sending it.
    testing::HttpReply reply = testing::HttpReply::withStatus(status == 0 ? 500 : status);
    reply.dropWithoutAnswer = !error.isEmpty();
    w.server.setReply(kCrashes, reply);
    QCOMPARE(w.flushed(), 0);
    QCOMPARE(w.reporter->queue().items().size(), kept);
    // In every row, the dropped reports included, nothing is counted against the day's fifty.
    QCOMPARE(w.reporter->queue().sentOn(w.clock.nowMs()), 0);
}

void TestCrashReporter::noInstallIdSendsNothing()
{
    CrashWorld w;
    // The lambda given to the reporter reads this member, so the flush finds no id.
    w.installId.reset();
    QVERIFY(w.reporter->record(thrown(QStringLiteral("E"), QStringLiteral("m")), frames(QStringLiteral("n"))));
    // A missing id is not a failure: the flush ends with 0, and the report waits in the queue.
    QCOMPARE(w.flushed(), 0);
    QCOMPARE(w.server.requests().size(), 0);
    QCOMPARE(w.reporter->queue().items().size(), 1);
}

void TestCrashReporter::flushesFollowInstallAndNewReports()
{
    CrashWorld w;
    w.server.setReply(kCrashes, testing::HttpReply::withStatus(202, "{}"));
    // Installing twice must not start a second timer: one request is expected at ten seconds, and
    // no timer may be left at the end.
    w.reporter->install();
    w.reporter->install();
    // With no timer pending, a report is followed by a flush after five seconds, as the second
    // half shows. Here the ten seconds of install() are already running; a timer of the report's
    // own would have sent something before the 9 s mark.
    QVERIFY(w.reporter->record(thrown(QStringLiteral("E"), QStringLiteral("m")), frames(QStringLiteral("t"))));
    // The pending ten-second timer is not moved by the report.
    w.clock.advance(9'000);
    QCOMPARE(w.server.requests().size(), 0);
    // 9,000 + 1,000 ms reach the ten seconds exactly. The request still has to cross a real
    // socket, hence the waiting comparisons that follow.
    w.clock.advance(1'000);
    QTRY_COMPARE(w.server.requests().size(), 1);
    // The queue empties once the reply has been handled; a report recorded earlier could meet a
    // flush still under way.
    QTRY_VERIFY(w.reporter->queue().items().isEmpty());
    QVERIFY(w.reporter->record(thrown(QStringLiteral("E"), QStringLiteral("m")), frames(QStringLiteral("u"))));
    // One millisecond short of five seconds; the next one brings the second request.
    w.clock.advance(4'999);
    QCOMPARE(w.server.requests().size(), 1);
    w.clock.advance(1);
    QTRY_COMPARE(w.server.requests().size(), 2);
    QCOMPARE(w.clock.pendingTimers(), 0);
}

QTEST_MAIN(TestCrashReporter)
#include "tst_crash_reporter.moc"
