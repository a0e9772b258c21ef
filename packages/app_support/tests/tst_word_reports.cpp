/*
 * Checks how word reports are written as JSON, kept in a queue file, sent to the service over HTTP
 * and marked with an install id. The queue file tests put bytes or reports on disk first and then
 * read them back through WordReportQueue or WordReports. The flush and submit tests run a real
 * WordReports against a loopback server and look at both ends: the requests that arrived and the
 * reports still queued. Time comes from a manual clock, so expiry can be tested to the second.
 * Work finishes asynchronously, so the tests await the returned futures or poll with QTRY_COMPARE.
 */
#include "packages/app_support/word_reports.h"

#include "core/async/clock.h"
#include "core/net/qt_http_client.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_word_report_service.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;
using namespace Qt::StringLiterals;

namespace {

// The manual clock starts here and sample reports carry this time, so a sample is fresh unless a
// test passes another time. The stored form test spells the same instant out as text.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

// The expected bodies in bodyOnTheWire_data spell these values out byte for byte, and the sample
// service's log line repeats the page and the choice. Changing a value here means changing those
// texts too.
WordReport sampleReport(const QString& id, QDateTime at = kNow)
{
    WordReport report;
    report.id = id;
    report.page = 42;
    report.surah = 2;
    report.ayah = 255;
    report.word = 3;
    report.choice = WordReportChoice::wrongWord;
    report.contour = 17;
    report.dataVersion = 7;
    report.appVersion = u"0.1.0+1"_s;
    report.platform = u"windows"_s;
    report.at = std::move(at);
    return report;
}

// A service over a temporary support folder, a manual clock and a loopback server.
struct World
{
    // Declared first and so destroyed last: the folder is removed after the service that writes
    // into it has gone.
    QTemporaryDir dir;
    ManualClock clock{kNow.toMSecsSinceEpoch()};
    testing::LoopbackHttpServer server;
    QtHttpClient client;
    // Declared last so that it is destroyed first. The service is given references to the client
    // and the clock and must not outlive them.
    std::unique_ptr<WordReports> reports;

