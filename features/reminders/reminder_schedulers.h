#pragma once

// The door of the reminders: the reading plans' reminders (`KhatmaNotificationScheduler`,
// `rescheduleKhatmaReminders`, the fire time of a plan's reminder `KhatmaReminderFireTime`)
// and the other reminders (`QuranReminderScheduler` with its rules). They compute every fire
// time and text and hand them to the notification service, which shows nothing on the desktop.

#include "features/reminders/khatma_notification_scheduler.h"
#include "features/reminders/khatma_reminder_fire_time.h"
#include "features/reminders/quran_reminder_rules.h"
#include "features/reminders/quran_reminder_scheduler.h"
