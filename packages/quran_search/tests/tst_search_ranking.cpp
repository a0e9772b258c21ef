// The universal search's decisions: page queries, searchable input, the query plan, the exact
// scores of whole-query and word-by-word matches, the ranking's caps and ayah order, and the
// order of the sections.
#include "packages/quran_search/search_ranking.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The smallest possible target: an id that lets a test tell which candidate a hit came from.
struct Named : SearchTarget
{
    explicit Named(int id) : id(id) {}
    int id;
};

// Uses value(0), which yields an empty string for an empty list of terms where indexing would be
// out of bounds.
SearchCandidate candidate(SearchHitKind kind, const QStringList& terms, int id = 0)
{
    return SearchCandidate(kind, std::make_shared<Named>(id), terms, terms.value(0));
}

// The printed verse is passed twice, as the only term and as the last argument. The title is the
// same for each verse, so a test tells verses apart by id.
SearchCandidate ayah(const QString& printed, int id)
{
    return SearchCandidate(SearchHitKind::ayah, std::make_shared<Named>(id), {printed}, u"سورة"_s, {}, printed);
}

// The cast is valid only for hits whose target was built by the helpers above. The hits made by
// hand in sectionsFollowThePreferredKindThenKindOrder are given no target and must not be passed
// here.
int idOf(const SearchHit& hit)
{
    return static_cast<const Named&>(*hit.target).id;
}

// Keeps the order of the hits, so comparing the result checks the ranking as well as the
// selection.
QList<int> ids(const QList<SearchHit>& hits)
{
    QList<int> out;
    for (const SearchHit& hit : hits)
        out.append(idOf(hit));
    return out;
}

// البقرة as a surah candidate's terms: name, English name, "سورة " + name, number, revelation.
QStringList baqarah()
{
    // The order matters for the expected scores: a match loses 90 for each term that stands before
    // it, so the fifth term, at index 4, loses 360.
    return {u"البقرة"_s, u"Al-Baqarah"_s, u"سورة البقرة"_s, u"2"_s, u"مدنية"_s};
}

} // namespace

// Each test builds its own candidates and shares nothing with the others, so the tests can run
// alone or in any order.
class TestSearchRanking : public QObject
{
    Q_OBJECT

private slots:
    void pageQueries_data();
    void pageQueries();
    void searchableInput_data();
    void searchableInput();
    void planOfTheQuery_data();
    void planOfTheQuery();
    void scores_data();
    void scores();
    void reciterWordAloneScoresEveryReciter();
    void capsKeepSixToolsAndEveryAyah();
    void ayatStandWholeWordsFirstInMushafOrder();
    void twoLettersRankAyatOnly();
    void unsearchableQueryRanksNothing();
    void sectionsFollowThePreferredKindThenKindOrder_data();
    void sectionsFollowThePreferredKindThenKindOrder();
    void kindTexts();
};

// The second field of PageQuery says whether a page word stood before the number. The empty
// optional means that the text is no page query.
void TestSearchRanking::pageQueries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<PageQuery>>("page");

    QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s << std::optional(PageQuery{12, false});
    QTest::newRow("p. 12") << u"p. 12"_s << std::optional(PageQuery{12, true});
    QTest::newRow("PG 12, any case") << u"PG 12"_s << std::optional(PageQuery{12, true});
    QTest::newRow("sad with a dot") << u"\u0635.12"_s << std::optional(PageQuery{12, true});
    QTest::newRow("al-safha with Arabic digits") << u"\u0627\u0644\u0635\u0641\u062D\u0629 \u0661\u0662"_s
                                                 << std::optional(PageQuery{12, true});
    // The page word touches the digits without a space, and the extended digits are read like the
    // others, giving 50.
    QTest::newRow("safha with ha, extended digits") << u"\u0635\u0641\u062D\u0647\u06F5\u06F0"_s
                                                    << std::optional(PageQuery{50, true});
    // The tatweel between the two digits is ignored, so they still read as 12 and not as two
    // numbers.
    QTest::newRow("spaces, tatweel and direction marks") << u" \u200F\u0661\u0640\u0662\u200E "_s
                                                         << std::optional(PageQuery{12, false});
    // Four digits are the longest number accepted. The parser does not compare it with the number
    // of pages in a mushaf, so a caller must expect a page that does not exist.
    QTest::newRow("page 9999") << u"page 9999"_s << std::optional(PageQuery{9999, true});
    // Zero is refused however it is written, and so an accepted page number is at least 1.
    QTest::newRow("zero") << u"0"_s << std::optional<PageQuery>();
    QTest::newRow("zeros") << u"00000"_s << std::optional<PageQuery>();
    QTest::newRow("five digits") << u"12345"_s << std::optional<PageQuery>();
    QTest::newRow("a word after the number") << u"12 \u0622\u064A\u0629"_s << std::optional<PageQuery>();
    QTest::newRow("another word before it") << u"\u0633\u0648\u0631\u0629 12"_s << std::optional<PageQuery>();
}

