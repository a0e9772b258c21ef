// The tolerant query: cleaning, searchability, the compiled pattern piece by piece, what it
// meets in the canonical text, the shape of a match, and the highlight ranges in printed text.
#include "packages/quran_search/quran_query.h"
#include "packages/quran_search/quran_search_text.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The pieces as the compiler writes them, spelled out here so that a change in any class shows.
const QString kSkip = u"[\u0670\u06E5\u06E6\u06E8\u0654]*"_s;
// U+0670 and U+0654 are in kSkip as well: a dagger alif can answer a typed alif, and can be passed
// over when none was typed.
const QString kAlif = u"[\u0627\u0670\u0654\uE003\uE001\uE002\uE004]"_s;
// U+E001 is also in kAlif, so one canonical unit can answer either a typed waw or a typed alif.
const QString kWaw = u"[\u0648\u06E5\uE001]"_s;
// U+E004 is shared with kAlif in the same way, for a typed yeh or a typed alif.
const QString kYeh = u"[\u064A\u06E6\uE004]"_s;

using Ranges = QList<std::pair<qsizetype, qsizetype>>;

} // namespace

// Each test with a _data twin runs once per row, and QFETCH finds a column by its name and type,
// so a column and its fetch must be changed together. QVERIFY(query) comes before each use of a
// compiled query because it leaves the test when there is none.
class TestQuranQuery : public QObject
{
    Q_OBJECT

private slots:
    void cleaning_data();
    void cleaning();
    void cleaningCutsLongInput();
    void searchable_data();
    void searchable();
    void compiledPattern_data();
    void compiledPattern();
    void requiredUnits_data();
    void requiredUnits();
    void nothingToCompile();
    void pastedTextAndBrokenInputNeverBuildAPattern();
    void meetsThePrint_data();
    void meetsThePrint();
    void shapeOfMatch_data();
    void shapeOfMatch();
    void matchShapeInPrefersAWholeWord_data();
    void matchShapeInPrefersAWholeWord();
    void highlightRanges_data();
    void highlightRanges();
};

void TestQuranQuery::cleaning_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cleaned");

    // The run of space, no-break space and space between the words shrinks to one plain space, and
    // the spaces at both ends go.
    QTest::newRow("marks, spaces around and between, alif wasla kept")
        << u"  \u0671\u0644\u0652\u062D\u064E\u0645\u0652\u062F\u064F \u00A0 \u0644\u0650\u0644\u0651\u064E\u0647\u0650 "_s
        << u"\u0671\u0644\u062D\u0645\u062F \u0644\u0644\u0647"_s;
    QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662"_s << u"12"_s;
    QTest::newRow("extended Arabic-Indic digits") << u"\u06F1\u06F2"_s << u"12"_s;
    QTest::newRow("tatweel, joiners and direction marks") << u"\u0627\u0644\u0640\u0644\u200C\u0647\u200F"_s
                                                          << u"\u0627\u0644\u0644\u0647"_s;
    // Dropping the mark brings two spaces together, so spaces have to be collapsed with the marks
    // already out of the way.
    QTest::newRow("a mark between two spaces") << u"\u0628 \u064E \u0631"_s << u"\u0628 \u0631"_s;
    // Folding is left to the pattern: compiledPattern shows a typed ta marbuta written there as
    // heh.
    QTest::newRow("letters are not folded") << u"\u0623\u0629\u0649"_s << u"\u0623\u0629\u0649"_s;
    QTest::newRow("only marks") << u"\u064E\u0651 "_s << u""_s;
}

void TestQuranQuery::cleaning()
{
    QFETCH(QString, typed);
    QFETCH(QString, cleaned);
    QCOMPARE(cleanQuranQuery(typed), cleaned);
}

void TestQuranQuery::cleaningCutsLongInput()
{
    QCOMPARE(cleanQuranQuery(QString(10000, u'\u0628')).size(), kMaxQuranQueryLength);
    // the cut never splits a surrogate pair, nor leaves a space at the end
    const QString emoji = u"\U0001F600"_s;
    // The emoji's two code units lie at offsets 255 and 256, so a cut after 256 units would fall
    // between them. The whole pair goes, which leaves the 255 letters.
    QCOMPARE(cleanQuranQuery(QString(255, u'\u0628') + emoji + u"\u0628"_s).size(), 255);
    // Here a cut after 256 units would keep the space at offset 255 as the last one, so the end
    // has to be trimmed after the cut and not only before it.
    QCOMPARE(cleanQuranQuery(QString(255, u'\u0628') + u" \u0628"_s), QString(255, u'\u0628'));
}

