// The playback service over the real back end (libmpv, null output): a generated surah of
// three short ayahs plays from a local file to its end, and its middle ayah is heard twice
// before play goes on into the last; a stream whose connection drops is recovered at the
// place it broke and plays to its end.

#include "core/audio/mpv_audio_player.h"
#include "core/audio/tests/wav_writer.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "tests/support/loopback_http_server.h"

#include "packages/quran_audio/quran_audio_messages.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Surah 112 as a 3 s tone of three 1 s ayahs, downloaded; the ayahs and repeat counts
// published, each once in a row.
struct RealRig
{
    QTemporaryDir dir;
    FakeCacheStore store;
    std::unique_ptr<QuranAudioSourceProvider> provider = QuranAudioSourceProvider::qaloonDefaults(store, kRigEndpoints);
    FakeTimings timings;
    std::unique_ptr<QuranAudioService> service;
    QList<QuranPlaybackStatus> statuses;
    QList<int> ayahs;
    QList<qint64> remaining;

    bool make()
    {
        const QString path = dir.filePath(QStringLiteral("112.wav"));
        if (!writeBytes(path, sineWav(3.0)))
            return false;
        timings.surahs.insert(112, evenTimings(112, 3, 0, 1000));
        QuranAudioService::Ports ports;
        ports.player = std::make_unique<MpvAudioPlayer>(QStringList{dir.path()});
        service = std::make_unique<QuranAudioService>(timings, *provider, std::move(ports));
        store.surahPaths.insert(FakeCacheStore::key(service->voiceId(), 112), path);
        QObject::connect(service.get(), &QuranAudioService::stateChanged, service.get(), [this] {
            const QuranAudioPlaybackState& s = service->currentState();
            if (statuses.isEmpty() || statuses.last() != s.status)
                statuses << s.status;
            if (s.ayahNumber && (ayahs.isEmpty() || ayahs.last() != *s.ayahNumber))
                ayahs << *s.ayahNumber;
            if (s.repeatCount && (remaining.isEmpty() || remaining.last() != s.repeatRemaining))
                remaining << s.repeatRemaining;
        });
        return true;
    }
};

} // namespace

