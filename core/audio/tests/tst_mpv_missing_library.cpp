#include "core/audio/internal/mpv_library.h"
#include "core/audio/mpv_audio_player.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace std::chrono_literals;

class TestMpvMissingLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Choosing sees the missing path without loading; the first open, which waits for the
    // load, fails as every later one does, and the log names what was tried.
    void everyOpenFailsWithAPlayerError()
    {
        mpv::Library::setNamesForTesting({QStringLiteral("/nonexistent/libmpv.so.2")});
        QString why;
        QVERIFY(!MpvAudioPlayer::chooseBackEnd(&why));
        QVERIFY2(why.contains(QStringLiteral("/nonexistent/libmpv.so.2")), qPrintable(why));
        QVERIFY(MpvAudioPlayer::backEndChosen());
        QVERIFY(!MpvAudioPlayer::backEndTried());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.mp3"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(9000, 'a'));
        f.close();
        MpvAudioPlayer player({dir.path()});
        // The names and paths tried go to the log; the listener gets the code alone.
        const auto failure = [](QFuture<std::optional<AudioTime>> opened) -> std::pair<int, QString> {
            try {
                opened.waitForFinished();
            } catch (const AudioPlayerException& e) {
                return {e.code(), e.playerMessage()};
            }
            return {0, QStringLiteral("opened without libmpv")};
        };
        const std::pair<int, QString> expected{-1, QString()};
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^\\[MpvAudioPlayer\\] libmpv not loaded \\(.*/nonexistent/libmpv\\.so\\.2")));
        auto first = player.setSource(AudioSource::file(file), 5000ms);
        QVERIFY(!first.isFinished());
        QCOMPARE(toString(player.processingState()), QStringLiteral("loading"));
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(failure(first), expected);
        QVERIFY(MpvAudioPlayer::backEndTried());
        QVERIFY(!MpvAudioPlayer::backEndLoaded());
        QCOMPARE(toString(player.processingState()), QStringLiteral("idle"));

        // Once tried, an open fails at once.
        QVERIFY(!MpvAudioPlayer::loadBackEnd());
        for (int i = 0; i < 2; ++i) {
            auto opened = player.setSource(AudioSource::file(file), 5000ms);
            QVERIFY(opened.isFinished());
            QCOMPARE(failure(opened), expected);
        }
        // Nothing else hangs either.
        QVERIFY(player.play().isFinished());
        QVERIFY(player.pause().isFinished());
        QVERIFY(player.stop().isFinished());
    }
};

QTEST_GUILESS_MAIN(TestMpvMissingLibrary)
#include "tst_mpv_missing_library.moc"
