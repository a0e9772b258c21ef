/*
 * Drives one book's pack through coroutines, with hashing, unpacking and removal done in workers
 * whose results come back through onUiThread. A download goes from the catalogue entry to its
 * addresses, a part file, a digest check and then installFromZip, and each stage reports through
 * publish into m_state. Whether the book is installed is settled by the manifest on disk, not by
 * that state. Manifest and text are read on demand and memoised; a finished install or removal
 * drops both memos and raises the generation, so readers know to ask again.
 */
#include "data/book_pack/book_pack.h"

#include "core/assets/asset_bundle.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "data/book_pack/internal/book_pack_files.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStringDecoder>

namespace sq {

namespace {

using namespace book_pack_internal;

// Holds the one pack that reviv() hands out. Function-local statics like this one are built on
// first use, so no other static's start-up order matters.
std::unique_ptr<BookPack>& sharedSlot()
{
    static std::unique_ptr<BookPack> slot;
    return slot;
}

// Read through the port's lambda at every catalogue request, so a host set after the shared pack
// was made still takes effect.
QUrl& contentHost()
{
    static QUrl host;
    return host;
}

std::function<void(int)>& swapHook()
{
    static std::function<void(int)> hook;
    return hook;
}

void logPack(const QString& message)
{
    debugLog(u"[BookPack] ", message);
}

// True when the bytes decode without error. Stateless makes a sequence cut off at the end count as
// an error instead of being held back for a next call. The decoder works lazily: the conversion to
// QString does the decoding, so hasError() means something only after it.
bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    return !decoder.hasError();
}

// The steps the coroutines wait for, each made here, outside the co_await expression (gcc 12
// destroys a lambda or braced temporary there twice).

QFuture<HttpResult> fetchCatalogue(HttpClient& http, const QUrl& url)
{
    return onUiThread(http.send(HttpRequest::get(url)
                                    .timeouts(BookPack::kCatalogueTimeoutMs, BookPack::kCatalogueTimeoutMs,
                                              BookPack::kCatalogueTimeoutMs)
                                    .cap(BookPack::kCatalogueCap))
                          .result());
}

// Gives false for an empty path as well as for a failed write. catalogueBody passes only bytes
// that were valid UTF-8 and parsed, so a bad answer never replaces a good copy.
QFuture<bool> keepCatalogue(const QString& path, const QByteArray& text)
{
    return onUiThread(runInWorker(QStringLiteral("book catalogue copy"), [path, text] {
        QString error;
        const bool ok = !path.isEmpty() && writeFileAtomically(path, text, &error, QStringLiteral(".part"));
        if (!ok)
            logPack(QStringLiteral("catalogue copy not written: ") + error);
        return ok;
    }));
}

// None for an empty path, a file that does not open or one above the cap; a file of exactly cap
// bytes is still read, and an empty file gives empty bytes, not none.
QFuture<std::optional<QByteArray>> readFileInWorker(const QString& path, qint64 cap)
{
    return onUiThread(runInWorker(QStringLiteral("book catalogue read"), [path, cap]() -> std::optional<QByteArray> {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > cap)
            return std::nullopt;
        return file.readAll();
    }));
}

QFuture<std::optional<QByteArray>> readPackaged(const std::function<std::optional<QByteArray>()>& source)
{
    return onUiThread(runInWorker(QStringLiteral("book catalogue asset"), [source]() -> std::optional<QByteArray> {
        return source ? source() : std::nullopt;
    }));
}

QFuture<QString> digestInWorker(const QString& path)
{
    return onUiThread(runInWorker(QStringLiteral("book pack digest"), [path] { return sha256OfFile(path); }));
}

// Unpacks into "<id>.part" beside the book folder and swaps only after unpackAndVerify gives no
// reason against the pack. Until the swap, the installed book is untouched.
QFuture<void> unpackInWorker(const QString& books, const QString& id, const QString& zipPath, const QString& digest)
{
    // Copied here, on the caller's thread, so the worker never reads the shared static while a
    // test may be setting it.
    std::function<void(int)> hook = swapHook();
    return onUiThread(runInWorker(QStringLiteral("book pack install"), [books, id, zipPath, digest, hook] {
        const QString staging = books + u'/' + id + QStringLiteral(".part");
        // An earlier install may have stopped halfway; its files must not mix with those of this
        // pack.
        QDir(staging).removeRecursively();
        if (const std::optional<QString> reason = unpackAndVerify(zipPath, staging, digest, id)) {
            QDir(staging).removeRecursively();
            throw BookPackInvalid(*reason);
        }
        swapIntoPlace(books, id, hook);
    }));
}

