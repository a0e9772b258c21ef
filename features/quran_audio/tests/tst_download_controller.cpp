// The download controller over a real store in a temporary folder and a loopback server:
// the queue's order and holds on a manual clock, pause and resume by range, cancel and stop,
// the saved queue restored held, the job's outcomes and messages, delete and repair, the
// outdated check's folder scan, selection and a refresh that ends offline.

#include "core/async/clock.h"
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/player/listening_services.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/tests/download_test_support.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/surah_audio_identity.h"
#include "packages/quran_audio/word_timing.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using LoopReply = sq::testing::HttpReply;
using LoopRequest = sq::testing::HttpRequest;
using sq::testing::LoopbackHttpServer;

namespace {

using namespace sq::download_testing;
using Status = SurahDownloadStatus;

// Each id doubles as the voice's folder under the store's root and as its path segment on the
// loopback server. The plain voice carries no timing read id; the timed one does, so its jobs also
// have timings to settle.
const QString kPlainVoice = QStringLiteral("dl_plain");
const QString kTimedVoice = QStringLiteral("dl_timed");

} // namespace

// Each test gets its own folder, server, store, provider and controller, built in init and torn
// down in cleanup. The clock, the preferences and the arrangement belong to the test object itself
// and live on from one test to the next, so a test that changes them must leave them as it found
// them or rely on init to clear them.
class TstDownloadController : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // A folder inside the temporary one, not the temporary folder itself. The store, the saved
    // queue file and the voices' folders all sit below it, and its last part is the name the file
    // error test looks for in messages.
    QString m_root;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<LocalQuranAudioCacheStore> m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    // The word timing repository gets this client instead of the loopback server, so requests for
    // words never add to the request counts that the tests compare.
    FakeHttpClient m_fakeHttp;
    std::unique_ptr<DoreWordTimingRepository> m_words;
    NoTimings m_timings;
    // Time on this clock moves when a test calls advance. That lets the hold tests check the very
    // millisecond at which a queue resumes.
    ManualClock m_clock;
    // Shared by the controller's preferences option and by the arrangement below, and declared
    // before the arrangement because that keeps a callback handing out this object's address.
    MemoryPreferenceStore m_prefs;
    ReciterArrangement m_arrangement{m_clock, [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&m_prefs); }};
    std::unique_ptr<QuranAudioDownloadController> m_controller;
    // Surah number to the bytes the server sends. With the default fallback a surah that is
    // missing here is answered with 404.
    QHash<int, QByteArray> m_served;

    // Reads the server's address, so it may be called only while m_server exists. In init that
    // means after the server is made.
    Recitation voice(const QString& id, bool timed) const
    {
        Recitation r;
        r.id = id;
        r.reciterId = id;
        r.riwayah = QStringLiteral("qaloon");
        r.arabicName = QStringLiteral("صوت ") + id;
        // The base address ends with a slash, as in "/dl_plain/", so a file name such as "005.mp3"
        // can be appended directly.
        r.server = m_server->url(QStringLiteral("/%1/").arg(id)).toString();
        if (timed) {
            r.audioType = QuranAudioType::surahWithAyahTimestamps;
            r.timingReadId = 7;
        }
        return r;
    }

    // The controller is given references to the store, provider, timings and word repository and
    // pointers to the clock and arrangement. All of them must outlive it, which fixes the order in
    // which cleanup lets go. onInit is not called here; a test that needs the bootstrap calls it
    // itself.
    std::unique_ptr<QuranAudioDownloadController> makeController()
    {
        QuranAudioDownloadController::Options options;
        options.clock = &m_clock;
        // The list of retry delays is emptied, so a broken transfer reaches the queue's own
        // handling without a retry delay that the manual clock would have to be moved through.
        options.transfer.retryDelaysMs = {};
        // There is no player in these tests, so the callback hands out a null pointer.
        options.playback = [] { return nullptr; };
        options.preferences = [this] { return &m_prefs; };
        options.applyPortraits = false;
        options.arrangement = &m_arrangement;
        auto controller = std::make_unique<QuranAudioDownloadController>(*m_store, m_timings, *m_provider, *m_words,
                                                                         std::move(options));
        return controller;
    }

    QString folderOf(const QString& id) const { return m_root + u'/' + id + u'/'; }
    QString surahPath(int surah, const QString& id = kPlainVoice) const
    {
        // The number is padded with zeros to three digits: surah 7 of the plain voice becomes
        // "dl_plain/007.mp3" under the root. The server's fallback reads the number back from the
        // same form of name.
        return folderOf(id) + QStringLiteral("%1.mp3").arg(surah, 3, 10, QLatin1Char('0'));
    }

    // The served surahs of both voices answer from m_served; `hold` keeps their answers back.
    void serveSurahs()
    {
        // The map is read when a request arrives, not when the fallback is set, so a test may
        // change m_served afterwards. A test that needs delays, drops or stalls replaces the whole
        // fallback.
        m_server->setFallback([this](const LoopRequest& request) {
            const QString path = QString::fromLatin1(request.path);
            // For "/dl_plain/005.mp3" the base name is "005", which toInt reads in base ten as 5.
            // A name that is no number gives 0, which init never puts in m_served, so it ends in
            // the 404 below.
            const int surah = QFileInfo(path).baseName().toInt();
            if (!m_served.contains(surah))
                return LoopReply::withStatus(404);
            LoopReply reply = LoopReply::ok(m_served.value(surah), "audio/mpeg");
            // The tag is quoted, as HTTP requires, and differs by surah: surah 5 gets "s5" inside
            // its quotes.
            reply.etag = "\"s" + QByteArray::number(surah) + '"';
            return reply;
        });
    }

    // The queue file is written asynchronously. Wait for the pending count to reach zero before
    // looking at the file, or the check may see the state before the last change.
    void waitQueueWritten()
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->pendingQueueWrites(), 0, 10000);
    }

    // A missing file and one that cannot be opened both give empty bytes, so a test that must tell
    // that the file is gone checks its existence instead.
    QByteArray savedQueue() const
    {
        QFile file(m_root + QStringLiteral("/download_queue.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Builds from the bottom up: the voices need the server's address, the provider needs the
    // store, and the controller needs them all.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->filePath(QStringLiteral("quran_audio"));
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->isListening());
        m_store = std::make_unique<LocalQuranAudioCacheStore>(m_root);
        m_provider = std::make_unique<QuranAudioSourceProvider>(*m_store);
        m_provider->mergeRecitations({voice(kPlainVoice, false), voice(kTimedVoice, true)});
        m_words = std::make_unique<DoreWordTimingRepository>(*m_provider, m_fakeHttp,
                                                             QUrl(QStringLiteral("https://words.example")), 20000);
        m_prefs.clear();
        m_served.clear();
        // Surah 4 is left out, so the default server answers it with 404. The failure test uses it
        // with a fallback of its own.
        for (int surah : {1, 2, 3, 5, 7, 9})
            m_served.insert(surah, surahBytes(surah));
        serveSurahs();
        m_controller = makeController();
        // Calls such as downloadSurah take a surah number without a voice and act on the selected
        // one, so a voice must be selected before any test starts.
        QVERIFY(settledWithin(m_controller->selectReciter(kPlainVoice, false)));
    }

    // Goes in the reverse order of use: the controller first, since it refers to the others, then
    // the word repository before the provider it reads and the provider before its store. The
    // folder goes last, as deleting it earlier would pull the files from under the store.
    void cleanup()
    {
        m_controller.reset();
        m_words.reset();
        m_provider.reset();
        m_store.reset();
        m_server.reset();
        m_dir.reset();
    }

    // A surah is fetched, recorded and published as downloaded; a second ask runs nothing.
    void aSurahIsDownloadedAndPublished()
    {
        QFuture<void> done = m_controller->downloadSurah(1);
        // Read straight after the call, before the event loop has run, so the queued state must be
        // published by the call itself.
        QCOMPARE(named(m_controller->stateFor(1).status), named(Status::queued));
        QVERIFY(settledWithin(done));
        const SurahDownloadState state = m_controller->stateFor(1);
        QCOMPARE(named(state.status), named(Status::downloaded));
        QCOMPARE(named(state.timingStatus), named(TimingDownloadStatus::notNeeded));
        QCOMPARE(state.filePath, std::optional<QString>(surahPath(1)));
        QVERIFY(QFileInfo::exists(surahPath(1)));
        QVERIFY(!QFileInfo::exists(surahPath(1) + QStringLiteral(".part")));
        // The voice's description is polled for because its write may end after the job's future
        // does.
        QTRY_VERIFY(QFileInfo::exists(folderOf(kPlainVoice) + QStringLiteral("recitation.json")));
        QCOMPARE(m_controller->queueLength(), 0);
        QVERIFY(!m_controller->downloadsActive());
        // The count is taken after the first download, so an unchanged count after the second ask
        // shows that the finished file was used and the server was not contacted.
        const int asked = m_server->requests().size();
        QVERIFY(settledWithin(m_controller->downloadSurah(1)));
        QCOMPARE(m_server->requests().size(), asked);
    }

    // [5, 3, 5] queues 3 then 5 at the tail; a surah asked first moves to the head; asking for
    // the running surah only waits on it.
    void theQueueKeepsItsOrder()
    {
        m_served.insert(9, surahBytes(9));
        m_server->setFallback([this](const LoopRequest& request) {
            const int surah = QFileInfo(QString::fromLatin1(request.path)).baseName().toInt();
            LoopReply reply = LoopReply::ok(m_served.value(surah), "audio/mpeg");
            // Keeping surah 9 running makes the queue's order stable: nothing behind it can start
            // while the keys are compared.
            if (surah == 9)
                reply.delayMs = 60000; // the running job stays running
            return reply;
        });
        QFuture<void> first = m_controller->downloadSurah(9);
        QTRY_COMPARE(m_controller->runningKey(), std::optional<QString>(kPlainVoice + QStringLiteral(":9")));
        QFuture<void> some = m_controller->downloadSurahs({5, 3, 5});
        const QString p = kPlainVoice + u':';
        // The ask for 5, 3, 5 is sorted and freed of its repeat, giving 3, 5. The running job
        // stays in the list, at its front.
        QCOMPARE(m_controller->queueKeys(), (QStringList{p + u'9', p + u'3', p + u'5'}));
        m_controller->downloadSurah(5);
        // The head for a newly asked surah is the place behind the running job, so 9, 3, 5 becomes
        // 9, 5, 3 and the transfer is not interrupted.
        QCOMPARE(m_controller->queueKeys(), (QStringList{p + u'9', p + u'5', p + u'3'}));
        QFuture<void> again = m_controller->downloadSurah(9);
        QCOMPARE(m_controller->queueLength(), 3);
        QCOMPARE(named(m_controller->stateFor(3).status), named(Status::queued));
        waitQueueWritten();
        // The running surah is saved too: 9, 5 and 3 make three entries, so a job cut off by the
        // end of the program would not be lost.
        QCOMPARE(QJsonDocument::fromJson(savedQueue()).array().size(), 3);
        m_controller->stopDownloads();
        QVERIFY(settledWithin(some));
        // Both futures wait on the same running job. They are polled because that job ends once
        // its transfer has been stopped, which may be after the call returns.
        QTRY_VERIFY(first.isFinished() && again.isFinished());
        QCOMPARE(m_controller->queueLength(), 0);
        waitQueueWritten();
        // An emptied queue removes its file instead of leaving an empty list behind.
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/download_queue.json")));
        QTRY_COMPARE(named(m_controller->stateFor(3).status), named(Status::notDownloaded));
    }

    // A background update is not saved; the user's ask for the same surah makes it a user job.
    void aBackgroundJobBecomesTheUsers()
    {
        m_controller->pauseDownloads(); // nothing runs: no change
        QVERIFY(!m_controller->downloadsPaused());
        m_server->setFallback([](const LoopRequest&) {
            LoopReply reply = LoopReply::ok(QByteArray("ID3") + QByteArray(20000, 'z'), "audio/mpeg");
            reply.delayMs = 60000;
            return reply;
        });
        m_controller->downloadSurah(9);
        // The job must have reached the server before the pause, since pausing with nothing
        // running was just shown to do nothing.
        QTRY_COMPARE(m_server->requests().size(), 1);
        m_controller->pauseDownloads();
        QTRY_VERIFY(!m_controller->runningKey());
        QVERIFY(m_controller->downloadsPaused());
        // The last argument marks the job as a background update. It joins the paused queue behind
        // surah 9 and shows up in the state as an available update.
        m_controller->enqueue(kPlainVoice, {2}, true);
        QVERIFY(m_controller->downloadsPaused()); // a background enqueue lifts no pause
        QVERIFY(m_controller->stateFor(2).updateAvailable);
        waitQueueWritten();
        // The search expects compact JSON without spaces. The queue holds surahs 9 and 2 here, so
        // this text cannot match the start of a longer number.
        QVERIFY(!savedQueue().contains("\"s\":2"));
        m_controller->downloadSurahs({2});
        waitQueueWritten();
        QVERIFY(savedQueue().contains("\"s\":2"));
        m_controller->stopDownloads();
    }

    // A lost connection holds the queue with its message; 30 s later on the clock it resumes
    // by itself from the partial file, with a range.
    void aNetworkLossHoldsAndResumesItself()
    {
        const QByteArray full = m_served.value(2);
        bool broken = true;
        m_server->setFallback([&](const LoopRequest&) {
            LoopReply reply = LoopReply::ok(full, "audio/mpeg");
            reply.etag = "\"two\"";
            // The connection closes after 7000 bytes of the body, which leaves a partial file for
            // the later request to continue from.
            if (broken)
                reply.dropAfterBytes = 7000;
            return reply;
        });
        QFuture<void> done = m_controller->downloadSurah(2);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->pauseMessage(),
                                  std::optional<QString>(download_queue_messages::kNetworkHold), 20000);
        QVERIFY(done.isFinished()); // waiters are let go while the job stays queued
        QCOMPARE(m_controller->queueLength(), 1);
        QTRY_COMPARE(named(m_controller->stateFor(2).status), named(Status::paused));
        broken = false;
        // Checks both sides of the limit: one millisecond short the queue is still held, and the
        // last millisecond releases it.
        m_clock.advance(QuranAudioDownloadController::kHoldResumeMs - 1);
        QVERIFY(m_controller->downloadsPaused());
        m_clock.advance(1);
        QVERIFY(!m_controller->downloadsPaused());
        QTRY_COMPARE_WITH_TIMEOUT(named(m_controller->stateFor(2).status), named(Status::downloaded), 20000);
        // The range shows that the transfer went on from the partial file, and the size check
        // after it that the two pieces join without a gap or an overlap.
        QVERIFY(m_server->requests().last().header("range").startsWith("bytes="));
        QCOMPARE(QFileInfo(surahPath(2)).size(), full.size());
    }

    // A pause in the middle puts the job back at the head; resuming continues by range.
    // Cancelling the running surah drops it and leaves its partial file, read as paused.
    void pauseResumeAndCancel_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("pause, resume") << false;
        QTest::newRow("cancel") << true;
    }
    void pauseResumeAndCancel()
    {
        QFETCH(bool, cancel);
        const QByteArray full = m_served.value(3);
        // The first answer sends a piece and then waits, so the pause or the cancel always lands
        // mid-transfer however slow the machine is; the resumed request gets the rest.
        m_server->setFallback([&](const LoopRequest& request) {
            LoopReply reply = LoopReply::ok(full, "audio/mpeg");
            reply.etag = "\"three\"";
            // A request without a range is the first one. The resumed request carries a range and
            // is served without the stall, so the same fallback lets the download finish.
            if (request.header("range").isEmpty())
                reply.stallAfterBytes = 2000;
            return reply;
        });
        m_controller->downloadSurah(3);
        // Waits until bytes are on disk. A pause or cancel before that would leave no partial
        // file, and neither the paused state nor the resume by range could be checked.
        QTRY_VERIFY(QFileInfo(surahPath(3) + QStringLiteral(".part")).size() > 0);
        if (cancel)
            m_controller->cancelSurah(3);
        else
            m_controller->pauseDownloads();
        QTRY_VERIFY(!m_controller->runningKey());
        if (cancel) {
            QCOMPARE(m_controller->queueLength(), 0);
            // The surah is no longer queued here, so the paused state comes from the partial file
            // that the cancel left on disk.
            QTRY_COMPARE(named(m_controller->stateFor(3).status), named(Status::paused));
            QVERIFY(!m_controller->stateFor(3).hasBrokenLocalAudio());
            return;
        }
        QCOMPARE(m_controller->queueKeys(), QStringList{kPlainVoice + QStringLiteral(":3")});
        QVERIFY(m_controller->downloadsPaused());
        // A pause by the user carries no message; the holds for network, storage and a restored
        // queue each do. That is how the two kinds can be told apart.
        QVERIFY(!m_controller->pauseMessage());
        m_controller->resumeDownloads();
        QTRY_COMPARE_WITH_TIMEOUT(named(m_controller->stateFor(3).status), named(Status::downloaded), 20000);
        QVERIFY(m_server->requests().last().header("range").startsWith("bytes="));
    }

    // The voices follow the user's saved order, republished on every change of it.
    void theVoicesFollowTheSavedOrder()
    {
        const auto ids = [this] {
            QStringList list;
            for (const Recitation& r : m_controller->recitations())
                list << r.id;
            return list;
        };
        // makeController leaves this call out. The bootstrap has to end before the spy is
        // attached, or its own publications could be counted as changes of the order.
        m_controller->onInit();
        QVERIFY(settledWithin(m_controller->bootstrapped()));
        const QStringList catalogue = ids();
        QCOMPARE(catalogue.size(), 2);
        const QStringList reversed{catalogue.at(1), catalogue.at(0)};
        QSignalSpy published(m_controller.get(), &QuranAudioDownloadController::recitationsChanged);
        m_arrangement.setOrder(reversed);
        // Compared without polling: the controller must republish within the setOrder call. The
        // reset below is held to the same, which makes two.
        QCOMPARE(published.count(), 1);
        QCOMPARE(ids(), reversed);
        m_arrangement.resetOrder();
        QCOMPARE(published.count(), 2);
        QCOMPARE(ids(), catalogue);
        // The arrangement and the preferences outlive this test, so its writes must finish here
        // rather than run on into the next test.
        QTRY_COMPARE(m_arrangement.pendingOperations(), 0);
        m_controller->onClose();
    }

    // The saved queue comes back held, without unknown voices, surahs outside 1..114 or
    // repeats, and nothing runs until resumed.
    void theSavedQueueIsRestoredHeld()
    {
        // The first controller goes before the file is written, so it cannot touch the file that
        // the second one is to restore.
        m_controller.reset();
        // Of the five entries two survive: surah 5 of the plain voice and 7 of the timed one. The
        // unknown voice, surah 0 and the second 5 are dropped, and the order of the rest is kept.
        putFile(m_root + QStringLiteral("/download_queue.json"),
                          "[{\"r\":\"dl_plain\",\"s\":5},{\"r\":\"nobody\",\"s\":1},{\"r\":\"dl_plain\",\"s\":0},"
                          "{\"r\":\"dl_plain\",\"s\":5},{\"r\":\"dl_timed\",\"s\":7}]");
        m_controller = makeController();
        m_controller->onInit();
        QTRY_COMPARE(m_controller->queueLength(), 2);
        QVERIFY(m_controller->downloadsPaused());
        QCOMPARE(m_controller->pauseMessage(), std::optional<QString>(download_queue_messages::kRestored));
        QVERIFY(settledWithin(m_controller->bootstrapped()));
        QCOMPARE(m_controller->queueKeys(), (QStringList{QStringLiteral("dl_plain:5"), QStringLiteral("dl_timed:7")}));
        QVERIFY(!m_controller->runningKey());
        QVERIFY(m_controller->catalogOffline()); // no catalogue host here
        m_controller->resumeDownloads();
        // The restored jobs keep their own voices. The timed voice's surah 7 lands in that voice's
        // folder although this test never selects it.
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->queueLength(), 0, 20000);
        QVERIFY(QFileInfo::exists(surahPath(5)));
        QVERIFY(QFileInfo::exists(surahPath(7, kTimedVoice)));
        m_controller->onClose();
    }

    // The job's failures and the messages they publish.
    void aJobsFailuresArePublished_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("الملف المحمل ليس ملف MP3 صالحاً. أعد المحاولة.");
        QTest::newRow("server") << 404 << QByteArray() << QString()
                                << QStringLiteral("تعذر تنزيل السورة من الخادم (HTTP 404).");
        QTest::newRow("not mp3") << 200 << QByteArray(20000, 'x') << QString() << invalid;
        // The catalogue's length and another hash: the file is not the recording it names.
        QTest::newRow("hash differs") << 200 << surahBytes(4) << QStringLiteral("0123abcd") << invalid;
    }
    void aJobsFailuresArePublished()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, hash);
        QFETCH(QString, message);
        // This holds for the last row alone. The voice is merged again under the same id, now
        // naming a recording for surah 4.
        if (!hash.isEmpty()) {
            Recitation identified = voice(kPlainVoice, false);
            // The length given is the body's own, so a length check passes and the hash is what
            // makes the file fail.
            identified.surahAudio.insert(4, SurahAudioIdentity{body.size(), hash});
            m_provider->mergeRecitations({identified});
        }
        m_server->setFallback([&](const LoopRequest&) {
            return status == 200 ? LoopReply::ok(body, "audio/mpeg") : LoopReply::withStatus(status);
        });
        // The future ends normally even when the job fails. The failure is read from the published
        // state, not from an exception.
        QVERIFY(settledWithin(m_controller->downloadSurah(4)));
        const SurahDownloadState state = m_controller->stateFor(4);
        QCOMPARE(named(state.status), named(Status::failed));
        QCOMPARE(state.error, std::optional<QString>(message));
        QVERIFY(!m_controller->downloadsPaused()); // the queue goes on
        QVERIFY(!QFileInfo::exists(surahPath(4)));
    }

    // A disk that refuses the bytes holds the queue until the user resumes: no timer.
    void aFullDiskHoldsUntilResumed()
    {
        const QString part = surahPath(3) + QStringLiteral(".part");
        // A folder takes the name of the partial file, so opening that name for writing fails on
        // any platform without having to fill a disk.
        QVERIFY(QDir().mkpath(part)); // the partial file cannot be written
        QFuture<void> done = m_controller->downloadSurah(3);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->pauseMessage(),
                                  std::optional<QString>(download_queue_messages::kStorageHold), 20000);
        QVERIFY(done.isFinished());
        QCOMPARE(m_controller->queueKeys(), QStringList{kPlainVoice + QStringLiteral(":3")});
        // Three times the network hold's delay passes and the queue stays held, so no timer was
        // started for a storage failure.
        m_clock.advance(QuranAudioDownloadController::kHoldResumeMs * 3);
        QVERIFY(m_controller->downloadsPaused());
        QVERIFY(!m_controller->runningKey());
        QVERIFY(QDir(part).removeRecursively());
        m_controller->resumeDownloads();
        QTRY_COMPARE_WITH_TIMEOUT(named(m_controller->stateFor(3).status), named(Status::downloaded), 20000);
        QCOMPARE(QFileInfo(surahPath(3)).size(), m_served.value(3).size());
    }

    // A job that fails on a file error publishes a short reason, never the store's path.
    void aFileErrorShowsNoPath()
    {
        // The transfer itself can succeed here; the failure comes when the finished file has to
        // take a name that a folder already holds. Unlike a partial file that cannot be written,
        // this fails the one job.
        QVERIFY(QDir().mkpath(surahPath(1))); // a folder where the audio file goes
        QVERIFY(settledWithin(m_controller->downloadSurah(1)));
        const SurahDownloadState state = m_controller->stateFor(1);
        QCOMPARE(named(state.status), named(Status::failed));
        QVERIFY(state.error);
        QVERIFY(state.error->startsWith(QStringLiteral("تعذر تنزيل السورة: ")));
        // Looks for the temporary folder's path and for the store's folder name, so a relative
        // path would be caught as well.
        QVERIFY2(!state.error->contains(m_dir->path()) && !state.error->contains(QStringLiteral("quran_audio")),
                 qPrintable(*state.error));
    }

    // What the user reads of an error: the engine's Arabic texts, else a short reason of its
    // kind; never an English programming message or a file's name.
    void shortReasonsCarryNoDetail_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the engine's text") << 0 << download_queue_messages::kNoTimings;
        QTest::newRow("an English engine error") << 1 << QStringLiteral("خطأ غير متوقع");
        QTest::newRow("a store error") << 2 << QStringLiteral("تعذر الوصول إلى ملفات الجهاز");
        QTest::newRow("a full disk") << 3 << QStringLiteral("تعذرت الكتابة على الجهاز");
        QTest::newRow("something else") << 4 << QStringLiteral("خطأ غير متوقع");
    }
    void shortReasonsCarryNoDetail()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const QString path = m_root + QStringLiteral("/dl_plain/001.mp3");
        std::exception_ptr error;
        // Kinds 1 to 4 all carry the file's path in their text, so a reason that let any of the
        // original message through would differ from the expected one.
        switch (kind) {
        case 0: error = std::make_exception_ptr(QuranAudioException(download_queue_messages::kNoTimings)); break;
        case 1: error = std::make_exception_ptr(QuranAudioException(QStringLiteral("cannot read ") + path)); break;
        case 2: error = std::make_exception_ptr(QuranAudioCacheError(QStringLiteral("cannot delete ") + path)); break;
        case 3: error = std::make_exception_ptr(DownloadFailure(DownloadFailureKind::storage, path)); break;
        default: error = std::make_exception_ptr(std::runtime_error(path.toStdString())); break;
        }
        QCOMPARE(QuranAudioDownloadController::shortReason(error), reason);
    }

    // A timed voice without any timings ends with its audio downloaded and its timings failed.
    void aTimedVoiceWithoutTimings()
    {
        // m_timings has none to give and no packaged timings are set up for this voice, so the
        // timing step fails after the audio is in place.
        QVERIFY(settledWithin(m_controller->selectReciter(kTimedVoice, false)));
        QVERIFY(settledWithin(m_controller->downloadSurah(2)));
        const SurahDownloadState state = m_controller->stateFor(2);
        QCOMPARE(named(state.status), named(Status::downloaded));
        QCOMPARE(named(state.timingStatus), named(TimingDownloadStatus::failed));
        // The error is set although the status is downloaded. It is the fixed opening for lost
        // timings followed by the reason, and a reader of the state must not take an error alone
        // as a failed download.
        QCOMPARE(state.error, std::optional<QString>(QStringLiteral("تم تنزيل الصوت وتعذر تنزيل توقيتات الآيات: ")
                                                     + download_queue_messages::kNoTimings));
        QVERIFY(!state.canPlayAyah());
        QVERIFY(state.canPlaySurah());
    }

    // Delete removes every file of the surah; repair of a corrupt file deletes it and fetches
    // the surah again at the head of the queue.
    void deleteAndRepair()
    {
        QVERIFY(settledWithin(m_controller->downloadSurah(1)));
        // A word file and a transfer's side file are planted next to the audio to show that delete
        // goes by the surah, not just by the mp3.
        putFile(folderOf(kPlainVoice) + QStringLiteral("001.words.json"), "{}");
        putFile(surahPath(1) + QStringLiteral(".part.meta"), "{}");
        QVERIFY(settledWithin(m_controller->deleteSurah(1)));
        QCOMPARE(named(m_controller->stateFor(1).status), named(Status::notDownloaded));
        QVERIFY(QDir(folderOf(kPlainVoice)).entryList({QStringLiteral("001*")}, QDir::Files).isEmpty());

        putFile(surahPath(2), QByteArray(20000, 'x'));
        // The file was put there behind the controller's back, so the surah's state has to be read
        // again from disk before it shows as broken.
        QVERIFY(settledWithin(m_controller->refreshOne(2)));
        QCOMPARE(named(m_controller->stateFor(2).status), named(Status::failed));
        QVERIFY(m_controller->stateFor(2).hasBrokenLocalAudio());
        QVERIFY(settledWithin(m_controller->repairSurah(2)));
        QCOMPARE(named(m_controller->stateFor(2).status), named(Status::downloaded));
        QCOMPARE(QFileInfo(surahPath(2)).size(), m_served.value(2).size());
    }

    // The player's downloads port reads the registered controller's states and selection and
    // tells every publication; without a controller it has nothing.
    void thePlayersPortFollowsTheRegisteredController()
    {
        RegistryListeningDownloads port;
        QVERIFY(!port.present());
        QVERIFY(!port.stateFor(1));
        // The registry does not own the controller; m_controller still does. The guard below
        // clears the registry when the test returns, before cleanup destroys the controller, so no
        // dangling entry is left, even when a check fails and returns early.
        ServiceRegistry::global().putUnowned(*m_controller);
        const auto unregister = qScopeGuard([] { ServiceRegistry::global().clear(); });
        QVERIFY(port.present());
        QVERIFY(port.selectedRecitation());
        QCOMPARE(port.selectedRecitation()->arabicName, QStringLiteral("صوت ") + kPlainVoice);
        QVERIFY(!port.stateFor(1)->audioDownloaded);
        // Surah 0 is outside 1..114, so the port has no state for it, unlike surah 1, which has a
        // state that says nothing is downloaded.
        QVERIFY(!port.stateFor(0));

        QSignalSpy changed(&port, &ListeningDownloadsPort::changed);
        QVERIFY(settledWithin(m_controller->downloadSurah(1)));
        // A lower bound, since the number of progress publications depends on how the transfer is
        // cut up.
        QVERIFY(changed.count() >= 2);
        const std::optional<PlayerSurahDownload> one = port.stateFor(1);
        QVERIFY(one->audioDownloaded && one->cacheValid && !one->downloading && !one->brokenLocalAudio);

        putFile(surahPath(2), QByteArray(20000, 'x'));
        QVERIFY(settledWithin(m_controller->refreshOne(2)));
        QVERIFY(port.stateFor(2)->brokenLocalAudio);

        // Drops the signals of the download and the refresh, so what is counted next comes from
        // the change of voice.
        changed.clear();
        QVERIFY(settledWithin(m_controller->selectReciter(kTimedVoice, false)));
        QVERIFY(!changed.isEmpty());
        QVERIFY(port.selectedRecitation());
        QCOMPARE(port.selectedRecitation()->id, kTimedVoice);
    }

    // A replaced recording is fetched again in the background; a "000.mp3" is not a surah.
    void outdatedCopiesAreFetchedAgain()
    {
        Recitation updated = voice(kPlainVoice, false);
        const QByteArray fresh = m_served.value(1);
        // The identity has a length and no hash, so the length is what tells the old copy from the
        // new recording.
        updated.surahAudio.insert(1, SurahAudioIdentity{fresh.size(), std::nullopt});
        m_provider->mergeRecitations({updated});
        putFile(surahPath(1), surahBytes(1, 12000));
        putFile(surahPath(0), surahBytes(0, 12000));
        // Nothing is running, so this leaves the queue unpaused and the update below can run
        // without a resume.
        m_controller->pauseDownloads();
        // The future covers the check. The downloads it queues run afterwards, which is why the
        // file's size and the queue's length are polled.
        QVERIFY(settledWithin(m_controller->refreshOutdatedDownloads()));
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(surahPath(1)).size(), qint64(fresh.size()), 20000);
        QTRY_COMPARE(m_controller->queueLength(), 0);
        QVERIFY(QFileInfo::exists(surahPath(0)));
        for (const LoopRequest& request : m_server->requests())
            QVERIFY(!request.path.endsWith("000.mp3"));
    }

    // The timing files of a downloaded timed voice are brought in line with its packaged
    // timings: a differing file is rewritten and its word file dropped, an equal one is left,
    // no file is made where none was; the revision is stored. A folder whose stored revision
    // is the packaged one is skipped.
    void reconciliationRewritesWhatDiffers_data()
    {
        QTest::addColumn<bool>("alreadyApplied");
        QTest::newRow("a new revision") << false;
        QTest::newRow("the stored revision") << true;
    }
    void reconciliationRewritesWhatDiffers()
    {
        QFETCH(bool, alreadyApplied);
        const QString id = QStringLiteral("dl_packaged");
        const QString revision = QStringLiteral("1/2025-01-01T00:00:00Z");
        QTemporaryDir assets;
        // The variable belongs to the whole process, so the old value is kept and put back by the
        // guard on every way out of the test.
        const QByteArray oldAssets = qgetenv("SQ_ASSET_DIR");
        qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
        auto restore = qScopeGuard([&] { qputenv("SQ_ASSET_DIR", oldAssets); });
        // The rows read as ayah, start and end in milliseconds. Surah 1 equals the local file,
        // surah 2 ends at 500 where the local one ends at 450, and surah 3 has no local file: one
        // case each for leaving, rewriting and not creating.
        putFile(assets.filePath(QStringLiteral("assets/data/quran_audio/") + id + QStringLiteral("/ayahs.json")),
                "{\"version\":1,\"generated\":\"2025-01-01T00:00:00Z\",\"reciter_id\":\"dl_packaged\","
                "\"surahs\":{\"1\":[[1,0,1000],[2,1000,2000]],\"2\":[[1,0,500]],\"3\":[[1,0,700]]}}");
        m_provider->mergeRecitations({voice(id, true)});
        const SurahAyahTimings same{id, 1, {AyahTiming::fromMs(1, 0, 1000), AyahTiming::fromMs(2, 1000, 2000)}};
        const SurahAyahTimings other{id, 2, {AyahTiming::fromMs(1, 0, 450)}};
        const QByteArray sameBytes = same.toJson().toJson();
        putFile(folderOf(id) + QStringLiteral("001.json"), sameBytes);
        putFile(folderOf(id) + QStringLiteral("002.json"), other.toJson().toJson());
        putFile(folderOf(id) + QStringLiteral("002.words.json"), "{}");
        putFile(folderOf(id) + QStringLiteral("001.mp3"), surahBytes(1));
        // With the packaged revision already stored the folder is skipped, so surah 2 must keep
        // its differing timings and its word file.
        if (alreadyApplied)
            QVERIFY(settledWithin(m_store->writeTimingRevision(id, revision)));

        QVERIFY(settledWithin(m_controller->reconcileBundledTimings()));
        const std::optional<SurahAyahTimings> second =
            DownloadTimingFiles::readTimingFile(folderOf(id) + QStringLiteral("002.json"));
        QVERIFY(second);
        // One expectation serves both rows: still equal to the old timings when the folder was
        // skipped, no longer equal when it was rewritten.
        QCOMPARE(second->hasSameAyahs(other), alreadyApplied);
        QCOMPARE(QFileInfo::exists(folderOf(id) + QStringLiteral("002.words.json")), alreadyApplied);
        QFile first(folderOf(id) + QStringLiteral("001.json"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        // Compared as bytes, which is stricter than comparing ayahs: a rewrite with another layout
        // would show up here.
        QCOMPARE(first.readAll(), sameBytes);
        QVERIFY(!QFileInfo::exists(folderOf(id) + QStringLiteral("003.json")));
        QFuture<std::optional<QString>> stored = m_store->readTimingRevision(id);
        QVERIFY(settledWithin(stored));
        QCOMPARE(stored.result(), std::optional<QString>(revision));
        // A rewrite must not leave a temporary ".part" file in the folder.
        QVERIFY(QDir(folderOf(id)).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
    }

    // An unknown voice is refused, changing nothing; a known one is kept in the preference.
    void selectionIsSaved()
    {
        QFuture<void> refused = m_controller->selectReciter(QStringLiteral("nobody"), false);
        // This says that the future ended, not that it succeeded. The refusal is stored in it as
        // an exception, which waitForFinished throws again below.
        QVERIFY(settledWithin(refused));
        bool failed = false;
        try {
            refused.waitForFinished();
        } catch (...) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(m_controller->selectedReciterId(), kPlainVoice);
        QVERIFY(settledWithin(m_controller->selectReciter(kTimedVoice, false)));
        QCOMPARE(m_prefs.getString(QStringLiteral("quran_reciter_id")), std::optional<QString>(kTimedVoice));
    }
};

// Supplies main with an application object, which the sockets, timers and queued signals in these
// tests need. The moc output is included after it because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_MAIN(TstDownloadController)
#include "tst_download_controller.moc"
