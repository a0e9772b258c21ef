/*
 * Takes caught errors in, queues the new ones and posts them to the service from a timer. record
 * builds the report, decides by fingerprint and stack signature whether it is new, and either adds
 * it and schedules a flush or asks the queue to count a repeat. flushSteps is a coroutine that
 * sends one batch after another and takes each answered batch out of the queue, unless the status
 * calls for a later try. One flush runs at a time and at most one timer waits; exceptions in
 * either path are swallowed.
 */
#include "packages/app_support/crash_reporter.h"

#include "core/async/clock.h"
#include "core/net/http_client.h"
#include "core/platform/debug_log.h"

#include <QtCore/QDir>
#include <QtCore/QObject>

namespace sq {

namespace {

constexpr QStringView kCrashLog = u"[Crash] ";

JsonValue reportTextOrNull(const std::optional<QString>& text)
{
    return text ? JsonValue(*text) : JsonValue();
}

} // namespace

QByteArray crashUploadBody(const QString& installId, const QString& installedVersion, const CrashDevice& device,
                           const QList<CrashReport>& reports)
{
    const QStringList parts = installedVersion.trimmed().split(u'+');
    JsonValue build;
    if (parts.size() >= 2) {
        bool ok = false;
        const qint64 number = parts.at(1).toLongLong(&ok);
        if (ok)
            build = JsonValue(number);
    }
    JsonArray items;
    // The version is left out of each report because the whole batch shares the one in the body.
    for (const CrashReport& report : reports)
        items.append(report.toJson(false));
    return JsonValue(JsonObject{{QStringLiteral("install_id"), installId},
                                {QStringLiteral("app"), QStringLiteral("quran")},
                                {QStringLiteral("platform"), QStringLiteral("windows")},
                                {QStringLiteral("version"), parts.value(0)},
                                {QStringLiteral("build"), build},
                                {QStringLiteral("os"), reportTextOrNull(device.os)},
                                {QStringLiteral("model"), reportTextOrNull(device.model)},
                                {QStringLiteral("locale"), reportTextOrNull(device.locale)},
                                {QStringLiteral("reports"), std::move(items)}})
        .toJson();
}

CrashReporter::CrashReporter(Config config)
    : m_config(std::move(config))
    , m_context(std::make_unique<QObject>())
{
    if (!m_config.clock)
        m_config.clock = &Clock::system();
}

CrashReporter::~CrashReporter()
{
    // Ends the lifetime the awaits of flushSteps are tied to, before the members those steps use
    // are destroyed.
    m_life.end();
}

CrashQueue& CrashReporter::queue()
{
    if (!m_queue)
        m_queue = std::make_unique<CrashQueue>(QDir(m_config.folder).filePath(QStringLiteral("crash_queue.json")));
    return *m_queue;
}

QUrl CrashReporter::crashAddress() const
{
    QUrl url = m_config.base;
    QString path = url.path();
    // Bases "/sync" and "/sync/" both give "/sync/v1/crashes", without a double slash.
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/v1/crashes"));
    return url;
}

void CrashReporter::install()
{
    if (m_installed)
        return;
    m_installed = true;
    scheduleFlush(2 * kDelayMs);
}

void CrashReporter::scheduleFlush(qint64 delayMs)
{
    // A pending timer is never moved.
    if (m_timerPending)
        return;
    m_timerPending = true;
    m_config.clock->singleShot(delayMs, m_context.get(), [this] {
        // Cleared before the flush, so a report recorded from then on can schedule the next one.
        m_timerPending = false;
        flush();
    });
}

bool CrashReporter::record(const CaughtError& error, const QString& stack)
{
    // An error raised by the recording itself could come back in here; it is turned away instead
    // of recursing.
    if (m_recording)
        return false;
    m_recording = true;
    bool queued = false;
    try {
        std::optional<QString> installed;
        try {
            // A provider that throws costs the report its version, not the report itself.
            installed = m_config.installedVersion ? m_config.installedVersion() : std::nullopt;
        } catch (...) {
        }
        const qint64 now = m_config.clock->nowMs();
        const CrashReport report = CrashReport::from(error, stack, now, installed);
        CrashQueue& q = queue();
        const QString signature = crashStackSignature(report.stack);
        // Both must be unknown. A stack without frames has an empty signature, which is neither
        // looked up nor stored, so such crashes are told apart by fingerprint alone.
        const bool fresh = !m_fingerprints.contains(report.fingerprint)
                           && (signature.isEmpty() || !m_signatures.contains(signature));
        if (fresh) {
            // An eleventh new report is dropped without being remembered.
            if (m_queuedThisLaunch < kLaunchLimit) {
                ++m_queuedThisLaunch;
                m_fingerprints.insert(report.fingerprint);
                if (!signature.isEmpty())
                    m_signatures.insert(signature);
                q.add(report, now);
                scheduleFlush(kDelayMs);
                queued = true;
            }
        } else {
            q.bump(report.fingerprint, now);
        }
    } catch (...) {
        queued = false;
    }
    m_recording = false;
    return queued;
}

QFuture<int> CrashReporter::flush()
{
    // A flush asked for during one waits for it and answers 0.
    if (m_running && !m_running->isFinished())
        return m_running->future().then([](int) { return 0; });
    m_running = SharedResult<int>::follow(flushSteps());
    return m_running->future();
}

CoFuture<int> CrashReporter::flushSteps()
{
    int accepted = 0;
    try {
        CrashQueue& q = queue();
        // sentOn and items read memory only, so the file must be loaded first.
        q.load(m_config.clock->nowMs());
        // With 45 accepted earlier today, 5 are left for this whole flush.
        const int budget = kDailyLimit - q.sentOn(m_config.clock->nowMs());
        std::optional<QString> id;
        // The id is asked for only when there is something to send and budget for it; without an
        // id the reports stay queued.
        if (!q.items().isEmpty() && budget > 0 && m_config.installId)
            id = co_await awaitWhile(m_life, m_config.installId());
        if (id && !id->isEmpty() && m_config.http) {
            const std::optional<QString> current = m_config.installedVersion ? m_config.installedVersion() : std::nullopt;
            CrashDevice device;
            if (m_config.device)
                device = co_await awaitWhile(m_life, m_config.device());
            while (accepted < budget && !q.items().isEmpty()) {
                // The first report sets the batch's version and so matches it, which keeps the
                // batch from being empty. Reports without a version go under the current one.
                const QString version = q.items().first().installed.value_or(current.value_or(QString()));
                QList<CrashReport> batch;
                for (const CrashReport& report : q.items()) {
                    // With a budget of 25 and enough reports of one version, the first batch takes
                    // 20 and the next stops at 5.
                    if (batch.size() >= kBatch || batch.size() >= budget - accepted)
                        break;
                    if (report.installed.value_or(current.value_or(QString())) == version)
                        batch.append(report);
                }
                HttpRequest request = HttpRequest::post(crashAddress(), crashUploadBody(*id, version, device, batch));
                request.timeouts(20000, 20000, 20000);
                QFuture<HttpResult> answered = m_config.http->send(std::move(request)).result();
                const HttpResult result = co_await awaitWhile(m_life, answered);
                // 429 and the 5xx codes can pass with time. Other refusals, such as 400, go on to
                // the removal below, so reports the service will not take do not block the head of
                // the queue.
                if (result.status == 0 || result.status == 429 || result.status >= 500)
                    break; // kept for a later flush
                const bool sent = result.status >= 200 && result.status <= 299;
                q.remove(batch, sent, m_config.clock->nowMs());
                if (sent)
                    accepted += int(batch.size());
                else
                    debugLog(kCrashLog, QStringLiteral("%1 reports refused (%2)").arg(batch.size()).arg(result.status));
            }
        }
    } catch (...) {
        // A failing provider or queue ends the flush with what was accepted so far.
    }
    co_return accepted;
}

} // namespace sq
