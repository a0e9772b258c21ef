// The readers of the packaged study assets over small assets written at set-up (gzip, Brotli
// and plain, as packaged): the word readings index, the study content (quiz, extras, groups,
// rare words), the reasons of revelation, the similar ayahs, the graded glossary and the ten
// readings; then the sample assets when they are built.

#include "data/study/asset_ayah_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/study_asset_json.h"
#include "data/study/study_content_repository.h"
#include "data/study/vererivoru_extras_repository.h"
#include "data/study/word_readings_index.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "core/json/json_asset.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_words/mushaf_word_asset.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace study_assets_test {

// Waits with the event loop running, for up to 20 seconds, and returns the value. result()
// rethrows a stored exception, so a failed read ends the calling test; use assetFailure() where
// the failure is what is expected.
template <class T>
T assetResult(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a study asset read did not finish");
    return future.result();
}

// The failure text of a future that must fail; empty when it did not.
template <class T>
QString assetFailure(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 20000))
        qFatal("a study asset read did not finish");
    try {
        // Rethrows a stored exception as result() does, but without fetching a value.
        future.waitForFinished();
        return {};
    } catch (const std::exception& error) {
        // An exception with an empty message is reported as "failed", because an empty return
        // means that nothing was thrown.
        return QString::fromUtf8(error.what()).isEmpty() ? u"failed"_s : QString::fromUtf8(error.what());
    }
}

// Malformed JSON in a test's own literal throws here, before the code under test is reached.
JsonValue parsed(const char* json)
{
    return JsonValue::parseOrThrow(QByteArray(json));
}

// A word readings asset: three rules, texts and reasons, and note groups.
const char* kReadings = R"({
 "ayahs": {
  "2:5": [[1, 1, 0, 0, 0, -1, 0, 0, [[1, 0, [], 0, 1]]],
          [1, 2, 0, 0, -1, 1, 0, 0, [[7, 1, [0], 2, -1]]]],
  "2:6": [[4, 3, 0, 0, 2, -1, -1, 0, []], [2, 1, 0, 0, -1, -1, 1, 0, []], [4, 1, 0, 0, -1, -1, -1, 0, []]],
  "2:7": [[1, 2, 0, 0, -1, -1, -1, 0, [[2, 0, [0, 1], 3, -1], [2, 1, [1, 0, 2], 3, -1], [1, 0, [2], 3, -1], [3, 0, [2], 3, -1]]]],
  "2:8": [[1, 1, 0, 0, 0, -1, -1, 0, [[1, 0, [], 9, -1]]]],
  "2:9": [[1, 1, 0, 0, 5, -1, -1, 0, []]]
 },
 "rules": ["الصلة", "الإدغام", "المد"],
 "texts": ["يقرؤها بالمد، بترك الهمز، مع الصلة", "قصيرة", "نص ثالث", "نص"],
 "why": ["السبب الأول", "السبب الثاني"],
 "raw": ["x"],
 "notes": [[["قراءة أ", 3, "نافع وحفص"], ["قراءة ب", 0, "غيرهما"]], [["وصل", 1, "قالون"]], [["ثالثة", 2, "حفص"]]]
})";

// Parses kReadings afresh on each call. A row starts with the word and its tier; its fifth to
// eighth values index the notes of the word alone, the notes of the word joined to the next, the
// reasons and the raw texts, where -1 in the first three means none. The last value lists
// statements, each starting with kind, joined flag, rule indexes and text index. 2:8 and 2:9 point
// past the texts and the notes, yet parsing succeeds, since reading() is what looks the indexes
// up.
WordReadingsIndex readingsIndex()
{
    return WordReadingsIndex::parse(parsed(kReadings));
}

class AssetFolder
{
public:
    // The variable belongs to the whole process, so the folder made last is the one that is read.
    // Make the folder before the first read of the repository under test.
    AssetFolder() { qputenv("SQ_ASSET_DIR", m_dir.path().toUtf8()); }
    // The body runs before m_dir is destroyed, so the variable is unset while the folder still
    // exists.
    ~AssetFolder() { qunsetenv("SQ_ASSET_DIR"); }

    // Written as the path's ending says: ".gz" gzip, ".br" Brotli, else plain.
    void write(const QString& key, const QByteArray& json) const
    {
        const QString path = m_dir.filePath(key);
        // A key may name folders, and QFile does not create them when it opens a file for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        if (key.endsWith(u".gz"))
            file.write(gzipCompress(json));
        else if (key.endsWith(u".br"))
            file.write(brotliCompress(json));
        else
            file.write(json);
    }
    void write(const char* key, const char* json) const { write(QString::fromLatin1(key), QByteArray(json)); }

private:
    QTemporaryDir m_dir;
};

// A study content port over a readings index of the test's own.
class ReadingsOnly final : public StudyContentRepository
{
public:
    explicit ReadingsOnly(WordReadingsIndex index) : m_index(std::move(index)) {}
    // Only readings() has data here. The other answers are ready and empty, so a test over this
    // port touches no asset file.
    QFuture<QList<QuizQuestion>> quiz() override { return readyFuture(QList<QuizQuestion>()); }
    QFuture<WordReadingsIndex> readings() override { return readyFuture(m_index); }
    QFuture<std::optional<QString>> surahAims(int) override { return readyFuture(std::optional<QString>()); }
    QFuture<std::optional<AyahRangeNote>> passage(int, int) override { return readyFuture(std::optional<AyahRangeNote>()); }
    QFuture<QList<AyahRangeNote>> benefits(int, int) override { return readyFuture(QList<AyahRangeNote>()); }
    QFuture<TanzilIndex> tanzilat() override { return readyFuture(TanzilIndex()); }
    QFuture<QList<PlacedMeaning>> gharib(int, int) override { return readyFuture(QList<PlacedMeaning>()); }
    QFuture<QList<PlacedMeaning>> gharibFor(int, int, int, int) override { return readyFuture(QList<PlacedMeaning>()); }

private:
    WordReadingsIndex m_index;
};

