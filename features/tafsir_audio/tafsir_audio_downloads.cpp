/*
 * Works through a queue of surah downloads, one pair at a time, and publishes a state for each.
 * download() appends a pair and starts runWorker() if none is running; the worker takes pairs from
 * the front and awaits runPair(), which fetches a missing timing file, then the audio, and records
 * the outcome. Cancelling and removing reach the running pair through m_active, m_activeCancelled
 * and m_activeDownload, which belong to one pair and are reset for the next. File checks run in a
 * worker and their results return to the UI thread, where the shared state is kept without locks.
 */
#include "features/tafsir_audio/tafsir_audio_downloads.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/platform/debug_log.h"
#include "features/tafsir_audio/tafsir_audio_store.h"
#include "features/tafsir_audio/tafsir_timing_repository.h"
#include "packages/quran_audio/resumable_download.h"

#include <QtCore/QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

using Status = TafsirDownloadStatus;

// Worker steps, built outside the coroutines (gcc 12 destroys a lambda temporary of a
// co_await expression twice).
QFuture<bool> fileExistsInWorker(const QString& path)
{
    return onUiThread(runInWorker(u"tafsir download files"_s, [path] { return QFileInfo(path).isFile(); }));
}

// Gives 0 for a missing file as for an empty one; the caller treats both as nothing kept.
QFuture<qint64> fileLengthInWorker(const QString& path)
{
    return onUiThread(runInWorker(u"tafsir download files"_s, [path] {
        const QFileInfo info(path);
        return info.isFile() ? info.size() : qint64(0);
    }));
}

// Handed to ResumableDownload as its check of the content; it opens the file, so it runs off the
// UI thread.
QFuture<bool> looksLikeAudioInWorker(const QString& path)
{
    return onUiThread(runInWorker(u"tafsir audio check"_s, [path] { return looksLikeTafsirAudio(path); }));
}

QString failureMessage(DownloadFailureKind kind)
{
    switch (kind) {
    case DownloadFailureKind::network:
        return QString::fromUtf16(kTafsirDownloadNetwork);
    case DownloadFailureKind::server:
        return QString::fromUtf16(kTafsirDownloadServer);
    case DownloadFailureKind::storage:
        return QString::fromUtf16(kTafsirDownloadStorage);
    case DownloadFailureKind::invalid:
        break;
    }
    // Reached by the invalid kind and by a value the switch does not list, so there is a message
    // in every case.
    return QString::fromUtf16(kTafsirDownloadInvalid);
}

TafsirDownloadState failed(const QString& message)
{
    return {Status::failed, 0, std::nullopt, message};
}

} // namespace

QString tafsirDownloadStatusName(TafsirDownloadStatus status)
{
    switch (status) {
    case Status::none:
        return u"none"_s;
    case Status::queued:
        return u"queued"_s;
    case Status::downloading:
        return u"downloading"_s;
    case Status::paused:
        return u"paused"_s;
    case Status::downloaded:
        return u"downloaded"_s;
    case Status::failed:
        break;
    }
    return u"failed"_s;
}

double TafsirDownloadState::progress() const
{
    // Also keeps a zero total out of the division. The clamp covers a transfer larger than
    // expected: 50 of 200 bytes gives 0.25, 120 of 100 gives 1.0.
    if (!total || *total <= 0)
        return 0.0;
    return std::clamp(double(received) / double(*total), 0.0, 1.0);
}

