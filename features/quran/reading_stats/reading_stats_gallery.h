#pragma once

// The test-mode statistics screen (SQ_GALLERY=stats): a log of its own in memory, seeded as
// SQ_GALLERY_STATS asks ("sample": nine weeks ending today; "single": this week only; else
// empty), in the light or dark chrome SQ_GALLERY_PALETTE names.

#include "data/reading_stats/reading_stats_repository.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace sq {

// The days of a sample log: "sample" reads most days of the nine weeks up to `today`, more
// this week than the last; "single" reads four days of today's week; anything else nothing.
QList<DayReading> sampleReadingLog(const QString& kind, QDate today);

struct ReadingStatsGallery
{
    static void prepare();
};

} // namespace sq
