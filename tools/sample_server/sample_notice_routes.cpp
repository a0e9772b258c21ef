/*
 * Answers the notice routes of the sample server: the update announcement, the broadcasts and
 * device registration. A request is matched by path, then by method; the two read routes send JSON
 * with a content tag so that an unchanged answer can be a bare 304, while a registration is
 * checked in full before it is stored. The object also remembers the last tag asked for on each
 * read route and the last accepted registration, which later requests overwrite.
 */
#include "tools/sample_server/sample_notice_routes.h"

#include <QtCore/QCryptographicHash>

namespace sq::sample {

using testing::HttpReply;
using testing::HttpRequest;

namespace {

HttpReply jsonAnswer(int status, const QByteArray& body)
{
    HttpReply reply = HttpReply::withStatus(status, body);
    reply.headers.append({QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")});
    reply.acceptRanges = false;
    return reply;
}

// Every refusal has the same shape, an object with one "error" text, whatever the status.
HttpReply refused(int status, const QString& error)
{
    return jsonAnswer(status, JsonValue(JsonObject{{QStringLiteral("error"), error}}).toJson());
}

bool textOrNull(const JsonValue& value)
{
    return value.isNull() || value.toString().has_value();
}

} // namespace

// Derives a release newer than the given one: version 1.4.2 with build 7 announces 1.5.0 with
// build 8. The id contains the new version, so the same input gives the same id again.
JsonObject SampleNoticeRoutes::sampleAnnouncement(const QString& version, qint64 build, bool required)
{
    // Short versions are padded so that parts[1] exists: "3" becomes 3.0.0 and announces 3.1.0.
    QStringList parts = version.split(u'.');
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    const QString next = QStringLiteral("%1.%2.0").arg(parts[0].toInt()).arg(parts[1].toInt() + 1);
    JsonArray items;
    items.append(JsonObject{{QStringLiteral("title"), QStringLiteral("عيّنة: تحسينات في القراءة")},
                            {QStringLiteral("body"), QStringLiteral("عيّنة: بند تجريبي من خادم العينة.")},
                            {QStringLiteral("icon"), QStringLiteral("star")}});
    return JsonObject{{QStringLiteral("id"), QStringLiteral("sample-update-") + next},
                      {QStringLiteral("latest"), JsonObject{{QStringLiteral("version"), next},
                                                            {QStringLiteral("build"), build + 1}}},
                      {QStringLiteral("required"), required},
                      {QStringLiteral("title"), kUpdateTitle},
                      {QStringLiteral("body"), QStringLiteral("عيّنة: إصدار تجريبي يعلنه خادم العينة.")},
                      {QStringLiteral("items"), items}};
}

JsonObject SampleNoticeRoutes::sampleBroadcast()
{
    return JsonObject{{QStringLiteral("id"), QStringLiteral("sample-broadcast-1")},
                      {QStringLiteral("title"), kBroadcastTitle},
                      {QStringLiteral("body"), QStringLiteral("عيّنة: رسالة تجريبية للتجربة، لا أكثر.")},
                      {QStringLiteral("icon"), QStringLiteral("announce")},
                      {QStringLiteral("button"), JsonObject{{QStringLiteral("label"), kBroadcastButton},
                                                            {QStringLiteral("kind"), QStringLiteral("route")},
                                                            {QStringLiteral("route"), QStringLiteral("support")}}}};
}

// Gives nullopt when the path is not one of the three routes, leaving routeName untouched, so the
// caller can tell "not mine" from a refusal, which is a real reply.
std::optional<HttpReply> SampleNoticeRoutes::handle(const HttpRequest& request, const QStringList& parts,
                                                    QString& routeName, const std::function<void(const QString&)>& log)
{
    if (parts.size() != 2 || parts[0] != u"v1")
        return std::nullopt;
    const QString& name = parts[1];
    if (name != u"app-updates" && name != u"broadcasts" && name != u"devices")
        return std::nullopt;
    // Set before the method is checked, so that a 405 also carries its route name.
    routeName = QStringLiteral("/v1/") + name;
    if (name == u"devices") {
        if (request.method != "POST")
            return refused(405, QStringLiteral("method not allowed"));
        return registration(request, log);
    }
    if (request.method != "GET")
        return refused(405, QStringLiteral("method not allowed"));
    if (name == u"app-updates") {
        // Recorded before the answer is chosen, so the tag is kept even when there is no
        // announcement and the reply is 204.
        m_updateTagAsked = request.header("if-none-match");
        if (!m_announcement)
            return HttpReply::withStatus(204);
        return tagged(request, name, JsonValue(*m_announcement).toJson());
    }
    // Unlike the announcement, an empty list is still a 200 with a "broadcasts" array.
    m_broadcastTagAsked = request.header("if-none-match");
    return tagged(request, name, JsonValue(JsonObject{{QStringLiteral("broadcasts"), m_broadcasts}}).toJson());
}

QByteArray SampleNoticeRoutes::lastTagAsked(const QString& route) const
{
    // Any route other than "broadcasts" gives the tag of the update route.
    return route == u"broadcasts" ? m_broadcastTagAsked : m_updateTagAsked;
}

HttpReply SampleNoticeRoutes::tagged(const HttpRequest& request, const QString&, const QByteArray& body)
{
    // The tag comes from the body's hash, so it changes exactly when the content does and needs no
    // version counter. The quotes belong to the tag and take part in the comparison below.
    const QByteArray tag = '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(32) + '"';
    if (request.header("if-none-match") == tag) {
        HttpReply same = HttpReply::withStatus(304);
        // The 304 has no body but repeats the tag the client already holds.
        same.headers.append({QByteArray("ETag"), tag});
        same.acceptRanges = false;
        return same;
    }
    HttpReply reply = jsonAnswer(200, body);
    reply.headers.append({QByteArray("ETag"), tag});
    return reply;
}

HttpReply SampleNoticeRoutes::registration(const HttpRequest& request, const std::function<void(const QString&)>& log)
{
    const std::optional<JsonValue> value = JsonValue::parse(request.body);
    // Text that does not parse and JSON that is not an object both end as a null pointer, and so
    // share one refusal.
    const JsonObject* body = value ? value->toObject() : nullptr;
    if (!body)
        return refused(400, QStringLiteral("bad body"));
    const std::optional<QString> install = body->value(u"install_id").toString();
    const JsonValue& build = body->value(u"build");
    const JsonValue& push = body->value(u"push");
    // A null push is accepted; an object must have both its kind and its token.
    const bool pushOk = push.isNull()
                        || (push.isObject() && push.stringAt(u"kind") && push.stringAt(u"token"));
    // One failed check refuses the whole body before anything is stored. Build and locale may be
    // null, but a value of the wrong type is refused.
    if (!install || install->isEmpty() || body->value(u"app").toString() != QStringLiteral("quran")
        || !body->value(u"platform").toString() || !body->value(u"version").toString()
        || !(build.isNull() || build.toInt64()) || !textOrNull(body->value(u"locale")) || !pushOk)
        return refused(400, QStringLiteral("bad body"));
    // Counts accepted requests, not devices: the same installation registering twice adds two.
    ++m_registrations;
    m_lastRegistration = *body;
    // The version and the language only: the installation id and a push token stay out.
    if (log)
        log(QStringLiteral("device registered: %1, %2, %3")
                .arg(body->value(u"version").toString().value_or(QString()),
                     build.isNull() ? QStringLiteral("no build") : QString::number(*build.toInt64()),
                     body->value(u"locale").toString().value_or(QStringLiteral("no language"))));
    return jsonAnswer(200, JsonValue(JsonObject{{QStringLiteral("ok"), true}}).toJson());
}

} // namespace sq::sample
