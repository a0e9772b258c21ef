// A writer process killed (SIGKILL) at random moments while it writes the preference file, the
// notes database, a downloaded file, the support state and the word reports' queue: after
// every kill each of them opens and holds one round whole, the last one the writer reported or
// the one it was writing, never a mix, never a cut file under its final name. The plan
// database it also writes never keeps the day rows of a deleted plan, nor a plan of an older
// round.

#include "tests/crash_safety/crash_payload.h"

#include "core/database/database.h"
#include "data/khatma/khatma_repository.h"
#include "data/khatma/khatma_schema.h"
#include "core/prefs/file_preference_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "packages/app_support/support_store.h"
#include "packages/app_support/word_reports.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

class tst_kill_during_write : public QObject
{
    Q_OBJECT

private slots:
    void everyWriteIsOldOrNewWhole();

private:
    // What is wrong with the round a file holds (empty when nothing).
    static QString problemWith(std::optional<qint64> found, qint64 reported, const char* what, int kill);
};

QString tst_kill_during_write::problemWith(std::optional<qint64> found, qint64 reported, const char* what, int kill)
{
    if (!found)
        return QStringLiteral("kill %1: %2 holds no whole round").arg(kill).arg(QLatin1String(what));
    // The round reported last, or the next one, which the kill may have interrupted after
    // this file was already written whole.
    if (*found != reported && *found != reported + 1)
        return QStringLiteral("kill %1: %2 holds round %3, the writer had finished %4")
            .arg(kill).arg(QLatin1String(what)).arg(*found).arg(reported);
    return {};
}

