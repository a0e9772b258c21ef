/*
 * Serves note pictures from a folder on disk and fills that folder over HTTP. A request is
 * answered from the folder, from a download already running, or by a new download, which checks
 * name and host, sends the request, decodes the body on a worker and then writes the file. The
 * prefetch reads names out of the study database and sends them through the same path one by one.
 * The table of running downloads has no lock, so the coroutines come back to the interface thread
 * after each wait, and each wait is tied to a lifetime that the destructor ends.
 */
#include "data/note_images/note_images.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/shared_result.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "data/study/study_database.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPromise>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QImageReader>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<NoteImages>& sharedSlot()
{
    static std::unique_ptr<NoteImages> slot;
    return slot;
}

// Kept apart from the cache and read again at each download, so the host may be set before or
// after shared() first builds its object.
QUrl& contentHost()
{
    static QUrl host;
    return host;
}

// Whether the bytes are a WebP picture that decodes.
bool isWebpPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "webp");
    // canRead() is a quick look at the data; corrupt bytes can pass it, and the full decode is
    // what shows that there is a picture.
    return reader.canRead() && !reader.read().isNull();
}

// Both note tables' media that name a picture, as one statement.
const QString kPicturedMedia = u"SELECT media FROM mutashabihat_notes WHERE media LIKE '%\"image\"%' "
                               u"UNION ALL SELECT media FROM ahkam_notes WHERE media LIKE '%\"image\"%'"_s;

} // namespace