    // Constructing the service does not read the queue file; that happens at the first load. This
    // is why a test can still write the file after it has made a World.
    World() { reports = std::make_unique<WordReports>(dir.path(), client, server.url(QString()), clock); }
    QString queueFile() const { return dir.filePath(u"word_reports/queue.json"_s); }
    void writeQueue(const QByteArray& bytes) const
    {
        // The service creates its folder when it first saves something, so a test that writes
        // before that has to create it.
        QDir().mkpath(dir.filePath(u"word_reports"_s));
        QFile file(queueFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Goes through the service's own load, so expired reports are already left out and the order
    // is that of the queue, oldest addition first.
    QStringList queuedIds() const
    {
        QStringList ids;
        for (const WordReport& report : awaitFuture(reports->queued()))
            ids << report.id;
        return ids;
    }
    // A queue file of `count` reports, as an earlier run left it.
    void queue(int count) const
    {
        QList<WordReport> queued;
        for (int i = 0; i < count; ++i)
            queued << sampleReport(u"r"_s + QString::number(i));
        writeQueue(WordReportQueue::encode(queued));
    }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data; the
// other slots run once.
class TestWordReports : public QObject
{
    Q_OBJECT

private slots:
    void bodyOnTheWire_data();
    void bodyOnTheWire();
    void storedFormRoundTrips();
    void storedEntriesThatAreNoReport_data();
    void storedEntriesThatAreNoReport();
    void queueFiles_data();
    void queueFiles();
    void queueKeepsOneOfAnIdAndTheLatestForty();
    void queueExpiresAfterThirtyDays();
    void flushAnswered_data();
    void flushAnswered();
    void aSecondFlushJoinsTheFirst();
    void aReportSubmittedDuringAFlushIsSentByIt();
    void submittedReportsReachTheService();
    void installIdFiles_data();
    void installIdFiles();
    void randomIds();
};

void TestWordReports::bodyOnTheWire_data()
{
    QTest::addColumn<std::optional<int>>("contour");
    QTest::addColumn<std::optional<QString>>("install");
    QTest::addColumn<QByteArray>("body");
    // The body is compared as bytes, so the order of the members counts as well as their values:
    // contour stands between head and tail, and install, when there is one, comes just before id.
    const QByteArray head = R"({"page":42,"surah":2,"ayah":255,"word":3,"choice":"wrong_word",)";
    const QByteArray tail = R"("data_version":7,"app_version":"0.1.0+1","platform":"windows",)";
    QTest::newRow("contour, no install id") << std::optional<int>(17) << std::optional<QString>()
                                            << head + R"("contour":17,)" + tail + R"("id":"a1"})";
    // An absent contour is still sent, as null, while an absent install id leaves its member out.
    // The two rows show both treatments.
    QTest::newRow("no contour goes as null") << std::optional<int>() << std::optional<QString>(u"i"_s.repeated(32))
                                             << head + R"("contour":null,)" + tail + R"("install":")"
                                                    + QByteArray(32, 'i') + R"(","id":"a1"})";
}

void TestWordReports::bodyOnTheWire()
{
    QFETCH(std::optional<int>, contour);
    QFETCH(std::optional<QString>, install);
    QFETCH(QByteArray, body);
    WordReport report = sampleReport(u"a1"_s);
    report.contour = contour;
    QCOMPARE(report.toBody(install), body);
}

void TestWordReports::storedFormRoundTrips()
{
    // 11:30 at an offset of 7200 seconds, two hours, is 09:30 UTC. The stored text must show the
    // UTC time, and the time read back must equal the original although its offset differs,
    // because QDateTime compares instants.
    const WordReport report = sampleReport(u"a1"_s, QDateTime(QDate(2026, 3, 1), QTime(11, 30), Qt::OffsetFromUTC, 7200));
    const JsonObject stored = report.toJson();
    QCOMPARE(*JsonValue(stored).stringAt(u"at"), u"2026-03-01T09:30:00.000Z"_s);
    // The install id belongs to the body sent and not to the stored report; it is looked up again
    // when the queue is flushed.
    QVERIFY(!stored.contains(u"install"));
    const std::optional<WordReport> read = WordReport::fromJson(JsonValue(stored));
    QVERIFY(read);
    QCOMPARE(read->choice, WordReportChoice::wrongWord);
    QCOMPARE(read->contour, std::optional<int>(17));
    QCOMPARE(read->at, report.at);
    // Comparing the bodies covers the members not compared one by one above. The time is not part
    // of the body, so it needs its own check.
    QCOMPARE(read->toBody(std::nullopt), report.toBody(std::nullopt));
    // Both directions of the choice's text are checked for the three choices, so a changed
    // spelling on one side fails here.
    for (WordReportChoice choice : {WordReportChoice::missing, WordReportChoice::extra, WordReportChoice::wrongWord})
        QCOMPARE(wordReportChoiceFromWire(wordReportChoiceWire(choice)), std::optional(choice));
}

void TestWordReports::storedEntriesThatAreNoReport_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value"); // JSON; empty: the key is left out
    // The stored text is wrong_word; the enumerator's own spelling must not be accepted in its
    // place.
    QTest::newRow("the choice's old name") << u"choice"_s << QByteArray(R"("wrongWord")");
    QTest::newRow("a contour of a fraction") << u"contour"_s << QByteArray("1.5");
    QTest::newRow("a time that is no time") << u"at"_s << QByteArray(R"("yesterday")");
    QTest::newRow("a page as text") << u"page"_s << QByteArray(R"("42")");
    QTest::newRow("no id") << u"id"_s << QByteArray();
    QTest::newRow("a version as a number") << u"app_version"_s << QByteArray("1");
}