// Clears the book folder and the two names that can stand beside it, for a book "x" the folders
// "x", "x.part" and "x.old".
QFuture<void> removeInWorker(const QString& books, const QString& id)
{
    return onUiThread(runInWorker(QStringLiteral("book pack removal"), [books, id] {
        for (const QString& suffix : {QString(), QStringLiteral(".part"), QStringLiteral(".old")}) {
            const QString path = books + u'/' + id + suffix;
            // A link is removed as a link. removeRecursively() on it would empty the folder it
            // points to.
            if (QFileInfo(path).isSymLink())
                QFile::remove(path);
            else
                QDir(path).removeRecursively();
        }
    }));
}

} // namespace

BookPack::BookPack(QString id, Ports ports, QObject* parent)
    : QObject(parent)
    , m_id(std::move(id))
    , m_ports(std::move(ports))
{
}

// Ends the lifetime that the coroutines' waits are given, and only then cancels the transfer that
// fetchInto may still be waiting for.
BookPack::~BookPack()
{
    m_life.end();
    m_call.cancel();
}

BookPack& BookPack::reviv()
{
    auto& slot = sharedSlot();
    if (!slot) {
        Ports ports;
        ports.http = lazyQtHttpClient();
        ports.host = [] { return contentHost(); };
        ports.root = AppFolders::appSupport() + QStringLiteral("/library_packs");
        // An unreadable asset becomes "none" here, so catalogueBody sees it as one more source
        // without an answer rather than as an exception.
        ports.packagedCatalogue = []() -> std::optional<QByteArray> {
            try {
                return AssetBundle::read(kCatalogueAsset);
            } catch (const Error& e) {
                logPack(e.message());
                return std::nullopt;
            }
        };
        slot = std::make_unique<BookPack>(kRevivId, std::move(ports));
    }
    return *slot;
}

void BookPack::setContentHost(const QUrl& host)
{
    contentHost() = host;
}

// Destroys the pack held so far, so a reference taken earlier from reviv() must not be used after
// this call.
void BookPack::installForTesting(std::unique_ptr<BookPack> pack)
{
    sharedSlot() = std::move(pack);
}

void BookPack::setSwapHookForTesting(std::function<void(int step)> hook)
{
    swapHook() = std::move(hook);
}

// Does more than name a path: each call makes the folder and runs recoverSwap. Since folder(),
// manifestOnDisk() and the readers go through here, an interrupted swap is dealt with before
// anything is read.
QString BookPack::booksFolder() const
{
    const QString books = m_ports.root + QStringLiteral("/books");
    if (!QDir().mkpath(books))
        logPack(QStringLiteral("books folder not made: ") + books);
    recoverSwap(books, m_id);
    return books;
}

QString BookPack::folder() const
{
    return booksFolder() + u'/' + m_id;
}

// Trailing slashes of the host's path are dropped before joining, so "/content/" and "/content"
// both give "/content/books/<id>.catalogue.json", and a host without a path gives
// "/books/<id>.catalogue.json".
QUrl BookPack::catalogueUrl() const
{
    QUrl url = m_ports.host ? m_ports.host() : QUrl();
    QString path = url.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/books/") + m_id + QStringLiteral(".catalogue.json"));
    return url;
}

// The single place where m_state changes. m_published records that a state was given out at least
// once, which isInstalled() needs to tell "not installed" from "not looked yet".
void BookPack::publish(BookPackState next)
{
    m_state = next;
    m_published = true;
    emit stateChanged();
}

// The memos go before the signal, so a listener that reads the manifest or text in its slot gets
// the new install and not the old one.
void BookPack::forgetMemos()
{
    m_manifest.reset();
    m_text.reset();
    ++m_generation;
    emit installGenerationChanged();
}

bool BookPack::manifestOnDisk() const
{
    return QFileInfo::exists(folder() + QStringLiteral("/manifest.json"));
}

