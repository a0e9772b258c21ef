// A surah's download state: built from inspections of the local audio (paused, broken,
// corrupt, outdated, surah-only voices), the four tests other screens ask of it, the outdated
// test with and without a hash, and the download queue laid over it.

#include "features/quran_audio/cache/surah_audio_record.h"
#include "features/quran_audio/downloads/surah_download_state.h"
#include "packages/quran_audio/recitation.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

using Health = QuranAudioCacheHealth;
using Status = SurahDownloadStatus;
using Timing = TimingDownloadStatus;

// Gives the tests three kinds of surah: 1 has a known length and hash, 2 a length without a hash,
// and 3 no identity at all. A timed voice also gets a timing read id; the surah-only one leaves it
// unset, and its timing status is expected to be notNeeded.
Recitation downloadStateVoice(bool timed)
{
    Recitation r;
    r.id = r.reciterId = QStringLiteral("khalij_qaloon");
    r.audioType = timed ? QuranAudioType::surahWithAyahTimestamps : QuranAudioType::surahOnly;
    if (timed)
        r.timingReadId = 501;
    r.surahAudio.insert(1, SurahAudioIdentity{20000, QStringLiteral("a3f09c")});
    r.surahAudio.insert(2, SurahAudioIdentity{30000, std::nullopt});
    return r;
}

// Builds an inspection with the path its health implies: none when missing, the .part name when
// partial or resumable, and the final name when valid or corrupt. The state is later expected to
// carry this path unchanged.
QuranAudioCacheInspection downloadStateSeen(Health health, qint64 bytes, std::optional<qint64> total = std::nullopt,
                                            bool resumable = false)
{
    QuranAudioCacheInspection seen;
    seen.health = health;
    seen.bytes = bytes;
    seen.expectedTotal = total;
    seen.resumable = resumable;
    if (health != Health::missing)
        seen.path = resumable || health == Health::partial ? QStringLiteral("/store/001.mp3.part")
                                                           : QStringLiteral("/store/001.mp3");
    return seen;
}

} // namespace

// QTest::addColumn and QFETCH keep values in the meta-type system, so the inspection must be
// declared to it. The macro has to stand outside any namespace, hence its place here and the
// qualified name.
Q_DECLARE_METATYPE(sq::QuranAudioCacheInspection)

class TstSurahDownloadState : public QObject
{
    Q_OBJECT

private slots:
    void namesItsValues()
    {
        QCOMPARE(toString(Status::downloaded), QStringLiteral("SurahDownloadStatus.downloaded"));
        QCOMPARE(toString(Timing::notNeeded), QStringLiteral("TimingDownloadStatus.notNeeded"));
        // Screens map the statuses by position.
        QCOMPARE(int(Status::notDownloaded), 0);
        QCOMPARE(int(Status::queued), 1);
        QCOMPARE(int(Status::verifying), 3);
        QCOMPARE(int(Status::paused), 6);
        // The starting point for a surah nothing is known about: it keeps its number, and
        // everything else reads as absent.
        const SurahDownloadState fresh = SurahDownloadState::defaultFor(9);
        QCOMPARE(fresh.surah, 9);
        QCOMPARE(int(fresh.status), int(Status::notDownloaded));
        QCOMPARE(int(fresh.timingStatus), int(Timing::missing));
        QCOMPARE(int(fresh.cacheHealth), int(Health::missing));
        QCOMPARE(fresh.progress, 0.0);
        QVERIFY(!fresh.filePath && !fresh.totalBytes && !fresh.error && !fresh.updateAvailable);
    }

