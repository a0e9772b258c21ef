/*
 * Builds the floating player bar from an engine's queue snapshot and playback state, and sends the
 * bar's presses back to that engine. Engine signals lead to rebuild(), which replaces the whole
 * m_bar through the pure reciterTransportBar() and emits barChanged; the QML getters then read
 * m_bar. Commands are not applied to m_bar: their effect comes back through the engine's signals.
 * A serial number, raised for each new snapshot or engine, tells whether m_bar is still built from
 * the current one. The expanded flag is separate, held either by the host's object or here.
 */
#include "features/quran_audio/reciters/reciter_transport_bar_state.h"

#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QMetaProperty>

#include <algorithm>
#include <type_traits>

namespace sq {

namespace {

// Seeking back uses the same step negated.
constexpr AudioDuration kTransportSeekStep = std::chrono::seconds(10);
const char* const kOwnerProperty = "playerExpanded";

// Swallows a command's failure. The handler must return the future's own type, hence the void
// branch, and any other T must be default-constructible.
template <class T>
void ignoreOutcome(QFuture<T> f)
{
    // The engine publishes its own failures; the bar does not wait for its commands.
    if constexpr (std::is_void_v<T>)
        f.onFailed([] {});
    else
        f.onFailed([] { return T{}; });
}

} // namespace

TransportBar reciterTransportBar(const QuranQueueSnapshot& snapshot, const QuranAudioPlaybackState& state,
                                 const std::function<QueueItemLabels(const QuranQueueItem&)>& labels)
{
    using St = QuranPlaybackStatus;
    TransportBar bar;
    // A null item list counts as empty, which puts every index outside it and leaves the bar
    // hidden.
    const qsizetype n = snapshot.items ? snapshot.items->size() : 0;
    const bool current = snapshot.currentIndex >= 0 && snapshot.currentIndex < n;
    if (snapshot.status == St::idle || !snapshot.surahNumber || !current)
        return bar;
    bar.shown = true;
    bar.item = snapshot.items->at(snapshot.currentIndex);
    // Without a naming function the raw reciter id and the surah number in plain digits stand in.
    const QueueItemLabels names = labels ? labels(bar.item) : QueueItemLabels{bar.item.reciterId,
                                                                              QString::number(bar.item.surah)};
    bar.reciterLabel = names.reciter;
    bar.title = QStringLiteral("سورة ") + names.surah;
    bar.titleSurah = bar.item.surah;

    const St status = snapshot.status;
    // Durations are counted in microseconds, so 1000 brings them to milliseconds. An unknown
    // length and one under a millisecond both become 0, which turns seeking off and guards the
    // division below.
    const qint64 durationMs = snapshot.duration ? snapshot.duration->count() / 1000 : 0;
    bar.seekable = durationMs > 0 && status != St::loading && status != St::buffering;
    // A position of 45,000,000 in a duration of 180,000,000 gives 45000 / 180000 = 0.25. Position
    // and duration come from two separate inputs, so the clamp keeps a position beyond the end at
    // 1.
    bar.progress = durationMs > 0
        ? std::clamp(double(state.position.count() / 1000) / double(durationMs), 0.0, 1.0)
        : 0.0;
    bar.position = state.position;
    bar.duration = snapshot.duration;
    bar.busy = status == St::loading || status == St::buffering;
    bar.playing = status == St::playing;
    bar.playIcon = status == St::playing ? PlayerIcon::pause : status == St::error ? PlayerIcon::error : PlayerIcon::play;

    // The order matters: an ayah number is shown only after loading, buffering, error and paused
    // are ruled out, so a number still present in the state cannot hide those conditions.
    if (status == St::loading)
        bar.status = QStringLiteral("جاري فتح التلاوة");
    else if (status == St::buffering)
        bar.status = QStringLiteral("جاري تجهيز الصوت");
    else if (status == St::error)
        bar.status = snapshot.errorMessage && !snapshot.errorMessage->isEmpty() ? *snapshot.errorMessage
                                                                                : QStringLiteral("تعذر التشغيل");
    else if (status == St::paused)
        bar.status = QStringLiteral("متوقف مؤقتاً · ") + names.reciter;
    else if (state.ayahNumber)
        bar.status = names.reciter + QStringLiteral(" · الآية ") + formatNumerals(QString::number(*state.ayahNumber));
    else
        bar.status = names.reciter;

    PlayerCommands& c = bar.commands;
    c.play = true;
    c.seekBy = bar.seekable;
    c.seekTo = bar.seekable;
    c.previousItem = true;
    // With three items and index 2, 2 < 2 is false, so there is a next item only when the whole
    // queue repeats. A single item never has one, even then.
    c.nextItem = n >= 2 && (snapshot.repeatMode == QuranRepeatMode::all || snapshot.currentIndex < n - 1);
    c.queue = false;
    c.repeat = false;
    c.endListening = true;
    return bar;
}

// The label, glyph and selected flag describe the mode in force, while `next` is the mode a press
// sets. Off and all share a glyph and differ by `selected` and the label.
TransportRepeatAction transportRepeatAction(QuranRepeatMode mode)
{
    switch (mode) {
    case QuranRepeatMode::all:
        return {QStringLiteral("تكرار القائمة"), QStringLiteral("repeat"), QStringLiteral("repeat"), true,
                QuranRepeatMode::one};
    case QuranRepeatMode::one:
        return {QStringLiteral("تكرار المقطع"), QStringLiteral("repeat.1"), QStringLiteral("repeatOne"), true,
                QuranRepeatMode::off};
    case QuranRepeatMode::off:
        break;
    }
    return {QStringLiteral("التكرار: متوقّف"), QStringLiteral("repeat"), QStringLiteral("repeat"), false,
            QuranRepeatMode::all};
}

ReciterTransportBarState::ReciterTransportBarState(QObject* parent)
    : QObject(parent)
{
}

ReciterTransportBarState::~ReciterTransportBarState() = default;

QObject* ReciterTransportBarState::service() const
{
    return m_service.data();
}

// An object that is not a QuranAudioService casts to null and is treated as no engine, which
// empties the bar if there was one before.
void ReciterTransportBarState::setService(QObject* service)
{
    auto* engine = qobject_cast<QuranAudioService*>(service);
    if (engine == m_service)
        return;
    // The old engine's connections go first, or its signals would keep rebuilding the bar from the
    // new engine.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_service = engine;
    if (engine) {
        m_connections << connect(engine, &QuranAudioService::queueSnapshotChanged, this,
                                 &ReciterTransportBarState::onSnapshot)
                      << connect(engine, &QuranAudioService::stateChanged, this, &ReciterTransportBarState::onState);
    }
    // A new engine counts as a new snapshot, so a bar built from the old one does not pass for
    // current.
    ++m_snapshotSerial;
    emit serviceChanged();
    rebuild();
}

void ReciterTransportBarState::setLive(bool live)
{
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
    // Going live catches up on the playback reports skipped while out of view. Going out of view
    // leaves the last bar as it is.
    if (live)
        rebuild();
}

void ReciterTransportBarState::setExpandedOwner(QObject* owner)
{
    if (owner == m_owner)
        return;
    disconnect(m_ownerConnection);
    m_owner = owner;
    if (owner) {
        // The property is looked up by name at run time, so the host can be any QObject that has
        // it. Its notify signal is wired straight to expandedChanged; without one, setExpanded()
        // has to announce its own writes.
        const QMetaObject* meta = owner->metaObject();
        const int index = meta->indexOfProperty(kOwnerProperty);
        if (index >= 0 && meta->property(index).hasNotifySignal()) {
            const QMetaMethod notify = meta->property(index).notifySignal();
            const QMetaMethod tell = metaObject()->method(metaObject()->indexOfSignal("expandedChanged()"));
            m_ownerConnection = connect(owner, notify, this, tell);
        }
    }
    // Emitted even if the flag reads the same under the new owner, because this signal also
    // announces expandedOwner itself.
    emit expandedChanged();
}

bool ReciterTransportBarState::expanded() const
{
    // The owner is held in a QPointer, so once it is destroyed the bar falls back to its own flag.
    if (m_owner)
        return m_owner->property(kOwnerProperty).toBool();
    return m_ownExpanded;
}

void ReciterTransportBarState::setExpanded(bool on)
{
    if (on == expanded())
        return;
    if (m_owner) {
        m_owner->setProperty(kOwnerProperty, on);
        // With the relay connected, the owner's own signal already reaches expandedChanged;
        // emitting here as well would announce one change twice.
        if (!m_ownerConnection)
            emit expandedChanged();
        return;
    }
    m_ownExpanded = on;
    emit expandedChanged();
}

void ReciterTransportBarState::scrollStarted(int depth)
{
    if (depth == 0 && expanded())
        setExpanded(false);
}

void ReciterTransportBarState::onSnapshot()
{
    // Raised before the rebuild, which records this serial as the one the bar was built for.
    ++m_snapshotSerial;
    rebuild();
}

void ReciterTransportBarState::onState()
{
    // Out of view, playback alone never rebuilds a bar already built for this snapshot.
    if (!m_live && m_builtFor == m_snapshotSerial)
        return;
    rebuild();
}

void ReciterTransportBarState::rebuild()
{
    ++m_rebuilds;
    m_builtFor = m_snapshotSerial;
    if (!m_service) {
        m_bar = TransportBar{};
    } else {
        // The voice's name from the registered sources whatever the bar's engine is (the
        // queue sheet's own lookup asks them only beside a registered engine).
        ServiceRegistry& registry = ServiceRegistry::global();
        const QuranController* controller = registry.tryFind<QuranController>();
        const QuranAudioSourceProvider* sources = registry.tryFind<QuranAudioSourceProvider>();
        // The lambda holds raw pointers, which is enough because it is called within this
        // statement and is not kept.
        m_bar = reciterTransportBar(m_service->queueSnapshot(), m_service->currentState(),
                                    [controller, sources](const QuranQueueItem& item) {
                                        return queueItemLabels(item, controller, sources);
                                    });
    }
    emit barChanged();
}

double ReciterTransportBarState::positionMs() const
{
    return m_bar.position ? double(m_bar.position->count() / 1000) : 0;
}

double ReciterTransportBarState::durationMs() const
{
    // An unknown duration is -1, so it stays distinct from a real length of 0. An unknown position
    // is simply 0.
    return m_bar.duration ? double(m_bar.duration->count() / 1000) : -1;
}

QString ReciterTransportBarState::repeatLabel() const
{
    return ayahRepeatLabel(0);
}

QVariantMap ReciterTransportBarState::commands() const
{
    const PlayerCommands& c = m_bar.commands;
    return {{QStringLiteral("play"), c.play},
            {QStringLiteral("seek"), c.seekBy},
            {QStringLiteral("seekTo"), c.seekTo},
            {QStringLiteral("previousAyah"), false},
            {QStringLiteral("nextAyah"), false},
            {QStringLiteral("previousItem"), c.previousItem},
            {QStringLiteral("nextItem"), c.nextItem},
            {QStringLiteral("queue"), c.queue},
            {QStringLiteral("repeat"), c.repeat},
            {QStringLiteral("endListening"), c.endListening},
            // Its corners are the queue and the repeat mode; no settings, no set-up sheet.
            {QStringLiteral("settings"), false},
            {QStringLiteral("setup"), false}};
}

QVariantMap ReciterTransportBarState::leadingAction() const
{
    return {{QStringLiteral("glyph"), QStringLiteral("list")},
            {QStringLiteral("symbol"), QStringLiteral("list.bullet")},
            {QStringLiteral("label"), QStringLiteral("قائمة التشغيل")},
            {QStringLiteral("selected"), false}};
}

QVariantMap ReciterTransportBarState::trailingAction() const
{
    // The repeat mode is not part of TransportBar, so it is read from the engine on each call;
    // without an engine the action shows off.
    const TransportRepeatAction a =
        transportRepeatAction(m_service ? m_service->queueSnapshot().repeatMode : QuranRepeatMode::off);
    return {{QStringLiteral("glyph"), a.glyph},
            {QStringLiteral("symbol"), a.symbol},
            {QStringLiteral("label"), a.label},
            {QStringLiteral("selected"), a.selected}};
}

// Loading and buffering count as playing here, so a press during the wait pauses. Every other
// status, error included, asks the engine to resume.
void ReciterTransportBarState::playPause()
{
    if (!m_service)
        return;
    using St = QuranPlaybackStatus;
    const St status = m_service->queueSnapshot().status;
    if (status == St::playing || status == St::loading || status == St::buffering)
        ignoreOutcome(m_service->pause());
    else
        ignoreOutcome(m_service->resume());
}

void ReciterTransportBarState::seekBack()
{
    // The gate is the last built bar: no seek is sent while it is loading, buffering or without a
    // known length.
    if (m_service && m_bar.commands.seekBy)
        ignoreOutcome(m_service->seekBy(-kTransportSeekStep));
}

void ReciterTransportBarState::seekForward()
{
    if (m_service && m_bar.commands.seekBy)
        ignoreOutcome(m_service->seekBy(kTransportSeekStep));
}

void ReciterTransportBarState::seekTo(double ms)
{
    // The fraction of a millisecond is dropped: 1500.9 seeks to 1500 ms. The range is not checked
    // here.
    if (m_service && m_bar.commands.seekTo)
        ignoreOutcome(m_service->seekToPosition(std::chrono::milliseconds(qint64(ms))));
}

void ReciterTransportBarState::previousItem()
{
    // Needs no command check, since a shown bar always offers the previous item, even at index 0.
    if (m_service)
        ignoreOutcome(m_service->previous());
}

void ReciterTransportBarState::nextItem()
{
    if (m_service && m_bar.commands.nextItem)
        ignoreOutcome(m_service->next());
}

void ReciterTransportBarState::dismiss()
{
    if (m_service)
        ignoreOutcome(m_service->stop());
}

void ReciterTransportBarState::cycleRepeat()
{
    // Steps from the engine's present mode, so a change made elsewhere is carried on from and not
    // overwritten by an older one.
    if (m_service)
        m_service->setRepeatMode(transportRepeatAction(m_service->queueSnapshot().repeatMode).next);
}

} // namespace sq
