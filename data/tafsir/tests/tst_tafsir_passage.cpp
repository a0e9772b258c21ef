/*
 * Checks how a tafsir passage that covers several ayahs is cut down to the part for one ayah, and
 * the helpers this cutting rests on. The cases fix a precedence: markers in braces decide when the
 * passage has any, otherwise quotes that open the ayahs' texts are taken in ayah order. The other
 * tables cover the folding of text into comparable words, the test whether a quote opens an ayah,
 * and the reading of numbers. Offsets are QString positions, so characters beyond the BMP count as
 * two units.
 */
#include "data/tafsir/tafsir_passage.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::tafsir_passage_internal;

namespace {

// Neutral stand-ins for ayah texts: what the cutting reads of them is their words.
const QHash<int, QString> kAyahs{
    {5, QStringLiteral("كَتَبْنَا الدَّرْسَ فِي الصَّبَاحِ")},
    {6, QStringLiteral("ذَهَبَ الوَلَدُ إِلَى السُّوقِ")},
    {7, QStringLiteral("أَكَلَ الطِّفْلُ التُّفَّاحَةَ")},
    {8, QStringLiteral("مِنْ هُنَا")},
    {9, QStringLiteral("لَا أَحَدَ")},
    {10, QStringLiteral("وَحْدَهَا")},
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs each table slot before the test
// of the same name without "_data". The two names must stay in step, or the test runs without rows
// and QFETCH finds nothing to fetch.
class TestTafsirPassage : public QObject
{
    Q_OBJECT

private slots:
    void passagesAreCutAtMarkersOrQuotedOpenings_data();
    void passagesAreCutAtMarkersOrQuotedOpenings();
    void wordsFoldLettersAndDropMarks_data();
    void wordsFoldLettersAndDropMarks();
    void quotedWordsOpenAnAyah_data();
    void quotedWordsOpenAnAyah();
    void digitsReadBothKindsAndSaturate();
};

void TestTafsirPassage::passagesAreCutAtMarkersOrQuotedOpenings_data()
{
    // The span is named by the text it starts at and the text it ends before (empty: the end of
    // the passage); an empty start is no span.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ayah");
    // first and last bound the ayahs the passage covers. They matter beyond a plain range check,
    // because quotes are matched in order beginning with first, even when a later ayah is asked
    // for.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("startsAt");
    QTest::addColumn<QString>("endsBefore");

    // The quote in the middle opens ayah 5 but makes no cut here, since the text has markers. The
    // {5} section runs through it up to {6-7}.
    const QString markers = QStringLiteral("{5} نص أول ﴿كتبنا الدرس﴾ {6-7} نص ثان");
    QTest::newRow("marker 6-7: ayah 6 to the end") << markers << 6 << 5 << 7 << QStringLiteral("{6-7}") << QString();
    QTest::newRow("marker 6-7: ayah 7 the same") << markers << 7 << 5 << 7 << QStringLiteral("{6-7}") << QString();
    QTest::newRow("marker 5: up to the next marker") << markers << 5 << 5 << 7 << QStringLiteral("{5}") << QStringLiteral("{6-7}");
    // The marker {4} is in the text, yet ayah 4 lies outside 5..7, so no section may come back.
    // The next row checks the same above the range.
    QTest::newRow("ayah 4 of 5..7: none") << QStringLiteral("{4} نص {5} نص") << 4 << 5 << 7 << QString() << QString();
    QTest::newRow("ayah 8 of 5..7: none") << QStringLiteral("{8} نص") << 8 << 5 << 7 << QString() << QString();
    QTest::newRow("Arabic-Indic digits and a tatweel")
        << QStringLiteral("{٥} نص {٦ـ٧} نص") << 7 << 5 << 7 << QStringLiteral("{٦ـ٧}") << QString();
    QTest::newRow("an en dash and spaces, plain and no-break")
        << QStringLiteral("{ 5 } نص {\u00a06 – 7\u2009} نص") << 5 << 5 << 7 << QStringLiteral("{ 5 }") << QStringLiteral("{\u00a06");
    // A section ends at the next marker by place in the text, not by number: {7} stands first
    // here, so its section stops at {5}.
    QTest::newRow("markers out of order: sorted by place")
        << QStringLiteral("{7} نص {5} نص") << 7 << 5 << 7 << QStringLiteral("{7}") << QStringLiteral("{5}");
    // The quote would open ayah 6, but the text has markers and none covers 6. Nothing is returned
    // instead of falling back to the quote.
    QTest::newRow("markers win over quotes, even without the ayah")
        << QStringLiteral("{5} نص ﴿ذهب الولد﴾ نص {7}") << 6 << 5 << 7 << QString() << QString();
    QTest::newRow("no marker and no quote") << QStringLiteral("نص بلا علامة") << 6 << 5 << 7 << QString() << QString();

    // The first quote carries vowels and the last does not, so the plain search in the test body
    // can tell them apart, although both fold to the same words. Ayah 5 is placed at the second
    // quote, and ayah 6 may only be looked for after it, which rules out the first.
    const QString quotes = QStringLiteral("﴿ذَهَبَ الوَلَدُ﴾ سبق. ﴿كتبنا الدرس﴾ نص أول. ﴿ذهب الولد﴾ نص ثان.");
    QTest::newRow("quotes: ayah 5 up to the next quote taken")
        << quotes << 5 << 5 << 6 << QStringLiteral("﴿كتبنا") << QStringLiteral("﴿ذهب الولد﴾ نص ثان");
    QTest::newRow("quotes: a quote before the cursor is skipped")
        << quotes << 6 << 5 << 6 << QStringLiteral("﴿ذهب الولد﴾ نص ثان") << QString();
    QTest::newRow("quotes: hamza, alif forms and marks are folded")
        << QStringLiteral("نص ﴿اكل الطفل﴾ نص") << 7 << 5 << 7 << QStringLiteral("﴿اكل") << QString();
    QTest::newRow("quotes: an ayah no quote opens gets nothing")
        << QStringLiteral("﴿كتبنا الدرس﴾ نص") << 6 << 5 << 6 << QString() << QString();
    // kAyahs has no entry for 11, though the range 5..11 allows it. A missing text must give no
    // section, not match any quote.
    QTest::newRow("quotes: an ayah without a text gets nothing")
        << QStringLiteral("﴿كتبنا الدرس﴾ نص") << 11 << 5 << 11 << QString() << QString();
    QTest::newRow("quotes: either parenthesis at either end")
        << QStringLiteral("نص ﴾كتبنا الدرس﴾ نص") << 5 << 5 << 6 << QStringLiteral("﴾كتبنا") << QString();

    QTest::newRow("lead-in: قوله and a short phrase with a colon")
        << QStringLiteral("نص. قوله تعالى: ﴿ذهب الولد﴾ نص") << 6 << 5 << 6 << QStringLiteral("قوله") << QString();
    QTest::newRow("lead-in: with its vowels")
        << QStringLiteral("نص. قَوْلُهُ: ﴿ذهب الولد﴾ نص") << 6 << 5 << 6 << QStringLiteral("قَوْلُهُ") << QString();
    // The gap between قوله and the quote is filled with exactly 24 letters, the longest that still
    // pulls the start back to the lead-in. With 25 in the next row the section starts at the quote
    // itself.
    QTest::newRow("lead-in: 24 characters away still counts")
        << QStringLiteral("نص قوله") + QString(24, u'س') + QStringLiteral("﴿ذهب الولد﴾") << 6 << 5 << 6 << QStringLiteral("قوله") << QString();
    QTest::newRow("lead-in: 25 characters away does not")
        << QStringLiteral("نص قوله") + QString(25, u'س') + QStringLiteral("﴿ذهب الولد﴾") << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
    QTest::newRow("lead-in: not across a line break")
        << QStringLiteral("نص قوله:\n﴿ذهب الولد﴾ نص") << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
    QTest::newRow("lead-in: not across another quote")
        << QStringLiteral("قوله ﴿س﴾ ﴿ذهب الولد﴾") << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
    // Offsets must stay right after surrogate pairs: 300 letters, 40 characters of two units and
    // one space put the lead-in at 300 + 80 + 1 = 381. The ten characters between it and the quote
    // are 20 units, within the reach of 24.
    QTest::newRow("lead-in: at the end of a long passage, after characters beyond the BMP")
        << QString(300, u'ن') + QStringLiteral("𝔸").repeated(40) + QStringLiteral(" قوله") + QStringLiteral("𝔸").repeated(10) + QStringLiteral("﴿ذهب الولد﴾")
        << 6 << 5 << 6 << QStringLiteral("قوله") << QString();
    // Twelve characters of two units plus one letter make a gap of 25 units, though only 13
    // characters. The lead-in is therefore out of reach, which shows that the reach is counted in
    // units.
    QTest::newRow("lead-in: one past the reach of the units")
        << QStringLiteral("قوله") + QStringLiteral("𝔸").repeated(12) + u's' + QStringLiteral("﴿ذهب الولد﴾") << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
    // Both lead-ins are near enough to the quote. The section begins at the earlier one, so the
    // repeated word is not cut off from it.
    QTest::newRow("lead-in: the first that reaches the quote")
        << QStringLiteral("قوله قوله: ﴿ذهب الولد﴾") << 6 << 5 << 6 << QStringLiteral("قوله قوله") << QString();

    // The opening words with their two spaces are 10 characters, and 190 more make 200, the
    // longest quote accepted. The row after it has 201 and finds no quote at all.
    QTest::newRow("a quote of 200 characters") << QStringLiteral("نص ﴿ذهب الولد ") + QString(190, u'ب') + QStringLiteral("﴾")
                                               << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
    QTest::newRow("a quote of 201 characters is none") << QStringLiteral("نص ﴿ذهب الولد ") + QString(191, u'ب') + QStringLiteral("﴾")
                                                       << 6 << 5 << 6 << QString() << QString();
    // The limit counts UTF-16 units: 100 characters beyond the BMP are 200 units.
    QTest::newRow("a quote counted in UTF-16 units") << QStringLiteral("نص ﴿ذهب الولد ") + QString(95, u'ب') + QStringLiteral("𝔸").repeated(50) + QStringLiteral("﴾")
                                                     << 6 << 5 << 6 << QString() << QString();
    // The space after \xd800 ends the hex escape, which would otherwise take in any hex digits
    // that follow. The brace is never closed, so it is no marker and the quote still decides.
    QTest::newRow("a lone surrogate is just a character") << QStringLiteral("﴿ذهب الولد﴾\xd800 {") << 6 << 5 << 6 << QStringLiteral("﴿ذهب") << QString();
}

void TestTafsirPassage::passagesAreCutAtMarkersOrQuotedOpenings()
{
    QFETCH(QString, text);
    QFETCH(int, ayah);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, startsAt);
    QFETCH(QString, endsBefore);
    const std::optional<TafsirSpan> span = tafsirAyahSection(text, ayah, kAyahs, first, last);
    // An empty startsAt means that no section is expected. The conditional in the message reads
    // span only when it holds a value, to show the text that was wrongly cut.
    if (startsAt.isEmpty()) {
        QVERIFY2(!span, span ? qPrintable(text.mid(span->start, span->end - span->start)) : "");
        return;
    }
    QVERIFY(span);
    // indexOf returns the first occurrence, so a row has to name enough text to be unique up to
    // that place.
    const qsizetype start = text.indexOf(startsAt);
    const qsizetype end = endsBefore.isEmpty() ? text.size() : text.indexOf(endsBefore);
    // Guards the table itself: a startsAt or endsBefore that is not in the text would give -1 and
    // make the comparisons below meaningless.
    QVERIFY(start >= 0 && end >= 0);
    QCOMPARE(span->start, start);
    QCOMPARE(span->end, end);
}

void TestTafsirPassage::wordsFoldLettersAndDropMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // The superscript alif is dropped like a vowel mark and does not become a letter, so the
    // result has one alif only, from the alif wasla.
    QTest::newRow("marks and the superscript alif") << QStringLiteral("ٱلْكِتَٰبُ") << QStringList{"الكتب"};
    QTest::newRow("alif forms") << QStringLiteral("آ أ إ ٱ") << QStringList{"ا", "ا", "ا", "ا"};
    QTest::newRow("waw, yeh and ta marbuta forms") << QStringLiteral("ؤۥ ئىۦۧ ة") << QStringList{"وو", "يييي", "ه"};
    QTest::newRow("open tanween, as the shown text writes it") << QStringLiteral("وَإِذࣰا عَظِيمࣰا هُدࣱى بِخَيۡرࣲ") << QStringList{"واذا", "عظيما", "هدي", "بخير"};
    // Signs standing alone between spaces must not leave empty words behind, and a sign directly
    // before a letter must not split it off.
    QTest::newRow("tatweel and annotation signs") << QStringLiteral("قـال ۖ فيه ۛ ۚ ۭب") << QStringList{"قال", "فيه", "ب"};
    QTest::newRow("split at everything else") << QStringLiteral("أ1ب،ت\u00a0ث-ج(ح)خ𝔸د") << QStringList{"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د"};
    // The first and last letters are not among those kept, so they act as separators and only the
    // alif between them remains.
    QTest::newRow("other Arabic letters split too") << QStringLiteral("پاک") << QStringList{"ا"};
    QTest::newRow("nothing") << QStringLiteral(" ۝١٢ ") << QStringList{};
}

