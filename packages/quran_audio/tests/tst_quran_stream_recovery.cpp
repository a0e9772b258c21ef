// Recitation that survives a broken connection, on a scripted player and a manual clock:
// stream recovery with its delays and give-up texts, the stall watch, the resume point (its
// rules in the service, its file) and the now-playing art.

#include "core/assets/asset_bundle.h"
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/quran_audio_art.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_sources.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
namespace msg = sq::audio_messages;

namespace {

const QString kUntimed = QStringLiteral("mp3quran_9102_32");

AudioDuration recMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

template <class T>
bool recFinishes(const QFuture<T>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

std::exception_ptr recNetworkDown()
{
    return std::make_exception_ptr(AudioPlayerException(-1009, QString()));
}

int recOpens(const AudioServiceRig& rig)
{
    return static_cast<int>(rig.player->log.filter(QStringLiteral("open ")).size());
}

// Waits until the chain has run what the clock let go (the attempts run as queued steps).
bool recOpensReach(const AudioServiceRig& rig, int count)
{
    return QTest::qWaitFor([&] { return recOpens(rig) >= count; }, 3000);
}

// Surah 2 in ayahs of 10 s from 0 s, so 25 s lies in ayah 3.
void recPlaySurahTwo(AudioServiceRig& rig, AudioDuration at)
{
    rig.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
    rig.player->defaultDuration = std::chrono::seconds(300);
    QVERIFY(recFinishes(rig.service->playSurah(2)));
    rig.player->tick(at);
}

QString recLocalFile(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("002.mp3"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray(9000, 'x'));
    return path;
}

} // namespace

class TestQuranStreamRecovery : public QObject
{
    Q_OBJECT

private slots:
    void theGiveUpTextsNameThePlace_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("surah");
        QTest::addColumn<QString>("text");
        QTest::newRow("connection, at an ayah")
            << msg::kNetwork << 3 << 2
            << "انقطع الاتصال بمصدر التلاوة، فتوقفت عند الآية 3 من سورة البقرة. اضغط ▶ للمتابعة من حيث توقفت، أو نزّل السورة للاستماع دون اتصال.";
        QTest::newRow("a stall gives up as a connection")
            << msg::kGeneral << 0 << 114
            << "انقطع الاتصال بمصدر التلاوة، فتوقفت في سورة الناس. اضغط ▶ للمتابعة من حيث توقفت، أو نزّل السورة للاستماع دون اتصال.";
        QTest::newRow("any other reason")
            << msg::kStreamEndedShort << 12 << 18
            << "تعذر متابعة التلاوة، فتوقفت عند الآية 12 من سورة الكهف. اضغط ▶ للمتابعة من حيث توقفت.";
    }
    void theGiveUpTextsNameThePlace()
    {
        QFETCH(QString, reason);
        QFETCH(int, ayah);
        QFETCH(int, surah);
        QFETCH(QString, text);
        QCOMPARE(msg::recoveryGivenUp(reason, ayah ? std::optional<int>(ayah) : std::nullopt, surah), text);
    }

    void sixAttemptsAfterGrowingDelaysThenTheConnectionMessage()
    {
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(25'000));
        for (int i = 0; i < 6; ++i)
            rig.player->scriptOpen(FakeAudioPlayer::fails(recNetworkDown()));
        const int before = recOpens(rig);
        rig.player->failPlay(recNetworkDown());
        QCOMPARE(rig.state().status, QuranPlaybackStatus::buffering);
        QVERIFY(rig.state().reconnecting);
        QVERIFY(!rig.state().errorMessage);
        QVERIFY(rig.service->recovering());
        const QList<qint64> delays{1000, 2000, 4000, 8000, 15000, 30000};
        for (int i = 0; i < delays.size(); ++i) {
            QCOMPARE(rig.service->recoveryAttempt(), qint64(i + 1));
            QCOMPARE(*rig.service->recoveryDueAt() - rig.clock.nowMs(), delays.at(i));
            rig.clock.advance(delays.at(i) - 1);
            QTest::qWait(5);
            QCOMPARE(recOpens(rig), before + i);
            rig.clock.advance(1);
            QVERIFY(recOpensReach(rig, before + i + 1));
            if (i + 1 < delays.size()) {
                QVERIFY(QTest::qWaitFor([&] { return rig.service->recoveryDueAt().has_value(); }, 3000));
                QCOMPARE(rig.state().status, QuranPlaybackStatus::buffering);
                QVERIFY(rig.state().reconnecting);
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return rig.state().status == QuranPlaybackStatus::error; }, 3000));
        QVERIFY(!rig.service->recovering());
        QVERIFY(!rig.state().reconnecting);
        QCOMPARE(rig.state().errorMessage,
                 std::optional<QString>(msg::recoveryGivenUp(msg::kNetwork, 3, 2)));
        // Every attempt opened the stream anew.
        QCOMPARE(rig.player->log.filter(QStringLiteral("open https://recitations.example/qalun/khalij/002.mp3")).size(),
                 7);
    }

