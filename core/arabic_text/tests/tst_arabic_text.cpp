/*
 * Checks the Arabic search normaliser, the match finder built on the same folding, and the cleaner
 * that turns study markup into plain paragraphs. Qt Test pairs a slot with the slot of the same
 * name ending in "_data": the latter fills a table, and the former runs once for each row,
 * fetching the columns by name. The expected strings fix both the folding rules and the order of
 * the steps, because several rows give another result if two steps are swapped. Match rows also
 * fix offsets, which count UTF-16 code units in the text as given, with the end exclusive.
 */
#include "core/arabic_text/arabic_search_normalizer.h"
#include "core/arabic_text/study_text_cleaner.h"

#include <QtTest/QTest>

using namespace sq;

namespace {
// 38 code units with its marks: the words start at 0, 7, 15 and 28. The offsets in the match rows
// below count into this exact spelling, so adding or dropping a single mark shifts them.
const QString kBasmala = QStringLiteral("بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
}

// The slots keep no state between them, so they can run alone or in any order. The column names
// and types in a table must agree with the QFETCH lines of its partner.
class TestArabicText : public QObject
{
    Q_OBJECT

private slots:
    void normalizerFoldsMarksLettersAndSpaces_data();
    void normalizerFoldsMarksLettersAndSpaces();
    void markedAndPlainSpellingsCompareEqual_data();
    void markedAndPlainSpellingsCompareEqual();
    // This slot and matcherReusesItsBuffersAcrossTexts have no table, and run once.
    void letterFoldKeepsSpacesAsTheyAre();

    void matchIsMappedBackToTheUnnormalisedText_data();
    void matchIsMappedBackToTheUnnormalisedText();
    void shortOrMissingQueriesFindNothing_data();
    void shortOrMissingQueriesFindNothing();
    void matcherReusesItsBuffersAcrossTexts();

    void cleanStudyTextMakesPlainParagraphs_data();
    void cleanStudyTextMakesPlainParagraphs();
    void cleanStudyTextDecodesOnlyRealCharacters_data();
    void cleanStudyTextDecodesOnlyRealCharacters();
};

void TestArabicText::normalizerFoldsMarksLettersAndSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // Input made up of dropped characters gives an empty string, which callers have to expect from
    // text that was not empty.
    QTest::newRow("only marks") << QStringLiteral("َُِّْ") << QString();
    // Alif in its forms and the standalone hamza are dropped outright, not folded to a bare alif.
    // That is why the expected strings below lack their alifs.
    QTest::newRow("only alifs and hamzas") << QStringLiteral("أإآٱاء") << QString();
    QTest::newRow("harakat") << QStringLiteral("كَتَبَ") << QStringLiteral("كتب");
    QTest::newRow("superscript alif") << QStringLiteral("الرَّحْمَٰنِ") << QStringLiteral("لرحمن");
    // The sign stands between two spaces. It goes before the spaces are collapsed, so the two
    // become one, and the space left at the end is trimmed.
    QTest::newRow("quranic annotation signs") << QStringLiteral("رَيْبَ ۛ فِيهِ ۛ") << QStringLiteral("ريب فيه");
    // The ligature is a character of its own and stays; the combining sign U+0610 after it is a
    // mark and goes.
    QTest::newRow("small high signs") << QStringLiteral("محمد ﷺ\u0610") << QStringLiteral("محمد ﷺ");
    QTest::newRow("tatweel") << QStringLiteral("اللـــه") << QStringLiteral("لله");
    // A hamza on a seat leaves its seat: waw here, ya in the next row. The standalone hamza has no
    // seat and leaves nothing.
    QTest::newRow("waw with hamza") << QStringLiteral("مُؤْمِن") << QStringLiteral("مومن");
    QTest::newRow("ya with hamza") << QStringLiteral("سَائِل") << QStringLiteral("سيل");
    QTest::newRow("standalone hamza") << QStringLiteral("شَيْءٍ") << QStringLiteral("شي");
    QTest::newRow("alif forms") << QStringLiteral("أَنْزَلَ إِلَيْكَ آمَنَ ٱهْدِنَا")
                                << QStringLiteral("نزل ليك من هدن");
    // Alif maqsura, Farsi yeh, yeh barree and yeh barree with hamza all become the Arabic yeh, so
    // a query typed on another keyboard layout still matches.
    QTest::newRow("alif maqsura and yeh forms") << QStringLiteral("مُوسَى ی ے ۓ")
                                                << QStringLiteral("موسي ي ي ي");
    QTest::newRow("ta marbuta") << QStringLiteral("رَحْمَةً") << QStringLiteral("رحمه");
    // The invisible characters vanish without acting as a space, so the two words join, and the
    // second loses its alif as well.
    QTest::newRow("direction marks and joiners") << QStringLiteral("\u200Fبسم\u200E\u2060\uFEFF\u061Cالله")
                                                 << QStringLiteral("بسملله");
    // Tab, line feed, no-break space and ideographic space count as whitespace: a mixed run
    // becomes one plain space, and the ends are trimmed.
    QTest::newRow("spaces trimmed and collapsed") << QStringLiteral(" \t بسم \u00A0\n  الله\u3000")
                                                  << QStringLiteral("بسم لله");
    QTest::newRow("arabic-indic digits") << QStringLiteral("آية ١٢") << QStringLiteral("يه 12");
    QTest::newRow("latin lower case") << QStringLiteral("Surah AL-Fatiha") << QStringLiteral("surah al-fatiha");
    // One code unit becomes two, i and a combining dot. Lower-casing may therefore lengthen the
    // text, and nothing may assume that the result fits the length of the input.
    QTest::newRow("full lower case mapping") << QStringLiteral("İx") << QStringLiteral("i\u0307x");
    // A letter outside the basic plane takes two code units, so lower-casing has to work on code
    // points; unit by unit it would leave the pair unchanged.
    QTest::newRow("supplementary letters lowered") << QStringLiteral("𐐀") << QStringLiteral("𐐨");
    // The fold runs after the spaces are collapsed, so a lone alif leaves its spaces behind.
    QTest::newRow("alif between spaces") << QStringLiteral("ب ا ت") << QStringLiteral("ب  ت");
}

