/*
 * Checks the statistics screen below QML: a week's figures and texts as pure functions, the
 * chart's layout, and the screen state over a repository in a temporary directory. The state tests
 * fix the time with a ManualClock, fill the log where rows are needed, make the state and call
 * start(); those that look at its results then run the event loop until loading ends. Clock and
 * repository are declared before the state because it holds references to both and must be
 * destroyed first.
 */
#include "features/quran/reading_stats/reading_stats_gallery.h"
#include "features/quran/reading_stats/reading_stats_screen_state.h"
#include "features/quran/reading_stats/reading_week_chart.h"
#include "features/quran/reading_stats/reading_week_figures.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <ctime>

using namespace sq;

namespace {

// Days past the end of `pages` get 0, so {3, 2} stands for a week with reading on its first two
// days only.
QList<DayReading> statsWeekOf(QDate start, const QList<int>& pages)
{
    QList<DayReading> days;
    for (int i = 0; i < 7; ++i)
        days.append({readingLogDateText(start.addDays(i)), i < pages.size() ? pages.at(i) : 0});
    return days;
}

qint64 statsNoonMs(QDate day)
{
    // Noon is local time and far from both midnight and the hour when clocks change, so the
    // clock's day is certain.
    return QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch();
}

} // namespace

class TestReadingStatsScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void weekFigures_data();
    void weekFigures();
    void theChangeBadgeNeedsATwentiethOfAPage_data();
    void theChangeBadgeNeedsATwentiethOfAPage();
    void weekRangesNameTheirMonths_data();
    void weekRangesNameTheirMonths();
    void theWeekStreakEndsTodayOrOnTheLastDay();
    void theChartStandsSaturdayAtTheRight();
    void anEmptyLogLoadsToTheEmptyState();
    void olderRowsStillShowTheCurrentWeekFirst();
    void nineWeeksShowSevenDots();
    void aFailedFirstLoadShowsTheEmptyState();
    void aFailedWeekLoadShowsAnEmptyWeekWithItsError();
    void resultsAfterTheScreenIsGoneAreDropped();

