/*
 * Drives the bottom bar's player from the listening engine, the downloads, the turn countdown and
 * the reader's own surah. Changes in these lead to rebuild, which gathers them into PlayerInputs,
 * has presentPlayer turn them into m_p and announces the result. The getters read m_p, and the
 * commands check it before they reach the engine. A command does not edit m_p itself: its effect
 * comes back through the engine's coarse state. refresh is what picks up a new or vanished engine
 * service, so it has to be called when that changes.
 */
#include "features/quran_audio/player/bottom_bar_player_state.h"

#include "core/async/clock.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "features/quran_audio/player/listening_hints.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/quran_audio/player/saved_settings_playback.h"
#include "features/quran_audio/player/tafsir_now_playing.h"
#include "features/quran_audio/player/talqeen_turn_countdown.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_units.h"

#include <QtCore/QVariantMap>

#include <type_traits>

namespace sq {

namespace {

constexpr AudioDuration kPlayerSeekStep = std::chrono::seconds(10);

// A failure handler must return the future's own type, so a void future gets an empty one and any
// other answers with a default value.
template <class T>
void ignoreOutcome(QFuture<T> f)
{
    // The engine publishes its own failures; the player does not wait for its commands.
    if constexpr (std::is_void_v<T>)
        f.onFailed([] {});
    else
        f.onFailed([] { return T{}; });
}

} // namespace

BottomBarPlayerState::BottomBarPlayerState(QObject* parent)
    : QObject(parent),
      m_ownEngine(std::make_unique<RegistryListeningEngine>()),
      m_ownDownloads(std::make_unique<RegistryListeningDownloads>()),
      m_engine(m_ownEngine.get()),
      m_downloads(m_ownDownloads.get()),
      m_clock(&Clock::system())
{
    m_countdown = new TalqeenTurnCountdown(*m_clock, this);
    connect(m_countdown, &TalqeenTurnCountdown::ticked, this, &BottomBarPlayerState::rebuild);
    connect(m_downloads, &ListeningDownloadsPort::changed, this, &BottomBarPlayerState::rebuild);
    // Comes last because rebuild already uses the countdown and both ports.
    refresh();
}

// The ports and the clock stay the caller's: only their addresses are kept, so they must outlive
// this object or be replaced through usePorts.
BottomBarPlayerState::BottomBarPlayerState(ListeningEnginePort& engine, ListeningDownloadsPort& downloads,
                                           Clock& clock, QObject* parent)
    : QObject(parent), m_engine(&engine), m_downloads(&downloads), m_clock(&clock)
{
    m_countdown = new TalqeenTurnCountdown(*m_clock, this);
    connect(m_countdown, &TalqeenTurnCountdown::ticked, this, &BottomBarPlayerState::rebuild);
    connect(m_downloads, &ListeningDownloadsPort::changed, this, &BottomBarPlayerState::rebuild);
    refresh();
}

BottomBarPlayerState::~BottomBarPlayerState() = default;

void BottomBarPlayerState::usePorts(ListeningEnginePort& engine, ListeningDownloadsPort& downloads, Clock& clock)
{
    // Must run while m_downloads still names the old port; otherwise its changes would go on
    // triggering rebuilds.
    disconnect(m_downloads, nullptr, this, nullptr);
    m_engine = &engine;
    m_downloads = &downloads;
    m_clock = &clock;
    // The countdown got its clock when it was built, so a new clock needs a new countdown.
    // Deleting the old one also drops its connection.
    delete m_countdown;
    m_countdown = new TalqeenTurnCountdown(*m_clock, this);
    connect(m_countdown, &TalqeenTurnCountdown::ticked, this, &BottomBarPlayerState::rebuild);
    connect(m_downloads, &ListeningDownloadsPort::changed, this, &BottomBarPlayerState::rebuild);
    // The built-in ports are freed only after the pointers have moved to the new ones, and before
    // refresh asks the new engine for its service.
    m_ownEngine.reset();
    m_ownDownloads.reset();
    refresh();
}

void BottomBarPlayerState::refresh()
{
    // Attaching comes first because rebuild reads the coarse state that attach sets.
    attach(m_engine->engine());
    rebuild();
}

void BottomBarPlayerState::attach(QuranAudioService* service)
{
    // Returning early for the same service keeps its one connection; a second would rebuild twice
    // for each change.
    if (service == m_service)
        return;
    disconnect(m_coarseConnection);
    m_service = service;
    // Set and cleared together with m_service, so other methods test m_service before they read
    // m_coarse.
    m_coarse = service ? &CoarsePlaybackState::of(*service) : nullptr;
    if (m_coarse)
        m_coarseConnection = connect(m_coarse, &CoarsePlaybackState::changed, this, &BottomBarPlayerState::rebuild);
}

void BottomBarPlayerState::setBand(bool on)
{
    if (on == m_band)
        return;
    // The band flag is not among the inputs of presentPlayer; shown() and status() read it
    // directly to choose between band and card.
    m_band = on;
    emit inputsChanged();
    rebuild();
}

void BottomBarPlayerState::setArmed(bool on)
{
    if (on == m_armed)
        return;
    m_armed = on;
    emit armedChanged();
    rebuild();
}

void BottomBarPlayerState::setExpanded(bool on)
{
    if (on == m_expanded)
        return;
    // Expansion plays no part in the presentation, so no rebuild follows.
    m_expanded = on;
    emit expandedChanged();
}

void BottomBarPlayerState::setReaderSurah(int surah)
{
    if (surah == m_readerSurah)
        return;
    m_readerSurah = surah;
    emit inputsChanged();
    rebuild();
}

void BottomBarPlayerState::setReaderSurahName(const QString& name)
{
    if (name == m_readerSurahName)
        return;
    m_readerSurahName = name;
    emit inputsChanged();
    rebuild();
}

void BottomBarPlayerState::rebuild()
{
    ++m_rebuilds;
    // Without an engine there is nothing to present, so a fixed "not set up" text is shown, with
    // the controls and the queue command off.
    if (!m_service) {
        PlayerPresentation p;
        p.title = idlePlayerTitle(m_readerSurahName);
        p.cardStatus = QStringLiteral("مشغل التلاوة غير مهيأ");
        p.bandStatus = p.cardStatus;
        p.subtitle = QStringLiteral("افتح لوحة القراء للتحقق من الإعداد");
        p.playIcon = PlayerIcon::info;
        p.controlsEnabled = false;
        p.commands = PlayerCommands{};
        p.commands.queue = false;
        m_p = p;
        // Clears an end time left from an earlier engine.
        m_countdown->setEndsAt(std::nullopt);
        emit presentationChanged();
        return;
    }
    PlayerInputs in;
    in.state = m_coarse->value();
    // Refers to the copy held in `in`, so it stays the same for this whole rebuild even if a
    // listener of presentationChanged makes the engine move on.
    const QuranAudioPlaybackState& s = in.state;
    // The end time has to be set before secondsLeft() is read, or the presentation would show the
    // previous turn's seconds. Outside a talqeen wait it is cleared.
    m_countdown->setEndsAt(s.talqeenActive && s.repeatWaiting ? s.repeatWaitEndsAt : std::nullopt);
    in.turnSecondsLeft = m_countdown->secondsLeft();
    in.readerSurah = m_readerSurah;
    in.readerSurahName = m_readerSurahName;
    in.armed = m_armed;
    // Both conditions are needed: the next line dereferences the surah number. While surah 18
    // plays and the reader is at surah 2, 18 is shown; when the engine is idle, 2 is.
    const bool active = s.status != QuranPlaybackStatus::idle && s.surahNumber.has_value();
    const int shown = active ? *s.surahNumber : m_readerSurah;
    if (m_downloads->present()) {
        if (shown >= 1)
            in.download = m_downloads->stateFor(shown);
        // The playing voice comes first, and the selected one stands in when nothing plays or the
        // downloads do not know that voice.
        in.recitation = active ? m_downloads->recitationOf(s.voiceId) : std::nullopt;
        if (!in.recitation)
            in.recitation = m_downloads->selectedRecitation();
    }
    if (active)
        in.tafsir = playerTafsirNowPlaying(s);
    auto* reader = ServiceRegistry::global().isRegistered<QuranController>()
        ? ServiceRegistry::global().tryFind<QuranController>()
        : nullptr;
    // The name function may be called after the reader has gone; the guarded pointer then makes it
    // fall back to the plain name.
    QPointer<QuranController> readerRef(reader);
    in.vocalizedName = [readerRef](int surah) {
        const QString plain = quranAudioSurahName(surah);
        return readerRef ? readerRef->vocalizedSurahName(plain, surah) : plain;
    };
    // Stored before the signal, so listeners that read the getters in response see the new
    // presentation.
    m_p = presentPlayer(in);
    emit presentationChanged();
    considerHints(s);
}

void BottomBarPlayerState::considerHints(const QuranAudioPlaybackState& s)
{
    // Asked each time the recited ayah changes.
    if (!m_offersHints || s.ayahNumber == m_hintAyah)
        return;
    // Rebuilds also come from countdown ticks and download changes; remembering the ayah keeps
    // those from asking again.
    m_hintAyah = s.ayahNumber;
    LongAyahSeekHint::offerWhenDue(*m_service, s, this, [this] {
        emit toastRequested(LongAyahSeekHint::text(), QStringLiteral("nextAyah"));
    });
}

bool BottomBarPlayerState::shown() const
{
    // The band can be hidden by the presentation or by a missing engine; outside the band the
    // player always shows.
    if (!m_band)
        return true;
    return m_service && m_p.bandShown;
}

QString BottomBarPlayerState::status() const
{
    return m_band ? m_p.bandStatus : m_p.cardStatus;
}

double BottomBarPlayerState::positionMs() const
{
    // The division is done in whole numbers before the conversion, so a count of 1,999 gives 1,
    // not 1.999. An unknown position reads as 0.
    return m_p.position ? static_cast<double>(m_p.position->count() / 1000) : 0;
}

double BottomBarPlayerState::durationMs() const
{
    // An unknown duration reads as -1, which keeps it apart from a length of 0.
    return m_p.duration ? static_cast<double>(m_p.duration->count() / 1000) : -1;
}

QString BottomBarPlayerState::repeatLabel() const
{
    return ayahRepeatLabel(m_p.repeatCount);
}

QObject* BottomBarPlayerState::liveSource() const
{
    return m_p.followsLive ? m_service.data() : nullptr;
}

QVariantMap BottomBarPlayerState::commands() const
{
    const PlayerCommands& c = m_p.commands;
    return {{QStringLiteral("play"), c.play},
            {QStringLiteral("seek"), c.seekBy},
            {QStringLiteral("seekTo"), c.seekTo},
            {QStringLiteral("previousAyah"), c.previousAyah},
            {QStringLiteral("nextAyah"), c.nextAyah},
            {QStringLiteral("previousItem"), c.previousItem},
            {QStringLiteral("nextItem"), c.nextItem},
            {QStringLiteral("queue"), c.queue},
            {QStringLiteral("repeat"), c.repeat},
            {QStringLiteral("endListening"), c.endListening},
            // The reader always gives its settings and its set-up sheet.
            {QStringLiteral("settings"), true},
            {QStringLiteral("setup"), true}};
}

void BottomBarPlayerState::playPause()
{
    if (!m_service || !m_p.commands.play)
        return;
    // A host's own handler replaces everything below, so the engine gets no command from here.
    if (m_playHandler.isCallable()) {
        m_playHandler.call();
        return;
    }
    // Playing or paused is read from the coarse state, while m_p decides whether the engine's
    // recitation is the one to toggle. Otherwise the shown surah is started with the saved
    // settings, and a shown surah below 1 does nothing.
    const QuranAudioPlaybackState& s = m_coarse->value();
    if (m_p.same && s.status == QuranPlaybackStatus::playing) {
        ignoreOutcome(m_service->pause());
    } else if (m_p.same && s.status == QuranPlaybackStatus::paused) {
        ignoreOutcome(m_service->resume());
    } else if (m_p.shownSurah >= 1) {
        // The empty success text means that only a failure raises a toast.
        runToast(playSurahAsSaved(*m_service, m_p.shownSurah, m_engine->settings()), QString(),
                 QStringLiteral("تعذر تشغيل التلاوة. تحقق من الاتصال."), QStringLiteral("info"));
    }
}

void BottomBarPlayerState::seekBack()
{
    if (m_service && m_p.commands.seekBy)
        ignoreOutcome(m_service->seekBy(-kPlayerSeekStep));
}

void BottomBarPlayerState::seekForward()
{
    if (m_service && m_p.commands.seekBy)
        ignoreOutcome(m_service->seekBy(kPlayerSeekStep));
}

void BottomBarPlayerState::seekTo(double ms)
{
    if (m_service && m_p.commands.seekTo)
        ignoreOutcome(m_service->seekToPosition(std::chrono::milliseconds(static_cast<qint64>(ms))));
}

// Offers the step to the native callback first, then to the script handler. True means the host
// has taken the step and the engine must not take it too; a script handler that returns nothing
// counts as false.
bool BottomBarPlayerState::hostSteps(int step)
{
    if (m_stepCallback && m_stepCallback(step))
        return true;
    if (m_stepHandler.isCallable())
        return m_stepHandler.call({step}).toBool();
    return false;
}

void BottomBarPlayerState::stepAyah(int step)
{
    if (!m_service)
        return;
    // The sign picks the permission to test: a negative step needs previousAyah, any other
    // nextAyah.
    if (!(step < 0 ? m_p.commands.previousAyah : m_p.commands.nextAyah))
        return;
    if (hostSteps(step))
        return;
    ignoreOutcome(m_service->stepAyah(step));
}

void BottomBarPlayerState::previousItem()
{
    if (m_service && m_p.commands.previousItem)
        ignoreOutcome(m_service->previous());
}

void BottomBarPlayerState::nextItem()
{
    if (m_service && m_p.commands.nextItem)
        ignoreOutcome(m_service->next());
}

void BottomBarPlayerState::repeatAyah()
{
    if (!m_service || !m_p.commands.repeat)
        return;
    const QuranAudioPlaybackState& s = m_coarse->value();
    // Both numbers are read without a test, so the repeat command may be offered only while the
    // state has a surah and an ayah.
    const int surah = *s.surahNumber;
    const int ayah = *s.ayahNumber;
    const int count = nextAyahRepeatCount(s.repeatCount);
    // A next count of 0 stands for no repetition, so it ends the current one instead of starting
    // another.
    QFuture<void> command = count != 0
        ? m_service->repeatAyah(surah, ayah, count, savedAyahRepeatGap(m_engine->settings()))
        : m_service->endRepeat();
    runToast(command, ayahRepeatToast(ayah, count), QStringLiteral("تعذر تكرار الآية"), QStringLiteral("repeat"));
}

void BottomBarPlayerState::runToast(QFuture<void> command, const QString& done, const QString& failed,
                                    const QString& icon)
{
    // The command may finish after the player is gone, so both handlers test this guarded pointer
    // before they emit. A failed command skips the first handler and reaches the second.
    QPointer<BottomBarPlayerState> self(this);
    // No context object: a future still waiting when the player goes away must not assert.
    command
        .then([self, done, icon] {
            if (self && !done.isEmpty())
                emit self->toastRequested(done, icon);
        })
        .onFailed([self, failed] {
            if (self)
                emit self->toastRequested(failed, QStringLiteral("info"));
        });
}

void BottomBarPlayerState::dismiss()
{
    // Disarms even without an engine or a recitation. This can rebuild m_p at once, so the test
    // below reads the fresh presentation.
    setArmed(false);
    if (m_service && m_p.active)
        ignoreOutcome(m_service->stop());
}

void BottomBarPlayerState::endListening()
{
    // Unlike dismiss, this leaves the armed flag alone when nothing is active.
    if (!m_service || !m_p.active)
        return;
    setArmed(false);
    ignoreOutcome(m_service->stop());
}

} // namespace sq
