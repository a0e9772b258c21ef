// The builders of the three collection files over small JSON texts: what is kept, what is
// left out, and what makes the whole file fail.
#include "features/mawsuah/data/mawsuah_article.h"
#include "features/mawsuah/data/mawsuah_ayah_index.h"
#include "features/mawsuah/data/mawsuah_format_error.h"
#include "features/mawsuah/data/mawsuah_index.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// The rows of the failing tests must still be well-formed JSON, so that the builder under test,
// and not the parser, is what refuses them.
JsonValue json(const char* text)
{
    return JsonValue::parseOrThrow(QByteArray(text));
}

// Puts the given blocks and notes, as raw JSON, into an article that is otherwise complete, with
// id 7, section 1 and title "t". A failure in a test then comes from the part the test wrote.
std::shared_ptr<const MawsuahArticle> article(const char* blocks, const char* notes = "[]")
{
    return MawsuahArticle::fromJson(
        json(QByteArray(R"({"id":7,"sec":1,"title":"t","blocks":)" + QByteArray(blocks) + R"(,"notes":)" + notes + "}")
                 .constData()));
}

// "T:text", "Q:text", "A:surah:ayah:label", "F:n", one per run.
QStringList described(const MawsuahRuns& runs)
{
    QStringList out;
    for (const MawsuahRun& run : runs) {
        out.append(std::visit(
            [](const auto& r) -> QString {
                using R = std::decay_t<decltype(r)>;
                // The branches must be if constexpr: each names members that only its own type
                // has, and a plain if would have to compile all of them for every type. The last
                // branch takes whatever is left, which is the footnote.
                if constexpr (std::is_same_v<R, MawsuahText>)
                    return u"T:"_s + r.text;
                else if constexpr (std::is_same_v<R, MawsuahQuran>)
                    return u"Q:"_s + r.text;
                else if constexpr (std::is_same_v<R, MawsuahCitation>)
                    return u"A:%1:%2:%3"_s.arg(r.surah).arg(r.ayah).arg(r.label);
                else
                    return u"F:"_s + QString::number(r.number);
            },
            run));
    }
    return out;
}