// The first surah whose ayahs 1..5 keep their numbers in both narrations.
int surahNumberedAlike()
{
    // Both mappings must give back exactly the same single number for ayahs 1 to 5, so a surah
    // whose first ayahs are split, joined or shifted is passed over. The inner loop stops at the
    // first difference.
    for (int surah = 1; surah <= 114; ++surah) {
        bool same = true;
        for (int ayah = 1; ayah <= 5 && same; ++ayah)
            same = qalunAyahNumbersForTafsir(surah, ayah) == QList<int>{ayah}
                && wordAyahNumbersForQalun(surah, ayah) == QList<int>{ayah};
        if (same)
            return surah;
    }
    // 0 is no surah number, so the caller can test for it before using the result.
    return 0;
}

} // namespace study_assets_test

using namespace study_assets_test;

class TstStudyAssets : public QObject
{
    Q_OBJECT

private slots:
    // The numeral setting is global and asbabOverTwoHafsAyahs() turns it on, so it is put back
    // before each test.
    void init() { setNumeralsUseEastern(false); }

    // Word readings index.

    void reasonsSharedOnce()
    {
        // Word 1 of 2:5 has two rows, and reading() merges them: the first brings the two notes of
        // the word alone, the second the one note of the joined pair. Both rows point to reason 0,
        // which is given once.
        const WordReading r = readingsIndex().reading(2, 5, 1);
        QCOMPARE(r.why, std::optional<QString>(u"السبب الأول"_s));
        QCOMPARE(r.readings.size(), 2);
        QCOMPARE(r.readings[1].kind, u"other"_s); // kind 7
        QVERIFY(r.readings[1].whenJoined);
        QCOMPARE(r.readings[1].rules, QStringList{u"الصلة"_s});
        QCOMPARE(r.wordRows.size(), 2);
        QCOMPARE(r.pairRows.size(), 1);
    }

    void firstRowDecidesTheTier_data()
    {
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("word");
        QTest::addColumn<int>("tier"); // -1: none
        // The tier is the second value of the row: 1 is farsh, 2 is usul and 3 is khilaf.
        QTest::newRow("farsh first") << 5 << 1 << int(ReadingTier::Farsh);
        // Word 4 of 2:6 has a khilaf row and, after another word's row, a farsh row. The first in
        // the asset decides, so the order of rows in the asset matters.
        QTest::newRow("khilaf, then farsh") << 6 << 4 << int(ReadingTier::Khilaf);
        QTest::newRow("usul") << 7 << 1 << int(ReadingTier::Usul);
        // The ayah has rows, but none for word 3; the next case has no rows for the ayah at all.
        // Both answer no tier.
        QTest::newRow("no rows") << 6 << 3 << -1;
        QTest::newRow("no ayah") << 10 << 1 << -1;
    }
    void firstRowDecidesTheTier()
    {
        QFETCH(int, ayah);
        QFETCH(int, word);
        QFETCH(int, tier);
        const std::optional<ReadingTier> got = readingsIndex().tierOf(2, ayah, word);
        QCOMPARE(got ? int(*got) : -1, tier);
        // tierOf() and reading() must agree, also when there is no tier.
        QCOMPARE(readingsIndex().reading(2, ayah, word).tier, got);
    }

    void usulRulesOnce()
    {
        // The four statements name rules 0 and 1, then 1, 0 and 2, then 2, then 2 again. Kind 2 is
        // usul, so only the first two count: 0 and 1 come from the first, and the second adds just
        // 2, which gives 0, 1, 2 in the order first met.
        const WordReading r = readingsIndex().reading(2, 7, 1);
        // Two usul statements share their rules; farsh and other statements add none.
        QCOMPARE(r.rules(), (QStringList{u"الصلة"_s, u"الإدغام"_s, u"المد"_s}));
        // The statement itself keeps its own order 1, 0, 2; only the combined list drops repeats.
        QCOMPARE(r.readings[1].rules, (QStringList{u"الإدغام"_s, u"الصلة"_s, u"المد"_s}));
        QCOMPARE(r.readings[2].kind, u"farsh"_s);
        QCOMPARE(r.readings[3].kind, u"other"_s);
        QCOMPARE(r.why, std::nullopt);
    }