void TestWordReports::storedEntriesThatAreNoReport()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    // The object is built by hand from a good report with one member replaced or left out, so
    // whatever makes the read fail lies in that member.
    QByteArray json = "{";
    for (const auto& [name, member] : sampleReport(u"a1"_s).toJson()) {
        if (name == key && value.isEmpty())
            continue;
        // The text starts as a single brace, so a size above 1 means a member was already written
        // and a comma is due. Testing the size instead of the loop index stays right when the
        // first member is the one left out.
        if (json.size() > 1)
            json += ',';
        json += '"' + name.toUtf8() + "\":" + (name == key ? value : member.toJson());
    }
    json += '}';
    QVERIFY(!WordReport::fromJson(*JsonValue::parse(json)));
    // In a queue file the entry is skipped and its neighbour kept.
    const QByteArray file = "{\"items\":[" + json + ',' + JsonValue(sampleReport(u"b2"_s).toJson()).toJson() + "]}";
    const QList<WordReport> read = WordReportQueue::decode(file);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().id, u"b2"_s);
}

void TestWordReports::queueFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kept");
    const QByteArray one = JsonValue(sampleReport(u"a1"_s).toJson()).toJson();
    QTest::newRow("a report") << "{\"items\":[" + one + "]}" << 1;
    QTest::newRow("items that are no list") << "{\"items\":" + one + "}" << 0;
    QTest::newRow("a list alone") << "[" + one + "]" << 0;
    // Cutting the text at 40 bytes leaves the list and the object open, as a write that stopped
    // halfway would. The parse fails and the queue reads as empty.
    QTest::newRow("torn") << ("{\"items\":[" + one).left(40) << 0;
    // Past its cap a file is no queue of ours, whatever it holds.
    QTest::newRow("past 512 KiB") << "{\"items\":[" + one + "]," + QByteArray(512 * 1024, ' ') + "}" << 0;
}

void TestWordReports::queueFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(int, kept);
    World w;
    w.writeQueue(content);
    QCOMPARE(w.queuedIds().size(), kept);
}

// Works on the queue class directly, without a service or a worker thread.
void TestWordReports::queueKeepsOneOfAnIdAndTheLatestForty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"word_reports/queue.json"_s);
    WordReportQueue queue(path);
    const auto ids = [&queue] {
        QStringList list;
        for (const WordReport& report : queue.reports())
            list << report.id;
        return list;
    };
    QVERIFY(queue.add(sampleReport(u"r0"_s), kNow));
    QVERIFY(queue.add(sampleReport(u"r1"_s), kNow));
    // Adding an id that is already queued succeeds but changes nothing: r0 keeps its place before
    // r1.
    QVERIFY(queue.add(sampleReport(u"r0"_s), kNow));
    QCOMPARE(ids(), (QStringList{u"r0"_s, u"r1"_s}));
    // Forty more additions make 42 reports with r0 and r1, two over the limit, so the two oldest
    // go and s0 to s39 remain.
    for (int i = 0; i < WordReportQueue::kLimit; ++i)
        QVERIFY(queue.add(sampleReport(u"s"_s + QString::number(i)), kNow));
    QCOMPARE(ids().size(), WordReportQueue::kLimit);
    QCOMPARE(ids().first(), u"s0"_s);
    QCOMPARE(ids().last(), u"s39"_s);
    // Saved whole, through a file of its own, the owner's alone; a new run reads the same.
    QVERIFY(!QFile::exists(path + u".part"_s));
    // A second queue on the same path starts with nothing in memory, so what it shows was read
    // from the file.
    WordReportQueue again(path);
    again.load(kNow);
    QCOMPARE(again.reports().size(), WordReportQueue::kLimit);
    QCOMPARE(again.reports().first().id, u"s0"_s);
#ifdef Q_OS_UNIX
    QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
#endif
    QVERIFY(queue.remove(u"s0"_s));
    QCOMPARE(ids().size(), WordReportQueue::kLimit - 1);
}

