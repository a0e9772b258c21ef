/*
 * Keeps the panel's view data in step with the tafsir service and the engine, and turns taps into
 * calls on them. Changes come in at two levels: rebuildService copies the voice, options, speed
 * and download line and then runs rebuildPlayer, while engine states and arriving timings run
 * rebuildPlayer alone. Both store what the pure rules functions return, and the getters and tap
 * handlers read those stored copies. A tap on an option does not edit its copy; the new value is
 * read back at the next service rebuild.
 */
#include "features/tafsir_audio/views/tafsir_listen_panel_state.h"

#include "core/platform/haptics.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

using namespace Qt::StringLiterals;

namespace sq {

// The controller is looked up once, here. Without one nothing is connected, the rebuilds return at
// once and the default views stay.
TafsirListenPanelState::TafsirListenPanelState(QObject* parent)
    : QObject(parent)
    , m_controller(tafsirAudioController())
{
    if (!m_controller)
        return;
    connect(&m_controller->audio(), &TafsirAudio::changed, this, &TafsirListenPanelState::rebuildService);
    connect(&m_controller->audio().downloads(), &TafsirAudioDownloads::changed, this,
            &TafsirListenPanelState::rebuildService);
    connect(&m_controller->engine(), &QuranAudioService::stateChanged, this, &TafsirListenPanelState::rebuildPlayer);
    connect(&m_lookup, &TafsirTimingLookup::arrived, this, &TafsirListenPanelState::rebuildPlayer);
    // A new surah or ayah takes the full path: the timings look-up and the download line depend on
    // the surah, and rebuildService goes on to the player, which needs the ayah.
    connect(this, &TafsirListenPanelState::inputChanged, this, &TafsirListenPanelState::rebuildService);
    // In test mode SQ_GALLERY_TAFSIR_OPTIONS=open opens the options, and SQ_GALLERY_TAFSIR_PLAY
    // ("playing" or "paused") starts the tafsir of the panel's ayah once the catalogue is in,
    // then pauses it once it plays for "paused".
    if (isTestMode()) {
        m_expanded = qEnvironmentVariable("SQ_GALLERY_TAFSIR_OPTIONS") == u"open"_s;
        const QString play = qEnvironmentVariable("SQ_GALLERY_TAFSIR_PLAY");
        if (play == u"playing"_s || play == u"paused"_s)
            m_testPlay = play;
    }
    // Comes after the knobs are read, because this first rebuild can already reach followTestKnobs
    // through rebuildPlayer.
    rebuildService();
}

// Called at the end of a player rebuild that changed the view. It moves through two one-time
// steps, start and then pause, remembered in m_testStarted and m_testPlay.
void TafsirListenPanelState::followTestKnobs()
{
    if (m_testPlay.isEmpty() || m_surah <= 0 || m_ayah <= 0 || !m_controller->audio().catalog().loaded)
        return;
    const QuranPlaybackStatus status = m_controller->engine().currentState().status;
    if (!m_testStarted && m_player.tap == TafsirMainTap::play) {
        // Set before the tap is queued, so another rebuild in between cannot queue a second start.
        // The tap is queued to run from the event loop, once the current rebuild has returned.
        m_testStarted = true;
        QMetaObject::invokeMethod(this, [this] { tapMain(nullptr); }, Qt::QueuedConnection);
    } else if (m_testStarted && m_testPlay == u"paused"_s && status == QuranPlaybackStatus::playing) {
        // Clearing the knob makes the pause happen once: later calls stop at the first check, so a
        // resume by hand keeps playing.
        m_testPlay.clear();
        QMetaObject::invokeMethod(this, [this] { m_controller->engine().pause().onFailed([] {}); }, Qt::QueuedConnection);
    }
}

void TafsirListenPanelState::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit inputChanged();
}

void TafsirListenPanelState::setAyah(int ayah)
{
    if (ayah == m_ayah)
        return;
    m_ayah = ayah;
    emit inputChanged();
}

SettingsController* TafsirListenPanelState::settings() const
{
    return ServiceRegistry::global().tryFind<SettingsController>();
}

