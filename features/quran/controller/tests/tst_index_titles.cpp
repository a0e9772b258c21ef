/*
 * Checks the helpers that give index entries their vocalised Arabic text. The rows cover stripping
 * marks, matching a plain name against a vocalised verse, falling back to the verse's opening
 * words, and finding vocalised spellings for the tab labels. Matching works on folded text, in
 * which marks and some letter forms are ignored, while the result is cut from the verse with its
 * marks intact. Most tests are driven by tables, where a null QVariant stands for no verse or no
 * match.
 */
#include "features/quran/controller/index_titles.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {
// Searched by most rows. It has several hamza forms and Quranic marks, so a plain needle matches
// only after folding.
const QString kVerse = QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ سَوَآءٌ عَلَيۡهِمۡ ءَأَنذَرۡتَهُمۡ أَمۡ لَمۡ تُنذِرۡهُمۡ لَا يُؤۡمِنُونَ");
}

class TestIndexTitles : public QObject
{
    Q_OBJECT

private slots:
    void tashkeel_data();
    void tashkeel();
    void thumunTitles_data();
    void thumunTitles();
    void vocalizedPhrase_data();
    void vocalizedPhrase();
    void openingWords_data();
    void openingWords();
    void tabLabelsFromTheText();
    void tabLabelsForTheTabs();
};

// The plain row also shows that stripping trims the ends, even when there is no mark to remove.
void TestIndexTitles::tashkeel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("plain") << QStringLiteral(" سورة ") << false << QStringLiteral("سورة");
    QTest::newRow("fatha and shadda") << QStringLiteral("إِنَّ") << true << QStringLiteral("إن");
    QTest::newRow("superscript alef") << QStringLiteral("ذَٰلِكَ") << true << QStringLiteral("ذلك");
    QTest::newRow("Quranic small high marks") << QStringLiteral("عَلَيۡهِمۡ") << true << QStringLiteral("عليهم");
    QTest::newRow("a lone sign strips to nothing") << QStringLiteral("۩") << true << QString();
    QTest::newRow("extended marks") << QStringLiteral("ب\u08F1") << true << QStringLiteral("ب");
}

void TestIndexTitles::tashkeel()
{
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(QString, stripped);
    QCOMPARE(arabicHasTashkeel(text), has);
    QCOMPARE(stripArabicTashkeel(text), stripped);
}

// The rows go from the best source to the weakest: a name that already has marks, a matching run
// in the verse, the verse's opening words, and last the trimmed name.
void TestIndexTitles::thumunTitles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("verse"); // a string, or null for none
    QTest::addColumn<QString>("title");
    QTest::newRow("a vocalised name is kept, trimmed, whatever the verse")
        << QStringLiteral("  وَمِنَ ٱلنَّاسِ ") << QVariant(kVerse) << QStringLiteral("وَمِنَ ٱلنَّاسِ");
    QTest::newRow("a plain name that matches after folding takes the verse's marks")
        << QStringLiteral("ان الذين كفروا") << QVariant(kVerse) << QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ");
    QTest::newRow("hamza and alif forms fold together")
        << QStringLiteral("سوا عليهم ءانذرتهم") << QVariant(kVerse) << QStringLiteral("سَوَآءٌ عَلَيۡهِمۡ ءَأَنذَرۡتَهُمۡ");
    // The last two words of the name are not in the verse, so the whole name cannot match; its
    // beginning still picks out the first three words.
    QTest::newRow("a long name that does not match whole: the run its first 12 begin")
        << QStringLiteral("ان الذين كفروا بعد ايمانهم") << QVariant(kVerse) << QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ");
    // The three-word name is found nowhere, so the title is the first four words of the verse, the
    // count openingWordsFromAyah() gives for three words.
    QTest::newRow("no match in a vocalised verse: its opening words")
        << QStringLiteral("قل هو الله") << QVariant(kVerse) << QStringLiteral("إِنَّ ٱلَّذِينَ كَفَرُواْ سَوَآءٌ");
    // A verse without marks has nothing to add, so the name is kept rather than replaced by
    // unrelated words.
    QTest::newRow("no match and a plain verse: the trimmed name")
        << QStringLiteral(" قل هو ") << QVariant(QStringLiteral("الم ذلك الكتاب")) << QStringLiteral("قل هو");
    QTest::newRow("no verse: the trimmed name") << QStringLiteral("قل هو ") << QVariant() << QStringLiteral("قل هو");
}

