// The universal search service over scripted sources: what a search loads and when, the page
// hit, supersession by owner, the leading section, near spellings, failing and cached sources.
#include "features/search/search_targets.h"
#include "features/search/universal_search_service.h"

#include "core/numerals/numerals.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using Results = std::optional<UniversalSearchResults>;

// A source whose loads the test counts and may hold until it releases them.
struct Source
{
    // What a load answers with. It is read when the load answers, so a test may still fill it
    // after sources() was called.
    CandidateList candidates;
    // Counts each call, including those that throw or are held.
    int loads = 0;
    bool held = false;
    // The number of coming loads that throw before loads work again.
    int failuresLeft = 0;
    // Promises of the held loads, unfinished until release().
    QList<std::shared_ptr<QPromise<CandidateList>>> waiting;

    // The returned function captures this and reads the switches at call time. A test can thus set
    // held or failuresLeft at any moment before the search, but the Source must outlive the
    // service that holds the function.
    CandidateLoad load()
    {
        return [this] {
            ++loads;
            if (failuresLeft > 0) {
                --failuresLeft;
                // Throws from the call itself and not through a failed future, so the service has
                // to make the call inside its try block as well.
                throw std::runtime_error("index unreadable");
            }
            if (!held)
                return QtFuture::makeReadyFuture(candidates);
            // QPromise can be moved but not copied; the shared pointer lets the list hold it and
            // release() iterate over it.
            auto promise = std::make_shared<QPromise<CandidateList>>();
            promise->start();
            waiting.append(promise);
            return promise->future();
        };
    }
    void release()
    {
        // Cleared first, so a load begun while the promises finish is answered at once.
        held = false;
        // The list is emptied before any promise finishes. A continuation that starts another load
        // could otherwise append to the list during the loop.
        for (const auto& promise : std::exchange(waiting, {})) {
            promise->addResult(candidates);
            promise->finish();
        }
    }
};

// The text is given twice: as the text to match and as the body, from which the service builds its
// near spellings.
SearchCandidate ayah(int surah, int ayahNumber, const QString& text)
{
    return SearchCandidate(SearchHitKind::ayah, std::make_shared<AyahTarget>(surah, ayahNumber), {text}, u"سورة"_s, {},
                           text);
}

struct Fixture
{
    // Topics and marks stay empty unless a test fills them, and an empty answer is one the service
    // does not cache.
    Source ayat, places, topics, books, reciters, marks;
    // Counts the page descriptions asked for, which shows whether a page hit was being built.
    int described = 0;
    // False makes pageCount answer none, as when no reader controller is there.
    bool controller = true;

    Fixture()
    {
        // Three ayat in mushaf order with indices 0, 1 and 2. The first and third print كَتَبَ and
        // the second كُتُبٌ, so the letters كتب meet all three.
        ayat.candidates = {ayah(1, 1, u"\u0643\u064E\u062A\u064E\u0628\u064E \u0661"_s),
                           ayah(1, 2, u"\u0643\u064F\u062A\u064F\u0628\u064C \u0645\u0650\u0646\u06E1 \u0662"_s),
                           ayah(2, 1, u"\u0643\u064E\u062A\u064E\u0628\u064E \u0631\u064E\u0628\u0651\u064F \u0661"_s)};
        // Both places carry the text 12, so the bare number finds a surah and a juz besides the
        // page.
        places.candidates = {
            SearchCandidate(SearchHitKind::surah, std::make_shared<SurahTarget>(12), {u"يوسف"_s, u"12"_s}, u"يوسف"_s),
            SearchCandidate(SearchHitKind::place, std::make_shared<JuzTarget>(12), {u"الجزء 12"_s, u"12"_s},
                            u"الجزء 12"_s)};
        books.candidates = {SearchCandidate(SearchHitKind::book, std::make_shared<PageTarget>(1), {u"كتاب التفسير"_s},
                                            u"كتاب التفسير"_s)};
        reciters.candidates = {SearchCandidate(SearchHitKind::reciter, std::make_shared<PageTarget>(2),
                                               {u"القارئ الأول"_s, u"First"_s, u"قالون"_s}, u"القارئ الأول"_s)};
    }

