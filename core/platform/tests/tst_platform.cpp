/*
 * Tests the platform helpers with Qt Test, covering pure rules by data rows and process-wide state
 * by calls in sequence. The orientation counter, the motion override and the smoke log outlive a
 * single test, so the tests that use them set or restore that state themselves. The smoke log
 * tests write into temporary folders and read the file back. The main function has a second role:
 * started as a child with SQ_SMOKE_TEST_ESCAPE set, it throws instead of running the tests.
 */
#include "core/platform/app_orientation.h"
#include "core/platform/daily_content_epoch.h"
#include "core/platform/device_class.h"
#include "core/platform/error.h"
#include "core/platform/platform_flags.h"
#include "core/platform/reduced_motion.h"
#include "core/platform/smoke_error_log.h"
#include "core/platform/test_mode.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

using namespace sq;

namespace {

QtMessageHandler g_chainedBefore = nullptr;
QStringList g_forwarded;

// Stands in for the handler that was active before the log's hook, and collects what the hook
// forwards.
void recordingHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_forwarded.append(message);
}

// A file that cannot be opened reads as empty text, the same as an empty file.
QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Matches a time such as 2024-03-05T07:08:09.010 anywhere in a line, because the pattern has no
// anchors.
const QRegularExpression kLocalTime(QStringLiteral(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})"));

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void phoneLayoutNeedsTestModeAndExactlyOne_data();
    void phoneLayoutNeedsTestModeAndExactlyOne();
    void desktopFlagFollowsEnvironment();
    void desktopBuildHasNoMobileFacilities();

    void daysCountFromTheEpochAtUtcMidnight_data();
    void daysCountFromTheEpochAtUtcMidnight();

    void orientationCounterNeverGoesNegative();

    void smokeLogUnsetTouchesNoFile();
    void smokeLogStartsWithOneStartedLine();
    void smokeLogRecordsErrorsAndForwardsThem();
    void smokeLogRecordsAnExceptionThatEscapes();

    void exceptionTextUnwrapsAndNamesUnknowns();

    void reducedMotionFollowsItsOverride();
};

void TestPlatform::phoneLayoutNeedsTestModeAndExactlyOne_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<QByteArray>("sweepPhone");
    QTest::addColumn<bool>("asPhone");
    QTest::newRow("test mode, 1") << true << QByteArray("1") << true;
    QTest::newRow("test mode, unset") << true << QByteArray() << false;
    QTest::newRow("test mode, true") << true << QByteArray("true") << false;
    QTest::newRow("test mode, 0") << true << QByteArray("0") << false;
    // The comparison is exact, so a trailing blank is enough to refuse the phone layout.
    QTest::newRow("test mode, 1 with blank") << true << QByteArray("1 ") << false;
    QTest::newRow("normal run, 1") << false << QByteArray("1") << false;
}

void TestPlatform::phoneLayoutNeedsTestModeAndExactlyOne()
{
    QFETCH(bool, testMode);
    QFETCH(QByteArray, sweepPhone);
    QFETCH(bool, asPhone);
    QCOMPARE(testAsPhoneRule(testMode, sweepPhone), asPhone);
}

void TestPlatform::desktopFlagFollowsEnvironment()
{
    // Run twice by ctest: once plain, once with SWEEP_PHONE=1.
    QVERIFY(isTestMode());
    // Compares with the raw variable; the test mode half of the rule is already established by the
    // check above.
    const bool phone = qgetenv("SWEEP_PHONE") == "1";
    QCOMPARE(testAsPhone(), phone);
    QCOMPARE(kIsDesktop(), !phone);
}

void TestPlatform::desktopBuildHasNoMobileFacilities()
{
#if defined(Q_OS_WIN)
    QVERIFY(kIsWindows);
#else
    QVERIFY(!kIsWindows);
#endif
    QVERIFY(!kHasHomeScreenWidgets && !kHasLocalNotifications && !kHasSystemMediaSession);
    QVERIFY(!kHasSystemUiOverlays && !kIsIOS26OrHigher && !kIsMacOS26OrHigher);
    QVERIFY(!DeviceClass::lowEnd() && !DeviceClass::typedQuranWords());
}

