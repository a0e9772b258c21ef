/*
 * Drives MpvAudioPlayer against a real libmpv, with a generated WAV, files in a temporary folder
 * and a loopback HTTP server. Tests build their own players, but whether the library has been
 * tried and loaded is shared by the whole process, so the order of the tests matters: the one that
 * watches the first load has to run before any other open. Futures are mostly awaited with the
 * QTRY macros, which keep the event loop running, and are then examined with failureOf.
 */
#include "core/audio/audio_source_policy.h"
#include "core/audio/internal/mpv_library.h"
#include "core/audio/mpv_audio_player.h"
#include "core/audio/tests/wav_writer.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDirIterator>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <algorithm>

using namespace sq;
using namespace std::chrono_literals;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Returns the exception a future ended with, or null when it succeeded. It blocks on an unfinished
// future without running the event loop, so callers wait for isFinished() first.
template <class T>
std::exception_ptr failureOf(const QFuture<T>& future)
{
    try {
        // waitForFinished() rethrows the stored exception. It is not const, hence the copy, which
        // shares the same result state.
        QFuture<T>(future).waitForFinished();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Whether libmpv is mapped into this process (Linux; elsewhere what the loader says).
bool libmpvMapped()
{
#ifdef Q_OS_LINUX
    QFile maps(QStringLiteral("/proc/self/maps"));
    // A mapping backed by a file is listed with its path, so a library loaded from, say,
    // /usr/lib/libmpv.so.2 is found by "/libmpv.".
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.");
#else
    return MpvAudioPlayer::backEndLoaded();
#endif
}

QString sampleMp3()
{
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (root.isEmpty())
        return {};
    QDirIterator it(root + QStringLiteral("/sample_server"), {QStringLiteral("*.mp3")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Takes whichever MP3 the directory walk meets first. An empty result makes the streaming test
    // skip, as an unset variable does.
    return it.hasNext() ? it.next() : QString();
}

} // namespace

class TestMpvAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString why;
        // Choosing must not load the library, because the first test checks that it is not mapped
        // yet. A skip here skips all the tests of the class.
        if (!MpvAudioPlayer::chooseBackEnd(&why))
            QSKIP(qPrintable(why));
        QVERIFY(m_dir.isValid());
        m_wav = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(sq::testing::writeBytes(m_wav, sq::testing::sineWav(3.0)));
    }

    void init()
    {
        // Both conditions are needed: before the first open nothing is loaded either, and skipping
        // on that alone would also skip the test that does the loading.
        if (MpvAudioPlayer::backEndTried() && !MpvAudioPlayer::backEndLoaded())
            QSKIP("libmpv did not load");
    }

    // The process's first open maps libmpv in a worker and opens once it is there; a play
    // asked for meanwhile plays.
    void theFirstOpenLoadsTheLibraryInAWorker()
    {
        // A load happens once per process, so after an earlier attempt there is no first open left
        // to observe.
        if (MpvAudioPlayer::backEndTried())
            QSKIP("libmpv was loaded before this test");
        QVERIFY(!libmpvMapped());
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::file(m_wav), 5000ms);
        QVERIFY(!opened.isFinished());
        QCOMPARE(toString(player.processingState()), QStringLiteral("loading"));
        auto playing = player.play();
        // The playing flag is on at once, while the state is still loading and no sound can have
        // started.
        QVERIFY(player.playing());
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 10000);
        // A library that was found can still fail to load. That says nothing about the player, so
        // the test is skipped before the open's result is judged.
        if (!MpvAudioPlayer::backEndLoaded())
            QSKIP("libmpv did not load");
        QVERIFY2(!failureOf(opened), qPrintable(exceptionText(failureOf(opened))));
        QVERIFY(mpv::Library::wasLoadedInWorker());
        QVERIFY(libmpvMapped());
        // No second play() is made, so a moving position shows that the request made during
        // loading was kept.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 300ms, 5000);
        // The play future lasts as long as the playback does; here it is stop() that finishes it.
        QVERIFY(!playing.isFinished());
        player.stop();
        QTRY_VERIFY(playing.isFinished());
        QCOMPARE(toString(player.processingState()), QStringLiteral("idle"));
    }

    void playsAWavThroughToItsEnd()
    {
        MpvAudioPlayer player({m_dir.path()});
        QList<AudioTime> positions;
        // Both recorders are connected before setSource so that the loading state, checked at the
        // end, is not missed.
        connect(&player, &AudioPlayer::positionChanged, this, [&](AudioTime t) { positions << t; });
        QList<AudioProcessingState> states;
        connect(&player, &AudioPlayer::playerStateChanged, this,
                [&](bool, AudioProcessingState s) { states << s; });

        auto opened = player.setSource(AudioSource::file(m_wav), 5000ms);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 10000);
        QVERIFY(!failureOf(opened));
        QTRY_VERIFY_WITH_TIMEOUT(player.duration().has_value(), 5000);
        // AudioTime counts microseconds: the 3.0 s tone should give 3,000,000, with 0.1 s of
        // tolerance either way.
        QVERIFY(qAbs(player.duration()->count() - 3'000'000) < 100'000);
        QTRY_COMPARE_WITH_TIMEOUT(toString(player.processingState()), QStringLiteral("ready"), 2000);

        auto playing = player.play();
        QVERIFY(player.playing());
        QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty() && positions.last() > 300ms, 5000);
        QVERIFY(std::is_sorted(positions.begin(), positions.end()));

        auto paused = player.pause();
        // Pausing must finish two futures, its own and that of the play it interrupts.
        QTRY_VERIFY_WITH_TIMEOUT(paused.isFinished() && playing.isFinished(), 5000);
        QVERIFY(!player.playing());

        // Seek and speed are both set while paused, and the next play must start with them in
        // force.
        auto seeked = player.seek(1500ms);
        QTRY_VERIFY_WITH_TIMEOUT(seeked.isFinished(), 5000);
        QVERIFY(!failureOf(seeked));
        auto faster = player.setSpeed(2.0);
        QTRY_VERIFY_WITH_TIMEOUT(faster.isFinished(), 5000);
        QVERIFY(!failureOf(faster));

        // Drops the reports of the first play, so that the check below looks at those that arrive
        // from here on.
        positions.clear();
        auto toTheEnd = player.play();
        // Playback goes on from the seek (reported positions trail the output's buffer a little;
        // under load one report from before the seek can still come first).
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(positions.begin(), positions.end(), [](AudioTime t) { return t >= 1000ms; }), 5000);
        // 1.5 s of audio left at twice the speed.
        QTRY_COMPARE_WITH_TIMEOUT(toString(player.processingState()), QStringLiteral("completed"), 8000);
        // Reaching the end finishes the play future without an error, just as a pause does.
        QTRY_VERIFY_WITH_TIMEOUT(toTheEnd.isFinished(), 2000);
        QVERIFY(!failureOf(toTheEnd));
        QVERIFY(states.contains(AudioProcessingState::loading));
    }

    void streamsAnMp3FromLoopback()
    {
        const QString mp3 = sampleMp3();
        if (mp3.isEmpty())
            QSKIP("no sample MP3 (SQ_SAMPLE_ASSET_DIR)");
        QFile f(mp3);
        QVERIFY(f.open(QIODevice::ReadOnly));
        LoopbackHttpServer server;
        server.setReply("/001.mp3", HttpReply::ok(f.readAll(), "audio/mpeg"));
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::stream(server.url(QStringLiteral("/001.mp3"))), 10000ms);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 15000);
        QVERIFY2(!failureOf(opened), qPrintable(exceptionText(failureOf(opened))));
        // Created after the open has finished, so reports made during opening are not counted.
        QSignalSpy positions(&player, &AudioPlayer::positionChanged);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 200ms, 5000);
        QVERIFY(positions.count() > 0);
        player.stop();
        // Checked with no wait, so the state has to be idle by the time stop() returns.
        QCOMPARE(toString(player.processingState()), QStringLiteral("idle"));
    }

    void refusesARedirectToAFile()
    {
        LoopbackHttpServer server;
        HttpReply hop = HttpReply::withStatus(302);
        // The target is a playable WAV inside the player's own permitted root. Opened directly it
        // would work, so the failure has to come from the redirect.
        hop.headers << qMakePair(QByteArray("Location"), QUrl::fromLocalFile(m_wav).toEncoded());
        server.setReply("/001.mp3", hop);
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::stream(server.url(QStringLiteral("/001.mp3"))), 10000ms);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 15000);
        QVERIFY(failureOf(opened));
        // At least one request must have arrived, which shows that the loopback URL itself was
        // accepted and the refusal came after the server's answer.
        QVERIFY(server.requestCount("/001.mp3") >= 1);
    }

    void refusesSourcesBeforeTheBackEndSeesThem_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("lavfi") << "lavfi://sine";
        QTest::newRow("concat") << "concat:/etc/hostname";
        QTest::newRow("ytdl") << "ytdl://x";
    }
    void refusesSourcesBeforeTheBackEndSeesThem()
    {
        QFETCH(QString, url);
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::stream(QUrl(url)), 5000ms);
        // Finished as soon as setSource returns, with no event loop run in between: the refusal
        // does not wait for a load or for the network.
        QVERIFY(opened.isFinished());
        try {
            opened.waitForFinished();
            QFAIL("opened");
        } catch (const AudioPlayerException& e) {
            QCOMPARE(e.code(), kAudioSourceRefused);
        }
        QVERIFY(!player.hasSource());
    }

    void reportsAMissingFile()
    {
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::file(m_dir.filePath(QStringLiteral("none.wav"))), 5000ms);
        // A missing file is noticed before anything is opened, so this failure too is there when
        // setSource returns.
        QVERIFY(opened.isFinished());
        QVERIFY(failureOf(opened));
    }

    void reportsANonAudioFile()
    {
        const QString junk = m_dir.filePath(QStringLiteral("junk.mp3"));
        // The file exists, lies in the permitted root and has an .mp3 name. Only its content is
        // wrong, so the failure may come later and the test waits for it.
        QVERIFY(sq::testing::writeBytes(junk, QByteArray(20000, 'z')));
        MpvAudioPlayer player({m_dir.path()});
        auto opened = player.setSource(AudioSource::file(junk), 5000ms);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 10000);
        QVERIFY(failureOf(opened));
    }

    void reportsADroppedStream()
    {
        const QByteArray wav = sq::testing::sineWav(30.0);
        LoopbackHttpServer server;
        HttpReply reply = HttpReply::ok(wav, "audio/wav");
        // 30 s at 8000 samples of 2 bytes, plus the 44-byte header, is 480,044 bytes. The
        // connection drops after 48,004 of them, about 3 s of sound.
        reply.dropAfterBytes = wav.size() / 10;
        // Without ranges the player cannot fetch the rest by asking for it from an offset.
        reply.acceptRanges = false;
        server.setReply("/001.wav", reply);
        MpvAudioPlayer player({m_dir.path()});
        QSignalSpy errors(&player, &AudioPlayer::playbackError);
        auto opened = player.setSource(AudioSource::stream(server.url(QStringLiteral("/001.wav"))), 10000ms);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isFinished(), 15000);
        if (failureOf(opened))
            return; // broken before it opened: an error too
        auto playing = player.play();
        QTRY_VERIFY_WITH_TIMEOUT(playing.isFinished(), 15000);
        QVERIFY(failureOf(playing));
        // The spy has watched since before the open, so the drop must be signalled exactly once in
        // all, besides failing the play future.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(toString(player.processingState()), QStringLiteral("idle"));
    }

private:
    // Also the one root folder the players are given, so files to be opened must be placed here.
    // It is deleted with its contents when the test object goes.
    QTemporaryDir m_dir;
    QString m_wav;
};

QTEST_GUILESS_MAIN(TestMpvAudioPlayer)
#include "tst_mpv_audio_player.moc"
