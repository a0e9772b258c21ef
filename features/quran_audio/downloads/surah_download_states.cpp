/*
 * Computes surah states off the interface thread and publishes those of the selected voice. Both
 * refreshes go through compute, which inspects the files in a worker, may ask the timingPath port
 * for a missing timing file, and hands the outcome to a callback. refreshOne publishes that
 * outcome with put, while refreshAll chains one compute after another and swaps the whole map
 * after surah 114. The selected voice can change while a worker runs, so it is checked again
 * before anything computed is published.
 */
#include "features/quran_audio/downloads/surah_download_states.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/recitation.h"

namespace sq {

namespace {

// What one surah's files say, judged in a worker.
struct DownloadStateSeen
{
    QuranAudioCacheInspection inspection;
    bool outdated = false;
    std::optional<QString> timingPath;
};

// The promise is shared because the callbacks that end it are copied. Each one handed out has to
// reach endDownloadStatePromise or finish(), or its caller keeps waiting.
std::shared_ptr<QPromise<void>> startedDownloadStatePromise()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

void endDownloadStatePromise(QPromise<void>& promise, const std::exception_ptr& error)
{
    // A null error means success. The exception has to be set before finish(), since a finished
    // promise no longer accepts one.
    if (error)
        promise.setException(error);
    promise.finish();
}

} // namespace

// One run over all surahs. The step callbacks share ownership with m_pass, so a pass that has been
// replaced there lives on until its own last callback.
struct SurahDownloadStates::Pass
{
    QString reciterId;
    Recitation recitation;
    // The value of m_counter when the pass began; a surah stamped above it was published during
    // the pass.
    quint64 snapshot = 0;
    QHash<int, SurahDownloadState> working;
    std::vector<std::shared_ptr<QPromise<void>>> waiters;

