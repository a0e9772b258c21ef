/*
 * Chooses what to show for a voice's portrait and fetches listed portraits in the background.
 * resolve answers at once from the server map, the cached entries and the shipped assets, and
 * queues a download when the cached address is not the listed one. A download passes through pump,
 * startJob, fetchJob and finishJob, is written by a worker, and only then enters m_cached, after
 * which the index is saved and views are told. Loading the index comes first: until it ends
 * m_folder is unset, so jobs and index saves wait for ensureReady. Workers get copies of paths and
 * bytes and touch no members.
 */
#include "packages/quran_audio/reciter_portraits.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/json/json_value.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "packages/quran_audio/qaloon_defaults_table.h"
#include "packages/quran_audio/quran_audio_art.h"
#include "packages/quran_audio/reciter_portrait_table.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

namespace sq {

namespace {

// Portraits that finish within this time share one revision change, so views are not refreshed for
// each file.
constexpr qint64 kPortraitBumpMs = 250;
constexpr int kPortraitHeadTimeoutMs = 30000;
constexpr int kPortraitStallTimeoutMs = 30000;
constexpr int kPortraitDeadlineMs = 60000;

void logPortraits(const QString& text)
{
    debugLog(u"reciter portraits: ", text);
}

// The address is part of the key, so a voice whose portrait moves to a new address can be fetched
// even if the old one failed or is still in flight.
QString portraitKey(const QString& id, const QString& url)
{
    return id + u'|' + url;
}

bool isUsablePortraitUrl(const QString& url)
{
    return !url.isEmpty() && isPermittedHttpUrl(QUrl(url));
}

// The server map as this cache keeps it: addresses we never fetch from are left out, as if
// the catalogue had not listed the voice.
QHash<QString, std::optional<QString>> permittedPortraitMap(const ReciterPortraitMap& map)
{
    // An id can be in three states: missing (not listed), present without a value (withdrawn), or
    // present with an address. Null and empty entries are kept on purpose, because resolve answers
    // none for them instead of falling back to the shipped asset.
    QHash<QString, std::optional<QString>> kept;
    for (const auto& [id, url] : map) {
        if (url && !url->isEmpty() && !isPermittedHttpUrl(QUrl(*url))) {
            logPortraits(QStringLiteral("%1: refused address dropped").arg(id));
            continue;
        }
        kept.insert(id, url);
    }
    return kept;
}

} // namespace

const ReciterPortraitSource& ReciterPortraitSource::none()
{
    static const ReciterPortraitSource nothing;
    return nothing;
}

quint32 fnv1a32(QByteArrayView bytes)
{
    quint32 hash = 0x811C9DC5u;
    for (const char byte : bytes) {
        // The cast to quint8 matters where char is signed: a byte of 0x80 or more would otherwise
        // be sign-extended and flip the upper bits of the hash as well. The multiplication wraps
        // modulo 2^32, as the algorithm expects.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The name depends only on id and address, so a new address usually gives a new name, and the
// replacement is written beside the older file, which stays usable until then. The id "a-b" gives
// "a_b_", eight digits and ".img"; the zero padding keeps short hashes at the length
// isReciterPortraitFileName demands.
QString reciterPortraitFileName(const QString& id, const QString& url)
{
    QString name = id;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!kept)
            c = u'_';
    }
    return name + u'_' + QStringLiteral("%1").arg(fnv1a32(url.toUtf8()), 8, 16, QLatin1Char('0')) + QStringLiteral(".img");
}

bool isReciterPortraitFileName(const QString& name)
{
    // The pattern admits no slash and no dot but the one in ".img", so a name from the index
    // cannot lead to another folder.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]*_[0-9a-f]{8}\\.img$"));
    return pattern.match(name).hasMatch();
}

std::optional<QString> reciterArtAssetPath(const QString& id)
{
    // The portraits the application ships (drawn by tools/sample_assets for the samples).
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> rows;
        for (const reciter_portrait_table::Row& row : reciter_portrait_table::kRows)
            rows.insert(QString::fromUtf16(row.id),
                        QLatin1String(reciter_portrait_table::kFolder) + QLatin1String(row.file));
        return rows;
    }();
    const auto it = table.constFind(id);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QPointF reciterAvatarImageAlignment(const std::optional<QString>& assetPath)
{
    // The default voice is the first built-in recitation.
    const std::optional<QString> defaultVoice = reciterArtAssetPath(QString::fromUtf16(qaloon_defaults::kRows[0].id));
    // The paths are compared, not the ids, so every voice that shares the default voice's picture
    // gets the same crop.
    if (assetPath && defaultVoice && *assetPath == *defaultVoice)
        return QPointF(0.0, -0.58);
    return QPointF(0.0, -1.0);
}

ReciterPortraits& ReciterPortraits::instance()
{
    // Created on first use and never deleted, so the destructor and its waits do not run for this
    // instance when the program exits.
    static ReciterPortraits* portraits = new ReciterPortraits();
    return *portraits;
}

ReciterPortraits::ReciterPortraits(QString folder, Clock& clock, ClientFactory clientFactory, AssetLookup assets,
                                   QObject* parent)
    : QObject(parent)
    , m_folderSetting(std::move(folder))
    , m_clock(clock)
    , m_clientFactory(std::move(clientFactory))
    , m_assets(std::move(assets))
{
}

ReciterPortraits::~ReciterPortraits()
{
    // The timer and the requests are stopped before the waits below, which are for file work
    // alone.
    m_bumpTimer.cancel();
    if (m_client)
        m_client->cancelAll();
    // File work under way ends before the folder can be handed to anyone else.
    m_indexWrite.waitForFinished();
    for (QFuture<void>& work : m_fileWork)
        work.waitForFinished();
    // Finishing the promises lets holders of futures from ensureReady and saveIndex see a normal
    // end; destroying them unfinished would cancel those futures.
    for (const auto& waiter : std::exchange(m_loadWaiters, {}))
        waiter->finish();
    for (const auto& waiter : std::exchange(m_saveWaiters, {}))
        waiter->finish();
}

std::optional<QString> ReciterPortraits::assetOf(const QString& id) const
{
    return m_assets ? m_assets(id) : reciterArtAssetPath(id);
}

void ReciterPortraits::bump()
{
    // The number rises before the signal, so a listener that reads revision() gets the new value.
    ++m_revision;
    emit revisionChanged();
}

void ReciterPortraits::bumpSoon()
{
    // A running timer is left alone, not restarted, so a steady stream of downloads cannot put the
    // bump off forever. Downloads ending at 0, 100 and 240 ms lead to one bump at 250 ms.
    if (m_bumpTimer.isActive())
        return;
    m_bumpTimer = m_clock.singleShot(kPortraitBumpMs, this, [this] { bump(); });
}

// What the worker hands back to adoptLoadedIndex. made says the folder exists, and it can be true
// together with an error: an unreadable index still leaves a usable folder. server stays unset
// when the index holds no server map, which differs from an empty map.
struct ReciterPortraits::LoadedIndex
{
    QString folder;
    bool made = false;
    QHash<QString, Cached> cached;
    std::optional<ReciterPortraitMap> server;
    QString error;
};

// The future finishes when loading ends, even if it failed, so callers still have to check
// m_folder.
QFuture<void> ReciterPortraits::ensureReady()
{
    if (m_loaded)
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QFuture<void> answer = waiter->future();
    m_loadWaiters.push_back(std::move(waiter));
    startLoading();
    return answer;
}

void ReciterPortraits::startLoading()
{
    // The flag is never reset: the index is read once in the life of the object, and later calls
    // return here.
    if (m_loadStarted)
        return;
    m_loadStarted = true;
    const QString folder = m_folderSetting.isEmpty() ? AppFolders::appSupport() + QStringLiteral("/reciter_portraits")
                                                     : m_folderSetting;
    // The folder is made, the index read and its files looked for in a worker; the interface
    // thread answers from memory meanwhile.
    auto loaded = std::make_shared<LoadedIndex>();
    QFuture<void> work = runInWorker(QStringLiteral("reciter portraits index read"), [folder, loaded] {
        loaded->folder = folder;
        if (!QDir().mkpath(folder)) {
            loaded->error = QStringLiteral("cannot create %1").arg(folder);
            return;
        }
        loaded->made = true;
        QFile file(folder + QStringLiteral("/index.json"));
        // No index is the normal state of a first run, so no error is reported and the cache
        // starts empty.
        if (!file.exists())
            return;
        std::optional<JsonValue> index;
        JsonError error;
        if (file.open(QIODevice::ReadOnly))
            index = JsonValue::parse(file.readAll(), &error);
        else
            error.message = file.errorString();
        if (!index) {
            loaded->error = error.toString();
            return;
        }
        if (!index->isObject())
            return;
        if (const JsonObject* cached = index->objectAt(u"cached")) {
            for (const auto& [id, entry] : *cached) {
                const std::optional<QString> url = entry.stringAt(u"url");
                const std::optional<QString> name = entry.stringAt(u"file");
                // A crafted name could point a later replacement at a file outside.
                if (!url || !name || !isReciterPortraitFileName(*name))
                    continue;
                // An entry whose file has vanished is left out, so resolve queues the portrait
                // again if the server map still lists it.
                if (QFileInfo::exists(folder + u'/' + *name))
                    loaded->cached.insert(id, Cached{*name, *url});
            }
        }
        if (const JsonObject* server = index->objectAt(u"server")) {
            ReciterPortraitMap map;
            for (const auto& [id, value] : *server) {
                // Null is how indexBytes stores a withdrawn portrait. Values of other types are
                // skipped, which leaves the voice unlisted.
                if (value.isNull())
                    map.append({id, std::nullopt});
                else if (value.isString())
                    map.append({id, *value.toString()});
            }
            loaded->server = std::move(map);
        }
    });
    keepFileWork(work);
    whenFinished(this, work, [loaded](ReciterPortraits& self, QFuture<void>) { self.adoptLoadedIndex(*loaded); });
}

void ReciterPortraits::adoptLoadedIndex(const LoadedIndex& loaded)
{
    if (!loaded.error.isEmpty())
        logPortraits(QStringLiteral("index unreadable (%1)").arg(loaded.error));
    if (loaded.made) {
        m_folder = loaded.folder;
        // Nothing is downloaded before loading ends, so the index's entries are all there is.
        for (auto it = loaded.cached.cbegin(); it != loaded.cached.cend(); ++it) {
            if (!m_cached.contains(it.key()))
                m_cached.insert(it.key(), it.value());
        }
        // A server map applied while the index was read is newer than the stored one.
        if (loaded.server && (!m_server || m_fromBundle)) {
            // Reached when no map has been applied yet or only the shipped one, which the stored
            // server map outranks. The stored addresses go through the same filter as fresh ones.
            m_fromBundle = false;
            m_server = permittedPortraitMap(*loaded.server);
        }
    }
    // Set before the waiters finish. One of them may call ensureReady again, and a promise added
    // at that point would never be finished, since loading does not run twice.
    m_loaded = true;
    bump();
    // The list is moved out first because finishing a promise can run code that calls back into
    // this object and changes m_loadWaiters.
    for (const auto& waiter : std::exchange(m_loadWaiters, {}))
        waiter->finish();
}

void ReciterPortraits::keepFileWork(const QFuture<void>& work)
{
    // Finished futures are dropped at each addition, so the list does not grow with every
    // portrait.
    std::erase_if(m_fileWork, [](const QFuture<void>& f) { return f.isFinished(); });
    m_fileWork.push_back(work);
}

// For a listed voice the order is: none if withdrawn or empty, the file of the listed address, an
// older file, the shipped asset, the address itself. For an unlisted voice it is the shipped
// asset, then the caller's imageUrl. The call may start loading and a download, so it is not a
// plain lookup.
ReciterPortraitSource ReciterPortraits::resolve(const QString& id, const QString& imageUrl)
{
    startLoading();
    const std::optional<QString> asset = assetOf(id);
    const auto cached = m_cached.constFind(id);
    if (m_server && m_server->contains(id)) {
        const std::optional<QString> url = m_server->value(id);
        if (!url || url->isEmpty())
            return ReciterPortraitSource::none();
        if (m_folder && cached != m_cached.constEnd() && cached->url == *url)
            return {ReciterPortraitSource::Kind::file, *m_folder + u'/' + cached->file};
        // Views may ask repeatedly while the download runs; queueDownload ignores addresses
        // already in flight or failed.
        queueDownload(id, *url);
        // The older picture is shown until the new one is written, which avoids a switch to the
        // asset and back.
        if (m_folder && cached != m_cached.constEnd())
            return {ReciterPortraitSource::Kind::file, *m_folder + u'/' + cached->file};
        if (asset)
            return {ReciterPortraitSource::Kind::asset, *asset};
        return {ReciterPortraitSource::Kind::url, *url};
    }
    if (asset)
        return {ReciterPortraitSource::Kind::asset, *asset};
    // This address comes from the caller and has not passed permittedPortraitMap, so it is checked
    // here.
    if (isUsablePortraitUrl(imageUrl))
        return {ReciterPortraitSource::Kind::url, imageUrl};
    return ReciterPortraitSource::none();
}

void ReciterPortraits::apply(const std::optional<ReciterPortraitMap>& map, bool fromBundle)
{
    if (!map)
        return;
    if (fromBundle && m_server && !m_fromBundle)
        return; // a shipped catalogue never overrides the server's
    m_server = permittedPortraitMap(*map);
    m_fromBundle = fromBundle;
    // A shipped map is not saved, and addresses that failed before stay marked.
    if (fromBundle) {
        bump();
        return;
    }
    // A new server map gives failed addresses another try. Nothing else empties this set, so
    // without it one failure would last as long as the object.
    m_failed.clear();
    bump();
    // Saved once loading has finished, so the stored entries are kept in the new index.
    whenFinished(this, ensureReady(), [](ReciterPortraits& self, QFuture<void>) { self.saveIndex(); });
}

// Stricter than resolve: the file counts only if it came from the address listed now, so an older
// picture awaiting replacement is not returned. It also starts neither loading nor a download, and
// answers none until loading has set m_folder.
std::optional<QString> ReciterPortraits::cachedFileFor(const QString& id) const
{
    if (!m_server || !m_folder)
        return std::nullopt;
    const auto server = m_server->constFind(id);
    const auto cached = m_cached.constFind(id);
    if (server == m_server->constEnd() || cached == m_cached.constEnd() || !*server || **server != cached->url)
        return std::nullopt;
    return *m_folder + u'/' + cached->file;
}

bool ReciterPortraits::withdrawn(const QString& id) const
{
    if (!m_server)
        return false;
    const auto it = m_server->constFind(id);
    // Only a listed null counts as withdrawn; an unlisted voice or an empty address does not.
    return it != m_server->constEnd() && !it->has_value();
}

void ReciterPortraits::queueDownload(const QString& id, const QString& url)
{
    const QString key = portraitKey(id, url);
    if (m_inFlight.contains(key) || m_failed.contains(key) || !isUsablePortraitUrl(url))
        return;
    // Marked when queued, not when started, so a job still waiting for a slot is not queued twice.
    m_inFlight.insert(key);
    m_queue.push_back(Job{id, url});
    pump();
}

void ReciterPortraits::pump()
{
    while (m_running < kMaxDownloads && !m_queue.empty()) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // The job has left the queue and the slot is counted before startJob runs, because
        // startJob can reach endJob at once, and that calls pump again from inside this loop. Each
        // slot taken here is given back by exactly one endJob.
        ++m_running;
        startJob(std::move(job));
    }
}

