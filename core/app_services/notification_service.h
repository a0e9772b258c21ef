#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

template <class T>
class SharedResult;

class AppLocalizations;

// The texts of one reminder notification.
struct ReminderTexts
{
    QString title;
    QString body;
};

// One notification as it was handed to the service.
struct ScheduledNotification
{
    int id = 0;
    QString title;
    QString body;
    QDateTime at;
    QString payload;
    bool vibrate = true;
    bool operator==(const ScheduledNotification&) const = default;
};

// Where the service's requests go besides the platform (tests read them from it): every
// cancelled range and every scheduled notification, in order.
class NotificationSink
{
public:
    virtual ~NotificationSink() = default;
    virtual void cancelledRange(int firstId) = 0;
    virtual void scheduled(const ScheduledNotification& notification) = 0;
};

// Local reminder notifications. One shared instance, also registered in the service registry.
// The desktop has no local notifications (kHasLocalNotifications is false): every operation
// completes at once without effect, and callers still call them where they would elsewhere.
class NotificationService : public QObject
{
    Q_OBJECT

public:
    // The identifier blocks: reading-plan reminders from 9600, the other reminders from 10200.
    static constexpr int kKhatmaReminderBlock = 9600;
    static constexpr int kQuranReminderBlock = 10200;

    static NotificationService& shared();

    // Builds the texts from the string table of the current interface language, then
    // schedules the reminder.
    QFuture<void> scheduleReminder(int id, const QDateTime& at,
                                   const std::function<ReminderTexts(const AppLocalizations&)>& texts,
                                   const QString& payload, bool vibrate = true);
    // Schedules one notification as given (payloads such as "ayah:18:1" or "page:293").
    QFuture<void> schedule(int id, const QDateTime& at, const ReminderTexts& texts, const QString& payload,
                           bool vibrate = true);
    // Cancels the block of identifiers that starts at firstId.
    QFuture<void> cancelRange(int firstId);
    QFuture<void> cancelAllKhatmaReminders() { return cancelRange(kKhatmaReminderBlock); }

    // The payload of the notification that launched the application, cleared by the call;
    // none on the desktop.
    std::optional<QString> takeLaunchPayload();

    // Asks for permission to notify: true when granted (false on the desktop). Callers
    // that overlap share one request; a call after it finished asks again.
    QFuture<bool> requestPermissionsAndReport();

    // For tests: how a permission request is made.
    using PermissionAsker = std::function<QFuture<bool>()>;
    void setPermissionAskerForTesting(PermissionAsker asker);
    // For tests: a sink that sees every request (null: none). Not owned.
    void setSinkForTesting(NotificationSink* sink) { m_sink = sink; }

private:
    NotificationService();

    std::optional<QString> m_launchPayload;
    // The request in flight; each caller gets a future of its own from it.
    std::shared_ptr<SharedResult<bool>> m_pendingPermission;
    PermissionAsker m_asker;
    NotificationSink* m_sink = nullptr;
};

// A sink that keeps what it is handed: the schedule as it stands after the cancels.
class RecordingNotificationSink final : public NotificationSink
{
public:
    QList<int> cancelled;
    QList<ScheduledNotification> notifications; // what is pending, in the order scheduled

    void cancelledRange(int firstId) override;
    void scheduled(const ScheduledNotification& notification) override;
    // The pending notifications of the block that starts at firstId.
    QList<ScheduledNotification> inBlock(int firstId) const;
};

} // namespace sq