void TestIndexTitles::thumunTitles()
{
    QFETCH(QString, name);
    QFETCH(QVariant, verse);
    QFETCH(QString, title);
    // A null variant becomes an absent verse, which is different from an empty one.
    const std::optional<QString> text = verse.isNull() ? std::nullopt : std::optional(verse.toString());
    QCOMPARE(displayThumnTitle(name, text), title);
}

// Rows for the search on its own, without the fallbacks that displayThumnTitle() adds.
void TestIndexTitles::vocalizedPhrase_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<QVariant>("phrase"); // null for none
    QTest::newRow("blank verse") << QStringLiteral("ان الذين") << QStringLiteral("  ") << QVariant();
    // A needle that folds to a single character is refused, as it would match almost anywhere.
    QTest::newRow("one folded character") << QStringLiteral("ءَا") << kVerse << QVariant();
    QTest::newRow("in the middle of the verse") << QStringLiteral("لا يومنون") << kVerse
                                                << QVariant(QStringLiteral("لَا يُؤۡمِنُونَ"));
    // Four letters are enough to match the beginning of a longer word, and the whole word is
    // returned, not just the matched part.
    QTest::newRow("a short needle is matched by its prefix") << QStringLiteral("عليه") << kVerse
                                                             << QVariant(QStringLiteral("عَلَيۡهِمۡ"));
    // These three letters begin the same word as the row above, yet give nothing.
    QTest::newRow("three characters do not take the prefix pass") << QStringLiteral("علي") << kVerse << QVariant();
    QTest::newRow("nothing") << QStringLiteral("والشمس وضحاها") << kVerse << QVariant();
}

void TestIndexTitles::vocalizedPhrase()
{
    QFETCH(QString, title);
    QFETCH(QString, verse);
    QFETCH(QVariant, phrase);
    const auto found = extractVocalizedPhrase(title, verse);
    QCOMPARE(found.has_value(), !phrase.isNull());
    if (found)
        QCOMPARE(*found, phrase.toString());
    // An absent verse gives no phrase, whatever the title.
    QVERIFY(!extractVocalizedPhrase(title, std::nullopt));
}

// The expected counts fit one word more than the title has, kept between 4 and 10: three words
// give 4, five give 6, and twelve give 10 rather than 13.
void TestIndexTitles::openingWords_data()
{
    QStringList thirty;
    // Numbered words are all different, so the check that the verse starts with the result shows
    // the words came from its beginning.
    for (int i = 1; i <= 30; ++i)
        thirty.append(QStringLiteral("ك%1").arg(i));
    const QString verse = thirty.join(u' ');
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("verse");
    QTest::addColumn<int>("words");
    QTest::newRow("one word gives four") << QStringLiteral("الحمد") << verse << 4;
    QTest::newRow("no word gives four") << QString() << verse << 4;
    QTest::newRow("three words give four") << QStringLiteral("ا ب ج") << verse << 4;
    QTest::newRow("five words give six") << QStringLiteral("ا ب ج د ه") << verse << 6;
    QTest::newRow("twelve words give ten") << QStringLiteral("ا ب ج د ه و ز ح ط ي ك ل") << verse << 10;
    // Five title words ask for six, but the verse has two; the space at its end must not count as
    // a third.
    QTest::newRow("a short verse gives what it has") << QStringLiteral("ا ب ج د ه") << QStringLiteral("ك1 ك2 ") << 2;
}

void TestIndexTitles::openingWords()
{
    QFETCH(QString, title);
    QFETCH(QString, verse);
    QFETCH(int, words);
    const QString opening = openingWordsFromAyah(title, verse);
    QCOMPARE(opening.split(u' ').size(), words);
    QVERIFY(verse.trimmed().startsWith(opening));
    // A blank verse gives an empty string for any of these titles.
    QCOMPARE(openingWordsFromAyah(title, QStringLiteral("   ")), QString());
}