    QFuture<void> join()
    {
        waiters.push_back(startedDownloadStatePromise());
        return waiters.back()->future();
    }
    void finish(const std::exception_ptr& error)
    {
        // The list is emptied before any waiter is ended, so a second finish() ends nobody twice.
        for (const auto& waiter : std::exchange(waiters, {}))
            endDownloadStatePromise(*waiter, error);
    }
};

SurahDownloadStates::SurahDownloadStates(LocalQuranAudioCacheStore& store, QuranAudioSourceProvider& provider,
                                         Ports ports, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_provider(provider)
    , m_ports(std::move(ports))
{
}

SurahDownloadStates::~SurahDownloadStates()
{
    // Callers still waiting on the pass get an error instead of a future that stays open.
    if (m_pass)
        m_pass->finish(std::make_exception_ptr(Error(QStringLiteral("download states closed"))));
}

SurahDownloadState SurahDownloadStates::stateFor(int surah) const
{
    const auto it = m_states.constFind(surah);
    return it == m_states.constEnd() ? SurahDownloadState::defaultFor(surah) : *it;
}

SurahQueuePlace SurahDownloadStates::queuePlaceOf(const QString& reciterId, int surah) const
{
    return m_ports.queuePlace ? m_ports.queuePlace(reciterId, surah) : SurahQueuePlace::none;
}

void SurahDownloadStates::put(const SurahDownloadState& state)
{
    // Counting up before stamping makes the first stamp 1, which is above the snapshot 0 of a pass
    // begun before any publication.
    m_stamps.insert(state.surah, ++m_counter);
    m_states.insert(state.surah, state);
    emit statesChanged();
}

void SurahDownloadStates::publish(const QString& reciterId, const SurahDownloadState& state)
{
    // A job can outlive a change of voice; its late states must not land in a map keyed by surah
    // alone.
    if (reciterId == m_selected)
        put(state);
}

void SurahDownloadStates::compute(const Recitation& recitation, int surah, ComputeStep done)
{
    // The worker takes its own copies of the shared pointer and the recitation, so it does not
    // depend on the caller's objects staying alive.
    std::shared_ptr<QuranAudioCacheFiles> files = m_store.files();
    // One worker hop a surah: the audio, the outdated test and the local timing file.
    QFuture<DownloadStateSeen> seen = runInWorker(QStringLiteral("surah download state"), [files, recitation, surah] {
        DownloadStateSeen result;
        result.inspection = files->inspectSurahAudio(recitation.id, surah);
        // Capturing by reference is enough here, because the reader is called only while
        // isOutdatedSurahAudio runs inside this worker body.
        result.outdated = isOutdatedSurahAudio(recitation, surah, result.inspection,
                                               [&files, &recitation, surah] { return files->readSurahRecord(recitation.id, surah); });
        result.timingPath = files->localTimingPath(recitation.id, surah);
        return result;
    });
    whenFinished(this, seen, [recitation, surah, done](SurahDownloadStates& self, QFuture<DownloadStateSeen> judged) {
        DownloadStateSeen result;
        try {
            // result() throws again whatever the worker threw; the callback then gets no state,
            // only the error's text.
            result = judged.result();
        } catch (...) {
            done(self, std::nullopt, exceptionText(std::current_exception()));
            return;
        }
        // Only a timed voice's missing file is worth seeding.
        if (result.timingPath || !recitation.isAyahTimed() || !self.m_ports.timingPath) {
            done(self, surahStateFromInspection(result.inspection, result.outdated, recitation, surah, result.timingPath),
                 QString());
            return;
        }
        whenFinished(&self, self.m_ports.timingPath(recitation, surah),
                     [recitation, surah, done, result](SurahDownloadStates& self, QFuture<std::optional<QString>> found) {
                         std::optional<QString> path;
                         try {
                             // A future can end without a result, and result() must not be called
                             // on it then. A failed seeding does not fail the computation either:
                             // the timings just read as missing.
                             if (found.resultCount() > 0)
                                 path = found.result();
                         } catch (...) {
                             path.reset(); // no timing file to name
                         }
                         done(self,
                              surahStateFromInspection(result.inspection, result.outdated, recitation, surah, path),
                              QString());
                     });
    });
}

QFuture<void> SurahDownloadStates::refreshOne(int surah, const QString& reciterId, bool fromJob)
{
    const QString id = reciterId.isEmpty() ? m_selected : reciterId;
    auto promise = startedDownloadStatePromise();
    QFuture<void> answer = promise->future();
    // Another voice, no voice or a surah outside 1 to 114 is not an error: the future finishes at
    // once and nothing is published.
    if (id.isEmpty() || id != m_selected || surah < 1 || surah > 114) {
        promise->finish();
        return answer;
    }
    Recitation recitation;
    try {
        recitation = m_provider.getRecitation(id);
    } catch (...) {
        endDownloadStatePromise(*promise, std::current_exception());
        return answer;
    }
    compute(recitation, surah,
            [id, surah, fromJob, promise](SurahDownloadStates& self, std::optional<SurahDownloadState> state, QString error) {
                if (state && id == self.m_selected) {
                    // The published state is read after the computation, not before it, so a
                    // running transfer keeps its latest progress.
                    const std::optional<SurahDownloadState> published =
                        self.m_states.contains(surah) ? std::optional(self.m_states.value(surah)) : std::nullopt;
                    self.put(surahStateWithQueue(*state, self.queuePlaceOf(id, surah), fromJob, published));
                }
                endDownloadStatePromise(*promise,
                                        error.isEmpty() ? std::exception_ptr() : std::make_exception_ptr(Error(error)));
            });
    return answer;
}

QFuture<void> SurahDownloadStates::refreshAll()
{
    // A pass for another voice is not joined. The new pass takes its place in m_pass, and the old
    // one ends at its next step once it sees the other selection.
    if (m_pass && m_pass->reciterId == m_selected)
        return m_pass->join();
    auto pass = std::make_shared<Pass>();
    pass->reciterId = m_selected;
    QFuture<void> answer = pass->join();
    try {
        // m_pass is not yet set here, so a voice the provider refuses leaves any earlier pass in
        // place.
        pass->recitation = m_provider.getRecitation(m_selected);
    } catch (...) {
        pass->finish(std::current_exception());
        return answer;
    }
    pass->snapshot = m_counter;
    m_pass = pass;
    passStep(pass, 1);
    return answer;
}

// Each surah's callback starts the next one, so a pass has a single computation under way at a
// time, not 114. A failed surah ends the whole pass and leaves the published map as it was.
void SurahDownloadStates::passStep(const std::shared_ptr<Pass>& pass, int surah)
{
    compute(pass->recitation, surah,
            [pass, surah](SurahDownloadStates& self, std::optional<SurahDownloadState> state, QString error) {
                if (!error.isEmpty()) {
                    self.endPass(pass, error);
                    return;
                }
                // Another voice was chosen meanwhile: this pass ends without publishing.
                if (self.m_selected != pass->reciterId) {
                    self.endPass(pass, {});
                    return;
                }
                // The running surah keeps its published row: during a retry wait or a timings
                // download its job publishes nothing, and the files would say less.
                const std::optional<SurahDownloadState> published =
                    self.m_states.contains(surah) ? std::optional(self.m_states.value(surah)) : std::nullopt;
                pass->working.insert(surah, surahStateWithQueue(*state, self.queuePlaceOf(pass->reciterId, surah),
                                                                false, published));
                if (surah < 114) {
                    self.passStep(pass, surah + 1);
                    return;
                }
                // What jobs published during the pass is newer than the pass's view of it.
                for (auto it = self.m_stamps.cbegin(); it != self.m_stamps.cend(); ++it) {
                    if (it.value() > pass->snapshot && self.m_states.contains(it.key()))
                        pass->working.insert(it.key(), self.m_states.value(it.key()));
                }
                // One replacement and one signal serve all surahs. The stamps and the counter stay
                // as they are, since they count only what went through put.
                self.m_states = pass->working;
                emit self.statesChanged();
                self.endPass(pass, {});
            });
}

void SurahDownloadStates::endPass(const std::shared_ptr<Pass>& pass, const QString& error)
{
    // A newer pass may already be in m_pass and must stay there. Clearing comes before finish(),
    // so a waiter that calls refreshAll in response starts a fresh pass instead of joining this
    // ended one.
    if (m_pass == pass)
        m_pass.reset();
    pass->finish(error.isEmpty() ? std::exception_ptr() : std::make_exception_ptr(Error(error)));
}

} // namespace sq
