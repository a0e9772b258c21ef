// The download controller's voices: the list filled from what the device holds and
// refreshed from both remote catalogues at once, the selection kept in a preference (moved
// to the timed twin of the same reciter), the leftover offer, start-up's order of work, and
// the timing files brought in line with the packaged timings.

#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "features/quran_audio/downloads/download_timing_files.h"
#include "features/quran_audio/downloads/surah_download_states.h"
#include "features/quran_audio/reciters/reciter_switch_toast.h"
#include "packages/quran_audio/ayah_timing_sources.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_catalog_client.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/reciter_portraits.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>

namespace sq {

namespace {

const QString kReciterKey = QStringLiteral("quran_reciter_id");
// Holds the ids of voices whose leftover offer was answered, with keep or delete alike;
// findLeftoverBody skips them.
const QString kLeftoverAskedKey = QStringLiteral("quran_audio_leftover_recordings_asked");

// Builds a fresh set from wordTimingSlugs() at each call, so a caller gets the slugs as they stand
// at that moment.
QSet<QString> catalogWordTimingSlugs()
{
    const QStringList& slugs = wordTimingSlugs();
    return QSet<QString>(slugs.begin(), slugs.end());
}

// The reconciliation's worker steps, each built here outside the coroutine: gcc 12 destroys
// a lambda temporary of a co_await expression twice, and a second destruction of captured
// strings frees memory still in use.
QFuture<std::optional<SurahAyahTimings>> readReconciledTimingFile(const QString& path)
{
    return onUiThread(runInWorker(QStringLiteral("timing reconcile"),
                                  [path] { return DownloadTimingFiles::readTimingFile(path); }));
}

// True when the surah had a word-timing file and it is gone now.
QFuture<bool> dropReconciledWordTimings(const std::shared_ptr<QuranAudioCacheFiles>& files, const QString& id, int surah)
{
    // The captures are copies because the worker may run after the caller's references are gone;
    // the shared pointer keeps the cache files object alive until then.
    return onUiThread(runInWorker(QStringLiteral("timing reconcile"), [files, id, surah] {
        const QString words = files->wordTimingFile(id, surah);
        return QFileInfo::exists(words) && QFile::remove(words);
    }));
}

} // namespace

// Loads the device's voices before anything else, because the later steps look ids up in
// m_sources: restoreSelectedReciter ignores an unknown id and reconcileBody skips its folder. A
// failure in either awaited step does not stop the rest.
CoFuture<void> QuranAudioDownloadController::bootstrap()
{
    try {
        co_await awaitWhile(m_life, loadCatalogFromDevice().future());
    } catch (...) {
        qWarning().noquote() << QStringLiteral("[QuranAudio] catalogue on the device not read: ")
                                    + exceptionText(std::current_exception());
    }
    try {
        co_await awaitWhile(m_life, restoreQueue().future());
    } catch (...) {
    }
    // These four are started without being awaited, so they interleave at their suspension points
    // and a slow network does not hold up the end of bootstrap.
    refreshTimings();
    restoreThenOffer();
    refreshAll();
    refreshCatalog();
}

// The selection is restored first because findLeftoverBody passes over the selected voice; in the
// other order the user's own saved voice could be offered for deletion. A failed restore still
// lets the search run.
CoFuture<void> QuranAudioDownloadController::restoreThenOffer()
{
    try {
        co_await awaitWhile(m_life, restoreSelectedReciter().future());
    } catch (...) {
    }
    co_await awaitWhile(m_life, findLeftoverRecordings());
}

// Fills m_sources from the packaged catalogues, then the saved catalogue, then the records beside
// the downloads, and publishes once at the end. Unreadable packaged catalogues are logged and the
// later sources are still used, whereas an exception from the cache reads leaves through
// bootstrap's handler before anything is published.
CoFuture<void> QuranAudioDownloadController::loadCatalogFromDevice()
{
    try {
        const BundledQuranAudioCatalogs bundled = co_await awaitWhile(m_life, onUiThread(loadBundledQuranAudioCatalogs()));
        if (bundled.mp3quran)
            m_sources.mergeRecitations(bundled.mp3quran->toRecitations(catalogWordTimingSlugs()));
        if (bundled.selfHosted) {
            m_sources.mergeRecitations(
                bundled.selfHosted->toRecitations(catalogWordTimingSlugs(), QuranAudioCatalog::kOwnSource));
            if (bundled.selfHosted->ranking)
                m_sources.setRanking(*bundled.selfHosted->ranking);
            if (m_options.applyPortraits) {
                // Portraits have their own handler so that a failure here is not reported as
                // unreadable catalogues.
                try {
                    ReciterPortraits::instance().apply(bundled.selfHosted->portraits, true);
                } catch (...) {
                }
            }
        }
    } catch (...) {
        qWarning().noquote() << QStringLiteral("[QuranAudio] packaged catalogues not read: ")
                                    + exceptionText(std::current_exception());
    }
    m_sources.mergeSavedRecitations(co_await awaitWhile(m_life, m_cache.readCatalog()));
    const QList<Recitation> downloaded = co_await awaitWhile(m_life, m_cache.readDownloadedRecitations());
    QList<Recitation> missing;
    for (const Recitation& recitation : downloaded) {
        // Only ids that no catalogue supplied are taken from the download records, so a record
        // cannot override a catalogue's entry; it just keeps a downloaded voice listed.
        if (!m_sources.recitationOrNull(recitation.id))
            missing << recitation;
    }
    if (!missing.isEmpty())
        m_sources.mergeRecitations(missing);
    publishRecitations();
}

QFuture<void> QuranAudioDownloadController::refreshCatalog()
{
    return refreshCatalogBody().future();
}

// Asks both catalogues, merges what arrived, then brings selection, leftovers and download states
// up to date. Only one refresh runs at a time: a second call while m_catalogRefreshing is set
// finishes at once without waiting for the first.
CoFuture<void> QuranAudioDownloadController::refreshCatalogBody()
{
    if (m_catalogRefreshing)
        co_return;
    m_catalogRefreshing = true;
    m_catalogError.reset();
    emit catalogChanged();
    std::exception_ptr escaped;
    try {
        QList<Recitation> publicList;
        QList<Recitation> ownList;
        if (m_options.http && m_options.publicRecitationApi && m_options.audioServer) {
            HttpClient& http = *m_options.http;
            // The index and both catalogues are requested before the first wait, so they load side
            // by side. Each catalogue is then awaited in its own try block, and the failure of one
            // leaves the other's list usable.
            QFuture<int> index = loadServerWordTimingIndex(http, *m_options.audioServer);
            const Mp3QuranCatalogClient publicClient = publicRecitationCatalogClient(http, *m_options.publicRecitationApi);
            const SelfHostedQuranCatalogClient ownClient(http, *m_options.audioServer);
            QFuture<QuranAudioCatalog> publicAsked = publicClient.loadCatalog(kQaloonRewaya);
            QFuture<QuranAudioCatalog> ownAsked = ownClient.loadCatalog();
            try {
                const QuranAudioCatalog catalog = co_await awaitWhile(m_life, onUiThread(publicAsked));
                try {
                    // The index is awaited before catalogWordTimingSlugs() is read below. Its
                    // failure is swallowed, since the public list can be built without it.
                    co_await awaitWhile(m_life, onUiThread(index));
                } catch (...) {
                }
                publicList = catalog.toRecitations(catalogWordTimingSlugs());
            } catch (...) {
                // The client's own text names its failure in detail (a parser's words, a status):
                // the log keeps it, the user reads the short message.
                m_catalogError = download_queue_messages::kCatalogUnreachable;
                qWarning().noquote() << QStringLiteral("[QuranAudio] public catalogue: ")
                                            + exceptionText(std::current_exception());
            }
            try {
                const QuranAudioCatalog catalog = co_await awaitWhile(m_life, onUiThread(ownAsked));
                if (catalog.ranking)
                    m_sources.setRanking(*catalog.ranking);
                if (m_options.applyPortraits) {
                    try {
                        ReciterPortraits::instance().apply(catalog.portraits);
                    } catch (...) {
                    }
                }
                ownList = catalog.toRecitations(catalogWordTimingSlugs(), QuranAudioCatalog::kOwnSource);
            } catch (...) {
                // Failure of the own catalogue is only logged; m_catalogError is left as it was.
                qInfo().noquote() << QStringLiteral("[QuranAudio] own catalogue: ")
                                         + exceptionText(std::current_exception());
            }
        } else {
            m_catalogError = download_queue_messages::kCatalogUnreachable;
        }
        // Offline means that neither list has an entry. If the public catalogue fails and the own
        // one brings 3 voices, m_catalogError is set but m_catalogOffline is false, and the 3
        // voices are merged and published.
        m_catalogOffline = publicList.isEmpty() && ownList.isEmpty();
        emit catalogChanged();
        // The held list is replaced only when both catalogues answered with voices. With just one
        // of them, its voices are merged into what is already held, so that the silent source's
        // entries are not thrown out. The own list comes last in either case.
        if (!publicList.isEmpty() && !ownList.isEmpty())
            m_sources.replaceRecitations(publicList);
        else if (!publicList.isEmpty())
            m_sources.mergeRecitations(publicList);
        if (!ownList.isEmpty())
            m_sources.mergeRecitations(ownList);
        // With nothing received, the published list and the saved catalogue stay as they were.
        if (!m_catalogOffline) {
            publishRecitations();
            m_cache.writeCatalog(m_sources.recitationList());
            // The preference is tried again because a voice unknown at start-up may be known now.
            // This must come before the fallback to the first voice below.
            try {
                co_await awaitWhile(m_life, restoreSelectedReciter().future());
            } catch (...) {
            }
            findLeftoverRecordings();
            if (!ownList.isEmpty())
                refreshOutdatedDownloads();
            // The fallback changes only the current selection, not the preference, so the saved
            // voice can still be restored by a later refresh that knows it.
            if (!m_sources.recitationOrNull(selectedReciterId()) && !m_recitations.isEmpty()) {
                m_states->setSelectedReciter(m_recitations.first().id);
                emit selectedReciterIdChanged();
            }
            co_await awaitWhile(m_life, refreshAll());
        }
    } catch (...) {
        // The exception is held until the flag is cleared and the signal sent; a flag left set
        // would turn every later refresh into a no-op.
        escaped = std::current_exception();
    }
    m_catalogRefreshing = false;
    emit catalogChanged();
    if (escaped)
        std::rethrow_exception(escaped);
}

QFuture<void> QuranAudioDownloadController::selectReciter(const QString& id, bool revoice)
{
    return selectReciterBody(id, revoice).future();
}

// The id is taken by value so that the coroutine owns it across its wait; a reference could
// outlive the caller's string. Choosing the voice already selected emits no signal but still saves
// the preference and refreshes the states.
CoFuture<void> QuranAudioDownloadController::selectReciterBody(QString id, bool revoice)
{
    m_sources.getRecitation(id); // an unknown id fails here, changing nothing
    if (selectedReciterId() != id) {
        m_states->setSelectedReciter(id);
        emit selectedReciterIdChanged();
    }
    try {
        // A preference that cannot be written does not undo the selection, which then holds for
        // this run only.
        if (PreferenceStore* prefs = preferences())
            prefs->setString(kReciterKey, id);
    } catch (...) {
    }
    // Without revoice the selection changes and playback is left alone. The switch is not awaited,
    // so the state refresh below does not wait for the player.
    if (revoice) {
        if (QuranAudioService* service = playback()) {
            whenFinished(this, service->switchReciter(id),
                         [](QuranAudioDownloadController&, QFuture<QuranReciterSwitch> done) {
                             // A cancelled or failed switch carries no result to show, and
                             // result() must not be called on it.
                             if (done.resultCount() > 0)
                                 showReciterSwitchToast(done.result());
                         });
        }
    }
    co_await awaitWhile(m_life, refreshAll());
}

// Applies the saved voice, first moving the preference to its timed twin if there is one. If "a"
// is saved and its twin is "b", "b" is written back and selected, and the next start reads "b"
// directly.
CoFuture<void> QuranAudioDownloadController::restoreSelectedReciter()
{
    PreferenceStore* prefs = preferences();
    if (!prefs)
        co_return;
    std::optional<QString> saved = prefs->getString(kReciterKey);
    if (!saved)
        co_return;
    QString id = *saved;
    if (const std::optional<QString> twin = m_sources.timedTwinOf(id)) {
        prefs->setString(kReciterKey, *twin);
        id = *twin;
    }
    // An unknown id is left in the preference, so that the call made after a catalogue refresh can
    // still select it.
    if (id == selectedReciterId() || !m_sources.recitationOrNull(id))
        co_return;
    m_states->setSelectedReciter(id);
    emit selectedReciterIdChanged();
    co_await awaitWhile(m_life, refreshAll());
}

// --- the leftover offer

QFuture<void> QuranAudioDownloadController::findLeftoverRecordings()
{
    return findLeftoverBody().future();
}

// Offers the first folder that has recordings, whose voice has a timed twin, is not selected and
// has not been asked about. One offer stands at a time, and any error simply means no offer.
CoFuture<void> QuranAudioDownloadController::findLeftoverBody()
{
    if (m_leftover)
        co_return;
    try {
        PreferenceStore* prefs = preferences();
        // Without preferences nothing counts as asked.
        const QStringList asked = prefs ? prefs->getStringList(kLeftoverAskedKey).value_or(QStringList()) : QStringList();
        const QStringList ids = co_await awaitWhile(m_life, m_cache.reciterIdsOnDisk());
        for (const QString& id : ids) {
            if (asked.contains(id) || id == selectedReciterId() || !m_sources.timedTwinOf(id))
                continue;
            const QuranAudioFolderUsage usage = co_await awaitWhile(m_life, m_cache.reciterFolderUsage(id));
            if (!usage.recordings)
                continue;
            // Checked again because another search, started by bootstrap or by a catalogue
            // refresh, may have made its offer while this one was waiting for the folder usage.
            if (m_leftover)
                co_return;
            const std::optional<Recitation> known = m_sources.recitationOrNull(id);
            LeftoverRecordings offer;
            offer.reciterId = id;
            // The id stands in when the voice is unknown or its Arabic name is absent or empty.
            offer.label = known && known->arabicName && !known->arabicName->isEmpty() ? *known->arabicName : id;
            offer.bytes = usage.bytes;
            m_leftover = offer;
            emit leftoverOfferChanged();
            co_return;
        }
    } catch (...) {
    }
}

// Adds the id at most once. If the preference cannot be read or written the answer is lost, and
// the same voice can be offered again.
void QuranAudioDownloadController::rememberLeftoverAsked(const QString& id)
{
    try {
        PreferenceStore* prefs = preferences();
        if (!prefs)
            return;
        QStringList asked = prefs->getStringList(kLeftoverAskedKey).value_or(QStringList());
        if (!asked.contains(id)) {
            asked << id;
            prefs->setStringList(kLeftoverAskedKey, asked);
        }
    } catch (...) {
    }
}

void QuranAudioDownloadController::keepLeftoverRecordings()
{
    if (!m_leftover)
        return;
    // The offer is cleared before the signal, so a listener that reads it then finds none.
    const QString id = std::exchange(m_leftover, std::nullopt)->reciterId;
    emit leftoverOfferChanged();
    rememberLeftoverAsked(id);
}

QFuture<void> QuranAudioDownloadController::deleteLeftoverRecordings()
{
    if (!m_leftover)
        return doneFuture();
    const LeftoverRecordings offer = *std::exchange(m_leftover, std::nullopt);
    emit leftoverOfferChanged();
    // The answer is stored before the deletion starts, so a search that runs while the folder
    // still exists does not offer it again.
    rememberLeftoverAsked(offer.reciterId);
    return deleteLeftoverBody(offer).future();
}

// The selection is compared again here because the user may have chosen this voice after the offer
// was made. Playback of the voice is stopped, and the stop awaited, before its files are removed.
CoFuture<void> QuranAudioDownloadController::deleteLeftoverBody(LeftoverRecordings offer)
{
    // Never the voice the user listens to.
    if (offer.reciterId == selectedReciterId())
        co_return;
    if (QuranAudioService* service = playback(); service && service->voiceId() == offer.reciterId)
        co_await awaitWhile(m_life, service->stop());
    co_await awaitWhile(m_life, m_cache.deleteReciterFolder(offer.reciterId));
}

// --- timing files

QFuture<void> QuranAudioDownloadController::reconcileBundledTimings()
{
    return reconcileBody().future();
}

// Rewrites downloaded timing files whose ayahs differ from the packaged ones, for voices whose
// stored revision is not the packaged revision. With files for surahs 1 and 2 of which only 2
// differs, 1 is left alone, 2 is rewritten and loses its word timings, and then the new revision
// is stored.
CoFuture<void> QuranAudioDownloadController::reconcileBody()
{
    bool wordsChanged = false;
    const QStringList ids = co_await awaitWhile(m_life, m_cache.reciterIdsOnDisk());
    std::shared_ptr<QuranAudioCacheFiles> files = m_cache.files();
    for (const QString& id : ids) {
        if (!m_sources.recitationOrNull(id))
            continue;
        try {
            const std::optional<QString> revision = co_await awaitWhile(m_life, onUiThread(bundled().bundledRevision(id)));
            // No packaged revision means there is nothing to compare with, so the voice's files
            // stay untouched.
            if (!revision)
                continue;
            const std::optional<QString> stored = co_await awaitWhile(m_life, m_cache.readTimingRevision(id));
            // A missing stored revision never equals a present one, so such a voice is checked in
            // full.
            if (stored == revision)
                continue;
            for (int surah = 1; surah <= 114; ++surah) {
                const std::optional<QString> local = co_await awaitWhile(m_life, m_cache.getLocalTimingPath(id, surah));
                if (!local)
                    continue;
                const std::optional<SurahAyahTimings> packaged =
                    co_await awaitWhile(m_life, onUiThread(m_timingFiles->loadBundledTiming(id, surah)));
                // Absent or empty packaged timings must not overwrite a file that the user has.
                if (!packaged || packaged->ayahs.isEmpty())
                    continue;
                const QString path = *local;
                const std::optional<SurahAyahTimings> current =
                    co_await awaitWhile(m_life, readReconciledTimingFile(path));
                // A local file that cannot be read gives no timings and is therefore rewritten.
                if (current && current->hasSameAyahs(*packaged))
                    continue;
                // The ayah timings are written before the word timings are dropped: if the write
                // throws, the word file stays beside the old timings it came with.
                co_await awaitWhile(m_life, onUiThread(m_timingFiles->writeTimingFile(path, *packaged)));
                const bool dropped = co_await awaitWhile(m_life, dropReconciledWordTimings(files, id, surah));
                wordsChanged = wordsChanged || dropped;
            }
            // The revision is stored last. If a surah fails, the old revision remains and the next
            // pass goes through the voice again, skipping surahs whose ayahs already match.
            co_await awaitWhile(m_life, m_cache.writeTimingRevision(id, *revision));
        } catch (...) {
            // One voice's failure is logged and the loop goes on with the next.
            qWarning().noquote() << QStringLiteral("[QuranAudio] timings of ") + id + QStringLiteral(" not reconciled: ")
                                        + exceptionText(std::current_exception());
        }
    }
    // Cleared once after all voices, also when a voice failed after some of its word files were
    // dropped; otherwise timings from deleted files could still be served from memory.
    if (wordsChanged)
        m_wordTimings.clearCache();
}

QFuture<void> QuranAudioDownloadController::refreshTimings()
{
    return refreshTimingsBody().future();
}

// Reconciles with what the device already has, so that this part also works without a server, then
// asks the server for newer timings and reconciles a second time only if some voice was updated. A
// failed check leaves the result of the first pass standing.
CoFuture<void> QuranAudioDownloadController::refreshTimingsBody()
{
    co_await awaitWhile(m_life, reconcileBody().future());
    if (!m_options.http || !m_options.audioServer)
        co_return;
    try {
        const QStringList ids = co_await awaitWhile(m_life, m_cache.reciterIdsOnDisk());
        QUrl base = *m_options.audioServer;
        // One trailing slash is cut before the suffix is added, so the paths "/audio" and
        // "/audio/" both give "/audio/timings".
        base.setPath(base.path().chopped(base.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/timings"));
        // A named function, not a temporary of the wait below (see readReconciledTimingFile). The
        // check may outlive the controller, which it then no longer asks.
        QuranAudioTimingUpdates::ShippedRevision shipped = [self = QPointer(this)](const QString& id) {
            if (!self)
                return QtFuture::makeReadyFuture(std::optional<QString>());
            return self->bundled().shippedRevision(id);
        };
        QFuture<QSet<QString>> checked =
            onUiThread(QuranAudioTimingUpdates::instance().checkServer(*m_options.http, base, std::move(shipped), ids));
        const QSet<QString> updated = co_await awaitWhile(m_life, std::move(checked));
        if (!updated.isEmpty())
            co_await awaitWhile(m_life, reconcileBody().future());
    } catch (...) {
    }
}

} // namespace sq
