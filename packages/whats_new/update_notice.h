#pragma once

// The update notice's talk with the sync service: the announcement of a newer version (asked
// with the installed version; its tagged reply kept for that query), whether it is due by what
// the preferences remember of its earlier showings, the record of a showing and of «لاحقًا»,
// and the installation's registration ("/v1/devices"), skipped while the very same body was
// accepted less than 20 hours ago. The marks a resume or a regained connection reads (the last
// good check, a failed fetch, a failed registration) are kept here. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/whats_new/notice_announcements.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace sq {

class HttpClient;
class PreferenceStore;

struct UpdatePushAddress
{
    QString kind;
    QString token;
    bool sandbox = false;
    JsonObject toJson() const;
    bool operator==(const UpdatePushAddress&) const = default;
};

class UpdateNotice
{
public:
    static constexpr qint64 kRecheckMs = 6LL * 3600 * 1000;
    static constexpr qint64 kRegistrationKeptMs = 20LL * 3600 * 1000;
    static inline const QString kPrefix = QStringLiteral("update");

    struct Config
    {
        HttpClient* http = nullptr;
        // The service's origin followed by "/sync".
        QUrl base;
        std::function<QFuture<QString>()> installedVersion;
        std::function<QFuture<std::optional<QString>>()> installId;
        std::function<QFuture<std::optional<UpdatePushAddress>>()> pushAddress;
        // The language subtag of the platform's locale ("ar").
        QString locale;
        std::function<PreferenceStore&()> preferences;
        Clock* clock = nullptr;
    };

    explicit UpdateNotice(Config config);
    ~UpdateNotice();

    // The announcement, or none (nothing announced, or the fetch failed: see fetchFailed).
    QFuture<std::optional<UpdateAnnouncement>> fetch();
    // Due now by the stored showings ("update_seen_<id>", "update_shown_count",
    // "update_snoozed_at").
    QFuture<bool> due(const UpdateAnnouncement& announcement, bool asked);
    static bool shouldShow(const UpdateAnnouncement& announcement, bool asked, const QString& installedVersion,
                           qint64 nowMs, const UpdateShowings& showings);
    UpdateShowings showings(const UpdateAnnouncement& announcement) const;
    void recordShowing(const UpdateAnnouncement& announcement);
    // «لاحقًا»: the next showing three days from now.
    void snooze();
    // True when the service took the body; false when there is no installation id, the same
    // body was taken less than 20 hours ago, or it failed (see registrationFailed).
    QFuture<bool> registerDevice(std::optional<UpdatePushAddress> push = std::nullopt);
    // The body registerDevice would send now.
    static QByteArray registrationBody(const QString& installId, const QString& installedVersion, const QString& locale,
                                       const std::optional<UpdatePushAddress>& push);

    std::optional<qint64> lastCheckMs() const { return m_lastCheckMs; }
    bool fetchFailed() const { return m_fetchFailed; }
    bool registrationFailed() const { return m_registrationFailed; }
    // A resume or a regained connection checks again: never checked, 6 hours on, or (on a
    // regained connection) after a failed fetch.
    bool recheckDue(bool reconnected) const;

private:
    CoFuture<std::optional<UpdateAnnouncement>> fetchSteps();
    CoFuture<bool> registerSteps(std::optional<UpdatePushAddress> push);
    PreferenceStore& preferences() const { return m_config.preferences(); }

    Config m_config;
    std::optional<qint64> m_lastCheckMs;
    bool m_fetchFailed = false;
    bool m_registrationFailed = false;
    std::optional<UpdatePushAddress> m_push;
    bool m_pushLookedUp = false;
    CoLifetime m_life;
};

} // namespace sq
