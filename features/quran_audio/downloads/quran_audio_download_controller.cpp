/*
 * Runs the download queue for recitations, one surah at a time, and keeps the surah states and the
 * saved queue in step with it. Requests pass through enqueue, which joins them to a job already
 * known or makes a new one, and pumpBody then takes jobs from the front until the queue is empty
 * or paused. Pausing, stopping and cancelling do not remove the running job themselves: they set
 * flags and cancel the transfer, and the loop decides from the outcome whether the job goes back.
 * Changes to the queue end in queueChanged_, which signals them and saves the list when it
 * differs. Background jobs, used for outdated files, are not saved and do not lift a pause.
 */
#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include "core/async/run_in_worker.h"
#include "core/platform/error.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "features/quran_audio/downloads/surah_download_states.h"
#include "packages/quran_audio/ayah_timing_sources.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QDebug>

namespace sq {

QString toString(DownloadJobOutcome outcome)
{
    switch (outcome) {
    case DownloadJobOutcome::done: return QStringLiteral("_JobOutcome.done");
    case DownloadJobOutcome::failed: return QStringLiteral("_JobOutcome.failed");
    case DownloadJobOutcome::cancelled: return QStringLiteral("_JobOutcome.cancelled");
    case DownloadJobOutcome::network: return QStringLiteral("_JobOutcome.network");
    case DownloadJobOutcome::storage: return QStringLiteral("_JobOutcome.storage");
    }
    // Reached only by a value outside the enumerators, which gives an empty string.
    return {};
}

namespace {

// One character of the Arabic block, U+0600 to U+06FF, is enough: a text with a single Arabic
// letter passes, while a text in Latin letters and digits alone does not.
bool isUserFacingText(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// A future that ends once `count` callbacks made by `make` have each been called.
struct DownloadWaitAll
{
    QPromise<void> promise;
    // Raised once for each surah accepted by enqueue and lowered by its waiter; the waiter that
    // brings it to 0 finishes the promise.
    int left = 0;
};

} // namespace

QuranAudioDownloadController::QuranAudioDownloadController(LocalQuranAudioCacheStore& cache,
                                                           QuranAudioMetadataRepository& timings,
                                                           QuranAudioSourceProvider& sources,
                                                           DoreWordTimingRepository& wordTimings)
    : QuranAudioDownloadController(cache, timings, sources, wordTimings, Options{})
{
}

QuranAudioDownloadController::QuranAudioDownloadController(LocalQuranAudioCacheStore& cache,
                                                           QuranAudioMetadataRepository& timings,
                                                           QuranAudioSourceProvider& sources,
                                                           DoreWordTimingRepository& wordTimings, Options options)
    : m_cache(cache)
    , m_timings(timings)
    , m_sources(sources)
    , m_wordTimings(wordTimings)
    , m_options(std::move(options))
    , m_queueWrites(doneFuture())
{
    // Transfers without a clock of their own use the controller's, so a clock given in the options
    // drives both the hold timer and the transfers.
    if (!m_options.transfer.clock)
        m_options.transfer.clock = &clock();
    m_timingFiles = std::make_unique<DownloadTimingFiles>(m_cache, bundled(), clock());
    SurahDownloadStates::Ports ports;
    // The states object learns of the queue and the timing files through these callbacks. They
    // capture `this`, so they may be called only while the controller lives.
    ports.queuePlace = [this](const QString& id, int surah) { return queuePlace(id, surah); };
    ports.timingPath = [this](const Recitation& recitation, int surah) {
        return m_timingFiles->getOrSeedLocalTimingPath(recitation, surah);
    };
    m_states = std::make_unique<SurahDownloadStates>(m_cache, m_sources, std::move(ports));
    // The default voice may be absent from the catalogue; the first listed voice is then chosen.
    // With an empty list the default id stays, although no recitation stands behind it.
    QString first = QuranAudioService::defaultVoiceId();
    if (!m_sources.recitationOrNull(first) && !m_sources.recitationList().isEmpty())
        first = m_sources.recitationList().first().id;
    m_states->setSelectedReciter(first);
    connect(m_states.get(), &SurahDownloadStates::statesChanged, this, [this] {
        // The revision rises before the signal, so a slot that compares revisions already sees the
        // new one.
        ++m_statesRevision;
        emit surahStatesChanged();
    });
    publishRecitations();
}

QuranAudioDownloadController::~QuranAudioDownloadController()
{
    // The coroutines here wait through m_life, so it is ended first, before the jobs they work on
    // are settled.
    m_life.end();
    m_holdTimer.cancel();
    if (m_active)
        m_active->cancel();
    // Jobs still waiting are settled so that the futures given out by enqueue do not stay open
    // after the controller is gone.
    for (const JobPtr& job : std::as_const(m_queue))
        job->settle();
    if (m_running)
        m_running->settle();
}

void QuranAudioDownloadController::onInit()
{
    ReciterArrangement& order = arrangement();
    // Connected before load(), so an order change signalled during loading already republishes the
    // list.
    m_orderConnection = connect(&order, &ReciterArrangement::orderChanged, this, [this] { publishRecitations(); });
    order.load();
    m_bootstrapped = SharedResult<bool>::follow(bootstrap().future().then([] { return true; }));
}

void QuranAudioDownloadController::onClose()
{
    disconnect(m_orderConnection);
    m_holdTimer.cancel();
    // Only the transfer is cancelled here; the queue is left as it is, and the jobs are settled in
    // the destructor.
    if (m_active)
        m_active->cancel();
}

Clock& QuranAudioDownloadController::clock() const
{
    return m_options.clock ? *m_options.clock : Clock::system();
}

ReciterArrangement& QuranAudioDownloadController::arrangement() const
{
    return m_options.arrangement ? *m_options.arrangement : ReciterArrangement::instance();
}

QuranAudioService* QuranAudioDownloadController::playback() const
{
    // A function given in the options decides alone: if it returns null, the registry is not
    // asked.
    if (m_options.playback)
        return m_options.playback();
    return ServiceRegistry::global().tryFind<QuranAudioService>();
}

PreferenceStore* QuranAudioDownloadController::preferences() const
{
    if (m_options.preferences)
        return m_options.preferences();
    return &Preferences::instance();
}

AssetQuranAudioMetadataRepository& QuranAudioDownloadController::bundled()
{
    // Made on first use and then kept. The constructor already asks for it, because the timing
    // files hold a reference to it.
    if (!m_bundled)
        m_bundled = std::make_unique<AssetQuranAudioMetadataRepository>(m_sources, QuranAudioTimingUpdates::instance());
    return *m_bundled;
}

// Identifies a job by voice and surah, so surah 2 of voice "x" is "x:2"; queue lookups and
// duplicate checks compare this text.
QString QuranAudioDownloadController::keyOf(const QString& reciterId, int surah)
{
    return reciterId + u':' + QString::number(surah);
}

QString QuranAudioDownloadController::selectedReciterId() const
{
    return m_states->selectedReciter();
}

const QHash<int, SurahDownloadState>& QuranAudioDownloadController::surahStates() const
{
    return m_states->states();
}

SurahDownloadState QuranAudioDownloadController::stateFor(int surah) const
{
    return m_states->stateFor(surah);
}

QFuture<void> QuranAudioDownloadController::refreshAll()
{
    return m_states->refreshAll();
}

QFuture<void> QuranAudioDownloadController::refreshOne(int surah, const QString& reciterId, bool fromJob)
{
    return m_states->refreshOne(surah, reciterId, fromJob);
}

QVariantList QuranAudioDownloadController::recitationRows() const
{
    QVariantList rows;
    // A voice without an Arabic name is shown by its id, so the name is not left out.
    for (const Recitation& r : m_recitations)
        rows.append(QVariantMap{{QStringLiteral("id"), r.id},
                                {QStringLiteral("name"), r.arabicName.value_or(r.id)},
                                {QStringLiteral("timed"), r.isAyahTimed()}});
    return rows;
}

QVariantMap QuranAudioDownloadController::leftoverOfferMap() const
{
    if (!m_leftover)
        return {};
    return {{QStringLiteral("reciterId"), m_leftover->reciterId},
            {QStringLiteral("label"), m_leftover->label},
            {QStringLiteral("bytes"), m_leftover->bytes}};
}

void QuranAudioDownloadController::publishRecitations()
{
    m_recitations = applyReaderOrder(m_sources.recitationList(), arrangement().order(),
                                     [](const Recitation& r) { return r.id; });
    emit recitationsChanged();
}

Recitation QuranAudioDownloadController::selectedRecitation() const
{
    return m_sources.getRecitation(selectedReciterId());
}

// --- the queue

SurahQueuePlace QuranAudioDownloadController::queuePlace(const QString& reciterId, int surah) const
{
    const QString key = keyOf(reciterId, surah);
    // The running job has been taken out of m_queue, so it must be checked apart from the waiting
    // ones.
    if (m_running && m_running->key() == key)
        return SurahQueuePlace::running;
    return waitingJob(key) ? SurahQueuePlace::waiting : SurahQueuePlace::none;
}

QuranAudioDownloadController::JobPtr QuranAudioDownloadController::waitingJob(const QString& key) const
{
    for (const JobPtr& job : m_queue) {
        if (job->key() == key)
            return job;
    }
    return nullptr;
}

bool QuranAudioDownloadController::isQueued(int surah) const
{
    return queuePlace(selectedReciterId(), surah) != SurahQueuePlace::none;
}

QStringList QuranAudioDownloadController::queueKeys() const
{
    QStringList keys;
    if (m_running)
        keys << m_running->key();
    for (const JobPtr& job : m_queue)
        keys << job->key();
    return keys;
}

std::optional<QString> QuranAudioDownloadController::runningKey() const
{
    return m_running ? std::optional<QString>(m_running->key()) : std::nullopt;
}

QFuture<void> QuranAudioDownloadController::downloadSurah(int surah)
{
    // Passing `first` puts the surah at the front of the queue and lifts a pause, even when the
    // surah was already waiting.
    return enqueue(selectedReciterId(), {surah}, false, true);
}

QFuture<void> QuranAudioDownloadController::downloadSurahs(const QList<int>& surahs)
{
    QList<int> sorted = surahs;
    // std::unique only drops equal neighbours, so the list is sorted first: 3, 1, 3 becomes 1, 3,
    // and the surahs download in ascending order.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return enqueue(selectedReciterId(), sorted);
}

QFuture<void> QuranAudioDownloadController::downloadAllSurahs()
{
    const std::optional<Recitation> recitation = m_sources.recitationOrNull(selectedReciterId());
    if (!recitation)
        return doneFuture();
    QList<int> surahs;
    for (int surah = 1; surah <= 114; ++surah) {
        if (!recitation->hasSurah(surah))
            continue;
        const SurahDownloadState state = stateFor(surah);
        // A downloaded surah is still taken when a newer file is known, or when the voice is timed
        // and its timings are not ready. When nothing is left to fetch, enqueue gets an empty list
        // and returns a finished future.
        if (state.status != SurahDownloadStatus::downloaded || state.updateAvailable
            || (recitation->isAyahTimed() && state.timingStatus != TimingDownloadStatus::ready))
            surahs << surah;
    }
    return enqueue(selectedReciterId(), surahs);
}

// Returns a future that ends when the accepted surahs have been settled, which means the queue is
// done with them for now and not that they were downloaded: a pause, a stop or a failure settles
// them too. Surahs the voice lacks are skipped, and an unknown voice gives a finished future.
QFuture<void> QuranAudioDownloadController::enqueue(const QString& reciterId, const QList<int>& surahs,
                                                    bool background, bool first)
{
    const std::optional<Recitation> recitation = m_sources.recitationOrNull(reciterId);
    if (!recitation)
        return doneFuture();
    auto all = std::make_shared<DownloadWaitAll>();
    all->promise.start();
    auto waiter = [all] {
        if (--all->left == 0)
            all->promise.finish();
    };
    QList<JobPtr> made;
    for (int surah : surahs) {
        if (!recitation->hasSurah(surah))
            continue;
        const QString key = keyOf(reciterId, surah);
        JobPtr existing = (m_running && m_running->key() == key) ? m_running : waitingJob(key);
        if (!existing) {
            // Jobs made in this call are not in m_queue yet, so they are searched as well: the
            // list 5, 5 makes one job with two waiters.
            for (const JobPtr& job : std::as_const(made)) {
                if (job->key() == key)
                    existing = job;
            }
        }
        if (existing) {
            // A user's request turns a background job into an ordinary one, so it is saved and
            // held on errors. A background request never turns it back.
            if (!background)
                existing->background = false;
            // The running job cannot be moved, and removeOne guards against prepending a job that
            // is not in the waiting queue.
            if (first && existing != m_running && m_queue.removeOne(existing))
                m_queue.prepend(existing);
            ++all->left;
            existing->waiters.push_back(waiter);
            continue;
        }
        auto job = std::make_shared<Job>();
        job->reciterId = reciterId;
        job->surah = surah;
        job->background = background;
        ++all->left;
        job->waiters.push_back(waiter);
        made << job;
        // The states shown belong to the selected voice, so a job for another voice must not
        // change them.
        if (reciterId == selectedReciterId()) {
            SurahDownloadState queued = stateFor(surah);
            queued.status = SurahDownloadStatus::queued;
            if (background)
                queued.updateAvailable = true;
            m_states->put(queued);
        }
    }
    if (first) {
        // Prepending from the last to the first keeps the order asked for: with 2 and 3 made and 9
        // waiting, 3 goes in and then 2, giving 2, 3, 9.
        for (qsizetype i = made.size() - 1; i >= 0; --i)
            m_queue.prepend(made[i]);
    } else {
        m_queue.append(made);
    }
    // Only a user's request lifts a pause, and only if it made a job or asked to be first. Asking
    // again for a surah already waiting leaves the pause in place.
    if ((!made.isEmpty() || first) && !background)
        unpause();
    queueChanged_();
    pump();
    // When no surah was accepted there is no waiter to finish the promise, so it is finished here.
    if (all->left == 0)
        all->promise.finish();
    return all->promise.future();
}

// Callers need not know whether a loop is already running: a second one returns at once, and the
// first picks up the jobs they added.
void QuranAudioDownloadController::pump()
{
    pumpBody();
}

CoFuture<void> QuranAudioDownloadController::pumpBody()
{
    if (m_pumping)
        co_return;
    m_pumping = true;
    std::exception_ptr escaped;
    try {
        while (!m_queue.isEmpty()) {
            // A pause is looked at between jobs only. If downloads are resumed while a paused job
            // is still winding down, this loop goes on with it, since the new pump() returned
            // early.
            if (m_paused)
                break;
            JobPtr job = m_queue.takeFirst();
            m_running = job;
            // Flags left from an earlier run are cleared, or a job put back by a pause would start
            // as already cancelled.
            job->cancelAsked = false;
            m_putBack = false;
            queueChanged_();
            const DownloadJobOutcome outcome = co_await awaitWhile(m_life, runJob(job).future());
            // Cleared before the job may go back into the queue, so that it is not listed as
            // running and waiting at once.
            m_running.reset();
            switch (outcome) {
            case DownloadJobOutcome::done:
            case DownloadJobOutcome::failed:
                break;
            case DownloadJobOutcome::cancelled:
                // m_putBack tells a pause from a stop: pauseDownloads sets it and the job returns
                // to the front, while stopDownloads and cancelSurah clear it and the job is
                // dropped.
                if (m_putBack)
                    m_queue.prepend(job);
                break;
            case DownloadJobOutcome::network:
                // A user's job returns to the front and the queue is held, to be resumed by the
                // timer. A background job is dropped, and the loop goes on with the next.
                if (!job->background) {
                    m_queue.prepend(job);
                    hold(download_queue_messages::kNetworkHold, true);
                }
                break;
            case DownloadJobOutcome::storage:
                // Lack of storage does not pass by itself, so this hold has no timer and waits for
                // the user. A background job gives up its partial file and leaves the queue.
                if (job->background) {
                    dropPart(job->reciterId, job->surah);
                } else {
                    m_queue.prepend(job);
                    hold(download_queue_messages::kStorageHold, false);
                }
                break;
            }
            m_putBack = false;
            // A job put back by a hold was already settled in settleWaiters, so settle() has to
            // bear a second call.
            job->settle();
            queueChanged_();
        }
    } catch (...) {
        escaped = std::current_exception();
    }
    // Reset before the signal and before a rethrow, or later pump() calls would return at once and
    // the queue would stand still.
    m_pumping = false;
    queueChanged_();
    if (escaped)
        std::rethrow_exception(escaped);
}

void QuranAudioDownloadController::hold(const QString& message, bool resumesItself)
{
    m_paused = true;
    m_pauseMessage = message;
    // Those waiting on a future are released now, since a hold can last without limit; the jobs
    // themselves stay in the queue.
    settleWaiters();
    m_holdTimer.cancel();
    if (resumesItself) {
        m_holdTimer = clock().singleShot(kHoldResumeMs, this, [this, message] {
            // Resumes only from the same hold: a pause by the user clears the message, and another
            // hold sets its own, so neither is lifted by an old timer.
            if (m_paused && m_pauseMessage == message)
                resumeDownloads();
        });
    }
}

void QuranAudioDownloadController::unpause()
{
    m_holdTimer.cancel();
    m_paused = false;
    m_pauseMessage.reset();
}

void QuranAudioDownloadController::settleWaiters()
{
    for (const JobPtr& job : std::as_const(m_queue))
        job->settle();
}

void QuranAudioDownloadController::resumeDownloads()
{
    // The pause must be lifted before pump(), because the loop leaves at its first check while
    // m_paused is set.
    unpause();
    queueChanged_();
    pump();
}

void QuranAudioDownloadController::pauseDownloads()
{
    if (!m_running && m_queue.isEmpty())
        return;
    m_holdTimer.cancel();
    m_paused = true;
    // An empty message marks a pause made by the user, as opposed to a hold, which states its
    // reason.
    m_pauseMessage.reset();
    if (m_running) {
        // Both flags are set before the transfer is cancelled, so they are in place when the job
        // ends and the loop reads them.
        m_putBack = true;
        m_running->cancelAsked = true;
        if (m_active)
            m_active->cancel();
    }
    settleWaiters();
    queueChanged_();
}

void QuranAudioDownloadController::stopDownloads()
{
    m_holdTimer.cancel();
    // The queue is emptied before any job is settled or refreshed, so the states asking for a
    // job's place no longer find it waiting.
    const QList<JobPtr> removed = std::exchange(m_queue, {});
    // Stopping also clears a pause, so that jobs added later start without a separate resume.
    unpause();
    if (m_running) {
        m_putBack = false;
        m_running->cancelAsked = true;
        if (m_active)
            m_active->cancel();
    }
    for (const JobPtr& job : removed) {
        job->settle();
        refreshOne(job->surah, job->reciterId, true);
    }
    queueChanged_();
}

// Looks only at the selected voice; the same surah waiting for another voice is left alone.
void QuranAudioDownloadController::cancelSurah(int surah)
{
    const QString key = keyOf(selectedReciterId(), surah);
    if (m_running && m_running->key() == key) {
        m_putBack = false;
        m_running->cancelAsked = true;
        if (m_active)
            m_active->cancel();
        // The loop removes the running job, settles it and signals the change once its outcome
        // arrives.
        return;
    }
    if (JobPtr job = waitingJob(key)) {
        // Taken out before the refresh, or its state would still be worked out as queued.
        m_queue.removeOne(job);
        job->settle();
        refreshOne(job->surah, job->reciterId, true);
        queueChanged_();
    }
}

void QuranAudioDownloadController::queueChanged_()
{
    emit queueChanged();
    QList<QuranAudioQueueEntry> entries;
    // The running job is saved first, so a download broken off by closing the program comes back
    // at the front. Background jobs are left out.
    if (m_running && !m_running->background)
        entries.append({m_running->reciterId, m_running->surah});
    for (const JobPtr& job : std::as_const(m_queue)) {
        if (!job->background)
            entries.append({job->reciterId, job->surah});
    }
    // The signal goes out on every call, but the list is written only when it differs. A job put
    // back to the front after a network error leaves x:1, x:2 as it was, so nothing is written.
    if (entries == m_lastQueueWritten)
        return;
    m_lastQueueWritten = entries;
    ++*m_pendingQueueWrites;
    // Each write is chained to the one before it, so an older list cannot land after a newer one.
    m_queueWrites = writeQueueAfter(m_queueWrites, entries).future();
}

CoFuture<void> QuranAudioDownloadController::writeQueueAfter(QFuture<void> previous, QList<QuranAudioQueueEntry> entries)
{
    try {
        // Waited for only to keep the order; an error in the earlier write must not stop this one.
        co_await awaitWhile(m_life, previous);
    } catch (...) {
    }
    try {
        co_await awaitWhile(m_life, m_cache.writeDownloadQueue(entries));
    } catch (...) {
        // The next change writes the whole list again.
    }
    --*m_pendingQueueWrites;
}

CoFuture<void> QuranAudioDownloadController::restoreQueue()
{
    const QList<QuranAudioQueueEntry> saved = co_await awaitWhile(m_life, m_cache.readDownloadQueue());
    QSet<QString> seen;
    for (const QuranAudioQueueEntry& entry : saved) {
        const std::optional<Recitation> recitation = m_sources.recitationOrNull(entry.reciterId);
        const QString key = keyOf(entry.reciterId, entry.surah);
        // Skips entries whose voice or surah is no longer in the catalogue, repeated entries, and
        // those already queued while the saved list was being read.
        if (!recitation || !recitation->hasSurah(entry.surah) || seen.contains(key) || queuePlace(entry.reciterId, entry.surah) != SurahQueuePlace::none)
            continue;
        seen.insert(key);
        auto job = std::make_shared<Job>();
        job->reciterId = entry.reciterId;
        job->surah = entry.surah;
        m_queue.append(job);
    }
    // Restored jobs do not start by themselves: the queue comes back paused, with a message, until
    // it is resumed or the user asks for a download.
    if (!seen.isEmpty()) {
        m_paused = true;
        m_pauseMessage = download_queue_messages::kRestored;
    }
    // Set to the list as it was read, not as it was restored: if x:1, y:2 was saved and y is
    // unknown now, the comparison in queueChanged_ sees a difference and writes x:1 alone.
    m_lastQueueWritten = saved;
    queueChanged_();
}

CoFuture<void> QuranAudioDownloadController::refreshOutdatedBody()
{
    // The check waits many times between its steps, so a second call could overlap it; that call
    // ends at once without checking.
    if (m_checkingOutdated)
        co_return;
    m_checkingOutdated = true;
    try {
        const QStringList ids = co_await awaitWhile(m_life, m_cache.reciterIdsOnDisk());
        for (const QString& id : ids) {
            const std::optional<Recitation> recitation = m_sources.recitationOrNull(id);
            // Without published identities there is nothing to compare the local files with.
            if (!recitation || recitation->surahAudio.isEmpty())
                continue;
            const QSet<int> onDisk = co_await awaitWhile(m_life, m_cache.surahsOnDisk(id));
            QList<int> surahs;
            for (int surah : onDisk) {
                if (surah >= 1 && surah <= 114)
                    surahs << surah;
            }
            std::sort(surahs.begin(), surahs.end());
            QList<int> outdated;
            for (int surah : std::as_const(surahs)) {
                // The iterator points into the local copy of the recitation, which stays alive
                // across the co_await below.
                const auto identity = recitation->surahAudio.constFind(surah);
                if (identity == recitation->surahAudio.constEnd() || !recitation->hasSurah(surah))
                    continue;
                const std::optional<LocalSurahAudio> local = co_await awaitWhile(m_life, m_cache.describeLocalSurah(id, surah));
                if (!local)
                    continue;
                // Sizes must match, and the hashes must match when both sides have one. With 1000
                // bytes on both sides and a hash missing on either, the file counts as the same;
                // with two different hashes it does not.
                const bool same = local->bytes == identity->bytes
                                  && (!identity->hash || !local->md5Prefix || *identity->hash == *local->md5Prefix);
                // A file also counts as current when the identity kept with it equals the
                // published one, even if its measured size or hash differs.
                if (same || local->identity == std::optional<SurahAudioIdentity>(*identity))
                    continue;
                outdated << surah;
            }
            if (!outdated.isEmpty()) {
                qInfo().noquote() << QStringLiteral("[QuranAudio] ") + id + QStringLiteral(": ")
                                         + QString::number(outdated.size())
                                         + QStringLiteral(" outdated downloads, fetched again");
                // Queued in the background, so it neither lifts a pause nor enters the saved
                // queue. The future is not awaited: the check goes on to the next voice while the
                // downloads wait their turn.
                enqueue(id, outdated, true);
            }
        }
    } catch (...) {
        // An error ends the check for the remaining voices, but downloads already queued for
        // earlier ones stay.
        qWarning().noquote() << QStringLiteral("[QuranAudio] outdated downloads not checked: ")
                                    + exceptionText(std::current_exception());
    }
    m_checkingOutdated = false;
}

QFuture<void> QuranAudioDownloadController::refreshOutdatedDownloads()
{
    return refreshOutdatedBody().future();
}

// --- short reasons

QString QuranAudioDownloadController::shortReason(const std::exception_ptr& error)
{
    // Rethrowing lets the catch clauses choose by the exception's type. The pointer must hold an
    // exception, as rethrow_exception requires.
    try {
        std::rethrow_exception(error);
    } catch (const QuranAudioException& e) {
        // The engine's texts for the user are Arabic; its English ones name programming errors
        // and may carry a file's name.
        if (isUserFacingText(e.message()))
            return e.message();
    } catch (const QuranAudioCacheError&) {
        return QStringLiteral("تعذر الوصول إلى ملفات الجهاز");
    } catch (const DownloadFailure& e) {
        switch (e.kind()) {
        case DownloadFailureKind::network: return QStringLiteral("انقطع الاتصال");
        case DownloadFailureKind::storage: return QStringLiteral("تعذرت الكتابة على الجهاز");
        case DownloadFailureKind::server: return QStringLiteral("رفض الخادم الطلب");
        case DownloadFailureKind::invalid: return QStringLiteral("الملف المحمل غير صالح");
        }
    } catch (const DownloadTimedOut&) {
        return QStringLiteral("انتهت مهلة الانتظار");
    } catch (...) {
    }
    // Also reached after the switch above, should a failure carry a kind outside its four cases.
    return QStringLiteral("خطأ غير متوقع");
}

} // namespace sq
