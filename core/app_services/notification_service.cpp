#include "core/app_services/notification_service.h"

#include "core/async/shared_result.h"
#include "core/platform/platform_flags.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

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
                                                    const QString& payload)
{
    const AppLocalizations& table = lookupAppLocalizations(AppLanguage::locale());
    return schedule(id, at, texts ? texts(table) : ReminderTexts{}, payload);
}

QFuture<void> NotificationService::schedule(int, const QDateTime&, const ReminderTexts&, const QString&)
{
    static_assert(!kHasLocalNotifications, "a platform with local notifications schedules them here");
    return QtFuture::makeReadyFuture();
}

QFuture<void> NotificationService::cancelRange(int)
{
    return QtFuture::makeReadyFuture();
}

std::optional<QString> NotificationService::takeLaunchPayload()
{
    return std::exchange(m_launchPayload, std::nullopt);
}

QFuture<bool> NotificationService::requestPermissionsAndReport()
{
    if (m_pendingPermission && !m_pendingPermission->isFinished())
        return m_pendingPermission->future();
    QFuture<bool> request;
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
    m_pendingPermission.reset();
}

} // namespace sq
