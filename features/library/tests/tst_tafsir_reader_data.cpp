/*
 * Checks the data side of the tafsir reader: how the ayahs of a book become entries, and how an
 * entry is labelled, found, shared, split around its focus and matched to a recording. A small
 * book built in code becomes seven entries through tafsirEntries, and the index tests look up
 * positions in that list. Table-driven tests take their rows from a _data function, and QTEST
 * compares a result with the column of the given name. Two numberings run through the cases, the
 * tafsir's own and the printed edition's, and they differ in some surahs.
 */
#include "core/numerals/numerals.h"
#include "features/library/tafsir_audio_follow.h"
#include "features/library/tafsir_ayah_reader_state.h"
#include "features/library/tafsir_block_pieces.h"
#include "features/library/tafsir_book_labels.h"
#include "features/library/tafsir_reader_data.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Ids have the form "b-2-12" for surah 2, ayah 12. The expectations below spell them out, so the
// form can't change here alone.
TafsirAyah ayah(int surah, int number, const QString& text)
{
    return TafsirAyah{u"b-"_s + QString::number(surah) + u'-' + QString::number(number), surah, number, text};
}

// Builds an entry directly, without the merging that tafsirEntries does. The ayah numbers are the
// tafsir's, last must not be below first, and the title stays al-Ma'ida for whatever surah is
// passed unless the caller gives another.
TafsirEntry entry(int surah, int first, int last, const QString& text = u"نص"_s, const QString& title = u"المائدة"_s)
{
    TafsirEntry e;
    e.surah = surah;
    e.surahTitle = title;
    e.first = ayah(surah, first, text);
    e.lastAyah = last;
    for (int a = first; a <= last; ++a)
        e.ids << ayah(surah, a, text).id;
    return e;
}

// Al-Fatiha 1..3 each its own, al-Baqarah 12..15 one passage and 16, al-Ma'ida 1 and 2.
TafsirContent sampleContent()
{
    TafsirContent content;
    content.book.id = u"b"_s;
    // Ayah 13 has the text of its neighbours with spaces around it, so the passage 12..15 is one
    // entry only if texts are compared trimmed. The titles of surahs 2 and 5 are blank in two
    // ways, empty and spaces.
    content.surahs = {
        TafsirSurah{1, u"الفاتحة"_s, {ayah(1, 1, u"أ"_s), ayah(1, 2, u"ب"_s), ayah(1, 3, u"ج"_s)}},
        TafsirSurah{2, QString(), {ayah(2, 12, u"مقطع"_s), ayah(2, 13, u" مقطع "_s), ayah(2, 14, u"مقطع"_s), ayah(2, 15, u"مقطع"_s),
                                   ayah(2, 16, u"د"_s)}},
        TafsirSurah{5, u"  "_s, {ayah(5, 1, u"هـ"_s), ayah(5, 2, u"و"_s)}},
    };
    return content;
}

// Positions the index tests rely on: 0 to 2 are al-Fatiha 1 to 3, 3 is al-Baqarah 12..15, 4 is
// al-Baqarah 16, 5 and 6 are al-Ma'ida 1 and 2.
QList<TafsirEntry> sampleEntries()
{
    return tafsirEntries(sampleContent());
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes the rows for a slot from
// the one with the same name plus _data.
class TestTafsirReaderData : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row. The numerals setting is global, so without
    // this a row with Arabic-Indic digits would change the labels of the rows after it.
    void cleanup() { setNumeralsUseEastern(false); }
    void entryLabels_data();
    void entryLabels();
    void blocksBecomeEntriesSurahAfterSurah();
    void blankTitlesAreNamed();
    void initialIndex_data();
    void initialIndex();
    void nearestEntry_data();
    void nearestEntry();
    void snippet_data();
    void snippet();
    void quranTextOfAnEntry();
    void shareTextLines();
    void pageFocus_data();
    void pageFocus();
    void blockPieces_data();
    void blockPieces();
    void revealOffsetStaysInTheView_data();
    void revealOffsetStaysInTheView();
    void bookmarksAreSortedByCodeUnits();
    void deathLabelAndAuthorLine();
    void audioFollowing();
};