void TestWordReports::queueExpiresAfterThirtyDays()
{
    const qint64 day = 24LL * 60 * 60;
    World w;
    // The limit is inclusive: a report exactly 30 days old is kept and one of 31 days is dropped.
    w.writeQueue(WordReportQueue::encode({sampleReport(u"thirty"_s, kNow.addSecs(-30 * day)),
                                          sampleReport(u"thirty-one"_s, kNow.addSecs(-31 * day)),
                                          sampleReport(u"fresh"_s)}));
    QCOMPARE(w.queuedIds(), (QStringList{u"thirty"_s, u"fresh"_s}));
    // One second later the report of 30 days is past the limit. The file was read by the first
    // call, so this also shows that expiry runs on each load and not just when the file is read.
    w.clock.advance(1000);
    QCOMPARE(w.queuedIds(), QStringList{u"fresh"_s});
}

void TestWordReports::flushAnswered_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("requests");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("refusalLogged");
    // For 404, 429 and 503 the flush stops at the first answer, so one request is made and the
    // three reports stay queued.
    QTest::newRow("404: absent, all kept") << 404 << 1 << 0 << 3 << false;
    QTest::newRow("429: limited, all kept") << 429 << 1 << 0 << 3 << false;
    QTest::newRow("503: failing, all kept") << 503 << 1 << 0 << 3 << false;
    // A refused report would be refused again, so it is dropped and the flush goes on to the next:
    // three requests, none accepted, none left.
    QTest::newRow("400: refused, all dropped") << 400 << 3 << 0 << 0 << true;
    QTest::newRow("201: all taken") << 201 << 3 << 3 << 0 << false;
}

void TestWordReports::flushAnswered()
{
    QFETCH(int, status);
    QFETCH(int, requests);
    QFETCH(int, accepted);
    QFETCH(int, left);
    QFETCH(bool, refusalLogged);
    World w;
    w.queue(3);
    // A refusal explains itself at length; the log keeps one short line of it.
    testing::HttpReply reply = testing::HttpReply::withStatus(status, "bad\nreport " + QByteArray(400, 'x'));
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    w.server.setReply("/api/word-report", reply);
    // In place before the flush starts, so that the refusal lines are caught.
    LogCatcher log;
    QCOMPARE(awaitFuture(w.reports->flush()), accepted);
    QCOMPARE(w.server.requestCount("/api/word-report"), requests);
    QCOMPARE(w.queuedIds().size(), left);
    // The line break in the body must have become a space, and the run of x must end in an
    // ellipsis, which shows that the text was cut.
    static const QRegularExpression refusal(u"word reports: r0 refused \\(400 bad report x+…\\)"_s);
    const QRegularExpressionMatch match = refusal.match(log.all());
    QCOMPARE(match.hasMatch(), refusalLogged);
    // The prefix, id and status take 30 characters, the cut text 200 and the closing bracket one,
    // 231 in all. The uncut body of 411 bytes would go past the bound.
    if (refusalLogged)
        QVERIFY(match.captured().size() < 260);
}

void TestWordReports::aSecondFlushJoinsTheFirst()
{
    World w;
    w.queue(2);
    w.server.setReply("/api/word-report", testing::HttpReply::withStatus(201));
    const QFuture<int> first = w.reports->flush();
    // Made before the first flush has finished, so it joins that one instead of sending the two
    // reports a second time.
    const QFuture<int> second = w.reports->flush();
    // The joined call reports 0, and the two accepted reports are counted once, by the first call.
    QCOMPARE(awaitFuture(second), 0);
    QCOMPARE(awaitFuture(first), 2);
    QCOMPARE(w.server.requestCount("/api/word-report"), 2);
    QCOMPARE(awaitFuture(w.reports->flush()), 0);
    QCOMPARE(w.server.requestCount("/api/word-report"), 2);
}