// Runs fn and gives the message of the format error it threw, or an empty string when it threw
// nothing. Tests only ask whether the result is empty, so the wording of messages is free to
// change. An exception of another type is not caught and fails the test.
template <class Fn>
QString failure(Fn fn)
{
    try {
        fn();
    } catch (const MawsuahFormatError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Covers the collection index, the article and the ayah index. In general a missing or null
// optional field takes its default, while a value of the wrong type makes the builder throw; the
// ayah index also has damage that shows only on lookup.
class TestMawsuahModel : public QObject
{
    Q_OBJECT

private slots:
    void indexKeepsSectionsTopicsAndTheLaterOfARepeatedId();
    void indexWithoutSectionsIsEmpty();
    void brokenIndexFails_data();
    void brokenIndexFails();
    void runsKeepTheirFourKindsAndLeaveTheRestOut_data();
    void runsKeepTheirFourKindsAndLeaveTheRestOut();
    void brokenRunFailsTheArticle_data();
    void brokenRunFailsTheArticle();
    void unknownBlocksAreDroppedAndTheRestRenumbered();
    void blockFieldsAndDefaults();
    void brokenBlockFailsTheArticle_data();
    void brokenBlockFailsTheArticle();
    void notesAreFoundByNumber();
    void ayahIndexLookup_data();
    void ayahIndexLookup();
    void damagedAyahIndexFailsOnlyTheLookupThatReachesIt_data();
    void damagedAyahIndexFailsOnlyTheLookupThatReachesIt();
    void brokenAyahIndexFileFails_data();
    void brokenAyahIndexFileFails();
};

void TestMawsuahModel::indexKeepsSectionsTopicsAndTheLaterOfARepeatedId()
{
    // The fixture mixes valid data with things to be tolerated: null texts, keys the test expects
    // to be ignored, a fractional id, a repeated topic id and a section with nothing but its id.
    const auto index = MawsuahIndex::fromJson(json(R"({
        "title_ar": "الموسوعة", "short_title_ar": null, "publisher_ar": "ن", "extra": [1],
        "sections": [
            {"id": 1, "title_ar": "الأول", "topics": [
                {"id": 10, "title_ar": "أ", "headings": ["h1", "h2"], "bytes": 300},
                {"id": 12.7, "untitled": true}]},
            {"id": 2, "untitled": null, "topics": [{"id": 10, "title_ar": "ب", "headings": null}]},
            {"id": 3}
        ]})"));
    QCOMPARE(index->title, u"الموسوعة"_s);
    QCOMPARE(index->publisher, u"ن"_s);
    // The license key is missing and reads as an empty string.
    QCOMPARE(index->license, QString());
    QCOMPARE(index->sections.size(), 3);
    QCOMPARE(index->sections[0]->topics.size(), 2);
    // The id 12.7 is cut to 12, not rounded to 13.
    QCOMPARE(index->sections[0]->topics[1]->id, 12);
    QVERIFY(index->sections[0]->topics[1]->untitled);
    QCOMPARE(index->sections[0]->topics[0]->headings, (QStringList{u"h1"_s, u"h2"_s}));
    // This section has no title and a null untitled flag; neither is an error.
    QCOMPARE(index->sections[1]->title, QString());
    QVERIFY(index->sections[2]->topics.isEmpty());
    // Both topics 10 stay in their sections; the id leads to the later one.
    QCOMPARE(index->sections[1]->topics[0]->title, u"ب"_s);
    // Three topics stand in the sections, but the count is of distinct ids: 10 and 12.
    QCOMPARE(index->topicCount(), 2);
    QCOMPARE(index->topicsById.value(10)->title, u"ب"_s);
    // The section follows the later topic as well, so id 10 leads to section 2 although section 1
    // also holds a topic 10.
    QCOMPARE(index->topicsById.value(10)->sectionId, 2);
    QCOMPARE(index->sectionOfTopic(10)->id, 2);
    QCOMPARE(index->sectionOfTopic(12)->title, u"الأول"_s);
    // An id that no topic has gives a null section.
    QVERIFY(!index->sectionOfTopic(99));
}

void TestMawsuahModel::indexWithoutSectionsIsEmpty()
{
    // A missing sections key is an empty collection, whereas sections of the wrong type fail the
    // file.
    const auto index = MawsuahIndex::fromJson(json(R"({"title_ar": "t"})"));
    QVERIFY(index->sections.isEmpty());
    QCOMPARE(index->topicCount(), 0);
}

// Each row has one fault. The faults deep inside a topic show that a single bad field fails the
// whole index, not just its topic.
void TestMawsuahModel::brokenIndexFails_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("not an object") << QByteArray("[1]");
    QTest::newRow("title a number") << QByteArray(R"({"title_ar": 3})");
    QTest::newRow("sections an object") << QByteArray(R"({"sections": {}})");
    QTest::newRow("a section that is no object") << QByteArray(R"({"sections": [1]})");
    QTest::newRow("a section without id") << QByteArray(R"({"sections": [{"title_ar": "x"}]})");
    QTest::newRow("an id as text") << QByteArray(R"({"sections": [{"id": "1"}]})");
    // 4294967296 is 2 to the power 32; cut down to 32 bits it would become 0 and pass for a real
    // id.
    QTest::newRow("an id past 32 bits") << QByteArray(R"({"sections": [{"id": 4294967296}]})");
    // The same limit for a number written with an exponent: -3e9 lies below -2147483648.
    QTest::newRow("a double id past 32 bits") << QByteArray(R"({"sections": [{"id": -3e9}]})");
    QTest::newRow("a heading that is no string")
        << QByteArray(R"({"sections": [{"id": 1, "topics": [{"id": 2, "headings": ["a", 1]}]}]})");
    QTest::newRow("bytes as text") << QByteArray(R"({"sections": [{"id": 1, "topics": [{"id": 2, "bytes": "9"}]}]})");
    // Only true, false and null are taken for the flag; 1 does not count as true.
    QTest::newRow("untitled as a number") << QByteArray(R"({"sections": [{"id": 1, "untitled": 1}]})");
    QTest::newRow("a topic without id") << QByteArray(R"({"sections": [{"id": 1, "topics": [{"title_ar": "x"}]}]})");
}

void TestMawsuahModel::brokenIndexFails()
{
    QFETCH(QByteArray, text);
    QVERIFY(!failure([&] { MawsuahIndex::fromJson(json(text.constData())); }).isEmpty());
}

void TestMawsuahModel::runsKeepTheirFourKindsAndLeaveTheRestOut_data()
{
    QTest::addColumn<QByteArray>("runs");
    QTest::addColumn<QStringList>("expected");
    // The fourth value of the citation, here 1, does not show in the expected text because the run
    // does not keep it.
    QTest::newRow("every kind") << QByteArray(R"(["نص", ["q", "قرآن"], ["a", 2, 255, 1, "[البقرة: ٢٥٥]"], ["f", 3]])")
                                << QStringList{u"T:نص"_s, u"Q:قرآن"_s, u"A:2:255:[البقرة: ٢٥٥]"_s, u"F:3"_s};
    // Nine elements go in and only the last comes out. The others are empty, have no known tag, or
    // are neither a string nor an array, and none of them is an error.
    QTest::newRow("left out") << QByteArray(R"(["", [], ["z", 1], [1, 2], 5, {"q": 1}, null, true, "x"])")
                              << QStringList{u"T:x"_s};
    // Numbers are cut towards zero: -3.9 becomes -3, where rounding down would give -4. The 0.5 in
    // the fourth place is accepted too.
    QTest::newRow("numbers truncated") << QByteArray(R"([["a", 2.9, -3.9, 0.5, "l"], ["f", 1.99]])")
                                       << QStringList{u"A:2:-3:l"_s, u"F:1"_s};
    // Neither case nor spaces are adjusted, so "Q" and " q" are unknown tags and their runs are
    // left out.
    QTest::newRow("a first element compared as written") << QByteArray(R"([["Q", "x"], [" q", "y"]])") << QStringList{};
    // The same string inside an array would be a text run; as the whole value it is not an array
    // and gives nothing.
    QTest::newRow("a string instead of an array") << QByteArray(R"("نص")") << QStringList{};
    QTest::newRow("null") << QByteArray("null") << QStringList{};
    QTest::newRow("an object") << QByteArray(R"({"r": ["x"]})") << QStringList{};
}

void TestMawsuahModel::runsKeepTheirFourKindsAndLeaveTheRestOut()
{
    QFETCH(QByteArray, runs);
    QFETCH(QStringList, expected);
    QCOMPARE(described(mawsuahRunsFrom(json(runs.constData()))), expected);
    // The same runs again as part of a paragraph, to show that the article builder treats them as
    // the run reader does.
    const auto built = article(QByteArray(R"([{"k": "p", "r": )" + runs + "}]").constData());
    QCOMPARE(described(built->blocks.value(0).runs), expected);
}

// In contrast to the elements left out above, each of these has a known tag, and a known tag with
// missing or wrong parts is an error.
void TestMawsuahModel::brokenRunFailsTheArticle_data()
{
    QTest::addColumn<QByteArray>("run");
    QTest::newRow("a quote without its text") << QByteArray(R"(["q"])");
    QTest::newRow("a quote of a number") << QByteArray(R"(["q", 3])");
    QTest::newRow("a citation without its label") << QByteArray(R"(["a", 2, 5, 1])");
    QTest::newRow("a citation with a text ayah") << QByteArray(R"(["a", 2, "5", 1, "l"])");
    // The fourth value is checked although it is not kept, and null does not pass as a number.
    QTest::newRow("a citation whose fourth is no number") << QByteArray(R"(["a", 2, 5, null, "l"])");
    QTest::newRow("a footnote without its number") << QByteArray(R"(["f"])");
    QTest::newRow("a footnote number past 32 bits") << QByteArray(R"(["f", 1e12])");
}

void TestMawsuahModel::brokenRunFailsTheArticle()
{
    QFETCH(QByteArray, run);
    // The run is tried in a block and then in a note, since either one must fail the article.
    QVERIFY(!failure([&] { article(QByteArray(R"([{"k": "p", "r": [)" + run + "]}]").constData()); }).isEmpty());
    QVERIFY(!failure([&] { article("[]", QByteArray(R"([{"n": 1, "r": [)" + run + "]}]").constData()); }).isEmpty());
}

void TestMawsuahModel::unknownBlocksAreDroppedAndTheRestRenumbered()
{
    // Seven blocks go in. The unknown tag, the missing tag and the null tag are dropped, which
    // leaves a, b, c and d at 0 to 3.
    const auto built = article(R"([
        {"k": "h", "l": 1, "r": ["a"]}, {"k": "z", "r": ["dropped"]}, {"r": ["no tag"]}, {"k": null},
        {"k": "p", "r": ["b"]}, {"k": "h", "l": 2, "r": ["c"]}, {"k": "h", "l": 1, "r": ["d"]}])");
    QCOMPARE(built->blocks.size(), 4);
    QCOMPARE(described(built->blocks[1].runs), QStringList{u"T:b"_s});
    // Offsets refer to the blocks that were kept: d was at 6 and is now at 3. The level 2 heading
    // c at 2 is not listed.
    QCOMPARE(built->headingOffsets(), (QList<int>{0, 3}));
    QCOMPARE(built->id, 7);
    QCOMPARE(built->title, u"t"_s);
}

