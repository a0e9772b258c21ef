/*
 * Checks the splitting of notes into quotations, their escaped HTML, the removal of numbered
 * headings, the folding of words and the search for a shared phrase. Most tests are tables: a
 * _data function names inputs and expected results, and the test of the same name compares one row
 * at a time. Expected segments are built with plain and quote, so the tables show only the inner
 * text of a quotation.
 */
#include "features/quran/shared/reader_study_text.h"

#include <QtTest/QTest>

using namespace sq;

using Segments = QList<StudyTextSegment>;
// Needed for the table column of segments; the comparison itself rests on the segment's defaulted
// ==, so both text and kind must agree.
Q_DECLARE_METATYPE(Segments)

namespace {

StudyTextSegment plain(const QString& text)
{
    return {text, false};
}

// Expects ornate parentheses whatever signs the input used, since braces are replaced by them.
StudyTextSegment quote(const QString& inner)
{
    return {QStringLiteral("\uFD3F") + inner + QStringLiteral("\uFD3E"), true};
}

} // namespace

class TestReaderStudyText : public QObject
{
    Q_OBJECT

private slots:
    void waqafatSegments_data();
    void waqafatSegments();
    void waqafatStyledTextShowsMarkupAsCharacters();
    void stripHtml_data();
    void stripHtml();
    void normalizeForMatch_data();
    void normalizeForMatch();
    void extractCommonPhrase_data();
    void extractCommonPhrase();
};

void TestReaderStudyText::waqafatSegments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Segments>("segments");
    QTest::newRow("three spans") << QStringLiteral("قال تعالى {الحمد لله} ثم")
                                 << Segments{plain(QStringLiteral("قال تعالى ")), quote(QStringLiteral("الحمد لله")),
                                             plain(QStringLiteral(" ثم"))};
    // An opening sign without a closing one matches nothing, so the whole text stays one plain run
    // with the sign in it.
    QTest::newRow("unclosed ornate parenthesis") << QStringLiteral("قال \uFD3Fالحمد لله")
                                                 << Segments{plain(QStringLiteral("قال \uFD3Fالحمد لله"))};
    QTest::newRow("ornate opening closed by a brace") << QStringLiteral("\uFD3Fالحمد لله}")
                                                      << Segments{quote(QStringLiteral("الحمد لله"))};
    // Passes only while the pattern's dot also matches line breaks; the break then stays inside
    // the quotation.
    QTest::newRow("a quotation over two lines") << QStringLiteral("أ {الحمد\nلله} ب")
                                                << Segments{plain(QStringLiteral("أ ")),
                                                            quote(QStringLiteral("الحمد\nلله")),
                                                            plain(QStringLiteral(" ب"))};
    // The gap between the two is empty and must not appear as a plain segment.
    QTest::newRow("two quotations back to back") << QStringLiteral("{أ}{ب}")
                                                 << Segments{quote(QStringLiteral("أ")), quote(QStringLiteral("ب"))};
    // A greedy pattern would run from the first opening brace to the last closing one and give a
    // single quotation.
    QTest::newRow("the shortest run") << QStringLiteral("{أ} و {ب}")
                                      << Segments{quote(QStringLiteral("أ")), plain(QStringLiteral(" و ")),
                                                  quote(QStringLiteral("ب"))};
    // One empty plain segment is expected, not an empty list, so a caller can rely on a first
    // element.
    QTest::newRow("empty text") << QString() << Segments{plain(QString())};
}

void TestReaderStudyText::waqafatSegments()
{
    QFETCH(QString, text);
    QFETCH(Segments, segments);
    QCOMPARE(buildWaqafatRichText(text), segments);
}

