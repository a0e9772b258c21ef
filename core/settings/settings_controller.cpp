/*
 * Keeps the user settings in memory, one QVariant per key, and moves them between the preference
 * store, the QML properties and the playback service. A static table gives each key its stored
 * name, property, default and side effects. The constructor seeds the values from that table, and
 * startLoad opens the store once and hands it to load, which first flushes writes queued by early
 * setters and then reads the settings back. Setters change the held value, notify, and write it or
 * queue the write. Theme values take their own path through syncDarkPalette, which publishes the
 * colours and announces a changed theme state.
 */
#include "core/settings/settings_controller.h"

#include "core/numerals/numerals.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/platform_brightness.h"
#include "core/settings/study_text_scale.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaProperty>
#include <QtQml/QJSEngine>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sq {

namespace {

using Key = SettingsController::Key;

// Bit flags read by change() alone. Loading a value does not trigger them, and the theme setters
// bypass change() and request their rebuild themselves, which is why the theme rows carry None.
enum Effect : unsigned {
    None = 0,
    Rebuild = 1u << 0,
    // Rebuild, then push the display preferences to the home-screen widgets.
    PushDisplay = 1u << 1,
    ApplyContinue = 1u << 2,
    ApplyAudio = 1u << 3,
};

// One row of the table. A setting that needs no side effect leaves the last two fields at their
// defaults.
struct Setting
{
    // Must equal the row's position in the table, because settingOf() finds a row by index and
    // never compares this field.
    Key key;
    const char* preferenceKey;
    // Must match the Q_PROPERTY name exactly, since notify() finds the change signal through it.
    // It can differ from the key: AudioContinueNextSurah has the property
    // audioContinueToNextSurah.
    const char* property;
    // Its type also decides which getter load() calls. Writing 1 instead of 1.0 for the playback
    // speed would make the load read it as a whole number.
    QVariant loadDefault;
    unsigned effects = None;
    // The id sent with newFeatureOpened on each call of the setter; null means no signal.
    const char* newFeature = nullptr;
};

// In load order. The types of the defaults are the stored kinds: QString text, bool flag,
// int whole number, double real number.
const std::array<Setting, SettingsController::kKeyCount>& settings()
{
    // Built on the first call and shared from then on. Rows stand in the order of the Key enum, so
    // a new key needs its row at the same place here as in the enum.
    static const std::array<Setting, SettingsController::kKeyCount> table{{
        {Key::ThemeMode, "theme_mode", "themeMode", QStringLiteral("light")},
        {Key::MushafThemeMode, "mushaf_theme_mode", "mushafThemeMode", QStringLiteral("system")},
        {Key::MushafPaletteId, "mushaf_palette_id", "mushafPaletteId", QStringLiteral("system")},
        {Key::MushafThemeFamily, "mushaf_theme_family", "mushafThemeFamily", QString()},
        {Key::DarkOled, "dark_oled", "darkOled", false},
        {Key::UseEasternNumerals, "use_eastern_numerals", "useEasternNumerals", false, Rebuild | PushDisplay},
        {Key::ReaderAutoHideControls, "reader_auto_hide_controls", "readerAutoHideControls", true, Rebuild},
        {Key::ReaderReturnCard, "reader_return_card", "readerReturnCard", false, None, "reader.returnCard"},
        {Key::ReaderFullPageFrame, "reader_full_page_frame", "readerFullPageFrame", false, None, "reader.fullPageFrame"},
        {Key::ReaderPageFold, "reader_page_fold", "readerPageFold", true},
        {Key::ReaderGoldPageEdge, "reader_gold_page_edge", "readerGoldPageEdge", true},
        {Key::ReaderKeepAwake, "reader_keep_awake", "readerKeepAwake", true, Rebuild},
        {Key::TasmeeKeepRecordings, "tasmee_keep_recordings", "tasmeeKeepRecordings", true},
        {Key::TasmeeConceal, "tasmee_conceal", "tasmeeConceal", false},
        {Key::TasmeeHideStyle, "tasmee_hide_style", "tasmeeHideStyle", 0},
        {Key::TasmeeCueSound, "tasmee_cue_sound", "tasmeeCueSound", true},
        {Key::TasmeeCueHaptic, "tasmee_cue_haptic", "tasmeeCueHaptic", true},
        {Key::TasmeeCueAyahTick, "tasmee_cue_ayah_tick", "tasmeeCueAyahTick", false},
        {Key::AudioContinueNextSurah, "audio_continue_next_surah", "audioContinueToNextSurah", false, ApplyContinue},
        {Key::ReaderPageChrome, "reader_page_chrome", "readerPageChrome", true, Rebuild},
        {Key::ReaderDivisionCue, "reader_division_cue", "readerDivisionCue", false},
        {Key::ReaderSajdaCue, "reader_sajda_cue", "readerSajdaCue", true},
        {Key::ReaderAudioAyahHighlight, "reader_audio_ayah_highlight", "readerAudioAyahHighlight", true, Rebuild},
        {Key::ReaderAudioWordHighlight, "reader_audio_word_highlight", "readerAudioWordHighlight", true, None, "reader.wordHighlight"},
        {Key::ReaderShiftPageForAyah, "reader_shift_page_for_ayah", "readerShiftPageForAyah", true},
        {Key::ReaderTrayPlayStart, "reader_tray_play_start", "readerTrayPlayStart", 0},
        {Key::ReaderPrayerPill, "reader_prayer_pill", "readerPrayerPill", true, Rebuild},
        {Key::ReaderSinglePage, "reader_single_page", "readerSinglePage", false, Rebuild},
        {Key::AudioRepeatCount, "audio_repeat_count", "audioRepeatCount", 0},
        {Key::AudioPlaybackSpeed, "audio_playback_speed", "audioPlaybackSpeed", 1.0, ApplyAudio},
        {Key::AudioAyahRepeatGap, "audio_ayah_repeat_gap", "audioAyahRepeatGap", 0},
        {Key::AudioPassageRepeatCount, "audio_passage_repeat_count", "audioPassageRepeatCount", 0},
        {Key::AudioPassageRepeatGap, "audio_passage_repeat_gap", "audioPassageRepeatGap", 0},
        {Key::AudioTalqeen, "audio_talqeen", "audioTalqeen", false, None, "reader.talqeen"},
        {Key::AudioTalqeenTurn, "audio_talqeen_turn", "audioTalqeenTurn", 100},
        {Key::NotificationsEnabled, "notifications_enabled", "notificationsEnabled", true},
        {Key::KhatmaReminderEnabled, "khatma_reminder_enabled", "khatmaReminderEnabled", true},
        {Key::KahfReminderEnabled, "kahf_reminder_enabled", "kahfReminderEnabled", false},
        {Key::AyahOfDayReminderEnabled, "ayah_of_day_reminder_enabled", "ayahOfDayReminderEnabled", false},
        {Key::InactivityReminderEnabled, "inactivity_reminder_enabled", "inactivityReminderEnabled", true},
        {Key::VibrationEnabled, "vibration_enabled", "vibrationEnabled", true},
        {Key::HijriCorrection, "hijri_correction", "hijriCorrection", 0},
    }};
    return table;
}

// Direct index without a bounds check: key must be a real setting, not Key::Count, which has no
// row.
const Setting& settingOf(Key key)
{
    return settings()[size_t(key)];
}

// The ranged whole numbers, clamped on load.
std::optional<std::pair<int, int>> rangeOf(Key key)
{
    switch (key) {
    case Key::TasmeeHideStyle:
        return std::pair(0, 2);
    case Key::HijriCorrection:
        return std::pair(-2, 2);
    default:
        // With no range of its own, a whole number is limited by load() only to what an int can
        // hold.
        return std::nullopt;
    }
}

// A future that is already complete when returned, for writes that were done on the spot.
QFuture<void> finishedFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// A future that has already failed, so callers see a write error through onFailed and not as an
// exception thrown by the setter. The exception has to be set before finish(), after which the
// promise takes no more results.
QFuture<void> failedFuture(const QString& message)
{
    QPromise<void> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error(message.toStdString())));
    promise.finish();
    return promise.future();
}

} // namespace