NoteImages::NoteImages(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

NoteImages::~NoteImages()
{
    // Runs before the members are destroyed, while m_ports and m_inflight, which the waiting
    // coroutines use, still exist.
    m_life.end();
}

NoteImages& NoteImages::shared()
{
    auto& slot = sharedSlot();
    if (!slot) {
        Ports ports;
        ports.http = lazyQtHttpClient();
        ports.host = [] { return contentHost(); };
        ports.folder = AppFolders::cache() + u"/vererivoru_notes"_s;
        ports.database = [] { return VererivoruDb::instance().database(); };
        slot = std::make_unique<NoteImages>(std::move(ports));
    }
    return *slot;
}

void NoteImages::setContentHost(const QUrl& host)
{
    contentHost() = host;
}

void NoteImages::installForTesting(std::unique_ptr<NoteImages> images)
{
    // The replaced cache is destroyed here, so a reference kept from an earlier shared() dangles.
    sharedSlot() = std::move(images);
}

// The set has no slash, so a name adds no folder level when joined to the cache path or the URL.
// At least one character must stand before the ending: "a.webp" passes, ".webp" does not.
bool NoteImages::acceptsName(const QString& name)
{
    // Spelled out: \w would also take letters outside ASCII.
    static const QRegularExpression rule(u"^[A-Za-z0-9_.-]+\\.webp$"_s);
    return rule.match(name).hasMatch();
}

QStringList NoteImages::mediaFileNames(const QString& mediaJson)
{
    QStringList names;
    const QJsonDocument document = QJsonDocument::fromJson(mediaJson.toUtf8());
    if (!document.isArray())
        return names;
    for (const QJsonValue& entry : document.array()) {
        // An entry that is not an object reads as an empty one and is passed over: [7,
        // {"file":"e.webp"}] gives e.webp alone. The names are not checked here; get() refuses the
        // bad ones.
        const QJsonValue file = entry.toObject().value(u"file"_s);
        if (file.isString())
            names << file.toString();
    }
    return names;
}

QString NoteImages::folder() const
{
    if (m_ports.folder.isEmpty() || !QDir().mkpath(m_ports.folder))
        return {};
    return m_ports.folder;
}

std::optional<QString> NoteImages::cached(const QString& name) const
{
    if (!acceptsName(name))
        return std::nullopt;
    const QString dir = folder();
    if (dir.isEmpty())
        return std::nullopt;
    const QString path = dir + u'/' + name;
    // A folder of that name does not count as a cached picture.
    return QFileInfo(path).isFile() ? std::optional(path) : std::nullopt;
}

QFuture<std::optional<QString>> NoteImages::get(const QString& name)
{
    if (const std::optional<QString> file = cached(name))
        return QtFuture::makeReadyFuture(file);
    if (const auto running = m_inflight.constFind(name); running != m_inflight.cend())
        return (*running)->future();
    // Every caller chains a future of its own: a QFuture keeps one continuation only.
    auto shared = SharedResult<std::optional<QString>>::follow(fetch(name).future());
    // A fetch that has already ended has also done its remove(), so an entry added now would stay
    // for good and keep giving later callers the old answer.
    if (!shared->isFinished())
        m_inflight.insert(name, shared);
    return shared->future();
}

// The name is taken by value because the coroutine goes on after the caller's string may be gone.
CoFuture<std::optional<QString>> NoteImages::fetch(QString name)
{
    std::optional<QString> file;
    try {
        QFuture<std::optional<QString>> downloading = download(name).future();
        file = co_await awaitWhile(m_life, downloading);
    } catch (...) {
        // Answered as no picture, like any other failure.
    }
    // Reached after success and failure alike, since the catch above swallows exceptions. After a
    // failure the next get() therefore starts a new download.
    m_inflight.remove(name);
    co_return file;
}

CoFuture<std::optional<QString>> NoteImages::download(QString name)
{
    const QUrl host = m_ports.host ? m_ports.host() : QUrl();
    if (!acceptsName(name) || !m_ports.http || !host.isValid() || !isPermittedHttpUrl(host))
        co_return std::nullopt;
    QUrl url = host;
    // One trailing slash of the host's path is dropped to avoid a double one: "/" becomes
    // "/vererivoru/notes/a.webp" and "/v1/" becomes "/v1/vererivoru/notes/a.webp".
    url.setPath(host.path().chopped(host.path().endsWith(u'/') ? 1 : 0) + u"/vererivoru/notes/"_s + name);
    HttpRequest request = HttpRequest::get(url);
    request.deadlineMs = kDeadlineMs;
    request.maxBytes = kMaxBytes;
    QFuture<HttpResult> answered = onUiThread(m_ports.http().send(std::move(request)).result());
    const HttpResult result = co_await awaitWhile(m_life, answered);
    if (!result.ok() || result.status != 200 || result.body.isEmpty())
        co_return std::nullopt;
    // Decoding runs on a worker to keep the interface free; the lambda holds its own copy of the
    // body.
    QFuture<bool> checked = onUiThread(runInWorker(u"note image check"_s, [body = result.body] { return isWebpPicture(body); }));
    if (!co_await awaitWhile(m_life, checked)) {
        debugLog(u"[NoteImages] "_s, name + u": not a WebP picture"_s);
        co_return std::nullopt;
    }
    // Asked for only now, because the folder may have been removed during the waits.
    const QString dir = folder();
    if (dir.isEmpty())
        co_return std::nullopt;
    const QString path = dir + u'/' + name;
    // Written to the ".part" file, flushed and renamed over the name; a failed write removes it.
    if (!writeFileAtomically(path, result.body, nullptr, u".part"_s))
        co_return std::nullopt;
    co_return path;
}

QFuture<void> NoteImages::prefetchAll()
{
    if (m_prefetching)
        return QtFuture::makeReadyFuture();
    m_prefetching = true;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // The continuation takes the future itself, not its value, so it also runs when the body
    // failed; otherwise the flag would stay set.
    prefetchBody().future().then(this, [this, done](QFuture<void> body) {
        try {
            body.waitForFinished();
        } catch (...) {
        }
        // Cleared before the promise finishes, so whoever waits on the future can start another
        // prefetch at once.
        m_prefetching = false;
        done->finish();
    });
    return done->future();
}

CoFuture<void> NoteImages::prefetchBody()
{
    if (!m_ports.database)
        co_return;
    // Every wait resumes on the interface thread: the cache, its client and its downloads live there.
    QFuture<std::optional<Database>> opening = onUiThread(m_ports.database());
    const std::optional<Database> db = co_await awaitWhile(m_life, opening);
    if (!db)
        co_return;
    QFuture<SqlRows> reading = onUiThread(db->rawQuery(kPicturedMedia));
    const SqlRows rows = co_await awaitWhile(m_life, reading);
    // The list keeps the order of the notes and the set drops repeats: a, p, b and then b, c give
    // a, p, b, c.
    QStringList wanted;
    QSet<QString> seen;
    for (const SqlRow& row : rows) {
        for (const QString& name : mediaFileNames(row.value(u"media").toString())) {
            if (!seen.contains(name)) {
                seen.insert(name);
                wanted << name;
            }
        }
    }
    const QString dir = folder();
    if (dir.isEmpty())
        co_return;
    const QSet<QString> present = [&] {
        const QStringList entries = QDir(dir).entryList(QDir::Files);
        return QSet<QString>(entries.cbegin(), entries.cend());
    }();
    int failures = 0;
    for (const QString& name : std::as_const(wanted)) {
        // Skipped without touching the failure count; through get() a cached picture would count
        // as a success and reset it.
        if (present.contains(name))
            continue;
        std::optional<QString> file;
        try {
            QFuture<std::optional<QString>> fetched = get(name);
            file = co_await awaitWhile(m_life, fetched);
        } catch (...) {
        }
        // A success starts the count again, and a refused name counts as a failure: fail, success,
        // fail, fail, fail stops after the fifth.
        failures = file ? 0 : failures + 1;
        if (failures >= kPrefetchFailures)
            co_return;
    }
}

} // namespace sq
