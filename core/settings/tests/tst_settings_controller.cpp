/*
 * Checks the settings controller over in-memory preference stores: what it reads at load, what its
 * setters change, write and announce, and what reaches the theme, the numerals, the text scale and
 * the audio service. Most tests seed a store, let a Loaded fixture run the load to its end, then
 * compare the controller, the store and the recorded signals. Tests about the time before the load
 * hold the store's promise open themselves. Several results live in process-wide state (brightness
 * override, published colours, numerals, text scale), so tests put that state back, either in
 * cleanup() or at their own end.
 */
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/theme/mushaf_palettes.h"
#include "core/registry/service_registry.h"
#include "core/settings/platform_brightness.h"
#include "core/settings/settings_controller.h"
#include "core/settings/study_text_scale.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <functional>

using namespace sq;
using Key = SettingsController::Key;
using Setter = std::function<QFuture<void>(SettingsController&)>;
// Both types appear as columns of the data tables below, and QtTest moves column values through
// the meta-type system.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(sq::PreferenceValue)

namespace {

QString keyOf(Key key) { return SettingsController::preferenceKey(key); }

// A controller over its own store and registry, loaded.
struct Loaded
{
    // The opener callback captures this and is called by the controller, so the load starts in the
    // body, once the members exist. The body then runs the event loop until the controller is
    // ready, and a test can use the loaded values straight after construction.
    explicit Loaded(PreferenceStore::Values values = {})
        : store(std::move(values))
        , controller([this] { return opened(); }, &registry)
    {
        controller.onInit();
        QTRY_VERIFY(controller.isReady());
    }
    // Hands out a future that already holds the store, so the opening itself costs no wait. The
    // future shares its state with the promise and stays valid after the local promise is gone.
    QFuture<PreferenceStore*> opened()
    {
        QPromise<PreferenceStore*> p;
        p.start();
        p.addResult(&store);
        p.finish();
        return p.future();
    }

    // The order of these members matters: the controller is given the registry's address and an
    // opener that returns the store's, so both are built before it and destroyed after it.
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    SettingsController controller;
};

// An opener that returns normally but whose future carries an exception. This is the asynchronous
// way to fail; the failing-load test also covers an opener that throws before it returns a future.
// The text "disk gone" is matched there in the logged warning.
QFuture<PreferenceStore*> failingOpen()
{
    QPromise<PreferenceStore*> p;
    p.start();
    p.setException(std::make_exception_ptr(std::runtime_error("disk gone")));
    p.finish();
    return p.future();
}

} // namespace

// Records what a setter sets off, in order.
class EventLog : public QObject
{
    Q_OBJECT

public:
    // One list for all sources, so that the order between signals of different objects can be
    // compared, which separate signal spies would not show.
    QStringList events;

public slots:
    // A real slot and not a lambda, because the notify signal under test is known only at run time
    // as a QMetaMethod, and such a signal can be connected only to another QMetaMethod.
    void valueChanged() { events << QStringLiteral("value"); }
};

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the rows for the slot of the same name without the ending, and init() and cleanup() run around
// each row, so no row inherits the brightness or the colours of the one before.
class TestSettingsController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsOfEveryKey_data();
    void defaultsOfEveryKey();
    void themeModeFollowsTheSystemUntilLoaded();
    void everyWaiterHearsOfTheLoad();
    void storedValuesAndClamps_data();
    void storedValuesAndClamps();
    void paletteIdMigration_data();
    void paletteIdMigration();
    void activePaletteRules_data();
    void activePaletteRules();
    void loadPublishesTheActiveChrome();
    void settersRunInOrder_data();
    void settersRunInOrder();
    void equalValueNotifiesNobodyButIsStored();
    void hijriSetterClamps();
    void gapCodes_data();
    void gapCodes();
    void audioPreferencesReachThePlaybackService();
    void failingLoadKeepsDefaultsAndStillSignalsReady_data();
    void failingLoadKeepsDefaultsAndStillSignalsReady();
    void setterBeforeTheStoreOpensIsWrittenFirst();
    void brightnessChangeResyncsTheTheme();
    void registersOnceAndStartsItsLoad();
    void studyTextScaleLoadsWithTheSettings();
    void numeralsFollowTheSetting();
};

void TestSettingsController::init()
{
    // Pins the system to light, so that results for the "system" modes do not depend on the
    // machine the tests run on. A test that needs a dark system overrides this itself.
    PlatformBrightness::setOverrideForTesting(false);
}

void TestSettingsController::cleanup()
{
    // Removes the override and publishes a default chrome, because both are process-wide and each
    // loaded controller publishes its own colours.
    PlatformBrightness::setOverrideForTesting(std::nullopt);
    AppColors::publish(MushafChrome());
}