void TestQuranQuery::searchable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searchable");

    // A digit is enough by itself in each of the three digit forms, while a letter needs a second
    // one.
    QTest::newRow("one Arabic-Indic digit") << u"\u0663"_s << true;
    QTest::newRow("one extended digit") << u"\u06F3"_s << true;
    QTest::newRow("one Western digit") << u"3"_s << true;
    QTest::newRow("one letter") << u"\u0628"_s << false;
    // Counted after cleaning: three code units are typed, but only one letter is left.
    QTest::newRow("one letter with its marks") << u"\u0628\u064E\u0651"_s << false;
    // The two letters need not belong to the same word.
    QTest::newRow("two letters apart") << u"\u0628 \u0631"_s << true;
    QTest::newRow("spaces") << u"   "_s << false;
    QTest::newRow("marks only") << u"\u064E\u064F"_s << false;
}

void TestQuranQuery::searchable()
{
    QFETCH(QString, typed);
    QFETCH(bool, searchable);
    QCOMPARE(isSearchableQuranQuery(typed), searchable);
}

void TestQuranQuery::compiledPattern_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("phrase");

    // The pieces are listed without the skip class, which the test puts between them. The ta
    // marbuta is written as heh, and both typed alifs become the alif class.
    QTest::newRow("al-salah") << u"\u0627\u0644\u0635\u0644\u0627\u0629"_s
                              << QStringList{kAlif, u"\u0644"_s, u"\u0635"_s, u"\u0644"_s, kAlif, u"\u0647"_s} << false;
    // the prefix, the article, an optional second lam, then the yeh
    QTest::newRow("wal-layl") << u"\u0648\u0627\u0644\u0644\u064A\u0644"_s
                              << QStringList{kWaw, kAlif, u"\u0644"_s, u"(?:\u0644)?"_s, kYeh, u"\u0644"_s} << false;
    // ه is not in the last group: Allah keeps both lams
    QTest::newRow("Allah") << u"\u0627\u0644\u0644\u0647"_s
                           << QStringList{kAlif, u"\u0644"_s, u"\u0644"_s, u"\u0647"_s} << false;
    // The second yeh may be missing only where the word ends: the lookahead accepts a space, a
    // line break or the end of the text and consumes none of them. Without it, the query would
    // also meet the start of a longer word.
    QTest::newRow("yastahyi: optional final yeh")
        << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s
        << QStringList{kYeh, u"\u0633"_s, u"\u062A"_s, u"\u062D"_s, kYeh, u"(?:"_s + kYeh + u"|(?=[ \\n]|\\z))"_s} << false;
    // With an optional final yeh this query would come down to a single yeh, so both stay
    // required.
    QTest::newRow("a two-letter yeh yeh is left alone") << u"\u064A\u064A"_s << QStringList{kYeh, kYeh} << false;
    // the yeh right after "نب" also meets a yeh with hamza
    QTest::newRow("al-nabiyyin")
        << u"\u0627\u0644\u0646\u0628\u064A\u064A\u0646"_s
        << QStringList{kAlif, u"\u0644"_s, u"[\u0646\u06E8]"_s, u"\u0628"_s, u"[\u064A\u06E6\uE004\u0626]"_s, kYeh,
                       u"[\u0646\u06E8]"_s}
        << false;
    // The two seats get the same class and so meet each other, the bare hamza and U+0654. Only the
    // typed bare hamza also takes U+E003.
    QTest::newRow("hamza and its seats") << u"\u0621\u0624\u0626"_s
                                         << QStringList{u"[\u0621\u0624\u0626\u0654\uE003]"_s,
                                                        u"[\u0624\u0626\u0621\u0654]"_s, u"[\u0624\u0626\u0621\u0654]"_s}
                                         << false;
    // Each typed character becomes a piece of its own, with its backslash inside the piece, so
    // that the skip class is never put between the backslash and what it escapes.
    QTest::newRow("metacharacters are escaped") << u"a.(*\\"_s
                                                << QStringList{u"a"_s, u"\\."_s, u"\\("_s, u"\\*"_s, u"\\\\"_s}
                                                << false;
}