// The first report's answer is slow: the second is submitted while the flush waits for it,
// after the flush took its copy of the queue. The flush goes over the queue again and sends it.
void TestWordReports::aReportSubmittedDuringAFlushIsSentByIt()
{
    World w;
    testing::HttpReply slow = testing::HttpReply::withStatus(201);
    slow.delayMs = 300;
    w.server.setReply("/api/word-report", slow);
    awaitFuture(w.reports->submit(sampleReport(u"a1"_s)));
    // One request at the server means the flush has already taken its copy of the queue, which
    // holds a1 alone.
    QTRY_COMPARE(w.server.requestCount("/api/word-report"), 1);
    awaitFuture(w.reports->submit(sampleReport(u"a2"_s)));
    QTRY_COMPARE(w.server.requestCount("/api/word-report"), 2);
    QTRY_COMPARE(w.queuedIds(), QStringList());
    // Nothing is left to send, so this flush makes no further request and the count stays at two.
    QCOMPARE(awaitFuture(w.reports->flush()), 0);
    QCOMPARE(w.server.requestCount("/api/word-report"), 2);
}

void TestWordReports::submittedReportsReachTheService()
{
    World w;
    QStringList lines;
    sample::SampleWordReportService service(w.server, [&lines](const QString& line) { lines << line; });
    awaitFuture(w.reports->submit(sampleReport(u"a1"_s)));
    QTRY_COMPARE(service.ids(), QSet<QString>{u"a1"_s});
    // The service has the report before the client has handled the answer and removed it from the
    // queue, so this needs polling too.
    QTRY_COMPARE(w.queuedIds(), QStringList());
    QCOMPARE(lines, QStringList{u"report a1, page 42, wrong_word"_s});
    const QByteArray body = w.server.requests().constLast().body;
    const QString install = *JsonValue::parse(body)->stringAt(u"install");
    // No install id existed in the new folder, so the one in the body was created during this
    // flush.
    QVERIFY(QRegularExpression(u"^[a-z0-9]{32}$"_s).match(install).hasMatch());
    // The same report again is taken as held already.
    awaitFuture(w.reports->submit(sampleReport(u"a1"_s)));
    QTRY_COMPARE(service.received(), 2);
    QTRY_COMPARE(w.queuedIds(), QStringList());
}

void TestWordReports::installIdFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("kept");
    // The file ends in a line break, which is trimmed before the check; the 32 characters before
    // it are a valid id and are kept.
    QTest::newRow("32 letters and digits") << QByteArray("abcdefghijklmnopqrstuvwxyz012345\n") << true;
    QTest::newRow("31") << QByteArray("abcdefghijklmnopqrstuvwxyz01234") << false;
    QTest::newRow("capitals") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << false;
    QTest::newRow("other characters") << QByteArray("abcdefghijklmnopqrstuvwxyz01234-") << false;
}

void TestWordReports::installIdFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, kept);
    World w;
    // The id file is written before the first use of the install id, because the service remembers
    // the id once it knows one.
    QDir().mkpath(w.reports->folder());
    QFile file(w.reports->folder() + u"/install_id"_s);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const std::optional<QString> id = awaitFuture(w.reports->installId());
    QVERIFY(id);
    QVERIFY(QRegularExpression(u"^[a-z0-9]{32}$"_s).match(*id).hasMatch());
    // A good file gives back its own id, and a bad one gives a new id that differs from the
    // content.
    QCOMPARE(*id == QString::fromLatin1(content.trimmed()), kept);
    // Whether kept or newly made, the id must be the one on disk, or the next run would use
    // another.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()).trimmed(), *id);
    QCOMPARE(awaitFuture(w.reports->installId()), id);
}

void TestWordReports::randomIds()
{
    const QString id = WordReports::randomId();
    // The default length is 24, shorter than the 32 characters of an install id.
    QCOMPARE(id.size(), 24);
    QVERIFY(QRegularExpression(u"^[a-z0-9]{24}$"_s).match(id).hasMatch());
    QCOMPARE(WordReports::randomId(32).size(), 32);
    QVERIFY(WordReports::randomId() != id);
}

QTEST_GUILESS_MAIN(TestWordReports)
#include "tst_word_reports.moc"