void TestSettingsController::defaultsOfEveryKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("expected");
    // The C++ type of each value counts as well as the value: the test compares type ids, so the
    // speed must be written 1.0 and not 1, and the counts must stay plain ints.
    const QList<QPair<Key, QVariant>> defaults = {
        {Key::ThemeMode, "light"}, {Key::MushafThemeMode, "system"}, {Key::MushafPaletteId, "system"},
        {Key::MushafThemeFamily, ""}, {Key::DarkOled, false}, {Key::UseEasternNumerals, false},
        {Key::ReaderAutoHideControls, true}, {Key::ReaderReturnCard, false},
        {Key::ReaderFullPageFrame, false}, {Key::ReaderPageFold, true}, {Key::ReaderGoldPageEdge, true},
        {Key::ReaderKeepAwake, true}, {Key::TasmeeKeepRecordings, true}, {Key::TasmeeConceal, false},
        {Key::TasmeeHideStyle, 0}, {Key::TasmeeCueSound, true}, {Key::TasmeeCueHaptic, true},
        {Key::TasmeeCueAyahTick, false}, {Key::AudioContinueNextSurah, false},
        {Key::ReaderPageChrome, true}, {Key::ReaderDivisionCue, false}, {Key::ReaderSajdaCue, true},
        {Key::ReaderAudioAyahHighlight, true}, {Key::ReaderAudioWordHighlight, true},
        {Key::ReaderShiftPageForAyah, true}, {Key::ReaderTrayPlayStart, 0}, {Key::ReaderPrayerPill, true},
        {Key::ReaderSinglePage, false}, {Key::AudioRepeatCount, 0}, {Key::AudioPlaybackSpeed, 1.0},
        {Key::AudioAyahRepeatGap, 0}, {Key::AudioPassageRepeatCount, 0}, {Key::AudioPassageRepeatGap, 0},
        {Key::AudioTalqeen, false}, {Key::AudioTalqeenTurn, 100}, {Key::NotificationsEnabled, true},
        {Key::KhatmaReminderEnabled, true}, {Key::KahfReminderEnabled, false},
        {Key::AyahOfDayReminderEnabled, false}, {Key::InactivityReminderEnabled, true},
        {Key::VibrationEnabled, true}, {Key::HijriCorrection, 0},
    };
    // A key added to the controller without a row here fails at this line, before any row is made.
    QCOMPARE(defaults.size(), SettingsController::kKeyCount);
    for (const auto& [key, value] : defaults)
        QTest::newRow(qPrintable(keyOf(key))) << int(key) << value;
}

void TestSettingsController::defaultsOfEveryKey()
{
    QFETCH(int, key);
    QFETCH(QVariant, expected);
    Loaded fresh;
    const QVariant actual = fresh.controller.value(Key(key));
    QCOMPARE(actual, expected);
    // QVariant compares numbers across types, so an int 0 would equal a double 0.0. The type is
    // checked separately because QML and the setters' tests see the type too.
    QCOMPARE(actual.typeId(), expected.typeId());
    // The property QML binds to holds the same.
    QCOMPARE(SettingsController::loadDefault(Key(key)), key == int(Key::ThemeMode) ? QVariant("light") : expected);
    // A fresh installation writes nothing but what the migration and the scale need.
    QVERIFY(!fresh.store.contains(keyOf(Key(key))));
}

void TestSettingsController::themeModeFollowsTheSystemUntilLoaded()
{
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    // The promise stays unfinished until the test adds the store, which keeps the controller in
    // its state before the load for as long as the checks need.
    QPromise<PreferenceStore*> opening;
    opening.start();
    SettingsController controller([&] { return opening.future(); }, &registry);
    controller.onInit();
    // The theme mode differs before and after the load: it is "system" while the store is pending
    // and becomes "light" from an empty store. The page fold shows the ordinary case, where the
    // default already holds while waiting.
    QCOMPARE(controller.themeMode(), u"system"_qs);
    QCOMPARE(controller.readerPageFold(), true);
    QVERIFY(!controller.isReady());
    QSignalSpy ready(&controller, &SettingsController::ready);
    opening.addResult(&store);
    opening.finish();
    QTRY_COMPARE(ready.count(), 1);
    QCOMPARE(controller.themeMode(), u"light"_qs);
    QVERIFY(controller.whenReady().isFinished());
}

void TestSettingsController::everyWaiterHearsOfTheLoad()
{
    // Start-up and the splash both wait for the first load; each chain must run.
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    QPromise<PreferenceStore*> opening;
    opening.start();
    SettingsController controller([&] { return opening.future(); }, &registry);
    controller.onInit();
    QStringList heard;
    // Both continuations are attached while the load is still pending. The list comparison below
    // checks that neither is lost and also that they run in the order in which they were attached.
    controller.whenReady().then(&controller, [&] { heard << "start-up"; });
    controller.whenReady().then(&controller, [&] { heard << "splash"; });
    opening.addResult(&store);
    opening.finish();
    QTRY_COMPARE(heard, QStringList({"start-up", "splash"}));
    // After the load a waiter is answered at once.
    QVERIFY(controller.whenReady().isFinished());
}

