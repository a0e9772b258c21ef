/*
 * Writes small thumun tables as JSON into a temporary asset folder and checks how ThumunRepository
 * loads, searches and groups them. SQ_ASSET_DIR leads the repository to the table, and init() has
 * to succeed before its lookups give anything. Most tests share one table whose order, gaps and
 * surah names are chosen to tell similar rules apart; others replace it to make loading fail. The
 * alias lookup, the reading of an opening reference and the division marks of a hizb are also
 * tested directly. The last test checks the counts of a full sample table when the environment
 * names one.
 */
#include "data/quran/division_mark.h"
#include "data/quran/thumun_repository.h"

#include "core/json/json_value.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// A failed load stores an exception in the future, and waitForFinished() throws it again here. The
// event loop runs during the first wait, so work posted to this thread can finish.
bool initSucceeds(ThumunRepository& repo)
{
    QFuture<void> done = repo.init();
    (void)QTest::qWaitFor([&] { return done.isFinished(); }, 20000);
    try {
        done.waitForFinished();
    } catch (...) {
        return false;
    }
    return true;
}

// Hizb 1: thumuns 1..3 (3 without an opening); hizb 2 opens with 9; the file lists juz 2's
// first thumun (id 11) before one of juz 1 (id 10) to show "first in the file".
const char* kTable = R"({"thumuns": [
  {"id": 1, "name": "الحمد لله", "surah": "الفاتحة", "surahNumber": 1, "page": 1, "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1,
   "openingAyah": {"surah": 1, "ayah": 1}},
  {"id": 2, "name": "إن الذين كفروا", "surah": "البقرة", "surahNumber": 2, "page": 3, "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1,
   "openingAyah": {"surah": 2, "ayah": 6}},
  {"id": 3, "name": "وإذا لقوا", "surah": "البقرة", "page": 3, "hizb": 1, "quarter": 2, "juz": 1, "naqza": 1,
   "openingAyah": null},
  {"id": 9, "name": "سيقول السفهاء", "surah": "ءال عمران", "page": 22, "hizb": 2, "quarter": 5, "juz": 1, "naqza": 1,
   "openingAyah": {"surah": 2, "ayah": 142}},
  {"id": 11, "name": "تلك الرسل", "surah": "آل عمران", "page": 42, "hizb": 5, "quarter": 17, "juz": 2, "naqza": 1,
   "openingAyah": {"surah": 2, "ayah": 253}},
  {"id": 10, "name": "واذكروا", "surah": "الليل", "page": 32, "hizb": 3, "quarter": 9, "juz": 1, "naqza": 1,
   "openingAyah": {"surah": 2, "ayah": 203}}
]})";

} // namespace

// The asset folder is shared by all tests, but init() writes the standard table again before each
// one, so a test may overwrite it freely.
class TestThumunRepository : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;

    void writeTable(const QByteArray& json)
    {
        const QString path = m_assets.filePath("assets/data/quran_thumun.json");
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Truncating matters because tests replace a long table with a shorter one, and a leftover
        // tail would spoil the JSON. The file is flushed and closed when f goes out of scope,
        // before any repository reads it.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(json);
    }

