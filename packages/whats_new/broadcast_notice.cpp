/*
 * Fetches the broadcast messages, picks the one due, keeps the seen marks and estimates the
 * sheet's height. A fetch records its outcome in m_fetchFailed and, when it succeeds, its time in
 * m_lastCheckMs; recheckDue reads both to decide whether to ask again. Seen marks live in the
 * preferences, one key per message id, and pick consults them through seen().
 */
#include "packages/whats_new/broadcast_notice.h"

#include "core/platform/debug_log.h"
#include "packages/whats_new/notice_config.h"
#include "packages/whats_new/notice_replies.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

const QString kBroadcastSeenPrefix = QStringLiteral("broadcast_seen_");

} // namespace

BroadcastNotice::BroadcastNotice(Config config)
    : m_config(std::move(config))
{
    fillNoticeConfigDefaults(m_config);
}

BroadcastNotice::~BroadcastNotice()
{
    m_life.end();
    // The launch state holds plain pointers to started notices, so this one must be removed before
    // it is gone.
    leaveLaunch(this);
}

QFuture<QList<BroadcastMessage>> BroadcastNotice::fetch()
{
    return fetchSteps();
}

CoFuture<QList<BroadcastMessage>> BroadcastNotice::fetchSteps()
{
    const QString installed = co_await awaitWhile(m_life, m_config.installedVersion());
    NoticeRequest request;
    request.base = m_config.base;
    request.path = QStringLiteral("/v1/broadcasts");
    request.prefix = kPrefix;
    request.installedVersion = installed;
    const NoticeReply reply = co_await awaitWhile(m_life, fetchNoticeReply(*m_config.http, preferences(), request));
    if (!reply.succeeded()) {
        // m_lastCheckMs keeps its old value, so a failed check does not put off the next one.
        m_fetchFailed = true;
        debugLog(u"broadcast notice: ", QStringLiteral("the check failed: ") + reply.failure);
        co_return QList<BroadcastMessage>();
    }
    m_fetchFailed = false;
    m_lastCheckMs = m_config.clock->nowMs();
    co_return parseBroadcasts(reply.body);
}

bool BroadcastNotice::seen(const QString& id) const
{
    return preferences().getBool(kBroadcastSeenPrefix + id).value_or(false);
}

void BroadcastNotice::markSeen(const QString& id)
{
    preferences().setBool(kBroadcastSeenPrefix + id, true);
}

std::optional<BroadcastMessage> BroadcastNotice::pick(const std::optional<QString>& id,
                                                      const QList<BroadcastMessage>& messages) const
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(m_config.clock->nowMs());
    return pickBroadcast(id, messages, now, [this](const QString& message) { return seen(message); });
}

double BroadcastNotice::sheetSize(const NoticeScreen& screen, const BroadcastMessage& message, bool hasButton)
{
    if (!(screen.height > 0))
        return 0.6;
    const double s = screen.textScale > 0 ? screen.textScale : 1.0;
    // Estimates characters per line from the width. At width 408 and scale 1 that is 360 / 8.2 =
    // 43.9, so a 100-character line takes 3 rows and a 20-character title 1. Without button or
    // inset the height is 38 + 122 + 16 + 78 + 30 + 54 + 24 = 362, or 0.45 of an 800 high screen.
    const double perLine = std::clamp((screen.width - 48) / (8.2 * s), 20.0, 80.0);
    double bodyLines = 0;
    for (const QString& line : message.body.split(u'\n'))
        bodyLines += std::clamp(std::ceil(line.size() / perLine), 1.0, 99.0);
    const double titleLines = std::clamp(std::ceil(message.title.size() / (perLine * 0.5)), 1.0, 4.0);
    const double height = titleLines * 38 * s + 122 + 16 + bodyLines * 26 * s + 30 + (hasButton ? 108 : 54) + 24
                          + screen.bottomInset;
    return std::clamp(height / screen.height, 0.4, 0.9);
}

bool BroadcastNotice::recheckDue(bool reconnected) const
{
    if (reconnected && m_fetchFailed)
        return true;
    // Due at once while no fetch has succeeded, then again after six hours.
    return !m_lastCheckMs || m_config.clock->nowMs() - *m_lastCheckMs >= kRecheckMs;
}

} // namespace sq
