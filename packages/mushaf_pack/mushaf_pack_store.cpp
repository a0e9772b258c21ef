/*
 * Downloads pack files into one folder, checks them, opens and deletes them, and publishes each
 * pack's progress through a state cell. ensure first asks isInstalled, then joins or starts the
 * one install of that id; install goes through the entry's sources, has fetch fill one shared
 * partial file, compares its digest and moves a matching file to its final path. m_installs holds
 * the running installs and m_downloads the request behind each, so that cancel can stop the
 * request and then wait for the install. Paths come through folderNow, which creates the folder
 * and runs the legacy renaming once per store. The coroutines wait under m_life, which the
 * destructor ends before it cancels the requests.
 */
#include "packages/mushaf_pack/mushaf_pack_store.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/async/shared_result.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QPromise>

namespace sq {

namespace {

constexpr QStringView kStoreLog = u"mushaf: ";
constexpr qint64 kChecksumPieceBytes = 1ll << 20;

// Wraps an exception in an already finished future, so that a folder that cannot be made reaches
// callers as a failed future and not as a throw out of the call itself.
template <class T>
QFuture<T> storeFailed(std::exception_ptr error)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

// The state an install ends with after a source's failure, by the client's code.
MushafPackState failureState(const QString& code)
{
    if (code == http_error::timeout)
        return {MushafPackStatus::failed, mushaf_pack_text::download};
    if (code == http_error::storage)
        return {MushafPackStatus::failed, mushaf_pack_text::storage};
    // A code such as "http-404" matches by its prefix and gets the connection text, like the named
    // network failures.
    if (code.startsWith(QStringLiteral("http-")) || code == http_error::offline || code == http_error::stalled ||
        code == http_error::dropped || code == http_error::tls || code == http_error::badRange ||
        code == http_error::redirects)
        return {MushafPackStatus::failed, mushaf_pack_text::connection};
    // A code that no test above names ends up here, so a new code needs a line of its own only if
    // it deserves another text.
    return {MushafPackStatus::failed, mushaf_pack_text::download};
}

// Deletes a folder without following links: a link is removed, never what it points to.
bool removeFolderNoFollow(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows links and is true for a link to a folder, so isSymLink has to be asked first
    // to keep the walk out of the target.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    bool ok = true;
    // Hidden and system entries are listed too, because rmdir refuses a folder that still holds
    // anything.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString child = it.next();
        const QFileInfo childInfo(child);
        // The deletion stands to the left of "&& ok" in both branches, so it still runs after an
        // earlier child has failed; ok only remembers the failure.
        if (childInfo.isDir() && !childInfo.isSymLink())
            ok = removeFolderNoFollow(child) && ok;
        else
            ok = QFile::remove(child) && ok;
    }
    return QDir().rmdir(path) && ok;
}

} // namespace

// The checksum step, built here outside the coroutine: gcc 12 destroys a lambda temporary of a
// co_await expression twice, and a second destruction of the captured path frees a string
// still in use.
QFuture<QString> MushafPackStore::checksumOfPart(const QString& part)
{
    return onUiThread(runInWorker(
        QStringLiteral("mushaf pack checksum"), [part] { return sha256OfFileSync(part); },
        WorkerPlacement::InlineInTestMode));
}

// The name holds hexadecimal digits only, so an id with slashes or other special characters cannot
// lead out of the folder. The same id gives the same name on every run, which is why no table of
// names is stored. Changing the prefix or the length would orphan the files already installed.
QString opaqueLocalName(const QString& id)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray("mushaf-pack:") + id.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(32));
}

void MushafPackStateCell::publish(MushafPackState state)
{
    // Stored before the signal, so a slot that calls value() already reads the new state.
    m_value = std::move(state);
    emit changed();
}

// Touches no file: the folder is made on first use by folderNow. The client is kept by reference
// and must outlive the store.
MushafPackStore::MushafPackStore(QString directory, HttpClient& http, Limits limits)
    : m_directory(std::move(directory)), m_http(http), m_limits(limits)
{
}

MushafPackStore::~MushafPackStore()
{
    m_life.end();
    // The loop runs over a copy with the map already emptied, so a cancellation that leads back to
    // m_downloads cannot disturb the iteration.
    const auto downloads = m_downloads;
    m_downloads.clear();
    for (const std::shared_ptr<HttpCall>& call : downloads)
        call->cancel();
}

QString MushafPackStore::folderNow()
{
    // mkpath also succeeds for a folder that exists, so this is cheap to repeat and brings back a
    // folder deleted while the program runs.
    if (!QDir().mkpath(m_directory))
        throw MushafPackError(QStringLiteral("cannot create the pack folder ") + m_directory);
    const QString folder = QDir(m_directory).absolutePath();
    if (!m_legacyChecked) {
        // Set before the renaming starts, so a renaming that stops halfway is not repeated on each
        // path lookup; the next store object tries again.
        m_legacyChecked = true;
        renameLegacy(folder);
    }
    return folder;
}

