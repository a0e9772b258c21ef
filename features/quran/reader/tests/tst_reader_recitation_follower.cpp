// The reader following the recitation over a scripted engine and fake ayah regions: an ayah
// across pages 10 and 11 with page 10 in view, the reader moved to page 50, the spread of 9
// and 10, a tray opened after following began and one open before it, paused keeping and idle
// forgetting (the bars the recitation hid come back), a late answer for an older ayah dropped,
// the auto-hide held while audio is active, and a state repeating the followed ayah costing no
// lookup.

#include "core/async/clock.h"
#include "features/quran/reader/reader_bars_control.h"
#include "features/quran/reader/reader_recitation_follower.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;
using S = QuranPlaybackStatus;

namespace {

LibyanAyahRegion followerAyah(int surah, int ayah, int page, QList<int> parts = {})
{
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    for (int part : parts)
        region.regions << LibyanPageRegion{part, {}};
    return region;
}

struct FollowerRig
{
    ManualClock clock{1'000'000};
    ScriptedRecitationAudio audio;
    RecitationFollowState follow;
    // 2:19 lies on page 10, 2:20 starts at the foot of page 10 and ends on page 11, 2:21 and
    // 2:22 lie on page 11, 2:30 on page 30.
    QHash<QPair<int, int>, LibyanAyahRegion> regions{
        {{2, 19}, followerAyah(2, 19, 10, {10})},     {{2, 20}, followerAyah(2, 20, 10, {10, 11})},
        {{2, 21}, followerAyah(2, 21, 11, {11})},     {{2, 22}, followerAyah(2, 22, 11, {11})},
        {{2, 30}, followerAyah(2, 30, 30, {30})},
    };
    QSet<QPair<int, int>> holdLookups;
    QMultiHash<QPair<int, int>, std::shared_ptr<QPromise<std::optional<LibyanAyahRegion>>>> heldLookups;
    int lookups = 0;
    int page = 10;
    bool spread = false;
    bool trayOpen = false;
    int trayOpenings = 0;
    bool autoScrolling = false;
    bool highlight = true;
    QStringList moves;
    QList<ToastRequest> toasts;
    std::unique_ptr<ReaderBarsControl> bars;
    std::unique_ptr<ReaderRecitationFollower> follower;

