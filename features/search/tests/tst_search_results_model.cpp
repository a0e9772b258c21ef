// The results list of one answer: headings counting every hit, the ayat cut at eight behind the
// show-all row, the partial sub-heading, where the near block stands and what its tiles report,
// the highlight ranges, and each entry's look.
#include "features/search/search_results_model.h"
#include "features/search/search_targets.h"

#include "core/numerals/numerals.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The title is fixed whatever surah number is passed, so labels built from these hits read البقرة
// even for surah 3 or 4. The body is an optional that this helper fills even with an empty string;
// a test that needs an ayah without any body must call reset() on it afterwards.
SearchHit rowAyah(int surah, int ayah, const QString& body, bool partial = false)
{
    SearchHit hit;
    hit.kind = SearchHitKind::ayah;
    hit.title = u"البقرة"_s;
    hit.body = body;
    hit.partial = partial;
    hit.target = std::make_shared<AyahTarget>(surah, ayah);
    return hit;
}

SearchHit rowEntry(SearchHitKind kind, const QString& title, SearchTargetPtr target)
{
    SearchHit hit;
    hit.kind = kind;
    hit.title = title;
    hit.target = std::move(target);
    return hit;
}

// Positions in partialAt are counted from zero, while the ayah numbers in the targets start at
// one: partialAt {5} marks the sixth hit, which is ayah 6. Left out, it gives a section with no
// partial hit.
SearchSection ayatSection(int count, QList<int> partialAt = {})
{
    SearchSection section;
    section.kind = SearchHitKind::ayah;
    for (int i = 0; i < count; ++i)
        section.hits.append(rowAyah(2, i + 1, u"نص "_s + QString::number(i), partialAt.contains(i)));
    return section;
}

// The entries share one title and differ by target alone, with surah numbers running from 1 to
// count.
SearchSection surahSection(int count)
{
    SearchSection section;
    section.kind = SearchHitKind::surah;
    for (int i = 0; i < count; ++i)
        section.hits.append(rowEntry(SearchHitKind::surah, u"سورة"_s, std::make_shared<SurahTarget>(i + 1)));
    return section;
}

// The count is made twice the number of hits on purpose of comparison: three hits give a count of
// 6, so a test can tell which of the two numbers a chip prints. Each body holds the form as a
// whole word between two others, so it can be found there as a spelling.
NearSpelling nearOf(const QString& form, int hits)
{
    NearSpelling near;
    near.form = form;
    near.count = hits * 2;
    // The second spelling is the same form with U+0670, the superscript alef, at its end; the
    // bodies below use the first one.
    near.spellings = {form, form + u"\u0670"_s};
    for (int i = 0; i < hits; ++i)
        near.hits.append(rowAyah(3, i + 1, u"قال "_s + form + u" ثم"_s));
    return near;
}

// "heading", "ayah", ... one letter per row: h heading, s sub-heading, e entry, a ayah,
// m show-all, n near note, c chips.
QString shape(const QList<SearchResultRow>& rows)
{
    QString out;
    for (const SearchResultRow& row : rows) {
        // There is no default branch, so a row kind without a case adds no letter and the string
        // comes out shorter than the number of rows. A new kind needs its own letter here before a
        // shape can show it.
        switch (row.kind) {
        case SearchRowKind::heading: out += u'h'; break;
        case SearchRowKind::subHeading: out += u's'; break;
        case SearchRowKind::entry: out += u'e'; break;
        case SearchRowKind::ayah: out += u'a'; break;
        case SearchRowKind::showAll: out += u'm'; break;
        case SearchRowKind::nearNote: out += u'n'; break;
        case SearchRowKind::nearChips: out += u'c'; break;
        }
    }
    return out;
}

QString repeated(QChar c, int n)
{
    return QString(n, c);
}

// Each item of the list is itself a list of start and end, which callers open with a further
// toList(). A value that holds no list also converts to an empty one, so a comparison with
// QVariantList() accepts both.
QVariantList rangePairs(const QVariant& value)
{
    return value.toList();
}

} // namespace

// Qt Test runs the private slots in the order declared here, and feeds a function from the slot of
// the same name ending in _data, one run per row. Some tests call the free function that builds
// the rows, others go through the model to reach its roles, its signals and the state it keeps
// between calls.
class TestSearchResultsModel : public QObject
{
    Q_OBJECT

private slots:
    // The numeral setting is reached through a free function and outlives a single test, while
    // most expected texts here are written with Western digits such as 12. It is set before each
    // test so that none depends on what ran earlier.
    void init() { setNumeralsUseEastern(false); }
    // A failed QCOMPARE returns from the test function at once, so a reset at the end of the test
    // itself could be skipped. Qt Test calls cleanup in that case too.
    void cleanup() { setNumeralsUseEastern(false); }