// Throws when the folder cannot be made; pathOf and open catch that and return a failed future.
QString MushafPackStore::pathNow(const QString& id)
{
    return folderNow() + QLatin1Char('/') + opaqueLocalName(id);
}

// Moves "<id>.mushaf" to the opaque name and its ".origin" side file along with it, then drops the
// old covers folder. The first file that cannot be moved or deleted ends the pass with a log line,
// leaving the rest under their old names.
void MushafPackStore::renameLegacy(const QString& folder)
{
    const QString mushaf = QStringLiteral(".mushaf");
    const QString part = QStringLiteral(".part");
    const QString origin = QStringLiteral(".origin");
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.isSymLink())
            continue;
        const QString name = file.fileName();
        // Both tests are needed: a partial file of the present naming also ends in ".part" but has
        // no ".mushaf" in it, and must survive so that its download can resume.
        if (name.endsWith(part) && name.contains(mushaf)) {
            if (!QFile::remove(file.filePath())) {
                debugLog(kStoreLog, QStringLiteral("renaming packs: cannot delete ") + name);
                return;
            }
        } else if (name.endsWith(mushaf)) {
            // The suffix has 7 characters, so "abc.mushaf" yields the id "abc" and the target is
            // opaqueLocalName("abc").
            const QString target = folder + QLatin1Char('/') + opaqueLocalName(name.chopped(mushaf.size()));
            if (!QFileInfo::exists(target) && !QFile::rename(file.filePath(), target)) {
                debugLog(kStoreLog, QStringLiteral("renaming packs: cannot rename ") + name);
                return;
            }
            // The file info still holds the old path after the rename, so the side file is looked
            // up beside the old name.
            if (QFileInfo::exists(file.filePath() + origin) && !replaceFile(file.filePath() + origin, target + origin)) {
                debugLog(kStoreLog, QStringLiteral("renaming packs: cannot rename ") + name + origin);
                return;
            }
        }
    }
    const QString covers = folder + QStringLiteral("/covers");
    const QFileInfo coversInfo(covers);
    // exists is false for a link whose target is gone, so isSymLink is asked as well to remove
    // such a link.
    if ((coversInfo.exists() || coversInfo.isSymLink()) && !removeFolderNoFollow(covers))
        debugLog(kStoreLog, QStringLiteral("renaming packs: cannot delete covers"));
}

QFuture<QString> MushafPackStore::directory()
{
    try {
        return QtFuture::makeReadyFuture(folderNow());
    } catch (...) {
        return storeFailed<QString>(std::current_exception());
    }
}

QFuture<QString> MushafPackStore::pathOf(const QString& id)
{
    try {
        return QtFuture::makeReadyFuture(pathNow(id));
    } catch (...) {
        return storeFailed<QString>(std::current_exception());
    }
}

// Covers share the pack's opaque name but lie in the subfolder "c". Only the path is built; the
// subfolder is not created here.
QFuture<QString> MushafPackStore::coverPathOf(const QString& id)
{
    try {
        return QtFuture::makeReadyFuture(folderNow() + QStringLiteral("/c/") + opaqueLocalName(id));
    } catch (...) {
        return storeFailed<QString>(std::current_exception());
    }
}

MushafPackStateCell& MushafPackStore::stateOf(const QString& id)
{
    // The lookup inserts a null pointer for a new id, and the reference lets the cell created
    // below land in the map. Cells are not taken out again, so a returned reference stays valid as
    // long as the store; a new cell starts as absent.
    MushafPackStateCell*& cell = m_states[id];
    if (!cell)
        cell = new MushafPackStateCell(&m_context);
    return *cell;
}

QFuture<bool> MushafPackStore::isInstalled(const CatalogueEntry& entry)
{
    return installedSteps(entry);
}

// Goes from the cheap checks to the costly one: existence, size, then opening the pack. The digest
// is not computed again; that happens during install. The entry is taken by value because the
// coroutine may resume after the caller's object is gone.
CoFuture<bool> MushafPackStore::installedSteps(CatalogueEntry entry)
{
    const QString path = pathNow(entry.id);
    const QFileInfo info(path);
    if (!info.exists())
        co_return false;
    // A file of another size is not the entry's, whatever a side file claims: nothing hashes
    // it, so a ".origin" naming the entry's digest proves nothing.
    if (info.size() != entry.bytes)
        co_return false;
    bool opens = false;
    try {
        const std::shared_ptr<MushafPackFile> pack = co_await awaitWhile(m_life, onUiThread(MushafPackFile::open(path)));
        co_await awaitWhile(m_life, onUiThread(pack->close()));
        // Reached only when both opening and closing succeeded; an exception from either leaves
        // the answer false.
        opens = true;
    } catch (const std::exception&) {
    }
    // Only a positive answer is published, so a check made during a download does not overwrite
    // that download's state.
    if (opens)
        stateOf(entry.id).publish({MushafPackStatus::ready, {}});
    co_return opens;
}