void TestSettingsController::storedValuesAndClamps_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<PreferenceValue>("stored");
    QTest::addColumn<QVariant>("expected");
    // The correction is held within -2 to 2, so one row lies beyond each end.
    QTest::newRow("hijri 5 clamps to 2") << int(Key::HijriCorrection) << PreferenceValue(qint64(5)) << QVariant(2);
    QTest::newRow("hijri -9 clamps to -2") << int(Key::HijriCorrection) << PreferenceValue(qint64(-9)) << QVariant(-2);
    // The hide style has its own range, 0 to 2. The rows after these two show values that pass
    // through as stored, such as 7 for the tray start and -1 for the repeat count.
    QTest::newRow("hide style -1 clamps to 0") << int(Key::TasmeeHideStyle) << PreferenceValue(qint64(-1)) << QVariant(0);
    QTest::newRow("hide style 3 clamps to 2") << int(Key::TasmeeHideStyle) << PreferenceValue(qint64(3)) << QVariant(2);
    QTest::newRow("tray play start unclamped") << int(Key::ReaderTrayPlayStart) << PreferenceValue(qint64(7)) << QVariant(7);
    QTest::newRow("repeat without end") << int(Key::AudioRepeatCount) << PreferenceValue(qint64(-1)) << QVariant(-1);
    QTest::newRow("talqeen turn as stored") << int(Key::AudioTalqeenTurn) << PreferenceValue(qint64(250)) << QVariant(250);
    QTest::newRow("speed") << int(Key::AudioPlaybackSpeed) << PreferenceValue(1.5) << QVariant(1.5);
    QTest::newRow("flag off") << int(Key::ReaderPageFold) << PreferenceValue(false) << QVariant(false);
    QTest::newRow("flag on") << int(Key::ReaderSinglePage) << PreferenceValue(true) << QVariant(true);
    QTest::newRow("reminder switch") << int(Key::KahfReminderEnabled) << PreferenceValue(true) << QVariant(true);
    QTest::newRow("theme mode") << int(Key::ThemeMode) << PreferenceValue(u"dark"_qs) << QVariant("dark");
    // A value of another kind is not converted but ignored, and the default applies. The text
    // "false" would give false if it were converted, yet the expected result is the default true;
    // likewise the integer 2 below gives the default speed 1.0 and not 2.0.
    QTest::newRow("another kind reads as absent") << int(Key::ReaderPageFold) << PreferenceValue(u"false"_qs) << QVariant(true);
    QTest::newRow("an int where a double belongs") << int(Key::AudioPlaybackSpeed) << PreferenceValue(qint64(2)) << QVariant(1.0);
}

void TestSettingsController::storedValuesAndClamps()
{
    QFETCH(int, key);
    QFETCH(PreferenceValue, stored);
    QFETCH(QVariant, expected);
    Loaded loaded({{keyOf(Key(key)), stored}});
    QCOMPARE(loaded.controller.value(Key(key)), expected);
    // Clamping on load leaves the stored value alone.
    QCOMPARE(loaded.store.value(keyOf(Key(key))), std::optional(stored));
}

void TestSettingsController::paletteIdMigration_data()
{
    // An invalid QVariant in a stored column means that the key is absent from the store, which
    // differs from a key holding a text. The written column says whether the load is expected to
    // rewrite the palette and page mode keys.
    QTest::addColumn<QVariant>("storedPalette");
    QTest::addColumn<QVariant>("storedMode");
    QTest::addColumn<QVariant>("storedFamily");
    QTest::addColumn<QString>("paletteId");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("activeLight");

    QTest::newRow("fresh: nothing to migrate") << QVariant() << QVariant() << QVariant()
        << "system" << "system" << "" << false << "default_light";
    // With no palette chosen, a fixed page mode turns into the palette that matches it: "light"
    // becomes default_light and "dark", in the next row, default_dark. The page mode itself then
    // returns to "system", and both keys are written back.
    QTest::newRow("no palette, light page mode") << QVariant() << QVariant("light") << QVariant()
        << "default_light" << "system" << "classic" << true << "default_light";
    // The active palette is still default_light although the migrated id is default_dark, because
    // the active one follows the application's theme mode, which is light by default, and the
    // family.
    QTest::newRow("system palette, dark page mode") << QVariant("system") << QVariant("dark") << QVariant()
        << "default_dark" << "system" << "classic" << true << "default_light";
    QTest::newRow("family-only id becomes system") << QVariant("sepia_night") << QVariant() << QVariant()
        << "system" << "system" << "" << true << "default_light";
    // An unknown id is replaced before the page mode could count: the stored "dark" does not
    // become default_dark here, and both keys end as "system".
    QTest::newRow("unknown id becomes system") << QVariant("rose") << QVariant("dark") << QVariant()
        << "system" << "system" << "" << true << "default_light";
    QTest::newRow("oled stays, held by plain") << QVariant("oled") << QVariant() << QVariant()
        << "oled" << "system" << "plain" << false << "paper_white";
    // An id that is still valid stops the migration, so the page mode "dark" stays as stored. The
    // family is worked out from the palette: midnight belongs to blue, whose light palette is
    // sky_blue.
    QTest::newRow("stored palette picks its family") << QVariant("midnight") << QVariant("dark") << QVariant()
        << "midnight" << "dark" << "blue" << false << "sky_blue";
    // A stored family takes precedence over the one the palette belongs to: sepia is kept as the
    // id, but lavender is what becomes active.
    QTest::newRow("stored family wins") << QVariant("sepia") << QVariant() << QVariant("lavender")
        << "sepia" << "system" << "lavender" << false << "lavender";
    // The unknown name is still reported by the family getter; only the choice of the active
    // palette falls back to classic.
    QTest::newRow("unknown family kept, classic active") << QVariant() << QVariant() << QVariant("nope")
        << "system" << "system" << "nope" << false << "default_light";
}

