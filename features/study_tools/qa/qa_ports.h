#pragma once

// What the question screens read and call: the question sets and a set's questions, the study
// marks' visit and the clock of the reading-place timer. By default the registered study
// database reader; a test puts its own for every screen made after it.

#include "data/study/study_records.h"

#include <QtCore/QFuture>

#include <functional>
#include <optional>

namespace sq {

class Clock;
struct StudyPlace;

struct QaPorts
{
    std::function<QFuture<QList<QaSet>>()> sets;
    std::function<QFuture<QList<QaItem>>(qint64 setId)> items;
    std::function<void(const StudyPlace&)> visit;
    Clock* clock = nullptr;

    static QaPorts registered();
    static QaPorts current();
    static void setForTesting(std::optional<QaPorts> ports);
};

} // namespace sq