void TestQuranQuery::compiledPattern()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, pieces);
    QFETCH(bool, phrase);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    // The skip class stands between pieces only, never before the first or after the last. A match
    // therefore begins and ends on a typed letter, and skippable units after it are left for
    // shapeOfMatch to step over.
    QCOMPARE(query->pattern().pattern(), pieces.join(kSkip));
    QVERIFY(query->pattern().isValid());
    QCOMPARE(query->isPhrase(), phrase);
    // With no options set, matching stays case-sensitive.
    QCOMPARE(query->pattern().patternOptions(), QRegularExpression::NoPatternOption);
}

void TestQuranQuery::nothingToCompile()
{
    QVERIFY(!QuranQuery::compile(u""_s));
    // The fatha, the tatweel and the spaces are all cleaned away, so this is the empty query
    // again.
    QVERIFY(!QuranQuery::compile(u" \u064E\u0640 "_s));
    // two words: the gap between them lets the print join them
    const std::optional<QuranQuery> phrase = QuranQuery::compile(u"\u0645\u0646  \u0643"_s);
    // Two spaces are typed, but cleaning leaves one, and that one is written as an optional space
    // with the skip class on both sides.
    QVERIFY(phrase && phrase->isPhrase());
    QCOMPARE(phrase->pattern().pattern(),
             u"\u0645"_s + kSkip + u"[\u0646\u06E8]"_s + kSkip + u" ?"_s + kSkip + u"\u0643"_s);
}

void TestQuranQuery::pastedTextAndBrokenInputNeverBuildAPattern()
{
    // The brackets come after 20000 alifs, so the cut removes them before a pattern is built.
    const std::optional<QuranQuery> pasted = QuranQuery::compile(QString(20000, u'\u0627') + u"(((["_s);
    QVERIFY(pasted);
    QCOMPARE(pasted->text().size(), kMaxQuranQueryLength);
    QVERIFY(pasted->pattern().isValid());
    // The text holds more alifs than the cut query, so a match from its start is followed by
    // another letter and can only be partial. Every piece here is the same class, and the match
    // must still give an answer.
    QCOMPARE(matchShapeIn(QString(300, u'\u0627'), *pasted), QuranMatchShape::partial);
    // a lone surrogate cannot be written into a pattern: there is no query
    QVERIFY(!QuranQuery::compile(QString(QChar(0xD800)) + u"\u0628"_s));
}