void ReciterPortraits::startJob(Job job)
{
    // A job first waits for loading: the folder and the entries it replaces are known then.
    if (!m_loaded) {
        // A job waiting for loading already holds one of the kMaxDownloads slots.
        whenFinished(this, ensureReady(), [job](ReciterPortraits& self, QFuture<void>) { self.fetchJob(job); });
        return;
    }
    fetchJob(job);
}

void ReciterPortraits::fetchJob(const Job& job)
{
    // After loading, a missing folder means it could not be created. The job ends without a
    // request and without marking the address as failed.
    if (!m_folder) {
        endJob(job);
        return;
    }
    if (!m_client)
        m_client = m_clientFactory ? m_clientFactory() : std::make_unique<QtHttpClient>();
    HttpRequest request = HttpRequest::get(QUrl(job.url));
    // The head and the pause between pieces as a portrait server is given; the whole body
    // within a minute and 4 MiB, whatever the server does.
    request.timeouts(kPortraitHeadTimeoutMs, kPortraitStallTimeoutMs, kPortraitDeadlineMs);
    request.cap(kMaxPortraitBytes);
    whenFinished(this, m_client->send(std::move(request)).result(), [job](ReciterPortraits& self, QFuture<HttpResult> done) {
        // A cancelled request may leave a future without a result, and result() must not be called
        // on that, so an empty HttpResult is passed instead.
        self.finishJob(job, done.isValid() && done.resultCount() > 0 ? done.result() : HttpResult{});
    });
}

