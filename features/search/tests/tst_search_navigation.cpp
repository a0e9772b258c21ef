// Where a chosen search hit leads, over a scripted reader, a test navigator and recorded
// screens: the search cursor over the sibling ayat, the failures that toast and move nothing,
// each hand-over with the rule of the one shell, and the study tools' destinations and badges.
#include "features/search/search_navigation.h"
#include "features/search/search_targets.h"

#include "features/quran/controller/quran_controller.h"

#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A reader that records what it was asked and answers as scripted.
class ScriptedReader final : public SearchReaderPort
{
public:
    // One line per request, in call order, such as "ayah 2:255". The tests compare these texts
    // literally, so a change of format here means changing the expectations too.
    QStringList calls;
    // The answer of the methods that return a bool; false plays a place the reader can't find.
    // navigateToPage() has no such answer and ignores it.
    bool moves = true;
    int pages = 602;

    // Not recorded in calls, so a test can demand an empty list even though the page count was
    // consulted.
    int totalPages() const override { return pages; }
    QFuture<bool> navigateToAyah(int surah, int ayah) override
    {
        calls.append(u"ayah %1:%2"_s.arg(surah).arg(ayah));
        return QtFuture::makeReadyFuture(moves);
    }
    // The hits are written as surah:ayah pairs and the index counts from 0: three hits with the
    // second chosen give "cursor 1:1 1:3 55:1 at 1 for" and the query.
    QFuture<bool> openSearchResult(const QList<SearchCursorHit>& hits, int index, const QString& query) override
    {
        QStringList pairs;
        for (const SearchCursorHit& hit : hits)
            pairs.append(u"%1:%2"_s.arg(hit.surah).arg(hit.ayah));
        calls.append(u"cursor %1 at %2 for %3"_s.arg(pairs.join(u' ')).arg(index).arg(query));
        return QtFuture::makeReadyFuture(moves);
    }
    QFuture<void> navigateToPage(int page) override
    {
        calls.append(u"page %1"_s.arg(page));
        return QtFuture::makeReadyFuture();
    }
    QFuture<bool> navigateToSurah(int surah) override
    {
        calls.append(u"surah %1"_s.arg(surah));
        return QtFuture::makeReadyFuture(moves);
    }
    QFuture<bool> navigateToJuz(int juz) override
    {
        calls.append(u"juz %1"_s.arg(juz));
        return QtFuture::makeReadyFuture(moves);
    }
    // Only the id is recorded, so that is the one field of the model the tests can tell apart.
    QFuture<bool> navigateToThumnEntry(const ThumunModel& thumun) override
    {
        calls.append(u"thumun %1"_s.arg(thumun.id));
        return QtFuture::makeReadyFuture(moves);
    }
};

// A route stack and the screens opened over it.
struct NavigationBench
{
    // Listed from bottom to top, so the last route is the current one. By default the search lies
    // over the shell "/".
    QStringList stack{u"/"_s, u"/quran/search"_s};
    // Counts the requests to show the mushaf tab. This is kept apart from the stack because
    // showing the tab changes no route.
    int tabShown = 0;
    QStringList screens;   // "<name> <sorted properties>"
    QStringList toasts;
    QStringList badges;
    int exams = 0;
    bool downloads = false;
    QStringList reciters;
    ScriptedReader reader;

    // The functions capture this bench and work on its live stack, so a test may assign a new
    // stack after construction and the installed navigator sees it. For the same reason a bench
    // must not be copied or moved while installed.
    MushafRoutes routes()
    {
        MushafRoutes r;
        r.routes = [this] { return stack; };
        // Refuses to remove the last route, so the stack never runs empty through pop and replace
        // and popToFirst can rely on an entry being there.
        r.pop = [this] {
            if (stack.size() < 2)
                return false;
            stack.removeLast();
            return true;
        };
        r.replace = [this](const QString& route) {
            stack.last() = route;
            return true;
        };
        r.push = [this](const QString& route) {
            stack.append(route);
            return true;
        };
        r.popToFirst = [this] {
            stack = {stack.first()};
            return true;
        };
        r.showMushafTab = [this] { ++tabShown; };
        return r;
    }

