/*
 * Collects a plan's display facts by awaiting the service one call after another, each through
 * onUiThread.
 */
#include "features/khatma/khatma_facts.h"

#include "core/async/on_ui_thread.h"
#include "features/khatma/khatma_plan_service.h"

namespace sq {

CoFuture<KhatmaFacts> KhatmaFacts::load(KhatmaModel plan, KhatmaPlanService& service)
{
    KhatmaFacts facts;
    facts.otherMushaf = !KhatmaPlanService::readsHere(plan);
    facts.scopeLabel = co_await onUiThread(service.scopeLabel(plan));
    facts.spans = co_await onUiThread(service.wardPages(plan));
    const std::optional<int> ward = plan.currentWard();
    if (!ward)
        co_return facts;
    facts.currentWardLabel = co_await onUiThread(service.wardLabel(plan, *ward));
    // The spans can be absent or shorter than the ward's index; the pages label then stays unset
    // while the ward's name is kept.
    if (facts.spans && *ward < facts.spans->size())
        facts.currentWardPages = KhatmaPlanService::pagesLabel(facts.spans->at(*ward));
    co_return facts;
}

} // namespace sq
