// The engine over the 6214 verses of the sample quran.db (SQ_SAMPLE_ASSET_DIR): the offsets of
// every canonical form, modern spellings finding the printed words they stand for, and the
// joined texts finding what a run over each verse finds.
#include "packages/quran_search/quran_query.h"
#include "packages/quran_search/quran_search_corpus.h"
#include "packages/quran_search/quran_search_text.h"
#include "packages/quran_search/testing/sample_verses.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

// The tests share one list of verses, loaded in initTestCase before Qt Test runs the other slots.
// A skip there skips the rest of the class too, so a build without the sample assets reports no
// failures from empty data.
class TestQuranSearchSample : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyCanonicalFormMapsBackIntoItsVerse();
    void modernSpellingFindsThePrintedWord_data();
    void modernSpellingFindsThePrintedWord();
    void firstLettersArePartial_data();
    void firstLettersArePartial();
    void theJoinedTextsFindWhatEachTextFinds_data();
    void theJoinedTextsFindWhatEachTextFinds();

private:
    // Returns an empty string when the sample holds no such verse, so a wrong surah or ayah in a
    // data row shows up as a failed comparison.
    QString verse(int surah, int ayah) const;

    // Filled once by initTestCase and only read afterwards. A position in this list is also the
    // text index used by theJoinedTextsFindWhatEachTextFinds.
    QList<sq::testing::SampleVerse> m_verses;
};

void TestQuranSearchSample::initTestCase()
{
    m_verses = sq::testing::loadSampleVerses();
    if (m_verses.isEmpty())
        QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
    // Pins the exact size, so a partly loaded sample fails here and does not quietly shrink what
    // the loops below cover.
    QCOMPARE(m_verses.size(), 6214);
}

QString TestQuranSearchSample::verse(int surah, int ayah) const
{
    for (const sq::testing::SampleVerse& v : m_verses)
        if (v.surah == surah && v.ayah == ayah)
            return v.text;
    return {};
}

// Checks the offset rules on real verses, unit by unit: starts and ends run parallel to the
// canonical text, and a unit k covers the half-open printed range from starts[k] to ends[k].
void TestQuranSearchSample::everyCanonicalFormMapsBackIntoItsVerse()
{
    for (const sq::testing::SampleVerse& v : m_verses) {
        const QuranSearchText search = QuranSearchText::of(v.text);
        // The loop has no data rows to name a failure, so the message carries the verse, for
        // example "2:255".
        const QString where = QStringLiteral("%1:%2").arg(v.surah).arg(v.ayah);
        // QVERIFY2 leaves the method on failure, so the call to back() at the end of the loop body
        // is reached only with at least one unit.
        QVERIFY2(!search.text().isEmpty(), qPrintable(where));
        // Equal sizes are what make indexing starts and ends by k valid in the loop below.
        QVERIFY2(search.starts().size() == search.text().size() && search.ends()->size() == search.text().size(),
                 qPrintable(where));
        for (qsizetype k = 0; k < search.text().size(); ++k) {
            const qint32 start = search.starts()[k];
            const qint32 end = (*search.ends())[k];
            // A unit covers at least one printed code unit, so start is strictly below end.
            QVERIFY2(0 <= start && start < end && end <= v.text.size(), qPrintable(where));
            // Neighbours may share a start, because a letter and the dagger alif on it are two
            // units of one printed cluster. That is why the test is "not decreasing" and not
            // "increasing".
            if (k > 0)
                QVERIFY2(search.starts()[k - 1] <= start, qPrintable(where));
            // The range of a single unit begins exactly at its start but may run past its end,
            // since following marks are drawn in. It may not stop short of the end.
            const auto [from, to] = search.textRange(k, k + 1);
            QVERIFY2(from == start && to >= end && to <= v.text.size(), qPrintable(where));
            // a highlight never ends between a letter and its marks
            QVERIFY2(to == v.text.size() || !v.text[to].isMark(), qPrintable(where + u" unit "_s + QString::number(k)));
        }
        // the printed ayah number stays out of the canonical text
        QVERIFY2(!search.text().back().isDigit(), qPrintable(where));
    }
}

