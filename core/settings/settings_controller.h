#pragma once

#include "core/registry/controller_lifecycle.h"
#include "core/theme/mushaf_palette.h"
#include "core/theme/mushaf_themes.h"
#include "packages/quran_audio/quran_repeat_gap.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QVariant>
#include <QtQml/qqml.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace sq {

class PreferenceStore;
class QuranAudioService;
class ServiceRegistry;

// Every user setting, one observable value per preference key, loaded once from the
// preference store when the controller is registered and written back by its setter. Also
// the active mushaf palette and theme family, which follow the application's light/dark
// state. A permanent service of the registry; in QML the singleton SettingsController.
//
// Every setter runs in one order: set the value (views update at once), then mark a new
// feature opened or push the value to the playback service where the setting says so, then
// store it, then request a rebuild of the application where the setting says so. Setting a
// value equal to the held one notifies nobody (its effects still run).
class SettingsController : public QObject, public ControllerLifecycle
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool isReady READ isReady NOTIFY ready)

    Q_PROPERTY(QString themeMode READ themeMode NOTIFY themeModeChanged)
    Q_PROPERTY(QString mushafThemeMode READ mushafThemeMode NOTIFY mushafThemeModeChanged)
    Q_PROPERTY(QString mushafPaletteId READ mushafPaletteId NOTIFY mushafPaletteIdChanged)
    Q_PROPERTY(QString mushafThemeFamily READ mushafThemeFamily NOTIFY mushafThemeFamilyChanged)
    Q_PROPERTY(bool darkOled READ darkOled NOTIFY darkOledChanged)
    Q_PROPERTY(bool useEasternNumerals READ useEasternNumerals NOTIFY useEasternNumeralsChanged)
    Q_PROPERTY(bool readerAutoHideControls READ readerAutoHideControls NOTIFY readerAutoHideControlsChanged)
    Q_PROPERTY(bool readerReturnCard READ readerReturnCard NOTIFY readerReturnCardChanged)
    Q_PROPERTY(bool readerFullPageFrame READ readerFullPageFrame NOTIFY readerFullPageFrameChanged)
    Q_PROPERTY(bool readerPageFold READ readerPageFold NOTIFY readerPageFoldChanged)
    Q_PROPERTY(bool readerGoldPageEdge READ readerGoldPageEdge NOTIFY readerGoldPageEdgeChanged)
    Q_PROPERTY(bool readerKeepAwake READ readerKeepAwake NOTIFY readerKeepAwakeChanged)
    Q_PROPERTY(bool tasmeeKeepRecordings READ tasmeeKeepRecordings NOTIFY tasmeeKeepRecordingsChanged)
    Q_PROPERTY(bool tasmeeConceal READ tasmeeConceal NOTIFY tasmeeConcealChanged)
    Q_PROPERTY(int tasmeeHideStyle READ tasmeeHideStyle NOTIFY tasmeeHideStyleChanged)
    Q_PROPERTY(bool tasmeeCueSound READ tasmeeCueSound NOTIFY tasmeeCueSoundChanged)
    Q_PROPERTY(bool tasmeeCueHaptic READ tasmeeCueHaptic NOTIFY tasmeeCueHapticChanged)
    Q_PROPERTY(bool tasmeeCueAyahTick READ tasmeeCueAyahTick NOTIFY tasmeeCueAyahTickChanged)
    Q_PROPERTY(bool audioContinueToNextSurah READ audioContinueToNextSurah NOTIFY audioContinueToNextSurahChanged)
    Q_PROPERTY(bool readerPageChrome READ readerPageChrome NOTIFY readerPageChromeChanged)
    Q_PROPERTY(bool readerDivisionCue READ readerDivisionCue NOTIFY readerDivisionCueChanged)
    Q_PROPERTY(bool readerSajdaCue READ readerSajdaCue NOTIFY readerSajdaCueChanged)
    Q_PROPERTY(bool readerAudioAyahHighlight READ readerAudioAyahHighlight NOTIFY readerAudioAyahHighlightChanged)
    Q_PROPERTY(bool readerAudioWordHighlight READ readerAudioWordHighlight NOTIFY readerAudioWordHighlightChanged)
    Q_PROPERTY(bool readerShiftPageForAyah READ readerShiftPageForAyah NOTIFY readerShiftPageForAyahChanged)
    Q_PROPERTY(int readerTrayPlayStart READ readerTrayPlayStart NOTIFY readerTrayPlayStartChanged)
    Q_PROPERTY(bool readerPrayerPill READ readerPrayerPill NOTIFY readerPrayerPillChanged)
    Q_PROPERTY(bool readerSinglePage READ readerSinglePage NOTIFY readerSinglePageChanged)
    Q_PROPERTY(int audioRepeatCount READ audioRepeatCount NOTIFY audioRepeatCountChanged)
    Q_PROPERTY(double audioPlaybackSpeed READ audioPlaybackSpeed NOTIFY audioPlaybackSpeedChanged)
    Q_PROPERTY(int audioAyahRepeatGap READ audioAyahRepeatGapCode NOTIFY audioAyahRepeatGapChanged)
    Q_PROPERTY(int audioPassageRepeatCount READ audioPassageRepeatCount NOTIFY audioPassageRepeatCountChanged)
    Q_PROPERTY(int audioPassageRepeatGap READ audioPassageRepeatGapCode NOTIFY audioPassageRepeatGapChanged)
    Q_PROPERTY(bool audioTalqeen READ audioTalqeen NOTIFY audioTalqeenChanged)
    Q_PROPERTY(int audioTalqeenTurn READ audioTalqeenTurn NOTIFY audioTalqeenTurnChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY notificationsEnabledChanged)
    Q_PROPERTY(bool khatmaReminderEnabled READ khatmaReminderEnabled NOTIFY khatmaReminderEnabledChanged)
    Q_PROPERTY(bool kahfReminderEnabled READ kahfReminderEnabled NOTIFY kahfReminderEnabledChanged)
    Q_PROPERTY(bool ayahOfDayReminderEnabled READ ayahOfDayReminderEnabled NOTIFY ayahOfDayReminderEnabledChanged)
    Q_PROPERTY(bool inactivityReminderEnabled READ inactivityReminderEnabled NOTIFY inactivityReminderEnabledChanged)
    Q_PROPERTY(bool vibrationEnabled READ vibrationEnabled NOTIFY vibrationEnabledChanged)
    Q_PROPERTY(int hijriCorrection READ hijriCorrection NOTIFY hijriCorrectionChanged)

    // The theme state derived from the settings and the platform's brightness.
    Q_PROPERTY(sq::MushafPalette activeMushafPalette READ activeMushafPalette NOTIFY themeStateChanged)
    Q_PROPERTY(sq::MushafThemeFamily activeThemeFamily READ activeThemeFamily NOTIFY themeStateChanged)
    Q_PROPERTY(sq::SettingsController::ThemeMode effectiveThemeMode READ effectiveThemeMode NOTIFY themeStateChanged)
    Q_PROPERTY(bool wantsDark READ wantsDark NOTIFY themeStateChanged)
    Q_PROPERTY(bool isAppOledActive READ isAppOledActive NOTIFY themeStateChanged)
    Q_PROPERTY(bool isMushafDarkActive READ isMushafDarkActive NOTIFY themeStateChanged)
    Q_PROPERTY(bool isMushafOledActive READ isMushafOledActive NOTIFY themeStateChanged)