void TestSettingsController::paletteIdMigration()
{
    QFETCH(QVariant, storedPalette);
    QFETCH(QVariant, storedMode);
    QFETCH(QVariant, storedFamily);
    QFETCH(QString, paletteId);
    QFETCH(QString, mode);
    QFETCH(QString, family);
    QFETCH(bool, written);
    QFETCH(QString, activeLight);

    PreferenceStore::Values values;
    if (storedPalette.isValid())
        values.insert(keyOf(Key::MushafPaletteId), storedPalette.toString());
    if (storedMode.isValid())
        values.insert(keyOf(Key::MushafThemeMode), storedMode.toString());
    if (storedFamily.isValid())
        values.insert(keyOf(Key::MushafThemeFamily), storedFamily.toString());
    Loaded loaded(values);
    const SettingsController& c = loaded.controller;
    QCOMPARE(c.mushafPaletteId(), paletteId);
    QCOMPARE(c.mushafThemeMode(), mode);
    QCOMPARE(c.mushafThemeFamily(), family);
    QCOMPARE(c.activeMushafPalette().id(), activeLight);
    // When a migration is expected, both keys must hold the new values, even if the page mode was
    // never stored. Otherwise each key must be exactly as it was seeded, and an absent key must
    // still be absent.
    if (written) {
        QCOMPARE(loaded.store.getString(keyOf(Key::MushafPaletteId)), std::optional(paletteId));
        QCOMPARE(loaded.store.getString(keyOf(Key::MushafThemeMode)), std::optional(u"system"_qs));
    } else {
        QCOMPARE(loaded.store.getString(keyOf(Key::MushafPaletteId)), storedPalette.isValid()
                 ? std::optional(storedPalette.toString()) : std::nullopt);
        QCOMPARE(loaded.store.getString(keyOf(Key::MushafThemeMode)), storedMode.isValid()
                 ? std::optional(storedMode.toString()) : std::nullopt);
    }
    // The family is derived, never written by the load.
    QCOMPARE(loaded.store.contains(keyOf(Key::MushafThemeFamily)), storedFamily.isValid());
}

void TestSettingsController::activePaletteRules_data()
{
    QTest::addColumn<QString>("themeMode");
    QTest::addColumn<bool>("systemDark");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("oled");
    QTest::addColumn<QString>("paletteId");
    QTest::addColumn<bool>("appOled");
    QTest::addColumn<int>("effective");

    const int light = int(SettingsController::ThemeMode::Light);
    const int dark = int(SettingsController::ThemeMode::Dark);
    const int system = int(SettingsController::ThemeMode::System);
    // The rows combine three inputs: light or dark, from the theme mode or the system; the family,
    // which supplies a light and a dark palette; and the black switch, which picks the __oled
    // variant and takes effect only when the result is dark. For example, dark with plain and
    // black gives plain_night__oled, while light with the same two gives paper_white.
    QTest::newRow("system, dark system, classic") << "system" << true << "classic" << false << "default_dark" << false << system;
    QTest::newRow("system, dark system, black") << "system" << true << "classic" << true << "default_dark__oled" << true << system;
    QTest::newRow("system, light system") << "system" << false << "classic" << true << "default_light" << false << system;
    QTest::newRow("dark, plain, black") << "dark" << false << "plain" << true << "plain_night__oled" << true << dark;
    QTest::newRow("light ignores black") << "light" << true << "plain" << true << "paper_white" << false << light;
    // The word "sepia" is a family but not a theme mode, so the mode counts as system; with a dark
    // system the dark palette of the sepia family is used.
    QTest::newRow("other mode follows the system") << "sepia" << true << "sepia" << false << "sepia_night" << false << system;
    QTest::newRow("unknown family falls back to classic") << "dark" << false << "nope" << false << "default_dark" << false << dark;
}

void TestSettingsController::activePaletteRules()
{
    QFETCH(QString, themeMode);
    QFETCH(bool, systemDark);
    QFETCH(QString, family);
    QFETCH(bool, oled);
    QFETCH(QString, paletteId);
    QFETCH(bool, appOled);
    QFETCH(int, effective);
    // Set before the controller is built, so that the load itself resolves the palette against
    // this brightness and does not depend on a later change.
    PlatformBrightness::setOverrideForTesting(systemDark);
    Loaded loaded({{keyOf(Key::ThemeMode), themeMode}, {keyOf(Key::MushafThemeFamily), family},
                   {keyOf(Key::DarkOled), oled}});
    const SettingsController& c = loaded.controller;
    const MushafPalette palette = c.activeMushafPalette();
    QCOMPARE(palette.id(), paletteId);
    QCOMPARE(c.isAppOledActive(), appOled);
    QCOMPARE(c.isMushafDarkActive(), palette.isDark());
    // The page counts as black only when both hold: with the switch on and a light palette active,
    // this must still be false.
    QCOMPARE(c.isMushafOledActive(), palette.isDark() && oled);
    QCOMPARE(int(c.effectiveThemeMode()), effective);
    // The other rows identify a palette by its id alone; here two colours of the black variant are
    // compared as well, its paper and its ornament.
    if (paletteId == u"default_dark__oled") {
        QCOMPARE(palette.paper(), 0xFF000000u);
        QCOMPARE(palette.ornament(), 0xFF120F0Bu);
    }
}

void TestSettingsController::loadPublishesTheActiveChrome()
{
    Loaded loaded({{keyOf(Key::ThemeMode), u"dark"_qs}, {keyOf(Key::MushafThemeFamily), u"turquoise"_qs}});
    // The colours are read from the process-wide holder, so this shows that the load published
    // them and did not merely choose a palette.
    QCOMPARE(AppColors::current(), MushafChrome::from(loaded.controller.activeMushafPalette()));
    QVERIFY(AppColors::current().isDark());

    // The spy is attached after the load and counts one announcement for each of the three setters
    // below. The black switch announces a change here because the application is dark; in a light
    // application it would not.
    QSignalSpy theme(&loaded.controller, &SettingsController::themeStateChanged);
    loaded.controller.setMushafTheme(u"burgundy"_qs);
    QCOMPARE(theme.count(), 1);
    QCOMPARE(AppColors::current(), MushafChrome::from(*MushafPalettes::builtInById(u"burgundy_night")));
    loaded.controller.setDarkOled(true);
    QCOMPARE(AppColors::current().background(), chrome::kBlack);
    // The black switch is still on, but going back to light must bring the plain burgundy palette.
    loaded.controller.setThemeMode(u"light"_qs);
    QCOMPARE(AppColors::current(), MushafChrome::from(*MushafPalettes::byId(u"burgundy")));
    QCOMPARE(theme.count(), 3);
}

