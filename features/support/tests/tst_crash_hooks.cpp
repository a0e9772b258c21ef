/*
 * Checks how uncaught errors, QML errors and critical log messages become queued crash reports,
 * and how those reach the sample service. HookWorld wires a real CrashReporter to a loopback
 * server and a manual clock, puts a recording message handler in place and installs the hooks on
 * top of it; its destructor undoes this in reverse. The tests then raise an error and read the
 * reporter's queue, and g_heard shows what was passed on to the earlier handler. The terminate
 * hook ends its process, so that test runs the program again as a child and reads the queue file
 * left behind.
 */
#include "core/async/clock.h"
#include "core/async/ready_future.h"
#include "core/json/json_value.h"
#include "core/net/qt_http_client.h"
#include "features/support/app_crash_reports.h"
#include "features/support/crash_hooks.h"
#include "packages/app_support/crash_queue.h"
#include "packages/app_support/crash_reporter.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;

namespace crash_hooks_test {

using namespace Qt::Literals::StringLiterals;

struct Heard
{
    QtMsgType type;
    QString text;
};
// Global because a Qt message handler is a plain function and cannot carry state; ~HookWorld()
// empties it for the next test.
QList<Heard> g_heard;

// The handler that was there before the hooks: it must still hear everything.
void earlierHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    g_heard.append({type, text});
}

// Matches on a part of the text, since the engine puts a file and line in front of its own
// messages.
bool heard(QtMsgType type, const QString& part)
{
    return std::any_of(g_heard.cbegin(), g_heard.cend(),
                       [&](const Heard& h) { return h.type == type && h.text.contains(part); });
}

// The reporter holds pointers to `clock` and `http` and the address of `server`. Members are
// destroyed in reverse order, so it must stay declared after them to go first.
struct HookWorld
{
    ManualClock clock{1'767'225'600'000};
    testing::LoopbackHttpServer server;
    QtHttpClient http;
    std::unique_ptr<CrashReporter> reporter;
    QtMessageHandler before = nullptr;

    explicit HookWorld(const QString& folder, bool chainHandler = true)
    {
        CrashReporter::Config config;
        config.base = server.url(u"/sync"_s);
        config.folder = folder;
        // Fixed answers, with futures that are ready at once, so making a report never waits on a
        // real installation or device.
        config.installedVersion = [] { return std::optional<QString>(u"0.1.0+1"_s); };
        config.installId = [] { return readyFuture(std::optional<QString>(u"abcdefghijklmnopqrstuvwxyz012345"_s)); };
        config.device = [] { return readyFuture(CrashDevice{}); };
        config.http = &http;
        config.clock = &clock;
        reporter = std::make_unique<CrashReporter>(std::move(config));
        // Must come before the hooks: they pass messages on to the handler they find at install
        // time. The child process leaves this out and keeps the handler it already has.
        if (chainHandler)
            before = qInstallMessageHandler(earlierHandler);
        CrashHooks::install(reporter.get());
    }
    ~HookWorld()
    {
        // The hooks go first, while the reporter they point to still lives, and put back the
        // handler they found. Only then can the one from before this object return.
        CrashHooks::uninstallForTesting();
        if (before)
            qInstallMessageHandler(before);
        g_heard.clear();
    }
    QList<CrashReport> queued() { return reporter->queue().items(); }
};

// Environment variable that carries the queue folder to the child process; its presence is what
// marks a process as the child.
const char* const kChildFolder = "SQ_CRASH_HOOKS_CHILD";

} // namespace crash_hooks_test

using namespace crash_hooks_test;

class TestCrashHooks : public QObject
{
    Q_OBJECT

private slots:
    void framePlaces_data();
    void framePlaces();
    void thrownObjects_data();
    void thrownObjects();
    void viewErrorsAreRecordedAndPrintedAsBefore();
    void criticalMessagesAreRecordedAndHandedOn();
    void criticalMessagesOfOtherThreads();
    void theTerminateHookWritesBeforeTheProgramEnds();
    void testModeInstallsNothing();
    void theProbeNeedsALoopbackHost_data();
    void theProbeNeedsALoopbackHost();
    void theSampleServiceTakesWellFormedUploads_data();
    void theSampleServiceTakesWellFormedUploads();
    void aRecordedCrashReachesTheSampleService();
};

