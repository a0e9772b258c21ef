/*
 * Looks up the timing file of a surah and, when a timed voice has none, copies the packaged
 * timings into the store. The lookup is a chain of callbacks: ask the store for a path, load the
 * packaged timings under a time limit, ask the store for the target name, write in a worker, then
 * answer the path. One shared promise travels along that chain and is finished at whichever step
 * ends it. Missing or unusable data becomes an empty answer; a target name the store refuses, or a
 * failed direct write, ends the future with an exception.
 */
#include "features/quran_audio/downloads/download_timing_files.h"

#include "core/async/clock.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/recitation.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QPromise>

namespace sq {

namespace {

// The promise is shared because several callbacks hold it until one of them answers. It is started
// here so that the future handed to the caller is already running.
template <class T>
std::shared_ptr<QPromise<T>> startedTimingPromise()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// Adds the one result and finishes, so a path through the callbacks must reach this once and then
// return.
template <class T>
void answerTimingPromise(QPromise<T>& promise, T value)
{
    promise.addResult(std::move(value));
    promise.finish();
}

} // namespace

DownloadTimingFiles::DownloadTimingFiles(LocalQuranAudioCacheStore& store, QuranAudioMetadataRepository& bundled,
                                         Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_bundled(bundled)
    , m_clock(clock)
{
}

DownloadTimingFiles::~DownloadTimingFiles() = default;

QFuture<std::optional<SurahAyahTimings>> DownloadTimingFiles::loadBundledTiming(const QString& reciterId, int surah)
{
    using Answer = std::optional<SurahAyahTimings>;
    auto promise = startedTimingPromise<Answer>();
    // Shared by the timer and the answer below: the first to swap it to true answers the promise,
    // and the other sees true and leaves the promise alone.
    auto settled = std::make_shared<bool>(false);
    QFuture<Answer> asked;
    try {
        // The source may also throw before it gives a future at all; that is answered as none, and
        // no timer is started.
        asked = m_bundled.getSurahTimings(reciterId, surah);
    } catch (...) {
        answerTimingPromise(*promise, Answer());
        return promise->future();
    }
    // With the limit at 5000 ms, a source that answers after 6000 ms finds the flag set by this
    // timer, and its late timings are dropped.
    TimerHandle limit = m_clock.singleShot(kBundledTimingLimitMs, this, [promise, settled] {
        if (!std::exchange(*settled, true))
            answerTimingPromise(*promise, Answer());
    });
    whenFinished(this, asked, [promise, settled, limit](DownloadTimingFiles&, QFuture<Answer> done) mutable {
        limit.cancel();
        if (std::exchange(*settled, true))
            return;
        Answer timings;
        try {
            // A future that failed or was cancelled can finish with no result, and result() must
            // not be read then; timings stays empty and is answered as none.
            if (done.resultCount() > 0)
                timings = done.result();
        } catch (...) {
            timings.reset(); // a failing source counts as none
        }
        answerTimingPromise(*promise, std::move(timings));
    });
    return promise->future();
}

QFuture<void> DownloadTimingFiles::writeTimingFile(const QString& file, const SurahAyahTimings& timings)
{
    // The JSON is made before the worker starts, so the caller's timings need not outlive this
    // call.
    const QByteArray bytes = timings.toJson().toJson();
    // The lambda copies the shared pointer to the counter and not `this`, so a write still running
    // when this object is destroyed keeps a valid counter.
    return runInWorker(QStringLiteral("timing file write"), [file, bytes, counter = m_counter] {
        // A name of its own for every write, however close together they come.
        const QString suffix = QStringLiteral(".%1.%2.part")
                                   .arg(QDateTime::currentMSecsSinceEpoch() * 1000)
                                   .arg(counter->fetch_add(1));
        QString error;
        if (!writeFileAtomically(file, bytes, &error, suffix))
            throw QuranAudioCacheError(error);
    });
}

std::optional<SurahAyahTimings> DownloadTimingFiles::readTimingFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Covers both parsing and the conversion from JSON, so a file with valid JSON of the wrong
    // shape is answered as none and not as an error.
    try {
        const std::optional<JsonValue> value = JsonValue::parse(file.readAll());
        if (!value || !value->isObject())
            return std::nullopt;
        return SurahAyahTimings::fromJson(*value);
    } catch (...) {
        return std::nullopt;
    }
}

QFuture<std::optional<QString>> DownloadTimingFiles::getOrSeedLocalTimingPath(const Recitation& recitation, int surah)
{
    using Answer = std::optional<QString>;
    auto promise = startedTimingPromise<Answer>();
    // The callbacks run after this call may have returned, so they take copies and never the
    // caller's recitation.
    const QString id = recitation.id;
    const bool timed = recitation.isAyahTimed();
    whenFinished(this, m_store.getLocalTimingPath(id, surah),
                 [promise, id, surah, timed](DownloadTimingFiles& self, QFuture<Answer> local) {
                     Answer path;
                     try {
                         if (local.resultCount() > 0)
                             path = local.result();
                     } catch (...) {
                         path.reset(); // readers answer none
                     }
                     // A path found is answered as it is, without reading the file. An untimed
                     // voice without one gets none here, as it has nothing to copy in.
                     if (path || !timed) {
                         answerTimingPromise(*promise, path);
                         return;
                     }
                     whenFinished(&self, self.loadBundledTiming(id, surah),
                                  [promise, id, surah](DownloadTimingFiles& self, QFuture<std::optional<SurahAyahTimings>> packaged) {
                                      // Read without a guard because loadBundledTiming turns a
                                      // failing source or a timeout into an empty answer.
                                      const std::optional<SurahAyahTimings> timings = packaged.result();
                                      // Timings without a single ayah count as none, so no empty
                                      // timing file is left in the store.
                                      if (!timings || timings->ayahs.isEmpty()) {
                                          answerTimingPromise(*promise, Answer());
                                          return;
                                      }
                                      whenFinished(&self, self.m_store.timingFile(id, surah),
                                                   [promise, id, surah, timings](DownloadTimingFiles& self, QFuture<QString> named) {
                                                       QString target;
                                                       try {
                                                           target = named.result();
                                                       } catch (...) {
                                                           // A path the store refuses travels on.
                                                           promise->setException(std::current_exception());
                                                           // The other failures in this chain are answered as
                                                           // none; this one reaches the caller as an exception,
                                                           // and the promise must still be finished after it.
                                                           promise->finish();
                                                           return;
                                                       }
                                                       whenFinished(&self, self.writeTimingFile(target, *timings),
                                                                    [promise, id, surah, target](DownloadTimingFiles&, QFuture<void> written) {
                                                                        try {
                                                                            // The write has already finished here, so this does
                                                                            // not block; it is called to rethrow the error the
                                                                            // worker stored.
                                                                            written.waitForFinished();
                                                                        } catch (...) {
                                                                            debugLog(u"[QuranAudio] ",
                                                                                     QStringLiteral("timings for %1/%2 not copied: %3")
                                                                                         .arg(id)
                                                                                         .arg(surah)
                                                                                         .arg(exceptionText(std::current_exception())));
                                                                            answerTimingPromise(*promise, Answer());
                                                                            return;
                                                                        }
                                                                        // The path is given out only after the write has
                                                                        // succeeded, so a caller never gets the name of a
                                                                        // file still being written.
                                                                        answerTimingPromise(*promise, Answer(target));
                                                                    });
                                                   });
                                  });
                 });
    return promise->future();
}

} // namespace sq
