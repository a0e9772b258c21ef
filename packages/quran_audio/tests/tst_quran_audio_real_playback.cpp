// The playback service over the real back end (libmpv, null output): a generated surah of
// three short ayahs plays from a local file to its end.

#include "core/audio/mpv_audio_player.h"
#include "core/audio/tests/wav_writer.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

class TestQuranAudioRealPlayback : public QObject
{
    Q_OBJECT

private slots:
    void aShortSurahPlaysItsAyahsToTheEnd()
    {
        QString why;
        if (!MpvAudioPlayer::loadBackEnd(&why))
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("112.wav"));
        QVERIFY(writeFile(path, sineWav(3.0)));

        FakeCacheStore store;
        auto provider = QuranAudioSourceProvider::qaloonDefaults(store, kRigEndpoints);
        FakeTimings timings;
        timings.surahs.insert(112, evenTimings(112, 3, 0, 1000));
        QuranAudioService::Ports ports;
        ports.player = std::make_unique<MpvAudioPlayer>(QStringList{dir.path()});
        QuranAudioService service(timings, *provider, std::move(ports));
        store.surahPaths.insert(FakeCacheStore::key(service.voiceId(), 112), path);

        QList<QuranPlaybackStatus> statuses;
        QList<int> ayahs;
        connect(&service, &QuranAudioService::stateChanged, this, [&] {
            const QuranAudioPlaybackState& s = service.currentState();
            if (statuses.isEmpty() || statuses.last() != s.status)
                statuses << s.status;
            if (s.ayahNumber && (ayahs.isEmpty() || ayahs.last() != *s.ayahNumber))
                ayahs << *s.ayahNumber;
        });
        QFuture<void> played = service.playSurah(112);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 15000));
        QVERIFY(!failureOf(played));
        QTRY_COMPARE_WITH_TIMEOUT(service.currentState().status, QuranPlaybackStatus::completed, 15000);
        QCOMPARE(statuses.first(), QuranPlaybackStatus::loading);
        QVERIFY(statuses.contains(QuranPlaybackStatus::playing));
        QCOMPARE(ayahs, (QList<int>{1, 2, 3}));
        QCOMPARE(service.currentState().sourceKind, std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::localFile));
        QVERIFY(service.currentState().duration);
    }
};

QTEST_GUILESS_MAIN(TestQuranAudioRealPlayback)
#include "tst_quran_audio_real_playback.moc"