    void aBreakWhilePausedRecoversPausedWithoutPlaying()
    {
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(180'000));
        QVERIFY(recFinishes(rig.service->pause()));
        rig.player->log.clear();
        rig.player->reportError(recNetworkDown());
        QCOMPARE(rig.state().status, QuranPlaybackStatus::buffering);
        rig.clock.advance(1000);
        QVERIFY(QTest::qWaitFor([&] { return !rig.service->recovering(); }, 3000));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::paused);
        QVERIFY(!rig.state().reconnecting);
        QCOMPARE(rig.player->seeks.last(), recMs(178'500));
        QVERIFY(!rig.player->log.contains(QStringLiteral("play")));
        // The ayah published when it broke.
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(19));
    }

    void aDownloadDuringTheWaitStartsTheNextAttemptAtOnce()
    {
        QTemporaryDir dir;
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(25'000));
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        rig.player->reportError(recNetworkDown());
        rig.clock.advance(1000);
        QVERIFY(QTest::qWaitFor([&] { return rig.player->openPending(); }, 3000));
        // The download lands while the first attempt still waits for the stream.
        rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 2), recLocalFile(dir));
        rig.player->failOpen(recNetworkDown());
        // No time passes before the next attempt.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->recoveryDueAt() == rig.clock.nowMs(); }, 3000));
        rig.clock.advance(0);
        QVERIFY(QTest::qWaitFor([&] { return !rig.service->recovering(); }, 3000));
        QCOMPARE(rig.player->lastSource.kind, AudioSource::Kind::localFile);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.player->seeks.last(), recMs(23'500));
        QCOMPARE(rig.state().sourceKind, std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::localFile));
    }

