/*
 * Takes reports of wrong words, keeps them in a small JSON file and posts them to a server, one
 * request per report. A submitted report is first added to the queue on a worker thread; a flush
 * then takes a copy of the queue, sends its reports in order and removes those the server has
 * accepted or refused. When the server is absent, limiting or failing, the flush stops and the
 * rest wait for a later one. One flush runs at a time, and calls made meanwhile join it and may
 * cause another pass. Queue and file work is confined to the worker thread, while the flags and
 * the remembered install id belong to the coroutines, which get the worker's results on the UI
 * thread.
 */
#include "packages/app_support/word_reports.h"

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/async/worker_thread.h"
#include "core/folders/app_folders.h"
#include "core/net/http_client.h"
#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "packages/app_support/internal/private_files.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>

#include <functional>
#include <vector>

namespace sq {

using namespace support_internal;

namespace {

const QString kLog = QStringLiteral("word reports: ");

// No contour becomes an explicit null, so the member is present in the body and in the file either
// way.
JsonValue contourValue(const std::optional<int>& contour)
{
    return contour ? JsonValue(qint64(*contour)) : JsonValue(nullptr);
}

// Shared by the body and the stored form, so the two cannot drift apart. The members are inserted
// in the order in which they are sent, with the optional install id just before the id.
JsonObject reportMembers(const WordReport& report, const std::optional<QString>& installId)
{
    JsonObject object{{QStringLiteral("page"), qint64(report.page)},
                      {QStringLiteral("surah"), qint64(report.surah)},
                      {QStringLiteral("ayah"), qint64(report.ayah)},
                      {QStringLiteral("word"), qint64(report.word)},
                      {QStringLiteral("choice"), wordReportChoiceWire(report.choice)},
                      {QStringLiteral("contour"), contourValue(report.contour)},
                      {QStringLiteral("data_version"), report.dataVersion},
                      {QStringLiteral("app_version"), report.appVersion},
                      {QStringLiteral("platform"), report.platform}};
    if (installId)
        object.insert(QStringLiteral("install"), *installId);
    object.insert(QStringLiteral("id"), report.id);
    return object;
}

// Tells whether a kept id can go on being used. It accepts exactly 32 lower-case letters and
// digits, the form randomId(32) produces; surrounding white space has to be trimmed first.
bool isInstallId(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9]{32}$"));
    return pattern.match(text).hasMatch();
}

// The body a service explains a refusal with, on one short line for the log.
QString refusalText(const HttpResult& result)
{
    // Used when the answer names no character set.
    QByteArray charset = "utf-8";
    const QByteArray type = result.header("Content-Type");
    // The search is done on a lower-case copy, but the name is cut from the original at the same
    // offset. For "text/plain; charset=utf-8" the 8 characters of "charset=" are skipped and
    // "utf-8" is left.
    const qsizetype at = type.toLower().indexOf("charset=");
    if (at >= 0)
        charset = type.mid(at + 8).trimmed();
    // An unknown character set makes the decoder invalid, and the body is then read as UTF-8
    // instead of being lost.
    QStringDecoder decoder(charset.constData());
    QString text = decoder.isValid() ? decoder.decode(result.body) : QString::fromUtf8(result.body);
    // Turns line breaks and runs of white space into single spaces, so the text stays on one log
    // line.
    text = text.simplified();
    // 199 characters and the ellipsis make 200. A text of exactly 200 characters is left whole.
    if (text.size() > 200)
        text = text.left(199) + QChar(0x2026);
    return text;
}

} // namespace

// These texts go into both the request body and the queue file, so changing one also makes reports
// already stored with it unreadable.
QString wordReportChoiceWire(WordReportChoice choice)
{
    switch (choice) {
    case WordReportChoice::missing:
        return QStringLiteral("missing");
    case WordReportChoice::extra:
        return QStringLiteral("extra");
    case WordReportChoice::wrongWord:
        return QStringLiteral("wrong_word");
    }
    // Reached just for a value outside the enumerators.
    return QStringLiteral("missing");
}

// Compares with the texts wordReportChoiceWire gives, so the spellings live in one place. A new
// choice must be added to this list as well, or stored reports that carry it are skipped on
// reading. The match is exact: wrongWord is not wrong_word.
std::optional<WordReportChoice> wordReportChoiceFromWire(QStringView text)
{
    for (WordReportChoice choice : {WordReportChoice::missing, WordReportChoice::extra, WordReportChoice::wrongWord}) {
        if (text == wordReportChoiceWire(choice))
            return choice;
    }
    return std::nullopt;
}

