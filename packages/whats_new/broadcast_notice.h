#pragma once

// The broadcast notice's talk with the sync service: the maker's live messages (asked with the
// installed version; the tagged reply kept for that query under "broadcast_*"), the one to
// show (the message a push named, else the first live one not seen), its seen mark
// ("broadcast_seen_<id>", written before its sheet opens) and the sheet's height estimated
// from the texts, so the sheet opens at its final size. It gives way to the release notes and
// to the update notice of the same launch; at most one broadcast shows per launch. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/whats_new/notice_announcements.h"
#include "packages/whats_new/notice_sheet_state.h"
#include "packages/whats_new/notice_sheets.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace sq {

class HttpClient;
class PreferenceStore;

class BroadcastNotice
{
public:
    static constexpr qint64 kRecheckMs = 6LL * 3600 * 1000;
    static inline const QString kPrefix = QStringLiteral("broadcast");

    struct Config
    {
        HttpClient* http = nullptr;
        QUrl base;
        std::function<QFuture<QString>()> installedVersion;
        std::function<PreferenceStore&()> preferences;
        Clock* clock = nullptr;

        NoticePresenter present;
        std::function<NoticeScreen()> screen;
        std::function<QFuture<bool>(const QUrl&)> openUrl;
        // Opens a screen of the program by its route name; false when it has none.
        std::function<QFuture<bool>(QObject* context, const QString& route)> openRoute;
        std::function<bool()> quietExtra;
        std::function<QFuture<bool>()> notesShown;
        // Shown at this launch already: the release notes (settled), the update, the feedback.
        std::function<bool()> otherShown;
        // The update notice still holds the launch.
        std::function<bool()> updateHolds;
        // The message a push opened the program with (none here).
        std::function<QFuture<std::optional<QString>>()> openedByPush;
        qint64 notesWaitMs = 180000;
        qint64 quietLimitMs = 90000;
        qint64 holdStepMs = 50;
        int holdSteps = 1800;
    };

    explicit BroadcastNotice(Config config);
    ~BroadcastNotice();

    // The live and expired messages in the reply's order; empty when nothing is announced or
    // the fetch failed (see fetchFailed).
    QFuture<QList<BroadcastMessage>> fetch();
    static QList<BroadcastMessage> parse(QByteArrayView text) { return parseBroadcasts(text); }
    // The message `id` names when live (seen or not), else the first live one not seen.
    std::optional<BroadcastMessage> pick(const std::optional<QString>& id, const QList<BroadcastMessage>& messages) const;
    bool seen(const QString& id) const;
    void markSeen(const QString& id);
    // The sheet's share of the screen's height, 0.4 to 0.9 (0.6 without a height).
    static double sheetSize(const NoticeScreen& screen, const BroadcastMessage& message, bool hasButton);

    QFuture<void> start(QObject* context, NoticeHome home);
    void prefetch();
    // True when a sheet was shown; `id` counts only when `asked` (a push named it).
    QFuture<bool> checkNow(bool asked = false, std::optional<QString> id = std::nullopt);
    QFuture<void> handleResume();
    QFuture<void> handleReconnect();
    static bool holdsThisLaunch();
    static bool shownThisLaunch();
    static void resetLaunchForTesting();

    std::optional<qint64> lastCheckMs() const { return m_lastCheckMs; }
    bool fetchFailed() const { return m_fetchFailed; }
    bool recheckDue(bool reconnected) const;

private:
    CoFuture<void> startSteps();
    CoFuture<bool> checkSteps(bool asked, std::optional<QString> id,
                              std::optional<QFuture<QList<BroadcastMessage>>> prefetched);
    CoFuture<bool> offerSteps(QList<BroadcastMessage> messages, bool asked, std::optional<QString> id);
    CoFuture<bool> launchTaken();
    CoFuture<bool> follow(BroadcastButton button);
    void present(const BroadcastMessage& message);
    bool mounted() const;
    static void leaveLaunch(const BroadcastNotice* notice);
    CoFuture<QList<BroadcastMessage>> fetchSteps();
    PreferenceStore& preferences() const { return m_config.preferences(); }

    Config m_config;
    std::optional<qint64> m_lastCheckMs;
    bool m_fetchFailed = false;
    QPointer<QObject> m_context;
    NoticeHome m_home;
    bool m_started = false;
    bool m_startFinished = false;
    bool m_checking = false;
    bool m_offering = false;
    bool m_gaveWay = false;
    std::optional<QFuture<QList<BroadcastMessage>>> m_prefetched;
    CoLifetime m_life;
};

} // namespace sq
