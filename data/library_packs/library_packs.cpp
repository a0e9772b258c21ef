/*
 * Fetches catalogues and packs from a content host, stores them in one folder per kind, and
 * reports changes through progress and revision signals. A download marks its id as running, fills
 * a working folder surah by surah, and only then has it installed and listed. Disk work runs in
 * workers; the sets of running and cancelled ids and the progress map are touched between those
 * steps, never inside them. The coroutines wait through m_life, which the destructor ends.
 */
#include "data/library_packs/library_packs.h"

#include "core/async/clock.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "data/library_packs/internal/pack_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringDecoder>

namespace sq {

namespace {

using namespace library_packs_internal;

// Holds the shared store: instance() fills it on first use, and installForTesting can replace it.
std::unique_ptr<LibraryPacks>& sharedSlot()
{
    static std::unique_ptr<LibraryPacks> slot;
    return slot;
}

QUrl& contentHost()
{
    static QUrl host;
    return host;
}

void logPacks(const QString& message)
{
    debugLog(u"[LibraryPacks] ", message);
}

// The decoder works lazily, so the conversion to QString is what runs it and sets the error flag.
// The Stateless flag makes a sequence cut off at the end an error instead of a state kept for a
// next call.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

// A status (or a body past the cap) is the server's answer; a try that broke or timed out on
// the way is tried again.
bool isServersAnswer(const HttpResult& answer)
{
    return answer.ok() || answer.error.startsWith(QStringLiteral("http-")) || answer.error == http_error::tooLarge;
}

// The steps the coroutines of the store wait for, each built here, outside them: gcc 12
// destroys a lambda or a braced temporary of a co_await expression twice (and a by-value
// parameter holding optionals once too often), so the coroutines await futures made by these
// functions and take a pack through a shared pointer.

QFuture<HttpResult> fetch(HttpClient& http, const QUrl& url, int timeoutMs, qint64 cap)
{
    return onUiThread(http.send(HttpRequest::get(url).timeouts(timeoutMs, timeoutMs, timeoutMs).cap(cap)).result());
}

// Only a list that parses replaces the stored copy: a broken answer must not cost the user the
// catalogue that worked offline.
QFuture<QList<LibraryPackInfo>> readCatalog(LibraryPackKind kind, const QString& folder, const QByteArray& fresh, bool isFresh)
{
    return onUiThread(runInWorker(QStringLiteral("library pack catalogue"), [kind, folder, fresh, isFresh] {
        const QString stored = folder + QStringLiteral("/catalog.json");
        // A fresh list is parsed, stored byte for byte as received and returned; a failed write is
        // only logged, since the parsed list is good. A refused answer falls through to the stored
        // copy.
        if (isFresh) {
            if (std::optional<QList<LibraryPackInfo>> parsed = parseLibraryPackList(kind, fresh)) {
                ensureFolder(folder);
                if (!writeFileAtomically(stored, fresh))
                    logPacks(QStringLiteral("catalogue copy not written: ") + stored);
                return *parsed;
            }
            logPacks(QStringLiteral("catalogue answer refused: not a list of packs"));
        }
        QFile file(stored);
        if (!file.open(QIODevice::ReadOnly))
            return QList<LibraryPackInfo>();
        // A missing or unreadable copy gives an empty list, which the caller cannot tell from an
        // empty catalogue.
        return parseLibraryPackList(kind, file.readAll()).value_or(QList<LibraryPackInfo>());
    }));
}

QFuture<QStringList> prepareWorkingFolder(const QString& folder, const QString& part)
{
    return onUiThread(runInWorker(QStringLiteral("library pack folder"), [folder, part] {
        ensureFolder(folder);
        // Must come before the install, which clears "<id>.old": after an interrupted install that
        // folder may be the only complete copy of the pack.
        recoverInstalls(folder);
        if (!QDir().mkpath(part))
            throw LibraryPackError(QStringLiteral("working folder not made: ") + part);
        // The surah files an earlier, unfinished download left here; downloadBody does not fetch
        // them again.
        return filesIn(part);
    }));
}

// The decoded value is dropped, as decoding serves only as a check: a body that does not decode
// throws before anything is written.
QFuture<void> keepSurahFile(const QByteArray& body, const QString& target)
{
    return onUiThread(runInWorker(QStringLiteral("library pack file"), [body, target] {
        (void)LibrarySurahFile::decode(body);
        QString error;
        if (!writeFileAtomically(target, body, &error, QStringLiteral(".part")))
            throw LibraryPackError(QStringLiteral("surah file not written: ") + error);
    }));
}

// The folder goes into place before the list names it. If writing the list fails, the new folder
// stays but the download reports failure.
QFuture<void> installPack(const QString& folder, const LibraryPackInfo& pack)
{
    return onUiThread(runInWorker(QStringLiteral("library pack install"), [folder, pack] {
        installFolder(folder, pack.id);
        changeInstalled(pack.kind, folder, [&pack](QList<LibraryPackInfo>& packs) {
            // Removing the old entry first keeps ids unique when a pack is installed again; the
            // entry moves to the end of the list.
            packs.removeIf([&pack](const LibraryPackInfo& p) { return p.id == pack.id; });
            packs.append(pack);
        });
    }));
}

QFuture<void> removePack(LibraryPackKind kind, const QString& folder, const QString& id)
{
    return onUiThread(runInWorker(QStringLiteral("library pack removal"), [kind, folder, id] {
        recoverInstalls(folder);
        // Folders go before the list entry, so when a deletion fails the pack is still listed and
        // can be removed again.
        removeFolders(folder, id);
        changeInstalled(kind, folder, [&id](QList<LibraryPackInfo>& packs) {
            packs.removeIf([&id](const LibraryPackInfo& p) { return p.id == id; });
        });
    }));
}

} // namespace

LibraryPacks::LibraryPacks(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    if (!m_ports.clock)
        m_ports.clock = &Clock::system();
}

LibraryPacks::~LibraryPacks()
{
    // Done while the members still exist, because coroutines waiting through awaitWhile use them
    // when they go on.
    m_life.end();
}

LibraryPacks& LibraryPacks::instance()
{
    auto& slot = sharedSlot();
    if (!slot) {
        Ports ports;
        ports.http = lazyQtHttpClient();
        // Reads the host at each request, so setContentHost also takes effect after the store has
        // been built.
        ports.host = [] { return contentHost(); };
        ports.root = AppFolders::appSupport() + QStringLiteral("/library_packs");
        slot = std::make_unique<LibraryPacks>(std::move(ports));
    }
    return *slot;
}

void LibraryPacks::setContentHost(const QUrl& host)
{
    contentHost() = host;
}

// Destroys the store held before, so references from earlier instance() calls end here. A null
// pointer empties the slot, and the next instance() builds the normal store.
void LibraryPacks::installForTesting(std::unique_ptr<LibraryPacks> packs)
{
    sharedSlot() = std::move(packs);
}

QString LibraryPacks::kindFolder(LibraryPackKind kind) const
{
    return m_ports.root + u'/' + libraryPackSegment(kind);
}

// An invalid id gives an empty string, so no path is ever built from it.
QString LibraryPacks::folderOf(LibraryPackKind kind, const QString& id) const
{
    if (!LibraryPackInfo::isValidId(id))
        return QString();
    return kindFolder(kind) + u'/' + id;
}

QVariantMap LibraryPacks::progressValue() const
{
    QVariantMap map;
    for (auto it = m_progress.cbegin(); it != m_progress.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// A fraction sets the entry for the id and none removes it; either way listeners are told.
void LibraryPacks::setProgress(const QString& id, std::optional<double> fraction)
{
    // A new map each time: a listener that kept the old one never sees it change under it.
    QHash<QString, double> next = m_progress;
    if (fraction)
        next.insert(id, *fraction);
    else
        next.remove(id);
    m_progress = std::move(next);
    emit progressChanged();
}

// Called once the installed list on disk has changed, so a listener that reads it again sees the
// new state.
void LibraryPacks::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

// Appends to whatever path the host has, minus its trailing slashes. A host path of "/base/" with
// tafsir and "catalog.json" gives "/base/vererivoru/tafsir/catalog.json".
QUrl LibraryPacks::serviceUrl(LibraryPackKind kind, const QStringList& path) const
{
    QUrl url = m_ports.host ? m_ports.host() : QUrl();
    QString p = url.path();
    while (p.endsWith(u'/'))
        p.chop(1);
    p += QStringLiteral("/vererivoru/") + libraryPackSegment(kind);
    // Each part is encoded by itself, so a slash inside one becomes %2F and stays in its segment.
    // StrictMode then takes these escapes as they are.
    for (const QString& part : path)
        p += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(part));
    url.setPath(p, QUrl::StrictMode);
    return url;
}

// The promise is shared because the timer callback needs it after this function has returned, and
// QPromise itself cannot be copied.
QFuture<void> LibraryPacks::wait(qint64 ms)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    m_ports.clock->singleShot(ms, this, [promise] { promise->finish(); });
    return done;
}

QFuture<QList<LibraryPackInfo>> LibraryPacks::catalog(LibraryPackKind kind)
{
    return catalogBody(kind).future();
}

// Asks the service first and falls back to the stored copy. When the URL is not permitted or there
// is no HTTP port, no request is made and the stored copy is read straight away.
CoFuture<QList<LibraryPackInfo>> LibraryPacks::catalogBody(LibraryPackKind kind)
{
    const QString folder = kindFolder(kind);
    HttpResult answer;
    const QUrl url = serviceUrl(kind, {QStringLiteral("catalog.json")});
    if (isPermittedHttpUrl(url) && m_ports.http) {
        QFuture<HttpResult> asking = fetch(m_ports.http(), url, kCatalogTimeoutMs, kCatalogCap);
        answer = co_await awaitWhile(m_life, std::move(asking));
    }
    // Only a 200 whose body is valid UTF-8 is offered to readCatalog, which still has to parse it
    // before replacing the stored copy.
    const bool fresh = answer.ok() && answer.status == 200 && isUtf8(answer.body);
    if (!fresh)
        logPacks(QStringLiteral("catalogue of %1 not fetched (%2)").arg(libraryPackSegment(kind), answer.describe()));
    QFuture<QList<LibraryPackInfo>> reading = readCatalog(kind, folder, fresh ? answer.body : QByteArray(), fresh);
    const QList<LibraryPackInfo> packs = co_await awaitWhile(m_life, std::move(reading));
    co_return packs;
}

// Any failure gives an empty list, so the returned future does not fail. Recovery runs first, as a
// pack may still lie under its ".old" name.
QFuture<QList<LibraryPackInfo>> LibraryPacks::installed(LibraryPackKind kind)
{
    const QString folder = kindFolder(kind);
    return runInWorker(QStringLiteral("library packs installed"), [kind, folder] {
               recoverInstalls(folder);
               return readInstalled(kind, folder);
           })
        .onFailed([] { return QList<LibraryPackInfo>(); });
}

// A missing file gives none, the mark of a surah the pack does not have. A file that is too large
// or cannot be opened is an error instead.
QFuture<std::optional<QByteArray>> LibraryPacks::surahBytes(const QString& folder, int surah)
{
    const QString path = folder + u'/' + LibrarySurahFile::fileName(surah);
    return runInWorker(QStringLiteral("library pack surah"), [path]() -> std::optional<QByteArray> {
        QFile file(path);
        if (!file.exists())
            return std::nullopt;
        if (file.size() > LibrarySurahFile::kMaxFileBytes)
            throw LibraryPackError(QStringLiteral("surah file past its cap: ") + path);
        if (!file.open(QIODevice::ReadOnly))
            throw LibraryPackError(QStringLiteral("surah file not read: ") + file.errorString());
        // Bounds the read even if the file has grown since its size was checked.
        return file.read(LibrarySurahFile::kMaxFileBytes + 1);
    });
}

// Only leaves a mark, which downloadBody looks at before each surah; a request under way is
// finished first. An id that is not downloading is ignored, so no mark waits for a later run.
void LibraryPacks::cancel(const QString& id)
{
    if (isDownloading(id))
        m_cancelled.insert(id);
}

// Gives false at once for an invalid id or one already downloading. The id is marked as running
// before the coroutine starts, so a second call is refused from then on.
QFuture<bool> LibraryPacks::download(const LibraryPackInfo& pack)
{
    if (isDownloading(pack.id) || !LibraryPackInfo::isValidId(pack.id))
        return QtFuture::makeReadyFuture(false);
    m_running.insert(pack.id);
    return downloadBody(std::make_shared<const LibraryPackInfo>(pack)).future();
}

// Returns the first result that is the server's answer, whether good or bad, and retries other
// failures. The pause grows with the attempt: 2 s after the first, 4 s after the second. The URL
// is taken by value because the coroutine outlives the call.
CoFuture<HttpResult> LibraryPacks::fetchWithRetries(QUrl url)
{
    HttpResult answer;
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // Starts each try from a blank result, so a blocked URL does not carry the status or body
        // of an earlier try.
        answer = HttpResult();
        if (isPermittedHttpUrl(url) && m_ports.http) {
            QFuture<HttpResult> asking = fetch(m_ports.http(), url, kFileTimeoutMs, LibrarySurahFile::kMaxFileBytes);
            answer = co_await awaitWhile(m_life, std::move(asking));
        } else {
            answer.error = http_error::blocked;
        }
        if (isServersAnswer(answer))
            co_return answer;
        logPacks(QStringLiteral("%1: try %2 failed (%3)").arg(url.path(), QString::number(attempt), answer.describe()));
        QFuture<void> waiting = wait(2000ll * attempt);
        co_await awaitWhile(m_life, std::move(waiting));
    }
    co_return answer;
}