void TestPlatform::daysCountFromTheEpochAtUtcMidnight_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qint64>("days");
    QTest::newRow("epoch") << QDate(2020, 1, 1) << qint64(0);
    QTest::newRow("next day") << QDate(2020, 1, 2) << qint64(1);
    // 2020 has 366 days, so its last day is number 365 and the following New Year is number 366.
    QTest::newRow("leap year end") << QDate(2020, 12, 31) << qint64(365);
    QTest::newRow("a year on") << QDate(2021, 1, 1) << qint64(366);
    // The day before the epoch shows that the count runs on below zero instead of stopping there.
    QTest::newRow("before") << QDate(2019, 12, 31) << qint64(-1);
    QTest::newRow("invalid") << QDate() << qint64(0);
}

void TestPlatform::daysCountFromTheEpochAtUtcMidnight()
{
    QFETCH(QDate, date);
    QFETCH(qint64, days);
    QCOMPARE(daysSinceDailyContentEpoch(date), days);
    // The epoch is written down twice, in milliseconds and as a Julian day. This check and the one
    // below tie both constants to the same date.
    QCOMPARE(kDailyContentEpoch, QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch());
    if (date.isValid()) {
        const qint64 utcMidnight = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // Both instants are UTC midnights, so the division by the milliseconds of a day leaves no
        // remainder: for 31 December 2019 it is -86400000 / 86400000 = -1.
        QCOMPARE((utcMidnight - kDailyContentEpoch) / 86400000, days);
    }
}

void TestPlatform::orientationCounterNeverGoesNegative()
{
    // The counter belongs to the whole process, so the test starts it from a known 0.
    AppOrientation::resetForTesting();
    // Without the floor these two calls would leave -2, and the next request would give -1 instead
    // of 1.
    AppOrientation::restoreDefault();
    AppOrientation::restoreDefault();
    QCOMPARE(AppOrientation::requests(), 0);
    AppOrientation::allowAll();
    QCOMPARE(AppOrientation::requests(), 1);
    // Overlapping requests add up: 1 becomes 2, and one restore brings it back to 1, so the first
    // request still stands.
    AppOrientation::allowAll();
    AppOrientation::restoreDefault();
    QCOMPARE(AppOrientation::requests(), 1);
    AppOrientation::restoreDefault();
    QCOMPARE(AppOrientation::requests(), 0);
}

void TestPlatform::smokeLogUnsetTouchesNoFile()
{
    testing::TempAppFolders folders;
    const QString path = folders.file(QStringLiteral("smoke.log"));
    // An empty value and an absent one must both leave the log uninstalled, so each is tried in
    // turn.
    qputenv("SQ_SMOKE_LOG", "");
    SmokeErrorLog::installFromEnvironment();
    qunsetenv("SQ_SMOKE_LOG");
    SmokeErrorLog::installFromEnvironment();
    QVERIFY(!QFile::exists(path));
    // Nothing installed: appending is a no-op.
    SmokeErrorLog::append(QStringLiteral("Uncaught"), QStringLiteral("x"), QString());
    QVERIFY(!QFile::exists(path));
}

void TestPlatform::smokeLogStartsWithOneStartedLine()
{
    testing::TempAppFolders folders;
    const QString path = folders.file(QStringLiteral("smoke.log"));
    {
        // Leaves content from before, so that the line count below also proves that the file is
        // truncated and not extended.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\n");
    }
    qputenv("SQ_SMOKE_LOG", path.toUtf8());
    SmokeErrorLog::installFromEnvironment();
    qunsetenv("SQ_SMOKE_LOG");
    // Read while the log is still open, so the line is found only if it was flushed when written
    // and not merely on closing.
    const QString text = readAll(path);
    SmokeErrorLog::uninstallForTesting();

    const QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting "started ...\n" gives the line itself and an empty string after the line feed.
    QCOMPARE(lines.size(), 2); // one line and its line feed
    QVERIFY(lines[1].isEmpty());
    QVERIFY2(lines[0].startsWith(QLatin1String("started ")), qPrintable(lines[0]));
    QVERIFY(kLocalTime.match(lines[0]).hasMatch());
    // Qt's ISO format ends a UTC time with Z, so its absence indicates local time.
    QVERIFY(!lines[0].endsWith(QLatin1Char('Z')));
}

