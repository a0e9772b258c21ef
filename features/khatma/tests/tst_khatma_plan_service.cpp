// The plan service over the sample edition (SQ_SAMPLE_ASSET_DIR: its text, page geometry and
// thumun table, read through the registered repositories) and a plan store in a temporary
// folder; skipped when the sample assets have not been built.

#include "features/khatma/khatma_plan_service.h"

#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran/thumun_repository.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the folder only when the variable is set and each of the three asset files exists below
// it. In the other cases it gives an empty string, which initTestCase turns into a skip of the
// whole run.
QString sampleRoot()
{
    const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    for (const char* key : {QuranRepository::kAssetKey, ThumunRepository::kAssetKey, LibyanMushafGeometryRepository::kAssetKey}) {
        if (root.isEmpty() || !QFile::exists(root + u'/' + QLatin1StringView(key)))
            return QString();
    }
    return root;
}

// Waits up to 120 seconds and hands back the result. An exception stored in the future is rethrown
// here, so a failed step ends the test at the await that met it.
template <class T>
T await(QFuture<T> future)
{
    // qWaitFor keeps the event loop turning while it polls. A plain blocking wait would hold up
    // continuations that are queued to this thread, and the future might then never finish.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 120000))
        throw std::runtime_error("timed out");
    // A QFuture<void> has no value to return, so the branch is chosen at compile time and the
    // other one is dropped for that type.
    if constexpr (!std::is_void_v<T>)
        return future.result();
    else
        future.waitForFinished();
}

// The fixed "today" behind the literal dates below: 2024-03-10 in day entries, 2024-03-11 for the
// day after it.
const QDate kToday(2024, 3, 10);

// The service of one test: a store over a fresh file on a clock at noon of kToday, and the
// sample mushaf (loaded once for the whole run).
struct Plans
{
    // Member order matters. The store's path comes from dir and its time from clock, so both are
    // built before repository, and service takes the repository's address. Destruction runs
    // backwards, so the folder is removed last, after the store in it is gone.
    QTemporaryDir dir;
    // Noon in local time keeps the date clear of midnight: moving on by 24 hours lands on the next
    // calendar day even if the local offset shifts by an hour.
    ManualClock clock{QDateTime(kToday, QTime(12, 0)).toMSecsSinceEpoch()};
    KhatmaRepository repository;
    KhatmaPlanService service;

    // Inline is the default. creditsAndMarksStartedTogetherAllCount asks for Worker, because it
    // needs operations that overlap.
    explicit Plans(DatabaseExecution execution = DatabaseExecution::Inline)
        : repository(dir.filePath(u"khatma.db"_s), clock, execution)
        , service({&repository, [] { return sharedMushaf(); }})
    {
    }

    // Handed to the service as its way to get the mushaf. It needs the repositories that
    // initTestCase registers, so it must not be called before that has run.
    static QFuture<KhatmaPlanService::Mushaf> sharedMushaf()
    {
        // A function static, so the model is loaded by the first test that asks and then reused by
        // every Plans object.
        static KhatmaPlanService::Mushaf model;
        // The loading service is a temporary without a plan store, since only its mushaf() is
        // used. It lives to the end of the full expression, so the await is over before it is
        // destroyed.
        if (!model)
            model = await(KhatmaPlanService({nullptr, {}}).mushaf());
        return QtFuture::makeReadyFuture(model);
    }
    // The reference outlives the awaited temporary, because the static in sharedMushaf still holds
    // the model.
    const KhatmaMushaf& mushaf() { return *await(sharedMushaf()); }
    const KhatmaAyahIndex& index() { return mushaf().index(); }