    // The functions capture the fixture, which must outlive the service; each test declares it
    // first for that reason.
    UniversalSearchSources sources()
    {
        UniversalSearchSources s;
        s.ayat = ayat.load();
        s.places = places.load();
        s.topics = topics.load();
        s.books = books.load();
        s.reciters = reciters.load();
        s.marks = marks.load();
        // With 602 pages, 12 is a valid page and 700 lies past the end.
        s.pages.pageCount = [this]() -> std::optional<int> { return controller ? std::optional(602) : std::nullopt; };
        s.pages.describePage = [this](int page) {
            ++described;
            // Page 12 answers juz 2 and البقرة, any other page juz 1 and الفاتحة, so a wrong page
            // number shows in the subtitle.
            return QtFuture::makeReadyFuture(PageDescription{page == 12 ? 2 : 1, page == 12 ? u"البقرة"_s : u"الفاتحة"_s});
        };
        return s;
    }
};

// Runs the event loop so that suspended searches can resume. The fixture's sources answer from
// memory, so five seconds is ample, and a timeout aborts the run.
Results await(QFuture<Results> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 5000))
        qFatal("a search did not finish");
    return future.result();
}

QList<SearchHitKind> kinds(const UniversalSearchResults& results)
{
    QList<SearchHitKind> out;
    for (const SearchSection& section : results.sections)
        out.append(section.kind);
    return out;
}

// Points into results, so the caller keeps them in a local; null means that the kind has no
// section.
const SearchSection* section(const UniversalSearchResults& results, SearchHitKind kind)
{
    for (const SearchSection& s : results.sections)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

// Two owner names. Each has its own generation count in the service, so a search under one leaves
// the other's alone.
const QString kScreen = u"QuranSearchScreen"_s;
const QString kHub = u"StudyToolsScreen"_s;

} // namespace

class TestUniversalSearchService : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, as the page titles and juz numbers are compared in eastern digits.
    void init() { setNumeralsUseEastern(true); }
    void unsearchableQueryLoadsNothing_data();
    void unsearchableQueryLoadsNothing();
    void pagePastTheLastIsMissing();
    void aNumberLeadsWithItsPage();
    void quickSearchesOfOneOwnerAnswerTheLastOnly();
    void leadingSection_data();
    void leadingSection();
    void nearSpellingsForOneWordOnly();
    void aFailingSourceLoadsAgainNextTime();
    void cachedSourcesLoadOnceMarksAndRecitersEveryTime();
    void anEmptySourceIsAskedAgain();
    void withoutAControllerThereIsNoPage();
};

void TestUniversalSearchService::unsearchableQueryLoadsNothing_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << QString();
    QTest::newRow("one letter") << u"\u0628"_s;
    // A fatha and a shadda without a letter: the string is not empty, but holds nothing to match.
    QTest::newRow("marks") << u"\u064E\u0651"_s;
}

void TestUniversalSearchService::unsearchableQueryLoadsNothing()
{
    QFETCH(QString, query);
    Fixture f;
    UniversalSearchService service(f.sources());
    const Results results = await(service.search(query, kScreen));
    QVERIFY(results && results->isEmpty() && !results->missingPage);
    // Even an empty answer carries the query as it was given.
    QCOMPARE(results->query, query);
    // The sum is zero only if no source was touched, since the counters never go down.
    QCOMPARE(f.ayat.loads + f.places.loads + f.topics.loads + f.books.loads + f.reciters.loads + f.marks.loads, 0);
}

void TestUniversalSearchService::pagePastTheLastIsMissing()
{
    Fixture f;
    UniversalSearchService service(f.sources());
    const Results results = await(service.search(u"\u0635\u0641\u062D\u0629 700"_s, kScreen));
    QVERIFY(results);
    // 700 is compared with the count of 602, and the number asked for comes back in place of a
    // hit.
    QCOMPARE(results->missingPage, std::optional(700));
    QVERIFY(results->isEmpty());
    // The comparison settles the case, so no description is requested.
    QCOMPARE(f.described, 0);
}

