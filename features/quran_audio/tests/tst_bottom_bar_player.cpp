// The reader's player over a playback service on a scripted player and the listening doubles:
// position-only publications rebuild nothing, the live readout follows only while shown, the
// countdown ticks on the manual clock, the repeat cycle reaches the engine with its toasts,
// ayah steps ask the host first, a dismiss stops plays still waiting, and the saved-settings
// start falls back to the plain surah.

#include "features/quran_audio/player/bottom_bar_player_state.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "features/quran_audio/player/live_position.h"
#include "features/quran_audio/player/saved_settings_playback.h"
#include "features/quran_audio/player/talqeen_turn_countdown.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

AudioDuration playerMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// Runs the event loop while waiting, since the service needs it to make progress; a blocking wait
// on the future would stall it. Returns false after 3 s. It tells only that the future ended, not
// how playback turned out.
bool playerFinishes(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

// A playback service on a scripted player, the listening doubles and the player state under test,
// all on one manual clock. The player state is declared last and so destroyed first, before the
// engine, downloads and clock it was built on.
struct PlayerRig
{
    AudioServiceRig audio;
    ScriptedListeningEngine engine;
    ScriptedListeningDownloads downloads;
    std::unique_ptr<BottomBarPlayerState> player;

    PlayerRig()
    {
        engine.service = audio.service.get();
        // The default voice is both known to the downloads and selected, so the player has a voice
        // to start with.
        downloads.recitations.insert(QuranAudioService::defaultVoiceId(),
                                     {QuranAudioService::defaultVoiceId(), QStringLiteral("القارئ"), QStringLiteral("قالون")});
        downloads.selectedId = QuranAudioService::defaultVoiceId();
        player = std::make_unique<BottomBarPlayerState>(engine, downloads, audio.clock);
        // Surah 2 is the page's surah. It is what playPause() starts when nothing plays, and its
        // name gives the armed band its title.
        player->setReaderSurah(2);
        player->setReaderSurahName(QStringLiteral("البقرة"));
    }
    // Gives the surah five ayahs of 2 s with 1 s between them, the first at 1000 ms: ayah 1 runs
    // from 1000 to 3000, ayah 2 from 4000 to 6000. The tick values in the tests are chosen from
    // these ranges. A failed check here returns only to the calling test, which goes on.
    void playTimed(int surah)
    {
        audio.timings.surahs.insert(surah, evenTimings(surah, 5, 1000, 2000, 1000));
        QVERIFY(playerFinishes(audio.service->playSurah(surah)));
        QTRY_COMPARE(audio.state().status, QuranPlaybackStatus::playing);
    }
};

} // namespace

class TstBottomBarPlayer : public QObject
{
    Q_OBJECT

private slots:
    void positionTicksRebuildNothingButTheShownReadout()
    {
        PlayerRig rig;
        rig.playTimed(2);
        rig.audio.player->tick(playerMs(1500));
        QTRY_COMPARE(rig.audio.state().ayahNumber, std::optional<int>(1));
        LivePosition shown;
        LivePosition hidden;
        shown.setSource(rig.player->liveSource());
        hidden.setSource(rig.player->liveSource());
        // Hiding the readout makes it stop listening to the source, so it costs nothing while out
        // of sight.
        hidden.setShown(false);
        QVERIFY(shown.listening());
        QVERIFY(!hidden.listening());
        // Taken after the setup, because starting the surah and entering ayah 1 rebuild the player
        // as well.
        const int rebuilds = rig.player->rebuilds();
        QSignalSpy coarseChanges(&CoarsePlaybackState::of(*rig.audio.service), &CoarsePlaybackState::changed);
        // 100 reports inside ayah 1 move only the position.
        for (int i = 0; i < 100; ++i)
            rig.audio.player->tick(playerMs(1500 + 10 * i));
        QCOMPARE(coarseChanges.count(), 0);
        QCOMPARE(rig.player->rebuilds(), rebuilds);
        QCOMPARE(shown.updates(), 100);
        QCOMPARE(hidden.updates(), 0);
        // The last of the 100 reports is 1500 + 10 * 99 = 2490 ms, still inside ayah 1.
        QCOMPARE(shown.positionMs(), 2490.0);
        QCOMPARE(hidden.positionMs(), hidden.property("fallbackPositionMs").toDouble());
        // The next ayah is a change the player sees.
        rig.audio.player->tick(playerMs(4100));
        QTRY_COMPARE(rig.player->rebuilds(), rebuilds + 1);
        QCOMPARE(rig.player->subtitle(), QStringLiteral("الآية 2"));
        // One coarse observable per engine, whatever the number of players.
        BottomBarPlayerState second(rig.engine, rig.downloads, rig.audio.clock);
        // The observable is a child of the service, and the second player finds the existing one
        // instead of adding another.
        QCOMPARE(rig.audio.service->findChildren<CoarsePlaybackState*>().size(), 1);
    }

