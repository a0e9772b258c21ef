// The timing repository against a loopback server: the file first, one shared download for
// callers asking at once, a fetched file written for next time, misses asked again, bodies
// that trickle, grow too large or are not UTF-8, write and read failures, and the engine's
// view of the timings.

#include "core/net/qt_http_client.h"
#include "features/tafsir_audio/tafsir_timing_repository.h"
#include "features/tafsir_audio/tests/tafsir_loopback_rig.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// One passage, ayahs 1–2, recited from 1000 to 3000 ms and explained up to 8000 ms. The tests
// compare stored files with these exact bytes and derive ayah 2's start from the numbers, so a
// change here reaches the expected values below.
const QByteArray kRepositoryTimings =
    R"({"version":2,"groups":[{"fromAyah":1,"toAyah":2,"reciteStart":1000,"reciteEnd":3000,"tafsirStart":3000,"tafsirEnd":8000}]})";

// Keeps the event loop running until the future finishes, for at most 30 s. A timeout aborts the
// whole run, since a helper that returns a value has nothing to hand back. An exception held by
// the future is thrown again by result().
template <class T>
T repositoryAwait(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
        qFatal("the repository did not answer");
    return future.result();
}

// Creates the parent folders first, as QFile does not, and replaces what the file held. The bytes
// reach the disk when the QFile closes at the end of the scope.
void repositoryWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that is missing or cannot be opened reads as empty, which lets QTRY_COMPARE poll for a
// file that has yet to be written.
QByteArray repositoryRead(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TstTafsirTimingRepository : public QObject
{
    Q_OBJECT

private:
    // Declared before the repository, and so destroyed after it: the repository is built on the
    // rig's store.
    testing::TafsirLoopbackRig m_rig;
    std::unique_ptr<TafsirTimingRepository> m_repository;

    QString timingPath(int surah) const { return m_rig.file(surah, u".json"_s); }

    // Builds a repository with nothing in memory yet. Its voice lookup knows the rig's voice alone
    // and answers nullopt for other ids. A test that needs tighter limits calls this again, which
    // replaces the one made in init().
    void makeRepository(TafsirFetchLimits limits = TafsirTimingRepository::fetchLimits())
    {
        m_repository = std::make_unique<TafsirTimingRepository>(
            *m_rig.store,
            [this](const QString& id) { return id == m_rig.voice.id ? std::optional<TafsirVoice>(m_rig.voice) : std::nullopt; },
            TafsirClientFactory(), limits);
    }

private slots:
    // Runs before each test and each data row, so neither timings in memory nor request counts
    // carry over from the one before.
    void init()
    {
        QVERIFY(m_rig.dir.isValid());
        m_rig.reset({1, 2, 3});
        makeRepository();
    }

    void cleanup()
    {
        // The repository goes first, because it was given the store that the next line destroys.
        m_repository.reset();
        m_rig.store.reset();
        m_rig.server.reset();
    }

    void twoCallersShareOneDownload()
    {
        HttpReply reply = HttpReply::ok(kRepositoryTimings, "application/json");
        // The answer is held back for 200 ms, so both calls are made, and the empty cache is
        // checked, while the download is still open.
        reply.delayMs = 200;
        m_rig.server->setReply("/t/001.json", reply);
        QFuture<TafsirTimingRepository::Timings> a = m_repository->tafsirTimings(u"tafsir_v"_s, 1);
        QFuture<TafsirTimingRepository::Timings> b = m_repository->tafsirTimings(u"tafsir_v"_s, 1);
        QVERIFY(!m_repository->cached(u"tafsir_v"_s, 1));
        QVERIFY(repositoryAwait(a));
        QVERIFY(repositoryAwait(b));
        QCOMPARE(m_rig.server->requestCount("/t/001.json"), 1);
        // Kept in memory and written for the next run.
        QVERIFY(m_repository->cached(u"tafsir_v"_s, 1));
        // The comparison is retried because the file may be written after the futures have
        // finished.
        QTRY_COMPARE(repositoryRead(timingPath(1)), kRepositoryTimings);
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1)));
        QCOMPARE(m_rig.server->requestCount("/t/001.json"), 1);
        // The engine's ayahs: each half of the recitation, the last through the explanation.
        const std::optional<SurahAyahTimings> ayahs = repositoryAwait(m_repository->getSurahTimings(u"tafsir_v"_s, 1));
        QVERIFY(ayahs);
        QCOMPARE(ayahs->ayahs.size(), 2);
        QCOMPARE(ayahs->ayahs[1].endMs(), 8000);
        // Ayah 2 starts halfway through the recitation: 1000 + (3000 - 1000) / 2 = 2000 ms.
        const std::optional<AyahTiming> second = repositoryAwait(m_repository->getAyahTiming(u"tafsir_v"_s, 1, 2));
        QVERIFY(second && second->startMs() == 2000);
    }

    void readsTheFileBeforeTheServer()
    {
        repositoryWrite(timingPath(2), kRepositoryTimings);
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 2)));
        // The count of zero shows that the stored file alone gave the answer.
        QCOMPARE(m_rig.server->requestCount("/t/002.json"), 0);
    }

    void aFileThatDoesNotParseIsAskedForAgainAndReplaced()
    {
        // Version 3 is refused by the parser. A readable file with unusable content counts as a
        // miss and leads to a download, unlike a file that cannot be read, which is an error.
        repositoryWrite(timingPath(2), "{\"version\":3,\"groups\":[]}");
        m_rig.server->setReply("/t/002.json", HttpReply::ok(kRepositoryTimings));
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 2)));
        QCOMPARE(m_rig.server->requestCount("/t/002.json"), 1);
        QTRY_COMPARE(repositoryRead(timingPath(2)), kRepositoryTimings);
    }

    void aMissIsNotKept_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The 404 and 500 rows carry valid timings as their body, so the status alone must cause
        // the miss. The last row has a good status and fails on its empty groups instead.
        QTest::newRow("404") << 404 << kRepositoryTimings;
        QTest::newRow("500") << 500 << kRepositoryTimings;
        QTest::newRow("not timings") << 200 << QByteArray("{\"groups\":[]}");
    }
    void aMissIsNotKept()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        HttpReply reply = HttpReply::withStatus(status, body);
        m_rig.server->setReply("/t/003.json", reply);
        QVERIFY(!repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 3)));
        // Asking a second time must reach the server again, hence two requests: a miss is
        // remembered neither in memory nor on disk.
        QVERIFY(!repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 3)));
        QCOMPARE(m_rig.server->requestCount("/t/003.json"), 2);
        QVERIFY(!QFile::exists(timingPath(3)));
    }

    void asksNothingForASurahTheVoiceLacksOrAnUnknownVoice()
    {
        // The server has an answer ready for surah 4, so a request would succeed if one were made.
        // The rig's voice offers surahs 1 to 3 only.
        m_rig.server->setReply("/t/004.json", HttpReply::ok(kRepositoryTimings));
        QVERIFY(!repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 4)));
        QVERIFY(!repositoryAwait(m_repository->tafsirTimings(u"tafsir_other"_s, 1)));
        QVERIFY(!repositoryAwait(m_repository->tafsirTimings(u"tafsir_/../x"_s, 1)));
        QCOMPARE(m_rig.server->requests().size(), 0);
    }

    void refusesBodiesItCannotTrust_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("chunkBytes");
        QTest::addColumn<int>("chunkMs");
        // One byte more than the limit of 1024 * 1024 that the test sets.
        QTest::newRow("past 1 MiB") << QByteArray(1024 * 1024 + 1, ' ') << 0 << 0;
        // The byte C3 opens a two-byte UTF-8 sequence, and 28 cannot continue it.
        QTest::newRow("not UTF-8") << QByteArray("{\"x\":\"\xc3\x28\"}") << 0 << 0;
        // 10 bytes a piece, every 100 ms: 10 s, past the call's 1.4 s.
        QTest::newRow("a trickle") << kRepositoryTimings + QByteArray(1000 - kRepositoryTimings.size(), ' ') << 10 << 100;
    }
    void refusesBodiesItCannotTrust()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, chunkBytes);
        QFETCH(int, chunkMs);
        // Short limits, 1000 and 400 ms, end the trickle row after about 1.4 s. The trickled body
        // is valid timings padded with spaces to 1000 bytes, so time is the only ground for
        // refusing it.
        makeRepository(TafsirFetchLimits{1000, 400, 1024 * 1024});
        HttpReply reply = HttpReply::ok(body);
        reply.chunkBytes = chunkBytes;
        reply.chunkIntervalMs = chunkMs;
        m_rig.server->setReply("/t/001.json", reply);
        // Calls the download step directly, past memory and file, and gets the raw bytes or
        // nullopt.
        QVERIFY(!repositoryAwait(m_repository->fetchTimings(m_rig.voice, 1)));
        // The same body whole and quick passes.
        m_rig.server->setReply("/t/001.json", HttpReply::ok(kRepositoryTimings));
        QCOMPARE(repositoryAwait(m_repository->fetchTimings(m_rig.voice, 1)), std::optional<QByteArray>(kRepositoryTimings));
    }

    void keepsTimingsItCannotWrite()
    {
        // The voice's folder is a file: nothing can be written under it.
        repositoryWrite(m_rig.dir.filePath(u"root/tafsir_v"_s), "x");
        m_rig.server->setReply("/t/001.json", HttpReply::ok(kRepositoryTimings));
        // A failed write does not fail the load: the caller still gets the timings, and they stay
        // in memory.
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1)));
        QVERIFY(m_repository->cached(u"tafsir_v"_s, 1));
    }

    void failsWhenAnExistingFileCannotBeRead()
    {
        // A folder at the file's path exists but cannot be opened as a file, which gives a read
        // failure on demand.
        QVERIFY(QDir().mkpath(timingPath(1)));
        m_rig.server->setReply("/t/001.json", HttpReply::ok(kRepositoryTimings));
        QFuture<TafsirTimingRepository::Timings> load = m_repository->tafsirTimings(u"tafsir_v"_s, 1);
        // Waits without repositoryAwait, whose call to result() would throw before the macro below
        // could catch the exception.
        QVERIFY(QTest::qWaitFor([&] { return load.isFinished(); }, 20000));
        QVERIFY_THROWS_EXCEPTION(TafsirAudioFileError, load.result());
        // A read failure is reported rather than covered by a download, although the server has a
        // valid answer ready.
        QCOMPARE(m_rig.server->requestCount("/t/001.json"), 0);
        // The next request tries again.
        QDir(timingPath(1)).removeRecursively();
        // With the folder gone the file is merely missing, so the load goes on to the server.
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1)));
    }

    void forgettingReadsTheNewFile()
    {
        repositoryWrite(timingPath(1), kRepositoryTimings);
        QVERIFY(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1)));
        QByteArray longer = kRepositoryTimings;
        longer.replace("\"tafsirEnd\":8000", "\"tafsirEnd\":9000");
        repositoryWrite(timingPath(1), longer);
        // The file already says 9000, but memory still answers with the old end. The count is in
        // microseconds, so 8000 ms is 8000000.
        QCOMPARE(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1))->groups().first().tafsirEnd.count(), 8000000);
        // Dropping the entry from memory makes the next request read the file again, which now
        // gives 9000000.
        m_repository->forget(u"tafsir_v"_s, 1);
        QVERIFY(!m_repository->cached(u"tafsir_v"_s, 1));
        QCOMPARE(repositoryAwait(m_repository->tafsirTimings(u"tafsir_v"_s, 1))->groups().first().tafsirEnd.count(), 9000000);
    }
};

// Runs with a QCoreApplication, so no display is needed. The include below it brings in the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TstTafsirTimingRepository)
#include "tst_tafsir_timing_repository.moc"