    void ayatCutAtEight_data();
    void ayatCutAtEight();
    void headingsCountEveryHit();
    void subHeadingCountsEveryPartialHit_data();
    void subHeadingCountsEveryPartialHit();
    void nearBlockStandsOnce_data();
    void nearBlockStandsOnce();
    void defaultNearAndToggling();
    void newQueryResetsTheView();
    void nearTileReportsAllItsHits();
    void sectionTileReportsOnlyItsHit();
    void mergedRanges_data();
    void mergedRanges();
    void nearRanges_data();
    void nearRanges();
    void nearTileWithoutTheSpellingIsPlain();
    void sectionAyahHighlightsTheQuery();
    void hitWithoutBodyAndMarkWithoutNote();
    void textIsShownAsWritten();
    void entryLooks_data();
    void entryLooks();
    void numeralsFollowTheSetting();
};

// The cases stand on both sides of the limit: eight ayat fit without a show-all row, nine leave 9
// - 8 = 1 behind it and forty leave 32. A remaining of 0 says that no show-all row is expected, so
// there is no number to compare.
void TestSearchResultsModel::ayatCutAtEight_data()
{
    QTest::addColumn<int>("ayat");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("remaining");

    QTest::newRow("eight whole") << 8 << false << u"h"_s + repeated(u'a', 8) << 0;
    QTest::newRow("nine cut, one more") << 9 << false << u"h"_s + repeated(u'a', 8) + u"m"_s << 1;
    QTest::newRow("nine shown all") << 9 << true << u"h"_s + repeated(u'a', 9) << 0;
    QTest::newRow("forty cut") << 40 << false << u"h"_s + repeated(u'a', 8) + u"m"_s << 32;
    QTest::newRow("one") << 1 << false << u"ha"_s << 0;
}

void TestSearchResultsModel::ayatCutAtEight()
{
    QFETCH(int, ayat);
    QFETCH(bool, showAll);
    QFETCH(QString, expected);
    QFETCH(int, remaining);

    UniversalSearchResults results;
    results.query = u"نص"_s;
    results.sections = {ayatSection(ayat)};
    // The builder gets the show-all state and the chosen spelling as arguments, so the cut can be
    // tested without a model that remembers them. The nullopt means that no near spelling is
    // chosen.
    const QList<SearchResultRow> rows = buildSearchResultRows(results, showAll, std::nullopt);
    QCOMPARE(shape(rows), expected);
    // The heading counts the hits of the section and not the rows under it: for forty ayat it says
    // 40 although eight are listed.
    QCOMPARE(rows.first().count, std::optional<int>(ayat));
    // With a single section the show-all row is the last one. Its number is compared only where
    // the data expects such a row, since otherwise the last row is an ayah.
    if (remaining > 0)
        QCOMPARE(rows.last().remaining, remaining);
}

// The fixed row numbers follow from the cut: the heading is row 0, eight ayat fill rows 1 to 8,
// the show-all row is 9, the surah heading 10 and its entries 11 to 13. Changing the counts or the
// limit moves each index used below.
void TestSearchResultsModel::headingsCountEveryHit()
{
    UniversalSearchResults results;
    results.query = u"نص"_s;
    results.sections = {ayatSection(12), surahSection(3)};
    SearchResultsModel model;
    model.setResults(results);
    QCOMPARE(shape(model.rows()), u"h"_s + repeated(u'a', 8) + u"mheee"_s);
    QCOMPARE(model.data(model.index(0), SearchResultsModel::TitleRole).toString(), u"آيات"_s);
    QCOMPARE(model.data(model.index(0), SearchResultsModel::CountRole).toString(), u"12"_s);
    QCOMPARE(model.data(model.index(10), SearchResultsModel::TitleRole).toString(), u"السور"_s);
    QCOMPARE(model.data(model.index(10), SearchResultsModel::CountRole).toString(), u"3"_s);
    // Twelve hits less the eight listed leave the 4 named in the text.
    QCOMPARE(model.data(model.index(9), SearchResultsModel::TitleRole).toString(), u"عرض 4 آية أخرى"_s);

    // The spy is made after setResults, so it records what showAll emits and nothing from the
    // first filling of the model.
    QSignalSpy changed(&model, &SearchResultsModel::rowsChanged);
    model.showAll();
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.showingAllAyat());
    QCOMPARE(shape(model.rows()), u"h"_s + repeated(u'a', 12) + u"heee"_s);
    // Once opened, the rows are two headings, twelve ayat and three surahs, 17 together; the
    // show-all row is gone.
    QCOMPARE(model.rowCount(), 17);
}

