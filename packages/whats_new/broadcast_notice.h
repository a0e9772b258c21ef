#pragma once

// The broadcast notice's talk with the sync service: the maker's live messages (asked with the
// installed version; the tagged reply kept for that query under "broadcast_*"), the one to
// show (the message a push named, else the first live one not seen), its seen mark
// ("broadcast_seen_<id>", written before its sheet opens) and the sheet's height estimated
// from the texts, so the sheet opens at its final size. UI thread.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/whats_new/notice_announcements.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

namespace sq {

class HttpClient;
class PreferenceStore;

// What the sheet's height depends on: the screen, the text scale (the scaled size of 10
// over 10) and the bottom inset.
struct NoticeScreen
{
    double width = 0;
    double height = 0;
    double textScale = 1;
    double bottomInset = 0;
};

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

    std::optional<qint64> lastCheckMs() const { return m_lastCheckMs; }
    bool fetchFailed() const { return m_fetchFailed; }
    bool recheckDue(bool reconnected) const;

private:
    CoFuture<QList<BroadcastMessage>> fetchSteps();
    PreferenceStore& preferences() const { return m_config.preferences(); }

    Config m_config;
    std::optional<qint64> m_lastCheckMs;
    bool m_fetchFailed = false;
    CoLifetime m_life;
};

} // namespace sq