void ReciterPortraits::finishJob(const Job& job, const HttpResult& result)
{
    const QString key = portraitKey(job.id, job.url);
    // Only status 200 with a body is accepted; a 204 or a 304 marks the address as failed just
    // like a 404.
    if (!m_folder || !result.ok() || result.status != 200 || result.body.isEmpty()) {
        m_failed.insert(key);
        // Only failures without an HTTP status are logged here, so a 404 stays silent.
        if (!result.ok() && result.status == 0 && !result.error.isEmpty())
            logPortraits(QStringLiteral("%1 not fetched (%2)").arg(job.id, result.describe()));
        endJob(job);
        return;
    }
    const QString name = reciterPortraitFileName(job.id, job.url);
    const QString folder = *m_folder;
    // Written (".part", flushed, renamed) in a worker; the entry is recorded once the file is
    // there, so no view is given a file that is still being written.
    auto error = std::make_shared<QString>();
    QFuture<void> write = runInWorker(QStringLiteral("reciter portrait write"),
                                      [path = folder + u'/' + name, bytes = result.body, error] {
                                          // The callback below takes an empty error text to mean
                                          // success, so a failed write must leave some text even
                                          // if writeFileAtomically gave none.
                                          if (!writeFileAtomically(path, bytes, error.get(), QStringLiteral(".part"))
                                              && error->isEmpty())
                                              *error = QStringLiteral("cannot write %1").arg(path);
                                      });
    keepFileWork(write);
    whenFinished(this, write, [job, name, folder, error](ReciterPortraits& self, QFuture<void>) {
        if (!error->isEmpty()) {
            self.m_failed.insert(portraitKey(job.id, job.url));
            logPortraits(QStringLiteral("%1 not fetched (%2)").arg(job.id, *error));
            self.endJob(job);
            return;
        }
        // Copied before the insert below overwrites the entry, as the older file name is needed
        // for the removal.
        const std::optional<Cached> older =
            self.m_cached.contains(job.id) ? std::optional(self.m_cached.value(job.id)) : std::nullopt;
        self.m_cached.insert(job.id, Cached{name, job.url});
        // With equal names the write has already replaced the older file, and removing it would
        // delete the new portrait.
        if (older && older->file != name) {
            // Nothing resolves to the older file any more; a failure to delete it is ignored.
            self.keepFileWork(runInWorker(QStringLiteral("reciter portrait removal"),
                                          [path = folder + u'/' + older->file] { QFile::remove(path); }));
        }
        // The removal and this save run independently. If the program ends between them, the
        // stored index may name a file that is gone, and the existence check at loading drops that
        // entry.
        self.saveIndex();
        self.bumpSoon();
        self.endJob(job);
    });
}