// The time of the report is left out; it is kept in the stored form, where expiry needs it.
QByteArray WordReport::toBody(const std::optional<QString>& installId) const
{
    return JsonValue(reportMembers(*this, installId)).toJson();
}

// Leaves the install id out and adds the time in UTC with milliseconds, so the text does not
// depend on the time zone the report was made in.
JsonObject WordReport::toJson() const
{
    JsonObject object = reportMembers(*this, std::nullopt);
    object.insert(QStringLiteral("at"), at.toUTC().toString(Qt::ISODateWithMs));
    return object;
}

// Reads a report whole or not at all: a required member that is missing or of the wrong type gives
// no report, so the queue does not hold half-filled ones. The member names must match those
// reportMembers and toJson write.
std::optional<WordReport> WordReport::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<QString> choiceText = value.stringAt(u"choice");
    const std::optional<WordReportChoice> choice = choiceText ? wordReportChoiceFromWire(*choiceText) : std::nullopt;
    const std::optional<QString> atText = value.stringAt(u"at");
    const std::optional<QString> id = value.stringAt(u"id");
    const std::optional<QString> appVersion = value.stringAt(u"app_version");
    const std::optional<QString> platform = value.stringAt(u"platform");
    const std::optional<int> page = value.intAt(u"page");
    const std::optional<int> surah = value.intAt(u"surah");
    const std::optional<int> ayah = value.intAt(u"ayah");
    const std::optional<int> word = value.intAt(u"word");
    const std::optional<qint64> dataVersion = value.int64At(u"data_version");
    if (!choice || !atText || !id || !appVersion || !platform || !page || !surah || !ayah || !word || !dataVersion)
        return std::nullopt;
    const QDateTime at = QDateTime::fromString(*atText, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    // Null is a valid value and means no contour. A fraction such as 1.5 or a text makes the whole
    // entry unreadable.
    const JsonValue& contour = value[u"contour"];
    if (!contour.isNull() && !contour.isInteger())
        return std::nullopt;
    std::optional<int> contourIndex;
    if (contour.isInteger()) {
        // An integer that does not convert to an int is refused as well, so it is not mistaken for
        // no contour.
        contourIndex = contour.toInt();
        if (!contourIndex)
            return std::nullopt;
    }
    WordReport report;
    report.id = *id;
    report.page = *page;
    report.surah = *surah;
    report.ayah = *ayah;
    report.word = *word;
    report.choice = *choice;
    report.contour = contourIndex;
    report.dataVersion = *dataVersion;
    report.appVersion = *appVersion;
    report.platform = *platform;
    report.at = at;
    return report;
}

// --- the queue ----------------------------------------------------------------------------

WordReportQueue::WordReportQueue(QString filePath)
    : m_file(std::move(filePath))
{
}

// Never reports an error: content over the size cap, content that does not parse and content
// without an items list all give an empty list.
QList<WordReport> WordReportQueue::decode(const QByteArray& bytes)
{
    QList<WordReport> reports;
    if (bytes.size() > kMaxFileBytes)
        return reports;
    JsonError error;
    const std::optional<JsonValue> parsed = JsonValue::parse(bytes, &error);
    if (!parsed)
        return reports;
    const JsonArray* items = parsed->arrayAt(u"items");
    if (!items)
        return reports;
    // An entry that is no report is passed over, so one bad entry does not cost its neighbours.
    for (const JsonValue& item : *items) {
        if (std::optional<WordReport> report = WordReport::fromJson(item))
            reports.append(std::move(*report));
    }
    return reports;
}

// The list is wrapped in an object under items, the form decode looks for; a bare list would read
// back as empty.
QByteArray WordReportQueue::encode(const QList<WordReport>& reports)
{
    JsonArray items;
    items.reserve(reports.size());
    for (const WordReport& report : reports)
        items.append(report.toJson());
    return JsonValue(JsonObject{{QStringLiteral("items"), std::move(items)}}).toJson();
}

// The file is read once per queue object, and from then on the list in memory counts. Expiry runs
// on each call, since time passes between calls. What expires here leaves the file with the next
// save.
void WordReportQueue::load(const QDateTime& now)
{
    if (!m_read) {
        m_read = true;
        if (const std::optional<QByteArray> bytes = readCapped(m_file, kMaxFileBytes))
            m_reports = decode(*bytes);
    }
    expire(now);
}

