/*
 * Holds the listening card's state for QML and carries its taps back to the rail, the host, the
 * audio service and the settings. Two blocks are kept: m_block comes from the rail's coarse
 * playback and drives the buttons and texts, while m_live supplies only progress and clock. Rail
 * signals rebuild m_block, and followLive decides whether m_live tracks the audio service or
 * copies m_block. The pick methods for repeat, speed and continue only write the settings; the
 * settings' change signals then refresh the card. The rail may be null at any time, so the methods
 * check it or rely on a caller that did.
 */
#include "features/quran/tray/tray_listening_state.h"

#include "core/platform/haptics.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_rail_state.h"
#include "features/quran/tray_tools/tray_tool.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <chrono>

namespace sq {

namespace {

// The registered tafsir audio controller, asked at the moment of use.
class RegistryTrayTafsirListening final : public TrayTafsirListening
{
public:
    bool offered() const override { return tafsirAudioIfShown() != nullptr; }
    std::optional<int> nowPlayingSurah() const override
    {
        const std::optional<QuranAudioPlaybackState> state = tafsirAudioState();
        const QuranAudioService* engine = tafsirAudioPlayback();
        // The voice check keeps a surah played by a voice that is not a tafsir one from counting
        // as tafsir.
        if (!state || !engine || !engine->isTafsirVoice(state->voiceId))
            return std::nullopt;
        return state->surahNumber;
    }
};

// The spoken text is the group's prefix, a space and the label, so a chip makes sense when read
// out without its heading.
QVariantMap listenChip(const QVariant& value, const QString& label, bool selected, const QString& prefix)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("label"), label},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("spoken"), prefix + QLatin1Char(' ') + label}};
}

} // namespace

// This form owns its two ports; m_downloads and m_tafsir are plain pointers into the owned
// objects, so the rest of the class works the same with either constructor.
TrayListeningState::TrayListeningState(QObject* parent)
    : QObject(parent)
    , m_ownDownloads(std::make_unique<RegistryListeningDownloads>())
    , m_ownTafsir(std::make_unique<RegistryTrayTafsirListening>())
{
    m_downloads = m_ownDownloads.get();
    m_tafsir = m_ownTafsir.get();
    // The visible side decides whether the live position is followed, so each side change has to
    // run followLive again.
    connect(this, &TrayListeningState::sideChanged, this, &TrayListeningState::followLive);
    connect(m_downloads, &ListeningDownloadsPort::changed, this, &TrayListeningState::reciterChanged);
    // The catalogue comes after the card may be built: the switch shows once a voice is offered.
    if (TafsirAudioController* tafsir = tafsirAudioController())
        connect(&tafsir->audio(), &TafsirAudio::changed, this, &TrayListeningState::sideChanged);
    // In test mode SQ_GALLERY_LISTEN_SIDE=tafsir opens the card on its tafsir side.
    if (isTestMode() && qEnvironmentVariable("SQ_GALLERY_LISTEN_SIDE") == QLatin1String("tafsir"))
        m_side = true;
}

// The ports are borrowed here: the caller keeps ownership and must keep them alive as long as this
// object uses them. Either may be null. Nothing listens for a change in the tafsir port, so a new
// answer from it is read when sideChanged is next emitted.
TrayListeningState::TrayListeningState(ListeningDownloadsPort* downloads, const TrayTafsirListening* tafsir,
                                       QObject* parent)
    : QObject(parent)
    , m_downloads(downloads)
    , m_tafsir(tafsir)
{
    connect(this, &TrayListeningState::sideChanged, this, &TrayListeningState::followLive);
    if (m_downloads)
        connect(m_downloads, &ListeningDownloadsPort::changed, this, &TrayListeningState::reciterChanged);
}

// Defined here because the header only forward-declares ListeningDownloadsPort, and its unique_ptr
// needs the complete type to delete it.
TrayListeningState::~TrayListeningState() = default;