void TestTafsirReaderData::entryLabels_data()
{
    // first and last are tafsir numbers, shownFirst and shownLast the edition's. The values of a
    // row must follow the order of these columns.
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<int>("shownFirst");
    QTest::addColumn<int>("shownLast");
    QTest::addColumn<bool>("spans");
    QTest::addColumn<QString>("label");

    // Al-Ma'ida: tafsir 14 is the edition's 15, 15 its 16 and 17, 16 its 18.
    QTest::newRow("a run of three ayahs ends on four") << 5 << 14 << 16 << false << 15 << 18 << true << u"الآيات 15–18"_s;
    QTest::newRow("in Arabic-Indic digits") << 5 << 14 << 16 << true << 15 << 18 << true << u"الآيات ١٥–١٨"_s;
    // spans is about printed ayahs, not tafsir ayahs: 15 alone is printed as 16 and 17, so the
    // entry spans and gets the plural label.
    QTest::newRow("one ayah printed as two spans") << 5 << 15 << 15 << false << 16 << 17 << true << u"الآيات 16–17"_s;
    QTest::newRow("one ayah printed as one") << 5 << 14 << 14 << false << 15 << 15 << false << u"الآية 15"_s;
    QTest::newRow("al-Baqarah is one behind") << 2 << 12 << 15 << false << 11 << 14 << true << u"الآيات 11–14"_s;
    QTest::newRow("al-Ikhlas keeps its numbers") << 112 << 1 << 1 << true << 1 << 1 << false << u"الآية ١"_s;
}

void TestTafsirReaderData::entryLabels()
{
    QFETCH(int, surah);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, eastern);
    // Must come before the labels are read, since they take their digits from this setting.
    setNumeralsUseEastern(eastern);
    const TafsirEntry e = entry(surah, first, last);
    QTEST(e.displayAyahNumber(), "shownFirst");
    QTEST(e.displayLastAyahNumber(), "shownLast");
    QTEST(e.spans(), "spans");
    QTEST(e.ayahLabel(), "label");
    QFETCH(QString, label);
    // entry() gives its default title here, so al-Ma'ida stands before the label in the rows of
    // surahs 2 and 112 too.
    QCOMPARE(e.positionLabel(), u"المائدة · "_s + label);
}

void TestTafsirReaderData::blocksBecomeEntriesSurahAfterSurah()
{
    const QList<TafsirEntry> entries = sampleEntries();
    // Three entries of al-Fatiha, two of al-Baqarah and two of al-Ma'ida, although the book holds
    // ten ayahs.
    QCOMPARE(entries.size(), 7);
    QCOMPARE(entries.at(3).surah, 2);
    QCOMPARE(entries.at(3).first.ayah, 12);
    QCOMPARE(entries.at(3).lastAyah, 15);
    // A merged entry keeps the ids of all its ayahs, and its own id is that of the first. A stored
    // id of a later ayah can therefore still be found.
    QCOMPARE(entries.at(3).ids, (QStringList{u"b-2-12"_s, u"b-2-13"_s, u"b-2-14"_s, u"b-2-15"_s}));
    QCOMPARE(entries.at(3).id(), u"b-2-12"_s);
    QCOMPARE(entries.at(4).first.ayah, 16);
    QCOMPARE(entries.at(6).id(), u"b-5-2"_s);
    TafsirReaderData data;
    data.entries = entries;
    QCOMPARE(data.indexForSurah(2), 3);
    QCOMPARE(data.indexForSurah(5), 5);
    // A surah without entries: the first entry.
    QCOMPARE(data.indexForSurah(3), 0);
    // Counts entries, not ayahs: the five ayahs of al-Baqarah make two.
    QCOMPARE(data.entryCountOf(2), 2);
}

