/*
 * Runs small JSON documents through the book parser, and hand-made entries through the block
 * merger, and compares what comes out with expected values. Most tests are tables: a _data() slot
 * fills the rows and the slot of the same name runs once per row. The two describe() functions
 * turn a result into one string, so a row can state order, numbers, ids and texts at once. The
 * error table instead compares the start of the exception's message.
 */
#include "core/json/json_value.h"
#include "data/tafsir/tafsir_content.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// The literal must be valid JSON: a parse error throws here, before the book parser is reached.
JsonValue doc(const char* json)
{
    return JsonValue::parseOrThrow(QByteArray(json));
}

// "2 «title»: id 2:5 «text» | ..." per surah, one line each.
QString describe(const TafsirContent& content)
{
    QStringList lines;
    for (const TafsirSurah& surah : content.surahs) {
        QStringList entries;
        for (const TafsirAyah& a : surah.ayahs)
            entries << QStringLiteral("%1 %2:%3 «%4»").arg(a.id).arg(a.surah).arg(a.ayah).arg(a.text);
        // The title and the entries go in with one arg() call, so a percent sign and digit inside
        // the title would not be taken for a place to fill. The surah's number and each entry's
        // own surah are printed separately because they can differ.
        lines << QStringLiteral("%1 «%2»: %3").arg(surah.number).arg(surah.title, entries.join(QStringLiteral(" | ")));
    }
    return lines.join(u'\n');
}

// The default id lets a row predict the ids a block collects from the surah and ayah numbers
// alone.
TafsirAyah entry(int surah, int ayah, const QString& text)
{
    return TafsirAyah{TafsirAyah::defaultId(surah, ayah), surah, ayah, text};
}

// "2:5-7 [a b c]" per block.
QString describe(const QList<TafsirBlock>& blocks)
{
    // Both ends are printed even for a single ayah ("2:6-6"). The block's text is left out here;
    // aBlockSpansAndContainsItsAyahsOnly() checks it.
    QStringList out;
    for (const TafsirBlock& b : blocks)
        out << QStringLiteral("%1:%2-%3 [%4]").arg(b.first.surah).arg(b.first.ayah).arg(b.lastAyah).arg(b.ids.join(u' '));
    return out.join(QStringLiteral(", "));
}

// The parsed documents say nothing of the book; this value is only handed in, and compared again
// in contentKeepsItsBookAndListsEveryEntry().
LibraryBook book()
{
    LibraryBook b;
    b.id = QStringLiteral("tafsir_sample_1");
    b.type = LibraryBookType::tafsirBook;
    return b;
}

} // namespace

class TestTafsirContent : public QObject
{
    Q_OBJECT

private slots:
    void currentFormReadsSurahsAndEntries_data();
    void currentFormReadsSurahsAndEntries();
    void olderFormReadsChapterSections_data();
    void olderFormReadsChapterSections();
    void valuesOfAnotherTypeFailNamingTheKey_data();
    void valuesOfAnotherTypeFailNamingTheKey();
    void contentKeepsItsBookAndListsEveryEntry();
    void blocksMergeRunsOfOneText_data();
    void blocksMergeRunsOfOneText();
    void aBlockSpansAndContainsItsAyahsOnly();
};

