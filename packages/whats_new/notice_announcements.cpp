/*
 * Turns the JSON replies about updates and broadcasts into plain values and decides which of them
 * is due. Bytes pass through parse() or parseBroadcasts() to a fromJson(), which throws only when
 * an essential field is missing; lesser faults drop just the field, item or button concerned. The
 * deciding functions take the time, the installed version and the earlier showings as arguments
 * and store nothing, so the caller must save what updateShowingRecorded() returns.
 */
#include "packages/whats_new/notice_announcements.h"

namespace sq {

namespace {

QString textOr(const JsonObject& object, QAnyStringView key, const QString& fallback = {})
{
    const std::optional<QString> text = object.value(key).toString();
    return text ? *text : fallback;
}

// Accepts a number or a text: 37, 37.9 and " 37 " all give 37, since the cast drops the fraction
// and the text is trimmed. A text such as "37.9" is no whole number and gives none.
std::optional<qint64> buildOf(const JsonValue& value)
{
    if (value.isNumber()) {
        const std::optional<double> number = value.toDouble();
        // The bounds come before the cast because converting a double outside the range of qint64
        // is undefined behaviour.
        if (number && std::isfinite(*number) && std::abs(*number) < 9e15)
            return qint64(*number);
        return std::nullopt;
    }
    if (const std::optional<QString> text = value.toString()) {
        bool ok = false;
        const qint64 build = text->trimmed().toLongLong(&ok);
        if (ok)
            return build;
    }
    return std::nullopt;
}

// A button is usable only with a label and a valid target for its kind; otherwise there is none at
// all, and the message stands without it.
std::optional<BroadcastButton> buttonOf(const JsonValue& value)
{
    const JsonObject* object = value.toObject();
    if (!object)
        return std::nullopt;
    BroadcastButton button;
    button.label = textOr(*object, u"label").trimmed();
    if (button.label.isEmpty())
        return std::nullopt;
    const QString kind = textOr(*object, u"kind");
    if (kind == QLatin1String("url")) {
        const std::optional<QString> text = object->value(u"url").toString();
        const QUrl url(text ? text->trimmed() : QString(), QUrl::StrictMode);
        // Only a strictly parsed https address with a host is taken. A failed one falls through to
        // the end, since its kind cannot match "route" as well.
        if (text && url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
            button.url = url;
            return button;
        }
    }
    if (kind == QLatin1String("route")) {
        if (const std::optional<QString> route = object->value(u"route").toString()) {
            button.route = *route;
            return button;
        }
    }
    return std::nullopt;
}

} // namespace

SplitVersion splitVersion(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'+');
    // split() returns at least one part even for an empty text, so first() is always valid here.
    SplitVersion split{parts.first(), std::nullopt};
    if (parts.size() >= 2) {
        bool ok = false;
        // Only the part right after the first "+" is read: "1.4.0+37+2" has build 37, and
        // "1.4.0+x" keeps its version but has no build.
        const qint64 build = parts.at(1).toLongLong(&ok);
        if (ok)
            split.build = build;
    }
    return split;
}

UpdateAnnouncement UpdateAnnouncement::fromJson(const JsonObject& object)
{
    UpdateAnnouncement announcement;
    announcement.id = textOr(object, u"id");
    if (announcement.id.isEmpty())
        throw JsonFormatError(QStringLiteral("app update without an id"));
    static const JsonObject kEmpty;
    const JsonObject* latest = object.value(u"latest").toObject();
    // Pointing at a shared empty object lets the lines below read the version and build without a
    // special case; both simply come out empty.
    if (!latest)
        latest = &kEmpty;
    announcement.version = textOr(*latest, u"version").trimmed();
    announcement.build = buildOf(latest->value(u"build"));
    // An absent value is not equal to true, so an announcement is required only when it says so
    // outright.
    announcement.required = object.value(u"required").toBool() == true;
    const QString store = textOr(object, u"store_url").trimmed();
    if (!store.isEmpty())
        announcement.storeUrl = store;
    announcement.title = textOr(object, u"title");
    announcement.body = textOr(object, u"body");
    if (const JsonArray* items = object.value(u"items").toArray()) {
        for (const JsonValue& element : *items) {
            const JsonObject* item = element.toObject();
            if (!item)
                continue;
            try {
                announcement.items << WhatsNewItem::fromJson(*item);
            } catch (const JsonFormatError&) {
                // An item of the wrong shape is left out; the announcement still stands.
            }
        }
    }
    return announcement;
}