void TestTafsirReaderData::blankTitlesAreNamed()
{
    const TafsirContent content = sampleContent();
    QVERIFY(hasBlankSurahTitle(content));
    // Names fill blank titles only. Al-Fatiha keeps the title it came with, al-Baqarah takes the
    // one in the map, and surah 5 has no name there and falls back to its number.
    const TafsirContent named = withSurahNames(content, {{2, u"البقرة"_s}});
    QCOMPARE(named.surahs.at(0).title, u"الفاتحة"_s);
    QCOMPARE(named.surahs.at(1).title, u"البقرة"_s);
    // Not in the names: "سورة " and Western digits, whatever the numerals setting.
    setNumeralsUseEastern(true);
    QCOMPARE(withSurahNames(content, {}).surahs.at(2).title, u"سورة 5"_s);
    // Naming leaves the ayahs as they were, so entries made from the named content are cut in the
    // same way.
    QCOMPARE(named.surahs.at(1).ayahs.size(), 5);
    QCOMPARE(named.surahs.at(2).title, u"سورة 5"_s);
    QVERIFY(!hasBlankSurahTitle(named));
}

void TestTafsirReaderData::initialIndex_data()
{
    // surah and ayah are the edition's numbers, with surah 0 for no ayah asked. An empty lastRead
    // means nothing was read. index is a position in sampleEntries.
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QString>("lastRead");
    QTest::addColumn<int>("index");

    QTest::newRow("nothing asked, nothing read") << 0 << 0 << QString() << 0;
    // The edition's first ayah of al-Fatiha is the tafsir's 1 and 2.
    QTest::newRow("al-Fatiha 1") << 1 << 1 << QString() << 0;
    // The edition's al-Baqarah 13 is the tafsir's 14, inside the passage 12..15.
    QTest::newRow("inside a shared passage") << 2 << 13 << u"b-1-2"_s << 3;
    // The edition's 2 becomes the tafsir's 1, the first entry of al-Ma'ida, which is position 5.
    // Looking up 2 without converting it would give 6.
    QTest::newRow("al-Ma'ida 2 is the tafsir's 1") << 5 << 2 << QString() << 5;
    // The edition's al-Ma'ida 17 is the tafsir's 15, which the book lacks.
    QTest::newRow("an ayah no entry covers: the last read") << 5 << 17 << u"b-2-16"_s << 4;
    // b-2-14 is not the id of an entry but one of the merged ids of the passage, so the search has
    // to go through ids and not compare id() alone.
    QTest::newRow("the last read among merged ids") << 0 << 0 << u"b-2-14"_s << 3;
    QTest::newRow("a last read no entry has") << 0 << 0 << u"other"_s << 0;
}

void TestTafsirReaderData::initialIndex()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QString, lastRead);
    const std::optional<TafsirFocus> focus = surah > 0 ? TafsirFocus::fromEditionAyah(surah, ayah) : std::nullopt;
    const std::optional<QString> read = lastRead.isEmpty() ? std::nullopt : std::optional<QString>(lastRead);
    QTEST(initialTafsirIndex(sampleEntries(), focus, read), "index");
    // An empty book gives 0 as well, which is no valid position there, so a caller has to check
    // for entries itself.
    QCOMPARE(initialTafsirIndex({}, focus, read), 0);
}

void TestTafsirReaderData::nearestEntry_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<int>("index");

    // Here the ayahs are tafsir numbers, with no conversion from the edition: 14 lies directly in
    // 12..15.
    QTest::newRow("covered by a passage") << 2 << 14 << 3;
    QTest::newRow("covered alone") << 2 << 16 << 4;
    QTest::newRow("a gap after al-Fatiha 3: the entry before") << 1 << 5 << 2;
    QTest::newRow("past al-Baqarah's last: its last") << 2 << 40 << 4;
    // The surah counts before the distance: al-Baqarah 5 goes forward to the passage at 12 and not
    // back to al-Fatiha 3, the entry just before it.
    QTest::newRow("before al-Baqarah's first: its first") << 2 << 5 << 3;
    QTest::newRow("a surah without tafsir: the next one's first") << 3 << 1 << 5;
    QTest::newRow("before the first entry") << 1 << 0 << 0;
    QTest::newRow("past the end: the last") << 6 << 1 << 6;
}

void TestTafsirReaderData::nearestEntry()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QTEST(nearestEntryIndex(sampleEntries(), surah, ayah), "index");
    QCOMPARE(nearestEntryIndex({}, surah, ayah), 0);
}

