#pragma once

// The create form's cut of a plan (scope bounds, ward starts, the snap used) and what its
// preview card shows of it: the ward count and size, the finishing day and the first wards.

#include "packages/khatma_plan/khatma_planner.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace sq {

class KhatmaMushaf;

inline constexpr int kKhatmaMaxWards = 1000;

struct KhatmaFormPlan
{
    // Positions in the ayah index, inclusive.
    int first = 0;
    int last = 0;
    QList<int> starts;
    KhatmaSnap snap = KhatmaSnap::None;

    int wardCount() const { return int(starts.size()); }
    bool valid() const { return wardCount() >= 1 && wardCount() <= kKhatmaMaxWards; }
};

struct KhatmaPlanPreview
{
    bool tooLong = false;
    // The red card's text when too long.
    QString tooLongText;
    // "n أوراد · الورد نحو …".
    QString heading;
    // "تختم بإذن الله يوم …".
    QString finishText;
    QStringList wardLines;
    // More wards than the lines shown.
    bool more = false;

    static KhatmaPlanPreview of(const KhatmaMushaf& mushaf, const KhatmaFormPlan& plan, QDate startDay);
    QVariantMap toMap() const;
};

// The ayah count and the page count of a range, joined by " · ".
QString khatmaScopeFacts(const KhatmaMushaf& mushaf, int first, int last);

} // namespace sq
