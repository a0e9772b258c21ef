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
    void everyOpenFailsWithAPlayerError()
    {
        mpv::Library::setNamesForTesting({QStringLiteral("/nonexistent/libmpv.so.2")});
        QVERIFY(!MpvAudioPlayer::loadBackEnd());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.mp3"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(9000, 'a'));
        f.close();
        MpvAudioPlayer player({dir.path()});
        for (int i = 0; i < 2; ++i) {
            auto opened = player.setSource(AudioSource::file(file), 5000ms);
            QVERIFY(opened.isFinished());
            try {
                opened.waitForFinished();
                QFAIL("opened without libmpv");
            } catch (const AudioPlayerException& e) {
                // The names and paths tried go to the log; the listener gets the code alone.
                QCOMPARE(e.code(), -1);
                QCOMPARE(e.playerMessage(), QString());
            }
        }
        // Nothing else hangs either.
        QVERIFY(player.play().isFinished());
        QVERIFY(player.pause().isFinished());
        QVERIFY(player.stop().isFinished());
    }
};

QTEST_GUILESS_MAIN(TestMpvMissingLibrary)
#include "tst_mpv_missing_library.moc"