std::optional<UpdateAnnouncement> UpdateAnnouncement::parse(QByteArrayView bytes)
{
    const std::optional<JsonValue> root = JsonValue::parse(bytes);
    const JsonObject* object = root ? root->toObject() : nullptr;
    if (!object)
        return std::nullopt;
    // A reply without an id is an ordinary "nothing announced" to the caller, so the exception
    // stops here.
    try {
        return fromJson(*object);
    } catch (const JsonFormatError&) {
        return std::nullopt;
    }
}

// Known builds override the version texts: an announced build 40 is newer than an installed 37
// even when both read "1.4.0", and equal builds are not newer whatever the versions say.
bool UpdateAnnouncement::isNewerThan(const QString& installedVersion, std::optional<qint64> installedBuild) const
{
    if (build && installedBuild)
        return *build > *installedBuild;
    return version.isEmpty() || compareWhatsNewVersions(version, installedVersion) > 0;
}

bool updateShouldShow(const UpdateAnnouncement& announcement, bool asked, const QString& installedVersion,
                      std::optional<qint64> installedBuild, qint64 nowMs, const UpdateShowings& showings)
{
    if (!announcement.isNewerThan(installedVersion, installedBuild))
        return false;
    // Comes after the newer test, so even a required or asked-for update stays away once it is
    // installed, but before the limits on showings, which do not bind it.
    if (announcement.required || asked)
        return true;
    if (showings.seen) {
        const int count = showings.shownCount;
        // With the default spacing, a second showing two days ago holds the update back, and
        // exactly three days ago no longer does. Without a stored time only the count can hold it
        // back.
        const bool recent = showings.snoozedAtMs && nowMs - *showings.snoozedAtMs < UpdateShowings::kApartMs;
        if (count >= UpdateShowings::kMostShowings || recent)
            return false;
    }
    return true;
}

// When nothing was seen before, the count starts at 1 and ignores any old number; the time is
// replaced on each showing, so the spacing runs from the latest one.
UpdateShowings updateShowingRecorded(const UpdateShowings& before, qint64 nowMs)
{
    return {true, before.seen ? before.shownCount + 1 : 1, nowMs};
}

BroadcastMessage BroadcastMessage::fromJson(const JsonObject& object)
{
    BroadcastMessage message;
    message.id = textOr(object, u"id");
    message.title = textOr(object, u"title").trimmed();
    // The title is trimmed before this test, so one made of blanks is refused too; the id is
    // compared as it came.
    if (message.id.isEmpty() || message.title.isEmpty())
        throw JsonFormatError(QStringLiteral("broadcast without an id or a title"));
    message.body = textOr(object, u"body").trimmed();
    if (const std::optional<QString> icon = object.value(u"icon").toString())
        message.icon = *icon;
    message.button = buttonOf(object.value(u"button"));
    const JsonValue& expires = object.value(u"expires_at");
    if (expires.isNumber()) {
        const std::optional<double> ms = expires.toDouble();
        // A missing, non-numeric or out-of-range time leaves expiresAt empty, and expired() then
        // stays false: such a message never runs out.
        if (ms && std::isfinite(*ms) && std::abs(*ms) < 8.64e15)
            message.expiresAt = QDateTime::fromMSecsSinceEpoch(qint64(*ms));
    }
    return message;
}

QList<BroadcastMessage> parseBroadcasts(QByteArrayView bytes)
{
    QList<BroadcastMessage> messages;
    const std::optional<JsonValue> root = JsonValue::parse(bytes);
    // The type is checked before indexing, so a reply whose root is a list or a plain value ends
    // as an empty result.
    const JsonArray* list = root && root->isObject() ? (*root)[u"broadcasts"].toArray() : nullptr;
    if (!list)
        return messages;
    for (const JsonValue& element : *list) {
        const JsonObject* object = element.toObject();
        if (!object)
            continue;
        try {
            messages << BroadcastMessage::fromJson(*object);
        } catch (const JsonFormatError&) {
        }
    }
    return messages;
}

std::optional<BroadcastMessage> pickBroadcast(const std::optional<QString>& id, const QList<BroadcastMessage>& messages,
                                              const QDateTime& now, const std::function<bool(const QString&)>& seen)
{
    // A named message is returned even if seen, but not if expired. When the id matches no live
    // message, the choice falls back to the loop below instead of giving up.
    if (id) {
        for (const BroadcastMessage& message : messages) {
            if (!message.expired(now) && message.id == *id)
                return message;
        }
    }
    for (const BroadcastMessage& message : messages) {
        // Without a seen callback every message counts as unseen, so the first live one in list
        // order wins.
        if (!message.expired(now) && !(seen && seen(message.id)))
            return message;
    }
    return std::nullopt;
}

} // namespace sq
