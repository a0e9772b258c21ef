/*
 * Brings a compressed database from the content service to an installed file and hands out one
 * read-only connection to it. A download asks for the catalogue, fetches into a ".part" file,
 * checks the digest, inflates, checks the tables and then swaps the result in, while file work
 * runs in workers and the published state tells listeners how far it is. Three shared lists tie
 * the calls together: callers waiting for a catalogue, for an open, and for the end of a swap.
 * `m_state.progress` doubles as the lock that refuses a second download or a removal. During the
 * swap the old connection must close before the file is replaced, and waiting opens resume after
 * that.
 */
#include "data/study_packs/study_pack.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/run_in_worker.h"
#include "core/compression/compression.h"
#include "core/folders/app_folders.h"
#include "core/folders/atomic_file.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <algorithm>

namespace sq {

SQ_DECLARE_ERROR(StudyPackError);

using namespace Qt::StringLiterals;

namespace {

// The steps the coroutines wait for are built here, outside them: gcc 12 destroys a lambda
// or a braced temporary of a co_await expression twice.

QFuture<void> makeStudyPackFolder(const QString& folder)
{
    // `mkpath` also succeeds when the folder is already there, so a repeated download passes this
    // step. The throw happens in the worker and reaches the caller as the future's exception.
    return onUiThread(runInWorker(u"study pack folder"_s, [folder] {
        if (!QDir().mkpath(folder))
            throw StudyPackError(u"folder not made: "_s + folder);
    }));
}

// A folder of the same name does not count as the database, since `isFile` is false for it.
QFuture<bool> studyPackFileExists(const QString& path)
{
    return onUiThread(runInWorker(u"study pack file"_s, [path] { return QFileInfo(path).isFile(); }));
}

// The service's answer when it is a catalogue (then kept, atomically), else the kept copy.
QFuture<std::optional<StudyPackCatalogue>> settleStudyPackCatalogue(const QString& folder, const HttpResult& answer,
                                                                    const QString& logTag)
{
    // A success other than 200 is treated like no answer, so its body can't replace the kept copy.
    const bool answered = answer.ok() && answer.status == 200;
    const QByteArray body = answered ? answer.body : QByteArray();
    return onUiThread(runInWorker(u"study pack catalogue"_s, [folder, body, answered, logTag] {
        const QString kept = folder + u"/catalog.json"_s;
        if (answered) {
            if (std::optional<StudyPackCatalogue> fresh = parseStudyPackCatalogue(body)) {
                QString error;
                // A copy that can't be written costs offline use later, not this call: the failure
                // is logged and the fresh catalogue is still returned.
                if (!QDir().mkpath(folder) || !writeFileAtomically(kept, body, &error))
                    debugLog(logTag, u"catalogue copy not written: "_s + error);
                return fresh;
            }
            debugLog(logTag, u"catalogue answer refused: not a catalogue"_s);
        }
        // Reached without a 200 answer, and also when a 200 body was not a catalogue, such as a
        // login page of a network.
        QFile file(kept);
        if (!file.open(QIODevice::ReadOnly))
            return std::optional<StudyPackCatalogue>();
        // The read stops at 256 * 1024 = 262144 bytes, the same cap the request carries, so a
        // catalogue that could be fetched is read back whole.
        return parseStudyPackCatalogue(file.read(StudyPack::kCatalogueCap));
    }));
}

// The compressed file checked against the catalogue's digest, then inflated into `part`.
QFuture<void> inflateStudyPack(const QString& compressed, const QString& part, const std::optional<QString>& sha256,
                               qint64 cap)
{
    return onUiThread(runInWorker(u"study pack inflate"_s, [compressed, part, sha256, cap] {
        QFile in(compressed);
        if (!in.open(QIODevice::ReadOnly))
            throw StudyPackError(u"download not readable: "_s + in.errorString());
        // The digest is over the compressed bytes as downloaded, not over the database. A
        // catalogue without one goes straight to the inflate.
        if (sha256) {
            QCryptographicHash digest(QCryptographicHash::Sha256);
            if (!digest.addData(&in))
                throw StudyPackError(u"download not readable: "_s + in.errorString());
            // `toHex` gives lower-case digits, so the catalogue's digest is lowered first and may
            // be written in either case.
            if (QString::fromLatin1(digest.result().toHex()) != sha256->toLower())
                throw StudyPackError(u"digest differs from the catalogue"_s);
            // Hashing left the device at its end; without the rewind the inflate would find no
            // input.
            in.seek(0);
        }
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw StudyPackError(u"database not written: "_s + out.errorString());
        inflateDevice(in, out, CompressionFormat::Brotli, cap);
        // Buffered bytes may fail to reach the disk as late as here, for instance when it is full.
        // The flush turns that into an error before the file is opened as a database.
        if (!out.flush())
            throw StudyPackError(u"database not written: "_s + out.errorString());
    }));
}

// The inflated file is a whole database holding every table and column the pack requires.
QFuture<void> checkStudyPackDatabase(const QString& part, const QList<StudyPackSpec::Table>& tables)
{
    // Opens the file, runs the checks in one transaction, then closes. The continuation after the
    // transaction takes the future itself, not its value, so it runs after a failure too;
    // `waitForFinished` then rethrows that failure once the connection is closed. The close
    // matters because the caller goes on to rename or delete this file.
    return Database::openReadOnly(part)
        .then([tables](Database db) {
            return db
                .transaction([tables](Transaction& tx) {
                    // SQLite answers a single row "ok" for a sound file and otherwise rows
                    // describing the damage, of which the first goes into the error text.
                    const SqlRows check = tx.rawQuery(u"PRAGMA quick_check"_s);
                    const QString verdict = check.isEmpty() ? QString() : check.first().at(0).toString();
                    if (verdict != u"ok"_s)
                        throw StudyPackError(u"database check: "_s + (verdict.isEmpty() ? u"no answer"_s : verdict));
                    for (const StudyPackSpec::Table& table : tables) {
                        QSet<QString> present;
                        for (const SqlRow& row : tx.rawQuery(u"PRAGMA table_info("_s + table.name + u')'))
                            present.insert(row.value(u"name").toString());
                        for (const QString& column : table.columns) {
                            if (!present.contains(column))
                                throw StudyPackError(u"database lacks "_s + table.name + u'.' + column);
                        }
                    }
                })
                .then([db](QFuture<void> checked) {
                    // Closed whatever the check said; its verdict passes on.
                    return db.close().then([checked]() mutable { checked.waitForFinished(); });
                })
                .unwrap();
        })
        .unwrap();
}

QFuture<void> removeStudyPackFiles(const QStringList& paths)
{
    return onUiThread(runInWorker(u"study pack files"_s, [paths] {
        // Results are ignored because a path may well be absent: a download that failed early has
        // made neither file, and a successful one has renamed its ".part" away.
        for (const QString& path : paths)
            QFile::remove(path);
    }));
}

// The database goes first and installed.json second, so the JSON does not announce a version whose
// file failed to arrive. If the JSON write fails, the new database is already in place although
// the download reports failure.
QFuture<void> replaceStudyPackDatabase(const QString& part, const QString& target, const QString& installedJson,
                                       std::optional<qint64> version, bool sample)
{
    return onUiThread(runInWorker(u"study pack install"_s, [part, target, installedJson, version, sample] {
        QString error;
        if (!replaceFile(part, target, &error))
            throw StudyPackError(u"database not renamed: "_s + error);
        if (!installedJson.isEmpty()) {
            // JSON numbers are doubles, which hold integers exactly up to 2^53. The fallback 0 is
            // not met from `downloadBody`, which refuses a catalogue without a version when this
            // file is to be written.
            QJsonObject installed{{u"version"_s, double(version.value_or(0))}};
            // Written when true and left out otherwise; `installedIsSample` reads the missing key
            // as false.
            if (sample)
                installed.insert(u"sample"_s, true);
            const QByteArray json = QJsonDocument(installed).toJson(QJsonDocument::Compact);
            if (!writeFileAtomically(installedJson, json, &error))
                throw StudyPackError(u"installed.json not written: "_s + error);
        }
    }));
}

// Shortens a plain HTTP refusal for the log: status 404 with an error starting "http-" becomes
// "HTTP 404". Other failures, including one that has a status but a different error, keep the
// client's own description.
QString studyPackFailure(const HttpResult& answer)
{
    if (answer.status > 0 && answer.status != 200 && answer.error.startsWith(u"http-"_s))
        return u"HTTP "_s + QString::number(answer.status);
    return answer.describe();
}

} // namespace

StudyPack::StudyPack(StudyPackSpec spec, Ports ports, QObject* parent)
    : QObject(parent)
    , m_spec(std::move(spec))
    , m_ports(std::move(ports))
{
}

StudyPack::~StudyPack()
{
    // Ended before the members are destroyed, because the coroutines waiting through `awaitWhile`
    // use this object when they resume.
    m_life.end();
}

QString StudyPack::folder() const
{
    return QDir(m_ports.root).filePath(m_spec.name);
}

QString StudyPack::databasePath() const
{
    return QDir(folder()).filePath(m_spec.databaseName);
}

void StudyPack::log(const QString& message) const
{
    debugLog(m_spec.logTag, message);
}

void StudyPack::publish(StudyPackState state)
{
    // Stored before the signal, so a listener that calls `state()` from its slot reads the new
    // value.
    m_state = state;
    emit stateChanged();
}

// `setPath` replaces whatever path the host had: for the pack "sayings" and "catalog.json" it
// becomes "/vererivoru/sayings/catalog.json". With no host the result lacks a scheme, so callers
// put it through `isPermittedHttpUrl` before sending.
QUrl StudyPack::serviceUrl(const QString& file) const
{
    QUrl url = m_ports.host ? m_ports.host() : QUrl();
    url.setPath(u"/vererivoru/"_s + m_spec.name + u'/' + file);
    return url;
}

QFuture<std::optional<StudyPackCatalogue>> StudyPack::catalogue()
{
    // Callers while one is asked share it: two answers kept at once would race for one file.
    // Each caller gets a future of its own, since a future takes one continuation only.
    auto promise = std::make_shared<QPromise<std::optional<StudyPackCatalogue>>>();
    promise->start();
    QFuture<std::optional<StudyPackCatalogue>> answer = promise->future();
    if (m_catalogueWaiters) {
        m_catalogueWaiters->append(promise);
        return answer;
    }
    auto waiting = std::make_shared<QList<std::shared_ptr<QPromise<std::optional<StudyPackCatalogue>>>>>();
    waiting->append(promise);
    // Set before the ask starts, so a call made from here on joins this list and no second request
    // goes out.
    m_catalogueWaiters = waiting;
    QPointer<StudyPack> self(this);
    // No context object is given, unlike in `database()`: Qt drops a continuation whose context is
    // gone, and these callers must be answered even then. The lambda holds the list itself for the
    // same reason.
    catalogueBody().future().then([self, waiting](QFuture<std::optional<StudyPackCatalogue>> done) {
        // Cleared before the answers go out, so a caller that asks again from its continuation
        // starts a new request and is not added to the list being walked.
        if (self && self->m_catalogueWaiters == waiting)
            self->m_catalogueWaiters = nullptr;
        std::optional<StudyPackCatalogue> catalogue;
        try {
            done.waitForFinished();
            // A cancelled future finishes without a result, and reading one from it would be
            // invalid; the callers then get none.
            if (done.resultCount() > 0)
                catalogue = done.result();
        } catch (...) {
            // Only a pack going away fails the ask; its callers get none.
        }
        for (const auto& p : *waiting) {
            p->addResult(catalogue);
            p->finish();
        }
    });
    return answer;
}

// Network trouble does not end this early: a blocked address or a failed request becomes an answer
// that is not ok, and `settleStudyPackCatalogue` then falls back to the kept copy.
CoFuture<std::optional<StudyPackCatalogue>> StudyPack::catalogueBody()
{
    HttpResult answer;
    const QUrl url = serviceUrl(u"catalog.json"_s);
    if (isPermittedHttpUrl(url) && m_ports.http) {
        HttpRequest request = HttpRequest::get(url).timeouts(kCatalogueDeadlineMs, kCatalogueDeadlineMs, kCatalogueDeadlineMs);
        request.cap(kCatalogueCap);
        QFuture<HttpResult> asking = onUiThread(m_ports.http().send(std::move(request)).result());
        answer = co_await awaitWhile(m_life, std::move(asking));
    } else {
        answer.error = http_error::blocked;
    }
    if (!answer.ok())
        log(u"catalogue not fetched: "_s + answer.describe());
    QFuture<std::optional<StudyPackCatalogue>> settling = settleStudyPackCatalogue(folder(), answer, m_spec.logTag);
    const std::optional<StudyPackCatalogue> catalogue = co_await awaitWhile(m_life, std::move(settling));
    co_return catalogue;
}

QFuture<bool> StudyPack::download()
{
    if (m_state.progress)
        return readyFuture(false);
    // Published before the body starts, so the set progress already refuses a second call. The
    // state says not installed from here until the end, even for an update, while `database()`
    // goes on serving the old file.
    publish({false, 0.0, false});
    return downloadBody().future();
}

CoFuture<bool> StudyPack::downloadBody()
{
    // For "sayings.db" the working files are "sayings.db.br.part" and "sayings.db.part", beside
    // the target so that the last step is a rename within one folder.
    const QString target = databasePath();
    const QString compressed = target + u".br.part"_s;
    const QString part = target + u".part"_s;
    bool ok = false;
    QString failure;
    try {
        QFuture<void> making = makeStudyPackFolder(folder());
        co_await awaitWhile(m_life, std::move(making));
        QFuture<std::optional<StudyPackCatalogue>> asking = catalogue();
        const std::optional<StudyPackCatalogue> entry = co_await awaitWhile(m_life, std::move(asking));
        // The version is required just for packs that record it in installed.json; the others
        // install without one.
        if (!entry || !entry->file || (m_spec.writesInstalledJson && !entry->version))
            throw StudyPackError(u"no catalogue"_s);

        const QUrl url = serviceUrl(*entry->file);
        if (!isPermittedHttpUrl(url) || !m_ports.http)
            throw StudyPackError(u"blocked: "_s + url.toString());
        const StudyPackCatalogue::Size size = entry->size;
        const qint64 bytes = entry->bytes;
        HttpRequest request = HttpRequest::get(url).timeouts(m_ports.startTimeoutMs, m_ports.stallTimeoutMs);
        request.toFile(target + u".br"_s, false);
        // The inflate reads the bytes from this path, so the client must leave them there and not
        // rename them to the ".br" name.
        request.partPath = compressed;
        request.finalize = false;
        // A length the catalogue contradicts is refused before a byte is written.
        request.beforeBody = [size, bytes](const HttpResult& head) -> std::optional<HttpFileFault> {
            if (head.total && size == StudyPackCatalogue::Size::Given && *head.total != bytes)
                return HttpFileFault{u"length %1 differs from the catalogue's %2"_s.arg(*head.total).arg(bytes), 0};
            return std::nullopt;
        };
        QPointer<StudyPack> self(this);
        request.onProgress = [self, size, bytes](qint64 received, std::optional<qint64> total) {
            // The server's length wins, then the catalogue's, else 0, which publishes nothing.
            // With 500 of 1000 bytes the progress is 0.5 × 0.9 = 0.45. The clamp holds it at 0.9
            // if more arrives than expected; the remainder stands for the inflate, the checks and
            // the swap.
            const qint64 expected = total ? *total : size == StudyPackCatalogue::Size::Given ? bytes : 0;
            // A report arriving after the download ended must not set progress again, since that
            // would make `download()` and `remove()` refuse from then on.
            if (!self || expected < 1 || !self->m_state.progress)
                return;
            self->publish({false, std::clamp(double(received) / double(expected) * kDownloadShare, 0.0, kDownloadShare), false});
        };
        QFuture<HttpResult> fetching = onUiThread(m_ports.http().send(std::move(request)).result());
        const HttpResult answer = co_await awaitWhile(m_life, std::move(fetching));
        if (!answer.ok() || answer.status != 200)
            throw StudyPackError(studyPackFailure(answer));
        // With a length from the server, the received count is held against it: 900 of 1000 bytes
        // is a dropped transfer. The two checks below cover answers without a length, where the
        // catalogue's size is all there is to compare with.
        if (answer.total && answer.received < *answer.total)
            throw StudyPackError(u"dropped: %1 of %2 bytes"_s.arg(answer.received).arg(*answer.total));
        if (!answer.total && size == StudyPackCatalogue::Size::Invalid)
            throw StudyPackError(u"the catalogue's bytes is not an integer"_s);
        if (!answer.total && size == StudyPackCatalogue::Size::Given && answer.received != bytes)
            throw StudyPackError(u"%1 bytes, not the catalogue's %2"_s.arg(answer.received).arg(bytes));

        // Everything up to the swap works on the part files, so a bad download fails while the
        // installed database and its connection are still in use.
        QFuture<void> inflating = inflateStudyPack(compressed, part, entry->sha256, m_ports.inflatedCap);
        co_await awaitWhile(m_life, std::move(inflating));
        QFuture<void> checking = onUiThread(checkStudyPackDatabase(part, m_spec.tables));
        co_await awaitWhile(m_life, std::move(checking));

        // The swap: opens asked for meanwhile wait for the new file.
        m_swapWaiters = std::make_shared<QList<std::function<void()>>>();
        if (m_ports.beforeSwap)
            m_ports.beforeSwap();
        std::exception_ptr swapFailure;
        try {
            // A connection left open would keep reading the old file, or on Windows keep it from
            // being replaced.
            QFuture<void> closing = closeDatabase().future();
            co_await awaitWhile(m_life, std::move(closing));
            const QString installed = m_spec.writesInstalledJson ? QDir(folder()).filePath(u"installed.json"_s) : QString();
            QFuture<void> replacing = replaceStudyPackDatabase(part, target, installed, entry->version, entry->sample);
            co_await awaitWhile(m_life, std::move(replacing));
        } catch (...) {
            // Held back and not passed on at once, because the callers queued during the swap must
            // be resumed after a failure too; they then open whatever file is in place.
            swapFailure = std::current_exception();
        }
        // Emptied before the callers resume: each calls `database()` again, and with the field
        // still set it would queue itself once more.
        const std::shared_ptr<QList<std::function<void()>>> waiters = std::exchange(m_swapWaiters, nullptr);
        for (const std::function<void()>& resume : *waiters)
            resume();
        if (swapFailure)
            std::rethrow_exception(swapFailure);
        publish({true, std::nullopt, false});
        ok = true;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    // Runs after both outcomes. It stands outside the handler because C++ allows no `co_await` in
    // a catch block, which is also why the failure's text was saved in a variable.
    QFuture<void> cleaning = removeStudyPackFiles({compressed, part});
    co_await awaitWhile(m_life, std::move(cleaning));
    if (!ok) {
        log(u"download failed: "_s + failure);
        // The disk is asked, as failure alone doesn't tell: an update that failed early leaves the
        // old database, a first download leaves none.
        QFuture<bool> looking = studyPackFileExists(target);
        const bool present = co_await awaitWhile(m_life, std::move(looking));
        publish({present, std::nullopt, true});
    }
    co_return ok;
}

QFuture<bool> StudyPack::isInstalled()
{
    QPointer<StudyPack> self(this);
    return studyPackFileExists(databasePath()).then(this, [self](bool present) {
        // The first look is published even when it equals the default state, so listeners learn
        // that "not installed" is now a finding. Later looks publish on a difference.
        if (!self || (self->m_publishedOnce && present == self->m_state.installed))
            return present;
        // Marked even if a running download holds the publishing back; that download publishes its
        // own outcome at the end.
        self->m_publishedOnce = true;
        // A download in progress is never disturbed.
        if (!self->m_state.progress)
            self->publish({present, std::nullopt, false});
        return present;
    });
}

// Takes one of four ways: the open connection at once, a place in the swap's queue, a place among
// the callers of an open in progress, or a new open. The swap is tested before the open so that no
// caller is given a connection about to close.
QFuture<std::optional<Database>> StudyPack::database()
{
    if (m_database && !m_swapWaiters)
        return readyFuture(m_database);
    auto promise = std::make_shared<QPromise<std::optional<Database>>>();
    promise->start();
    QFuture<std::optional<Database>> answer = promise->future();
    // During the swap even the open connection is about to go: the caller gets the new one.
    if (m_swapWaiters) {
        QPointer<StudyPack> self(this);
        m_swapWaiters->append([self, promise] {
            if (!self) {
                promise->addResult(std::nullopt);
                promise->finish();
                return;
            }
            self->database().then([promise](const std::optional<Database>& db) {
                promise->addResult(db);
                promise->finish();
            });
        });
        return answer;
    }
    if (m_opening) {
        m_opening->append(promise);
        return answer;
    }
    m_opening = std::make_shared<QList<std::shared_ptr<QPromise<std::optional<Database>>>>>();
    m_opening->append(promise);
    QPointer<StudyPack> self(this);
    openBody().future().then(this, [self](const std::optional<Database>& db) {
        if (!self)
            return;
        // Cleared in every case: a later call tries again.
        const auto waiting = std::exchange(self->m_opening, nullptr);
        for (const auto& p : *waiting) {
            p->addResult(db);
            p->finish();
        }
    });
    return answer;
}

CoFuture<std::optional<Database>> StudyPack::openBody()
{
    const QString path = databasePath();
    std::optional<Database> opened;
    try {
        QFuture<bool> looking = studyPackFileExists(path);
        // A missing file is the ordinary not-installed case and gives none without a log line; an
        // open that throws is logged.
        if (co_await awaitWhile(m_life, std::move(looking))) {
            QFuture<Database> opening = onUiThread(Database::openReadOnly(path));
            opened = co_await awaitWhile(m_life, std::move(opening));
            // Stored before the waiting callers are answered, so a call made from their
            // continuations finds the connection ready.
            m_database = opened;
        }
    } catch (...) {
        log(u"open failed: "_s + exceptionText(std::current_exception()));
        opened.reset();
    }
    co_return opened;
}

CoFuture<void> StudyPack::closeDatabase()
{
    // An open asked for before the swap lands first, so that its connection is the one closed.
    if (m_opening) {
        // Joins the open like any other caller. By the time this promise is answered `openBody`
        // has stored its connection, so the exchange below picks it up; without the wait it would
        // land after the close and stay on the old file.
        auto promise = std::make_shared<QPromise<std::optional<Database>>>();
        promise->start();
        m_opening->append(promise);
        QFuture<std::optional<Database>> pending = promise->future();
        co_await awaitWhile(m_life, std::move(pending));
    }
    // The field first: a query asked for now opens anew.
    const std::optional<Database> db = std::exchange(m_database, std::nullopt);
    if (db) {
        QFuture<void> closing = onUiThread(db->close());
        co_await awaitWhile(m_life, std::move(closing));
    }
}

QFuture<bool> StudyPack::remove()
{
    if (m_state.progress)
        return readyFuture(false);
    QPointer<StudyPack> self(this);
    const QString target = databasePath();
    // The close comes before the delete, as in the swap. The steps have this object as context, so
    // they run on its thread and are dropped if it is destroyed.
    return closeDatabase()
        .future()
        .then(this, [target] { return removeStudyPackFiles({target}); })
        .unwrap()
        .then(this, [self] {
            if (self)
                self->publish({false, std::nullopt, false});
            return true;
        });
}

QFuture<bool> StudyPack::installedIsSample()
{
    const QString path = QDir(folder()).filePath(u"installed.json"_s);
    return onUiThread(runInWorker(u"study pack installed"_s, [path] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        // A file that is not JSON, or whose value is not a boolean, gives an empty object or the
        // default and so reads as false. The file is read on each call, so a new install shows
        // without any cached value to reset.
        return QJsonDocument::fromJson(file.read(StudyPack::kCatalogueCap)).object().value(u"sample"_s).toBool();
    }));
}

namespace {

QUrl& studyPackHost()
{
    // Made on first use, so it can be set or read whatever order the program's static objects are
    // built in.
    static QUrl host;
    return host;
}

} // namespace

void setStudyPackContentHost(const QUrl& host)
{
    studyPackHost() = host;
}

QUrl studyPackContentHost()
{
    return studyPackHost();
}

StudyPack::Ports studyPackAppPorts()
{
    StudyPack::Ports ports;
    ports.http = []() -> HttpClient& {
        // One client of the process, made on the interface thread by the first download.
        static QtHttpClient* client = new QtHttpClient;
        return *client;
    };
    // Looked up at each request, not copied: a host set after the ports were made still takes
    // effect for the next URL.
    ports.host = [] { return studyPackContentHost(); };
    ports.root = QDir(AppFolders::appSupport()).filePath(u"library_packs"_s);
    return ports;
}

} // namespace sq