// A report exactly at the age limit stays, as the comparison is strict. Reports are appended at
// the end, so those over the limit are removed from the front: with a limit of 40 and 42 queued,
// the first two go.
void WordReportQueue::expire(const QDateTime& now)
{
    const QDateTime oldest = now.addSecs(-kMaxAgeSeconds);
    m_reports.removeIf([&](const WordReport& report) { return report.at < oldest; });
    if (m_reports.size() > kLimit)
        m_reports.remove(0, m_reports.size() - kLimit);
}

// Takes the list as an argument, so that remove can write the shorter list before it commits to it
// in memory.
bool WordReportQueue::save(const QList<WordReport>& reports, QString* error)
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!ensurePrivateFolder(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder");
        return false;
    }
    return writePrivateFile(m_file, encode(reports), error, QStringLiteral(".part"));
}

// Returns true when the report is in the queue afterwards. An id that is already queued counts as
// success: the earlier entry stays as it is and nothing is written.
bool WordReportQueue::add(const WordReport& report, const QDateTime& now, QString* error)
{
    load(now);
    for (const WordReport& queued : std::as_const(m_reports)) {
        if (queued.id == report.id)
            return true;
    }
    // Taken before the append and the expiry, so that a failed save restores both and the caller's
    // false means the report is not queued.
    const QList<WordReport> before = m_reports;
    m_reports.append(report);
    expire(now);
    if (save(m_reports, error))
        return true;
    m_reports = before;
    return false;
}

// Memory changes after the file is written; on failure the report stays queued and can be sent
// again. An id that is not queued still succeeds. It does not load by itself: call load first, or
// the file would be replaced by a list that was never read from it.
bool WordReportQueue::remove(const QString& id, QString* error)
{
    QList<WordReport> kept = m_reports;
    kept.removeIf([&](const WordReport& report) { return report.id == id; });
    if (!save(kept, error))
        return false;
    m_reports = std::move(kept);
    return true;
}

// --- the service --------------------------------------------------------------------------

struct WordReports::Impl
{
    QString folder;
    // Not owned, and neither is the clock below; both must outlive the service.
    HttpClient* client;
    QUrl server;
    Clock* clock;
    // The queue lives on the worker's thread: its loads and saves run there, in order.
    std::shared_ptr<WordReportQueue> queue;
    WorkerThread worker;
    // Empty until an id has been read or created; afterwards it spares the trip to the worker.
    std::optional<QString> installId;
    // Set by flush and cleared by endFlush. While it is set, no second flush is started.
    bool flushing = false;
    // A flush was asked for while one ran.
    bool again = false;
    // Promises of the flush calls made while another ran, to be finished by endFlush.
    std::vector<std::shared_ptr<QPromise<int>>> joiners;
    CoLifetime life;

    Impl(QString folderPath, HttpClient& httpClient, QUrl serverUrl, Clock& clockRef)
        : folder(std::move(folderPath))
        , client(&httpClient)
        , server(std::move(serverUrl))
        , clock(&clockRef)
        , queue(std::make_shared<WordReportQueue>(folder + QStringLiteral("/queue.json")))
        , worker(QStringLiteral("word reports"), [] { return std::shared_ptr<void>(); })
    {
    }
    // The lifetime that the coroutines await under ends before the worker is stopped.
    ~Impl()
    {
        life.end();
        worker.stop();
    }