void TestSettingsController::settersRunInOrder_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("events");

    // The two common sequences: the value is announced, then stored, and for some settings the
    // application is asked to rebuild afterwards. Rows with further listeners spell out their own
    // list.
    const QStringList plain{"value", "store"};
    const QStringList rebuild{"value", "store", "rebuild"};
    // Taking the setter as a Setter parameter turns each generic lambda into the exact type of the
    // column, which the stream operator of a data row requires.
    const auto row = [](const char* name, Setter s, Key key, QVariant value, QStringList events) {
        QTest::newRow(name) << s << int(key) << value << events;
    };
    row("setUseEasternNumerals", [](auto& c) { return c.setUseEasternNumerals(true); }, Key::UseEasternNumerals, true, {"value", "store", "rebuild", "push"});
    row("setReaderAutoHideControls", [](auto& c) { return c.setReaderAutoHideControls(false); }, Key::ReaderAutoHideControls, false, rebuild);
    // The feature announcement comes between the value and the store, so a listener to it already
    // sees the new value but not yet the written one.
    row("setReaderReturnCard", [](auto& c) { return c.setReaderReturnCard(true); }, Key::ReaderReturnCard, true, {"value", "feature reader.returnCard", "store"});
    row("setReaderFullPageFrame", [](auto& c) { return c.setReaderFullPageFrame(true); }, Key::ReaderFullPageFrame, true, {"value", "feature reader.fullPageFrame", "store"});
    row("setReaderPageFold", [](auto& c) { return c.setReaderPageFold(false); }, Key::ReaderPageFold, false, plain);
    row("setReaderGoldPageEdge", [](auto& c) { return c.setReaderGoldPageEdge(false); }, Key::ReaderGoldPageEdge, false, plain);
    row("setReaderKeepAwake", [](auto& c) { return c.setReaderKeepAwake(false); }, Key::ReaderKeepAwake, false, rebuild);
    row("setTasmeeKeepRecordings", [](auto& c) { return c.setTasmeeKeepRecordings(false); }, Key::TasmeeKeepRecordings, false, plain);
    row("setTasmeeConceal", [](auto& c) { return c.setTasmeeConceal(true); }, Key::TasmeeConceal, true, plain);
    row("setAudioContinueToNextSurah", [](auto& c) { return c.setAudioContinueToNextSurah(true); }, Key::AudioContinueNextSurah, true, {"value", "audio continue", "store"});
    row("setReaderPageChrome", [](auto& c) { return c.setReaderPageChrome(false); }, Key::ReaderPageChrome, false, rebuild);
    row("setReaderDivisionCue", [](auto& c) { return c.setReaderDivisionCue(true); }, Key::ReaderDivisionCue, true, plain);
    row("setReaderSajdaCue", [](auto& c) { return c.setReaderSajdaCue(false); }, Key::ReaderSajdaCue, false, plain);
    row("setReaderAudioAyahHighlight", [](auto& c) { return c.setReaderAudioAyahHighlight(false); }, Key::ReaderAudioAyahHighlight, false, rebuild);
    row("setReaderAudioWordHighlight", [](auto& c) { return c.setReaderAudioWordHighlight(false); }, Key::ReaderAudioWordHighlight, false, {"value", "feature reader.wordHighlight", "store"});
    row("setReaderShiftPageForAyah", [](auto& c) { return c.setReaderShiftPageForAyah(false); }, Key::ReaderShiftPageForAyah, false, plain);
    row("setReaderTrayPlayStart", [](auto& c) { return c.setReaderTrayPlayStart(2); }, Key::ReaderTrayPlayStart, 2, plain);
    row("setReaderPrayerPill", [](auto& c) { return c.setReaderPrayerPill(false); }, Key::ReaderPrayerPill, false, rebuild);
    row("setReaderSinglePage", [](auto& c) { return c.setReaderSinglePage(true); }, Key::ReaderSinglePage, true, rebuild);
    row("setAudioRepeatCount", [](auto& c) { return c.setAudioRepeatCount(-1); }, Key::AudioRepeatCount, -1, plain);
    row("setAudioPlaybackSpeed", [](auto& c) { return c.setAudioPlaybackSpeed(1.25); }, Key::AudioPlaybackSpeed, 1.25, {"value", "audio speed 1.25", "store"});
    // A gap is kept as one integer: a number of seconds as itself, here 5, and the ayah-length gap
    // as -1, as the passage gap row below shows.
    row("setAudioAyahRepeatGap", [](auto& c) { return c.setAudioAyahRepeatGap(QuranRepeatGap::seconds(5)); }, Key::AudioAyahRepeatGap, 5, plain);
    row("setAudioPassageRepeatCount", [](auto& c) { return c.setAudioPassageRepeatCount(3); }, Key::AudioPassageRepeatCount, 3, plain);
    row("setAudioPassageRepeatGap", [](auto& c) { return c.setAudioPassageRepeatGap(QuranRepeatGap::ayahLength()); }, Key::AudioPassageRepeatGap, -1, plain);
    row("setAudioTalqeen", [](auto& c) { return c.setAudioTalqeen(true); }, Key::AudioTalqeen, true, {"value", "feature reader.talqeen", "store"});
    row("setAudioTalqeenTurn", [](auto& c) { return c.setAudioTalqeenTurn(150); }, Key::AudioTalqeenTurn, 150, plain);
    row("setHijriCorrection", [](auto& c) { return c.setHijriCorrection(1); }, Key::HijriCorrection, 1, plain);
    // Here the rebuild request comes before the write, unlike in the ordinary rebuild rows. The
    // theme is announced first, so that the rebuild finds the new state.
    row("setThemeMode", [](auto& c) { return c.setThemeMode(u"dark"_qs); }, Key::ThemeMode, "dark", {"value", "theme", "rebuild", "store"});
    row("setMushafTheme", [](auto& c) { return c.setMushafTheme(u"blue"_qs); }, Key::MushafThemeFamily, "blue", {"value", "theme", "rebuild", "store"});
    // The application must be dark first, since in a light one the black switch changes no palette
    // and no theme event would follow. The events of that preparation are cut off by the test.
    row("setDarkOled (dark)", [](auto& c) { c.setThemeMode(u"dark"_qs); return c.setDarkOled(true); }, Key::DarkOled, true, {"value", "theme", "store", "rebuild"});
}

