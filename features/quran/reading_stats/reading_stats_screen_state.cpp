/*
 * Loads the reading statistics and shapes them for the screen. start() launches four loads whose
 * results wait in the m_loaded fields; the last to arrive publishes them together, or none of them
 * if one failed. requestWeek() then fetches single weeks by their index in m_weeks, where a lower
 * index is a newer week. week() builds a page's map from what is cached at that moment, so the
 * view has to read it again when weekChanged names its index.
 */
#include "features/quran/reading_stats/reading_stats_screen_state.h"

#include "core/async/when_finished.h"
#include "features/quran/reading_stats/reading_week_figures.h"

namespace sq {

namespace {

// A finished load with its value (not failed, not cancelled).
template <class T>
bool statsLoadSucceeded(QFuture<T> done)
{
    // Waiting on a finished future rethrows the exception it carries, which here becomes a plain
    // false. The result count is checked because a future can finish without a value, and result()
    // may be called only when there is one.
    try {
        done.waitForFinished();
        return !done.isCanceled() && done.resultCount() > 0;
    } catch (...) {
        return false;
    }
}

} // namespace

QString readingStreakText(int streak)
{
    // A streak below 1 is a bare 0 without the flame.
    return streak < 1 ? QStringLiteral("0") : readingStatsNumber(streak) + QString::fromUtf16(u" 🔥");
}

ReadingStatsScreenState::ReadingStatsScreenState(QObject* parent)
    : ReadingStatsScreenState(ReadingStatsRepository::instance(), Clock::system(), parent)
{
}

ReadingStatsScreenState::ReadingStatsScreenState(ReadingStatsRepository& repository, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_repository(repository)
    , m_clock(clock)
{
}

QString ReadingStatsScreenState::currentStreakText() const
{
    return readingStreakText(m_currentStreak);
}

void ReadingStatsScreenState::start()
{
    // A second run would start the loads again and count m_firstLoadsLeft down past zero.
    if (m_started)
        return;
    m_started = true;
    whenFinished(this, m_repository.getWeeksWithData(), [](ReadingStatsScreenState& self, QFuture<QList<QDate>> done) {
        if (statsLoadSucceeded(done))
            self.m_loadedWeeks = done.result();
        self.firstLoadArrived(done);
    });
    whenFinished(this, m_repository.getAllTimeTotalPages(), [](ReadingStatsScreenState& self, QFuture<int> done) {
        if (statsLoadSucceeded(done))
            self.m_loadedTotal = done.result();
        self.firstLoadArrived(done);
    });
    whenFinished(this, m_repository.getCurrentStreak(), [](ReadingStatsScreenState& self, QFuture<int> done) {
        if (statsLoadSucceeded(done))
            self.m_loadedStreak = done.result();
        self.firstLoadArrived(done);
    });
    whenFinished(this, m_repository.getBestDay(),
                 [](ReadingStatsScreenState& self, QFuture<std::optional<DayReading>> done) {
                     if (statsLoadSucceeded(done)) {
                         const std::optional<DayReading> best = done.result();
                         // Having no best day is a successful load with 0 pages, not a failure.
                         self.m_loadedBest = best ? best->pagesRead : 0;
                     }
                     self.firstLoadArrived(done);
                 });
}

template <class T>
void ReadingStatsScreenState::firstLoadArrived(const QFuture<T>& done)
{
    if (!statsLoadSucceeded(done))
        m_firstLoadFailed = true;
    // Failed loads count down too, otherwise loading would never end. The counter has to start at
    // the number of loads launched in start(), so adding a load there means raising it.
    if (--m_firstLoadsLeft == 0)
        finishFirstLoads();
}

void ReadingStatsScreenState::finishFirstLoads()
{
    // A failure shows the empty state: nothing but loading changes.
    if (!m_firstLoadFailed) {
        m_weeks = m_loadedWeeks;
        m_totalPages = m_loadedTotal;
        m_currentStreak = m_loadedStreak;
        m_bestDayPages = m_loadedBest;
    }
    // The flag drops after the values are set and before the signal, so a listener sees the
    // finished state as a whole.
    m_loading = false;
    emit loadedChanged();
}

void ReadingStatsScreenState::requestWeek(int index)
{
    // Each week is asked for once: a cached, pending or failed index returns at once, so a failed
    // week is not tried again. An index outside the list is ignored.
    if (index < 0 || index >= m_weeks.size() || m_weekCache.contains(index) || m_failedWeeks.contains(index)
        || m_pendingWeeks.contains(index))
        return;
    // Marked before the load is started, so that the callback finds the entry to remove however
    // soon it runs.
    m_pendingWeeks.insert(index);
    whenFinished(this, m_repository.getWeekData(m_weeks.at(index)),
                 [index](ReadingStatsScreenState& self, QFuture<QList<DayReading>> done) {
                     self.m_pendingWeeks.remove(index);
                     if (statsLoadSucceeded(done))
                         self.m_weekCache.insert(index, done.result());
                     else
                         self.m_failedWeeks.insert(index);
                     emit self.weekChanged(index);
                     // week(index - 1) measures its change against this week, so that page has to
                     // be read again as well. Index 0 has no newer neighbour.
                     if (index > 0)
                         emit self.weekChanged(index - 1); // the newer week's change
                 });
}

QVariantMap ReadingStatsScreenState::week(int index) const
{
    QVariantMap out;
    if (index < 0 || index >= m_weeks.size())
        return out;
    const QDate start = m_weeks.at(index);
    const bool failed = m_failedWeeks.contains(index);
    out[QStringLiteral("range")] = fmtWeekRange(start);
    out[QStringLiteral("failed")] = failed;
    // A failed week counts as loaded, so the page stops waiting; the separate failed entry tells
    // it apart from a real one.
    out[QStringLiteral("loaded")] = failed || m_weekCache.contains(index);
    out[QStringLiteral("dotCount")] = readingWeekDotCount(int(m_weeks.size()));
    // Index 6 still gives 6, while 7 and beyond give -1, meaning that no dot is wide.
    out[QStringLiteral("wideDot")] = index < 7 ? index : -1;

    QList<DayReading> days = m_weekCache.value(index);
    if (days.isEmpty()) {
        // A failed (or pending) week shows as an empty one.
        for (int i = 0; i < 7; ++i)
            days.append({readingLogDateText(start.addDays(i)), 0});
    }
    std::optional<QList<DayReading>> older;
    // The test is for presence and not for content: an older week that is pending or failed leaves
    // no comparison, while one that loaded without any days is still passed on.
    if (m_weekCache.contains(index + 1))
        older = m_weekCache.value(index + 1);
    // Today is the local date of the injected clock, so a test can fix it.
    const ReadingWeekFigures figures = readingWeekFigures(days, older, m_clock.now().toLocalTime().date());

    QVariantList counts;
    for (const DayReading& day : days)
        counts.append(day.pagesRead);
    out[QStringLiteral("days")] = counts;
    out[QStringLiteral("total")] = figures.total;
    out[QStringLiteral("activeDays")] = figures.activeDays;
    out[QStringLiteral("best")] = figures.best;
    out[QStringLiteral("average")] = figures.average;
    out[QStringLiteral("averageText")] = readingStatsNumber(figures.average, 1);
    out[QStringLiteral("top")] = figures.chartTop;
    out[QStringLiteral("changeShown")] = readingChangeShown(figures.change);
    // Without a comparison the change is 0.0 and its text empty, so 0.0 alone does not say that
    // the two weeks were equal.
    out[QStringLiteral("change")] = figures.change.value_or(0.0);
    out[QStringLiteral("changeText")] = figures.change ? readingChangeText(*figures.change) : QString();
    out[QStringLiteral("streak")] = figures.streak;
    out[QStringLiteral("streakText")] = readingStreakText(figures.streak);
    return out;
}

} // namespace sq
