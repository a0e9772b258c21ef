/*
 * Turns caught errors into reports and keeps them in a list that one JSON file mirrors. Once load
 * has run, memory is what counts: the file is read a single time, and add, remove and a bump that
 * finds its report each write the whole list back. add and bump load by themselves, while remove
 * and sentOn work on what is already in memory, so load has to come before them. Sends are counted
 * beside the list, under the local day they belong to.
 */
#include "packages/app_support/crash_queue.h"

#include "core/platform/local_day.h"

#include "packages/app_support/internal/private_files.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <climits>

namespace sq {

using namespace support_internal;

CrashReport CrashReport::from(const CaughtError& error, const QString& stack, qint64 atMs,
                              const std::optional<QString>& installed)
{
    CrashReport report;
    report.type = crashType(error);
    report.message = crashMessage(error);
    report.stack = trimCrashStack(stack);
    // Hashed from the stored forms, so type, message and trimmed stack must be filled in first.
    report.fingerprint = crashFingerprint(report.type, report.stack, report.message);
    report.atMs = atMs;
    report.installed = installed;
    return report;
}

JsonObject CrashReport::toJson(bool withInstalled) const
{
    JsonObject object{{QStringLiteral("fingerprint"), fingerprint},
                      {QStringLiteral("type"), type},
                      {QStringLiteral("message"), message},
                      {QStringLiteral("stack"), stack},
                      {QStringLiteral("fatal"), fatal},
                      {QStringLiteral("at"), atMs},
                      {QStringLiteral("count"), qint64(count)}};
    if (installed && withInstalled)
        object.insert(QStringLiteral("installed"), *installed);
    return object;
}

std::optional<CrashReport> CrashReport::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<QString> fingerprint = value.stringAt(u"fingerprint");
    const std::optional<QString> type = value.stringAt(u"type");
    const std::optional<double> at = value.doubleAt(u"at");
    if (!fingerprint || !type || !at)
        return std::nullopt;
    CrashReport report;
    report.fingerprint = *fingerprint;
    report.type = *type;
    report.message = value.stringAt(u"message").value_or(QString());
    report.stack = value.stringAt(u"stack").value_or(QString());
    report.atMs = qint64(*at);
    report.fatal = value.boolAt(u"fatal").value_or(false);
    // The count is truncated, not limited, as it was stored.
    const std::optional<double> count = value.doubleAt(u"count");
    // Held to the int range before the cast, as converting a double outside it is undefined: 2.9
    // becomes 2, and no count becomes 1.
    report.count = count ? int(std::clamp(*count, double(INT_MIN), double(INT_MAX))) : 1;
    report.installed = value.stringAt(u"installed");
    return report;
}

CrashReport CrashReport::withCount(qint64 n) const
{
    CrashReport copy = *this;
    copy.count = int(std::clamp<qint64>(n, 1, 50));
    return copy;
}

CrashQueue::CrashQueue(QString filePath)
    : m_file(std::move(filePath))
{
}

QString CrashQueue::dayOf(qint64 epochMs)
{
    return localDayText(epochMs);
}

QByteArray CrashQueue::encode() const
{
    JsonArray items;
    for (const CrashReport& report : m_items)
        items.append(report.toJson());
    return JsonValue(JsonObject{{QStringLiteral("items"), std::move(items)},
                                {QStringLiteral("day"), m_day ? JsonValue(*m_day) : JsonValue()},
                                {QStringLiteral("sent"), qint64(m_sent)}})
        .toJson();
}

bool CrashQueue::decode(const QByteArray& bytes)
{
    // Emptied before parsing, so that each early return below leaves an empty queue; the fields
    // are filled only after the whole text has passed.
    m_items.clear();
    m_day.reset();
    m_sent = 0;
    const std::optional<JsonValue> parsed = JsonValue::parse(bytes);
    if (!parsed || !parsed->isObject())
        return false;
    QList<CrashReport> items;
    const JsonValue& list = (*parsed)[u"items"];
    if (!list.isNull() && !list.isArray())
        return false;
    if (const JsonArray* array = list.toArray()) {
        for (const JsonValue& item : *array) {
            if (!item.isObject())
                continue; // other elements are skipped
            std::optional<CrashReport> report = CrashReport::fromJson(item);
            if (!report)
                return false; // an item without its keys leaves the queue empty
            items.append(std::move(*report));
        }
    }
    const JsonValue& day = (*parsed)[u"day"];
    if (!day.isNull() && !day.isString())
        return false;
    const JsonValue& sent = (*parsed)[u"sent"];
    if (!sent.isNull() && !sent.isNumber())
        return false;
    m_items = std::move(items);
    m_day = day.toString();
    // A stored -5 reads as 0, so a negative number cannot widen the day's budget.
    m_sent = sent.isNumber() ? int(std::clamp(*sent.toDouble(), 0.0, 1e6)) : 0;
    return true;
}

void CrashQueue::load(qint64 nowMs)
{
    if (!m_loaded) {
        // Set before the read: a missing, oversized or malformed file is not tried again, and the
        // next successful save replaces it.
        m_loaded = true;
        if (const std::optional<QByteArray> bytes = readCapped(m_file, kMaxFileBytes))
            decode(*bytes);
    }
    expire(nowMs);
}

void CrashQueue::expire(qint64 nowMs)
{
    // A report exactly 7 days old stays, as does one dated after nowMs, whose age is negative. New
    // reports are appended, so the surplus is cut from the front: 31 reports lose the first one.
    m_items.removeIf([nowMs](const CrashReport& r) { return nowMs - r.atMs > kMaxAgeMs; });
    if (m_items.size() > kCapacity)
        m_items.remove(0, m_items.size() - kCapacity);
}

void CrashQueue::save() const
{
    // A failed save leaves the reports in memory for this run.
    ensurePrivateFolder(QFileInfo(m_file).absolutePath());
    writePrivateFile(m_file, encode(), nullptr, QStringLiteral(".part"));
}

void CrashQueue::add(const CrashReport& report, qint64 nowMs)
{
    load(nowMs);
    m_items.append(report);
    // load has already expired the list, but the append can bring it to 31.
    expire(nowMs);
    save();
}

void CrashQueue::bump(const QString& fingerprint, qint64 nowMs)
{
    load(nowMs);
    // From the newest back, since a report of an earlier launch may carry the same fingerprint;
    // without a match nothing is written.
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items[i].fingerprint == fingerprint) {
            // Widened before adding 1, because a count read from the file may be INT_MAX.
            m_items[i] = m_items[i].withCount(qint64(m_items[i].count) + 1);
            save();
            return;
        }
    }
}

void CrashQueue::remove(const QList<CrashReport>& reports, bool sent, qint64 nowMs)
{
    qsizetype removed = 0;
    for (const CrashReport& report : reports) {
        // Compared field by field, count included: a report bumped after the caller copied it no
        // longer matches and stays queued.
        const qsizetype at = m_items.indexOf(report);
        if (at >= 0) {
            m_items.removeAt(at);
            ++removed;
        }
    }
    if (sent) {
        const QString today = dayOf(nowMs);
        // The first send of another day starts again from 0: 12 kept from yesterday and 3 removed
        // now give 3.
        if (m_day != today) {
            m_day = today;
            m_sent = 0;
        }
        m_sent += int(removed);
    }
    save();
}

int CrashQueue::sentOn(qint64 nowMs) const
{
    return m_day == dayOf(nowMs) ? m_sent : 0;
}

} // namespace sq
