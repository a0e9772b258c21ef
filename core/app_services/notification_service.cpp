/*
 * Hands reminder requests to an optional sink and completes them at once, with no delivery of its
 * own. scheduleReminder builds the texts and goes on through schedule, while the recording sink
 * keeps a list by the replace and cancel rules of identifiers. Permission requests go to a
 * replaceable asker, and their result is shared while it is pending.
 */
#include "core/app_services/notification_service.h"

#include "core/async/shared_result.h"
#include "core/platform/platform_flags.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

#include <QtCore/QList>
#include <QtCore/QPromise>

namespace sq {

NotificationService::NotificationService() = default;

NotificationService& NotificationService::shared()
{
    // Lives for the process; the registry holds it without owning it.
    static NotificationService* service = new NotificationService;
    return *service;
}

QFuture<void> NotificationService::scheduleReminder(int id, const QDateTime& at,
                                                    const std::function<ReminderTexts(const AppLocalizations&)>& texts,
                                                    const QString& payload, bool vibrate)
{
    const AppLocalizations& table = lookupAppLocalizations(AppLanguage::locale());
    // An empty texts function gives an empty title and body; calling it would throw
    // std::bad_function_call.
    return schedule(id, at, texts ? texts(table) : ReminderTexts{}, payload, vibrate);
}

QFuture<void> NotificationService::schedule(int id, const QDateTime& at, const ReminderTexts& texts,
                                            const QString& payload, bool vibrate)
{
    // The build stops here if the flag turns true, so such a platform cannot silently drop its
    // reminders.
    static_assert(!kHasLocalNotifications, "a platform with local notifications schedules them here");
    if (m_sink)
        m_sink->scheduled({id, texts.title, texts.body, at, payload, vibrate});
    return QtFuture::makeReadyFuture();
}

QFuture<void> NotificationService::cancelRange(int firstId)
{
    if (m_sink)
        m_sink->cancelledRange(firstId);
    return QtFuture::makeReadyFuture();
}

namespace {

// The blocks are 600 identifiers wide: 9600.., 10200.., the next one's start.
constexpr int kBlockSize = 600;

bool inBlockOf(int id, int firstId)
{
    // The range is half-open: for firstId 9600 it takes 9600 to 10199, and 10200 already belongs
    // to the next block.
    return id >= firstId && id < firstId + kBlockSize;
}

} // namespace

void RecordingNotificationSink::cancelledRange(int firstId)
{
    cancelled.append(firstId);
    notifications.removeIf([firstId](const ScheduledNotification& n) { return inBlockOf(n.id, firstId); });
}

void RecordingNotificationSink::scheduled(const ScheduledNotification& notification)
{
    // A new notification of an identifier replaces the pending one.
    notifications.removeIf([&](const ScheduledNotification& n) { return n.id == notification.id; });
    // A rescheduled identifier moves to the end: 1, 2, then 1 again leaves 2, 1.
    notifications.append(notification);
}

QList<ScheduledNotification> RecordingNotificationSink::inBlock(int firstId) const
{
    QList<ScheduledNotification> out;
    for (const ScheduledNotification& n : notifications) {
        if (inBlockOf(n.id, firstId))
            out.append(n);
    }
    return out;
}

std::optional<QString> NotificationService::takeLaunchPayload()
{
    // Moving the optional out would leave it engaged with a moved-from string; the exchange
    // empties it, so a second call gets nullopt.
    return std::exchange(m_launchPayload, std::nullopt);
}

QFuture<bool> NotificationService::requestPermissionsAndReport()
{
    if (m_pendingPermission && !m_pendingPermission->isFinished())
        return m_pendingPermission->future();
    QFuture<bool> request;
    // The asker can fail in two ways: by throwing before it returns a future, caught here, or
    // through the future itself, which onFailed below handles.
    try {
        request = m_asker ? m_asker() : QtFuture::makeReadyFuture(false);
    } catch (...) {
        request = QtFuture::makeReadyFuture(false);
    }
    // A request that fails reports "not granted".
    m_pendingPermission = SharedResult<bool>::follow(request.onFailed([] { return false; }));
    return m_pendingPermission->future();
}

void NotificationService::setPermissionAskerForTesting(PermissionAsker asker)
{
    m_asker = std::move(asker);
    // Without this, the next call could join a request made by the previous asker.
    m_pendingPermission.reset();
}

} // namespace sq