public:
    enum class ThemeMode { Light, Dark, System };
    Q_ENUM(ThemeMode)

    // The settings in load order; each has its preference key and load default.
    enum class Key {
        ThemeMode, MushafThemeMode, MushafPaletteId, MushafThemeFamily, DarkOled,
        UseEasternNumerals, ReaderAutoHideControls, ReaderReturnCard, ReaderFullPageFrame,
        ReaderPageFold, ReaderGoldPageEdge, ReaderKeepAwake, TasmeeKeepRecordings,
        TasmeeConceal, TasmeeHideStyle, TasmeeCueSound, TasmeeCueHaptic, TasmeeCueAyahTick,
        AudioContinueNextSurah, ReaderPageChrome, ReaderDivisionCue, ReaderSajdaCue,
        ReaderAudioAyahHighlight, ReaderAudioWordHighlight, ReaderShiftPageForAyah,
        ReaderTrayPlayStart, ReaderPrayerPill, ReaderSinglePage, AudioRepeatCount,
        AudioPlaybackSpeed, AudioAyahRepeatGap, AudioPassageRepeatCount, AudioPassageRepeatGap,
        AudioTalqeen, AudioTalqeenTurn, NotificationsEnabled, KhatmaReminderEnabled,
        KahfReminderEnabled, AyahOfDayReminderEnabled, InactivityReminderEnabled,
        VibrationEnabled, HijriCorrection,
        Count
    };
    static constexpr int kKeyCount = int(Key::Count);
    static QString preferenceKey(Key key);
    // The name of the key's property ("readerPageFold").
    static QString propertyName(Key key);
    static QVariant loadDefault(Key key);

    // Opens the preference store for the load; by default the process-wide store.
    using StoreOpener = std::function<QFuture<PreferenceStore*>()>;

    SettingsController();
    // For tests: another store and registry (the registry is searched for the playback service).
    SettingsController(StoreOpener openStore, ServiceRegistry* registry);
    ~SettingsController() override;

    // The registered controller; registers one (which starts its load) when there is none.
    static SettingsController& ensureRegistered();

    // Registers with the platform's brightness changes, then starts the load.
    void onInit() override;
    void onClose() override;

    bool isReady() const { return m_ready; }
    // Completes when the load has finished (also after a failed load, with the defaults).
    // Finished once the first load has settled. Every caller gets a future of its own: a
    // pending future keeps one continuation only, so a shared one would drop earlier chains.
    QFuture<void> whenReady() const;

    // Any setting's current value.
    QVariant value(Key key) const { return m_values[size_t(key)]; }

    QString themeMode() const { return text(Key::ThemeMode); }
    QString mushafThemeMode() const { return text(Key::MushafThemeMode); }
    QString mushafPaletteId() const { return text(Key::MushafPaletteId); }
    QString mushafThemeFamily() const { return text(Key::MushafThemeFamily); }
    bool darkOled() const { return flag(Key::DarkOled); }
    bool useEasternNumerals() const { return flag(Key::UseEasternNumerals); }
    bool readerAutoHideControls() const { return flag(Key::ReaderAutoHideControls); }
    bool readerReturnCard() const { return flag(Key::ReaderReturnCard); }
    bool readerFullPageFrame() const { return flag(Key::ReaderFullPageFrame); }
    bool readerPageFold() const { return flag(Key::ReaderPageFold); }
    bool readerGoldPageEdge() const { return flag(Key::ReaderGoldPageEdge); }
    bool readerKeepAwake() const { return flag(Key::ReaderKeepAwake); }
    bool tasmeeKeepRecordings() const { return flag(Key::TasmeeKeepRecordings); }
    bool tasmeeConceal() const { return flag(Key::TasmeeConceal); }
    int tasmeeHideStyle() const { return number(Key::TasmeeHideStyle); }
    bool tasmeeCueSound() const { return flag(Key::TasmeeCueSound); }
    bool tasmeeCueHaptic() const { return flag(Key::TasmeeCueHaptic); }
    bool tasmeeCueAyahTick() const { return flag(Key::TasmeeCueAyahTick); }
    bool audioContinueToNextSurah() const { return flag(Key::AudioContinueNextSurah); }
    bool readerPageChrome() const { return flag(Key::ReaderPageChrome); }
    bool readerDivisionCue() const { return flag(Key::ReaderDivisionCue); }
    bool readerSajdaCue() const { return flag(Key::ReaderSajdaCue); }
    bool readerAudioAyahHighlight() const { return flag(Key::ReaderAudioAyahHighlight); }
    bool readerAudioWordHighlight() const { return flag(Key::ReaderAudioWordHighlight); }
    bool readerShiftPageForAyah() const { return flag(Key::ReaderShiftPageForAyah); }
    int readerTrayPlayStart() const { return number(Key::ReaderTrayPlayStart); }
    bool readerPrayerPill() const { return flag(Key::ReaderPrayerPill); }
    bool readerSinglePage() const { return flag(Key::ReaderSinglePage); }
    int audioRepeatCount() const { return number(Key::AudioRepeatCount); }
    double audioPlaybackSpeed() const { return value(Key::AudioPlaybackSpeed).toDouble(); }
    int audioAyahRepeatGapCode() const { return number(Key::AudioAyahRepeatGap); }
    int audioPassageRepeatCount() const { return number(Key::AudioPassageRepeatCount); }
    int audioPassageRepeatGapCode() const { return number(Key::AudioPassageRepeatGap); }
    bool audioTalqeen() const { return flag(Key::AudioTalqeen); }
    int audioTalqeenTurn() const { return number(Key::AudioTalqeenTurn); }
    bool notificationsEnabled() const { return flag(Key::NotificationsEnabled); }
    bool khatmaReminderEnabled() const { return flag(Key::KhatmaReminderEnabled); }
    bool kahfReminderEnabled() const { return flag(Key::KahfReminderEnabled); }
    bool ayahOfDayReminderEnabled() const { return flag(Key::AyahOfDayReminderEnabled); }
    bool inactivityReminderEnabled() const { return flag(Key::InactivityReminderEnabled); }
    bool vibrationEnabled() const { return flag(Key::VibrationEnabled); }
    int hijriCorrection() const { return number(Key::HijriCorrection); }

    // The stored gap codes as gaps (any negative code is the ayah-length gap; seconds are
    // clamped to 60).
    QuranRepeatGap ayahRepeatGap() const { return QuranRepeatGap::fromCode(audioAyahRepeatGapCode()); }
    QuranRepeatGap passageRepeatGap() const { return QuranRepeatGap::fromCode(audioPassageRepeatGapCode()); }

    // Theme state.
    MushafThemeFamily activeThemeFamily() const;
    // The family's dark palette when the application is dark, else its light one; the black
    // variant of it when dark and black backgrounds are on.
    MushafPalette activeMushafPalette() const;
    ThemeMode effectiveThemeMode() const;
    bool wantsDark() const;
    bool isAppOledActive() const { return wantsDark() && darkOled(); }
    bool isMushafDarkActive() const { return activeMushafPalette().isDark(); }
    bool isMushafOledActive() const { return isMushafDarkActive() && darkOled(); }

    // The setters. Each completes once its value is stored; one that cannot be stored fails
    // after the value has already changed.
    Q_INVOKABLE QFuture<void> setThemeMode(const QString& mode);
    Q_INVOKABLE QFuture<void> setMushafTheme(const QString& familyId);
    Q_INVOKABLE QFuture<void> setDarkOled(bool on);
    Q_INVOKABLE QFuture<void> setUseEasternNumerals(bool on);
    Q_INVOKABLE QFuture<void> setReaderAutoHideControls(bool on);
    Q_INVOKABLE QFuture<void> setReaderReturnCard(bool on);
    Q_INVOKABLE QFuture<void> setReaderFullPageFrame(bool on);
    Q_INVOKABLE QFuture<void> setReaderPageFold(bool on);
    Q_INVOKABLE QFuture<void> setReaderGoldPageEdge(bool on);
    Q_INVOKABLE QFuture<void> setReaderKeepAwake(bool on);
    Q_INVOKABLE QFuture<void> setReaderPageChrome(bool on);
    Q_INVOKABLE QFuture<void> setReaderDivisionCue(bool on);
    Q_INVOKABLE QFuture<void> setReaderSajdaCue(bool on);
    Q_INVOKABLE QFuture<void> setReaderAudioAyahHighlight(bool on);
    Q_INVOKABLE QFuture<void> setReaderAudioWordHighlight(bool on);
    Q_INVOKABLE QFuture<void> setReaderShiftPageForAyah(bool on);
    Q_INVOKABLE QFuture<void> setReaderTrayPlayStart(int option);
    Q_INVOKABLE QFuture<void> setReaderPrayerPill(bool on);
    Q_INVOKABLE QFuture<void> setReaderSinglePage(bool on);
    Q_INVOKABLE QFuture<void> setTasmeeKeepRecordings(bool on);
    Q_INVOKABLE QFuture<void> setTasmeeConceal(bool on);
    Q_INVOKABLE QFuture<void> setAudioContinueToNextSurah(bool on);
    Q_INVOKABLE QFuture<void> setAudioRepeatCount(int count);
    Q_INVOKABLE QFuture<void> setAudioPlaybackSpeed(double speed);
    QFuture<void> setAudioAyahRepeatGap(QuranRepeatGap gap);
    Q_INVOKABLE QFuture<void> setAudioAyahRepeatGapCode(int code);
    Q_INVOKABLE QFuture<void> setAudioPassageRepeatCount(int count);
    QFuture<void> setAudioPassageRepeatGap(QuranRepeatGap gap);
    Q_INVOKABLE QFuture<void> setAudioPassageRepeatGapCode(int code);
    Q_INVOKABLE QFuture<void> setAudioTalqeen(bool on);
    Q_INVOKABLE QFuture<void> setAudioTalqeenTurn(int percent);
    // Clamps to -2..2 before setting and storing.
    Q_INVOKABLE QFuture<void> setHijriCorrection(int days);

    // Pushes the audio settings into a playback service: the continue-to-next-surah flag, and
    // the stored speed when it differs from the service's (its failure is ignored).
    void applyAudioPreferencesTo(QuranAudioService& service) const;

    // The platform's light/dark setting changed.
    void didChangePlatformBrightness();