QFuture<bool> MushafPackStore::ensure(const CatalogueEntry& entry)
{
    return ensureSteps(entry);
}

CoFuture<bool> MushafPackStore::ensureSteps(CatalogueEntry entry)
{
    if (co_await awaitWhile(m_life, isInstalled(entry)))
        co_return true;
    // Looked up after the wait: a caller that came meanwhile may have started the install.
    // An install that has ended but is not yet taken off the map is not joined.
    std::shared_ptr<SharedResult<bool>> running = m_installs.value(entry.id);
    if (!running || running->isFinished()) {
        running = SharedResult<bool>::follow(install(entry).future());
        m_installs.insert(entry.id, running);
        const QString id = entry.id;
        whenFinished(&m_context, running->future(), [this, id, running](QObject&, QFuture<bool>) {
            // A newer install may have taken this id's place before the handler runs, so the entry
            // is removed only if it is still this one.
            if (m_installs.value(id) == running)
                m_installs.remove(id);
        });
    }
    co_return co_await awaitWhile(m_life, running->future());
}

// Every source writes to the same partial file, so what one source delivered before failing is
// continued by the next. A wrong digest, a cancellation or an exception ends the loop at once;
// only a failed request moves on.
CoFuture<bool> MushafPackStore::install(CatalogueEntry entry)
{
    MushafPackStateCell& state = stateOf(entry.id);
    const QString path = pathNow(entry.id);
    const QString part = path + QStringLiteral(".part");
    state.publish({MushafPackStatus::downloading, {}});
    // An entry without sources gets one empty address, so the loop body still runs once and a
    // partial file of full length can be verified and installed.
    const QStringList sources = entry.sources.isEmpty() ? QStringList{QString()} : entry.sources;
    QString lastError = http_error::offline;
    try {
        for (const QString& source : sources) {
            const HttpResult result = co_await awaitWhile(m_life, fetch(entry, part, source).future());
            // Thrown rather than skipped, because a cancellation must not start the next source.
            if (result.error == http_error::cancelled)
                throw MushafDownloadCancelled(QStringLiteral("the download of ") + entry.id + QStringLiteral(" was cancelled"));
            if (!result.ok()) {
                debugLog(kStoreLog, QStringLiteral("a source failed for a download: ") + result.describe());
                lastError = result.error;
                continue;
            }
            state.publish({MushafPackStatus::verifying, {}});
            const QString digest = co_await awaitWhile(m_life, checksumOfPart(part));
            // The computed digest is lower-case, so the entry's is lowered before the comparison.
            if (digest != entry.sha256.toLower()) {
                // A wrong file of full length has to go: fetch would take it as complete next
                // time, and the same digest would fail again.
                QFile::remove(part);
                state.publish({MushafPackStatus::failed, mushaf_pack_text::corrupt});
                co_return false;
            }
            QString why;
            // If the old pack cannot be deleted, the replacement is not attempted and the reason
            // stays empty.
            if ((QFileInfo::exists(path) && !QFile::remove(path)) || !replaceFile(part, path, &why))
                throw MushafPackError(QStringLiteral("cannot install the pack: ") + why);
            QFile::remove(path + QStringLiteral(".origin"));
            state.publish({MushafPackStatus::ready, {}});
            co_return true;
        }
    } catch (const MushafDownloadCancelled&) {
        // What arrived stays in the partial file for a later resumption.
        state.publish({MushafPackStatus::paused, {}});
        co_return false;
    } catch (const MushafPackError& e) {
        debugLog(kStoreLog, QStringLiteral("a download failed: ") + e.message());
        state.publish({MushafPackStatus::failed, mushaf_pack_text::storage});
        co_return false;
    } catch (const std::exception& e) {
        debugLog(kStoreLog, QStringLiteral("a download failed: ") + QString::fromUtf8(e.what()));
        state.publish({MushafPackStatus::failed, mushaf_pack_text::download});
        co_return false;
    }
    // Reached only after every source failed, and the last one decides the text: a timeout
    // followed by offline shows the connection text.
    state.publish(failureState(lastError));
    co_return false;
}

