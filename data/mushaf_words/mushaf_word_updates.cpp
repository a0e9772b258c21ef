/*
 * Runs an update check as a coroutine in three layers: check() turns away overlapping calls, run()
 * turns exceptions into a result and cleans up, and steps() does the work in order, from the due
 * test through manifest, choice, download and judging to install and reload. The time of the check
 * is stored once the service has given an answer that settles it, even a bad one, but not after a
 * failed fetch. A rejected build therefore waits a day, while an offline check stays due.
 */
#include "data/mushaf_words/mushaf_word_updates.h"

#include "core/async/clock.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/compression/compression.h"
#include "core/platform/debug_log.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "data/mushaf_words/mushaf_word_repository.h"

namespace sq {

SQ_DECLARE_ERROR(MushafWordUpdateError);

namespace {

using Result = MushafWordUpdateResult;

void logUpdate(const QString& message)
{
    debugLog(u"mushaf words: ", message);
}

// Whole days from 1970-01-01 00:00 UTC.
qint64 utcDayNumber(qint64 ms)
{
    constexpr qint64 day = 24ll * 60 * 60 * 1000;
    // Integer division truncates toward zero, so negative times are rounded away from it to get a
    // true floor: -1 ms gives (1 + day - 1) / day = 1, hence day -1, and exactly -86400000 ms is
    // still day -1.
    return ms >= 0 ? ms / day : -((-ms + day - 1) / day);
}

// "HTTP 404" for an answer other than 200, else the client's own account of the failure.
QString fetchError(const HttpResult& result)
{
    // Status 0, status 200 and the size limit leave the explanation to describe(), since the
    // status says nothing useful there: a transfer that breaks after a 200 must not be logged as
    // "HTTP 200".
    if (result.status != 0 && result.status != 200 && result.error != http_error::tooLarge)
        return QStringLiteral("HTTP %1").arg(result.status);
    return result.describe();
}

bool fetched(const HttpResult& result)
{
    // Exactly 200 is required, so an empty 204 or a partial 206 is not taken for the whole body.
    return result.ok() && result.status == 200;
}

// The manifest, or none when it is not UTF-8 JSON.
std::optional<JsonValue> readManifest(const QByteArray& body)
{
    return JsonValue::parse(body);
}

} // namespace

QString mushafWordUpdateResultName(MushafWordUpdateResult result)
{
    // Without a default case the compiler can point out an enumerator that has no name yet; the
    // return after the switch serves values outside the enumeration.
    switch (result) {
    case Result::Busy: return QStringLiteral("busy");
    case Result::NotDue: return QStringLiteral("notDue");
    case Result::Unavailable: return QStringLiteral("unavailable");
    case Result::Rejected: return QStringLiteral("rejected");
    case Result::Offline: return QStringLiteral("offline");
    case Result::UpToDate: return QStringLiteral("upToDate");
    case Result::Installed: return QStringLiteral("installed");
    }
    return QString();
}

// Entries that do not parse, belong to other artwork or have another format are passed over
// instead of failing the manifest. The strict comparison keeps the earlier of equals: versions 4,
// 6, 6 give the second entry. No match leads steps() to UpToDate.
std::optional<MushafWordBuild> pickMushafWordBuild(const JsonValue& manifest, quint32 artwork)
{
    const JsonArray* builds = manifest.arrayAt(u"builds");
    if (!builds)
        return std::nullopt;
    std::optional<MushafWordBuild> best;
    for (const JsonValue& entry : *builds) {
        const std::optional<MushafWordBuild> build = MushafWordBuild::fromJson(entry);
        if (!build || build->artwork != artwork || (build->format != 1 && build->format != 2))
            continue;
        if (!best || build->version > best->version)
            best = build;
    }
    return best;
}

std::optional<QString> MushafWordUpdates::problemWith(const QByteArray& bytes, const MushafWordBuild& build,
                                                      quint32 artwork)
{
    // The hash covers the bytes as downloaded, still compressed, so a damaged or swapped file is
    // refused before any decompression.
    if (mushafWordSha256(bytes) != build.sha256)
        return QStringLiteral("sha256");
    try {
        // The cap bounds the inflated size, which the size of the compressed file does not limit
        // by itself.
        const std::shared_ptr<const MushafWordAsset> asset =
            MushafWordAsset::parse(unbrotli(bytes, kMushafWordInflateCap));
        // The file must carry the version the manifest announced, because steps() compares the
        // manifest's number with the loaded asset's own; a file saying 7 under an entry saying 8
        // could look outdated again at each check.
        if (asset->version() != build.version)
            return QStringLiteral("version %1").arg(asset->version());
        if (asset->artwork() != artwork)
            return QStringLiteral("artwork");
        // Left to the end because it goes through the whole file; it reports by throwing, which
        // the handler below turns into a reason.
        asset->verify();
    } catch (...) {
        return QStringLiteral("unreadable: ") + exceptionText(std::current_exception());
    }
    return std::nullopt;
}

MushafWordUpdates::MushafWordUpdates(MushafWordRepository& repository, MushafWordStore store, QUrl base,
                                     HttpClient& http, Clock& clock)
    : m_repository(&repository)
    , m_store(std::move(store))
    , m_base(std::move(base))
    , m_http(http)
    , m_clock(clock)
{
}

MushafWordUpdates::~MushafWordUpdates()
{
    // The lifetime ends before the calls are cancelled, so whatever a cancelled call still
    // delivers arrives when the waits bound to this object are already over.
    m_life.end();
    for (const HttpCall& call : std::as_const(m_calls))
        call.cancel();
}

QFuture<MushafWordUpdateResult> MushafWordUpdates::check()
{
    // A plain flag without a lock: check() and the resumed coroutine are expected on the same
    // thread, which is why steps() brings its futures back to the UI thread.
    if (m_busy)
        return QtFuture::makeReadyFuture(Result::Busy);
    m_busy = true;
    return run().future();
}

CoFuture<MushafWordUpdateResult> MushafWordUpdates::run()
{
    // This value stands when steps() throws, so a store that cannot write ends as Rejected with
    // the cause in the log.
    Result result = Result::Rejected;
    try {
        result = co_await awaitWhile(m_life, steps().future());
    } catch (...) {
        logUpdate(QStringLiteral("update failed (") + exceptionText(std::current_exception()) + QStringLiteral(")"));
    }
    // Only this check's own calls end with it: the client may serve others.
    for (const HttpCall& call : std::exchange(m_calls, {}))
        call.cancel();
    // Cleared after the call list is emptied, so the next check starts with a list of its own.
    m_busy = false;
    co_return result;
}

HttpCall MushafWordUpdates::send(const QUrl& url, int timeLimitMs, qint64 cap)
{
    HttpCall call = m_http.send(HttpRequest::get(url).timeouts(timeLimitMs, timeLimitMs, timeLimitMs).cap(cap));
    // Remembered so that run() or the destructor can cancel it.
    m_calls.append(call);
    return call;
}

// Asked for again after each wait instead of keeping a reference across it, since the repository
// may be destroyed while the coroutine is suspended.
MushafWordRepository& MushafWordUpdates::repository() const
{
    if (!m_repository)
        throw MushafWordUpdateError(QStringLiteral("the word repository is gone"));
    return *m_repository;
}

QUrl MushafWordUpdates::under(const QString& name) const
{
    // The name is appended to the path, not resolved against it: resolving against "/mushaf/words"
    // would replace "words", while this gives "/mushaf/words/manifest.json" with or without the
    // final slash.
    QUrl url = m_base;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + name);
    return url;
}

