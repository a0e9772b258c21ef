// The download controller's job: one surah of one voice made complete on the device (its
// audio, the audio record, the voice's record, the word alignment warmed, the timing file),
// and the two operations that remove a surah's files.

#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/json/json_value.h"
#include "core/platform/error.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/cache/quran_audio_cache_health.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "features/quran_audio/downloads/surah_download_states.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/surah_audio_identity.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace sq {

namespace {

using Status = SurahDownloadStatus;
using Timing = TimingDownloadStatus;

// A path that is already gone counts as success; a file that exists but cannot be removed throws,
// so the worker step ends there and its caller sees the error.
void removeJobFileIfPresent(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw QuranAudioCacheError(QStringLiteral("cannot delete ") + path);
}

// A partial file begun for another recording (its meta's total is not the identity's length).
void dropForeignPartial(const QString& part, qint64 expected)
{
    // Best effort: whatever goes wrong here is swallowed and the partial file stays. With no meta
    // file, or no total in it, nothing says which recording the part belongs to, so it is left
    // alone as well.
    try {
        const QString meta = ResumableDownload::metaPathOf(part);
        if (!QFileInfo::exists(meta))
            return;
        const std::optional<JsonValue> json = readCacheJsonFile(meta);
        const JsonObject* object = json ? json->toObject() : nullptr;
        const JsonValue* totalValue = object ? object->find(QStringLiteral("total")) : nullptr;
        if (!totalValue)
            return;
        const std::optional<QString> text = jsonTextForm(*totalValue);
        const std::optional<qint64> total = text ? parseDecimalInteger(*text) : std::nullopt;
        // With an expected length of 4800000, a meta total of 5000000 drops both files, while
        // 4800000 keeps them for resuming. A total that does not parse as a whole number keeps
        // them too.
        if (total && *total != expected) {
            QFile::remove(part);
            QFile::remove(meta);
        }
    } catch (...) {
    }
}

// Turns a one-shot timer into a future a coroutine can await. The wait runs on the given clock
// instead of a real sleep, so a substituted clock governs it too. QPromise cannot be copied, hence
// the shared pointer in the callback.
QFuture<void> afterOnClock(Clock& clock, QObject* context, qint64 ms)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    clock.singleShot(ms, context, [promise] { promise->finish(); });
    return promise->future();
}