void TestUniversalSearchService::aNumberLeadsWithItsPage()
{
    Fixture f;
    UniversalSearchService service(f.sources());
    const Results results = await(service.search(u"12"_s, kScreen));
    QVERIFY(results);
    // The page leads although its score is 0: its place comes from the leading section and not
    // from its rank.
    QCOMPARE(kinds(*results), (QList<SearchHitKind>{SearchHitKind::page, SearchHitKind::surah, SearchHitKind::place}));
    const SearchHit& page = results->sections[0].hits.first();
    QCOMPARE(page.title, u"صفحة ١٢"_s);
    QCOMPARE(page.subtitle, u"سورة البقرة · الجزء ٢"_s);
    QCOMPARE(searchTargetAs<PageTarget>(page.target)->page, 12);
    QCOMPARE(page.score, 0);
    QCOMPARE(searchTargetAs<SurahTarget>(results->sections[1].hits.first().target)->surah, 12);
    QCOMPARE(searchTargetAs<JuzTarget>(results->sections[2].hits.first().target)->juz, 12);
}

void TestUniversalSearchService::quickSearchesOfOneOwnerAnswerTheLastOnly()
{
    Fixture f;
    // Holding the ayat keeps all four searches suspended, so the later ones start while the
    // earlier ones are still running.
    f.ayat.held = true;
    UniversalSearchService service(f.sources());
    const QString katab = u"\u0643\u062A\u0628"_s;
    QFuture<Results> first = service.search(katab, kScreen);
    // The screen's searches take generations 1, 2 and 3, while this one takes generation 1 of the
    // other owner and so stays current.
    QFuture<Results> hub = service.search(katab, kHub, SearchHitKind::tool);
    QFuture<Results> second = service.search(katab, kScreen);
    QFuture<Results> third = service.search(katab, kScreen);
    QVERIFY(!first.isFinished() && !third.isFinished());
    // every search waits for the one load of the ayat
    QCOMPARE(f.ayat.loads, 1);
    f.ayat.release();
    // On resuming, the first search holds generation 1 and finds 3, so it answers none; the
    // second, with 2, does the same.
    QVERIFY(!await(first));
    QVERIFY(!await(second));
    const Results last = await(third);
    const Results other = await(hub);
    QVERIFY(last && other);
    QCOMPARE(section(*last, SearchHitKind::ayah)->hits.size(), 3);
    QCOMPARE(section(*other, SearchHitKind::ayah)->hits.size(), 3);
}

void TestUniversalSearchService::leadingSection_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<SearchHitKind>>("lead");
    QTest::addColumn<SearchHitKind>("first");

    // The first two rows share one query: tools lead both when asked for and by rank alone.
    QTest::newRow("the hub's tools") << u"\u0627\u0644\u062A\u0641\u0633\u064A\u0631"_s
                                     << std::optional(SearchHitKind::tool) << SearchHitKind::tool;
    QTest::newRow("no lead") << u"\u0627\u0644\u062A\u0641\u0633\u064A\u0631"_s << std::optional<SearchHitKind>()
                             << SearchHitKind::tool;
    // A page hit overrides the lead that the caller gave.
    QTest::newRow("a page comes before the hub's tools") << u"12"_s << std::optional(SearchHitKind::tool)
                                                         << SearchHitKind::page;
    QTest::newRow("a reciter word") << u"\u0627\u0644\u0634\u064A\u062E"_s << std::optional<SearchHitKind>()
                                    << SearchHitKind::reciter;
    // The fixture has no topics, so the requested lead has no section to move and the ayat come
    // first.
    QTest::newRow("a lead without hits") << u"\u0643\u062A\u0628"_s << std::optional(SearchHitKind::topic)
                                         << SearchHitKind::ayah;
}

void TestUniversalSearchService::leadingSection()
{
    QFETCH(QString, query);
    QFETCH(std::optional<SearchHitKind>, lead);
    QFETCH(SearchHitKind, first);
    Fixture f;
    UniversalSearchService service(f.sources());
    const Results results = await(service.search(query, kHub, lead));
    QVERIFY(results && !results->sections.isEmpty());
    // Checks the first section alone; the order of the rest is left open here.
    QCOMPARE(results->sections.first().kind, first);
}

