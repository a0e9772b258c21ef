/*
 * Plans the notifications that remind the user of reading plans. A request goes to the folding
 * runner, which starts a pass: a coroutine that clears the old reminders, loads the plans, works
 * out a fire time for each plan and day and hands it to the notification service. The order
 * matters, because clearing comes before the settings are looked at and the number of plans
 * decides how many days each one gets. Errors end in the log.
 */
#include "features/reminders/khatma_notification_scheduler.h"

#include "core/app_services/notification_service.h"
#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/time_zone/local_time_zone.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/reminders/folded_passes.h"
#include "features/reminders/khatma_reminder_fire_time.h"
#include "packages/khatma_plan/khatma_progress.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

#include <algorithm>

namespace sq {

namespace {

constexpr auto kPlanLogTag = u"[KhatmaNotificationScheduler] ";

struct PlanSources
{
    std::function<QFuture<QList<KhatmaModel>>()> activePlans;
    std::function<QFuture<std::optional<KhatmaDayEntry>>(qint64, const QString&)> dayEntry;
    std::function<QFuture<QString>(const KhatmaModel&, int)> wardLabel;
};

// Each source falls back on its own, so a caller may replace one and keep the others. The plan
// service is reached only when a fallback is called, not while this is built.
PlanSources sourcesOf(const KhatmaNotificationScheduler::Ports& ports)
{
    PlanSources s{ports.activePlans, ports.dayEntry, ports.wardLabel};
    if (!s.activePlans)
        s.activePlans = [] { return KhatmaPlanService::instance().repository().getActiveKhatmas(); };
    if (!s.dayEntry)
        s.dayEntry = [](qint64 plan, const QString& date) {
            return KhatmaPlanService::instance().repository().getDayEntry(plan, date);
        };
    if (!s.wardLabel)
        s.wardLabel = [](const KhatmaModel& plan, int ward) { return KhatmaPlanService::instance().wardLabel(plan, ward); };
    return s;
}

// Filtering comes before the plans are counted, so a plan without a reminder takes no share of the
// days: with ten plans of which three remind, daysAhead gets 3 and answers 7.
QList<KhatmaModel> withReminders(QList<KhatmaModel> plans)
{
    plans.removeIf([](const KhatmaModel& plan) { return plan.reminderMode == KhatmaReminderMode::None; });
    return plans;
}

QString khatmaBody(const AppLocalizations& texts, const QString& title, const QString& wardLabel)
{
    return wardLabel.isEmpty() ? texts.reminderKhatmaUnfinished(title) : texts.reminderKhatmaToday(title, wardLabel);
}

// The ports come by value because the coroutine can outlive the call that starts it; a reference
// could dangle after the first suspension.
CoFuture<void> planReminders(KhatmaNotificationScheduler::Ports ports)
{
    ServiceRegistry& registry = ports.registry ? *ports.registry : ServiceRegistry::global();
    if (!registry.isRegistered<NotificationService>())
        co_return;
    NotificationService& notifications = registry.find<NotificationService>();
    // Clearing comes before the checks on the settings, so switching the reminders off also
    // removes those already planned.
    co_await notifications.cancelAllKhatmaReminders();
    if (!registry.isRegistered<SettingsController>())
        co_return;
    const SettingsController& settings = registry.find<SettingsController>();
    if (!settings.notificationsEnabled() || !settings.khatmaReminderEnabled())
        co_return;

    const PlanSources sources = sourcesOf(ports);
    const QList<KhatmaModel> plans = withReminders(co_await onUiThread(sources.activePlans()));
    if (plans.isEmpty())
        co_return;

    Clock& clock = ports.clock ? *ports.clock : Clock::system();
    const QTimeZone zone = ports.zone.value_or(LocalTimeZone::current());
    // One instant serves the rest of the pass, so today and the test for past times agree even if
    // the awaits below cross midnight.
    const QDateTime now = clock.now().toTimeZone(zone);
    const QDate today = now.date();
    const QString todayText = khatmaDateText(today);
    const int count = int(std::min<qsizetype>(plans.size(), KhatmaNotificationScheduler::kMaxPlans));
    const int days = KhatmaNotificationScheduler::daysAhead(count);
    const AppLocalizations& texts = lookupAppLocalizations(AppLanguage::locale());
    PrayerTimesController* prayers =
        registry.isRegistered<PrayerTimesController>() ? &registry.find<PrayerTimesController>() : nullptr;
    const bool vibrate = settings.vibrationEnabled();

    // Both the count and the offset of the next id, raised only after a reminder is handed over,
    // so the ids run without gaps. Count times days stays within kMaxNotifications.
    int scheduled = 0;
    for (int p = 0; p < count; ++p) {
        const KhatmaModel& plan = plans.at(p);
        QString wardLabel;
        // Without a label, for an unscoped plan or one with no ward left undone, the body uses the
        // wording that names no ward.
        if (plan.isScoped()) {
            if (const std::optional<int> ward = plan.done().firstUndone())
                wardLabel = co_await onUiThread(sources.wardLabel(plan, *ward));
        }
        for (int j = 0; j < days; ++j) {
            const QDate day = today.addDays(j);
            if (j == 0) {
                const std::optional<KhatmaDayEntry> entry = co_await onUiThread(sources.dayEntry(plan.id, todayText));
                if (entry && entry->completed)
                    continue;
            }
            std::optional<PrayerDayTimes> times;
            if (prayers)
                times = co_await onUiThread(prayers->timesForDate(day));
            const std::optional<QDateTime> at = KhatmaReminderFireTime::forKhatma(day, plan, times, zone);
            // A large negative offset can move a reminder into the past on later days too, so the
            // test is not limited to today.
            if (!at || *at <= now)
                continue;
            const QString body = khatmaBody(texts, plan.title, j == 0 ? wardLabel : QString());
            ReminderTexts reminder;
            reminder.title = texts.reminderKhatmaTitle();
            reminder.body = body;
            co_await notifications.schedule(NotificationService::kKhatmaReminderBlock + scheduled, *at, reminder,
                                            QString(), vibrate);
            ++scheduled;
        }
    }
    debugLog(kPlanLogTag, QStringLiteral("scheduled %1 reminders").arg(scheduled));
}

// A pass never fails its callers: whatever went wrong is logged and the pass ends.
CoFuture<void> guardedPlanReminders(KhatmaNotificationScheduler::Ports ports)
{
    // The await stands inside the try so that a failure after a suspension arrives here too.
    // Reminders scheduled before the failure stay.
    try {
        co_await planReminders(std::move(ports));
    } catch (...) {
        debugLog(kPlanLogTag, QStringLiteral("failed: ") + exceptionText(std::current_exception()));
    }
}

} // namespace

KhatmaNotificationScheduler::KhatmaNotificationScheduler()
    : KhatmaNotificationScheduler(Ports{})
{
}

KhatmaNotificationScheduler::KhatmaNotificationScheduler(Ports ports)
    : m_ports(std::move(ports))
    , m_passes(std::make_unique<FoldedPasses>([this] { return pass(); }))
{
}

// Defined here, where FoldedPasses is complete: the header only declares it, and unique_ptr needs
// the full type to delete it.
KhatmaNotificationScheduler::~KhatmaNotificationScheduler() = default;

KhatmaNotificationScheduler& KhatmaNotificationScheduler::instance()
{
    // Lives for the process, as the notifications it plans do.
    static KhatmaNotificationScheduler* scheduler = new KhatmaNotificationScheduler;
    return *scheduler;
}

QFuture<void> KhatmaNotificationScheduler::reschedule()
{
    return m_passes->request();
}

// Shares the limit out evenly: up to 7 plans get 7 days each (7 x 7 = 49), 8 plans get 6 (48) and
// 50 get 1. Zero plans count as one, which avoids a division by zero.
int KhatmaNotificationScheduler::daysAhead(int plans)
{
    return std::clamp(kMaxNotifications / std::max(plans, 1), 1, kMaxDays);
}

QFuture<void> KhatmaNotificationScheduler::pass()
{
    return guardedPlanReminders(m_ports).future();
}

QFuture<void> rescheduleKhatmaReminders()
{
    return KhatmaNotificationScheduler::instance().reschedule();
}

} // namespace sq
