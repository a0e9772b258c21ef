// A writer killed (SIGKILL) at random moments while it downloads a trickled surah into the
// local audio cache and rewrites the store's JSON files: after every kill the surah's final
// name is absent or holds the whole, validated file, every other surah file, record and JSON
// file is intact, and at the end a new download continues the partial file with Range and
// If-Range to a byte-exact file.

#include "features/quran_audio/cache/quran_audio_cache_files.h"
#include "features/quran_audio/tests/audio_cache_kill_payload.h"
#include "packages/quran_audio/resumable_download.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

QByteArray killTestRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void killTestWrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TstAudioCacheKill : public QObject
{
    Q_OBJECT

private slots:
    void killsLoseNothingVerified()
    {
        const QString writerPath = qEnvironmentVariable("SQ_AUDIO_KILL_WRITER");
        if (writerPath.isEmpty())
            QSKIP("SQ_AUDIO_KILL_WRITER is not set");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.filePath(QStringLiteral("quran_audio"));
        QuranAudioCacheFiles files(root);

        const QByteArray body = killSurahBody();
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(body, "audio/mpeg");
        reply.etag = "\"surah-2\"";
        reply.chunkBytes = 8 * 1024;
        reply.chunkIntervalMs = 4;
        server.setReply("/002.mp3", reply);
        const QUrl url = server.url(QStringLiteral("/002.mp3"));

        // What no kill may touch: another surah with its record, and the voice's description.
        QByteArray other = body;
        other.replace(3, 5, "other");
        const QString otherAudio = files.surahFile(QStringLiteral("r1"), 1);
        killTestWrite(otherAudio, other);
        files.writeSurahRecord(QStringLiteral("r1"), 1, SurahAudioRecord{other.size(), QStringLiteral("abcdef"), std::nullopt});
        const QByteArray otherRecord = killTestRead(files.surahRecordFile(QStringLiteral("r1"), 1));
        killTestWrite(files.recitationRecordFile(QStringLiteral("r1")), "{\"id\":\"r1\",\"server\":\"https://audio.example.org/r1/\"}");
        const QByteArray description = killTestRead(files.recitationRecordFile(QStringLiteral("r1")));

        const QString target = files.surahFile(QStringLiteral("r1"), 2);
        QRandomGenerator random(63); // the same kill moments on every run
        constexpr int kKills = 10;
        qint64 next = 1;
        for (int kill = 0; kill < kKills; ++kill) {
            QProcess writer;
            writer.setProgram(writerPath);
            writer.setArguments({root, url.toString(), QString::number(next)});
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start();
            QVERIFY2(writer.waitForStarted(10000), qPrintable(writer.errorString()));
            // Once its download has begun, somewhere in the body, the validation, the rename or
            // the writes of the next round. The server answers on this thread: wait with events.
            const qsizetype asked = server.requests().size();
            QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() > asked, 20000);
            QTest::qWait(int(random.bounded(400)));
            writer.kill();
            QVERIFY(writer.waitForFinished(10000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            const QList<QByteArray> rounds = writer.readAllStandardOutput().trimmed().split('\n');
            if (!rounds.last().isEmpty())
                next = rounds.last().toLongLong() + 2;

            const QString at = QStringLiteral("kill %1: ").arg(kill);
            if (QFileInfo::exists(target))
                QVERIFY2(killTestRead(target) == body, qPrintable(at + QStringLiteral("002.mp3 is not the whole file")));
            QVERIFY2(killTestRead(otherAudio) == other, qPrintable(at + QStringLiteral("001.mp3 changed")));
            QCOMPARE(killTestRead(files.surahRecordFile(QStringLiteral("r1"), 1)), otherRecord);
            QCOMPARE(killTestRead(files.recitationRecordFile(QStringLiteral("r1"))), description);
            // The JSON files hold one whole write or another, or are not written yet.
            if (QFileInfo::exists(files.queueFile())) {
                const QList<QuranAudioQueueEntry> queue = files.readDownloadQueue();
                QVERIFY2(queue.size() == 2 && queue.first() == (QuranAudioQueueEntry{QStringLiteral("r1"), 2}),
                         qPrintable(at + QStringLiteral("download_queue.json is broken")));
            }
            if (QFileInfo::exists(files.catalogFile()))
                QVERIFY2(files.readCatalog().size() == 1, qPrintable(at + QStringLiteral("catalog.json is broken")));
            if (QFileInfo::exists(files.surahRecordFile(QStringLiteral("r1"), 2))) {
                const std::optional<SurahAudioRecord> record = files.readSurahRecord(QStringLiteral("r1"), 2);
                QVERIFY2(record && record->bytes == body.size(), qPrintable(at + QStringLiteral("002.audio.json is broken")));
            }
            const QStringList audio = QDir(files.reciterDir(QStringLiteral("r1"))).entryList({QStringLiteral("*.mp3")});
            QVERIFY2(audio.size() <= 2, qPrintable(at + audio.join(u' ')));
        }

        // What the last kill left is continued where it stopped.
        const qint64 kept = QFileInfo(target + QStringLiteral(".part")).size();
        const bool resumable = kept > 0 && QFileInfo::exists(target + QStringLiteral(".part.meta"));
        const int before = server.requests().size();
        QFile::remove(target);
        ResumableDownload download(url, target + QStringLiteral(".part"), target, {}, [body](const QString& part) {
            QFile file(part);
            return QtFuture::makeReadyFuture(file.open(QIODevice::ReadOnly) && file.readAll() == body);
        });
        QFuture<void> done = download.run();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 20000);
        done.waitForFinished();
        QCOMPARE(killTestRead(target), body);
        const testing::HttpRequest sent = server.requests().at(before);
        if (resumable && kept < body.size()) {
            QCOMPARE(sent.header("range"), "bytes=" + QByteArray::number(kept) + '-');
            QCOMPARE(sent.header("if-range"), QByteArray("\"surah-2\""));
        }
    }
};

QTEST_MAIN(TstAudioCacheKill)
#include "tst_audio_cache_kill.moc"