void TestUniversalSearchService::nearSpellingsForOneWordOnly()
{
    Fixture f;
    UniversalSearchService service(f.sources());
    // كتاب is printed only as كتب (twice كَتَبَ, once كُتُبٌ): one near form, its ayat in order
    const Results word = await(service.search(u"\u0643\u062A\u0627\u0628"_s, kScreen));
    QVERIFY(word);
    QCOMPARE(word->near.size(), 1);
    const NearSpelling& near = word->near.first();
    // The form shown is the more frequent spelling, printed in two of the three ayat.
    QCOMPARE(near.form, u"\u0643\u064E\u062A\u064E\u0628\u064E"_s);
    QCOMPARE(near.count, 3);
    QCOMPARE(near.spellings.size(), 2);
    QCOMPARE(near.hits.size(), 3);
    QCOMPARE(searchTargetAs<AyahTarget>(near.hits[2].target)->surah, 2);
    // The order is the index in the ayat list, so the middle hit, ayah 2 of surah 1, has 1.
    QCOMPARE(near.hits[1].order, 1);
    QVERIFY(!section(*word, SearchHitKind::ayah));
    // A second word makes the query a phrase, for which the service does no near lookup.
    const Results phrase = await(service.search(u"\u0643\u062A\u0627\u0628 \u0645\u0646"_s, kScreen));
    QVERIFY(phrase && phrase->near.isEmpty());
}

void TestUniversalSearchService::aFailingSourceLoadsAgainNextTime()
{
    Fixture f;
    f.books.failuresLeft = 1;
    UniversalSearchService service(f.sources());
    const QString query = u"\u0643\u062A\u0627\u0628"_s;
    const Results failed = await(service.search(query, kScreen));
    // The thrown error costs the book section alone; the search as a whole still answers.
    QVERIFY(failed && !section(*failed, SearchHitKind::book));
    const Results next = await(service.search(query, kScreen));
    QVERIFY(next && section(*next, SearchHitKind::book));
    // One load that failed and one that worked. The third search below finds the list cached, so
    // the count stays at 2.
    QCOMPARE(f.books.loads, 2);
    await(service.search(query, kScreen));
    QCOMPARE(f.books.loads, 2);
}

void TestUniversalSearchService::cachedSourcesLoadOnceMarksAndRecitersEveryTime()
{
    Fixture f;
    // Topics need a candidate here: an empty answer is not cached, and the count would reach 3
    // instead of 1.
    f.topics.candidates = {SearchCandidate(SearchHitKind::topic, std::make_shared<MawsuahTopicTarget>(1, u"t"_s, u"s"_s),
                                           {u"موضوع"_s}, u"موضوع"_s)};
    f.marks.candidates = {SearchCandidate(SearchHitKind::mark, std::make_shared<AyahTarget>(1, 1), {u"ملاحظة"_s},
                                          u"سورة"_s)};
    UniversalSearchService service(f.sources());
    // The queries are a word of the ayat, a topic and a number, so the counts do not depend on
    // which source matches.
    for (const QString& query : {u"\u0643\u062A\u0628"_s, u"\u0645\u0648\u0636\u0648\u0639"_s, u"12"_s})
        QVERIFY(await(service.search(query, kScreen)));
    QCOMPARE(f.ayat.loads, 1);
    QCOMPARE(f.places.loads, 1);
    QCOMPARE(f.topics.loads, 1);
    QCOMPARE(f.books.loads, 1);
    QCOMPARE(f.reciters.loads, 3);
    QCOMPARE(f.marks.loads, 3);
}

void TestUniversalSearchService::anEmptySourceIsAskedAgain()
{
    Fixture f;
    // Held, so the empty answer arrives after the service has stored the pending load. This covers
    // the removal of an entry, not just the refusal to insert one.
    f.topics.held = true;
    UniversalSearchService service(f.sources());
    QFuture<Results> first = service.search(u"\u0643\u062A\u0628"_s, kScreen);
    f.topics.release();
    QVERIFY(await(first));
    QVERIFY(await(service.search(u"\u0643\u062A\u0628"_s, kScreen)));
    // An empty list that stayed cached would leave the count at 1.
    QCOMPARE(f.topics.loads, 2);
}

void TestUniversalSearchService::withoutAControllerThereIsNoPage()
{
    Fixture f;
    f.controller = false;
    UniversalSearchService service(f.sources());
    const Results results = await(service.search(u"700"_s, kScreen));
    // 700 is reported missing when the page count is known; without a count the service cannot say
    // so and gives neither a hit nor a missing page.
    QVERIFY(results && !results->missingPage && !section(*results, SearchHitKind::page));
}

QTEST_MAIN(TestUniversalSearchService)
#include "tst_universal_search_service.moc"
