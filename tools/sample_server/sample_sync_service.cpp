/*
 * Answers the "/sync/" requests of a loopback HTTP server with a small support chat, crash report
 * intake, the notices and hooks for tests. A request passes from handle to route, which names it,
 * counts it or gives a scripted reply, and hands thread requests to threadRoute for the token
 * check. A file goes through a fixed order: reserve makes the upload, putPiece fills it, post
 * attaches it once complete, then fileAddress and serveFile give it back. Threads and uploads are
 * shared objects looked up by id, and the bytes lie in files under m_folder. Each newly stored
 * user message also schedules a staff answer on the clock.
 */
#include "tools/sample_server/sample_sync_service.h"

#include "packages/app_support/support_models.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>

namespace sq::sample {

using testing::HttpReply;
using testing::HttpRequest;

namespace {

// Ids, thread tokens and address keys come from here. The letters are drawn from the operating
// system's generator, so a run can't be repeated by seeding.
QString randomText(int length)
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    text.reserve(length);
    // bounded(36) gives 0 to 35, which are the 26 letters and 10 digits. Index 36 is the string's
    // closing zero, so the bound must change together with the alphabet.
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(36)]));
    return text;
}

HttpReply jsonReply(int status, const JsonObject& body)
{
    HttpReply reply = HttpReply::withStatus(status, JsonValue(body).toJson());
    reply.headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    reply.acceptRanges = false;
    return reply;
}

// The shape of the refusals made in this file: an object with one "error" text, for example
// {"error":"bad body"} with status 400. The 409 replies of putPiece are built apart because they
// carry "received" too.
HttpReply refusal(int status, const QString& error)
{
    return jsonReply(status, JsonObject{{QStringLiteral("error"), error}});
}

// Gives nothing both for text that doesn't parse and for valid JSON that isn't an object, such as
// a list, so callers have one case to refuse.
std::optional<JsonObject> bodyOf(const HttpRequest& request)
{
    const std::optional<JsonValue> value = JsonValue::parse(request.body);
    if (!value || !value->isObject())
        return std::nullopt;
    return *value->toObject();
}

std::optional<qint64> whole(const JsonValue& value)
{
    return value.toInt64();
}

} // namespace

// One file on its way in or already stored. It belongs to the thread named by threadId, and the
// thread routes compare that id before they use an upload, so one thread can't reach another's
// file by its id.
struct SampleSyncService::Upload
{
    QString id;
    QString threadId;
    QString name;
    QString type;
    qint64 size = 0;
    QString kind;
    qint64 received = 0;
    QStringList keys; // the write addresses' secrets; cleared when they expire
    QString path;

    // A file of size 0 is complete as soon as it is reserved, since received starts at 0. With
    // size 10 and 4 bytes received it is not, and post refuses it as an attachment.
    bool complete() const { return received >= size; }
};

// A conversation and what is needed to guard it. The token must come with each request to the
// thread, and seq is the number of the newest message, 0 while there is none.
struct SampleSyncService::Thread
{
    QString id;
    QString token;
    JsonObject meta;
    QList<JsonObject> messages;
    qint64 seq = 0;
    qint64 readSeq = 0;
    bool blocked = false;
    qint64 reserved = 0; // bytes of the uploads reserved in it
    // The user's stored messages by the id the client chose, which lets post recognise one that is
    // sent twice.
    QHash<QString, JsonObject> byClientId;
    QStringList uploads;
};

SampleSyncService::SampleSyncService(testing::LoopbackHttpServer& server, Clock& clock, Options options, QObject* parent)
    : QObject(parent)
    , m_server(server)
    , m_clock(clock)
    , m_options(std::move(options))
{
    // The server keeps a function that holds this object's address, so the destructor has to
    // replace it.
    m_server.setFallback([this](const HttpRequest& request) { return handle(request); });
}

SampleSyncService::SampleSyncService(testing::LoopbackHttpServer& server, Clock& clock)
    : SampleSyncService(server, clock, Options{}, nullptr)
{
}

