// Near spellings: printed words keyed blind to alifs, yeh forms, ta marbuta and hamza seats,
// offered when the query's own pattern does not meet them, grouped by canonical form.
#include "packages/quran_search/near_form_index.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Builds a fresh index on each call, so no test sees what another lookup left behind. A query that
// does not compile and a query with nothing to offer both give an empty list.
QList<NearForm> near(const QList<QString>& texts, const QString& typed)
{
    NearFormIndex index = NearFormIndex::build(texts);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    return query ? index.lookup(*query) : QList<NearForm>{};
}

// The four spellings differ only in their alifs, so all of them share the key كتب and each can be
// offered for another.
const QString kKatab = u"\u0643\u062A\u0628"_s;           // كتب
const QString kKitab = u"\u0643\u062A\u0627\u0628"_s;     // كتاب
const QString kKatib = u"\u0643\u0627\u062A\u0628"_s;     // كاتب
const QString kKutuba = u"\u0643\u062A\u0628\u0627"_s;    // كتبا

} // namespace

class TestNearFormIndex : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void nothingForPhrasesAndShortKeys_data();
    void nothingForPhrasesAndShortKeys();
    void offersTheSpellingsThePatternMisses();
    void nothingWhenEverySpellingMatches();
    void spellingsDifferingInMarksMakeOneForm();
    void aWordTwiceInOneAyahCountsTwiceListedOnce();
    void ordersByCountThenFirstAyah();
    void ayahNumbersAddNothing();
    void aSecondLookupGivesTheSame();
};

void TestNearFormIndex::keys_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("skeleton");
    QTest::addColumn<QString>("key");

    // Two steps: the skeleton drops the marks, the dagger alif among them, but keeps the alif
    // wasla; the key then drops that alif too, ٱلكتب to لكتب.
    QTest::newRow("al-kitab with its dagger alif") << u"\u0671\u0644\u06E1\u0643\u0650\u062A\u064E\u0670\u0628\u064F"_s
                                                   << u"\u0671\u0644\u0643\u062A\u0628"_s << u"\u0644\u0643\u062A\u0628"_s;
    QTest::newRow("alif maqsura") << u"\u0645\u064F\u0648\u0633\u064E\u0649\u0670"_s << u"\u0645\u0648\u0633\u0649"_s
                                  << u"\u0645\u0648\u0633\u064A"_s;
    // The tatweel goes with the marks, while the ta marbuta stays in the skeleton and turns into
    // heh only in the key.
    QTest::newRow("ta marbuta and tatweel") << u"\u0631\u064E\u062D\u0640\u0645\u064E\u0629\u064C"_s
                                            << u"\u0631\u062D\u0645\u0629"_s << u"\u0631\u062D\u0645\u0647"_s;
    // Both seats become a bare hamza in the key, and the space between the words is kept.
    QTest::newRow("seated hamzas") << u"\u0633\u064F\u0626\u0650\u0644\u064E \u0624"_s << u"\u0633\u0626\u0644 \u0624"_s
                                   << u"\u0633\u0621\u0644 \u0621"_s;
    QTest::newRow("yeh barree and Farsi yeh") << u"\u06D2\u06CC"_s << u"\u06D2\u06CC"_s << u"\u064A\u064A"_s;
}

void TestNearFormIndex::keys()
{
    QFETCH(QString, word);
    QFETCH(QString, skeleton);
    QFETCH(QString, key);
    QCOMPARE(quranWordSkeleton(word), skeleton);
    QCOMPARE(alifBlindKey(word), key);
}

void TestNearFormIndex::nothingForPhrasesAndShortKeys_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("a phrase") << kKatab + u" "_s + kKitab;
    QTest::newRow("a two-letter word") << u"\u0643\u062A"_s;
    // Four letters are typed, but without the alifs the key is يت, as short as the key of the row
    // above.
    QTest::newRow("a word that is mostly alifs") << u"\u0622\u064A\u0627\u062A"_s;
    QTest::newRow("a key no word has") << u"\u0645\u0646\u0643"_s;
}

void TestNearFormIndex::nothingForPhrasesAndShortKeys()
{
    QFETCH(QString, typed);
    // يات in the second text shares the key يت with the typed آيات, so that row's empty answer
    // comes from the key's length and not from the lack of a candidate.
    const QList<QString> texts = {kKatab + u" "_s + kKitab, u"\u0622\u064A\u0627\u062A \u0643\u062A\u0627 \u064A\u0627\u062A"_s};
    QCOMPARE(near(texts, typed), QList<NearForm>{});
}