signals:
    // The load has finished (once).
    void ready();
    // The whole application should rebuild its views.
    void applicationRebuildRequested();
    // A new feature was opened through its setting ("reader.returnCard", ...).
    void newFeatureOpened(const QString& featureId);
    // The display preferences should be pushed to the home-screen widgets.
    void displayPreferencesPushRequested();
    void themeStateChanged();

    void themeModeChanged();
    void mushafThemeModeChanged();
    void mushafPaletteIdChanged();
    void mushafThemeFamilyChanged();
    void darkOledChanged();
    void useEasternNumeralsChanged();
    void readerAutoHideControlsChanged();
    void readerReturnCardChanged();
    void readerFullPageFrameChanged();
    void readerPageFoldChanged();
    void readerGoldPageEdgeChanged();
    void readerKeepAwakeChanged();
    void tasmeeKeepRecordingsChanged();
    void tasmeeConcealChanged();
    void tasmeeHideStyleChanged();
    void tasmeeCueSoundChanged();
    void tasmeeCueHapticChanged();
    void tasmeeCueAyahTickChanged();
    void audioContinueToNextSurahChanged();
    void readerPageChromeChanged();
    void readerDivisionCueChanged();
    void readerSajdaCueChanged();
    void readerAudioAyahHighlightChanged();
    void readerAudioWordHighlightChanged();
    void readerShiftPageForAyahChanged();
    void readerTrayPlayStartChanged();
    void readerPrayerPillChanged();
    void readerSinglePageChanged();
    void audioRepeatCountChanged();
    void audioPlaybackSpeedChanged();
    void audioAyahRepeatGapChanged();
    void audioPassageRepeatCountChanged();
    void audioPassageRepeatGapChanged();
    void audioTalqeenChanged();
    void audioTalqeenTurnChanged();
    void notificationsEnabledChanged();
    void khatmaReminderEnabledChanged();
    void kahfReminderEnabledChanged();
    void ayahOfDayReminderEnabledChanged();
    void inactivityReminderEnabledChanged();
    void vibrationEnabledChanged();
    void hijriCorrectionChanged();

