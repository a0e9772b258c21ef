/*
 * Turns the choices of a form (scope, daily amount or days, snapping) into a list of ward start
 * positions, and stores the result as a new plan. Setters that affect the cut clamp or reject
 * their input and end in recompute(), which rebuilds m_plan from scratch and emits `changed`; the
 * start day, repetition and number only emit. start() has to run first, since without a loaded
 * m_mushaf there is no range, no plan and nothing to save. Positions are zero-based indexes into
 * the mushaf's ayah index, with both ends of a range included. save() takes its own copies of plan
 * and mushaf, then stores, refreshes reminders and widget, and asks to be closed.
 */
#include "features/khatma/create_khatma_form_state.h"

#include "core/app_services/khatma_reminder_hook.h"
#include "core/app_services/widget_service.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_mushaf.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/khatma/scope_picker_state.h"
#include "packages/khatma_plan/khatma_plan_error.h"
#include "packages/khatma_plan/khatma_progress.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

const QList<KhatmaSpecialPlan>& khatmaSpecialPlans()
{
    // Days must stay unique in this table: recompute() finds a plan by its days, and
    // specialStarts() caches its cut under them.
    static const QList<KhatmaSpecialPlan> plans{
        {7, u"ختمة الصحابة"_s, KhatmaSnap::Sahaba, 0xF70E},  {3, u"ختمة خاصة"_s, KhatmaSnap::Surah, 0xF687},
        {5, u"ختمة خاصة"_s, KhatmaSnap::Surah, 0xF56B},      {10, u"ختمة خاصة"_s, KhatmaSnap::Surah, 0xF70E},
        {14, u"ختمة خاصة"_s, KhatmaSnap::Sahaba, 0xF56B},    {15, u"ختمة خاصة"_s, KhatmaSnap::Surah, 0xF687},
        {21, u"ختمة خاصة"_s, KhatmaSnap::Sahaba, 0xF687},    {29, u"ختمة خاصة"_s, KhatmaSnap::Surah, 0xF70E},
    };
    return plans;
}

const QList<KhatmaFormUnit>& khatmaFormUnits()
{
    // The order is an interface: setUnit() takes an index into this list, and unitChips() is built
    // in the same order. The last entry is also the fallback of formUnit().
    static const QList<KhatmaFormUnit> units{
        {KhatmaUnit::Ayah, u"آيات"_s, u"آية"_s, 100},          {KhatmaUnit::Page, u"صفحات"_s, u"صفحة"_s, 60},
        {KhatmaUnit::HalfThumn, u"نصف ثمن"_s, u"نصف ثمن"_s, 1}, {KhatmaUnit::Thumn, u"ثمن"_s, u"ثمن"_s, 15},
        {KhatmaUnit::Rub, u"ربع"_s, u"ربع"_s, 7},              {KhatmaUnit::Hizb, u"حزب"_s, u"حزب"_s, 3},
        {KhatmaUnit::Juz, u"جزء"_s, u"جزء"_s, 15},
    };
    return units;
}

namespace {

// A unit that is not in the table, such as KhatmaUnit::Days, gets the last entry instead of
// failing. The reference stays valid because the list is static.
const KhatmaFormUnit& formUnit(KhatmaUnit unit)
{
    for (const KhatmaFormUnit& u : khatmaFormUnits())
        if (u.unit == unit)
            return u;
    return khatmaFormUnits().last();
}

// Names just the divisions that autoSnap() can return; other snaps, None included, give an empty
// string.
QString snapName(KhatmaSnap snap)
{
    switch (snap) {
    case KhatmaSnap::Juz:
        return u"الأجزاء"_s;
    case KhatmaSnap::Hizb:
        return u"الأحزاب"_s;
    case KhatmaSnap::Rub:
        return u"الأرباع"_s;
    case KhatmaSnap::Thumn:
        return u"الأثمان"_s;
    default:
        return {};
    }
}

} // namespace

CreateKhatmaFormState::CreateKhatmaFormState(QObject* parent)
    : CreateKhatmaFormState(Ports{}, 1, parent)
{
}