void TrayListeningState::setRail(TrayRailState* rail)
{
    if (m_rail == rail)
        return;
    // Drops every connection from the old rail to this object, so its signals can no longer
    // rebuild a block that belongs to the new one.
    if (m_rail)
        disconnect(m_rail, nullptr, this, nullptr);
    m_rail = rail;
    if (m_rail) {
        connect(m_rail, &TrayRailState::playbackChanged, this, [this] {
            // The block is rebuilt first, so that followLive falls back to fresh values.
            // sideChanged follows because the current tafsir surah, and with it the default side,
            // may have moved.
            rebuildBlock();
            followLive();
            emit sideChanged();
        });
        connect(m_rail, &TrayRailState::startChanged, this, [this] {
            rebuildBlock();
            emit startChanged();
        });
        // A host change makes the view read the start properties again, but does not rebuild the
        // block.
        connect(m_rail, &TrayRailState::hostChanged, this, &TrayListeningState::startChanged);
    }
    watchSettings();
    rebuildBlock();
    followLive();
    // Emitted only after the block and the live values match the new rail, so bindings that read
    // back at once see consistent data.
    emit railChanged();
    emit startChanged();
    emit reciterChanged();
    emit sideChanged();
}

void TrayListeningState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // Showing attaches to the service and reads it at once; hiding detaches and returns progress
    // and clock to the coarse block.
    followLive();
    emit shownChanged();
}

bool TrayListeningState::audioPresent() const
{
    return m_rail && m_rail->audio();
}

void TrayListeningState::watchSettings()
{
    SettingsController* s = m_rail ? m_rail->settings() : nullptr;
    // Connects once per settings object; a rail change that keeps the same settings would
    // otherwise add a second set of handlers and rebuild twice for each change.
    if (!s || m_watchedSettings == s)
        return;
    m_watchedSettings = s;
    // The braced list compiles only while the three signals share one member pointer type, so a
    // signal with other parameters needs its own connect.
    for (auto signal : {&SettingsController::audioRepeatCountChanged, &SettingsController::audioPlaybackSpeedChanged,
                        &SettingsController::audioContinueToNextSurahChanged}) {
        connect(s, signal, this, [this] {
            // The continue setting is part of the start texts inside the block; repeat and speed
            // reach the view through startChanged, which refreshes the summary and the chips.
            rebuildBlock();
            emit startChanged();
        });
    }
}

// Without a rail the defaults stand: ayah 0, empty names and no continuing. Without settings,
// continueNext is false as well.
TrayStartContext TrayListeningState::startContext() const
{
    TrayStartContext c;
    if (!m_rail)
        return c;
    c.ayah = m_rail->ayah();
    c.surahName = m_rail->overlay() ? m_rail->overlay()->surahName() : QString();
    c.word = m_rail->selectedWordText();
    c.hasWordPosition = m_hasWordPosition;
    const SettingsController* s = m_rail->settings();
    c.continueNext = s && s->audioContinueToNextSurah();
    return c;
}

void TrayListeningState::rebuildBlock()
{
    // No rail or no playback becomes a default TrayPlayback, which is idle and has no surah, so
    // the block offers a start.
    const TrayPlayback state = m_rail && m_rail->playback() ? *m_rail->playback() : TrayPlayback{};
    const TrayPlayStart start = m_rail ? m_rail->playStart() : TrayPlayStart::FromAyah;
    m_block = trayListenBlock(state, m_rail ? m_rail->surah() : 0, m_rail ? m_rail->ayah() : 0, start, startContext());
    ++m_blockBuilds;
    emit blockChanged();
    // m_live may be a copy of m_block, so it has to be refreshed after each rebuild.
    readLive();
}

// Picks the service to follow: the rail's audio while the card is shown on its recitation side,
// otherwise none.
void TrayListeningState::followLive()
{
    // On the tafsir side the panel follows the position itself; the hidden recitation side
    // keeps its coarse state.
    QuranAudioService* service = m_shown && m_rail && !showsTafsir() ? m_rail->audio() : nullptr;
    // Covers null to null too, so repeated calls neither connect twice nor read again. A destroyed
    // service reads as null through the QPointer.
    if (service == m_liveService.data())
        return;
    // Without this the previous service would go on triggering readLive after the card is hidden
    // or switched.
    if (m_liveService)
        disconnect(m_liveService, nullptr, this, nullptr);
    m_liveService = service;
    if (service)
        connect(service, &QuranAudioService::stateChanged, this, &TrayListeningState::readLive);
    // Reads now, so the position is right at once and does not wait for the next stateChanged.
    readLive();
}

