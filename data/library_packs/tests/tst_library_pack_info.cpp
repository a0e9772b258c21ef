/*
 * Checks how catalogue entries and surah files are read, and that malformed input is refused
 * whole. Table-driven slots feed JSON or Brotli bytes to the parsers and compare the outcome with
 * the row; the others call the list parser and the JSON writer directly. The cases share no state
 * and touch neither disk nor network, so they can run in any order.
 */
#include "core/compression/compression.h"
#include "core/json/json_value.h"
#include "data/library_packs/library_pack_info.h"
#include "data/library_packs/library_surah_file.h"

#include <QtTest/QTest>

using namespace sq;

class TestLibraryPackInfo : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills a table, then its partner
    // runs once for each row. Renaming one of a pair means renaming both.
    void entriesReadAsTheCatalogueWritesThem_data();
    void entriesReadAsTheCatalogueWritesThem();
    void onlySafeIdsNamePacks_data();
    void onlySafeIdsNamePacks();
    void aListWithOneBadEntryIsNoList();
    void writtenInTheKeyOrderAndReadBack();
    void surahFilesAreCheckedWhole_data();
    void surahFilesAreCheckedWhole();
};

void TestLibraryPackInfo::entriesReadAsTheCatalogueWritesThem_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // id|title|author|death|language_ar|vocalised|bytes|ayahs|sample
    // Covers the clean-up of values as well as the keys: the title and author lose their outer
    // spaces, 310.9 becomes 310 and 3500000.7 becomes 3500000. The madhhab and language keys are
    // read past but not compared.
    QTest::newRow("all keys") << QByteArray(R"({"id":"a_1","title":"  عنوان ","author":" مؤلف ","death_year":310.9,
        "madhhab":"م","language":"Arabic","language_ar":"العربية","vocalised":true,"bytes":3500000.7,"ayahs":6236,"sample":true})")
                              << QStringLiteral("a_1|عنوان|مؤلف|310|العربية|1|3500000|6236|1");
    QTest::newRow("no title: the id") << QByteArray(R"({"id":"b-2","title":null})") << QStringLiteral("b-2|b-2|-|-|-|0|0|0|0");
    QTest::newRow("the translator when no author") << QByteArray(R"({"id":"c","translator":" Muhiuddin Khan "})")
                                                   << QStringLiteral("c|c|Muhiuddin Khan|-|-|0|0|0|0");
    // The text "true" and the number 1 both leave their flag false, and neither makes the entry
    // invalid.
    QTest::newRow("vocalised only when true") << QByteArray(R"({"id":"d","vocalised":"true","sample":1})")
                                              << QStringLiteral("d|d|-|-|-|0|0|0|0");
}

void TestLibraryPackInfo::entriesReadAsTheCatalogueWritesThem()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    const LibraryPackInfo p = LibraryPackInfo::fromJson(LibraryPackKind::translation, JsonValue::parseOrThrow(json));
    // The kind comes from the argument; the JSON of these rows does not carry it.
    QCOMPARE(p.kind, LibraryPackKind::translation);
    // A dash marks an absent optional, so a missing author shows up differently from an empty one.
    // The flags print as 1 or 0.
    const QString got = QStringList{p.id, p.title, p.author.value_or(QStringLiteral("-")),
                                    p.deathYear ? QString::number(*p.deathYear) : QStringLiteral("-"),
                                    p.languageAr.value_or(QStringLiteral("-")), QString::number(p.vocalised),
                                    QString::number(p.bytes), QString::number(p.ayahs), QString::number(p.sample)}
                            .join(u'|');
    QCOMPARE(got, expected);
}

void TestLibraryPackInfo::onlySafeIdsNamePacks_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters, digits, _ and -") << QByteArray(R"({"id":"Sample_pack-1"})") << true;
    QTest::newRow("64 characters") << (R"({"id":")" + QByteArray(64, 'a') + R"("})") << true;
    QTest::newRow("65 characters") << (R"({"id":")" + QByteArray(65, 'a') + R"("})") << false;
    QTest::newRow("empty") << QByteArray(R"({"id":""})") << false;
    QTest::newRow("missing") << QByteArray(R"({"title":"x"})") << false;
    QTest::newRow("a number") << QByteArray(R"({"id":5})") << false;
    QTest::newRow("..") << QByteArray(R"({"id":".."})") << false;
    QTest::newRow("climbing out of the packs") << QByteArray(R"({"id":"../../library_packs_x"})") << false;
    QTest::newRow("a/b") << QByteArray(R"({"id":"a/b"})") << false;
    // The raw string holds two backslashes, which JSON reads as one, so the id under test is a,
    // backslash, b.
    QTest::newRow("a backslash") << QByteArray(R"({"id":"a\\b"})") << false;
    QTest::newRow("%2e%2e") << QByteArray(R"({"id":"%2e%2e"})") << false;
    QTest::newRow("a space") << QByteArray(R"({"id":"a b"})") << false;
    QTest::newRow("Arabic letters") << QByteArray(R"({"id":"تفسير"})") << false;
    QTest::newRow("a title of another type") << QByteArray(R"({"id":"a","title":3})") << false;
    QTest::newRow("bytes a text") << QByteArray(R"({"id":"a","bytes":"3"})") << false;
    // 1e20 is a valid JSON number but fits no int, so the entry has to be refused rather than
    // stored with a mangled year.
    QTest::newRow("a death year past an int") << QByteArray(R"({"id":"a","death_year":1e20})") << false;
    QTest::newRow("not an object") << QByteArray(R"(["a"])") << false;
}