void TestArabicText::normalizerFoldsMarksLettersAndSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeArabicForQuranSearch(text), expected);
}

// Both sides go through the normaliser, so these rows state only that two spellings meet, not what
// they become.
void TestArabicText::markedAndPlainSpellingsCompareEqual_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("plain");
    QTest::newRow("al-hamdu lillah") << QStringLiteral("ٱلْحَمْدُ لِلَّهِ") << QStringLiteral("الحمد لله");
    // The superscript alif is dropped as a mark and the full alif as a letter, so both spellings
    // come to the same four letters. Folding alif forms to a bare alif would keep them apart.
    QTest::newRow("defective spelling") << QStringLiteral("ٱلْكِتَٰبُ") << QStringLiteral("الكتاب");
    // The marked form is written as one word, so the space is taken out of the plain one; spaces
    // are significant when the results are compared.
    QTest::newRow("ya ayyuha") << QStringLiteral("يَٰٓأَيُّهَا") << QStringLiteral("يا ايها").remove(u' ');
    QTest::newRow("hamza seat") << QStringLiteral("يُؤْمِنُونَ") << QStringLiteral("يومنون");
}

void TestArabicText::markedAndPlainSpellingsCompareEqual()
{
    QFETCH(QString, marked);
    QFETCH(QString, plain);
    QCOMPARE(normalizeArabicForQuranSearch(marked), normalizeArabicForQuranSearch(plain));
}

void TestArabicText::letterFoldKeepsSpacesAsTheyAre()
{
    // The letter fold on its own turns a no-break space into a plain one but neither trims nor
    // collapses: the two in the middle stay two, and the outer spaces remain.
    QCOMPARE(foldArabicSearchLetters(QStringLiteral(" أحمد\u00A0\u00A0٣ ")), QStringLiteral(" حمد  3 "));
}