    // Runs `work` on the queue's thread; finishes on the UI thread.
    template <class T>
    QFuture<T> onQueue(std::function<T(WordReportQueue&)> work)
    {
        // Shared between this function and the two callbacks handed to the worker, since either
        // the work or the stop may finish it.
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        QFuture<T> future = promise->future();
        // The job holds its own reference to the queue and not to Impl, so the queue lives as long
        // as a job that uses it.
        const bool posted = worker.post(
            [promise, work = std::move(work), q = queue](void*, const QString&) {
                // An exception is handed on through the future, so the awaiting coroutine sees it
                // and it does not leave the worker's job.
                try {
                    promise->addResult(work(*q));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            [promise] {
                promise->setException(std::make_exception_ptr(WorkerError(QStringLiteral("word reports: worker stopped"))));
                promise->finish();
            });
        // Without this the future of a job that was not taken would never finish, and whoever
        // awaits it would hang.
        if (!posted) {
            promise->setException(std::make_exception_ptr(WorkerError(QStringLiteral("word reports: worker stopped"))));
            promise->finish();
        }
        return onUiThread(future);
    }

    QFuture<std::optional<QString>> readInstallId()
    {
        if (installId)
            return QtFuture::makeReadyFuture(installId);
        // Copied, because the job runs on the worker's thread and must not reach into Impl.
        const QString dir = folder;
        // Goes through the queue's thread although it does not use the queue. Jobs there run in
        // order, so of two calls made close together the second finds the file the first one wrote
        // instead of creating another id.
        return onQueue<std::optional<QString>>([dir](WordReportQueue&) { return WordReports::installIdOfFolder(dir); });
    }

    // A failure gives no id rather than an exception, so reports can still be sent, just without
    // the install member.
    CoFuture<std::optional<QString>> knownInstallId()
    {
        std::optional<QString> id;
        try {
            QFuture<std::optional<QString>> read = readInstallId();
            id = co_await awaitWhile(life, read);
        } catch (...) {
        }
        // A failed attempt is not remembered, so the next call tries again.
        if (id)
            installId = id;
        co_return id;
    }

    CoFuture<void> runSubmit(WordReport report);
    CoFuture<int> runFlush();
    void endFlush();
};

// The future finishes without an error even if the report could not be saved; the failure goes to
// the log alone.
CoFuture<void> WordReports::Impl::runSubmit(WordReport report)
{
    const QDateTime now = clock->now();
    QString error;
    try {
        // The result is the error text, and an empty one means success. A failure that comes
        // without a text therefore gets one, or it would pass for success.
        std::function<QString(WordReportQueue&)> add = [report, now](WordReportQueue& q) {
            QString why;
            return q.add(report, now, &why) ? QString() : (why.isEmpty() ? QStringLiteral("not saved") : why);
        };
        QFuture<QString> added = onQueue<QString>(std::move(add));
        error = co_await awaitWhile(life, added);
    } catch (...) {
        error = exceptionText(std::current_exception());
    }
    if (!error.isEmpty()) {
        debugLog(kLog, QStringLiteral("not queued (%1)").arg(error));
        co_return;
    }
}

// Returns how many reports were answered with a status from 200 to 299, over all its passes.
CoFuture<int> WordReports::Impl::runFlush()
{
    int accepted = 0;
    try {
        // A flush asked for while a pass runs may come after the pass took its copy of the
        // queue (a report submitted meanwhile): another pass follows, unless this one stopped
        // on a failure that a later flush is there for.
        bool more = true;
        while (more) {
            // Cleared before the copy is taken: a request that comes from here on may concern a
            // report the copy lacks, and it must lead to another pass.
            again = false;
            bool stopped = false;
            const QDateTime now = clock->now();
            std::function<QList<WordReport>(WordReportQueue&)> take = [now](WordReportQueue& q) {
                q.load(now);
                return q.reports();
            };
            QFuture<QList<WordReport>> taken = onQueue<QList<WordReport>>(std::move(take));
            const QList<WordReport> copy = co_await awaitWhile(life, taken);
            // With nothing to send the install id is not asked for, so an empty queue does not
            // create an id file.
            if (!copy.isEmpty()) {
                const std::optional<QString> install = co_await knownInstallId();
                QUrl url = server;
                // One trailing slash is cut from the server's path so that the join does not
                // double it: both "/base" and "/base/" become "/base/api/word-report".
                url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/api/word-report"));
                for (const WordReport& report : copy) {
                    HttpRequest request = HttpRequest::post(url, report.toBody(install));
                    request.timeouts(20000, 20000, 20000);
                    QFuture<HttpResult> answered = client->send(std::move(request)).result();
                    const HttpResult result = co_await awaitWhile(life, answered);
                    // These answers say nothing against the report itself, so it stays queued and
                    // the reports after it are not tried. Any other status settles the report, and
                    // it is removed below.
                    if (result.status == 0 || result.status == 404 || result.status == 429 || result.status >= 500) {
                        stopped = true;
                        break;
                    }
                    // Captured by value for the job on the worker's thread.
                    const QString id = report.id;
                    std::function<QString(WordReportQueue&)> drop = [id](WordReportQueue& q) {
                        QString why;
                        return q.remove(id, &why) ? QString() : why;
                    };
                    QFuture<QString> dropped = onQueue<QString>(std::move(drop));
                    // Awaited before the next report is sent, so the file shows the progress made
                    // if the program ends midway. If the save fails the report stays queued and
                    // goes out again in a later pass.
                    const QString saveError = co_await awaitWhile(life, dropped);
                    if (!saveError.isEmpty())
                        debugLog(kLog, QStringLiteral("queue not saved (%1)").arg(saveError));
                    // Reports are removed whether taken or refused, but a refused one is not
                    // counted and leaves a line in the log.
                    if (result.status >= 200 && result.status <= 299)
                        ++accepted;
                    else
                        debugLog(kLog, QStringLiteral("%1 refused (%2 %3)").arg(report.id).arg(result.status).arg(refusalText(result)));
                }
            }
            // After a stop a waiting request is dropped as well; a further pass would meet the
            // same server at once.
            more = again && !stopped;
        }
    } catch (...) {
        debugLog(kLog, exceptionText(std::current_exception()));
    }
    // Outside the try block, so it also runs after an exception. If flushing stayed set, later
    // calls would just join a flush that no longer runs.
    endFlush();
    co_return accepted;
}

// The flag is cleared and the list emptied before a promise is finished, because finishing one may
// run code that calls flush again, and that call must start a new flush.
void WordReports::Impl::endFlush()
{
    flushing = false;
    const std::vector<std::shared_ptr<QPromise<int>>> waiting = std::move(joiners);
    joiners.clear();
    for (const auto& promise : waiting) {
        // The accepted reports are counted in the result of the flush that sent them, so callers
        // that add up results do not count them twice.
        promise->addResult(0);
        promise->finish();
    }
}

WordReports::WordReports(QString supportFolder, HttpClient& client, QUrl server, Clock& clock)
    : d(std::make_unique<Impl>(QDir(supportFolder).filePath(QStringLiteral("word_reports")), client, std::move(server),
                               clock))
{
}

WordReports::~WordReports() = default;

namespace {

// Static inside a function, so it is set up at first use and does not depend on the order in which
// other files' globals are initialised.
QUrl& sharedServer()
{
    static QUrl server(QStringLiteral("https://reports.sadafiyyah.app"));
    return server;
}

HttpClient*& sharedClient()
{
    static HttpClient* client = nullptr;
    return client;
}

} // namespace

// Must be called before the first instance(), which takes its server and client from here once; a
// later call does not change the shared service. A client passed in is not owned and has to live
// as long as that service.
void WordReports::configureShared(QUrl server, HttpClient* client)
{
    sharedServer() = std::move(server);
    sharedClient() = client;
}

WordReports& WordReports::instance()
{
    static WordReports* reports = [] {
        if (!sharedClient())
            sharedClient() = new QtHttpClient(QCoreApplication::instance());
        // The program's life long: its worker goes with the process.
        return new WordReports(AppFolders::appSupport(), *sharedClient(), sharedServer(), Clock::system());
    }();
    return *reports;
}

QString WordReports::folder() const
{
    return d->folder;
}

// The returned future finishes when the addition to the queue is over, not when the report has
// been sent. The flush's count is not used here.
QFuture<void> WordReports::submit(const WordReport& report)
{
    QFuture<void> queued = d->runSubmit(report).future();
    // The flush waits behind the addition on the queue's thread.
    flush();
    return queued;
}

// A call made during a flush does not start a second one, which would send the same reports twice.
// It asks for another pass and gets a future that gives 0 once the running flush ends.
QFuture<int> WordReports::flush()
{
    if (d->flushing) {
        d->again = true;
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        d->joiners.push_back(promise);
        return promise->future();
    }
    d->flushing = true;
    return d->runFlush().future();
}

QFuture<std::optional<QString>> WordReports::installId()
{
    return d->knownInstallId().future();
}

// Loads first, so expired reports are left out, and gives a copy that can be used away from the
// worker's thread.
QFuture<QList<WordReport>> WordReports::queued()
{
    const QDateTime now = d->clock->now();
    return d->onQueue<QList<WordReport>>([now](WordReportQueue& q) {
        q.load(now);
        return q.reports();
    });
}

// The alphabet has 26 letters and 10 digits, so bounded(36) gives an index from 0 to 35 and does
// not reach the terminating zero. With a length of 32 the result passes isInstallId.
QString WordReports::randomId(int length)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString id;
    id.reserve(length);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < length; ++i)
        id.append(QLatin1Char(kAlphabet[random->bounded(36)]));
    return id;
}

// Reads and may write files, so the service runs it on the worker's thread. A file that is
// missing, over 4096 bytes or not a valid id is replaced by a new one.
std::optional<QString> WordReports::installIdOfFolder(const QString& folder)
{
    const QString file = folder + QStringLiteral("/install_id");
    if (const std::optional<QByteArray> bytes = readCapped(file, 4096)) {
        const QString kept = QString::fromUtf8(*bytes).trimmed();
        if (isInstallId(kept))
            return kept;
    }
    if (!ensurePrivateFolder(folder))
        return std::nullopt;
    const QString id = randomId(32);
    // An id that could not be saved is not handed out, since the next call would make a different
    // one.
    if (!writePrivateFile(file, id.toLatin1(), nullptr, QStringLiteral(".tmp")))
        return std::nullopt;
    return id;
}

} // namespace sq
