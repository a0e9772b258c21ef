/*
 * Fetches the announcement of a newer version, judges from the stored showings whether it is due,
 * and registers the installation with the service. The public calls that need the network hand
 * over to coroutines whose awaits are tied to m_life, which the destructor ends. A fetch leaves
 * its outcome in m_fetchFailed and m_lastCheckMs, and recheckDue reads both later. The showing
 * record and the snooze write the same preference keys that the due decision reads, so each
 * changes its next answer.
 */
#include "packages/whats_new/update_notice.h"

#include "core/async/on_ui_thread.h"
#include "core/net/http_client.h"
#include "core/platform/debug_log.h"
#include "packages/whats_new/notice_config.h"
#include "packages/whats_new/notice_replies.h"

namespace sq {

namespace {

// Completed with an announcement's id, so it is kept per announcement; the count and the snooze
// time below are single values shared by all announcements.
const QString kUpdateSeenPrefix = QStringLiteral("update_seen_");
const QString kUpdateShownCount = QStringLiteral("update_shown_count");
const QString kUpdateSnoozedAt = QStringLiteral("update_snoozed_at");
const QString kUpdateDeviceSent = QStringLiteral("update_device_sent");
const QString kUpdateDeviceSentAt = QStringLiteral("update_device_sent_at");

void logUpdate(const QString& text)
{
    debugLog(u"update notice: ", text);
}

} // namespace

JsonObject UpdatePushAddress::toJson() const
{
    return JsonObject{{QStringLiteral("kind"), kind}, {QStringLiteral("token"), token}, {QStringLiteral("sandbox"), sandbox}};
}

UpdateNotice::UpdateNotice(Config config)
    : m_config(std::move(config))
{
    fillNoticeConfigDefaults(m_config);
    // An empty answer makes registerSteps end with false before it builds a body, where calling an
    // unset std::function would throw.
    if (!m_config.installId)
        m_config.installId = [] { return QtFuture::makeReadyFuture(std::optional<QString>()); };
}

UpdateNotice::~UpdateNotice()
{
    m_life.end();
    // The launch's set holds raw pointers that holdsThisLaunch dereferences, so this one must be
    // gone before the object is. Removing a notice that was never started changes nothing.
    leaveLaunch(this);
}

QFuture<std::optional<UpdateAnnouncement>> UpdateNotice::fetch()
{
    return fetchSteps();
}

CoFuture<std::optional<UpdateAnnouncement>> UpdateNotice::fetchSteps()
{
    const QString installed = co_await awaitWhile(m_life, m_config.installedVersion());
    NoticeRequest request;
    request.base = m_config.base;
    request.path = QStringLiteral("/v1/app-updates");
    request.prefix = kPrefix;
    request.installedVersion = installed;
    request.usable = [](const QByteArray& body) { return UpdateAnnouncement::parse(body).has_value(); };
    const NoticeReply reply = co_await awaitWhile(m_life, fetchNoticeReply(*m_config.http, preferences(), request));
    if (!reply.succeeded()) {
        m_fetchFailed = true;
        logUpdate(QStringLiteral("the check failed: ") + reply.failure);
        co_return std::nullopt;
    }
    m_fetchFailed = false;
    // Set only after a successful reply, also when nothing is announced. A failure keeps the
    // earlier time, so a first check that fails leaves it empty and the next resume checks again.
    m_lastCheckMs = m_config.clock->nowMs();
    if (reply.outcome == NoticeReply::Outcome::Nothing)
        co_return std::nullopt;
    co_return UpdateAnnouncement::parse(reply.body);
}

bool UpdateNotice::shouldShow(const UpdateAnnouncement& announcement, bool asked, const QString& installedVersion,
                              qint64 nowMs, const UpdateShowings& showings)
{
    const SplitVersion installed = splitVersion(installedVersion);
    return updateShouldShow(announcement, asked, installed.version, installed.build, nowMs, showings);
}

UpdateShowings UpdateNotice::showings(const UpdateAnnouncement& announcement) const
{
    const PreferenceStore& store = preferences();
    UpdateShowings showings;
    showings.seen = store.getBool(kUpdateSeenPrefix + announcement.id).value_or(false);
    // The stored count belongs to the announcement shown last. If that one reached 3 and a new id
    // arrives, its seen key is missing and its count starts at 0.
    showings.shownCount = showings.seen ? int(store.getInt(kUpdateShownCount).value_or(0)) : 0;
    showings.snoozedAtMs = store.getInt(kUpdateSnoozedAt);
    return showings;
}

QFuture<bool> UpdateNotice::due(const UpdateAnnouncement& announcement, bool asked)
{
    const UpdateShowings before = showings(announcement);
    const qint64 now = m_config.clock->nowMs();
    // Captures copies and not the notice, so the continuation still works if the notice is
    // destroyed before the version arrives.
    return m_config.installedVersion().then([announcement, asked, now, before](const QString& installed) {
        return shouldShow(announcement, asked, installed, now, before);
    });
}

void UpdateNotice::recordShowing(const UpdateAnnouncement& announcement)
{
    // Worked out before the seen key is written. With the key already set, showings would take
    // over the previous announcement's count instead of 0.
    const UpdateShowings after = updateShowingRecorded(showings(announcement), m_config.clock->nowMs());
    PreferenceStore& store = preferences();
    store.setBool(kUpdateSeenPrefix + announcement.id, true);
    store.setInt(kUpdateShownCount, after.shownCount);
    store.setInt(kUpdateSnoozedAt, *after.snoozedAtMs);
}

void UpdateNotice::snooze()
{
    preferences().setInt(kUpdateSnoozedAt, m_config.clock->nowMs());
}

QByteArray UpdateNotice::registrationBody(const QString& installId, const QString& installedVersion,
                                          const QString& locale, const std::optional<UpdatePushAddress>& push)
{
    const SplitVersion installed = splitVersion(installedVersion);
    JsonObject body;
    body.insert(QStringLiteral("install_id"), installId);
    body.insert(QStringLiteral("app"), QStringLiteral("quran"));
    body.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    body.insert(QStringLiteral("version"), installed.version);
    // A missing build is written as null, as is a missing push address. registerSteps compares the
    // whole text with the last accepted body, so a value that changed on each call, such as a
    // time, would defeat its skip.
    body.insert(QStringLiteral("build"), installed.build ? JsonValue(*installed.build) : JsonValue(nullptr));
    body.insert(QStringLiteral("locale"), locale);
    body.insert(QStringLiteral("push"), push ? JsonValue(push->toJson()) : JsonValue(nullptr));
    return JsonValue(std::move(body)).toJson();
}

QFuture<bool> UpdateNotice::registerDevice(std::optional<UpdatePushAddress> push)
{
    return registerSteps(std::move(push));
}

CoFuture<bool> UpdateNotice::registerSteps(std::optional<UpdatePushAddress> push)
{
    std::optional<QString> installId;
    try {
        installId = co_await awaitWhile(m_life, m_config.installId());
    } catch (const std::exception& e) {
        logUpdate(QStringLiteral("no installation id: ") + QString::fromUtf8(e.what()));
    }
    if (!installId || installId->isEmpty())
        co_return false;
    // An address handed in replaces the remembered one and counts as looked up. Otherwise the
    // provider is asked at most once: the flag is set before the await, so an overlapping
    // registration does not ask again, and neither does one after a failed lookup.
    if (push) {
        m_push = push;
        m_pushLookedUp = true;
    } else if (!m_pushLookedUp && m_config.pushAddress) {
        m_pushLookedUp = true;
        try {
            m_push = co_await awaitWhile(m_life, m_config.pushAddress());
        } catch (const std::exception&) {
            m_push.reset();
        }
    }
    const QString installed = co_await awaitWhile(m_life, m_config.installedVersion());
    const QByteArray body = registrationBody(*installId, installed, m_config.locale, m_push);
    const qint64 now = m_config.clock->nowMs();
    const std::optional<qint64> sentAt = preferences().getInt(kUpdateDeviceSentAt);
    // The same body is skipped for 72,000,000 ms after it was accepted: at 19 hours nothing is
    // sent, at exactly 20 hours it is sent again. A changed version, locale or push address alters
    // the body and is sent at once.
    if (preferences().getString(kUpdateDeviceSent) == QString::fromUtf8(body) && sentAt && now - *sentAt < kRegistrationKeptMs) {
        m_registrationFailed = false;
        co_return false;
    }
    HttpRequest post = HttpRequest::post(noticeAddress(m_config.base, QStringLiteral("/v1/devices")), body);
    post.timeouts(NoticeRequest::kTimeoutMs, NoticeRequest::kTimeoutMs, NoticeRequest::kTimeoutMs);
    post.cap(NoticeRequest::kReplyCap);
    const HttpResult result = co_await awaitWhile(m_life, onUiThread(m_config.http->send(std::move(post)).result()));
    if (result.ok() && result.status >= 200 && result.status < 300) {
        // Body and time are stored only after a 2xx status, so a failed attempt is not mistaken
        // for an accepted one and the next call sends again.
        preferences().setString(kUpdateDeviceSent, QString::fromUtf8(body));
        preferences().setInt(kUpdateDeviceSentAt, m_config.clock->nowMs());
        m_registrationFailed = false;
        co_return true;
    }
    logUpdate(QStringLiteral("the registration failed: ") + result.describe());
    m_registrationFailed = true;
    co_return false;
}

bool UpdateNotice::recheckDue(bool reconnected) const
{
    if (reconnected && m_fetchFailed)
        return true;
    // Reaching 21,600,000 ms exactly is already due. Without a reconnect, a failed fetch does not
    // shorten the wait that follows an earlier good check.
    return !m_lastCheckMs || m_config.clock->nowMs() - *m_lastCheckMs >= kRecheckMs;
}

} // namespace sq
