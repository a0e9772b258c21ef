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
    void offersAndResumesByTheirRules_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("pointVoice");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("offered");
        QTest::newRow("untimed at 2.9 s") << kUntimed << kUntimed << 0 << 2900LL << false;
        QTest::newRow("untimed at 3.0 s") << kUntimed << kUntimed << 0 << 3000LL << true;
        QTest::newRow("untimed: its ayah is not offered") << kUntimed << kUntimed << 4 << 3000LL << true;
        QTest::newRow("timed at 0 with an ayah") << "khalij_qaloon" << "khalij_qaloon" << 1 << 0LL << true;
        QTest::newRow("another voice's point") << "khalij_qaloon" << kUntimed << 0 << 60'000LL << false;
    }
    void offersAndResumesByTheirRules()
    {
        QFETCH(QString, voice);
        QFETCH(QString, pointVoice);
        QFETCH(int, ayah);
        QFETCH(qint64, positionMs);
        QFETCH(bool, offered);
        AudioServiceRig rig;
        rig.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
        QVERIFY(recFinishes(rig.service->setReciter(voice)));
        const QuranResumePoint point{pointVoice, 2, recMs(positionMs), ayah ? std::optional<int>(ayah) : std::nullopt};
        rig.service->restoreResumePoint(point);
        QCOMPARE(rig.service->resumePoint(), std::optional<QuranResumePoint>(point));
        const std::optional<QuranResumeOffer> offer = rig.service->resumeOffer();
        QCOMPARE(offer.has_value(), offered);
        if (offer) {
            QCOMPARE(offer->surah, 2);
            QCOMPARE(offer->ayah, voice == kUntimed ? std::nullopt : point.ayah);
            QCOMPARE(offer->position, point.position);
        }
        QFuture<bool> resumed = rig.service->resumeSurah(2);
        QVERIFY(recFinishes(resumed));
        QCOMPARE(resumed.result(), offered);
        QCOMPARE(recOpens(rig), offered ? 1 : 0);
        if (offered) {
            // An ayah-timed point enters its ayah; an untimed one its position.
            QCOMPARE(rig.player->seeks.last(), voice == kUntimed ? point.position : recMs(0));
            QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        }
    }

    void resumeAfterAnErrorGoesBackToThePointOfItsVoice_data()
    {
        QTest::addColumn<bool>("ownVoice");
        QTest::newRow("the current voice's point") << true;
        QTest::newRow("another voice's point is ignored") << false;
    }
    void resumeAfterAnErrorGoesBackToThePointOfItsVoice()
    {
        QFETCH(bool, ownVoice);
        AudioServiceRig rig;
        recPlaySurahTwo(rig, recMs(25'000));
        QVERIFY(recFinishes(rig.service->pause()));
        const QuranResumePoint kept = *rig.service->resumePoint();
        QCOMPARE(kept.ayah, std::optional<int>(3));
        // A failure that is not retried, then play is pressed.
        rig.player->reportError(std::make_exception_ptr(
            AudioPlatformException(QStringLiteral("E2"), QStringLiteral("session ended"))));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::error);
        if (!ownVoice) {
            QVERIFY(recFinishes(rig.service->setReciter(kUntimed)));
            rig.player->reportError(std::make_exception_ptr(
                AudioPlatformException(QStringLiteral("E2"), QStringLiteral("session ended"))));
        }
        const int opened = recOpens(rig);
        QVERIFY(recFinishes(rig.service->resume()));
        QCOMPARE(recOpens(rig), ownVoice ? opened + 1 : opened);
        if (ownVoice) {
            QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
            // The entry of ayah 3 (right after ayah 2's end).
            QCOMPARE(rig.player->seeks.last(), recMs(20'000));
        }
    }

    void thePointFollowsThePlayHead_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<int>("changes");
        QTest::newRow("timed: once per ayah") << true << QList<qint64>{1000, 4000, 9000, 11'000, 12'000, 21'000} << 3;
        QTest::newRow("untimed: every 5 s of audio") << false << QList<qint64>{1000, 4000, 6500, 9000, 11'400, 30'000}
                                                     << 3;
    }
    void thePointFollowsThePlayHead()
    {
        QFETCH(bool, timed);
        QFETCH(QList<qint64>, ticks);
        QFETCH(int, changes);
        AudioServiceRig rig;
        if (!timed)
            QVERIFY(recFinishes(rig.service->setReciter(kUntimed)));
        rig.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
        rig.player->defaultDuration = std::chrono::seconds(300);
        QVERIFY(recFinishes(rig.service->playSurah(2)));
        int seen = 0;
        QObject::connect(rig.service.get(), &QuranAudioService::resumePointChanged, rig.service.get(), [&] { ++seen; });
        for (qint64 t : ticks)
            rig.player->tick(recMs(t));
        QCOMPARE(seen, changes);
        QCOMPARE(rig.service->resumePoint()->ayah, timed ? std::optional<int>(3) : std::nullopt);
        // The end of the audio clears it.
        rig.player->complete();
        QVERIFY(!rig.service->resumePoint());
    }

    void thePointIsKeptInItsFile()
    {
        TempAppFolders folders;
        const QString path = resumePointFilePath();
        QVERIFY(path.startsWith(folders.appSupport()));
        QVERIFY(QDir().mkpath(folders.appSupport()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"reciter_id\":\"khalij_qaloon\",\"surah\":2,\"ayah\":5,\"position_ms\":40000}");
        }
        AudioServiceRig rig;
        keepResumePointOnDevice(*rig.service);
        keepResumePointOnDevice(*rig.service);
        QVERIFY(QTest::qWaitFor([&] { return rig.service->hasResumePoint(); }, 3000));
        QCOMPARE(rig.service->resumeOffer(), std::optional<QuranResumeOffer>(QuranResumeOffer{2, 5, recMs(40'000)}));

        rig.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
        rig.player->defaultDuration = std::chrono::seconds(300);
        QVERIFY(recFinishes(rig.service->resumeSurah(2)));
        QCOMPARE(rig.player->seeks.last(), recMs(40'000));
        // Two pauses at one place write once.
        // Within the point's ayah the play head does not move it.
        rig.player->tick(recMs(45'000));
        const qint64 before = resumePointWritesOf(*rig.service);
        QVERIFY(recFinishes(rig.service->pause()));
        QVERIFY(recFinishes(rig.service->resume()));
        QVERIFY(recFinishes(rig.service->pause()));
        QVERIFY(QTest::qWaitFor([&] { return resumePointWritesOf(*rig.service) == before + 1; }, 3000));
        QTest::qWait(20);
        QCOMPARE(resumePointWritesOf(*rig.service), before + 1);

        // Quick changes are written in order; the last one stays.
        QVERIFY(recFinishes(rig.service->resume()));
        for (qint64 t : {52'000, 63'000, 74'000})
            rig.player->tick(recMs(t));
        QVERIFY(QTest::qWaitFor([&] { return resumePointWritesOf(*rig.service) == before + 4; }, 3000));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{\"reciter_id\":\"khalij_qaloon\",\"surah\":2,\"ayah\":8,\"position_ms\":74000}"));
        f.close();
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".part")));
        // No point: no file.
        rig.player->complete();
        QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(path); }, 3000));
    }

    void aMalformedFileGivesNoPoint()
    {
        TempAppFolders folders;
        QVERIFY(QDir().mkpath(folders.appSupport()));
        {
            QFile f(resumePointFilePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"reciter_id\":\"khalij_qaloon\",\"surah\":115}");
        }
        AudioServiceRig rig;
        keepResumePointOnDevice(*rig.service);
        QTest::qWait(20);
        QVERIFY(!rig.service->hasResumePoint());
        QVERIFY(resumePointKeptOnDevice(*rig.service));
    }

    void aShortImageIsRejectedAndTheFallbackKeptForTheRun()
    {
        TempAppFolders folders;
        QTemporaryDir overlay;
        const QString icon = overlay.filePath(QStringLiteral("assets/images/app_icon.png"));
        QVERIFY(QDir().mkpath(QFileInfo(icon).path()));
        {
            QFile f(icon);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(2000, 'i'));
        }
        AssetBundle::setOverlayRoot(overlay.path());
        FakeHttpClient http;
        const QUrl image(QStringLiteral("https://img.example/p/v.PNG"));
        http.setReply(image, FakeHttpReply::ok(QByteArray(900, 'p')));
        QuranAudioArt art(&http);
        QFuture<std::optional<QUrl>> first = art.resolve(QStringLiteral("v1"), image.toString());
        QVERIFY(recFinishes(first));
        const QUrl fallback = QUrl::fromLocalFile(QuranAudioArt::folder() + QStringLiteral("/quran_audio_art_fallback.png"));
        QCOMPARE(first.result(), std::optional<QUrl>(fallback));
        QVERIFY(QuranAudioArt::folder().startsWith(folders.cache()));
        QVERIFY(QTest::qWaitFor([&] { return !art.fetching(QStringLiteral("v1")); }, 3000));
        QCOMPARE(art.memo(QStringLiteral("v1")), std::optional<QUrl>(fallback));
        // Not fetched again for the rest of the run.
        QFuture<std::optional<QUrl>> again = art.resolve(QStringLiteral("v1"), image.toString());
        QVERIFY(recFinishes(again));
        QCOMPARE(again.result(), std::optional<QUrl>(fallback));
        QCOMPARE(http.requestCount(image), 1);

        // A full image is kept under the voice's name with the address's extension.
        http.setReply(image, FakeHttpReply::ok(QByteArray(1500, 'p')));
        QFuture<std::optional<QUrl>> fetched = art.fromNetwork(QStringLiteral("v2"), image.toString());
        QVERIFY(recFinishes(fetched));
        QCOMPARE(fetched.result()->toLocalFile(), QuranAudioArt::folder() + QStringLiteral("/quran_audio_art_net_v2.png"));
        // Addresses that may not be fetched, and ids that may not name a file.
        QFuture<std::optional<QUrl>> plain = art.fromNetwork(QStringLiteral("v3"), QStringLiteral("http://img.example/a.png"));
        QFuture<std::optional<QUrl>> unsafe = art.fromNetwork(QStringLiteral("../v4"), image.toString());
        QVERIFY(recFinishes(plain) && recFinishes(unsafe));
        QVERIFY(!plain.result() && !unsafe.result());
        AssetBundle::setOverlayRoot(QString());
    }

    void anAssetCopyIsRewrittenOnlyWhenItsLengthDiffers()
    {
        TempAppFolders folders;
        QTemporaryDir overlay;
        const QString asset = overlay.filePath(QStringLiteral("assets/images/reciters/v.jpg"));
        QVERIFY(QDir().mkpath(QFileInfo(asset).path()));
        auto writeAsset = [&asset](const QByteArray& bytes) {
            QFile f(asset);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(writeAsset(QByteArray(3000, 'a')));
        AssetBundle::setOverlayRoot(overlay.path());
        QuranAudioArt art;
        auto copy = [&art] {
            QFuture<std::optional<QUrl>> f = art.fromAsset(QStringLiteral("art_v"), QStringLiteral("assets/images/reciters/v.jpg"));
            return recFinishes(f) && f.result() ? f.result()->toLocalFile() : QString();
        };
        const QString target = copy();
        QCOMPARE(target, QuranAudioArt::folder() + QStringLiteral("/quran_audio_art_v.jpg"));
        auto content = [&target] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY(writeAsset(QByteArray(3000, 'b')));
        QCOMPARE(copy(), target);
        QCOMPARE(content(), QByteArray(3000, 'a'));
        QVERIFY(writeAsset(QByteArray(3001, 'c')));
        QCOMPARE(copy(), target);
        QCOMPARE(content(), QByteArray(3001, 'c'));
        AssetBundle::setOverlayRoot(QString());
    }
};

QTEST_GUILESS_MAIN(TestQuranStreamRecovery)
#include "tst_quran_stream_recovery.moc"