// The partialAt positions are zero-based, and a subCount of 0 means that no sub-heading may
// appear. The sub-heading comes just before the first partial hit that is listed, so its place
// depends on the cut, while its count does not.
void TestSearchResultsModel::subHeadingCountsEveryPartialHit_data()
{
    QTest::addColumn<int>("ayat");
    QTest::addColumn<QList<int>>("partialAt");
    QTest::addColumn<bool>("showAll");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("subCount");

    // Positions 5 and 6 are listed and 9 is cut off, yet the count is 3. Five ayat come first,
    // then the sub-heading, then positions 5, 6 and 7; the last of these is not partial but still
    // stands below it, as nothing closes the group.
    QTest::newRow("partial among the first eight") << 10 << QList<int>{5, 6, 9} << false
                                                   << u"haaaaasaaam"_s << 3;
    // Both partial hits lie behind the cut, so a sub-heading here would have no partial ayah under
    // it. The next case opens the same list, and the sub-heading then appears after the eighth
    // ayah.
    QTest::newRow("partial only past eight, cut") << 10 << QList<int>{8, 9} << false
                                                  << u"h"_s + repeated(u'a', 8) + u"m"_s << 0;
    QTest::newRow("partial only past eight, opened") << 10 << QList<int>{8, 9} << true
                                                     << u"h"_s + repeated(u'a', 8) + u"saa"_s << 2;
    QTest::newRow("every hit partial") << 3 << QList<int>{0, 1, 2} << false << u"hsaaa"_s << 3;
    QTest::newRow("none partial") << 3 << QList<int>{} << false << u"haaa"_s << 0;
}

void TestSearchResultsModel::subHeadingCountsEveryPartialHit()
{
    QFETCH(int, ayat);
    QFETCH(QList<int>, partialAt);
    QFETCH(bool, showAll);
    QFETCH(QString, expected);
    QFETCH(int, subCount);

    UniversalSearchResults results;
    results.sections = {ayatSection(ayat, partialAt)};
    const QList<SearchResultRow> rows = buildSearchResultRows(results, showAll, std::nullopt);
    QCOMPARE(shape(rows), expected);
    const auto sub = std::find_if(rows.cbegin(), rows.cend(),
                                  [](const SearchResultRow& r) { return r.kind == SearchRowKind::subHeading; });
    // Without a sub-heading the search ends at cend(), which must not be dereferenced, so the test
    // stops here before reading a title or count.
    if (subCount == 0) {
        QVERIFY(sub == rows.cend());
        return;
    }
    // QVERIFY returns on failure, which keeps the two comparisons below from reading through an
    // end iterator.
    QVERIFY(sub != rows.cend());
    QCOMPARE(sub->title, u"ضمن كلمة أطول"_s);
    QCOMPARE(sub->count, std::optional<int>(subCount));
}

// An ayah section of two reads as haa, a surah section as hee, and the near block as h, an
// optional n, c and then the tiles of the chosen spelling. The note is expected only where there
// is no ayah section. The block follows the ayat when they lead, and otherwise goes before the
// first section, as in hc hee haa.
void TestSearchResultsModel::nearBlockStandsOnce_data()
{
    QTest::addColumn<QList<SearchHitKind>>("sections");
    QTest::addColumn<int>("chosen"); // -1 none
    QTest::addColumn<QString>("expected");

    using K = SearchHitKind;
    QTest::newRow("only near, chosen") << QList<K>{} << 0 << u"hncaa"_s;
    QTest::newRow("only near, none chosen") << QList<K>{} << -1 << u"hnc"_s;
    QTest::newRow("after the ayat coming first") << QList<K>{K::ayah, K::surah} << -1 << u"haahchee"_s;
    QTest::newRow("before the first other section") << QList<K>{K::surah, K::ayah} << -1 << u"hcheehaa"_s;
    QTest::newRow("after the ayat, chosen") << QList<K>{K::ayah} << 0 << u"haahcaa"_s;
    // The first spelling has two hits, hence two tiles after the chips; the surah section then
    // follows with its own heading, giving hncaa and hee.
    QTest::newRow("no ayat: note shows") << QList<K>{K::surah} << 0 << u"hncaahee"_s;
}

