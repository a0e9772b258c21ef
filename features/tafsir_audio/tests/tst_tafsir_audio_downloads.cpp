// Tafsir downloads against a loopback server on a hand-driven clock: the queue, the timing
// file first, cancelling and resuming by range, the failures and their messages, a full
// disk, a pair whose run breaks, refresh, removal and the pace of progress notices.

#include "core/json/json_value.h"
#include "features/tafsir_audio/tafsir_audio_downloads.h"
#include "features/tafsir_audio/tafsir_timing_repository.h"
#include "features/tafsir_audio/tests/tafsir_loopback_rig.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;
using namespace Qt::StringLiterals;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;
using Status = TafsirDownloadStatus;

namespace {

// The first test compares the stored timing file with these bytes exactly, so their layout matters
// as well as their meaning.
const QByteArray kDownloadTimings =
    R"({"groups":[{"fromAyah":1,"toAyah":7,"reciteStart":0,"reciteEnd":10,"tafsirStart":10,"tafsirEnd":20}]})";

// An MP3 as far as the audio test goes: an ID3 tag, then noise.
QByteArray downloadAudio(int size, quint32 seed = 3)
{
    // The bytes may start uninitialised because the loop below writes them all before they are
    // read. The fixed seed gives the same bytes for the same size, so a test can compare a stored
    // file with what was served.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    // Three bytes replace three, so the length stays exactly `size`; the noise would hardly ever
    // begin with a tag by itself.
    bytes.replace(0, 3, "ID3");
    return bytes;
}

QByteArray downloadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing it with a served body fails as an
    // ordinary mismatch.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void downloadPut(const QString& path, const QByteArray& bytes)
{
    // The voice's folder may not exist before a first download, and opening a file for writing
    // does not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure here returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// QtTest calls init() and cleanup() around each test and each data row, so a test starts with a
// fresh server, store, timing repository and downloads object. A test scripts the server with
// serve(), asks for a download and lets settled() drive it to an end, then checks three things:
// the state told, the files on disk and the requests the server saw. Only the clock carries over
// from one test to the next.
class TstTafsirAudioDownloads : public QObject
{
    Q_OBJECT

private:
    testing::TafsirLoopbackRig m_rig;
    // Not set back in init(), so tests may rely on differences between its times, not on a time
    // itself.
    ManualClock m_clock;
    std::unique_ptr<TafsirTimingRepository> m_timings;
    std::unique_ptr<TafsirAudioDownloads> m_downloads;
    QString m_brokenVoice; // a lookup of this id throws

    QString audioPath(int surah) const { return m_rig.file(surah, u".mp3"_s); }
    QString timingPath(int surah) const { return m_rig.file(surah, u".json"_s); }
    // Fixed to the voice tafsir_v; a test with another voice has to call stateOf() itself.
    TafsirDownloadState state(int surah) const { return m_downloads->stateOf(u"tafsir_v"_s, surah); }

    // Lets the event loop run until `done`, moving the clock over every retry wait.
    bool driveUntil(const std::function<bool()>& done)
    {
        // The limit of 60 seconds is measured in real time, since m_clock jumps by whole seconds
        // and would use it up in a few turns.
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done()) {
            if (elapsed.elapsed() > 60000)
                return false;
            // A timer waiting on the manual clock is reached by jumping, so the waits between
            // retries cost no real time. With no such timer, the loop runs for 5 real milliseconds
            // to let network and file work come in.
            if (m_clock.pendingTimers() > 0)
                m_clock.advance(1000);
            else
                QTest::qWait(5);
        }
        return true;
    }

    bool settled(int surah)
    {
        return driveUntil([&] {
            // Status::none, paused and failed count as settled too, so callers go on to compare
            // the exact status.
            const Status s = state(surah).status;
            return s != Status::queued && s != Status::downloading;
        });
    }

    void serve(int surah, const HttpReply& reply)
    {
        // The number is padded to three digits: surah 4 is served at /a/004.mp3.
        m_rig.server->setReply(u"/a/%1.mp3"_s.arg(surah, 3, 10, QLatin1Char('0')).toLatin1(), reply);
    }

private slots:
    void init()
    {
        QVERIFY(m_rig.dir.isValid());
        // The voice offers surahs 1 to 5, which is why the test of a lacking surah asks for 9.
        m_rig.reset({1, 2, 3, 4, 5});
        // The member outlives a test, so without this the lookup would go on throwing for the id
        // an earlier test broke.
        m_brokenVoice.clear();
        // The lookup reads m_brokenVoice through `this` at each call, so a test can break a voice
        // after the objects are built. An id that is neither broken nor the rig's gives nullopt.
        auto lookup = [this](const QString& id) -> std::optional<TafsirVoice> {
            if (id == m_brokenVoice)
                throw std::runtime_error("the catalogue broke");
            return id == m_rig.voice.id ? std::optional<TafsirVoice>(m_rig.voice) : std::nullopt;
        };
        m_timings = std::make_unique<TafsirTimingRepository>(*m_rig.store, lookup);
        TafsirAudioDownloads::Options options;
        options.clock = &m_clock;
        m_downloads = std::make_unique<TafsirAudioDownloads>(*m_rig.store, *m_timings, lookup, options);
        // Only surah 1 is given a timing reply here; the tests on other surahs get their audio
        // without setting one.
        m_rig.server->setReply("/t/001.json", HttpReply::ok(kDownloadTimings));
    }

    void cleanup()
    {
        // The reverse of the order of building: downloads was given the timings and the store, and
        // the timings the store, so each goes before what it was built on.
        m_downloads.reset();
        m_timings.reset();
        m_rig.store.reset();
        m_rig.server.reset();
    }

    void queuedTwiceRunsOnceAndFetchesTheTimingsFirst()
    {
        const QByteArray body = downloadAudio(20000);
        serve(1, HttpReply::ok(body, "audio/mpeg"));
        m_downloads->download(u"tafsir_v"_s, 1);
        m_downloads->download(u"tafsir_v"_s, 1);
        // The pair may still be queued or may already have left the queue to run, so both places
        // are added up. A second entry for the same pair would make 2.
        QCOMPARE(m_downloads->queuedKeys().size() + (m_downloads->isRunning() ? 1 : 0), 1);
        QVERIFY(settled(1));
        QCOMPARE(state(1).status, Status::downloaded);
        QCOMPARE(downloadFile(audioPath(1)), body);
        QCOMPARE(downloadFile(timingPath(1)), kDownloadTimings);
        QVERIFY(!QFile::exists(audioPath(1) + u".part"_s));
        // The timing file came first, the audio once.
        const QList<testing::HttpRequest> asked = m_rig.server->requests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].path, QByteArray("/t/001.json"));
        QCOMPARE(asked[1].path, QByteArray("/a/001.mp3"));
        // A downloaded surah is not queued again.
        m_downloads->download(u"tafsir_v"_s, 1);
        // Checked without running the event loop: a surah queued again would show as queued here.
        QCOMPARE(state(1).status, Status::downloaded);
        QVERIFY(!m_downloads->isRunning());
    }

    void aSurahTheVoiceLacksFailsAtOnce()
    {
        m_downloads->download(u"tafsir_v"_s, 9);
        QVERIFY(settled(9));
        QCOMPARE(state(9).status, Status::failed);
        QCOMPARE(state(9).error, QString::fromUtf16(kTafsirSurahNotOffered));
        // The count covers all paths, so the refusal comes before the timing file is asked for,
        // not just before the audio.
        QCOMPARE(m_rig.server->requests().size(), 0);
    }

    void failsWithTheMessageOfItsKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("attempts");
        // A 404 is final after one request, while a 503 is tried five times and then told as a
        // network failure, not a server one.
        QTest::newRow("404, at once") << 404 << QByteArray("gone") << QString::fromUtf16(kTafsirDownloadServer) << 1;
        QTest::newRow("503, five attempts") << 503 << QByteArray("busy") << QString::fromUtf16(kTafsirDownloadNetwork) << 5;
        // A 200 that carries a web page. The padding makes it 20015 bytes, well over the 9000
        // bytes of audio accepted in other tests, so it is not refused for being short.
        QTest::newRow("an HTML page") << 200 << QByteArray("<!DOCTYPE html>" + QByteArray(20000, ' '))
                                      << QString::fromUtf16(kTafsirDownloadInvalid) << 1;
    }
    void failsWithTheMessageOfItsKind()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        serve(2, HttpReply::withStatus(status, body));
        m_downloads->download(u"tafsir_v"_s, 2);
        QVERIFY(settled(2));
        QCOMPARE(state(2).status, Status::failed);
        QTEST(state(2).error, "message");
        // The server is new for each data row, so the count holds this row's requests only.
        QTEST(m_rig.server->requestCount("/a/002.mp3"), "attempts");
        QVERIFY(!QFile::exists(audioPath(2)));
        // A failed surah may be asked for again.
        serve(2, HttpReply::ok(downloadAudio(9000)));
        m_downloads->download(u"tafsir_v"_s, 2);
        QVERIFY(settled(2));
        QCOMPARE(state(2).status, Status::downloaded);
    }

    void aRefusedRangeStartsAfresh()
    {
        // A partial file the server no longer ranges: 416, then the whole file.
        const QByteArray body = downloadAudio(30000);
        const QString part = audioPath(3) + u".part"_s;
        // These are the true first 1000 bytes of the body, so only the refused range, not their
        // content, forces a new start.
        downloadPut(part, body.left(1000));
        const QUrl url = m_rig.server->url(u"/a/003.mp3"_s);
        // The note beside the partial file names the address it came from, has no validators, and
        // gives a total of 999999 although the served file has 30000 bytes.
        downloadPut(part + u".meta"_s, JsonValue(JsonObject{{u"url"_s, url.toString(QUrl::FullyEncoded)},
                                                            {u"etag"_s, nullptr},
                                                            {u"lastModified"_s, nullptr},
                                                            {u"total"_s, 999999}}).toJson());
        int asked = 0;
        // The first request is refused with 416 and later ones get the whole body; `asked` doubles
        // as the count checked below.
        m_rig.server->setHandler("/a/003.mp3", [&](const testing::HttpRequest&) {
            return ++asked == 1 ? HttpReply::withStatus(416) : HttpReply::ok(body);
        });
        m_downloads->download(u"tafsir_v"_s, 3);
        QVERIFY(settled(3));
        QCOMPARE(state(3).status, Status::downloaded);
        QCOMPARE(asked, 2);
        // Had the old 1000 bytes stayed in front of the full reply, the file would be 31000 bytes
        // long.
        QCOMPARE(downloadFile(audioPath(3)), body);
    }

    void cancellingKeepsWhatCameAndDownloadResumesByRange()
    {
        // 4 MiB in pieces of 32 KiB is 128 pieces; at 20 ms apart they take about two and a half
        // seconds, long enough to cancel midway.
        const QByteArray body = downloadAudio(4 * 1024 * 1024);
        HttpReply slow = HttpReply::ok(body);
        slow.etag = "\"s1\"";
        slow.chunkBytes = 32 * 1024;
        slow.chunkIntervalMs = 20;
        serve(4, slow);
        m_downloads->download(u"tafsir_v"_s, 4);
        // The size is read from disk, so at least half the audio is really stored before the
        // cancel.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(audioPath(4) + u".part"_s).size() >= 2 * 1024 * 1024; }, 30000));
        m_downloads->cancel(u"tafsir_v"_s, 4);
        QVERIFY(settled(4));
        QCOMPARE(state(4).status, Status::paused);
        const qint64 kept = state(4).received;
        QVERIFY2(kept >= 2 * 1024 * 1024 && kept < body.size(), qPrintable(QString::number(kept)));
        QVERIFY(!m_downloads->isRunning());

        // The same body and etag as before, only unthrottled: to the client it is the same file,
        // so the kept part stays usable.
        HttpReply quick = HttpReply::ok(body);
        quick.etag = "\"s1\"";
        serve(4, quick);
        m_downloads->download(u"tafsir_v"_s, 4);
        QVERIFY(settled(4));
        QCOMPARE(state(4).status, Status::downloaded);
        const testing::HttpRequest resumed = m_rig.server->requests().last();
        QVERIFY(resumed.header("range").startsWith("bytes="));
        // For "bytes=2097152-", mid(6) drops "bytes=" and chopped(1) the dash, leaving 2097152. An
        // offset below `kept` would fetch bytes already counted as received.
        QVERIFY(resumed.header("range").mid(6).chopped(1).toLongLong() >= kept);
        // If-Range makes the server send the range only while the etag still matches; otherwise it
        // sends the whole file, and old and new bytes are not mixed.
        QCOMPARE(resumed.header("if-range"), QByteArray("\"s1\""));
        QCOMPARE(downloadFile(audioPath(4)), body);
    }

    void cancellingAQueuedSurahLeavesItUntouched()
    {
        // 400000 bytes in pieces of 4096 are 98 pieces, about two seconds at 20 ms each, so surah
        // 1 stays busy while surah 2 waits behind it.
        HttpReply slow = HttpReply::ok(downloadAudio(400000));
        slow.chunkBytes = 4096;
        slow.chunkIntervalMs = 20;
        serve(1, slow);
        m_downloads->download(u"tafsir_v"_s, 1);
        m_downloads->download(u"tafsir_v"_s, 2);
        QCOMPARE(state(2).status, Status::queued);
        m_downloads->cancel(u"tafsir_v"_s, 2);
        // A waiting surah goes back to none within the call itself, not to paused; the running one
        // below needs settled() to wind down.
        QCOMPARE(state(2).status, Status::none);
        m_downloads->cancel(u"tafsir_v"_s, 1);
        QVERIFY(settled(1));
        QCOMPARE(m_rig.server->requestCount("/a/002.mp3"), 0);
    }

    void aFullDiskGivesTheStorageMessage()
    {
        // On Linux, writing to /dev/full fails with the error for a full disk; other systems may
        // not have it.
        if (!QFileInfo::exists(u"/dev/full"_s))
            QSKIP("no /dev/full here");
        serve(5, HttpReply::ok(downloadAudio(50000)));
        const QString part = audioPath(5) + u".part"_s;
        QDir().mkpath(QFileInfo(part).absolutePath());
        // The link stands under the partial file's name, so writes meant for that file go to the
        // device and fail.
        QVERIFY(QFile::link(u"/dev/full"_s, part));
        // The address and the total of 50000 agree with what the server offers, so nothing in the
        // note speaks against going on with this partial file.
        downloadPut(part + u".meta"_s, JsonValue(JsonObject{{u"url"_s, m_rig.server->url(u"/a/005.mp3"_s).toString(QUrl::FullyEncoded)},
                                                            {u"etag"_s, nullptr},
                                                            {u"lastModified"_s, nullptr},
                                                            {u"total"_s, 50000}}).toJson());
        m_downloads->download(u"tafsir_v"_s, 5);
        QVERIFY(settled(5));
        QCOMPARE(state(5).status, Status::failed);
        QCOMPARE(state(5).error, QString::fromUtf16(kTafsirDownloadStorage));
        // Removes the link, not the device it points to.
        QFile::remove(part);
    }

    void aTimingFileThatCannotBeWrittenIsLeftForLater()
    {
        // A folder where the timing file would go: it can be neither read nor replaced.
        QVERIFY(QDir().mkpath(timingPath(1)));
        serve(1, HttpReply::ok(downloadAudio(9000)));
        m_downloads->download(u"tafsir_v"_s, 1);
        QVERIFY(settled(1));
        QCOMPARE(state(1).status, Status::downloaded);
        // One request only: the failed write neither repeats the fetch nor keeps the audio from
        // being downloaded.
        QCOMPARE(m_rig.server->requestCount("/t/001.json"), 1);
    }

    void aBrokenPairFailsAloneAndTheQueueGoesOn()
    {
        m_brokenVoice = u"tafsir_broken"_s;
        serve(2, HttpReply::ok(downloadAudio(9000)));
        // The broken pair is queued first, so surah 2 can finish only if the queue gets past the
        // exception.
        m_downloads->download(u"tafsir_broken"_s, 1);
        m_downloads->download(u"tafsir_v"_s, 2);
        QVERIFY(settled(2));
        QCOMPARE(m_downloads->stateOf(u"tafsir_broken"_s, 1).status, Status::failed);
        // The state carries the storage message, not the text of the exception thrown by the
        // lookup.
        QCOMPARE(m_downloads->stateOf(u"tafsir_broken"_s, 1).error, QString::fromUtf16(kTafsirDownloadStorage));
        QCOMPARE(state(2).status, Status::downloaded);
        QVERIFY(!m_downloads->isRunning());
    }

    void refreshRebuildsAllButTheQueuedAndTheActive()
    {
        // 98 pieces at 50 ms take almost five seconds, so surah 1 is still downloading when the
        // refresh ends.
        HttpReply slow = HttpReply::ok(downloadAudio(400000));
        slow.chunkBytes = 4096;
        slow.chunkIntervalMs = 50;
        serve(1, slow);
        // Three files put on disk behind the object's back. None has an ID3 tag, so size alone
        // parts surah 3, whose 9000 bytes count as downloaded, from surah 5, whose 100 bytes count
        // as nothing.
        downloadPut(audioPath(3), QByteArray(9000, 'x'));
        downloadPut(audioPath(4) + u".part"_s, QByteArray(1234, 'x'));
        downloadPut(audioPath(5), QByteArray(100, 'x'));
        m_downloads->download(u"tafsir_v"_s, 1);
        m_downloads->download(u"tafsir_v"_s, 2);
        QVERIFY(QTest::qWaitFor([&] { return state(1).status == Status::downloading; }, 20000));
        QSignalSpy changes(m_downloads.get(), &TafsirAudioDownloads::changed);
        QFuture<void> refreshed = m_downloads->refresh(u"tafsir_v"_s);
        QVERIFY(QTest::qWaitFor([&] { return refreshed.isFinished(); }, 20000));
        // One notice stands for the whole rebuild, not one for each surah. Nothing in this wait
        // moves m_clock, by which progress notices are paced.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(state(1).status, Status::downloading);
        QCOMPARE(state(2).status, Status::queued);
        QCOMPARE(state(3).status, Status::downloaded);
        // The whole state is compared: the bytes received come from the partial file's size, and
        // the total is unknown because no note lies beside it.
        QCOMPARE(state(4), (TafsirDownloadState{Status::paused, 1234, std::nullopt, {}}));
        QCOMPARE(state(5).status, Status::none);
        // The waiting surah is cancelled first; otherwise it would start as soon as surah 1
        // stopped.
        m_downloads->cancel(u"tafsir_v"_s, 2);
        m_downloads->cancel(u"tafsir_v"_s, 1);
        QVERIFY(settled(1));
    }

    void removalWaitsForTheTransferThenDeletesAllButTheTimings()
    {
        HttpReply slow = HttpReply::ok(downloadAudio(400000));
        slow.chunkBytes = 4096;
        slow.chunkIntervalMs = 20;
        serve(1, slow);
        m_downloads->download(u"tafsir_v"_s, 1);
        // Waits until bytes are on disk, so that the removal has a running transfer and a partial
        // file to deal with.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(audioPath(1) + u".part"_s).size() > 0; }, 20000));
        QFuture<void> removed = m_downloads->remove(u"tafsir_v"_s, 1);
        QVERIFY(QTest::qWaitFor([&] { return removed.isFinished(); }, 20000));
        // Unlike a cancel, which leaves the surah paused, a removal ends at none.
        QCOMPARE(state(1).status, Status::none);
        QVERIFY(!QFile::exists(audioPath(1) + u".part"_s));
        QVERIFY(!QFile::exists(audioPath(1) + u".part.meta"_s));
        QVERIFY(QFile::exists(timingPath(1)));
        QVERIFY(!m_downloads->isRunning());

        // A downloaded surah: the audio goes, the timings stay.
        serve(1, HttpReply::ok(downloadAudio(9000)));
        m_downloads->download(u"tafsir_v"_s, 1);
        QVERIFY(settled(1));
        removed = m_downloads->remove(u"tafsir_v"_s, 1);
        QVERIFY(QTest::qWaitFor([&] { return removed.isFinished(); }, 20000));
        QVERIFY(!QFile::exists(audioPath(1)));
        QVERIFY(QFile::exists(timingPath(1)));
        QCOMPARE(state(1).status, Status::none);
    }

    void progressReachesListenersAtMostEvery150Ms()
    {
        // 100 pieces at 10 ms make about one second of real time, or some four seconds on the
        // faster clock: room for many paced notices, though two are enough below.
        HttpReply slow = HttpReply::ok(downloadAudio(200000));
        slow.chunkBytes = 2000;
        slow.chunkIntervalMs = 10;
        serve(1, slow);
        QList<qint64> noticed;
        connect(m_downloads.get(), &TafsirAudioDownloads::changed, this, [&] {
            // Changes such as being queued or finishing are left out, as the pace is checked for
            // progress only.
            if (state(1).status == Status::downloading && state(1).received > 0)
                noticed << m_clock.nowMs();
        });
        // 40 ms of the download's clock for every 10 ms of the loop's.
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [&] { m_clock.advance(40); });
        ticks.start(10);
        m_downloads->download(u"tafsir_v"_s, 1);
        QVERIFY(settled(1));
        ticks.stop();
        QCOMPARE(state(1).status, Status::downloaded);
        QVERIFY2(noticed.size() >= 2, qPrintable(QString::number(noticed.size())));
        // Starts at 1 because a gap needs a notice before it. The clock moves in steps of 40 ms,
        // so the smallest gap that can pass is 160.
        for (qsizetype i = 1; i < noticed.size(); ++i)
            QVERIFY2(noticed[i] - noticed[i - 1] >= 150, qPrintable(QString::number(noticed[i] - noticed[i - 1])));
    }
};

// Runs with a QCoreApplication: the tests need an event loop for sockets and timers, but no
// display.
QTEST_GUILESS_MAIN(TstTafsirAudioDownloads)
#include "tst_tafsir_audio_downloads.moc"