void TestReaderStudyText::waqafatStyledTextShowsMarkupAsCharacters()
{
    // Markup stands both in the plain run and inside the quotation, so the escaping of both
    // branches is checked.
    const QString note = QStringLiteral("انظر <img src=\"https://example.invalid/x.png\"> و <a href=\"x\">هنا</a> {<b>الحمد</b>}");
    const QString html = waqafatStyledText(buildWaqafatRichText(note), QStringLiteral("#ff000000"),
                                           QStringLiteral("#ff8b4513"));
    QVERIFY(!html.contains(QStringLiteral("<img")));
    QVERIFY(!html.contains(QStringLiteral("<a ")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
    // Quotation marks must be escaped as well as angle brackets.
    QVERIFY(html.contains(QStringLiteral("&lt;img src=&quot;https://example.invalid/x.png&quot;&gt;")));
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;الحمد&lt;/b&gt;")));
    // One span for the text before the brace and one for the quotation; nothing follows the
    // closing brace, so there is no third.
    QCOMPARE(html.count(QStringLiteral("<span ")), 2);
    QVERIFY(html.contains(QStringLiteral("color:#ff8b4513")));
}

void TestReaderStudyText::stripHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stripped");
    // The line break after the heading is removed with it, leaving the text alone.
    QTest::newRow("numbered heading dropped") << QStringLiteral("١٢ – مقدمة\nالنص") << QStringLiteral("النص");
    QTest::newRow("Western digits and a hyphen") << QStringLiteral("  3 - عنوان\nالنص") << QStringLiteral("النص");
    // The heading is found only after the cleaning has removed the tags. The cleaning must also
    // leave the paragraphs on separate lines, or the pattern, which runs to the end of the line,
    // would take the text too.
    QTest::newRow("markup cleaned first") << QStringLiteral("<p>٣ — عنوان</p><p>النص</p>") << QStringLiteral("النص");
    // The dash is followed at once by a line break, so the pattern finds no title and the number
    // stays.
    QTest::newRow("nothing after the dash stays") << QStringLiteral("١٢ –\nالنص") << QStringLiteral("١٢ –\nالنص");
    QTest::newRow("numbered line not first stays") << QStringLiteral("النص\n٣ - عنوان")
                                                   << QStringLiteral("النص\n٣ - عنوان");
    // This digit is U+06F3, outside the range U+0660 to U+0669 that the pattern lists; matching
    // with \d and Unicode properties would wrongly accept it.
    QTest::newRow("Persian digits are not a number here") << QStringLiteral("۳ - عنوان\nالنص")
                                                          << QStringLiteral("۳ - عنوان\nالنص");
    QTest::newRow("empty") << QString() << QString();
}

void TestReaderStudyText::stripHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, stripped);
    // The qualifier picks the free function; the bare name would find this test method.
    QCOMPARE(sq::stripHtml(text), stripped);
}

void TestReaderStudyText::normalizeForMatch_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("folded");
    QTest::newRow("marks and alef with hamza") << QStringLiteral("أَنزَلْنَاهُ") << QStringLiteral("انزلناه");
    // The superscript alif U+0670 is dropped, not turned into a full alef, and the final teh
    // marbuta becomes heh.
    QTest::newRow("superscript alif and teh marbuta") << QStringLiteral("الصلوٰة") << QStringLiteral("الصلوه");
    // Three alef forms become bare alef and the alef maksura becomes yeh; the space shows that
    // whole phrases pass through, not only single words.
    QTest::newRow("wasla, madda, maksura") << QStringLiteral("ٱلآيةِ إلى") << QStringLiteral("الايه الي");
    // Tatweel is removed by studyWordKey, not here, and only hamza on or under alef is folded.
    QTest::newRow("tatweel and hamza on waw stay") << QStringLiteral("مـؤمن") << QStringLiteral("مـؤمن");
}

void TestReaderStudyText::normalizeForMatch()
{
    QFETCH(QString, word);
    QFETCH(QString, folded);
    QCOMPARE(sq::normalizeForMatch(word), folded);
}

void TestReaderStudyText::extractCommonPhrase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("phrase");
    // The words for God differ by the leading waw even after folding, so the run starts one word
    // later and has length 2.
    QTest::newRow("shared ending") << QStringLiteral("إن الله غفور رحيم") << QStringLiteral("والله غفور رحيم")
                                   << QStringLiteral("غفور رحيم");
    // One word is shared, but a run of 1 is below the minimum of 2, so the first text comes back
    // whole.
    QTest::newRow("single words only: the first whole") << QStringLiteral("إن الله سميع")
                                                        << QStringLiteral("والله عليم الله")
                                                        << QStringLiteral("إن الله سميع");
    // The words match in folded form yet are returned with their marks. The double space in the
    // first text becomes one, because the words are split on runs of white space and joined again.
    QTest::newRow("as written in the first, marks kept")
        << QStringLiteral("قال إِنَّ اللَّهَ  غَفُورٌ") << QStringLiteral("إن الله غفور")
        << QStringLiteral("إِنَّ اللَّهَ غَفُورٌ");
    // Both texts share two runs of length 2; the one starting at word 0 of the first text wins
    // over the one at word 2.
    QTest::newRow("equal runs: the earliest in the first")
        << QStringLiteral("أ ب ج د") << QStringLiteral("ج د أ ب") << QStringLiteral("أ ب");
    QTest::newRow("two empty texts") << QString() << QString() << QString();
}

void TestReaderStudyText::extractCommonPhrase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, phrase);
    QCOMPARE(sq::extractCommonPhrase(first, second), phrase);
}

QTEST_GUILESS_MAIN(TestReaderStudyText)
#include "tst_reader_study_text.moc"