    // A plan over first … last (ayah texts) cut by `amount` of `unit`, read to `readThrough`.
    KhatmaModel make(const QString& first, const QString& last, int amount, KhatmaUnit unit, bool continuous = false)
    {
        const int a = *index().indexOf(*KhatmaAyah::parse(first));
        const int b = *index().indexOf(*KhatmaAyah::parse(last));
        QList<KhatmaAyah> starts;
        // planWards gives index positions where wards begin, while the store wants the ayahs
        // themselves. Only starts are collected: a ward ends where the next begins, and the last
        // one is closed by the ayah at b passed below.
        for (const int position : planWards(index(), a, b, amount, unit))
            starts.append(index()[position]);
        KhatmaCreation plan;
        plan.title = u"خطة"_s;
        plan.unit = unit;
        plan.amount = amount;
        plan.continuous = continuous;
        // Reading starts just before the scope's first page, so that page is the next one
        // expected. For 1:1, which starts on page 1, this gives 0, meaning nothing read yet.
        plan.readThrough = std::max(0, mushaf().startPage(a) - 1);
        return await(repository.createScopedKhatma(KhatmaWards(starts, index()[b]), plan));
    }
    KhatmaModel wholeQuranByPages() { return make(u"1:1"_s, u"114:6"_s, 1, KhatmaUnit::Page); }
    // A KhatmaModel is a snapshot, so the tests read the plan again after each change instead of
    // looking at the one they created.
    KhatmaModel read(const KhatmaModel& plan) { return *await(repository.getKhatma(plan.id)); }
    // For plans of this edition only: wardPages gives no value for another one, as
    // aPlanOfAnotherEditionIsLeftAlone checks.
    QList<KhatmaWardPages> spans(const KhatmaModel& plan) { return *await(service.wardPages(plan)); }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase first, and calls a
// test once per row of its _data slot. Each test builds its own Plans, so stored plans never cross
// over. The registry, the numeral setting and the loaded mushaf are shared by all of them.
class TestKhatmaPlanService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_root = sampleRoot();
        // A skip inside initTestCase skips every test that follows, so none of them runs without
        // its assets.
        if (m_root.isEmpty())
            QSKIP("the sample assets are not built (SQ_SAMPLE_ASSET_DIR)");
        // Set before the repositories are created, so they cannot see an earlier value at any
        // point of their life.
        qputenv("SQ_ASSET_DIR", m_root.toUtf8());
        m_folders = std::make_unique<testing::TempAppFolders>();
        ServiceRegistry& r = ServiceRegistry::global();
        // The repository is given the address of m_prefs, which is why the preferences are a
        // member and not a local of this function.
        r.put(std::make_unique<QuranRepository>(&m_prefs));
        r.put(std::make_unique<LibyanMushafGeometryRepository>());
        r.put(std::make_unique<ThumunRepository>());
        // The expected labels below are written with Western digits, so the global setting is
        // fixed once here.
        setNumeralsUseEastern(false);
    }

    void theMushafComesFromTheRegisteredRepositories()
    {
        Plans p;
        const KhatmaMushaf& m = p.mushaf();
        QCOMPARE(m.index().size(), 6214);
        QCOMPARE(m.startPage(0), 1);
        QCOMPARE(m.endPage(m.index().size() - 1), 602);
        // Division sizes are counted in thumuns: 16 make a juz, which gives 30 divisions.
        QCOMPARE(m.index().divisionCount(16), 30);
        QCOMPARE(m.surah(2), u"البَقَرَة"_s);
        // There are 114 surahs, so 115 is out of range and yields an empty name.
        QCOMPARE(m.surah(115), QString());
        // Positions run in reading order, so start pages may repeat but never go back, and no ayah
        // ends before the page it starts on. Page spans of wards rely on both.
        for (int i = 1; i < m.index().size(); ++i) {
            QVERIFY(m.startPage(i) >= m.startPage(i - 1));
            QVERIFY(m.endPage(i) >= m.startPage(i));
        }
    }

    void rangesHaveTheirNames_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("name");
        QTest::newRow("the whole mushaf") << "1:1" << "114:6" << u"القرآن كاملًا"_s;
        QTest::newRow("juz 30") << "78:1" << "114:6" << u"جزء عمّ"_s;
        // In this edition's count 2:285 is the last ayah of the surah, so the range covers it
        // whole and gets the surah's name. The "inside a surah" row stays short of both ends and
        // is named by its ayahs.
        QTest::newRow("a surah") << "2:1" << "2:285" << u"سورة البَقَرَة"_s;
        QTest::newRow("two surahs") << "2:1" << "3:200" << u"من سورة البَقَرَة إلى سورة آل عِمران"_s;
        QTest::newRow("inside a surah") << "2:10" << "2:20" << u"من البَقَرَة 10 إلى البَقَرَة 20"_s;
        QTest::newRow("across surahs") << "2:280" << "3:5" << u"من البَقَرَة 280 إلى آل عِمران 5"_s;
        // These ayahs do not exist in the index, so the name is put together from the numbers
        // alone, with the surah named once and no failure.
        QTest::newRow("not in the mushaf") << "2:300" << "2:310" << u"البَقَرَة 300 إلى 310"_s;
    }
    void rangesHaveTheirNames()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, name);
        Plans p;
        QCOMPARE(p.mushaf().describe(*KhatmaAyah::parse(from), *KhatmaAyah::parse(to)), name);
    }

    void divisionsAreNamedByTheirNumbers()
    {
        Plans p;
        const KhatmaAyahIndex& index = p.index();
        // Numbers start at 1 and the range is inclusive at both ends. For size 16 and n = 2 it
        // covers thumuns 17 to 32, the second juz.
        const auto nameOf = [&](int size, int n) {
            const auto range = index.divisionRange(size, n);
            return p.mushaf().describe(index[range->first], index[range->second]);
        };
        QCOMPARE(nameOf(16, 2), u"الجزء 2"_s);
        QCOMPARE(nameOf(16, 29), u"الجزء 29"_s);
        QCOMPARE(nameOf(8, 3), u"الحزب 3"_s);
        QCOMPARE(nameOf(2, 5), u"الربع 5"_s);
        QCOMPARE(nameOf(1, 7), u"الثمن 7"_s);
        // A range of one ayah, like a span of one page below, is written once and not as "from …
        // to".
        QCOMPARE(p.mushaf().rangeLabel({2, 255}, {2, 255}), u"البَقَرَة 255"_s);
        QCOMPARE(KhatmaPlanService::pagesLabel({5, 5}), u"ص 5"_s);
        QCOMPARE(KhatmaPlanService::pagesLabel({5, 9}), u"ص 5 إلى 9"_s);
        // The setting is global to the process, so it is put back after the check for the tests
        // that follow.
        setNumeralsUseEastern(true);
        QCOMPARE(KhatmaPlanService::pagesLabel({5, 9}), u"ص ٥ إلى ٩"_s);
        setNumeralsUseEastern(false);
    }

    void aPlansWardsAndScopeAreNamed()
    {
        Plans p;
        const KhatmaModel plan = p.make(u"2:1"_s, u"2:285"_s, 3, KhatmaUnit::Days);
        QCOMPARE(await(p.service.scopeLabel(plan)), u"سورة البَقَرَة"_s);
        QCOMPARE(KhatmaPlanService::wardStart(plan, 0), std::optional(KhatmaAyah{2, 1}));
        // Three wards have indices 0 to 2. Index 3 is past the end and gives no start here and an
        // empty label below.
        QVERIFY(!KhatmaPlanService::wardStart(plan, 3));
        QVERIFY(await(p.service.wardLabel(plan, 0)).startsWith(u"البَقَرَة 1 إلى "_s));
        QCOMPARE(await(p.service.wardLabel(plan, 3)), QString());
        const QList<KhatmaWardPages> spans = p.spans(plan);
        QCOMPARE(spans.size(), 3);
        QCOMPARE(spans.first().first, 2);
        QCOMPARE(spans.last().last, 50);
        // Only the copy in memory is changed. A scope that cannot be parsed is labelled as the
        // whole mushaf instead of failing.
        KhatmaModel unparsable = plan;
        unparsable.scopeFrom = u"nonsense"_s;
        QCOMPARE(await(p.service.scopeLabel(unparsable)), u"القرآن كاملًا"_s);
    }

    void aTurnedPageIsCreditedInReadingOrder()
    {
        Plans p;
        const KhatmaModel plan = p.wholeQuranByPages();
        // Moving to ward 9 counts wards 0 to 8 as done and places the reading on the page before
        // ward 9 starts.
        await(p.service.setPosition(plan, 9));
        KhatmaModel now = p.read(plan);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        QCOMPARE(now.readThrough, spans.at(9).first - 1);
        QCOMPARE(now.wardsDone(), 9);
        const int page = now.readThrough + 1;
        // A page ahead of the expected one is not credited.
        await(p.service.creditPages({page + 1}));
        QCOMPARE(p.read(plan).readThrough, now.readThrough);
        await(p.service.creditPages({page}));
        now = p.read(plan);
        QCOMPARE(now.readThrough, page);
        QCOMPARE(now.currentPage, page + 1);
        // The expected count is worked out from the spans, since wards can share pages and one
        // page need not close exactly one ward.
        int finished = 0;
        for (const KhatmaWardPages& span : spans)
            finished += span.last <= page ? 1 : 0;
        QCOMPARE(now.wardsDone(), finished);
        QCOMPARE(now.pagesLeft, std::optional(602 - page));
        // One page was credited today. The day is complete only if that page finished a ward
        // beyond the nine that setPosition had already counted; the move itself adds no pages to
        // the day.
        QCOMPARE(await(p.repository.getDayEntry(plan.id, u"2024-03-10"_s)),
                 std::optional(KhatmaDayEntry{u"2024-03-10"_s, 1, finished > 9}));
        // Three writes: the creation, the move and the accepted credit. The page that was out of
        // order wrote nothing.
        QCOMPARE(p.repository.revision(), 3);
    }

    void dwellingCreditsAWardsLastPageUnlessTheNextShares()
    {
        Plans p;
        const KhatmaModel plan = p.make(u"2:1"_s, u"3:200"_s, 20, KhatmaUnit::Days);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        int alone = -1;
        int shared = -1;
        for (int i = 0; i + 1 < spans.size(); ++i) {
            // Looks for a ward whose last page is not touched by the next one. It must span more
            // than one page, so that there are pages to turn before the last.
            if (spans[i].last < spans[i + 1].first && spans[i].last > spans[i].first && alone < 0)
                alone = i;
            // The opposite case: the next ward begins on the page where this one ends.
            if (spans[i].last == spans[i + 1].first && spans[i].last > spans[i].first && shared < 0)
                shared = i;
        }
        QVERIFY(alone >= 0 && shared >= 0);
        for (const int ward : {alone, shared}) {
            await(p.service.setPosition(plan, ward));
            QList<int> before;
            // Turns all pages of the ward but the last, which leaves the reading at last - 1 and
            // the last page as the next expected.
            for (int page = spans[ward].first; page < spans[ward].last; ++page)
                before.append(page);
            await(p.service.creditPages(before));
            const KhatmaModel turned = p.read(plan);
            QCOMPARE(turned.readThrough, spans[ward].last - 1);
            // The second argument marks the page as dwelt on, not turned. With a ward on pages 10
            // to 12, page 12 is credited if the next ward starts on 13, but not if it starts on
            // 12.
            await(p.service.creditPages({spans[ward].last}, true));
            const KhatmaModel dwelt = p.read(plan);
            if (ward == alone) {
                QCOMPARE(dwelt.readThrough, spans[ward].last);
                QCOMPARE(dwelt.currentWard(), std::optional(ward + 1));
            } else {
                // Left for the turn that reads on into the next ward.
                QCOMPARE(dwelt.readThrough, spans[ward].last - 1);
                QCOMPARE(dwelt.currentWard(), std::optional(ward));
            }
        }
    }

    void finishingAPlanOrStartingItsNextCycle_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::newRow("plain") << false;
        QTest::newRow("continuous") << true;
    }
    void finishingAPlanOrStartingItsNextCycle()
    {
        QFETCH(bool, continuous);
        Plans p;
        const KhatmaModel plan = p.make(u"78:1"_s, u"114:6"_s, 3, KhatmaUnit::Days, continuous);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        QList<int> pages;
        // Runs from the first page of the scope to its last, so pages shared by two wards are
        // listed once and a single call finishes the plan.
        for (int page = spans.first().first; page <= spans.last().last; ++page)
            pages.append(page);
        await(p.service.creditPages(pages));
        const KhatmaModel done = p.read(plan);
        if (continuous) {
            QVERIFY(done.isActive);
            QCOMPARE(done.cycle, 1);
            QCOMPARE(done.wardsDone(), 0);
            // Today's reading belongs to the cycle just finished, so the new one starts tomorrow,
            // with its wards and pages back at the beginning.
            QCOMPARE(done.startDate, u"2024-03-11"_s);
            QCOMPARE(done.readThrough, spans.first().first - 1);
            QCOMPARE(done.pagesLeft, std::optional(spans.last().last - spans.first().first + 1));
            QVERIFY(!done.completedDate);
        } else {
            QVERIFY(!done.isActive);
            QCOMPARE(done.completedDate, std::optional(u"2024-03-10"_s));
            QCOMPARE(done.pagesLeft, std::optional(0));
            QCOMPARE(done.wardsDone(), 3);
            QCOMPARE(done.readThrough, 602);
        }
        // The day keeps every page credited, even when the continuous plan has already reset its
        // own progress.
        QCOMPARE(await(p.repository.getDayEntry(plan.id, u"2024-03-10"_s))->pagesRead, int(pages.size()));
    }

    void twoPlansAreCreditedEachFromItsOwnPlace()
    {
        Plans p;
        const KhatmaModel ahead = p.wholeQuranByPages();
        const KhatmaModel fresh = p.wholeQuranByPages();
        await(p.service.setPosition(ahead, 9));
        const int page = p.read(ahead).readThrough + 1;
        // The page follows the reading of the first plan only. The other still expects page 1, so
        // it ignores this credit, and the roles swap when page 1 is credited below.
        await(p.service.creditPages({page}));
        QCOMPARE(p.read(ahead).readThrough, page);
        QCOMPARE(p.read(fresh).readThrough, 0);
        await(p.service.creditPages({1}));
        QCOMPARE(p.read(fresh).readThrough, 1);
        QCOMPARE(p.read(ahead).readThrough, page);
    }

    void aPlanOfAnotherEditionIsLeftAlone()
    {
        Plans p;
        const KhatmaModel plan = p.wholeQuranByPages();
        await(p.repository.updateKhatma(plan.id, {{u"mushaf_id"_s, u"another-edition"_s}}));
        const KhatmaModel other = p.read(plan);
        QVERIFY(!KhatmaPlanService::readsHere(other));
        QVERIFY(!await(p.service.wardPages(other)));
        // Page 1 is just what this plan would expect next, so only the edition id keeps it from
        // being credited.
        await(p.service.creditPages({1}));
        QCOMPARE(p.read(plan).readThrough, 0);
        QVERIFY(!await(p.repository.getDayEntry(plan.id, u"2024-03-10"_s)));
    }

    void unmarkingTakesTheWardOffTodayAndPullsTheReadingBack()
    {
        Plans p;
        const KhatmaModel plan = p.make(u"2:1"_s, u"3:200"_s, 10, KhatmaUnit::Days);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        await(p.service.markWard(plan, 0));
        await(p.service.markWard(plan, 1));
        QCOMPARE(p.read(plan).wardsDone(), 2);
        // The next day, ward 0 is taken back.
        p.clock.advance(24 * 3600 * 1000);
        // Gives the new day an entry of its own, so the checks can tell which day loses its
        // completed mark.
        await(p.repository.recordDay(plan.id, u"2024-03-11"_s, 1));
        await(p.service.markWard(p.read(plan), 0, false));
        const KhatmaModel now = p.read(plan);
        // Ward 1 stays done although ward 0 is open again. Done wards need not be contiguous, so
        // the count is 1 while the current ward is 0.
        QCOMPARE(now.wardsDone(), 1);
        QCOMPARE(now.currentWard(), std::optional(0));
        QCOMPARE(now.readThrough, spans.first().first - 1);
        // Only the day of the unmarking loses its mark. The 10th, when the ward was read, keeps
        // its own.
        QVERIFY(!await(p.repository.getDayEntry(plan.id, u"2024-03-11"_s))->completed);
        QVERIFY(await(p.repository.getDayEntry(plan.id, u"2024-03-10"_s))->completed);
        // Marking what is already so changes nothing.
        const int revision = p.repository.revision();
        await(p.service.markWard(now, 1));
        // The plan has ten wards, so 42 is out of range. Like the repeated mark before it, it
        // writes nothing, which the unchanged revision shows.
        await(p.service.markWard(now, 42));
        QCOMPARE(p.repository.revision(), revision);
    }

    void positionRestartRescheduleAndRename()
    {
        Plans p;
        const KhatmaModel plan = p.make(u"2:1"_s, u"3:200"_s, 10, KhatmaUnit::Days);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        await(p.service.setPosition(plan, 5));
        QCOMPARE(p.read(plan).wardsDone(), 5);
        QCOMPARE(p.read(plan).readThrough, spans.at(5).first - 1);
        await(p.service.reschedule(plan));
        KhatmaModel now = p.read(plan);
        // Five wards are done, so today should be day 6. Counting back five days from the 10th
        // gives a start on the 5th, and the pace is then neither ahead nor behind.
        QCOMPARE(now.startDate, u"2024-03-05"_s);
        QCOMPARE(now.dayNumberFor(kToday), 6);
        QCOMPARE(now.pace(kToday).ahead(), 0);
        await(p.service.setPosition(plan, 0));
        QCOMPARE(p.read(plan).wardsDone(), 0);
        QCOMPARE(p.read(plan).readThrough, spans.first().first - 1);
        // Writes the state of a finished plan straight into its columns, so that restart has
        // something to undo in each of them except cycle, which it must keep.
        await(p.repository.updateKhatma(plan.id, {{u"is_active"_s, qint64(0)}, {u"completed_date"_s, u"2024-03-01"_s},
                                                  {u"cycle"_s, qint64(2)}, {u"read_through"_s, qint64(90)}}));
        await(p.service.restart(plan));
        now = p.read(plan);
        QVERIFY(now.isActive);
        QVERIFY(!now.completedDate);
        QCOMPARE(now.startDate, u"2024-03-10"_s);
        QCOMPARE(now.cycle, 2);
        QCOMPARE(now.readThrough, spans.first().first - 1);
        await(p.service.rename(plan, u"ختمة الجمعة"_s));
        QCOMPARE(p.read(plan).title, u"ختمة الجمعة"_s);
    }

    void legacyPlansAreCutForTheWholeMushaf_data()
    {
        QTest::addColumn<int>("thumuns");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("wards");
        // The mushaf has 30 × 16 = 480 thumuns. Eight a day make one hizb and 480 / 8 = 60 wards;
        // six a day make three quarters of two thumuns each and 80 wards. Without either number
        // the plan falls back to 30 days.
        QTest::newRow("8 thumuns: a hizb a day") << 8 << 60 << 41 << "hizb" << 1 << 60;
        QTest::newRow("0 thumuns, 0 days: 30 days") << 0 << 0 << 1 << "days" << 30 << 30;
        QTest::newRow("16 thumuns: a juz") << 16 << 30 << 1 << "juz" << 1 << 30;
        QTest::newRow("6 thumuns: 3 quarters") << 6 << 80 << 1 << "rub" << 3 << 80;
    }
    void legacyPlansAreCutForTheWholeMushaf()
    {
        QFETCH(int, thumuns);
        QFETCH(int, days);
        QFETCH(int, currentPage);
        QFETCH(QString, unit);
        QFETCH(int, amount);
        QFETCH(int, wards);
        Plans p;
        // Called for its effect: the store opens its file and has its tables in place before the
        // raw insert below needs them.
        await(p.repository.getActiveKhatmas());
        {
            // A second connection to the same file, closed at the end of this block before the
            // service reads the row. The insert leaves out unit, scope and edition, which the
            // upgrade has to fill in.
            Database db = Database::open(p.dir.filePath(u"khatma.db"_s), OpenOptions{}).result();
            db.rawInsert(u"INSERT INTO khatmas (title, plan_type, daily_pages, daily_thumuns, duration_days, start_date, "
                         "current_page, is_active, created_at) VALUES ('قديمة', 'custom', 0, ?, ?, '2024-03-01', ?, 1, "
                         "'2024-03-01T08:00:00.000')"_s,
                         {qint64(thumuns), qint64(days), qint64(currentPage)})
                .waitForFinished();
            db.close().waitForFinished();
        }
        await(p.service.upgradeLegacy());
        const KhatmaModel plan = await(p.repository.getActiveKhatmas()).first();
        QVERIFY(plan.isScoped());
        QCOMPARE(plan.schema, 2);
        QCOMPARE(khatmaUnitKey(*plan.unit), unit);
        QCOMPARE(plan.amount, amount);
        QCOMPARE(plan.wardCount(), wards);
        QCOMPARE(plan.scopeFrom, std::optional(u"1:1"_s));
        QCOMPARE(plan.scopeTo, std::optional(u"114:6"_s));
        QCOMPARE(plan.mushafId, std::optional(u"libya-sadafiyyah-qaloon"_s));
        // The current page is the one being read, so it does not count as read: 41 becomes 40, and
        // 1 becomes 0.
        QCOMPARE(plan.readThrough, std::max(0, currentPage - 1));
        const QList<KhatmaWardPages> spans = p.spans(plan);
        int read = 0;
        // Counts the leading wards that end by the read page and stops at the first that does not,
        // so a ward read only in part is not counted as done.
        while (read < spans.size() && spans[read].last <= plan.readThrough)
            ++read;
        QCOMPARE(plan.wardsDone(), read);
        QCOMPARE(plan.pagesLeft, std::optional(602 - plan.readThrough));
        // A second run finds nothing to convert.
        const int revision = p.repository.revision();
        await(p.service.upgradeLegacy());
        QCOMPARE(p.repository.revision(), revision);
    }

    void creditsAndMarksStartedTogetherAllCount()
    {
        Plans p(DatabaseExecution::Worker);
        const KhatmaModel plan = p.wholeQuranByPages();
        await(p.service.setPosition(plan, 9));
        const int page = p.read(plan).readThrough + 1;
        // Started without waiting: the second credit reads the plan the first one wrote.
        QFuture<void> first = p.service.creditPages({page});
        QFuture<void> second = p.service.creditPages({page + 1});
        // Only the second future is awaited. Finding the first one finished as well shows that the
        // service runs them one after the other.
        await(second);
        QVERIFY(first.isFinished());
        QCOMPARE(p.read(plan).readThrough, page + 1);
        // A credit beside a ward marked by hand keeps both: the ward after the current one is
        // marked, then the page after it credited, which finishes the current ward too.
        const KhatmaModel before = p.read(plan);
        const QList<KhatmaWardPages> spans = p.spans(plan);
        const int current = *before.currentWard();
        KhatmaDoneSet marked = before.done();
        // markKhatmaWard changes the local set and returns the read page that results. This works
        // out beforehand where the stored plan will stand after the mark, so the next page is
        // known while both operations are still pending.
        const int page2 = markKhatmaWard(marked, current + 1, before.readThrough, spans) + 1;
        QFuture<void> mark = p.service.markWard(plan, current + 1);
        QFuture<void> credit = p.service.creditPages({page2});
        await(credit);
        QVERIFY(mark.isFinished());
        const KhatmaModel now = p.read(plan);
        QCOMPARE(now.readThrough, page2);
        QVERIFY(now.done()[current]);
        QVERIFY(now.done()[current + 1]);
    }

    void aFailedCreditIsLoggedAndNeverFails()
    {
        QTemporaryDir dir;
        // An ordinary file takes the name that the store's path needs as a folder, so the database
        // under it cannot be opened.
        QFile blocker(dir.filePath(u"blocked"_s));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        KhatmaRepository broken(dir.filePath(u"blocked/khatma.db"_s), Clock::system(), DatabaseExecution::Inline);
        KhatmaPlanService service({&broken, [] { return Plans::sharedMushaf(); }});
        // Besides hiding the message, this makes the test fail if it never comes, so it also
        // proves that the failure is logged.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[KhatmaPlanService\\] credit failed: .+$"_s));
        QFuture<void> credit = service.creditPages({1});
        // Would rethrow if the error had reached the future. The credit has to finish normally,
        // with the revision still at 0.
        await(credit);
        QVERIFY(!credit.isCanceled());
        QCOMPARE(broken.revision(), 0);
        // Nothing is credited for an empty list, and nothing is read.
        await(service.creditPages({}));
    }

private:
    QString m_root;
    MemoryPreferenceStore m_prefs;
    // Held for the life of the test object, so the temporary folders stay in place through every
    // test.
    std::unique_ptr<testing::TempAppFolders> m_folders;
};

// Starts a core application without a GUI, which provides the event loop that await depends on.
// The moc file is included afterwards because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestKhatmaPlanService)
#include "tst_khatma_plan_service.moc"
