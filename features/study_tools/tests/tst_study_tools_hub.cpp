// The study tools hub's state over a scripted search and a manual clock: the column rule, when
// a search runs, which answers are shown, each outcome's key, what a tapped hit and a tool row
// open.
#include "features/study_tools/study_tool_columns.h"
#include "features/study_tools/study_tools_hub_state.h"

#include "core/prefs/preference_store.h"
#include "features/search/search_history.h"
#include "features/search/search_navigation.h"
#include "features/search/search_targets.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using HubAnswer = std::optional<UniversalSearchResults>;

// A search that finishes only when the test says so. `asked` and `pending` grow together, so an
// index names both a query and its promise.
struct HubSearch
{
    QStringList asked;
    QList<std::shared_ptr<QPromise<HubAnswer>>> pending;

    // The returned function holds `this`, so the HubSearch must outlive the hub that calls it.
    QuranSearchScreenState::Search port()
    {
        return [this](const QString& text) {
            asked.append(text);
            pending.append(std::make_shared<QPromise<HubAnswer>>());
            pending.last()->start();
            return pending.last()->future();
        };
    }
    // The index is the order of asking, from 0. Searches may be answered out of order, which is
    // how a late answer is played, but each one only once.
    void answer(int index, HubAnswer results)
    {
        pending[index]->addResult(std::move(results));
        pending[index]->finish();
    }
};

SearchHit toolHit(StudyToolId tool)
{
    SearchHit hit;
    hit.kind = SearchHitKind::tool;
    hit.title = studyToolById(tool)->name;
    hit.target = std::make_shared<StudyToolTarget>(tool);
    return hit;
}

SearchHit ayahHit(int surah, int ayah)
{
    SearchHit hit;
    hit.kind = SearchHitKind::ayah;
    hit.title = u"البقرة"_s;
    hit.body = u"ذلك الكتاب"_s;
    hit.target = std::make_shared<AyahTarget>(surah, ayah);
    return hit;
}

// One tool hit and two ayat, which the results model shows as five rows with the two headings.
UniversalSearchResults toolsAnswer(const QString& query)
{
    UniversalSearchResults results;
    results.query = query;
    SearchSection tools;
    tools.kind = SearchHitKind::tool;
    tools.hits = {toolHit(StudyToolId::roots)};
    SearchSection ayat;
    ayat.hits = {ayahHit(2, 2), ayahHit(2, 5)};
    results.sections = {tools, ayat};
    return results;
}

// No sections, only the page number asked for. The fixture's page count of 602 supplies the other
// number in the message.
UniversalSearchResults missingPage(const QString& query)
{
    UniversalSearchResults results;
    results.query = query;
    results.missingPage = 900;
    return results;
}

// What the open port received, with the siblings kept as a count only.
struct Opened
{
    SearchHit hit;
    MushafHandoff handoff;
    QString query;
    int siblings = 0;
};

// Member order matters: ports() takes the addresses of history, clock, search and opened, so `hub`
// has to be declared last. It is then built after them and destroyed before them.
struct HubFixture
{
    MemoryPreferenceStore store;
    // The store arrives as an already finished future, so the history has no opening to wait for.
    SearchHistory history{[this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }};
    ManualClock clock;
    HubSearch search;
    QList<Opened> opened;
    StudyToolsHubState hub{ports()};

    QuranSearchScreenState::Ports ports()
    {
        QuranSearchScreenState::Ports p;
        p.search = search.port();
        p.history = &history;
        p.clock = &clock;
        p.open = [this](const SearchHit& hit, MushafHandoff handoff, const QString& query,
                        const QList<SearchHit>& siblings) {
            opened.append({hit, handoff, query, int(siblings.size())});
        };
        p.pageCount = [] { return 602; };
        return p;
    }
    // Types the text one letter more at a time, `gapMs` apart.
    void type(const QString& text, int gapMs)
    {
        // The clock also moves after the last letter. Three letters 170 apart are typed at 0, 170
        // and 340, and the clock ends at 510.
        for (qsizetype i = 1; i <= text.size(); ++i) {
            hub.textEdited(text.left(i));
            clock.advance(gapMs);
        }
    }
};

} // namespace

