#pragma once

// A crash report as it is kept and sent, and the small queue of them on disk
// ("crash_queue.json" in the support folder): at most 30 reports of the last 7 days, oldest
// first, with the day of the last accepted send and how many were accepted that day, so that
// no more than 50 go out a day. Plain data and file work; the reporter owns the one queue.

#include "core/json/json_value.h"
#include "packages/app_support/crash_texts.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

struct CrashReport
{
    QString fingerprint;
    QString type;
    QString message;
    QString stack;
    qint64 atMs = 0;
    bool fatal = false; // every report this program makes says false
    int count = 1;      // 1..50
    std::optional<QString> installed;

    // The texts of the error and its stack, at that time, under that installed version.
    static CrashReport from(const CaughtError& error, const QString& stack, qint64 atMs,
                            const std::optional<QString>& installed);
    // "fingerprint", "type", "message", "stack", "fatal", "at", "count", then "installed" when
    // there is one and it is asked for (an upload leaves it out).
    JsonObject toJson(bool withInstalled = true) const;
    // None unless "fingerprint" and "type" are texts and "at" a number.
    static std::optional<CrashReport> fromJson(const JsonValue& value);
    // A copy counted n times, n held to 1..50.
    CrashReport withCount(qint64 n) const;
    bool operator==(const CrashReport&) const = default;
};

class CrashQueue
{
public:
    static constexpr int kCapacity = 30;
    static constexpr qint64 kMaxAgeMs = 7LL * 24 * 3600 * 1000;
    // A file past this is read as empty.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    explicit CrashQueue(QString filePath);

    // The first call reads the file (a file that cannot be read counts as read, empty); every
    // call then drops reports older than 7 days and keeps the newest 30.
    void load(qint64 nowMs);
    void add(const CrashReport& report, qint64 nowMs);
    // The last report of that fingerprint counted once more (up to 50).
    void bump(const QString& fingerprint, qint64 nowMs);
    // Takes the reports out; when they were sent, they count for today's sends.
    void remove(const QList<CrashReport>& reports, bool sent, qint64 nowMs);
    // The reports accepted today.
    int sentOn(qint64 nowMs) const;
    const QList<CrashReport>& items() const { return m_items; }

    // The local date "yyyy-MM-dd".
    static QString dayOf(qint64 epochMs);

    // The file's form and its reading; a malformed file or item gives the empty queue.
    QByteArray encode() const;
    bool decode(const QByteArray& bytes);

private:
    void expire(qint64 nowMs);
    void save() const;

    QString m_file;
    QList<CrashReport> m_items;
    std::optional<QString> m_day;
    int m_sent = 0;
    bool m_loaded = false;
};

} // namespace sq