QString SettingsController::preferenceKey(Key key)
{
    return QString::fromLatin1(settingOf(key).preferenceKey);
}

QString SettingsController::propertyName(Key key)
{
    return QString::fromLatin1(settingOf(key).property);
}

// What load() uses when the store has no entry. For ThemeMode this is "light", whereas the
// constructor starts from "system".
QVariant SettingsController::loadDefault(Key key)
{
    return settingOf(key).loadDefault;
}

// The empty opener and the null registry are replaced by the process-wide ones in the other
// constructor.
SettingsController::SettingsController()
    : SettingsController({}, nullptr)
{
}

SettingsController::SettingsController(StoreOpener openStore, ServiceRegistry* registry)
    : m_openStore(openStore ? std::move(openStore) : StoreOpener(&Preferences::ready))
    , m_registry(registry ? registry : &ServiceRegistry::global())
{
    // The values must be seeded before the palette is worked out below, because
    // activeMushafPalette() and wantsDark() read them.
    for (const Setting& s : settings())
        m_values[size_t(s.key)] = s.loadDefault;
    // Until the load sets it, the application follows the system.
    m_values[size_t(Key::ThemeMode)] = QStringLiteral("system");
    // The starting state counts as already announced, so the first sync signals only a real
    // difference. On a dark platform with no stored theme mode, the state goes from dark
    // ("system") to light (the load default), and themeStateChanged fires.
    m_announcedPalette = activeMushafPalette();
    m_announcedWantsDark = wantsDark();
}