void TestTafsirContent::currentFormReadsSurahsAndEntries_data()
{
    // An empty `expected` means that no surah is left, since describe() writes a line for each
    // one.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // The two forms are not merged: surah 3 of "chapters" leaves no trace.
    QTest::newRow("both forms: surahs wins")
        << QByteArray(R"({"surahs":[{"number":2,"ayahs":[{"surah":2,"ayah":1,"text_ar":"أ"}]}],
                          "chapters":[{"sections":[{"number":3,"blocks":[{"order":1,"text_ar":"ب"}]}]}]})")
        << QStringLiteral("2 «سورة 2»: tafsir-surah-2-ayah-1 2:1 «أ»");
    // Surah 1 has no list, and surah 2 has one entry of a line feed and a no-break space and one
    // without text. Both end up empty and go, which keeps the rule that no surah in the content is
    // empty.
    QTest::newRow("surah without ayahs or with blank ones only is dropped")
        << QByteArray(R"({"surahs":[{"number":1},{"number":2,"ayahs":[{"ayah":1,"text_ar":" \n\u00a0"},{"ayah":2}]},
                                    {"number":3,"ayahs":[{"surah":3,"ayah":4,"text_ar":"ج"}]}]})")
        << QStringLiteral("3 «سورة 3»: tafsir-surah-3-ayah-4 3:4 «ج»");
    // The 0 also goes into the default id, so the entry becomes "tafsir-surah-0-ayah-2" although
    // it sits in surah 5.
    QTest::newRow("an entry without surah numbers gets 0, never its surah object's")
        << QByteArray(R"({"surahs":[{"number":5,"ayahs":[{"ayah":2,"text_ar":"د"}]}]})")
        << QStringLiteral("5 «سورة 5»: tafsir-surah-0-ayah-2 0:2 «د»");
    // The alternative keys stand in for the usual ones, but text_ar wins over tafsir_ar when both
    // are there. The spaces around the text of x-3 stay, and ayah 1 moves ahead of ayah 3.
    QTest::newRow("the other keys and the defaults")
        << QByteArray(R"({"surahs":[{"surah_num":7,"name_ar":"الأعراف","ayahs":[
                             {"surah_num":7,"ayah_num":3,"id":"x-3","tafsir_ar":"  هـ  "},
                             {"surah":7,"ayah":1,"text_ar":"و","tafsir_ar":"ز"}]}]})")
        << QStringLiteral("7 «الأعراف»: tafsir-surah-7-ayah-1 7:1 «و» | x-3 7:3 «  هـ  »");
    // Truncation goes toward zero: 4.9 gives 4 and -0.5 gives 0. That 0 counts as a given value,
    // so "ayah":9 is not consulted, and the entry is kept, for this form has no lower limit of 1.
    // The null surah_num does fall through to "surah".
    QTest::newRow("numbers are truncated; nulls read as missing")
        << QByteArray(R"({"surahs":[{"number":4.9,"title_ar":null,"ayahs":[{"surah_num":4.2,"ayah_num":-0.5,"ayah":9,"text_ar":"ح"},
                                    {"surah_num":null,"surah":4,"ayah":6.99,"text_ar":"ط"}]}]})")
        << QStringLiteral("4 «سورة 4»: tafsir-surah-4-ayah-0 4:0 «ح» | tafsir-surah-4-ayah-6 4:6 «ط»");
    // The entries "b" and "a" share ayah 3 and must keep that order, which takes a stable sort;
    // ordering by id as well would swap them.
    QTest::newRow("both levels sorted, equal ayahs kept in document order")
        << QByteArray(R"({"surahs":[{"number":9,"ayahs":[{"surah":9,"ayah":2,"text_ar":"ي"}]},
                                    {"number":8,"ayahs":[{"surah":8,"ayah":3,"id":"b","text_ar":"ك"},{"surah":8,"ayah":1,"text_ar":"ل"},
                                                        {"surah":8,"ayah":3,"id":"a","text_ar":"م"}]}]})")
        << QStringLiteral("8 «سورة 8»: tafsir-surah-8-ayah-1 8:1 «ل» | b 8:3 «ك» | a 8:3 «م»\n"
                          "9 «سورة 9»: tafsir-surah-9-ayah-2 9:2 «ي»");
    // The default title replaces only a missing or null one.
    QTest::newRow("an empty title stays empty") << QByteArray(R"({"surahs":[{"number":1,"title_ar":"","ayahs":[{"ayah":1,"text_ar":"ن"}]}]})")
                                                 << QStringLiteral("1 «»: tafsir-surah-0-ayah-1 0:1 «ن»");
    // The choice of form depends on a "surahs" value that is not null; the mere key does not block
    // the older form.
    QTest::newRow("surahs null: the older form") << QByteArray(R"({"surahs":null,"chapters":[{"sections":[{"number":3,"blocks":[{"order":1,"text_ar":"ب"}]}]}]})")
                                                 << QStringLiteral("3 «سورة 3»: tafsir-surah-3-ayah-1 3:1 «ب»");
    // With neither list the result is empty content, not an error.
    QTest::newRow("an empty document") << QByteArray("{}") << QString();
}

void TestTafsirContent::currentFormReadsSurahsAndEntries()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(describe(TafsirContent::fromJson(book(), JsonValue::parseOrThrow(json))), expected);
}

