// The similar-ayahs card's rules: the phrase each similar ayah shares with the tray's ayah and
// the groups by phrase, the marked typed text, the title's count, the copy text in plain
// digits, the reader's sections; and the loader's reads of the Quran text, a surah at a time.

#include "core/numerals/numerals.h"
#include "features/quran/study/study_similar_ayahs.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

#include <stdexcept>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Builds a similar ayah in the map shape that similarPhraseGroups and similarReaderSections take.
// The default name serves the tests that compare only places and phrases.
QVariantMap similarEntry(int surah, int ayah, const QString& text, const QString& name = u"سورة"_s)
{
    return {{u"surah"_s, surah}, {u"ayah"_s, ayah}, {u"text"_s, text}, {u"surahName"_s, name}};
}

// Each group as "phrase: s:a s:a".
QStringList describeGroups(const QVariantList& groups)
{
    // Groups and tiles keep their order in the strings, so a comparison also checks the order. A
    // missing surah or ayah shows as 0.
    QStringList out;
    for (const QVariant& g : groups) {
        const QVariantMap group = g.toMap();
        QStringList places;
        for (const QVariant& t : group.value(u"tiles"_s).toList())
            places << u"%1:%2"_s.arg(t.toMap().value(u"surah"_s).toInt()).arg(t.toMap().value(u"ayah"_s).toInt());
        out << group.value(u"phrase"_s).toString() + u": "_s + places.join(u' ');
    }
    return out;
}

// Sets the global numerals setting for one scope. The old value is read in the initialiser, before
// the body changes it, and the destructor puts it back even when a failed QCOMPARE returns early,
// so later tests don't inherit the change.
struct SimilarDigits
{
    explicit SimilarDigits(bool on) : before(numeralsUseEastern()) { setNumeralsUseEastern(on); }
    ~SimilarDigits() { setNumeralsUseEastern(before); }
    bool before;
};

// The tray's ayah, four words long. The expected phrases are runs of its words, as spelled in the
// similar ayah.
const QString kSimilarTray = u"قُلْ هُوَ ٱللَّهُ أَحَدٌ"_s;

} // namespace

class TstStudySimilarRules : public QObject
{
    Q_OBJECT

private slots:
    void phraseGroups_data()
    {
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<QStringList>("groups");
        // The entry shares only one word with the tray's ayah. A phrase needs at least two in a
        // row, so the entry's whole text becomes the phrase.
        QTest::newRow("no two shared words: the whole text")
            << QVariantList{similarEntry(2, 5, u"وَٱلۡعَصۡرِ إِنَّ هُوَ"_s)} << QStringList{u"وَٱلۡعَصۡرِ إِنَّ هُوَ: 2:5"_s};
        // The shared pair stands at the start of 2:5 and after one word in 3:7. Its place in the
        // ayah doesn't matter, so both tiles fall in one group.
        QTest::newRow("the same words, one group")
            << QVariantList{similarEntry(2, 5, u"قُلْ هُوَ رَبِّى"_s), similarEntry(3, 7, u"ثُمَّ قُلْ هُوَ ٱلرَّحۡمَٰنُ"_s)}
            << QStringList{u"قُلْ هُوَ: 2:5 3:7"_s};
        // Words are matched without their marks, so the bare spelling in 3:7 still finds its pair.
        // Grouping goes by the phrase as the entry spells it, which gives 3:7 a group of its own.
        // Groups stand in order of first appearance: 4:1 joins the first group although it comes
        // after 3:7.
        QTest::newRow("the same words with other marks, two groups")
            << QVariantList{similarEntry(2, 5, u"قُلْ هُوَ رَبِّى"_s), similarEntry(3, 7, u"قل هو ربي"_s), similarEntry(4, 1, u"قُلْ هُوَ نَبَأٌ"_s)}
            << QStringList{u"قُلْ هُوَ: 2:5 4:1"_s, u"قل هو: 3:7"_s};
        // Three words match before the fourth differs, so the phrase is the run of three and not
        // its first two words.
        QTest::newRow("the longest run wins")
            << QVariantList{similarEntry(9, 9, u"قُلْ هُوَ ٱللَّهُ ٱلصَّمَدُ"_s)} << QStringList{u"قُلْ هُوَ ٱللَّهُ: 9:9"_s};
        QTest::newRow("none") << QVariantList{} << QStringList{};
    }
    void phraseGroups()
    {
        QFETCH(QVariantList, entries);
        QFETCH(QStringList, groups);
        QCOMPARE(describeGroups(similarPhraseGroups(kSimilarTray, entries)), groups);
    }