CoFuture<MushafWordUpdateResult> MushafWordUpdates::steps()
{
    // Taken once, so the due test, the manifest's day number and the stored check time agree,
    // however long the download lasts.
    const QDateTime now = m_clock.now();
    const std::optional<QDateTime> last = co_await awaitWhile(m_life, onUiThread(m_store.checkedAt()));
    if (last) {
        const qint64 since = last->msecsTo(now);
        // A negative span means the clock was set back after the last check; it counts as due, or
        // a stored time far ahead would block updates until then. Exactly 24 hours is due as well.
        if (since >= 0 && since < kDueAfterMs)
            co_return Result::NotDue;
    }

    const std::shared_ptr<const MushafWordAsset> asset = co_await awaitWhile(m_life, onUiThread(repository().load()));
    // Both are needed, the asset for its version and the artwork number to choose a build. The
    // check is not marked, so the next call tries again.
    if (!asset || !repository().bundledArtwork())
        co_return Result::Unavailable;
    const quint32 artwork = *repository().bundledArtwork();

    QUrl manifestUrl = under(QStringLiteral("manifest.json"));
    // The query changes once per UTC day, so a cache keyed by the full address cannot answer with
    // an earlier day's manifest.
    manifestUrl.setQuery(QStringLiteral("d=%1").arg(utcDayNumber(now.toMSecsSinceEpoch())));
    const HttpResult manifestAnswer =
        co_await awaitWhile(m_life, onUiThread(send(manifestUrl, kManifestTimeLimitMs, kManifestCap).result()));
    if (manifestAnswer.error == http_error::tooLarge) {
        // Past the cap is no manifest we would read: a completed check, like one not JSON.
        logUpdate(QStringLiteral("manifest rejected (") + manifestAnswer.describe() + QStringLiteral(")"));
        co_await awaitWhile(m_life, onUiThread(m_store.markChecked(now)));
        co_return Result::Rejected;
    }
    if (!fetched(manifestAnswer)) {
        logUpdate(QStringLiteral("no manifest (") + fetchError(manifestAnswer) + QStringLiteral(")"));
        co_return Result::Offline;
    }
    const std::optional<JsonValue> manifest = readManifest(manifestAnswer.body);
    if (!manifest) {
        co_await awaitWhile(m_life, onUiThread(m_store.markChecked(now)));
        co_return Result::Rejected;
    }

    const std::optional<MushafWordBuild> build = pickMushafWordBuild(*manifest, artwork);
    // An equal version is not fetched again, and an older one in the manifest does not replace the
    // asset in use.
    if (!build || build->version <= asset->version()) {
        co_await awaitWhile(m_life, onUiThread(m_store.markChecked(now)));
        co_return Result::UpToDate;
    }

    const HttpResult file =
        co_await awaitWhile(m_life, onUiThread(send(under(build->file), kFileTimeLimitMs, kMushafWordMaxFileBytes).result()));
    std::optional<QString> reason;
    if (file.error == http_error::tooLarge) {
        // The cap stopped the body: the size rule's rejection, told with the length the
        // answer announced when it did.
        reason = QStringLiteral("size ") +
                 (file.total ? QString::number(*file.total)
                             : QStringLiteral("more than %1").arg(kMushafWordMaxFileBytes));
    } else if (!fetched(file)) {
        logUpdate(QStringLiteral("download failed (") + fetchError(file) + QStringLiteral(")"));
        co_return Result::Offline;
    } else {
        const qint64 n = file.body.size();
        // An announced size of 0 or less is not compared and leaves only the cap. With 5000
        // announced, a body of 4999 bytes is rejected as "size 4999" without being hashed.
        if ((build->size > 0 && build->size != n) || n > kMushafWordMaxFileBytes) {
            reason = QStringLiteral("size %1").arg(n);
        } else {
            // The lambda owns its copies of the body, the build and the number and calls a static
            // method, so the worker does not touch this object, which may be gone before it
            // finishes.
            QFuture<std::optional<QString>> judging = runInWorker(
                QStringLiteral("mushaf words check"),
                [body = file.body, b = *build, artwork] { return problemWith(body, b, artwork); });
            reason = co_await awaitWhile(m_life, onUiThread(std::move(judging)));
        }
    }

    // Marked before the verdict is acted on: a rejected file is not downloaded again until the day
    // is over, and neither is one whose install fails below.
    co_await awaitWhile(m_life, onUiThread(m_store.markChecked(now)));
    if (reason) {
        logUpdate(QStringLiteral("%1 rejected: ").arg(build->version) + *reason);
        co_return Result::Rejected;
    }
    co_await awaitWhile(m_life, onUiThread(m_store.install(file.body, *build)));
    // Waits for the install, so the store's record already names the new build when the repository
    // reloads.
    co_await awaitWhile(m_life, onUiThread(repository().reload()));
    logUpdate(QStringLiteral("installed %1 (%2)").arg(build->version).arg(build->file));
    co_return Result::Installed;
}

} // namespace sq
