#include "core/stand_ins/reminders.h"

namespace sq {

namespace {
KhatmaReminderHook::Hook g_khatmaHook;
} // namespace

QFuture<void> rescheduleKhatmaReminders()
{
    return KhatmaNotificationScheduler::instance().reschedule();
}

void KhatmaReminderHook::set(Hook hook)
{
    g_khatmaHook = std::move(hook);
}

bool KhatmaReminderHook::isSet()
{
    return bool(g_khatmaHook);
}

const KhatmaReminderHook::Hook& KhatmaReminderHook::get()
{
    return g_khatmaHook;
}

void KhatmaReminderHook::resetForTesting()
{
    g_khatmaHook = {};
}

KhatmaNotificationScheduler& KhatmaNotificationScheduler::instance()
{
    static KhatmaNotificationScheduler scheduler;
    return scheduler;
}

QFuture<void> KhatmaNotificationScheduler::reschedule()
{
    return QtFuture::makeReadyFuture();
}

QFuture<void> QuranReminderScheduler::reschedule()
{
    return QtFuture::makeReadyFuture();
}

} // namespace sq
