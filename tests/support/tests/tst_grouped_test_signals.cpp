// A grouped test program runs several Qt Test objects in one process (grouped_test_main.cpp).
// A fatal signal after the second of them must end the program as it would a program of one
// test, not hang it: the program starts itself with three runs of this test and a late abort.

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtTest/QTest>

#include <cstdlib>

namespace {
constexpr char kChildMark[] = "SQ_GROUPED_SIGNALS_CHILD";
}

class GroupedTestSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void aLateAbortEndsTheProgramAtOnce();
};

void GroupedTestSignalsTest::aLateAbortEndsTheProgramAtOnce()
{
    if (qEnvironmentVariableIsSet(kChildMark)) {
        // The program started below: it aborts on its way out, after every run.
        static const bool registered = std::atexit([] { std::abort(); }) == 0;
        QVERIFY(registered);
        return;
    }
#ifndef SQ_GROUPED_TEST_CONCAT
    QSKIP("this test runs in a grouped test program");
#endif
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    // Qt Test's stack dump runs a debugger on every signal it sees; the count of signals is not
    // what this checks, and the debugger on a sanitized program takes seconds.
    env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // A program that hangs here writes without end: its output goes nowhere.
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    const QString name = QStringLiteral("tst_grouped_test_signals");
    child.start(QCoreApplication::applicationFilePath(),
                {QStringList{name, name, name}.join(QLatin1Char(',')),
                 QStringLiteral("aLateAbortEndsTheProgramAtOnce")});
    QVERIFY(child.waitForStarted());
    const bool ended = child.waitForFinished(120000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the program hung on a fatal signal after its runs");
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
}

QTEST_GUILESS_MAIN(GroupedTestSignalsTest)
#include "tst_grouped_test_signals.moc"