private:
    QString text(Key key) const { return value(key).toString(); }
    bool flag(Key key) const { return value(key).toBool(); }
    int number(Key key) const { return value(key).toInt(); }

    // Sets a value; notifies its property when it changed.
    void setValue(Key key, const QVariant& value);
    void notify(Key key);
    // The setter order for one setting: value, side effects, store, rebuild.
    QFuture<void> change(Key key, const QVariant& value);
    QFuture<void> store(Key key);
    void writeToStore(PreferenceStore& store, Key key) const;

    void startLoad();
    void load(PreferenceStore& store);
    void loadFailed(const QString& reason);
    void finishReady();
    QString migratedPaletteId(PreferenceStore& store, const QString& mushafThemeMode);
    static QString storedThemeFamily(const PreferenceStore& store);
    void syncDarkPalette();
    void applyContinueFlagToRegistered();
    void applyAudioPreferencesToRegistered();
    QuranAudioService* registeredAudioService() const;
    void followNumerals();

    struct PendingWrite
    {
        Key key;
        std::shared_ptr<QPromise<void>> done;
    };

    StoreOpener m_openStore;
    ServiceRegistry* m_registry = nullptr;
    PreferenceStore* m_store = nullptr;
    bool m_storeFailed = false;
    bool m_loadStarted = false;
    bool m_ready = false;
    mutable std::vector<std::shared_ptr<QPromise<void>>> m_readyWaiters;
    std::array<QVariant, kKeyCount> m_values;
    QList<PendingWrite> m_pendingWrites;
    QMetaObject::Connection m_brightnessConnection;
    // The theme state last announced, so themeStateChanged fires only on a change.
    MushafPalette m_announcedPalette;
    bool m_announcedWantsDark = false;
};

// The QML face: the singleton SettingsController is the registered controller (registered
// on first use when start-up has not done so), never a second instance.
struct SettingsControllerQml
{
    Q_GADGET
    QML_FOREIGN(sq::SettingsController)
    QML_NAMED_ELEMENT(SettingsController)
    QML_SINGLETON

public:
    static SettingsController* create(QQmlEngine*, QJSEngine*);
};

} // namespace sq