    SearchScreensPort screensPort()
    {
        SearchScreensPort s;
        // A QVariantMap iterates in key order, so the text does not depend on the order in which
        // properties were set: kind=translation comes before title. The context item is not
        // recorded.
        s.pushStudyScreen = [this](const QString& screen, const QVariantMap& properties, QQuickItem*) {
            QStringList parts{screen};
            for (auto it = properties.cbegin(); it != properties.cend(); ++it)
                parts.append(it.key() + u'=' + it.value().toString());
            screens.append(parts.join(u' '));
            return true;
        };
        s.openExam = [this](QQuickItem*) { ++exams; };
        s.markFeatureOpened = [this](const QString& id) { badges.append(id); };
        s.reciterDownloads = [this] { return downloads; };
        s.openReciter = [this](const QString& id, QQuickItem*) { reciters.append(id); };
        s.toast = [this](QQuickItem*, const QString& message) { toasts.append(message); };
        return s;
    }

    // The three overrides are static state of SearchNavigation and point into this object. Two
    // benches must therefore not overlap: the later one would take over, and its destructor would
    // clear the overrides for both.
    NavigationBench()
    {
        SearchNavigation::setReaderForTesting(&reader);
        SearchNavigation::setScreensForTesting(screensPort());
        SearchNavigation::setRoutesForTesting(routes());
    }
    // Withdraws the overrides before the members they point to are destroyed, so the next test
    // does not reach a dead reader or stack.
    ~NavigationBench()
    {
        SearchNavigation::setReaderForTesting(nullptr);
        SearchNavigation::setScreensForTesting(std::nullopt);
        SearchNavigation::setRoutesForTesting(std::nullopt);
    }
};

// Kind and target are given separately and nothing here checks that they match; the title is fixed
// because no test looks at it.
SearchHit hitOf(SearchHitKind kind, SearchTargetPtr target)
{
    SearchHit hit;
    hit.kind = kind;
    hit.title = u"عنوان"_s;
    hit.target = std::move(target);
    return hit;
}

// The kind is a parameter because a mark carries the same AyahTarget as an ayah.
SearchHit navAyah(int surah, int ayah, SearchHitKind kind = SearchHitKind::ayah)
{
    return hitOf(kind, std::make_shared<AyahTarget>(surah, ayah));
}

// Starts the opening and runs the event loop until it is done, so that the callers can check the
// bench right after. A null context stands for a view that no longer exists.
void opened(QQuickItem* context, const SearchHit& hit, MushafHandoff handoff, const QString& query = {},
            const QList<SearchHit>& siblings = {})
{
    QFuture<void> done = SearchNavigation::openSearchHit(context, hit, handoff, query, siblings);
    QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 5000));
}

} // namespace


class TestSearchNavigation : public QObject
{
    Q_OBJECT

private slots:
    void ayahWithSiblingsStartsTheCursor();
    void ayahWithoutSiblingsOnlyMoves();
    void markNotAmongTheHitsOnlyMoves();
    void placesMoveTheReader_data();
    void placesMoveTheReader();
    void failuresToastAndMoveNothing_data();
    void failuresToastAndMoveNothing();
    void noToastOnceTheViewIsGone();
    void handoffs_data();
    void handoffs();
    void toolTable_data();
    void toolTable();
    void examOnlyOpensTheExam();
    void topicBookAndReciterOpenOverTheCaller_data();
    void topicBookAndReciterOpenOverTheCaller();
    void reciterNeedsDownloads();
    void closeScreenPops();
    void handoffTexts();
};

// The chosen 1:3 is the second of three siblings, hence index 1. The whole list goes to the reader
// in its order, together with the query, and the hand-over back then pops the search.
void TestSearchNavigation::ayahWithSiblingsStartsTheCursor()
{
    NavigationBench bench;
    QQuickItem view;
    const QList<SearchHit> siblings{navAyah(1, 1), navAyah(1, 3), navAyah(55, 1)};
    opened(&view, navAyah(1, 3), MushafHandoff::back, u"الرحمن"_s, siblings);
    QCOMPARE(bench.reader.calls, QStringList{u"cursor 1:1 1:3 55:1 at 1 for الرحمن"_s});
    QCOMPARE(bench.stack, QStringList{u"/"_s});
    QVERIFY(bench.toasts.isEmpty());
}

// Without siblings there is nothing to step through, so the query is dropped and the reader gets a
// plain move.
void TestSearchNavigation::ayahWithoutSiblingsOnlyMoves()
{
    NavigationBench bench;
    QQuickItem view;
    opened(&view, navAyah(2, 255), MushafHandoff::back, u"الكرسي"_s);
    QCOMPARE(bench.reader.calls, QStringList{u"ayah 2:255"_s});
    QCOMPARE(bench.stack, QStringList{u"/"_s});
}

