/*
 * Checks incoming word reports and remembers their ids in memory, so a client can be tested
 * against fresh, repeated and malformed sends. The constructor registers handle() as the server's
 * fallback; handle() then tests path, method and body shape in that order, and only a body that
 * passes all three reaches the id set.
 */
#include "tools/sample_server/sample_word_report_service.h"

#include "core/json/json_value.h"

namespace sq::sample {

using testing::HttpReply;
using testing::HttpRequest;

namespace {

// The members and their kinds as the service documents them; "install" is optional.
bool hasReportShape(const JsonValue& body)
{
    if (!body.isObject())
        return false;
    // Only the kind is tested, not the range: a page of -1 passes.
    for (const char* key : {"page", "surah", "ayah", "word", "data_version"}) {
        if (!body[QLatin1String(key)].isInteger())
            return false;
    }
    for (const char* key : {"choice", "app_version", "platform", "id"}) {
        if (!body[QLatin1String(key)].isString())
            return false;
    }
    // Safe to dereference, since the loop above has returned for a choice that is no string.
    const QString choice = *body.stringAt(u"choice");
    if (choice != u"missing" && choice != u"extra" && choice != u"wrong_word")
        return false;
    // Unlike "install", this member must be present, even if only as null.
    if (!body.contains(u"contour") || !(body[u"contour"].isNull() || body[u"contour"].isInteger()))
        return false;
    if (body.contains(u"install") && !body[u"install"].isString())
        return false;
    // The length counts UTF-16 units: 64 pass, 65 are refused.
    const QString id = *body.stringAt(u"id");
    return !id.isEmpty() && id.size() <= 64;
}

HttpReply jsonReply(int status, const QByteArray& body)
{
    HttpReply reply = HttpReply::withStatus(status, body);
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return reply;
}

} // namespace

SampleWordReportService::SampleWordReportService(testing::LoopbackHttpServer& server,
                                                 std::function<void(const QString&)> log)
    : m_log(std::move(log))
{
    // The lambda holds a bare this, so the service must outlive the server's last call to it.
    server.setFallback([this](const HttpRequest& request) { return handle(request); });
}

HttpReply SampleWordReportService::handle(const HttpRequest& request)
{
    if (request.path != "/api/word-report")
        return HttpReply::withStatus(404, "not found");
    if (request.method != "POST")
        return HttpReply::withStatus(405, "method not allowed");
    // Counted before parsing, so a 400 raises it, while a 404 or 405 does not.
    ++m_received;
    const std::optional<JsonValue> body = JsonValue::parse(request.body);
    if (!body || !hasReportShape(*body)) {
        if (m_log)
            m_log(QStringLiteral("refused a report of the wrong shape"));
        return jsonReply(400, R"({"error":"bad report"})");
    }
    const QString id = *body->stringAt(u"id");
    // Must be read before the insert, or a first report would look like a repeat and get 200.
    const bool known = m_ids.contains(id);
    m_ids.insert(id);
    if (m_log)
        m_log(QStringLiteral("report %1, page %2, %3%4")
                  .arg(id)
                  .arg(*body->intAt(u"page"))
                  .arg(*body->stringAt(u"choice"), known ? QStringLiteral(" (held already)") : QString()));
    return jsonReply(known ? 200 : 201, R"({"ok":true})");
}

} // namespace sq::sample