// Compares the whole optional, so refused input has to give no value at all, not a page of 0.
void TestSearchRanking::pageQueries()
{
    QFETCH(QString, typed);
    QFETCH(std::optional<PageQuery>, page);
    QCOMPARE(parsePageQuery(typed), page);
}

// Two letters are needed, but a single digit of any of the three digit sets is enough. Marks and
// whitespace do not count towards the two.
void TestSearchRanking::searchableInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searchable");

    QTest::newRow("one letter") << u"\u0628"_s << false;
    // The hamza belongs to the alif and the fatha is a mark, so this is one letter.
    QTest::newRow("one alif with marks") << u"\u0623\u064E"_s << false;
    QTest::newRow("marks alone") << u"\u064E\u0651"_s << false;
    QTest::newRow("whitespace") << u" \t "_s << false;
    QTest::newRow("one Western digit") << u"7"_s << true;
    QTest::newRow("one Arabic-Indic digit") << u"\u0667"_s << true;
    QTest::newRow("one extended digit") << u"\u06F7"_s << true;
    QTest::newRow("two letters") << u"\u0645\u0646"_s << true;
    // Accepted although the article shrinks to one letter in the form used for names.
    // twoLettersRankAyatOnly shows what such a query finds.
    QTest::newRow("an alif and a letter") << u"\u0627\u0644"_s << true;
    QTest::newRow("a page word and number") << u"\u0635 5"_s << true;
    QTest::newRow("a Latin word") << u"Yasin"_s << true;
}

void TestSearchRanking::searchableInput()
{
    QFETCH(QString, typed);
    QFETCH(bool, searchable);
    QCOMPARE(isSearchableInput(typed), searchable);
}

// The tokens column has one list per typed word, holding the normalised word and, if it begins
// with the article, the word without it as a second choice.
void TestSearchRanking::planOfTheQuery_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<QStringList>>("tokens");
    QTest::addColumn<bool>("reciter");
    QTest::addColumn<bool>("quran");

    QTest::newRow("al-rahman and its article variant") << u"\u0627\u0644\u0631\u062D\u0645\u0646"_s
                                                       << QList<QStringList>{{u"لرحمن"_s, u"رحمن"_s}} << false << true;
    // Normalising drops the alifs, the inner one included, so the word becomes لكتب and without
    // its article كتب.
    QTest::newRow("alif wasla article") << u"\u0671\u0644\u0643\u062A\u0627\u0628"_s
                                        << QList<QStringList>{{u"لكتب"_s, u"كتب"_s}} << false << true;
    // The word for a reciter's title sets the intent and is left out of the tokens. The verse
    // query is still compiled from it.
    QTest::newRow("reciter word alone") << u"\u0627\u0644\u0634\u064A\u062E"_s << QList<QStringList>{} << true << true;
    // Marks and a double space do not hide the title, and only the name after it becomes a token.
    QTest::newRow("reciter word with marks, then a name")
        << u"\u0627\u0644\u0634\u0651\u064E\u064A\u0652\u062E  \u0645\u062D\u0645\u062F"_s
        << QList<QStringList>{{u"محمد"_s}} << true << true;
    QTest::newRow("a word without article") << u"\u0628\u0642\u0631\u0629"_s << QList<QStringList>{{u"بقره"_s}}
                                            << false << true;
    QTest::newRow("marks only word is skipped") << u"\u064E \u0645\u0646"_s << QList<QStringList>{{u"من"_s}} << false
                                                << true;
    // The token is kept, but no verse query comes out of a single letter, so the optional stays
    // empty.
    QTest::newRow("one letter") << u"\u0628"_s << QList<QStringList>{{u"ب"_s}} << false << false;
}

