// A program running a three-surah download queue, killed (SIGKILL) at seeded moments while
// the loopback server trickles the surahs: after every kill each surah it reported done is
// whole with its record, no surah's final name holds anything but its whole file, the voice's
// record and download_queue.json read whole; the next start restores the queue held and
// continues a partial surah by range, and a last run finishes all three.

#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "features/quran_audio/tests/download_kill_payload.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file, so checkWhatIsLeft
// looks for the file before it compares the content.
QByteArray killQueueRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a run printed, line by line.
struct RunnerLines
{
    // Stays empty when the run was killed before it printed its held line. "held 2 1" becomes (2,
    // true): two surahs restored, and the queue held.
    std::optional<QPair<int, bool>> held;
    QSet<int> done;
    QSet<int> failed;
    bool idle = false;
};

RunnerLines readRunnerLines(QProcess& runner)
{
    // readAllStandardOutput drains the process, so this is called once per run, after the process
    // has ended; a second call would find nothing of what the first one returned.
    RunnerLines lines;
    for (const QByteArray& line : runner.readAllStandardOutput().split('\n')) {
        // A kill can cut the last line short. words.value() gives empty bytes for a missing word,
        // so a bare "done" adds 0, which is no surah of the queue, and does not index out of
        // range.
        const QList<QByteArray> words = line.trimmed().split(' ');
        // The size check comes before words[1] and words[2] are indexed; a held line without its
        // third word is ignored and leaves held empty.
        if (words.value(0) == "held" && words.size() == 3)
            lines.held = qMakePair(words[1].toInt(), words[2] == "1");
        else if (words.value(0) == "done")
            lines.done.insert(words.value(1).toInt());
        else if (words.value(0) == "failed")
            lines.failed.insert(words.value(1).toInt());
        else if (words.value(0) == "idle")
            lines.idle = true;
    }
    return lines;
}

} // namespace

// The folder and the server live as long as the test object, so each run finds on disk what the
// run before it left. That is what makes a row of kills a test of recovery.
class TstDownloadKill : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // This process's own view of the folder the runner writes, made on the same root. The checks
    // read through it only after the runner has ended.
    std::unique_ptr<QuranAudioCacheFiles> m_files;
    QString m_runner;
    std::unique_ptr<LoopbackHttpServer> m_server;

    QString root() const { return m_dir.filePath(QStringLiteral("quran_audio")); }
    QString audioOf(int surah) const { return m_files->surahFile(kKillVoice, surah); }

    void startRunner(QProcess& runner)
    {
        runner.setProgram(m_runner);
        runner.setArguments({root(), m_server->url(QStringLiteral("/audio")).toString()});
        // Standard error goes straight through to the test's own, so what readRunnerLines parses
        // is the runner's standard output alone.
        runner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        runner.start();
        // A failed check marks the test failed but returns from this helper only, not from its
        // caller.
        QVERIFY2(runner.waitForStarted(10000), qPrintable(runner.errorString()));
    }

    // What no kill may break.
    void checkWhatIsLeft(const QSet<int>& done, const QString& at)
    {
        // The rules go one way. A file under the final name must be whole, and a surah reported
        // done must have both file and record; but a whole file whose surah was not reported is
        // accepted, as the kill may fall before the line is printed.
        for (int surah : kKillQueueSurahs) {
            const QString audio = audioOf(surah);
            if (QFileInfo::exists(audio))
                QVERIFY2(killQueueRead(audio) == killQueueBody(surah), qPrintable(at + QStringLiteral("surah %1 is not whole").arg(surah)));
            if (!done.contains(surah))
                continue;
            QVERIFY2(QFileInfo::exists(audio), qPrintable(at + QStringLiteral("surah %1 was reported done").arg(surah)));
            // The record has to agree with the payload in both byte count and hash prefix; a
            // record that merely parses is not enough.
            const std::optional<SurahAudioRecord> record = m_files->readSurahRecord(kKillVoice, surah);
            QVERIFY2(record && record->bytes == kKillQueueBytes && record->md5Prefix == killQueueHash(surah),
                     qPrintable(at + QStringLiteral("surah %1 lost its record").arg(surah)));
        }
        // A missing queue file is allowed here. One that exists must parse as JSON, and its
        // entries must name this voice and surahs 1 to 3, each at most once.
        if (QFileInfo::exists(m_files->queueFile())) {
            QVERIFY2(readCacheJsonFile(m_files->queueFile()), qPrintable(at + QStringLiteral("download_queue.json is broken")));
            QSet<int> seen;
            for (const QuranAudioQueueEntry& entry : m_files->readDownloadQueue()) {
                QCOMPARE(entry.reciterId, kKillVoice);
                QVERIFY2(entry.surah >= 1 && entry.surah <= 3 && !seen.contains(entry.surah), qPrintable(at));
                seen.insert(entry.surah);
            }
        }
        const QString record = m_files->recitationRecordFile(kKillVoice);
        if (QFileInfo::exists(record))
            QVERIFY2(readCacheJsonFile(record), qPrintable(at + QStringLiteral("recitation.json is broken")));
    }

    qint64 partialBytes() const
    {
        // QFileInfo::size() is 0 for a file that does not exist, so surahs without a partial file
        // add nothing. The sum is used only in the log line after each kill.
        qint64 bytes = 0;
        for (int surah : kKillQueueSurahs)
            bytes += QFileInfo(audioOf(surah) + QStringLiteral(".part")).size();
        return bytes;
    }

