// The rail state over a playback service on a scripted player: position reports rebuild no
// rail (nor move the card's recitation clock on its tafsir side), the press machine (right
// press, hold, a 15 px move, the swallowed release, the 350 ms clear) with the tray closed
// inside both timers, the start choice stored only on a change, menus toggled and replaced,
// the reciter row with a voice that left the catalogue and the tafsir side with a scripted
// tafsir double.

#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_listening_state.h"
#include "features/quran/tray/tray_rail_state.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/settings_controller.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace sq::testing;
using namespace Qt::Literals::StringLiterals;

// The reader's actions as the rail calls them, counted.
class RailTestHost : public QObject
{
    Q_OBJECT

public:
    // One tag per action, in call order. Comparing the whole list therefore also proves that no
    // other action of this host ran.
    QStringList calls;
    // Kept apart from calls, so a step can be checked with its direction and never shows up among
    // the play actions.
    QList<int> steps;

public slots:
    // One test gives the rail a plain QObject as its host, so the slots declared here decide which
    // actions this host offers. It has no studio form and no whole-surah action, and tests below
    // rely on both being absent.
    void playFromSelectedAyah() { calls << u"play"_s; }
    void playSelectedAyahAlone() { calls << u"alone"_s; }
    void playFromSelectedWord() { calls << u"word"_s; }
    void toggleAudioPauseResume() { calls << u"toggle"_s; }
    void shareSelectedAyahChoosing() { calls << u"share"_s; }
    void shareSelectedAyahImage() { calls << u"image"_s; }
    void copySelectedAyah() { calls << u"copy"_s; }
    void markSelectedAyah() { calls << u"mark"_s; }
    void bookmarkSelectedAyah() { calls << u"bookmark"_s; }
    void reciteSelectedAyah() { calls << u"recite"_s; }
    void stepAyah(int step) { steps << step; }
};

namespace {

// Both answers come straight from public fields, and changing a field announces nothing. A test
// that flips one and asks the listening state again therefore shows that the state reads the voice
// afresh.
class RailTestTafsir final : public TrayTafsirListening
{
public:
    bool voices = true;
    // Empty stands for no tafsir voice playing, which is how each test starts.
    std::optional<int> surah;
    bool offered() const override { return voices; }
    std::optional<int> nowPlayingSurah() const override { return surah; }
};

// A settings controller over a store in memory, ready for use once the constructor has waited for
// it.
struct RailSettings
{
    RailSettings()
        : controller([this] { return opened(); }, &registry)
    {
        controller.onInit();
        // The wait turns the event loop until the controller has taken the opened store. Tests
        // pick and read settings right after building a rig, so they count on this having passed.
        QTRY_VERIFY(controller.isReady());
    }
    // The future is already finished when it is returned, so opening needs no thread. Its result
    // is a bare pointer to the member store, which keeps ownership here.
    QFuture<PreferenceStore*> opened()
    {
        QPromise<PreferenceStore*> p;
        p.start();
        p.addResult(&store);
        p.finish();
        return p.future();
    }
    // Store and registry stand before the controller on purpose: members are destroyed in reverse
    // order, so the controller goes while both still exist.
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    SettingsController controller;
};

// A rail wired to an overlay, a counting host, optional audio and optional settings. It holds two
// clocks: audio.clock drives the rail's press timers, while clock serves only the overlay and its
// scheduler. Advancing the second one would not move a hold.
struct RailRig
{
    // The two flags take away one port each, so a test can run the rail without a playback
    // service, without settings, or without both.
    explicit RailRig(bool withAudio = true, bool withSettings = true)
        : overlay(clock, scheduler)
    {
        overlay.setAreaSize(QSizeF(700, 900));
        overlay.setWindowSize(QSizeF(700, 900));
        overlay.setAnchorRect(QRectF(320, 300, 52, 52));
        overlay.setAyahText(u"ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ هُدًى لِّلۡمُتَّقِينَ"_s);
        overlay.setSurahName(u"البقرة"_s);
        // The text, the name and the numbers agree on 2:2. Tests that need the playing ayah under
        // the tray set the ayah to 1 afterwards.
        overlay.setSurah(2);
        overlay.setAyah(2);
        if (withSettings)
            settings = std::make_unique<RailSettings>();
        TrayRailState::Ports ports;
        // The two absences differ: without audio the port itself stays an empty function, while
        // the settings port is set in either case and returns null when there is no controller.
        if (withAudio)
            ports.audio = [this] { return audio.service.get(); };
        ports.settings = [this] { return settings ? &settings->controller : nullptr; };
        rail = std::make_unique<TrayRailState>(std::move(ports), audio.clock);
        rail->setOverlay(&overlay);
        rail->setHost(&host);
    }
    // Starts the surah with timings for five ayahs and returns once the service reports that it
    // plays. A failed check in here leaves only this helper, though QtTest still marks the test as
    // failed.
    void playTimed(int surah)
    {
        // The timings have to be in place before playSurah, since the ayah under a position is
        // worked out from them.
        audio.timings.surahs.insert(surah, evenTimings(surah, 5, 1000, 2000, 1000));
        QFuture<void> f = audio.service->playSurah(surah);
        // Two separate waits: first for the play call to finish, then for the state to read
        // playing.
        QVERIFY(QTest::qWaitFor([&f] { return f.isFinished(); }, 3000));
        QTRY_COMPARE(audio.state().status, QuranPlaybackStatus::playing);
    }