void TestSettingsController::settersRunInOrder()
{
    QFETCH(Setter, setter);
    QFETCH(int, key);
    QFETCH(QVariant, value);
    QFETCH(QStringList, events);

    Loaded loaded;
    // The service joins the registry after the load, and the log is connected later still, so
    // nothing that the load does is recorded.
    auto& audio = loaded.registry.put<QuranAudioService>(std::make_unique<QuranAudioService>());
    SettingsController& c = loaded.controller;
    const QString prefKey = keyOf(Key(key));
    const QMetaObject* meta = c.metaObject();
    const QMetaProperty property =
        meta->property(meta->indexOfProperty(SettingsController::propertyName(Key(key)).toLatin1()));
    // An unknown property name gives an invalid property here, and without a notify signal the
    // connection below could not be made.
    QVERIFY(property.isValid() && property.hasNotifySignal());

    EventLog log;
    connect(&c, property.notifySignal(), &log, log.metaObject()->method(log.metaObject()->indexOfSlot("valueChanged()")));
    connect(&c, &SettingsController::themeStateChanged, &log, [&] { log.events << "theme"; });
    connect(&c, &SettingsController::newFeatureOpened, &log, [&](const QString& id) { log.events << "feature " + id; });
    connect(&c, &SettingsController::applicationRebuildRequested, &log, [&] { log.events << "rebuild"; });
    connect(&c, &SettingsController::displayPreferencesPushRequested, &log, [&] { log.events << "push"; });
    // Only writes to the setter's own key are logged. The preparing setThemeMode() in the last row
    // writes another key and leaves no "store" behind.
    connect(&loaded.store, &PreferenceStore::changed, &log, [&](const QString& k) {
        if (k == prefKey)
            log.events << "store";
    });
    connect(&audio, &QuranAudioService::continueToNextSurahChanged, &log, [&] { log.events << "audio continue"; });
    connect(&audio, &QuranAudioService::playbackSpeedRequested, &log,
            [&](double s) { log.events << "audio speed " + QString::number(s); });

    // The in-memory store is already open, so the write is over when the setter returns and the
    // log is complete without running the event loop.
    QFuture<void> done = setter(c);
    QVERIFY(done.isFinished());
    QCOMPARE(c.value(Key(key)), value);
    // Only the setter's own events, after any preparation it needed.
    const qsizetype first = log.events.lastIndexOf(u"value"_qs);
    QVERIFY(first >= 0);
    QCOMPARE(log.events.mid(first), events);
    QCOMPARE(property.read(&c), value);
}

void TestSettingsController::equalValueNotifiesNobodyButIsStored()
{
    Loaded loaded;
    SettingsController& c = loaded.controller;
    QSignalSpy fold(&c, &SettingsController::readerPageFoldChanged);
    QSignalSpy anything(&c, &SettingsController::readerSajdaCueChanged);
    // True is already the default, so nobody is notified, yet the key must now be present: an
    // explicit choice is kept apart from an absent one.
    c.setReaderPageFold(true);
    QCOMPARE(fold.count(), 0);
    QCOMPARE(loaded.store.getBool(keyOf(Key::ReaderPageFold)), std::optional(true));
    c.setReaderPageFold(false);
    c.setReaderPageFold(false);
    QCOMPARE(fold.count(), 1);
    QCOMPARE(anything.count(), 0);
    QSignalSpy theme(&c, &SettingsController::themeStateChanged);
    c.setDarkOled(true); // the application is light: the palette stays
    QCOMPARE(theme.count(), 0);
}

void TestSettingsController::hijriSetterClamps()
{
    Loaded loaded;
    // The setter clamps before it stores, so -7 becomes -2 in the store too. A load differs: it
    // clamps what it reads and leaves the stored number alone.
    loaded.controller.setHijriCorrection(-7);
    QCOMPARE(loaded.controller.hijriCorrection(), -2);
    QCOMPARE(loaded.store.getInt(keyOf(Key::HijriCorrection)), std::optional<qint64>(-2));
    loaded.controller.setHijriCorrection(9);
    QCOMPARE(loaded.store.getInt(keyOf(Key::HijriCorrection)), std::optional<qint64>(2));
}

