// The canonical search text of printed ayahs: the orthography's features mapped to their units,
// offsets back into the printed text, and the mapping of a unit range to a printed range.
#include "packages/quran_search/quran_search_text.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Code points written out, so a table row shows what the text holds.
QString units(const QString& text)
{
    // Gives four upper-case hex digits per UTF-16 unit, padded with zeros and parted by spaces:
    // meem and noon become "0645 0646". Marks and private-use units would be hard to tell apart in
    // a failure message otherwise.
    QStringList out;
    for (const QChar c : text)
        out.append(QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper());
    return out.join(u' ');
}

} // namespace

// The tests look at one object from three sides: the canonical units, the printed offsets kept
// beside them, and textRange, which turns a range of units into a range of the printed text.
class TestQuranSearchText : public QObject
{
    Q_OBJECT

private slots:
    void canonicalForm_data();
    void canonicalForm();
    void unitOffsets_data();
    void unitOffsets();
    void keepsTheTextAsPassedIn();
    void textRange_data();
    void textRange();
    void textRangeOutsideItsUnitsThrows_data();
    void textRangeOutsideItsUnitsThrows();
};

// Some expected texts hold the private-use code points U+E001 to U+E004, which cannot be confused
// with a printed letter. In these rows they stand for waw with dagger alif, medial alif maqsura
// with dagger alif, a free hamza after fatha at a word's end, and a bare final alif after a hamza.
void TestQuranSearchText::canonicalForm_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("canonical");

    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("whitespace only") << u" \t\u00A0\u2003 "_s << u""_s;
    QTest::newRow("ayah number only") << u"\u0661\u0662"_s << u""_s;
    // The number at the end goes even when it is split by a space and mixes digit sets, and the
    // spaces around it leave nothing behind.
    QTest::newRow("ayah number of any digit set with spaces") << u" \u06F1\u06F2 3 "_s << u""_s;
    QTest::newRow("whitespace runs of any kind make one space")
        << u"\u3000\u0645\u0646\u2003\u00A0\u000A\u0645\u0646\u0020"_s << u"\u0645\u0646 \u0645\u0646"_s;
    // A sign inside a word closes up, so meem and noon stay one word, while a sign standing
    // between two spaces leaves a single space.
    QTest::newRow("signs, direction marks, joiners and BOM leave no unit")
        << u"\u0645\u06DD\u0646 \u06DE \u0645\u0646\u06E9 \u200F\u0645\uFEFF\u200D\u0646\u061C"_s
        << u"\u0645\u0646 \u0645\u0646 \u0645\u0646"_s;
    // There is no letter before the mark for it to belong to.
    QTest::newRow("a mark at the start is dropped") << u"\u064E\u0645"_s << u"\u0645"_s;
    // dhal with fatha and dagger alif: a defective stem keeps its dagger alif.
    QTest::newRow("dhalika") << u"\u0630\u064E\u0670\u0644\u0650\u0643\u064E"_s << u"\u0630\u0670\u0644\u0643"_s;
    // the same dagger alif outside a defective stem is a full alif.
    QTest::newRow("al-alamin")
        << u"\u0671\u0644\u06E1\u0639\u064E\u0670\u0644\u064E\u0645\u0650\u064A\u0646\u064E"_s
        << u"\u0627\u0644\u0639\u0627\u0644\u0645\u064A\u0646"_s;
    QTest::newRow("hadha, initial ha") << u"\u0647\u064E\u0670\u0630\u064E\u0627"_s
                                       << u"\u0647\u0670\u0630\u0627"_s;
    // The leading waw must not hide the stem: the dagger alif stays U+0670 as in the row above and
    // does not become a full alif.
    QTest::newRow("wa-hadha, one proclitic before the ha") << u"\u0648\u064E\u0647\u064E\u0670\u0630\u064E\u0627"_s
                                                           << u"\u0648\u0647\u0670\u0630\u0627"_s;
    // The bare waw and its dagger alif become one unit, and the final ta marbuta becomes ha
    // U+0647.
    QTest::newRow("salah: waw with dagger alif, no vowel")
        << u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u0670\u0629\u064E"_s
        << u"\u0627\u0644\u0635\u0644\uE001\u0647"_s;
    // The fatha on the waw makes the difference from the row above: the waw stays a letter of its
    // own and the dagger alif becomes a full alif.
    QTest::newRow("waw with a vowel and dagger alif") << u"\u0671\u0644\u0635\u0651\u064E\u0644\u064E\u0648\u064E\u0670\u062A\u0650"_s
                                                      << u"\u0627\u0644\u0635\u0644\u0648\u0627\u062A"_s;
    // The stem rule wins over the vowel rule here, so both dagger alifs stay U+0670.
    QTest::newRow("waw with a vowel and dagger alif in a defective stem")
        << u"\u0671\u0644\u0633\u0651\u064E\u0645\u064E\u0670\u0648\u064E\u0670\u062A\u0650"_s
        << u"\u0627\u0644\u0633\u0645\u0670\u0648\u0670\u062A"_s;
    QTest::newRow("al-rahman keeps its dagger alif")
        << u"\u0671\u0644\u0631\u0651\u064E\u062D\u06E1\u0645\u064E\u0670\u0646\u0650"_s
        << u"\u0627\u0644\u0631\u062D\u0645\u0670\u0646"_s;
    // The yeh carries no mark, so it and the hamza on the tatweel give the single unit U+0626.
    QTest::newRow("bare yeh and a tatweel carrying hamza merge") << u"\u0628\u064A\u0640\u064E\u0654\u0633"_s
                                                                << u"\u0628\u0626\u0633"_s;
    // The shadda on the yeh prevents the merge seen above: the yeh stays and the hamza becomes a
    // unit of its own, U+0654.
    QTest::newRow("tatweel hamza before an alif") << u"\u0628\u064A\u0651\u0640\u064E\u0654\u0627\u062A"_s
                                                  << u"\u0628\u064A\u0654\u0627\u062A"_s;
    QTest::newRow("tatweel hamza after a yeh with maddah") << u"\u0628\u0631\u0650\u064A\u0653\u0640\u064F\u0654\u0648\u0646"_s
                                                           << u"\u0628\u0631\u064A\u0654\u0648\u0646"_s;
    // shay'an: the bare final alif after the hamza unit.
    QTest::newRow("final alif after a hamza") << u"\u0634\u064E\u064A\u06E1\u0640\u064B\u0654\u0627"_s
                                              << u"\u0634\u064A\u0654\uE004"_s;
    // The unit U+0654 is added after the alif because the next word begins with a hamza letter.
    // The form of a word can therefore depend on its neighbour, and canonicalising words one at a
    // time could give another result.
    QTest::newRow("ja before a hamza-initial word") << u"\u062C\u064E\u0627 \u0623\u064E\u062D\u064E\u062F\u064C"_s
                                                    << u"\u062C\u0627\u0654 \u0627\u062D\u062F"_s;
    // The same word before a reh gets no added hamza.
    QTest::newRow("ja before another word") << u"\u062C\u064E\u0627 \u0631\u064E\u062C\u064F\u0644\u064C"_s
                                            << u"\u062C\u0627 \u0631\u062C\u0644"_s;
    QTest::newRow("fa-ja before a hamza-initial word") << u"\u0641\u064E\u062C\u064E\u0627 \u0625\u0650\u0630\u064E\u0627"_s
                                                       << u"\u0641\u062C\u0627\u0654 \u0627\u0630\u0627"_s;
    // Position decides: inside a word the pair becomes U+E002, while at the end of a word, as in
    // the next row, it becomes a plain yeh.
    QTest::newRow("medial alif maqsura with dagger alif")
        << u"\u0641\u064E\u0633\u064E\u0648\u0651\u064E\u0649\u0670\u0647\u064F\u0646\u0651\u064E"_s
        << u"\u0641\u0633\u0648\uE002\u0647\u0646"_s;
    QTest::newRow("final alif maqsura with dagger alif") << u"\u0645\u064F\u0648\u0633\u064E\u0649\u0670"_s
                                                         << u"\u0645\u0648\u0633\u064A"_s;
    // Digits followed by more text are kept and turned into Western digits. Only a number at the
    // very end counts as the ayah number.
    QTest::newRow("digits inside the text") << u"\u0645 \u0661\u0662 \u06F3 \u0645"_s << u"\u0645 12 3 \u0645"_s;
    // After an alif the hamza stays U+0621. Before an alif, as in the next row, it becomes U+0654.
    QTest::newRow("hamza after an alif") << u"\u062C\u064E\u0627\u0653\u0621\u064E"_s
                                         << u"\u062C\u0627\u0621"_s;
    // ءَامَنُوا۟: a hamza before an alif is hamza above; the alif with the rounded zero is silent.
    QTest::newRow("hamza before an alif, silent final alif")
        << u"\u0621\u064E\u0627\u0645\u064E\u0646\u064F\u0648\u0627\u06DF"_s
        << u"\u0654\u0627\u0645\u0646\u0648\u0670"_s;
    // The first word ends in a hamza carried by an alif, which folds to a plain alif. The second
    // ends in a free hamza, which gets U+E003.
    QTest::newRow("free hamza after fatha at the word's end")
        << u"\u0628\u064E\u062F\u064E\u0623\u064E \u0646\u064E\u0634\u064E\u0621\u064E"_s
        << u"\u0628\u062F\u0627 \u0646\u0634\uE003"_s;
    QTest::newRow("alif wasla, alif with hamza and with madda")
        << u"\u0671\u0644\u0623\u064E\u0631\u06E1\u0636\u0650 \u0622\u0645\u064E\u0646\u064E"_s
        << u"\u0627\u0644\u0627\u0631\u0636 \u0627\u0645\u0646"_s;
    QTest::newRow("alif with sukun-like zero is silent") << u"\u0623\u064F\u0648\u0644\u064E\u0670\u0653\u0626\u0650\u0643\u064E \u0644\u064E\u0627\u06DF\u0646"_s
                                                       << u"\u0627\u0648\u0644\u0670\u0626\u0643 \u0644\u0670\u0646"_s;
    // The small high yeh U+06E7 is folded into the small yeh U+06E6, whereas small waw and small
    // noon keep their own code points.
    QTest::newRow("small waw and small yeh are units, small high yeh and noon too")
        << u"\u0628\u0650\u0647\u0650\u06E6 \u0644\u064E\u0647\u064F\u06E5 \u0628\u0650\u06E7 \u0645\u0650\u06E8"_s
        << u"\u0628\u0647\u06E6 \u0644\u0647\u06E5 \u0628\u06E6 \u0645\u06E8"_s;
    QTest::newRow("ta marbuta, Farsi yeh, yeh barree, yeh with hamza")
        << u"\u0631\u064E\u062D\u06E1\u0645\u064E\u0629\u064C \u06CC\u06D2\u06D3 \u0628\u0650\u0626\u06E1\u0631"_s
        << u"\u0631\u062D\u0645\u0647 \u064A\u064A\u0626 \u0628\u0626\u0631"_s;
    // The trailing number is dropped after Latin letters too, together with the space before it.
    QTest::newRow("Latin text passes through") << u"Quran 2"_s << u"Quran"_s;
}