void TestTafsirContent::olderFormReadsChapterSections_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    // The prefix's 12 beats the order of 40. The prefix is then cut off and the rest trimmed,
    // unlike the current form, which keeps its white space.
    QTest::newRow("the ayah prefix gives the number and the rest of the text")
        << QByteArray(R"({"chapters":[{"sections":[{"number":2,"title_ar":"البقرة","blocks":[
                             {"text_ar":"  الآية 12: نص الشرح  ","order":40}]}]}]})")
        << QStringLiteral("2 «البقرة»: tafsir-surah-2-ayah-12 2:12 «نص الشرح»");
    // The word without a number is ordinary text, so it stays in the entry. The order 3.7 is
    // truncated to 3, and the block's own id is kept.
    QTest::newRow("without the prefix the order, the whole text")
        << QByteArray(R"({"chapters":[{"sections":[{"number":2,"blocks":[{"text_ar":" الآية: نص ","order":3.7,"id":"q"}]}]}]})")
        << QStringLiteral("2 «سورة 2»: q 2:3 «الآية: نص»");
    // The first block has no number and the second has 0, below the minimum of 1. The third has
    // order 4 and no text; it stays with an empty text, where the current form would drop it.
    QTest::newRow("a block with neither is dropped, a blank one kept")
        << QByteArray(R"({"chapters":[{"sections":[{"number":2,"blocks":[{"text_ar":"نص"},{"order":0,"text_ar":"س"},{"order":4}]}]}]})")
        << QStringLiteral("2 «سورة 2»: tafsir-surah-2-ayah-4 2:4 «»");
    QTest::newRow("the prefix spans line breaks and takes Unicode spaces")
        << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"text_ar":"الآية\u00a0\u20097:\n\u00a0سطر\nسطر"}]}]}]})")
        << QStringLiteral("1 «سورة 1»: tafsir-surah-1-ayah-7 1:7 «سطر\nسطر»");
    // The number then comes from the order, and the whole text stays, digits included.
    QTest::newRow("Arabic-Indic digits are no prefix")
        << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"text_ar":"الآية ٧: ع","order":2}]}]}]})")
        << QStringLiteral("1 «سورة 1»: tafsir-surah-1-ayah-2 1:2 «الآية ٧: ع»");
    // The valid order 2 is no fallback once a prefix has matched. The block is dropped without an
    // error, and its surah, now empty, goes with it.
    QTest::newRow("a prefix number too large for any ayah drops the block")
        << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"text_ar":"الآية 99999999999: ع","order":2}]}]}]})")
        << QString();
    // Replacing is not merging: ayah 1 of the first section 3 is gone, even though the second one
    // comes from another chapter. Section 1 has no blocks and yields no surah. Surahs and entries
    // are sorted here too, so 2 comes before 3 and ayah 1 before 5.
    QTest::newRow("a later section of one number replaces the earlier; below 1 skipped")
        << QByteArray(R"({"chapters":[{"sections":[{"number":3,"blocks":[{"order":1,"text_ar":"أول"}]},
                                                   {"number":0,"blocks":[{"order":1,"text_ar":"ص"}]}]},
                                       {"sections":[{"number":3,"blocks":[{"order":2,"text_ar":"ثان"}]},
                                                    {"number":1,"blocks":[]},
                                                    {"number":2,"blocks":[{"order":5,"text_ar":"ب"},{"order":1,"text_ar":"أ"}]}]}]})")
        << QStringLiteral("2 «سورة 2»: tafsir-surah-2-ayah-1 2:1 «أ» | tafsir-surah-2-ayah-5 2:5 «ب»\n"
                          "3 «سورة 3»: tafsir-surah-3-ayah-2 3:2 «ثان»");
}

void TestTafsirContent::olderFormReadsChapterSections()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    QCOMPARE(describe(TafsirContent::fromJson(book(), JsonValue::parseOrThrow(json))), expected);
}