void ReciterPortraits::endJob(const Job& job)
{
    // Released only after the outcome is recorded in m_cached or m_failed, so the same address is
    // not queued again in between.
    m_inFlight.remove(portraitKey(job.id, job.url));
    --m_running;
    pump();
}

QByteArray ReciterPortraits::indexBytes() const
{
    JsonObject cached;
    // QHash iterates in no fixed order, so the ids are sorted before they are written.
    QStringList ids = m_cached.keys();
    ids.sort();
    for (const QString& id : ids) {
        const Cached& entry = m_cached[id];
        cached.insert(id, JsonObject{{QStringLiteral("url"), entry.url}, {QStringLiteral("file"), entry.file}});
    }
    JsonObject index;
    index.insert(QStringLiteral("cached"), std::move(cached));
    // A shipped map is left out because the next run would load it as the server's, and apply
    // would then refuse newer shipped catalogues.
    if (m_server && !m_fromBundle) {
        JsonObject server;
        QStringList serverIds = m_server->keys();
        serverIds.sort();
        for (const QString& id : serverIds) {
            const std::optional<QString> url = m_server->value(id);
            server.insert(id, url ? JsonValue(*url) : JsonValue(nullptr));
        }
        index.insert(QStringLiteral("server"), std::move(server));
    }
    return JsonValue(std::move(index)).toJson();
}