    void aBreakSoonAfterARecoveryContinuesTheDelays_data()
    {
        QTest::addColumn<qint64>("playedMs");
        QTest::addColumn<qint64>("delayMs");
        QTest::newRow("10 s after: the next delay") << 10'000LL << 2000LL;
        QTest::newRow("25 s after: from the first again") << 25'000LL << 1000LL;
    }
    void aBreakSoonAfterARecoveryContinuesTheDelays()
    {
        QFETCH(qint64, playedMs);
        QFETCH(qint64, delayMs);
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(60'000));
        rig.player->reportError(recNetworkDown());
        rig.clock.advance(1000);
        QVERIFY(QTest::qWaitFor([&] { return rig.state().status == QuranPlaybackStatus::playing; }, 3000));
        rig.player->tick(recMs(58'500 + playedMs));
        rig.player->reportError(recNetworkDown());
        QVERIFY(rig.service->recovering());
        QCOMPARE(*rig.service->recoveryDueAt() - rig.clock.nowMs(), delayMs);
    }

    void aPauseDuringARecoveryEndsIt()
    {
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(25'000));
        rig.player->reportError(recNetworkDown());
        const int opened = recOpens(rig);
        QVERIFY(recFinishes(rig.service->pause()));
        QVERIFY(!rig.service->recovering());
        QVERIFY(!rig.state().reconnecting);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::paused);
        rig.clock.advance(120'000);
        QTest::qWait(5);
        QCOMPARE(recOpens(rig), opened);
    }

    void errorsThatAreNotRetried_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("abort changes nothing") << "abort" << int(QuranPlaybackStatus::playing);
        QTest::newRow("a session error is published") << "session" << int(QuranPlaybackStatus::error);
        QTest::newRow("a local file is published") << "local" << int(QuranPlaybackStatus::error);
    }
    void errorsThatAreNotRetried()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QTemporaryDir dir;
        AudioServiceRig rig;
        if (kind == QLatin1String("local"))
            rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 2), recLocalFile(dir));
        recPlaySurahTwo(rig, recMs(25'000));
        if (kind == QLatin1String("abort"))
            rig.player->reportError(std::make_exception_ptr(AudioPlatformException(QStringLiteral("abort"), QString())));
        else if (kind == QLatin1String("session"))
            rig.player->reportError(std::make_exception_ptr(
                AudioPlatformException(QStringLiteral("E1"), QStringLiteral("Audio Session refused"))));
        else
            rig.player->reportError(recNetworkDown());
        QVERIFY(!rig.service->recovering());
        QVERIFY(!rig.state().reconnecting);
        QCOMPARE(int(rig.state().status), status);
        rig.clock.advance(60'000);
        QTest::qWait(5);
        QCOMPARE(int(rig.state().status), status);
    }

    void theStallWatch_data()
    {
        QTest::addColumn<bool>("resumes");
        QTest::newRow("30 s in buffering starts a recovery") << false;
        QTest::newRow("playing again cancels it") << true;
    }
    void theStallWatch()
    {
        QFETCH(bool, resumes);
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(25'000));
        rig.player->setBuffering(true);
        QVERIFY(rig.service->stallWatchRunning());
        rig.clock.advance(10'000);
        if (resumes) {
            rig.player->setBuffering(false);
            QVERIFY(!rig.service->stallWatchRunning());
        }
        rig.clock.advance(20'000);
        QCOMPARE(rig.service->recovering(), !resumes);
        QCOMPARE(rig.state().reconnecting, !resumes);
        QCOMPARE(rig.state().status, resumes ? QuranPlaybackStatus::playing : QuranPlaybackStatus::buffering);
    }

    void theHooksOfEarlierPathsBeginARecovery_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a stream that ends before its last ayah") << "short";
        QTest::newRow("the quiet advance to a broken stream") << "advance";
        QTest::newRow("a passage whose stream fails") << "passage";
    }
    void theHooksOfEarlierPathsBeginARecovery()
    {
        QFETCH(QString, path);
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, evenTimings(1, 7, 0, 10'000));
        rig.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
        rig.player->defaultDuration = std::chrono::seconds(300);
        QString reason;
        if (path == QLatin1String("short")) {
            QVERIFY(recFinishes(rig.service->playSurah(2)));
            rig.player->tick(recMs(100'000));
            rig.player->complete(recMs(100'000));
            reason = msg::kStreamEndedShort;
        } else if (path == QLatin1String("advance")) {
            rig.service->setContinueToNextSurah(true);
            QVERIFY(recFinishes(rig.service->playSurah(1)));
            rig.player->scriptOpen(FakeAudioPlayer::fails(recNetworkDown()));
            rig.player->tick(recMs(70'000));
            rig.player->complete(recMs(70'000));
            reason = msg::kNetwork;
        } else {
            rig.player->scriptOpen(FakeAudioPlayer::fails(recNetworkDown()));
            QFuture<void> played =
                rig.service->playAyahRanges({QuranAudioRange{2, 4, 6}, QuranAudioRange{2, 8, 9}});
            QVERIFY(recFinishes(played));
            reason = msg::kNetwork;
        }
        QVERIFY(QTest::qWaitFor([&] { return rig.service->recovering(); }, 3000));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::buffering);
        QVERIFY(rig.state().reconnecting);
        QCOMPARE(rig.state().surahNumber, std::optional<int>(2));
        rig.clock.advance(1000);
        QVERIFY(QTest::qWaitFor([&] { return rig.state().status == QuranPlaybackStatus::playing; }, 3000));
        QVERIFY(!rig.state().reconnecting);
        const AudioDuration expected = path == QLatin1String("short") ? recMs(98'500)
            : path == QLatin1String("advance")                         ? recMs(0)
                                                                       : recMs(30'000);
        QCOMPARE(rig.player->seeks.last(), expected);
        Q_UNUSED(reason);
    }
};

QTEST_GUILESS_MAIN(TestQuranStreamRecovery)
#include "tst_quran_stream_recovery.moc"