    void says_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("says");
        // A statement wins over the text and is returned as it stands, with its spaces. The clause
        // of leaving out in the text plays no part.
        QTest::newRow("a short statement") << u"نص طويل، بترك كذا"_s << u"  قصير  "_s << u"  قصير  "_s;
        // With no statement the text is cut at its Arabic commas, the clauses of leaving out are
        // dropped and the rest is joined again, so the double space after the first comma becomes
        // one.
        QTest::newRow("a clause of leaving out between two") << u"أولى،  بترك الهمز، ثالثة"_s << QString()
                                                              << u"أولى، ثالثة"_s;
        // Four different openings of such a clause, each after a comma. All are dropped, and only
        // the first piece remains.
        QTest::newRow("omission clauses") << u"يمد، وعدم الصلة، مع ترك الإمالة، بلا غنة، بدون روم"_s << QString()
                                          << u"يمد"_s;
        // Here no comma separates the clause, so it has to be cut from the end of its piece.
        QTest::newRow("a trailing clause without a comma") << u"يقرأ بالفتح مع ترك الإمالة"_s << QString()
                                                           << u"يقرأ بالفتح"_s;
        // The first piece starts with leaving out as well, but dropping it would remove the main
        // point of the text.
        QTest::newRow("the first piece is always kept") << u"ترك الهمز، وصل"_s << QString() << u"ترك الهمز، وصل"_s;
    }
    void says()
    {
        QFETCH(QString, text);
        QFETCH(QString, statement);
        QFETCH(QString, says);
        QalunReading reading;
        reading.text = text;
        // QString() in the rows above is null and means no statement, so the optional stays empty
        // and says() turns to the text.
        if (!statement.isNull())
            reading.statement = statement;
        QCOMPARE(reading.says(), says);
    }

    void wordsOfAyahInAssetOrder()
    {
        // The rows of 2:6 are for words 4, 2 and 4 again. Each word is listed once, where it first
        // appears, and the list is not sorted by number.
        QCOMPARE(readingsIndex().wordsOfAyah(2, 6), (QList<int>{4, 2}));
        QCOMPARE(readingsIndex().wordsOfAyah(2, 60), QList<int>{});
        // An index parsed from no data answers like an ayah without rows.
        QCOMPARE(WordReadingsIndex::parse(std::nullopt).wordsOfAyah(2, 6), QList<int>{});
    }

    void noteFlags()
    {
        const QList<ReadingRow> rows = readingsIndex().reading(2, 5, 1).wordRows;
        // The flag value 3 sets both marks and 0 sets neither. Bit 1 stands for Qalun, as the pair
        // row below with flag 1 shows, and bit 2 for Hafs.
        QCOMPARE(rows[0], (ReadingRow{u"قراءة أ"_s, true, true, u"نافع وحفص"_s}));
        QCOMPARE(rows[1], (ReadingRow{u"قراءة ب"_s, false, false, u"غيرهما"_s}));
        // A row of the first word with its own and its joined rows.
        QCOMPARE(readingsIndex().reading(2, 5, 1).pairRows.first().qalun, true);
    }

    void noDataAnswersEmpty()
    {
        // nullopt stands for an asset that is not there. The index is still usable, and each part
        // of its answer is empty.
        const WordReadingsIndex none = WordReadingsIndex::parse(std::nullopt);
        const WordReading r = none.reading(2, 5, 1);
        QVERIFY(!r.tier && r.readings.isEmpty() && r.wordRows.isEmpty() && r.pairRows.isEmpty() && !r.why);
    }

    void badReadingsRaise_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Tells when the error appears. The ayah keys, the rows being lists and the word numbers
        // are checked by parse(); row lengths, indexes and notes are checked only when reading()
        // builds the answer for that word.
        QTest::addColumn<bool>("atParse");
        QTest::newRow("key without a colon") << QByteArray(R"({"ayahs": {"25": []}})") << true;
        QTest::newRow("key not decimal") << QByteArray(R"({"ayahs": {"2:x": []}})") << true;
        QTest::newRow("key with a sign") << QByteArray(R"({"ayahs": {"-2:5": []}})") << true;
        QTest::newRow("word not an integer") << QByteArray(R"({"ayahs": {"2:5": [["1"]]}})") << true;
        QTest::newRow("row not a list") << QByteArray(R"({"ayahs": {"2:5": [1]}})") << true;
        // Six values, where the complete rows have nine. The word number is readable, so parsing
        // passes and reading() fails.
        QTest::newRow("short row") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, -1, -1]]}})") << false;
        // Text index 3 into a list of one text. The next rows do the same for the rules, the
        // reasons, the raw texts and the notes, each with the other indexes kept valid or at -1.
        QTest::newRow("text index outside") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, -1, -1, -1, 0, [[1, 0, [], 3, -1]]]]}, "texts": ["a"], "raw": ["r"]})") << false;
        QTest::newRow("rule index outside") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, -1, -1, -1, 0, [[2, 0, [1], 0, -1]]]]}, "texts": ["a"], "rules": ["r"], "raw": ["r"]})") << false;
        QTest::newRow("why index outside") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, -1, -1, 4, 0, []]]}, "raw": ["r"]})") << false;
        QTest::newRow("raw index outside") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, -1, -1, -1, 2, []]]}, "raw": ["r"]})") << false;
        QTest::newRow("notes index outside") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, 1, -1, -1, 0, []]]}, "raw": ["r"], "notes": [[]]})") << false;
        // A note has three values: the reading, the flags and the readers. This one stops after
        // the flags.
        QTest::newRow("short note row") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, 0, -1, -1, 0, []]]}, "raw": ["r"], "notes": [[["a", 1]]]})") << false;
        QTest::newRow("flags a text") << QByteArray(R"({"ayahs": {"2:5": [[1, 1, 0, 0, 0, -1, -1, 0, []]]}, "raw": ["r"], "notes": [[["a", "1", "b"]]]})") << false;
    }
    void badReadingsRaise()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, atParse);
        const JsonValue value = JsonValue::parseOrThrow(json);
        if (atParse) {
            QVERIFY_THROWS_EXCEPTION(StudyFormatError, WordReadingsIndex::parse(value));
            // Without the return, the same bad value would be parsed again below, outside the
            // check for the exception.
            return;
        }
        // This parse has to succeed. If a check moved from reading() into parse(), the exception
        // would be thrown here, outside the macro, and the test would fail.
        const WordReadingsIndex index = WordReadingsIndex::parse(value);
        QVERIFY_THROWS_EXCEPTION(StudyFormatError, index.reading(2, 5, 1));
    }

    // Study content.

    void groupTitles()
    {
        // Passing true asks for Eastern digits directly, so the titles do not depend on the global
        // setting that init() turns off.
        const auto format = [](int n) { return formatNumerals(QString::number(n), true); };
        // The second member is the number shown in the title. A group of 1 gets a word of its own
        // instead of a number, 4 gets the numbered title, and 0 is treated like 1.
        QCOMPARE((TanzilGroup{1, 1, std::nullopt, {}}.title(format)), u"غريبة"_s);
        QCOMPARE((TanzilGroup{1, 4, std::nullopt, {}}.title(format)), u"تنزيلة ٤"_s);
        QCOMPARE((TanzilGroup{1, 0, std::nullopt, {}}.title(format)), u"غريبة"_s);
    }

    void placesOverSeveralAyahs()
    {
        // A place holds the surah second, then the first ayah, its first word and the last ayah;
        // the inner list is flat pairs of ayah and word. The first place of group 9 therefore runs
        // from 4:5, word 2, into 4:7.
        const TanzilIndex index = TanzilIndex::parse(parsed(R"({"groups": [
            {"id": 9, "n": 3, "b": "سطر\nسطر", "p": [[0, 4, 5, 2, 7, 0, [5, 2, 6, 1, 6, 3, 7, 1, 8]],
                                                    [0, 4, 9, 1, 9, 2, [9, 1]]]},
            {"id": 10, "n": 1, "p": [[0, 4, 6, 4, 6, 4, [6, 4]]]}]})"));
        QCOMPARE(index.groups().size(), 2);
        QCOMPARE(index.groups()[0].b, std::optional<QString>(u"سطر\nسطر"_s));
        QCOMPARE(index.groups()[1].b, std::nullopt);
        // Ayah 6 is neither the first nor the last ayah of the place, so ofAyah() has to look at
        // the whole range and not only at its ends.
        for (int ayah : {5, 6, 7})
            QVERIFY(!index.ofAyah(4, ayah).isEmpty());
        // The stray 8 at the end of the word list must not stretch the place, which ends at ayah
        // 7.
        QVERIFY(index.ofAyah(4, 8).isEmpty());
        QCOMPARE(index.ofAyah(4, 6).size(), 2); // both groups, in asset order
        QCOMPARE(index.ofAyah(4, 6)[1].first.id, 10);
        // An odd last value is ignored.
        QCOMPARE(index.groups()[0].places[0].words,
                 (QList<std::pair<int, int>>{{5, 2}, {6, 1}, {6, 3}, {7, 1}}));
        QList<int> marks;
        // Marks are single words and not places: group 9 gives words 1 and 3 of ayah 6, and group
        // 10 gives word 4.
        for (const TanzilMark& mark : index.marksOfAyah(4, 6))
            marks << mark.word;
        QCOMPARE(marks, (QList<int>{1, 3, 4}));
        QCOMPARE(index.marksOfAyah(4, 5).size(), 1);
        // Each mark carries the place it belongs to, here the one that starts at word 2.
        QCOMPARE(index.marksOfAyah(4, 5)[0].place.fromWord, 2);
        QVERIFY(TanzilIndex::parse(std::nullopt).ofAyah(4, 5).isEmpty());
    }

    void gharibCovering_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("meanings");
        // A row gives its first word, its number of words, a book index and the meaning. Only runs
        // that cover the whole range count: 3 with length 2 covers 3 to 4, and 2 with length 4
        // covers 2 to 5. The shorter run comes first, and the last row, equal once trimmed, is
        // dropped.
        QTest::newRow("3..4") << 3 << 4 << QStringList{u"ثلاث وأربع"_s, u"من اثنين"_s};
        // For word 4 alone the runs have lengths 1, 2, 2 and 4. The two of equal length keep their
        // asset order.
        QTest::newRow("4") << 4 << 4 << QStringList{u"أربع"_s, u"ثلاث وأربع"_s, u"أربع وخمس"_s, u"من اثنين"_s};
        // The run that starts at word 2 does not cover word 1, so touching the range is not
        // enough.
        QTest::newRow("1..2") << 1 << 2 << QStringList{};
    }
    void gharibCovering()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, meanings);
        AssetFolder assets;
        assets.write(PackagedStudyContentRepository::kGharibAsset, R"({"books": ["كتاب أ", "كتاب ب"], "ayahs": {
            "3:7": [[2, 4, 0, "من اثنين"], [3, 2, 1, "ثلاث وأربع"], [4, 2, 0, "أربع وخمس"], [4, 1, 5, "أربع"],
                    [3, 2, 0, "  ثلاث وأربع "]]}})");
        PackagedStudyContentRepository content;
        QStringList got;
        for (const PlacedMeaning& m : assetResult(content.gharibFor(3, 7, from, to)))
            got << m.meaning;
        QCOMPARE(got, meanings);
        // gharib() gives the plain rows of the ayah: nothing is sorted or dropped, and the
        // repeated meaning is still there, which makes five.
        const QList<PlacedMeaning> all = assetResult(content.gharib(3, 7));
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[1].book, u"كتاب ب"_s);
        QCOMPARE(all[3].book, QString()); // past the end of the books
        QVERIFY(assetResult(content.gharib(3, 8)).isEmpty());
        // Several calls on one repository load the asset once.
        QCOMPARE(content.loadsOf(QString::fromLatin1(PackagedStudyContentRepository::kGharibAsset)), 1);
    }

    void gharibNegativeBookFails()
    {
        AssetFolder assets;
        assets.write(PackagedStudyContentRepository::kGharibAsset, R"({"books": [], "ayahs": {"3:7": [[2, 1, -1, "x"]]}})");
        PackagedStudyContentRepository content;
        QVERIFY(!assetFailure(content.gharib(3, 7)).isEmpty());
        // The failure comes back on a second call. A negative book index is an error, unlike one
        // past the end of the books, which gives an empty name.
        QVERIFY(!assetFailure(content.gharib(3, 7)).isEmpty());
        // Only the ayah with the bad row fails; others in the same asset still answer.
        QVERIFY(assetResult(content.gharib(3, 8)).isEmpty());
    }

    void extras()
    {
        AssetFolder assets;
        assets.write(PackagedStudyContentRepository::kExtrasAsset, R"({
            "aims": {"2": "مقاصد البقرة"},
            "topics": [[2, 1, 5, "x"], [2, 3, 9], [3, 1, 4]],
            "benefits": [[2, 1, 5, ["أ", "ب"]], [2, 4, 4, ["ج"]], [2, 6, 7, ["د"]]]})");
        PackagedStudyContentRepository content;
        QCOMPARE(assetResult(content.surahAims(2)), std::optional<QString>(u"مقاصد البقرة"_s));
        QCOMPARE(assetResult(content.surahAims(3)), std::nullopt);
        // Ayah 4 lies in both 1 to 5 and 3 to 9, and the first row in the asset wins. The fourth
        // value of that row does not reach the note, whose texts stay empty.
        QCOMPARE(assetResult(content.passage(2, 4)), std::optional<AyahRangeNote>(AyahRangeNote{1, 5, {}}));
        QCOMPARE(assetResult(content.passage(2, 7)), std::optional<AyahRangeNote>(AyahRangeNote{3, 9, {}}));
        // Ayah 10 is past the end of the last range, 3 to 9, whose end is included.
        QCOMPARE(assetResult(content.passage(2, 10)), std::nullopt);
        // Unlike passage(), benefits() returns each range that holds the ayah: 1 to 5 and 4 to 4,
        // but not 6 to 7.
        QCOMPARE(assetResult(content.benefits(2, 4)),
                 (QList<AyahRangeNote>{{1, 5, {u"أ"_s, u"ب"_s}}, {4, 4, {u"ج"_s}}}));
        QVERIFY(assetResult(content.benefits(3, 1)).isEmpty());
    }

    void quizRowsOfNine()
    {
        AssetFolder assets;
        assets.write(PackagedStudyContentRepository::kQuizAsset,
                     R"({"q": [[2, 0, 5, 1, 2, "ذلك الكتاب", "صح", "خطأ١", "خطأ٢"]]})");
        PackagedStudyContentRepository content;
        const QList<QuizQuestion> quiz = assetResult(content.quiz());
        // The second of the nine values does not appear in the question. The last three are the
        // right answer and the two wrong ones, which are kept together in a list.
        QCOMPARE(quiz, (QList<QuizQuestion>{{2, 5, 1, 2, u"ذلك الكتاب"_s, u"صح"_s, {u"خطأ١"_s, u"خطأ٢"_s}}}));
    }

    void badQuizFailsAndIsParsedAgain()
    {
        AssetFolder assets;
        assets.write(PackagedStudyContentRepository::kQuizAsset, R"({"q": [[2, "x", 5, 1, 2, "w", "a", "b", "c"]]})");
        PackagedStudyContentRepository content;
        // The second value is a text here. It is left out of the question but still has to be a
        // number.
        QVERIFY(!assetFailure(content.quiz()).isEmpty());
        QVERIFY(!assetFailure(content.quiz()).isEmpty());
        // Both calls failed, yet the asset was loaded once: the loaded content is kept although it
        // could not be turned into questions.
        QCOMPARE(content.loadsOf(QString::fromLatin1(PackagedStudyContentRepository::kQuizAsset)), 1);
    }

    void aMissingAssetIsReadOnce()
    {
        AssetFolder assets;
        PackagedStudyContentRepository content;
        const QString key = QString::fromLatin1(PackagedStudyContentRepository::kQuizAsset);
        QVERIFY(assetResult(content.quiz()).isEmpty());
        assets.write(key, R"({"q": [[2, 0, 5, 1, 2, "w", "a", "b", "c"]]})");
        // The asset exists by now, but the missing one was already remembered as empty.
        // AsbabAlNuzoolRepository and MutashabihatRepository differ: they look again after a
        // failed load.
        QVERIFY(assetResult(content.quiz()).isEmpty());
        QCOMPARE(content.loadsOf(key), 1);
        // Each of the other assets is missing as well and gives an empty answer instead of a
        // failure.
        QVERIFY(!assetResult(content.readings()).hasData());
        QVERIFY(assetResult(content.tanzilat()).groups().isEmpty());
        QVERIFY(assetResult(content.gharibFor(1, 1, 1, 1)).isEmpty());
        QCOMPARE(assetResult(content.surahAims(1)), std::nullopt);
    }

    void readingsAndGroupsFromTheirAssets()
    {
        AssetFolder assets;
        assets.write(QString::fromLatin1(PackagedStudyContentRepository::kReadingsAsset), QByteArray(kReadings));
        assets.write(PackagedStudyContentRepository::kTanzilAsset,
                     R"({"groups": [{"id": 1, "n": 2, "p": [[0, 1, 2, 1, 2, 2, [2, 1]]]}]})");
        PackagedStudyContentRepository content;
        // Both are asked for before either is awaited, so the second call may meet a load that is
        // still under way. Each future must get the full index.
        QFuture<WordReadingsIndex> first = content.readings();
        QFuture<WordReadingsIndex> second = content.readings();
        QCOMPARE(assetResult(first).wordsOfAyah(2, 6), (QList<int>{4, 2}));
        QCOMPARE(assetResult(second).wordsOfAyah(2, 6), (QList<int>{4, 2}));
        QCOMPARE(assetResult(content.tanzilat()).marksOfAyah(1, 2).size(), 1);
        // A malformed groups asset is an empty index, kept.
        AssetFolder broken;
        broken.write(PackagedStudyContentRepository::kTanzilAsset, R"({"groups": [{"id": "one"}]})");
        PackagedStudyContentRepository other;
        // The bad id makes the whole index empty instead of failing the call, unlike a malformed
        // quiz.
        QVERIFY(assetResult(other.tanzilat()).groups().isEmpty());
    }

    // Reasons of revelation, similar ayahs, graded glossary.

    void asbabOverTwoHafsAyahs()
    {
        // Fixes the numbering that the asset below relies on: one Qalun ayah stands for Hafs 197
        // and 198. If the mapping changed, the test would stop here and not at a puzzling text.
        QCOMPARE(wordAyahNumbersForQalun(2, 196), (QList<int>{197, 198}));
        // The entry for ayahs 1 to 5 needs a surah where both counts agree, so that the numbers in
        // its heading are the ones written in the asset.
        const int alike = surahNumberedAlike();
        QVERIFY(alike > 0);
        AssetFolder assets;
        assets.write(QString::fromLatin1(AsbabAlNuzoolRepository::kAsset),
                     QStringLiteral(R"({"meta": {"source": "المصدر"}, "entries": [
                         {"s": 2, "a": [197, 198], "text": "الأول"},
                         {"s": 2, "a": [198], "text": "الثاني"},
                         {"s": 2, "a": [], "text": "بلا آيات"},
                         {"s": %1, "a": [1, 2, 3, 4, 5], "text": "الجمع"}]})")
                         .arg(alike)
                         .toUtf8());
        AsbabAlNuzoolRepository asbab;
        // The source comes from the asset's meta, so it is empty until a read has loaded the
        // asset.
        QCOMPARE(asbab.source(), std::nullopt);
        // The first entry names both Hafs ayahs but is given once, and the second follows after a
        // blank line. It gets no heading about a range, since 197 and 198 are a single Qalun ayah.
        QCOMPARE(assetResult(asbab.getAsbab(2, 196)), std::optional<QString>(u"الأول\n\nالثاني"_s));
        QCOMPARE(asbab.source(), std::optional<QString>(u"المصدر"_s));
        QCOMPARE(assetResult(asbab.getAsbab(2, 1)), std::nullopt);
        setNumeralsUseEastern(true);
        // This entry covers five Qalun ayahs, so a line naming the range comes before the text,
        // with digits that follow the global setting.
        QCOMPARE(assetResult(asbab.getAsbab(alike, 3)), std::optional<QString>(u"الآيات من ١ إلى ٥\nالجمع"_s));
    }

    void asbabMissingIsRetried()
    {
        AssetFolder assets;
        AsbabAlNuzoolRepository asbab;
        QVERIFY(!assetFailure(asbab.getAsbab(2, 196)).isEmpty());
        // Still missing and still a failure: neither failed load is kept, so the asset written
        // next is found by the same repository.
        QVERIFY(!assetFailure(asbab.getAsbab(2, 196)).isEmpty());
        assets.write(AsbabAlNuzoolRepository::kAsset, R"({"meta": {"source": null}, "entries": [{"s": 2, "a": [197], "text": "<b>نص</b>"}]})");
        // Markup is stripped from the text, and a source of null counts as none.
        QCOMPARE(assetResult(asbab.getAsbab(2, 196)), std::optional<QString>(u"نص"_s));
        QCOMPARE(asbab.source(), std::nullopt);
    }

    void similarAyahs()
    {
        AssetFolder assets;
        // Listed under both Hafs ayahs of Qalun 2:196; 2:198 itself maps back to 2:196.
        assets.write(MutashabihatRepository::kAsset, R"({
            "2:197": [{"s": 3, "a": 10}, {"s": 2, "a": 198}, {"s": 5, "a": 2}],
            "2:198": [{"s": 3, "a": 10}, {"s": 2, "a": 197}, {"s": 6, "a": 1}]})");
        MutashabihatRepository similar;
        // Hafs 2:197 and 2:198 are read in turn. 3:10 is listed under both and kept once, the two
        // that lead back to 2:196 itself are dropped, and 5:2 and 6:1 remain in asset order.
        const QList<SimilarAyah> got = assetResult(similar.getSimilarAyahs(2, 196));
        // The answers are in Qalun numbers, so the expected ones go through the same mapping
        // instead of being written out.
        QList<SimilarAyah> expected{{3, qalunAyahNumbersForTafsir(3, 10).value(0)},
                                    {5, qalunAyahNumbersForTafsir(5, 2).value(0)},
                                    {6, qalunAyahNumbersForTafsir(6, 1).value(0)}};
        QCOMPARE(got, expected);
        QVERIFY(assetResult(similar.getSimilarAyahs(2, 5)).isEmpty());
    }

    void similarMissingIsRetried()
    {
        AssetFolder assets;
        MutashabihatRepository similar;
        // A missing asset is a failure that is not kept, so the read after the write succeeds.
        QVERIFY(!assetFailure(similar.getSimilarAyahs(2, 196)).isEmpty());
        assets.write(MutashabihatRepository::kAsset, R"({"2:197": [{"s": 3, "a": 10}]})");
        QCOMPARE(assetResult(similar.getSimilarAyahs(2, 196)).size(), 1);
    }

    void glossary()
    {
        AssetFolder assets;
        assets.write(PackagedNuzhaRepository::kAsset, R"({"ayahs": {
            "2:197": [[3, 0, "الحج", "حج", "القصد", null, 41]],
            "2:198": [[1, 7, "جناح", "جناح", "الإثم", "", 2]],
            "2:200": [[1, "x", "w", "f", "m", "", 1]]}})");
        PackagedNuzhaRepository nuzha;
        const QList<NuzhaEntry> entries = assetResult(nuzha.forAyah(2, 196));
        // The rows of both Hafs ayahs are put together, 197 before 198. The second and sixth
        // values of a row, such as 0 and null, are not part of the entry.
        QCOMPARE(entries, (QList<NuzhaEntry>{{3, u"الحج"_s, u"حج"_s, u"القصد"_s, 41}, {1, u"جناح"_s, u"جناح"_s, u"الإثم"_s, 2}}));
        QVERIFY(assetResult(nuzha.forAyah(2, 1)).isEmpty());
        // The text "x" stands where a number is expected. Only the ayah that holds this row fails,
        // as the reads above show. Hafs 200 is mapped first because forAyah() takes Qalun numbers.
        QVERIFY(!assetFailure(nuzha.forAyah(2, qalunAyahNumbersForTafsir(2, 200).value(0))).isEmpty());
    }

    void glossaryMissingStaysEmpty()
    {
        AssetFolder assets;
        PackagedNuzhaRepository nuzha;
        QVERIFY(assetResult(nuzha.forAyah(2, 196)).isEmpty());
        assets.write(PackagedNuzhaRepository::kAsset, R"({"ayahs": {"2:197": [[3, 0, "الحج", "حج", "القصد", null, 41]]}})");
        // The empty answer is kept, so an asset written later is not seen by this repository.
        QVERIFY(assetResult(nuzha.forAyah(2, 196)).isEmpty());
    }

    // Ten readings.

    void spokenWords()
    {
        // The quarter sign and the pieces made only of digits are dropped, in both sets of Eastern
        // digits. The end-of-ayah sign loses the digits attached to it but stays as a word, and
        // the double space adds no empty one.
        QCOMPARE(VererivoruExtrasRepository::spokenWords(u"۞ إِنَّ  ٱللَّهَ ١٢ ۝٣٤ ذَٰلِكَ ۱۲"_s),
                 (QStringList{u"إِنَّ"_s, u"ٱللَّهَ"_s, u"۝"_s, u"ذَٰلِكَ"_s}));
    }

    void qiraaRecords()
    {
        const WordReadingsIndex index = WordReadingsIndex::parse(parsed(R"({
            "ayahs": {"4:1": [[3, 1, 0, 0, 0, -1, -1, 0, []], [3, 1, 0, 0, -1, -1, -1, 0, []], [5, 1, 0, 0, -1, 1, -1, 0, []],
                              [1, 1, 0, 0, 2, -1, -1, 0, []]]},
            "raw": ["r"],
            "notes": [[["أ", 2, "حفص"], ["ب", 0, "غيرهما"], ["ج", 1, "قالون"]], [["د", 3, "الاثنان"]], [["هـ", 0, "لا أحد"]]]})"));
        // The rows are for word 3 twice, then 5, then 1. The result keeps that order and names
        // word 3 once. The list gives the texts of the ayah's words, with word 1 at position 0.
        const QList<QiraaAshrWord> words = qiraaWordsOf(index, 4, 1, {u"و1"_s, u"و2"_s, u"و3"_s, u"و4"_s, u"و5"_s});
        QCOMPARE(words.size(), 3); // word 3 once, word 5 two-word only, word 1
        QCOMPARE(words[0].word, 3);
        QCOMPARE(words[0].kind, u"word"_s);
        QCOMPARE(words[0].text, u"و3"_s);
        QStringList readings;
        for (const QiraaAshrRow& row : words[0].rows)
            readings << row.reading;
        // The asset has the flags 2, 0 and 1 in this order. The row with Qalun's flag moves to the
        // front and the other two keep their order.
        QCOMPARE(readings, (QStringList{u"ج"_s, u"أ"_s, u"ب"_s})); // the narration's row first
        QCOMPARE(words[0].rows[1].narrations, QStringList{u"حفص عن عاصم"_s});
        QCOMPARE(words[1].kind, u"two"_s); // on the last word: the word alone
        QCOMPARE(words[1].text, u"و5"_s);
        // Flag 3 gives both names, Qalun before Hafs.
        QCOMPARE(words[1].rows[0].narrations, (QStringList{u"قالون عن نافع"_s, u"حفص عن عاصم"_s}));
        QCOMPARE(words[2].rows[0].narrations, QStringList{}); // no narration: order kept
        // Past the ayah's words the text is empty.
        QCOMPARE(qiraaWordsOf(index, 4, 1, {u"و1"_s}).first().text, QString());
    }

    void readingsThroughTheRegistry()
    {
        ServiceRegistry registry;
        // Word 2 has only a pair note. One reader's name is wrapped in tags to show that the entry
        // is stripped of them.
        registry.put<StudyContentRepository>(std::make_unique<ReadingsOnly>(WordReadingsIndex::parse(parsed(R"({
            "ayahs": {"4:1": [[2, 1, 0, 0, -1, 0, -1, 0, []]]}, "raw": ["r"],
            "notes": [[["أ", 1, "<i>قالون</i>"], ["ب", 0, "غيره"]]]})"))));
        // VererivoruExtrasRepository gets the registry, and QiraatRepository below is given only
        // the registry too, so both services have to be registered before the read.
        registry.put<VererivoruExtrasRepository>(std::make_unique<VererivoruExtrasRepository>(vererivoruHandle(), &registry));
        QiraatRepository qiraat(&registry);
        // No Quran text registered: the word texts are empty.
        const QList<QiraaEntry> entries = assetResult(qiraat.getReadings(4, 1));
        // With an empty word text only the remark about joining is left, including the space that
        // would separate it from the word.
        QCOMPARE(entries, (QList<QiraaEntry>{{u" (إذا وُصلت بما بعدها)"_s, u"قالون"_s, u"أ"_s},
                                             {u" (إذا وُصلت بما بعدها)"_s, u"غيره"_s, u"ب"_s}}));
        QVERIFY(assetResult(qiraat.getReadings(4, 2)).isEmpty());
        // A broken index is an empty list, never a failure.
        ServiceRegistry broken;
        // The row has two values. That passes parse(), so the error arises only when the word is
        // read, inside the call that must return an empty list.
        broken.put<StudyContentRepository>(std::make_unique<ReadingsOnly>(WordReadingsIndex::parse(parsed(
            R"({"ayahs": {"4:1": [[2, 1]]}})"))));
        broken.put<VererivoruExtrasRepository>(std::make_unique<VererivoruExtrasRepository>(vererivoruHandle(), &broken));
        QVERIFY(assetResult(QiraatRepository(&broken).getReadings(4, 1)).isEmpty());
    }

    // The sample assets.

    void sampleAssets()
    {
        // The folder is given from outside the test. Without it the test is skipped and does not
        // fail.
        const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (dir.isEmpty())
            QSKIP("sample assets not built");
        qputenv("SQ_ASSET_DIR", dir.toUtf8());
        PackagedStudyContentRepository content;
        const WordReadingsIndex readings = assetResult(content.readings());
        QVERIFY(readings.hasData());
        const TanzilIndex tanzil = assetResult(content.tanzilat());
        QVERIFY(!tanzil.groups().isEmpty());

        // The printed words of the word asset.
        const QByteArray wordBytes = assetResult(JsonAsset::bytes(u"assets/data/mushaf_libya_words.bin.br"_s));
        // Inflating is limited to 256 MiB, which is 268,435,456 bytes.
        const auto asset = MushafWordAsset::parse(unbrotli(wordBytes, 256 * 1024 * 1024));
        QSet<MushafWordKey> printed;
        QHash<std::pair<int, int>, int> wordsOfAyah;
        for (int page : asset->pages()) {
            for (const MushafWord& word : asset->page(page)->words) {
                printed.insert(word.key);
                // operator[] adds a new ayah with 0, so the maximum below ends as the highest word
                // number met on any page.
                int& count = wordsOfAyah[{word.key.surah, word.key.ayah}];
                count = std::max(count, word.key.word);
            }
        }
        int marks = 0;
        for (const TanzilGroup& group : tanzil.groups()) {
            for (const TanzilPlace& place : group.places) {
                for (const auto& [ayah, word] : place.words) {
                    // Each marked word must be a word that is really printed. The message names
                    // the ayah, since a bare failure would not tell which one is wrong.
                    QVERIFY2(printed.contains({place.surah, ayah, word}), qPrintable(studyKeyOf(place.surah, ayah)));
                    ++marks;
                }
            }
        }
        // Empty places would pass the loops above without checking anything, so at least one mark
        // is required.
        QVERIFY(marks > 0);
        int runs = 0;
        for (auto it = wordsOfAyah.cbegin(); it != wordsOfAyah.cend(); ++it) {
            const auto [surah, ayah] = it.key();
            for (const PlacedMeaning& m : assetResult(content.gharib(surah, ayah))) {
                QVERIFY(m.wordCount >= 1);
                // Checks both ends of the run: a first word 2 with 4 words ends at 2 + 4 - 1 = 5.
                QVERIFY2(printed.contains({surah, ayah, m.firstWord}) && printed.contains({surah, ayah, m.firstWord + m.wordCount - 1}),
                         qPrintable(studyKeyOf(surah, ayah)));
                // The meanings in the sample asset share this opening word.
                QVERIFY(m.meaning.startsWith(u"عيّنة"));
                ++runs;
            }
            for (int w : readings.wordsOfAyah(surah, ayah))
                QVERIFY(printed.contains({surah, ayah, w}));
        }
        QVERIFY(runs > 0);

        // The glossary's and the similar ayahs' keys are Hafs ayahs of the text (those the
        // built-in translation, keyed by Hafs ayah, has).
        const auto decoded = [](const QString& key) { return JsonAsset::decode(key, assetResult(JsonAsset::bytes(key))); };
        QSet<QString> hafs;
        const JsonValue translation = decoded(u"assets/data/quran_translation_en.json"_s);
        for (const JsonValue& row : *translation["ayahs"].toArray())
            hafs.insert(studyKeyOf(*row.intAt("s"), *row.intAt("a")));
        // The Hafs count has 6236 ayahs, so more than 6000 keys shows that the text is nearly
        // whole and fit to check the others against.
        QVERIFY(hafs.size() > 6000);
        const JsonValue nuzha = decoded(QString::fromLatin1(PackagedNuzhaRepository::kAsset));
        const JsonValue similar = decoded(QString::fromLatin1(MutashabihatRepository::kAsset));
        QVERIFY(nuzha["ayahs"].size() > 0 && similar.size() > 0);
        // The glossary keeps its ayahs under "ayahs", while the similar ayahs are keyed at the top
        // level.
        for (const JsonObject* keys : {nuzha["ayahs"].toObject(), similar.toObject()}) {
            for (const auto& [key, value] : *keys)
                QVERIFY2(hafs.contains(key), qPrintable(key));
        }
        // The loop above checked the keys; this one checks the ayahs each key points to.
        for (const auto& [key, value] : *similar.toObject()) {
            for (const JsonValue& other : *value.toArray())
                QVERIFY(hafs.contains(studyKeyOf(*other.intAt("s"), *other.intAt("a"))));
        }
        qunsetenv("SQ_ASSET_DIR");
    }
};

// A QCoreApplication is enough: waiting on futures needs an event loop but no windows.
QTEST_GUILESS_MAIN(TstStudyAssets)
#include "tst_study_assets.moc"
