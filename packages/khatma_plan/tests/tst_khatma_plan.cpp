/*
 * Exercises the planning of a Quran reading split into wards, from cutting the mushaf to tracking
 * progress. Most tests build an index of ayahs from made-up weights, pages and thumun openings,
 * pass it to planWards, and compare the result, a list of zero-based ayah positions where wards
 * start. The later tests leave the index behind and work on page spans, done sets and a
 * read-through page, then on dates and streaks. The expected numbers depend on the helpers'
 * regular layout, so changing a helper's default moves many of them at once.
 */
#include "packages/khatma_plan/khatma_plan.h"

#include <QtTest/QtTest>

#include <functional>
#include <limits>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// The edition's ayah counts of the 114 surahs (6214 ayahs).
const QList<int>& editionCounts()
{
    // Built on the first call and then shared by reference. The entry at position s belongs to
    // surah s + 1.
    static const QList<int> counts{
        7, 285, 200, 175, 122, 167, 206, 76, 130, 109, 122, 111, 44, 54, 99, 128, 110, 105, 98, 134, 111, 76, 119,
        62, 77, 227, 95, 88, 69, 60, 33, 30, 73, 54, 45, 82, 181, 86, 72, 84, 53, 50, 89, 56, 36, 34, 39, 29, 18,
        45, 60, 47, 61, 55, 77, 99, 28, 22, 24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 30, 28, 20, 56, 39,
        31, 50, 40, 45, 41, 28, 19, 36, 25, 22, 16, 19, 26, 32, 20, 16, 21, 11, 8, 8, 20, 5, 8, 8, 11, 10, 8, 3,
        9, 5, 5, 6, 3, 6, 3, 5, 4, 5, 6};
    return counts;
}

// Surahs of the given ayah counts; a weight per position; a page every `perPage` ayahs; a
// thumun every `thumnEvery` ayahs.
KhatmaAyahIndex synthetic(const QList<int>& counts, const std::function<int(int)>& weight, int perPage = 10,
                          int thumnEvery = 13)
{
    // Flattening the surahs in order makes an ayah's place in this list its position in the
    // mushaf. With counts 7 and 285, ayah 2:1 gets position 7.
    QList<KhatmaAyah> ayahs;
    for (int s = 0; s < counts.size(); ++s) {
        for (int a = 1; a <= counts.at(s); ++a)
            ayahs.append({s + 1, a});
    }
    QList<int> weights;
    QList<int> pages;
    QList<KhatmaAyah> openings;
    for (int i = 0; i < ayahs.size(); ++i) {
        weights.append(weight(i));
        // Integer division puts positions 0 to 9 on page 1 and 10 to 19 on page 2 when perPage is
        // 10. Pages ignore surah borders.
        pages.append(i / perPage + 1);
        // Position 0 opens the first thumun, then 13, 26 and so on with the default. A thumnEvery
        // larger than the ayah count leaves position 0 as the only opening.
        if (i % thumnEvery == 0)
            openings.append(ayahs.at(i));
    }
    return KhatmaAyahIndex(ayahs, weights, pages, openings);
}

// With weight 1 for each ayah, a sum of weights is a count of ayahs, so expected cuts can be
// worked out as plain positions. The default layout gives 13 ayahs to a thumun, 26 to a quarter,
// 104 to a hizb and 208 to a juz.
const KhatmaAyahIndex& edition()
{
    static const KhatmaAyahIndex index = synthetic(editionCounts(), [](int) { return 1; });
    return index;
}

// Turns a thrown KhatmaPlanError into its message so a test can compare it. An empty string means
// that nothing was thrown, and an exception of another type passes through and fails the test.
QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const KhatmaPlanError& e) {
        return e.message();
    }
    return {};
}

// Each pair is the first and last page of one ward, both included, and the place in the list is
// the ward's number.
QList<KhatmaWardPages> spans(std::initializer_list<std::pair<int, int>> pages)
{
    QList<KhatmaWardPages> out;
    for (const auto& [f, l] : pages)
        out.append({f, l});
    return out;
}