void TestCrashHooks::framePlaces_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("place");
    // Paths of modules and of the source tree keep their place after `package:`, with everything
    // up to `qrc:/qt/qml/` or `src` cut off. Any other path shrinks to its file name, so a user's
    // folder names do not get into a report.
    QTest::newRow("a module of ours") << u"qrc:/qt/qml/Qirfa/Reader/Page.qml"_s << u"package:Qirfa/Reader/Page.qml"_s;
    QTest::newRow("a file of this tree") << u"file:///work/src/features/support/qml/A.qml"_s
                                         << u"package:features/support/qml/A.qml"_s;
    QTest::newRow("a Windows source path") << u"C:\\Users\\Amal\\src\\packages\\app_support\\x.cpp"_s
                                           << u"package:packages/app_support/x.cpp"_s;
    QTest::newRow("Qt's own") << u"qrc:/qt-project.org/imports/QtQuick/Controls/Button.qml"_s << u"Button.qml"_s;
    // The file is called core, like a source folder, yet a name alone does not place it in the
    // tree.
    QTest::newRow("elsewhere: no folders") << u"file:///home/amal/notes/core.qml"_s << u"core.qml"_s;
    QTest::newRow("nothing") << QString() << u"unknown"_s;
}

void TestCrashHooks::framePlaces()
{
    QFETCH(QString, path);
    QFETCH(QString, place);
    const QUrl url(path);
    // A Windows path such as `C:\Users` can look like a URL with the scheme `c`. Asking for more
    // than one letter sends it to the string overload, along with the empty path, while `qrc` and
    // `file` go in as URLs.
    QCOMPARE(url.scheme().size() > 1 ? crashFramePlace(url) : crashFramePlace(path), place);
}

void TestCrashHooks::thrownObjects_data()
{
    // An index, since the test builds the exception itself: 0 is a std::exception, 1 a thrown int,
    // 2 a null pointer, as when terminate is called with nothing thrown.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reportType");
    // The report type drops the colons: `std::runtime_error` becomes `stdruntime_error`. Without a
    // type name it falls back to `UncaughtError`.
    QTest::newRow("a std::exception") << 0 << u"std::runtime_error"_s << u"pack 12 unreadable"_s << u"stdruntime_error"_s;
    QTest::newRow("not a std::exception") << 1 << QString() << QString() << u"UncaughtError"_s;
    QTest::newRow("no exception at all") << 2 << QString() << u"terminate called without an active exception"_s
                                         << u"UncaughtError"_s;
}

void TestCrashHooks::thrownObjects()
{
    QFETCH(int, which);
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, reportType);
    const std::exception_ptr error = which == 0   ? std::make_exception_ptr(std::runtime_error("pack 12 unreadable"))
                                     : which == 1 ? std::make_exception_ptr(42)
                                                  : std::exception_ptr();
    const CaughtError caught = caughtException(error);
    // A missing value and an empty one compare alike here, which is how the rows with an empty
    // QString() stand for "none".
    QCOMPARE(caught.typeName.value_or(QString()), type);
    QCOMPARE(caught.text.value_or(QString()), text);
    QCOMPARE(crashType(caught), reportType);
}

void TestCrashHooks::viewErrorsAreRecordedAndPrintedAsBefore()
{
    QTemporaryDir dir;
    HookWorld world(dir.path());
    QQmlEngine engine;
    CrashHooks::watch(&engine);
    CrashHooks::watch(&engine); // once an engine
    // The call on null is on the fifth line of this text, which is where the 5 in the expected
    // stack comes from. Adding a line above it would change that.
    const QByteArray broken = "import QtQml\nQtObject {\n    Component.onCompleted: {\n        const none = null;\n"
                              "        none.draw();\n    }\n}\n";
    for (int i = 0; i < 3; ++i) {
        QQmlComponent component(&engine);
        component.setData(broken, QUrl(u"qrc:/qt/qml/Qirfa/Reader/Broken.qml"_s));
        // The failing handler does not stop the object from being created, so each round has one
        // to delete.
        delete component.create();
    }
    const QList<CrashReport> reports = world.queued();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].type, u"TypeError"_s);
    QVERIFY2(reports[0].message.contains(u"draw"_s), qPrintable(reports[0].message));
    QCOMPARE(reports[0].stack, u"#0 qml (package:Qirfa/Reader/Broken.qml:5:0)"_s);
    // Three equal errors fold into one report that counts them. Had the second watch() subscribed
    // again, each error would be heard twice and the count would be 6.
    QCOMPARE(reports[0].count, 3);
    QVERIFY(!reports[0].fatal);
    // The engine still prints it, through the handler before ours.
    QVERIFY(heard(QtWarningMsg, u"TypeError"_s));
}