void TestTafsirContent::valuesOfAnotherTypeFailNamingTheKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // The top level has no key, so the message puts "the document" in its place.
    QTest::newRow("not an object") << QByteArray("[]") << QStringLiteral("\"the document\": expected an object, got an array");
    QTest::newRow("surahs a text") << QByteArray(R"({"surahs":"x"})") << QStringLiteral("\"surahs\": expected a list, got a string");
    // An element of a list has no key of its own; the error names the list that holds it.
    QTest::newRow("a surah that is no object") << QByteArray(R"({"surahs":[1]})") << QStringLiteral("\"surahs\": expected an object");
    // A numeric string is not converted.
    QTest::newRow("number a text") << QByteArray(R"({"surahs":[{"number":"2"}]})") << QStringLiteral("\"number\": expected a number, got a string");
    // A usable surah_num does not rescue a "number" of the wrong type. Only a missing or null
    // value is passed over.
    QTest::newRow("number a text behind surah_num") << QByteArray(R"({"surahs":[{"number":"2","surah_num":2}]})") << QStringLiteral("\"number\"");
    QTest::newRow("title a number") << QByteArray(R"({"surahs":[{"number":2,"title_ar":5}]})") << QStringLiteral("\"title_ar\": expected a string");
    QTest::newRow("ayahs an object") << QByteArray(R"({"surahs":[{"ayahs":{}}]})") << QStringLiteral("\"ayahs\": expected a list, got an object");
    QTest::newRow("an entry that is no object") << QByteArray(R"({"surahs":[{"ayahs":["x"]}]})") << QStringLiteral("\"ayahs\": expected an object");
    QTest::newRow("ayah_num a bool") << QByteArray(R"({"surahs":[{"ayahs":[{"ayah_num":true}]}]})") << QStringLiteral("\"ayah_num\": expected a number, got a boolean");
    QTest::newRow("text a list") << QByteArray(R"({"surahs":[{"ayahs":[{"ayah":1,"text_ar":[]}]}]})") << QStringLiteral("\"text_ar\": expected a string");
    QTest::newRow("id a number") << QByteArray(R"({"surahs":[{"ayahs":[{"ayah":1,"id":3,"text_ar":"a"}]}]})") << QStringLiteral("\"id\": expected a string");
    // The range has to be checked before the conversion, since converting a double that does not
    // fit an int is undefined behaviour in C++.
    QTest::newRow("an ayah of 1e30") << QByteArray(R"({"surahs":[{"ayahs":[{"ayah":1e30,"text_ar":"a"}]}]})") << QStringLiteral("\"ayah\": number out of range");
    // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int.
    QTest::newRow("an integer past an int") << QByteArray(R"({"surahs":[{"number":3000000000}]})") << QStringLiteral("\"number\": number out of range");
    QTest::newRow("chapters a text") << QByteArray(R"({"chapters":"x"})") << QStringLiteral("\"chapters\": expected a list");
    QTest::newRow("sections an object") << QByteArray(R"({"chapters":[{"sections":{}}]})") << QStringLiteral("\"sections\": expected a list");
    // A huge negative order is an error, not merely a number below 1 that drops the block.
    QTest::newRow("an order of -1e300") << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"order":-1e300}]}]}]})")
                                         << QStringLiteral("\"order\": number out of range");
    QTest::newRow("a block text that is no text") << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"text_ar":1}]}]}]})")
                                                   << QStringLiteral("\"text_ar\": expected a string");
    // A block dropped for its number is still read whole.
    QTest::newRow("the id of a dropped block") << QByteArray(R"({"chapters":[{"sections":[{"number":1,"blocks":[{"order":1,"id":2}]}]}]})")
                                               << QStringLiteral("\"id\": expected a string");
}

void TestTafsirContent::valuesOfAnotherTypeFailNamingTheKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    // Only TafsirFormatError is caught, so an exception of another type fails the row too.
    try {
        TafsirContent::fromJson(book(), JsonValue::parseOrThrow(json));
        QFAIL("parsed");
    } catch (const TafsirFormatError& e) {
        // Only the start is compared, which lets a row give as little as the key. The full message
        // is printed on failure.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestTafsirContent::contentKeepsItsBookAndListsEveryEntry()
{
    // Both surahs and the entries of surah 2 are given out of order, so the ids below also show
    // that ayahs() follows the sorted lists.
    const TafsirContent content = TafsirContent::fromJson(book(), doc(R"({"surahs":[
        {"number":2,"ayahs":[{"surah":2,"ayah":2,"text_ar":"ب"},{"surah":2,"ayah":1,"text_ar":"أ"}]},
        {"number":1,"ayahs":[{"surah":1,"ayah":7,"text_ar":"ج"}]}]})"));
    QCOMPARE(content.book, book());
    QStringList ids;
    for (const TafsirAyah& a : content.ayahs())
        ids << a.id;
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    QCOMPARE(ids, (QStringList{"tafsir-surah-1-ayah-7", "tafsir-surah-2-ayah-1", "tafsir-surah-2-ayah-2"}));
}