void TestSearchResultsModel::nearBlockStandsOnce()
{
    QFETCH(QList<SearchHitKind>, sections);
    QFETCH(int, chosen);
    QFETCH(QString, expected);

    UniversalSearchResults results;
    for (SearchHitKind kind : sections)
        results.sections.append(kind == SearchHitKind::ayah ? ayatSection(2) : surahSection(2));
    results.near = {nearOf(u"ملك"_s, 2), nearOf(u"ملوك"_s, 1)};
    // The data table holds a plain int, so -1 stands for no choice and is turned into nullopt
    // here. One branch has to be spelled as std::optional<int>, because nullopt and an int have no
    // common type for the conditional.
    const QList<SearchResultRow> rows =
        buildSearchResultRows(results, false, chosen < 0 ? std::nullopt : std::optional<int>(chosen));
    QCOMPARE(shape(rows), expected);
    const qsizetype chips = std::count_if(rows.cbegin(), rows.cend(),
                                          [](const SearchResultRow& r) { return r.kind == SearchRowKind::nearChips; });
    // Two spellings are given in the results, yet they share a single chips row; a row for each
    // would make this 2.
    QCOMPARE(chips, 1);
    // The section headings have the same row kind, so the near heading has to be told apart by its
    // title as well.
    const auto heading = std::find_if(rows.cbegin(), rows.cend(), [](const SearchResultRow& r) {
        return r.kind == SearchRowKind::heading && r.title == u"ألفاظ قريبة في الرسم"_s;
    });
    QVERIFY(heading != rows.cend());
    // The near heading carries no count at all, unlike the section headings, whose optional count
    // is filled.
    QVERIFY(!heading->count);
}

// This covers the choice of a near spelling from its default to a change by hand. With no ayat the
// first spelling is opened by itself; with an ayah section, or with no spellings, nothing is. The
// model reports the choice as an int, where -1 means none.
void TestSearchResultsModel::defaultNearAndToggling()
{
    UniversalSearchResults onlyNear;
    onlyNear.query = u"ملاك"_s;
    onlyNear.near = {nearOf(u"ملك"_s, 2), nearOf(u"ملوك"_s, 3)};
    QCOMPARE(defaultNearOf(onlyNear), std::optional<int>(0));

    // A copy of the first results with one ayah added, so the change in the default can only come
    // from that section.
    UniversalSearchResults withAyat = onlyNear;
    withAyat.sections = {ayatSection(1)};
    QCOMPARE(defaultNearOf(withAyat), std::nullopt);
    QCOMPARE(defaultNearOf(UniversalSearchResults{}), std::nullopt);

    SearchResultsModel model;
    model.setResults(onlyNear);
    QCOMPARE(model.chosenNear(), 0);
    QCOMPARE(shape(model.rows()), u"hncaa"_s);
    // With no ayat the near heading is row 0, the note row 1 and the chips row 2, so the tiles of
    // the chosen spelling start at row 3.
    const QModelIndex chipsRow = model.index(2);
    const QVariantList chips = model.data(chipsRow, SearchResultsModel::ChipsRole).toList();
    QCOMPARE(chips.size(), 2);
    QCOMPARE(chips[0].toMap()[u"selected"_s].toBool(), true);
    QCOMPARE(chips[1].toMap()[u"selected"_s].toBool(), false);
    // The number in the chip is the spelling's own count and not its list of hits: nearOf gives
    // three hits a count of 6.
    QCOMPARE(chips[1].toMap()[u"name"_s].toString(), u"ملوك، 6 مرة"_s);
    QCOMPARE(model.data(model.index(1), SearchResultsModel::TitleRole).toString(),
             u"لم ترد الكلمة بهذا الرسم. هذه ألفاظ قريبة منها في الرسم."_s);

    model.pickNear(0); // the chosen one again: none
    QCOMPARE(model.chosenNear(), -1);
    QCOMPARE(shape(model.rows()), u"hnc"_s);
    model.pickNear(1);
    QCOMPARE(model.chosenNear(), 1);
    // Picking another spelling replaces the tiles: the two of the first are gone and the three of
    // the second stand in their place.
    QCOMPARE(shape(model.rows()), u"hncaaa"_s);
    QVERIFY(model.data(model.index(3), SearchResultsModel::NearRole).toBool());
    model.pickNear(7); // no such spelling
    QCOMPARE(model.chosenNear(), 1);
}

// Opening the list and picking a spelling are kept by the model per query text. Ten ayat are used
// so that there is something to open, and because ayat are present no spelling is chosen by
// default; pickNear(0) therefore selects the first one instead of switching it off.
void TestSearchResultsModel::newQueryResetsTheView()
{
    UniversalSearchResults first;
    first.query = u"ملاك"_s;
    first.sections = {ayatSection(10)};
    first.near = {nearOf(u"ملك"_s, 1)};
    SearchResultsModel model;
    model.setResults(first);
    model.showAll();
    model.pickNear(0);
    QVERIFY(model.showingAllAyat());

    // The same query again keeps both.
    model.setResults(first);
    QVERIFY(model.showingAllAyat());
    QCOMPARE(model.chosenNear(), 0);

    // The copy differs in its query alone, so the reset below is caused by the new text and not by
    // other hits or spellings.
    UniversalSearchResults second = first;
    second.query = u"ملائكة"_s;
    model.setResults(second);
    QVERIFY(!model.showingAllAyat());
    // The choice returns to the default for these results, which is none because they hold ayat;
    // for results without ayat the default would be 0.
    QCOMPARE(model.chosenNear(), -1);
    QCOMPARE(model.query(), u"ملائكة"_s);
}

