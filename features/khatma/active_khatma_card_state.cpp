/*
 * Feeds one plan card in two stages. Setting a plan publishes its own texts at once, then a
 * coroutine fetches the streak, today's entry and the facts and publishes them together. A
 * generation number, raised with each load, lets an overtaken load drop its results, and the
 * lifetime object ties the awaits to the card. The text getters compute from whatever is held at
 * that moment, so they also work before the load ends.
 */
#include "features/khatma/active_khatma_card_state.h"

#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_plan_service.h"

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

ActiveKhatmaCardState::ActiveKhatmaCardState(KhatmaRepository& repository, KhatmaPlanService& service, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_service(service)
{
}

ActiveKhatmaCardState::~ActiveKhatmaCardState()
{
    // Ended before the members go, so a waiting load does not resume on a destroyed card.
    m_life.end();
}

bool ActiveKhatmaCardState::needsReload(const KhatmaModel& shown, const KhatmaModel& next)
{
    // A change in other fields, such as the title, is shown without loading again.
    return shown.id != next.id || shown.doneWards != next.doneWards || shown.readThrough != next.readThrough
        || shown.startDate != next.startDate || shown.cycle != next.cycle;
}

void ActiveKhatmaCardState::setPlan(const KhatmaModel& plan)
{
    // Compared before m_plan is overwritten, while the old plan is still there.
    const bool reload = !m_plan || needsReload(*m_plan, plan);
    m_plan = plan;
    // Until a new load finishes, the card shows the new plan with the previous streak and facts.
    emit changed();
    if (reload)
        load(++m_generation);
}

CoFuture<void> ActiveKhatmaCardState::load(int generation)
{
    ++m_loadsStarted;
    // A copy, because setPlan may replace m_plan while this coroutine is suspended.
    const KhatmaModel plan = *m_plan;
    const QString today = khatmaDateText(m_repository.today());
    try {
        const int streak = co_await awaitWhile(m_life, onUiThread(m_repository.getStreak(plan.id)));
        const std::optional<KhatmaDayEntry> entry
            = co_await awaitWhile(m_life, onUiThread(m_repository.getDayEntry(plan.id, today)));
        KhatmaFacts facts = co_await awaitWhile(m_life, KhatmaFacts::load(plan, m_service).future());
        // If a second plan starts load 2 while load 1 waits, load 1 finds 1 != 2 and leaves the
        // newer state alone.
        if (generation != m_generation)
            co_return;
        // Assigned only after all three awaits, so a failure in any of them leaves the earlier
        // values untouched.
        m_streak = streak;
        m_today = entry;
        m_facts = std::move(facts);
        emit changed();
    } catch (...) {
        // The card keeps an empty bottom line and a description without the scope.
        debugLog(u"[KhatmaScreen] "_s, u"card load failed"_s);
    }
}

QString ActiveKhatmaCardState::percentText() const
{
    // A progress of 0.256 gives 25.6, shown as 26.
    return formatNumerals(QString::number(qRound(progress() * 100))) + u'%';
}

bool ActiveKhatmaCardState::behind() const
{
    return m_plan && khatmaIsBehind(*m_plan, m_repository.today());
}

QString ActiveKhatmaCardState::wardLine() const
{
    if (!m_plan)
        return {};
    const QDate today = m_repository.today();
    QString line = u"الورد "_s + formatNumerals(QString::number(m_plan->wardNumber(today))) + u" من "_s
                 + formatNumerals(QString::number(m_plan->wardCount()));
    if (const std::optional<QString> pace = khatmaPaceLabel(*m_plan, today))
        line += u" · "_s + *pace;
    return line;
}

QString ActiveKhatmaCardState::description() const
{
    if (!m_plan)
        return {};
    const QString phrase = khatmaPlanLabel(*m_plan);
    if (!m_facts || m_facts->scopeLabel.isEmpty())
        return phrase;
    return m_facts->scopeLabel + u" · "_s + phrase;
}

QString ActiveKhatmaCardState::bottomLine() const
{
    if (!m_facts)
        return {};
    // Checked first, so a plan in another mushaf is not reported as finished when it has no ward
    // label.
    if (m_facts->otherMushaf)
        return u"تُقرأ في مصحف آخر"_s;
    if (!m_facts->currentWardLabel)
        return u"أُتمّت الأوراد كلها"_s;
    QString line = u"ورد اليوم: "_s + *m_facts->currentWardLabel;
    if (m_facts->currentWardPages)
        line += u" · "_s + *m_facts->currentWardPages;
    return line;
}

QString ActiveKhatmaCardState::streakText() const
{
    return formatNumerals(QString::number(m_streak)) + u" يوم"_s;
}

} // namespace sq