void TestTafsirContent::blocksMergeRunsOfOneText_data()
{
    QTest::addColumn<QList<TafsirAyah>>("entries");
    QTest::addColumn<QString>("expected");
    const QString a = QStringLiteral("نص مشترك");
    // Line feed, plain spaces and no-break space are all trimmed for the comparison, so the three
    // texts count as equal.
    QTest::newRow("5, 6, 7 of one text, spaces aside")
        << QList<TafsirAyah>{entry(2, 5, a), entry(2, 6, QStringLiteral("\n") + a + QStringLiteral("  ")), entry(2, 7, QStringLiteral("\u00a0") + a)}
        << QStringLiteral("2:5-7 [tafsir-surah-2-ayah-5 tafsir-surah-2-ayah-6 tafsir-surah-2-ayah-7]");
    // Ayah 7 is compared with the last block, that of ayah 6, not with the earlier one of equal
    // text. Joining it to 5 would make a block 5-7 that claims ayah 6 as well.
    QTest::newRow("5 and 7 around another 6")
        << QList<TafsirAyah>{entry(2, 5, a), entry(2, 6, QStringLiteral("آخر")), entry(2, 7, a)}
        << QStringLiteral("2:5-5 [tafsir-surah-2-ayah-5], 2:6-6 [tafsir-surah-2-ayah-6], 2:7-7 [tafsir-surah-2-ayah-7]");
    // The second ayah is 287, higher than 286, so that the surah alone keeps the two apart.
    QTest::newRow("equal texts of two surahs") << QList<TafsirAyah>{entry(2, 286, a), entry(3, 287, a)}
                                               << QStringLiteral("2:286-286 [tafsir-surah-2-ayah-286], 3:287-287 [tafsir-surah-3-ayah-287]");
    // The block then covers 5 to 9 and contains() accepts 6, 7 and 8 too, while its ids name just
    // the two entries that exist.
    QTest::newRow("a gap in the numbers still merges") << QList<TafsirAyah>{entry(4, 5, a), entry(4, 9, a)}
                                                       << QStringLiteral("4:5-9 [tafsir-surah-4-ayah-5 tafsir-surah-4-ayah-9]");
    // Requiring a higher ayah keeps lastAyah rising within a block. The second 7 and the 5 both
    // fail that test, equal text or not.
    QTest::newRow("a lower or equal ayah does not")
        << QList<TafsirAyah>{entry(4, 7, a), entry(4, 7, a), entry(4, 5, a)}
        << QStringLiteral("4:7-7 [tafsir-surah-4-ayah-7], 4:7-7 [tafsir-surah-4-ayah-7], 4:5-5 [tafsir-surah-4-ayah-5]");
    // Trimmed, the three texts are equal, yet a blank one never merges: missing commentary is not
    // a shared commentary.
    QTest::newRow("blank entries stand alone") << QList<TafsirAyah>{entry(1, 1, {}), entry(1, 2, QStringLiteral(" ")), entry(1, 3, {})}
                                               << QStringLiteral("1:1-1 [tafsir-surah-1-ayah-1], 1:2-2 [tafsir-surah-1-ayah-2], 1:3-3 [tafsir-surah-1-ayah-3]");
    // The text of ayahs 1 and 2 returns at 5, but by then the block 3-4 is the last one, so 5
    // starts a third.
    QTest::newRow("only the last block grows")
        << QList<TafsirAyah>{entry(1, 1, a), entry(1, 2, a), entry(1, 3, QStringLiteral("ب")), entry(1, 4, QStringLiteral("ب")), entry(1, 5, a)}
        << QStringLiteral("1:1-2 [tafsir-surah-1-ayah-1 tafsir-surah-1-ayah-2], 1:3-4 [tafsir-surah-1-ayah-3 tafsir-surah-1-ayah-4], 1:5-5 [tafsir-surah-1-ayah-5]");
    QTest::newRow("none") << QList<TafsirAyah>{} << QString();
}

void TestTafsirContent::blocksMergeRunsOfOneText()
{
    QFETCH(QList<TafsirAyah>, entries);
    QFETCH(QString, expected);
    QCOMPARE(describe(tafsirBlocks(entries)), expected);
}

void TestTafsirContent::aBlockSpansAndContainsItsAyahsOnly()
{
    const QString a = QStringLiteral("نص");
    // Gives two blocks, 5-7 and 8-8, one for each side of spans().
    const QList<TafsirBlock> blocks = tafsirBlocks({entry(2, 5, a), entry(2, 6, a), entry(2, 7, a), entry(2, 8, QStringLiteral("ب"))});
    QCOMPARE(blocks.size(), 2);
    const TafsirBlock& run = blocks.first();
    QVERIFY(run.spans());
    QCOMPARE(run.first.text, a);
    for (int ayah : {5, 6, 7})
        QVERIFY(run.contains(2, ayah));
    // One ayah below the run, one above it, and an ayah inside its range but in another surah.
    QVERIFY(!run.contains(2, 4));
    QVERIFY(!run.contains(2, 8));
    QVERIFY(!run.contains(3, 6));
    // For a single entry the first and last ayah are both 8: the block spans nothing but still
    // contains that ayah.
    QVERIFY(!blocks.last().spans());
    QVERIFY(blocks.last().contains(2, 8));
}

// Parsing and merging are plain function calls without events, so no application object is needed.
QTEST_APPLESS_MAIN(TestTafsirContent)
#include "tst_tafsir_content.moc"