// Checks that of() and canonicalOf() agree on the text, and that of() delivers one start and one
// end per unit.
void TestQuranSearchText::canonicalForm()
{
    QFETCH(QString, printed);
    QFETCH(QString, canonical);
    const QuranSearchText search = QuranSearchText::of(printed);
    // Compared as hex first, so a failure shows the differing code points.
    QCOMPARE(units(search.text()), units(canonical));
    QCOMPARE(QuranSearchText::canonicalOf(printed), canonical);
    QCOMPARE(search.starts().size(), search.text().size());
    // Must come before the next line, which dereferences the optional.
    QVERIFY(search.ends().has_value());
    QCOMPARE(search.ends()->size(), search.text().size());
}

// Offsets count UTF-16 units of the printed text and ends are exclusive. A letter's range takes in
// its marks: in the first row lam stands at 3 with its kasra at 4, giving 3 to 5.
void TestQuranSearchText::unitOffsets_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QList<qint32>>("starts");
    QTest::addColumn<QList<qint32>>("ends");

    // ذ with its two marks, then the dagger alif's unit on the same cluster.
    QTest::newRow("dhalika") << u"\u0630\u064E\u0670\u0644\u0650\u0643\u064E"_s << QList<qint32>{0, 0, 3, 5}
                             << QList<qint32>{3, 3, 5, 7};
    // the merged yeh covers its own cluster and the tatweel's.
    QTest::newRow("yeh and tatweel hamza") << u"\u0628\u064A\u0640\u064E\u0654\u0633"_s << QList<qint32>{0, 1, 5}
                                           << QList<qint32>{1, 5, 6};
    // a plain tatweel widens the letter before it; the small high yeh on it is its own unit.
    QTest::newRow("tatweel with small high yeh")
        << u"\u0647\u0650\u0640\u06E7\u0645\u064E"_s << QList<qint32>{0, 2, 4} << QList<qint32>{4, 4, 6};
    // Meem stands at 4, the space at 5 and noon at 6. The two spaces, the sign and the space
    // before meem give no unit, nor do the space at 7 and the digit at 8, so three units remain.
    QTest::newRow("space after leading whitespace and signs") << u"  \u06DE \u0645 \u0646 \u0662"_s
                                                              << QList<qint32>{4, 5, 6} << QList<qint32>{5, 6, 7};
}

