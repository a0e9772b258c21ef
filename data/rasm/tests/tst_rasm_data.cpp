/*
 * Checks how asset text becomes rules, entries and places, and how the repository loads it,
 * against one small JSON sample. Most tests hand text straight to RasmData::parse through parsed()
 * and need no file; the last one writes the sample into a temporary overlay and goes through
 * RasmRepository and the event loop. Bad input shows up at three points: as a null result, as an
 * exception from the parse, or as an exception when the damaged ayah is queried.
 */
#include "core/assets/asset_bundle.h"
#include "data/rasm/rasm_data.h"
#include "data/rasm/rasm_repository.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Two rules; entries under 2:3 (word 3 in two rules, one row with an out-of-range rule), 2:10
// and 2:9 (for the places' numeric order) and 1:1.
const char* const kAsset = R"json({
  "schema": 2, "version": 1, "source": {"name": "عيّنة"}, "chapters": {"1": "الحذف"},
  "rules": [
    {"id": "r1", "chapter": "1", "section": null, "title": "حذف الألف (عيّنة)", "statement": "﴿الصلوٰة﴾",
     "page": 57, "explain": "عيّنة: شرح", "explain_exception": null, "letter": "ا", "op": null,
     "examples": ["الصلوٰة"], "exceptions": null, "note": null},
    {"id": "r2", "chapter": "1", "title": "الواو (عيّنة)", "page": 10, "pdf_page": 14,
     "explain": "عيّنة: شرح الثانية", "explain_exception": "عيّنة: شرح الاستثناء", "examples": [], "exceptions": ["كذا"]}
  ],
  "ayahs": {
    "2:3": [[3, 0, "e", "a", "ٱلصَّلَوٰةَ"], [3, 1, "x", "b", "ٱلصَّلَوٰةَ", null], [1, 2, "i", "c", "ٱلَّذِينَ"],
            [2, 1, "i", "d", "يُؤۡمِنُونَ", "عيّنة: ملاحظة"], [4, 0, "", "e", "وَمِمَّا"]],
    "2:10": [[1, 0, "i", "f", "فِي"]],
    "2:9": [[2, 0, "x", "g", "يُخَٰدِعُونَ"]],
    "1:1": [[1, 1, "e", "h", "بِسۡمِ"]]
  }
})json";

std::shared_ptr<RasmData> parsed(const QByteArray& text = kAsset)
{
    return RasmData::parse(QString::fromUtf8(text));
}

} // namespace

// A slot ending in _data fills a table for the slot of the same name, which QtTest runs once per
// row. QFETCH finds a column by name, so the variable and the column must be spelled alike.
class TestRasmData : public QObject
{
    Q_OBJECT
private slots:
    void readsTheRules()
    {
        const std::shared_ptr<RasmData> data = parsed();
        QVERIFY(data);
        QCOMPARE(data->rules().size(), 2);
        const RasmRule& first = *data->rules()[0];
        QCOMPARE(first.id, u"r1"_s);
        QCOMPARE(first.page, 57);
        QCOMPARE(first.pdfPage, 58); // page + 1 when none is given
        QCOMPARE(first.examples, QStringList{u"الصلوٰة"_s});
        // The sample gives null for both fields: a null list reads as empty and a null text as no
        // value.
        QVERIFY(first.exceptions.isEmpty());
        QVERIFY(!first.explainException);
        // This rule has page 10 and its own pdf_page 14, so the derived 11 must not replace the
        // given number.
        QCOMPARE(data->rules()[1]->pdfPage, 14);
        // The second rule has no statement key at all, which reads as an empty string and is not
        // an error.
        QCOMPARE(data->rules()[1]->statement, QString());
    }

    void entriesOfAnAyahInAssetOrder()
    {
        const std::shared_ptr<RasmData> data = parsed();
        const QList<RasmEntry> entries = data->ofAyah(2, 3);
        // The row naming rule 2 (one past the last) is skipped; the others stay.
        QCOMPARE(entries.size(), 4);
        // The codes "e", "x" and "i" give Example, Exception and Instance. The skipped row is the
        // third of five, so entries 2 and 3 come from the fourth and fifth rows.
        QCOMPARE(entries[0].role, RasmRole::Example);
        QCOMPARE(entries[1].role, RasmRole::Exception);
        QCOMPARE(entries[2].role, RasmRole::Instance);
        QCOMPARE(entries[3].role, RasmRole::Instance); // an empty code
        // This compares pointers. Identity matters because placesOf() looks a rule up by its
        // object, not by its fields.
        QCOMPARE(entries[0].rule, data->rules()[0]);   // shared, not copied
        QVERIFY(!entries[0].note);                      // five elements
        QVERIFY(!entries[1].note);                      // a null sixth
        QCOMPARE(entries[2].note, std::optional(u"عيّنة: ملاحظة"_s));
        QCOMPARE(rasmRoleName(entries[1].role), u"RasmRole.exception"_s);

        // Word 3 has one row in each of the two rules, so both come back; a word without rows and
        // an ayah without a key give empty lists.
        QCOMPARE(data->ofWord(2, 3, 3).size(), 2);
        QCOMPARE(data->ofWord(2, 3, 7).size(), 0);
        QVERIFY(data->ofAyah(2, 4).isEmpty());
        QVERIFY(data->ofWord(2, 4, 1).isEmpty());
    }

