#pragma once

// The update notice's talk with the sync service: the announcement of a newer version (asked
// with the installed version; its tagged reply kept for that query), whether it is due by what
// the preferences remember of its earlier showings, the record of a showing and of «لاحقًا»,
// and the installation's registration ("/v1/devices"), skipped while the very same body was
// accepted less than 20 hours ago. At the start (with the home) it checks and offers the
// announcement in its turn: after the release notes' outcome, never after a broadcast of the
// launch, over a quiet home; a resume or a regained connection checks again once the last
// good check is 6 hours old (or a fetch failed). One offer at a time. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/whats_new/notice_announcements.h"
#include "packages/whats_new/notice_sheet_state.h"
#include "packages/whats_new/notice_sheets.h"

#include <QtCore/QFuture>
#include <QtCore/QPointer>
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

        // Presents the sheet over the home; ends once it has closed.
        NoticePresenter present;
        // The home's size and text scale, for the sheet's height.
        std::function<NoticeScreen()> screen;
        // The program's own store address, tried after the announcement's.
        std::function<QUrl()> storeUrl;
        // Opens an address with the system's handler; answers whether it did.
        std::function<QFuture<bool>(const QUrl&)> openUrl;
        // No store address opened (a required sheet may close then).
        std::function<void()> storeFailed;
        // The home is quiet for this notice too (no guided tour running).
        std::function<bool()> quietExtra;
        // Whether the release notes were shown at this launch; none: never settles.
        std::function<QFuture<bool>()> notesShown;
        // Whether a broadcast was shown at this launch.
        std::function<bool()> broadcastShown;
        // Whether the program was opened from an update push (none here).
        std::function<QFuture<bool>()> openedByPush;
        qint64 notesWaitMs = 180000;
        qint64 quietLimitMs = 90000;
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

    // The first call checks and offers over `home`; every call keeps the newest context.
    QFuture<void> start(QObject* context, NoticeHome home);
    // Starts the fetch ahead of the home; the start takes it.
    void prefetch();
    // True when a sheet was shown; `asked` when an update push asked for it.
    QFuture<bool> checkNow(bool asked = false);
    QFuture<void> handleResume();
    QFuture<void> handleReconnect();
    // Showing now, or shown, or still deciding at this launch (read by the broadcast).
    static bool holdsThisLaunch();
    static bool shownThisLaunch();
    static void resetLaunchForTesting();
    // The store addresses in the order they are tried: the announcement's, then the program's,
    // each only with a scheme a store or a browser opens.
    static QList<QUrl> storeCandidates(const std::optional<QString>& announced, const QUrl& own);
    static double sheetSize(const NoticeScreen& screen, const UpdateAnnouncement& announcement);
    bool offering() const { return m_offering; }
    bool hasPending() const { return m_pending.has_value(); }

    QUrl serviceBase() const { return m_config.base; }
    std::optional<qint64> lastCheckMs() const { return m_lastCheckMs; }
    bool fetchFailed() const { return m_fetchFailed; }
    bool registrationFailed() const { return m_registrationFailed; }
    // A resume or a regained connection checks again: never checked, 6 hours on, or (on a
    // regained connection) after a failed fetch.
    bool recheckDue(bool reconnected) const;

private:
    struct Pending
    {
        UpdateAnnouncement announcement;
        bool asked = false;
    };
    CoFuture<void> startSteps();
    CoFuture<bool> checkSteps(bool asked, std::optional<QFuture<std::optional<UpdateAnnouncement>>> prefetched);
    CoFuture<bool> offerSteps(UpdateAnnouncement announcement, bool asked);
    CoFuture<bool> openStore(std::optional<QString> announced);
    bool mounted() const;
    bool dueNow(const UpdateAnnouncement& announcement, bool asked, const QString& installed) const;
    void giveWay();
    static void leaveLaunch(const UpdateNotice* notice);
    QFuture<bool> present(const UpdateAnnouncement& announcement);
    CoFuture<std::optional<UpdateAnnouncement>> fetchSteps();
    CoFuture<bool> registerSteps(std::optional<UpdatePushAddress> push);
    PreferenceStore& preferences() const { return m_config.preferences(); }

    Config m_config;
    std::optional<qint64> m_lastCheckMs;
    bool m_fetchFailed = false;
    bool m_registrationFailed = false;
    std::optional<UpdatePushAddress> m_push;
    bool m_pushLookedUp = false;
    QPointer<QObject> m_context;
    NoticeHome m_home;
    bool m_started = false;
    bool m_startFinished = false;
    bool m_checking = false;
    bool m_offering = false;
    bool m_askedWhileOffering = false;
    bool m_presenting = false;
    bool m_gaveWay = false;
    std::optional<Pending> m_pending;
    std::optional<QFuture<std::optional<UpdateAnnouncement>>> m_prefetched;
    CoLifetime m_life;
};

} // namespace sq