// The rows are heading, note, chips and three tiles at 3 to 5, since the only spelling is opened
// by default. A tap there goes out on the near signal, which carries the tapped hit first and the
// full list of that spelling's hits second.
void TestSearchResultsModel::nearTileReportsAllItsHits()
{
    UniversalSearchResults results;
    results.query = u"ملاك"_s;
    results.near = {nearOf(u"ملك"_s, 3)};
    SearchResultsModel model;
    model.setResults(results);
    QSignalSpy single(&model, &SearchResultsModel::hitTapped);
    QSignalSpy near(&model, &SearchResultsModel::nearHitTapped);
    model.tap(4); // the second tile under the chips
    QCOMPARE(single.count(), 0);
    QCOMPARE(near.count(), 1);
    const auto tapped = near.first().at(0).value<SearchHit>();
    const auto hits = near.first().at(1).value<QList<SearchHit>>();
    // Row 4 is the second tile, so it maps to the hit at position 1, whose ayah number is 2
    // because nearOf numbers from one.
    QCOMPARE(searchTargetAs<AyahTarget>(tapped.target)->ayah, 2);
    QCOMPARE(hits.size(), 3);

    model.tap(0); // a heading reports nothing
    model.tap(2); // nor the chips
    // The model has six rows, so this number points past the end; the tap has to be ignored
    // without reading a row.
    model.tap(99);
    QCOMPARE(near.count(), 1);
}

// Rows 1 to 3 are the ayat, row 4 is the surah heading and row 5 its entry. Ayah tiles and entries
// under a section share the one signal with a single hit, and the receiver tells them apart by the
// type of the target.
void TestSearchResultsModel::sectionTileReportsOnlyItsHit()
{
    UniversalSearchResults results;
    results.sections = {ayatSection(3), surahSection(1)};
    SearchResultsModel model;
    model.setResults(results);
    QSignalSpy single(&model, &SearchResultsModel::hitTapped);
    QSignalSpy near(&model, &SearchResultsModel::nearHitTapped);
    model.tap(2);
    model.tap(5);
    QCOMPARE(near.count(), 0);
    QCOMPARE(single.count(), 2);
    // Row 2 is the second ayah of the section, so its target holds ayah 2. The first at() picks
    // the emission and the second its argument.
    QCOMPARE(searchTargetAs<AyahTarget>(single.at(0).at(0).value<SearchHit>().target)->ayah, 2);
    QVERIFY(searchTargetAs<SurahTarget>(single.at(1).at(0).value<SearchHit>().target));
}

// A range is a start and an end that is not itself included, so {1, 3} covers characters 1 and 2.
// The expected lists are sorted, free of overlap and inside 0 to length, whatever the order or
// size of the input.
void TestSearchResultsModel::mergedRanges_data()
{
    QTest::addColumn<SearchTextRanges>("ranges");
    QTest::addColumn<int>("length");
    QTest::addColumn<SearchTextRanges>("expected");

    QTest::newRow("none") << SearchTextRanges{} << 10 << SearchTextRanges{};
    QTest::newRow("sorted by start") << SearchTextRanges{{6, 8}, {1, 3}} << 10 << SearchTextRanges{{1, 3}, {6, 8}};
    QTest::newRow("overlapping join") << SearchTextRanges{{1, 5}, {3, 7}} << 10 << SearchTextRanges{{1, 7}};
    // The first range ends where the second starts, so no character lies between them and they
    // become one.
    QTest::newRow("touching join") << SearchTextRanges{{1, 3}, {3, 5}} << 10 << SearchTextRanges{{1, 5}};
    QTest::newRow("inside one") << SearchTextRanges{{1, 9}, {2, 4}} << 10 << SearchTextRanges{{1, 9}};
    // The start -3 is raised to 0 and the end 40 lowered to the length 10, while the parts inside
    // the text stay.
    QTest::newRow("clipped to the text") << SearchTextRanges{{-3, 2}, {8, 40}} << 10
                                         << SearchTextRanges{{0, 2}, {8, 10}};
    // Three ways to be empty: start equal to end, start after end, and a range that lies wholly
    // past the length of 10.
    QTest::newRow("empty dropped") << SearchTextRanges{{4, 4}, {6, 5}, {12, 15}} << 10 << SearchTextRanges{};
    // Sorted, these are 0-2, 2-3, 3-5 and 5-6. Each touches the one before, so the joined range
    // has to keep growing until it reaches 6; comparing only neighbouring pairs of the input would
    // miss it.
    QTest::newRow("a chain") << SearchTextRanges{{5, 6}, {0, 2}, {2, 3}, {3, 5}} << 10 << SearchTextRanges{{0, 6}};
}