void TestSearchRanking::planOfTheQuery()
{
    QFETCH(QString, query);
    QFETCH(QList<QStringList>, tokens);
    QFETCH(bool, reciter);
    QFETCH(bool, quran);
    const SearchQueryPlan plan = planSearchQuery(query);
    QCOMPARE(plan.tokens, tokens);
    QCOMPARE(plan.reciterIntent, reciter);
    QCOMPARE(plan.quran.has_value(), quran);
}

// An expected total is the match score plus a base in millions. In these rows a surah has
// 7'000'000, a place 6'000'000 and a tool 4'000'000, while the exact surah name is lifted to
// 16'000'000. The base is far larger than any match score shown, so a better match does not carry
// a tool past a surah.
void TestSearchRanking::scores_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("query");
    QTest::addColumn<std::optional<int>>("score");

    // The column holds the kind as an int, which scores() casts back.
    const int surah = int(SearchHitKind::surah);
    // a term equal to the query: 4000 + 60 + 100, exact as the first term of a surah
    QTest::newRow("exact first term") << surah << baqarah() << u"البقرة"_s << std::optional(16'004'160);
    // the needle بقره inside the word at 1: 1000 + 59 + 80
    QTest::newRow("inside the first word") << surah << baqarah() << u"بقرة"_s << std::optional(7'001'139);
    // the whole query as the fifth term: 4160 - 360, not exact
    QTest::newRow("equal to a later term") << surah << baqarah() << u"مدنية"_s << std::optional(7'003'800);
    // "سوره لبقره": the needle starts the term, 3000 + 60 + 50
    QTest::newRow("start of a term") << surah << QStringList{u"سورة النساء"_s} << u"سورة"_s << std::optional(7'003'110);
    // a later word of "لجز عم": 2000 + (60 - 4) + 200 / 6
    QTest::newRow("a later word") << int(SearchHitKind::place) << QStringList{u"الجزء عمّ"_s} << u"عم"_s
                                  << std::optional(6'002'089);
    // word by word: بقره 1139 at term 0, مدنيه 4160 - 360 at term 4: (4939 / 2) / 4 + 400
    QTest::newRow("every word meets a term") << surah << baqarah() << u"بقرة مدنية"_s << std::optional(7'001'017);
    // The first word meets a term but the second meets none, since the revelation term is the
    // other one. The candidate is dropped and does not keep half a score.
    QTest::newRow("a word meeting nothing voids it") << surah << baqarah() << u"بقرة مكية"_s << std::optional<int>();
    // the second term "تحليل نحوي": 2000 + 54 + 40 - 90
    QTest::newRow("a tool's subtitle") << int(SearchHitKind::tool) << QStringList{u"الإعراب"_s, u"تحليل نحوي"_s}
                                       << u"نحوي"_s << std::optional(4'002'004);
}

void TestSearchRanking::scores()
{
    QFETCH(int, kind);
    QFETCH(QStringList, terms);
    QFETCH(QString, query);
    QFETCH(std::optional<int>, score);
    // Ranks a list of one candidate through the same call as real searches, so the kind's base and
    // the term penalty are part of the checked number.
    const QList<SearchHit> hits = rankSearchCandidates({candidate(SearchHitKind(kind), terms)}, query);
    // No hit becomes the empty optional, which also keeps first() from being called on an empty
    // list.
    QCOMPARE(hits.isEmpty() ? std::optional<int>() : std::optional(hits.first().score), score);
}