void TestPlatform::smokeLogRecordsErrorsAndForwardsThem()
{
    testing::TempAppFolders folders;
    const QString path = folders.file(QStringLiteral("smoke.log"));
    g_forwarded.clear();
    // Must come before install(), which saves the current handler as the one to forward to.
    g_chainedBefore = qInstallMessageHandler(recordingHandler);
    QVERIFY(SmokeErrorLog::install(path));

    qCritical("disk on fire");
    // A debug message gets no label, so it should reach the recording handler but not the file.
    qDebug("just chatter");
    SmokeErrorLog::append(QStringLiteral("Uncaught"), QStringLiteral("boom"), QString());

    // The hooks come off in reverse order. Restoring the original handler first would let the
    // uninstall put recordingHandler back in charge.
    SmokeErrorLog::uninstallForTesting();
    qInstallMessageHandler(g_chainedBefore);

    // Every message reaches the handler that was there before.
    QVERIFY(g_forwarded.contains(QStringLiteral("disk on fire")));
    QVERIFY(g_forwarded.contains(QStringLiteral("just chatter")));

    const QStringList lines = readAll(path).split(QLatin1Char('\n'));
    QVERIFY(lines[0].startsWith(QLatin1String("started ")));
    QVERIFY2(lines[1].startsWith(QLatin1String("--- QtCritical ")), qPrintable(lines[1]));
    QVERIFY(kLocalTime.match(lines[1]).hasMatch());
    QCOMPARE(lines[2], QStringLiteral("disk on fire"));
    // lines[3] is the stack line (the message's source location when the build has one).
    QVERIFY2(lines[4].startsWith(QLatin1String("--- Uncaught ")), qPrintable(lines[4]));
    QCOMPARE(lines[5], QStringLiteral("boom"));
    // An empty stack still takes up a line, which keeps the length of a record constant when its
    // text is a single line.
    QCOMPARE(lines[6], QString());
    QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("just chatter")));
}

void TestPlatform::smokeLogRecordsAnExceptionThatEscapes()
{
    // A child run of this program installs the log and lets an exception escape main.
    testing::TempAppFolders folders;
    const QString path = folders.file(QStringLiteral("smoke.log"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These variables go only into the child's environment, so this process keeps its own log
    // state.
    environment.insert(QStringLiteral("SQ_SMOKE_LOG"), path);
    environment.insert(QStringLiteral("SQ_SMOKE_TEST_ESCAPE"), QStringLiteral("1"));
    // The sanitizer's report of the abort is expected; keep it quiet.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:handle_abort=0"));
    // Nor the test library's debugger stack dump of it (it can take longer than the wait).
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // An abort may be reported as a crash or as a non-zero exit code, so either one is accepted.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);

    const QStringList lines = readAll(path).split(QLatin1Char('\n'));
    // Guards the indexing below, which reaches lines[3].
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join(QLatin1Char('|'))));
    QVERIFY(lines[0].startsWith(QLatin1String("started ")));
    QVERIFY2(lines[1].startsWith(QLatin1String("--- Uncaught ")), qPrintable(lines[1]));
    QCOMPARE(lines[2], QStringLiteral("page art escaped"));
    QCOMPARE(lines[3], QString());
}

void TestPlatform::exceptionTextUnwrapsAndNamesUnknowns()
{
    QCOMPARE(exceptionText(std::make_exception_ptr(Error(QStringLiteral("not a mushaf pack")))),
             QStringLiteral("not a mushaf pack"));
    // Wraps the exception by hand in the way QtConcurrent would, so the text has to come from the
    // inner one.
    const auto wrapped = std::make_exception_ptr(
        QUnhandledException(std::make_exception_ptr(std::runtime_error("inner"))));
    QCOMPARE(exceptionText(wrapped), QStringLiteral("inner"));
    // An int is not derived from std::exception and has no text to offer.
    QCOMPARE(exceptionText(std::make_exception_ptr(42)), QStringLiteral("unknown error"));
    QCOMPARE(exceptionText(nullptr), QString());
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("SQ_SMOKE_TEST_ESCAPE")) {
        // The log must be installed before the throw. Nothing in main catches the exception, so it
        // ends in the terminate hook, and this child never reaches the tests that would start
        // another one.
        SmokeErrorLog::installFromEnvironment();
        throw std::runtime_error("page art escaped");
    }
    QCoreApplication app(argc, argv);
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}
// The override wins in both directions, and clearing it asks the system again (which has no
// such switch off Windows).
void TestPlatform::reducedMotionFollowsItsOverride()
{
    ReducedMotion::setOverride(true);
    QVERIFY(ReducedMotion::enabled());
    ReducedMotion::setOverride(false);
    QVERIFY(!ReducedMotion::enabled());
    // Also leaves no forced answer behind. On Windows the result depends on the user's setting, so
    // it is checked only elsewhere.
    ReducedMotion::setOverride(std::nullopt);
#ifndef Q_OS_WIN
    QVERIFY(!ReducedMotion::enabled());
#endif
}

#include "tst_platform.moc"