void TestTafsirPassage::wordsFoldLettersAndDropMarks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(words(text), expected);
}

void TestTafsirPassage::quotedWordsOpenAnAyah_data()
{
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("ayah");
    QTest::addColumn<bool>("opens");
    QTest::newRow("one word of three letters") << QStringLiteral("ذهب") << QStringLiteral("ذهب الولد") << true;
    QTest::newRow("one word, another first word") << QStringLiteral("ذهب") << QStringLiteral("كتب الولد") << false;
    QTest::newRow("one word of two letters") << QStringLiteral("من") << QStringLiteral("من هنا") << true;
    // The alif does not count towards the length, so one letter is left and the quote is too
    // short, while the two letters of the row above are enough.
    QTest::newRow("one word of one letter once the alif goes") << QStringLiteral("لا") << QStringLiteral("لا أحد") << false;
    QTest::newRow("one word equal without alifs and hamzas") << QStringLiteral("سأل") << QStringLiteral("سال الولد") << true;
    QTest::newRow("two words opening the joined ayah") << QStringLiteral("ذهب الو") << QStringLiteral("ذهب الولد إلى") << true;
    // With two words the comparison is on the joined letters: both sides begin with the same run
    // although the spaces fall elsewhere.
    QTest::newRow("two words running over a word break") << QStringLiteral("ذه بالو") << QStringLiteral("ذهب الولد") << true;
    QTest::newRow("two words that do not open it") << QStringLiteral("ذهب البنت") << QStringLiteral("ذهب الولد") << false;
    QTest::newRow("two words of two letters once the alifs go") << QStringLiteral("و ا") << QStringLiteral("وا") << false;
    QTest::newRow("three letters in two words") << QStringLiteral("و من") << QStringLiteral("ومن هنا") << true;
    // Joined, the quote would be longer than the whole ayah and could never be its beginning, so a
    // one-word ayah is compared with the first quote word alone.
    QTest::newRow("a one-word ayah reads the first quote word only") << QStringLiteral("وحدها كلها") << QStringLiteral("وحدها") << true;
    QTest::newRow("no quote words") << QString() << QStringLiteral("ذهب") << false;
    QTest::newRow("no ayah words") << QStringLiteral("ذهب") << QString() << false;
}

void TestTafsirPassage::quotedWordsOpenAnAyah()
{
    QFETCH(QString, quote);
    QFETCH(QString, ayah);
    QFETCH(bool, opens);
    // The qualified name is needed because the fetched bool named opens hides the function in this
    // scope.
    QCOMPARE(tafsir_passage_internal::opens(words(quote), words(ayah)), opens);
}

void TestTafsirPassage::digitsReadBothKindsAndSaturate()
{
    QCOMPARE(digits(u"12"), 12);
    QCOMPARE(digits(u"١٢"), 12);
    QCOMPARE(digits(u"1٢"), 12);
    QCOMPARE(digits(u"007"), 7);
    // Twenty nines exceed even a 64-bit integer, so the value has to be held at the int maximum
    // while reading, without an overflow on the way.
    QCOMPARE(digits(u"99999999999999999999"), std::numeric_limits<int>::max());
}

// No application object is created, as nothing here needs an event loop. The moc include after it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestTafsirPassage)
#include "tst_tafsir_passage.moc"