// The chosen hit is looked up among the siblings by its place: 2:255 is not in the list, so no
// cursor starts although siblings and a query were given.
void TestSearchNavigation::markNotAmongTheHitsOnlyMoves()
{
    NavigationBench bench;
    QQuickItem view;
    const QList<SearchHit> siblings{navAyah(1, 1), navAyah(1, 3)};
    opened(&view, navAyah(2, 255, SearchHitKind::mark), MushafHandoff::back, u"الكرسي"_s, siblings);
    QCOMPARE(bench.reader.calls, QStringList{u"ayah 2:255"_s});
    // A mark that is among them starts the cursor like an ayah.
    bench.reader.calls.clear();
    // The first opening popped the search, so the stack is put back before the second one pops it
    // again.
    bench.stack = {u"/"_s, u"/quran/search"_s};
    opened(&view, navAyah(1, 1, SearchHitKind::mark), MushafHandoff::back, u"الفاتحة"_s, siblings);
    QCOMPARE(bench.reader.calls, QStringList{u"cursor 1:1 1:3 at 0 for الفاتحة"_s});
}

void TestSearchNavigation::placesMoveTheReader_data()
{
    QTest::addColumn<SearchHit>("hit");
    QTest::addColumn<QString>("call");

    ThumunModel thumun;
    thumun.id = 17;
    QTest::newRow("page") << hitOf(SearchHitKind::page, std::make_shared<PageTarget>(5)) << u"page 5"_s;
    // The scripted reader has 602 pages, so this row holds the upper bound as inclusive; 603 is
    // among the failures below.
    QTest::newRow("last page") << hitOf(SearchHitKind::page, std::make_shared<PageTarget>(602)) << u"page 602"_s;
    QTest::newRow("surah") << hitOf(SearchHitKind::surah, std::make_shared<SurahTarget>(18)) << u"surah 18"_s;
    QTest::newRow("juz") << hitOf(SearchHitKind::place, std::make_shared<JuzTarget>(30)) << u"juz 30"_s;
    QTest::newRow("thumun") << hitOf(SearchHitKind::place, std::make_shared<ThumunTarget>(thumun)) << u"thumun 17"_s;
}

// The reader answers true here, so each row makes exactly one request and one hand-over: the
// search is gone from above the shell and the tab is shown once.
void TestSearchNavigation::placesMoveTheReader()
{
    QFETCH(SearchHit, hit);
    QFETCH(QString, call);
    NavigationBench bench;
    QQuickItem view;
    opened(&view, hit, MushafHandoff::replace);
    QCOMPARE(bench.reader.calls, QStringList{call});
    QCOMPARE(bench.stack, QStringList{u"/"_s});
    QCOMPARE(bench.tabShown, 1);
    QVERIFY(bench.toasts.isEmpty());
}

void TestSearchNavigation::failuresToastAndMoveNothing_data()
{
    // moves is the reader's scripted answer. The page rows leave it true to show that the page
    // number alone causes the refusal; the other rows fail because the reader says false.
    QTest::addColumn<SearchHit>("hit");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QString>("message");

    QTest::newRow("page 603") << hitOf(SearchHitKind::page, std::make_shared<PageTarget>(603)) << true
                              << u"لا توجد صفحة بهذا الرقم."_s;
    QTest::newRow("page 0") << hitOf(SearchHitKind::page, std::make_shared<PageTarget>(0)) << true
                            << u"لا توجد صفحة بهذا الرقم."_s;
    QTest::newRow("ayah off the map") << navAyah(2, 300) << false
                                      << u"تعذّر العثور على موضع هذه الآية في خريطة المصحف الليبي."_s;
    QTest::newRow("surah") << hitOf(SearchHitKind::surah, std::make_shared<SurahTarget>(3)) << false
                           << u"تعذّر فتح بداية هذه السورة في المصحف الليبي."_s;
    QTest::newRow("juz") << hitOf(SearchHitKind::place, std::make_shared<JuzTarget>(3)) << false
                         << u"تعذّر فتح بداية هذا الجزء في المصحف الليبي."_s;
    // An empty model is enough, since the scripted answer alone decides the failure.
    QTest::newRow("thumun") << hitOf(SearchHitKind::place, std::make_shared<ThumunTarget>(ThumunModel{})) << false
                            << u"تعذّر فتح هذا الموضع في المصحف الليبي."_s;
}

