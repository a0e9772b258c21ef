#pragma once

// The effect of a change of interface language, which start-up registers with
// AppLanguage::onChanged. The interface stays Arabic for the whole run, so in practice it
// never runs; it is kept whole for the day a language setting exists.

#include "packages/qirfa_l10n/app_language.h"

#include <QtCore/QFuture>
#include <QtCore/QLocale>

#include <functional>

namespace sq {

// Re-plans one kind of reminder with texts in the current language; failures are its own.
using ReminderReschedule = std::function<QFuture<void>()>;

// Makes `locale` the application's: the default QLocale (Arabic as written in Libya) and the
// layout direction of the application's windows.
void switchApplicationLocale(const QLocale& locale);

// The language effect: switch the application's locale, then reschedule the Quran reading
// reminders, then the khatma reminders, each awaited before the next. An empty
// operation is skipped.
AppLanguage::Effect makeLanguageEffect(ReminderReschedule quranReminders, ReminderReschedule khatmaReminders);

} // namespace sq