SampleSyncService::~SampleSyncService()
{
    // Requests that come after this object is gone get a plain 404 instead of a call into freed
    // memory. The server is held by reference and must therefore outlive the service.
    m_server.setFallback([](const HttpRequest&) { return HttpReply::withStatus(404, "not found"); });
}

QUrl SampleSyncService::origin() const
{
    return m_server.url(QString());
}

// Scripts a refusal for the next requests of a route, by the short names that route uses, such as
// "open", "post" or "piece". A new script for the same route replaces the one before it, whichever
// of the three methods set it.
void SampleSyncService::failNext(const QString& route, int status, const QString& error, int times)
{
    m_scripted.insert(route, Scripted{status, error, times});
}

void SampleSyncService::silenceNext(const QString& route, int times)
{
    // Status 0 is the mark by which route tells a silent script from a reply to send.
    m_scripted.insert(route, Scripted{0, QString(), times});
}

// Unlike failNext, this sends the given bytes as they are, so a test can hand the client a body
// that isn't JSON.
void SampleSyncService::answerNext(const QString& route, int status, const QByteArray& body, int times)
{
    m_scripted.insert(route, Scripted{status, QString(), times, body});
}

// Makes the write addresses handed out so far answer 403, while the bytes received stay. A client
// goes on by asking for the upload's status, which gives a new address and the offset to resume
// from.
void SampleSyncService::expireUploadAddresses()
{
    for (const auto& upload : std::as_const(m_uploads))
        upload->keys.clear();
}

void SampleSyncService::setBlocked(const QString& threadId, bool blocked)
{
    if (const auto thread = m_threads.value(threadId))
        thread->blocked = blocked;
}

// Stores the files as finished uploads and adds one staff message that lists them. The size, type
// and storage limits that reserve applies to the user are not checked here, and a blocked thread
// still takes the message. False means an unknown thread or a file that couldn't be written.
bool SampleSyncService::postStaff(const QString& threadId, const QString& text, const QList<StaffFile>& files)
{
    const auto thread = m_threads.value(threadId);
    if (!thread || !m_folder.isValid())
        return false;
    JsonArray attachments;
    for (const StaffFile& f : files) {
        auto upload = std::make_shared<Upload>();
        upload->id = QStringLiteral("u") + randomText(15);
        upload->threadId = thread->id;
        upload->name = f.name;
        upload->type = f.type;
        upload->size = f.bytes.size();
        // There is no sending in pieces here, so the upload counts as complete at once and
        // fileAddress will serve it.
        upload->received = upload->size;
        upload->kind = supportFileKindName(supportFileKindForType(f.type));
        upload->path = m_folder.filePath(upload->id);
        QFile file(upload->path);
        if (!file.open(QIODevice::WriteOnly) || file.write(f.bytes) != f.bytes.size())
            return false;
        file.close();
        // Staff files take up the same storage count as the user's, so they leave less room for
        // later reservations in this thread.
        thread->reserved += upload->size;
        thread->uploads.append(upload->id);
        m_uploads.insert(upload->id, upload);
        attachments.append(JsonObject{{QStringLiteral("id"), upload->id},
                                      {QStringLiteral("name"), upload->name},
                                      {QStringLiteral("type"), upload->type},
                                      {QStringLiteral("size"), upload->size},
                                      {QStringLiteral("kind"), upload->kind}});
    }
    newMessage(*thread, true, text, std::move(attachments), std::nullopt);
    return true;
}

QStringList SampleSyncService::threadIds() const
{
    return m_threads.keys();
}

QList<JsonObject> SampleSyncService::messages(const QString& threadId) const
{
    const auto thread = m_threads.value(threadId);
    return thread ? thread->messages : QList<JsonObject>();
}

JsonObject SampleSyncService::openingMeta(const QString& threadId) const
{
    const auto thread = m_threads.value(threadId);
    return thread ? thread->meta : JsonObject();
}