void TestMawsuahModel::blockFieldsAndDefaults()
{
    // One block for each case: a bare paragraph, a heading with its fields, a list, a table, and a
    // block whose optional fields are all null.
    const auto built = article(R"([
        {"k": "p", "r": ["x"]},
        {"k": "h", "l": 1.8, "toc": "فهرس", "pg": 12.5, "r": []},
        {"k": "l", "ord": true, "items": [["i1"], "not runs", [["q", "i3"]]]},
        {"k": "t", "rows": [[["c1"], ["c2"]], [], [null]]},
        {"k": "v", "rows": null, "items": null, "ord": null, "toc": null, "pg": null, "l": null}])");
    using K = MawsuahBlockKind;
    QCOMPARE(built->blocks.size(), 5);
    const MawsuahBlock& plain = built->blocks[0];
    QCOMPARE(plain.kind, K::paragraph);
    QCOMPARE(plain.level, 0);
    QVERIFY(!plain.toc && !plain.page && !plain.ordered && plain.rows.isEmpty() && plain.items.isEmpty());
    // 1.8 is cut to 1, and the page 12.5 below to 12.
    QCOMPARE(built->blocks[1].level, 1);
    QCOMPARE(built->blocks[1].toc, std::optional<QString>(u"فهرس"_s));
    QCOMPARE(built->blocks[1].page, std::optional<int>(12));
    const MawsuahBlock& list = built->blocks[2];
    QCOMPARE(list.kind, K::list);
    QVERIFY(list.ordered);
    QCOMPARE(list.items.size(), 3);
    // An item that is not an array stays as an empty item, so the items after it keep their
    // places.
    QVERIFY(list.items[1].isEmpty());
    QCOMPARE(described(list.items[2]), QStringList{u"Q:i3"_s});
    const MawsuahBlock& table = built->blocks[3];
    QCOMPARE(table.rows.size(), 3);
    QCOMPARE(described(table.rows[0][1]), QStringList{u"T:c2"_s});
    QVERIFY(table.rows[1].isEmpty());
    // A null cell is a cell without runs, so this row has one cell while the empty row before it
    // has none.
    QCOMPARE(table.rows[2].size(), 1);
    // The null fields of this block read as missing ones; none of them fails the article.
    QCOMPARE(built->blocks[4].kind, K::poetry);
}