void TestTafsirReaderData::snippet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("snippet");

    // The limit is 150 UTF-16 units of text. The dots come on top, so a cut snippet is 153 units
    // long.
    QTest::newRow("150 units whole") << QString(150, u'ب') << QString(150, u'ب');
    QTest::newRow("151 cut to 150 and dots") << QString(151, u'ب') << QString(150, u'ب') + u"..."_s;
    QTest::newRow("white space made one space, trimmed") << u"  أ \n\t ب  "_s << u"أ ب"_s;
    // The raw text has 2 + 75 + 3 + 74 = 154 units, but with the ends trimmed and the run made one
    // space it has 75 + 1 + 74 = 150 and stays whole. White space must be reduced before the
    // length is checked.
    QTest::newRow("runs count once") << u"  "_s + QString(75, u'ب') + u"\n\n\n"_s + QString(74, u'ب') << QString(75, u'ب') + u' ' + QString(74, u'ب');
}

void TestTafsirReaderData::snippet()
{
    QFETCH(QString, text);
    QTEST(compactTafsirSnippet(text), "snippet");
}

void TestTafsirReaderData::quranTextOfAnEntry()
{
    const TafsirEntry e = entry(5, 14, 16);
    // The verses are keyed by edition number. 19 belongs to no ayah of the entry and must not show
    // up in the result.
    const QHash<int, QString> verses{{15, u"أ"_s}, {16, u"ب"_s}, {17, u"ج"_s}, {18, u"د"_s}, {19, u"x"_s}};
    TafsirQuranText text = tafsirQuranText(e, verses);
    // byHafs is keyed by tafsir number and joins the edition's 16 and 17 with a space under 15.
    // The plain text puts each printed ayah on its own line instead.
    QCOMPARE(text.byHafs, (QHash<int, QString>{{14, u"أ"_s}, {15, u"ب ج"_s}, {16, u"د"_s}}));
    QCOMPARE(text.text, u"أ\nب\nج\nد"_s);
    QCOMPARE(tafsirPrintedAyahs(e), (QList<int>{15, 16, 17, 18}));
    // An edition ayah without a text is left out; a tafsir ayah with none is absent.
    text = tafsirQuranText(e, {{15, u"أ"_s}, {17, u"ج"_s}});
    QCOMPARE(text.byHafs, (QHash<int, QString>{{14, u"أ"_s}, {15, u"ج"_s}}));
    QCOMPARE(text.text, u"أ\nج"_s);
    QCOMPARE(tafsirQuranText(e, {}).text, QString());
}

void TestTafsirReaderData::shareTextLines()
{
    const TafsirEntry e = entry(5, 14, 16, u"  التفسير  \n"_s);
    // Label and book title come first, then the Quran text and the tafsir, each after an empty
    // line. Both texts are trimmed at their ends, while line breaks inside the Quran text stay.
    // With a blank Quran text its empty line goes too, as the next case shows.
    QCOMPARE(tafsirShareText(e, u"الكتاب"_s, u" أ\nب "_s), u"المائدة · الآيات 15–18\nالكتاب\n\nأ\nب\n\nالتفسير"_s);
    QCOMPARE(tafsirShareText(e, u"الكتاب"_s, u"  "_s), u"المائدة · الآيات 15–18\nالكتاب\n\nالتفسير"_s);
}

void TestTafsirReaderData::pageFocus_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QList<int>>("focus");
    QTest::addColumn<QString>("text");
    // The focused part opens with and holds these, and lacks the last; empty: no focus.
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QString>("lacks");

    // A number in braces opens the part of that tafsir ayah, and the part runs up to the next
    // marker. The words before {12} belong to no ayah.
    const QString marked = u"مقدمة {12} أول {13} ثان {14} ثالث {15} رابع"_s;
    QTest::newRow("one ayah of four") << 12 << 15 << QList<int>{14} << marked << u"{14}"_s << u"ثالث"_s << u"{15}"_s;
    QTest::newRow("two ayahs: the first's start to the later end")
        << 12 << 15 << QList<int>{13, 14} << marked << u"{13}"_s << u"ثالث"_s << u"{15}"_s;
    // 16 has no marker, so there is no later end to take. The span then covers the part of 13
    // alone and stops before {14}.
    QTest::newRow("a last ayah without a part: the first's part")
        << 12 << 15 << QList<int>{13, 16} << marked << u"{13}"_s << u"ثان"_s << u"{14}"_s;
    QTest::newRow("no focus ayah") << 12 << 15 << QList<int>{} << marked << QString() << QString() << QString();
    // The text has a marker for 14, yet an entry of one ayah gets no focus, since the whole text
    // is about that ayah.
    QTest::newRow("a single-ayah entry never") << 14 << 14 << QList<int>{14} << marked << QString() << QString() << QString();
    QTest::newRow("no marker and no quote") << 12 << 15 << QList<int>{14} << u"نص بلا علامة"_s << QString() << QString()
                                            << QString();
}

