/*
 * Runs the surah playback service against a rig with a scripted player, a hand-driven clock and
 * in-memory stores, and checks both the published states and the exact player calls. A test first
 * prepares timings, files or a scripted open, because the command takes them up once it runs. It
 * then issues a command, waits for its future while the event loop turns, and feeds player events
 * such as a tick, a completion or an error. What the service made of them is read from
 * rig.state(), rig.published and the player's log. Test bodies build their own rig, so no playback
 * state passes from one to the next.
 */
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace std::chrono_literals;
namespace msg = sq::audio_messages;

namespace {

// AudioDuration counts in microseconds: theHeardAyahsLength expects 2000 ms as
// AudioDuration(2'000'000). Writing times through this helper keeps a bare millisecond count from
// being taken as microseconds.
AudioDuration ms(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// A network failure that names the audio session, which no recovery retries.
std::exception_ptr unretriedNetworkError()
{
    // The text given here is not what the state shows: aLaterPlayErrorIsPublished expects
    // msg::kNetwork in its place.
    return std::make_exception_ptr(AudioPlatformException(QStringLiteral("-1009"), QStringLiteral("session lost")));
}

// Turns the event loop while it waits, so that queued continuations of the service can run. It is
// true for a command that failed too, so a test that cares about success must also look at
// failureOf. After 3 seconds it gives up and returns false.
bool finishes(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without that ending.
class TestQuranAudioService : public QObject
{
    Q_OBJECT

private slots:
    // Follows one play from the command to the heard ayah. The timings must be in place before the
    // play, which loads them along with the surah.
    void playsASurahFromItsStream()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000));
        QSignalSpy snapshots(rig.service.get(), &QuranAudioService::queueSnapshotChanged);
        QFuture<void> played = rig.service->playSurah(1);
        QVERIFY(finishes(played));
        QVERIFY2(!failureOf(played), qPrintable(errorTextOf(failureOf(played))));
        // The whole log is compared, so an extra seek or a second open would fail here as well as
        // a wrong order.
        QCOMPARE(rig.player->log, (QStringList{QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3"),
                                               QStringLiteral("play")}));
        // Only the first two publications are fixed; more of them may follow while playing.
        QCOMPARE(rig.statuses().mid(0, 2), (QList<QuranPlaybackStatus>{QuranPlaybackStatus::loading,
                                                                        QuranPlaybackStatus::playing}));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.state().surahNumber, std::optional<int>(1));
        QCOMPARE(rig.state().sourceKind, std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::streamUrl));
        QCOMPARE(rig.state().queue->size(), 1);
        QCOMPARE(rig.state().queueIndex, 0);
        QVERIFY(snapshots.count() >= 1);
        // Compares the pointers, not the contents: snapshot and state must share one list.
        QCOMPARE(rig.service->queueSnapshot().items.get(), rig.state().queue.get());
        QVERIFY(rig.service->timedSurahLoaded());
        QCOMPARE(rig.session->log, (QStringList{QStringLiteral("configure"), QStringLiteral("activate")}));

        // Seven ayahs of 2000 ms start after an opening of 1000 ms, so ayah 1 runs from 1000 to
        // 3000 and ayah 2 from 3000 to 5000; 3500 falls in ayah 2.
        rig.player->tick(ms(3500));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(2));
        rig.player->tick(ms(500));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(1)); // the opening counts as ayah 1
        QVERIFY(rig.service->holds(rig.voice(), 1));
    }

    // The heard ayah's length needs the voice's own timings of the loaded surah (not an
    // outdated copy's) and an ayah that starts before it ends.
    void theHeardAyahsLength_data()
    {
        // The setup text selects the branches in the test body. "timed" has no branch of its own:
        // it gets the plain timings and nothing that spoils them.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<qint64>("lengthMs"); // -1: none
        QTest::newRow("a length") << "timed" << qint64(2000);
        QTest::newRow("untimed") << "untimed" << qint64(-1);
        QTest::newRow("another voice's timings") << "other voice" << qint64(-1);
        QTest::newRow("start at its end") << "empty ayah" << qint64(-1);
        QTest::newRow("an outdated copy") << "outdated" << qint64(-1);
    }
    // The rows that expect no length each spoil one condition, so a length that still appears
    // points to the check that let it through.
    void theHeardAyahsLength()
    {
        QFETCH(QString, setup);
        QFETCH(qint64, lengthMs);
        AudioServiceRig rig;
        QTemporaryDir dir;
        if (setup != "untimed")
            rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000));
        // The timings are still delivered, but under another voice's id, so the mismatch has to be
        // noticed from the answer itself.
        if (setup == "other voice")
            rig.timings.answerAs = QStringLiteral("another-voice");
        if (setup == "empty ayah") {
            SurahAyahTimings t = evenTimings(1, 7, 1000, 2000);
            // Ayah 1 now starts and ends at 1000 ms. A length of zero must come out as no length,
            // not as a value of 0.
            t.ayahs[0].end = t.ayahs[0].start;
            rig.timings.surahs.insert(1, t);
        }
        // Forces playback of an outdated copy: the voice announces 12345 bytes, the store
        // describes 9000, and the stream that would be preferred fails to open.
        if (setup == "outdated") {
            const QString path = dir.filePath(QStringLiteral("001.mp3"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 9000 bytes lies above the 8192 that localFilesMustBeComplete requires, so the copy
            // is refused neither for its size nor as missing.
            f.write(QByteArray(9000, 'a'));
            f.close();
            Recitation voice = rig.provider->getRecitation(rig.voice());
            voice.surahAudio.insert(1, SurahAudioIdentity{12345, std::nullopt});
            rig.provider->mergeRecitations({voice});
            rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 1), path);
            rig.store.described.insert(FakeCacheStore::key(rig.voice(), 1), LocalSurahAudio{9000, std::nullopt, std::nullopt});
            rig.player->scriptOpen(FakeAudioPlayer::fails(std::make_exception_ptr(AudioPlayerException(-5, QStringLiteral("net down")))));
        }
        QVERIFY(finishes(rig.service->playSurah(1)));
        // Ayah 2; the opening for the row whose first ayah is empty.
        rig.player->tick(ms(setup == "empty ayah" ? 500 : 3500));
        // Keeps the rows without a length honest: where timings are held, an ayah must be heard,
        // or the missing length would prove nothing. The outdated and untimed rows are let through
        // because they have no ayah to hear.
        QVERIFY(rig.state().ayahNumber || setup == "outdated" || setup == "untimed");
        const std::optional<AudioDuration> heard = rig.service->heardAyahLength();
        // A row's -1 stands for an empty optional, so 0 would count as an expected length.
        QCOMPARE(heard.has_value(), lengthMs >= 0);
        if (heard)
            QCOMPARE(*heard, AudioDuration(lengthMs * 1000));
    }

    // State changes are signalled on each tick, while the queue snapshot stays silent as long as
    // the queue is the same.
    void everyPublicationNotifiesButTheSnapshotOnlyOnChange()
    {
        AudioServiceRig rig;
        QVERIFY(finishes(rig.service->playSurah(1)));
        // The spies are attached after the play has finished, so its own publications are not
        // counted and two ticks give exactly two signals.
        QSignalSpy states(rig.service.get(), &QuranAudioService::stateChanged);
        QSignalSpy snapshots(rig.service.get(), &QuranAudioService::queueSnapshotChanged);
        rig.player->tick(ms(100));
        rig.player->tick(ms(100));
        QCOMPARE(states.count(), 2);
        QCOMPARE(snapshots.count(), 0);
    }

    // With continuing switched on, the queue holds all 114 surahs instead of the single one a
    // plain play gives. The index counts from 0, so surah 114 stands at 113.
    void continuingLinesUpEverySurah()
    {
        AudioServiceRig rig;
        rig.service->setContinueToNextSurah(true);
        QVERIFY(finishes(rig.service->playSurah(114)));
        QCOMPARE(rig.state().queue->size(), 114);
        QCOMPARE(rig.state().queueIndex, 113);
        // Under "off" the last surah's end does not move the queue.
        rig.player->complete();
        QCOMPARE(rig.state().status, QuranPlaybackStatus::completed);
        // An advance would run later on the event loop. Without this wait the count of 0 below
        // would hold even if one had been queued.
        QTest::qWait(20);
        QCOMPARE(rig.player->log.count(QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3")), 0);
    }

    // The same end can be reported twice. Were both reports acted on, the next surah would be
    // opened again or skipped over.
    void aCompletedSurahAdvancesTheQueueOnce()
    {
        AudioServiceRig rig;
        rig.service->setContinueToNextSurah(true);
        QVERIFY(finishes(rig.service->playSurah(1)));
        // The next surah's open waits, so the second report of the same end finds the
        // advance still under way.
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        // Both reports come before the event loop turns again, so the second arrives before the
        // first one's advance can finish.
        rig.player->complete();
        rig.player->complete();
        QTRY_VERIFY(rig.player->openPending());
        rig.player->finishOpen(ms(60'000));
        // The test holds no future for an advance that the service started itself, so it polls the
        // state.
        QTRY_COMPARE(rig.state().surahNumber, std::optional<int>(2));
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.player->log.count(QStringLiteral("open https://recitations.example/qalun/khalij/002.mp3")), 1);
        QCOMPARE(rig.state().queueIndex, 1);
    }

    // Commands form a chain: the second play may not touch the player until the first has
    // finished, even when the first is stuck in its open.
    void commandsRunOneAfterAnother()
    {
        AudioServiceRig rig;
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        QFuture<void> first = rig.service->playSurah(1);
        QFuture<void> second = rig.service->playSurah(2);
        QTRY_VERIFY(rig.player->openPending());
        // Gives the second play the chance to jump the queue; the log must still hold the first
        // open alone.
        QTest::qWait(20);
        QCOMPARE(rig.player->log.size(), 1);
        QVERIFY(!second.isFinished());
        rig.player->finishOpen(ms(60'000));
        QVERIFY(finishes(first));
        QVERIFY(finishes(second));
        // The pause between the two pairs belongs to the second play, which silences surah 1
        // before it opens surah 2.
        QCOMPARE(rig.player->log, (QStringList{QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3"),
                                               QStringLiteral("play"), QStringLiteral("pause"),
                                               QStringLiteral("open https://recitations.example/qalun/khalij/002.mp3"),
                                               QStringLiteral("play")}));
        QCOMPARE(rig.state().surahNumber, std::optional<int>(2));
    }

    void pauseAndStopOvertakeALoad_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("pause") << false;
        QTest::newRow("stop interrupts the open") << true;
    }
    // Pause and stop do not wait behind the load. They differ in what becomes of the open: a stop
    // ends it, while a pause leaves it to finish and only keeps the sound from starting.
    void pauseAndStopOvertakeALoad()
    {
        QFETCH(bool, stop);
        AudioServiceRig rig;
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        QFuture<void> played = rig.service->playSurah(1);
        QTRY_VERIFY(rig.player->openPending());
        QCOMPARE(rig.state().status, QuranPlaybackStatus::loading);
        if (stop) {
            // No finishOpen follows in this row: the stop alone must bring the hanging play to its
            // end.
            QVERIFY(finishes(rig.service->stop()));
        } else {
            // The pause has to finish while the open is still pending; only then is the open
            // answered.
            QVERIFY(finishes(rig.service->pause()));
            rig.player->finishOpen(ms(60'000));
        }
        QVERIFY(finishes(played));
        // A play that was overtaken ends normally, so its caller is not shown an error for
        // something the user asked for.
        QVERIFY(!failureOf(played));
        QVERIFY(!rig.player->log.contains(QStringLiteral("play")));
        // Looks through the whole history, since a brief flash of playing or error would not show
        // in the final state.
        for (const auto& s : rig.published)
            QVERIFY(s.status != QuranPlaybackStatus::playing && s.status != QuranPlaybackStatus::error);
    }

    // A stop reaches past the running command to those queued behind it, but not to commands given
    // later.
    void aStopEndsTheCommandsStillWaiting()
    {
        // Three plays asked for; the first hangs in its open, two wait on the chain.
        AudioServiceRig rig;
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        QFuture<void> first = rig.service->playSurah(1);
        QFuture<void> second = rig.service->playSurah(2);
        QFuture<void> third = rig.service->playSurah(3);
        QTRY_VERIFY(rig.player->openPending());
        QVERIFY(finishes(rig.service->stop()));
        // The open is answered after the stop, and this late answer must not bring playback back.
        rig.player->finishOpen(ms(60'000));
        QVERIFY(finishes(first));
        QVERIFY(finishes(second));
        QVERIFY(finishes(third));
        // The waiting plays are dropped without a failure, and without an open, as the log count
        // below shows.
        QVERIFY(!failureOf(second));
        QVERIFY(!failureOf(third));
        QVERIFY(!rig.player->log.contains(QStringLiteral("play")));
        QCOMPARE(rig.player->log.count(), 2); // the first open and the stop
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        // A play asked for after the stop plays.
        QVERIFY(finishes(rig.service->playSurah(2)));
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }

    // Playing the surah that is already open seeks to 0 instead of opening the source again, so
    // the listener sees no loading state.
    void aSurahAlreadyOpenIsKeptAndRewound()
    {
        AudioServiceRig rig;
        QVERIFY(finishes(rig.service->playSurah(1)));
        rig.player->tick(ms(5000));
        // Drops the first play's publications, whose loading state would fail the loop below.
        rig.published.clear();
        QVERIFY(finishes(rig.service->playSurah(1)));
        QCOMPARE(rig.player->log.count(QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3")), 1);
        QVERIFY(rig.player->log.contains(QStringLiteral("seek 0")));
        for (const auto& s : rig.published)
            QVERIFY(s.status != QuranPlaybackStatus::loading);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }

    // The rows sit on both sides of the limit: 8191 bytes is refused and 8192 accepted. A size of
    // -1 means that no file is written.
    void localFilesMustBeComplete_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::newRow("8191 bytes") << 8191 << false;
        QTest::newRow("8192 bytes") << 8192 << true;
        QTest::newRow("missing") << -1 << false;
    }
    // The store names the path in all three rows, even where no file exists, so the service has to
    // look at the disk itself before it opens anything.
    void localFilesMustBeComplete()
    {
        QFETCH(int, bytes);
        QFETCH(bool, opens);
        AudioServiceRig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("001.mp3"));
        if (bytes >= 0) {
            // The file object ends with this block, which closes the file and puts all its bytes
            // on disk before the service measures it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(bytes, 'a'));
        }
        rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 1), path);
        QFuture<void> played = rig.service->playSurah(1);
        QVERIFY(finishes(played));
        if (opens) {
            QVERIFY(!failureOf(played));
            QCOMPARE(rig.player->log.first(), QStringLiteral("open ") + path);
            QCOMPARE(rig.state().sourceKind, std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::localFile));
            return;
        }
        // The incomplete message is built from the size that was found, here 8191.
        const QString expected = bytes < 0 ? msg::kLocalMissing : msg::localIncomplete(8191);
        QCOMPARE(errorTextOf(failureOf(played)), expected);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::error);
        QCOMPARE(rig.state().errorMessage, std::optional<QString>(expected));
        // An empty log shows that the bad file was not handed to the player, and also that the
        // stream was not tried in its place.
        QVERIFY(rig.player->log.isEmpty());
    }

    // An outdated copy gives way to the stream but serves as the reserve when the stream cannot be
    // opened.
    void aFailedStreamFallsBackToTheOutdatedCopy()
    {
        AudioServiceRig rig;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("001.mp3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(9000, 'a'));
        // The file object lives until the test ends, so it is closed by hand; buffered bytes might
        // otherwise be missing when the size is read.
        f.close();
        Recitation voice = rig.provider->getRecitation(rig.voice());
        // The voice announces 12345 bytes for surah 1 against the 9000 described by the store, and
        // this difference makes the copy outdated.
        voice.surahAudio.insert(1, SurahAudioIdentity{12345, std::nullopt});
        rig.provider->mergeRecitations({voice});
        rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 1), path);
        rig.store.described.insert(FakeCacheStore::key(rig.voice(), 1), LocalSurahAudio{9000, std::nullopt, std::nullopt});
        rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000));
        // The script covers one open, the stream's. The next open, of the copy, succeeds.
        rig.player->scriptOpen(FakeAudioPlayer::fails(std::make_exception_ptr(AudioPlayerException(-5, QStringLiteral("net down")))));
        QFuture<void> played = rig.service->playSurah(1);
        QVERIFY(finishes(played));
        QVERIFY2(!failureOf(played), qPrintable(errorTextOf(failureOf(played))));
        // The three calls are the stream's open, the copy's open and the play.
        QCOMPARE(rig.player->log.size(), 3);
        QCOMPARE(rig.player->log.at(1), QStringLiteral("open ") + path);
        QVERIFY(rig.state().playingOutdatedCopy);
        QCOMPARE(rig.state().sourceKind, std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::localFile));
        QVERIFY(!rig.service->heldTimings()); // the old recording does not match them
        // With timings held, 4000 ms would fall in ayah 2; without them no ayah may be named.
        rig.player->tick(ms(4000));
        QVERIFY(!rig.state().ayahNumber);
    }

    // When the player fails inside the play call, the command is still running, so the error
    // reaches both its future and the state.
    void aPlayErrorInTheSameTurnFailsTheCommand()
    {
        AudioServiceRig rig;
        rig.player->failNextPlayNow(std::make_exception_ptr(AudioPlayerException(7, QStringLiteral("bad data"))));
        QFuture<void> played = rig.service->playSurah(1);
        QVERIFY(finishes(played));
        // The message is a fixed Arabic opening followed by the player's own text.
        const QString expected = QStringLiteral("تعذر فتح مصدر التلاوة: bad data");
        QCOMPARE(errorTextOf(failureOf(played)), expected);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::error);
        QCOMPARE(rig.state().errorMessage, std::optional<QString>(expected));
    }

    // Here the command has already succeeded when the error comes, so the state is the only place
    // left to report it.
    void aLaterPlayErrorIsPublished()
    {
        AudioServiceRig rig;
        QFuture<void> played = rig.service->playSurah(1);
        QVERIFY(finishes(played));
        QVERIFY(!failureOf(played));
        // A stream would be recovered; an error of the audio session is not retried.
        rig.player->failPlay(unretriedNetworkError());
        // Read without waiting: the error must be published before failPlay returns.
        QCOMPARE(rig.state().status, QuranPlaybackStatus::error);
        QCOMPARE(rig.state().errorMessage, std::optional<QString>(msg::kNetwork));
        // The broken source is opened anew by the next play.
        QVERIFY(finishes(rig.service->playSurah(1)));
        // Two opens, where aSurahAlreadyOpenIsKeptAndRewound counts one: after an error the source
        // is no longer reused.
        QCOMPARE(rig.player->log.count(QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3")), 2);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }

    // The tolerated shortfall lies between the rows: 3 s before the start of the last ayah still
    // counts as completed, 10 s does not.
    void aStreamThatEndsWellBeforeItsLastAyahIsAFailure_data()
    {
        QTest::addColumn<qint64>("endMs");
        QTest::addColumn<bool>("failed");
        QTest::newRow("10 s before the last ayah") << 90'000LL << true;
        QTest::newRow("3 s before the last ayah") << 97'000LL << false;
    }
    void aStreamThatEndsWellBeforeItsLastAyahIsAFailure()
    {
        QFETCH(qint64, endMs);
        QFETCH(bool, failed);
        AudioServiceRig rig;
        // Two ayahs of 50 s with a gap of 50 s between them put the start of the last one at 100
        // s, from which both rows are measured.
        rig.timings.surahs.insert(1, evenTimings(1, 2, 0, 50'000, 50'000));
        QVERIFY(finishes(rig.service->playSurah(1)));
        rig.player->tick(ms(endMs));
        rig.player->complete(ms(endMs));
        // A stream that ended short is lost: recovery takes it up.
        QCOMPARE(rig.state().status, failed ? QuranPlaybackStatus::buffering : QuranPlaybackStatus::completed);
        QCOMPARE(rig.state().reconnecting, failed);
    }

    // The first row asks for 0 + 70,000 and lands on the duration, 60,000. The second asks for
    // 3000 - 10,000 = -7000 and lands on 0. The third, 13,000, lies inside and is left alone.
    void seeksStayWithinTheAudio_data()
    {
        QTest::addColumn<qint64>("fromMs");
        QTest::addColumn<qint64>("byMs");
        QTest::addColumn<qint64>("landsMs");
        QTest::newRow("past the duration") << 0LL << 70'000LL << 60'000LL;
        QTest::newRow("back from near 0") << 3000LL << -10'000LL << 0LL;
        QTest::newRow("forward 10 s") << 3000LL << 10'000LL << 13'000LL;
    }
    void seeksStayWithinTheAudio()
    {
        QFETCH(qint64, fromMs);
        QFETCH(qint64, byMs);
        QFETCH(qint64, landsMs);
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000));
        QVERIFY(finishes(rig.service->playSurah(1)));
        // seekBy counts from the last reported position, so a tick sets it first.
        rig.player->tick(ms(fromMs));
        QVERIFY(finishes(rig.service->seekBy(ms(byMs))));
        // The limit has to apply before the player is called, not just to the published position.
        QCOMPARE(rig.player->seeks.last(), ms(landsMs));
        QCOMPARE(rig.state().position, ms(landsMs));
    }

    // A player that never answers a seek must not block the commands behind it. Once the limit has
    // passed, the target is taken as the position.
    void anUnansweredSeekIsTreatedAsDone()
    {
        AudioServiceRig rig;
        QVERIFY(finishes(rig.service->playSurah(1)));
        rig.player->seeksHang = true;
        QFuture<void> seeked = rig.service->seekToPosition(ms(2000));
        QTest::qWait(10);
        QVERIFY(!seeked.isFinished());
        // Moves the rig's clock, so the limit runs out without a real wait of 8 seconds.
        rig.clock.advance(8000);
        QVERIFY(finishes(seeked));
        QCOMPARE(rig.state().position, ms(2000));
    }

    void resumeActsByWhatHappened_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("status");
        // After completion the player stands at the end, so the seek to 0 has to come before the
        // play.
        QTest::newRow("after completion: from the start") << "completed" << QStringList{"seek 0", "play"}
                                                          << int(QuranPlaybackStatus::playing);
        QTest::newRow("paused: plays on") << "paused" << QStringList{"play"} << int(QuranPlaybackStatus::playing);
        QTest::newRow("after an error without a resume point: nothing") << "error" << QStringList{}
                                                                          << int(QuranPlaybackStatus::error);
        QTest::newRow("playing: nothing") << "playing" << QStringList{} << int(QuranPlaybackStatus::playing);
    }
    // Brings the service into the row's state, then checks which player calls a resume makes from
    // there.
    void resumeActsByWhatHappened()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, calls);
        QFETCH(int, status);
        AudioServiceRig rig;
        QVERIFY(finishes(rig.service->playSurah(1)));
        if (before == QLatin1String("completed"))
            rig.player->complete();
        else if (before == QLatin1String("paused"))
            QVERIFY(finishes(rig.service->pause()));
        else if (before == QLatin1String("error"))
            rig.player->reportError(unretriedNetworkError());
        // The row's word is also the expected status name, which proves that the setup took hold
        // before resume is judged.
        QCOMPARE(statusName(rig.state().status), before);
        // Drops the calls of the setup, so the log holds only what resume causes.
        rig.player->log.clear();
        QVERIFY(finishes(rig.service->resume()));
        QCOMPARE(rig.player->log, calls);
        QCOMPARE(int(rig.state().status), status);
    }

    // With nothing open, a pause still finishes, but neither the player nor the listeners hear of
    // it.
    void pauseWhileIdlePublishesNothing()
    {
        AudioServiceRig rig;
        QFuture<void> paused = rig.service->pause();
        QVERIFY(finishes(paused));
        QVERIFY(rig.published.isEmpty());
        QVERIFY(rig.player->log.isEmpty());
    }

    // Stop clears what belongs to the playback (ayah, error, queue, session) and keeps the surah
    // number and its timings.
    void stopKeepsTheSurahAndTheTimings()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000));
        QVERIFY(finishes(rig.service->playSurah(1)));
        rig.player->tick(ms(3500));
        // The error gives stop a message to clear; without it the later check for none would pass
        // by itself.
        rig.player->reportError(unretriedNetworkError());
        QVERIFY(rig.state().errorMessage);
        QVERIFY(finishes(rig.service->stop()));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        QVERIFY(!rig.state().ayahNumber);
        QVERIFY(!rig.state().errorMessage);
        QCOMPARE(rig.state().surahNumber, std::optional<int>(1));
        QVERIFY(rig.service->heldTimings());
        // The surah number alone does not mean that the audio is open: after a stop, holds is
        // false while the number is still 1.
        QVERIFY(!rig.service->holds(rig.voice(), 1));
        QCOMPARE(rig.state().queue->size(), 0);
        QCOMPARE(rig.session->log.last(), QStringLiteral("release"));
    }

    // Activating the audio session may hold up a play, but for 2000 ms at most; then the surah
    // plays without its answer.
    void aHangingSessionDelaysTheFirstPlayByTwoSeconds()
    {
        AudioServiceRig rig;
        rig.session->hangs = true;
        QFuture<void> played = rig.service->playSurah(1);
        // The clock may move only once the activation has been asked for; time advanced earlier
        // would not count against its limit.
        QTRY_VERIFY(rig.session->log.contains(QStringLiteral("activate")));
        // 1999 ms is one short of the limit, so the single millisecond added below is what
        // releases the play.
        rig.clock.advance(1999);
        QTest::qWait(10);
        QVERIFY(!rig.player->log.contains(QStringLiteral("play")));
        rig.clock.advance(1);
        QVERIFY(finishes(played));
        QVERIFY(rig.player->log.contains(QStringLiteral("play")));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }

    void speedIsClamped_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("taken");
        QTest::newRow("too fast") << 3.0 << 2.0;
        QTest::newRow("too slow") << 0.5 << 0.75;
        QTest::newRow("a step") << 1.25 << 1.25;
    }
    // The accepted range runs from 0.75 to 2.0. No surah is open here, so the speed must reach the
    // player before any playback.
    void speedIsClamped()
    {
        QFETCH(double, asked);
        QFETCH(double, taken);
        AudioServiceRig rig;
        QVERIFY(finishes(rig.service->setPlaybackSpeed(asked)));
        QCOMPARE(rig.state().playbackSpeed, taken);
        QCOMPARE(rig.player->speed(), taken);
    }

    // Surah 0 is refused before the loading state goes out, so listeners keep what they had. The
    // failed command must not break the chain for the next one.
    void aBadSurahFailsBeforeAnythingIsPublished()
    {
        AudioServiceRig rig;
        QFuture<void> played = rig.service->playSurah(0);
        QVERIFY(finishes(played));
        QVERIFY(failureOf(played));
        QVERIFY(rig.published.isEmpty());
        // The chain goes on.
        QVERIFY(finishes(rig.service->playSurah(1)));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }
};

// Builds an application object without a GUI, which is enough for the event loop these tests wait
// on. The moc file is included below because the class is declared in this source file.
QTEST_GUILESS_MAIN(TestQuranAudioService)
#include "tst_quran_audio_service.moc"
