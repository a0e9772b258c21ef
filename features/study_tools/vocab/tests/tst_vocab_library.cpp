// What a round is drawn from: the placement kept per word asset object, the reader's
// reading-plan portion over a scripted plan store, the juz's bounds, the page loads, and the
// source sheet's choice.

#include "data/khatma/khatma_model.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/khatma/khatma_mushaf.h"
#include "features/study_tools/vocab/vocab_copy.h"
#include "features/study_tools/vocab/vocab_library.h"
#include "features/study_tools/vocab/vocab_round_opening.h"
#include "features/study_tools/vocab/vocab_source_sheet_state.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

using AssetPtr = MushafWordRepository::AssetPtr;

// Page 5: 2:5 words 1..4; page 6: 2:6 words 1..3.
AssetPtr smallAsset()
{
    // The content is encoded and parsed again instead of being built in memory, so the tests read
    // words through the same format code as a real asset. Each call parses anew and gives a
    // distinct object, which the placement test relies on.
    MushafWordAssetContent content;
    MushafWordPageEntry five{5, 0, {}, {}, {}};
    for (int w = 1; w <= 4; ++w)
        five.words.append({2, 5, w, 0, 0});
    MushafWordPageEntry six{6, 0, {}, {}, {}};
    for (int w = 1; w <= 3; ++w)
        six.words.append({2, 6, w, 0, 0});
    content.pages = {five, six};
    return MushafWordAsset::parse(encodeMushafWordAsset(content));
}

// The page's words over an ink map of no contours (the words have none either).
MushafWordIndexPtr wordIndex(const AssetPtr& asset, int page)
{
    return std::make_shared<const MushafWordIndex>(asset->page(page), std::make_shared<const MushafPageInkMap>());
}

// The defaults ask about the ayah's first word alone. An item's id is built from the first three
// numbers: quizAt(2, 6, 2) comes back as "2:6:2", whatever the count is.
QuizQuestion quizAt(int surah, int ayah, int first = 1, int count = 1)
{
    return {surah, ayah, first, count, u"w"_s, u"right"_s, {u"wrong one"_s, u"wrong two"_s}};
}

// The page comes before the first word, so placed(2, 5, 5, 3) is word 3 of 2:5 on page 5. The page
// is taken as given and not looked up: placed(3, 1) also claims page 5. The right meaning stands
// first among the options.
VocabItem placed(int surah, int ayah, int page = 5, int first = 1)
{
    return VocabItem{quizAt(surah, ayah, first), page, {u"right"_s, u"wrong one"_s, u"wrong two"_s}};
}

// The order of the items is kept, so comparing these lists checks the sorting as well as the
// content.
QStringList idsOf(const QList<VocabItem>& items)
{
    QStringList out;
    for (const VocabItem& i : items)
        out << i.id();
    return out;
}

// A finished future of one value (a list stays one value).
template <class T>
QFuture<T> ready(T value)
{
    // Moving matters here: Qt also has an overload for a const list reference, which gives a
    // future of the list's elements. An rvalue picks the overload that keeps the list whole.
    return QtFuture::makeReadyFuture(std::move(value));
}

template <class T>
T await(QFuture<T> future)
{
    // Waiting this way runs the event loop, so continuations queued on this thread can finish; a
    // plain blocking wait would not let them. A future that failed also counts as finished, and
    // result() then throws its exception into the test.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        qFatal("a future did not finish");
    return future.result();
}

// 2:1 … 2:10, then 3:1 … 3:5: one weight and page each.
std::shared_ptr<const KhatmaMushaf> planMushaf()
{
    // Surah 4 is left out on purpose for the tests below: a ward that starts at 4:1 has no place
    // in this index.
    QList<KhatmaAyah> ayahs;
    for (int a = 1; a <= 10; ++a)
        ayahs.append({2, a});
    for (int a = 1; a <= 5; ++a)
        ayahs.append({3, a});
    const QList<int> ones(ayahs.size(), 1);
    return std::make_shared<const KhatmaMushaf>(KhatmaAyahIndex(ayahs, ones, ones, {}), ones, QHash<int, QString>{});
}