    FollowerRig()
    {
        ReaderBarsControl::Ports b;
        b.clock = &clock;
        b.recitationRunning = [this] { return follower && follower->audioActive(); };
        // The rule applies while playing; a recited ayah on page 11 runs under the bars.
        b.recitationRuleApplies = [this] { return audio.state.status == S::playing; };
        b.recitedAyahBottom = [this]() -> std::optional<double> {
            if (!follower || !follower->recitedRegion())
                return std::nullopt;
            return follower->recitedRegion()->page == 11 ? 990.0 : 400.0;
        };
        b.screenHeight = [] { return 1000.0; };
        bars = std::make_unique<ReaderBarsControl>(std::move(b));
        bars->noteBottomBarHeight(60);
        ReaderRecitationFollower::Ports p;
        p.highlightSetting = [this] { return highlight; };
        p.ayahRegion = [this](int surah, int ayah) {
            ++lookups;
            const QPair<int, int> key{surah, ayah};
            auto promise = std::make_shared<QPromise<std::optional<LibyanAyahRegion>>>();
            promise->start();
            if (holdLookups.contains(key)) {
                heldLookups.insert(key, promise);
            } else {
                promise->addResult(regions.contains(key) ? std::optional(regions.value(key)) : std::nullopt);
                promise->finish();
            }
            return promise->future();
        };
        p.anyTrayOpen = [this] { return trayOpen; };
        p.trayOpenings = [this] { return trayOpenings; };
        p.autoScrolling = [this] { return autoScrolling; };
        p.currentPage = [this] { return page; };
        p.spread = [this] { return spread; };
        p.closeTrays = [this] {
            moves << QStringLiteral("close");
            trayOpen = false;
        };
        p.jumpToPage = [this](int to) {
            moves << QString::number(to);
            page = to;
        };
        p.toast = [this](const ToastRequest& t) { toasts << t; };
        follower = std::make_unique<ReaderRecitationFollower>(audio, follow, *bars, std::move(p));
        follower->start();
    }
    void recite(int surah, int ayah, S status = S::playing)
    {
        audio.publish(scriptedState(status, surah, ayah));
        QCoreApplication::processEvents();
    }
    void answer(int surah, int ayah)
    {
        const QPair<int, int> key{surah, ayah};
        const auto promises = heldLookups.values(key);
        heldLookups.remove(key);
        for (const auto& promise : promises) {
            promise->addResult(regions.contains(key) ? std::optional(regions.value(key)) : std::nullopt);
            promise->finish();
        }
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestReaderRecitationFollower : public QObject
{
    Q_OBJECT

private slots:
    void anAyahAcrossTwoPagesTurnsNothingUntilTheNextLeavesTheView()
    {
        FollowerRig rig;
        rig.recite(2, 20);
        QVERIFY(rig.moves.isEmpty());
        QCOMPARE(rig.follow.followedPages, std::optional(QSet<int>{10, 11}));
        // 2:21 lies wholly on page 11: the reader turns to it.
        rig.recite(2, 21);
        QCOMPARE(rig.moves, QStringList{QStringLiteral("11")});
        // 2:22 is on the page in view.
        rig.recite(2, 22);
        QCOMPARE(rig.moves, QStringList{QStringLiteral("11")});
    }

    void aReaderMovedAwayIsNotPulledBack()
    {
        FollowerRig rig;
        rig.recite(2, 19);
        QVERIFY(rig.moves.isEmpty());
        // The user swipes to page 50 while 2:19 is recited: 2:21 on page 11 is not followed.
        rig.page = 50;
        rig.recite(2, 21);
        QVERIFY(rig.moves.isEmpty());
        QCOMPARE(rig.follow.followedPages, std::optional(QSet<int>{11}));
        // The next ayah's previous pages (11) are not in view either.
        rig.recite(2, 30);
        QVERIFY(rig.moves.isEmpty());
    }

    void theSpreadCountsBothOfItsPages()
    {
        FollowerRig rig;
        rig.spread = true;
        rig.page = 9;
        // The spread of 9 and 10: an ayah on page 10 turns nothing.
        rig.recite(2, 19);
        QVERIFY(rig.moves.isEmpty());
        // One on page 11 turns to 11.
        rig.recite(2, 21);
        QCOMPARE(rig.moves, QStringList{QStringLiteral("11")});
    }

    void aTrayOpenedAfterFollowingBeganBlocksIt()
    {
        FollowerRig rig;
        rig.recite(2, 19);
        // The user opens a tray while 2:19 is recited.
        rig.trayOpen = true;
        rig.trayOpenings = 1;
        rig.recite(2, 21);
        QVERIFY(rig.moves.isEmpty());
        QVERIFY(rig.trayOpen);
    }

    void aTrayOpenBeforeFollowingIsClosedBeforeTheJump()
    {
        FollowerRig rig;
        rig.trayOpen = true;
        rig.trayOpenings = 1;
        rig.recite(2, 19);
        QVERIFY(rig.moves.isEmpty());
        QCOMPARE(rig.follow.followTrayGeneration, 1);
        rig.recite(2, 21);
        QCOMPARE(rig.moves, (QStringList{QStringLiteral("close"), QStringLiteral("11")}));
    }

    void pausedKeepsTheFollowedAyahAndIdleForgetsIt()
    {
        FollowerRig rig;
        rig.page = 11;
        // 2:21 runs under the bars: the recitation rule hides them.
        rig.recite(2, 21);
        QVERIFY(!rig.bars->controlsVisible());
        QVERIFY(rig.bars->hiddenForRecitation());
        rig.recite(2, 21, S::paused);
        QVERIFY(rig.follow.followsAyah(2, 21));
        QVERIFY(rig.follower->recitedRegion());
        rig.recite(2, 21, S::loading);
        QVERIFY(rig.follow.followsAyah(2, 21));
        // Stopped: forgotten, and the bars the recitation hid come back.
        rig.audio.publish(scriptedState(S::idle));
        QVERIFY(!rig.follow.followedSurah);
        QVERIFY(!rig.follow.followedPages);
        QVERIFY(!rig.follower->recitedRegion());
        QVERIFY(rig.bars->controlsVisible());
        QVERIFY(!rig.bars->hiddenForRecitation());
        // Following starts afresh: the next ayah is not measured against the old pages.
        rig.page = 10;
        rig.recite(2, 21);
        QCOMPARE(rig.moves, QStringList{QStringLiteral("11")});
    }

    void aLateAnswerForAnOlderAyahIsDropped()
    {
        FollowerRig rig;
        rig.holdLookups << qMakePair(2, 30);
        rig.recite(2, 30);
        rig.recite(2, 20);
        QCOMPARE(rig.follow.followedPages, std::optional(QSet<int>{10, 11}));
        // 2:30's answer (page 30) comes after 2:20's: no turn, and 2:20 stays the noted ayah.
        rig.answer(2, 30);
        QVERIFY(rig.moves.isEmpty());
        QCOMPARE(rig.follow.followedPages, std::optional(QSet<int>{10, 11}));
        QCOMPARE(rig.follower->recitedRegion()->ayah, 20);
    }

    void whatKeepsTheReaderStill()
    {
        FollowerRig rig;
        rig.recite(2, 19);
        // The highlight setting off: no turn.
        rig.highlight = false;
        rig.recite(2, 21);
        QVERIFY(rig.moves.isEmpty());
        // Auto-scroll owns the movement.
        rig.highlight = true;
        rig.autoScrolling = true;
        rig.recite(2, 22);
        QVERIFY(rig.moves.isEmpty());
        // A recitation step in flight follows its own ayah: the listener takes nothing.
        rig.autoScrolling = false;
        rig.follow.recitationSteps = 1;
        const int before = rig.lookups;
        rig.recite(2, 30);
        QCOMPARE(rig.lookups, before);
        QVERIFY(rig.follow.followsAyah(2, 22));
    }

    void theAutoHideWaitsWhileAudioIsActive()
    {
        FollowerRig rig;
        rig.page = 10;
        rig.bars->startAutoHideTimer();
        QVERIFY(rig.bars->autoHidePending());
        rig.recite(2, 19, S::buffering);
        QVERIFY(rig.follower->audioActive());
        QVERIFY(!rig.bars->autoHidePending());
        // Nothing restarts it while audio plays.
        rig.bars->startAutoHideTimer();
        QVERIFY(!rig.bars->autoHidePending());
        rig.recite(2, 19, S::paused);
        QVERIFY(!rig.follower->audioActive());
        QVERIFY(rig.bars->autoHidePending());
        rig.clock.advance(ReaderBarsControl::kAutoHideMs);
        QVERIFY(!rig.bars->controlsVisible());
    }

    void aStateRepeatingTheFollowedAyahCostsNoLookup()
    {
        FollowerRig rig;
        rig.recite(2, 19);
        QCOMPARE(rig.lookups, 2); // the page turn and the recited region
        QCOMPARE(rig.audio.hintsAsked, 1);
        for (int i = 0; i < 200; ++i) {
            QuranAudioPlaybackState moved = scriptedState(S::playing, 2, 19);
            moved.position = std::chrono::milliseconds(10 * i);
            rig.audio.publish(moved);
        }
        rig.recite(2, 19, S::paused);
        rig.recite(2, 19, S::buffering);
        QCOMPARE(rig.lookups, 2);
        QCOMPARE(rig.audio.hintsAsked, 1);
    }

    void theLongAyahHintIsOfferedWithANewAyah()
    {
        FollowerRig rig;
        rig.audio.hintDue = true;
        rig.recite(2, 19);
        QCOMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.toasts.first().icon, ReaderRecitationFollower::kNextAyahIcon);
        QCOMPARE(rig.toasts.first().durationMs, ReaderRecitationFollower::kLongAyahHintMs);
        QVERIFY(rig.toasts.first().dismissOnTouch);
        rig.recite(2, 20);
        QCOMPARE(rig.toasts.size(), 1);
    }
};

QTEST_MAIN(TestReaderRecitationFollower)
#include "tst_reader_recitation_follower.moc"