// Makes a set for n wards with the listed zero-based wards done and the rest undone.
KhatmaDoneSet doneOf(int n, std::initializer_list<int> wards)
{
    KhatmaDoneSet set(n);
    for (const int w : wards)
        set.set(w);
    return set;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot with the same name without that ending runs once for each row, so the columns and the
// QFETCH names and types must agree.
class TestKhatmaPlan : public QObject
{
    Q_OBJECT

private slots:
    void ayahTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed"); // empty: none
        QTest::newRow("plain") << "2:255" << "2:255";
        QTest::newRow("last surah") << "114:6" << "114:6";
        QTest::newRow("no surah 115") << "115:1" << "";
        QTest::newRow("no ayah 0") << "2:0" << "";
        QTest::newRow("no surah 0") << "0:1" << "";
        QTest::newRow("colon first") << ":1" << "";
        QTest::newRow("no colon") << "21" << "";
        QTest::newRow("two colons") << "2:1:1" << "";
        QTest::newRow("a space") << "2: 1" << "";
        QTest::newRow("letters") << "a:b" << "";
        // The number does not fit in a 32-bit int, so the text must be refused, not wrapped to
        // some other ayah.
        QTest::newRow("too big") << "2:99999999999" << "";
    }
    void ayahTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        const std::optional<KhatmaAyah> ayah = KhatmaAyah::parse(text);
        // A refused text is mapped to an empty string, which matches the empty "parsed" column. A
        // valid one must also come back from text() unchanged.
        QCOMPARE(ayah ? ayah->text() : QString(), parsed);
    }

    void theIndexBuildsByItsRules()
    {
        QCOMPARE(failureOf([] { KhatmaAyahIndex({{1, 1}}, {}, {1}, {}); }), u"one weight per ayah"_s);
        QCOMPARE(failureOf([] { KhatmaAyahIndex({{1, 1}}, {1}, {}, {}); }), u"one page per ayah"_s);
        // Unknown and non-ascending openings are skipped.
        const KhatmaAyahIndex index({{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {1, 1, 1, 1}, {1, 1, 2, 2},
                                    {{1, 1}, {9, 9}, {2, 1}, {1, 2}, {2, 2}});
        // 1:1 gives position 0, 9:9 is not in the index, and 2:1 gives 2. Then 1:2 would give 1,
        // which is not after 2, so it is dropped, and 2:2 gives 3.
        QCOMPARE(index.thumnStarts(), (QList<int>{0, 2, 3}));
        QCOMPARE(index.indexOf({2, 1}), std::optional(2));
        QVERIFY(!index.indexOf({3, 1}));
        QCOMPARE(index.surahRange(2), (std::optional<std::pair<int, int>>({2, 3})));
        QCOMPARE(index.ayahCount(2), 2);
        QCOMPARE(index.ayahCount(5), 0);
        // The first argument is how many thumuns make a division, the second the division's number
        // counted from 1. Two thumuns starting at 0 and 2 run up to the next start, 3, so the
        // first division is 0 to 2, ends included. The second has a single thumun left and is 3 to
        // 3.
        QCOMPARE(index.divisionRange(2, 1), (std::optional<std::pair<int, int>>({0, 2})));
        QCOMPARE(index.divisionRange(2, 2), (std::optional<std::pair<int, int>>({3, 3})));
        QVERIFY(!index.divisionRange(2, 3));
        QVERIFY(!index.divisionRange(1, 0));
        // Three thumuns in pairs give two divisions, because an incomplete last group still
        // counts.
        QCOMPARE(index.divisionCount(2), 2);
        QCOMPARE(edition().size(), 6214);
        // Openings at each 13th of 6214 positions make 478 thumuns. Twenty-nine groups of 16 use
        // 464 of them, and the remaining 14 form the 30th.
        QCOMPARE(edition().divisionCount(16), 30);
    }

    void letterWeights_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("weight");
        // The weight has a floor of 1, so a text with no letters in it still weighs something.
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("diacritics only") << u"\u064E\u0650\u0652\u0651"_s << 1;
        QTest::newRow("letters with marks") << u"بِسْمِ"_s << 3;
        QTest::newRow("alif wasla, farsi yeh, yeh barree") << u"\u0671\u06CC\u06D2"_s << 3;
        // Digits, spaces and the end-of-ayah sign add nothing, which leaves the floor of 1.
        QTest::newRow("digits and spaces") << u"١٢ 3 ۝"_s << 1;
    }
    void letterWeights()
    {
        QFETCH(QString, text);
        QFETCH(int, weight);
        QCOMPARE(KhatmaAyahIndex::letterWeight(text), weight);
    }

    void theArgumentsAreChecked()
    {
        const KhatmaAyahIndex& i = edition();
        QCOMPARE(failureOf([&] { planWards(i, -1, 5, 1, KhatmaUnit::Ayah); }), u"the range is not in the mushaf: -1..5"_s);
        // The last position is 6213, so 6214 is one past the end. The bounds are inclusive on both
        // sides.
        QCOMPARE(failureOf([&] { planWards(i, 0, 6214, 1, KhatmaUnit::Ayah); }), u"the range is not in the mushaf: 0..6214"_s);
        QCOMPARE(failureOf([&] { planWards(i, 9, 5, 1, KhatmaUnit::Ayah); }), u"the range is not in the mushaf: 9..5"_s);
        // The range first, then the amount.
        QCOMPARE(failureOf([&] { planWards(i, 9, 5, 0, KhatmaUnit::Ayah); }), u"the range is not in the mushaf: 9..5"_s);
        QCOMPARE(failureOf([&] { planWards(i, 0, 5, 0, KhatmaUnit::Days); }), u"amount must be at least 1"_s);
        QCOMPARE(failureOf([] { KhatmaWards({}, {1, 1}); }), u"a khatma has at least one ward"_s);
    }

    void plans_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("snap");
        QTest::addColumn<QList<int>>("starts");
        using L = QList<int>;
        // Twelve ayahs do not divide by five: the last ward starts at 10 and holds just two. Only
        // starts are listed, and a ward ends before the next start or at the range's last ayah.
        QTest::newRow("5 ayahs over 0..11") << 0 << 11 << 5 << "ayah" << "none" << L{0, 5, 10};
        // Ten ayahs a page: two pages a ward, counted from each ward's first page.
        QTest::newRow("2 pages from inside a page") << 5 << 44 << 2 << "page" << "none" << L{5, 20, 40};
        // A hizb is 8 thumuns of 13 ayahs: boundaries 104, 208, 312 of the mushaf.
        QTest::newRow("a hizb from inside a hizb") << 50 << 400 << 1 << "hizb" << "none" << L{50, 104, 208, 312};
        // The hizb that holds position 50 counts as the first of the two, so the next ward starts
        // at 208. The one after would start at 416, beyond the last position 400.
        QTest::newRow("two hizbs from inside a hizb") << 50 << 400 << 2 << "hizb" << "none" << L{50, 208};
        QTest::newRow("a juz") << 0 << 500 << 1 << "juz" << "none" << L{0, 208, 416};
        QTest::newRow("a quarter") << 0 << 60 << 1 << "rub" << "none" << L{0, 26, 52};
        // Half thumuns of 13 ayahs of weight 1: the midpoint leaves the 7th ayah in the first half.
        QTest::newRow("half a thumn") << 0 << 38 << 1 << "half_thumn" << "none" << L{0, 7, 13, 20, 26, 33};
        QTest::newRow("two half thumns") << 0 << 38 << 2 << "half_thumn" << "none" << L{0, 13, 26};
        // A ward cannot be empty, so five ayahs give five wards even when ten days are asked for.
        QTest::newRow("more days than ayahs") << 0 << 4 << 10 << "days" << "none" << L{0, 1, 2, 3, 4};
        QTest::newRow("3 days over 9 ayahs") << 0 << 8 << 3 << "days" << "none" << L{0, 3, 6};
        // One day needs no inner cut, so no snap has anything to move and the range's first
        // position stands alone, even when it is not on a boundary.
        for (const char* snap : {"none", "thumn", "rub", "hizb", "juz", "surah", "sahaba"})
            QTest::addRow("one day, snap %s", snap) << 100 << 3000 << 1 << "days" << snap << L{100};
    }
    void plans()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, amount);
        QFETCH(QString, unit);
        QFETCH(QString, snap);
        QFETCH(QList<int>, starts);
        // The unit key is dereferenced, so each row must use a known one. An unknown snap key
        // falls back to no snap, which means that a misspelt one would quietly test the wrong
        // thing.
        QCOMPARE(planWards(edition(), first, last, amount, *khatmaUnitFromKey(unit), khatmaSnapFromKey(snap)), starts);
    }

    void unitAndSnapKeys()
    {
        for (const char* key : {"ayah", "page", "half_thumn", "thumn", "rub", "hizb", "juz", "days"})
            QCOMPARE(khatmaUnitKey(*khatmaUnitFromKey(QString::fromLatin1(key))), QString::fromLatin1(key));
        // Unit and snap keys treat unknown text differently: a unit gives no value, a snap gives
        // None.
        QVERIFY(!khatmaUnitFromKey(u"week"_s));
        QVERIFY(!khatmaUnitFromKey(QString()));
        QCOMPARE(khatmaSnapFromKey(u"sahaba"_s), KhatmaSnap::Sahaba);
        QCOMPARE(khatmaSnapFromKey(u"nonsense"_s), KhatmaSnap::None);
    }

    // A target exactly in an ayah's middle leaves the ayah in the earlier ward.
    void theExactMiddleGoesToTheEarlierWard()
    {
        const KhatmaAyahIndex index({{1, 1}, {1, 2}, {1, 3}}, {1, 2, 1}, {1, 1, 1}, {{1, 1}});
        // The weights sum to 4, so the target is 2. The second ayah covers 1 to 3 and its middle
        // is exactly 2, so it stays in the first ward and the second starts at position 2.
        QCOMPARE(planWards(index, 0, 2, 2, KhatmaUnit::Days), (QList<int>{0, 2}));
        // A target past the ayah's middle leaves it in the earlier ward too; one before the
        // middle makes it start the later ward.
        const KhatmaAyahIndex past({{1, 1}, {1, 2}, {1, 3}}, {2, 4, 3}, {1, 1, 1}, {{1, 1}});
        // The total is 9 and the target 4.5. The second ayah covers 2 to 6 with its middle at 4,
        // which the target has passed.
        QCOMPARE(planWards(past, 0, 2, 2, KhatmaUnit::Days), (QList<int>{0, 2}));
        const KhatmaAyahIndex before({{1, 1}, {1, 2}, {1, 3}}, {3, 4, 2}, {1, 1, 1}, {{1, 1}});
        // The total is again 9 and the target 4.5, but the second ayah now covers 3 to 7 with its
        // middle at 5, so it opens the second ward.
        QCOMPARE(planWards(before, 0, 2, 2, KhatmaUnit::Days), (QList<int>{0, 1}));
    }

    // The whole mushaf of 372,840 letters in 6214 days: the products pass 2^31, and every
    // target falls on an ayah's end.
    void theWholeMushafCutIntoAsManyDaysAsAyahs()
    {
        const KhatmaAyahIndex index = synthetic(editionCounts(), [](int) { return 60; });
        // Confirms that the data reaches the range under test: 372,840 times 6214 is
        // 2,316,827,760, above the int limit of 2,147,483,647. A plan computed in 32 bits would go
        // wrong here.
        QVERIFY(index.weightOf(0, index.size()) * index.size() > std::numeric_limits<int>::max());
        const QList<int> starts = planWards(index, 0, index.size() - 1, index.size(), KhatmaUnit::Days);
        QCOMPARE(starts.size(), index.size());
        // The target before ward i is 60 * i, the exact end of the ayah at position i - 1, so ward
        // i must start at position i.
        for (int i = 0; i < starts.size(); ++i)
            QCOMPARE(starts.at(i), i);
    }

    void theSnapToDivisions_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("heavy");
        QTest::addColumn<QString>("outcome");
        // 0..415 holds hizb boundaries 104, 208 and 312.
        QTest::newRow("exactly as many boundaries") << 4 << false << "boundaries";
        // Six days need five cuts, more than the three boundaries, so the snap is given up as a
        // whole and not applied to some of the cuts.
        QTest::newRow("fewer boundaries") << 6 << false << "weight cuts";
        // Ten ayahs of weight 1000 from position 100 pull both cuts close together, to 103 and
        // 107. Both are nearest to 104, and since two wards cannot share a start the weight cuts
        // are kept.
        QTest::newRow("two cuts nearest one boundary") << 3 << true << "weight cuts";
    }
    void theSnapToDivisions()
    {
        QFETCH(int, days);
        QFETCH(bool, heavy);
        QFETCH(QString, outcome);
        const KhatmaAyahIndex index = synthetic(editionCounts(), [heavy](int i) {
            if (heavy)
                return i >= 100 && i < 110 ? 1000 : 1;
            // Doubling the first 200 weights moves the plain cuts away from the hizb boundaries.
            // The total is 616, so the targets are 154, 308 and 462 and the cuts fall at 77, 154
            // and 262.
            return i < 200 ? 2 : 1;
        });
        const QList<int> unsnapped = planWards(index, 0, 415, days, KhatmaUnit::Days);
        const QList<int> snapped = planWards(index, 0, 415, days, KhatmaUnit::Days, KhatmaSnap::Hizb);
        if (outcome == u"boundaries"_s) {
            // Without this check the row could pass with a snap that does nothing.
            QVERIFY(unsnapped != snapped);
            QCOMPARE(snapped, (QList<int>{0, 104, 208, 312}));
        } else {
            QCOMPARE(snapped, unsnapped);
        }
    }

    // With more boundaries than cuts each cut moves to the boundary nearest by weight.
    void moreBoundariesThanCutsTakeTheNearest()
    {
        const QList<int> snapped = planWards(edition(), 0, 415, 3, KhatmaUnit::Days, KhatmaSnap::Thumn);
        // Thirds of 416 ayahs of weight 1 cut at 139 and 277; the nearest thumuns are 143 and 273.
        QCOMPARE(snapped, (QList<int>{0, 143, 273}));
    }

    void theCompanionsDivision_data()
    {
        QTest::addColumn<int>("days");
        QTest::newRow("7 days") << 7;
        QTest::newRow("14 days") << 14;
        QTest::newRow("10 days") << 10;
    }
    void theCompanionsDivision()
    {
        QFETCH(int, days);
        const KhatmaAyahIndex& index = edition();
        const QList<int> starts = planWards(index, 0, index.size() - 1, days, KhatmaUnit::Days, KhatmaSnap::Sahaba);
        QCOMPARE(starts.size(), days);
        // Every ward begins a surah (no surah is heavy enough for an inner cut at weight 1).
        for (const int s : starts)
            QCOMPARE(index[s].ayah, 1);
        QList<int> parts;
        // These surahs open the seven parts. Taking their positions from the index keeps the test
        // right if the ayah counts change.
        for (const int surah : {1, 5, 10, 17, 26, 37, 50})
            parts.append(index.surahRange(surah)->first);
        // For a multiple of seven each part's opening must remain a ward start, and with exactly
        // seven days there are no others.
        if (days % 7 == 0) {
            for (const int p : parts)
                QVERIFY(starts.contains(p));
            if (days == 7)
                QCOMPARE(starts, parts);
        } else {
            // Not a multiple of seven: the surah plan of the whole mushaf.
            QCOMPARE(starts, planWards(index, 0, index.size() - 1, days, KhatmaUnit::Days, KhatmaSnap::Surah));
        }
    }

    void theSurahPlan()
    {
        const KhatmaAyahIndex& index = edition();
        const int last = index.size() - 1;
        // Beyond 60 wards the weight cuts stand.
        QCOMPARE(planWards(index, 0, last, 61, KhatmaUnit::Days, KhatmaSnap::Surah),
                 planWards(index, 0, last, 61, KhatmaUnit::Days));
        // Sixty wards begin at surahs, or at thumuns inside the surahs of one and a half wards
        // and more.
        const QList<int> sixty = planWards(index, 0, last, 60, KhatmaUnit::Days, KhatmaSnap::Surah);
        QCOMPARE(sixty.size(), 60);
        for (const int s : sixty) {
            if (index[s].ayah != 1) {
                QVERIFY(index.thumnStarts().contains(s));
                // Both sides are multiplied by 60 to avoid dividing by the ward count. The limit
                // is 9321, so a surah needs at least 156 ayahs to be cut inside: 175 qualifies,
                // 122 does not.
                QVERIFY(index.ayahCount(index[s].surah) * 60 >= 1.5 * index.size());
            }
        }
        // Surahs 2 and 3 in four days: surah 2 (285 ayahs) weighs more than one and a half wards
        // (mean 121), so it is cut at its own thumuns.
        const int first = index.surahRange(2)->first;
        const int end = index.surahRange(3)->second;
        // The range holds 285 + 200 = 485 ayahs, so a mean ward is 121.25 and one and a half wards
        // are 181.875.
        const QList<int> starts = planWards(index, first, end, 4, KhatmaUnit::Days, KhatmaSnap::Surah);
        QCOMPARE(starts.size(), 4);
        QCOMPARE(starts.first(), first);
        int inner = 0;
        // The first start is the range's own beginning, not a cut, so it is left out of the count.
        for (const int s : starts.mid(1)) {
            if (index[s].ayah != 1) {
                ++inner;
                QVERIFY(index.thumnStarts().contains(s));
            }
        }
        QVERIFY(inner >= 1);
        // Too few boundaries for the days (one surah start, no thumun inside): the weight cuts.
        const KhatmaAyahIndex two = synthetic({3, 3}, [](int) { return 1; }, 10, 100);
        // Four days need three cuts, but the only surah start inside the range is position 3. Two
        // days need one cut, and position 3 provides it.
        QCOMPARE(planWards(two, 0, 5, 4, KhatmaUnit::Days, KhatmaSnap::Surah), planWards(two, 0, 5, 4, KhatmaUnit::Days));
        QCOMPARE(planWards(two, 0, 5, 2, KhatmaUnit::Days, KhatmaSnap::Surah), (QList<int>{0, 3}));
    }

    void wardTexts_data()
    {
        QTest::addColumn<QString>("starts");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("valid");
        // Decoding takes no index, so it does not check that an ayah exists in an edition: 2:286
        // is accepted although the test edition gives surah 2 only 285 ayahs.
        QTest::newRow("three wards") << "1:1,2:142,2:253" << "2:286" << true;
        QTest::newRow("one ward ending on its start") << "114:1" << "114:1" << true;
        // Starts must strictly ascend, since a repeated start would leave a ward with nothing in
        // it. The end may equal the last start, as in the row before.
        QTest::newRow("a repeated start") << "1:1,1:1" << "2:5" << false;
        QTest::newRow("descending") << "2:1,1:7" << "2:5" << false;
        QTest::newRow("end before the last start") << "1:1,2:142" << "2:141" << false;
        QTest::newRow("surah 115") << "115:1" << "115:2" << false;
        QTest::newRow("ayah 0") << "2:0" << "2:5" << false;
        QTest::newRow("empty") << "" << "1:7" << false;
        QTest::newRow("a space") << "1:1, 2:1" << "2:5" << false;
        QTest::newRow("bad end") << "1:1" << "x" << false;
    }
    void wardTexts()
    {
        QFETCH(QString, starts);
        QFETCH(QString, end);
        QFETCH(bool, valid);
        const std::optional<KhatmaWards> wards = KhatmaWards::decode(starts, end);
        QCOMPARE(wards.has_value(), valid);
        if (wards)
            QCOMPARE(wards->encodeStarts(), starts);
    }

    void wardRanges()
    {
        const KhatmaWards wards = *KhatmaWards::decode(u"1:1,2:142,2:253"_s, u"3:10"_s);
        const KhatmaAyahIndex& index = edition();
        // Surah 1 fills positions 0 to 6, so 2:142 is at 148 and ward 0 ends just before it, at
        // 147.
        QCOMPARE(wards.rangeIn(index, 0), (std::optional<std::pair<int, int>>({0, 147})));
        // The last ward ends at the stored end, not before a next start: 2:253 is position 259 and
        // 3:10 is 301.
        QCOMPARE(wards.rangeIn(index, 2), (std::optional<std::pair<int, int>>({259, 301})));
        QVERIFY(!wards.rangeIn(index, 3));
        const KhatmaWards missing = *KhatmaWards::decode(u"1:1,1:9"_s, u"2:1"_s);
        // 1:9 is well formed and decodes, but surah 1 has seven ayahs here, so looking the ward up
        // in the index gives no range.
        QVERIFY(!missing.rangeIn(index, 1));
        QCOMPARE((KhatmaWardPages{12, 14}.text()), u"12-14"_s);
    }

    void doneSets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wards");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("complete");
        // Written for 16 wards all done, read for 10: the first ten only.
        QTest::newRow("written for more wards") << KhatmaDoneSet::decode(u"__8="_s, 24).encode() << 10 << 10 << true;
        // Text that cannot be read gives a set with nothing done, not an error, so such a value
        // loses its marks but stays usable.
        QTest::newRow("unreadable") << "*** not base64 ***" << 5 << 0 << false;
        QTest::newRow("the standard alphabet") << "+/8=" << 5 << 0 << false;
        QTest::newRow("absent") << "" << 3 << 0 << false;
        // A set of no wards counts as complete, because none is undone.
        QTest::newRow("no wards") << "" << 0 << 0 << true;
        // The text holds one byte, enough for eight wards. The wards beyond it read as undone.
        QTest::newRow("fewer bytes than wards") << "AQ==" << 20 << 1 << false;
    }
    void doneSets()
    {
        QFETCH(QString, text);
        QFETCH(int, wards);
        QFETCH(int, count);
        QFETCH(bool, complete);
        const KhatmaDoneSet set = KhatmaDoneSet::decode(text, wards);
        QCOMPARE(set.size(), wards);
        QCOMPARE(set.count(), count);
        QCOMPARE(set.isComplete(), complete);
        // Reading outside the set, on either side, answers false.
        QVERIFY(!set[wards]);
        QVERIFY(!set[-1]);
    }

    void aDoneSetRoundTrips()
    {
        KhatmaDoneSet set(11);
        set.set(0);
        set.set(9);
        set.set(10);
        // Ward w is bit w % 8, lowest first, of byte w / 8. Ward 0 makes the first byte 1, and
        // wards 9 and 10 are bits 1 and 2 of the second byte, making it 6. Bytes 1 and 6 are AQY=
        // in base64.
        QCOMPARE(set.encode(), u"AQY="_s);
        const KhatmaDoneSet back = KhatmaDoneSet::decode(set.encode(), 11);
        QCOMPARE(back, set);
        QCOMPARE(back.firstUndone(), std::optional(1));
        set.set(9, false);
        QCOMPARE(set.count(), 2);
        QCOMPARE(KhatmaDoneSet(0).encode(), QString());
    }

    void credits_data()
    {
        QTest::addColumn<QList<KhatmaWardPages>>("wards");
        QTest::addColumn<QList<int>>("done");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("readThrough");
        QTest::addColumn<int>("newReadThrough");
        QTest::addColumn<QList<int>>("newlyDone");
        QTest::addColumn<int>("credited");
        using L = QList<int>;
        const QList<KhatmaWardPages> four = spans({{1, 2}, {3, 3}, {3, 4}, {5, 7}});
        // Order and repeats in the page list do not matter: 3, 4 and 5 follow on from 2 and count
        // once each. Wards 0, 1 and 2 end by page 5, while ward 3 runs to page 7 and stays open.
        QTest::newRow("3, 4, 5 from 2") << four << L{} << L{5, 3, 4, 4} << 2 << 5 << L{0, 1, 2} << 3;
        // Page 3 is missing, so the chain from 2 breaks at once and page 4 earns nothing.
        QTest::newRow("4 alone from 2") << four << L{} << L{4} << 2 << 2 << L{} << 0;
        QTest::newRow("a page finishing two short wards") << spans({{1, 3}, {3, 3}, {4, 6}}) << L{} << L{3} << 2 << 3
                                                          << L{0, 1} << 1;
        // The read-through page is 0, but the first undone ward starts at page 5, so page 5 is the
        // one expected and is credited alone.
        QTest::newRow("raised to the current ward") << four << L{0, 1, 2} << L{5} << 0 << 5 << L{} << 1;
        // Pages 5, 6 and 7 are credited. Page 8 lies past the plan's end and is ignored.
        QTest::newRow("the last page finishes the plan") << four << L{0, 1, 2} << L{5, 6, 7, 8} << 4 << 7 << L{3} << 3;
        QTest::newRow("nothing left") << four << L{0, 1, 2, 3} << L{8} << 7 << 7 << L{} << 0;
    }
    void credits()
    {
        QFETCH(QList<KhatmaWardPages>, wards);
        QFETCH(QList<int>, done);
        QFETCH(QList<int>, pages);
        QFETCH(int, readThrough);
        QFETCH(int, newReadThrough);
        QFETCH(QList<int>, newlyDone);
        QFETCH(int, credited);
        KhatmaDoneSet set(int(wards.size()));
        for (const int w : done)
            set.set(w);
        const KhatmaCredit credit = creditKhatmaPages(set, pages, readThrough, wards);
        QCOMPARE(credit.readThrough, newReadThrough);
        QCOMPARE(credit.newlyDone, newlyDone);
        QCOMPARE(credit.creditedPages, credited);
        // The set is updated in place. The sum holds only if newlyDone leaves out wards that were
        // already done.
        QCOMPARE(set.count(), int(done.size() + newlyDone.size()));
    }

    void dwellingOnAPage_data()
    {
        QTest::addColumn<QList<KhatmaWardPages>>("wards");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("readThrough");
        QTest::addColumn<bool>("mayCredit");
        // Three things must hold for a credit: the page is the next one expected, it is the last
        // page of its ward, and the following ward does not begin on it. The next three rows each
        // break one of them.
        QTest::newRow("the ward's last page") << spans({{1, 3}, {4, 5}}) << 3 << 2 << true;
        QTest::newRow("shared with the next ward") << spans({{1, 3}, {3, 5}}) << 3 << 2 << false;
        QTest::newRow("not its last page") << spans({{1, 3}, {4, 5}}) << 2 << 1 << false;
        QTest::newRow("not the expected page") << spans({{1, 3}, {4, 5}}) << 3 << 1 << false;
        QTest::newRow("the plan's last page") << spans({{1, 3}}) << 3 << 2 << true;
    }
    void dwellingOnAPage()
    {
        QFETCH(QList<KhatmaWardPages>, wards);
        QFETCH(int, page);
        QFETCH(int, readThrough);
        QFETCH(bool, mayCredit);
        QCOMPARE(khatmaDwellMayCredit(KhatmaDoneSet(int(wards.size())), page, readThrough, wards), mayCredit);
    }

    void markingAndResuming()
    {
        const QList<KhatmaWardPages> wards = spans({{1, 3}, {3, 5}, {6, 8}});
        KhatmaDoneSet set(3);
        // Ward 0 shares page 3 with ward 1: read up to the page before.
        QCOMPARE(markKhatmaWard(set, 0, 0, wards), 2);
        // Ward 2 begins on page 6, so page 5 belongs to ward 1 alone and is counted as read.
        QCOMPARE(markKhatmaWard(set, 1, 2, wards), 5);
        // Marking a ward never lowers the read-through page: 7 is already past the ward's end.
        QCOMPARE(markKhatmaWard(set, 1, 7, wards), 7);
        // Ward 5 does not exist, so the page comes back as given and the set is left alone, which
        // the count below confirms.
        QCOMPARE(markKhatmaWard(set, 5, 4, wards), 4);
        QCOMPARE(set.count(), 2);

        // Ward 2 covers pages 6 to 8. Read through 6, it resumes at 7; read through 2, before the
        // ward, it opens at 6; read through 8, it is finished and opens at its beginning again.
        QCOMPARE(khatmaWardResumePage(wards, 2, 6), std::optional(7));
        QCOMPARE(khatmaWardResumePage(wards, 2, 2), std::optional(6));
        QCOMPARE(khatmaWardResumePage(wards, 2, 8), std::optional(6));
        // Ward 1 begins on ward 0's last page, read through to there: it opens on that page.
        QCOMPARE(khatmaWardResumePage(wards, 1, 3), std::optional(3));
        QCOMPARE(khatmaWardResumePage(wards, 1, 4), std::optional(5));
        QVERIFY(!khatmaWardResumePage(wards, 3, 0));
        // Ward 0 is done and ward 1 begins on page 3, so page 3 is expected although the
        // read-through page is only 1.
        QCOMPARE(khatmaExpectedPage(wards, doneOf(3, {0}), 1), std::optional(3));
        QVERIFY(!khatmaExpectedPage(wards, doneOf(3, {0, 1, 2}), 8));

        // The third number is taken from the second, and the result stops at 0: 5 and 3 give 2,
        // while 2 and 3 give 0.
        QCOMPARE((KhatmaPace{30, 5, 3}.ahead()), 2);
        QCOMPARE((KhatmaPace{30, 2, 3}.ahead()), 0);
        QCOMPARE((KhatmaPace{4, 4, 0}.ahead()), 4);
        QCOMPARE((KhatmaPace{4, 4, 9}.ahead()), 0);
    }

    void dayNumbers_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("day");
        const QDate today(2024, 3, 10);
        // The start date itself is day 1, so the number is the days between the two dates plus
        // one. A start in the future gives 0 or less.
        QTest::newRow("started today") << khatmaDateText(today) << 1;
        QTest::newRow("starts tomorrow") << khatmaDateText(today.addDays(1)) << 0;
        QTest::newRow("a week ago") << khatmaDateText(today.addDays(-7)) << 8;
        // Across the night the clocks go forward; both are midnights of one scale.
        QTest::newRow("across a clock change") << u"2024-03-09"_s << 2;
        // The day overflows into the next month: in a leap year 30 February becomes 1 March, and
        // 10 March is then day 10.
        QTest::newRow("a day past the month's end") << u"2024-02-30"_s << 10;
    }
    void dayNumbers()
    {
        QFETCH(QString, start);
        QFETCH(int, day);
        QCOMPARE(khatmaDayNumber(start, QDate(2024, 3, 10)), day);
    }

    void aMalformedStartFails()
    {
        // The day number throws on a malformed start, whereas khatmaDateFromText returns no value
        // for one.
        QVERIFY(!failureOf([] { khatmaDayNumber(u"2024-3"_s, QDate(2024, 3, 1)); }).isEmpty());
        QVERIFY(!failureOf([] { khatmaDayNumber(u"year-03-01"_s, QDate(2024, 3, 1)); }).isEmpty());
        QCOMPARE(khatmaDateFromText(u"2024-02-30"_s), std::optional(QDate(2024, 3, 1)));
        // A month past 12 rolls into the next year in the same way that a day rolls into the next
        // month.
        QCOMPARE(khatmaDateFromText(u"2024-13-01"_s), std::optional(QDate(2025, 1, 1)));
        QVERIFY(!khatmaDateFromText(u"2024-03"_s));
        QCOMPARE(khatmaAddDays(QDate(2024, 2, 28), 2), QDate(2024, 3, 1));
        QCOMPARE(khatmaAddDays(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
    }

    void streaks_data()
    {
        QTest::addColumn<QList<int>>("daysAgo");
        QTest::addColumn<int>("streak");
        using L = QList<int>;
        // A streak may end yesterday, so a day not yet read does not break it. A latest date three
        // days ago gives 0.
        QTest::newRow("yesterday and the day before") << L{1, 2} << 2;
        QTest::newRow("today only") << L{0} << 1;
        QTest::newRow("three days ago only") << L{3} << 0;
        // Counting goes back from today and stops at the first missing day, here three days ago,
        // so the two older dates add nothing.
        QTest::newRow("today and two before, a gap, more") << L{0, 1, 2, 4, 5} << 3;
        QTest::newRow("nothing") << L{} << 0;
    }
    void streaks()
    {
        QFETCH(QList<int>, daysAgo);
        QFETCH(int, streak);
        // Starting on 1 March makes the rows cross a month's end, with 29 February as the day
        // before.
        const QDate today(2024, 3, 1);
        QSet<QString> dates;
        for (const int d : daysAgo)
            dates.insert(khatmaDateText(today.addDays(-d)));
        QCOMPARE(khatmaStreak(dates, today), streak);
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after it, or the
// program does not link. The guiless main creates a core application with no display.
QTEST_GUILESS_MAIN(TestKhatmaPlan)
#include "tst_khatma_plan.moc"