void TestMawsuahModel::brokenBlockFailsTheArticle_data()
{
    QTest::addColumn<QByteArray>("blocks");
    // A row must be an array, whereas a list item or a cell of another type merely comes out
    // empty.
    QTest::newRow("a table row that is no array") << QByteArray(R"([{"k": "t", "rows": [[["a"]], "row"]}])");
    QTest::newRow("rows an object") << QByteArray(R"([{"k": "t", "rows": {}}])");
    QTest::newRow("items a string") << QByteArray(R"([{"k": "l", "items": "x"}])");
    // A tag of the wrong type is an error, unlike a null or unknown tag, which only drops its
    // block.
    QTest::newRow("a tag that is a number") << QByteArray(R"([{"k": 1}])");
    QTest::newRow("a level as text") << QByteArray(R"([{"k": "h", "l": "1"}])");
    QTest::newRow("toc a number") << QByteArray(R"([{"k": "h", "toc": 3}])");
    QTest::newRow("ord a string") << QByteArray(R"([{"k": "l", "ord": "yes"}])");
    QTest::newRow("a block that is no object") << QByteArray(R"([["k", "p"]])");
    QTest::newRow("blocks an object") << QByteArray(R"({"k": "p"})");
}

void TestMawsuahModel::brokenBlockFailsTheArticle()
{
    QFETCH(QByteArray, blocks);
    QVERIFY(!failure([&] { article(blocks.constData()); }).isEmpty());
}

