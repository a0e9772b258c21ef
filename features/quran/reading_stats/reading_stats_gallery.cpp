/*
 * Seeds an in-memory reading log for the gallery's statistics screen and publishes the palette.
 * sampleReadingLog() works out the days from a kind and a date, and prepare() feeds it the
 * environment and today's date, waits for the write and only then installs the repository. It has
 * to run before a screen state picks up its repository.
 */
#include "features/quran/reading_stats/reading_stats_gallery.h"

#include "core/theme/gallery_palette.h"

namespace sq {

QList<DayReading> sampleReadingLog(const QString& kind, QDate today)
{
    QList<DayReading> days;
    const QDate weekStart = readingWeekStart(today);
    if (kind == QLatin1String("single")) {
        for (int i = 0; i < 4; ++i) {
            const QDate day = weekStart.addDays(i);
            // Days after today are left out, so on the second day of a week "single" gives two
            // entries, of 3 and 5 pages.
            if (day <= today)
                days.append({readingLogDateText(day), 3 + 2 * i});
        }
        return days;
    }
    if (kind != QLatin1String("sample"))
        return days;
    // Rows are weeks counted back from the current one and columns are days from the week's start.
    // A 0 leaves the day out of the log instead of storing it with no pages.
    static constexpr int kPattern[9][7] = {
        {6, 4, 9, 3, 5, 7, 2}, {2, 0, 5, 3, 4, 0, 6}, {8, 1, 0, 0, 4, 12, 3}, {3, 3, 3, 0, 2, 5, 1},
        {0, 0, 7, 2, 0, 9, 4}, {5, 6, 2, 0, 1, 3, 8}, {1, 0, 0, 4, 2, 6, 2}, {4, 4, 5, 6, 0, 2, 3},
        {2, 0, 3, 0, 1, 0, 5},
    };
    for (int week = 0; week < 9; ++week) {
        const QDate start = weekStart.addDays(-7 * week);
        for (int i = 0; i < 7; ++i) {
            const QDate day = start.addDays(i);
            if (day <= today && kPattern[week][i] > 0)
                days.append({readingLogDateText(day), kPattern[week][i]});
        }
    }
    return days;
}

void ReadingStatsGallery::prepare()
{
    auto repository = std::make_unique<ReadingStatsRepository>(QStringLiteral(":memory:"));
    repository
        ->putDaysForTesting(sampleReadingLog(qEnvironmentVariable("SQ_GALLERY_STATS"), QDate::currentDate()))
        .waitForFinished();
    ReadingStatsRepository::installForTesting(std::move(repository));
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(QLatin1String("dark")));
}

} // namespace sq
