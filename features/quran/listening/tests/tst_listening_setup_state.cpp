/*
 * Drives the state behind the listening setup sheet through whole user flows and checks what
 * reaches the engine, the downloads, the settings and the user. A Sheet wires the state to
 * scripted fakes and records its toasts and close requests; LoadedSettings adds a real settings
 * controller over a memory store where stored values matter. The tests call initialise before they
 * use the state, then set ranges, switches or segments. Resolving a segment, choosing a reciter
 * and starting playback are coroutines, so their futures are waited for before the fakes' call
 * lists are compared.
 */
#include "core/badges/new_badges.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/listening/listening_setup_state.h"
#include "features/quran/listening/scripted_listening_ports.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::listening_testing;

namespace {

// The settings over a memory store, loaded.
struct LoadedSettings
{
    // The controller reads its store asynchronously, so the constructor spins the event loop until
    // it is ready. Code that takes the controller afterwards can read the given values at once.
    explicit LoadedSettings(PreferenceStore::Values values = {})
        : store(std::move(values))
        , controller([this] { return ready<PreferenceStore*>(&store); }, &registry)
    {
        controller.onInit();
        QTRY_VERIFY(controller.isReady());
    }
    // The order of the members matters: the controller holds the registry's address and a callback
    // that returns the store's, so both are built before it and destroyed after it.
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    SettingsController controller;
};

// One sheet over the fakes; the toasts and the close are recorded.
struct Sheet
{
    // Without a settings controller the state gets a null pointer for it, which several tests use
    // on purpose to see the sheet work without settings.
    explicit Sheet(SettingsController* settings = nullptr)
        : state(ListeningSetupServices{&quran, &engine, &downloads, settings})
    {
        // Icon and text are joined with a bar, so one string comparison covers both, such as
        // "info|…" in the expected toasts.
        QObject::connect(&state, &ListeningSetupState::toast, &state,
                         [this](const QString& message, const QString& icon) { toasts << icon + u'|' + message; });
        QObject::connect(&state, &ListeningSetupState::closeRequested, &state, [this] { ++closes; });
    }
    // Runs the event loop until the coroutine is done. Expectations on calls, toasts and closes
    // are sound only after this.
    void finish(CoFuture<void> work) { QTRY_VERIFY(work.future().isFinished()); }

    // The fakes stand before the state, which keeps pointers to them, so they are there when it is
    // built and still there when it is destroyed.
    FakeQuran quran;
    FakeEngine engine;
    FakeDownloads downloads;
    ListeningSetupState state;
    QStringList toasts;
    int closes = 0;
};

// A call keeps its commas inside parentheses, so a range can be an argument of QCOMPARE, where a
// bare braced list would be split by the preprocessor.
QuranAudioRange range(int surah, int from, int to)
{
    return QuranAudioRange{surah, from, to};
}

} // namespace

class TestListeningSetupState : public QObject
{
    Q_OBJECT

private slots:
    void initialSnapping_data();
    void initialSnapping();
    void playingAyahAndSpeedWin();
    void pageOfferAndRepeat();
    void typedAyah_data();
    void typedAyah();
    void nudgesStopAtTheEnds();
    void juzThirtyToTheEndOfTheLastSurah();
    void hizbAcrossTwoSurahs();
    void startTable_data();
    void startTable();
    void startFailures_data();
    void startFailures();
    void brokenCopyInAThreeSurahJuz();
    void segmentModeWithoutASegment();
    void sheetClosedDuringTheVoiceChangeStartsNothing();
    void reciterChoiceReanchors();
    void pickersListTheVoicesSurahsAndTheSegments();
    void theTurnSwitchMarksItsFeatureOpenedWithoutSettings();
};

