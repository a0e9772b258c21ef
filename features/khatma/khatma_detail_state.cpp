/*
 * Loads one stored plan with its day entries, streak and ward facts, and turns them into the texts
 * and rows a detail screen shows. reload() starts it and must follow setPlanId(); from then on
 * each revision of the repository loads again. Loads are coroutines that carry a generation
 * number, so the answer of an outdated one is dropped, and load() publishes its results together
 * after its last await. Ward labels are filled in afterwards by a separate loop. User actions go
 * to the plan service or the repository and do not edit m_plan here; the screen follows through
 * the next reload.
 */
#include "features/khatma/khatma_detail_state.h"

#include "core/app_services/khatma_reminder_hook.h"
#include "core/app_services/widget_service.h"
#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/khatma/khatma_schedule.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/khatma_plan/khatma_progress.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Every number in the texts below passes through here, so that digits follow the app's numeral
// setting.
QString number(int n)
{
    return formatNumerals(QString::number(n));
}

const QString& detailLogTag()
{
    static const QString tag = u"[KhatmaDetail] "_s;
    return tag;
}

// None gives an empty key. There is no default case, so a compiler that checks switches can point
// out a state added later.
QString stateKey(KhatmaDayState state)
{
    switch (state) {
    case KhatmaDayState::Completed:
        return u"completed"_s;
    case KhatmaDayState::Partial:
        return u"partial"_s;
    case KhatmaDayState::Missed:
        return u"missed"_s;
    case KhatmaDayState::None:
        break;
    }
    return {};
}

} // namespace

KhatmaDetailState::KhatmaDetailState(QObject* parent)
    : QObject(parent)
    , m_repository(KhatmaPlanService::instance().repository())
    , m_service(KhatmaPlanService::instance())
{
    // The calendar opens on the current month. today() reads m_repository, which the initializer
    // list has already bound.
    const QDate now = today();
    m_year = now.year();
    m_month = now.month();
    // Revisions raised before the first reload() are ignored, as the plan id may not be set yet.
    connect(&m_repository, &KhatmaRepository::revisionChanged, this, [this] {
        if (m_started)
            reload();
    });
}

KhatmaDetailState::~KhatmaDetailState()
{
    // Ends the lifetime the awaits below are tied to, before the members they use are destroyed.
    m_life.end();
}

QDate KhatmaDetailState::today() const
{
    return m_repository.today();
}

void KhatmaDetailState::setPlanId(qint64 id)
{
    if (id == m_planId)
        return;
    // Stores the id without loading anything; what is on show stays until reload().
    m_planId = id;
    emit changed();
}

void KhatmaDetailState::reload()
{
    m_started = true;
    // Raising the generation makes loads still under way outdated: they compare their number with
    // it after their awaits and return.
    load(++m_generation);
}

CoFuture<void> KhatmaDetailState::load(int generation)
{
    // Results are gathered in locals, so a load that fails or is overtaken halfway leaves the
    // members as they were.
    const QString todayText = khatmaDateText(today());
    std::optional<KhatmaModel> plan;
    std::optional<KhatmaDayEntry> entry;
    QMap<QString, KhatmaDayEntry> month;
    int streak = 0;
    KhatmaFacts facts;
    try {
        plan = co_await awaitWhile(m_life, onUiThread(m_repository.getKhatma(m_planId)));
        // Without a plan the remaining reads are skipped, and the missing plan is handled after
        // the generation check.
        if (plan) {
            entry = co_await awaitWhile(m_life, onUiThread(m_repository.getDayEntry(m_planId, todayText)));
            month = co_await awaitWhile(m_life, onUiThread(m_repository.getMonthEntries(m_planId, m_year, m_month)));
            streak = co_await awaitWhile(m_life, onUiThread(m_repository.getStreak(m_planId)));
            facts = co_await awaitWhile(m_life, KhatmaFacts::load(*plan, m_service).future());
        }
    } catch (...) {
        // A failure of an overtaken load says nothing about the newer one, so it is neither logged
        // nor shown.
        if (generation != m_generation)
            co_return;
        debugLog(detailLogTag(), u"load failed"_s);
        // Once something has been shown, a failed reload keeps it on screen; the failed state is
        // for a first load.
        if (!m_shown) {
            m_loading = false;
            m_failed = true;
            emit changed();
        }
        co_return;
    }
    if (generation != m_generation)
        co_return;
    if (!plan) {
        // Deleted here or elsewhere; a first load that finds nothing says so.
        close(m_shown ? QString() : QString::fromUtf16(kGone));
        co_return;
    }
    // Read before m_shown is set below, since firstShown is tied to the first successful load.
    const bool first = !m_shown;
    // Labels are keyed by ward index, so they hold just as long as the wards start at the same
    // ayahs. The comparison has to come before the move, which replaces the old plan.
    if (!m_plan || m_plan->wardStarts != plan->wardStarts)
        m_labels.clear();
    m_plan = std::move(plan);
    m_today = entry;
    m_monthEntries = std::move(month);
    m_streak = streak;
    m_facts = std::move(facts);
    m_loading = false;
    m_failed = false;
    m_shown = true;
    // Comes before firstShown, so that a handler of that signal already finds the new data.
    emit changed();
    if (first)
        emit firstShown();
    loadLabels();
}