// A scoped plan over the wards starting at `starts`, up to `end`, with the first `done` wards done.
KhatmaModel plan(qint64 id, const QString& starts, const QString& end, QList<int> done,
                 std::optional<QString> edition = u"libya-sadafiyyah-qaloon"_s)
{
    // One ward per comma-separated start: "2:1,2:5,2:8" gives three. A ward ends just before the
    // next one's start and the last ends at `end`, so with "2:10" they are 2:1 to 2:4, 2:5 to 2:7
    // and 2:8 to 2:10.
    const int wards = int(starts.count(u',')) + 1;
    // The set is sized by the ward count, so the numbers in `done` count from 0 and must stay
    // below it.
    KhatmaDoneSet set(wards);
    for (int w : done)
        set.set(w);
    // The plan goes through fromMap as a stored row would, so the keys must match the ones it
    // reads.
    QVariantMap row{{u"id"_s, id},
                    {u"title"_s, u"t"_s},
                    {u"plan_type"_s, u"custom"_s},
                    {u"daily_pages"_s, 1},
                    {u"duration_days"_s, wards},
                    {u"start_date"_s, u"2026-01-01"_s},
                    {u"current_page"_s, 1},
                    {u"is_active"_s, 1},
                    {u"created_at"_s, u"2026-01-01T00:00:00.000"_s},
                    {u"schema"_s, 2},
                    {u"ward_starts"_s, starts},
                    {u"scope_to"_s, end},
                    {u"done_wards"_s, set.encode()}};
    // With nullopt the key is left out altogether, which makes a plan that names no edition, as
    // opposed to one that names another.
    if (edition)
        row.insert(u"mushaf_id"_s, *edition);
    return KhatmaModel::fromMap(row);
}

// The ports answer at once. The label carries the plan's id and the ward's number, so a test can
// tell from the text alone which plan and which ward were picked.
VocabPlanPorts scriptedPlans(QList<KhatmaModel> plans)
{
    VocabPlanPorts ports;
    ports.activePlans = [plans] { return ready(plans); };
    ports.mushaf = [] { return QtFuture::makeReadyFuture(planMushaf()); };
    ports.wardLabel = [](const KhatmaModel& p, int ward) {
        return QtFuture::makeReadyFuture(u"plan %1 ward %2"_s.arg(p.id).arg(ward));
    };
    return ports;
}

// All of these claim page 5, so the ward and juz tests can only tell them apart by ayah. The gaps
// at 2:4 and 2:8 let a portion start or end on an ayah that has no item, and 4:1 lies past the end
// of planMushaf().
QList<VocabItem> planItems()
{
    return {placed(2, 3), placed(2, 5), placed(2, 6), placed(2, 7), placed(2, 9), placed(3, 1), placed(4, 1)};
}

// Only the two fields that bound a juz are filled in; the others keep their defaults.
ThumunModel juzOpening(int juz, int surah, int ayah)
{
    ThumunModel t;
    t.juz = juz;
    t.openingAyah = ThumunAyahRef{surah, ayah};
    return t;
}

// The subtitle and detail are fillers for the sheet tests, which look at the kind and the items.
VocabSource source(VocabSourceKind kind, QList<VocabItem> items)
{
    return {kind, u"s"_s, u"d"_s, std::move(items)};
}

} // namespace