// The repository is kept as a reference, so one handed in through the ports has to outlive the
// form. Numbers below 1 are raised to 1.
CreateKhatmaFormState::CreateKhatmaFormState(Ports ports, int nextNumber, QObject* parent)
    : QObject(parent)
    , m_repository(ports.repository ? *ports.repository : KhatmaPlanService::instance().repository())
    , m_loadMushaf(ports.loadMushaf ? std::move(ports.loadMushaf) : [] { return KhatmaPlanService::instance().mushaf(); })
    , m_nextNumber(std::max(nextNumber, 1))
{
}

CreateKhatmaFormState::~CreateKhatmaFormState()
{
    // Ends the lifetime that the awaits in loadMushaf() and save() are tied to, before the members
    // they use are destroyed.
    m_life.end();
}

void CreateKhatmaFormState::start()
{
    if (m_started)
        return;
    m_started = true;
    // Both names are set together without going through setName(), so the suggestion does not
    // count as a user edit.
    m_autoName = khatmaAutoTitle(m_nextNumber);
    m_name = m_autoName;
    emit nameChanged();
    loadMushaf();
}

void CreateKhatmaFormState::setNextNumber(int n)
{
    n = std::max(n, 1);
    if (n == m_nextNumber)
        return;
    // Only the number changes here, not the name on show. It is used by the next suggestion and by
    // save() when the name is blank.
    m_nextNumber = n;
    emit changed();
}

CoFuture<void> CreateKhatmaFormState::loadMushaf()
{
    try {
        Mushaf model = co_await awaitWhile(m_life, onUiThread(m_loadMushaf()));
        // An empty mushaf is treated like none: its last position would be -1, and the scope code
        // counts on at least one ayah.
        if (!model || model->isEmpty())
            co_return;
        m_mushaf = std::move(model);
    } catch (...) {
        // The form stays in its loading state.
        debugLog(u"[CreateKhatma] "_s, u"mushaf load failed"_s);
        co_return;
    }
    // The `changed` signal sent from here also announces `loaded`, which has no signal of its own.
    recompute();
}

std::optional<std::pair<int, int>> CreateKhatmaFormState::scopeRange() const
{
    if (!m_mushaf)
        return std::nullopt;
    // Until a scope is applied, the range is the whole index: 6236 ayahs give 0 to 6235.
    if (m_scopeKind == KhatmaScopeKind::Quran && !m_scope)
        return std::pair(0, m_mushaf->index().size() - 1);
    // An inverted pair is how applyScope() receives a choice without a range; it ends as "no
    // range", and so as no plan.
    if (!m_scope || m_scope->first > m_scope->second)
        return std::nullopt;
    return m_scope;
}

int CreateKhatmaFormState::unitMax() const
{
    return formUnit(m_unit).max;
}

// Picks the largest division that a day's share fills at least once, counted in thumns: 16 to a
// juz, 8 to a hizb, 2 to a rub. With 480 thumns, 30 days give 16 a day and snap to juz, 31 days
// give about 15.5 and snap to hizb, 240 days give 2 and snap to rub, and 481 days fall below 1 and
// do not snap.
KhatmaSnap CreateKhatmaFormState::autoSnap() const
{
    const std::optional<std::pair<int, int>> range = scopeRange();
    if (!range)
        return KhatmaSnap::None;
    // A thumn starting exactly at the first ayah is left out, and the one the range opens in is
    // added back by the `+ 1` below, so a range beginning in mid-thumn counts that part as one.
    int count = 0;
    for (int s : m_mushaf->index().thumnStarts())
        if (s > range->first && s <= range->second)
            ++count;
    // m_days cannot be zero here, as setDays() clamps it to at least 1.
    const double perDay = double(count + 1) / m_days;
    if (perDay >= 16)
        return KhatmaSnap::Juz;
    if (perDay >= 8)
        return KhatmaSnap::Hizb;
    if (perDay >= 2)
        return KhatmaSnap::Rub;
    if (perDay >= 1)
        return KhatmaSnap::Thumn;
    return KhatmaSnap::None;
}

// Needs a loaded mushaf. The reference points into the hash and may not survive the next
// insertion, so callers copy or use it at once. The cache needs no clearing because the mushaf is
// set once.
const QList<int>& CreateKhatmaFormState::specialStarts(const KhatmaSpecialPlan& plan) const
{
    // Special plans always cover the whole Quran, so their days alone key the cut.
    auto found = m_specialStarts.find(plan.days);
    if (found == m_specialStarts.end()) {
        const int last = m_mushaf->index().size() - 1;
        // planWards() runs before the insertion, so if it throws nothing is cached and the next
        // call tries again.
        found = m_specialStarts.insert(plan.days,
                                       planWards(m_mushaf->index(), 0, last, plan.days, KhatmaUnit::Days, plan.snap));
    }
    return *found;
}