SettingsController::~SettingsController()
{
    disconnect(m_brightnessConnection);
    // Waiters are released, not left hanging, when the controller goes before its load.
    for (const auto& waiter : std::exchange(m_readyWaiters, {}))
        waiter->finish();
}

QFuture<void> SettingsController::whenReady() const
{
    // After the load there is nothing to wait for, and a waiter added now would never be finished,
    // because finishReady() runs its loop only once.
    if (m_ready)
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    // The list is mutable so that this const method can queue a waiter; finishReady() or the
    // destructor finishes it.
    m_readyWaiters.push_back(waiter);
    return waiter->future();
}

SettingsController& SettingsController::ensureRegistered()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    if (registry.isRegistered<SettingsController>())
        return registry.find<SettingsController>();
    return registry.put<SettingsController>(std::make_unique<SettingsController>());
}

SettingsController* SettingsControllerQml::create(QQmlEngine*, QJSEngine*)
{
    SettingsController* controller = &SettingsController::ensureRegistered();
    // The registry owns the controller. Without this the QML engine could take ownership of the
    // returned object and delete it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

void SettingsController::onInit()
{
    // The connection doubles as a flag, so a repeated onInit() does not connect twice and handle
    // each brightness change twice.
    if (!m_brightnessConnection) {
        m_brightnessConnection = connect(PlatformBrightness::instance(), &PlatformBrightness::changed,
                                         this, &SettingsController::didChangePlatformBrightness);
    }
    startLoad();
}

void SettingsController::onClose()
{
    disconnect(m_brightnessConnection);
    // Clearing the handle lets a later onInit() connect again.
    m_brightnessConnection = {};
}

// --- values -----------------------------------------------------------------------------

void SettingsController::setValue(Key key, const QVariant& value)
{
    QVariant& held = m_values[size_t(key)];
    // QVariant compares numbers across types, so an int 1 counts as equal to a held 1.0 and the
    // held double stays. NaN equals nothing, so setting it notifies each time.
    if (held == value)
        return;
    // Stored before the signal, because handlers run inside notify() and read the property
    // straight away.
    held = value;
    notify(key);
}

// Finds the property's change signal by name through the meta-object, so a setting needs no signal
// code of its own. The call is direct: handlers have run by the time this returns.
void SettingsController::notify(Key key)
{
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(settingOf(key).property);
    // A table name without a matching Q_PROPERTY stops here in debug builds; release builds drop
    // the check.
    Q_ASSERT(index >= 0);
    meta->property(index).notifySignal().invoke(this, Qt::DirectConnection);
}

// Turning on eastern numerals, for example, sets the value and notifies, switches the digits,
// stores, requests the rebuild and then requests the widget push. The effects do not depend on
// whether the value changed.
QFuture<void> SettingsController::change(Key key, const QVariant& value)
{
    const Setting& s = settingOf(key);
    setValue(key, value);
    if (s.newFeature)
        emit newFeatureOpened(QString::fromLatin1(s.newFeature));
    // Done before the rebuild request, so that rebuilt views already format with the new digits.
    if (key == Key::UseEasternNumerals)
        followNumerals();
    if (s.effects & ApplyContinue)
        applyContinueFlagToRegistered();
    if (s.effects & ApplyAudio)
        applyAudioPreferencesToRegistered();
    // The future is kept, not returned at once, because the signals below go out whether the write
    // succeeded, failed or is still queued.
    QFuture<void> stored = store(key);
    if (s.effects & Rebuild)
        emit applicationRebuildRequested();
    if (s.effects & PushDisplay)
        emit displayPreferencesPushRequested();
    return stored;
}

// Writes the value held now, with the store call chosen by the type of the held variant. A queued
// write therefore saves the latest value: two changes of one key before the store opens both write
// the second one.
void SettingsController::writeToStore(PreferenceStore& store, Key key) const
{
    const QString prefKey = preferenceKey(key);
    const QVariant& v = m_values[size_t(key)];
    switch (v.typeId()) {
    case QMetaType::Bool:
        store.setBool(prefKey, v.toBool());
        break;
    case QMetaType::Int:
        store.setInt(prefKey, v.toInt());
        break;
    case QMetaType::Double:
        // A refused double is turned into an exception, which store() and load() pass on through
        // the setter's future.
        if (!store.setDouble(prefKey, v.toDouble()))
            throw std::runtime_error("settings: cannot store " + prefKey.toStdString());
        break;
    default:
        store.setString(prefKey, v.toString());
        break;
    }
}

// Has three cases: an open store is written at once, a store that failed to open gives a failed
// future, and a store not yet open gets the write queued until load() flushes it.
QFuture<void> SettingsController::store(Key key)
{
    if (m_store) {
        try {
            writeToStore(*m_store, key);
        } catch (const std::exception& e) {
            return failedFuture(QString::fromStdString(e.what()));
        }
        return finishedFuture();
    }
    if (m_storeFailed)
        return failedFuture(QStringLiteral("settings: the preference store is not available"));
    // The store is still opening: write once it is open, before the load reads it back.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // Queued before startLoad(), because an opener that throws at once runs loadFailed() inside
    // that call, and this promise must already be in the list to be completed. Only the key is
    // kept, not the value.
    m_pendingWrites.append({key, done});
    if (!m_loadStarted)
        startLoad();
    return done->future();
}

// --- load -------------------------------------------------------------------------------

void SettingsController::startLoad()
{
    if (m_loadStarted)
        return;
    // Set before the opener runs, so the store is opened at most once, however many setters or
    // onInit() calls arrive meanwhile.
    m_loadStarted = true;
    QFuture<PreferenceStore*> opening;
    try {
        opening = m_openStore();
    } catch (const std::exception& e) {
        loadFailed(QString::fromUtf8(e.what()));
        return;
    }
    QPointer<SettingsController> self(this);
    // Passing this as context makes the continuations run in the controller's thread, where the
    // values and signals are used. An error from the opener, from the null check or from load()
    // itself ends in one of the two failure handlers.
    opening
        .then(this, [self](PreferenceStore* store) {
            if (!self)
                return;
            if (!store)
                throw std::runtime_error("no preference store");
            self->load(*store);
        })
        .onFailed(this, [self](const std::exception& e) {
            if (self)
                self->loadFailed(QString::fromUtf8(e.what()));
        })
        .onFailed(this, [self] {
            if (self)
                self->loadFailed(QStringLiteral("unknown error"));
        });
}

void SettingsController::load(PreferenceStore& store)
{
    // Set first, so that a setter called from a change signal during the load writes directly and
    // does not join a queue that is already being emptied.
    m_store = &store;
    // These writes come before any reading: otherwise the older stored value would replace what
    // the user has just chosen. The exchange empties the member list before the loop runs.
    for (const PendingWrite& pending : std::exchange(m_pendingWrites, {})) {
        try {
            writeToStore(store, pending.key);
        } catch (const std::exception& e) {
            pending.done->setException(std::current_exception());
        }
        // Runs after a failed write too, so the setter's caller is released either way.
        pending.done->finish();
    }

    const auto readText = [&](Key key) {
        return store.getString(preferenceKey(key)).value_or(loadDefault(key).toString());
    };
    setValue(Key::ThemeMode, readText(Key::ThemeMode));
    setValue(Key::MushafThemeMode, readText(Key::MushafThemeMode));
    // Needs the mushaf theme mode read just above, and may reset it. With mode "dark" and palette
    // "system", the palette becomes "default_dark" and the mode becomes "system".
    setValue(Key::MushafPaletteId, migratedPaletteId(store, mushafThemeMode()));
    // Must follow the migration, since without a stored family it is derived from the palette id
    // that the migration may have just written.
    setValue(Key::MushafThemeFamily, storedThemeFamily(store));
    setValue(Key::DarkOled, store.getBool(preferenceKey(Key::DarkOled)).value_or(false));
    // One sync after all five theme values, so that listeners never get themeStateChanged for a
    // half-loaded theme.
    syncDarkPalette();

    // Starts after the five theme keys handled above, so a key placed before UseEasternNumerals in
    // the enum would need its own line there.
    for (int i = int(Key::UseEasternNumerals); i < kKeyCount; ++i) {
        const Key key = Key(i);
        const QString prefKey = preferenceKey(key);
        const QVariant fallback = loadDefault(key);
        switch (fallback.typeId()) {
        case QMetaType::Bool:
            setValue(key, store.getBool(prefKey).value_or(fallback.toBool()));
            break;
        case QMetaType::Double:
            setValue(key, store.getDouble(prefKey).value_or(fallback.toDouble()));
            break;
        case QMetaType::Int: {
            // Read as 64 bits and clamped before narrowing, so a huge number cannot wrap. A stored
            // Hijri correction of 5 becomes 2 and a hide style of -1 becomes 0; the stored entry
            // itself is not rewritten here.
            qint64 n = store.getInt(prefKey).value_or(fallback.toInt());
            if (const auto range = rangeOf(key))
                n = std::clamp<qint64>(n, range->first, range->second);
            // Values outside an int are taken as the nearest int.
            setValue(key, int(std::clamp<qint64>(n, INT_MIN, INT_MAX)));
            break;
        }
        default:
            setValue(key, store.getString(prefKey).value_or(fallback.toString()));
            break;
        }
        // Called outside setValue(), which does nothing when the stored value equals the default,
        // so the digits are set on every load.
        if (key == Key::UseEasternNumerals)
            followNumerals();
        if (key == Key::AudioContinueNextSurah)
            applyContinueFlagToRegistered();
    }

    // Loaded from the same store before the ready signal, so code waiting for ready finds the text
    // scale loaded as well.
    StudyTextScale::instance()->load(store);
    finishReady();
}

void SettingsController::loadFailed(const QString& reason)
{
    // Start-up waits for the ready signal: a failed load keeps the defaults and still fires it.
    qWarning().noquote() << "settings: load failed, keeping the defaults:" << reason;
    // If the store opened and reading it failed later, m_store is set and later setters can still
    // write. Only a store that never opened makes them fail.
    m_storeFailed = !m_store;
    // Finds entries only when the store never opened, because load() empties the queue first and
    // store() does not queue once m_store is set.
    for (const PendingWrite& pending : std::exchange(m_pendingWrites, {})) {
        pending.done->setException(std::make_exception_ptr(std::runtime_error("settings: the preference store is not available")));
        pending.done->finish();
    }
    // Without a store the initial "system" gives way to the load default "light". A mode such as
    // "dark", chosen before the failure, is kept.
    if (themeMode() == u"system" && !m_store)
        setValue(Key::ThemeMode, loadDefault(Key::ThemeMode));
    syncDarkPalette();
    finishReady();
}

void SettingsController::finishReady()
{
    if (m_ready)
        return;
    // Set before the waiters finish, so a continuation that calls whenReady() again gets a
    // finished future. Waiters are released before the ready signal goes out.
    m_ready = true;
    for (const auto& waiter : std::exchange(m_readyWaiters, {}))
        waiter->finish();
    emit ready();
}

// Returns the palette id to use and writes it back when it had to change. "system" with mode
// "light" or "dark" becomes the matching default palette, an id MushafPalettes does not know
// becomes "system", and anything else is returned unchanged.
QString SettingsController::migratedPaletteId(PreferenceStore& store, const QString& mode)
{
    const QString stored = store.getString(preferenceKey(Key::MushafPaletteId)).value_or(QStringLiteral("system"));
    QString replacement;
    if (stored == u"system") {
        if (mode == u"light")
            replacement = QStringLiteral("default_light");
        else if (mode == u"dark")
            replacement = QStringLiteral("default_dark");
    } else if (!MushafPalettes::byId(stored)) {
        replacement = QStringLiteral("system");
    }
    if (replacement.isEmpty())
        return stored;
    store.setString(preferenceKey(Key::MushafPaletteId), replacement);
    // The mode is reset in the store and in memory so that the result is stable. An unknown id
    // with mode "light" becomes "system"; if "light" stayed stored, the next load would turn that
    // into "default_light".
    store.setString(preferenceKey(Key::MushafThemeMode), QStringLiteral("system"));
    setValue(Key::MushafThemeMode, QStringLiteral("system"));
    return replacement;
}

QString SettingsController::storedThemeFamily(const PreferenceStore& store)
{
    // A stored family wins, even an empty one. Otherwise the family that holds the stored palette
    // is used, and an empty text results when none does. The derived id is only returned, not
    // stored.
    if (const auto family = store.getString(preferenceKey(Key::MushafThemeFamily)))
        return *family;
    if (const auto paletteId = store.getString(preferenceKey(Key::MushafPaletteId))) {
        const MushafThemeFamily* holder = MushafThemes::holding(*paletteId);
        return holder ? holder->id() : QString();
    }
    return {};
}

// --- theme ------------------------------------------------------------------------------

bool SettingsController::wantsDark() const
{
    const QString mode = themeMode();
    if (mode == u"dark")
        return true;
    if (mode == u"light")
        return false;
    // Any text other than "dark" or "light" follows the platform, and effectiveThemeMode() reports
    // it as System.
    return PlatformBrightness::isDark();
}

SettingsController::ThemeMode SettingsController::effectiveThemeMode() const
{
    const QString mode = themeMode();
    if (mode == u"light")
        return ThemeMode::Light;
    if (mode == u"dark")
        return ThemeMode::Dark;
    return ThemeMode::System;
}

MushafThemeFamily SettingsController::activeThemeFamily() const
{
    const MushafThemeFamily* family = MushafThemes::byId(mushafThemeFamily());
    // An empty or unknown family id falls back to the classic family, so callers always get a
    // usable one.
    return family ? *family : MushafThemes::classic();
}

// Depends only on the family, the application's dark state and darkOled. The stored palette id and
// the mushaf theme mode play no direct part. darkOled has no effect while the application is
// light.
MushafPalette SettingsController::activeMushafPalette() const
{
    const MushafThemeFamily family = activeThemeFamily();
    const bool dark = wantsDark();
    const MushafPalette& palette = dark ? family.dark() : family.light();
    return dark && darkOled() ? palette.onBlack() : palette;
}

// Has to run after any change of the theme mode, family, darkOled or platform brightness. The
// colours are published on every call, the signal only when the palette or the dark state differs
// from the last announced one.
void SettingsController::syncDarkPalette()
{
    const MushafPalette palette = activeMushafPalette();
    AppColors::publish(MushafChrome::from(palette));
    const bool dark = wantsDark();
    if (palette == m_announcedPalette && dark == m_announcedWantsDark)
        return;
    // Remembered before the signal, so a handler that causes another sync with the same state does
    // not announce it again.
    m_announcedPalette = palette;
    m_announcedWantsDark = dark;
    emit themeStateChanged();
}

// Here and in setMushafTheme() the rebuild is requested before the write, while setDarkOled() and
// change() write first. The colours are published before the rebuild in each case.
QFuture<void> SettingsController::setThemeMode(const QString& mode)
{
    setValue(Key::ThemeMode, mode);
    syncDarkPalette();
    emit applicationRebuildRequested();
    return store(Key::ThemeMode);
}

QFuture<void> SettingsController::setMushafTheme(const QString& familyId)
{
    setValue(Key::MushafThemeFamily, familyId);
    syncDarkPalette();
    emit applicationRebuildRequested();
    return store(Key::MushafThemeFamily);
}

QFuture<void> SettingsController::setDarkOled(bool on)
{
    setValue(Key::DarkOled, on);
    syncDarkPalette();
    QFuture<void> stored = store(Key::DarkOled);
    emit applicationRebuildRequested();
    return stored;
}

void SettingsController::didChangePlatformBrightness()
{
    // Views reading the modes re-read them; the values themselves stay.
    emit themeModeChanged();
    emit mushafThemeModeChanged();
    syncDarkPalette();
    emit applicationRebuildRequested();
}

// --- audio ------------------------------------------------------------------------------

QuranAudioService* SettingsController::registeredAudioService() const
{
    // Null when no playback service is registered. The setting is then only held and stored, and
    // applyAudioPreferencesTo() can push it into a service later.
    return m_registry->tryFind<QuranAudioService>();
}

void SettingsController::applyContinueFlagToRegistered()
{
    if (QuranAudioService* service = registeredAudioService())
        service->setContinueToNextSurah(audioContinueToNextSurah());
}

void SettingsController::applyAudioPreferencesToRegistered()
{
    if (QuranAudioService* service = registeredAudioService())
        applyAudioPreferencesTo(*service);
}

void SettingsController::applyAudioPreferencesTo(QuranAudioService& service) const
{
    service.setContinueToNextSurah(audioContinueToNextSurah());
    const double stored = audioPlaybackSpeed();
    const double current = service.currentState().playbackSpeed;
    // An equal speed is not sent again. NaN on either side counts as different.
    if (std::isnan(stored) || std::isnan(current) || stored != current) {
        try {
            // The empty handler absorbs a failure that arrives later through the future; the catch
            // below covers one thrown by the call itself.
            service.setPlaybackSpeed(stored).onFailed([] {});
        } catch (const std::exception& e) {
            qWarning().noquote() << "settings: the playback speed was not applied:" << e.what();
        }
    }
}

void SettingsController::followNumerals()
{
    // The digits of the whole interface follow this setting.
    setNumeralsUseEastern(useEasternNumerals());
}

// --- setters ----------------------------------------------------------------------------

QFuture<void> SettingsController::setUseEasternNumerals(bool on) { return change(Key::UseEasternNumerals, on); }
// What these setters do beyond storing is set by the effects and feature id in the table, not
// here.
QFuture<void> SettingsController::setReaderAutoHideControls(bool on) { return change(Key::ReaderAutoHideControls, on); }
QFuture<void> SettingsController::setReaderReturnCard(bool on) { return change(Key::ReaderReturnCard, on); }
QFuture<void> SettingsController::setReaderFullPageFrame(bool on) { return change(Key::ReaderFullPageFrame, on); }
QFuture<void> SettingsController::setReaderPageFold(bool on) { return change(Key::ReaderPageFold, on); }
QFuture<void> SettingsController::setReaderGoldPageEdge(bool on) { return change(Key::ReaderGoldPageEdge, on); }
QFuture<void> SettingsController::setReaderKeepAwake(bool on) { return change(Key::ReaderKeepAwake, on); }
QFuture<void> SettingsController::setReaderPageChrome(bool on) { return change(Key::ReaderPageChrome, on); }
QFuture<void> SettingsController::setReaderDivisionCue(bool on) { return change(Key::ReaderDivisionCue, on); }
QFuture<void> SettingsController::setReaderSajdaCue(bool on) { return change(Key::ReaderSajdaCue, on); }
QFuture<void> SettingsController::setReaderAudioAyahHighlight(bool on) { return change(Key::ReaderAudioAyahHighlight, on); }
QFuture<void> SettingsController::setReaderAudioWordHighlight(bool on) { return change(Key::ReaderAudioWordHighlight, on); }
QFuture<void> SettingsController::setReaderShiftPageForAyah(bool on) { return change(Key::ReaderShiftPageForAyah, on); }
QFuture<void> SettingsController::setReaderTrayPlayStart(int option) { return change(Key::ReaderTrayPlayStart, option); }
QFuture<void> SettingsController::setReaderPrayerPill(bool on) { return change(Key::ReaderPrayerPill, on); }
QFuture<void> SettingsController::setReaderSinglePage(bool on) { return change(Key::ReaderSinglePage, on); }
QFuture<void> SettingsController::setTasmeeKeepRecordings(bool on) { return change(Key::TasmeeKeepRecordings, on); }
QFuture<void> SettingsController::setTasmeeConceal(bool on) { return change(Key::TasmeeConceal, on); }
QFuture<void> SettingsController::setAudioContinueToNextSurah(bool on) { return change(Key::AudioContinueNextSurah, on); }
QFuture<void> SettingsController::setAudioRepeatCount(int count) { return change(Key::AudioRepeatCount, count); }
QFuture<void> SettingsController::setAudioPlaybackSpeed(double speed) { return change(Key::AudioPlaybackSpeed, speed); }
QFuture<void> SettingsController::setAudioAyahRepeatGap(QuranRepeatGap gap) { return change(Key::AudioAyahRepeatGap, gap.code()); }
// Goes through QuranRepeatGap so that the held and stored number is the code the gap type gives
// back, not the raw argument.
QFuture<void> SettingsController::setAudioAyahRepeatGapCode(int code) { return setAudioAyahRepeatGap(QuranRepeatGap::fromCode(code)); }
QFuture<void> SettingsController::setAudioPassageRepeatCount(int count) { return change(Key::AudioPassageRepeatCount, count); }
QFuture<void> SettingsController::setAudioPassageRepeatGap(QuranRepeatGap gap) { return change(Key::AudioPassageRepeatGap, gap.code()); }
QFuture<void> SettingsController::setAudioPassageRepeatGapCode(int code) { return setAudioPassageRepeatGap(QuranRepeatGap::fromCode(code)); }
QFuture<void> SettingsController::setAudioTalqeen(bool on) { return change(Key::AudioTalqeen, on); }
QFuture<void> SettingsController::setAudioTalqeenTurn(int percent) { return change(Key::AudioTalqeenTurn, percent); }
// Uses the same limits as rangeOf(), so a value set here is not altered by the next load: 3 is
// held and stored as 2.
QFuture<void> SettingsController::setHijriCorrection(int days) { return change(Key::HijriCorrection, std::clamp(days, -2, 2)); }

} // namespace sq