void TestListeningSetupState::initialSnapping_data()
{
    QTest::addColumn<int>("storedEach");
    QTest::addColumn<bool>("eachOn");
    QTest::addColumn<int>("eachTimes");
    QTest::addColumn<int>("storedPassage");
    QTest::addColumn<int>("passageTimes");
    QTest::addColumn<int>("turnPercent");
    QTest::addColumn<double>("factor");
    // One stored number holds both the switch and the count, and 0 means off. The sheet then still
    // needs a count to show: -1 for the passage here, 3 for the single ayah in the last row.
    QTest::newRow("1 -> 2, passage off keeps -1, 120 % -> 1.0") << 1 << true << 2 << 0 << -1 << 120 << 1.0;
    QTest::newRow("4 -> 5, passage 7 -> 10, 150 % kept") << 4 << true << 5 << 7 << 10 << 150 << 1.5;
    QTest::newRow("12 -> 10, passage -1 stays") << 12 << true << 10 << -1 << -1 << 200 << 2.0;
    QTest::newRow("-1 stays") << -1 << true << -1 << 3 << 3 << 100 << 1.0;
    QTest::newRow("0 is off with 3") << 0 << false << 3 << 0 << -1 << 100 << 1.0;
}

void TestListeningSetupState::initialSnapping()
{
    QFETCH(int, storedEach);
    QFETCH(bool, eachOn);
    QFETCH(int, eachTimes);
    QFETCH(int, storedPassage);
    QFETCH(int, passageTimes);
    QFETCH(int, turnPercent);
    QFETCH(double, factor);
    // The gaps use the same codes as the gap buttons: -1 is the gap as long as the ayah, 4 is four
    // seconds. The surah repeat has no stored value among these and is expected to start off.
    LoadedSettings settings({{u"audio_repeat_count"_qs, qint64(storedEach)},
                             {u"audio_passage_repeat_count"_qs, qint64(storedPassage)},
                             {u"audio_talqeen_turn"_qs, qint64(turnPercent)},
                             {u"audio_talqeen"_qs, true},
                             {u"audio_ayah_repeat_gap"_qs, qint64(-1)},
                             {u"audio_passage_repeat_gap"_qs, qint64(4)}});
    Sheet sheet(&settings.controller);
    sheet.state.initialise();
    QCOMPARE(sheet.state.eachAyahOn(), eachOn);
    QCOMPARE(sheet.state.eachAyahTimes(), eachTimes);
    // The switch follows from the raw stored value, before any snapping: 7 is on and shows 10, 0
    // is off and shows -1.
    QCOMPARE(sheet.state.passageRepeatOn(), storedPassage != 0);
    QCOMPARE(sheet.state.passageTimes(), passageTimes);
    QCOMPARE(sheet.state.talqeenFactor(), factor);
    QVERIFY(sheet.state.talqeenOn());
    QVERIFY(sheet.state.ayahGap().isAyahLength());
    QCOMPARE(sheet.state.passageGap().secondsValue(), 4);
    QVERIFY(!sheet.state.surahRepeatOn());
}

void TestListeningSetupState::playingAyahAndSpeedWin()
{
    LoadedSettings settings({{u"audio_playback_speed"_qs, 1.25}});
    {
        Sheet sheet(&settings.controller);
        // The playing surah is the one the sheet opens on, so the playing ayah 255 becomes the
        // start and the surah's last ayah, 286, the end. The engine's speed of 1.5 beats the
        // stored 1.25.
        sheet.engine.state.surahNumber = 2;
        sheet.engine.state.ayahNumber = 255;
        sheet.engine.state.playbackSpeed = 1.5;
        sheet.state.initialise();
        QCOMPARE(sheet.state.surahNum(), 2);
        QCOMPARE(sheet.state.fromAyah(), 255);
        QCOMPARE(sheet.state.toAyah(), 286);
        QCOMPARE(sheet.state.speed(), 1.5);
    }
    {
        // Another surah playing: the range starts at 1; a surah out of range falls to the list's first.
        Sheet sheet(&settings.controller);
        // Surah 0 does not exist, so the sheet opens on surah 1. The playing 2:255 then belongs to
        // another surah and must not leak into the start.
        sheet.quran.surah = 0;
        sheet.engine.state.surahNumber = 2;
        sheet.engine.state.ayahNumber = 255;
        sheet.state.initialise();
        QCOMPARE(sheet.state.surahNum(), 1);
        QCOMPARE(sheet.state.fromAyah(), 1);
        QCOMPARE(sheet.state.toAyah(), 7);
    }
    {
        // No engine: the stored speed.
        Sheet sheet(&settings.controller);
        // Sheet hands its engine over in every case, so a second state is built over the same
        // fakes with a null engine.
        ListeningSetupState state(ListeningSetupServices{&sheet.quran, nullptr, &sheet.downloads, &settings.controller});
        state.initialise();
        QCOMPARE(state.speed(), 1.25);
    }
}