void TestTafsirReaderData::pageFocus()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QList<int>, focus);
    QFETCH(QString, text);
    QFETCH(QString, opens);
    QFETCH(QString, holds);
    QFETCH(QString, lacks);
    // The entry gets the text with two spaces on both sides while the checks cut the bare text.
    // Offsets counted in the untrimmed text would be off by two.
    const TafsirEntry e = entry(2, first, last, u"  "_s + text + u"  "_s);
    const std::optional<TafsirSpan> span = tafsirPageFocus(e, focus, {});
    if (opens.isEmpty()) {
        QVERIFY(!span);
        return;
    }
    QVERIFY(span);
    // The range is of the trimmed text.
    const QString part = text.mid(span->start, span->end - span->start);
    QVERIFY2(part.startsWith(opens), qPrintable(part));
    QVERIFY2(part.contains(holds), qPrintable(part));
    QVERIFY2(!part.contains(lacks), qPrintable(part));
    // Ties the two steps together: a span that is found must also be one the block splitter
    // accepts to draw.
    QVERIFY(tafsirFocusDrawn(text, span->start, span->end));
}

void TestTafsirReaderData::blockPieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("after");

    // Offsets in this text: the first two words take 0 to 10, two spaces follow, the third word
    // takes 12 to 16, and the last starts at 18 after two more spaces.
    const QString text = u"أول الكلام  وسطه  آخره"_s;
    // 10 to 17 takes in the two spaces before the word and one after it. Each piece is trimmed, so
    // none of them shows.
    QTest::newRow("a middle part") << text << 10 << 17 << true << u"أول الكلام"_s << u"وسطه"_s << u"آخره"_s;
    QTest::newRow("at the start, text after") << text << 0 << 10 << true << QString() << u"أول الكلام"_s << u"وسطه  آخره"_s;
    // Only spaces are left outside 1 to 5, so there is nothing to set the focus apart from and the
    // block is not split.
    QTest::newRow("all of the non-blank text") << u"  نص  "_s << 1 << 5 << false << QString() << QString() << QString();
    QTest::newRow("an end past the text") << text << 10 << 99 << false << QString() << QString() << QString();
    QTest::newRow("a start not below the end") << text << 10 << 10 << false << QString() << QString() << QString();
    QTest::newRow("no focus") << text << -1 << -1 << false << QString() << QString() << QString();
}

void TestTafsirReaderData::blockPieces()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, drawn);
    const TafsirBlockSplit split = splitTafsirBlock(text, start, end);
    QCOMPARE(split.drawn, drawn);
    QTEST(split.before, "before");
    QTEST(split.focus, "focus");
    QTEST(split.after, "after");
    // Either the three pieces are filled or whole is, not both. An undrawn split still carries the
    // full text, trimmed, so the block has something to show.
    QCOMPARE(split.whole, drawn ? QString() : text.trimmed());
}

void TestTafsirReaderData::revealOffsetStaysInTheView_data()
{
    QTest::addColumn<double>("boxTop");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("offset");

    // 900 - 96 - 12 = 792: the box ends up 12 below the inset.
    QTest::newRow("under the inset and 12") << 900.0 << 96.0 << 2000.0 << 792.0;
    QTest::newRow("near the top: the top") << 50.0 << 96.0 << 2000.0 << 0.0;
    // 1900 - 96 - 12 = 1792 lies past the largest offset, so 1500 is used.
    QTest::newRow("at the end: the end, no overscroll") << 1900.0 << 96.0 << 1500.0 << 1500.0;
    // The largest offset is negative when the content is shorter than the view. The result has to
    // be 0 then, not -20.
    QTest::newRow("a view that cannot scroll") << 900.0 << 0.0 << -20.0 << 0.0;
}