// A failure must leave the caller in place, so that the message appears over the search: the stack
// keeps both routes and the tab is not shown.
void TestSearchNavigation::failuresToastAndMoveNothing()
{
    QFETCH(SearchHit, hit);
    QFETCH(bool, moves);
    QFETCH(QString, message);
    NavigationBench bench;
    bench.reader.moves = moves;
    QQuickItem view;
    opened(&view, hit, MushafHandoff::replace);
    QCOMPARE(bench.toasts, QStringList{message});
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(bench.stack, (QStringList{u"/"_s, u"/quran/search"_s}));
    QCOMPARE(bench.tabShown, 0);
    // A page outside the range is refused before the reader is asked. The other targets do reach
    // the reader, whose answer is what reveals the failure.
    if (searchTargetAs<PageTarget>(hit.target))
        QVERIFY(bench.reader.calls.isEmpty());
}

// The reader fails as above, but with no view there is nowhere to show the message; the failure
// must then stay silent and still move nothing.
void TestSearchNavigation::noToastOnceTheViewIsGone()
{
    NavigationBench bench;
    bench.reader.moves = false;
    opened(nullptr, navAyah(2, 300), MushafHandoff::back);
    QVERIFY(bench.toasts.isEmpty());
    QCOMPARE(bench.stack.size(), 2);
}

void TestSearchNavigation::handoffs_data()
{
    // Stacks are written bottom first. tabShown is how often the mushaf tab must be shown: 0 where
    // the route change alone leads to the reader.
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<MushafHandoff>("handoff");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("tabShown");

    using H = MushafHandoff;
    const QString search = u"/quran/search"_s;
    const QString mushaf = u"/quran/mushaf"_s;
    // Going back pops one route and trusts the caller below to be the reader, so the tab is not
    // switched.
    QTest::newRow("back pops the caller") << QStringList{u"/"_s, search} << H::back << QStringList{u"/"_s} << 0;
    QTest::newRow("back over the mushaf route") << QStringList{mushaf, search} << H::back << QStringList{mushaf} << 0;
    QTest::newRow("replace over the shell") << QStringList{u"/"_s, search} << H::replace << QStringList{u"/"_s} << 1;
    QTest::newRow("push over the shell") << QStringList{u"/"_s, search} << H::push << QStringList{u"/"_s} << 1;
    // Everything above the shell goes, not just the search: three routes shrink to one.
    QTest::newRow("replace, shell deep below")
        << QStringList{u"/"_s, u"/quran/reciters/a"_s, search} << H::replace << QStringList{u"/"_s} << 1;
    // A mushaf route serves as the shell as well, even when it is not at the bottom: the two
    // routes above it go and the one below it stays.
    QTest::newRow("replace, mushaf route below")
        << QStringList{u"/onboarding"_s, mushaf, u"/quran/reciters/a"_s, search} << H::replace
        << QStringList{u"/onboarding"_s, mushaf} << 1;
    // With neither "/" nor the mushaf route in the stack there is nothing to return to, so a
    // mushaf route is opened. Here replace and push differ: replace gives up the search, while
    // push in the next row keeps it underneath.
    QTest::newRow("replace without a shell")
        << QStringList{u"/onboarding"_s, search} << H::replace << QStringList{u"/onboarding"_s, mushaf} << 0;
    QTest::newRow("push without a shell")
        << QStringList{u"/onboarding"_s, search} << H::push << QStringList{u"/onboarding"_s, search, mushaf} << 0;
    // The mushaf route is already on top, so nothing is popped and no second one is opened;
    // showing the tab is all that is left.
    QTest::newRow("the mushaf route current") << QStringList{u"/"_s, mushaf} << H::replace
                                              << QStringList{u"/"_s, mushaf} << 1;
    QTest::newRow("the hub in the shell") << QStringList{u"/"_s} << H::push << QStringList{u"/"_s} << 1;
}