bool BookPack::isInstalled()
{
    const bool answer = manifestOnDisk();
    // A running download owns the state, so nothing is published over its progress. An unchanged
    // answer is not published either, which keeps the failed mark of the last download: with
    // installed false and failed true, a disk check that again says false leaves both as they are.
    if (!downloading() && (!m_published || answer != m_state.installed))
        publish({answer, std::nullopt, false});
    return answer;
}

QFuture<std::optional<BookCatalogueEntry>> BookPack::catalogue(bool remote)
{
    return catalogueBody(remote).future();
}

// Tries the service, the kept copy and the packaged asset in that order, and falls to the next
// when one gives no entry. With remote false the network step is skipped.
CoFuture<std::optional<BookCatalogueEntry>> BookPack::catalogueBody(bool remote)
{
    const QString cache = booksFolder() + u'/' + m_id + QStringLiteral(".catalogue.json");
    const QUrl url = catalogueUrl();
    if (remote && m_ports.http && isPermittedHttpUrl(url)) {
        QFuture<HttpResult> asking = fetchCatalogue(m_ports.http(), url);
        const HttpResult answer = co_await awaitWhile(m_life, std::move(asking));
        if (answer.ok() && answer.status == 200 && isUtf8(answer.body)) {
            if (std::optional<BookCatalogueEntry> entry = BookCatalogueEntry::parse(answer.body, m_id)) {
                QFuture<bool> keeping = keepCatalogue(cache, answer.body);
                const bool kept = co_await awaitWhile(m_life, std::move(keeping));
                // A fetched entry counts only once its copy is on disk. When the write fails,
                // control falls through to the older copy and then to the asset.
                if (kept)
                    co_return entry;
            } else {
                logPack(QStringLiteral("catalogue answer refused"));
            }
        } else {
            logPack(QStringLiteral("catalogue not fetched (%1)").arg(answer.describe()));
        }
    }
    QFuture<std::optional<QByteArray>> readingCache = readFileInWorker(cache, kCatalogueCap);
    const std::optional<QByteArray> kept = co_await awaitWhile(m_life, std::move(readingCache));
    if (kept) {
        if (std::optional<BookCatalogueEntry> entry = BookCatalogueEntry::parse(*kept, m_id))
            co_return entry;
    }
    QFuture<std::optional<QByteArray>> readingAsset = readPackaged(m_ports.packagedCatalogue);
    const std::optional<QByteArray> packaged = co_await awaitWhile(m_life, std::move(readingAsset));
    if (packaged && isUtf8(*packaged))
        co_return BookCatalogueEntry::parse(*packaged, m_id);
    co_return std::nullopt;
}

// Sets the flag as well as cancelling the call, because there may be no transfer to stop: during
// the catalogue request or a digest, downloadBody notices only the flag. Once installing has begun
// the flag is not looked at on success, so the pack still ends up installed.
void BookPack::cancel()
{
    if (!downloading())
        return;
    m_cancel = true;
    m_call.cancel();
}

QFuture<bool> BookPack::download()
{
    if (downloading())
        return QtFuture::makeReadyFuture(false);
    return downloadBody().future();
}

