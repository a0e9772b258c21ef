/*
 * Plays one audio source at a time through libmpv, with results given as futures and signals. An
 * open is planned, sent as a loadfile command and settled by later events: libmpv's wakeup queues
 * a drain on the player's thread, which passes the events to handlers that change the state
 * fields. m_open holds the pending open, m_play the pending play and m_requests the commands
 * awaiting a reply. State fields are changed first and updateState called afterwards, which
 * signals only a real change. Before a handle exists, the latest plan waits in m_waitingPlan and
 * m_playing remembers whether to start playing.
 */
#include "core/audio/mpv_audio_player.h"

#include "core/audio/audio_source_policy.h"
#include "core/audio/internal/mpv_handle.h"
#include "core/audio/internal/mpv_library.h"
#include "core/async/co_future.h"
#include "core/async/run_in_worker.h"
#include "core/platform/debug_log.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <clocale>
#include <cmath>
#include <vector>

namespace sq {

namespace {

// These ids go out with observeProperty and come back as reply_userdata, which is how onProperty
// tells the properties apart. They run from 1 to 6, while command ids start at 1000.
enum Observed : quint64 {
    kTimePos = 1,
    kDuration,
    kPause,
    kPausedForCache,
    kCacheTime,
    kEofReached,
};

// mpv's escape for a value holding separators: "%<bytes>%<text>".
QByteArray escaped(const QString& value)
{
    // The length counts UTF-8 bytes, not characters: "file,http" becomes "%9%file,http", and a
    // lone "é" becomes "%2%é".
    const QByteArray utf8 = value.toUtf8();
    return '%' + QByteArray::number(utf8.size()) + '%' + utf8;
}

// AudioTime counts microseconds, so 1.2345678 s rounds to 1234568.
AudioTime secondsToTime(double seconds)
{
    // NaN and infinity have to be caught before llround, which has no defined result for them.
    if (!std::isfinite(seconds) || seconds < 0)
        return AudioTime{0};
    return AudioTime{static_cast<qint64>(std::llround(seconds * 1e6))};
}

// The inverse of secondsToTime, with all six decimals kept so no microsecond is lost: 1500000
// gives "1.500000". QString::number writes a dot whatever the locale.
QString secondsText(AudioTime time)
{
    return QString::number(static_cast<double>(time.count()) / 1e6, 'f', 6);
}

// A stream that ends this much before its known length broke off.
constexpr AudioTime kStreamEndSlack = std::chrono::seconds(2);

} // namespace

MpvAudioPlayer::MpvAudioPlayer(QStringList fileRoots, QObject* parent)
    : AudioPlayer(parent)
    , m_fileRoots(std::move(fileRoots))
{
    m_openLimit.setSingleShot(true);
    connect(&m_openLimit, &QTimer::timeout, this, [this] {
        if (!m_open)
            return;
        // The open is failed before the stop command goes out, so nothing that follows from the
        // stop can settle it a second time.
        failOpen(std::make_exception_ptr(AudioTimeout(QStringLiteral("opening the audio timed out"))));
        if (m_handle) {
            command({"stop"});
        } else {
            // Still waiting for the library: a play asked for meanwhile ends with the open.
            m_playing = false;
            finishPlay();
        }
        resetFile();
        updateState();
    });
    // The first time-pos after a pause in reports starts the timer and later ones only update
    // m_position. Changes at 0, 20 and 40 ms therefore give one signal at 50 ms, carrying the last
    // value.
    m_positionTimer.setSingleShot(true);
    m_positionTimer.setInterval(kPositionIntervalMs);
    connect(&m_positionTimer, &QTimer::timeout, this, [this] { emit positionChanged(m_position); });
}

MpvAudioPlayer::~MpvAudioPlayer()
{
    // The callback is removed first, as it holds a bare pointer to this player. A drain already
    // queued is dropped by Qt along with its context object.
    if (m_handle) {
        m_lib->setWakeupCallback(m_handle, nullptr, nullptr);
        m_lib->terminateDestroy(m_handle);
        m_handle = nullptr;
    }
    // Callers may still hold futures, so all are settled here: the open as interrupted, the play
    // and the outstanding commands as finished.
    failOpen(std::make_exception_ptr(AudioInterrupted(QStringLiteral("the player was closed"))));
    finishPlay();
    for (const auto& request : std::as_const(m_requests))
        request->finish();
}

bool MpvAudioPlayer::chooseBackEnd(QString* why)
{
    return mpv::Library::choose(why);
}

bool MpvAudioPlayer::backEndChosen()
{
    return mpv::Library::wasChosen();
}

bool MpvAudioPlayer::loadBackEnd(QString* why)
{
    return mpv::Library::load(why) != nullptr;
}

bool MpvAudioPlayer::backEndTried()
{
    return mpv::Library::wasTried();
}

bool MpvAudioPlayer::backEndLoaded()
{
    return mpv::Library::isLoaded();
}

// libmpv may call this from a thread of its own, so it touches nothing but the atomic flag and
// leaves the work to a queued call. The flag folds a burst of wakeups into one drain.
void MpvAudioPlayer::wakeup(void* self)
{
    auto* player = static_cast<MpvAudioPlayer*>(self);
    if (player->m_wakeQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        player,
        [player] {
            // Cleared before the drain, not after it: a wakeup that comes while events are being
            // read then queues another drain, and an event arriving just after the last read isn't
            // left lying.
            player->m_wakeQueued = false;
            player->drainEvents();
        },
        Qt::QueuedConnection);
}

void MpvAudioPlayer::takeHandle(const mpv::MadeHandle& made)
{
    for (const QString& note : made.notes)
        debugLog(QStringLiteral("[MpvAudioPlayer] "), note);
    if (!made.handle) {
        // The names and paths tried are for the log; the listener gets the code alone.
        debugLog(QStringLiteral("[MpvAudioPlayer] "), made.failure);
        throw AudioPlayerException(-1, QString());
    }
    m_lib = made.library;
    mpv_handle* handle = made.handle;
    // libmpv answers every failed open with one code, a refused connection and a 404 alike;
    // the reason is only in its log lines, read while an open runs.
    m_lib->requestLogMessages(handle, "warn");
    m_lib->observeProperty(handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_lib->observeProperty(handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    m_lib->observeProperty(handle, kPause, "pause", MPV_FORMAT_FLAG);
    m_lib->observeProperty(handle, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    m_lib->observeProperty(handle, kCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    m_lib->observeProperty(handle, kEofReached, "eof-reached", MPV_FORMAT_FLAG);
    m_handle = handle;
    // Connected last, when m_lib and m_handle, which drainEvents reads, are in place.
    m_lib->setWakeupCallback(handle, &MpvAudioPlayer::wakeup, this);
}

// The future gives the duration, if known, once the file is loaded. It fails when the source can't
// be planned or loaded, when the limit runs out, or when a stop, another open or the destructor
// interrupts it.
QFuture<std::optional<AudioTime>> MpvAudioPlayer::setSource(const AudioSource& source, std::chrono::milliseconds limit)
{
    auto fail = [](std::exception_ptr error) {
        QPromise<std::optional<AudioTime>> p;
        p.start();
        p.setException(error);
        p.finish();
        return p.future();
    };
    AudioOpenPlan plan;
    try {
        // Planning comes before anything is torn down, so a source that is turned down here fails
        // only its own future and leaves the current one playing.
        plan = planAudioOpen(source, m_fileRoots.isEmpty() ? standardAudioFileRoots() : m_fileRoots);
        // A library known to be missing fails the open at once: no handle is made, and
        // taking none throws with the load's reason logged.
        if (mpv::Library::wasTried() && !mpv::Library::isLoaded())
            takeHandle(mpv::makeLockedHandle(buffering()));
    } catch (...) {
        return fail(std::current_exception());
    }
    // The previous open and play are settled before the new state is set, because failOpen and
    // resetFile clear m_opening and m_hasFile, which are set again below.
    failOpen(std::make_exception_ptr(AudioInterrupted(QStringLiteral("another source was opened"))));
    finishPlay();
    m_playing = false;
    resetFile();
    m_isStream = source.kind == AudioSource::Kind::stream;

    m_open = std::make_shared<OpenPromise>();
    m_open->start();
    // Taken before the open is sent: sendOpen can fail at once, and failOpen then empties m_open.
    auto future = m_open->future();
    m_opening = true;
    m_hasFile = true;
    // The limit counts from here, a first open's wait for the library included.
    m_openLimit.start(static_cast<int>(limit.count()));
    if (m_handle)
        sendOpen(plan);
    else
        openOnceMade(plan);
    updateState();
    return future;
}

void MpvAudioPlayer::openOnceMade(const AudioOpenPlan& plan)
{
    // A later open overwrites the waiting plan while the same worker goes on. If A is opened and
    // then B before the handle is ready, A has been interrupted and only B is sent.
    m_waitingPlan = plan;
    if (m_makingHandle)
        return;
    m_makingHandle = true;
    // libmpv refuses to start unless numbers are formatted the C way; set here, not in the
    // worker, as the locale is the whole process's.
    std::setlocale(LC_NUMERIC, "C");
    // The continuation runs in the application's context rather than the player's, so it still
    // runs when the player is gone and can destroy the handle nobody took.
    runInWorker(QStringLiteral("media back end"), [b = buffering()] { return mpv::makeLockedHandle(b); })
        .then(QCoreApplication::instance(), [self = QPointer<MpvAudioPlayer>(this)](const mpv::MadeHandle& made) {
            if (self) {
                self->onHandleMade(made);
            } else if (made.handle) {
                // The player went meanwhile: its handle goes too.
                made.library->terminateDestroy(made.handle);
            }
        });
}

void MpvAudioPlayer::onHandleMade(const mpv::MadeHandle& made)
{
    m_makingHandle = false;
    // Both checks are needed: stop and the time limit clear m_open but leave the plan behind.
    // Taking the plan out keeps it from being sent twice.
    const std::optional<AudioOpenPlan> plan = std::exchange(m_waitingPlan, std::nullopt);
    // An open stopped, timed out or replaced meanwhile has already finished.
    const bool waiting = plan && m_open;
    try {
        // The handle is taken even when no open waits any more, so the next open can use it
        // directly.
        takeHandle(made);
    } catch (...) {
        // With no open waiting there is no future to fail, and takeHandle has already logged the
        // reason.
        if (!waiting)
            return;
        failOpen(std::current_exception());
        resetFile();
        m_playing = false;
        finishPlay();
        updateState();
        return;
    }
    if (!waiting)
        return;
    sendOpen(*plan);
    updateState();
}

// Needs a handle and a pending m_open. A failure is reported through that open's future, not by a
// return value, and the state signal is left to the caller.
void MpvAudioPlayer::sendOpen(const AudioOpenPlan& plan)
{
    // The whitelist's own commas would otherwise split the option list. For protocols "file,http"
    // the option reads "protocol_whitelist=%9%file,http".
    const QByteArray protocols = "protocol_whitelist=" + escaped(plan.protocols);
    // Both the stream layer and the demuxer keep to the source's protocols, redirects and
    // nested playlists included. A play asked for while the library loaded starts with it.
    m_lib->setPropertyString(m_handle, "pause", m_playing ? "no" : "yes");
    if (m_lib->setPropertyString(m_handle, "stream-lavf-o", protocols.constData()) < 0
        || m_lib->setPropertyString(m_handle, "demuxer-lavf-o", protocols.constData()) < 0) {
        // Without the whitelist nothing is opened.
        failOpen(std::make_exception_ptr(
            AudioPlayerException(kAudioSourceRefused, QStringLiteral("the protocol limit was not taken"))));
        resetFile();
        m_playing = false;
        finishPlay();
        return;
    }
    // Cleared before loadfile so nothing from the previous open counts for this one. While
    // m_sawStart is false, loaded and ended events are taken to belong to an earlier file.
    m_opening = true;
    m_openFailed.reset();
    m_openNetworkReason.clear();
    m_sawStart = false;
    const QByteArray target = plan.target.toUtf8();
    command({"loadfile", target.constData(), "replace"});
}

// Sends a command without waiting; the future is settled when a reply with the same id is drained.
// Without a handle it is finished from the start, and a command refused on sending gives a future
// that has already failed.
QFuture<void> MpvAudioPlayer::command(std::initializer_list<const char*> args)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto future = promise->future();
    if (!m_handle) {
        promise->finish();
        return future;
    }
    std::vector<const char*> argv(args);
    // libmpv finds the end of the argument list by its null pointer.
    argv.push_back(nullptr);
    const quint64 id = m_nextRequest++;
    if (m_lib->commandAsync(m_handle, id, argv.data()) < 0) {
        promise->setException(AudioPlayerException(-1, QStringLiteral("libmpv refused the command ") + QString::fromUtf8(argv.front())));
        promise->finish();
        return future;
    }
    // Storing the promise after sending is early enough, since replies are read only in
    // drainEvents, which runs later on this same thread.
    m_requests.insert(id, promise);
    return future;
}

// Goes through the "set" command so that a property change gets an id, a reply and a future like
// the other commands.
QFuture<void> MpvAudioPlayer::setProperty(const char* name, const QString& value)
{
    const QByteArray v = value.toUtf8();
    return command({"set", name, v.constData()});
}

// The future lasts as long as the playback: it finishes at the end of the audio, on pause or stop,
// or when another play or open replaces it, and fails when the playback breaks off.
QFuture<void> MpvAudioPlayer::play()
{
    // Without a handle only an open waiting for the library can be played: it starts playing.
    if (!m_hasFile || (!m_handle && !m_open))
        return doneFuture();
    finishPlay();
    m_play = std::make_shared<QPromise<void>>();
    m_play->start();
    auto future = m_play->future();
    m_playing = true;
    // Without a handle m_playing alone carries the request, and sendOpen turns it into the pause
    // property.
    if (m_handle)
        setProperty("pause", QStringLiteral("no"));
    updateState();
    return future;
}

// The play future finishes and the new state is reported at once; the returned future follows
// libmpv's reply. While the library is still loading, clearing m_playing makes the waiting open
// start paused.
QFuture<void> MpvAudioPlayer::pause()
{
    m_playing = false;
    finishPlay();
    updateState();
    if (!m_handle)
        return doneFuture();
    return setProperty("pause", QStringLiteral("yes"));
}

QFuture<void> MpvAudioPlayer::stop()
{
    failOpen(std::make_exception_ptr(AudioInterrupted(QStringLiteral("the player was stopped"))));
    m_playing = false;
    finishPlay();
    if (!m_handle) {
        resetFile();
        updateState();
        return doneFuture();
    }
    auto done = command({"stop"});
    // The state is reset without waiting for the reply. The end-of-file event that a stop causes
    // has neither the error nor the end reason, so onFileEnded leaves the new state alone.
    resetFile();
    updateState();
    return done;
}

QFuture<void> MpvAudioPlayer::seek(AudioTime position)
{
    if (!m_handle || !m_hasFile)
        return doneFuture();
    // The target is the reported position from here on, and a negative one becomes 0.
    m_position = position < AudioTime{0} ? AudioTime{0} : position;
    m_eof = false;
    // Positions from before the seek may still arrive until playback restarts.
    m_seeking = true;
    m_seekReplied = false;
    // Has to be read before command(), which uses this number as the request's id and then moves
    // on to the next.
    m_seekRequest = m_nextRequest;
    const QByteArray at = secondsText(m_position).toUtf8();
    auto done = command({"seek", at.constData(), "absolute+exact"});
    // Replies come only through a later drain, so a future that is finished already means the
    // command was turned down on sending.
    if (done.isFinished())
        m_seeking = false; // refused: nothing will restart
    updateState();
    return done;
}

QFuture<void> MpvAudioPlayer::setSpeed(double speed)
{
    if (!m_handle)
        return doneFuture();
    // Four decimals, so 1.25 is sent as "1.2500".
    return setProperty("speed", QString::number(speed, 'f', 4));
}

QFuture<void> MpvAudioPlayer::setVolume(double volume)
{
    if (!m_handle)
        return doneFuture();
    // The 0 to 1 scale becomes libmpv's percentage: 0.5 is sent as "50.00", and 1.7 is cut to
    // "100.00".
    return setProperty("volume", QString::number(std::clamp(volume, 0.0, 1.0) * 100.0, 'f', 2));
}

void MpvAudioPlayer::drainEvents()
{
    // A timeout of 0 makes waitEvent return at once. The event it gives is valid only until the
    // next call, so each is handled before the next is fetched.
    while (m_handle) {
        mpv_event* event = m_lib->waitEvent(m_handle, 0);
        if (!event || event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
    // The queue is empty now, so log lines that came after the end event have been read and
    // m_openNetworkReason holds what they gave, or nothing.
    if (m_openFailed && m_opening) {
        const AudioPlayerException error(*std::exchange(m_openFailed, std::nullopt), m_openNetworkReason);
        m_opening = false;
        m_openLimit.stop();
        resetFile();
        m_playing = false;
        failOpen(std::make_exception_ptr(error));
        updateState();
    }
    // A code left from an open that was settled in another way must not fail the next one.
    m_openFailed.reset();
}

void MpvAudioPlayer::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_COMMAND_REPLY: {
        // A refused seek gives up the held position right away; an accepted one holds it until
        // playback restarts.
        if (m_seeking && event.reply_userdata == m_seekRequest) {
            if (event.error < 0)
                m_seeking = false;
            else
                m_seekReplied = true;
        }
        // take gives a null pointer for an id that isn't stored, and removes a stored one so that
        // it is finished once.
        auto request = m_requests.take(event.reply_userdata);
        if (!request)
            return;
        if (event.error < 0)
            request->setException(AudioPlayerException(event.error, QString::fromUtf8(m_lib->errorString(event.error))));
        request->finish();
        return;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        onProperty(event.reply_userdata, property->data, property->format);
        return;
    }
    case MPV_EVENT_START_FILE:
        if (m_opening) {
            m_sawStart = true;
            // The entry id ties later end events to this open.
            m_entryId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        }
        return;
    case MPV_EVENT_FILE_LOADED:
        if (m_opening && m_sawStart) {
            m_opening = false;
            m_openLimit.stop();
            if (m_open) {
                auto open = std::exchange(m_open, nullptr);
                // The result is the duration known at this moment, possibly none; one that arrives
                // later is told through durationChanged.
                open->addResult(m_duration);
                open->finish();
            }
            updateState();
        }
        return;
    case MPV_EVENT_END_FILE:
        onFileEnded(event.data);
        return;
    case MPV_EVENT_LOG_MESSAGE:
        onLogLine(*static_cast<const mpv_event_log_message*>(event.data));
        return;
    case MPV_EVENT_PLAYBACK_RESTART:
        // With a seek sent right after loading, the opening's own restart may come first; it finds
        // m_seekReplied false and changes nothing. The restart after the reply releases the
        // position.
        if (m_seekReplied)
            m_seeking = false;
        return;
    default:
        return;
    }
}

void MpvAudioPlayer::onFileEnded(const void* data)
{
    const auto* end = static_cast<const mpv_event_end_file*>(data);
    // Ends of files replaced by a later open belong to them, not to this one.
    if (!m_sawStart || end->playlist_entry_id != m_entryId)
        return;
    if (end->reason == MPV_END_FILE_REASON_ERROR) {
        // A network reason seen in the log names the network (the listener is told to check
        // the connection); any other failure gives its code alone, the English to the log.
        debugLog(QStringLiteral("[MpvAudioPlayer] "), QStringLiteral("the source failed (%1): %2")
                                                          .arg(end->error)
                                                          .arg(QString::fromUtf8(m_lib->errorString(end->error))));
        if (m_opening) {
            // libmpv hands out its log lines after its events: the open fails once the events
            // are drained, with the reason its lines gave by then (drainEvents).
            m_openFailed = end->error;
            return;
        }
        const AudioPlayerException error(end->error, QString());
        const bool opening = m_opening;
        m_opening = false;
        m_openLimit.stop();
        resetFile();
        m_playing = false;
        if (opening) {
            failOpen(std::make_exception_ptr(error));
        } else {
            finishPlay(std::make_exception_ptr(error));
            emit playbackError(std::make_exception_ptr(error));
        }
        updateState();
        return;
    }
    // Other reasons, such as a stop or a replacement, change nothing here, as the call that caused
    // them has already reset the state. At the end m_hasFile stays set, so the state becomes
    // completed, not idle.
    if (end->reason == MPV_END_FILE_REASON_EOF) {
        m_eof = true;
        m_playing = false;
        finishPlay();
        updateState();
    }
}

// The network reason a libmpv log line gives, else nothing.
static QString mpvNetworkReason(const QString& line)
{
    // The first marker found anywhere in the line wins, whatever its case: "tcp: Connection
    // refused" gives "network: connection refused". Three wordings of a failed lookup share one
    // reason.
    static const QList<std::pair<QLatin1String, QString>> reasons = {
        {QLatin1String("connection refused"), QStringLiteral("network: connection refused")},
        {QLatin1String("failed to resolve"), QStringLiteral("network: host lookup failed")},
        {QLatin1String("name or service not known"), QStringLiteral("network: host lookup failed")},
        {QLatin1String("temporary failure in name resolution"), QStringLiteral("network: host lookup failed")},
        {QLatin1String("timed out"), QStringLiteral("network: timed out")},
        {QLatin1String("network is unreachable"), QStringLiteral("network: unreachable")},
        {QLatin1String("no route to host"), QStringLiteral("network: unreachable")},
        {QLatin1String("connection reset"), QStringLiteral("network: connection reset")},
    };
    for (const auto& [marker, reason] : reasons) {
        if (line.contains(marker, Qt::CaseInsensitive))
            return reason;
    }
    return {};
}

void MpvAudioPlayer::onLogLine(const mpv_event_log_message& message)
{
    // The first reason found is kept until sendOpen clears it, and lines outside an open are
    // ignored.
    if (!m_opening || !m_openNetworkReason.isEmpty())
        return;
    const QString line = QString::fromUtf8(message.text).trimmed();
    m_openNetworkReason = mpvNetworkReason(line);
    if (!m_openNetworkReason.isEmpty())
        debugLog(QStringLiteral("[MpvAudioPlayer] "), QString::fromUtf8(message.prefix) + QStringLiteral(": ") + line);
}

void MpvAudioPlayer::onProperty(quint64 id, const void* data, int format)
{
    // libmpv reports a property that has no value at the moment with no data, so data must not be
    // read unless this holds.
    const bool present = data && format != MPV_FORMAT_NONE;
    switch (id) {
    case kTimePos:
        // While an open or a seek runs, a time may still belong to the old file or the old place.
        if (present && !m_opening && !m_seeking) {
            m_position = secondsToTime(*static_cast<const double*>(data));
            if (!m_positionTimer.isActive())
                m_positionTimer.start();
        }
        return;
    case kDuration: {
        std::optional<AudioTime> duration;
        if (present)
            duration = secondsToTime(*static_cast<const double*>(data));
        // A duration that disappears is a change too and is signalled as none.
        if (duration != m_duration) {
            m_duration = duration;
            emit durationChanged(m_duration);
        }
        return;
    }
    case kPausedForCache:
        m_pausedForCache = present && *static_cast<const int*>(data);
        updateState();
        return;
    case kCacheTime:
        if (present) {
            m_buffered = secondsToTime(*static_cast<const double*>(data));
            emit bufferedPositionChanged(m_buffered);
        }
        return;
    case kEofReached: {
        const bool eof = present && *static_cast<const int*>(data);
        // A false value clears the end mark, while a true one can't set it during an open or
        // without a file.
        if (!eof || m_opening || !m_hasFile) {
            m_eof = m_eof && eof;
            return;
        }
        m_eof = true;
        // With a length of 60 s, a stream that stops at 57 s broke off (59 < 60), but one that
        // stops at 58 s counts as ended. Local files and sources of unknown length are never
        // treated as cut short.
        const bool cutShort = m_isStream && m_duration && m_position + kStreamEndSlack < *m_duration;
        m_playing = false;
        if (cutShort) {
            // A stream whose data stopped before its length broke off: an error, not the end.
            const AudioPlayerException error(-102, QStringLiteral("the stream ended before its end (connection lost)"));
            finishPlay(std::make_exception_ptr(error));
            resetFile();
            emit playbackError(std::make_exception_ptr(error));
        } else {
            // The last time-pos may lie short of the end, so the position is moved to the full
            // length and signalled directly, not through the timer.
            if (m_duration)
                m_position = *m_duration;
            emit positionChanged(m_position);
            finishPlay();
        }
        updateState();
        return;
    }
    default:
        return;
    }
}

void MpvAudioPlayer::failOpen(std::exception_ptr error)
{
    m_openLimit.stop();
    if (!m_open)
        return;
    // Taken out before it is finished, because finishing can run the caller's continuation at
    // once, and that may open another source and fill m_open again.
    auto open = std::exchange(m_open, nullptr);
    m_opening = false;
    open->setException(error);
    open->finish();
}

// A null error finishes the play normally. As in failOpen, the promise is taken out first so a
// continuation can start a new play.
void MpvAudioPlayer::finishPlay(std::exception_ptr error)
{
    if (!m_play)
        return;
    auto play = std::exchange(m_play, nullptr);
    if (error)
        play->setException(error);
    play->finish();
}

// Clears what belongs to the file but leaves m_playing and m_opening to the callers, who also
// report the state afterwards.
void MpvAudioPlayer::resetFile()
{
    m_hasFile = false;
    m_seeking = false;
    m_seekReplied = false;
    m_eof = false;
    m_pausedForCache = false;
    m_position = AudioTime{0};
    m_buffered = AudioTime{0};
    if (m_duration) {
        m_duration.reset();
        emit durationChanged(m_duration);
    }
}

// The order of the checks decides when several flags are set: an open hides what the flags below
// it say, and an ended file that also waits for its cache is completed, not buffering.
AudioProcessingState MpvAudioPlayer::computeState() const
{
    if (!m_hasFile)
        return AudioProcessingState::idle;
    if (m_opening)
        return AudioProcessingState::loading;
    if (m_eof)
        return AudioProcessingState::completed;
    if (m_pausedForCache)
        return AudioProcessingState::buffering;
    return AudioProcessingState::ready;
}

void MpvAudioPlayer::updateState()
{
    const AudioProcessingState state = computeState();
    if (state == m_processing && m_playing == m_reportedPlaying)
        return;
    // Stored before the signal, so a listener that asks for the state gets the new one and a
    // nested call finds nothing left to report.
    m_processing = state;
    m_reportedPlaying = m_playing;
    emit playerStateChanged(m_playing, m_processing);
}

} // namespace sq
