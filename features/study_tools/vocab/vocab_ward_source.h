#pragma once

// The round drawn from the reader's next reading-plan portion: the first active plan, newest
// first, that has an undone ward, a ward table, is cut for this edition (or names none) and
// whose portion the plans' ayah index can place. Every failure on the way gives the
// no-portion form, which offers nothing.

#include "features/study_tools/vocab/vocab_round.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>

namespace sq {

class KhatmaModel;
class KhatmaMushaf;

struct VocabPlanPorts
{
    // Active plans, newest first. Empty port: the shared plan store.
    std::function<QFuture<QList<KhatmaModel>>()> activePlans;
    // The plans' mushaf (its ayah index). Empty port: the plan service's.
    std::function<QFuture<std::shared_ptr<const KhatmaMushaf>>()> mushaf;
    // The portion's range label. Empty port: the plan service's.
    std::function<QFuture<QString>(const KhatmaModel& plan, int ward)> wardLabel;
};

inline constexpr auto kVocabNoWardDetail = u"لا ورد لك اليوم: ابدأ ختمة من «ختمتي»";

VocabSource vocabNoWardSource();
QFuture<VocabSource> vocabWardSource(QList<VocabItem> all, VocabPlanPorts ports);

} // namespace sq