CoFuture<HttpResult> MushafPackStore::fetch(CatalogueEntry entry, QString part, QString address)
{
    const QFileInfo partInfo(part);
    qint64 have = partInfo.exists() ? partInfo.size() : 0;
    // With a pack of 1000 bytes, a partial file of 1200 is deleted and begun anew, one of 400 is
    // resumed, and one of 1000 needs no request and goes straight to the checksum.
    if (have > entry.bytes) {
        QFile::remove(part);
        have = 0;
    }
    if (have == entry.bytes)
        co_return HttpResult{};

    HttpRequest request = HttpRequest::get(QUrl(address));
    // ".part" has 5 characters, so this gives back the final path. Finalizing is switched off
    // because install renames the file itself, after the digest has matched.
    request.toFile(part.chopped(5), true);
    request.partPath = part;
    request.finalize = false;
    request.timeouts(m_limits.answerMs, m_limits.stallMs);
    // A body longer than the pack is refused as it arrives.
    request.cap(entry.bytes);
    auto sinceNotice = std::make_shared<QElapsedTimer>();
    // A guarded pointer, since progress may still arrive after the store and its cells are gone.
    QPointer<MushafPackStateCell> cell(&stateOf(entry.id));
    const qint64 total = entry.bytes;
    const int noticeMs = m_limits.noticeMs;
    request.onProgress = [cell, sinceNotice, total, noticeMs](qint64 received, std::optional<qint64>) {
        if (!cell)
            return;
        // The first piece is announced at once, later ones at most every noticeMs, and the last
        // one regardless. With 100 ms, pieces at 0, 40 and 110 ms give notices at 0 and 110.
        if (!sinceNotice->isValid() || sinceNotice->elapsed() >= noticeMs || received == total) {
            sinceNotice->start();
            cell->publish({MushafPackStatus::downloading, {}});
        }
    };
    auto call = std::make_shared<HttpCall>(m_http.send(std::move(request)));
    // Registered before the wait, so that cancel can find the request while it runs.
    m_downloads.insert(entry.id, call);
    HttpResult result = co_await awaitWhile(m_life, onUiThread(call->result()));
    // cancel may have taken the entry out already and a later request may stand there, so only
    // this call's own entry is removed.
    if (m_downloads.value(entry.id) == call)
        m_downloads.remove(entry.id);
    // An over-long body is not worth resuming; without its partial file the next source starts
    // from zero.
    if (result.error == http_error::tooLarge)
        QFile::remove(part);
    co_return result;
}

QFuture<std::shared_ptr<MushafPackFile>> MushafPackStore::open(const QString& id)
{
    try {
        return MushafPackFile::open(pathNow(id));
    } catch (...) {
        return storeFailed<std::shared_ptr<MushafPackFile>>(std::current_exception());
    }
}

QFuture<void> MushafPackStore::cancel(const QString& id)
{
    return cancelSteps(id);
}

CoFuture<void> MushafPackStore::cancelSteps(QString id)
{
    // take removes the entry, so a second cancel finds nothing and returns at once.
    const std::shared_ptr<HttpCall> call = m_downloads.take(id);
    if (!call)
        co_return;
    call->cancel();
    // Waiting for the install lets it publish paused before this returns. An install that ends
    // with an exception has settled too, so the exception is dropped.
    if (const std::shared_ptr<SharedResult<bool>> running = m_installs.value(id)) {
        try {
            co_await awaitWhile(m_life, running->future());
        } catch (const std::exception&) {
        }
    }
}

QFuture<void> MushafPackStore::remove(const QString& id)
{
    return removeSteps(id);
}

CoFuture<void> MushafPackStore::removeSteps(QString id)
{
    // The download is stopped first because it writes to the partial file deleted below.
    co_await awaitWhile(m_life, cancel(id));
    const QString path = pathNow(id);
    const QString cover = folderNow() + QStringLiteral("/c/") + opaqueLocalName(id);
    // A file that does not exist is skipped, so removing a pack that was never downloaded
    // succeeds. The first one that cannot be deleted throws, and absent is then not published.
    for (const QString& file :
         {path, path + QStringLiteral(".part"), path + QStringLiteral(".dl"), path + QStringLiteral(".next"),
          path + QStringLiteral(".next.part"), path + QStringLiteral(".next.sha256"), cover, path + QStringLiteral(".origin")}) {
        const QFileInfo info(file);
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
            throw MushafPackError(QStringLiteral("cannot delete ") + file);
    }
    stateOf(id).publish({MushafPackStatus::absent, {}});
}

QString MushafPackStore::sha256OfFileSync(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MushafPackError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One buffer serves the whole file, so memory use does not grow with the pack.
    QByteArray piece(kChecksumPieceBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), kChecksumPieceBytes);
        if (got < 0)
            throw MushafPackError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
        if (got == 0)
            break;
        // Only the bytes just read are hashed, as the last piece is usually short: a file of 2.5
        // MiB gives pieces of 1, 1 and 0.5 MiB, then 0 for the end.
        hash.addData(QByteArrayView(piece.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace sq