// Fetches one address into partPath; false means "try the next one". The parameters are taken by
// value because the coroutine still uses them after it has been suspended, when a caller's
// temporary would be gone.
CoFuture<bool> BookPack::fetchInto(QUrl url, qint64 bytes, QString partPath, int serial)
{
    if (!isPermittedHttpUrl(url) || !m_ports.http) {
        logPack(url.toString() + QStringLiteral(": not an address we download from"));
        co_return false;
    }
    HttpRequest request = HttpRequest::get(url).timeouts(kAnswerTimeoutMs, kSilenceTimeoutMs);
    // Both paths name the same file, and neither resuming nor finalizing is asked for: the bytes
    // stay at partPath for the digest, and what a previous address left there is not continued
    // with bytes from this one.
    request.sink = HttpSink::File;
    request.filePath = partPath;
    request.partPath = partPath;
    request.resume = false;
    request.finalize = false;
    // A body longer than the catalogue's size cannot be the pack.
    request.maxBytes = bytes > 0 ? std::min(bytes, kDownloadCap) : kDownloadCap;
    // Refuses an answer by its announced length before the body is taken. With 1000 bytes in the
    // catalogue, an answer announcing 990 is a fault; one that announces no length goes on and is
    // judged by maxBytes and the digest. A catalogue size of 0 turns the comparison off.
    request.beforeBody = [bytes](const HttpResult& head) -> std::optional<HttpFileFault> {
        if (bytes > 0 && head.total && *head.total != bytes)
            return HttpFileFault{QStringLiteral("the answer's length %1 is not the catalogue's %2").arg(*head.total).arg(bytes)};
        return std::nullopt;
    };
    QPointer<BookPack> self(this);
    // Progress is queued to the pack's thread, so a report can arrive late. It is dropped if the
    // pack is gone, another download has started (its serial differs), the download has ended or
    // was cancelled; otherwise it would bring back a progress after the final state. A length
    // below 1 is dropped too, as it cannot be divided by.
    request.onProgress = [self, serial, bytes](qint64 received, std::optional<qint64> total) {
        const qint64 whole = total.value_or(bytes);
        QMetaObject::invokeMethod(self.data(), [self, serial, received, whole] {
            if (!self || self->m_serial != serial || !self->downloading() || self->m_cancel || whole < 1)
                return;
            // The transfer fills the bar up to 0.9 only: 50 of 100 bytes give 0.45 and all 100
            // give 0.9. The rest is left for the install step, published as 0.92.
            const double fraction = std::clamp(double(received) / double(whole) * kTransferShare, 0.0, kTransferShare);
            self->publish({false, fraction, false});
        }, Qt::QueuedConnection);
    };
    m_call = m_ports.http().send(std::move(request));
    QFuture<HttpResult> waiting = onUiThread(m_call.result());
    const HttpResult answer = co_await awaitWhile(m_life, std::move(waiting));
    m_call = HttpCall();
    if (!answer.ok()) {
        if (!m_cancel)
            logPack(url.toString() + QStringLiteral(": ") + answer.describe());
        co_return false;
    }
    co_return !m_cancel;
}

