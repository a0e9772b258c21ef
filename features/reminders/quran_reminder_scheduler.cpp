/*
 * Plans three kinds of reminder: for Fridays, for a daily ayah and for coming back to reading. A
 * request passes through the folding runner to a coroutine that clears the block of ids, reads the
 * clock once and handles the kinds in turn. They share one running id, so no kind has a fixed
 * place in the block, and one that is switched off or skipped leaves no gap. An error that escapes
 * a step ends the pass in the log.
 */
#include "features/reminders/quran_reminder_scheduler.h"

#include "core/app_services/notification_service.h"
#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/time_zone/local_time_zone.h"
#include "data/quran/quran_repository.h"
#include "data/reading_stats/reading_stats_repository.h"
#include "features/reminders/folded_passes.h"
#include "features/reminders/quran_reminder_rules.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

namespace sq {

namespace {

constexpr auto kQuranLogTag = u"[QuranReminderScheduler] ";

QFuture<std::optional<QDate>> loggedLastReadDate()
{
    return ReadingStatsRepository::instance().lastReadDate();
}

// A missing store, a missing value and a page below 1 all come out as no page, so the pass need
// not check the range.
QFuture<std::optional<int>> storedLastPage()
{
    return Preferences::ready().then([](PreferenceStore* store) -> std::optional<int> {
        const std::optional<qint64> page = store ? store->getInt(QString::fromLatin1(QuranRepository::kLastPageKey))
                                                 : std::nullopt;
        if (!page || *page < 1)
            return std::nullopt;
        return int(*page);
    });
}

ReminderTexts reminderTexts(const QString& title, const QString& body)
{
    ReminderTexts texts;
    texts.title = title;
    texts.body = body;
    return texts;
}

// The title line names verse 1, matching the verse the pass fetches and the payload it sends; the
// three must change together.
QString ayahOfDayBody(const AppLocalizations& texts, const SurahModel& surah, const VerseModel& verse)
{
    return verse.textAr.trimmed() + u'\n' + texts.reminderAyahTitle(surah.nameAr, formatNumerals(QStringLiteral("1")));
}

CoFuture<void> quranReminders(QuranReminderScheduler::Ports ports)
{
    ServiceRegistry& registry = ports.registry ? *ports.registry : ServiceRegistry::global();
    // Both services must be there before anything is cancelled; without the settings the pass
    // leaves the existing reminders alone.
    if (!registry.isRegistered<NotificationService>() || !registry.isRegistered<SettingsController>())
        co_return;
    NotificationService& notifications = registry.find<NotificationService>();
    const SettingsController& settings = registry.find<SettingsController>();
    // Done before the main switch is read, so switching notifications off also removes what was
    // planned.
    co_await notifications.cancelRange(NotificationService::kQuranReminderBlock);
    if (!settings.notificationsEnabled())
        co_return;

    Clock& clock = ports.clock ? *ports.clock : Clock::system();
    const QTimeZone zone = ports.zone.value_or(LocalTimeZone::current());
    const QDateTime now = clock.now().toTimeZone(zone);
    const AppLocalizations& texts = lookupAppLocalizations(AppLanguage::locale());
    const bool vibrate = settings.vibrationEnabled();
    // The next free id. A pass plans at most 2 + 7 + 1 = 10 reminders.
    int id = NotificationService::kQuranReminderBlock;

    if (settings.kahfReminderEnabled()) {
        for (const QDateTime& at : QuranReminderRules::fridaysAt(now, zone)) {
            const ReminderTexts friday = reminderTexts(texts.reminderFridayTitle(), texts.reminderFridayBody());
            const int nextId = id++;
            co_await notifications.schedule(nextId, at, friday, QString(), vibrate);
        }
    }

    if (settings.ayahOfDayReminderEnabled() && registry.isRegistered<QuranRepository>()) {
        const QuranRepository& quran = registry.find<QuranRepository>();
        for (int i = 0; i < 7; ++i) {
            const QDateTime at(now.date().addDays(i), QTime(8, 0), zone);
            // From 08:00 on, today's is dropped and no day is added at the end, so six remain.
            if (at <= now)
                continue;
            // The date picks the surah, not the loop index, so a later pass gives the same day the
            // same surah.
            const int surahNumber = QuranReminderRules::ayahOfDaySurah(at.date());
            std::optional<SurahModel> surah;
            std::optional<VerseModel> verse;
            // A failed lookup costs only its own day. The surah may be set and the verse not, so
            // both are tested below.
            try {
                surah = co_await onUiThread(quran.getSurah(surahNumber));
                verse = co_await onUiThread(quran.getVerse(surahNumber, 1));
            } catch (...) {
                debugLog(kQuranLogTag, QStringLiteral("ayah of the day: ") + exceptionText(std::current_exception()));
            }
            if (!surah || !verse)
                continue;
            const ReminderTexts ayah = reminderTexts(texts.reminderAyahOfDayTitle(), ayahOfDayBody(texts, *surah, *verse));
            const int nextId = id++;
            co_await notifications.schedule(nextId, at, ayah, QStringLiteral("ayah:%1:1").arg(surahNumber), vibrate);
        }
    }

    if (settings.inactivityReminderEnabled()) {
        QFuture<std::optional<QDate>> lastReadRead = ports.lastReadDate ? ports.lastReadDate() : loggedLastReadDate();
        const std::optional<QDate> lastRead = co_await onUiThread(std::move(lastReadRead));
        QFuture<std::optional<int>> lastPageRead = ports.lastPage ? ports.lastPage() : storedLastPage();
        const std::optional<int> lastPage = co_await onUiThread(std::move(lastPageRead));
        // The time comes first because the text counts the days up to it: last read on the 1st and
        // planned on the 2nd, it fires on the 4th and, with a page known, speaks of 3 days.
        const QDateTime at = QuranReminderRules::inactivityFireTime(now, lastRead, zone);
        const ReminderTexts comeBack =
            reminderTexts(texts.reminderComeBackTitle(), QuranReminderRules::readingCopy(at, lastRead, lastPage, texts));
        // The page goes into the payload even when the body falls back to the daily line, for
        // instance without a last reading day.
        const QString payload = lastPage ? QStringLiteral("page:%1").arg(*lastPage) : QString();
        const int nextId = id++;
        co_await notifications.schedule(nextId, at, comeBack, payload, vibrate);
    }
    debugLog(kQuranLogTag, QStringLiteral("scheduled %1 reminders").arg(id - NotificationService::kQuranReminderBlock));
}

// A pass never fails its callers: whatever went wrong is logged and the pass ends.
CoFuture<void> guardedQuranReminders(QuranReminderScheduler::Ports ports)
{
    try {
        co_await quranReminders(std::move(ports));
    } catch (...) {
        debugLog(kQuranLogTag, QStringLiteral("failed: ") + exceptionText(std::current_exception()));
    }
}

} // namespace

QuranReminderScheduler::QuranReminderScheduler()
    : QuranReminderScheduler(Ports{})
{
}

QuranReminderScheduler::QuranReminderScheduler(Ports ports)
    : m_ports(std::move(ports))
    , m_passes(std::make_unique<FoldedPasses>([this] { return pass(); }))
{
}

QuranReminderScheduler::~QuranReminderScheduler() = default;

QuranReminderScheduler& QuranReminderScheduler::instance()
{
    // Allocated and never deleted, so no destructor runs at exit while a pass is still suspended.
    static QuranReminderScheduler* scheduler = new QuranReminderScheduler;
    return *scheduler;
}

// Static, so it reaches the shared scheduler; run works on the object it is called on, with that
// object's own ports and folding.
QFuture<void> QuranReminderScheduler::reschedule()
{
    return instance().run();
}

QFuture<void> QuranReminderScheduler::run()
{
    return m_passes->request();
}

// Hands over a copy of the ports, so the coroutine does not read this object again.
QFuture<void> QuranReminderScheduler::pass()
{
    return guardedQuranReminders(m_ports).future();
}

} // namespace sq
