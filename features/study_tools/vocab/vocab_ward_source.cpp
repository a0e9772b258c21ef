/*
 * Builds the vocabulary source for the reader's next plan portion. Empty ports are filled from the
 * plan service, then a coroutine goes through the active plans in the order given until one yields
 * a portion with a range, and keeps the items whose ayah lies inside it. A missing portion and an
 * exception end in the same empty source, so the caller has no error to handle.
 */
#include "features/study_tools/vocab/vocab_ward_source.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "data/khatma/khatma_model.h"
#include "features/khatma/khatma_mushaf.h"
#include "features/khatma/khatma_plan_service.h"
#include "features/study_tools/vocab/vocab_copy.h"

#include <optional>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Ports that are set stay as given, so a caller can replace one and keep the service for the rest.
VocabPlanPorts withDefaults(VocabPlanPorts ports)
{
    if (!ports.activePlans)
        ports.activePlans = [] { return KhatmaPlanService::instance().repository().getActiveKhatmas(); };
    if (!ports.mushaf)
        ports.mushaf = [] { return KhatmaPlanService::instance().mushaf(); };
    if (!ports.wardLabel)
        ports.wardLabel = [](const KhatmaModel& plan, int ward) {
            return KhatmaPlanService::instance().wardLabel(plan, ward);
        };
    return ports;
}

// The plan's next portion, when the plan can give one here.
std::optional<int> nextWardOf(const KhatmaModel& plan)
{
    if (!plan.wards() || !KhatmaPlanService::readsHere(plan))
        return std::nullopt;
    return plan.done().firstUndone();
}

CoFuture<VocabSource> wardSteps(QList<VocabItem> all, VocabPlanPorts ports)
{
    try {
        const QList<KhatmaModel> plans = co_await onUiThread(ports.activePlans());
        std::shared_ptr<const KhatmaMushaf> mushaf;
        for (const KhatmaModel& plan : plans) {
            const std::optional<int> ward = nextWardOf(plan);
            if (!ward)
                continue;
            // Fetched at the first plan with an undone portion and reused for later ones.
            if (!mushaf)
                mushaf = co_await onUiThread(ports.mushaf());
            if (!mushaf)
                co_return vocabNoWardSource();
            const KhatmaAyahIndex& index = mushaf->index();
            const std::optional<std::pair<int, int>> range = plan.wards()->rangeIn(index, *ward);
            if (!range)
                continue;
            const QString label = co_await onUiThread(ports.wardLabel(plan, *ward));
            VocabSource source{VocabSourceKind::ward, VocabCopy::wardSubtitle(label), label, {}};
            for (const VocabItem& item : all) {
                const std::optional<int> at = index.indexOf({item.question.surah, item.question.ayah});
                // Both ends count: a range of 10 to 20 keeps items at 10 and at 20. An ayah the
                // index does not know is left out.
                if (at && *at >= range->first && *at <= range->second)
                    source.items.append(item);
            }
            // The first plan that can be placed ends the search, even if no item falls in its
            // portion.
            co_return source;
        }
    } catch (...) {
        // Whatever fails, the reader is offered no portion rather than an error.
    }
    co_return vocabNoWardSource();
}

} // namespace

VocabSource vocabNoWardSource()
{
    return {VocabSourceKind::ward, u"وِردك اليوم"_s, QString::fromUtf16(kVocabNoWardDetail), {}};
}

QFuture<VocabSource> vocabWardSource(QList<VocabItem> all, VocabPlanPorts ports)
{
    return wardSteps(std::move(all), withDefaults(std::move(ports))).future();
}

} // namespace sq