// The library is driven through its ports: each test supplies lambdas that return futures, so no
// database or asset file is needed. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class TestVocabLibrary : public QObject
{
    Q_OBJECT

private slots:
    // The quiz is placed once per word asset object; a new object places again, and callers
    // arriving while a placement waits for the quiz share it.
    void thePlacementIsKeptPerAssetObject()
    {
        // The ports capture this variable and `quiz` by reference, so assigning a new value later
        // in the test changes what the library gets on its next call.
        AssetPtr asset = smallAsset();
        int quizLoads = 0;
        // A promise left open holds the first placement in its waiting state until the test adds
        // the result, which is how the second caller can arrive in the middle.
        auto quiz = std::make_shared<QPromise<QList<QuizQuestion>>>();
        VocabLibraryPorts ports;
        ports.wordAsset = [&asset] { return QtFuture::makeReadyFuture(asset); };
        ports.quiz = [&] {
            ++quizLoads;
            return quiz->future();
        };
        VocabLibrary library(ports);
        quiz->start();
        QFuture<QList<VocabItem>> first = library.all();
        QFuture<QList<VocabItem>> second = library.all();
        // The questions come out of order, and the last covers words 4 and 5 of an ayah with four
        // words. The expected ids therefore show two things: the items are sorted by place, and a
        // question whose words are not all in the asset is dropped.
        quiz->addResult(QList<QuizQuestion>{quizAt(2, 6, 2), quizAt(2, 5, 1), quizAt(2, 5, 4, 2)});
        quiz->finish();
        QCOMPARE(idsOf(await(first)), (QStringList{u"2:5:1"_s, u"2:6:2"_s}));
        QCOMPARE(idsOf(await(second)), idsOf(first.result()));
        QCOMPARE(library.placements(), 1);
        QCOMPARE(quizLoads, 1);

        // This call comes after the placement has finished, unlike the second one above, and must
        // reuse the kept result.
        await(library.all());
        QCOMPARE(library.placements(), 1);

        asset = smallAsset(); // the same content, another object
        // The new promise has to be in place and finished before all() is called again, because
        // the port hands out whatever `quiz` points to then. Its different question proves that
        // the second placement read the quiz again.
        quiz = std::make_shared<QPromise<QList<QuizQuestion>>>();
        quiz->start();
        quiz->addResult(QList<QuizQuestion>{quizAt(2, 6, 3)});
        quiz->finish();
        QCOMPARE(idsOf(await(library.all())), (QStringList{u"2:6:3"_s}));
        QCOMPARE(library.placements(), 2);
    }

    void noAssetOrNoQuizGivesNothing()
    {
        // Starts as null for the case of no word asset. It is filled in below while the quiz still
        // fails, so each cause is seen on its own.
        AssetPtr asset;
        bool quizFails = true;
        VocabLibraryPorts ports;
        ports.wordAsset = [&asset] { return QtFuture::makeReadyFuture(asset); };
        ports.quiz = [&quizFails] {
            return quizFails ? QtFuture::makeExceptionalFuture<QList<QuizQuestion>>(
                                   std::make_exception_ptr(std::runtime_error("no quiz")))
                             : ready(QList<QuizQuestion>{quizAt(2, 5)});
        };
        ports.pageHeader = [](int) { return QtFuture::makeReadyFuture(std::optional<std::pair<QString, int>>()); };
        ports.plans = scriptedPlans({});
        VocabLibrary library(ports);
        QVERIFY(await(library.all()).isEmpty());
        asset = smallAsset();
        QVERIFY(await(library.all()).isEmpty());
        // Every source empty, in its order.
        const QList<VocabSource> none = await(library.sources(5));
        // The three sources are there even when nothing can be asked, in a fixed order that the
        // sheet's tests also use for their rows.
        QCOMPARE(none.size(), 3);
        QCOMPARE(none[0].kind, VocabSourceKind::ward);
        QCOMPARE(none[1].kind, VocabSourceKind::page);
        QCOMPARE(none[2].kind, VocabSourceKind::juz);
        for (const VocabSource& s : none)
            QVERIFY(s.items.isEmpty());
        // A failed quiz is asked again.
        quizFails = false;
        // The asset object is the same one as during the failure, so an empty result kept for it
        // would show up here as a missing item.
        QCOMPARE(idsOf(await(library.all())), (QStringList{u"2:5:1"_s}));
    }

    void theWardSourceIsTheFirstPlanThatGivesAPortion_data()
    {
        QTest::addColumn<QList<KhatmaModel>>("plans");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("label");
        // With the end at 2:10, the items of planItems() fall as 2:3 in ward 0, 2:5, 2:6 and 2:7
        // in ward 1, and 2:9 in ward 2.
        const QString starts = u"2:1,2:5,2:8"_s;
        QTest::newRow("no plan") << QList<KhatmaModel>{} << QStringList{} << QString();
        QTest::newRow("every ward done") << QList<KhatmaModel>{plan(1, starts, u"2:10"_s, {0, 1, 2})} << QStringList{}
                                         << QString();
        QTest::newRow("another edition") << QList<KhatmaModel>{plan(1, starts, u"2:10"_s, {}, u"other"_s)}
                                         << QStringList{} << QString();
        // Ward 0 is done, so the next portion starts at 4:1, which planMushaf() does not hold.
        QTest::newRow("a portion the index cannot place")
            << QList<KhatmaModel>{plan(1, u"2:1,4:1"_s, u"4:5"_s, {0})} << QStringList{} << QString();
        QTest::newRow("the first ward") << QList<KhatmaModel>{plan(1, starts, u"2:10"_s, {})}
                                        << QStringList{u"2:3:1"_s} << u"plan 1 ward 0"_s;
        // A missing edition does not rule a plan out. Wards 0 and 1 are done, so the portion is
        // ward 2, from 2:8 to 2:10.
        QTest::newRow("a plan naming no edition")
            << QList<KhatmaModel>{plan(1, starts, u"2:10"_s, {0, 1}, std::nullopt)} << QStringList{u"2:9:1"_s}
            << u"plan 1 ward 2"_s;
        // Plan 1 has no ward left and plan 2's portion cannot be placed, so plan 3 gives its ward
        // 1. Plan 4 could give a portion too but comes later in the list and must not be used or
        // merged in.
        QTest::newRow("a good plan after skipped ones")
            << QList<KhatmaModel>{plan(1, starts, u"2:10"_s, {0, 1, 2}), plan(2, u"2:1,4:1"_s, u"4:5"_s, {0}),
                                  plan(3, starts, u"2:10"_s, {0}), plan(4, starts, u"2:10"_s, {})}
            << QStringList{u"2:5:1"_s, u"2:6:1"_s, u"2:7:1"_s} << u"plan 3 ward 1"_s;
        // The last ward runs from 2:9 to 3:2, so the range has to be followed in mushaf order
        // across the surahs and not by ayah number within one.
        QTest::newRow("a portion over a surah's end")
            << QList<KhatmaModel>{plan(1, u"2:1,2:9"_s, u"3:2"_s, {0})} << QStringList{u"2:9:1"_s, u"3:1:1"_s}
            << u"plan 1 ward 1"_s;
    }
    void theWardSourceIsTheFirstPlanThatGivesAPortion()
    {
        QFETCH(QList<KhatmaModel>, plans);
        QFETCH(QStringList, items);
        QFETCH(QString, label);
        const VocabSource ward = await(vocabWardSource(planItems(), scriptedPlans(plans)));
        QCOMPARE(ward.kind, VocabSourceKind::ward);
        QCOMPARE(idsOf(ward.items), items);
        // An empty label in the table marks the rows where no plan gives a portion. The whole
        // source is then compared, not just its empty list.
        if (label.isEmpty()) {
            QCOMPARE(ward, vocabNoWardSource());
            QCOMPARE(ward.detail, u"لا ورد لك اليوم: ابدأ ختمة من «ختمتي»"_s);
        } else {
            QCOMPARE(ward.detail, label);
            QCOMPARE(ward.subtitle, VocabCopy::wardSubtitle(label));
        }
    }

    void aFailingPlanStoreGivesTheNoPortionForm()
    {
        // With working ports this plan would give ward 0 and its item 2:3, so the empty form can
        // only come from the failure.
        VocabPlanPorts ports = scriptedPlans({plan(1, u"2:1,2:5"_s, u"2:10"_s, {})});
        ports.mushaf = [] {
            return QtFuture::makeExceptionalFuture<std::shared_ptr<const KhatmaMushaf>>(
                std::make_exception_ptr(std::runtime_error("no mushaf")));
        };
        QCOMPARE(await(vocabWardSource(planItems(), ports)), vocabNoWardSource());
        // The ports are built afresh so that the second failure is the plan store's alone. An
        // exception let through by vocabWardSource would be thrown again by await and fail the
        // test.
        ports = scriptedPlans({});
        ports.activePlans = [] {
            return QtFuture::makeExceptionalFuture<QList<KhatmaModel>>(std::make_exception_ptr(std::runtime_error("db")));
        };
        QCOMPARE(await(vocabWardSource(planItems(), ports)), vocabNoWardSource());
    }

    void theJuzRunsToTheNextJuzOpening_data()
    {
        QTest::addColumn<int>("juz");
        QTest::addColumn<bool>("haveTable");
        QTest::addColumn<QStringList>("items");
        // Juz 2 opens at 2:7 and juz 3 at 2:10, so the range is 2:7 up to but not including 2:10.
        QTest::newRow("a middle juz") << 2 << true << QStringList{u"2:7:1"_s, u"2:9:1"_s};
        QTest::newRow("the first juz") << 1 << true << QStringList{u"2:3:1"_s, u"2:5:1"_s, u"2:6:1"_s};
        // No opening follows juz 30 in the table, so it has no upper bound and takes 4:1 as well.
        QTest::newRow("juz 30 to the end") << 30 << true << QStringList{u"3:1:1"_s, u"4:1:1"_s};
        QTest::newRow("a juz the table lacks") << 29 << true << QStringList{};
        QTest::newRow("no juz") << 0 << true << QStringList{};
        QTest::newRow("no thumun table") << 2 << false << QStringList{};
    }
    void theJuzRunsToTheNextJuzOpening()
    {
        QFETCH(int, juz);
        QFETCH(bool, haveTable);
        QFETCH(QStringList, items);
        // An empty optional stands for a table that could not be had, which is different from a
        // table without the asked juz; both end in an empty source.
        std::optional<QList<ThumunModel>> table;
        if (haveTable)
            table = QList<ThumunModel>{juzOpening(1, 1, 1), juzOpening(2, 2, 7), juzOpening(3, 2, 10), juzOpening(30, 3, 1)};
        const VocabSource juzSource = VocabLibrary::juzSource(planItems(), juz, table);
        QCOMPARE(juzSource.kind, VocabSourceKind::juz);
        QCOMPARE(idsOf(juzSource.items), items);
        // The texts are set from the juz number even in the rows where the source has no items.
        QCOMPARE(juzSource.subtitle, VocabCopy::juzDetail(juz));
        QCOMPARE(juzSource.detail, VocabCopy::juzDetail(juz));
    }

    void theSourcesOfAPage()
    {
        VocabLibraryPorts ports;
        ports.wordAsset = [asset = smallAsset()] { return QtFuture::makeReadyFuture(asset); };
        ports.quiz = [] { return ready(QList<QuizQuestion>{quizAt(2, 5, 2), quizAt(2, 6, 1)}); };
        // Every page is put in juz 1, and only page 5 has a surah name, which is what the two page
        // details compared below depend on.
        ports.pageHeader = [](int page) {
            return QtFuture::makeReadyFuture(std::optional(std::pair(page == 5 ? u"البقرة"_s : QString(), 1)));
        };
        // Juz 2 opens at 2:6, so juz 1 stops before it and the juz source holds 2:5:2 but not
        // 2:6:1.
        ports.juzOpenings = [] {
            return ready(std::optional(QList<ThumunModel>{juzOpening(1, 1, 1), juzOpening(2, 2, 6)}));
        };
        ports.plans = scriptedPlans({});
        VocabLibrary library(ports);
        const QList<VocabSource> sources = await(library.sources(5));
        QCOMPARE(sources.size(), 3);
        QCOMPARE(sources[0], vocabNoWardSource());
        QCOMPARE(sources[1].kind, VocabSourceKind::page);
        QCOMPARE(sources[1].subtitle, VocabCopy::pageSubtitle(5));
        QCOMPARE(sources[1].detail, VocabCopy::pageDetail(u"البقرة"_s, 5));
        QCOMPARE(idsOf(sources[1].items), (QStringList{u"2:5:2"_s}));
        QCOMPARE(idsOf(sources[2].items), (QStringList{u"2:5:2"_s}));
        QCOMPARE(sources[2].detail, VocabCopy::juzDetail(1));
        // The page without a surah name: only the page in the detail.
        QCOMPARE(await(library.sources(6))[1].detail, VocabCopy::pageDetail(QString(), 6));
        // Two calls for the sources of two pages still share a single placement.
        QCOMPARE(library.placements(), 1);
    }

    // Each distinct page once, one after another; a page without its word layer left out.
    void printedPagesLoadEachDistinctPage()
    {
        QList<int> asked;
        const AssetPtr asset = smallAsset();
        VocabLibraryPorts ports;
        ports.pageWords = [&](int page) {
            asked.append(page);
            MushafWordIndexPtr index;
            // Page 7 gets a null index, the form in which the port reports a page without words.
            if (page != 7)
                index = wordIndex(asset, page);
            return QtFuture::makeReadyFuture(index);
        };
        VocabLibrary library(ports);
        const QMap<int, MushafWordIndexPtr> pages = await(library.printedPages({6, 5, 6, 7}));
        // The port is asked in the order of first mention, with the repeated 6 dropped, and page 7
        // is asked though it yields nothing. The result is a map, so its keys come out sorted.
        QCOMPARE(asked, (QList<int>{6, 5, 7}));
        QCOMPARE(pages.keys(), (QList<int>{5, 6}));
    }

    void theSheetSelectsThePresetElseThePageElseAnyWithWords_data()
    {
        QTest::addColumn<QList<int>>("sizes"); // items of ward, page, juz
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("selected");
        QTest::newRow("the preset") << QList<int>{1, 1, 1} << int(VocabSourceKind::juz) << 2;
        QTest::newRow("an empty preset: the page") << QList<int>{1, 1, 0} << int(VocabSourceKind::juz) << 1;
        // The preset ward and the page are both empty, so the choice falls to the first source
        // that has words, the juz in row 2.
        QTest::newRow("an empty preset and page: the first") << QList<int>{0, 0, 1} << int(VocabSourceKind::ward) << 2;
        QTest::newRow("the ward first when the page is empty")
            << QList<int>{1, 0, 1} << int(VocabSourceKind::page) << 0;
        // A selection of -1 means there is nothing to start, and canStart() has to be false with
        // it.
        QTest::newRow("every source empty") << QList<int>{0, 0, 0} << int(VocabSourceKind::page) << -1;
    }
    void theSheetSelectsThePresetElseThePageElseAnyWithWords()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, preset);
        QFETCH(int, selected);
        // The rows follow this order, so the position in `sizes`, the row and the expected
        // selection all use the same index.
        const VocabSourceKind kinds[] = {VocabSourceKind::ward, VocabSourceKind::page, VocabSourceKind::juz};
        QList<VocabSource> sources;
        for (int i = 0; i < 3; ++i)
            sources.append(source(kinds[i], sizes[i] ? QList<VocabItem>{placed(2, 5 + i)} : QList<VocabItem>{}));
        VocabSourceSheetState state(sources, VocabMemory(), {VocabSourceKind(preset), 5});
        QCOMPARE(state.selected(), selected);
        QCOMPARE(state.canStart(), selected >= 0);
        const QVariantList rows = state.rows();
        for (int i = 0; i < 3; ++i) {
            const QVariantMap row = rows[i].toMap();
            QCOMPARE(row[u"enabled"_s].toBool(), sizes[i] > 0);
            // An empty source shows a blank count instead of a zero.
            QCOMPARE(row[u"count"_s].toString(), sizes[i] ? VocabCopy::words(1) : QString());
            QCOMPARE(row[u"selected"_s].toBool(), i == selected);
        }
    }

    void theSheetClosesWithItsChoice()
    {
        QList<VocabSource> sources{source(VocabSourceKind::ward, {}), source(VocabSourceKind::page, {placed(2, 5)}),
                                   source(VocabSourceKind::juz, {placed(2, 5), placed(2, 6)})};
        // A stored 0 marks 2:6:1 as missed. Only the juz source holds that word, so
        // startsWithMissed() has to turn from false to true when the selection moves there.
        VocabSourceSheetState state(sources, VocabMemory(QHash<QString, int>{{u"2:6:1"_s, 0}}), {VocabSourceKind::page, 7});
        QSignalSpy chosen(&state, &VocabSourceSheetState::chosen);
        QVERIFY(!state.startsWithMissed());
        state.select(0); // empty: stays on the page
        QCOMPARE(state.selected(), 1);
        state.select(2);
        QVERIFY(state.startsWithMissed());
        state.setSize(6); // not offered
        QCOMPARE(state.size(), 7);
        state.setSize(10);
        // Starting twice and then dismissing must still give one signal; whoever opened the sheet
        // would otherwise get a second choice after it had closed.
        state.start();
        state.start();
        state.dismiss();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0], (QVariantList{2, 10}));
    }

    void theSheetOpensAt520PixelsWithinItsBounds_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("fraction");
        // The fraction is 520 divided by the height, kept between 0.3 and 0.94: 520 / 2000 = 0.26
        // is raised to 0.3, 520 / 1040 is 0.5 exactly, and 520 / 500 = 1.04 is lowered to 0.94.
        QTest::newRow("a tall window") << 2000.0 << 0.3;
        QTest::newRow("1040 px") << 1040.0 << 0.5;
        QTest::newRow("a short window") << 500.0 << 0.94;
    }
    void theSheetOpensAt520PixelsWithinItsBounds()
    {
        QFETCH(double, height);
        QFETCH(double, fraction);
        QCOMPARE(vocabSheetFraction(height), fraction);
    }

    // The round keeps only items whose page has a word index with all their words.
    void theRoundKeepsItemsWhoseWordsAreOnTheirPage()
    {
        const AssetPtr asset = smallAsset();
        // Page 6 has no entry, so the item of 2:6 is dropped although its word exists in the
        // asset.
        const QMap<int, MushafWordIndexPtr> pages{
            {5, wordIndex(asset, 5)}};
        // Words 3 and 4 are the last two of 2:5, so this item just fits. The next one starts at
        // word 4 and would need a word 5.
        VocabItem twoWords = placed(2, 5, 5, 3);
        twoWords.question.wordCount = 2;
        VocabItem pastTheAyah = placed(2, 5, 5, 4);
        pastTheAyah.question.wordCount = 2;
        const QList<VocabItem> kept
            = vocabItemsOnPages({placed(2, 6, 6), twoWords, pastTheAyah, placed(2, 5, 5, 1)}, pages);
        // The kept items stay in the order they were passed in, not sorted by word.
        QCOMPARE(idsOf(kept), (QStringList{u"2:5:3"_s, u"2:5:1"_s}));
    }
};

// No window is opened, so the core application is enough; it still provides the event loop that
// await needs.
QTEST_GUILESS_MAIN(TestVocabLibrary)
#include "tst_vocab_library.moc"