// Runs on each service rebuild, so a settings controller registered or replaced after construction
// is picked up then. The old one is disconnected first, or its speed changes would still trigger
// rebuilds here.
void TafsirListenPanelState::followSettings()
{
    SettingsController* s = settings();
    if (s == m_settings)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = s;
    if (s)
        connect(s, &SettingsController::audioPlaybackSpeedChanged, this, &TafsirListenPanelState::rebuildService);
}

// The order matters: followSettings sets the m_settings that the speed is read from, the voice id
// keys both the look-up and the download state, and rebuildPlayer comes last because it uses the
// timings, mode and continue choice gathered here.
void TafsirListenPanelState::rebuildService()
{
    if (!m_controller)
        return;
    followSettings();
    TafsirAudio& audio = m_controller->audio();
    m_voice = audio.currentVoice();
    m_lookup.lookUp(audio.timings(), m_voice.id, m_surah);
    m_mode = audio.mode();
    m_continueOn = audio.continueOn();
    m_speed = m_settings ? std::optional<double>(m_settings->audioPlaybackSpeed()) : std::nullopt;
    m_download = tafsirDownloadLine(m_voice, m_surah, audio.downloads().stateOf(m_voice.id, m_surah));
    ++m_serviceBuilds;
    emit serviceChanged();
    rebuildPlayer();
}

// Builds a complete new view and compares it with the stored one, so an engine state that changes
// nothing visible emits no signal.
void TafsirListenPanelState::rebuildPlayer()
{
    if (!m_controller)
        return;
    const QuranAudioPlaybackState& state = m_controller->engine().currentState();
    TafsirPlayerInput in;
    in.status = state.status;
    in.now = m_controller->audio().nowPlaying(state);
    in.positionMs = state.positionMs();
    // An unknown duration stays none instead of becoming a number, so the rules can tell it from a
    // real length.
    if (state.duration)
        in.durationMs = state.durationMs();
    in.canStepBack = state.canStepBack;
    in.canStepForward = state.canStepForward;
    in.surah = m_surah;
    in.ayah = m_ayah;
    // The passage stays none both while the timings are missing and when no group holds the ayah.
    if (const TafsirSurahTimings* timings = m_lookup.timings()) {
        if (const TafsirGroup* group = timings->groupOfAyah(m_ayah))
            in.passage = std::pair{group->fromAyah, group->toAyah};
    }
    in.mode = m_mode;
    in.continueOn = m_continueOn;
    TafsirPlayerView view = tafsirPlayerView(in);
    if (view == m_player)
        return;
    // qFuzzyCompare compares relative to its operands and is of no use near 0, where the fraction
    // starts; adding 1 to both sides keeps the comparison meaningful.
    const bool moved = view.clock != m_player.clock || !qFuzzyCompare(1 + view.fraction, 1 + m_player.fraction);
    // A copy of the new view with the old fraction and clock, so that comparing it with m_player
    // shows whether anything else changed. If only the clock goes from 0:05 to 0:06, still equals
    // m_player and just progressChanged is emitted.
    TafsirPlayerView still = view;
    still.fraction = m_player.fraction;
    still.clock = m_player.clock;
    const bool rebuilt = !(still == m_player);
    // Stored before either signal, since their listeners read the new values back through the
    // getters.
    m_player = std::move(view);
    if (rebuilt) {
        ++m_playerBuilds;
        emit playerChanged();
    }
    if (moved)
        emit progressChanged();
    followTestKnobs();
}

QVariantMap TafsirListenPanelState::player() const
{
    const TafsirPlayerView& v = m_player;
    return {{u"spinner"_s, v.spinner},
            {u"glyph"_s, v.glyph},
            {u"title"_s, v.title},
            {u"line"_s, v.line},
            {u"spoken"_s, v.spoken},
            {u"stepsShown"_s, v.stepsShown},
            {u"previousEnabled"_s, v.previousEnabled},
            {u"nextEnabled"_s, v.nextEnabled},
            {u"progressShown"_s, v.progressShown},
            {u"fractionDefined"_s, v.fractionDefined},
            {u"phase"_s, v.phase},
            {u"ayahsLabel"_s, v.ayahsLabel}};
}