// Steps driven by the manual clock are checked at once. What follows an answer is polled with
// QTRY, because the future's result reaches the hub through the event loop.
class TestStudyToolsHub : public QObject
{
    Q_OBJECT

private slots:
    void columns_data();
    void columns();
    void lettersWithin180msMakeOneSearch();
    void onlySpacesKeepTheShelves();
    void clearingAPendingSearchRunsNone();
    void clearingDuringASearchShowsTheShelves();
    void overtakenAnswerChangesNothing();
    void outcomes_data();
    void outcomes();
    void aTappedHitIsRememberedAndPushed();
    void toolRowsOpenTheirTools();
    void groupsForTheView();
};

// The widths sit on both sides of the limit: 640 itself already gives two columns. The split
// depends on the tool counts of the app's five groups, so moving a tool between groups can change
// the expected indices.
void TestStudyToolsHub::columns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<QList<int>>>("columns");
    QTest::newRow("two at 640") << 640.0 << QList<QList<int>>{{0, 2, 4}, {1, 3}};
    QTest::newRow("two at 1280") << 1280.0 << QList<QList<int>>{{0, 2, 4}, {1, 3}};
    QTest::newRow("one at 639.9") << 639.9 << QList<QList<int>>{{0, 1, 2, 3, 4}};
    QTest::newRow("one at 0") << 0.0 << QList<QList<int>>{{0, 1, 2, 3, 4}};
}

void TestStudyToolsHub::columns()
{
    QFETCH(double, width);
    QFETCH(QList<QList<int>>, columns);
    QCOMPARE(studyToolColumns(width), columns);
    // A tie goes to the first column; the weight counts the tools and 2.
    const QList<StudyToolGroup> even = {{u"a"_s, {StudyToolId::tafsir}}, {u"b"_s, {StudyToolId::irab}},
                                        {u"c"_s, {StudyToolId::exam, StudyToolId::qa}}, {u"d"_s, {}}};
    // The weights are 3, 3, 4 and 2. Group a takes the first column on a 0-0 tie and b the empty
    // second; c meets 3-3 and goes first, making 7-3; d joins the lighter second, ending 7-5. The
    // empty group d still weighs 2.
    QCOMPARE(studyToolColumns(700, even), (QList<QList<int>>{{0, 2}, {1, 3}}));
}

// Each gap is shorter than the wait, so every letter restarts it. After typing, 170 ms have passed
// since the last letter, and the 10 ms added below complete the 180. Only the full text is asked,
// with no search for its beginnings.
void TestStudyToolsHub::lettersWithin180msMakeOneSearch()
{
    HubFixture f;
    f.type(u"جذر"_s, 170);
    QVERIFY(f.search.asked.isEmpty());
    QVERIFY(f.hub.searching());
    QCOMPARE(f.hub.bodyKey(), u"tools-loading"_s);
    f.clock.advance(10);
    QCOMPARE(f.search.asked, QStringList{u"جذر"_s});
}

// Each space is followed by 200 ms, longer than the wait, so a search would have run if blank text
// counted as a query.
void TestStudyToolsHub::onlySpacesKeepTheShelves()
{
    HubFixture f;
    QSignalSpy body(&f.hub, &StudyToolsHubState::bodyChanged);
    f.type(u"   "_s, 200);
    QVERIFY(f.search.asked.isEmpty());
    QVERIFY(!f.hub.searching());
    QCOMPARE(f.hub.bodyKey(), u"tools-shelves"_s);
}

// Clearing at 100 ms comes before the search is due; the further 1000 ms show that the wait was
// dropped and not merely delayed.
void TestStudyToolsHub::clearingAPendingSearchRunsNone()
{
    HubFixture f;
    f.hub.textEdited(u"نحو"_s);
    f.clock.advance(100);
    f.hub.clear();
    QCOMPARE(f.hub.bodyKey(), u"tools-shelves"_s);
    f.clock.advance(1000);
    QVERIFY(f.search.asked.isEmpty());
}