CoFuture<void> KhatmaDetailState::loadLabels()
{
    // One filler at a time; it runs until the listed wards all have their labels.
    if (m_labelsLoading || !m_plan)
        co_return;
    m_labelsLoading = true;
    // The destructor clears the flag on each way out of the loop, so a later call can start a new
    // filler.
    struct Done
    {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_labelsLoading};
    bool added = false;
    for (;;) {
        // Worked out again on each pass, because the plan or m_showAll may change while a label is
        // awaited. This is how a running filler picks up a list that has just been expanded.
        const KhatmaWardWindow window = khatmaScheduleWindow(*m_plan, m_showAll);
        // -1 means that every ward in the window has a label; otherwise this becomes the first
        // index without one.
        int missing = -1;
        for (int i = window.first; i < window.end && missing < 0; ++i)
            if (!m_labels.contains(i))
                missing = i;
        if (missing < 0)
            break;
        // Remembered to tell, after the await, whether the label still belongs to the plan's
        // current cut. If the starts have changed, the label is thrown away and the loop looks
        // again.
        const QString starts = m_plan->wardStarts.value_or(QString());
        QString label;
        // A failed label is stored as an empty string. Were it left out, the same ward would be
        // found missing on the next pass and the loop would ask for it without end.
        try {
            label = co_await awaitWhile(m_life, onUiThread(m_service.wardLabel(*m_plan, missing)));
        } catch (...) {
        }
        if (!m_plan || m_plan->wardStarts.value_or(QString()) != starts)
            continue;
        m_labels.insert(missing, label);
        added = true;
    }
    // One signal for the whole fill, so the rows are rebuilt once and not for each label.
    if (added)
        emit changed();
}

void KhatmaDetailState::showMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return;
    m_year = year;
    m_month = month;
    // Sent before the entries arrive, so title and grid move at once; the day states follow when
    // loadMonth() finishes.
    emit changed();
    // Months have their own generation, so paging through the calendar does not make a plan load
    // outdated.
    loadMonth(++m_monthGeneration);
}

void KhatmaDetailState::previousMonth()
{
    const auto [y, m] = khatmaPreviousMonth(m_year, m_month);
    showMonth(y, m);
}

void KhatmaDetailState::nextMonth()
{
    // No next month means no move. canGoForward() asks the same question, so button and action
    // agree.
    if (const auto next = khatmaNextMonth(m_year, m_month, today()))
        showMonth(next->first, next->second);
}

CoFuture<void> KhatmaDetailState::loadMonth(int generation)
{
    try {
        QMap<QString, KhatmaDayEntry> month
            = co_await awaitWhile(m_life, onUiThread(m_repository.getMonthEntries(m_planId, m_year, m_month)));
        // With quick paging, an answer for a month already left behind is dropped here. A failed
        // read keeps the entries there were.
        if (generation != m_monthGeneration)
            co_return;
        m_monthEntries = std::move(month);
        emit changed();
    } catch (...) {
        debugLog(detailLogTag(), u"month load failed"_s);
    }
}

QString KhatmaDetailState::percentText() const
{
    // Rounded to the nearest whole, so 0.374 shows 37 and 0.996 already shows 100.
    return number(qRound(progress() * 100)) + u'%';
}

QString KhatmaDetailState::titleLine() const
{
    if (!m_plan)
        return {};
    if (!m_plan->isActive) {
        // A finished plan without a completion date falls back to its start date; a date that
        // cannot be parsed leaves the phrase without one.
        const QString date = m_plan->completedDate && !m_plan->completedDate->isEmpty() ? *m_plan->completedDate
                                                                                        : m_plan->startDate;
        const std::optional<QDate> parsed = khatmaParseDate(date);
        return u"أُتمّت "_s + (parsed ? khatmaShortDate(*parsed) : QString());
    }
    return number(m_plan->wardsDone()) + u" من "_s + khatmaWardsLabel(m_plan->wardCount());
}