void TestMawsuahModel::notesAreFoundByNumber()
{
    const auto built = article("[]", R"([{"n": 2, "r": ["first"]}, {"n": 2, "r": ["second"]}, {"n": 3.2}])");
    // Of two notes with one number the first is found, the opposite of the index, where the later
    // topic wins.
    QCOMPARE(described(built->note(2)->runs), QStringList{u"T:first"_s});
    // The number 3.2 is cut to 3, and a note without runs is still a note.
    QVERIFY(built->note(3)->runs.isEmpty());
    QVERIFY(!built->note(1));
    // The number is what a note cannot do without.
    QVERIFY(!failure([] { article("[]", R"([{"r": []}])"); }).isEmpty());
    // The section is missing here. The next check has an id and a section only and succeeds, so
    // those two are required and the title, blocks and notes are not.
    QVERIFY(!failure([] { MawsuahArticle::fromJson(json(R"({"id": 1, "title": "t"})")); }).isEmpty());
    QCOMPARE(MawsuahArticle::fromJson(json(R"({"id": 12.7, "sec": 1})"))->id, 12);
}

// For 2005, the second key, the offsets 1 and 3 select the second and third pairs, 11, 2 and 10,
// 1. The absent keys cover a gap between keys and both ends of the list.
void TestMawsuahModel::ayahIndexLookup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("hits"); // topic, heading, ...
    // Keys 1001, 2005, 2007, 3001: 2005 has two hits, 2007 none (equal offsets).
    QTest::newRow("first key") << 1001 << QList<int>{10, 0};
    QTest::newRow("two hits in the order of the pairs") << 2005 << QList<int>{11, 2, 10, 1};
    QTest::newRow("equal offsets") << 2007 << QList<int>{};
    QTest::newRow("last key") << 3001 << QList<int>{12, 4};
    QTest::newRow("absent between") << 2006 << QList<int>{};
    QTest::newRow("absent below") << 1 << QList<int>{};
    QTest::newRow("absent above") << 999999 << QList<int>{};
}