void TrayListeningState::readLive()
{
    // While shown the live state, else the coarse one the block was built from.
    auto* service = qobject_cast<QuranAudioService*>(m_liveService.data());
    TrayListenBlock live = m_block;
    // Builds a whole block with the same rules as the coarse one, although only its progress,
    // clock and progressShown are exposed.
    if (service && m_rail) {
        live = trayListenBlock(TrayPlayback::of(service->currentState()), m_rail->surah(), m_rail->ayah(),
                               m_rail->playStart(), startContext());
    }
    // qFuzzyCompare is unreliable when a value is 0, so both sides are shifted by 1: a move from 0
    // to 0.01 compares 1 with 1.01.
    const bool moved = live.progressShown != m_live.progressShown || live.clock != m_live.clock
        || !qFuzzyCompare(1 + live.progress, 1 + m_live.progress);
    // Stored before the signal, because the getters that bindings call read m_live.
    m_live = live;
    if (moved)
        emit progressChanged();
}

// Progress and clock are left out on purpose of the map's own notify signal: position reports then
// never force the view to reread it. The tap action is not exported either; tapPlay reads it from
// m_block.
QVariantMap TrayListeningState::block() const
{
    const TrayListenBlock& b = m_block;
    return {
        {QStringLiteral("spinner"), b.spinner},
        {QStringLiteral("glyph"), int(b.glyph)},
        {QStringLiteral("title"), b.title},
        {QStringLiteral("line"), b.line},
        {QStringLiteral("spoken"), b.spoken},
        {QStringLiteral("titleWord"), b.titleWord},
        {QStringLiteral("stepsShown"), b.stepsShown},
        {QStringLiteral("previousEnabled"), b.previousEnabled},
        {QStringLiteral("nextEnabled"), b.nextEnabled},
        {QStringLiteral("seekOnHold"), b.seekOnHold},
        {QStringLiteral("status"), b.status},
    };
}

QString TrayListeningState::reciterName() const
{
    const auto r = m_downloads ? m_downloads->selectedRecitation() : std::nullopt;
    // The generic word for a reciter stands in both when no recitation is selected and when its
    // Arabic name is empty; the other reciter getters return an empty string without a selection.
    return r && !r->arabicName.isEmpty() ? r->arabicName : QStringLiteral("القارئ");
}

QString TrayListeningState::reciterRiwayah() const
{
    const auto r = m_downloads ? m_downloads->selectedRecitation() : std::nullopt;
    return r ? r->riwayah : QString();
}

QString TrayListeningState::reciterId() const
{
    const auto r = m_downloads ? m_downloads->selectedRecitation() : std::nullopt;
    return r ? r->id : QString();
}

QString TrayListeningState::reciterImageUrl() const
{
    const auto r = m_downloads ? m_downloads->selectedRecitation() : std::nullopt;
    return r ? r->imageUrl : QString();
}

QString TrayListeningState::summary() const
{
    const TrayPlayStart start = m_rail ? m_rail->playStart() : TrayPlayStart::FromAyah;
    const SettingsController* s = m_rail ? m_rail->settings() : nullptr;
    // The fallback values 0 and 1.0 never reach the text, because trayListenSummary returns before
    // using them when there are no settings.
    return trayListenSummary(m_optionsOpen, s != nullptr, trayStartTexts(start, startContext()).summary,
                             s ? s->audioRepeatCount() : 0, s ? s->audioPlaybackSpeed() : 1.0);
}