    void theListenersTurnCountsDownOnTheClock()
    {
        PlayerRig rig;
        rig.player->setBand(true);
        // Starts from the service's present state and overrides only the fields the turn needs,
        // then publishes it without any playback.
        QuranAudioPlaybackState s = rig.audio.state();
        s.status = QuranPlaybackStatus::playing;
        s.surahNumber = 2;
        s.ayahNumber = 3;
        s.duration = playerMs(60'000);
        s.repeatWaiting = true;
        s.talqeenActive = true;
        s.repeatWaitEndsAt = QDateTime::fromMSecsSinceEpoch(rig.audio.clock.nowMs() + 2200);
        rig.audio.service->setStateForTesting(s);
        // The seconds are rounded up: 2200 ms left reads as 3.
        QCOMPARE(rig.player->status(), QStringLiteral("دورك · الآية 3 · 3 ث"));
        const int rebuilds = rig.player->rebuilds();
        rig.audio.clock.advance(1250);
        // 1250 ms hold five ticks of 250 ms, each rebuilding once. 950 ms are then left, which
        // reads as 1.
        QCOMPARE(rig.player->rebuilds(), rebuilds + 5);
        QCOMPARE(rig.player->status(), QStringLiteral("دورك · الآية 3 · 1 ث"));
        rig.audio.clock.advance(2000);
        // By now 3250 ms have passed, more than the 2200 of the turn; the readout stops at 0 and
        // does not go negative.
        QCOMPARE(rig.player->status(), QStringLiteral("دورك · الآية 3 · 0 ث"));
        // It rests once the turn has passed.
        const int rested = rig.player->rebuilds();
        rig.audio.clock.advance(5000);
        QCOMPARE(rig.player->rebuilds(), rested);
    }

    void countdownObjectTicksEvery250ms()
    {
        ManualClock clock{1'000'000};
        TalqeenTurnCountdown countdown(clock);
        QSignalSpy ticks(&countdown, &TalqeenTurnCountdown::ticked);
        countdown.setEndsAt(QDateTime::fromMSecsSinceEpoch(1'000'600));
        // 600 ms left, rounded up to one second.
        QCOMPARE(countdown.secondsLeft(), std::optional<int>(1));
        clock.advance(1000);
        QCOMPARE(ticks.count(), 3); // 250, 500 ahead; 750 past: the last tick
        // A passed end still reads as 0, while no end at all, set below, reads as no value.
        QCOMPARE(countdown.secondsLeft(), std::optional<int>(0));
        QVERIFY(!countdown.ticking());
        countdown.setEndsAt(std::nullopt);
        QCOMPARE(countdown.secondsLeft(), std::optional<int>());
    }

    void theRepeatButtonCyclesWithToasts()
    {
        PlayerRig rig;
        rig.playTimed(2);
        // 4500 ms lies inside ayah 2, so the repeat and its toast must name that ayah.
        rig.audio.player->tick(playerMs(4500));
        QTRY_COMPARE(rig.player->subtitle(), QStringLiteral("الآية 2"));
        QVERIFY(rig.player->commands().value(QStringLiteral("repeat")).toBool());
        QSignalSpy toasts(rig.player.get(), &BottomBarPlayerState::toastRequested);
        rig.player->repeatAyah();
        QTRY_COMPARE(toasts.count(), 1);
        QCOMPARE(toasts.last().at(0).toString(), QStringLiteral("تكرار الآية 2 3 مرات"));
        QTRY_COMPARE(rig.player->repeatCount(), 3);
        // A press moves on from the present count: none to 3, then 3 to 5.
        rig.player->repeatAyah();
        QTRY_COMPARE(rig.player->repeatCount(), 5);
        QCOMPARE(toasts.last().at(1).toString(), QStringLiteral("repeat"));
    }

    void ayahStepsAskTheHostFirst()
    {
        PlayerRig rig;
        rig.playTimed(2);
        rig.audio.player->tick(playerMs(4500));
        QTRY_VERIFY(rig.player->commands().value(QStringLiteral("nextAyah")).toBool());
        QList<int> asked;
        // Captured by reference, so changing it later changes the answer of the callback already
        // installed.
        bool handles = true;
        rig.player->setStepCallback([&](int step) {
            asked << step;
            return handles;
        });
        // Starting the surah may seek too, so the steps are measured against this count.
        const int seeks = rig.audio.player->seeks.size();
        rig.player->nextAyah();
        QCOMPARE(asked, QList<int>{1});
        // A seek that must not happen cannot be waited for, so the event loop gets a short while
        // in which a wrong one would show.
        QTest::qWait(10);
        QCOMPARE(rig.audio.player->seeks.size(), seeks);
        handles = false;
        rig.player->previousAyah();
        QCOMPARE(asked, (QList<int>{1, -1}));
        // The host declined this step, so the player carries it out itself, and that shows as a
        // new seek.
        QTRY_VERIFY(rig.audio.player->seeks.size() > seeks);
    }

    void dismissStopsThePlaysStillWaiting()
    {
        PlayerRig rig;
        rig.player->setBand(true);
        rig.player->setArmed(true);
        // Must come before the first play: that open then stays pending and the other two requests
        // pile up behind it.
        rig.audio.player->scriptOpen(FakeAudioPlayer::hangs());
        QFuture<void> first = rig.audio.service->playSurah(1);
        QFuture<void> second = rig.audio.service->playSurah(2);
        QFuture<void> third = rig.audio.service->playSurah(3);
        QTRY_VERIFY(rig.audio.player->openPending());
        QTRY_VERIFY(rig.player->active());
        rig.player->dismiss();
        QVERIFY(!rig.player->armed());
        // The open succeeds only after the dismiss. It must not start playback any more, yet all
        // three futures have to finish so that no caller is left waiting.
        rig.audio.player->finishOpen(playerMs(60'000));
        QVERIFY(playerFinishes(first));
        QVERIFY(playerFinishes(second));
        QVERIFY(playerFinishes(third));
        QVERIFY(!rig.audio.player->log.contains(QStringLiteral("play")));
        QCOMPARE(rig.audio.state().status, QuranPlaybackStatus::idle);
        QVERIFY(!rig.player->shown());
    }

    // In band mode the player shows only with a reason, here being armed or a download. Without an
    // engine it is a setup card instead, shown outside band mode only.
    void armedBandAndNotSetUpCard()
    {
        PlayerRig rig;
        rig.player->setBand(true);
        QVERIFY(!rig.player->shown());
        rig.player->setArmed(true);
        QVERIFY(rig.player->shown());
        QCOMPARE(rig.player->title(), QStringLiteral("سورة البقرة"));
        rig.player->dismiss();
        QVERIFY(!rig.player->shown());
        // A download of the page's surah raises the band with every control off.
        PlayerSurahDownload dl;
        dl.downloading = true;
        dl.progress = 0.4;
        // The dismiss above has disarmed the player, so the download alone brings the band back.
        // Progress 0.4 is shown as 40%.
        rig.downloads.setState(2, dl);
        QVERIFY(rig.player->shown());
        QCOMPARE(rig.player->status(), QStringLiteral("جاري التنزيل 40%"));
        QVERIFY(!rig.player->controlsEnabled());

        // This engine has no service set, which is what makes the card count as not set up.
        ScriptedListeningEngine none;
        BottomBarPlayerState card(none, rig.downloads, rig.audio.clock);
        QVERIFY(!card.hasEngine());
        QVERIFY(card.shown());
        QCOMPARE(card.status(), QStringLiteral("مشغل التلاوة غير مهيأ"));
        QCOMPARE(card.subtitle(), QStringLiteral("افتح لوحة القراء للتحقق من الإعداد"));
        QCOMPARE(card.playIcon(), QStringLiteral("info"));
        QSignalSpy setup(&card, &BottomBarPlayerState::setupRequested);
        card.openSetup();
        QCOMPARE(setup.count(), 1);
        card.setBand(true);
        QVERIFY(!card.shown());
    }

    // One button, three outcomes: it starts the page's surah when nothing plays, pauses it while
    // it plays, and resumes it when paused.
    void playsTheShownSurahAsSaved()
    {
        PlayerRig rig;
        rig.audio.timings.surahs.insert(2, evenTimings(2, 5, 1000, 2000, 1000));
        rig.player->playPause();
        QTRY_COMPARE(rig.audio.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.audio.state().surahNumber, std::optional<int>(2));
        rig.player->playPause();
        QTRY_COMPARE(rig.audio.state().status, QuranPlaybackStatus::paused);
        rig.player->playPause();
        QTRY_COMPARE(rig.audio.state().status, QuranPlaybackStatus::playing);
    }

    void withoutSettingsTheSurahStartsPlainly()
    {
        AudioServiceRig rig;
        // A null settings pointer is accepted and means no repeat and the default gap.
        QCOMPARE(savedEachAyahRepeat(nullptr), 0);
        QCOMPARE(savedAyahRepeatGap(nullptr), QuranRepeatGap{});
        rig.timings.surahs.insert(1, evenTimings(1, 7, 1000, 2000, 1000));
        QVERIFY(playerFinishes(playSurahAsSaved(*rig.service, 1, nullptr)));
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.state().repeatCount, 0);
        // Nothing to resume in another surah: it plays as saved from its start.
        QVERIFY(playerFinishes(rig.service->stop()));
        QVERIFY(playerFinishes(resumeOrPlaySurahAsSaved(*rig.service, 1, nullptr)));
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
    }
};

QTEST_MAIN(TstBottomBarPlayer)
#include "tst_bottom_bar_player.moc"