void tst_kill_during_write::everyWriteIsOldOrNewWhole()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    // A fixed seed: the same kill moments on every run.
    QRandomGenerator random(22);
    constexpr int kKills = 12;
    qint64 next = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.setProgram(QStringLiteral(SQ_CRASH_WRITER));
        writer.setArguments({folder.path(), QString::number(next)});
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start();
        QVERIFY2(writer.waitForStarted(10000), qPrintable(writer.errorString()));
        // Kill it once a round is done, so that each kill leaves something to check, at a
        // moment somewhere in the rounds after it.
        QByteArray output;
        while (!output.contains('\n')) {
            QVERIFY2(writer.waitForReadyRead(30000), "the writer finished no round");
            output += writer.readAllStandardOutput();
        }
        QThread::usleep(random.bounded(150000));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        output += writer.readAllStandardOutput();
        const QList<QByteArray> lines = output.trimmed().split('\n');
        bool ok = false;
        const qint64 reported = lines.last().toLongLong(&ok);
        QVERIFY(ok);

        const LoadedPreferences preferences = FilePreferenceStore::readFile(dir.filePath(QStringLiteral("preferences.json")));
        QVERIFY2(!preferences.keptAside, qPrintable(QStringLiteral("kill %1: the preference file is corrupt").arg(kill)));
        const PreferenceValue textValue = preferences.values.value(QStringLiteral("crash.text"));
        const QString* text = std::get_if<QString>(&textValue);
        const std::optional<qint64> preferred = text ? crashTextGeneration(*text) : std::nullopt;
        const QString preferenceProblem = problemWith(preferred, reported, "the preference file", kill);
        QVERIFY2(preferenceProblem.isEmpty(), qPrintable(preferenceProblem));
        // Both keys of the store came from one write.
        const PreferenceValue generation = preferences.values.value(QStringLiteral("crash.generation"));
        QVERIFY(std::holds_alternative<qint64>(generation));
        QCOMPARE(std::get<qint64>(generation), *preferred);

        {
            QuranNotesRepository notes(dir.filePath(QString::fromLatin1(QuranNotesRepository::kFileName)));
            QFuture<std::optional<AyahMark>> mark = notes.getMark(2, 255);
            waitWithEvents(mark);
            std::optional<AyahMark> found;
            try {
                found = mark.result();
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QStringLiteral("kill %1: the notes database does not open: %2").arg(kill).arg(QString::fromUtf8(e.what()))));
            }
            QVERIFY2(found, qPrintable(QStringLiteral("kill %1: the note is missing").arg(kill)));
            const std::optional<qint64> noted = crashTextGeneration(found->note);
            const QString noteProblem = problemWith(noted, reported, "the note", kill);
            QVERIFY2(noteProblem.isEmpty(), qPrintable(noteProblem));
            QCOMPARE(found->colour, int(*noted % 6));
        }

        QFile download(dir.filePath(QStringLiteral("download.bin")));
        QVERIFY2(download.open(QIODevice::ReadOnly), qPrintable(download.errorString()));
        const QString downloadProblem = problemWith(crashDownloadGeneration(download.readAll()), reported, "the downloaded file", kill);
        QVERIFY2(downloadProblem.isEmpty(), qPrintable(downloadProblem));

        QFile supportState(dir.filePath(QStringLiteral("support/state.json")));
        QVERIFY2(supportState.open(QIODevice::ReadOnly), qPrintable(supportState.errorString()));
        std::optional<qint64> supportRound;
        try {
            const SupportState state = decodeSupportState(supportState.readAll());
            if (state.messages.size() == 1 && crashTextGeneration(state.messages[0].text) == state.seq)
                supportRound = state.seq;
        } catch (const std::exception&) {
        }
        const QString supportProblem = problemWith(supportRound, reported, "the support state", kill);
        QVERIFY2(supportProblem.isEmpty(), qPrintable(supportProblem));

        QFile wordQueue(dir.filePath(QStringLiteral("word_reports/queue.json")));
        QVERIFY2(wordQueue.open(QIODevice::ReadOnly), qPrintable(wordQueue.errorString()));
        const QList<WordReport> queued = WordReportQueue::decode(wordQueue.readAll());
        std::optional<qint64> queuedRound;
        if (!queued.isEmpty() && queued.constLast().id.startsWith(u'g'))
            queuedRound = queued.constLast().id.mid(1).toLongLong();
        const QString queueProblem = problemWith(queuedRound, reported, "the word reports' queue", kill);
        QVERIFY2(queueProblem.isEmpty(), qPrintable(queueProblem));
        {
            // Opened as the app opens it: a kill may leave a journal to roll back.
            QFuture<Database> opened = Database::open(dir.filePath(QString::fromLatin1(KhatmaRepository::kFileName)),
                                                      KhatmaSchema::openOptions(DatabaseExecution::Auto));
            waitWithEvents(opened);
            const Database plans = opened.result();
            QFuture<SqlRows> orphans = plans.rawQuery(
                QStringLiteral("SELECT COUNT(*) AS n FROM khatma_days WHERE khatma_id NOT IN (SELECT id FROM khatmas)"));
            waitWithEvents(orphans);
            QVERIFY2(orphans.result().first().integer(u"n") == std::optional<qint64>(0),
                     qPrintable(QStringLiteral("kill %1: day rows of a deleted plan are left").arg(kill)));
            // The reported round's plan, and the next round's if it was made before the kill.
            QFuture<SqlRows> titles = plans.rawQuery(QStringLiteral("SELECT title FROM khatmas ORDER BY id"));
            waitWithEvents(titles);
            QStringList left;
            for (const SqlRow& row : titles.result())
                left.append(row.text(u"title").value_or(QString()));
            const QString mine = QString::number(reported);
            const QString following = QString::number(reported + 1);
            const bool expected = left == QStringList{mine} || left == QStringList{mine, following}
                               || left == QStringList{following};
            QVERIFY2(expected,
                     qPrintable(QStringLiteral("kill %1: plans left %2").arg(kill).arg(left.join(u','))));
            QFuture<void> closed = plans.close();
            waitWithEvents(closed);
        }

        // The next writer goes on past every round the last one may have begun.
        next = reported + 2;
    }
}

QTEST_GUILESS_MAIN(tst_kill_during_write)
#include "tst_kill_during_write.moc"
