/*
 * Tests the pure functions first, namely word keys, statement splitting and template detection,
 * and then placing words with a finder built from a few short ayahs. Many of the sample words
 * share a skeleton and differ in their full key by a known number of edits, so a test can tell
 * which of the two keys decided. Each test that places words builds its own finder, so no state
 * passes between them.
 */
#include "data/rasm/rasm_finder.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

using Pieces = QList<RasmStatementPiece>;
Q_DECLARE_METATYPE(Pieces)

namespace {

RasmStatementPiece quran(const QString& text)
{
    return {true, text};
}
RasmStatementPiece plain(const QString& text)
{
    return {false, text};
}

// A few words of 2:3 as printed, and test words on their own made for the limits.
RasmWordFinder sampleFinder()
{
    // Expected places use one-based positions in these lists: {2, 3, 5} is the fifth word of the
    // first ayah. Inserting a word before others shifts the places expected below; appending one
    // does not.
    QList<RasmAyahWords> ayahs{
        {2, 3, {u"ٱلَّذِينَ"_s, u"يُؤۡمِنُونَ"_s, u"بِٱلۡغَيۡبِ"_s, u"وَيُقِيمُونَ"_s, u"ٱلصَّلَوٰةَ"_s}},
        {9, 1, {u"فَرَسُولٌ"_s, u"فَاعِلٌ"_s, u"كِتَابٌ"_s, u"ساساساسسسسسس"_s}},
        {9, 2, {u"كَاتَابَ"_s, u"ٱلصَّلَاةَ"_s, u"ٱلصَّلَوٰةِ"_s}},
    };
    return RasmWordFinder::build(ayahs);
}

} // namespace