void TestCrashHooks::criticalMessagesAreRecordedAndHandedOn()
{
    QTemporaryDir dir;
    HookWorld world(dir.path());
    qWarning("just a warning");
    qDebug("just chatter");
    qCritical("database gone: amal@example.com");
    const QList<CrashReport> reports = world.queued();
    // Of the three messages only the critical one is queued.
    QCOMPARE(reports.size(), 1);
    // The queued copy must lose the mail address, while the text around it stays.
    QVERIFY2(!reports[0].message.contains(u"amal@"_s), qPrintable(reports[0].message));
    QVERIFY(reports[0].message.startsWith(u"database gone"_s));
    // Every message reaches the handler before ours unchanged, recorded or not.
    QVERIFY(heard(QtCriticalMsg, u"database gone: amal@example.com"_s));
    QVERIFY(heard(QtWarningMsg, u"just a warning"_s));
    QVERIFY(heard(QtDebugMsg, u"just chatter"_s));
}

void TestCrashHooks::criticalMessagesOfOtherThreads()
{
    QTemporaryDir dir;
    HookWorld world(dir.path());
    QThread* worker = QThread::create([] { qCritical("worker lost its file"); });
    worker->start();
    // Blocks this thread without running its event loop, so the worker is done and can be deleted
    // before the check below starts to process events.
    QVERIFY(worker->wait(10000));
    delete worker;
    // Recorded on the UI thread, in its turn.
    QTRY_COMPARE(world.queued().size(), 1);
    QVERIFY(world.queued()[0].message.startsWith(u"worker lost its file"_s));
}

void TestCrashHooks::theTerminateHookWritesBeforeTheProgramEnds()
{
    // The same test function runs in both processes. In the child the variable is set and this
    // branch ends in terminate; in the parent it is empty and the code below starts the child.
    if (const QString folder = qEnvironmentVariable(kChildFolder); !folder.isEmpty()) {
        // The child: an exception nobody catches ends it.
        static HookWorld* world = new HookWorld(folder, false);
        Q_UNUSED(world);
        try {
            throw std::runtime_error("the page art escaped");
        } catch (...) {
            // Called inside the catch, where the exception is still the current one and the hook
            // can read its type and text. It also ends the program without depending on whether a
            // frame further up would catch the throw.
            std::terminate();
        }
    }
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolder), dir.path());
    // Under AddressSanitizer, leaves the abort to the program instead of the sanitizer's own
    // handler, and skips the leak check.
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:handle_abort=0"_s);
    // The abort is expected: no debugger stack dump of it (it can take longer than the wait).
    environment.insert(u"QTEST_DISABLE_STACK_DUMP"_s, u"1"_s);
    child.setProcessEnvironment(environment);
    // Names this one test, so the child does not run the others.
    QStringList arguments{u"theTerminateHookWritesBeforeTheProgramEnds"_s};
    // A grouped program runs the test its first argument names.
    if (QFileInfo(QCoreApplication::applicationFilePath()).fileName().startsWith(u"tst_group"_s))
        arguments.prepend(u"tst_crash_hooks"_s);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A grouped program under the sanitizers starts slowly on a loaded machine.
    QVERIFY(child.waitForFinished(120000));
    // An abort counts as a crash on some platforms and as an ordinary exit with a nonzero code on
    // others, so either will do.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);

    // Read from the file by a new queue object, so the report counts only if it was on disk before
    // the child died.
    CrashQueue queue(dir.filePath(u"crash_queue.json"_s));
    // The same time the child's manual clock was set to, so the report has no age when it is
    // loaded.
    queue.load(1'767'225'600'000);
    QCOMPARE(queue.items().size(), 1);
    const CrashReport report = queue.items().first();
    QCOMPARE(report.type, u"stdruntime_error"_s);
    QCOMPARE(report.message, u"the page art escaped"_s);
    QVERIFY(!report.fatal);
#if !defined(Q_OS_WIN)
    // The platform's return addresses, kept raw.
    QVERIFY2(report.stack.startsWith(u"#0 abs "_s), qPrintable(report.stack));
#endif
}

void TestCrashHooks::testModeInstallsNothing()
{
    // The tests run in test mode, as the program does under the test runner.
    QtMessageHandler before = qInstallMessageHandler(earlierHandler);
    AppCrashReports::install(QUrl(u"http://127.0.0.1:9/"_s));
    QVERIFY(!AppCrashReports::isInstalled());
    QVERIFY(!CrashHooks::isInstalled());
    // qInstallMessageHandler returns the handler it replaces. Getting earlierHandler back shows
    // that install() put nothing over it, and the same call restores the one from before.
    QVERIFY(qInstallMessageHandler(before) == &earlierHandler);
    g_heard.clear();
}