// A row gives what a user types, the verse, and the exact printed code units that must come back
// as one highlight, trailing marks included.
void TestQuranSearchSample::modernSpellingFindsThePrintedWord_data()
{
    // The printed words are written out: the sample keeps the shadda before the vowel, which an
    // editor's normalisation would reorder.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QString>("printed");

    // The typed full alif has to meet a printed waw U+0648 with dagger alif U+0670, a pair the
    // canonical text holds as one unit.
    QTest::newRow("al-salah") << u"الصلاة"_s << 2 << 2 << u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u0670\u0629\u064E"_s;
    QTest::newRow("al-zakah") << u"الزكاة"_s << 2 << 42 << u"\u0671\u0644\u0632\u0651\u064E\u0643\u064E\u0648\u0670\u0629\u064E"_s;
    QTest::newRow("al-rahman") << u"الرحمن"_s << 1 << 1 << u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650"_s;
    // The typed yeh has no letter of its own in print: it meets the small high yeh U+06E7 sitting
    // on a tatweel U+0640, and the typed alif meets a dagger alif.
    QTest::newRow("Ibrahim with tatweel and small yeh") << u"إبراهيم"_s << 2 << 123 << u"\u0625\u0650\u0628\u06E1\u0631\u064E\u0670\u0647\u0650\u0640\u06E7\u0645\u064E"_s;
    // The same name with a real printed yeh, this time typed without the hamza under its first
    // alif.
    QTest::newRow("Ibrahim with yeh") << u"ابراهيم"_s << 3 << 33 << u"\u0625\u0650\u0628\u06E1\u0631\u064E\u0670\u0647\u0650\u064A\u0645\u064E"_s;
    QTest::newRow("al-sama") << u"السماء"_s << 2 << 18 << u"\u0671\u0644\u0633\u0651\u064E\u0645\u064E\u0627\u0653\u0621\u0650"_s;
    QTest::newRow("al-samawat") << u"السماوات"_s << 2 << 32 << u"\u0671\u0644\u0633\u0651\u064E\u0645\u064E\u0670\u0648\u064E\u0670\u062A\u0650"_s;
    // Two typed yehs meet one printed yeh with shadda followed by a small high yeh on a tatweel.
    QTest::newRow("al-nabiyyin") << u"النبيين"_s << 2 << 60 << u"\u0671\u0644\u0646\u0651\u064E\u0628\u0650\u064A\u0651\u0650\u0640\u06E7\u0646\u064E"_s;
    QTest::newRow("al-hayah") << u"الحياة"_s << 2 << 84 << u"\u0671\u0644\u06E1\u062D\u064E\u064A\u064E\u0648\u0670\u0629\u0650"_s;
    QTest::newRow("shay") << u"شيء"_s << 2 << 19 << u"\u0634\u064E\u064A\u06E1\u0621\u08F2"_s;
    // The print has a dagger alif that the typed word leaves out, so the query must be able to
    // pass over it.
    QTest::newRow("dhalika") << u"ذلك"_s << 2 << 1 << u"\u0630\u064E\u0670\u0644\u0650\u0643\u064E"_s;
    QTest::newRow("al-kitab") << u"الكتاب"_s << 2 << 1 << u"\u0671\u0644\u06E1\u0643\u0650\u062A\u064E\u0670\u0628\u064F"_s;
    QTest::newRow("hadha") << u"هذا"_s << 2 << 24 << u"\u0647\u064E\u0670\u0630\u064E\u0627"_s;
    QTest::newRow("Musa with alif maqsura") << u"موسى"_s << 2 << 50 << u"\u0645\u064F\u0648\u0633\u064E\u0649\u0670\u0653"_s;
    QTest::newRow("typed with marks") << u"الْجَنَّة"_s << 2 << 34 << u"\u0671\u0644\u06E1\u062C\u064E\u0646\u0651\u064E\u0629\u064E"_s;
}

// Runs the two ways of matching on one verse: matchShapeIn on the canonical text for the shape,
// and findQuranMatches on the printed text for the ranges.
void TestQuranSearchSample::modernSpellingFindsThePrintedWord()
{
    QFETCH(QString, typed);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QString, printed);
    const QString text = verse(surah, ayah);
    // Checks the row itself before the engine, so a wrong verse number or a differently encoded
    // sample fails here and is not mistaken for a failed match.
    QVERIFY(text.contains(printed));
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    QCOMPARE(matchShapeIn(QuranSearchText::canonicalOf(text), *query), QuranMatchShape::wholeWord);
    // A verse may hold further matches, so the printed word only has to be among the highlights.
    // Comparing whole strings also catches a highlight that cuts off a mark or takes in a
    // neighbouring space.
    QStringList highlighted;
    for (const auto& [start, end] : findQuranMatches(text, *query))
        highlighted.append(text.mid(start, end - start));
    QVERIFY2(highlighted.contains(printed), qPrintable(highlighted.join(u" | "_s)));
}

void TestQuranSearchSample::firstLettersArePartial_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");

    QTest::newRow("al-rahm in the basmala") << u"الرحم"_s << 1 << 1;
    QTest::newRow("Ibrah") << u"إبراه"_s << 2 << 123;
}

// The typed text is the beginning of a longer word in the verse, so the match must be reported as
// partial. No match at all fails as well, because the empty optional differs from partial.
void TestQuranSearchSample::firstLettersArePartial()
{
    QFETCH(QString, typed);
    QFETCH(int, surah);
    QFETCH(int, ayah);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    QCOMPARE(matchShapeIn(QuranSearchText::canonicalOf(verse(surah, ayah)), *query), QuranMatchShape::partial);
}

void TestQuranSearchSample::theJoinedTextsFindWhatEachTextFinds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("al-rahman, a rare letter") << u"\u0627\u0644\u0631\u062D\u0645\u0646"_s;
    QTest::newRow("two letters in most verses") << u"\u0627\u0644"_s;
    // The query spans a space. A match running from the end of one verse into the next would add
    // an index that the verse-by-verse run does not have.
    QTest::newRow("a phrase") << u"\u0627\u0644\u062D\u0645\u062F \u0644\u0644\u0647"_s;
    QTest::newRow("an optional final yeh") << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s;
    QTest::newRow("classes only") << u"\u0627\u064A"_s;
}

// Uses the plain run of matchShapeIn over each text as the reference for QuranSearchCorpus, so
// both must agree on which verses match and on the shape of each match.
void TestQuranSearchSample::theJoinedTextsFindWhatEachTextFinds()
{
    QFETCH(QString, typed);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    QList<QString> texts;
    for (const sq::testing::SampleVerse& v : m_verses)
        texts.append(QuranSearchText::canonicalOf(v.text));
    QList<std::pair<qsizetype, QuranMatchShape>> expected;
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (const std::optional<QuranMatchShape> shape = matchShapeIn(texts[i], *query))
            expected.append({i, *shape});
    // Without this, a query that matches nothing would pass by comparing two empty lists.
    QVERIFY(!expected.isEmpty());
    // List equality also checks order: the corpus has to return its pairs by ascending text index,
    // once per matching text.
    QCOMPARE(QuranSearchCorpus(texts).shapes(*query), expected);
}

// The class is declared in a .cpp file, so its generated meta-object code has to be included right
// after this line for the program to link.
QTEST_APPLESS_MAIN(TestQuranSearchSample)
#include "tst_quran_search_sample.moc"