// Every way out of the body below removes the part file and publishes a state without progress.
// That matters because downloading() is read from the progress, and a value left there would make
// each later download() return false.
CoFuture<bool> BookPack::downloadBody()
{
    m_cancel = false;
    const int serial = ++m_serial;
    // Published before the first wait, so a second download() is turned away from here on.
    // installed reads false during the download even if an older pack is on disk; the closing
    // states put it right again.
    publish({false, 0.0, false});
    const QString books = booksFolder();
    const QString partPath = books + u'/' + m_id + QStringLiteral(".zip.part");
    bool ok = false;
    QString failure;
    try {
        QFuture<std::optional<BookCatalogueEntry>> finding = catalogue(true);
        const std::optional<BookCatalogueEntry> entry = co_await awaitWhile(m_life, std::move(finding));
        if (!entry)
            throw Error(QStringLiteral("no catalogue"));
        bool delivered = false;
        // The first address whose file has the catalogue's digest wins. A failed transfer or a
        // wrong digest only moves on to the next address, and the next transfer reuses the same
        // part file.
        for (const QString& address : entry->urls) {
            if (m_cancel)
                break;
            QFuture<bool> fetching = fetchInto(QUrl(address), entry->bytes, partPath, serial).future();
            const bool complete = co_await awaitWhile(m_life, std::move(fetching));
            if (!complete)
                continue;
            QFuture<QString> digesting = digestInWorker(partPath);
            const QString digest = co_await awaitWhile(m_life, std::move(digesting));
            if (digest == entry->sha256) {
                delivered = true;
                break;
            }
            logPack(address + QStringLiteral(" served a file that is not the pack"));
        }
        // Checked before "not delivered", so a cancelled download ends quietly instead of as a
        // failure.
        if (m_cancel) {
            QFile::remove(partPath);
            publish({manifestOnDisk(), std::nullopt, false});
            co_return false;
        }
        if (!delivered)
            throw Error(QStringLiteral("no url served the pack"));
        publish({false, kInstallingProgress, false});
        QFuture<void> installing = installFromZip(partPath, entry->sha256);
        co_await awaitWhile(m_life, std::move(installing));
        ok = true;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    QFile::remove(partPath);
    if (ok) {
        publish({true, std::nullopt, false});
        co_return true;
    }
    logPack(QStringLiteral("download failed: ") + failure);
    // The disk is asked again because a failed download may leave an earlier install in place. An
    // error that comes after a cancel, such as a missing catalogue, is not shown as failed.
    publish({manifestOnDisk(), std::nullopt, !m_cancel});
    co_return false;
}

QFuture<void> BookPack::installFromZip(const QString& zipPath, const QString& sha256)
{
    return installBody(zipPath, sha256).future();
}

CoFuture<void> BookPack::installBody(QString zipPath, QString sha256)
{
    const QString books = booksFolder();
    // The digest is lowered here so that a caller may pass upper-case hexadecimal.
    QFuture<void> installing = unpackInWorker(books, m_id, zipPath, sha256.toLower());
    try {
        co_await awaitWhile(m_life, std::move(installing));
    } catch (...) {
        // A refused pack changes nothing installed, but what was read may predate a recovery.
        m_manifest.reset();
        m_text.reset();
        throw;
    }
    // Reached only after a successful swap; a refused pack drops the memos above but leaves the
    // generation alone, since the installed book is the same.
    forgetMemos();
}

QFuture<void> BookPack::remove()
{
    QFuture<void> removing = removeInWorker(booksFolder(), m_id);
    QPointer<BookPack> self(this);
    // The continuation runs on the application object's thread, and the application can outlive
    // this pack, hence the guarded pointer. If the removal throws, the continuation is skipped and
    // the exception stays in the returned future.
    return removing.then(QCoreApplication::instance(), [self] {
        if (!self)
            return;
        self->forgetMemos();
        self->publish({false, std::nullopt, false});
    });
}

// A failure is logged and not remembered, so the next call reads the disk again. A missing file is
// the normal state of a book not installed and is not logged.
std::optional<BookManifest> BookPack::manifest()
{
    if (m_manifest)
        return m_manifest;
    QFile file(folder() + QStringLiteral("/manifest.json"));
    if (!file.exists())
        return std::nullopt;
    try {
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes)
            throw Error(QStringLiteral("not readable: ") + file.errorString());
        m_manifest = BookManifest::parse(file.readAll());
    } catch (const Error& e) {
        logPack(QStringLiteral("manifest: ") + e.message());
        return std::nullopt;
    }
    return m_manifest;
}

// Works only from its arguments, so a worker can call it with a folder and manifest copied
// beforehand. The page's path comes from the pack's own data and is resolved under the folder
// first; an empty result means it was refused.
std::optional<QByteArray> BookPack::readPageBytes(const QString& folder, const BookManifest& manifest, int page)
{
    const BookPageInfo* info = manifest.info(page);
    if (!info)
        return std::nullopt;
    const QString path = resolveUnder(folder, info->file);
    if (path.isEmpty()) {
        logPack(QStringLiteral("page %1: unsafe path %2").arg(page).arg(info->file));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes)
        return std::nullopt;
    return file.readAll();
}

std::optional<QByteArray> BookPack::pageBytes(int page)
{
    const std::optional<BookManifest> m = manifest();
    if (!m)
        return std::nullopt;
    return readPageBytes(folder(), *m, page);
}

// Needs the manifest first, since only that names the text file. An empty result may mean no pack,
// no text file or a failed read; the last is logged and tried again on the next call.
BookText BookPack::text()
{
    if (m_text)
        return *m_text;
    const std::optional<BookManifest> m = manifest();
    if (!m || m->textFile.isEmpty())
        return {};
    try {
        const QString path = resolveUnder(folder(), m->textFile);
        if (path.isEmpty())
            throw Error(QStringLiteral("unsafe path ") + m->textFile);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes)
            throw Error(QStringLiteral("not readable: ") + path);
        m_text = parseBookText(file.readAll());
    } catch (const Error& e) {
        logPack(QStringLiteral("text: ") + e.message());
        return {};
    }
    return *m_text;
}

QList<BookTextHit> BookPack::search(const QString& query)
{
    // Tested before text() is called, so a query of one letter or only blanks costs no file read.
    if (query.trimmed().size() < 2)
        return {};
    return searchBookText(text(), query, kSearchLimit);
}

} // namespace sq