void TestArabicText::matchIsMappedBackToTheUnnormalisedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("end");
    QTest::addColumn<QString>("enclosed");
    // Marks inside the match are enclosed; the kasra after the last letter is not.
    QTest::newRow("first word") << kBasmala << QStringLiteral("بسم") << qsizetype(0) << qsizetype(5)
                                << QStringLiteral("بِسْم");
    // The query's leading alif is folded away, so the match begins at the lam, offset 16, and not
    // at the alif at 15. It ends at 26, just past the nun at 25 and before its kasra.
    QTest::newRow("starts after the dropped alif") << kBasmala << QStringLiteral("الرحمن") << qsizetype(16)
                                                   << qsizetype(26) << QStringLiteral("لرَّحْمَٰن");
    // The alif of the second word lies within the match, so it is enclosed although the comparison
    // skipped it.
    QTest::newRow("across a space") << kBasmala << QStringLiteral("لله الرحمن") << qsizetype(8)
                                    << qsizetype(26) << QStringLiteral("للَّهِ الرَّحْمَٰن");
    // The same two letters occur again at 30; the earliest match wins.
    QTest::newRow("first of two occurrences") << kBasmala << QStringLiteral("رح") << qsizetype(17)
                                              << qsizetype(21) << QStringLiteral("رَّح");
    QTest::newRow("query with marks") << kBasmala << QStringLiteral("الرَّحِيم") << qsizetype(29)
                                      << qsizetype(37) << QStringLiteral("لرَّحِيم");
    // The query's alifs fold away, leaving three letters. The last of them is the ha at 9, so the
    // end is 10 and the final alif stays outside.
    QTest::newRow("hamza on its seat") << QStringLiteral("يَٰٓأَيُّهَا ٱلنَّاسُ") << QStringLiteral("يايها")
                                       << qsizetype(0) << qsizetype(10) << QStringLiteral("يَٰٓأَيُّه");
    QTest::newRow("ta marbuta finds ha") << QStringLiteral("وَرَحْمَةٌ") << QStringLiteral("رحمه") << qsizetype(2)
                                         << qsizetype(9) << QStringLiteral("رَحْمَة");
    QTest::newRow("ha finds ta marbuta") << QStringLiteral("رحمه") << QStringLiteral("رحمة") << qsizetype(0)
                                         << qsizetype(4) << QStringLiteral("رحمه");
    // The query has a plain space and no alif before the lam. It still matches, since the text's
    // no-break space folds to a space and its alif is dropped.
    QTest::newRow("no-break space") << QStringLiteral("قال\u00A0الله") << QStringLiteral("قال لله") << qsizetype(0)
                                    << qsizetype(8) << QStringLiteral("قال\u00A0الله");
    QTest::newRow("arabic-indic digits") << QStringLiteral("الآية ١٢٣") << QStringLiteral("123")
                                         << qsizetype(6) << qsizetype(9) << QStringLiteral("١٢٣");
    QTest::newRow("latin case") << QStringLiteral("Surah Al-Baqarah") << QStringLiteral("AL-BAQ")
                                << qsizetype(6) << qsizetype(12) << QStringLiteral("Al-Baq");
    // The emoji takes units 1 and 2 and the y unit 3, so the end is 4. Offsets may not fall inside
    // a pair, or the enclosed text would start or end with half a character.
    QTest::newRow("surrogate pair kept whole") << QStringLiteral("x😀y") << QStringLiteral("😀y")
                                               << qsizetype(1) << qsizetype(4) << QStringLiteral("😀y");
}

void TestArabicText::matchIsMappedBackToTheUnnormalisedText()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, end);
    QFETCH(QString, enclosed);
    const std::optional<ArabicSearchMatch> match = findArabicSearchMatch(text, query);
    // QVERIFY returns from the slot when there is no match, so the dereferences below are reached
    // only with a value.
    QVERIFY(match);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    QCOMPARE(*match, (ArabicSearchMatch{start, end}));
    // Cuts the text with the offsets just checked, which proves that a row's numbers and its
    // enclosed string agree: 26 - 16 takes ten units.
    QCOMPARE(text.mid(match->start, match->end - match->start), enclosed);
}

void TestArabicText::shortOrMissingQueriesFindNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("query");
    QTest::newRow("one letter") << kBasmala << QStringLiteral("ب");
    // The minimum length is judged after folding: three code units are typed, but the alif and the
    // fatha go and one letter is left.
    QTest::newRow("one letter after folding") << kBasmala << QStringLiteral("أبَ");
    QTest::newRow("only marks") << kBasmala << QStringLiteral("َِّ");
    // Folds to an empty query, which has to find nothing; a plain substring search would find it
    // at offset 0.
    QTest::newRow("only alifs") << kBasmala << QStringLiteral("ااأ");
    // The minimum counts code points, not code units, so this query is too short although the text
    // plainly contains it.
    QTest::newRow("one code point in two code units") << QStringLiteral("😀😀") << QStringLiteral("😀");
    QTest::newRow("empty query") << kBasmala << QString();
    QTest::newRow("absent") << kBasmala << QStringLiteral("كتاب");
    QTest::newRow("empty text") << QString() << QStringLiteral("بسم");
    // Whitespace runs in the text are not collapsed before matching.
    QTest::newRow("double space in text") << QStringLiteral("بسم  الله") << QStringLiteral("بسم الله");
}

void TestArabicText::shortOrMissingQueriesFindNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, query);
    QVERIFY(!findArabicSearchMatch(text, query));
}

void TestArabicText::matcherReusesItsBuffersAcrossTexts()
{
    // A long text, then a short one: nothing of the first may leak into the second.
    const QString longText = kBasmala.repeated(50) + QStringLiteral(" كتاب");
    // The match is the last word, so its end is the length of the text: 50 times 38 plus 5, or
    // 1905.
    QCOMPARE(findArabicSearchMatch(longText, QStringLiteral("كتاب"))->end, longText.size());
    QVERIFY(!findArabicSearchMatch(QStringLiteral("بسم"), QStringLiteral("كتاب")));
    // The offset 3 counts the alif dropped at the start, and 7 counts the one inside the word.
    // Offsets left from an earlier text would give other numbers.
    QCOMPARE(*findArabicSearchMatch(QStringLiteral("ال كتاب"), QStringLiteral("كتاب")), (ArabicSearchMatch{3, 7}));
}

void TestArabicText::cleanStudyTextMakesPlainParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    // The doubled backslashes put a literal backslash and letter in the text. An escaped \r\n pair
    // makes one break, not two, and an escaped tab becomes a blank.
    QTest::newRow("escaped breaks") << QStringLiteral("a\\r\\nb\\nc\\rd\\te") << QStringLiteral("a\nb\nc\nd e");
    QTest::newRow("real carriage returns") << QStringLiteral("a\r\nb\rc") << QStringLiteral("a\nb\nc");
    // A closing tag followed by an opening one gives a single line break. Tag names match in
    // either case, and a space before the closing bracket is accepted.
    QTest::newRow("paragraphs") << QStringLiteral("<p>one</p><P>two</P >") << QStringLiteral("one\ntwo");
    QTest::newRow("line breaks") << QStringLiteral("a<br>b<BR/>c<br />d") << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("list") << QStringLiteral("<ul><li>one</li><li class=\"x\">two</li></ul>")
                          << QStringLiteral("• one\n• two");
    // Cells are parted by a blank and rows by a line break, with none left over at the ends.
    QTest::newRow("table") << QStringLiteral("<table><tr><td>a</td><th>b</th></tr><tr><td>c</td></tr></table>")
                           << QStringLiteral("a b\nc");
    QTest::newRow("headings") << QStringLiteral("<h2>title</h2>body") << QStringLiteral("title\nbody");
    QTest::newRow("inline tags removed") << QStringLiteral("<b>bold</b> and <span style=\"c\">x</span>")
                                         << QStringLiteral("bold and x");
    // The name begins with "li", so a test of the first letters alone would put a bullet here.
    QTest::newRow("link is not a list item") << QStringLiteral("<link rel=\"a\">text") << QStringLiteral("text");
    // A less-than sign followed by a space or a digit opens no tag; otherwise the rest of the
    // sentence could be swallowed.
    QTest::newRow("a lone less-than stays") << QStringLiteral("5 < 6 and 7 <8") << QStringLiteral("5 < 6 and 7 <8");
    // Entities are decoded after the tags are stripped. The other order would take the decoded
    // brackets for a tag and lose them.
    QTest::newRow("decoded tags are text") << QStringLiteral("&lt;b&gt;x") << QStringLiteral("<b>x");
    // Five line feeds come down to two, so at most one blank line parts two paragraphs.
    QTest::newRow("four blank lines") << QStringLiteral("a\n\n\n\n\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("line of spaces") << QStringLiteral("a\n   \t\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("blanks around breaks") << QStringLiteral("  a \u00A0\n\t b  ") << QStringLiteral("a\nb");
    QTest::newRow("runs of blanks") << QStringLiteral("a \u00A0\t b") << QStringLiteral("a b");
    // A single no-break space is kept as it is; only a run of blanks, as in the rows around this
    // one, turns into a plain space.
    QTest::newRow("one no-break space stays") << QStringLiteral("a\u00A0b") << QStringLiteral("a\u00A0b");
    // Blanks are collapsed after decoding, or the two entities would leave two no-break spaces.
    QTest::newRow("nbsp entities collapse") << QStringLiteral("a&nbsp;&nbsp;b") << QStringLiteral("a b");
    QTest::newRow("only whitespace") << QStringLiteral(" \\n \n ") << QString();
}