void TestSettingsController::gapCodes_data()
{
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<bool>("ayahLength");
    QTest::addColumn<int>("seconds");
    // A negative code means a gap as long as the ayah and reports 0 seconds; other codes are
    // seconds with an upper limit of 60, so 12 stays 12 and 90 reads as 60.
    QTest::newRow("ayah length") << qint64(-1) << true << 0;
    QTest::newRow("any negative is ayah length") << qint64(-5) << true << 0;
    QTest::newRow("seconds") << qint64(12) << false << 12;
    QTest::newRow("90 reads back as 60") << qint64(90) << false << 60;
}

void TestSettingsController::gapCodes()
{
    QFETCH(qint64, stored);
    QFETCH(bool, ayahLength);
    QFETCH(int, seconds);
    // The same code goes under both keys, because the ayah gap and the passage gap have separate
    // getters that must decode alike.
    Loaded loaded({{keyOf(Key::AudioAyahRepeatGap), stored}, {keyOf(Key::AudioPassageRepeatGap), stored}});
    for (const QuranRepeatGap gap : {loaded.controller.ayahRepeatGap(), loaded.controller.passageRepeatGap()}) {
        QCOMPARE(gap.isAyahLength(), ayahLength);
        QCOMPARE(gap.secondsValue(), seconds);
    }
    // Whatever negative code was stored before, the ayah length is written as -1. The code setter
    // below limits 75 to 60 before it writes.
    loaded.controller.setAudioAyahRepeatGap(QuranRepeatGap::ayahLength());
    QCOMPARE(loaded.store.getInt(keyOf(Key::AudioAyahRepeatGap)), std::optional<qint64>(-1));
    loaded.controller.setAudioAyahRepeatGapCode(75);
    QCOMPARE(loaded.store.getInt(keyOf(Key::AudioAyahRepeatGap)), std::optional<qint64>(60));
}

void TestSettingsController::audioPreferencesReachThePlaybackService()
{
    Loaded loaded({{keyOf(Key::AudioContinueNextSurah), true}});
    SettingsController& c = loaded.controller;
    // No service yet: the speed is only stored.
    c.setAudioPlaybackSpeed(1.5);
    QCOMPARE(loaded.store.getDouble(keyOf(Key::AudioPlaybackSpeed)), std::optional(1.5));

    // This service is not in the registry, so it gets its preferences only through the explicit
    // call, which passes on both the flag and the speed. The second call asks for no speed change,
    // since the service already runs at 1.5.
    QuranAudioService later;
    QSignalSpy asked(&later, &QuranAudioService::playbackSpeedRequested);
    c.applyAudioPreferencesTo(later);
    QVERIFY(later.continueToNextSurah());
    QCOMPARE(later.currentState().playbackSpeed, 1.5);
    c.applyAudioPreferencesTo(later);
    QCOMPARE(asked.count(), 1);

    // A registered service gets the flag from its setter and from the load.
    auto& registered = loaded.registry.put<QuranAudioService>(std::make_unique<QuranAudioService>());
    // The controller already holds true from its load, so this is a call with an equal value; the
    // service must hold the flag afterwards all the same.
    c.setAudioContinueToNextSurah(true);
    QVERIFY(registered.continueToNextSurah());
    c.setAudioContinueToNextSurah(false);
    QVERIFY(!registered.continueToNextSurah());

    MemoryPreferenceStore store({{keyOf(Key::AudioContinueNextSurah), true}});
    ServiceRegistry registry;
    // The service is registered before onInit() here, the reverse of the case above, so that the
    // load finds it and can hand over the stored flag.
    auto& atLoad = registry.put<QuranAudioService>(std::make_unique<QuranAudioService>());
    SettingsController second([&] {
        QPromise<PreferenceStore*> p;
        p.start();
        p.addResult(&store);
        p.finish();
        return p.future();
    }, &registry);
    second.onInit();
    QTRY_VERIFY(second.isReady());
    QVERIFY(atLoad.continueToNextSurah());
    // The load copies only the flag, not the speed.
    QCOMPARE(atLoad.currentState().playbackSpeed, 1.0);
}

void TestSettingsController::failingLoadKeepsDefaultsAndStillSignalsReady_data()
{
    QTest::addColumn<bool>("throws");
    QTest::newRow("the store fails to open") << false;
    QTest::newRow("opening the store throws") << true;
}

void TestSettingsController::failingLoadKeepsDefaultsAndStillSignalsReady()
{
    QFETCH(bool, throws);
    ServiceRegistry registry;
    // Each branch is wrapped in a StoreOpener because a lambda and a function pointer have no
    // common type for the conditional operator.
    SettingsController::StoreOpener opener = throws
        ? SettingsController::StoreOpener([]() -> QFuture<PreferenceStore*> { throw std::runtime_error("disk gone"); })
        : SettingsController::StoreOpener(&failingOpen);
    SettingsController c(opener, &registry);
    QSignalSpy ready(&c, &SettingsController::ready);
    // Must stand before onInit(), since it applies to messages still to come. QtTest also fails
    // the test if the warning never appears, so this line checks the message as well as silencing
    // it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^settings: load failed, keeping the defaults: .*disk gone"));
    c.onInit();
    QTRY_COMPARE(ready.count(), 1);
    QVERIFY(c.isReady());
    QVERIFY(c.whenReady().isFinished());
    // The mode is "light", the default after a load, and not the "system" that holds while
    // waiting: a failed load ends the waiting like a successful one over an empty store.
    QCOMPARE(c.themeMode(), u"light"_qs);
    QCOMPARE(c.readerPageFold(), true);
    QCOMPARE(c.activeMushafPalette().id(), u"default_light"_qs);
    // A setter still changes the value, and reports that it could not store it.
    QFuture<void> stored = c.setReaderPageFold(false);
    QCOMPARE(c.readerPageFold(), false);
    QVERIFY(stored.isFinished());
    bool failed = false;
    try {
        // A failed future still counts as finished; the exception it carries is rethrown only when
        // it is waited for.
        stored.waitForFinished();
    } catch (const std::exception&) {
        failed = true;
    }
    QVERIFY(failed);
    QCOMPARE(ready.count(), 1);
}