void TestSearchNavigation::handoffs()
{
    QFETCH(QStringList, stack);
    QFETCH(MushafHandoff, handoff);
    QFETCH(QStringList, expected);
    QFETCH(int, tabShown);

    NavigationBench bench;
    bench.stack = stack;
    QQuickItem view;
    opened(&view, hitOf(SearchHitKind::surah, std::make_shared<SurahTarget>(1)), handoff);
    QCOMPARE(bench.stack, expected);
    QCOMPARE(bench.tabShown, tabShown);

    // The same rule on its own, and a navigator that is missing.
    bench.stack = stack;
    // The counter still holds the first pass and must start from 0, or the second comparison would
    // see both hand-overs.
    bench.tabShown = 0;
    // Called directly, without a hit or a reader, the function must leave the same stack as the
    // full opening did. With empty routes, as below, it reports false.
    QVERIFY(handOverToMushaf(handoff, bench.routes()));
    QCOMPARE(bench.stack, expected);
    QVERIFY(!handOverToMushaf(handoff, MushafRoutes{}));
}

void TestSearchNavigation::toolTable_data()
{
    // screen is the text the bench records: the screen's name followed by its properties sorted by
    // key.
    QTest::addColumn<StudyToolId>("tool");
    QTest::addColumn<QString>("screen");

    using T = StudyToolId;
    QTest::newRow("tafsir") << T::tafsir << u"TafsirBooksScreen"_s;
    QTest::newRow("mawsuah") << T::mawsuah << u"MawsuahSectionsScreen"_s;
    QTest::newRow("awqafBooks") << T::awqafBooks << u"AwqafBooksScreen"_s;
    QTest::newRow("roots") << T::roots << u"CorpusRootsScreen"_s;
    QTest::newRow("names") << T::names << u"CorpusNamesScreen"_s;
    QTest::newRow("nahw") << T::nahw << u"NahwChaptersScreen"_s;
    QTest::newRow("qa") << T::qa << u"QaSetsScreen"_s;
    QTest::newRow("tafsirLibrary") << T::tafsirLibrary << u"LibraryPacksScreen kind=tafsir"_s;
    QTest::newRow("translations") << T::translations << u"LibraryPacksScreen kind=translation title=الترجمات"_s;
    // Feature is put before title to match the key order in which the bench writes the properties.
    const auto browse = [](BrowseFeature feature) {
        return u"FeatureBrowseScreen feature="_s + browseFeatureName(feature) + u" title="_s
               + browseFeatureTitle(feature);
    };
    // Every other tool of the catalogue browses its feature from the start.
    for (const StudyTool& tool : studyToolCatalogue()) {
        // A tool without a browse feature is skipped here and needs a row of its own above. A tool
        // added to the catalogue with one gets its row by itself.
        const std::optional<BrowseFeature> feature = browseFeatureForTool(tool.id);
        if (!feature)
            continue;
        QTest::addRow("browse %s", qPrintable(tool.name)) << tool.id << browse(*feature);
    }
}

// One opening must give one screen and one badge, the badge being "study." plus the tool's name,
// and must leave the reader alone.
void TestSearchNavigation::toolTable()
{
    QFETCH(StudyToolId, tool);
    QFETCH(QString, screen);
    NavigationBench bench;
    QQuickItem view;
    opened(&view, hitOf(SearchHitKind::tool, std::make_shared<StudyToolTarget>(tool)), MushafHandoff::back);
    QCOMPARE(bench.screens, QStringList{screen});
    QCOMPARE(bench.badges, QStringList{u"study."_s + studyToolIdName(tool)});
    QCOMPARE(bench.exams, 0);
    QCOMPARE(bench.stack.size(), 2); // on top of the caller, whatever the hand-over
    QVERIFY(bench.reader.calls.isEmpty());
}

// Uses the direct entry point, without a hit or a context item, and checks at once because there
// is no future to wait for. The badge is still marked, though no study screen is pushed.
void TestSearchNavigation::examOnlyOpensTheExam()
{
    NavigationBench bench;
    SearchNavigation::openStudyTool(StudyToolId::exam);
    QCOMPARE(bench.exams, 1);
    QVERIFY(bench.screens.isEmpty());
    QCOMPARE(bench.badges, QStringList{u"study.exam"_s});
    QCOMPARE(studyToolDestination(StudyToolId::exam).kind, StudyToolDestination::Kind::exam);
}