// With the settings the switch's store marks "reader.talqeen" opened; without them the
// sheet does.
void TestListeningSetupState::theTurnSwitchMarksItsFeatureOpenedWithoutSettings()
{
    // The memory store goes in before the badges are loaded, so the load starts from a store
    // without opened keys.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    const auto talqeenOpened = [] {
        const QStringList opened = NewBadges::instance()->openedKeys();
        return std::any_of(opened.cbegin(), opened.cend(), [](const QString& key) { return key.contains(u"reader.talqeen"); });
    };
    NewBadges::instance()->requestLoad();
    QTRY_VERIFY(NewBadges::instance()->isLoaded());
    // Checked after loading and before the switch is touched; without it the wait at the end could
    // pass on a key that was there from the start.
    QVERIFY(!talqeenOpened());
    // No settings are passed, so the mark has to come from the sheet itself.
    Sheet sheet;
    sheet.state.initialise();
    sheet.state.setTalqeenOn(true);
    QVERIFY(sheet.state.talqeenOn());
    QTRY_VERIFY(talqeenOpened());
}

void TestListeningSetupState::pageOfferAndRepeat()
{
    // The shared badge store over preferences of the test's own.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    const auto pageRepeatOpened = [] {
        const QStringList opened = NewBadges::instance()->openedKeys();
        return std::any_of(opened.cbegin(), opened.cend(), [](const QString& key) { return key.contains(u"reader.pageRepeat"); });
    };
    LoadedSettings settings;
    Sheet sheet(&settings.controller);
    sheet.quran.page = 1;
    // Each entry is ayah, first page, surah. The four give 1:1 to 7 and 2:1 to 5, two ranges that
    // the page offer has to keep in this order.
    sheet.quran.pages.insert(1, {{1, 1, 1}, {7, 1, 1}, {1, 1, 2}, {5, 1, 2}});
    sheet.state.initialise();
    QCOMPARE(sheet.state.pageRanges(), (QList<QuranAudioRange>{range(1, 1, 7), range(2, 1, 5)}));
    // Choosing the page does more than set the ranges: the passage repeat goes on without end
    // (-1), the ayah repeat is stored as 0, and the visible surah and ayahs follow the first range
    // only.
    sheet.state.repeatPage();
    QCOMPARE(sheet.state.effectiveRanges(), sheet.state.pageRanges());
    QCOMPARE(sheet.state.surahNum(), 1);
    QCOMPARE(sheet.state.toAyah(), 7);
    QVERIFY(sheet.state.passageRepeatOn());
    // Polled, since the controller may take the new value only after the event loop has run.
    QTRY_COMPARE(settings.controller.audioPassageRepeatCount(), -1);
    QCOMPARE(settings.controller.audioRepeatCount(), 0);
    // Choosing it takes its "new" tag away.
    QTRY_VERIFY(pageRepeatOpened());
    // A stepped value ends page repeat.
    sheet.state.nudgeAyah(1, true);
    // The start moves from 1 to 2 and the end stays at 7. The second surah is gone, because the
    // range now comes from the visible fields again.
    QCOMPARE(sheet.state.effectiveRanges(), (QList<QuranAudioRange>{range(1, 2, 7)}));
    Preferences::installForTesting(nullptr);
}

void TestListeningSetupState::typedAyah_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("toast");
    // The limits in the message come from the chosen surah, which has 7 ayahs.
    const QString outOfRange = u"info|سورة الفاتحة 7 آية، فاكتب رقمًا من 1 إلى 7."_qs;
    // Digits of other scripts are read as numbers, and the text handed back to the field is
    // Western.
    QTest::newRow("Arabic-Indic seven") << u"٧"_qs << 7 << u"7"_qs << QString();
    QTest::newRow("Persian three") << u"۳"_qs << 3 << u"3"_qs << QString();
    QTest::newRow("zero") << u"0"_qs << 2 << u"2"_qs << outOfRange;
    QTest::newRow("above the count") << u"8"_qs << 2 << u"2"_qs << outOfRange;
    QTest::newRow("letters") << u"ab"_qs << 2 << u"2"_qs << u"info|اكتب رقم الآية."_qs;
    // Blank text is taken as giving up the edit: the old number returns and no toast appears,
    // unlike with letters.
    QTest::newRow("emptied field") << u" "_qs << 2 << u"2"_qs << QString();
}