QVariantList TrayListeningState::startRows() const
{
    QVariantList rows;
    if (!m_rail)
        return rows;
    const TrayPlayStart start = m_rail->playStart();
    const TrayPlayActions actions = m_rail->playActions();
    const TrayStartContext c = startContext();
    auto row = [&](TrayPlayStart choice, TrayGlyph glyph, const QString& title, bool pickable, const QString& quoted) {
        rows.append(QVariantMap{
            {QStringLiteral("choice"), int(choice)},
            {QStringLiteral("glyph"), int(glyph)},
            {QStringLiteral("title"), title},
            {QStringLiteral("quoted"), quoted},
            {QStringLiteral("chosen"), start == choice},
            {QStringLiteral("pickable"), pickable},
            {QStringLiteral("spoken"),
             quoted.isEmpty() ? title : title + QStringLiteral(" «") + quoted + QStringLiteral("»")},
        });
    };
    row(TrayPlayStart::FromAyah, TrayGlyph::ListStart,
        c.continueNext ? QStringLiteral("من هذه الآية") : QStringLiteral("من هذه الآية إلى آخر السورة"), true, {});
    // This row and the whole surah row stay listed with pickable false when unavailable, while the
    // word row is left out altogether.
    row(TrayPlayStart::AyahAlone, TrayGlyph::BookText, QStringLiteral("هذه الآية وحدها"), actions.ayahAlone, {});
    if (actions.fromWord)
        row(TrayPlayStart::FromWord, TrayGlyph::TextCursor, QStringLiteral("من الكلمة"), true, c.word);
    row(TrayPlayStart::WholeSurah, TrayGlyph::BookOpen, QStringLiteral("سورة ") + c.surahName + QStringLiteral(" من أولها"),
        actions.wholeSurah, {});
    return rows;
}

// Also the null guard for the chip getters below, which reach through m_rail to the settings only
// when this is true.
bool TrayListeningState::chipsShown() const
{
    return m_rail && m_rail->settings();
}

bool TrayListeningState::continueShown() const
{
    // Playback of one ayah alone stops after it, so what happens at the end of the surah does not
    // apply.
    return chipsShown() && m_rail->playStart() != TrayPlayStart::AyahAlone;
}

QVariantList TrayListeningState::repeatChips() const
{
    QVariantList out;
    const int current = chipsShown() ? m_rail->settings()->audioRepeatCount() : 0;
    for (int v : trayListenRepeatValues())
        out.append(listenChip(v, trayListenRepeatLabel(v), v == current, QStringLiteral("تكرار كل آية")));
    return out;
}

QVariantList TrayListeningState::speedChips() const
{
    QVariantList out;
    const double current = chipsShown() ? m_rail->settings()->audioPlaybackSpeed() : 1.0;
    // Speeds are compared with a tolerance, since the stored double may differ in its last bits. A
    // speed outside the list selects no chip.
    for (double v : trayListenSpeedValues())
        out.append(listenChip(v, trayListenSpeedLabel(v), qFuzzyCompare(v, current), QStringLiteral("سرعة التلاوة")));
    return out;
}

QVariantList TrayListeningState::continueChips() const
{
    QVariantList out;
    const bool current = chipsShown() && m_rail->settings()->audioContinueToNextSurah();
    for (bool v : {false, true})
        out.append(listenChip(v, trayListenContinueLabel(v), v == current, QStringLiteral("عند آخر السورة")));
    return out;
}

// Tests only that there is an answer: a result of false still shows the switch, set to the
// recitation side.
bool TrayListeningState::sideSwitchShown() const
{
    return m_tafsir && trayListenShowsTafsir(m_tafsir->offered(), m_side, m_tafsir->nowPlayingSurah(),
                                             m_rail ? m_rail->surah() : 0)
                           .has_value();
}

bool TrayListeningState::showsTafsir() const
{
    return m_tafsir
        && trayListenShowsTafsir(m_tafsir->offered(), m_side, m_tafsir->nowPlayingSurah(), m_rail ? m_rail->surah() : 0)
               .value_or(false);
}

void TrayListeningState::toggleOptions()
{
    Haptics::selectionClick();
    m_optionsOpen = !m_optionsOpen;
    emit optionsChanged();
    // The summary is empty while the options are open and is notified by startChanged, so
    // optionsChanged alone would leave it stale.
    emit startChanged();
}

void TrayListeningState::tapPlay()
{
    if (!m_rail)
        return;
    // Decided by the coarse block, so the tap does what the button currently says. A pause on
    // another ayah carries PlayDefault and starts anew.
    if (m_block.tap == TrayListenTap::TogglePause) {
        m_rail->callHost("toggleAudioPauseResume");
        return;
    }
    if (m_rail->overlay())
        m_rail->overlay()->openTool(int(TrayTool::Audio));
    m_rail->playDefault();
}