void TestCrashHooks::theProbeNeedsALoopbackHost_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("raised");
    // The probe needs both the value `qml` and a loopback origin; each row that expects false
    // breaks one of the two.
    QTest::newRow("the sample server") << u"qml"_s << u"http://127.0.0.1:8123"_s << true;
    QTest::newRow("localhost") << u"qml"_s << u"http://localhost:8123"_s << true;
    QTest::newRow("the maker's service") << u"qml"_s << u"https://sync.sadafiyyah.app"_s << false;
    QTest::newRow("another probe") << u"native"_s << u"http://127.0.0.1:8123"_s << false;
    QTest::newRow("none") << QString() << u"http://127.0.0.1:8123"_s << false;
}

void TestCrashHooks::theProbeNeedsALoopbackHost()
{
    QFETCH(QString, probe);
    QFETCH(QString, origin);
    QFETCH(bool, raised);
    qputenv("SQ_CRASH_PROBE", probe.toUtf8());
    const bool requested = AppCrashReports::probeRequested(QUrl(origin));
    // Cleared before the comparison, because a failing QCOMPARE returns from the function and
    // would leave the variable set for later tests.
    qunsetenv("SQ_CRASH_PROBE");
    QCOMPARE(requested, raised);
}

void TestCrashHooks::theSampleServiceTakesWellFormedUploads_data()
{
    const JsonObject report{{u"fingerprint"_s, u"0123456789abcdef"_s}, {u"type"_s, u"Error"_s}};
    JsonArray one{report};
    JsonArray twentyOne;
    for (int i = 0; i < 21; ++i)
        twentyOne.append(report);
    JsonObject huge = report;
    // The stack alone is 16 × 1024 = 16384 characters, so with its other keys the report is over
    // 16 KB.
    huge.insert(u"stack"_s, QString(16 * 1024, u'x'));
    // Builds the upload's JSON; a default JsonValue as the install id is how a row sends one
    // without a usable id.
    auto body = [](JsonValue install, JsonArray reports) {
        return JsonValue(JsonObject{{u"install_id"_s, std::move(install)}, {u"reports"_s, std::move(reports)}}).toJson();
    };
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("one report") << body(u"id"_s, one) << 202;
    QTest::newRow("no install id") << body(JsonValue(), one) << 400;
    QTest::newRow("no reports") << body(u"id"_s, {}) << 400;
    QTest::newRow("21 reports") << body(u"id"_s, twentyOne) << 400;
    QTest::newRow("a report of 16 KB") << body(u"id"_s, JsonArray{huge}) << 400;
    // Starts from an empty object rather than a copy of `report`, so the fingerprint is what it
    // lacks.
    QTest::newRow("a report without its fingerprint") << body(u"id"_s, JsonArray{JsonObject{{u"type"_s, u"E"_s}}}) << 400;
    QTest::newRow("not JSON") << QByteArray("{") << 400;
}

void TestCrashHooks::theSampleServiceTakesWellFormedUploads()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    testing::LoopbackHttpServer server;
    QStringList log;
    sample::SampleSyncService service(server, Clock::system(), {0, [&](const QString& line) { log << line; }});
    testing::HttpRequest request;
    request.method = "POST";
    request.path = "/sync/v1/crashes";
    request.body = body;
    // Hands the request straight to the service, so the status comes from its own checks with no
    // network in between.
    QCOMPARE(service.handle(request).status, status);
    // A refused upload must leave the count at 0, even where its single report was well formed, as
    // in the row without an install id.
    QCOMPARE(service.crashReports(), status == 202 ? 1 : 0);
    // Counts and fingerprints, never a report's texts.
    QCOMPARE(log.filter(u"crashes: 1 (0123456789abcdef)"_s).size(), status == 202 ? 1 : 0);
}

void TestCrashHooks::aRecordedCrashReachesTheSampleService()
{
    QTemporaryDir dir;
    HookWorld world(dir.path());
    // Shares the world's server, where the reporter uploads to, and its clock. Declared after the
    // world, it is gone before either of them.
    sample::SampleSyncService service(world.server, world.clock);
    qCritical("the index would not open");
    QCOMPARE(world.queued().size(), 1);
    // The flush 5 s after a new report.
    world.clock.advance(CrashReporter::kDelayMs);
    QTRY_COMPARE(service.crashReports(), 1);
    // The report leaves the queue once the upload has been answered, which can come a little after
    // the service has counted it, so this is polled too.
    QTRY_VERIFY(world.queued().isEmpty());
}

// A core application is enough: the tests need an event loop for the network and queued calls, and
// the one QML object they make has no visuals.
QTEST_GUILESS_MAIN(TestCrashHooks)
#include "tst_crash_hooks.moc"
