/*
 * Reads the plan lists and turns them into what QML shows: card objects for active plans, maps for
 * finished ones. reload() raises the generation and starts load(), which awaits the conversion and
 * both reads before it replaces a list. A load whose generation is no longer current leaves the
 * state alone, so the last one asked for wins.
 */
#include "features/khatma/khatma_screen_state.h"

#include "core/app_services/widget_service.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "data/khatma/khatma_repository.h"
#include "features/khatma/active_khatma_card_state.h"
#include "features/khatma/khatma_labels.h"
#include "features/khatma/khatma_plan_service.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

// The repository is taken from the service, so the reads here and the service's changes meet in
// one store. Both are held by reference and must outlive this object.
KhatmaScreenState::KhatmaScreenState(QObject* parent)
    : QObject(parent)
    , m_repository(KhatmaPlanService::instance().repository())
    , m_service(KhatmaPlanService::instance())
{
    connect(&m_repository, &KhatmaRepository::revisionChanged, this, &KhatmaScreenState::reload);
}

KhatmaScreenState::~KhatmaScreenState()
{
    // Ends the lifetime that the awaits in load() are tied to, before the members load() uses are
    // destroyed.
    m_life.end();
}

QList<QObject*> KhatmaScreenState::activeCards() const
{
    // A list of card pointers does not convert to a list of QObject pointers, so they are copied
    // one by one.
    QList<QObject*> cards;
    for (ActiveKhatmaCardState* card : m_cards)
        cards.append(card);
    return cards;
}

QVariantList KhatmaScreenState::completedPlans() const
{
    QVariantList plans;
    for (const KhatmaModel& plan : m_completed) {
        // Stays empty when the plan has no completion date or the date does not parse; the plan is
        // listed all the same.
        QString completed;
        if (plan.completedDate)
            if (const std::optional<QDate> date = khatmaParseDate(*plan.completedDate))
                completed = u"أُتمّت "_s + khatmaShortDate(*date);
        plans.append(QVariantMap{{u"id"_s, plan.id}, {u"title"_s, plan.title}, {u"completedText"_s, completed}});
    }
    return plans;
}

void KhatmaScreenState::setCompletedExpanded(bool expanded)
{
    if (m_completedExpanded == expanded)
        return;
    m_completedExpanded = expanded;
    emit completedExpandedChanged();
}

QVariantMap KhatmaScreenState::plan(qint64 id) const
{
    for (const QList<KhatmaModel>* list : {&m_active, &m_completed})
        for (const KhatmaModel& plan : *list)
            if (plan.id == id)
                return plan.toMap();
    return {};
}

void KhatmaScreenState::reload()
{
    load(++m_generation);
}

CoFuture<void> KhatmaScreenState::load(int generation)
{
    QList<KhatmaModel> active;
    QList<KhatmaModel> completed;
    try {
        co_await awaitWhile(m_life, onUiThread(m_service.upgradeLegacy()));
        active = co_await awaitWhile(m_life, onUiThread(m_repository.getActiveKhatmas()));
        completed = co_await awaitWhile(m_life, onUiThread(m_repository.getCompletedKhatmas()));
    } catch (...) {
        // A stale load's failure must not touch the flags, which now belong to a newer load.
        if (generation != m_generation)
            co_return;
        debugLog(u"[KhatmaScreen] "_s, u"load failed"_s);
        // A failure after a good load keeps the lists shown.
        if (m_loading) {
            m_loading = false;
            m_failed = true;
            emit loadedChanged();
        }
        co_return;
    }
    if (generation != m_generation)
        co_return;
    // Cards move by plan id from m_cards into the new list, in the new order, and what stays
    // behind is deleted. With cards for plans 1, 2 and 3 and active plans 4, 3 and 1, a card is
    // made for 4 and the card for 2 is left over.
    QList<ActiveKhatmaCardState*> cards;
    for (const KhatmaModel& plan : active) {
        ActiveKhatmaCardState* card = nullptr;
        for (ActiveKhatmaCardState* kept : std::as_const(m_cards))
            if (kept->planId() == plan.id)
                card = kept;
        if (!card)
            card = new ActiveKhatmaCardState(m_repository, m_service, this);
        m_cards.removeOne(card);
        card->setPlan(plan);
        cards.append(card);
    }
    // The views may still hold a card gone from the list until they rebuild.
    for (ActiveKhatmaCardState* gone : std::as_const(m_cards))
        gone->deleteLater();
    m_cards = cards;
    m_active = active;
    m_completed = completed;
    m_loading = false;
    m_failed = false;
    // Sent after the members hold their new values, because its handlers read the getters again.
    emit loadedChanged();
    WidgetService::pushDisplayPrefs();
}

} // namespace sq