void TestSearchRanking::reciterWordAloneScoresEveryReciter()
{
    // Only the second name contains the typed title. The third candidate is a surah, there to show
    // that the title alone lifts reciters and nothing else.
    const QList<SearchCandidate> reciters = {
        candidate(SearchHitKind::reciter, {u"عبد الباسط"_s, u"Abdul Basit"_s, u"حفص"_s}, 1),
        candidate(SearchHitKind::reciter, {u"الشيخ الحصري"_s, u"Al-Husary"_s, u"قالون"_s}, 2),
        candidate(SearchHitKind::surah, {u"الفاتحة"_s}, 3),
    };
    const QList<SearchHit> hits = rankSearchCandidates(reciters, u"الشيخ"_s);
    // The second reciter comes first despite its later place in the input, because its score is
    // higher.
    QCOMPARE(ids(hits), (QList<int>{2, 1}));
    // the second's name starts with the word: a whole-query score, 3000 + 60 + 40
    QCOMPARE(hits[0].score, 1'003'100);
    // Nothing in this reciter's terms matches. The title typed alone gives 400, on top of the base
    // of 1'000'000 for reciters.
    QCOMPARE(hits[1].score, 1'000'400);
}

// Offers more tools and surahs than their caps allow, next to verses that have no cap here: 7
// tools become 6, 10 surahs become 8, and all 20 verses stay.
void TestSearchRanking::capsKeepSixToolsAndEveryAyah()
{
    QList<SearchCandidate> candidates;
    for (int i = 0; i < 20; ++i)
        candidates.append(ayah(u"\u0645\u0650\u0646\u06E1 \u0643\u0650\u062A\u064E\u0670\u0628\u064D \u0661"_s, i));
    // The digit after the name keeps these from being exact matches.
    for (int i = 0; i < 7; ++i)
        candidates.append(candidate(SearchHitKind::tool, {u"كتاب "_s + QString::number(i)}, 100 + i));
    for (int i = 0; i < 10; ++i)
        candidates.append(candidate(SearchHitKind::surah, {u"كتاب"_s}, 200 + i));
    const QList<SearchHit> hits = rankSearchCandidates(candidates, u"كتاب"_s);
    // Counted by kind, so the check does not depend on where the hits stand. A kind with no hits
    // reads as 0 through value().
    QMap<SearchHitKind, int> counts;
    for (const SearchHit& hit : hits)
        ++counts[hit.kind];
    QCOMPARE(counts.value(SearchHitKind::ayah), 20);
    QCOMPARE(counts.value(SearchHitKind::tool), 6);
    QCOMPARE(counts.value(SearchHitKind::surah), 8);
    // exact surah names outrank the ayat, which outrank the tools' partial names
    QCOMPARE(hits.first().kind, SearchHitKind::surah);
    QCOMPARE(hits.last().kind, SearchHitKind::tool);
}

// Verses get one of two scores, so equal scores are common and the order of the candidates has to
// settle them. The list must therefore be passed in mushaf order.
void TestSearchRanking::ayatStandWholeWordsFirstInMushafOrder()
{
    const QList<SearchCandidate> candidates = {
        ayah(u"\u0643\u062A\u0628\u0647\u0645 \u0661"_s, 0),       // كتبهم: partial
        ayah(u"\u0648\u0643\u062A\u0628 \u0662"_s, 1),             // وكتب: whole word
        ayah(u"\u0645\u0646 \u0663"_s, 2),                        // nothing
        ayah(u"\u0627\u0644\u0643\u062A\u0628 \u0664"_s, 3),       // الكتب: whole word
        ayah(u"\u064A\u0643\u062A\u0628\u0648\u0646 \u0665"_s, 4), // يكتبون: partial
    };
    const QList<SearchHit> hits = rankSearchCandidates(candidates, u"كتب"_s);
    // Whole words 1 and 3 come first, then the partial matches 0 and 4, each pair in the order of
    // the input. Verse 2 has no match and is gone.
    QCOMPARE(ids(hits), (QList<int>{1, 3, 0, 4}));
    // The base for verses is 8'000'000, with 2000 added for a whole word and 1000 for a partial
    // match.
    QCOMPARE(hits[0].score, 8'002'000);
    QCOMPARE(hits[2].score, 8'001'000);
    QVERIFY(!hits[1].partial && hits[2].partial);
    // order is the candidate's position in the list passed in, which equals the id in this test.
    QCOMPARE(hits[1].order, 3);
}

