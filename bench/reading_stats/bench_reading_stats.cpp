// The statistics screen's reads on a reading log of three years (a row a day, so the streak
// walks every row), and one paint of the week's bar chart, each beside the database layer's
// own 10,000-row query measured in the same run; the ratios are printed at the end.
//   build/bench/reading_stats/bench_reading_stats

#include "bench/support/ratio_reporter.h"
#include "bench/support/verses_table.h"
#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/reading_stats/reading_week_chart.h"

#include <benchmark/benchmark.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

// Leap days are left out, so the log holds 1095 rows; the week and streak checks below take their
// expected values from this count.
constexpr int kLogDays = 3 * 365;

const QString& readingLogPath()
{
    // Constructed before the path and before the repository in readingLog(), so it is destroyed
    // after both: the folder is removed only once that repository is gone.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("reading_stats.db"));
        sq::ReadingStatsRepository seed(p, sq::Clock::system(), sq::DatabaseExecution::Worker);
        QList<sq::DayReading> days;
        const QDate today = QDate::currentDate();
        // Day 0 is today and no day is skipped, so the whole log is one unbroken run, which the
        // streak check relies on.
        for (int i = 0; i < kLogDays; ++i)
            days.append({sq::readingLogDateText(today.addDays(-i)), 1 + (i * 7) % 13});
        // The write runs asynchronously; waiting here means the rows are in place before the path
        // is handed out.
        seed.putDaysForTesting(days).waitForFinished();
        return p;
    }();
    return path;
}

sq::ReadingStatsRepository& readingLog()
{
    static sq::ReadingStatsRepository repository(readingLogPath(), sq::Clock::system(), sq::DatabaseExecution::Worker);
    return repository;
}

void BM_WeeksWithDataOfThreeYears(benchmark::State& state)
{
    for (auto _ : state) {
        // `result()` blocks until the future is done, so the time covers the trip to the worker
        // and back as well as the query.
        const QList<QDate> weeks = readingLog().getWeeksWithData().result();
        // 1095 / 7 is 156 in whole numbers, a floor that consecutive days pass whichever weekday
        // the log starts on.
        if (weeks.size() < kLogDays / 7)
            state.SkipWithError("too few weeks");
        benchmark::DoNotOptimize(weeks.constData());
    }
}
BENCHMARK(BM_WeeksWithDataOfThreeYears)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurrentStreakOfThreeYears(benchmark::State& state)
{
    for (auto _ : state) {
        const int streak = readingLog().getCurrentStreak().result();
        if (streak != kLogDays)
            state.SkipWithError("wrong streak");
        benchmark::DoNotOptimize(streak);
    }
}
BENCHMARK(BM_CurrentStreakOfThreeYears)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WeekData(benchmark::State& state)
{
    // Ten weeks back, the week lies wholly inside the log, whereas the current one may still have
    // days to come.
    const QDate start = sq::readingWeekStart(QDate::currentDate()).addDays(-70);
    for (auto _ : state) {
        const QList<sq::DayReading> week = readingLog().getWeekData(start).result();
        benchmark::DoNotOptimize(week.constData());
    }
}
BENCHMARK(BM_WeekData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WeekChartPaint(benchmark::State& state)
{
    sq::ReadingWeekChart chart;
    chart.setSize(QSizeF(380, 190));
    chart.setBarColor(QColor(0x2E, 0x8B, 0x6E));
    chart.setTextColor(Qt::black);
    chart.setSecondaryColor(Qt::gray);
    chart.setDays({6, 4, 9, 3, 5, 7, 2});
    // The seven bars sum to 36; dividing by 7.0 keeps the fraction (about 5.14), where integer
    // division would give 5.
    chart.setAverage(36 / 7.0);
    chart.setChartTop(9);
    QImage canvas(380, 190, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing is timed with the paint, and gives each pass the same background.
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        chart.paint(&painter);
    }
}
BENCHMARK(BM_WeekChartPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsyncQuery10kRows(benchmark::State& state)
{
    sq::bench::runAsyncQuery10kRows(state);
}
BENCHMARK(BM_AsyncQuery10kRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both databases are filled here so that no benchmark's timing includes the seeding.
    readingLogPath();
    sq::bench::versesDatabasePath();
    sq::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* ours : {"BM_WeeksWithDataOfThreeYears/real_time", "BM_CurrentStreakOfThreeYears/real_time",
                             "BM_WeekData/real_time", "BM_WeekChartPaint/real_time"})
        reporter.printRatio(ours, "BM_AsyncQuery10kRows/real_time");
    benchmark::Shutdown();
    return 0;
}
