// The console's queue panel over a playback service on a scripted player: continuing into
// the next surah, an ayah step across the surah's edge, voice switches and their outcomes,
// and the queue list with shuffle on.

#include "features/quran_audio/audio_queue_panel.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

AudioDuration consoleQueueMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// Ayah a from 1000 + 3000 (a - 1) ms, 2 s long.
qint64 consoleQueueAyahAt(int ayah)
{
    return 1000 + 3000 * (ayah - 1) + 500;
}

} // namespace

class TstAudioConsoleQueue : public QObject
{
    Q_OBJECT

private slots:
    void walksTheQueueStepsAndSwitches()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(113, evenTimings(113, 5, 1000, 2000, 1000));
        rig.timings.surahs.insert(114, evenTimings(114, 6, 1000, 2000, 1000));
        AudioQueuePanel panel;
        panel.setService(rig.service.get());
        QSignalSpy stepped(&panel, &AudioQueuePanel::stepped);
        QSignalSpy switched(&panel, &AudioQueuePanel::switched);

        panel.setContinueToNextSurah(true);
        QVERIFY(panel.continueToNextSurah());
        const QFuture<void> played = rig.service->playSurah(113);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 3000));
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(panel.items().size(), 114);
        QCOMPARE(panel.currentIndex(), 112);
        QVERIFY(panel.items().at(112).toMap().value(QStringLiteral("current")).toBool());

        // The step forward at the last ayah lands on ayah 1 of surah 114.
        rig.player->tick(consoleQueueMs(consoleQueueAyahAt(5)));
        QVERIFY(panel.canStepForward());
        panel.stepForward();
        QTRY_COMPARE(stepped.count(), 1);
        QCOMPARE(panel.lastStep(), QStringLiteral("114:1"));
        QCOMPARE(panel.currentIndex(), 113);

        // Another timed voice during ayah 3 goes on at ayah 3.
        rig.player->tick(consoleQueueMs(consoleQueueAyahAt(3)));
        panel.switchWhilePlaying(QStringLiteral("jabal_qaloon"));
        QTRY_COMPARE(switched.count(), 1);
        QCOMPARE(panel.switchOutcome(), QStringLiteral("continued"));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(3));
        QCOMPARE(rig.voice(), QStringLiteral("jabal_qaloon"));

        // An untimed voice starts the surah again.
        panel.switchWhilePlaying(QStringLiteral("mp3quran_9102_32"));
        QTRY_COMPARE(switched.count(), 2);
        QCOMPARE(panel.switchOutcome(), QStringLiteral("fromSurahStart"));
        QCOMPARE(rig.player->seeks.last(), AudioTime{0});

        // The seven-surah voice lacks surah 114: kept, with the surah named.
        panel.switchWhilePlaying(QStringLiteral("mp3quran_9110_40"));
        QTRY_COMPARE(switched.count(), 3);
        QCOMPARE(panel.switchOutcome(), QStringLiteral("kept"));
        QCOMPARE(panel.switchMessage(), QStringLiteral("صوت الجزيرة لم يسجّل سورة الناس."));
        QCOMPARE(rig.voice(), QStringLiteral("mp3quran_9102_32"));

        // Shuffle on: the current item comes first in the play order and stays marked.
        panel.setShuffle(true);
        QVERIFY(panel.shuffle());
        const QVariantMap current = panel.items().at(113).toMap();
        QVERIFY(current.value(QStringLiteral("current")).toBool());
        QCOMPARE(current.value(QStringLiteral("turn")).toInt(), 1);
        QCOMPARE(current.value(QStringLiteral("reciterId")).toString(), QStringLiteral("mp3quran_9102_32"));

        panel.setRepeatMode(QStringLiteral("all"));
        QCOMPARE(panel.repeatMode(), QStringLiteral("all"));
        panel.nextRepeatMode();
        QCOMPARE(panel.repeatMode(), QStringLiteral("off"));
        panel.setRepeatMode(QStringLiteral("sometimes"));
        QCOMPARE(panel.repeatMode(), QStringLiteral("off"));
    }
};

QTEST_MAIN(TstAudioConsoleQueue)
#include "tst_audio_console_queue.moc"
