#pragma once

// What the plan screens show of one plan beside its row: the scope's name, the current ward's
// name and pages, the ward spans, and whether the plan was cut for another edition. The list's
// cards and the detail screen load them alike.

#include "core/async/co_future.h"
#include "data/khatma/khatma_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

class KhatmaPlanService;

struct KhatmaFacts
{
    QString scopeLabel;
    // None when every ward is done.
    std::optional<QString> currentWardLabel;
    std::optional<QString> currentWardPages;
    std::optional<QList<KhatmaWardPages>> spans;
    bool otherMushaf = false;

    // The scope label, then the spans, then the current ward's label; the pages label only
    // with spans.
    static CoFuture<KhatmaFacts> load(KhatmaModel plan, KhatmaPlanService& service);
};

} // namespace sq