class TestRasmFinder : public QObject
{
    Q_OBJECT
private slots:
    void keysOfAWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("skeleton");
        QTest::addColumn<QString>("bare");
        QTest::addColumn<QString>("full");
        // The final ة becomes ه in all three keys. The skeleton loses the alif but keeps the ل of
        // the article, the bare skeleton loses that too, and the full key keeps the alif wasla as
        // ا together with the shadda, but not the small alif.
        QTest::newRow("alif wasla, small alif") << u"ٱلصَّلَوٰةَ"_s << u"لصلوه"_s << u"صلوه"_s << u"الصّلوه"_s;
        QTest::newRow("conjunction") << u"وَيُقِيمُونَ"_s << u"ويقيمون"_s << u"يقيمون"_s << u"ويقيمون"_s;
        // The skeleton folds ؤ to و, while the full key drops the seat entirely, so spellings that
        // differ only in the hamza's seat cost no edit.
        QTest::newRow("hamza seats") << u"يُؤۡمِنُونَ"_s << u"يومنون"_s << u"يومنون"_s << u"يمنون"_s;
        // Nothing is left in either skeleton, so such a word has no key to look candidates up by
        // and cannot be placed.
        QTest::newRow("alifs only") << u"آ"_s << QString() << QString() << u"ا"_s;
    }
    void keysOfAWord()
    {
        QFETCH(QString, word);
        QFETCH(QString, skeleton);
        QFETCH(QString, bare);
        QFETCH(QString, full);
        QCOMPARE(rasmSkeleton(word), skeleton);
        QCOMPARE(rasmBareSkeleton(word), bare);
        QCOMPARE(rasmFullKey(word), full);
    }

    void splitsAStatement_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<Pieces>("pieces");
        // The brackets appear in no piece, and the comma inside the pair becomes a plain piece of
        // its own, so each Quranic piece holds one citation.
        QTest::newRow("two words in one pair")
            << u"قال ﴿الصلوٰة، الزكوٰة﴾ وغيرها"_s
            << Pieces{plain(u"قال "_s), quran(u"الصلوٰة"_s), plain(u"، "_s), quran(u"الزكوٰة"_s), plain(u" وغيرها"_s)};
        // The lone و between the two quotations is replaced by an Arabic comma, which keeps them
        // apart when the pieces are shown in a row.
        QTest::newRow("two quotations joined by a lone waw")
            << u"﴿الصلوٰة﴾ و ﴿الزكوٰة﴾"_s << Pieces{quran(u"الصلوٰة"_s), plain(u"، "_s), quran(u"الزكوٰة"_s)};
        QTest::newRow("a lone waw before a quotation goes, the space stays")
            << u"ومنه و ﴿الحيوٰة﴾"_s << Pieces{plain(u"ومنه "_s), quran(u"الحيوٰة"_s)};
        QTest::newRow("a waw opening the text before a quotation")
            << u"و﴿الحيوٰة﴾"_s << Pieces{quran(u"الحيوٰة"_s)};
        QTest::newRow("no brackets") << u"نص بلا أقواس"_s << Pieces{plain(u"نص بلا أقواس"_s)};
        QTest::newRow("blank") << u"   "_s << Pieces{};
    }
    void splitsAStatement()
    {
        QFETCH(QString, statement);
        QFETCH(Pieces, pieces);
        QCOMPARE(splitRasmStatement(statement), pieces);
    }

    void bookWordsAreTheQuotationsThenExamplesThenExceptions()
    {
        RasmRule rule;
        // The same word is quoted twice on purpose: both copies must come back, in reading order,
        // and the joining text between the brackets must not.
        rule.statement = u"﴿أ، ب﴾ و ﴿أ﴾"_s;
        rule.examples = {u"ج"_s};
        rule.exceptions = {u"د"_s};
        QCOMPARE(rasmBookWords(rule), (QStringList{u"أ"_s, u"ب"_s, u"أ"_s, u"ج"_s, u"د"_s}));
        rule.statement = u"بلا أقواس"_s;
        QCOMPARE(rasmBookWords(rule), (QStringList{u"ج"_s, u"د"_s}));
    }

    void templates_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("pattern");
        QTest::newRow("فاعل") << u"فاعل"_s << true;
        QTest::newRow("مفعول") << u"مفعول"_s << true;
        // Letters added around and between ف, ع and ل do not stop a word from being a template.
        QTest::newRow("استفعال") << u"استفعال"_s << true;
        QTest::newRow("with a final alif maqsura") << u"فعلى"_s << true;
        // Marks are what separates a citation from a template with the same letters; without this
        // a word such as فَاعِلٌ could not be placed.
        QTest::newRow("with marks it is a word") << u"فَاعِلٌ"_s << false;
        QTest::newRow("another root") << u"كاتب"_s << false;
    }
    void templates()
    {
        QFETCH(QString, word);
        QFETCH(bool, pattern);
        QCOMPARE(isRasmPattern(word), pattern);
    }

    void placesCitedWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<RasmPlace>>("places"); // empty: none
        QTest::newRow("the exact spelling") << u"ٱلصَّلَوٰةَ"_s << QList<RasmPlace>{{2, 3, 5, false}};
        // The cited word meets وَيُقِيمُونَ through the bare skeleton, and the true flag tells the
        // view to leave out the extra و.
        QTest::newRow("without the mushaf word's waw: dropped, no penalty")
            << u"يقيمون"_s << QList<RasmPlace>{{2, 3, 4, true}};
        // The only near word is فَرَسُولٌ. A place can record a dropped و but has no flag for a ف,
        // so the match is refused.
        QTest::newRow("a candidate with fa only: refused") << u"رسول"_s << QList<RasmPlace>{};
        // The sample does hold فَاعِلٌ at 9:1, so the refusal comes from the template check and
        // not from a lack of candidates.
        QTest::newRow("a template: refused") << u"فاعل"_s << QList<RasmPlace>{};
        QTest::newRow("the template's letters with marks: placed") << u"فَاعِلٌ"_s << QList<RasmPlace>{{9, 1, 2, false}};
        QTest::newRow("alifs only: refused") << u"آ"_s << QList<RasmPlace>{};
        QTest::newRow("a two-word phrase") << u"ٱلصَّلَوٰةَ يقيمون"_s << QList<RasmPlace>{{2, 3, 5, false}, {2, 3, 4, true}};
        // The first word alone would be found; one missing word voids the whole phrase.
        QTest::newRow("a phrase with a word not found") << u"ٱلصَّلَوٰةَ زززز"_s << QList<RasmPlace>{};
        QTest::newRow("no words") << u"  "_s << QList<RasmPlace>{};
        // A key of 3: the limit is 1.5, so one edit passes and two do not.
        QTest::newRow("length 3, one edit") << u"كتب"_s << QList<RasmPlace>{{9, 1, 3, false}};
        // A key of 9: the limit is 3, so three edits (alifs) pass.
        QTest::newRow("length 9, three edits") << u"سسسسسسسسس"_s << QList<RasmPlace>{{9, 1, 4, false}};
    }
    void placesCitedWords()
    {
        QFETCH(QString, text);
        QFETCH(QList<RasmPlace>, places);
        const std::optional<QList<RasmPlace>> placed = sampleFinder().place(text, {});
        // An empty expected list stands for nullopt, since place() answers with one place per word
        // or with nothing.
        if (places.isEmpty()) {
            QVERIFY(!placed);
            return;
        }
        QVERIFY(placed);
        QCOMPARE(*placed, places);
    }

    void limitsRefuseOneEditTooMany()
    {
        // Two edits on a key of 3, four on a key of 9.
        const RasmWordFinder finder = RasmWordFinder::build({{1, 1, {u"كاتاب"_s, u"ساساساساسسسسس"_s}}});
        // The skeletons match because alifs are dropped from them, so the distance alone refuses:
        // two edits against 1.5, then four against 3.
        QVERIFY(!finder.place(u"كتب"_s, {}));
        QVERIFY(!finder.place(u"سسسسسسسسس"_s, {}));
    }

    void theRulesKnownPlacesComeFirst()
    {
        // 9:2 has the word again with another vowel; the rule lists that place, so it wins over
        // the first occurrence of the same full key (2:3), which wins without it.
        const RasmKnownPlace known{9, 2, 3, u"ٱلصَّلَوٰةِ"_s};
        QCOMPARE(sampleFinder().place(u"ٱلصَّلَوٰةَ"_s, {known}), std::optional(QList<RasmPlace>{{9, 2, 3, false}}));
        QCOMPARE(sampleFinder().place(u"ٱلصَّلَوٰةَ"_s, {}), std::optional(QList<RasmPlace>{{2, 3, 5, false}}));
        // A known place of another skeleton is not weighed.
        const RasmKnownPlace other{9, 2, 2, u"ٱلصَّلَاةَ"_s};
        // Without a و this word's skeleton is لصله, not لصلوه, so being listed by the rule does
        // not help it.
        QCOMPARE(sampleFinder().place(u"ٱلصَّلَوٰةَ"_s, {other}), std::optional(QList<RasmPlace>{{2, 3, 5, false}}));
    }

    void keepsTwelveSpellingsASkeleton()
    {
        // The words have 0 to 12 alifs after the ك, which gives thirteen different full keys under
        // the single skeleton كتب.
        QStringList words;
        for (int i = 0; i < 13; ++i)
            words << u"ك"_s + QString(i, u'ا') + u"تب"_s;
        const RasmWordFinder finder = RasmWordFinder::build({{1, 1, words}});
        QCOMPARE(finder.bySkeleton().value(u"كتب"_s).size(), RasmWordFinder::kMaxSpellings);
        QCOMPARE(finder.byFullKey().size(), 13);
        // The thirteenth is still found through its full key.
        QCOMPARE(finder.place(words.last(), {}), std::optional(QList<RasmPlace>{{1, 1, 13, false}}));
    }
};

// No application object is created, which is enough because nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestRasmFinder)
#include "tst_rasm_finder.moc"