// All three hand-overs run against the same expectations, which shows that the choice makes no
// difference to these targets.
void TestSearchNavigation::topicBookAndReciterOpenOverTheCaller_data()
{
    QTest::addColumn<MushafHandoff>("handoff");
    QTest::newRow("back") << MushafHandoff::back;
    QTest::newRow("replace") << MushafHandoff::replace;
    QTest::newRow("push") << MushafHandoff::push;
}

void TestSearchNavigation::topicBookAndReciterOpenOverTheCaller()
{
    QFETCH(MushafHandoff, handoff);
    NavigationBench bench;
    // The reciter below opens only with downloads available, and the bench starts without them.
    bench.downloads = true;
    QQuickItem view;
    opened(&view, hitOf(SearchHitKind::topic, std::make_shared<MawsuahTopicTarget>(42, u"الصبر"_s, u"الأخلاق"_s)),
           handoff);
    LibraryBook book;
    book.id = u"tabari"_s;
    book.titleAr = u"تفسير الطبري"_s;
    opened(&view, hitOf(SearchHitKind::book, std::make_shared<LibraryBookTarget>(book)), handoff);
    Recitation recitation;
    recitation.id = u"voice_7"_s;
    opened(&view, hitOf(SearchHitKind::reciter, std::make_shared<ReciterTarget>(recitation)), handoff);
    // The three hits are opened on one bench, so the screens add up in order. The article's
    // properties come sorted, from collection to topic, and the target's second and third
    // arguments arrive as title and section.
    QCOMPARE(bench.screens,
             (QStringList{u"MawsuahArticleScreen collection=assets/data/library/mawsuah headingIndex=0 section=الأخلاق "
                          u"title=الصبر topic=42"_s,
                          u"TafsirReaderScreen bookId=tabari title=تفسير الطبري"_s}));
    // A reciter goes through its own function of the port, so it is missing from the screens
    // above.
    QCOMPARE(bench.reciters, QStringList{u"voice_7"_s});
    QCOMPARE(bench.stack, (QStringList{u"/"_s, u"/quran/search"_s}));
    QCOMPARE(bench.tabShown, 0);
}

void TestSearchNavigation::reciterNeedsDownloads()
{
    Recitation recitation;
    recitation.id = u"voice_7"_s;
    const SearchHit hit = hitOf(SearchHitKind::reciter, std::make_shared<ReciterTarget>(recitation));
    {
        // The block ends this bench before the next one is built, because both install the same
        // static overrides.
        NavigationBench bench;
        bench.downloads = false;
        QQuickItem view;
        opened(&view, hit, MushafHandoff::replace);
        // Without downloads the hit is ignored quietly: neither a reciter nor a message, even
        // though a view is there to show one.
        QVERIFY(bench.reciters.isEmpty());
        QVERIFY(bench.toasts.isEmpty());
    }
    // The real screens over a registry without a download controller: nothing opens.
    NavigationBench bench;
    // This must follow the bench's constructor, which installs the recording screens; the recorded
    // routes stay in force and show that nothing moved.
    SearchNavigation::setScreensForTesting(std::nullopt);
    QQuickItem view;
    opened(&view, hit, MushafHandoff::replace);
    QCOMPARE(bench.stack, (QStringList{u"/"_s, u"/quran/search"_s}));
}

void TestSearchNavigation::closeScreenPops()
{
    NavigationBench bench;
    QVERIFY(SearchNavigation::closeScreen());
    QCOMPARE(bench.stack, QStringList{u"/"_s});
    // Empty routes stand for a missing navigator: closing must then report false.
    SearchNavigation::setRoutesForTesting(MushafRoutes{});
    // The expected message has to be announced before the call that logs it; QtTest also fails the
    // test if it never arrives.
    QTest::ignoreMessage(QtDebugMsg, "navigation: no navigator to close the search");
    QVERIFY(!SearchNavigation::closeScreen());
}

// The texts are compared in full, with the type name in front, so renaming a value in one place
// only shows up here.
void TestSearchNavigation::handoffTexts()
{
    QCOMPARE(mushafHandoffText(MushafHandoff::back), u"MushafHandoff.back"_s);
    QCOMPARE(mushafHandoffText(MushafHandoff::replace), u"MushafHandoff.replace"_s);
    QCOMPARE(mushafHandoffText(MushafHandoff::push), u"MushafHandoff.push"_s);
}

// The test class is declared in this source file, so the moc output has to be included after it,
// as the next line does.
QTEST_MAIN(TestSearchNavigation)
#include "tst_search_navigation.moc"