// Gives true only when the pack is installed and listed. A stop or failure after the working
// folder is made gives false and leaves that folder, so the next download of the same id continues
// from its files.
CoFuture<bool> LibraryPacks::downloadBody(std::shared_ptr<const LibraryPackInfo> pack)
{
    const QString id = pack->id;
    const QString folder = kindFolder(pack->kind);
    const QString part = folder + u'/' + id + QStringLiteral(".part");
    m_cancelled.remove(id);
    // The working folder must be made, or the call itself fails (before any progress shows).
    QStringList present;
    try {
        QFuture<QStringList> preparing = prepareWorkingFolder(folder, part);
        present = co_await awaitWhile(m_life, std::move(preparing));
    } catch (...) {
        // No progress has been shown yet, so the running mark is all there is to undo before the
        // error reaches the caller.
        m_running.remove(id);
        throw;
    }
    setProgress(id, 0.0);
    bool ok = false;
    try {
        bool stopped = false;
        for (int surah = 1; surah <= kSurahCount && !stopped; ++surah) {
            if (m_cancelled.contains(id)) {
                stopped = true;
                break;
            }
            const QString name = LibrarySurahFile::fileName(surah);
            // Files already present skip the request but still move progress on: at surah 57 of
            // 114 it shows 0.5 either way.
            if (!present.contains(name)) {
                const QUrl url = serviceUrl(pack->kind, {id, name});
                QFuture<HttpResult> asking = fetchWithRetries(url).future();
                const HttpResult answer = co_await awaitWhile(m_life, std::move(asking));
                // Every try failed on the way, so later surahs would probably fare no better; the
                // files kept so far wait for another download.
                if (!isServersAnswer(answer)) {
                    stopped = true;
                    break;
                }
                // A 200 is checked and stored. A 404 means the pack has no such surah, and the
                // loop goes on without a file. Any other answer stops the download.
                if (answer.status == 200 && answer.ok()) {
                    // Checked whole before a byte is kept: a file once in the working folder
                    // is never fetched again.
                    QFuture<void> keeping = keepSurahFile(answer.body, part + u'/' + name);
                    co_await awaitWhile(m_life, std::move(keeping));
                } else if (answer.status != 404 || !answer.error.startsWith(QStringLiteral("http-"))) {
                    logPacks(QStringLiteral("%1: stopped at %2 (%3)").arg(id, name, answer.describe()));
                    stopped = true;
                    break;
                }
            }
            setProgress(id, double(surah) / kSurahCount);
        }
        // Reached only after every surah was stored or answered with 404, so a partly fetched
        // folder never replaces an installed pack.
        if (!stopped) {
            QFuture<void> installing = installPack(folder, *pack);
            co_await awaitWhile(m_life, std::move(installing));
            bumpRevision();
            ok = true;
        }
    } catch (...) {
        // Covers bodies that do not decode and failed writes or installs; the caller sees false,
        // not an exception.
        logPacks(QStringLiteral("%1: download failed (%2)").arg(id, exceptionText(std::current_exception())));
    }
    m_cancelled.remove(id);
    // Cleared before setProgress emits its signal, so a listener that reacts by starting the
    // download again is not refused.
    m_running.remove(id);
    setProgress(id, std::nullopt);
    co_return ok;
}

QFuture<void> LibraryPacks::remove(LibraryPackKind kind, const QString& id)
{
    return removeBody(kind, id).future();
}

// An invalid id ends quietly with nothing changed. If the removal fails, the error passes to the
// caller and the revision stays as it was.
CoFuture<void> LibraryPacks::removeBody(LibraryPackKind kind, QString id)
{
    if (!LibraryPackInfo::isValidId(id))
        co_return;
    QFuture<void> removing = removePack(kind, kindFolder(kind), id);
    co_await awaitWhile(m_life, std::move(removing));
    bumpRevision();
}

} // namespace sq