void TestQuranSearchText::unitOffsets()
{
    QFETCH(QString, printed);
    QFETCH(QList<qint32>, starts);
    QFETCH(QList<qint32>, ends);
    const QuranSearchText search = QuranSearchText::of(printed);
    QCOMPARE(search.starts(), starts);
    QCOMPARE(*search.ends(), ends);
}

// The ayah number is dropped from the units but not from source(), since the offsets are only
// meaningful against the text exactly as it was passed in. The range of both letters ends at 4,
// after the mark on the noon and before the space.
void TestQuranSearchText::keepsTheTextAsPassedIn()
{
    const QString printed = u"\u0645\u0650\u0646\u06E1 \u0661\u0662"_s;
    const QuranSearchText search = QuranSearchText::of(printed);
    QCOMPARE(search.source(), printed);
    QCOMPARE(search.text(), u"\u0645\u0646"_s);
    QCOMPARE(search.textRange(0, 2), std::make_pair(qsizetype(0), qsizetype(4)));
}

// The inputs from and to count canonical units, while start and end count printed code units. The
// two scales drift apart as soon as a letter carries marks.
void TestQuranSearchText::textRange_data()
{
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");

    // Nine printed code units but six canonical ones: dhal, dagger alif, lam, kaf, space, meem.
    const QString dhalika = u"\u0630\u064E\u0670\u0644\u0650\u0643\u064E \u0645"_s;
    // Asking for the dhal alone still covers its dagger alif, because the two units share the
    // printed cluster from 0 to 3.
    QTest::newRow("one letter with its marks") << dhalika << 0 << 1 << 0 << 3;
    // Units 2 and 3 are lam and kaf. The end is 7 and not 6, as the fatha on the kaf belongs to
    // the range.
    QTest::newRow("the last letter's trailing marks") << dhalika << 2 << 4 << 3 << 7;
    QTest::newRow("up to the end of the text") << dhalika << 4 << 6 << 7 << 9;
    // بِهِۦ: the small waw after the last letter joins the range.
    QTest::newRow("small waw after the match") << u"\u0628\u0650\u0647\u0650\u06E5 \u0645"_s << 0 << 2 << 0 << 5;
    // a tatweel carrying a hamza after the last letter joins the range with its marks.
    QTest::newRow("tatweel and its marks after the match")
        << u"\u0628\u0631\u0650\u064A\u0653\u0640\u064F\u0654\u0648\u0646"_s << 0 << 3 << 0 << 8;
    // the range stops before a following letter and before a sign that is no mark.
    QTest::newRow("stops at the sajdah sign") << u"\u0645\u064E\u06E9 \u0645"_s << 0 << 1 << 0 << 2;
    // The pause sign U+06DA is a combining mark, so it joins the range and the end moves from 3 to
    // 4. The sajdah sign in the row above is no mark and stays out.
    QTest::newRow("pause mark after the word") << u"\u0645\u0650\u0646\u06DA \u0645"_s << 0 << 2 << 0 << 4;
}