void CreateKhatmaFormState::recompute()
{
    // Dropped first, so that each way out without a new cut leaves no plan rather than the
    // previous one.
    m_plan.reset();
    const std::optional<std::pair<int, int>> range = scopeRange();
    if (range) {
        try {
            KhatmaFormPlan plan{range->first, range->second, {}, KhatmaSnap::None};
            if (m_howMuch == Special) {
                // Days that match no table entry leave `starts` empty, which the check below turns
                // into no plan.
                for (const KhatmaSpecialPlan& special : khatmaSpecialPlans())
                    if (special.days == m_specialDays) {
                        plan.starts = specialStarts(special);
                        plan.snap = special.snap;
                    }
            } else if (m_howMuch == Days) {
                plan.snap = m_snapWards ? autoSnap() : KhatmaSnap::None;
                plan.starts = planWards(m_mushaf->index(), plan.first, plan.last, m_days, KhatmaUnit::Days, plan.snap);
            } else {
                // An amount plan passes no snap, and plan.snap keeps the None it was built with.
                plan.starts = planWards(m_mushaf->index(), plan.first, plan.last, m_amount, m_unit);
            }
            if (!plan.starts.isEmpty())
                m_plan = plan;
        } catch (const KhatmaPlanError&) {
            // The engine refused the range or the amount: no plan.
        }
    }
    // Sent with or without a plan, so setters that end here do not emit `changed` themselves.
    emit changed();
}

QString CreateKhatmaFormState::scopeDescription() const
{
    if (!m_plan || !m_mushaf)
        return u"القرآن كاملًا"_s;
    return m_mushaf->describe(m_mushaf->index()[m_plan->first], m_mushaf->index()[m_plan->last]);
}

QString CreateKhatmaFormState::scopeFacts() const
{
    if (!m_plan || !m_mushaf)
        return {};
    return khatmaScopeFacts(*m_mushaf, m_plan->first, m_plan->last);
}

void CreateKhatmaFormState::setHowMuch(int mode)
{
    // Special plans are cut over the whole Quran, so they are refused for another scope.
    // applyScope() keeps the same rule from the other side by leaving Special when the scope
    // narrows.
    if (mode < Amount || mode > Special || (mode == Special && !quranScope()) || mode == m_howMuch)
        return;
    m_howMuch = mode;
    recompute();
}

QVariantList CreateKhatmaFormState::unitChips() const
{
    QVariantList chips;
    for (const KhatmaFormUnit& u : khatmaFormUnits())
        chips.append(QVariantMap{{u"label"_s, u.chip}, {u"selected"_s, u.unit == m_unit}});
    return chips;
}

void CreateKhatmaFormState::setUnit(int index)
{
    if (index < 0 || index >= khatmaFormUnits().size())
        return;
    // The unit has to change before the clamp, because unitMax() reads it. Going from 60 pages to
    // hizb, whose largest amount is 3, leaves 3; going back to pages keeps 3.
    m_unit = khatmaFormUnits().at(index).unit;
    m_amount = std::clamp(m_amount, 1, unitMax());
    recompute();
}

QString CreateKhatmaFormState::amountText() const
{
    return khatmaAmountLabel(m_unit, m_amount);
}

QString CreateKhatmaFormState::amountDownLabel() const
{
    return formUnit(m_unit).singular + u" أقل"_s;
}

QString CreateKhatmaFormState::amountUpLabel() const
{
    return formUnit(m_unit).singular + u" أكثر"_s;
}

void CreateKhatmaFormState::stepAmount(int by)
{
    setAmount(m_amount + by);
}

void CreateKhatmaFormState::setAmount(int amount)
{
    amount = std::clamp(amount, 1, unitMax());
    // Compared after clamping, so a step past a bound neither cuts the plan again nor emits.
    if (amount == m_amount)
        return;
    m_amount = amount;
    recompute();
}

QString CreateKhatmaFormState::daysText() const
{
    return khatmaDaysLabel(m_days);
}