class TestQuranAudioRealPlayback : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QString why;
        if (!MpvAudioPlayer::loadBackEnd(&why))
            QSKIP(qPrintable(why));
    }

    // libmpv answers a refused connection and a 404 with one code: the first reads as the
    // network, the second as the open text with its code, neither in English.
    void openFailuresReadAsTheirCause()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        LoopbackHttpServer server;
        MpvAudioPlayer player(QStringList{});
        const auto failureText = [&player](const QUrl& url) {
            QFuture<std::optional<AudioTime>> opened = player.setSource(AudioSource::stream(url), std::chrono::milliseconds(10000));
            if (!QTest::qWaitFor([&] { return opened.isFinished(); }, 15000))
                return QStringLiteral("never answered");
            return audio_messages::playerErrorMessage(failureOf(opened));
        };
        QCOMPARE(failureText(QUrl(QStringLiteral("http://127.0.0.1:%1/001.mp3").arg(port))),
                 QStringLiteral("تعذر الاتصال بمصدر التلاوة. تحقق من الإنترنت أو نزّل السورة."));
        const QString missing = failureText(server.url(QStringLiteral("/none.mp3")));
        QVERIFY2(missing.startsWith(QStringLiteral("تعذر فتح مصدر التلاوة (")) && missing.endsWith(QStringLiteral(").")),
                 qPrintable(missing));
    }

    void aShortSurahPlaysItsAyahsToTheEnd()
    {
        RealRig rig;
        QVERIFY(rig.make());
        QFuture<void> played = rig.service->playSurah(112);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 15000));
        QVERIFY(!failureOf(played));
        QTRY_COMPARE_WITH_TIMEOUT(rig.service->currentState().status, QuranPlaybackStatus::completed, 15000);
        QCOMPARE(rig.statuses.first(), QuranPlaybackStatus::loading);
        QVERIFY(rig.statuses.contains(QuranPlaybackStatus::playing));
        QCOMPARE(rig.ayahs, (QList<int>{1, 2, 3}));
        QCOMPARE(rig.service->currentState().sourceKind,
                 std::optional<QuranAudioSourceKind>(QuranAudioSourceKind::localFile));
        QVERIFY(rig.service->currentState().duration);
    }

    void aRepeatedAyahIsHeardTwiceThenPlaysOn()
    {
        RealRig rig;
        QVERIFY(rig.make());
        QFuture<void> played = rig.service->repeatAyah(112, 2, 2);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 15000));
        QVERIFY2(!failureOf(played), qPrintable(errorTextOf(failureOf(played))));
        QTRY_COMPARE_WITH_TIMEOUT(rig.service->currentState().status, QuranPlaybackStatus::completed, 15000);
        QCOMPARE(rig.remaining, (QList<qint64>{1, 0}));
        QCOMPARE(rig.ayahs, (QList<int>{2, 3}));
        QCOMPARE(rig.service->currentState().repeatCount, 0);
    }

    void aDroppedStreamIsRecoveredWhereItBroke()
    {
        // Surah 112 streamed as a 12 s tone in six ayahs of 2 s; the first answer stops
        // after about 3 s of sound and closes the connection, and the server refuses the
        // back end's own reconnections until the service has noticed the break.
        const QByteArray wav = sineWav(12.0);
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        int answered = 0;
        std::optional<AudioDuration> brokeAt;
        server.setFallback([&wav, &answered, &brokeAt](const sq::testing::HttpRequest&) {
            if (answered++ > 0 && !brokeAt)
                return HttpReply::withStatus(503);
            HttpReply reply = HttpReply::ok(wav, "audio/wav");
            if (answered == 1)
                reply.dropAfterBytes = 50'000;
            return reply;
        });
        FakeCacheStore store;
        const QuranAudioEndpoints endpoints{kRigEndpoints.audioServer, kRigEndpoints.wordTimingServer, server.url()};
        std::unique_ptr<QuranAudioSourceProvider> provider = QuranAudioSourceProvider::qaloonDefaults(store, endpoints);
        FakeTimings timings;
        timings.surahs.insert(112, evenTimings(112, 6, 0, 2000));
        QuranAudioService::Ports ports;
        ports.player = std::make_unique<MpvAudioPlayer>(QStringList{});
        QuranAudioService service(timings, *provider, std::move(ports));
        std::optional<AudioDuration> resumedAt;
        // What the player reported after the resume (named when the place is wrong).
        QStringList reportedAfter;
        QObject::connect(&service.player(), &AudioPlayer::positionChanged, &service, [&](AudioTime t) {
            if (resumedAt && reportedAfter.size() < 8)
                reportedAfter << QString::number(t.count() / 1000);
        });
        bool wasReconnecting = false;
        QStringList seen;
        QObject::connect(&service, &QuranAudioService::stateChanged, &service, [&] {
            const QuranAudioPlaybackState& s = service.currentState();
            const QString line = statusName(s.status) + (s.reconnecting ? QStringLiteral("+") : QString())
                + (s.errorMessage ? QStringLiteral(" ") + *s.errorMessage : QString());
            if (seen.isEmpty() || seen.last() != line)
                seen << line;
            if (s.reconnecting && !brokeAt)
                brokeAt = std::max(s.position, service.player().position());
            if (wasReconnecting && !s.reconnecting && s.status == QuranPlaybackStatus::playing && !resumedAt)
                resumedAt = service.player().position();
            wasReconnecting = s.reconnecting;
        });
        QFuture<void> played = service.playSurah(112);
        QVERIFY(QTest::qWaitFor([&] { return played.isFinished(); }, 15000));
        QVERIFY2(!failureOf(played), qPrintable(errorTextOf(failureOf(played))));
        QTRY_VERIFY2_WITH_TIMEOUT(brokeAt.has_value() || service.currentState().status == QuranPlaybackStatus::completed,
                                  qPrintable(seen.join(u'|')), 20000);
        QVERIFY2(brokeAt.has_value(),
                 qPrintable(QStringLiteral("%1 answers, ended at %2 ms: %3")
                                .arg(answered)
                                .arg(service.currentState().position.count() / 1000)
                                .arg(seen.join(u'|'))));
        QTRY_VERIFY_WITH_TIMEOUT(resumedAt.has_value(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(service.currentState().status, QuranPlaybackStatus::completed, 30000);
        QVERIFY(answered >= 2);
        // 1.5 s before the break (the player reports every 50 ms or so).
        const AudioDuration lost = std::max(*brokeAt - std::chrono::milliseconds(1500), AudioDuration{0});
        QVERIFY2(*resumedAt >= lost - std::chrono::milliseconds(300) && *resumedAt <= lost + std::chrono::milliseconds(600),
                 qPrintable(QStringLiteral("broke at %1 ms, resumed at %2 ms, then reported %3 ms; %4")
                                .arg(brokeAt->count() / 1000)
                                .arg(resumedAt->count() / 1000)
                                .arg(reportedAfter.join(u','), seen.join(u'|'))));
        QVERIFY(*brokeAt > std::chrono::seconds(2));
        QCOMPARE(service.currentState().ayahNumber, std::optional<int>(6));
    }
};

QTEST_GUILESS_MAIN(TestQuranAudioRealPlayback)
#include "tst_quran_audio_real_playback.moc"