void TestQuranQuery::meetsThePrint_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("meets");

    // وَٱلَّيۡلِ: the print writes the article's lam once
    QTest::newRow("al-layl meets a single lam")
        << u"\u0627\u0644\u0644\u064A\u0644"_s << u"\u0648\u064E\u0671\u0644\u0651\u064E\u064A\u06E1\u0644\u0650"_s << true;
    // إِلَٰهَ: Allah does not lose a lam
    QTest::newRow("Allah does not meet ilah") << u"\u0627\u0644\u0644\u0647"_s << u"\u0625\u0650\u0644\u064E\u0670\u0647\u064E"_s
                                              << false;
    // The counterpart of the row above: both lams are plain required pieces, so the printed word
    // has to hold two.
    QTest::newRow("Allah meets Allah") << u"\u0627\u0644\u0644\u0647"_s << u"\u0671\u0644\u0644\u0651\u064E\u0647\u0650"_s
                                       << true;
    // يَسۡتَحۡيِۦٓ: a single yeh and a small yeh in the print
    QTest::newRow("yastahyi meets one yeh") << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s
                                            << u"\u064A\u064E\u0633\u06E1\u062A\u064E\u062D\u06E1\u064A\u0650\u06E6\u0653"_s
                                            << true;
    // The first yeh class takes the only yeh, and the second piece is met by its lookahead at the
    // space before the next word.
    QTest::newRow("yastahyi meets a bare single yeh before a word")
        << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s << u"\u064A\u0633\u062A\u062D\u064A \u0623\u0646"_s << true;
    // ٱلنَّبِيِّـۧنَ and a narration's spelling with hamza
    QTest::newRow("al-nabiyyin meets the small yeh") << u"\u0627\u0644\u0646\u0628\u064A\u064A\u0646"_s
                                                     << u"\u0671\u0644\u0646\u0651\u064E\u0628\u0650\u064A\u0651\u0650\u0640\u06E7\u0646\u064E"_s
                                                     << true;
    // The hamza seat answers the first typed yeh, which directly follows نب, and the plain yeh
    // answers the second.
    QTest::newRow("al-nabiyyin meets a yeh with hamza") << u"\u0627\u0644\u0646\u0628\u064A\u064A\u0646"_s
                                                        << u"\u0627\u0644\u0646\u0628\u0626\u064A\u0646"_s << true;
    // The yeh here follows a beh with no noon before it, so it gets the ordinary class, which has
    // no U+0626.
    QTest::newRow("a yeh elsewhere does not meet a yeh with hamza") << u"\u0628\u064A\u062A"_s
                                                                    << u"\u0628\u0626\u062A"_s << false;
    // ٱلصَّلَوٰةَ: the waw carrying a dagger alif
    QTest::newRow("al-salah meets the waw for alif") << u"\u0627\u0644\u0635\u0644\u0627\u0629"_s
                                                     << u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u0670\u0629\u064E"_s
                                                     << true;
    // Typed with waw instead of alif, the query still meets the same print, because the waw and
    // alif classes overlap.
    QTest::newRow("al-salwah meets it too") << u"\u0627\u0644\u0635\u0644\u0648\u0629"_s
                                            << u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u0670\u0629\u064E"_s
                                            << true;
    // ٱلرَّحۡمَٰنِ: the dagger alif meets a typed alif, and may be left out
    QTest::newRow("al-rahman typed with alif") << u"\u0627\u0644\u0631\u062D\u0645\u0627\u0646"_s
                                               << u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650"_s
                                               << true;
    // With no alif typed, the skip class between meem and noon passes over the dagger alif. In the
    // row above, the alif class takes that same unit.
    QTest::newRow("al-rahman typed without alif") << u"\u0627\u0644\u0631\u062D\u0645\u0646"_s
                                                  << u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650"_s
                                                  << true;
    // Two rules work together: the dagger alif answers the typed alif, and the optional space lets
    // the match run on into the beh with no gap in the print.
    QTest::newRow("two words the print joins") << u"\u064A\u0627 \u0628\u0646\u064A"_s
                                               << u"\u064A\u064E\u0670\u0628\u064F\u0646\u064E\u064A\u0651\u064E"_s << true;
    // Cleaning turns the typed digits into 12, which is how the number stands in this text.
    QTest::newRow("digits typed in Arabic-Indic") << u"\u0661\u0662"_s << u"\u0645 12 \u0645"_s << true;
}

void TestQuranQuery::meetsThePrint()
{
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    QFETCH(bool, meets);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    // The pattern is written for canonical text. A fatha, for one, is not in the skip class, so
    // the vowelled print itself would not match between its letters.
    const QString canonical = QuranSearchText::canonicalOf(printed);
    QCOMPARE(query->pattern().match(canonical).hasMatch(), meets);
}

void TestQuranQuery::requiredUnits_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("units");

    // the classes of alif and noon are not required; lam, ra, ha, meem are
    QTest::newRow("al-rahman") << u"\u0627\u0644\u0631\u062D\u0645\u0646"_s << u"\u0644\u0631\u062D\u0645"_s;
    // teh marbuta is matched as heh
    QTest::newRow("al-salah") << u"\u0627\u0644\u0635\u0644\u0627\u0629"_s << u"\u0644\u0635\u0647"_s;
    // the optional second lam and the optional final yeh are not required
    QTest::newRow("wal-layl") << u"\u0648\u0627\u0644\u0644\u064A\u0644"_s << u"\u0644"_s;
    // The yehs are matched by classes that several units satisfy, so no single unit can be
    // demanded for them. Only seen, teh and hah are left.
    QTest::newRow("yastahyi") << u"\u064A\u0633\u062A\u062D\u064A\u064A"_s << u"\u0633\u062A\u062D"_s;
    // The lam occurs in both words but is listed once, at its first place.
    QTest::newRow("a phrase, once each") << u"\u0627\u0644\u062D\u0645\u062F \u0644\u0644\u0647"_s
                                         << u"\u0644\u062D\u0645\u062F\u0647"_s;
    // The units are the characters to be met in the text, so the backslashes of the pattern are
    // not among them.
    QTest::newRow("escaped punctuation") << u"a.("_s << u"a.("_s;
    // Both letters compile to classes, so no unit is required and such a query gives nothing by
    // which to rule a text out.
    QTest::newRow("hamza classes only") << u"\u0621\u0624"_s << QString();
}