void TestListeningSetupState::typedAyah()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, shown);
    QFETCH(QString, toast);
    Sheet sheet;
    sheet.quran.surah = 1;
    sheet.state.initialise();
    // Starts each row from 2 to 5, so a refused text is recognised by the start still being 2.
    sheet.state.setTypedAyah(2, true);
    sheet.state.setTypedAyah(5, false);
    const TypedAyahCommit commit = sheet.state.commitTypedAyah(text, true);
    QCOMPARE(sheet.state.fromAyah(), from);
    // A start typed above the end pulls the end up: 7 gives 7 to 7, while 3 leaves the end at 5.
    QCOMPARE(sheet.state.toAyah(), std::max(5, from));
    QCOMPARE(commit.text, shown);
    QCOMPARE(sheet.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
}

// The second argument picks the field, true for the start and false for the end. Steps beyond 1 or
// the surah's last ayah have no effect; they do not wrap round.
void TestListeningSetupState::nudgesStopAtTheEnds()
{
    Sheet sheet;
    sheet.quran.surah = 1;
    sheet.state.initialise();
    sheet.state.nudgeAyah(-1, true);
    QCOMPARE(sheet.state.fromAyah(), 1);
    sheet.state.nudgeAyah(1, false);
    QCOMPARE(sheet.state.toAyah(), 7);
    // The end below the start lowers the start; the start above the end raises it.
    sheet.state.setTypedAyah(6, true);
    // The start is at 6 when the end becomes 3, so both are 3 now. The field just edited wins and
    // the other one gives way.
    sheet.state.setTypedAyah(3, false);
    QCOMPARE(sheet.state.fromAyah(), 3);
    // From 3 to 3, a step of two gives a start of 5 and raises the end to 5 as well.
    sheet.state.nudgeAyah(2, true);
    QCOMPARE(sheet.state.fromAyah(), 5);
    QCOMPARE(sheet.state.toAyah(), 5);
}

void TestListeningSetupState::juzThirtyToTheEndOfTheLastSurah()
{
    Sheet sheet;
    // Rows hold the juz, then the surah and ayah where it opens. A juz has no stored end: it runs
    // to the ayah before the next row's opening, or to 114:6 when there is no next row.
    sheet.quran.juzRows = {{29, 67, 1}, {30, 78, 1}};
    ThumunModel first;
    first.id = 233;
    first.juz = 30;
    first.name = u"  عَمَّ يَتَسَاءَلُونَ "_qs;
    // Only juz 30 gets a first thumun. Its name, trimmed, becomes the segment's name; juz 29 has
    // none and falls back to its label.
    sheet.quran.juzFirsts = {first};
    sheet.state.initialise();
    sheet.state.setSegmentMode(QuranAudioSegmentMode::juz);
    // Changing the mode resolves nothing yet, so the summary asks for a choice.
    QCOMPARE(sheet.state.summary(), u"اختر جزء لتحديد بداية المقطع ونهايته."_qs);
    sheet.finish(sheet.state.resolveStructuredSegment(QuranAudioSegmentMode::juz, 30));
    const QList<QuranAudioRange> ranges = sheet.state.effectiveRanges();
    QCOMPARE(ranges.size(), 37);
    QCOMPARE(ranges.last(), range(114, 1, 6));
    QCOMPARE(sheet.state.segmentName(), u"عَمَّ يَتَسَاءَلُونَ"_qs);
    QCOMPARE(sheet.state.segmentLabel(), u"الجزء 30"_qs);
    QCOMPARE(sheet.state.summary(), u"من سورة النبأ 1 إلى سورة الناس 6"_qs);
    // A segment of many surahs still fills the single-surah fields, and they show its first range,
    // 78:1 to 40.
    QCOMPARE(sheet.state.surahNum(), 78);
    QCOMPARE(sheet.state.fromAyah(), 1);
    QCOMPARE(sheet.state.toAyah(), 40);
    // Juz 29 ends where 30 begins.
    sheet.finish(sheet.state.resolveStructuredSegment(QuranAudioSegmentMode::juz, 29));
    // Juz 30 opens at 78:1, and the ayah before that is 77:50.
    QCOMPARE(sheet.state.effectiveRanges().last(), range(77, 1, 50));
    QCOMPARE(sheet.state.segmentName(), u"الجزء 29"_qs);
}

