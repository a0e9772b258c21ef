/*
 * Wraps a scripted player in a SessionSafeAudioPlayer and makes its next play fail. An
 * AudioPlatformException must end with the inner player paused, while an AudioPlayerException
 * leaves its playing flag on; in both cases the caller's future carries the error.
 */
#include "core/audio/session_safe_audio_player.h"
#include "core/audio/testing/fake_audio_player.h"

#include <QtTest/QtTest>

using namespace sq;
using sq::testing::FakeAudioPlayer;

class TestSessionSafeAudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void aPlatformFailureLeavesThePlayerPaused_data()
    {
        QTest::addColumn<bool>("platform");
        QTest::addColumn<bool>("pausedAfter");
        QTest::newRow("platform exception") << true << true;
        QTest::newRow("player error") << false << false;
    }
    void aPlatformFailureLeavesThePlayerPaused()
    {
        QFETCH(bool, platform);
        QFETCH(bool, pausedAfter);
        auto owned = std::make_unique<FakeAudioPlayer>();
        // Taken before the move, since the wrapper then owns the fake; the reference is valid only
        // while the wrapper lives.
        FakeAudioPlayer& fake = *owned;
        SessionSafeAudioPlayer player(std::move(owned));
        player.setSource(AudioSource::file(QStringLiteral("/a.mp3")), std::chrono::milliseconds(1000));
        fake.failNextPlayNow(platform ? std::make_exception_ptr(AudioPlatformException(QStringLiteral("x"), QStringLiteral("no")))
                                      : std::make_exception_ptr(AudioPlayerException(3, QStringLiteral("bad"))));
        QFuture<void> played = player.play();
        QTRY_VERIFY(played.isFinished());
        bool failed = false;
        try {
            played.waitForFinished();
        } catch (const std::exception&) {
            failed = true;
        }
        QVERIFY(failed); // the caller still gets the error
        // The fake keeps its playing flag on when a play fails, so only a pause by the wrapper can
        // turn it off. That may follow the future's end, hence the retry.
        QTRY_COMPARE(fake.playing(), !pausedAfter);
    }
};

QTEST_GUILESS_MAIN(TestSessionSafeAudioPlayer)
#include "tst_session_safe_audio_player.moc"