void TestLibraryPackInfo::onlySafeIdsNamePacks()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, valid);
    // Only LibraryPackFormatError counts as a refusal. An exception of an unrelated type leaves
    // the slot, so a row cannot pass by failing for another reason.
    bool read = true;
    try {
        (void)LibraryPackInfo::fromJson(LibraryPackKind::tafsir, JsonValue::parseOrThrow(json));
    } catch (const LibraryPackFormatError&) {
        read = false;
    }
    QCOMPARE(read, valid);
}

void TestLibraryPackInfo::aListWithOneBadEntryIsNoList()
{
    QVERIFY(parseLibraryPackList(LibraryPackKind::tafsir, R"([{"id":"a"},{"id":"b"}])").value().size() == 2);
    // The good first entry does not rescue the list: the result is no value, not a list of one.
    // That differs from the empty list below, which is a value holding nothing.
    QVERIFY(!parseLibraryPackList(LibraryPackKind::tafsir, R"([{"id":"a"},{"id":"../b"}])"));
    QVERIFY(!parseLibraryPackList(LibraryPackKind::tafsir, R"({"id":"a"})"));
    QVERIFY(!parseLibraryPackList(LibraryPackKind::tafsir, "<html>"));
    QVERIFY(parseLibraryPackList(LibraryPackKind::tafsir, "[]").value().isEmpty());
}

void TestLibraryPackInfo::writtenInTheKeyOrderAndReadBack()
{
    LibraryPackInfo p;
    p.kind = LibraryPackKind::translation;
    p.id = QStringLiteral("translation_fr");
    p.title = QStringLiteral("Français");
    p.author = QStringLiteral("Muhammad Hamidullah");
    p.deathYear = 1423;
    p.language = QStringLiteral("French");
    p.languageAr = QStringLiteral("الفرنسية");
    p.bytes = 1048576;
    p.ayahs = 6236;
    // Compared byte for byte, so key order counts. vocalised is written even when false, while
    // sample is left out until it is true, as the check further down shows.
    QCOMPARE(p.toJson().toJson(),
             QByteArray(R"({"id":"translation_fr","title":"Français","author":"Muhammad Hamidullah","death_year":1423,)"
                        R"("language":"French","language_ar":"الفرنسية","vocalised":false,"bytes":1048576,"ayahs":6236})"));
    QCOMPARE(LibraryPackInfo::fromJson(LibraryPackKind::translation, p.toJson()), p);
    p.sample = true;
    QVERIFY(p.toJson().toJson().endsWith(R"("ayahs":6236,"sample":true})"));
    // Two equal entries come back as two: neither the writer nor the parser merges duplicates.
    QCOMPARE(parseLibraryPackList(LibraryPackKind::translation, libraryPackListJson({p, p})).value(), (QList<LibraryPackInfo>{p, p}));
}

void TestLibraryPackInfo::surahFilesAreCheckedWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entries"); // -1: refused
    // The second entry's 2.9 reads as ayah 2, which the test slot compares for this row.
    QTest::newRow("the list form") << brotliCompress(R"([[1,"أ"],[2.9,"ب"]])") << 2;
    QTest::newRow("empty list") << brotliCompress("[]") << 0;
    // The same kind of text without compression: it would parse as a list, so the refusal has to
    // come from the Brotli step.
    QTest::newRow("not brotli") << QByteArray("[[1,\"a\"]]") << -1;
    QTest::newRow("not a list") << brotliCompress(R"({"1":"a"})") << -1;
    QTest::newRow("an entry of three") << brotliCompress(R"([[1,"a",2]])") << -1;
    QTest::newRow("a text number") << brotliCompress(R"([["1","a"]])") << -1;
    // 1e12 fits a qint64 but not an int, so it is the final range check that stops it.
    QTest::newRow("an ayah past an int") << brotliCompress(R"([[1e12,"a"]])") << -1;
    // The zeros alone fill the cap and the compressed list in front pushes the total past it, so
    // the size check refuses the bytes before they are inflated.
    QTest::newRow("past the file cap") << (brotliCompress("[]") + QByteArray(LibrarySurahFile::kMaxFileBytes, '\0')) << -1;
    // 65 MiB of spaces inflate past the 64 MiB cap.
    QTest::newRow("inflating past its cap") << brotliCompress(QByteArray(65 * 1024 * 1024, ' '), 1) << -1;
}

void TestLibraryPackInfo::surahFilesAreCheckedWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entries);
    // A row expecting -1 passes only through the catch: if decode returned, the comparison would
    // fail, as a list size is never negative.
    try {
        const QList<LibrarySurahEntry> read = LibrarySurahFile::decode(bytes);
        QCOMPARE(int(read.size()), entries);
        if (entries == 2)
            QCOMPARE(read.last(), (LibrarySurahEntry{2, QStringLiteral("ب")}));
    } catch (const LibrarySurahFileError&) {
        QCOMPARE(entries, -1);
    }
}

// No application object is made, since these cases run without an event loop.
QTEST_APPLESS_MAIN(TestLibraryPackInfo)
#include "tst_library_pack_info.moc"