void TestMawsuahModel::ayahIndexLookup()
{
    QFETCH(int, key);
    QFETCH(QList<int>, hits);
    const auto index = MawsuahAyahIndex::fromJson(
        json(R"({"k": [1001, 2005, 2007, 3001], "o": [0, 1, 3, 3, 4], "p": [10, 0, 11, 2, 10, 1, 12, 4]})"));
    QList<int> found;
    // Each hit is flattened to two numbers, so the comparison covers the order of the hits as well
    // as their values.
    for (const MawsuahAyahHit& hit : index->lookup(key))
        found << hit.topicId << hit.headingIndex;
    QCOMPARE(found, hits);
}

// These files load without error; the damage shows only when a lookup needs the damaged part, and
// the other keys go on answering.
void TestMawsuahModel::damagedAyahIndexFailsOnlyTheLookupThatReachesIt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("working"); // a key whose lookup still answers, 0 for none
    // The second key needs a third offset to end its range, and there is none.
    QTest::newRow("offsets shorter than the keys + 1") << QByteArray(R"({"k": [1001, 1002], "o": [0, 1], "p": [5, 0]})") << 1002 << 1001;
    // The range of 1002 runs from 1 to 9, but there is only one pair.
    QTest::newRow("offsets past the pairs") << QByteArray(R"({"k": [1001, 1002], "o": [0, 1, 9], "p": [5, 0]})") << 1002 << 1001;
    // The range of 1001 would run backwards from 1 to 0, while 1002 has the valid range 0 to 1.
    QTest::newRow("decreasing offsets") << QByteArray(R"({"k": [1001, 1002], "o": [1, 0, 1], "p": [5, 0]})") << 1001 << 1002;
    QTest::newRow("a negative offset") << QByteArray(R"({"k": [1001], "o": [-1, 0], "p": [5, 0]})") << 1001 << 0;
    // The range 0 to 1 lies within the first, complete pair, yet the lookup fails because three
    // values do not divide into pairs.
    QTest::newRow("an odd number of pair values") << QByteArray(R"({"k": [1001], "o": [0, 1], "p": [5, 0, 7]})") << 1001 << 0;
}

void TestMawsuahModel::damagedAyahIndexFailsOnlyTheLookupThatReachesIt()
{
    QFETCH(QByteArray, text);
    QFETCH(int, failing);
    QFETCH(int, working);
    // Built outside failure(), so an error already raised on loading would fail the test.
    const auto index = MawsuahAyahIndex::fromJson(json(text.constData()));
    QVERIFY(!failure([&] { index->lookup(failing); }).isEmpty());
    // A key that is not listed gives an empty answer in every row, whatever the damage.
    QVERIFY(index->lookup(5000).isEmpty());
    if (working)
        QCOMPARE(index->lookup(working).size(), 1);
}

// These faults stop the file from loading at all: a missing or null array, or a value that is not
// a 32-bit number. Unlike the sections of the index, none of the three arrays may be left out.
void TestMawsuahModel::brokenAyahIndexFileFails_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no pairs") << QByteArray(R"({"k": [], "o": [0]})");
    QTest::newRow("keys null") << QByteArray(R"({"k": null, "o": [0], "p": []})");
    QTest::newRow("a key as text") << QByteArray(R"({"k": ["1001"], "o": [0, 0], "p": []})");
    // 2147483648 is one more than the largest signed 32-bit number.
    QTest::newRow("an offset past 32 bits") << QByteArray(R"({"k": [1001], "o": [0, 2147483648], "p": []})");
    // The three arrays in the right order are not enough; they must stand under their keys.
    QTest::newRow("not an object") << QByteArray(R"([[1001], [0, 0], []])");
}

void TestMawsuahModel::brokenAyahIndexFileFails()
{
    QFETCH(QByteArray, text);
    QVERIFY(!failure([&] { MawsuahAyahIndex::fromJson(json(text.constData())); }).isEmpty());
}

QTEST_GUILESS_MAIN(TestMawsuahModel)
#include "tst_mawsuah_model.moc"