QDate KhatmaDetailState::projectedFinish() const
{
    if (!m_plan)
        return {};
    const int left = m_plan->wardCount() - m_plan->wardsDone();
    // Counts one ward a day, with today taking one if it is not done yet: with 10 left the finish
    // is 9 days from now, or 10 if today's ward is read. With none left it could land on
    // yesterday, which paceLine() avoids by returning first.
    return khatmaAddDays(today(), left - (doneToday() ? 0 : 1));
}

QString KhatmaDetailState::paceLine() const
{
    // active() has to imply a loaded plan, since m_plan is dereferenced right after it.
    if (!active() || m_plan->wardCount() - m_plan->wardsDone() <= 0)
        return {};
    // A pace label, when there is one, takes the place of the projected finish date.
    if (const std::optional<QString> pace = khatmaPaceLabel(*m_plan, today()))
        return *pace;
    return u"تختم بإذن الله "_s + khatmaArabicDate(projectedFinish());
}

bool KhatmaDetailState::behind() const
{
    return active() && khatmaIsBehind(*m_plan, today());
}

QString KhatmaDetailState::cyclesLine() const
{
    if (!m_plan || m_plan->cycle <= 0)
        return {};
    return u"أُتمّت "_s + arabicCount(m_plan->cycle, {u"مرات"_s, u"مرة"_s, u"مرة"_s, u"مرتين"_s, {}}) + u" من قبل"_s;
}

QString KhatmaDetailState::startDateText() const
{
    if (!m_plan)
        return {};
    return khatmaShortDate(m_plan->startDateTime());
}

QString KhatmaDetailState::planLabel() const
{
    return m_plan ? khatmaPlanLabel(*m_plan) : QString();
}

QString KhatmaDetailState::wardNumberText() const
{
    return m_plan ? u"الورد "_s + number(m_plan->wardNumber(today())) : QString();
}

QString KhatmaDetailState::wardRange() const
{
    return m_facts ? m_facts->currentWardLabel.value_or(QString()) : QString();
}

QString KhatmaDetailState::wardPages() const
{
    return m_facts ? m_facts->currentWardPages.value_or(QString()) : QString();
}

// The streak is the one cell that can be highlighted, from a count of 1 upwards.
QVariantList KhatmaDetailState::counters() const
{
    if (!m_plan)
        return {};
    const QDate now = today();
    const auto cell = [](int n, const QString& caption, bool highlighted = false) {
        return QVariantMap{{u"number"_s, number(n)}, {u"caption"_s, caption}, {u"highlighted"_s, highlighted}};
    };
    return {cell(m_plan->wardsDone(), u"أوراد مقروءة"_s), cell(m_plan->pagesRemaining(), u"صفحة متبقية"_s),
            cell(m_streak, u"سلسلة"_s, m_streak >= 1), cell(m_plan->daysRemaining(now), u"يوم متبقٍ"_s)};
}

QVariantList KhatmaDetailState::scheduleRows() const
{
    QVariantList rows;
    if (!m_plan)
        return rows;
    const QDate now = today();
    // The same window that loadLabels() fills, so a row can show an empty label for a while but
    // gets it with the next `changed`.
    const KhatmaWardWindow window = khatmaScheduleWindow(*m_plan, m_showAll);
    const std::optional<QList<KhatmaWardPages>> spans = m_facts ? m_facts->spans : std::nullopt;
    for (int i = window.first; i < window.end; ++i) {
        const KhatmaDayRow row = khatmaDayRow(*m_plan, i, now);
        QString pages;
        // Page spans may be absent or shorter than the ward list; such rows keep an empty page
        // text.
        if (spans && i < spans->size())
            pages = KhatmaPlanService::pagesLabel(spans->at(i));
        // `ward` is the index to hand back to readWard() and the ward actions, while `number` is
        // formatted text for display.
        rows.append(QVariantMap{{u"ward"_s, i},
                                {u"number"_s, number(row.number)},
                                {u"dateText"_s, khatmaArabicDate(row.date)},
                                {u"label"_s, m_labels.value(i)},
                                {u"pages"_s, pages},
                                {u"done"_s, row.done},
                                {u"current"_s, row.current},
                                {u"late"_s, row.late}});
    }
    return rows;
}