// The chain's answer within `limitMs` on the clock, else DownloadTimedOut.
QFuture<std::optional<SurahAyahTimings>> chainWithin(QFuture<std::optional<SurahAyahTimings>> asked, Clock& clock,
                                                     QObject* context, qint64 limitMs)
{
    using Answer = std::optional<SurahAyahTimings>;
    // The timer and the answer race for one promise, and `settled` lets the first of them through.
    // With a limit of 25000 ms, an answer at 3000 cancels the timer and is passed on; one at 26000
    // finds the flag set and is dropped. Finishing the promise twice is what the flag prevents.
    // The request itself is not cancelled at the limit.
    auto promise = std::make_shared<QPromise<Answer>>();
    auto settled = std::make_shared<bool>(false);
    promise->start();
    TimerHandle timer = clock.singleShot(limitMs, context, [promise, settled] {
        if (std::exchange(*settled, true))
            return;
        promise->setException(DownloadTimedOut(QStringLiteral("the timing sources did not answer in time")));
        promise->finish();
    });
    whenFinished(context, asked, [promise, settled, timer](QObject&, QFuture<Answer> done) mutable {
        if (std::exchange(*settled, true))
            return;
        timer.cancel();
        // A cancelled or empty future has no result to read, so it is turned into DownloadTimedOut
        // before result() is called. An answer that holds nullopt is still a result and goes
        // through as it is.
        try {
            if (done.isCanceled() || done.resultCount() == 0)
                throw DownloadTimedOut(QStringLiteral("the timing sources gave nothing"));
            promise->addResult(done.result());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return promise->future();
}

// The worker steps of a job. Each builds its worker body here, outside any coroutine: gcc 12
// destroys a lambda temporary of a co_await expression twice, and a second destruction of
// captured strings frees memory still in use.

// Before a transfer: a broken or short copy deleted, a foreign partial file dropped.
QFuture<void> prepareJobFiles(const QString& audio, const QString& part, bool kept,
                              const std::optional<SurahAudioIdentity>& identity)
{
    // `kept` means a valid copy is on the device: it stays in place during the transfer, so a
    // failed update does not cost the user the old audio. Without an identity there is no length
    // to compare, and a partial file is left as found. The captures are copies because the worker
    // runs after this function has returned.
    return onUiThread(runInWorker(QStringLiteral("surah download files"), [audio, part, kept, identity] {
        if (!kept)
            removeJobFileIfPresent(audio);
        if (identity)
            dropForeignPartial(part, identity->bytes);
    }));
}

// After a transfer: the audio record written (deleted without an identity).
QFuture<void> noteJobDownload(const QString& audio, const QString& record,
                              const std::optional<SurahAudioIdentity>& identity, const std::optional<QString>& hash)
{
    // Without an identity an older record would describe audio that has just been replaced, so it
    // is removed. Otherwise the size is read from the file itself, not taken from the identity,
    // and the hash stays empty when the check did not compute one.
    return onUiThread(runInWorker(QStringLiteral("surah download note"), [audio, record, identity, hash] {
        if (!identity) {
            removeJobFileIfPresent(record);
            return;
        }
        SurahAudioRecord note;
        note.bytes = QFileInfo(audio).size();
        note.md5Prefix = hash;
        note.identity = identity;
        note.write(record);
    }));
}

// Unlike removeJobFileIfPresent, a failed removal is ignored here.
QFuture<void> removeJobFileInWorker(const QString& path)
{
    return onUiThread(runInWorker(QStringLiteral("surah download note"), [path] { QFile::remove(path); }));
}

// A partial file and its meta file.
QFuture<void> dropJobPartFiles(const QString& audio)
{
    return onUiThread(runInWorker(QStringLiteral("surah download files"), [audio] {
        const QString part = audio + QStringLiteral(".part");
        QFile::remove(part);
        QFile::remove(ResumableDownload::metaPathOf(part));
    }));
}

// Every file of a surah, in the order a half-done deletion leaves least behind.
QFuture<void> deleteSurahFiles(const std::shared_ptr<QuranAudioCacheFiles>& files, const QString& id, int surah)
{
    // The first path that cannot be removed throws and leaves those after it in place. Running the
    // deletion again is fine, since files already gone are skipped.
    return onUiThread(runInWorker(QStringLiteral("surah download delete"), [files, id, surah] {
        const QString audio = files->surahFile(id, surah);
        const QString part = audio + QStringLiteral(".part");
        const QString timing = files->timingFile(id, surah);
        for (const QString& path : {audio, ResumableDownload::metaPathOf(part), timing, files->wordTimingFile(id, surah),
                                    part, timing + QStringLiteral(".part"), files->surahRecordFile(id, surah)})
            removeJobFileIfPresent(path);
    }));
}

} // namespace

// Publishes a failed state built from what the inspection found on disk. Progress goes back to 0
// and no update is offered, whatever the surah showed before.
void QuranAudioDownloadController::publishFailure(const QString& reciterId, const Recitation& recitation, int surah,
                                                  const QuranAudioCacheInspection& inspection, const QString& message)
{
    SurahDownloadState state;
    state.surah = surah;
    state.status = Status::failed;
    state.timingStatus = recitation.isAyahTimed() ? Timing::failed : Timing::notNeeded;
    // A missing file is shown as corrupt after a failure; other health values pass through
    // unchanged.
    state.cacheHealth =
        inspection.health == QuranAudioCacheHealth::missing ? QuranAudioCacheHealth::corrupt : inspection.health;
    state.progress = 0.0;
    state.bytes = inspection.bytes;
    state.filePath = inspection.path;
    state.error = message;
    state.updateAvailable = false;
    m_states->publish(reciterId, state);
}

void QuranAudioDownloadController::writeRecitationRecordOnce(const Recitation& recitation)
{
    if (m_recordedRecitations.contains(recitation.id))
        return;
    // The id is marked before the write ends, so a second job of the same voice does not start
    // another write meanwhile. A failed write takes the mark away again, and the next job of that
    // voice retries.
    m_recordedRecitations.insert(recitation.id);
    const QString id = recitation.id;
    whenFinished(this, m_cache.writeRecitationRecord(recitation),
                 [id](QuranAudioDownloadController& self, QFuture<void> done) {
                     try {
                         // The future has already finished, so this does not block; it is called
                         // to rethrow the error the write may have stored.
                         done.waitForFinished();
                     } catch (...) {
                         self.m_recordedRecitations.remove(id);
                     }
                 });
}

// Runs one queue job in order: audio, voice record, word alignment, timing file, then the state
// re-read from disk. A voice or surah that the sources do not know fails at once, with no state
// published. An outcome other than done from fetchAudio is returned as it is, since fetchAudio has
// already published the surah's state.
CoFuture<DownloadJobOutcome> QuranAudioDownloadController::runJob(JobPtr job)
{
    const QString id = job->reciterId;
    const int surah = job->surah;
    const std::optional<Recitation> found = m_sources.recitationOrNull(id);
    if (!found || !found->hasSurah(surah))
        co_return DownloadJobOutcome::failed;
    const Recitation recitation = *found;

    // co_await is not allowed inside a catch block, so the exception is stored here and handled
    // after it, where the file can be inspected.
    std::exception_ptr error;
    try {
        bool fetch = !(co_await awaitWhile(m_life, m_cache.isValidSurahFile(id, surah)));
        // Asked when the copy is valid: a sound file is fetched again if the sources call it
        // outdated.
        if (!fetch)
            fetch = co_await awaitWhile(m_life, onUiThread(m_sources.isLocalSurahOutdated(id, surah)));
        if (fetch) {
            const DownloadJobOutcome fetched = co_await awaitWhile(m_life, fetchAudio(id, surah).future());
            if (fetched != DownloadJobOutcome::done)
                co_return fetched;
        }
        writeRecitationRecordOnce(recitation);
        if (recitation.wordTimingSlug)
            m_wordTimings.getAlignment(id, surah); // warmed; it never fails
        // A timing file already on the device is kept, so a job for a surah with valid, current
        // audio and timings transfers nothing and goes straight to the refresh.
        if (recitation.isAyahTimed() && !(co_await awaitWhile(m_life, m_cache.getLocalTimingPath(id, surah)))) {
            // Carried out of the catch block for the same reason as `error` above. It also keeps a
            // timing failure away from the outer catch, which would report the whole surah as
            // failed.
            std::exception_ptr timingError;
            try {
                co_await awaitWhile(m_life, downloadTiming(id, surah).future());
            } catch (...) {
                timingError = std::current_exception();
            }
            if (timingError) {
                qWarning().noquote() << QStringLiteral("[QuranAudio] timings of ") + id + u'/' + QString::number(surah)
                                            + QStringLiteral(" not fetched: ") + exceptionText(timingError);
                const QuranAudioCacheInspection seen = co_await awaitWhile(m_life, m_cache.inspectSurahAudio(id, surah));
                const bool valid = seen.health == QuranAudioCacheHealth::valid;
                SurahDownloadState state;
                state.surah = surah;
                // Missing timings do not spoil playable audio: a valid file is shown as downloaded
                // at progress 1.0, with the timing marked failed and the reason in `error`. The
                // job still ends as done.
                state.status = valid ? Status::downloaded : Status::failed;
                state.timingStatus = Timing::failed;
                state.cacheHealth = seen.health;
                state.progress = valid ? 1.0 : 0.0;
                state.bytes = seen.bytes;
                state.filePath = seen.path;
                state.error = QStringLiteral("تم تنزيل الصوت وتعذر تنزيل توقيتات الآيات: ") + shortReason(timingError);
                m_states->publish(id, state);
                co_return DownloadJobOutcome::done;
            }
        }
        // Reached with the audio and any needed timing file in place; the published state then
        // comes from the files instead of from the job's last progress report.
        co_await awaitWhile(m_life, refreshOne(surah, id, true));
        co_return DownloadJobOutcome::done;
    } catch (...) {
        error = std::current_exception();
    }
    qWarning().noquote() << QStringLiteral("[QuranAudio] download of ") + id + u'/' + QString::number(surah)
                                + QStringLiteral(" failed: ") + exceptionText(error);
    // Inspected after the failure, so the state shows what is really left on disk. This await is
    // outside the try: an error here leaves the coroutine through its future.
    const QuranAudioCacheInspection seen = co_await awaitWhile(m_life, m_cache.inspectSurahAudio(id, surah));
    publishFailure(id, recitation, surah, seen, QStringLiteral("تعذر تنزيل السورة: ") + shortReason(error));
    co_return DownloadJobOutcome::failed;
}

// Fetches the audio into the partial file, has it checked, and notes the result. The id is taken
// by value because a reference could dangle once the coroutine suspends. Network and storage
// outcomes go back without a failure state, while server and invalid ones publish one when no
// valid copy was kept.
CoFuture<DownloadJobOutcome> QuranAudioDownloadController::fetchAudio(QString id, int surah)
{
    const Recitation recitation = m_sources.getRecitation(id);
    const QString audio = co_await awaitWhile(m_life, m_cache.surahFile(id, surah));
    const std::optional<SurahAudioIdentity> identity =
        recitation.surahAudio.contains(surah) ? std::optional<SurahAudioIdentity>(recitation.surahAudio.value(surah))
                                              : std::nullopt;
    // True when this transfer replaces a valid copy. It decides below whether the old file
    // survives, whether an update is shown as available, and whether a failure is published.
    const bool kept = co_await awaitWhile(m_life, m_cache.isValidSurahFile(id, surah));
    const QString part = audio + QStringLiteral(".part");

    if (kept) {
        QuranAudioService* service = playback();
        // A copy the playback service holds is not replaced under it. The state is re-read and the
        // job ends as failed before any file is touched.
        if (service && service->holds(id, surah)) {
            co_await awaitWhile(m_life, refreshOne(surah, id, true));
            co_return DownloadJobOutcome::failed;
        }
    }
    co_await awaitWhile(m_life, prepareJobFiles(audio, part, kept, identity));

    const QUrl url(m_sources.getSurahAudioUrl(id, surah));
    const bool timed = recitation.isAyahTimed();
    auto downloading = [surah, timed, kept](qint64 received, std::optional<qint64> total) {
        SurahDownloadState state;
        state.surah = surah;
        state.status = Status::downloading;
        state.timingStatus = timed ? Timing::missing : Timing::notNeeded;
        state.cacheHealth = QuranAudioCacheHealth::downloading;
        // 3000000 of 4000000 bytes gives 0.75. An unknown or zero total gives 0, which also avoids
        // dividing by zero, and more bytes than the total is cut to 1.0.
        state.progress = total && *total != 0 ? std::clamp(double(received) / double(*total), 0.0, 1.0) : 0.0;
        state.bytes = received;
        state.totalBytes = total;
        state.updateAvailable = kept;
        return state;
    };
    // The first report carries over the byte counts already shown. stateFor covers the selected
    // voice, so a job for another voice starts from the default state.
    const SurahDownloadState current = id == selectedReciterId() ? stateFor(surah) : SurahDownloadState::defaultFor(surah);
    m_states->publish(id, downloading(current.bytes, current.totalBytes));

    auto lastReport = std::make_shared<qint64>(clock().nowMs());
    // The progress callback holds a guarded pointer, so a report arriving after the controller is
    // gone does nothing.
    QPointer<QuranAudioDownloadController> self(this);
    auto progress = [self, id, downloading, lastReport](qint64 received, std::optional<qint64> total) {
        if (!self)
            return;
        const qint64 now = self->clock().nowMs();
        // Limits how often the state changes. With the last report at 1000, a call at 1100 is
        // dropped and one at 1150 is published, which moves the mark to 1150.
        if (now - *lastReport < kProgressEveryMs)
            return;
        *lastReport = now;
        self->m_states->publish(id, downloading(received, total));
    };
    // Filled by the worker during the check and read after the transfer has ended, so the two do
    // not overlap. It saves hashing the file a second time for the record.
    auto computedHash = std::make_shared<std::optional<QString>>();
    auto validate = [identity, computedHash](const QString& partFile) -> QFuture<bool> {
        return runInWorker(QStringLiteral("surah download check"), [partFile, identity, computedHash] {
            if (!looksLikeMp3(partFile))
                return false;
            // The hash is compared when the length equals the identity's. With an identity of
            // 4800000 bytes, a file of that length must match the hash; one of 4900000 passes on
            // its MP3 shape alone, and its record then carries no hash.
            if (identity && identity->hash && QFileInfo(partFile).size() == identity->bytes) {
                const QString hash = surahAudioHashNow(partFile);
                *computedHash = hash;
                return hash == *identity->hash;
            }
            return true;
        });
    };

    // A pause or cancel that came while the steps above ran ends the job before any transfer.
    if (m_running && m_running->key() == keyOf(id, surah) && m_running->cancelAsked) {
        co_await awaitWhile(m_life, refreshOne(surah, id, true));
        co_return DownloadJobOutcome::cancelled;
    }
    auto download = std::make_unique<ResumableDownload>(url, part, audio, progress, validate, m_options.transfer);
    // A borrowed pointer to the transfer this coroutine owns. It is cleared after the run, whether
    // that succeeded or failed, because the object is destroyed when the coroutine ends.
    m_active = download.get();
    std::exception_ptr failure;
    try {
        co_await awaitWhile(m_life, download->run());
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_active == download.get())
        m_active = nullptr;

    if (!failure) {
        // Noting the download.
        const QString record = co_await awaitWhile(m_life, m_cache.surahRecordFile(id, surah));
        const QString words = co_await awaitWhile(m_life, m_cache.wordTimingFile(id, surah));
        const std::optional<QString> hash = *computedHash;
        // The audio is already complete at this point, so a record that cannot be written is
        // logged and the job still counts as done.
        try {
            co_await awaitWhile(m_life, noteJobDownload(audio, record, identity, hash));
        } catch (...) {
            qWarning().noquote() << QStringLiteral("[QuranAudio] no note for ") + id + u'/' + QString::number(surah)
                                        + QStringLiteral(": ") + exceptionText(std::current_exception());
        }
        // The old word timing file was made for the audio just replaced. The file goes first and
        // the memory cache after it, so the cache cannot be refilled from the old file in between.
        // A failed removal does not stop the job.
        if (kept) {
            try {
                co_await awaitWhile(m_life, removeJobFileInWorker(words));
            } catch (...) {
            }
            m_wordTimings.clearCache();
        }
        co_return DownloadJobOutcome::done;
    }

    bool cancelled = false;
    DownloadFailureKind kind = DownloadFailureKind::network;
    QString message;
    // Sorts the failure into cancelled or one of the transfer's kinds. Another type of exception
    // is not caught here: it leaves fetchAudio and reaches the catch in runJob, which publishes
    // the failure.
    try {
        std::rethrow_exception(failure);
    } catch (const DownloadCancelled&) {
        cancelled = true;
    } catch (const DownloadFailure& f) {
        kind = f.kind();
        message = f.message();
    }
    // Replaces the downloading state with what is on disk before any outcome is returned, so a
    // cancelled or held surah does not stay shown as downloading.
    co_await awaitWhile(m_life, refreshOne(surah, id, true));
    if (cancelled)
        co_return DownloadJobOutcome::cancelled;
    qWarning().noquote() << QStringLiteral("[QuranAudio] transfer of ") + id + u'/' + QString::number(surah)
                                + QStringLiteral(" failed: ") + sq::toString(kind) + QStringLiteral(", ") + message;
    switch (kind) {
    case DownloadFailureKind::network: co_return DownloadJobOutcome::network;
    case DownloadFailureKind::storage: co_return DownloadJobOutcome::storage;
    case DownloadFailureKind::server:
    case DownloadFailureKind::invalid: break;
    }
    // With a valid older copy kept, the state just refreshed stands and the surah is not marked
    // failed, though the job's outcome is.
    if (!kept) {
        const QuranAudioCacheInspection seen = co_await awaitWhile(m_life, m_cache.inspectSurahAudio(id, surah));
        publishFailure(id, recitation, surah, seen,
                       kind == DownloadFailureKind::server
                           ? QStringLiteral("تعذر تنزيل السورة من الخادم (") + message + QStringLiteral(").")
                           : QStringLiteral("الملف المحمل ليس ملف MP3 صالحاً. أعد المحاولة."));
    }
    co_return DownloadJobOutcome::failed;
}

// Tries the bundled timings first and asks the timing chain when they have none, for at most
// kTimingChainLimitMs. Errors are thrown to runJob, which keeps the audio and reports the timing
// as failed.
CoFuture<void> QuranAudioDownloadController::downloadTiming(QString id, int surah)
{
    SurahDownloadState state;
    state.surah = surah;
    state.status = Status::downloaded;
    state.timingStatus = Timing::downloading;
    state.cacheHealth = QuranAudioCacheHealth::valid;
    state.progress = 1.0;
    state.filePath = co_await awaitWhile(m_life, m_cache.getLocalSurahPath(id, surah));
    m_states->publish(id, state);

    std::optional<SurahAyahTimings> timings = co_await awaitWhile(m_life, onUiThread(m_timingFiles->loadBundledTiming(id, surah)));
    if (!timings)
        timings = co_await awaitWhile(m_life, chainWithin(m_timings.getSurahTimings(id, surah), clock(), this,
                                                          kTimingChainLimitMs));
    // A timing without ayahs counts as none, so an empty file is not written; such a file would
    // make later jobs skip this step.
    if (!timings || timings->ayahs.isEmpty())
        throw QuranAudioException(download_queue_messages::kNoTimings);
    const QString file = co_await awaitWhile(m_life, m_cache.timingFile(id, surah));
    co_await awaitWhile(m_life, onUiThread(m_timingFiles->writeTimingFile(file, *timings)));
}

// Removes the partial transfer, then refreshes the state even if the removal failed, so the surah
// no longer shows progress that was dropped.
CoFuture<void> QuranAudioDownloadController::dropPart(QString id, int surah)
{
    try {
        const QString audio = co_await awaitWhile(m_life, m_cache.surahFile(id, surah));
        co_await awaitWhile(m_life, dropJobPartFiles(audio));
    } catch (...) {
    }
    co_await awaitWhile(m_life, refreshOne(surah, id, true));
}

QFuture<void> QuranAudioDownloadController::deleteSurah(int surah)
{
    return deleteSurahBody(surah).future();
}

QFuture<void> QuranAudioDownloadController::repairSurah(int surah)
{
    return repairSurahBody(surah).future();
}

CoFuture<void> QuranAudioDownloadController::deleteSurahBody(int surah)
{
    // Read once: the user may select another voice during the awaits below, and the deletion must
    // stay with the voice it began with.
    const QString id = selectedReciterId();
    const QString key = keyOf(id, surah);
    if (isQueued(surah)) {
        cancelSurah(surah);
        // Cancelling does not end a running job at once. Deleting before it has let go could leave
        // files it writes afterwards, so the loop looks again every 20 ms until another job, or
        // none, is running.
        while (m_running && m_running->key() == key)
            co_await awaitWhile(m_life, afterOnClock(clock(), this, kDeletePollMs));
    }
    // Playback is stopped first, so the file is not removed while the service still holds it.
    if (QuranAudioService* service = playback(); service && service->holds(id, surah))
        co_await awaitWhile(m_life, service->stop());
    std::shared_ptr<QuranAudioCacheFiles> files = m_cache.files();
    co_await awaitWhile(m_life, deleteSurahFiles(files, id, surah));
    co_await awaitWhile(m_life, refreshOne(surah, id));
}

// Deleting first is what forces a full fetch: the new job finds no valid copy and no partial file
// to resume. If the deletion throws, no download is queued.
CoFuture<void> QuranAudioDownloadController::repairSurahBody(int surah)
{
    co_await awaitWhile(m_life, deleteSurahBody(surah).future());
    co_await awaitWhile(m_life, downloadSurah(surah));
}

} // namespace sq