void TestQuranQuery::requiredUnits()
{
    QFETCH(QString, typed);
    QFETCH(QString, units);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    QString got;
    for (const char16_t u : query->requiredUnits())
        got.append(QChar(u));
    // Compared as a string, so the order of the units counts as well: the order in which the query
    // first has them.
    QCOMPARE(got, units);
    // every match holds every required unit
    const QString canonical = QuranSearchText::canonicalOf(typed);
    // The query is run over its own canonical text. The units are looked for inside the match and
    // not just in the text, which is what allows a text lacking one of them to be passed over
    // without matching.
    const QRegularExpressionMatch match = query->pattern().match(canonical);
    if (match.hasMatch())
        for (const QChar u : units)
            QVERIFY(match.captured().contains(u));
}

// The offsets count code units of the canonical text, the end being one past the match. A match is
// a whole word when nothing but skippable units lies between it and the next space or the end, and
// when what stands before it in its word is empty or an accepted prefix.
void TestQuranQuery::shapeOfMatch_data()
{
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QuranMatchShape>("shape");

    const auto whole = QuranMatchShape::wholeWord;
    const auto partial = QuranMatchShape::partial;
    QTest::newRow("a word alone") << u"\u0643\u062A\u0628"_s << 0 << 3 << whole;
    QTest::newRow("followed by a letter") << u"\u0643\u062A\u0628\u0647"_s << 0 << 3 << partial;
    QTest::newRow("followed by skippables, then a space") << u"\u0643\u062A\u0628\u0670\u06E5 \u0645"_s << 0 << 3 << whole;
    QTest::newRow("followed by skippables, then the end") << u"\u0643\u062A\u0628\u06E6"_s << 0 << 3 << whole;
    // The dagger alif is stepped over, and the meem behind it shows that the word goes on.
    QTest::newRow("followed by a skippable, then a letter") << u"\u0643\u062A\u0628\u0670\u0645"_s << 0 << 3 << partial;
    QTest::newRow("after wal, three letters") << u"\u0645 \u0648\u0627\u0644\u0643\u062A\u0628"_s << 5 << 8 << whole;
    // Two matched letters are enough after وال, but not after كال, as the two rows below show with
    // three letters and with two.
    QTest::newRow("after wal, two letters") << u"\u0648\u0627\u0644\u0628\u0631"_s << 3 << 5 << whole;
    QTest::newRow("after kal, three letters") << u"\u0643\u0627\u0644\u062D\u062C\u0631"_s << 3 << 6 << whole;
    QTest::newRow("after kal, two letters") << u"\u0643\u0627\u0644\u0628\u0631"_s << 3 << 5 << partial;
    // No article here: three proclitics in a row are too many, though each of them can begin a
    // prefix.
    QTest::newRow("after fa-bi-li, three proclitics") << u"\u0641\u0628\u0644\u0643\u062A\u0628"_s << 3 << 6 << partial;
    // Skippable units are ignored in the prefix too, so this one reads as a lone waw.
    QTest::newRow("after a skippable in the prefix") << u"\u0648\u0670\u0643\u062A\u0628"_s << 2 << 5 << whole;
    QTest::newRow("inside a longer word") << u"\u0645\u0643\u062A\u0628"_s << 1 << 4 << partial;
    // The match covers three code units, but the dagger alif is not counted. That leaves two
    // letters after كال, one too few.
    QTest::newRow("skippables do not count as letters") << u"\u0643\u0627\u0644\u0628\u0670\u0631"_s << 3 << 6 << partial;
    QTest::newRow("after two proclitics and the article") << u"\u0648\u0641\u0627\u0644\u0643\u062A\u0628"_s << 4 << 7
                                                          << whole;
    // One proclitic more than the row above: وفبال has five letters, where the four of وفال are
    // still accepted.
    QTest::newRow("after five letters") << u"\u0648\u0641\u0628\u0627\u0644\u0643\u062A\u0628"_s << 5 << 8 << partial;
    QTest::newRow("after the article alone") << u"\u0627\u0644\u0643\u062A\u0628"_s << 2 << 5 << whole;
    QTest::newRow("after a lone alif") << u"\u0627\u0643\u062A\u0628"_s << 1 << 4 << partial;
    // The article has to come last in a prefix; with a waw between it and the match, the prefix is
    // refused.
    QTest::newRow("after an article not at the end") << u"\u0627\u0644\u0648\u0643\u062A\u0628"_s << 3 << 6 << partial;
    QTest::newRow("after two lams") << u"\u0644\u0644\u0643\u062A\u0628"_s << 2 << 5 << whole;
    QTest::newRow("after a letter no proclitic") << u"\u0645\u0644\u0643\u062A\u0628"_s << 2 << 5 << partial;
    // The prefix is read back only as far as the space: it is the beh alone, and the meem of the
    // first word has no say.
    QTest::newRow("in the second word") << u"\u0645 \u0628\u0643\u062A\u0628"_s << 3 << 6 << whole;
}