    // Enums travel as int columns so that they need no meta-type of their own. In the total column
    // 0 stands for no total, and an empty error stands for no error.
    void buildsStatesFromInspections_data()
    {
        QTest::addColumn<QuranAudioCacheInspection>("seen");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("timingFile");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("timing");
        QTest::addColumn<double>("progress");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("broken");

        // A partial file that can be resumed reads as paused, not failed, and its progress is 5000
        // / 20000 = 0.25.
        QTest::newRow("paused with its meta")
            << downloadStateSeen(Health::partial, 5000, 20000, true) << false << true << false << int(Status::paused)
            << int(Timing::missing) << 0.25 << qint64(20000) << QString() << false << false;
        // The same 5000 bytes without a way to resume are a failure and count as broken local
        // audio. With no total, progress stays at 0.
        QTest::newRow("partial without meta")
            << downloadStateSeen(Health::partial, 5000) << false << true << false << int(Status::failed)
            << int(Timing::missing) << 0.0 << qint64(0) << download_messages::kIncompleteDownload << false << true;
        // Audio and timing are judged separately: the timing file exists, so timing is ready
        // although the audio failed.
        QTest::newRow("corrupt") << downloadStateSeen(Health::corrupt, 9000) << false << true << true
                                 << int(Status::failed) << int(Timing::ready) << 0.0 << qint64(0)
                                 << download_messages::kCorruptFile << false << true;
        QTest::newRow("valid") << downloadStateSeen(Health::valid, 20000) << false << true << true
                               << int(Status::downloaded) << int(Timing::ready) << 1.0 << qint64(0) << QString()
                               << false << false;
        // An outdated copy stays downloaded at full progress; the update flag alone tells it from
        // a current one.
        QTest::newRow("valid, outdated") << downloadStateSeen(Health::valid, 19000) << true << true << true
                                         << int(Status::downloaded) << int(Timing::ready) << 1.0 << qint64(0)
                                         << QString() << true << false;
        QTest::newRow("surah-only voice") << downloadStateSeen(Health::valid, 20000) << false << false << false
                                          << int(Status::downloaded) << int(Timing::notNeeded) << 1.0 << qint64(0)
                                          << QString() << false << false;
        // The outdated argument is true here on purpose: with nothing on disk there is no copy to
        // update, so the flag must come out false.
        QTest::newRow("missing") << downloadStateSeen(Health::missing, 0) << true << true << false
                                 << int(Status::notDownloaded) << int(Timing::missing) << 0.0 << qint64(0)
                                 << QString() << false << false;
        // More on disk than the meta announces never reads past the whole.
        QTest::newRow("paused past its total")
            << downloadStateSeen(Health::partial, 30000, 20000, true) << false << false << false
            << int(Status::paused) << int(Timing::notNeeded) << 1.0 << qint64(20000) << QString() << false << false;
    }

    void buildsStatesFromInspections()
    {
        QFETCH(QuranAudioCacheInspection, seen);
        QFETCH(bool, outdated);
        QFETCH(bool, timed);
        QFETCH(bool, timingFile);
        QFETCH(int, status);
        QFETCH(int, timing);
        QFETCH(double, progress);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        QFETCH(bool, update);
        QFETCH(bool, broken);
        const std::optional<QString> timingPath =
            timingFile ? std::optional(QStringLiteral("/store/001.json")) : std::nullopt;
        const SurahDownloadState state =
            surahStateFromInspection(seen, outdated, downloadStateVoice(timed), 1, timingPath);
        QCOMPARE(state.surah, 1);
        QCOMPARE(int(state.status), status);
        QCOMPARE(int(state.timingStatus), timing);
        QCOMPARE(state.progress, progress);
        QCOMPARE(state.bytes, seen.bytes);
        // An absent total is compared as 0, matching the convention of the table.
        QCOMPARE(state.totalBytes.value_or(0), total);
        QCOMPARE(state.filePath, seen.path);
        QCOMPARE(state.timingPath, timingPath);
        QCOMPARE(int(state.cacheHealth), int(seen.health));
        QCOMPARE(state.error.value_or(QString()), error);
        QCOMPARE(state.updateAvailable, update);
        QCOMPARE(state.hasBrokenLocalAudio(), broken);
        // An outdated copy still plays as a surah, never by ayah.
        if (update) {
            // The one row that gets here has its timings ready, so it is the pending update that
            // rules out playing by ayah: new audio need not match the old timings.
            QVERIFY(state.canPlaySurah());
            QVERIFY(!state.canPlayAyah());
        }
    }