private slots:
    // Sets the variable again for each test and data row, since sampleTable() points it at another
    // folder.
    void init()
    {
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        writeTable(kTable);
    }

    void findsTheThumunOfAnAyah_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("thumun"); // 0: none
        QTest::newRow("the very first ayah") << 1 << 1 << 1;
        QTest::newRow("inside the first thumun") << 2 << 5 << 1;
        QTest::newRow("the opening of thumun 2") << 2 << 6 << 2;
        // Thumun 3 has no opening and is passed over, so the answer stays with thumun 2, which
        // opens at 2:6.
        QTest::newRow("past a thumun without opening") << 2 << 100 << 2;
        QTest::newRow("the ayah before 2:142") << 2 << 141 << 2;
        QTest::newRow("2:142 itself") << 2 << 142 << 9;
        // Every opening of the table lies before 114:6. The expected thumun is the one listed last
        // in the file, 10 with its opening at 2:203, and not 11, which opens later at 2:253 but is
        // listed before it.
        QTest::newRow("past the last") << 114 << 6 << 10;
    }
    void findsTheThumunOfAnAyah()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, thumun);
        ThumunRepository repo;
        QVERIFY(initSucceeds(repo));
        const std::optional<ThumunModel> info = repo.getInfoForAyah(surah, ayah);
        // No thumun in the table has the id 0, so it can stand for no answer.
        QCOMPARE(info ? info->id : 0, thumun);
    }

    void noAyahBeforeTheFirstOpening()
    {
        writeTable(R"({"thumuns": [{"id": 1, "name": "x", "surah": "y", "page": 1, "hizb": 1, "quarter": 1,
                       "juz": 1, "naqza": 1, "openingAyah": {"surah": 2, "ayah": 1}}]})");
        ThumunRepository repo;
        QVERIFY(initSucceeds(repo));
        // The surah is compared before the ayah: 1:7 comes before 2:1 although 7 is greater than
        // 1, so no thumun has opened yet.
        QCOMPARE(repo.getInfoForAyah(1, 7), std::nullopt);
    }

    void readsTheTable()
    {
        ThumunRepository repo;
        QVERIFY(!repo.isLoaded());
        // Before loading, the lookups give empty answers instead of failing, even for 2:6, which
        // is an opening in the table.
        QVERIFY(repo.firstThumnPerHizb().isEmpty());
        QCOMPARE(repo.getInfoForAyah(2, 6), std::nullopt);
        QVERIFY(initSucceeds(repo));
        const QList<ThumunModel> all = repo.all();
        QCOMPARE(all.size(), 6);
        QCOMPARE(all.at(1).openingAyah, std::optional<ThumunAyahRef>({2, 6}));
        QCOMPARE(all.at(2).openingAyah, std::nullopt);
        QCOMPARE(all.at(2).surahNumber, std::nullopt); // "البقرة" is no alias
        // This entry and the next two have no surahNumber in the file; their numbers come from the
        // aliases of their surah names.
        QCOMPARE(all.at(3).surahNumber, std::optional<int>(3));
        QCOMPARE(all.at(4).surahNumber, std::optional<int>(3));
        QCOMPARE(all.at(5).surahNumber, std::optional<int>(92));

        const auto ids = [](const QList<ThumunModel>& list) {
            QList<int> out;
            for (const ThumunModel& t : list)
                out.append(t.id);
            return out;
        };
        // The result is ordered by hizb and not by place in the file: thumun 10 of hizb 3 comes
        // before thumun 11 of hizb 5, though the file lists 11 first.
        QCOMPARE(ids(repo.firstThumnPerHizb()), (QList<int>{1, 9, 10, 11}));
        // Thumun 10 also belongs to juz 1 but comes after thumun 1 in the file, so it is not the
        // first of its juz.
        QCOMPARE(ids(repo.firstThumnPerJuz()), (QList<int>{1, 11}));
        QCOMPARE(ids(repo.firstThumnPerNaqza()), (QList<int>{1}));
        QVERIFY(initSucceeds(repo)); // a second init does nothing
    }

    // Only some surah names have a number here, mainly those with more than one spelling. The
    // number 0 stands for a name that is not an alias, as with surah 2, and vowel marks do not
    // hinder a match.
    void surahNumbersOfAliases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("آل عمران") << QString::fromUtf8("آل عمران") << 3;
        QTest::newRow("ءال عمران") << QString::fromUtf8("ءال عمران") << 3;
        QTest::newRow("vocalised") << QString::fromUtf8("سَبَأ") << 34;
        QTest::newRow("النبأ") << QString::fromUtf8("النبأ") << 78;
        QTest::newRow("اليل") << QString::fromUtf8("اليل") << 92;
        QTest::newRow("الليل") << QString::fromUtf8("الليل") << 92;
        QTest::newRow("another surah") << QString::fromUtf8("البقرة") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void surahNumbersOfAliases()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(thumunSurahNumberFromName(name).value_or(0), number);
    }

    void aTableOfTheWrongShapeFailsAndIsRetried_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A number written as 3.0 is refused although its value is whole; the integer fields have
        // to be written as integers.
        QTest::newRow("page 3.0") << QByteArray(R"({"thumuns": [{"id": 1, "name": "x", "surah": "y", "page": 3.0,
            "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1}]})");
        QTest::newRow("name missing") << QByteArray(R"({"thumuns": [{"id": 1, "surah": "y", "page": 3,
            "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1}]})");
        // An opening that is present but of the wrong kind fails the whole table, unlike one that
        // is null or left out, which only means that there is none.
        QTest::newRow("opening ayah a text") << QByteArray(R"({"thumuns": [{"id": 1, "name": "x", "surah": "y", "page": 3,
            "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1, "openingAyah": "2:1"}]})");
        QTest::newRow("opening surah 2.0") << QByteArray(R"({"thumuns": [{"id": 1, "name": "x", "surah": "y", "page": 3,
            "hizb": 1, "quarter": 1, "juz": 1, "naqza": 1, "openingAyah": {"surah": 2.0, "ayah": 1}}]})");
        QTest::newRow("no list") << QByteArray(R"({"thumun": []})");
        QTest::newRow("not JSON") << QByteArray("{");
    }
    void aTableOfTheWrongShapeFailsAndIsRetried()
    {
        QFETCH(QByteArray, json);
        writeTable(json);
        ThumunRepository repo;
        QVERIFY(!initSucceeds(repo));
        QVERIFY(!repo.isLoaded());
        QVERIFY(repo.firstThumnPerJuz().isEmpty());
        // The same repository is used again, so a failed init() must not be kept as its final
        // state: the next call has to read the file anew.
        writeTable(kTable);
        QVERIFY(initSucceeds(repo));
        QCOMPARE(repo.all().size(), 6);
    }

    void anOpeningWithoutOneOfItsKeysIsNone()
    {
        // A missing key, a null value and a default JsonValue all give none without throwing, so
        // an incomplete reference does not stop a table from loading.
        QCOMPARE(ThumunAyahRef::fromJson(JsonValue::parseOrThrow(R"({"surah": 2})")), std::nullopt);
        QCOMPARE(ThumunAyahRef::fromJson(JsonValue::parseOrThrow(R"({"surah": 2, "ayah": null})")), std::nullopt);
        QCOMPARE(ThumunAyahRef::fromJson(JsonValue()), std::nullopt);
    }

    void marksTheEighthsOfAHizb()
    {
        ThumunRepository repo;
        QVERIFY(initSucceeds(repo));
        // A hizb has eight marks even when the table lacks some of its thumuns. Here only 1 to 3
        // exist, so the other five carry no verse.
        const QList<DivisionMark> marks = divisionMarksOfHizb(repo.all(), 1, 5);
        QCOMPARE(marks.size(), 8);
        QStringList titles;
        for (const DivisionMark& m : marks)
            titles.append(m.title);
        // The first mark has the title of the hizb itself. After it, the even eighths and the odd
        // ones take turns with two titles.
        QCOMPARE(titles, QString::fromUtf8("حزب ثمن ربع ثمن ربع ثمن ربع ثمن").split(u' '));
        QCOMPARE(marks.at(1).thumn, std::optional<int>(2));
        QCOMPARE(marks.at(1).surah, std::optional<int>(2));
        QCOMPARE(marks.at(1).ayah, std::optional<int>(6));
        QCOMPARE(marks.at(2).surah, std::nullopt); // thumun 3 has no opening
        QCOMPARE(marks.at(5).surah, std::nullopt); // no thumun 6 in the table
        QCOMPARE(marks.at(7).eighth, std::optional<int>(8));
        // The table has no thumun 8, so the mark takes the page given as the last argument, 5.
        QCOMPARE(marks.at(7).page, 5);
        // With eight thumuns to a hizb, the second hizb opens with thumun 9, whose opening is
        // 2:142.
        QCOMPARE(divisionMarksOfHizb(repo.all(), 2, 9).first().ayah, std::optional<int>(142));
        const DivisionMark sajda = DivisionMark::sajdaMark(176);
        // A sajda is no division of the text, so the fields that tie a mark to a thumun, a hizb or
        // an eighth stay empty.
        QVERIFY(sajda.sajda && !sajda.thumn && !sajda.hizb && !sajda.eighth);
        QCOMPARE(sajda.title, QString::fromUtf8("سجدة"));
    }

    // The sample table: 480 thumuns, eight a hizb, and each with an opening verse.
    void sampleTable()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (root.isEmpty() || !QFile::exists(root + "/assets/data/quran_thumun.json"))
            QSKIP("SQ_SAMPLE_ASSET_DIR does not hold quran_thumun.json");
        qputenv("SQ_ASSET_DIR", root.toUtf8());
        ThumunRepository repo;
        QVERIFY(initSucceeds(repo));
        // The three counts belong together: 60 hizbs of eight thumuns make 480, and two hizbs make
        // each of the 30 juzs.
        QCOMPARE(repo.all().size(), 480);
        QCOMPARE(repo.firstThumnPerHizb().size(), 60);
        QCOMPARE(repo.firstThumnPerJuz().size(), 30);
        QCOMPARE(repo.getInfoForAyah(1, 1)->id, 1);
    }
};

// Loading needs an event loop but no windows, so the test runs on a core application.
QTEST_GUILESS_MAIN(TestThumunRepository)
#include "tst_thumun_repository.moc"