void TestArabicText::cleanStudyTextMakesPlainParagraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(cleanStudyText(text), expected);
}

void TestArabicText::cleanStudyTextDecodesOnlyRealCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal and hex") << QStringLiteral("&#65;&#x42;&#X43;") << QStringLiteral("ABC");
    // Hexadecimal 1F600 is decimal 128512, the same code point, which takes a surrogate pair in
    // the result.
    QTest::newRow("supplementary") << QStringLiteral("&#x1F600;&#128512;") << QStringLiteral("😀😀");
    QTest::newRow("largest code point") << QStringLiteral("&#x10FFFF;") << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("named") << QStringLiteral("&laquo;&quot;a&apos;&amp;&raquo;&hellip;")
                           << QStringLiteral("«\"a'&»…");
    QTest::newRow("direction and joiners") << QStringLiteral("&rlm;a&lrm;&zwnj;&zwj;")
                                           << QStringLiteral("\u200Fa\u200E\u200C\u200D");
    // One pass only: the ampersand just decoded must not join the letters after it to form a new
    // entity.
    QTest::newRow("decoded once") << QStringLiteral("&amp;lt;") << QStringLiteral("&lt;");
    // Names are case-sensitive, and an unrecognised one stays as written, so no text is lost.
    QTest::newRow("unknown name") << QStringLiteral("&unknown; &AMP;") << QStringLiteral("&unknown; &AMP;");
    QTest::newRow("zero") << QStringLiteral("a&#0;b") << QStringLiteral("a&#0;b");
    // Both are the first number past the last code point, U+10FFFF, which the row above accepts.
    QTest::newRow("beyond unicode") << QStringLiteral("&#x110000;&#1114112;") << QStringLiteral("&#x110000;&#1114112;");
    // Too large for an integer type: the value must not wrap round into some valid character.
    QTest::newRow("overflowing digits") << QStringLiteral("&#99999999999999999999999;")
                                        << QStringLiteral("&#99999999999999999999999;");
    QTest::newRow("lone high surrogate") << QStringLiteral("a&#xD800;b") << QStringLiteral("a&#xD800;b");
    // 57343 is hexadecimal DFFF, the last low surrogate; the row above has D800, the first high
    // one.
    QTest::newRow("lone low surrogate") << QStringLiteral("&#57343;") << QStringLiteral("&#57343;");
    // A refused reference doesn't stop the scan: the one right after it is still decoded.
    QTest::newRow("surrogate beside a good one") << QStringLiteral("&#xDBFF;&#65;") << QStringLiteral("&#xDBFF;A");
    QTest::newRow("no semicolon") << QStringLiteral("&#65 &amp") << QStringLiteral("&#65 &amp");
}

void TestArabicText::cleanStudyTextDecodesOnlyRealCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(cleanStudyText(text), expected);
}

// Builds a main() with a QCoreApplication and no GUI. The .moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestArabicText)
#include "tst_arabic_text.moc"
