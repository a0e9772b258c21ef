#pragma once

// Reports that a word of the printed page was coloured wrongly: kept in a small queue on disk
// ("word_reports/queue.json" of the application-support folder) and sent one request each to
// the word-report service, so the word data can be mended in a later update. The queue
// outlives restarts; start-up flushes it 45 s after the first frame and every new report
// starts a flush of its own.

#include "core/json/json_value.h"

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <optional>

namespace sq {

class Clock;
class HttpClient;

// What was wrong; the word report sheet's cards use the positions 0, 1 and 2.
enum class WordReportChoice {
    missing = 0,   // part of the word was left uncoloured
    extra = 1,     // part of a neighbour was coloured with it
    wrongWord = 2, // another word was coloured altogether
};

// "missing", "extra", "wrong_word": what the service takes.
QString wordReportChoiceWire(WordReportChoice choice);
// The choice whose wire text is exactly `text`.
std::optional<WordReportChoice> wordReportChoiceFromWire(QStringView text);

struct WordReport
{
    QString id;
    int page = 0;
    int surah = 0;
    int ayah = 0;
    int word = 0;
    WordReportChoice choice = WordReportChoice::missing;
    std::optional<int> contour; // a contour of the page's ink map the user pointed at
    qint64 dataVersion = 0;     // of the word data in use
    QString appVersion;         // "<version>+<build>", or "unknown"
    QString platform;
    QDateTime at;

    // The request: "page", "surah", "ayah", "word", "choice", "contour" (null when none),
    // "data_version", "app_version", "platform", "install" (when given), "id".
    QByteArray toBody(const std::optional<QString>& installId) const;
    // The queue's form: the body without "install", then "at" in UTC ISO 8601 with a "Z".
    JsonObject toJson() const;
    // None unless every member has its type and the choice and the time read.
    static std::optional<WordReport> fromJson(const JsonValue& value);
};

// The queued reports, in the order they were added. Plain data and file work: the shared
// service runs its loads and saves in a worker, one at a time.
class WordReportQueue
{
public:
    static constexpr int kLimit = 40;
    static constexpr qint64 kMaxAgeSeconds = 30LL * 24 * 60 * 60;
    // A bigger file is no queue of ours: it reads as empty.
    static constexpr qint64 kMaxFileBytes = 512 * 1024;

    explicit WordReportQueue(QString filePath);

    const QString& filePath() const { return m_file; }
    const QList<WordReport>& reports() const { return m_reports; }
    bool isRead() const { return m_read; }

    // Reads the file the first time, then drops what has expired by `now`.
    void load(const QDateTime& now);
    // Loads, then appends the report unless one of its id is queued, expires and saves.
    // False (and `error` set) when the save failed; the queue in memory stays as it was.
    bool add(const WordReport& report, const QDateTime& now, QString* error = nullptr);
    // Drops every report of that id and saves.
    bool remove(const QString& id, QString* error = nullptr);

    // The file's reports: none for a file that is missing, too big, or not an object whose
    // "items" is a list; entries that are no report are skipped one by one.
    static QList<WordReport> decode(const QByteArray& bytes);
    static QByteArray encode(const QList<WordReport>& reports);

private:
    void expire(const QDateTime& now);
    bool save(const QList<WordReport>& reports, QString* error);

    QString m_file;
    QList<WordReport> m_reports;
    bool m_read = false;
};

// The shared service. Everything runs on the UI thread; the files are read and written in a
// worker and the requests go through the program's HTTP client.
class WordReports
{
public:
    // The folder is "word_reports" of `supportFolder` (the application-support folder).
    WordReports(QString supportFolder, HttpClient& client, QUrl server, Clock& clock);
    ~WordReports();
    WordReports(const WordReports&) = delete;
    WordReports& operator=(const WordReports&) = delete;

    // The program's: the application-support folder, the service of `configureShared` (the
    // built-in host until then) and its client.
    static WordReports& instance();
    // Start-up hands over the host and the program's client (which outlives the service's
    // calls); before the shared instance is first used.
    static void configureShared(QUrl server, HttpClient* client);

    // Queued once saved (or logged when it could not be); the flush it starts is not awaited.
    QFuture<void> submit(const WordReport& report);
    // The number the service took; a flush asked for while one runs joins it and gives 0,
    // and the running one goes over the queue once more when it is through, so a report
    // queued after it took its copy is sent too (not when it stopped on a failure).
    QFuture<int> flush();
    // The installation id of the word reports (32 letters and digits, its own file), or none
    // when it can be neither read nor made; asked for again next time.
    QFuture<std::optional<QString>> installId();
    // The queue once read (for tests and the kill test).
    QFuture<QList<WordReport>> queued();

    // `length` characters drawn from a-z and 0-9 by the process's one secure generator.
    static QString randomId(int length = 24);
    // The install id of `folder`'s "install_id" when it is 32 letters and digits, else a new
    // one written atomically and owner-only; none when that fails.
    static std::optional<QString> installIdOfFolder(const QString& folder);

    QString folder() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sq
