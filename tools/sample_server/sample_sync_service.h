#pragma once

// The sample of the maker's sync service, stateful, on a loopback server: the support threads
// (open, fetch, post, read marks, push addresses, resumable uploads, short-lived file
// addresses) and the crash reports under "/sync". It answers as the service is documented
// to, refuses what the service refuses (a wrong token, a file over its kind's limit or of a
// type it does not take, a thread past its storage, a piece at the wrong offset, a crash
// upload of the wrong shape), and after each user message it
// posts one staff answer, a sample labelled as such. Files live in a temporary folder that
// goes with the service. It logs only the method, the route and the status, and for crash
// reports their count and fingerprints.
//
// Tests hook in through failNext (a scripted failure of a route), setBlocked and the
// counters; a walk through the program blocks threads with POST "/sync/sample/block".

#include "core/async/clock.h"
#include "core/json/json_value.h"
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_notice_routes.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace sq::sample {

class SampleSyncService : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kChunk = 262144;
    static constexpr qint64 kThreadStorage = 256LL * 1024 * 1024;
    static constexpr qint64 kFileAddressLifeMs = 30LL * 60 * 1000;
    static inline const QString kStaffAnswer = QStringLiteral("خادم العينة: وصلت رسالتك، وهذا ردّ تجريبي.");

    struct Options
    {
        qint64 answerMs = 4000; // the staff answer's delay after a user message
        // One line per request ("POST /v1/support/threads/{thread}/messages 201"); none when null.
        std::function<void(const QString&)> log;
    };

    // Serves on `server` (its fallback: every path the server has no reply of its own for).
    SampleSyncService(testing::LoopbackHttpServer& server, Clock& clock, Options options, QObject* parent = nullptr);
    SampleSyncService(testing::LoopbackHttpServer& server, Clock& clock = Clock::system());
    ~SampleSyncService() override;

    testing::HttpReply handle(const testing::HttpRequest& request);
    QUrl origin() const;

    // The update and broadcast notices' routes and what they serve.
    SampleNoticeRoutes& notices() { return m_notices; }
    const SampleNoticeRoutes& notices() const { return m_notices; }

    // Routes: "crashes", "app-updates", "broadcasts", "devices", "open", "fetch", "read", "post", "reserve", "status", "push", "file", "piece".
    // The next `times` requests of the route are answered with the status and error text.
    void failNext(const QString& route, int status, const QString& error, int times = 1);
    // The next `times` requests of the route get no answer at all (the connection stays
    // silent), as a service that stopped responding.
    void silenceNext(const QString& route, int times = 1);
    // The next `times` requests of the route get this status and body as they are (a reply
    // that is not what the service documents).
    void answerNext(const QString& route, int status, const QByteArray& body, int times = 1);
    // While set, every connection is closed without an answer, as a service that is down.
    void setOffline(bool offline) { m_offline = offline; }
    // Every upload address handed out so far answers 403, as addresses that expired.
    void expireUploadAddresses();
    void setBlocked(const QString& threadId, bool blocked);

    // A file a staff message carries: its name, type and bytes.
    struct StaffFile
    {
        QString name;
        QString type;
        QByteArray bytes;
    };
    // Posts a staff message with the files (stored as uploads of the thread) at once, as the
    // staff's own tools would; false when the thread is unknown or the storage fails.
    bool postStaff(const QString& threadId, const QString& text, const QList<StaffFile>& files = {});

    QStringList threadIds() const;
    // The thread's messages as the service keeps them.
    QList<JsonObject> messages(const QString& threadId) const;
    JsonObject openingMeta(const QString& threadId) const;
    int requests(const QString& route) const;
    QByteArray uploadedBytes(const QString& uploadId) const;
    QString lastInstallId() const { return m_lastInstallId; }
    // The crash reports taken so far ("/sync/v1/crashes": an install id, 1 to 20 reports of
    // under 16 KB each; 202).
    int crashReports() const { return m_crashReports; }

private:
    struct Thread;
    struct Upload;

    testing::HttpReply route(const testing::HttpRequest& request, QString& routeName);
    testing::HttpReply threadRoute(const testing::HttpRequest& request, const QStringList& parts, QString& routeName);
    testing::HttpReply openThread(const testing::HttpRequest& request);
    testing::HttpReply crashes(const testing::HttpRequest& request);
    testing::HttpReply fetch(Thread& thread, const testing::HttpRequest& request);
    testing::HttpReply post(Thread& thread, const JsonObject& body);
    testing::HttpReply reserve(Thread& thread, const JsonObject& body);
    testing::HttpReply uploadStatus(Thread& thread, const QString& id);
    testing::HttpReply fileAddress(Thread& thread, const QString& id, bool poster);
    testing::HttpReply putPiece(const testing::HttpRequest& request, const QStringList& parts);
    testing::HttpReply serveFile(const QString& key);
    testing::HttpReply sampleHook(const testing::HttpRequest& request, const QString& hook);
    QString freshUploadAddress(Upload& upload);
    void answerLater(const QString& threadId);
    JsonObject newMessage(Thread& thread, bool staff, const QString& text, JsonArray attachments, std::optional<QString> clientId);

    testing::LoopbackHttpServer& m_server;
    Clock& m_clock;
    Options m_options;
    QTemporaryDir m_folder;
    QHash<QString, std::shared_ptr<Thread>> m_threads;
    QHash<QString, std::shared_ptr<Upload>> m_uploads;
    struct FileAddress
    {
        QString uploadId;
        qint64 expiresMs = 0;
    };
    QHash<QString, FileAddress> m_fileAddresses;
    struct Scripted
    {
        int status = 0; // 0: no answer
        QString error;
        int times = 0;
        std::optional<QByteArray> body = {}; // as it is, instead of {"error": error}
    };
    QHash<QString, Scripted> m_scripted;
    QHash<QString, int> m_requests;
    QString m_lastInstallId;
    int m_crashReports = 0;
    bool m_offline = false;
    SampleNoticeRoutes m_notices;
};

} // namespace sq::sample