void CreateKhatmaFormState::stepDays(int by)
{
    // A step of ten that would pass a bound is not offered; one of one stops at it.
    if (std::abs(by) >= 10 && (m_days + by < 1 || m_days + by > kKhatmaMaxWards))
        return;
    // At 5 days a step of -10 has already returned, while at 1 day a step of -1 asks for 0, which
    // setDays() clamps back to 1 and ignores.
    setDays(m_days + by);
}

void CreateKhatmaFormState::setDays(int days)
{
    days = std::clamp(days, 1, kKhatmaMaxWards);
    if (days == m_days)
        return;
    m_days = days;
    recompute();
}

bool CreateKhatmaFormState::snapRowVisible() const
{
    // The row is hidden when a day's share is under one thumn, as there is then no division to
    // snap to.
    return m_howMuch == Days && m_plan && autoSnap() != KhatmaSnap::None;
}

QString CreateKhatmaFormState::snapRowTitle() const
{
    // Built from autoSnap() and not from m_snapWards, so the row keeps its text when the user
    // switches snapping off.
    return u"اجعل الأوراد تنتهي عند "_s + snapName(autoSnap());
}

void CreateKhatmaFormState::toggleSnap()
{
    m_snapWards = !m_snapWards;
    recompute();
}

QVariantList CreateKhatmaFormState::specialPlans() const
{
    QVariantList plans;
    // Any current plan will do, whatever its mode: the list is also filled while an amount or days
    // plan is selected.
    if (!m_mushaf || !m_plan)
        return plans;
    for (const KhatmaSpecialPlan& plan : khatmaSpecialPlans()) {
        QString description;
        // A plan the engine refuses stays in the list with an empty description.
        try {
            description = khatmaSpecialDescription(*m_mushaf, specialStarts(plan), plan.snap);
        } catch (const KhatmaPlanError&) {
        }
        plans.append(QVariantMap{{u"days"_s, plan.days},
                                 {u"title"_s, khatmaDaysLabel(plan.days) + u": "_s + plan.title},
                                 {u"description"_s, description},
                                 {u"icon"_s, plan.icon},
                                 {u"selected"_s, plan.days == m_specialDays}});
    }
    return plans;
}

void CreateKhatmaFormState::setSpecialDays(int days)
{
    // Does not switch the mode: m_howMuch has to be Special for these days to shape the plan.
    m_specialDays = days;
    recompute();
}

QVariantMap CreateKhatmaFormState::preview() const
{
    if (!m_plan || !m_mushaf)
        return {};
    // Uses the repository's day, as save() does, so the preview and the stored start date follow
    // the same clock.
    const QDate start = khatmaAddDays(m_repository.today(), m_startTomorrow ? 1 : 0);
    return KhatmaPlanPreview::of(*m_mushaf, *m_plan, start).toMap();
}

void CreateKhatmaFormState::setStartTomorrow(bool tomorrow)
{
    if (tomorrow == m_startTomorrow)
        return;
    // The cut does not depend on the start date, so `changed` is enough to have the preview read
    // again.
    m_startTomorrow = tomorrow;
    emit changed();
}

void CreateKhatmaFormState::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    // This flag is never cleared: typing the suggested text back does not bring suggestions back.
    if (m_name != m_autoName)
        m_nameEdited = true;
    emit nameChanged();
}

void CreateKhatmaFormState::setContinuous(bool continuous)
{
    if (continuous == m_continuous)
        return;
    m_continuous = continuous;
    emit changed();
}

void CreateKhatmaFormState::applyScope(const QString& kind, int first, int last)
{
    m_scopeKind = khatmaScopeKindFromKey(kind);
    m_scope = std::pair(first, last);
    // Must come before recompute(), which would otherwise put whole-Quran starts into a narrower
    // range.
    if (m_scopeKind != KhatmaScopeKind::Quran && m_howMuch == Special)
        m_howMuch = Amount;
    suggestName();
    recompute();
}

void CreateKhatmaFormState::suggestName()
{
    if (!m_mushaf || m_nameEdited)
        return;
    const std::optional<std::pair<int, int>> range = scopeRange();
    const int lastAyah = m_mushaf->index().size() - 1;
    // Goes by the range and not the kind, so a choice of parts that together span every ayah still
    // gets the numbered title.
    if (!range || (range->first == 0 && range->second == lastAyah))
        m_autoName = khatmaAutoTitle(m_nextNumber);
    else
        m_autoName = u"ختمة "_s + m_mushaf->describe(m_mushaf->index()[range->first], m_mushaf->index()[range->second]);
    // m_name and m_autoName move together, which keeps the comparison in setName() meaningful.
    m_name = m_autoName;
    emit nameChanged();
}