// Looks for the vocalised spelling of each tab word in a few verses. Near misses are placed before
// the real words, so a search that accepted a shared beginning would return the wrong one.
void TestIndexTitles::tabLabelsFromTheText()
{
    const QStringList texts{
        QStringLiteral("ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ"),
        // Words whose folds begin a tab word or start with one, met before its own spelling:
        // evil, then, reward, a price, and a lone letter.
        QStringLiteral("يَسُومُونَكُمۡ سُوٓءَ ٱلۡعَذَابِ ثُمَّ جَزَآءُ"),
        QStringLiteral("نٓۚ وَٱلۡقَلَمِ"),
        QStringLiteral("وَٱسۡجُدۡ ۩"),
        QStringLiteral("سُورَةٌ أَنزَلۡنَٰهَا"),
        QStringLiteral("يَحۡسَبُونَ ٱلۡأَحۡزَابَ"),
        QStringLiteral("أَلَآ إِنَّ حِزۡبَ ٱللَّهِ"),
        QStringLiteral("لِكُلِّ بَابٖ مِّنۡهُمۡ جُزۡءٞ مَّقۡسُومٌ"),
        QStringLiteral("وَلَا تَشۡتَرُواْ بِـَٔايَٰتِي ثَمَنٗا قَلِيلٗا"),
    };
    auto labels = resolveFahrasTabLabels(texts);
    // The labels come through a future, so the event loop runs until it is finished, for at most
    // five seconds.
    QVERIFY(QTest::qWaitFor([&] { return labels.isFinished(); }, 5000));
    const FahrasTabLabels found = labels.result();
    QCOMPARE(found.surah, QStringLiteral("سُورَةٌ"));
    QCOMPARE(found.hizb, QStringLiteral("حِزۡبَ"));
    QCOMPARE(found.juz, QStringLiteral("جُزۡءٞ"));
    // Only the word itself is its spelling: "ثَمَنٗا" is another word.
    QCOMPARE(found.thumn, QStringLiteral("ثمن"));
    // Not in the text at all; a lone letter or sign is no spelling of it.
    QCOMPARE(found.naqza, QStringLiteral("نقزة"));
    // The tabs themselves show plain words, so these labels reduce to the default ones although
    // three of them were found with marks.
    QCOMPARE(found.forUiTabs(), FahrasTabLabels());
    // The direct call has to give the same labels as the one that answers through a future.
    QCOMPARE(found, fahrasTabLabelsFrom(texts));

    // The search returns the word as the verse spells it, including the small mark at its end.
    auto lexeme = findVocalizedLexemeInMushaf(texts, QStringLiteral("ريب"));
    QCOMPARE(lexeme.result(), QStringLiteral("رَيۡبَۛ"));
    // The dagger alef is a mark: the fold of this spelling lacks the alef of the plain word.
    QCOMPARE(findVocalizedLexemeInMushaf(texts, QStringLiteral("الكتاب")).result(), QStringLiteral("الكتاب"));
    // A needle made of a mark alone has no letters to look for and comes back as it was given.
    QCOMPARE(findVocalizedLexemeInMushaf(texts, QStringLiteral("ۖ")).result(), QStringLiteral("ۖ"));
}

// Covers labels that cannot be used as they are. A vocalised label loses its marks; a lone sign
// strips to nothing and a blank label is empty, so both fall back to the plain word. The two
// labels left unset keep their defaults.
void TestIndexTitles::tabLabelsForTheTabs()
{
    FahrasTabLabels labels;
    labels.surah = QStringLiteral("سُورَةٌ");
    labels.juz = QStringLiteral("۩");
    labels.hizb = QStringLiteral("  ");
    const FahrasTabLabels tabs = labels.forUiTabs();
    QCOMPARE(tabs.surah, QStringLiteral("سورة"));
    QCOMPARE(tabs.juz, QStringLiteral("جزء"));
    QCOMPARE(tabs.hizb, QStringLiteral("حزب"));
    QCOMPARE(tabs.thumn, QStringLiteral("ثمن"));
    QCOMPARE(tabs.naqza, QStringLiteral("نقزة"));
    // A blank caption gives the fallback. The next line shows that a usable one is trimmed but
    // keeps its marks.
    QCOMPARE(fahrasTabCaption(QStringLiteral("  "), QStringLiteral("ثمن")), QStringLiteral("ثمن"));
    QCOMPARE(fahrasTabCaption(QStringLiteral(" ثَمَنٗا "), QStringLiteral("ثمن")), QStringLiteral("ثَمَنٗا"));
}

QTEST_GUILESS_MAIN(TestIndexTitles)
#include "tst_index_titles.moc"