    AudioServiceRig audio;
    ManualClock clock;
    // Takes the clock above it, and the overlay below takes both, so these three must keep their
    // order.
    FrameScheduler scheduler{clock};
    AyahTrayOverlayState overlay;
    RailTestHost host;
    std::unique_ptr<RailSettings> settings;
    // Declared last so that it is destroyed first, while the service, clock, overlay and host it
    // points to are still there.
    std::unique_ptr<TrayRailState> rail;
};

} // namespace

// Each test builds its own rig, so only process-wide things can leak between tests: the
// preferences, the notes repository, the haptics sink, the card memory and the numeral style. The
// first two are installed once for the whole run, and init resets the last two before each test.
class TstTrayRailState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
    }
    void cleanupTestCase()
    {
        QuranNotesRepository::installSharedForTesting(nullptr);
        Haptics::setSink({});
    }
    void init()
    {
        // The card memory is static and outlives a rig. An open menu or a chosen card from one
        // test would otherwise be seen by the next.
        AyahTrayCards::resetForTesting();
        // The options test compares a summary with western digits, so the style must not depend on
        // an earlier test.
        setNumeralsUseEastern(false);
    }

    void positionReportsRebuildNoRail()
    {
        RailRig rig;
        // The tray has to stand on the ayah that plays, or the slot would offer a start instead of
        // the pause label checked below.
        rig.overlay.setAyah(1);
        rig.playTimed(2);
        rig.audio.player->tick(std::chrono::milliseconds(1500));
        QTRY_COMPARE(rig.audio.state().ayahNumber, std::optional<int>(1));
        QCOMPARE(rig.rail->playSlotValue().label, u"إيقاف مؤقت"_s);
        TrayListeningState listening(nullptr, nullptr);
        listening.setRail(rig.rail.get());
        // Both baselines are taken after the first label was built, so only builds caused by the
        // reports below are counted.
        const int builds = rig.rail->playSlotBuilds();
        const int blocks = listening.blockBuilds();
        QSignalSpy progress(&listening, &TrayListeningState::progressChanged);
        // The positions run from 1500 to 1995 ms, all inside ayah 1. The time moves a hundred
        // times while the coarse state, which the rail follows, has nothing new to tell.
        for (int i = 0; i < 100; ++i)
            rig.audio.player->tick(std::chrono::milliseconds(1500 + 5 * i));
        // Delivers queued notifications first; without it the zeros below could merely mean that a
        // change was still waiting.
        QCoreApplication::processEvents();
        QCOMPARE(rig.rail->playSlotBuilds() - builds, 0);
        QCOMPARE(listening.blockBuilds() - blocks, 0);
        // Hidden, the card's clock does not follow either; shown, it does.
        QCOMPARE(progress.count(), 0);
        listening.setShown(true);
        // Showing the card may itself report progress. Clearing the spy leaves only what the next
        // tick causes.
        progress.clear();
        rig.audio.player->tick(std::chrono::milliseconds(2600));
        QTRY_VERIFY(progress.count() > 0);
        QCOMPARE(rig.rail->playSlotBuilds() - builds, 0);
    }

    void theTafsirSideLeavesTheClockToItsPanel()
    {
        RailRig rig;
        rig.overlay.setAyah(1);
        rig.playTimed(2);
        rig.audio.player->tick(std::chrono::milliseconds(1500));
        QTRY_COMPARE(rig.audio.state().ayahNumber, std::optional<int>(1));
        RailTestTafsir tafsir;
        TrayListeningState listening(nullptr, &tafsir);
        listening.setRail(rig.rail.get());
        listening.setShown(true);
        // The side can be picked here because the double offers voices by default. No tafsir surah
        // is set, so only the pick brings this side up.
        listening.pickSide(true);
        QVERIFY(listening.showsTafsir());
        // Shown on its tafsir side, the hidden recitation clock does not follow the reports.
        QSignalSpy progress(&listening, &TrayListeningState::progressChanged);
        for (int i = 0; i < 100; ++i)
            rig.audio.player->tick(std::chrono::milliseconds(1500 + 5 * i));
        QCoreApplication::processEvents();
        QCOMPARE(progress.count(), 0);
        // Back on the recitation side it does again.
        listening.pickSide(false);
        // Dropped for the same reason as after showing a card: the switch back may report progress
        // by itself.
        progress.clear();
        rig.audio.player->tick(std::chrono::milliseconds(2600));
        QTRY_VERIFY(progress.count() > 0);
    }

    void theRowFollowsThePlaySlotAndTheBookmark()
    {
        RailRig rig;
        rig.overlay.setAyah(1);
        // Asks for the whole row on each call, so every check sees the slots as they are at that
        // moment and not a kept copy.
        const auto label = [&](int slot) { return rig.rail->allSlots().at(slot).toMap().value(u"label"_s).toString(); };
        QCOMPARE(rig.rail->allSlots().size(), 7);
        QCOMPARE(label(0), rig.rail->playSlotValue().label);
        QCOMPARE(label(5), u"حفظ الآية"_s);
        // Kept from before playback. The later comparison with it shows that the label really
        // changed and was not the pause label from the start.
        const QString idle = label(0);
        // This ayah plays: the slot pauses it.
        rig.playTimed(2);
        rig.audio.player->tick(std::chrono::milliseconds(1500));
        QTRY_COMPARE(rig.rail->playSlotValue().label, u"إيقاف مؤقت"_s);
        QVERIFY(idle != u"إيقاف مؤقت"_s);
        QCOMPARE(label(0), rig.rail->playSlotValue().label);
        rig.overlay.setBookmarked(true);
        QCOMPARE(label(5), u"إزالة علامة الآية"_s);
        rig.overlay.setBookmarked(false);
        QCOMPARE(label(5), u"حفظ الآية"_s);
    }

    void thePlaySlotFollowsTheCoarseState()
    {
        RailRig rig;
        // The surah starts from its beginning, so ayah 3 is not the one playing, and the slot must
        // not offer to pause.
        rig.overlay.setAyah(3);
        rig.playTimed(2);
        // Another ayah plays: the slot starts this one by the saved choice.
        QCOMPARE(rig.rail->playSlotValue().label, u"تشغيل من هذه الآية"_s);
        rig.rail->tapSlot(0);
        QCOMPARE(rig.host.calls, QStringList{u"play"_s});
        QCOMPARE(rig.overlay.tray()->cardIndex() >= 0, true);
    }

    void thePressMachine_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QStringList>("calls");
        // d: down, r: right press, m: move 15 px, w: wait 420 ms, u: up, t: tap.
        QTest::newRow("a tap plays") << u"d u t"_s << false << QStringList{u"play"_s};
        QTest::newRow("a right press opens at once, its tap is swallowed") << u"r u t"_s << true << QStringList{};
        QTest::newRow("a hold opens, its release plays nothing") << u"d w u t"_s << true << QStringList{};
        // The pointer goes from x 620 to 635, which calls off the hold. The 420 ms that follow
        // open nothing, and since no menu opened there is no tap to swallow.
        QTest::newRow("a 15 px move stays a tap") << u"d m w u t"_s << false << QStringList{u"play"_s};
        // The c step advances 350 ms. The hold opens the menu at 420 ms, the release starts the
        // clear, c runs it out, and so the tap plays. The menu stays open meanwhile, which is why
        // this row expects both.
        QTest::newRow("the flag clears 350 ms after release") << u"d w u c t"_s << true << QStringList{u"play"_s};
    }
    // Plays one script against a rail without audio, so a tap that gets through reaches the host
    // as a plain start. Time passes only in the w and c steps; a tap straight after a release thus
    // falls inside the clear time.
    void thePressMachine()
    {
        QFETCH(QString, script);
        QFETCH(bool, menu);
        QFETCH(QStringList, calls);
        RailRig rig(false);
        // The hold exists only for an ayah with a playable word; without this line no script could
        // open the menu.
        rig.rail->setPlayableWord(true);
        // This rectangle must come back as the menu's anchor, whether a hold or a right press
        // opened it.
        rig.rail->setPlaySlotRect(QRectF(600, 40, 48, 48));
        int medium = 0;
        Haptics::setSink([&medium](HapticKind k) { medium += k == HapticKind::MediumImpact; });
        for (const QString& step : script.split(u' ')) {
            if (step == u"d")
                rig.rail->playPointerDown(620, 60, false);
            else if (step == u"r")
                rig.rail->playPointerDown(620, 60, true);
            else if (step == u"m")
                rig.rail->playPointerMove(635, 60);
            else if (step == u"w")
                rig.audio.clock.advance(420);
            else if (step == u"c")
                rig.audio.clock.advance(350);
            else if (step == u"u")
                rig.rail->playPointerEnd();
            else if (step == u"t")
                rig.rail->tapSlot(0);
        }
        // The sink refers to a local counter. It is removed before the checks because a failing
        // QCOMPARE returns at once and would leave the sink pointing at a dead variable.
        Haptics::setSink({});
        QCOMPARE(rig.rail->shownMenu() == RailMenu::Play, menu);
        // Opening gives exactly one medium impact by either way in, and a script that opens
        // nothing gives none.
        QCOMPARE(medium, menu ? 1 : 0);
        QCOMPARE(rig.host.calls, calls);
        if (menu)
            QCOMPARE(rig.rail->menuAnchor(), std::optional<QRectF>(QRectF(600, 40, 48, 48)));
    }

    // With no playable word even a right press opens nothing, and 500 ms is longer than the hold
    // needs. As no menu opened, the following tap is not swallowed and plays.
    void noPlayableWordNoHold()
    {
        RailRig rig(false);
        rig.rail->playPointerDown(620, 60, true);
        rig.audio.clock.advance(500);
        QVERIFY(!rig.rail->shownMenu());
        rig.rail->playPointerEnd();
        rig.rail->tapSlot(0);
        QCOMPARE(rig.host.calls, QStringList{u"play"_s});
    }

    void closingTheTrayStopsThePressTimers()
    {
        // Inside the 420 ms hold.
        {
            RailRig rig(false);
            rig.rail->setPlayableWord(true);
            rig.rail->playPointerDown(620, 60, false);
            // Shows that the timer is really running before the rail goes; otherwise advancing the
            // clock afterwards would prove nothing.
            QVERIFY(rig.rail->press().holdRunning());
            // Only the rail is destroyed. The clock lives on in the rig, and moving it by 1000 ms
            // passes both delays, so a timer still registered would fire here.
            rig.rail.reset();
            rig.audio.clock.advance(1000);
        }
        // Inside the 350 ms clear.
        {
            RailRig rig(false);
            rig.rail->setPlayableWord(true);
            // A right press opens at once, so the release leads straight to the clear without
            // waiting out the hold.
            rig.rail->playPointerDown(620, 60, true);
            rig.rail->playPointerEnd();
            QVERIFY(rig.rail->press().clearRunning());
            rig.rail.reset();
            rig.audio.clock.advance(1000);
        }
        // Nothing fired into the gone state (the sanitizer watches).
        QVERIFY(true);
    }

    void theStartIsStoredOnlyOnAChange()
    {
        RailRig rig(false);
        QSignalSpy changed(&rig.settings->controller, &SettingsController::readerTrayPlayStartChanged);
        // The return value tells whether something was stored. 0 is already the stored start, so
        // the pick is refused and no signal goes out.
        QVERIFY(!rig.rail->pickStart(0));
        QCOMPARE(changed.count(), 0);
        QVERIFY(rig.rail->pickStart(1));
        QCOMPARE(rig.settings->controller.readerTrayPlayStart(), 1);
        QCOMPARE(rig.rail->playStart(), TrayPlayStart::AyahAlone);
        rig.rail->railPlay();
        QCOMPARE(rig.host.calls, QStringList{u"alone"_s});
        // A stored word start without a selected word plays from the ayah.
        QVERIFY(rig.rail->pickStart(2));
        // The setting keeps its 2, while playStart answers with what can be done now. The stored
        // choice and the effective one therefore differ from here on.
        QCOMPARE(rig.rail->playStart(), TrayPlayStart::FromAyah);
        rig.rail->railPlay();
        QCOMPARE(rig.host.calls.last(), u"play"_s);
        // Picking the row shown as chosen stores it.
        QVERIFY(rig.rail->pickStart(0));
        QCOMPARE(rig.settings->controller.readerTrayPlayStart(), 0);

        RailRig bare(false, false);
        // With no controller there is nowhere to store the choice, so the pick reports false and
        // the start stays at its default.
        QVERIFY(!bare.rail->pickStart(1));
        QCOMPARE(bare.rail->playStart(), TrayPlayStart::FromAyah);
    }

    void menusToggleAndReplace()
    {
        RailRig rig(false);
        rig.rail->tapDoor(1, QRectF(100, 500, 80, 50));
        QCOMPARE(rig.rail->shownMenuName(), u"mark"_s);
        QCOMPARE(rig.rail->menuKey(), u"menu-mark"_s);
        rig.rail->tapDoor(2, QRectF(200, 500, 80, 50));
        QCOMPARE(rig.rail->shownMenuName(), u"share"_s);
        QCOMPARE(rig.rail->menuAnchor(), std::optional<QRectF>(QRectF(200, 500, 80, 50)));
        // The same door a second time closes its menu, whereas another door above replaced the
        // open one without a close in between.
        rig.rail->tapDoor(2, QRectF(200, 500, 80, 50));
        QVERIFY(!rig.rail->shownMenu());
        // Escape reaches the menu through the card memory.
        rig.rail->openMenu(u"more"_s, QRectF());
        // An empty rectangle counts as no anchor at all, not as an anchor at the origin.
        QVERIFY(!rig.rail->menuAnchor());
        // The result says whether there was a menu to close: true the first time, false once it is
        // gone.
        QVERIFY(AyahTrayCards::closeMenu());
        QVERIFY(!rig.rail->shownMenu());
        QVERIFY(!AyahTrayCards::closeMenu());
        // An entry closes the menu and runs.
        rig.rail->openMenu(u"share"_s, QRectF(1, 1, 10, 10));
        // Entries are chosen by their place in the open menu, so reordering the share menu would
        // change which action this and the next tap expect.
        rig.rail->tapEntry(2);
        QVERIFY(!rig.rail->shownMenu());
        QCOMPARE(rig.host.calls, QStringList{u"image"_s});
        // A host without the studio form opens its share choices.
        rig.rail->openMenu(u"share"_s, QRectF(1, 1, 10, 10));
        rig.rail->tapEntry(3);
        QCOMPARE(rig.host.calls.last(), u"share"_s);
        // The tafsir door opens the tafsir card instead of a menu.
        rig.rail->tapDoor(0, QRectF());
        QVERIFY(!rig.rail->shownMenu());
    }

    void theReciterRowAndTheSides()
    {
        RailRig rig;
        ScriptedListeningDownloads downloads;
        downloads.recitations.insert(u"qaloon"_s, {u"qaloon"_s, u"قارئ قالون"_s, u"قالون"_s});
        downloads.selectedId = u"qaloon"_s;
        RailTestTafsir tafsir;
        TrayListeningState listening(&downloads, &tafsir);
        listening.setRail(rig.rail.get());
        QCOMPARE(listening.reciterName(), u"قارئ قالون"_s);
        QCOMPARE(listening.reciterRiwayah(), u"قالون"_s);
        // An id that left the catalogue: the placeholder.
        downloads.selectedId = u"gone"_s;
        // Writing selectedId tells nobody. The signal makes the listening state look the reciter
        // up again.
        emit downloads.changed();
        QCOMPARE(listening.reciterName(), u"القارئ"_s);
        QCOMPARE(listening.reciterId(), QString());

        // A tafsir voice on the tray's surah: the tafsir side, chosen automatically.
        tafsir.surah = 2;
        QVERIFY(listening.sideSwitchShown());
        QVERIFY(listening.showsTafsir());
        tafsir.surah = 3;
        QVERIFY(!listening.showsTafsir());
        // A pick by hand outranks the automatic choice, even though the voice still plays surah 3.
        listening.pickSide(true);
        QVERIFY(listening.showsTafsir());
        // Having no voices outranks the pick in turn: the switch disappears and the tafsir side
        // with it.
        tafsir.voices = false;
        QVERIFY(!listening.sideSwitchShown());
        QVERIFY(!listening.showsTafsir());
    }

    void theStepsGoToTheHostElseStepTheRecitation()
    {
        RailRig rig;
        rig.overlay.setAyah(1);
        rig.playTimed(2);
        rig.audio.player->tick(std::chrono::milliseconds(1500));
        QTRY_COMPARE(rig.audio.state().ayahNumber, std::optional<int>(1));
        TrayListeningState listening(nullptr, nullptr);
        listening.setRail(rig.rail.get());
        listening.tapStep(1);
        QCOMPARE(rig.host.steps, QList<int>{1});
        // A host without a step of its own: the recitation itself moves to the next ayah.
        QObject bare;
        rig.rail->setHost(&bare);
        listening.tapStep(1);
        // The recitation moves asynchronously, so the new ayah is awaited for up to 3000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(rig.audio.state().ayahNumber, std::optional<int>(2), 3000);
        // The first host still has its single step, so the second one went to the recitation
        // alone.
        QCOMPARE(rig.host.steps, QList<int>{1});
    }

    void theOptionsStoreTheirChoices()
    {
        RailRig rig;
        TrayListeningState listening(nullptr, nullptr);
        listening.setRail(rig.rail.get());
        SettingsController& s = rig.settings->controller;
        QVERIFY(listening.chipsShown());
        QSignalSpy speed(&s, &SettingsController::audioPlaybackSpeedChanged);
        // 1.0 is the speed already set, so picking it must not store or announce anything.
        listening.pickSpeed(1.0);
        QCOMPARE(speed.count(), 0);
        listening.pickSpeed(1.25);
        QCOMPARE(s.audioPlaybackSpeed(), 1.25);
        listening.pickRepeat(3);
        QCOMPARE(s.audioRepeatCount(), 3);
        listening.pickContinue(true);
        QVERIFY(s.audioContinueToNextSurah());
        // The summary is built from the three choices just stored: continuing, three repeats and
        // the speed.
        QCOMPARE(listening.summary(), u"متتابعة · ×3 · ×1.25"_s);
        // Start 1 plays the ayah alone, so going on to the next surah has no meaning and its
        // option is hidden.
        listening.pickStartRow(1);
        QCOMPARE(s.readerTrayPlayStart(), 1);
        QVERIFY(!listening.continueShown());
        // Without the host's whole-surah action its row cannot be picked.
        listening.pickStartRow(3);
        QCOMPARE(s.readerTrayPlayStart(), 1);
        // Nothing was ever played in this rig, and the step does not reach the host even though it
        // has the slot for it.
        listening.tapStep(1);
        QVERIFY(rig.host.steps.isEmpty());

        // With neither audio nor settings the listening state still answers: no chips, and the
        // placeholder for the reciter.
        RailRig bare(false, false);
        TrayListeningState none(nullptr, nullptr);
        none.setRail(bare.rail.get());
        QVERIFY(!none.audioPresent());
        QVERIFY(!none.chipsShown());
        QCOMPARE(none.reciterName(), u"القارئ"_s);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstTrayRailState)
#include "tst_tray_rail_state.moc"