// Here the search has already been asked when the field is cleared, so its answer still arrives
// and is kept in answer(). An empty field must go on showing the shelves despite it, and the next
// query must show loading instead of that older answer.
void TestStudyToolsHub::clearingDuringASearchShowsTheShelves()
{
    HubFixture f;
    f.hub.textEdited(u"جذور"_s);
    f.clock.advance(180);
    QCOMPARE(f.search.asked.size(), 1);
    f.hub.clear();
    QCOMPARE(f.hub.bodyKey(), u"tools-shelves"_s);
    f.search.answer(0, toolsAnswer(u"جذور"_s));
    // Waits until the late answer has really landed; without this the key check below could pass
    // before it had any chance to change the body.
    QTRY_VERIFY(f.hub.answer().has_value());
    QCOMPARE(f.hub.bodyKey(), u"tools-shelves"_s);
    // The next query waits for its own answer.
    f.hub.textEdited(u"نحو"_s);
    QCOMPARE(f.hub.bodyKey(), u"tools-loading"_s);
    f.clock.advance(180);
    QCOMPARE(f.hub.bodyKey(), u"tools-loading"_s);
    f.search.answer(1, toolsAnswer(u"نحو"_s));
    QTRY_COMPARE(f.hub.bodyKey(), u"tools-results-نحو"_s);
}

// Two searches are under way and the first is answered last in importance: its text has been
// replaced, so it must neither change the body nor end the loading state.
void TestStudyToolsHub::overtakenAnswerChangesNothing()
{
    HubFixture f;
    f.hub.textEdited(u"جذ"_s);
    f.clock.advance(180);
    f.hub.textEdited(u"جذر"_s);
    f.clock.advance(180);
    // Made after both queries were asked, so the body changes they caused are not counted.
    QSignalSpy body(&f.hub, &StudyToolsHubState::bodyChanged);
    f.search.answer(0, std::nullopt);
    // That nothing happens can't be polled for, so the event loop gets a fixed 20 ms to deliver
    // the old answer.
    QTest::qWait(20);
    QCOMPARE(body.count(), 0);
    QVERIFY(f.hub.searching());
    f.search.answer(1, toolsAnswer(u"جذر"_s));
    QTRY_COMPARE(f.hub.bodyKey(), u"tools-results-جذر"_s);
    QVERIFY(!f.hub.searching());
}

// The title and message are checked for results too, where they hold the general texts. A single
// letter is still asked of the search, and its empty answer reads "short" instead of "none". The
// missing page is the one row with its own title and message.
void TestStudyToolsHub::outcomes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer"); // 0 nothing found, 1 results, 2 a missing page
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    const QString nothing = u"لا شيء بهذا الاسم"_s;
    const QString tryAnother = u"جرّب كلمة أخرى. اكتبها كما تُكتب اليوم، والتشكيل لا يلزم."_s;
    QTest::newRow("results") << u" جذر "_s << 1 << u"results"_s << u"tools-results-جذر"_s << nothing << tryAnother;
    QTest::newRow("nothing") << u"ززز"_s << 0 << u"none"_s << u"tools-none-ززز"_s << nothing << tryAnother;
    QTest::newRow("one letter") << u"ب"_s << 0 << u"short"_s << u"tools-short-ب"_s << nothing << tryAnother;
    QTest::newRow("one digit searches") << u"٥"_s << 1 << u"results"_s << u"tools-results-٥"_s << nothing << tryAnother;
    QTest::newRow("page 900 of 602") << u"900"_s << 2 << u"none"_s << u"tools-none-900"_s
                                     << u"لا توجد صفحة بهذا الرقم"_s << u"في هذا المصحف 602 صفحة."_s;
}

void TestStudyToolsHub::outcomes()
{
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, title);
    QFETCH(QString, message);
    HubFixture f;
    f.hub.textEdited(text);
    // Loading shows as soon as the text changes, before the 180 ms wait has begun to pass.
    QCOMPARE(f.hub.bodyKind(), u"loading"_s);
    f.clock.advance(180);
    QCOMPARE(f.search.asked, QStringList{text.trimmed()});
    // An empty UniversalSearchResults is an answer that found nothing, unlike the std::nullopt
    // used for the overtaken search.
    f.search.answer(0, answer == 1   ? toolsAnswer(text.trimmed())
                       : answer == 2 ? missingPage(text.trimmed())
                                     : UniversalSearchResults{});
    QTRY_VERIFY(!f.hub.searching());
    QCOMPARE(f.hub.bodyKind(), kind);
    QCOMPARE(f.hub.bodyKey(), key);
    QCOMPARE(f.hub.noResultsTitle(), title);
    QCOMPARE(f.hub.noResultsMessage(), message);
}

