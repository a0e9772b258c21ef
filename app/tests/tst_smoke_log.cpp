// Starts the host program in test mode, offscreen, until its first screenshot, with and
// without the smoke error log.

#include "host_program_environment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::Literals::StringLiterals;

// Each test gives the host program a temporary folder of its own and judges the run by its exit
// code and the files left there.
class SmokeLogTest : public QObject
{
    Q_OBJECT

private:
    // Runs the program once; its exit code.
    int runHost(const QTemporaryDir& dir, const std::optional<QString>& smokeLog)
    {
        QProcessEnvironment env = hostProgramEnvironment(dir);
        env.insert(u"SQ_SCREENSHOT"_s, dir.filePath(u"shot.png"_s));
        env.insert(u"SQ_SCREENSHOT_DELAY_MS"_s, u"1500"_s);
        // Drops a value inherited from the caller's environment, so that no argument really means
        // unset. An empty string is still inserted below and stays a separate case.
        env.remove(u"SQ_SMOKE_LOG"_s);
        if (smokeLog)
            env.insert(u"SQ_SMOKE_LOG"_s, *smokeLog);
        return runHostProgram(env, 120000);
    }

private slots:
    void aCleanStartWritesOnlyTheStartedLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString log = dir.filePath(u"smoke.log"_s);
        // An earlier content is replaced.
        QFile old(log);
        // Leaves an old error entry in the log; it is closed before the start so that its bytes
        // are on disk when the program opens the file.
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("--- Uncaught 2020-01-01T00:00:00.000\nold\n\n");
        old.close();

        QCOMPARE(runHost(dir, log), 0);
        QVERIFY(QFile::exists(dir.filePath(u"shot.png"_s)));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // Without the multiline option ^ matches only at the start of the text, so old content
        // ahead of the line, or an error entry after it, fails the match.
        static const QRegularExpression started(u"^started \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d+\n$"_s);
        QVERIFY2(started.match(text).hasMatch(), qPrintable(text));
    }

    void noLogWhenNotAskedFor_data()
    {
        QTest::addColumn<bool>("setEmpty");
        QTest::newRow("unset") << false;
        QTest::newRow("empty") << true;
    }
    void noLogWhenNotAskedFor()
    {
        QFETCH(bool, setEmpty);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The explicit optional holds an empty string, which sets the variable to nothing; nullopt
        // leaves it out.
        QCOMPARE(runHost(dir, setEmpty ? std::optional<QString>(QString()) : std::nullopt), 0);
        // Lists plain files only, so folders made during the run don't count, while a log under
        // whatever visible name at the top level would.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QCOMPARE(files, QStringList{u"shot.png"_s});
    }
};

QTEST_GUILESS_MAIN(SmokeLogTest)
#include "tst_smoke_log.moc"