void TestListeningSetupState::hizbAcrossTwoSurahs()
{
    Sheet sheet;
    ThumunModel a;
    a.id = 33;
    a.hizb = 5;
    a.name = u"وَاذْكُرُوا"_qs;
    ThumunModel b;
    b.id = 41;
    b.hizb = 6;
    sheet.quran.hizbFirsts = {a, b};
    // Openings are looked up by thumun id. Hizb 5 opens at 2:203, and hizb 6 at 3:15, so hizb 5
    // ends at 3:14 and is split into one range per surah.
    sheet.quran.openings = {{33, {2, 203}}, {41, {3, 15}}};
    sheet.state.initialise();
    sheet.finish(sheet.state.resolveStructuredSegment(QuranAudioSegmentMode::hizb, 5));
    QCOMPARE(sheet.state.effectiveRanges(), (QList<QuranAudioRange>{range(2, 203, 286), range(3, 1, 14)}));
    QCOMPARE(sheet.state.fromAyah(), 203);
    QCOMPARE(sheet.state.toAyah(), 286);
    // The last hizb ends at the last ayah of the last surah.
    sheet.finish(sheet.state.resolveStructuredSegment(QuranAudioSegmentMode::hizb, 6));
    QCOMPARE(sheet.state.effectiveRanges().last(), range(114, 1, 6));
    // A number that is not there leaves the segment as it was.
    sheet.finish(sheet.state.resolveStructuredSegment(QuranAudioSegmentMode::hizb, 9));
    // Still the first range of hizb 6, from its opening at 3:15 to the end of surah 3.
    QCOMPARE(sheet.state.effectiveRanges().first(), range(3, 15, 200));
}

void TestListeningSetupState::startTable_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("surahRepeat");
    QTest::addColumn<bool>("each");
    QTest::addColumn<bool>("passage");
    QTest::addColumn<bool>("talqeen");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("toast");
    const QString start = u"setReciter %1"_qs;
    // A voice without timings cannot play a range, so the whole surah is started although the
    // repeat and turn switches are on. The surah repeat alone has an effect, as "repeat one" or
    // "repeat off", and it also picks the toast.
    QTest::newRow("untimed, surah repeat on")
        << u"untimed"_qs << true << true << true << true
        << QStringList{start.arg("untimed"), u"speed 1.5"_qs, u"playSurah 2"_qs, u"repeat one"_qs}
        << u"repeat|تُتلى السورة كاملة وتُعاد كلما انتهت."_qs;
    QTest::newRow("untimed, surah repeat off")
        << u"untimed"_qs << false << true << false << false
        << QStringList{start.arg("untimed"), u"speed 1.5"_qs, u"playSurah 2"_qs, u"repeat off"_qs}
        << u"speaker|هذا القارئ بلا توقيتات للآيات، فتُتلى السورة كاملة."_qs;
    // The three low bits of the mask cover all eight combinations of the switches; mask 5, for
    // example, is each ayah and turn on, passage off. The calls are the same in each, since the
    // switches travel in the options and the surah repeat is not sent for a timed voice.
    for (int mask = 0; mask < 8; ++mask) {
        const bool each = mask & 1, passage = mask & 2, talqeen = mask & 4;
        QTest::addRow("timed, each %d passage %d turn %d", int(each), int(passage), int(talqeen))
            << u"timed"_qs << true << each << passage << talqeen
            << QStringList{start.arg("timed"), u"speed 1.5"_qs, u"ranges 2:10-20"_qs} << QString();
    }
}