void TestStudyToolsHub::aTappedHitIsRememberedAndPushed()
{
    HubFixture f;
    f.hub.textEdited(u"ذلك الكتاب"_s);
    f.clock.advance(180);
    f.search.answer(0, toolsAnswer(u"ذلك الكتاب"_s));
    QTRY_COMPARE(f.hub.bodyKind(), u"results"_s);
    // Row 0 is the tools' heading, row 1 its hit; then the ayat's heading and two ayat.
    SearchResultsModel* rows = f.hub.results();
    QCOMPARE(rows->rowCount(), 5);
    // Row 3 is ayah 2:2, the first hit under the second heading. Its siblings are the 2 ayat of
    // its own section, without the tool hit.
    rows->tap(3);
    QCOMPARE(f.opened.size(), 1);
    QCOMPARE(f.opened[0].handoff, MushafHandoff::push);
    QCOMPARE(f.opened[0].query, u"ذلك الكتاب"_s);
    QCOMPARE(f.opened[0].siblings, 2);
    // The history is written through its store's future, so the entry is waited for.
    QTRY_COMPARE(f.history.entries(), QStringList{u"ذلك الكتاب"_s});
}

// Tool rows bypass the fixture's open port and go straight to SearchNavigation, so the screens
// port is what has to be replaced here.
void TestStudyToolsHub::toolRowsOpenTheirTools()
{
    struct Pushed
    {
        QString screen;
        QVariantMap properties;
    };
    QList<Pushed> pushed;
    QStringList badges;
    int exams = 0;
    SearchScreensPort port;
    port.pushStudyScreen = [&](const QString& screen, const QVariantMap& properties, QQuickItem*) {
        pushed.append({screen, properties});
        return true;
    };
    port.openExam = [&](QQuickItem*) { ++exams; };
    port.markFeatureOpened = [&](const QString& id) { badges.append(id); };
    SearchNavigation::setScreensForTesting(port);

    HubFixture f;
    f.hub.openTool(u"roots"_s);
    f.hub.openTool(u"translations"_s);
    f.hub.openTool(u"exam"_s);
    f.hub.openTool(u"no-such-tool"_s);
    // Taken out before the checks: a failing QCOMPARE returns from the function, which would leave
    // the process-wide port holding references to dead locals.
    SearchNavigation::setScreensForTesting(std::nullopt);

    // Each known tool marks its badge as "study." and its name, and the unknown name marks none.
    QCOMPARE(badges, (QStringList{u"study.roots"_s, u"study.translations"_s, u"study.exam"_s}));
    // Three tools opened but only two are pushes, because the exam has its own port function.
    QCOMPARE(pushed.size(), 2);
    QCOMPARE(pushed[0].screen, u"CorpusRootsScreen"_s);
    QCOMPARE(pushed[1].screen, u"LibraryPacksScreen"_s);
    QCOMPARE(pushed[1].properties.value(u"kind"_s).toString(), u"translation"_s);
    QCOMPARE(exams, 1);
}

// The counts, positions and texts are those of the app's own tool list, so editing that list means
// editing this test.
void TestStudyToolsHub::groupsForTheView()
{
    HubFixture f;
    const QVariantList groups = f.hub.groups();
    QCOMPARE(groups.size(), 5);
    const QVariantList first = groups[0].toMap().value(u"tools"_s).toList();
    QCOMPARE(first.size(), 6);
    const QVariantMap encyclopedia = first[2].toMap();
    QCOMPARE(encyclopedia.value(u"name"_s).toString(), u"mawsuah"_s);
    QCOMPARE(encyclopedia.value(u"glyph"_s).toString(), u"books"_s);
    QVERIFY(encyclopedia.value(u"subtitle"_s).toString().startsWith(u"موسوعة في ١٨ بابًا · "_s));
    // The sixth tool has no islamicon: its glyph is empty and the icon code point is what the view
    // draws.
    const QVariantMap topics = first[5].toMap();
    QCOMPARE(topics.value(u"glyph"_s).toString(), QString());
    QCOMPARE(topics.value(u"icon"_s).toInt(), 0xF02C);
    QCOMPARE(f.hub.columns(640).size(), 2);
    QCOMPARE(f.hub.columns(639.9).size(), 1);
}

QTEST_MAIN(TestStudyToolsHub)
#include "tst_study_tools_hub.moc"