void TestSearchResultsModel::mergedRanges()
{
    QFETCH(SearchTextRanges, ranges);
    QFETCH(int, length);
    QFETCH(SearchTextRanges, expected);
    QCOMPARE(mergedSearchRanges(ranges, length), expected);
}

// Offsets count QChar positions from the start of the text, spaces included. In the first case the
// word begins after three letters and a space, at 4, and ends before 7; the second time it stands
// at 11 to 14.
void TestSearchResultsModel::nearRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("spellings");
    QTest::addColumn<SearchTextRanges>("expected");

    QTest::newRow("each printed word") << u"قال ملك ثم ملك"_s << QStringList{u"ملك"_s}
                                       << SearchTextRanges{{4, 7}, {11, 14}};
    // The first word has the spelling inside it and the second has it with one more letter, so
    // neither counts. They take up positions 0 to 5 and 6 to 10, which leaves the match at 11.
    QTest::newRow("only whole runs") << u"الملك ملكا ملك"_s << QStringList{u"ملك"_s} << SearchTextRanges{{11, 14}};
    // The no-break space sits at position 3 and has to part the words as a plain space does;
    // otherwise the text would be one run that equals neither spelling.
    QTest::newRow("no-break space parts words") << u"ملك\u00A0ملوك"_s << QStringList{u"ملك"_s, u"ملوك"_s}
                                                << SearchTextRanges{{0, 3}, {4, 8}};
    QTest::newRow("none") << u"قال ثم"_s << QStringList{u"ملك"_s} << SearchTextRanges{};
    QTest::newRow("spaces around") << u"  ملك  "_s << QStringList{u"ملك"_s} << SearchTextRanges{{2, 5}};
    QTest::newRow("empty text") << QString() << QStringList{u"ملك"_s} << SearchTextRanges{};
}

void TestSearchResultsModel::nearRanges()
{
    QFETCH(QString, text);
    QFETCH(QStringList, spellings);
    QFETCH(SearchTextRanges, expected);
    // The form and the hits stay empty, so a match can only come from the list of spellings.
    NearSpelling spelling;
    spelling.spellings = spellings;
    QCOMPARE(nearSpellingRanges(text, spelling), expected);
}

void TestSearchResultsModel::nearTileWithoutTheSpellingIsPlain()
{
    UniversalSearchResults results;
    results.query = u"قال"_s; // the text holds the typed query, not the spelling
    NearSpelling near = nearOf(u"ملك"_s, 1);
    // This replaces the body made by nearOf, which contains the spelling. Now the query occurs
    // twice and the spelling not at all, so empty ranges show that a near tile does not fall back
    // on the query.
    near.hits[0].body = u"قال ثم قال"_s;
    results.near = {near};
    SearchResultsModel model;
    model.setResults(results);
    QCOMPARE(shape(model.rows()), u"hnca"_s);
    QCOMPARE(rangePairs(model.data(model.index(3), SearchResultsModel::RangesRole)), QVariantList());
}

// Ayat under a section are marked by the typed query, unlike near tiles, which are marked by their
// spelling. In the first text the word stands at 0 to 3 and again at 7 to 10, after a two-letter
// word and two spaces; the second text does not contain it.
void TestSearchResultsModel::sectionAyahHighlightsTheQuery()
{
    UniversalSearchResults results;
    results.query = u"قال"_s;
    SearchSection section;
    section.hits = {rowAyah(2, 1, u"قال ثم قال"_s), rowAyah(2, 2, u"ثم"_s)};
    results.sections = {section};
    SearchResultsModel model;
    model.setResults(results);
    const QVariantList first = rangePairs(model.data(model.index(1), SearchResultsModel::RangesRole));
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[0].toList(), (QVariantList{qlonglong(0), qlonglong(3)}));
    QCOMPARE(first[1].toList(), (QVariantList{qlonglong(7), qlonglong(10)}));
    QCOMPARE(rangePairs(model.data(model.index(2), SearchResultsModel::RangesRole)), QVariantList());
    // Asked again: the same.
    QCOMPARE(rangePairs(model.data(model.index(1), SearchResultsModel::RangesRole)).size(), 2);
    // Rows that are no ayah have none.
    QCOMPARE(rangePairs(model.data(model.index(0), SearchResultsModel::RangesRole)), QVariantList());

    QCOMPARE(searchQueryRanges(u"قال"_s, u"ق"_s), SearchTextRanges{}); // too short to search
}