// Before loading has ended there is no folder, and the call returns a finished future without
// writing anything. During a write, three calls set the same flag and lead to one more write, not
// three. The future tells that saving has ended, not that it succeeded, since a failed write is
// only logged.
QFuture<void> ReciterPortraits::saveIndex()
{
    if (!m_folder)
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QFuture<void> answer = waiter->future();
    m_saveWaiters.push_back(std::move(waiter));
    if (m_saving) {
        m_saveAgain = true;
        return answer;
    }
    m_saving = true;
    writeIndexLoop();
    return answer;
}

void ReciterPortraits::writeIndexLoop()
{
    // Cleared before indexBytes takes its snapshot on this thread: changes made after this point
    // are not in these bytes and need another pass.
    m_saveAgain = false;
    ++m_indexWrites;
    const QString path = *m_folder + QStringLiteral("/index.json");
    m_indexWrite = runInWorker(QStringLiteral("reciter portraits index"), [path, bytes = indexBytes()] {
        QString error;
        if (!writeFileAtomically(path, bytes, &error, QStringLiteral(".part")))
            logPortraits(QStringLiteral("index not saved (%1)").arg(error));
    });
    whenFinished(this, m_indexWrite, [](ReciterPortraits& self, QFuture<void>) {
        // Callers of the first save wait for the repeated write too, as the waiters are finished
        // only when no further save was asked for.
        if (self.m_saveAgain) {
            self.writeIndexLoop();
            return;
        }
        // Reset before the waiters finish, so a save requested from one of them starts its own
        // write and does not merely set a flag that nobody would read.
        self.m_saving = false;
        for (const auto& waiter : std::exchange(self.m_saveWaiters, {}))
            waiter->finish();
    });
}

QuranAudioPortraits quranAudioPortraitsOf(ReciterPortraits& portraits)
{
    // The QPointer becomes null when the cache is destroyed, so the first two functions may
    // outlive it: they then answer none and false.
    QPointer<ReciterPortraits> cache(&portraits);
    QuranAudioPortraits answer;
    answer.cachedFileFor = [cache](const QString& id) { return cache ? cache->cachedFileFor(id) : std::nullopt; };
    answer.withdrawn = [cache](const QString& id) { return cache && cache->withdrawn(id); };
    // Reads the shipped table directly, not the cache's own m_assets, and therefore needs no live
    // cache.
    answer.assetPathFor = [](const QString& id) { return reciterArtAssetPath(id); };
    return answer;
}

} // namespace sq