void TestTafsirReaderData::revealOffsetStaysInTheView()
{
    QFETCH(double, boxTop);
    QFETCH(double, inset);
    QFETCH(double, max);
    QTEST(TafsirBlockPieces::revealOffset(boxTop, inset, 0, max), "offset");
}

void TestTafsirReaderData::bookmarksAreSortedByCodeUnits()
{
    // Capital B comes before small b, and "b-10-1" before "b-2-12" because '1' is below '2'. The
    // numbers inside the ids are not compared as numbers.
    QCOMPARE(sortedTafsirBookmarks({u"b-2-3"_s, u"b-10-1"_s, u"B"_s, u"b-2-12"_s}),
             (QStringList{u"B"_s, u"b-10-1"_s, u"b-2-12"_s, u"b-2-3"_s}));
}

void TestTafsirReaderData::deathLabelAndAuthorLine()
{
    LibraryBook book;
    book.id = u"tafsir_sample_1"_s;
    // A book without death data gives no label at all, and one without an author gives an empty
    // line.
    QCOMPARE(tafsirDeathLabel(book), std::nullopt);
    QCOMPARE(tafsirAuthorLine(book), QString());
    book.authorAr = u"  مؤلف  "_s;
    QCOMPARE(tafsirAuthorLine(book), u"مؤلف"_s);
}

void TestTafsirReaderData::audioFollowing()
{
    const QList<TafsirEntry> entries = sampleEntries();
    // Keeps the heard index from one update to the next, so the steps below depend on their order.
    // The third argument of update is the entry shown, and the braces hold the surah, whether it
    // plays, and the heard passage.
    TafsirAudioFollow follow;
    const QString shortTafsir = QString::fromLatin1(kShortTafsirBookId);
    // Another book never follows.
    TafsirAudioFollow::Step step = follow.update(u"tafsir_sample_1"_s, entries, 0, {2, true, TafsirHeardPassage{14, 15}});
    QVERIFY(!step.heardChanged && !step.jumpTo && !follow.heardIndex());
    // Playing: the heard group's entry is marked and turned to.
    step = follow.update(shortTafsir, entries, 0, {2, true, TafsirHeardPassage{14, 15}});
    QVERIFY(step.heardChanged);
    // The heard 14..15 is only part of the passage 12..15. The entry that holds it is 3, and the
    // reader is at 0, so it has to move.
    QCOMPARE(step.jumpTo, std::optional<int>(3));
    QCOMPARE(follow.heardIndex(), std::optional<int>(3));
    // The same group again costs nothing.
    step = follow.update(shortTafsir, entries, 3, {2, true, TafsirHeardPassage{14, 15}});
    QVERIFY(!step.heardChanged && !step.jumpTo);
    // Paused on the next group: marked, not turned to.
    step = follow.update(shortTafsir, entries, 3, {2, false, TafsirHeardPassage{16, 16}});
    QVERIFY(step.heardChanged);
    QVERIFY(!step.jumpTo);
    QCOMPARE(follow.heardIndex(), std::optional<int>(4));
    // Playing the group of the entry shown: marked, no move.
    step = follow.update(shortTafsir, entries, 3, {2, true, TafsirHeardPassage{12, 13}});
    QVERIFY(step.heardChanged);
    QVERIFY(!step.jumpTo);
    QCOMPARE(follow.heardIndex(), std::optional<int>(3));
    // Nothing heard: the mark goes.
    step = follow.update(shortTafsir, entries, 3, {std::nullopt, false, std::nullopt});
    QVERIFY(step.heardChanged);
    QVERIFY(!follow.heardIndex());
    // An empty book never follows.
    QVERIFY(!follow.update(shortTafsir, {}, 0, {2, true, TafsirHeardPassage{1, 1}}).heardChanged);
}

// Needs no GUI, so a core application is enough. The moc file is included after it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestTafsirReaderData)
#include "tst_tafsir_reader_data.moc"