void TestSettingsController::setterBeforeTheStoreOpensIsWrittenFirst()
{
    // The store holds the opposite of what the setter will ask for. If the load read before the
    // pending write, the controller would fall back to false and the last check would fail.
    MemoryPreferenceStore store({{keyOf(Key::ReaderSinglePage), false}});
    ServiceRegistry registry;
    QPromise<PreferenceStore*> opening;
    opening.start();
    SettingsController c([&] { return opening.future(); }, &registry);
    c.onInit();
    QFuture<void> stored = c.setReaderSinglePage(true);
    // The new value cannot be stored yet, so the future stays open. It must be finished by the
    // time the controller reports ready.
    QVERIFY(!stored.isFinished());
    opening.addResult(&store);
    opening.finish();
    QTRY_VERIFY(c.isReady());
    QVERIFY(stored.isFinished());
    QCOMPARE(store.getBool(keyOf(Key::ReaderSinglePage)), std::optional(true));
    QCOMPARE(c.readerSinglePage(), true);
}

void TestSettingsController::brightnessChangeResyncsTheTheme()
{
    Loaded loaded({{keyOf(Key::ThemeMode), u"system"_qs}, {keyOf(Key::MushafThemeFamily), u"sepia"_qs}});
    SettingsController& c = loaded.controller;
    // The theme mode is "system" and init() pinned the system to light, so the family's light
    // palette is the starting point.
    QCOMPARE(c.activeMushafPalette().id(), u"sepia"_qs);
    QSignalSpy mode(&c, &SettingsController::themeModeChanged);
    QSignalSpy pageMode(&c, &SettingsController::mushafThemeModeChanged);
    QSignalSpy rebuild(&c, &SettingsController::applicationRebuildRequested);
    QSignalSpy theme(&c, &SettingsController::themeStateChanged);
    PlatformBrightness::setOverrideForTesting(true);
    // The mode signals fire although the stored modes stay "system": what "system" stands for has
    // changed, and bindings to these properties must be evaluated again. The spies are read at
    // once, so the change must arrive synchronously.
    QCOMPARE(mode.count(), 1);
    QCOMPARE(pageMode.count(), 1);
    QCOMPARE(rebuild.count(), 1);
    QCOMPARE(theme.count(), 1);
    QCOMPARE(c.themeMode(), u"system"_qs);
    QCOMPARE(c.activeMushafPalette().id(), u"sepia_night"_qs);
    QCOMPARE(AppColors::current(), MushafChrome::from(*MushafPalettes::builtInById(u"sepia_night")));
    // After onClose() the controller must no longer follow the brightness, so the count stays at 1
    // through the next change.
    c.onClose();
    PlatformBrightness::setOverrideForTesting(false);
    QCOMPARE(rebuild.count(), 1);
}

void TestSettingsController::registersOnceAndStartsItsLoad()
{
    // The registered controller reads the process-wide preferences, so the store must be in place
    // before ensureRegistered() starts the load. Clearing the registry first makes sure that a new
    // controller is registered.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>(
        PreferenceStore::Values{{keyOf(Key::ReaderDivisionCue), true}}));
    ServiceRegistry::global().clear();
    SettingsController& first = SettingsController::ensureRegistered();
    QVERIFY(ServiceRegistry::global().isRegistered<SettingsController>());
    QCOMPARE(&SettingsController::ensureRegistered(), &first);
    QTRY_VERIFY(first.isReady());
    QCOMPARE(first.readerDivisionCue(), true);
    // The registry is emptied while the store is still installed, and only then is the store taken
    // away, the reverse of the set-up.
    ServiceRegistry::global().clear();
    Preferences::installForTesting(nullptr);
}

void TestSettingsController::studyTextScaleLoadsWithTheSettings()
{
    // 1.33 is a step of the ladder, so snapping leaves it unchanged and the comparison can be
    // exact.
    Loaded loaded({{QString::fromLatin1(StudyTextScale::kScaleKey), 1.33}});
    QCOMPARE(StudyTextScale::instance()->current(), 1.33);
    // The scale belongs to a process-wide singleton that outlives this fixture. Loading an empty
    // store resolves to 1.0 and so undoes the change for later tests.
    MemoryPreferenceStore reset;
    StudyTextScale::instance()->load(reset);
}

void TestSettingsController::numeralsFollowTheSetting()
{
    // The numeral choice is process-wide. Starting from false makes sure that the true below comes
    // from the load and not from an earlier test.
    setNumeralsUseEastern(false);
    {
        // The inner block ends the controller's life before the choice is put back to false.
        Loaded loaded({{keyOf(Key::UseEasternNumerals), true}});
        QVERIFY(numeralsUseEastern());
        loaded.controller.setUseEasternNumerals(false);
        QVERIFY(!numeralsUseEastern());
        loaded.controller.setUseEasternNumerals(true);
        QVERIFY(numeralsUseEastern());
    }
    setNumeralsUseEastern(false);
}

// The classes with Q_OBJECT are defined in this source file and not in a header, so their
// generated meta-object code is included below, after the definitions it refers to.
QTEST_MAIN(TestSettingsController)
#include "tst_settings_controller.moc"