void TestListeningSetupState::startTable()
{
    QFETCH(QString, voice);
    QFETCH(bool, surahRepeat);
    QFETCH(bool, each);
    QFETCH(bool, passage);
    QFETCH(bool, talqeen);
    QFETCH(QStringList, calls);
    QFETCH(QString, toast);
    LoadedSettings settings;
    Sheet sheet(&settings.controller);
    sheet.downloads.selected = voice;
    sheet.state.initialise();
    sheet.state.setTypedAyah(10, true);
    sheet.state.setTypedAyah(20, false);
    // Each value is set to something other than its default, so that an option that fails to reach
    // the engine shows up.
    sheet.state.setEachAyahTimes(5);
    sheet.state.setPassageTimes(-1);
    sheet.state.setAyahGapCode(3);
    sheet.state.setPassageGapCode(-1);
    sheet.state.setTalqeenFactor(1.5);
    // The switches come after the counts, gaps and factor, so the row's on or off has the last
    // word.
    sheet.state.setEachAyahOn(each);
    sheet.state.setPassageRepeatOn(passage);
    sheet.state.setTalqeenOn(talqeen);
    sheet.state.setSurahRepeatOn(surahRepeat);
    sheet.state.setSpeed(1.5);
    sheet.finish(sheet.state.startConfiguredPlayback());
    QCOMPARE(sheet.engine.calls, calls);
    // The download state is refreshed just for the one surah to be played.
    QCOMPARE(sheet.downloads.refreshed, QList<int>{2});
    QCOMPARE(sheet.closes, 1);
    QCOMPARE(sheet.toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    if (voice == u"timed") {
        const QuranPassageOptions& options = sheet.engine.lastOptions;
        // A switch that is off sends 0 or off() and hides the value the sheet keeps: with each
        // ayah off the engine gets 0, not 5.
        QCOMPARE(options.eachAyah, each ? 5 : 0);
        QCOMPARE(options.repeatCount, passage ? -1 : 0);
        QCOMPARE(options.talqeen, talqeen ? QuranTalqeen(1.5) : QuranTalqeen::off());
        // Both gaps go, whatever the switches.
        QCOMPARE(options.eachAyahGap.secondsValue(), 3);
        QVERIFY(options.gap.isAyahLength());
    }
    // Switched off, a count is stored as 0 although the sheet keeps it.
    QTRY_COMPARE(settings.controller.audioRepeatCount(), each ? 5 : 0);
    // The kept count lets the user switch the repeat on again and find 5.
    QCOMPARE(sheet.state.eachAyahTimes(), 5);
}

void TestListeningSetupState::startFailures_data()
{
    QTest::addColumn<QString>("rangesError");
    QTest::addColumn<bool>("audioError");
    QTest::addColumn<bool>("surahFails");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<int>("closes");
    QTest::addColumn<QString>("toast");
    // This row and the third differ only in the exception's text, so the text decides between
    // playing the whole surah and just showing the message. Changing these words where the engine
    // throws them would change the path taken.
    QTest::newRow("refused for want of timings: the surah plays")
        << u"لا تتوفر توقيتات لهذه السورة."_qs << true << false << QStringList{u"playSurah 2"_qs} << 1
        << u"speaker|هذا القارئ لا يدعم التحديد آية بآية، فتم تشغيل السورة كاملة."_qs;
    // The fallback is tried once. When it fails too, the sheet stays open and a general message
    // replaces both exceptions' texts.
    QTest::newRow("refused as surah-only, and the surah fails too")
        << u"هذا القارئ يدعم تشغيل السورة فقط."_qs << true << true << QStringList{u"playSurah 2"_qs} << 0
        << u"info|تعذر تشغيل التلاوة. جرّب قارئاً آخر أو نزّل السورة."_qs;
    QTest::newRow("another audio error shows its message")
        << u"الملف غير متاح."_qs << true << false << QStringList() << 0 << u"info|الملف غير متاح."_qs;
    // An exception of another type is not shown in its own words; it gives the connection message.
    QTest::newRow("a network error") << u"socket closed"_qs << false << false << QStringList() << 0
                                     << u"network|تعذر تشغيل التلاوة. تحقق من الاتصال."_qs;
}

void TestListeningSetupState::startFailures()
{
    QFETCH(QString, rangesError);
    QFETCH(bool, audioError);
    QFETCH(bool, surahFails);
    QFETCH(QStringList, tail);
    QFETCH(int, closes);
    QFETCH(QString, toast);
    Sheet sheet;
    sheet.state.initialise();
    sheet.state.setTypedAyah(10, true);
    // The type matters as much as the text: QuranAudioException carries a message meant for the
    // user, the runtime error stands for everything else.
    sheet.engine.rangesError = audioError ? std::make_exception_ptr(QuranAudioException(rangesError))
                                          : std::make_exception_ptr(std::runtime_error(rangesError.toStdString()));
    if (surahFails)
        sheet.engine.surahError = std::make_exception_ptr(QuranAudioException(u"no"_qs));
    sheet.finish(sheet.state.startConfiguredPlayback());
    // The first three calls are the voice, the speed and the refused ranges; what follows them is
    // the fallback.
    QCOMPARE(sheet.engine.calls.mid(3), tail);
    QCOMPARE(sheet.closes, closes);
    QCOMPARE(sheet.toasts, QStringList{toast});
}

void TestListeningSetupState::brokenCopyInAThreeSurahJuz()
{
    Sheet sheet;
    sheet.state.initialise();
    // Puts a ready segment of three surahs in place, so the test needs no juz rows or openings.
    sheet.state.applyResolvedSegment(QuranAudioSegmentMode::juz, u"الجزء 30"_qs, u"عم"_qs,
                                     {range(78, 1, 40), range(79, 1, 46), range(80, 1, 42)});
    SurahDownloadState broken = SurahDownloadState::defaultFor(79);
    broken.cacheHealth = QuranAudioCacheHealth::corrupt;
    sheet.downloads.states.insert(79, broken);
    // The list counts from 0, so index 78 is surah 79, whose name the toast must contain.
    sheet.quran.surahList[78].nameAr = u"النازعات"_qs;
    sheet.finish(sheet.state.startConfiguredPlayback());
    // The surahs are checked in order and the check ends at the first broken one: 80 is not
    // refreshed. The engine has no calls, not even the voice change, so the check comes before
    // anything is started.
    QCOMPARE(sheet.downloads.refreshed, (QList<int>{78, 79}));
    QVERIFY(sheet.engine.calls.isEmpty());
    QCOMPARE(sheet.closes, 0);
    QCOMPARE(sheet.toasts, QStringList{u"info|تنزيل سورة النازعات يحتاج إصلاحاً قبل التشغيل."_qs});
}

void TestListeningSetupState::segmentModeWithoutASegment()
{
    Sheet sheet;
    sheet.state.initialise();
    sheet.state.setSegmentMode(QuranAudioSegmentMode::thumun);
    sheet.finish(sheet.state.startConfiguredPlayback());
    QVERIFY(sheet.engine.calls.isEmpty());
    // The missing segment is noticed before the downloads are asked, so an unfinished choice costs
    // no refresh.
    QVERIFY(sheet.downloads.refreshed.isEmpty());
    QCOMPARE(sheet.toasts, QStringList{u"info|اختر ثمن قبل تشغيل التلاوة."_qs});
}

void TestListeningSetupState::sheetClosedDuringTheVoiceChangeStartsNothing()
{
    // Two rounds: the sheet closed but alive, then closed and destroyed while the coroutine is
    // still suspended.
    for (const bool destroyed : {false, true}) {
        auto sheet = std::make_unique<Sheet>();
        FakeEngine& engine = sheet->engine;
        auto held = std::make_shared<QPromise<void>>();
        // The promise keeps the voice change pending until the test finishes it. The test holds a
        // share of it, so it outlives the sheet in the second round.
        engine.heldReciter = held;
        sheet->state.initialise();
        CoFuture<void> work = sheet->state.startConfiguredPlayback();
        // One call, the voice change, proves that the work is suspended inside it and not before
        // or after.
        QCOMPARE(engine.calls.size(), 1);
        QStringList toasts;
        int closes = 0;
        // Closed while the engine changes voice; or closed and gone.
        sheet->state.dismiss();
        if (destroyed)
            sheet.reset();
        held->finish();
        // The coroutine must come to its end in both rounds, also when the state it began in no
        // longer exists.
        QTRY_VERIFY(work.future().isFinished());
        // The engine belongs to the sheet, so it can be read only while the sheet lives. Still one
        // call means that neither the speed nor the ranges followed.
        if (sheet) {
            QCOMPARE(sheet->engine.calls.size(), 1);
            toasts = sheet->toasts;
            closes = sheet->closes;
        }
        QVERIFY(toasts.isEmpty());
        QCOMPARE(closes, 0);
    }
}

void TestListeningSetupState::reciterChoiceReanchors()
{
    Sheet sheet;
    Recitation partial = timedVoice(u"partial"_qs);
    // This voice lacks surah 2, on which the sheet opens, so choosing it cannot keep the range.
    partial.availableSurahs = {3, 4};
    sheet.downloads.voices << partial;
    sheet.state.initialise();
    sheet.state.setTypedAyah(100, true);
    // A voice that has the surah keeps the range.
    sheet.finish(sheet.state.pickReciter(u"untimed"_qs));
    QCOMPARE(sheet.state.surahNum(), 2);
    QCOMPARE(sheet.state.fromAyah(), 100);
    sheet.state.setSegmentMode(QuranAudioSegmentMode::juz);
    sheet.finish(sheet.state.pickReciter(u"partial"_qs));
    QCOMPARE(sheet.downloads.selected, u"partial"_qs);
    // The sheet moves to the voice's first surah, 3, with its full range of 1 to 200, and leaves
    // the juz mode for plain ayahs.
    QCOMPARE(sheet.state.surahNum(), 3);
    QCOMPARE(sheet.state.fromAyah(), 1);
    QCOMPARE(sheet.state.toAyah(), 200);
    QCOMPARE(sheet.state.segmentMode(), QuranAudioSegmentMode::ayahs);
    // A closed sheet chooses nothing.
    sheet.state.dismiss();
    // After dismiss the choice is ignored, so the selected voice remains the earlier one.
    sheet.finish(sheet.state.pickReciter(u"timed"_qs));
    QCOMPARE(sheet.downloads.selected, u"partial"_qs);
}

void TestListeningSetupState::pickersListTheVoicesSurahsAndTheSegments()
{
    Sheet sheet;
    Recitation partial = timedVoice(u"partial"_qs);
    // The picker lists just these three; the second row is therefore surah 2.
    partial.availableSurahs = {1, 2, 114};
    sheet.downloads.voices << partial;
    sheet.downloads.selected = u"partial"_qs;
    sheet.state.initialise();
    QVariantList rows = sheet.state.surahPickerRows({});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).toMap().value(u"subtitle"_qs).toString(), u"286 آية · مدنية"_qs);
    rows = sheet.state.surahPickerRows(u"الفاتحه"_qs);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).toMap().value(u"number"_qs).toInt(), 1);
    // Surah 78 exists but this voice does not have it, so the search finds nothing.
    QVERIFY(sheet.state.surahPickerRows(u"النبأ"_qs).isEmpty());
    ThumunModel amma;
    amma.juz = 30;
    amma.name = u"عَمَّ يَتَسَاءَلُونَ"_qs;
    // Set after initialise and still found, so the segment rows are read when the picker asks for
    // them.
    sheet.quran.juzFirsts = {amma};
    QCOMPARE(sheet.state.segmentPickerRows(int(QuranAudioSegmentMode::juz), u"30"_qs).size(), 1);
    // The query has no vowel marks and the stored name has them; the search folds both. The word
    // for another kind of segment finds nothing among the juz rows.
    QCOMPARE(sheet.state.segmentPickerRows(int(QuranAudioSegmentMode::juz), u"عم"_qs).size(), 1);
    QVERIFY(sheet.state.segmentPickerRows(int(QuranAudioSegmentMode::juz), u"حزب"_qs).isEmpty());
}

// Creates an application object, which the tests need because QTRY checks and suspended coroutines
// depend on event processing.
QTEST_MAIN(TestListeningSetupState)
#include "tst_listening_setup_state.moc"