void TestSearchRanking::twoLettersRankAyatOnly()
{
    // ال normalises to one letter: the names sit out, the tolerant query still finds ayat
    const QList<SearchCandidate> candidates = {candidate(SearchHitKind::surah, {u"الفاتحة"_s}, 1),
                                               ayah(u"\u0671\u0644\u0652\u062D\u064E\u0645\u0652\u062F\u064F \u0661"_s, 2)};
    // The surah name begins with the very letters typed and is still left out, so the result holds
    // the verse alone.
    QCOMPARE(ids(rankSearchCandidates(candidates, u"\u0627\u0644"_s)), QList<int>{2});
}

// The surah's only term equals the first query exactly, which shows that the length rule is
// applied before any comparison. The blank query must not count as matching everything.
void TestSearchRanking::unsearchableQueryRanksNothing()
{
    const QList<SearchCandidate> candidates = {candidate(SearchHitKind::surah, {u"ب"_s}, 1), ayah(u"\u0628 \u0661"_s, 2)};
    QVERIFY(rankSearchCandidates(candidates, u"\u0628"_s).isEmpty());
    QVERIFY(rankSearchCandidates(candidates, u"  "_s).isEmpty());
}

// Without a preference the sections stand in the order ayah, surah, tool, reciter. A preferred
// kind moves to the front and the rest keep that order.
void TestSearchRanking::sectionsFollowThePreferredKindThenKindOrder_data()
{
    QTest::addColumn<std::optional<SearchHitKind>>("preferred");
    QTest::addColumn<QList<SearchHitKind>>("sections");

    using K = SearchHitKind;
    QTest::newRow("none") << std::optional<K>() << QList<K>{K::ayah, K::surah, K::tool, K::reciter};
    QTest::newRow("tools first") << std::optional(K::tool) << QList<K>{K::tool, K::ayah, K::surah, K::reciter};
    // The preference is ignored when its kind has no hits, so no empty section is opened for it.
    QTest::newRow("a preferred kind without hits") << std::optional(K::page)
                                                   << QList<K>{K::ayah, K::surah, K::tool, K::reciter};
}

void TestSearchRanking::sectionsFollowThePreferredKindThenKindOrder()
{
    QFETCH(std::optional<SearchHitKind>, preferred);
    QFETCH(QList<SearchHitKind>, sections);
    QList<SearchHit> hits;
    // The hits arrive in an order that fits none of the expected results, with the two verses
    // apart, so the grouping has to collect and sort them itself.
    for (const SearchHitKind kind : {SearchHitKind::reciter, SearchHitKind::ayah, SearchHitKind::tool,
                                     SearchHitKind::ayah, SearchHitKind::surah}) {
        SearchHit hit;
        hit.kind = kind;
        // Taken before the append, so it equals the hit's index: the verses get 1 and 3.
        hit.order = int(hits.size());
        hits.append(hit);
    }
    const UniversalSearchResults results = groupSearchHits(u"q"_s, hits, preferred);
    QList<SearchHitKind> kinds;
    for (const SearchSection& section : results.sections)
        kinds.append(section.kind);
    // Has to come before the lookups below. Once the kinds are as expected, indexOf finds the ayah
    // section and cannot return -1.
    QCOMPARE(kinds, sections);
    QCOMPARE(results.sections[kinds.indexOf(SearchHitKind::ayah)].hits.size(), 2);
    // The verse added later stays second within its section.
    QCOMPARE(results.sections[kinds.indexOf(SearchHitKind::ayah)].hits[1].order, 3);
    QCOMPARE(results.query, u"q"_s);
    QVERIFY(!results.missingPage);
    QVERIFY(results.near.isEmpty() && !results.isEmpty());
}

// The exact wording of these texts is checked, so changing either format means changing this test.
void TestSearchRanking::kindTexts()
{
    QCOMPARE(searchHitKindText(SearchHitKind::reciter), u"SearchHitKind.reciter"_s);
    QCOMPARE(PageQuery({12, true}).toString(), u"PageQuery(12, explicit: true)"_s);
    // A result with a missing page but no sections or near hits still counts as empty. Code that
    // wants to report the missing page has to look at missingPage and not rely on isEmpty().
    const UniversalSearchResults missingOnly{700, u"700"_s, {}, {}};
    QVERIFY(missingOnly.isEmpty());
}

QTEST_APPLESS_MAIN(TestSearchRanking)
#include "tst_search_ranking.moc"
