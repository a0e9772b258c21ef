/*
 * Obtains signed pack catalogues from several sources, keeps the newest on disk and turns their
 * rows into typed values. load asks every source for the catalogue and its signature at once,
 * waits until the last answer is in, then compares the verified copies with the cached pair by
 * seq; cached looks at the disk only. Both pass through openSignedCatalogue, which parses nothing
 * before a trusted key has verified the exact bytes. Reading is strict, so one bad row rejects its
 * whole catalogue, and only rows of kind "patch" reach the result. The same row readers serve the
 * built-in table.
 */
#include "packages/mushaf_pack/pack_catalogue.h"

#include "core/async/run_in_worker.h"
#include "core/folders/atomic_file.h"
#include "core/net/http_client.h"
#include "core/platform/debug_log.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>

#include <sodium.h>

#include <mutex>

namespace sq {

namespace {

constexpr QStringView kCatalogueLog = u"catalogue: ";

// The fallback stands in for a missing key only; a key that is present goes through requireString
// and its checks.
QString optionalText(const JsonValue& row, QLatin1StringView key, const QString& fallback = {})
{
    return row.contains(key) ? row.requireString(key) : fallback;
}

// Keeps a missing key apart from an empty text: an empty "notice_ar" is carried on and written out
// again by toJson, a missing one is not.
std::optional<QString> presentText(const JsonValue& row, QLatin1StringView key)
{
    if (!row.contains(key))
        return std::nullopt;
    return row.requireString(key);
}

// A missing key reads as 0, so callers cannot tell it from a written 0.
qint64 optionalWhole(const JsonValue& row, QLatin1StringView key)
{
    return row.contains(key) ? row.requireInt64(key) : 0;
}

bool isUsableOid(const QString& oid)
{
    // Single dots are allowed below, so ".." needs its own test: "a.b" passes, "a..b" does not.
    // The length must be 1 to 128 characters.
    if (oid.isEmpty() || oid.size() > 128 || oid.contains(QLatin1StringView("..")))
        return false;
    for (QChar c : oid) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, because Qt's own letter test would let in letters of other scripts.
        // Slashes, percent signs and question marks fail here, so an oid cannot change the
        // structure of the address it is appended to.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' ||
                        u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

// The oid becomes part of an address, so only a plain name is read.
QString checkedOid(const JsonValue& row)
{
    QString oid = row.requireString("oid");
    if (!isUsableOid(oid))
        throw JsonFormatError(QStringLiteral("\"oid\": not a usable object id"));
    return oid;
}

void requireRowObject(const JsonValue& row)
{
    if (!row.isObject())
        throw JsonFormatError(QStringLiteral("a row is not an object"));
}

// Nothing is put between base and oid, so a base has to bring its own separator: "x/" and "p1"
// give "x/p1". The order of the bases is kept, and it is the order in which an install tries them.
QStringList sourcesOf(const QStringList& baseAddresses, const QString& oid)
{
    QStringList out;
    for (const QString& base : baseAddresses)
        out.append(base + oid);
    return out;
}

bool isPatchRow(const JsonValue& row)
{
    return row.stringAt("kind") == QStringLiteral("patch");
}

// One catalogue's bytes and signature, as fetched or cached.
struct SignedCatalogue
{
    QByteArray bytes;
    QByteArray signature;
};

// A bad signature and an unreadable document both give an empty result and a log line instead of
// an exception, so load can go on to the next copy.
std::optional<PackCatalogueResult> openSignedCatalogue(const SignedCatalogue& copy, const QStringList& sources,
                                                       const QList<QByteArray>& keys)
{
    if (!verifyPackCatalogueSignature(copy.bytes, copy.signature, keys)) {
        debugLog(kCatalogueLog, QStringLiteral("bad signature"));
        return std::nullopt;
    }
    try {
        return readPackCatalogue(copy.bytes, sources);
    } catch (const std::exception& e) {
        debugLog(kCatalogueLog, QStringLiteral("unreadable: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

// Nothing is returned unless both files open, so a first run without a cache passes silently.
std::optional<SignedCatalogue> readCachedCopy(const QString& path)
{
    QFile file(path);
    QFile signature(path + QStringLiteral(".sig"));
    if (!file.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The sizes are checked before reading, so an oversized file is not loaded into memory.
    if (file.size() > kPackCatalogueMaxBytes || signature.size() > kPackCatalogueSignatureBytes)
        return SignedCatalogue{}; // fails verification like any other bad copy
    return SignedCatalogue{file.readAll(), signature.readAll()};
}

template <class T>
QFuture<T> readyCatalogueFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Every source's answers, gathered until the last call has ended.
struct CatalogueFetches
{
    // Guards the two lists and the counter, since answers may arrive on different threads.
    std::mutex mutex;
    // One slot per source, at the source's index in both lists, which is how a body finds its
    // signature again. A slot stays empty when its request failed.
    QList<std::optional<QByteArray>> bodies;
    QList<std::optional<QByteArray>> signatures;
    // Requests still unanswered, two for each source; the answer that brings it to 0 completes the
    // promise.
    int pending = 0;
    QPromise<QList<std::optional<SignedCatalogue>>> done;
};

} // namespace

// Only the oid is required; a missing text reads as empty and a missing number as 0.
PagePatchRow PagePatchRow::fromRow(const JsonValue& row, const QStringList& baseAddresses)
{
    requireRowObject(row);
    PagePatchRow out;
    out.oid = checkedOid(row);
    out.app = optionalText(row, QLatin1StringView("app"));
    out.seq = optionalWhole(row, QLatin1StringView("seq"));
    out.bytes = optionalWhole(row, QLatin1StringView("bytes"));
    out.sha256 = optionalText(row, QLatin1StringView("sha256"));
    out.base = optionalText(row, QLatin1StringView("base"));
    out.artwork = optionalText(row, QLatin1StringView("artwork"));
    out.sources = sourcesOf(baseAddresses, out.oid);
    return out;
}

// Requires id and oid and throws without them; the other fields have defaults or stay unset.
CatalogueEntry CatalogueEntry::fromRow(const JsonValue& row, const QStringList& baseAddresses)
{
    requireRowObject(row);
    CatalogueEntry out;
    out.id = row.requireString("id");
    out.version = optionalText(row, QLatin1StringView("version"), QStringLiteral("0"));
    out.bytes = optionalWhole(row, QLatin1StringView("bytes"));
    out.sha256 = optionalText(row, QLatin1StringView("sha256"));
    // Any status other than "soon", a missing one included, counts as ready.
    out.status = optionalText(row, QLatin1StringView("status")) == QStringLiteral("soon") ? CatalogueStatus::soon
                                                                                          : CatalogueStatus::ready;
    out.nameAr = optionalText(row, QLatin1StringView("name_ar"));
    out.riwayaAr = optionalText(row, QLatin1StringView("riwaya_ar"));
    out.pages = optionalWhole(row, QLatin1StringView("pages"));
    out.totalAyahs = optionalWhole(row, QLatin1StringView("total_ayahs"));
    out.minAppVersion = presentText(row, QLatin1StringView("min_app_version"));
    out.noticeAr = presentText(row, QLatin1StringView("notice_ar"));
    out.rasmAr = presentText(row, QLatin1StringView("rasm_ar"));
    out.oid = checkedOid(row);
    out.sources = sourcesOf(baseAddresses, out.oid);
    return out;
}

// Writes an empty "url" and leaves out the oid and the sources, so the result cannot be read back
// by fromRow, which demands an oid.
JsonValue CatalogueEntry::toJson() const
{
    JsonObject o{{"id", id},           {"version", version},   {"url", QString()},
                 {"bytes", bytes},     {"sha256", sha256},     {"name_ar", nameAr},
                 {"riwaya_ar", riwayaAr}, {"pages", pages},    {"total_ayahs", totalAyahs}};
    // ready is expressed by leaving the key out, which matches how fromRow reads a row without a
    // status.
    if (status == CatalogueStatus::soon)
        o.insert(QStringLiteral("status"), QStringLiteral("soon"));
    if (minAppVersion)
        o.insert(QStringLiteral("min_app_version"), *minAppVersion);
    if (noticeAr)
        o.insert(QStringLiteral("notice_ar"), *noticeAr);
    if (rasmAr)
        o.insert(QStringLiteral("rasm_ar"), *rasmAr);
    return JsonValue(std::move(o));
}

// Nothing is caught here: unlike a fetched catalogue, a malformed built-in patch row throws to the
// caller.
QList<PagePatchRow> PackSourceTable::builtInPatches() const
{
    QList<PagePatchRow> out;
    for (const JsonValue& row : builtInRows)
        if (isPatchRow(row))
            out.append(PagePatchRow::fromRow(row, sources));
    return out;
}

bool verifyPackCatalogueSignature(QByteArrayView bytes, QByteArrayView signature, const QList<QByteArray>& trustedKeys)
{
    // Runs once, on the first call, and later calls reuse the answer. sodium_init returns 1 when
    // the library was already initialised, so only a negative value means failure.
    static const bool sodiumReady = sodium_init() >= 0;
    // The length has to be checked first, because the verification below gets a bare pointer and
    // reads crypto_sign_BYTES bytes from it.
    if (!sodiumReady || signature.size() != crypto_sign_BYTES)
        return false;
    for (const QByteArray& key : trustedKeys) {
        // A key of the wrong length is passed over for the same reason, and the remaining keys
        // still get their turn.
        if (key.size() != crypto_sign_PUBLICKEYBYTES)
            continue;
        // One matching key is enough. The signature covers the bytes exactly as received, so they
        // must be stored and handed on unchanged; writing the parsed JSON out again would break
        // it. An empty key list verifies nothing.
        if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<unsigned long long>(bytes.size()),
                                        reinterpret_cast<const unsigned char*>(key.constData())) == 0)
            return true;
    }
    return false;
}

// Does not look at the signature; openSignedCatalogue verifies before calling. Throws for the
// first thing that is wrong, so if the ninth of ten rows lacks its oid, none of the ten is
// returned.
PackCatalogueResult readPackCatalogue(QByteArrayView bytes, const QStringList& baseAddresses)
{
    if (bytes.size() > kPackCatalogueMaxBytes)
        throw JsonFormatError(QStringLiteral("the catalogue is too large"));
    const JsonValue document = JsonValue::parseOrThrow(bytes);
    if (!document.isObject())
        throw JsonFormatError(QStringLiteral("the catalogue is not an object"));
    PackCatalogueResult out;
    out.seq = document.requireInt64("seq");
    for (const JsonValue& row : document.requireArray("packs")) {
        requireRowObject(row);
        if (isPatchRow(row))
            out.patches.append(PagePatchRow::fromRow(row, baseAddresses));
        else
            CatalogueEntry::fromRow(row, baseAddresses); // read as strictly, not used further
    }
    return out;
}

PackCatalogue::PackCatalogue(PackSourceTable table, QString cacheFolder, HttpClient& http, QList<QByteArray> trustedKeys)
    : m_table(std::move(table)), m_cacheFolder(std::move(cacheFolder)), m_http(http), m_trustedKeys(std::move(trustedKeys))
{
}

QFuture<std::optional<PackCatalogueResult>> PackCatalogue::cached()
{
    // An empty name means the table has no catalogue, which is an empty answer and not an error.
    if (m_table.catalogueName.isEmpty())
        return readyCatalogueFuture<std::optional<PackCatalogueResult>>(std::nullopt);
    const QString path = QDir(m_cacheFolder).filePath(m_table.catalogueName);
    // The worker gets copies of the path, sources and keys rather than this object, so it does not
    // depend on the object living until it runs.
    return runInWorker(
        QStringLiteral("pack catalogue"),
        [path, sources = m_table.sources, keys = m_trustedKeys]() -> std::optional<PackCatalogueResult> {
            const std::optional<SignedCatalogue> copy = readCachedCopy(path);
            return copy ? openSignedCatalogue(*copy, sources, keys) : std::nullopt;
        },
        WorkerPlacement::InlineInTestMode);
}

// Answers with the cached copy when no source offers a newer one, and with nothing when neither
// the cache nor a source gives a catalogue that verifies and reads.
QFuture<std::optional<PackCatalogueResult>> PackCatalogue::load()
{
    using Result = std::optional<PackCatalogueResult>;
    if (m_table.catalogueName.isEmpty())
        return readyCatalogueFuture<Result>(std::nullopt);
    // Without a key no copy could verify, so no request is sent.
    if (m_trustedKeys.isEmpty()) {
        debugLog(kCatalogueLog, QStringLiteral("no trusted key"));
        return readyCatalogueFuture<Result>(std::nullopt);
    }

    const qsizetype count = m_table.sources.size();
    auto fetches = std::make_shared<CatalogueFetches>();
    fetches->bodies.resize(count);
    fetches->signatures.resize(count);
    // Set in full before the first request goes out, as an answer may come at once: 3 sources make
    // 6, and counting up while sending could reach 0 too early.
    fetches->pending = int(count * 2);
    fetches->done.start();
    QFuture<QList<std::optional<SignedCatalogue>>> gathered = fetches->done.future();

    auto settle = [fetches](qsizetype at, bool signature, const HttpResult& r) {
        std::lock_guard lock(fetches->mutex);
        std::optional<QByteArray> body;
        // Another successful status, such as 206 for a part of the file, does not stand for a
        // whole catalogue.
        if (r.ok() && r.status == 200)
            body = r.body;
        (signature ? fetches->signatures : fetches->bodies)[at] = std::move(body);
        if (--fetches->pending > 0)
            return;
        QList<std::optional<SignedCatalogue>> copies;
        for (qsizetype i = 0; i < fetches->bodies.size(); ++i) {
            // A body without its signature is opened too, so that it is logged as unverified.
            if (fetches->bodies[i])
                copies.append(SignedCatalogue{*fetches->bodies[i], fetches->signatures[i].value_or(QByteArray())});
            else
                copies.append(std::nullopt);
        }
        fetches->done.addResult(std::move(copies));
        // When the continuation on gathered is already attached, it runs inside this call with the
        // mutex still held, so it must not use fetches.
        fetches->done.finish();
    };
    // With no sources there is no answer to complete the promise, so it is completed here and the
    // cache alone decides.
    if (count == 0) {
        fetches->done.addResult(QList<std::optional<SignedCatalogue>>{});
        fetches->done.finish();
    }
    for (qsizetype i = 0; i < count; ++i) {
        const QString address = m_table.sources[i] + m_table.catalogueName;
        for (const bool signature : {false, true}) {
            HttpRequest request =
                HttpRequest::get(QUrl(signature ? address + QStringLiteral(".sig") : address))
                    .timeouts(kPackCatalogueFetchMs, kPackCatalogueFetchMs, kPackCatalogueFetchMs)
                    .cap(signature ? kPackCatalogueSignatureBytes : kPackCatalogueMaxBytes);
            // Each continuation owns a copy of settle and with it a share of fetches, so the
            // gathering goes on after load has returned.
            m_http.send(std::move(request)).result().then(QtFuture::Launch::Sync, [settle, i, signature](const HttpResult& r) {
                settle(i, signature, r);
            });
        }
    }

    // The worker is started from inside a continuation, so its outcome is handed to the caller
    // through this separate promise.
    auto result = std::make_shared<QPromise<Result>>();
    result->start();
    QFuture<Result> out = result->future();
    const QString path = QDir(m_cacheFolder).filePath(m_table.catalogueName);
    gathered.then(QtFuture::Launch::Sync, [result, path, sources = m_table.sources,
                                            keys = m_trustedKeys](QList<std::optional<SignedCatalogue>> copies) {
        runInWorker(
            QStringLiteral("pack catalogue"),
            [path, sources, keys, copies]() -> Result {
                // The cached copy sets the mark to beat. With seq 7 in the cache and answers of 7
                // and 9, the 9 wins and is written; with only a 7, the cached copy stays and the
                // disk is not touched.
                Result best;
                if (const std::optional<SignedCatalogue> cache = readCachedCopy(path))
                    best = openSignedCatalogue(*cache, sources, keys);
                // Points into copies, which the lambda owns, so it stays valid until the write
                // below. It is null when the cached copy won.
                const SignedCatalogue* newest = nullptr;
                for (const std::optional<SignedCatalogue>& copy : copies) {
                    if (!copy)
                        continue;
                    Result opened = openSignedCatalogue(*copy, sources, keys);
                    // Only a strictly greater seq wins, so a replayed older copy never does.
                    if (opened && (!best || opened->seq > best->seq)) {
                        best = std::move(opened);
                        newest = &*copy;
                    }
                }
                if (newest) {
                    // The signature first: a crash between the two leaves a pair that fails
                    // verification, never an unsigned catalogue that reads.
                    if (writeFileAtomically(path + QStringLiteral(".sig"), newest->signature, nullptr, QStringLiteral(".part")))
                        writeFileAtomically(path, newest->bytes, nullptr, QStringLiteral(".part"));
                }
                return best;
            },
            WorkerPlacement::InlineInTestMode)
            .then(QtFuture::Launch::Sync, [result](Result best) {
                result->addResult(std::move(best));
                result->finish();
            })
            .onFailed([result] {
                // An exception in the worker becomes an empty answer, so the caller's future
                // finishes instead of waiting on a promise that nobody completes.
                result->addResult(std::nullopt);
                result->finish();
            });
    });
    return out;
}

} // namespace sq