void TestNearFormIndex::offersTheSpellingsThePatternMisses()
{
    const QList<QString> texts = {kKatab + u" \u0661"_s, kKitab + u" \u0662"_s};
    // A form holds its leading spelling, all its spellings, the number of occurrences and the
    // positions of the ayahs. The pattern for كتاب needs an alif between teh and beh, so كتب is
    // missed and offered.
    QCOMPARE(near(texts, kKitab), (QList<NearForm>{{kKatab, {kKatab}, 1, {0}}}));
    // The other way round, a plain alif is not among the units a pattern may skip, so كتب does not
    // meet كتاب.
    QCOMPARE(near(texts, kKatab), (QList<NearForm>{{kKitab, {kKitab}, 1, {1}}}));
}

void TestNearFormIndex::nothingWhenEverySpellingMatches()
{
    // كِتَٰب reads as كتاب in the canonical text: the query meets both spellings
    const QList<QString> texts = {u"\u0643\u0650\u062A\u064E\u0670\u0628"_s, kKitab};
    QCOMPARE(near(texts, kKitab), QList<NearForm>{});
}

void TestNearFormIndex::spellingsDifferingInMarksMakeOneForm()
{
    const QString kataba = u"\u0643\u064E\u062A\u064E\u0628\u064E"_s;
    const QString kutub = u"\u0643\u064F\u062A\u064F\u0628\u064C"_s;
    const QList<QString> texts = {kataba, kutub + u" "_s + kutub, kutub};
    // kutub occurs three times and kataba once: the commoner spelling leads the form and comes
    // first in its list, though kataba is met first. The count is 3 + 1 = 4, over ayahs 0, 1 and
    // 2.
    QCOMPARE(near(texts, kKitab), (QList<NearForm>{{kutub, {kutub, kataba}, 4, {0, 1, 2}}}));
}

void TestNearFormIndex::aWordTwiceInOneAyahCountsTwiceListedOnce()
{
    const QList<QString> texts = {kKatab + u" \u0645\u0646 "_s + kKatab + u" \u0663"_s};
    QCOMPARE(near(texts, kKitab), (QList<NearForm>{{kKatab, {kKatab}, 2, {0}}}));
}

void TestNearFormIndex::ordersByCountThenFirstAyah()
{
    const QList<QString> texts = {kKutuba, kKatib, kKatib, kKatab};
    // كاتب leads with two occurrences although its first ayah is 1. The other two have one each,
    // so the earlier ayah decides: كتبا at 0 before كتب at 3.
    QCOMPARE(near(texts, kKitab),
             (QList<NearForm>{{kKatib, {kKatib}, 2, {1, 2}}, {kKutuba, {kKutuba}, 1, {0}}, {kKatab, {kKatab}, 1, {3}}}));
}

void TestNearFormIndex::ayahNumbersAddNothing()
{
    // Two texts are nothing but a number, and the third sets its number off with a no-break space,
    // which has to part words as a plain space does.
    const QList<QString> texts = {u"\u0661\u0662"_s, u" \u0661\u0663 "_s, kKatab + u"\u00A0\u0663"_s};
    QCOMPARE(near(texts, kKitab), (QList<NearForm>{{kKatab, {kKatab}, 1, {2}}}));
    // an ayah number is never a word of its own
    QCOMPARE(near(texts, u"\u0661\u0662\u0663"_s), QList<NearForm>{});
}

void TestNearFormIndex::aSecondLookupGivesTheSame()
{
    NearFormIndex index = NearFormIndex::build({kKatab, kKatib, kKitab});
    // Dereferenced without a check, so this relies on kKitab compiling.
    const QuranQuery query = *QuranQuery::compile(kKitab);
    const QList<NearForm> first = index.lookup(query);
    // كتب and كاتب are offered; كتاب is left out because the query meets it. The size is checked
    // first so that two empty answers could not pass as equal.
    QCOMPARE(first.size(), 2);
    QCOMPARE(index.lookup(query), first);
}

QTEST_APPLESS_MAIN(TestNearFormIndex)
#include "tst_near_form_index.moc"