private slots:
    void initTestCase()
    {
        m_runner = qEnvironmentVariable("SQ_DOWNLOAD_KILL_RUNNER");
        // A QSKIP in initTestCase skips the tests of the whole class, so none of them runs with
        // m_files and m_server still null.
        if (m_runner.isEmpty())
            QSKIP("SQ_DOWNLOAD_KILL_RUNNER is not set");
        QVERIFY(m_dir.isValid());
        m_files = std::make_unique<QuranAudioCacheFiles>(root());
        m_server = std::make_unique<LoopbackHttpServer>();
        for (int surah : kKillQueueSurahs) {
            HttpReply reply = HttpReply::ok(killQueueBody(surah), "audio/mpeg");
            // One tag per surah, unchanged over all runs because the server lives on, so a later
            // run meets the same entity when it resumes.
            reply.etag = "\"surah-" + QByteArray::number(surah) + '"';
            // 2 KiB every 15 ms is about 136 KB a second, slow enough for a random wait below 900
            // ms to end inside a transfer.
            reply.chunkBytes = 2 * 1024;
            reply.chunkIntervalMs = 15; // about 0.7 s a surah
            m_server->setReply("/audio/00" + QByteArray::number(surah) + ".mp3", reply);
        }
    }

    void killsLoseNothingVerified()
    {
        QRandomGenerator random(64); // the same kill moments on every run
        // Grows over all the kills, so a surah reported done in the first run is checked again
        // after each later one.
        QSet<int> done;
        constexpr int kKills = 6;
        for (int kill = 0; kill < kKills; ++kill) {
            const QString at = QStringLiteral("kill %1: ").arg(kill);
            // Both counts are taken before the start: the runner may rewrite the queue file, and
            // the wait below must see a request of this run, not of an earlier one.
            const qsizetype saved = QFileInfo::exists(m_files->queueFile()) ? m_files->readDownloadQueue().size() : 0;
            const qsizetype asked = m_server->requests().size();
            QProcess runner;
            startRunner(runner);
            // Somewhere in a transfer, a check, a rename or the writes between two surahs. The
            // server answers on this thread: wait with events.
            QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().size() > asked || runner.state() == QProcess::NotRunning, 20000);
            // 0 to 899 ms. With about 700 ms a surah, the kill can fall in the first transfer or
            // run over into the next surah.
            QTest::qWait(int(random.bounded(900)));
            // The runner may have finished by itself during the wait. Otherwise waitForFinished
            // makes sure it is gone before its output and files are read.
            if (runner.state() != QProcess::NotRunning) {
                runner.kill();
                QVERIFY(runner.waitForFinished(10000));
            }
            const RunnerLines lines = readRunnerLines(runner);
            // Nothing is checked when the run died before its held line or when there was nothing
            // to restore. With two entries saved, only "held 2 1" passes.
            if (lines.held && saved > 0)
                QVERIFY2(lines.held->first == saved && lines.held->second, qPrintable(at + QStringLiteral("not restored held")));
            QVERIFY2(lines.failed.isEmpty(), qPrintable(at + QStringLiteral("a surah failed")));
            // Merged before checkWhatIsLeft, so this run's surahs are held to the same rules as
            // the earlier ones.
            done.unite(lines.done);
            qInfo().noquote() << at + QStringLiteral("%1 surahs done, partial file of %2 bytes")
                                          .arg(done.size())
                                          .arg(partialBytes());
            checkWhatIsLeft(done, at);
            if (lines.idle)
                break; // everything finished before this kill
        }

        // The next start restores what was left held and finishes it; a partial surah with its
        // meta continues where it stopped.
        QHash<int, qint64> partial;
        // Only surahs that must resume are noted: no final file, a .meta beside the partial file
        // and at least one byte in it. The sizes are read now because the next run changes them.
        for (int surah : kKillQueueSurahs) {
            const QString part = audioOf(surah) + QStringLiteral(".part");
            if (!QFileInfo::exists(audioOf(surah)) && QFileInfo::exists(part + QStringLiteral(".meta"))
                && QFileInfo(part).size() > 0)
                partial.insert(surah, QFileInfo(part).size());
        }
        const qsizetype saved = QFileInfo::exists(m_files->queueFile()) ? m_files->readDownloadQueue().size() : 0;
        const qsizetype asked = m_server->requests().size();
        QProcess runner;
        startRunner(runner);
        // startRunner's own check cannot leave this function; this one ends the test if the
        // process did not start.
        QVERIFY(runner.waitForStarted(10000));
        // Waiting with events again, as waitForFinished would block the thread the server answers
        // on.
        QTRY_VERIFY_WITH_TIMEOUT(runner.state() == QProcess::NotRunning, 60000);
        QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
        QCOMPARE(runner.exitCode(), 0);
        const RunnerLines lines = readRunnerLines(runner);
        QVERIFY(lines.idle);
        QVERIFY(lines.held);
        QCOMPARE(lines.held->first, int(saved));
        // An empty queue must come back not held: with nothing saved the line expected is "held 0
        // 0".
        QCOMPARE(lines.held->second, saved > 0);
        // All three are expected even when earlier runs had finished some of them.
        QCOMPARE(lines.done, (QSet<int>{1, 2, 3}));
        checkWhatIsLeft(lines.done, QStringLiteral("the last run: "));
        QVERIFY(!QFileInfo::exists(m_files->queueFile()));
        for (auto it = partial.cbegin(); it != partial.cend(); ++it) {
            const QByteArray path = "/audio/00" + QByteArray::number(it.key()) + ".mp3";
            // Starts at the requests of this run and judges only the first one for the surah. A
            // partial file of 40960 bytes must be asked for with "bytes=40960-".
            for (qsizetype i = asked; i < m_server->requests().size(); ++i) {
                const sq::testing::HttpRequest& request = m_server->requests().at(i);
                if (request.path != path)
                    continue;
                QCOMPARE(request.header("range"), "bytes=" + QByteArray::number(it.value()) + '-');
                break;
            }
        }
    }
};

QTEST_MAIN(TstDownloadKill)
#include "tst_download_kill.moc"