QString TafsirListenPanelState::versesLine() const
{
    return u"الآيات في التسجيل برواية "_s + m_voice.versesRiwayah + u" بصوت "_s + m_voice.versesBy + u"."_s;
}

QString TafsirListenPanelState::summary() const
{
    return tafsirListenSummary(m_mode, m_continueOn, m_speed);
}

QVariantList TafsirListenPanelState::speedChips() const
{
    QVariantList chips;
    for (double value : tafsirSpeedSteps())
        chips.append(QVariantMap{{u"value"_s, value}, {u"label"_s, listeningSpeedLabel(value)}});
    return chips;
}

// The tap kind is left out of the map; tapDownload reads it from m_download.
QVariantMap TafsirListenPanelState::download() const
{
    const TafsirDownloadLine& d = m_download;
    return {{u"glyph"_s, d.glyph}, {u"regularGlyph"_s, d.regularGlyph}, {u"text"_s, d.text},
            {u"spoken"_s, d.spoken}, {u"ring"_s, d.ring},           {u"indeterminate"_s, d.indeterminate},
            {u"progress"_s, d.progress}};
}

// Acts on the button as last built, not on a fresh engine state, so the tap does what the button
// showed. The empty onFailed handlers drop a failed pause or resume without telling the reader.
void TafsirListenPanelState::tapMain(QQuickItem* context)
{
    if (!m_controller)
        return;
    switch (m_player.tap) {
    case TafsirMainTap::pause:
        Haptics::selectionClick();
        m_controller->engine().pause().onFailed([] {});
        return;
    case TafsirMainTap::resume:
        Haptics::selectionClick();
        m_controller->engine().resume().onFailed([] {});
        return;
    case TafsirMainTap::play:
        // playTafsirFrom gives its own click and toasts a refusal.
        playTafsirFrom(context, m_surah, m_ayah);
        return;
    }
}

void TafsirListenPanelState::toggleExpanded()
{
    Haptics::selectionClick();
    m_expanded = !m_expanded;
    emit expandedChanged();
}

void TafsirListenPanelState::pickTafsirOnly(bool on)
{
    if (!m_controller || on == tafsirOnly())
        return;
    Haptics::selectionClick();
    m_controller->setTafsirOnly(on);
}

// m_settings is null when no settings controller is registered, and the pick is then ignored.
// Choosing the current speed again gives no click and no write.
void TafsirListenPanelState::pickSpeed(double speed)
{
    if (!m_settings || qFuzzyCompare(m_settings->audioPlaybackSpeed(), speed))
        return;
    Haptics::selectionClick();
    m_settings->setAudioPlaybackSpeed(speed);
}

void TafsirListenPanelState::pickContinue(bool on)
{
    if (!m_controller || on == m_continueOn)
        return;
    Haptics::selectionClick();
    m_controller->setContinue(on);
}

// An empty voice id means there is no voice to download, so the tap ends before the click.
// Otherwise the action is the one stored with the line on show.
void TafsirListenPanelState::tapDownload()
{
    if (!m_controller || m_voice.id.isEmpty())
        return;
    Haptics::selectionClick();
    TafsirAudioDownloads& downloads = m_controller->audio().downloads();
    switch (m_download.tap) {
    case TafsirDownloadTap::cancel:
        downloads.cancel(m_voice.id, m_surah);
        return;
    case TafsirDownloadTap::openPage:
        openTafsirVoicePage(m_voice.id);
        return;
    case TafsirDownloadTap::download:
        downloads.download(m_voice.id, m_surah);
        return;
    }
}

void TafsirListenPanelState::openVoicePage()
{
    if (!m_controller || m_voice.id.isEmpty())
        return;
    Haptics::selectionClick();
    openTafsirVoicePage(m_voice.id);
}

// Just the sign of direction counts: -3 is sent as -1, while 0 and above are sent as 1. The check
// is repeated here, so a call while the steps are hidden or disabled does nothing.
void TafsirListenPanelState::step(int direction)
{
    const bool enabled = direction < 0 ? m_player.previousEnabled : m_player.nextEnabled;
    if (!m_player.stepsShown || !enabled)
        return;
    Haptics::selectionClick();
    emit stepRequested(direction < 0 ? -1 : 1);
}

} // namespace sq