void TestSearchResultsModel::hitWithoutBodyAndMarkWithoutNote()
{
    UniversalSearchResults results;
    results.query = u"بقرة"_s;
    // The kind is left at its default, and the rows still come out as an ayah heading and tile in
    // the shape below.
    SearchSection ayat;
    SearchHit bare = rowAyah(2, 7, QString());
    // An empty string would still be a body that is present. The reset makes the optional hold
    // nothing, which is the case to test: the tile then gives an empty text and no ranges.
    bare.body.reset();
    ayat.hits = {bare};
    SearchSection marks;
    marks.kind = SearchHitKind::mark;
    // The blanks and the line break around the note are there to be trimmed; the subtitle below is
    // compared with the bare words.
    SearchHit withNote = rowAyah(2, 255, u"  آية الكرسي \n"_s);
    // The helper marks its hits as ayat, so the kind has to be set again for the row to become an
    // entry. The target stays an AyahTarget, which is where the number in the label comes from.
    withNote.kind = SearchHitKind::mark;
    SearchHit withoutNote = rowAyah(2, 286, QString());
    withoutNote.kind = SearchHitKind::mark;
    withoutNote.body.reset();
    marks.hits = {withNote, withoutNote};
    results.sections = {ayat, marks};

    SearchResultsModel model;
    model.setResults(results);
    QCOMPARE(shape(model.rows()), u"hahee"_s);
    QCOMPARE(model.data(model.index(1), SearchResultsModel::TextRole).toString(), QString());
    QCOMPARE(rangePairs(model.data(model.index(1), SearchResultsModel::RangesRole)), QVariantList());
    QCOMPARE(model.data(model.index(1), SearchResultsModel::TitleRole).toString(), u"البقرة · آية 7"_s);
    QCOMPARE(model.data(model.index(3), SearchResultsModel::TitleRole).toString(), u"البقرة · آية 255"_s);
    QCOMPARE(model.data(model.index(3), SearchResultsModel::SubtitleRole).toString(), u"آية الكرسي"_s);
    QCOMPARE(model.data(model.index(4), SearchResultsModel::SubtitleRole).toString(), QString());
    QCOMPARE(model.data(model.index(4), SearchResultsModel::IconRole).toInt(), 0xF591);

    // With the surah name gone the word آية takes its place before the separator, so the label
    // does not start with an empty part.
    SearchHit untitled = rowAyah(4, 3, u"x"_s);
    untitled.title.clear();
    QCOMPARE(searchAyahLabel(untitled), u"آية · آية 3"_s);
    // The target is no ayah, so there is no number to add and the label is the title alone.
    SearchHit surah = rowEntry(SearchHitKind::surah, u"يوسف"_s, std::make_shared<SurahTarget>(12));
    QCOMPARE(searchAyahLabel(surah), u"يوسف"_s);
}

// Tags and entities in a text are plain characters to the model: they are neither removed, decoded
// nor escaped on the way to the roles. The ranges must then count them too, or the marked part
// would shift against the text.
void TestSearchResultsModel::textIsShownAsWritten()
{
    UniversalSearchResults results;
    results.query = u"زيد"_s;
    SearchSection ayat;
    ayat.hits = {rowAyah(1, 1, u"<b>زيد</b> & عمرو"_s)};
    SearchSection marks;
    marks.kind = SearchHitKind::mark;
    SearchHit mark = rowAyah(1, 2, u"<i>ملاحظة</i> &amp; أخرى"_s);
    mark.kind = SearchHitKind::mark;
    marks.hits = {mark};
    results.sections = {ayat, marks};
    SearchResultsModel model;
    model.setResults(results);
    QCOMPARE(model.data(model.index(1), SearchResultsModel::TextRole).toString(), u"<b>زيد</b> & عمرو"_s);
    const QVariantList ranges = rangePairs(model.data(model.index(1), SearchResultsModel::RangesRole));
    QCOMPARE(ranges.size(), 1);
    // The tag before the word takes positions 0 to 2, so the three letters of the query stand at 3
    // to 6.
    QCOMPARE(ranges[0].toList(), (QVariantList{qlonglong(3), qlonglong(6)}));
    QCOMPARE(model.data(model.index(3), SearchResultsModel::SubtitleRole).toString(), u"<i>ملاحظة</i> &amp; أخرى"_s);
}