void KhatmaDetailState::setShowAll(bool all)
{
    if (all == m_showAll)
        return;
    m_showAll = all;
    emit changed();
    // If a filler is already running this returns at once, and the running one sees the new
    // m_showAll on its next pass.
    loadLabels();
}

QString KhatmaDetailState::scheduleToggleText() const
{
    // A plan of 10 wards gets no toggle; one of 11 does.
    if (!m_plan || m_plan->wardCount() <= 10)
        return {};
    return m_showAll ? u"عرض أقل"_s : u"عرض كل الأوراد ("_s + number(m_plan->wardCount()) + u')';
}

QString KhatmaDetailState::monthTitle() const
{
    return khatmaMonthName(m_month) + u' ' + number(m_year);
}

bool KhatmaDetailState::canGoForward() const
{
    return khatmaNextMonth(m_year, m_month, today()).has_value();
}

int KhatmaDetailState::leadingBlanks() const
{
    return khatmaLeadingBlanks(m_year, m_month);
}

QVariantList KhatmaDetailState::calendarDays() const
{
    QVariantList days;
    if (!m_plan)
        return days;
    const QDate now = today();
    for (int d = 1; d <= khatmaMonthDays(m_year, m_month); ++d) {
        const QDate day(m_year, m_month, d);
        const QString key = khatmaDateText(day);
        // Entries are looked up by date text and not by day number. A day without an entry is
        // passed on as nullopt, and khatmaCalendarState() decides what it means.
        const auto found = m_monthEntries.constFind(key);
        const std::optional<KhatmaDayEntry> entry
            = found == m_monthEntries.cend() ? std::nullopt : std::optional<KhatmaDayEntry>(*found);
        KhatmaDayState state = KhatmaDayState::None;
        // A day whose state cannot be worked out is listed with an empty state, so one bad entry
        // does not cost the whole month.
        try {
            state = khatmaCalendarState(*m_plan, day, entry, now);
        } catch (...) {
        }
        days.append(QVariantMap{{u"day"_s, d},
                                {u"text"_s, number(d)},
                                {u"today"_s, day == now},
                                {u"future"_s, day > now},
                                {u"state"_s, stateKey(state)}});
    }
    return days;
}

QVariantList KhatmaDetailState::menuEntries() const
{
    QVariantList entries;
    if (!m_plan)
        return entries;
    const auto entry = [](const QString& id, const QString& title, const QString& subtitle, bool destructive = false) {
        return QVariantMap{{u"id"_s, id}, {u"title"_s, title}, {u"subtitle"_s, subtitle}, {u"destructive"_s, destructive}};
    };
    // This entry comes and goes with the plan's pace and shifts the others, so an entry should be
    // recognised by its id and not its place.
    if (behind())
        entries.append(entry(u"reschedule"_s, u"أعد الجدولة من اليوم"_s, u"يبقى ما قرأت، ويبدأ الباقي ورداً كل يوم من اليوم"_s));
    entries.append(entry(u"rename"_s, u"إعادة التسمية"_s, {}));
    entries.append(entry(u"restart"_s, u"ابدأ من جديد"_s, u"من الورد الأول، اليوم"_s));
    entries.append(entry(u"delete"_s, u"حذف الختمة"_s, {}, true));
    return entries;
}

// 0 stands for "no page known": no plan, no page spans, or no resume page for this ward.
int KhatmaDetailState::resumePage(int ward) const
{
    if (!m_plan || !m_facts || !m_facts->spans)
        return 0;
    return khatmaWardResumePage(*m_facts->spans, ward, m_plan->readThrough).value_or(0);
}

bool KhatmaDetailState::readWard(int ward)
{
    if (!m_plan)
        return false;
    const std::optional<KhatmaAyah> start = KhatmaPlanService::wardStart(*m_plan, ward);
    if (!start)
        return false;
    // With a known page the screen's owner is asked to jump there, which resumes inside a partly
    // read ward; otherwise the reader is sent to the ward's first ayah. The true returned below
    // means that the ward has a start, not that the reader has arrived.
    if (const int page = resumePage(ward); page > 0) {
        emit jumpRequested(page);
    } else if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>()) {
        // Not waited for: the plan screens close while the reader moves.
        controller->navigateToAyah(start->surah, start->ayah);
    }
    return true;
}

void KhatmaDetailState::startReading()
{
    // Without a current ward there is nothing to open, and the call does nothing.
    if (m_plan)
        if (const std::optional<int> current = m_plan->currentWard())
            readWard(*current);
}

