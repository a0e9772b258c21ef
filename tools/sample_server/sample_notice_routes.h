#pragma once

// The home notices' side of the sample sync service: the announcement of a newer version
// ("/sync/v1/app-updates"), the maker's broadcasts ("/sync/v1/broadcasts"), each tagged with a
// hash of its body so a request that sends the tag back gets 304, and the installations'
// registrations ("/sync/v1/devices", the body checked, one log line each). With nothing set
// the announcement answers 204 and the broadcasts an empty list. The samples it can serve are
// labelled as samples.

#include "core/json/json_value.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq::sample {

class SampleNoticeRoutes
{
public:
    static inline const QString kUpdateTitle = QStringLiteral("تحديث تجريبي من خادم العينة");
    static inline const QString kBroadcastTitle = QStringLiteral("رسالة تجريبية من خادم العينة");
    static inline const QString kBroadcastButton = QStringLiteral("راسلنا");

    // One minor version above `version` ("0.1.0" → "0.2.0"), build + 1, with one item.
    static JsonObject sampleAnnouncement(const QString& version, qint64 build, bool required);
    // A message with the route button "support".
    static JsonObject sampleBroadcast();

    void setAnnouncement(std::optional<JsonObject> announcement) { m_announcement = std::move(announcement); }
    void setBroadcasts(JsonArray broadcasts) { m_broadcasts = std::move(broadcasts); }

    // The reply when `parts` (the path after "/sync/") is one of the notices' routes; its name
    // ("app-updates", "broadcasts", "devices") goes to `routeName`.
    std::optional<testing::HttpReply> handle(const testing::HttpRequest& request, const QStringList& parts,
                                             QString& routeName, const std::function<void(const QString&)>& log);

    // The registrations taken, and the last body.
    int registrations() const { return m_registrations; }
    JsonObject lastRegistration() const { return m_lastRegistration; }
    // The If-None-Match of the last request of a route ("" when none came).
    QByteArray lastTagAsked(const QString& route) const;

private:
    testing::HttpReply tagged(const testing::HttpRequest& request, const QString& route, const QByteArray& body);
    testing::HttpReply registration(const testing::HttpRequest& request, const std::function<void(const QString&)>& log);

    std::optional<JsonObject> m_announcement;
    JsonArray m_broadcasts;
    int m_registrations = 0;
    JsonObject m_lastRegistration;
    QByteArray m_updateTagAsked;
    QByteArray m_broadcastTagAsked;
};

} // namespace sq::sample