// Counts by the short route names, including requests that got a scripted reply. Downloads under
// "/sync/files/" and the sample hooks pass without being counted.
int SampleSyncService::requests(const QString& route) const
{
    return m_requests.value(route);
}

// Gives what has arrived so far, even for an unfinished upload. An unknown id, a file that can't
// be opened and an empty file all give empty bytes.
QByteArray SampleSyncService::uploadedBytes(const QString& uploadId) const
{
    const auto upload = m_uploads.value(uploadId);
    if (!upload)
        return {};
    QFile file(upload->path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

HttpReply SampleSyncService::handle(const HttpRequest& request)
{
    // While offline the request ends here, before route, so it is neither counted nor logged and
    // uses up no script.
    if (m_offline) {
        HttpReply gone;
        gone.dropWithoutAnswer = true;
        return gone;
    }
    QString routeName;
    HttpReply reply = route(request, routeName);
    if (m_options.log)
        m_options.log(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(request.method), routeName).arg(reply.status));
    return reply;
}

// Sorts the request by its path and sets routeName for the log. Ids and keys appear there as
// patterns like "{id}", which keeps the upload and download secrets out of the log line.
HttpReply SampleSyncService::route(const HttpRequest& request, QString& routeName)
{
    const QString path = QString::fromUtf8(request.path);
    routeName = QStringLiteral("(unknown)");
    if (!path.startsWith(u"/sync/"))
        return refusal(404, QStringLiteral("not found"));
    // The 6 is the length of "/sync/". For "/sync/v1/support/threads/t1/messages" the parts are
    // v1, support, threads, t1 and messages.
    const QStringList parts = path.mid(6).split(u'/');

    // Counts the request, then gives the scripted reply if one is left. Callers must return that
    // reply and skip the real work, so a scripted failure changes no thread or upload.
    auto scripted = [this](const QString& name) -> std::optional<HttpReply> {
        ++m_requests[name];
        auto it = m_scripted.find(name);
        if (it == m_scripted.end() || it->times <= 0)
            return std::nullopt;
        // Copied because the erase below ends the iterator's life while the script's values are
        // still needed. With times 2, the first request leaves 1, the second brings it to 0 and
        // removes the script, and the third is handled normally.
        const Scripted s = *it;
        if (--it->times <= 0)
            m_scripted.erase(it);
        if (s.status == 0) {
            HttpReply silent = HttpReply::withStatus(500);
            // One hour in milliseconds, so that a client's own timeout comes first. The 500 is
            // what handle logs for it.
            silent.delayMs = 3'600'000;
            return silent;
        }
        if (s.body) {
            HttpReply raw = HttpReply::withStatus(s.status, *s.body);
            raw.acceptRanges = false;
            return raw;
        }
        return refusal(s.status, s.error);
    };

    if (parts.size() == 3 && parts[0] == u"upload" && request.method == "PUT") {
        routeName = QStringLiteral("/upload/{id}");
        if (std::optional<HttpReply> reply = scripted(QStringLiteral("piece")))
            return *reply;
        return putPiece(request, parts);
    }
    // The key in the path is the whole permission here, with no thread token asked, so that a
    // client can simply follow the redirect from fileAddress.
    if (parts.size() == 2 && parts[0] == u"files" && request.method == "GET") {
        routeName = QStringLiteral("/files/{key}");
        return serveFile(parts[1]);
    }
    if (parts.size() == 2 && parts[0] == u"sample" && request.method == "POST") {
        routeName = QStringLiteral("/sample/") + parts[1];
        return sampleHook(request, parts[1]);
    }
    if (parts.size() == 2 && parts[0] == u"v1"
        && (parts[1] == u"app-updates" || parts[1] == u"broadcasts" || parts[1] == u"devices")) {
        routeName = QStringLiteral("/v1/") + parts[1];
        if (std::optional<HttpReply> reply = scripted(parts[1]))
            return *reply;
        // The optional is read without a check because the condition above lets through just the
        // three names that the notices answer. A name added there must be handled by them too.
        return *m_notices.handle(request, parts, routeName, m_options.log);
    }
    if (parts.size() == 2 && parts[0] == u"v1" && parts[1] == u"crashes") {
        routeName = QStringLiteral("/v1/crashes");
        if (request.method != "POST")
            return refusal(405, QStringLiteral("method not allowed"));
        if (std::optional<HttpReply> reply = scripted(QStringLiteral("crashes")))
            return *reply;
        return crashes(request);
    }
    if (parts.size() < 3 || parts[0] != u"v1" || parts[1] != u"support" || parts[2] != u"threads")
        return refusal(404, QStringLiteral("not found"));
    if (parts.size() == 3) {
        routeName = QStringLiteral("/v1/support/threads");
        // The method is checked before the script, so a wrong method neither counts nor uses up a
        // scripted reply. The thread routes further down do it the other way round: their script
        // comes before the method, the token and even the thread's existence are looked at.
        if (request.method != "POST")
            return refusal(405, QStringLiteral("method not allowed"));
        if (std::optional<HttpReply> reply = scripted(QStringLiteral("open")))
            return *reply;
        return openThread(request);
    }
    // What is left starts with the thread's id: rest[0] is the id, rest[1] the action and rest[2]
    // the id of an upload or file. threadRoute relies on these positions.
    const QStringList rest = parts.mid(3);
    static const QHash<QString, QString> names = {
        {QString(), QStringLiteral("fetch")},     {QStringLiteral("read"), QStringLiteral("read")},
        {QStringLiteral("messages"), QStringLiteral("post")}, {QStringLiteral("uploads"), QStringLiteral("reserve")},
        {QStringLiteral("push"), QStringLiteral("push")},
    };
    QString name;
    if (rest.size() == 1)
        name = QStringLiteral("fetch");
    else if (rest.size() == 2)
        name = names.value(rest[1]);
    else if (rest.size() == 3 && rest[1] == u"uploads")
        name = QStringLiteral("status");
    else if ((rest.size() == 3 || (rest.size() == 4 && rest[3] == u"poster")) && rest[1] == u"files")
        name = QStringLiteral("file");
    routeName = QStringLiteral("/v1/support/threads/{thread}");
    if (rest.size() >= 2)
        routeName += u'/' + rest[1] + (rest.size() >= 3 ? QStringLiteral("/{id}") : QString())
                     + (rest.size() == 4 ? QStringLiteral("/poster") : QString());
    if (name.isEmpty())
        return refusal(404, QStringLiteral("not found"));
    if (std::optional<HttpReply> reply = scripted(name))
        return *reply;
    return threadRoute(request, rest, name);
}

// Takes a batch of 1 to 20 reports whole or not at all. Every report is checked before the count
// goes up, so one bad report leaves the count as it was.
HttpReply SampleSyncService::crashes(const HttpRequest& request)
{
    static constexpr int kMostReports = 20;
    static constexpr qsizetype kReportBytes = 16 * 1024;
    const std::optional<JsonObject> body = bodyOf(request);
    if (!body)
        return refusal(400, QStringLiteral("bad body"));
    const std::optional<QString> install = body->value(u"install_id").toString();
    const JsonArray* reports = body->value(u"reports").toArray();
    if (!install || install->isEmpty() || !reports || reports->isEmpty() || reports->size() > kMostReports)
        return refusal(400, QStringLiteral("bad body"));
    for (const JsonValue& report : *reports) {
        // The size is that of the report written out again as JSON, and it must stay under 16384
        // bytes. The fingerprint check also lets the log loop below read it without testing again.
        if (!report.isObject() || !report.stringAt(u"fingerprint") || report.toJson().size() >= kReportBytes)
            return refusal(400, QStringLiteral("bad report"));
    }
    m_crashReports += int(reports->size());
    // Counts and fingerprints only: a report's texts are the user's.
    if (m_options.log) {
        QStringList prints;
        for (const JsonValue& report : *reports)
            prints << *report.stringAt(u"fingerprint");
        m_options.log(QStringLiteral("crashes: %1 (%2)").arg(reports->size()).arg(prints.join(u", ")));
    }
    return jsonReply(202, JsonObject{{QStringLiteral("accepted"), qint64(reports->size())}});
}

// Checks the thread and its token before anything else, then the GET routes, then the POST ones,
// whose body must be a JSON object. A GET to a POST route ends in 405, and a POST to a GET route
// falls through to the last 404.
HttpReply SampleSyncService::threadRoute(const HttpRequest& request, const QStringList& rest, QString& name)
{
    const auto thread = m_threads.value(rest[0]);
    if (!thread)
        return refusal(404, QStringLiteral("no such thread"));
    if (QString::fromLatin1(request.header("x-support-token")) != thread->token)
        return refusal(403, QStringLiteral("forbidden"));
    // Noted after the token check, so a refused request doesn't change the last installation seen.
    if (const QByteArray install = request.header("x-support-install"); !install.isEmpty())
        m_lastInstallId = QString::fromLatin1(install);
    const bool get = request.method == "GET";
    if (name == u"fetch" && get)
        return fetch(*thread, request);
    if (name == u"status" && get)
        return uploadStatus(*thread, rest[2]);
    if (name == u"file" && get)
        return fileAddress(*thread, rest[2], rest.size() == 4);
    if (request.method != "POST")
        return refusal(405, QStringLiteral("method not allowed"));
    const std::optional<JsonObject> body = bodyOf(request);
    if (!body)
        return refusal(400, QStringLiteral("bad body"));
    if (name == u"read") {
        const std::optional<qint64> seq = whole(body->value(u"seq"));
        if (!seq)
            return refusal(400, QStringLiteral("bad body"));
        // The mark moves forward only, so a late or repeated report can't undo a newer one: with 7
        // stored, a 5 leaves 7.
        thread->readSeq = qMax(thread->readSeq, *seq);
        return jsonReply(200, JsonObject());
    }
    if (name == u"push") {
        if (!body->value(u"platform").isString() || !body->value(u"token").isString())
            return refusal(400, QStringLiteral("bad body"));
        return jsonReply(200, JsonObject());
    }
    if (name == u"post")
        return post(*thread, *body);
    if (name == u"reserve")
        return reserve(*thread, *body);
    return refusal(404, QStringLiteral("not found"));
}

// Starts a thread and hands its token to the client, which must keep it, since fetch doesn't
// repeat it. Each accepted request makes a new thread, even from the same installation. A missing
// "meta" is accepted and leaves it empty.
HttpReply SampleSyncService::openThread(const HttpRequest& request)
{
    const std::optional<JsonObject> body = bodyOf(request);
    if (!body || body->value(u"app").toString() != std::optional<QString>(QStringLiteral("quran")))
        return refusal(400, QStringLiteral("bad body"));
    if (const QByteArray install = request.header("x-support-install"); !install.isEmpty())
        m_lastInstallId = QString::fromLatin1(install);
    auto thread = std::make_shared<Thread>();
    thread->id = QStringLiteral("t") + randomText(15);
    thread->token = randomText(40);
    if (const JsonObject* meta = body->value(u"meta").toObject())
        thread->meta = *meta;
    m_threads.insert(thread->id, thread);
    return jsonReply(201, JsonObject{{QStringLiteral("token"), thread->token},
                                     {QStringLiteral("thread"), JsonObject{{QStringLiteral("id"), thread->id}}}});
}

// Gives the messages numbered above "after", so a client can ask for just what is new: with
// messages 1 to 5 and after=3 it gets 4 and 5. Without "after", or when it isn't a number, the
// value is 0 and the whole thread comes. A blocked thread can still be read.
HttpReply SampleSyncService::fetch(Thread& thread, const HttpRequest& request)
{
    qint64 after = 0;
    for (const QByteArray& item : request.query.split('&')) {
        if (item.startsWith("after="))
            after = item.mid(6).toLongLong();
    }
    JsonArray list;
    for (const JsonObject& m : std::as_const(thread.messages)) {
        if (m.value(u"seq").toInt64().value_or(0) > after)
            list.append(m);
    }
    return jsonReply(200, JsonObject{{QStringLiteral("thread"),
                                      JsonObject{{QStringLiteral("id"), thread.id},
                                                 {QStringLiteral("messages"), std::move(list)},
                                                 {QStringLiteral("seq"), thread.seq},
                                                 {QStringLiteral("status"), QStringLiteral("open")},
                                                 {QStringLiteral("blocked"), thread.blocked}}}});
}

// The one place where messages are numbered and stored, for the user and the staff alike, which
// keeps the numbers rising without gaps from 1. Callers finish their checks first, because a call
// always adds a message.
JsonObject SampleSyncService::newMessage(Thread& thread, bool staff, const QString& text, JsonArray attachments,
                                         std::optional<QString> clientId)
{
    JsonObject m{{QStringLiteral("seq"), ++thread.seq},
                 {QStringLiteral("id"), QStringLiteral("m") + randomText(15)},
                 {QStringLiteral("clientId"), clientId ? JsonValue(*clientId) : JsonValue(nullptr)},
                 {QStringLiteral("from"), staff ? QStringLiteral("staff") : QStringLiteral("user")},
                 {QStringLiteral("text"), text},
                 {QStringLiteral("at"), m_clock.nowMs()},
                 {QStringLiteral("attachments"), std::move(attachments)}};
    if (staff)
        m.insert(QStringLiteral("via"), QStringLiteral("sample"));
    thread.messages.append(m);
    return m;
}

// Stores the user's message and schedules the answer. The checks come before newMessage, so a
// refused message takes no number and can be sent again with the same clientId.
HttpReply SampleSyncService::post(Thread& thread, const JsonObject& body)
{
    const std::optional<QString> clientId = body.value(u"clientId").toString();
    const std::optional<QString> text = body.value(u"text").toString();
    const JsonArray* ids = body.value(u"attachments").toArray();
    if (!clientId || clientId->isEmpty() || !text || !ids || !body.value(u"meta").isObject())
        return refusal(400, QStringLiteral("bad body"));
    // A message sent again after a lost answer is the one already stored.
    if (const auto it = thread.byClientId.constFind(*clientId); it != thread.byClientId.constEnd())
        return jsonReply(200, JsonObject{{QStringLiteral("message"), *it}});
    // This comes after the search for a repeated clientId, so a message stored before the block is
    // still confirmed with 200 when it is sent again.
    if (thread.blocked)
        return refusal(403, QStringLiteral("blocked"));
    JsonArray attachments;
    for (const JsonValue& id : *ids) {
        const auto upload = m_uploads.value(id.toString().value_or(QString()));
        if (!upload || upload->threadId != thread.id || !upload->complete())
            return refusal(400, QStringLiteral("attachment not uploaded"));
        attachments.append(JsonObject{{QStringLiteral("id"), upload->id},
                                      {QStringLiteral("name"), upload->name},
                                      {QStringLiteral("type"), upload->type},
                                      {QStringLiteral("size"), upload->size},
                                      {QStringLiteral("kind"), upload->kind}});
    }
    // From here the message exists. It is filed under its clientId before the reply goes out, so
    // if the answer is lost, a second try finds it and schedules no second staff answer.
    const JsonObject message = newMessage(thread, false, *text, std::move(attachments), *clientId);
    thread.byClientId.insert(*clientId, message);
    answerLater(thread.id);
    return jsonReply(201, JsonObject{{QStringLiteral("message"), message}});
}

void SampleSyncService::answerLater(const QString& threadId)
{
    QPointer<SampleSyncService> self(this);
    // The thread is looked up again by its id when the time comes, so the callback holds no
    // reference to it. The QPointer turns null if the service is destroyed first.
    m_clock.singleShot(m_options.answerMs, this, [self, threadId] {
        if (!self)
            return;
        if (const auto thread = self->m_threads.value(threadId))
            self->newMessage(*thread, true, kStaffAnswer, JsonArray(), std::nullopt);
    });
}

// Sets aside room for a file and gives the address to write it to. The kind sets the size limit,
// and the full size counts against the thread's storage now, before any byte arrives, so several
// open uploads can't together pass the limit.
HttpReply SampleSyncService::reserve(Thread& thread, const JsonObject& body)
{
    const std::optional<QString> name = body.value(u"name").toString();
    const std::optional<QString> type = body.value(u"type").toString();
    const std::optional<qint64> size = whole(body.value(u"size"));
    const std::optional<QString> kindName = body.value(u"kind").toString();
    if (!name || !type || !size || *size < 0 || !kindName)
        return refusal(400, QStringLiteral("bad body"));
    const SupportFileKind kind = supportFileKindOf(kindName);
    if (*size > supportMaxBytes(kind))
        return refusal(413, QStringLiteral("file too large"));
    if (!isSupportMimeType(*type))
        return refusal(400, QStringLiteral("file type not accepted"));
    if (thread.reserved + *size > kThreadStorage)
        return refusal(507, QStringLiteral("thread storage is full"));
    if (!m_folder.isValid())
        return refusal(500, QStringLiteral("no storage"));
    auto upload = std::make_shared<Upload>();
    upload->id = QStringLiteral("u") + randomText(15);
    upload->threadId = thread.id;
    upload->name = *name;
    upload->type = *type;
    upload->size = *size;
    upload->kind = supportFileKindName(kind);
    upload->path = m_folder.filePath(upload->id);
    QFile file(upload->path);
    // Creates the empty file at once. A file of size 0 needs no piece to be complete, and
    // serveFile must still find something to open.
    if (!file.open(QIODevice::WriteOnly))
        return refusal(500, QStringLiteral("no storage"));
    file.close();
    thread.reserved += *size;
    thread.uploads.append(upload->id);
    m_uploads.insert(upload->id, upload);
    return jsonReply(201, JsonObject{{QStringLiteral("attachment"), JsonObject{{QStringLiteral("id"), upload->id}}},
                                     {QStringLiteral("url"), freshUploadAddress(*upload)},
                                     {QStringLiteral("chunk"), kChunk},
                                     {QStringLiteral("received"), upload->received}});
}

// Adds a key to those the upload already has, so earlier addresses go on working until
// expireUploadAddresses clears them together.
QString SampleSyncService::freshUploadAddress(Upload& upload)
{
    const QString key = randomText(24);
    upload.keys.append(key);
    return m_server.url(QStringLiteral("/sync/upload/%1/%2").arg(upload.id, key)).toString();
}

HttpReply SampleSyncService::uploadStatus(Thread& thread, const QString& id)
{
    const auto upload = m_uploads.value(id);
    if (!upload || upload->threadId != thread.id)
        return refusal(404, QStringLiteral("no such upload"));
    JsonObject reply{{QStringLiteral("uploaded"), upload->complete()},
                     {QStringLiteral("received"), upload->received},
                     {QStringLiteral("chunk"), kChunk}};
    // A finished upload gets no write address. An unfinished one gets a new key at each call,
    // which is how a client carries on after its address has expired.
    if (!upload->complete())
        reply.insert(QStringLiteral("url"), freshUploadAddress(*upload));
    return jsonReply(200, reply);
}

// Writes one piece, or the whole file when there is no x-upload-offset header. For size 10 with 4
// received, a piece at offset 4 with 6 bytes makes it complete, while one at offset 0 gets 409
// with received 4, so the client knows where to go on.
HttpReply SampleSyncService::putPiece(const HttpRequest& request, const QStringList& parts)
{
    const auto upload = m_uploads.value(parts[1]);
    if (!upload)
        return refusal(404, QStringLiteral("no such upload"));
    if (!upload->keys.contains(parts[2]))
        return refusal(403, QStringLiteral("upload address expired"));
    const QByteArray offsetHeader = request.header("x-upload-offset");
    const bool whole = offsetHeader.isEmpty();
    bool ok = true;
    const qint64 offset = whole ? 0 : offsetHeader.toLongLong(&ok);
    if (!ok || offset < 0)
        return refusal(400, QStringLiteral("bad offset"));
    // The size test leaves out empty files, which are complete from the start: a piece at offset 0
    // without bytes then succeeds instead of getting 409.
    if (!whole && upload->complete() && upload->size > 0)
        return jsonReply(409, JsonObject{{QStringLiteral("error"), QStringLiteral("already uploaded")},
                                         {QStringLiteral("received"), upload->received}});
    if (!whole && offset != upload->received)
        return jsonReply(409, JsonObject{{QStringLiteral("error"), QStringLiteral("offset mismatch")},
                                         {QStringLiteral("received"), upload->received}});
    if (offset + request.body.size() > upload->size)
        return refusal(400, QStringLiteral("past the reserved size"));
    QFile file(upload->path);
    // Without an offset the old content is cut off, so a new whole upload starts clean. A piece
    // needs ReadWrite, because WriteOnly alone would empty the file and lose the pieces before it.
    if (!file.open(whole ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite) || !file.seek(offset)
        || file.write(request.body) != request.body.size())
        return refusal(500, QStringLiteral("no storage"));
    // Moved on only after the full write succeeded. After a failed write the old offset still
    // holds, and the client can send the same piece again.
    upload->received = offset + request.body.size();
    return jsonReply(200, JsonObject{{QStringLiteral("received"), upload->received},
                                     {QStringLiteral("complete"), upload->complete()}});
}

// Answers with a redirect to an address that works for a limited time without the thread's token.
// Each call makes a new key, and the upload must be complete and belong to this thread.
HttpReply SampleSyncService::fileAddress(Thread& thread, const QString& id, bool poster)
{
    const auto upload = m_uploads.value(id);
    if (!upload || upload->threadId != thread.id || !upload->complete())
        return refusal(404, QStringLiteral("no such file"));
    // The sample keeps no still pictures of videos.
    if (poster)
        return refusal(404, QStringLiteral("no poster"));
    const QString key = randomText(32);
    m_fileAddresses.insert(key, FileAddress{upload->id, m_clock.nowMs() + kFileAddressLifeMs});
    HttpReply reply = HttpReply::withStatus(302);
    reply.acceptRanges = false;
    reply.headers.append({QByteArray("Location"), m_server.url(QStringLiteral("/sync/files/") + key).toEncoded()});
    return reply;
}

HttpReply SampleSyncService::serveFile(const QString& key)
{
    const auto it = m_fileAddresses.constFind(key);
    // An address still works in the exact millisecond it expires and stops in the next. Unknown
    // and expired keys get the same 404.
    if (it == m_fileAddresses.constEnd() || it->expiresMs < m_clock.nowMs())
        return refusal(404, QStringLiteral("no such file"));
    const auto upload = m_uploads.value(it->uploadId);
    QFile file(upload ? upload->path : QString());
    if (!upload || !file.open(QIODevice::ReadOnly))
        return refusal(404, QStringLiteral("no such file"));
    return HttpReply::ok(file.readAll(), upload->type.toLatin1());
}

// Lets a caller block or unblock threads over HTTP, without a token. With {"thread":"t1"} it
// touches that one; with no body, or no text under "thread", it touches every thread. An id that
// matches nothing still gets 200.
HttpReply SampleSyncService::sampleHook(const HttpRequest& request, const QString& hook)
{
    if (hook != u"block" && hook != u"unblock")
        return refusal(404, QStringLiteral("not found"));
    const std::optional<JsonObject> body = bodyOf(request);
    const std::optional<QString> only = body ? body->value(u"thread").toString() : std::nullopt;
    for (const auto& thread : std::as_const(m_threads)) {
        if (!only || *only == thread->id)
            thread->blocked = hook == u"block";
    }
    return jsonReply(200, JsonObject());
}

} // namespace sq::sample