    // By these rows, playing a surah is ruled out while its audio or timings are being fetched,
    // not while it waits in the queue or after a failure. Playing by ayah needs a downloaded surah
    // with ready timings. Queued, downloading and verifying all count as pending.
    void answersItsTests_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("timing");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("surah");
        QTest::addColumn<bool>("ayah");
        QTest::addColumn<bool>("pending");
        QTest::newRow("downloaded, timed") << int(Status::downloaded) << int(Timing::ready) << false << true << true << false;
        QTest::newRow("downloaded, no timings") << int(Status::downloaded) << int(Timing::missing) << false << true << false << false;
        QTest::newRow("queued") << int(Status::queued) << int(Timing::missing) << false << true << false << true;
        QTest::newRow("downloading") << int(Status::downloading) << int(Timing::missing) << false << false << false << true;
        // Differs from a first download by its update flag: the old copy is still there, so the
        // surah plays while the new one arrives.
        QTest::newRow("updating, the old copy plays") << int(Status::downloading) << int(Timing::ready) << true << true << false << true;
        QTest::newRow("verifying as downloading") << int(Status::verifying) << int(Timing::ready) << false << false << false << true;
        // Fetching the timings alone is enough to make the state pending and to hold back the
        // surah, even though its audio is downloaded.
        QTest::newRow("timings downloading") << int(Status::downloaded) << int(Timing::downloading) << false << false << false << true;
        QTest::newRow("failed") << int(Status::failed) << int(Timing::failed) << false << true << false << false;
    }

    void answersItsTests()
    {
        QFETCH(int, status);
        QFETCH(int, timing);
        QFETCH(bool, update);
        QFETCH(bool, surah);
        QFETCH(bool, ayah);
        QFETCH(bool, pending);
        // Starts from a state with no file path and missing cache health, then sets just three
        // fields. The expected answers therefore depend on status, timing and the update flag, not
        // on a file being present.
        SurahDownloadState state = SurahDownloadState::defaultFor(1);
        state.status = Status(status);
        state.timingStatus = Timing(timing);
        state.updateAvailable = update;
        QCOMPARE(state.canPlaySurah(), surah);
        QCOMPARE(state.canPlayAyah(), ayah);
        QCOMPARE(state.isPending(), pending);
    }

    void testsForOutdatedCopies()
    {
        const Recitation voice = downloadStateVoice(true);
        int reads = 0;
        // Makes a record reader with the chosen hash. It counts its calls through the reference to
        // reads, so the test can tell whether the record was consulted, not just what was
        // answered.
        auto record = [&reads](std::optional<QString> md5) {
            return [&reads, md5]() -> std::optional<SurahAudioRecord> {
                ++reads;
                return SurahAudioRecord{20000, md5, std::nullopt};
            };
        };
        // Another length is outdated without reading the record.
        QVERIFY(isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::valid, 19000), record(QStringLiteral("a3f09c"))));
        // The voice expects 20000 bytes and the copy has 19000, which settles it.
        QCOMPARE(reads, 0);
        // With a hash, the record decides.
        QVERIFY(!isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::valid, 20000), record(QStringLiteral("a3f09c"))));
        QVERIFY(isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::valid, 20000), record(QStringLiteral("0000ff"))));
        // One read for each of the two calls with a matching length; their opposite answers come
        // from the hash alone.
        QCOMPARE(reads, 2);
        // No record: only the length is known, which matches.
        QVERIFY(!isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::valid, 20000),
                                      [] { return std::optional<SurahAudioRecord>(); }));
        // A failing read is not outdated.
        QVERIFY(!isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::valid, 20000),
                                      []() -> std::optional<SurahAudioRecord> { throw std::runtime_error("unreadable"); }));
        // No hash, no identity, or not valid: never outdated by its content.
        QVERIFY(!isOutdatedSurahAudio(voice, 2, downloadStateSeen(Health::valid, 30000), record(QStringLiteral("0000ff"))));
        // Surah 3 has no identity in the voice, so there is nothing to compare a length or a hash
        // with.
        QVERIFY(!isOutdatedSurahAudio(voice, 3, downloadStateSeen(Health::valid, 1), record(QStringLiteral("0000ff"))));
        // 100 bytes differ from the expected 20000, but an unfinished file is not an old copy, so
        // its length does not count.
        QVERIFY(!isOutdatedSurahAudio(voice, 1, downloadStateSeen(Health::partial, 100), record(QStringLiteral("0000ff"))));
    }

    void laysTheQueueOver()
    {
        // The computed state is what the disk shows: paused at 5000 of 20000. The live one stands
        // for what a running job last reported, 12000 / 20000 = 0.6, and differs in status,
        // progress and bytes.
        SurahDownloadState computed =
            surahStateFromInspection(downloadStateSeen(Health::partial, 5000, 20000, true), false,
                                     downloadStateVoice(true), 1, std::nullopt);
        SurahDownloadState live = computed;
        live.status = Status::downloading;
        live.progress = 0.6;
        live.bytes = 12000;
        // The running job's live progress is kept, unless the job itself refreshes.
        QCOMPARE(surahStateWithQueue(computed, SurahQueuePlace::running, false, live), live);
        QCOMPARE(surahStateWithQueue(computed, SurahQueuePlace::running, true, live), computed);
        // A running job that has reported nothing yet has no live state to keep, so the computed
        // one is used.
        QCOMPARE(surahStateWithQueue(computed, SurahQueuePlace::running, false, std::nullopt), computed);
        // Waiting reads as queued, every other field computed.
        SurahDownloadState queued = surahStateWithQueue(computed, SurahQueuePlace::waiting, false, live);
        QCOMPARE(int(queued.status), int(Status::queued));
        // Putting the status back lets one comparison of the whole state prove that nothing else
        // was changed, and that no live value slipped in.
        queued.status = computed.status;
        QCOMPARE(queued, computed);
        // Once the surah is out of the queue, a leftover live state is ignored and the disk
        // decides.
        QCOMPARE(surahStateWithQueue(computed, SurahQueuePlace::none, false, live), computed);
    }
};

QTEST_MAIN(TstSurahDownloadState)
#include "tst_surah_download_state.moc"