void TrayListeningState::tapStep(int direction)
{
    if (!m_rail || !m_block.stepsShown)
        return;
    if (!(direction < 0 ? m_block.previousEnabled : m_block.nextEnabled))
        return;
    // Felt only once the step is accepted. A negative direction goes back; zero and above go
    // forward, always by one ayah.
    Haptics::selectionClick();
    stepThroughHost(direction < 0 ? -1 : 1);
}

// Skips the m_block checks of tapStep, because that block describes the recitation side.
void TrayListeningState::stepTafsirAyah(int direction)
{
    if (m_rail && showsTafsir())
        stepThroughHost(direction < 0 ? -1 : 1);
}

// Callers must have checked m_rail. The service is stepped only when the host did not take the
// call, otherwise one tap could move two ayahs.
void TrayListeningState::stepThroughHost(int step)
{
    // A host without a step of its own (it would also walk the tray) still steps the
    // recitation the card shows.
    if (!m_rail->callHost("stepAyah", step)) {
        if (QuranAudioService* service = m_rail->audio())
            service->stepAyah(step);
    }
}

void TrayListeningState::holdStep(int direction)
{
    if (!m_rail || !m_block.seekOnHold || !(direction < 0 ? m_block.previousEnabled : m_block.nextEnabled))
        return;
    QuranAudioService* service = m_rail->audio();
    if (!service)
        return;
    Haptics::selectionClick();
    // A hold seeks ten seconds back or forward on the service itself, without asking the host.
    service->seekBy(std::chrono::seconds(direction < 0 ? -10 : 10));
}

void TrayListeningState::pickStartRow(int choice)
{
    if (!m_rail)
        return;
    const TrayPlayActions a = m_rail->playActions();
    // The choice arrives as a plain int, so it is matched against the known starts and the same
    // availability that startRows shows; anything else is ignored.
    const bool pickable = choice == int(TrayPlayStart::FromAyah) || (choice == int(TrayPlayStart::AyahAlone) && a.ayahAlone)
        || (choice == int(TrayPlayStart::FromWord) && a.fromWord)
        || (choice == int(TrayPlayStart::WholeSurah) && a.wholeSurah);
    if (!pickable)
        return;
    Haptics::selectionClick();
    m_rail->pickStart(choice);
}

void TrayListeningState::pickRepeat(int count)
{
    SettingsController* s = m_rail ? m_rail->settings() : nullptr;
    // Picking the current value returns before the haptic and the write.
    if (!s || s->audioRepeatCount() == count)
        return;
    Haptics::selectionClick();
    s->setAudioRepeatCount(count);
}

void TrayListeningState::pickSpeed(double speed)
{
    SettingsController* s = m_rail ? m_rail->settings() : nullptr;
    if (!s || qFuzzyCompare(s->audioPlaybackSpeed(), speed))
        return;
    Haptics::selectionClick();
    s->setAudioPlaybackSpeed(speed);
}

void TrayListeningState::pickContinue(bool continueNext)
{
    SettingsController* s = m_rail ? m_rail->settings() : nullptr;
    if (!s || s->audioContinueToNextSurah() == continueNext)
        return;
    Haptics::selectionClick();
    s->setAudioContinueToNextSurah(continueNext);
}

void TrayListeningState::pickSide(bool tafsir)
{
    // Compares with the side on view, not with m_side. Tapping the side already shown therefore
    // stores no pick, and the card goes on following whichever audio is current.
    if (showsTafsir() == tafsir)
        return;
    Haptics::selectionClick();
    // Set before the signal, since sideChanged runs followLive, which reads the side again through
    // showsTafsir.
    m_side = tafsir;
    emit sideChanged();
}

void TrayListeningState::openListeningSetup()
{
    // The downloads page is asked for only when the host does not take the first call.
    if (m_rail && !m_rail->callHost("openListeningSetup"))
        m_rail->callHost("openAudioDownloads");
}

} // namespace sq