ScopePickerState* CreateKhatmaFormState::openScopePicker()
{
    if (!m_mushaf)
        return nullptr;
    // Parented to the form, so a picker that is never applied or dropped is destroyed with it.
    return new ScopePickerState(m_mushaf, m_choice, this);
}

void CreateKhatmaFormState::applyPicker(ScopePickerState* picker)
{
    if (!picker)
        return;
    // The choice is copied before the picker is let go. The picker is released even when the
    // choice has no range; the old scope and m_choice then stay.
    const ScopeChoice choice = picker->choice();
    picker->deleteLater();
    const std::optional<std::pair<int, int>> range = m_mushaf ? choice.range(m_mushaf->index()) : std::nullopt;
    if (!range)
        return;
    m_choice = choice;
    applyScope(khatmaScopeKindKey(choice.kind), range->first, range->second);
}

void CreateKhatmaFormState::dropPicker(ScopePickerState* picker)
{
    if (picker)
        picker->deleteLater();
}

void CreateKhatmaFormState::create()
{
    // Besides ignoring a second tap during a save, this guarantees the plan and the mushaf that
    // save() dereferences unchecked.
    if (!canSave())
        return;
    save();
}

CoFuture<void> CreateKhatmaFormState::save()
{
    // Copied because the `changed` below runs its handlers at once, and a setter called from one
    // would replace m_plan.
    const KhatmaFormPlan plan = *m_plan;
    const Mushaf mushaf = m_mushaf;
    // Cleared only on failure, so a form that has stored its plan cannot store it a second time.
    m_saving = true;
    emit changed();
    QString title = m_name.trimmed();
    if (title.isEmpty())
        title = khatmaAutoTitle(m_nextNumber);
    const KhatmaAyahIndex& index = mushaf->index();
    QList<KhatmaAyah> starts;
    starts.reserve(plan.starts.size());
    for (int position : plan.starts)
        starts.append(index[position]);
    const KhatmaWards wards(starts, index[plan.last]);
    const int firstPage = mushaf->startPage(plan.first);
    const int lastPage = mushaf->endPage(plan.last);
    KhatmaCreation creation;
    creation.title = title;
    creation.scopeKind = m_scopeKind;
    // Days and special plans are both stored in the Days unit: the 7-day special becomes Days, 7
    // and its own snap, while two pages a day become Page, 2 and no snap.
    creation.unit = m_howMuch == Amount ? m_unit : KhatmaUnit::Days;
    creation.amount = m_howMuch == Amount ? m_amount : m_howMuch == Days ? m_days : m_specialDays;
    creation.snap = plan.snap;
    creation.continuous = m_continuous;
    // Pages before the scope count as already read: a scope on pages 50 to 60 gives readThrough 49
    // and pagesLeft 11.
    creation.readThrough = firstPage - 1;
    creation.pagesLeft = lastPage - firstPage + 1;
    creation.reminderMode = KhatmaReminderMode::None;
    creation.reminderOffsetMinutes = -5;
    if (m_startTomorrow)
        creation.startDate = khatmaDateText(khatmaAddDays(m_repository.today(), 1));
    KhatmaModel made;
    try {
        made = co_await awaitWhile(m_life, onUiThread(m_repository.createScopedKhatma(wards, creation)));
    } catch (...) {
        debugLog(u"[CreateKhatma] "_s, u"save failed"_s);
        m_saving = false;
        emit changed();
        emit saveFailed(QString::fromUtf16(kSaveFailed));
        co_return;
    }
    // The plan is kept whatever the reminders and the widget answer.
    try {
        // Kept apart from the try above, so a failure here does not report saveFailed for a plan
        // that is stored. If the reminders throw, the widget push is skipped.
        co_await awaitWhile(m_life, onUiThread(KhatmaReminderHook::runIfSet()));
        co_await awaitWhile(m_life, onUiThread(WidgetService::pushDisplayPrefs()));
    } catch (...) {
        debugLog(u"[CreateKhatma] "_s, u"after saving failed"_s);
    }
    emit created(made.toMap());
    emit closeRequested();
}

} // namespace sq