TafsirAudioDownloads::TafsirAudioDownloads(TafsirAudioStore& store, TafsirTimingRepository& timings,
                                           VoiceLookup voices, Options options, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_timings(timings)
    , m_voices(std::move(voices))
    , m_options(std::move(options))
    , m_clock(m_options.clock ? *m_options.clock : Clock::system())
{
}

TafsirAudioDownloads::~TafsirAudioDownloads()
{
    m_life.end();
    dispose();
}

TafsirDownloadState TafsirAudioDownloads::stateOf(const QString& voiceId, int surah) const
{
    // A surah without an entry yields a default-constructed state, which is none.
    return m_states.value(tafsirSurahKey(voiceId, surah));
}

QStringList TafsirAudioDownloads::queuedKeys() const
{
    QStringList keys;
    for (const Pair& pair : m_queue)
        keys << tafsirSurahKey(pair.voiceId, pair.surah);
    return keys;
}

bool TafsirAudioDownloads::isActive(const QString& voiceId, int surah) const
{
    return m_active && m_active->voiceId == voiceId && m_active->surah == surah;
}

void TafsirAudioDownloads::setState(const QString& voiceId, int surah, TafsirDownloadState state)
{
    // This check keeps a run that ends after dispose() from changing states or signalling.
    if (m_disposed)
        return;
    m_states.insert(tafsirSurahKey(voiceId, surah), std::move(state));
    emit changed();
}

void TafsirAudioDownloads::download(const QString& voiceId, int surah)
{
    if (m_disposed)
        return;
    const Status status = stateOf(voiceId, surah).status;
    // None, paused and failed pass, so the same call starts a download, resumes a partial file or
    // retries after a failure.
    if (status == Status::downloaded || status == Status::queued || status == Status::downloading)
        return;
    m_queue.append({voiceId, surah});
    setState(voiceId, surah, TafsirDownloadState::queued());
    // A running worker reaches the new pair by itself; a second worker would overwrite m_active
    // and break the one-at-a-time rule.
    if (!m_running)
        runWorker();
}

void TafsirAudioDownloads::cancel(const QString& voiceId, int surah)
{
    const Pair pair{voiceId, surah};
    if (m_queue.removeAll(pair) > 0)
        setState(voiceId, surah, TafsirDownloadState::none());
    // The worker has taken the active pair off the queue, so it is stopped separately. Its state
    // is left alone here and is set by runPair() once the run notices the cancellation.
    if (isActive(voiceId, surah)) {
        // Before its transfer began (the timing file), the run notices on its own.
        m_activeCancelled = true;
        if (m_activeDownload)
            m_activeDownload->cancel();
    }
}

QFuture<void> TafsirAudioDownloads::remove(const QString& voiceId, int surah)
{
    return removeSurah(voiceId, surah).future();
}

CoFuture<void> TafsirAudioDownloads::removeSurah(QString voiceId, int surah)
{
    cancel(voiceId, surah);
    // The transfer may still write its partial file until its run has stopped.
    if (isActive(voiceId, surah)) {
        auto ended = std::make_shared<QPromise<void>>();
        ended->start();
        // runWorker() finishes these promises when the run is over; several removals of the same
        // pair can wait together.
        m_activeWaiters.push_back(ended);
        co_await awaitWhile(m_life, ended->future());
    }
    co_await awaitWhile(m_life, m_store.deleteSurah(voiceId, surah));
    // Replaces the paused state that the cancelled run may have recorded just before.
    setState(voiceId, surah, TafsirDownloadState::none());
}

QFuture<void> TafsirAudioDownloads::refresh(const QString& voiceId)
{
    return refreshVoice(voiceId).future();
}

CoFuture<void> TafsirAudioDownloads::refreshVoice(QString voiceId)
{
    const TafsirVoiceFiles files = co_await awaitWhile(m_life, m_store.voiceFiles(voiceId));
    if (m_disposed)
        co_return;
    for (int surah = 1; surah <= 114; ++surah) {
        // Tested after the files were read, so a pair queued during the read keeps its state too.
        // The files alone cannot show that a surah is queued or active.
        if (isActive(voiceId, surah) || m_queue.contains(Pair{voiceId, surah}))
            continue;
        // With neither a complete nor a partial file the state stays none, which also clears an
        // earlier failure.
        TafsirDownloadState state;
        if (files.downloaded.contains(surah))
            state = TafsirDownloadState::downloaded();
        else if (const auto partial = files.partials.constFind(surah); partial != files.partials.cend())
            state = {Status::paused, *partial, std::nullopt, {}};
        // Written directly, because setState() would signal for each of up to 114 surahs.
        m_states.insert(tafsirSurahKey(voiceId, surah), state);
    }
    emit changed();
}

void TafsirAudioDownloads::dispose()
{
    if (m_disposed)
        return;
    // Set before the cancel, so that whatever the stopping run reports is dropped by setState()
    // and the worker's loop ends after the current pair.
    m_disposed = true;
    m_queue.clear();
    if (m_activeDownload)
        m_activeDownload->cancel();
}

CoFuture<void> TafsirAudioDownloads::runWorker()
{
    m_running = true;
    while (!m_queue.isEmpty() && !m_disposed) {
        const Pair pair = m_queue.takeFirst();
        // Recorded before the run starts, so that cancelling, removing and refreshing recognise a
        // pair that has just left the queue.
        m_active = pair;
        // A cancellation of the previous pair must not stop this one.
        m_activeCancelled = false;
        bool unexpected = false;
        // runPair() turns a DownloadFailure into a state itself; what arrives here is another
        // exception, such as one from a file step.
        try {
            co_await awaitWhile(m_life, runPair(pair.voiceId, pair.surah).future());
        } catch (...) {
            debugLog(u"[TafsirAudio] "_s, u"download of "_s + tafsirSurahKey(pair.voiceId, pair.surah)
                                              + u" failed: "_s + exceptionText(std::current_exception()));
            unexpected = true;
        }
        // One pair's fault fails that pair alone; the queue goes on.
        if (unexpected)
            setState(pair.voiceId, pair.surah, failed(QString::fromUtf16(kTafsirDownloadStorage)));
        // Cleared before the waiters are finished, so a removal that continues finds no run
        // working on its files.
        m_active.reset();
        m_activeDownload = nullptr;
        // The list is moved out before the loop, so code resumed by finish() cannot alter what is
        // being iterated.
        for (const auto& waiter : std::exchange(m_activeWaiters, {}))
            waiter->finish();
    }
    m_running = false;
}

CoFuture<void> TafsirAudioDownloads::runPair(QString voiceId, int surah)
{
    const std::optional<TafsirVoice> voice = m_voices ? m_voices(voiceId) : std::nullopt;
    const std::optional<QString> audio = m_store.surahFile(voiceId, surah);
    const std::optional<QString> timing = m_store.timingFile(voiceId, surah);
    // The store gives no path for an unsafe id or a surah outside 1 to 114, so such requests end
    // here as well.
    if (!voice || !voice->hasSurah(surah) || !audio || !timing) {
        setState(voiceId, surah, failed(QString::fromUtf16(kTafsirSurahNotOffered)));
        co_return;
    }

    // The timings come first, so a downloaded surah also plays from its passages offline. A
    // failure here costs nothing: they are fetched again when first needed.
    bool timingPresent = true;
    // If the check itself fails, the value stays true: the timing step is skipped and the audio is
    // still downloaded.
    try {
        timingPresent = co_await awaitWhile(m_life, fileExistsInWorker(*timing));
    } catch (...) {
    }
    if (!timingPresent) {
        const std::optional<QByteArray> text = co_await awaitWhile(m_life, m_timings.fetchTimings(*voice, surah));
        // Only text that parses is written. A bad file would count as present at the next download
        // and not be fetched again.
        if (text && TafsirSurahTimings::parse(voiceId, surah, *text)) {
            bool written = false;
            try {
                written = co_await awaitWhile(m_life, writeTafsirTimingFile(*timing, *text));
            } catch (...) {
            }
            // After a failed write the repository keeps what it has.
            if (written)
                m_timings.forget(voiceId, surah);
        }
    }

    // The store's scan and deleteSurah() use this same name, so the partial data of surah 2,
    // 002.mp3.part, is found again by a later refresh.
    const QString part = *audio + u".part"_s;
    enum class Outcome { done, cancelled, failed };
    // The starting value covers a cancellation during the timing step: the transfer is skipped and
    // the last branch looks for data kept from earlier.
    Outcome outcome = Outcome::cancelled;
    QString message;
    if (!m_activeCancelled) {
        qint64 stopwatch = m_clock.nowMs();
        const std::optional<qint64> expected = voice->sizeOf(surah);
        // Published at once, because progress reports are held back until the first interval has
        // passed.
        setState(voiceId, surah, {Status::downloading, 0, expected, {}});

        ResumableDownload::Settings settings;
        settings.retryDelaysMs = m_options.retryDelaysMs;
        settings.idleTimeoutMs = m_options.idleTimeoutMs;
        settings.clientFactory = m_options.clients;
        settings.clock = &m_clock;
        const QPointer<TafsirAudioDownloads> self(this);
        const qint64 every = m_options.progressEveryMs;
        auto progress = [self, voiceId, surah, expected, every, &stopwatch](qint64 received, std::optional<qint64> total) {
            // With an interval of 150 ms, a report at 100 ms is dropped, one at 160 ms goes
            // through, and the next is due from 310 ms. The guarded pointer turns reports into
            // no-ops once the owner is destroyed.
            if (!self || self->m_clock.nowMs() - stopwatch < every)
                return;
            stopwatch = self->m_clock.nowMs();
            // A total reported by the transfer outranks the size listed for the voice.
            self->setState(voiceId, surah, {Status::downloading, received, total ? total : expected, {}});
        };
        auto download = std::make_unique<ResumableDownload>(voice->audioUrl(surah), part, *audio, progress,
                                                            looksLikeAudioInWorker, settings);
        // Lets cancel() and dispose() reach the transfer; ownership stays with the local pointer.
        m_activeDownload = download.get();
        try {
            co_await awaitWhile(m_life, download->run());
            outcome = Outcome::done;
        } catch (const DownloadCancelled&) {
            outcome = Outcome::cancelled;
        } catch (const DownloadFailure& failure) {
            outcome = Outcome::failed;
            message = failureMessage(failure.kind());
        }
        if (m_activeDownload == download.get())
            m_activeDownload = nullptr;
    }

    switch (outcome) {
    case Outcome::done:
        setState(voiceId, surah, TafsirDownloadState::downloaded());
        break;
    case Outcome::failed:
        setState(voiceId, surah, failed(message));
        break;
    case Outcome::cancelled: {
        // What is on the disk decides: 4096 kept bytes give paused with that count, while 0 gives
        // none, as there is nothing to resume.
        const qint64 kept = co_await awaitWhile(m_life, fileLengthInWorker(part));
        setState(voiceId, surah, kept >= 1 ? TafsirDownloadState{Status::paused, kept, voice->sizeOf(surah), {}}
                                           : TafsirDownloadState::none());
        break;
    }
    }
}

} // namespace sq