void KhatmaDetailState::markToday(bool done)
{
    if (!m_plan)
        return;
    const std::optional<int> current = m_plan->currentWard();
    if (done) {
        if (current)
            m_service.markWard(*m_plan, *current, true);
        return;
    }
    // Undoing aims at the ward before the current one. With index 4 current, 3 is unmarked; with
    // no current ward in a plan of 30, w is 30 and the last ward, 29, is unmarked; with 0 current
    // there is nothing to undo.
    const int w = current.value_or(m_plan->wardCount());
    if (w >= 1)
        m_service.markWard(*m_plan, w - 1, false);
}

QVariantList KhatmaDetailState::wardEntries(int ward) const
{
    QVariantList entries;
    if (!m_plan)
        return entries;
    const auto entry = [](const QString& result, const QString& title, const QString& subtitle = {}) {
        return QVariantMap{{u"result"_s, result}, {u"title"_s, title}, {u"subtitle"_s, subtitle}};
    };
    entries.append(entry(u"read"_s, u"اقرأ هذا الورد"_s));
    // A plan that is no longer active can be read again but not marked or moved.
    if (m_plan->isActive) {
        const KhatmaDoneSet done = m_plan->done();
        // The range check comes first because indexing outside the set is not allowed; a ward
        // outside it counts as not read.
        const bool isDone = ward >= 0 && ward < done.size() && done[ward];
        entries.append(entry(u"toggle"_s, isDone ? u"لم أقرأه بعد"_s : u"أتممته"_s));
        // Left out for the first ward, which has nothing before it to count as read.
        if (ward > 0)
            entries.append(entry(u"position"_s, u"وصلت إلى هنا"_s, u"ما قبله مقروء، وتبدأ منه"_s));
    }
    return entries;
}

void KhatmaDetailState::runWardAction(int ward, const QString& action)
{
    if (!m_plan)
        return;
    // These strings are the `result` values given out by wardEntries(); an unknown one does
    // nothing.
    if (action == u"read") {
        readWard(ward);
    } else if (action == u"toggle") {
        // Read again when the action runs, so the toggle flips the state the plan has now, not the
        // one it had when the menu opened.
        const KhatmaDoneSet done = m_plan->done();
        const bool isDone = ward >= 0 && ward < done.size() && done[ward];
        m_service.markWard(*m_plan, ward, !isDone);
    } else if (action == u"position") {
        m_service.setPosition(*m_plan, ward);
    }
}

void KhatmaDetailState::reschedule()
{
    if (m_plan)
        m_service.reschedule(*m_plan);
}

void KhatmaDetailState::rename(const QString& name)
{
    const QString trimmed = name.trimmed();
    // A name of nothing but spaces is ignored and the old one stays.
    if (m_plan && !trimmed.isEmpty())
        m_service.rename(*m_plan, trimmed);
}

void KhatmaDetailState::restart()
{
    if (m_plan)
        m_service.restart(*m_plan);
}

void KhatmaDetailState::deletePlan()
{
    if (m_plan)
        remove();
}

CoFuture<void> KhatmaDetailState::remove()
{
    // Relies on deletePlan() having checked m_plan.
    const qint64 id = m_plan->id;
    try {
        co_await awaitWhile(m_life, onUiThread(m_repository.deleteKhatma(id)));
    } catch (...) {
        debugLog(detailLogTag(), u"delete failed"_s);
        // The plan still exists, so the screen stays open and no revision is raised.
        co_return;
    }
    // Raised as soon as the plan is gone, without waiting for reminders and widget. It also starts
    // a reload of this screen, which finds no plan and may call close() before the call below
    // does.
    m_repository.raiseRevision();
    // A failure in here is just logged: the deletion stands and the screen closes all the same.
    try {
        co_await awaitWhile(m_life, onUiThread(KhatmaReminderHook::runIfSet()));
        co_await awaitWhile(m_life, onUiThread(WidgetService::pushDisplayPrefs()));
    } catch (...) {
        debugLog(detailLogTag(), u"after deleting failed"_s);
    }
    close(QString());
}

void KhatmaDetailState::close(const QString& message)
{
    // A deletion closes the screen, and so does the reload its revision starts: once.
    if (m_closed)
        return;
    // Set before the signal, so a handler that leads back here finds the screen already closed.
    // The message of the first call is the one sent.
    m_closed = true;
    emit closeRequested(message);
}

} // namespace sq