// A row expects either a glyph name or an icon number. Where a glyph is given the icon column is a
// filler 0 that entryLooks does not compare; where the glyph is empty the number counts. Tinted
// says whether the entry has a colour of its own.
void TestSearchResultsModel::entryLooks_data()
{
    QTest::addColumn<SearchHit>("hit");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<bool>("tinted");

    using K = SearchHitKind;
    QTest::newRow("page") << rowEntry(K::page, u"الصفحة 5"_s, std::make_shared<PageTarget>(5))
                          << islamiconName(Islamicon::surahPage) << 0 << false << false;
    QTest::newRow("surah") << rowEntry(K::surah, u"يوسف"_s, std::make_shared<SurahTarget>(12))
                           << islamiconName(Islamicon::surah) << 0 << false << false;
    QTest::newRow("juz") << rowEntry(K::place, u"الجزء 3"_s, std::make_shared<JuzTarget>(3))
                         << islamiconName(Islamicon::juz) << 0 << false << false;
    // This hit has the same kind as the juz above, so the different glyph can only follow from the
    // type of the target.
    QTest::newRow("thumun") << rowEntry(K::place, u"الحزب 3"_s, std::make_shared<ThumunTarget>(ThumunModel{}))
                            << islamiconName(Islamicon::rubElHizb) << 0 << false << false;
    QTest::newRow("topic") << rowEntry(K::topic, u"الصبر"_s, std::make_shared<MawsuahTopicTarget>(1, u"t"_s, u"s"_s))
                           << QString() << 0xF558 << false << false;
    QTest::newRow("book") << rowEntry(K::book, u"تفسير"_s, std::make_shared<LibraryBookTarget>(LibraryBook{}))
                          << QString() << 0xF518 << false << false;
    QTest::newRow("reciter") << rowEntry(K::reciter, u"قارئ"_s, std::make_shared<ReciterTarget>(Recitation{}))
                             << QString() << 0xF025 << true << false;
    // The target is a page and not a StudyToolTarget, so no tool can be looked up from it; the
    // entry then has a general icon and no colour.
    QTest::newRow("tool without its catalogue entry") << rowEntry(K::tool, u"أداة"_s, std::make_shared<PageTarget>(1))
                                                      << QString() << 0xF1DE << false << false;
    // The expected look is read from the catalogue entry itself, so a new glyph or icon there
    // needs no change in this test. The entry has to exist, as the result is dereferenced without
    // a check.
    const StudyTool tafsir = *studyToolById(StudyToolId::tafsir);
    QTest::newRow("tool") << rowEntry(K::tool, tafsir.name, std::make_shared<StudyToolTarget>(StudyToolId::tafsir))
                          << (tafsir.glyph ? islamiconName(*tafsir.glyph) : QString())
                          << int(tafsir.icon.codePoint) << tafsir.icon.regular << true;
}

void TestSearchResultsModel::entryLooks()
{
    QFETCH(SearchHit, hit);
    QFETCH(QString, glyph);
    QFETCH(int, icon);
    QFETCH(bool, regular);
    QFETCH(bool, tinted);

    UniversalSearchResults results;
    SearchSection section;
    // The section takes the kind of its hit, so one function serves each kind in the table. The
    // tile is then row 1, right under the heading.
    section.kind = hit.kind;
    hit.subtitle = u"السطر الثاني"_s;
    section.hits = {hit};
    results.sections = {section};
    SearchResultsModel model;
    model.setResults(results);
    const QModelIndex tile = model.index(1);
    QCOMPARE(model.data(tile, SearchResultsModel::KindRole).toString(), u"entry"_s);
    QCOMPARE(model.data(tile, SearchResultsModel::TitleRole).toString(), hit.title);
    QCOMPARE(model.data(tile, SearchResultsModel::SubtitleRole).toString(), u"السطر الثاني"_s);
    QCOMPARE(model.data(tile, SearchResultsModel::GlyphRole).toString(), glyph);
    if (glyph.isEmpty())
        QCOMPARE(model.data(tile, SearchResultsModel::IconRole).toInt(), icon);
    QCOMPARE(model.data(tile, SearchResultsModel::IconRegularRole).toBool(), regular);
    // A default QColor is invalid, so an entry without a colour reads as not tinted whether the
    // role gives an empty value or an invalid colour.
    QCOMPARE(model.data(tile, SearchResultsModel::ToolColorRole).value<QColor>().isValid(), tinted);
}

// The setting is switched before the results are handed over. Nine ayat give one digit to each
// place that prints a number: the heading count 9, the 9 - 8 = 1 left behind the cut, and the ayah
// number in a label. The switch back is left to cleanup.
void TestSearchResultsModel::numeralsFollowTheSetting()
{
    setNumeralsUseEastern(true);
    UniversalSearchResults results;
    results.query = u"نص"_s;
    results.sections = {ayatSection(9)};
    SearchResultsModel model;
    model.setResults(results);
    QCOMPARE(model.data(model.index(0), SearchResultsModel::CountRole).toString(), u"٩"_s);
    QCOMPARE(model.data(model.index(9), SearchResultsModel::TitleRole).toString(), u"عرض ١ آية أخرى"_s);
    QCOMPARE(model.data(model.index(1), SearchResultsModel::TitleRole).toString(), u"البقرة · آية ١"_s);
}

// The model is read through its roles without a window, so a core application is enough. The moc
// file is included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestSearchResultsModel)
#include "tst_search_results_model.moc"