    void sentenceFallsBack()
    {
        const std::shared_ptr<RasmData> data = parsed();
        const QList<RasmEntry> entries = data->ofAyah(2, 3);
        QCOMPARE(entries[0].sentence(), u"عيّنة: شرح"_s);          // example: the explanation
        QCOMPARE(entries[1].sentence(), u"عيّنة: شرح الاستثناء"_s); // exception: its own explanation
        // This entry belongs to the second rule, which has an explanation and an exception
        // explanation of its own, so the note has to win over both.
        QCOMPARE(entries[2].sentence(), u"عيّنة: ملاحظة"_s);       // the note first
        // Entry 0 belongs to the rule whose explain_exception is null, so changing the role on a
        // copy reaches the last fallback without a second asset.
        RasmEntry exception = entries[0];
        exception.role = RasmRole::Exception;
        QCOMPARE(exception.sentence(), u"عيّنة: شرح"_s); // no exception explanation: the explanation
    }

    void aWrongTypeInARowIsAFormatError_data()
    {
        // Each row starts from the valid [3, 0, "e", "a", "w"] and breaks one thing: an element of
        // the wrong type, a sixth element that is not a text, or a row that stops after three
        // elements.
        QTest::addColumn<QByteArray>("row");
        QTest::newRow("word number a text") << QByteArray(R"(["3", 0, "e", "a", "w"])");
        QTest::newRow("rule index a text") << QByteArray(R"([3, "0", "e", "a", "w"])");
        QTest::newRow("role a number") << QByteArray(R"([3, 0, 1, "a", "w"])");
        QTest::newRow("code not a text") << QByteArray(R"([3, 0, "e", null, "w"])");
        QTest::newRow("word not a text") << QByteArray(R"([3, 0, "e", "a", 5])");
        QTest::newRow("note a number") << QByteArray(R"([3, 0, "e", "a", "w", 7])");
        QTest::newRow("too short") << QByteArray(R"([3, 0, "e"])");
    }
    void aWrongTypeInARowIsAFormatError()
    {
        QFETCH(QByteArray, row);
        const QByteArray text = R"({"schema": 2, "rules": [{"id": "r", "chapter": "c", "title": "t", "page": 1, "explain": "e"}],
            "ayahs": {"1:1": [)" + row + "]}}";
        const std::shared_ptr<RasmData> data = parsed(text);
        // The parse accepts the damaged row; its elements are checked only when the ayah is
        // queried. One bad row therefore does not cost the whole asset.
        QVERIFY(data);
        QVERIFY_THROWS_EXCEPTION(RasmFormatError, data->ofAyah(1, 1));
        QVERIFY_THROWS_EXCEPTION(RasmFormatError, data->ofWord(1, 1, 3));
    }

    void rejectsOrFailsTheAsset_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("throws"); // else: none without an error
        // An unsupported schema or a root that is not an object gives null without an exception,
        // while the malformed schema 2 assets below throw.
        QTest::newRow("schema 3") << QByteArray(R"({"schema": 3, "rules": [], "ayahs": {}})") << false;
        QTest::newRow("an array root") << QByteArray("[]") << false;
        QTest::newRow("no rules") << QByteArray(R"({"schema": 2, "ayahs": {}})") << true;
        QTest::newRow("a rule without a title")
            << QByteArray(R"({"schema": 2, "rules": [{"id": "r", "chapter": "c", "page": 1, "explain": "e"}], "ayahs": {}})") << true;
        // An entry that is not an array at all already fails the parse, unlike a wrong type inside
        // a row, which waits for the query.
        QTest::newRow("an ayah's entry not an array")
            << QByteArray(R"({"schema": 2, "rules": [], "ayahs": {"1:1": [5]}})") << true;
        QTest::newRow("version a text") << QByteArray(R"({"schema": 2, "version": "1", "rules": [], "ayahs": {}})") << true;
        QTest::newRow("source an array") << QByteArray(R"({"schema": 2, "source": [], "rules": [], "ayahs": {}})") << true;
        QTest::newRow("invalid JSON") << QByteArray(R"({"schema": 2,)") << true;
    }
    void rejectsOrFailsTheAsset()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, throws);
        if (throws) {
            // The base class is named because the table only fixes that the parse throws, not
            // which exception type it uses.
            QVERIFY_THROWS_EXCEPTION(std::exception, parsed(text));
        } else {
            QVERIFY(!parsed(text));
        }
    }

    void placesRunInMushafOrder()
    {
        const std::shared_ptr<RasmData> data = parsed();
        const QList<RasmKnownPlace>& first = data->placesOf(data->rules()[0]);
        // 2:3 words 3 and 4, then 2:9 before 2:10 (numeric, not the keys' text order).
        QCOMPARE(first, (QList<RasmKnownPlace>{{2, 3, 3, u"ٱلصَّلَوٰةَ"_s},
                                                {2, 3, 4, u"وَمِمَّا"_s},
                                                {2, 9, 2, u"يُخَٰدِعُونَ"_s},
                                                {2, 10, 1, u"فِي"_s}}));
        // The asset lists this rule's rows under 2:3 before the one under 1:1, so finding 1:1
        // first shows that surahs are sorted too.
        QCOMPARE(data->placesOf(data->rules()[1]).first(), (RasmKnownPlace{1, 1, 1, u"بِسۡمِ"_s}));
        // Another object with the same fields is not one of the rules.
        QVERIFY(data->placesOf(std::make_shared<RasmRule>(*data->rules()[0])).isEmpty());
    }

    void aBadAyahKeyIsLeftOutOfThePlaces()
    {
        const std::shared_ptr<RasmData> data = parsed(R"({"schema": 2,
            "rules": [{"id": "r", "chapter": "c", "title": "t", "page": 1, "explain": "e"}],
            "ayahs": {"2:x": [[1, 0, "e", "a", "w"]], "2:1": [[2, 0, "e", "a", "v"]]}})");
        // The message is announced after parsed() has returned and before placesOf() is called, so
        // the key has to be checked when the places are first built. QtTest fails the test if the
        // announced message does not arrive.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"\\[Rasm\\] bad ayah key 2:x"_s));
        const QList<RasmKnownPlace>& places = data->placesOf(data->rules()[0]);
        // Only the bad key is lost; the row under 2:1 still gives its place.
        QCOMPARE(places, (QList<RasmKnownPlace>{{2, 1, 2, u"v"_s}}));
        // Built once: no second log line.
        QCOMPARE(data->placesOf(data->rules()[0]).size(), 1);
    }

    void ayahWordsLeaveOutSignsAndNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        // Runs of spaces make no empty words. The finder numbers words by their position in this
        // list, so a sign or number left in would shift the words after it.
        QTest::newRow("spaces, the sign and a number")
            << u"  ۞ إِنَّ  ٱللَّهَ ١٢ يَأۡمُرُ "_s << QStringList{u"إِنَّ"_s, u"ٱللَّهَ"_s, u"يَأۡمُرُ"_s};
        QTest::newRow("extended and ASCII digits") << u"قُلۡ ۱۲ هُوَ 3"_s << QStringList{u"قُلۡ"_s, u"هُوَ"_s};
        QTest::newRow("a digit inside a word stays") << u"ب١"_s << QStringList{u"ب١"_s};
        QTest::newRow("empty") << QString() << QStringList();
    }
    void ayahWordsLeaveOutSignsAndNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(RasmData::ayahWords(text), words);
    }

    // Covers both outcomes in one run: a good asset shared by two requests, then a missing one
    // whose failure is remembered.
    void theRepositoryLoadsOnceAndKeepsAFailure()
    {
        QTemporaryDir overlay;
        QVERIFY(QDir(overlay.path()).mkpath(u"assets/data/rasm"_s));
        QFile file(overlay.filePath(u"assets/data/rasm/good.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kAsset);
        // Closing flushes the sample to disk, so the repository reads the complete file.
        file.close();
        AssetBundle::setOverlayRoot(overlay.path());

        RasmRepository good(u"assets/data/rasm/good.json"_s);
        // The two requests are made back to back without waiting for the first, and together they
        // must cost a single read.
        QFuture<QList<RasmEntry>> a = good.forAyah(2, 3);
        QFuture<QList<RasmEntry>> b = good.forWord(2, 3, 3);
        // QTRY_VERIFY keeps the event loop turning while it waits, which lets queued continuations
        // run.
        QTRY_VERIFY(a.isFinished() && b.isFinished());
        QCOMPARE(a.result().size(), 4);
        QCOMPARE(b.result().size(), 2);
        QCOMPARE(good.assetReads(), 1);
        QVERIFY(good.data());

        RasmRepository missing(u"assets/data/rasm/missing.json"_s);
        // Only the prefix is matched, since the rest of the line is the text of the error.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^\\[Rasm\\] "_s));
        QFuture<QList<RasmEntry>> none = missing.forAyah(2, 3);
        QTRY_VERIFY(none.isFinished());
        QVERIFY(none.result().isEmpty());
        QVERIFY(missing.failed());
        QFuture<std::shared_ptr<const RasmData>> again = missing.load();
        // No event loop runs between load() and this check, so the answer must come from the
        // recorded failure. The read count below stays at 1 for the same reason.
        QVERIFY(again.isFinished()); // at once
        QVERIFY(!again.result());
        QCOMPARE(missing.assetReads(), 1);

        // The overlay root is set through a static call and outlives this test's objects, so it is
        // cleared before the temporary directory is removed.
        AssetBundle::setOverlayRoot(QString());
    }
};

// The guiless main creates a QCoreApplication, whose event loop the repository test needs.
QTEST_GUILESS_MAIN(TestRasmData)
#include "tst_rasm_data.moc"