    // A tile's title in the numerals setting and the phrase's word positions for the printed
    // words (the ornaments and the ayah's digits not counted).
    void tileTitleAndPositions()
    {
        const SimilarDigits digits(true);
        // Without the ornament and the closing digits the words are numbered from 1: the word
        // before the phrase is 1, the phrase is 2 and 3. Counting the ornament would shift them to
        // 3 and 4.
        const QVariantList groups = similarPhraseGroups(kSimilarTray, QVariantList{similarEntry(3, 17, u"۞ ثُمَّ قُلْ هُوَ ١٧"_s, u"آل عمران"_s)});
        // QList::value gives an invalid QVariant when the index is out of range, so a missing
        // group or tile fails the comparisons below instead of stopping the program.
        const QVariantMap tile = groups.value(0).toMap().value(u"tiles"_s).toList().value(0).toMap();
        QCOMPARE(tile.value(u"title"_s).toString(), u"آل عمران · ١٧"_s);
        QCOMPARE(tile.value(u"positions"_s).toList(), (QVariantList{2, 3}));
    }

    void highlightSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("spans"); // marked spans in [ ]
        // The phrase has no marks but the text does: the match ignores them, and the span keeps
        // the text's own spelling. The spaces on both sides stay in the unmarked spans, so the
        // spans joined together give the text back.
        QTest::newRow("middle") << u"ثُمَّ قُلْ هُوَ رَبِّى"_s << u"قل هو"_s << QStringList{u"ثُمَّ "_s, u"[قُلْ هُوَ]"_s, u" رَبِّى"_s};
        QTest::newRow("start") << u"قُلْ هُوَ رَبِّى"_s << u"قُلْ هُوَ"_s << QStringList{u"[قُلْ هُوَ]"_s, u" رَبِّى"_s};
        QTest::newRow("end") << u"ثُمَّ قُلْ هُوَ"_s << u"قُلْ هُوَ"_s << QStringList{u"ثُمَّ "_s, u"[قُلْ هُوَ]"_s};
        // The second run stays inside the unmarked tail. The word between the two runs has a
        // prefix letter and is not the phrase's first word, as whole words are compared.
        QTest::newRow("twice: the first marked")
            << u"قُلْ هُوَ وَقُلْ قُلْ هُوَ"_s << u"قُلْ هُوَ"_s << QStringList{u"[قُلْ هُوَ]"_s, u" وَقُلْ قُلْ هُوَ"_s};
        // No empty span is made before or after a match that touches the text's ends.
        QTest::newRow("the whole text") << u"قُلْ هُوَ"_s << u"قُلْ هُوَ"_s << QStringList{u"[قُلْ هُوَ]"_s};
        QTest::newRow("not found") << u"ثُمَّ قُلْ"_s << u"هُوَ رَبِّى"_s << QStringList{u"ثُمَّ قُلْ"_s};
        // A phrase with more words than the text can't match; the text comes back as one unmarked
        // span.
        QTest::newRow("longer than the text") << u"قُلْ"_s << u"قُلْ هُوَ"_s << QStringList{u"قُلْ"_s};
    }
    void highlightSpans()
    {
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        QFETCH(QStringList, spans);
        QStringList got;
        for (const SimilarSpan& span : similarHighlightSpans(text, phrase))
            got << (span.marked ? u'[' + span.text + u']' : span.text);
        QCOMPARE(got, spans);
    }

    // Markup in an ayah's text is escaped in the marked rich text.
    void highlightedIsEscaped()
    {
        // The angle brackets typed in the text must come out as entities, while the span tag added
        // for the colour stays real markup. The colour is written with its alpha first, so the
        // opaque CC2222 becomes #ffcc2222.
        const QString rich = StudySimilarRules::highlighted(u"<b>x</b> قُلْ هُوَ"_s, u"قُلْ هُوَ"_s, QColor(0xCC, 0x22, 0x22));
        QVERIFY(!rich.contains(u"<b>"_s));
        QVERIFY(rich.contains(u"&lt;b&gt;x&lt;/b&gt; "_s));
        QVERIFY(rich.contains(u"#ffcc2222\">قُلْ هُوَ</span>"_s));
    }

    void title_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("ayahs");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing, or notes only") << 0 << 0 << false << u"المتشابهات"_s;
        // The count is groups plus ayahs, 1 + 2 = 3. When the sum is 0 the brackets are left out
        // too.
        QTest::newRow("groups and ayahs") << 1 << 2 << false << u"المتشابهات (3)"_s;
        QTest::newRow("groups alone") << 2 << 0 << false << u"المتشابهات (2)"_s;
        QTest::newRow("eastern digits") << 1 << 11 << true << u"المتشابهات (١٢)"_s;
    }
    void title()
    {
        QFETCH(int, groups);
        QFETCH(int, ayahs);
        QFETCH(bool, eastern);
        QFETCH(QString, title);
        const SimilarDigits digits(eastern);
        QCOMPARE(similarCardTitle(groups, ayahs), title);
    }

    // The copy text keeps plain digits under the eastern setting; nothing without a similar
    // ayah.
    void copyText()
    {
        const SimilarDigits digits(true);
        const QVariantList groups = similarPhraseGroups(
            kSimilarTray, QVariantList{similarEntry(2, 5, u"قُلْ هُوَ رَبِّى"_s, u"البقرة"_s), similarEntry(3, 17, u"قُلْ هُوَ نَبَأٌ"_s, u"آل عمران"_s),
                                similarEntry(4, 1, u"وَٱلۡعَصۡرِ"_s, u"النساء"_s)});
        // The count here is of ayahs alone: three ayahs in two groups give 3, where the card's
        // title would add the groups. Each ayah takes two indented lines, and a blank line closes
        // every group, the last included. The third ayah shares no phrase, so its text appears
        // both as the phrase and as its own line.
        QCOMPARE(similarCopyText(groups), u"المتشابهات (3):\n\n"
                                          "قُلْ هُوَ\n  البقرة · 5\n  قُلْ هُوَ رَبِّى\n  آل عمران · 17\n  قُلْ هُوَ نَبَأٌ\n\n"
                                          "وَٱلۡعَصۡرِ\n  النساء · 1\n  وَٱلۡعَصۡرِ\n\n"_s);
        QCOMPARE(similarCopyText({}), QString());
    }

    // The reader: the similar ayahs under their titles, then the notes; notes alone give the
    // notes alone.
    void readerSections()
    {
        const QVariantList notes{QVariantMap{{u"text"_s, u"عيّنة: ضبط"_s}}};
        const QVariantList both = similarReaderSections(QVariantList{similarEntry(2, 5, u"نص"_s, u"البقرة"_s)}, notes);
        QCOMPARE(both.size(), 2);
        QCOMPARE(both[0].toMap().value(u"heading"_s).toString(), u"البقرة · 5"_s);
        QCOMPARE(both[0].toMap().value(u"body"_s).toString(), u"نص"_s);
        QCOMPARE(both[1].toMap().value(u"heading"_s).toString(), u"ضبط المواضع"_s);
        QCOMPARE(both[1].toMap().value(u"source"_s).toString(), u"vududuro radedava"_s);
        QCOMPARE(both[1].toMap().value(u"direction"_s).toString(), u"rtl"_s);
        // Without similar ayahs the notes are the only section; no empty section stands in for the
        // ayahs.
        QCOMPARE(similarReaderSections(QVariantList{}, notes).size(), 1);
        QVERIFY(similarReaderSections(QVariantList{}, QVariantList{}).isEmpty());
    }

    // One read of verses per surah involved, in the asked order of the ayahs; an ayah without
    // its verse left out, and every ayah of a surah whose read fails; a surah without a name
    // named by its number.
    void loaderReadsASurahAtATime()
    {
        // The lambda below holds this list by reference, so it has to outlive the reads.
        QList<int> asked;
        SimilarAyahReads reads;
        reads.versesOf = [&asked](int surah) {
            asked << surah;
            // The failure arrives through the future, not as an exception thrown by the call
            // itself.
            if (surah == 9)
                return QtFuture::makeExceptionalFuture<QList<VerseModel>>(std::make_exception_ptr(std::runtime_error("bad")));
            // Each surah has verses 1 to 5 only, which is what makes 2:40 an ayah without its
            // verse.
            QList<VerseModel> verses;
            for (int a = 1; a <= 5; ++a)
                verses << VerseModel{surah, a, u"نص %1:%2"_s.arg(surah).arg(a), std::nullopt};
            return QtFuture::makeReadyFuture(verses);
        };
        // Only surah 2 has a name here, so the entries of surah 3 are expected under "3".
        reads.surahs = [] { return QtFuture::makeReadyFuture(QList<SurahModel>{SurahModel{2, u"البقرة"_s, {}, 286, {}}}); };
        // Surahs are first met in the order 3, 2, 9, and their later ayahs cause no second read.
        // Of the six ayahs, 9:1 goes with its failed read and 2:40 has no verse, leaving 3:4, 2:1,
        // 3:2 and 2:5 in the asked order.
        const QList<SimilarAyah> similar{{3, 4}, {2, 1}, {9, 1}, {3, 2}, {2, 40}, {2, 5}};
        QFuture<QVariantList> future = similarAyahEntries(reads, similar);
        QVERIFY(future.isFinished() || QTest::qWaitFor([&] { return future.isFinished(); }));
        QCOMPARE(asked, (QList<int>{3, 2, 9}));
        QStringList got;
        // result() would rethrow an exception stored in the future, so this also needs surah 9's
        // failure to be absorbed by the loader.
        for (const QVariant& e : future.result()) {
            const QVariantMap m = e.toMap();
            got << m.value(u"surahName"_s).toString() + u" "_s + m.value(u"text"_s).toString();
        }
        QCOMPARE(got, (QStringList{u"3 نص 3:4"_s, u"البقرة نص 2:1"_s, u"3 نص 3:2"_s, u"البقرة نص 2:5"_s}));
    }
};

QTEST_GUILESS_MAIN(TstStudySimilarRules)
#include "tst_study_similar_rules.moc"