void TestQuranQuery::shapeOfMatch()
{
    QFETCH(QString, canonical);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QuranMatchShape, shape);
    // Qualified with sq:: because the test method of the same name would otherwise hide the
    // function.
    QCOMPARE(sq::shapeOfMatch(canonical, start, end), shape);
}

void TestQuranQuery::matchShapeInPrefersAWholeWord_data()
{
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<std::optional<QuranMatchShape>>("shape");

    // The first match lies inside مكتبه and is partial. The search has to go on to the second word
    // instead of settling for the first match.
    QTest::newRow("a partial match, then a whole word") << u"\u0645\u0643\u062A\u0628\u0647 \u0643\u062A\u0628"_s
                                                        << std::optional(QuranMatchShape::wholeWord);
    // The second match begins its word, but an alif follows it, so it is no better than the first.
    QTest::newRow("partial matches only") << u"\u0645\u0643\u062A\u0628\u0647 \u0643\u062A\u0628\u0627"_s
                                          << std::optional(QuranMatchShape::partial);
    // No match is an empty optional, which is kept apart from a partial match.
    QTest::newRow("no match") << u"\u0645\u0646"_s << std::optional<QuranMatchShape>();
}

void TestQuranQuery::matchShapeInPrefersAWholeWord()
{
    QFETCH(QString, canonical);
    QFETCH(std::optional<QuranMatchShape>, shape);
    const std::optional<QuranQuery> query = QuranQuery::compile(u"\u0643\u062A\u0628"_s);
    QVERIFY(query);
    QCOMPARE(matchShapeIn(canonical, *query), shape);
}

void TestQuranQuery::highlightRanges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<Ranges>("ranges");

    // بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ ١
    const QString basmala =
        u"\u0628\u0650\u0633\u06E1\u0645\u0650 \u0671\u0644\u0644\u0651\u064E\u0647\u0650 "
        u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650 "
        u"\u0671\u0644\u0631\u0651\u064E\u062D\u0650\u064A\u0645\u0650 \u0661"_s;
    // Offsets are into the printed text, the end being one past the match. The word begins at 15
    // and its noon is at 25; the kasra at 26 belongs to the range, so it ends at 27.
    QTest::newRow("a word with its marks") << u"\u0627\u0644\u0631\u062D\u0645\u0646"_s << basmala
                                           << Ranges{{15, 27}};
    // Both words begin with the same three letters. Each range takes in the mark on the hah:
    // offset 21 in the first, 34 in the second.
    QTest::newRow("two matches in order") << u"\u0627\u0644\u0631\u062D"_s << basmala << Ranges{{15, 22}, {28, 35}};
    // the last ١٢ is the ayah number: never part of a match
    QTest::newRow("the ayah number untouched") << u"\u0661\u0662"_s << u"\u0645 \u0661\u0662 \u0645 \u0661\u0662"_s
                                               << Ranges{{2, 4}};
    QTest::newRow("no match") << u"\u0643\u062A\u0628"_s << basmala << Ranges{};
}

void TestQuranQuery::highlightRanges()
{
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    QFETCH(Ranges, ranges);
    const std::optional<QuranQuery> query = QuranQuery::compile(typed);
    QVERIFY(query);
    // The printed text goes in as it is, not made canonical first as in meetsThePrint, because the
    // ranges have to point into the print.
    QCOMPARE(findQuranMatches(printed, *query), ranges);
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestQuranQuery)
#include "tst_quran_query.moc"
