/*
 * Converts the decoded replies of the support service into result structures, checking fields on
 * the way. Required fields and wrong types are reported through formatFault, while several
 * optional fields fall back to defaults. Most readers take an object that bodyObject has parsed;
 * readPiece takes the raw body and the HTTP status, because for an upload piece the status decides
 * how the body is read.
 */
#include "packages/app_support/support_replies.h"

#include "packages/app_support/internal/support_json.h"

namespace sq::support_replies {

using namespace support_internal;

namespace {

QUrl urlOf(const QString& text)
{
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

// A body that does not parse and one holding another JSON type both end as an empty object, so a
// reader that needs a field reports it as missing rather than the body as broken.
JsonObject bodyObject(const QByteArray& body)
{
    const std::optional<JsonValue> value = JsonValue::parse(body);
    if (value && value->isObject())
        return *value->toObject();
    return JsonObject();
}

SupportThreadOpened readOpened(const JsonObject& reply)
{
    SupportThreadOpened opened;
    opened.token = requiredText(reply, "token");
    opened.threadId = requiredServiceId(requiredObject(reply, "thread"), "id");
    if (!isSupportToken(opened.token))
        formatFault(QStringLiteral("\"token\": not a token"));
    return opened;
}

SupportFetchResult readFetched(const JsonObject& reply)
{
    const JsonObject& thread = requiredObject(reply, "thread");
    SupportFetchResult result;
    const JsonValue& messages = thread.value(u"messages");
    if (!messages.isNull()) {
        const JsonArray* list = messages.toArray();
        // Relies on formatFault not returning, since the list is dereferenced right after. A null
        // "messages" is no fault and leaves the list empty.
        if (!list)
            formatFault(QStringLiteral("\"messages\": expected a list"));
        result.messages.reserve(list->size());
        for (const JsonValue& m : *list)
            result.messages.append(SupportMessage::fromJson(m));
    }
    result.seq = optionalNumber(thread, "seq").value_or(0);
    const JsonValue& status = thread.value(u"status");
    if (!status.isNull() && !status.isString())
        formatFault(QStringLiteral("\"status\": expected text"));
    result.status = status.toString().value_or(QStringLiteral("open"));
    // Compared with JSON true, so another type counts as not blocked and raises no fault, unlike
    // "status" above.
    result.blocked = thread.value(u"blocked") == JsonValue(true);
    return result;
}

SupportMessage readPosted(const JsonObject& reply)
{
    const JsonValue& message = reply.value(u"message");
    if (!message.isObject())
        formatFault(QStringLiteral("\"message\": missing"));
    return SupportMessage::fromJson(message);
}

SupportReservation readReservation(const JsonObject& reply)
{
    SupportReservation r;
    r.id = requiredServiceId(requiredObject(reply, "attachment"), "id");
    r.url = urlOf(requiredText(reply, "url"));
    r.chunk = optionalNumber(reply, "chunk");
    r.received = optionalNumber(reply, "received").value_or(0);
    return r;
}

SupportUploadStatus readUploadStatus(const JsonObject& reply)
{
    SupportUploadStatus s;
    const JsonValue& url = reply.value(u"url");
    // A null url leaves the result's url unset; any other type than text is a fault.
    if (!url.isNull()) {
        if (!url.isString())
            formatFault(QStringLiteral("\"url\": expected text"));
        s.url = urlOf(*url.toString());
    }
    s.uploaded = reply.value(u"uploaded") == JsonValue(true);
    s.received = optionalNumber(reply, "received").value_or(0);
    s.chunk = optionalNumber(reply, "chunk");
    return s;
}

SupportPieceResult readPiece(int status, const QByteArray& body, qint64 end)
{
    const JsonObject reply = bodyObject(body);
    const std::optional<qint64> received = supportWholeNumber(reply.value(u"received"));
    // A 409 that says how much was received is a result and not a failure. For a piece ending at
    // 200, a 409 with received 100 gives false and 100, and the error text "already uploaded"
    // turns the first value to true. A 409 without a usable number goes on to the exception.
    if (status == 409 && received)
        return SupportPieceResult{reply.value(u"error").toString() == std::optional<QString>(QStringLiteral("already uploaded")),
                                  *received};
    // Without a count in the reply the piece is taken as received in full, up to its end.
    if (status < 300)
        return SupportPieceResult{reply.value(u"complete") == JsonValue(true), received.value_or(end)};
    const std::optional<QString> error = reply.value(u"error").toString();
    throw SupportApiException(status, error ? *error : QStringLiteral("upload refused"));
}

} // namespace sq::support_replies