private:
    QString file() const { return m_dir->filePath(QStringLiteral("reading_stats.db")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestReadingStatsScreen::initTestCase()
{
    // Local dates depend on the zone, so it is fixed before the first test; tzset() makes the C
    // library take the new value.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void TestReadingStatsScreen::init()
{
    // Each test gets an empty directory; replacing the pointer removes the one before.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestReadingStatsScreen::weekFigures_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QList<int>>("older"); // empty: not loaded
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("activeDays");
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("top");
    QTest::addColumn<QList<int>>("axis");
    QTest::addColumn<double>("change"); // NaN: none
    // A double column has no empty value, so NaN stands for a missing change and the test asks
    // isnan().
    const double none = std::numeric_limits<double>::quiet_NaN();
    // The average is 1 and 1.4 times that stays below the best day, so the top is 7 and the axis
    // steps by ⌈7 / 4⌉ = 2.
    QTest::newRow("one day of seven") << QList<int>{0, 0, 7} << QList<int>{} << 7 << 1 << 1.0 << 7.0
                                      << QList<int>{0, 2, 4, 6, 7} << none;
    QTest::newRow("an empty week") << QList<int>{} << QList<int>{} << 0 << 0 << 0.0 << 1.0 << QList<int>{0, 1} << none;
    // 4 pages against 7 in the older week: 4 / 7 - 1, a fall of about 0.43. The best day, 2, sets
    // the top.
    QTest::newRow("a small week") << QList<int>{1, 2, 1} << QList<int>{0, 0, 0, 0, 0, 0, 7} << 4 << 3 << 4 / 7.0 << 2.0
                                  << QList<int>{0, 1, 2} << 4 / 7.0 - 1.0;
    QTest::newRow("an even week, top from the average") << QList<int>{5, 5, 5, 5, 5, 5, 5} << QList<int>{} << 35 << 7
                                                        << 5.0 << 7.0 << QList<int>{0, 2, 4, 6, 7} << none;
}

void TestReadingStatsScreen::weekFigures()
{
    QFETCH(QList<int>, pages);
    QFETCH(QList<int>, older);
    QFETCH(int, total);
    QFETCH(int, activeDays);
    QFETCH(double, average);
    QFETCH(double, top);
    QFETCH(QList<int>, axis);
    QFETCH(double, change);
    const QDate start(2025, 3, 1);
    std::optional<QList<DayReading>> olderWeek;
    if (!older.isEmpty())
        olderWeek = statsWeekOf(start.addDays(-7), older);
    const ReadingWeekFigures figures = readingWeekFigures(statsWeekOf(start, pages), olderWeek, QDate(2025, 6, 1));
    QCOMPARE(figures.total, total);
    QCOMPARE(figures.activeDays, activeDays);
    QCOMPARE(figures.average, average);
    QCOMPARE(figures.chartTop, top);
    QCOMPARE(readingChartAxisLabels(figures.chartTop), axis);
    // Without an older week there must be no change at all, not a change of 0.
    QCOMPARE(figures.change.has_value(), !std::isnan(change));
    if (figures.change)
        QCOMPARE(*figures.change, change);
}

void TestReadingStatsScreen::theChangeBadgeNeedsATwentiethOfAPage_data()
{
    QTest::addColumn<double>("change");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("+0.1") << 0.1 << true << QStringLiteral("+0.1");
    QTest::newRow("-0.1") << -0.1 << true << QStringLiteral("-0.1");
    // Too small to show, yet the text is still defined: it rounds to 0.0 and keeps the plus.
    QTest::newRow("0.03") << 0.03 << false << QStringLiteral("+0.0");
    QTest::newRow("0") << 0.0 << false << QStringLiteral("+0.0");
    QTest::newRow("a fall of 1.29") << -1.29 << true << QStringLiteral("-1.3");
}

void TestReadingStatsScreen::theChangeBadgeNeedsATwentiethOfAPage()
{
    QFETCH(double, change);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QCOMPARE(readingChangeShown(change), shown);
    QCOMPARE(readingChangeText(change), text);
    QVERIFY(!readingChangeShown(std::nullopt));
}

void TestReadingStatsScreen::weekRangesNameTheirMonths_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("range");
    QTest::newRow("across a month") << QDate(2025, 3, 28) << QString::fromUtf16(u"28 مارس - 3 أبريل");
    QTest::newRow("within a month") << QDate(2025, 3, 3) << QString::fromUtf16(u"3 - 9 مارس");
    // The clocks go back inside this week. It lasts an hour longer, but the range counts calendar
    // days and still ends on the 31st.
    QTest::newRow("over the end of summer time") << QDate(2025, 10, 25) << QString::fromUtf16(u"25 - 31 أكتوبر");
    QTest::newRow("over the new year") << QDate(2025, 12, 27) << QString::fromUtf16(u"27 ديسمبر - 2 يناير");
}

void TestReadingStatsScreen::weekRangesNameTheirMonths()
{
    QFETCH(QDate, start);
    QFETCH(QString, range);
    QCOMPARE(fmtWeekRange(start), range);
}

void TestReadingStatsScreen::theWeekStreakEndsTodayOrOnTheLastDay()
{
    const QDate saturday(2025, 3, 1);
    // Saturday and Sunday read, Monday (today) not yet: 0.
    QCOMPARE(readingWeekStreak(statsWeekOf(saturday, {3, 2}), saturday.addDays(2)), 0);
    // Read today too: the three days.
    QCOMPARE(readingWeekStreak(statsWeekOf(saturday, {3, 2, 1}), saturday.addDays(2)), 3);
    // A past week: the run that ends on its Friday.
    QCOMPARE(readingWeekStreak(statsWeekOf(saturday, {3, 0, 0, 0, 1, 1, 4}), QDate(2025, 6, 1)), 3);
    // Six days read and an unread Friday: the walk stops at its first step, so the run is 0.
    QCOMPARE(readingWeekStreak(statsWeekOf(saturday, {3, 3, 3, 3, 3, 3, 0}), QDate(2025, 6, 1)), 0);
}

void TestReadingStatsScreen::theChartStandsSaturdayAtTheRight()
{
    // The plot is 350 - 26 = 324 wide and 190 - 18 - 22 = 150 high, so Friday's bar measures 75
    // and a stub 150 * 0.05 / 4 = 1.875.
    const ReadingWeekChartLayout layout = layOutReadingWeekChart(QSizeF(350, 190), {4, 0, 0, 0, 0, 0, 2}, 4);
    QCOMPARE(layout.bars.size(), 7);
    QCOMPARE(layout.dayOfPosition.last(), 0); // Saturday
    QCOMPARE(layout.dayOfPosition.first(), 6); // Friday
    QCOMPARE(readingChartDayLabel(6), QString::fromUtf16(u"سبت"));
    QCOMPARE(readingChartDayLabel(0), QString::fromUtf16(u"جمعة"));
    QVERIFY(readingChartDayLabel(7).isEmpty());
    for (const QRectF& bar : layout.bars)
        QCOMPARE(bar.width(), kReadingBarWidth);
    QVERIFY(layout.bars.last().left() > layout.bars.first().left());
    // Saturday's 4 reaches the top; Friday's 2 half of it; an empty day is a stub.
    QCOMPARE(layout.bars.last().top(), layout.plot.top());
    QCOMPARE(layout.bars.first().height(), layout.plot.height() / 2);
    QCOMPARE(layout.bars.at(3).height(), layout.plot.height() * kReadingStubValue / 4);
    QCOMPARE(layout.gridValues, (QList<double>{0, 1, 2, 3, 4}));
}

void TestReadingStatsScreen::anEmptyLogLoadsToTheEmptyState()
{
    ManualClock clock(statsNoonMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock);
    ReadingStatsScreenState state(repository, clock);
    // Loading is true before start(), so the screen does not call the log empty while nothing is
    // known yet.
    QVERIFY(state.loading());
    QVERIFY(!state.empty());
    state.start();
    QTRY_VERIFY(!state.loading());
    QVERIFY(state.empty());
    QCOMPARE(state.weekCount(), 0);
    QCOMPARE(state.currentStreakText(), QStringLiteral("0"));
}

void TestReadingStatsScreen::olderRowsStillShowTheCurrentWeekFirst()
{
    ManualClock clock(statsNoonMs(QDate(2025, 6, 10))); // Tuesday; the week of 7 June
    ReadingStatsRepository repository(file(), clock);
    repository.putDaysForTesting({{QStringLiteral("2025-05-12"), 6}, {QStringLiteral("2025-05-13"), 2}}).waitForFinished();
    ReadingStatsScreenState state(repository, clock);
    state.start();
    QTRY_VERIFY(!state.loading());
    // The current week is listed although it has no rows; the weeks between it and May, equally
    // without rows, are not.
    QCOMPARE(state.weeks(), (QList<QDate>{QDate(2025, 6, 7), QDate(2025, 5, 10)}));
    QCOMPARE(state.totalPages(), 8);
    QCOMPARE(state.bestDayPages(), 6);
    QCOMPARE(state.currentStreak(), 0);

    QSignalSpy changed(&state, &ReadingStatsScreenState::weekChanged);
    state.requestWeek(0);
    state.requestWeek(1);
    QTRY_VERIFY(state.week(0).value(QStringLiteral("loaded")).toBool());
    QTRY_VERIFY(state.week(1).value(QStringLiteral("loaded")).toBool());
    const QVariantMap current = state.week(0);
    QCOMPARE(current.value(QStringLiteral("averageText")).toString(), QStringLiteral("0.0"));
    QCOMPARE(current.value(QStringLiteral("streakText")).toString(), QStringLiteral("0"));
    QCOMPARE(current.value(QStringLiteral("range")).toString(), QString::fromUtf16(u"7 - 13 يونيو"));
    QCOMPARE(current.value(QStringLiteral("dotCount")).toInt(), 2);
    // Down by 8 / 7 against the older week.
    QVERIFY(current.value(QStringLiteral("changeShown")).toBool());
    QCOMPARE(current.value(QStringLiteral("changeText")).toString(), QStringLiteral("-1.1"));
    // 12 May is a Monday, index 2 in a week that starts on Saturday.
    QCOMPARE(state.week(1).value(QStringLiteral("days")).toList().at(2).toInt(), 6);
    QVERIFY(!state.week(1).value(QStringLiteral("changeShown")).toBool());
    // At least two, because a week is also announced when its older neighbour arrives and changes
    // its comparison.
    QVERIFY(changed.count() >= 2);
}

void TestReadingStatsScreen::nineWeeksShowSevenDots()
{
    const QDate today(2025, 6, 10);
    ManualClock clock(statsNoonMs(today));
    ReadingStatsRepository repository(file(), clock);
    repository.putDaysForTesting(sampleReadingLog(QStringLiteral("sample"), today)).waitForFinished();
    ReadingStatsScreenState state(repository, clock);
    state.start();
    QTRY_VERIFY(!state.loading());
    QCOMPARE(state.weekCount(), 9);
    QCOMPARE(state.week(0).value(QStringLiteral("wideDot")).toInt(), 0);
    QCOMPARE(state.week(6).value(QStringLiteral("wideDot")).toInt(), 6);
    // The ninth week has its page but no dot of its own, as the dots end with index 6.
    QCOMPARE(state.week(8).value(QStringLiteral("wideDot")).toInt(), -1);
    QCOMPARE(state.week(8).value(QStringLiteral("dotCount")).toInt(), 7);
}

void TestReadingStatsScreen::aFailedFirstLoadShowsTheEmptyState()
{
    // A directory in the database's place cannot be opened as a file, so the loads fail.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("reading_stats.db")));
    ManualClock clock(statsNoonMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock);
    ReadingStatsScreenState state(repository, clock);
    state.start();
    QTRY_VERIFY(!state.loading());
    // A failure ends loading like a success and leaves no weeks.
    QVERIFY(state.empty());
}

void TestReadingStatsScreen::aFailedWeekLoadShowsAnEmptyWeekWithItsError()
{
    ManualClock clock(statsNoonMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock);
    repository.putDaysForTesting({{QStringLiteral("2025-06-08"), 3}}).waitForFinished();
    ReadingStatsScreenState state(repository, clock);
    state.start();
    QTRY_VERIFY(!state.loading());
    // The table goes away under the open screen.
    Database other = Database::open(file()).result();
    // A second connection drops the table after the week list has loaded, so only the request for
    // the days fails.
    other.execute(QStringLiteral("DROP TABLE reading_log")).waitForFinished();
    other.close().waitForFinished();

    state.requestWeek(0);
    // A failed load counts as loaded too, and `failed` tells the two apart.
    QTRY_VERIFY(state.week(0).value(QStringLiteral("loaded")).toBool());
    const QVariantMap week = state.week(0);
    QVERIFY(week.value(QStringLiteral("failed")).toBool());
    // The page keeps its seven days and a total of 0 although the log held 3 pages.
    QCOMPARE(week.value(QStringLiteral("days")).toList().size(), 7);
    QCOMPARE(week.value(QStringLiteral("total")).toInt(), 0);
}

void TestReadingStatsScreen::resultsAfterTheScreenIsGoneAreDropped()
{
    ManualClock clock(statsNoonMs(QDate(2025, 6, 10)));
    ReadingStatsRepository repository(file(), clock, DatabaseExecution::Worker);
    repository.putDaysForTesting({{QStringLiteral("2025-06-08"), 3}}).waitForFinished();
    auto state = std::make_unique<ReadingStatsScreenState>(repository, clock);
    state->start();
    // Destroys the state right after start(), without running the event loop in between; the
    // worker may still be busy with its loads.
    state.reset();
    // Whatever was on its way finishes without reaching the gone state.
    QFuture<int> after = repository.getAllTimeTotalPages();
    after.waitForFinished();
    // Delivers what is still queued for this thread; a continuation that used the destroyed state
    // would do so here.
    QCoreApplication::processEvents();
    QCOMPARE(after.result(), 3);
}

// No window is needed: the chart is tested through its layout functions alone, so a
// QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReadingStatsScreen)
#include "tst_reading_stats_screen.moc"