void TestQuranSearchText::textRange()
{
    QFETCH(QString, printed);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, start);
    QFETCH(int, end);
    const QuranSearchText search = QuranSearchText::of(printed);
    QCOMPARE(search.textRange(from, to), std::make_pair(qsizetype(start), qsizetype(end)));
}

// A valid range satisfies 0 <= from < to <= the number of units, which is 3 here. Each of the last
// four rows breaks one part of that rule.
void TestQuranSearchText::textRangeOutsideItsUnitsThrows_data()
{
    QTest::addColumn<bool>("withEnds");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");

    const QString withoutOffsets = QStringLiteral("QuranSearchText built without offsets");
    const QString outside = QStringLiteral("QuranSearchText range outside its units");
    // The range itself would be valid, so the error can only come from the absent ends.
    QTest::newRow("built without ends") << false << 0 << 1 << withoutOffsets;
    QTest::newRow("empty range") << true << 1 << 1 << outside;
    QTest::newRow("reversed range") << true << 2 << 1 << outside;
    // The exclusive end may be 3 at most, so 4 is the first value that is refused.
    QTest::newRow("past the units") << true << 1 << 4 << outside;
    QTest::newRow("negative start") << true << -1 << 1 << outside;
}

void TestQuranSearchText::textRangeOutsideItsUnitsThrows()
{
    QFETCH(bool, withEnds);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, message);
    const QuranSearchText built = QuranSearchText::of(u"\u0645\u0646\u0643"_s);
    // The object is put together again through its constructor because of() always fills the ends
    // in these tests, and one row needs them absent.
    const QuranSearchText search(built.source(), built.text(), built.starts(),
                                 withEnds ? built.ends() : std::optional<QList<qint32>>());
    // Caught by hand so that the message can be compared as well as the type. QFAIL is reached
    // only when textRange returns normally.
    try {
        search.textRange(from, to);
        QFAIL("no error");
    } catch (const QuranSearchError& error) {
        QCOMPARE(error.message(), message);
    }
}

// Runs the tests without creating an application object, so a test added here cannot rely on an
// event loop.
QTEST_APPLESS_MAIN(TestQuranSearchText)
#include "tst_quran_search_text.moc"
