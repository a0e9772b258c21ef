/*
 * Tests how newer editions of ayah timings are recognised, fetched and served in place of the
 * shipped ones. The table-driven cases cover the pure steps: reading a revision such as
 * "1/2024-06-01T00:00:00Z" out of a document, ranking two revisions, listing the ones an index
 * announces, and validating an edition. The later cases put a QuranAudioTimingUpdates over a
 * temporary root and a fake HTTP client. There checkServer reads the index, compares it with what
 * is shipped or stored, and fetches the editions that are newer. The generation counter shows that
 * something was stored, and the packaged repository must then answer from the new edition.
 */
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/ayah_timing_sources.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/tests/fake_cache_store.h"
#include "packages/quran_audio/tests/timing_test_support.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::StringLiterals;

#ifndef Q_MOC_RUN
namespace {

using Revision = std::optional<QString>;
// Base address for checkServer: the index is expected at index.json below it, and an edition at
// its id followed by ayahs.json.
const QUrl kTimings(u"https://audio.example/timings"_s);
// The same revision the asset editions carry in the generation test: version 1, a slash, then the
// "generated" stamp.
const QString kShipped = u"1/2024-06-01T00:00:00Z"_s;

// Builds an edition whose revision is "1/" plus the generated text. The default surahs start ayah
// 1 at 250 ms, whereas the shipped assets below start it at 0, so a test can tell which of the two
// answered.
QByteArray edition(const QString& id, const QString& generated, const QByteArray& surahs = R"({"1":[[1,250,500]]})")
{
    return R"({"version":1,"generated":")" + generated.toUtf8() + R"(","reciter_id":")" + id.toUtf8()
           + R"(","surahs":)" + surahs + "}";
}

} // namespace
#endif

// Stays at global scope: the macro specialises a template of the global namespace and would not
// compile inside the namespace above.
Q_DECLARE_METATYPE(Revision)

class TstTimingUpdates : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data": the data slot fills the
    // table first, then the test slot runs once for each row.
    void revisionOf_data();
    void revisionOf();
    void isNewerRevision_data();
    void isNewerRevision();
    void newerRevision_data();
    void newerRevision();
    void parseIndexRevisions();
    void checksOut_data();
    void checksOut();
    void readRefusesIdsThatLeaveTheRoot();
    void checkStoresNewerEditionsAndRaisesTheGenerationOnce();
    void unreachableIndexStoresNothing_data();
    void unreachableIndexStoresNothing();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstTimingUpdates::revisionOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Revision>("revision");
    // 600 spaces push whatever follows them out of the head of the document. The last two rows
    // show that the two fields are treated differently: a stamp out there is still found, giving
    // "3/g", but a version out there counts as 0, giving "0/g".
    const QString filler = u" "_s.repeated(600);
    QTest::newRow("version and stamp") << uR"({"version": 1, "generated" : "2025-03-01T10:00:00Z"})"_s
                                       << Revision(u"1/2025-03-01T10:00:00Z"_s);
    QTest::newRow("no version") << uR"({"generated":"2025-03-01T10:00:00Z"})"_s
                                << Revision(u"0/2025-03-01T10:00:00Z"_s);
    // The stamp is what makes a revision: absent or empty, there is none, while an absent version
    // merely becomes 0.
    QTest::newRow("no stamp") << uR"({"version":1})"_s << Revision();
    QTest::newRow("an empty stamp") << uR"({"version":1,"generated":""})"_s << Revision();
    QTest::newRow("stamp past the head") << u"{\"version\":3,"_s + filler + uR"("generated":"g"})"_s
                                         << Revision(u"3/g"_s);
    QTest::newRow("version past the head, stamp within")
        << uR"({"generated":"g",)"_s + filler + uR"("version":1})"_s << Revision(u"0/g"_s);
}

void TstTimingUpdates::revisionOf()
{
    QFETCH(QString, text);
    QFETCH(Revision, revision);
    QCOMPARE(QuranAudioTimingUpdates::revisionOf(text), revision);
}

void TstTimingUpdates::isNewerRevision_data()
{
    QTest::addColumn<Revision>("candidate");
    QTest::addColumn<Revision>("current");
    QTest::addColumn<bool>("newer");
    QTest::newRow("later stamp") << Revision(u"1/2025-03-02"_s) << Revision(u"1/2025-03-01"_s) << true;
    QTest::newRow("the same") << Revision(u"1/2025-03-01"_s) << Revision(u"1/2025-03-01"_s) << false;
    // The version outranks the stamp, but only upwards to 1: a candidate of version 2 loses even
    // with a later stamp, so a client never takes up a format beyond version 1.
    QTest::newRow("version 2 is never newer") << Revision(u"2/2026"_s) << Revision(u"1/2025"_s) << false;
    QTest::newRow("higher version") << Revision(u"1/2024"_s) << Revision(u"0/2030"_s) << true;
    // An absent or slashless current revision loses to a well-formed candidate. A slashless
    // candidate is refused even when there is nothing to beat.
    QTest::newRow("over nothing") << Revision(u"1/x"_s) << Revision() << true;
    QTest::newRow("over an unparsable one") << Revision(u"1/x"_s) << Revision(u"x"_s) << true;
    QTest::newRow("no slash") << Revision(u"2025"_s) << Revision() << false;
    QTest::newRow("nothing") << Revision() << Revision(u"1/a"_s) << false;
    QTest::newRow("lower version over higher") << Revision(u"1/z"_s) << Revision(u"3/a"_s) << false;
}

void TstTimingUpdates::isNewerRevision()
{
    QFETCH(Revision, candidate);
    QFETCH(Revision, current);
    QFETCH(bool, newer);
    QCOMPARE(QuranAudioTimingUpdates::isNewerRevision(candidate, current), newer);
}

void TstTimingUpdates::newerRevision_data()
{
    QTest::addColumn<Revision>("first");
    QTest::addColumn<Revision>("second");
    QTest::addColumn<Revision>("newer");
    QTest::newRow("second newer") << Revision(u"1/a"_s) << Revision(u"1/b"_s) << Revision(u"1/b"_s);
    QTest::newRow("first newer") << Revision(u"1/b"_s) << Revision(u"1/a"_s) << Revision(u"1/b"_s);
    // With one side absent the other is returned, whichever position it holds.
    QTest::newRow("no first") << Revision() << Revision(u"1/a"_s) << Revision(u"1/a"_s);
    QTest::newRow("no second") << Revision(u"1/a"_s) << Revision() << Revision(u"1/a"_s);
}

void TstTimingUpdates::newerRevision()
{
    QFETCH(Revision, first);
    QFETCH(Revision, second);
    QFETCH(Revision, newer);
    QCOMPARE(QuranAudioTimingUpdates::newerRevision(first, second), newer);
}

void TstTimingUpdates::parseIndexRevisions()
{
    // Only entries that are objects with a text revision count: "a" has a number and "c" is a bare
    // text, so both are passed over without spoiling "b" and "d". Further fields such as "surahs"
    // do no harm.
    const auto revisions = QuranAudioTimingUpdates::parseIndexRevisions(
        R"({"reciters":{"b":{"revision":"1/x"},"a":{"revision":2},"c":"1/y","d":{"revision":"1/z","surahs":[1]}}})");
    QCOMPARE(revisions, (QList<QPair<QString, QString>>{{u"b"_s, u"1/x"_s}, {u"d"_s, u"1/z"_s}}));
    // Valid JSON of an unexpected shape gives an empty list, while text that does not parse
    // throws, so a caller must be ready for both.
    QVERIFY(QuranAudioTimingUpdates::parseIndexRevisions(R"({"reciters":[]})").isEmpty());
    QVERIFY(QuranAudioTimingUpdates::parseIndexRevisions("[1]").isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, QuranAudioTimingUpdates::parseIndexRevisions("{"));
}

void TstTimingUpdates::checksOut_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("accepted");
    // checksOut is asked below for id "v" and revision "1/g", so a row passes only if its document
    // names both and its surahs hold up.
    QTest::newRow("a good edition") << edition(u"v"_s, u"g"_s) << true;
    // Three limits in one row: a surah may be empty beside a filled one, an ayah may have zero
    // length (0 to 0), and a row may carry more than three elements.
    QTest::newRow("an empty surah is accepted") << edition(u"v"_s, u"g"_s, R"({"1":[],"2":[[1,0,0,"x"]]})") << true;
    QTest::newRow("another recitation") << edition(u"w"_s, u"g"_s) << false;
    QTest::newRow("another revision") << edition(u"v"_s, u"h"_s) << false;
    QTest::newRow("no surahs") << edition(u"v"_s, u"g"_s, "{}") << false;
    // Surah numbers run from 1 to 114, so this row and the next stand just outside either end.
    QTest::newRow("surah 115") << edition(u"v"_s, u"g"_s, R"({"115":[[1,0,1]]})") << false;
    QTest::newRow("surah 0") << edition(u"v"_s, u"g"_s, R"({"0":[[1,0,1]]})") << false;
    // The end lies one millisecond before the start, the smallest step past the zero length
    // accepted above.
    QTest::newRow("end before start") << edition(u"v"_s, u"g"_s, R"({"1":[[1,500,499]]})") << false;
    QTest::newRow("a short row") << edition(u"v"_s, u"g"_s, R"({"1":[[1,500]]})") << false;
    QTest::newRow("a row of texts") << edition(u"v"_s, u"g"_s, R"({"1":[["1","0","1"]]})") << false;
    QTest::newRow("a surah not a list") << edition(u"v"_s, u"g"_s, R"({"1":{}})") << false;
    QTest::newRow("not JSON") << QByteArray(R"({"version":1,"generated":"g")") << false;
    QTest::newRow("not an object") << QByteArray(R"(["generated","g"])") << false;
}

void TstTimingUpdates::checksOut()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, accepted);
    QCOMPARE(QuranAudioTimingUpdates::checksOut(text, u"v"_s, u"1/g"_s), accepted);
}

void TstTimingUpdates::readRefusesIdsThatLeaveTheRoot()
{
    QTemporaryDir root;
    writeFile(root.filePath(u"inside/ayahs.json"_s), "x");
    writeFile(root.filePath(u"ayahs.json"_s), "outside");
    const QString base = root.filePath(u"inside"_s);
    // The updates root is inside/timings, one level below a directory that holds an ayahs.json of
    // its own.
    QuranAudioTimingUpdates updates([base] { return std::optional<QString>(base + u"/timings"_s); });
    writeFile(base + u"/timings/v/ayahs.json"_s, edition(u"v"_s, u"g"_s));
    QCOMPARE(updates.revision(u"v"_s), u"1/g"_s);
    // The id ".." would lead to inside/ayahs.json, which was written above, so the empty answer
    // cannot come from a missing file.
    QVERIFY(!updates.read(u".."_s));
    QVERIFY(!updates.read(u"../inside"_s));
    QVERIFY(!updates.read(u"w"_s));
    // Without a root directory nothing can be read or stored, so checkServer must finish with an
    // empty set before it sends even the index request.
    QuranAudioTimingUpdates off([] { return std::optional<QString>(); });
    QVERIFY(!off.read(u"v"_s));
    FakeHttpClient http;
    QCOMPARE(await(off.checkServer(http, kTimings, {}, {u"v"_s})), QSet<QString>());
    QCOMPARE(http.requests().size(), 0);
}

// One check stores two editions and raises the generation once; the packaged timings
// source drops its caches and answers from the new edition.
void TstTimingUpdates::checkStoresNewerEditionsAndRaisesTheGenerationOnce()
{
    QTemporaryDir assets;
    // Must be set before the packaged repository reads its first timing, so that the shipped
    // editions come from the files written next.
    qputenv("SQ_ASSET_DIR", assets.path().toUtf8());
    for (const char* id : {"jabal_qaloon", "kathib_qaloon", "khalij_qaloon"})
        writeFile(assets.filePath(u"assets/data/quran_audio/"_s + QLatin1String(id) + u"/ayahs.json"_s),
                  edition(QLatin1String(id), u"2024-06-01T00:00:00Z"_s, R"({"1":[[1,0,500]]})"));
    QTemporaryDir root;
    const QString rootPath = root.path();
    QuranAudioTimingUpdates updates([rootPath] { return std::optional<QString>(rootPath); });
    FakeCacheStore store;
    auto provider = QuranAudioSourceProvider::qaloonDefaults(store, {});
    AssetQuranAudioMetadataRepository packaged(*provider, updates);
    // This first read also fills the repository's caches with the 0 to 500 ms timing. Without it,
    // the later read could not show that the caches are dropped.
    QCOMPARE(await(packaged.getAyahTiming(u"jabal_qaloon"_s, 1, 1)), AyahTiming::fromMs(1, 0, 500));

    const QString newer = u"2024-07-01T00:00:00Z"_s;
    FakeHttpClient http;
    // Two of the five announced ids must never be fetched: mp3quran_9102_32 is not in the onDisk
    // list, and "../x" is in it but would leave the root.
    http.setReply(QUrl(u"https://audio.example/timings/index.json"_s),
                  FakeHttpReply::ok(R"({"reciters":{"jabal_qaloon":{"revision":"1/2024-07-01T00:00:00Z"},)"
                                    R"("kathib_qaloon":{"revision":"1/2024-07-01T00:00:00Z"},)"
                                    R"("khalij_qaloon":{"revision":"1/2024-07-01T00:00:00Z"},)"
                                    R"("mp3quran_9102_32":{"revision":"1/2024-07-01T00:00:00Z"},)"
                                    R"("../x":{"revision":"1/2024-07-01T00:00:00Z"}}})"));
    http.setReply(QUrl(u"https://audio.example/timings/jabal_qaloon/ayahs.json"_s),
                  FakeHttpReply::ok(edition(u"jabal_qaloon"_s, newer)));
    http.setReply(QUrl(u"https://audio.example/timings/kathib_qaloon/ayahs.json"_s),
                  FakeHttpReply::ok(edition(u"kathib_qaloon"_s, newer)));
    // Announced newer, but the file says otherwise: refused.
    http.setReply(QUrl(u"https://audio.example/timings/khalij_qaloon/ayahs.json"_s),
                  FakeHttpReply::ok(edition(u"khalij_qaloon"_s, u"2024-06-15T00:00:00Z"_s)));
    // Every id counts as shipped on 2024-06-01. The khalij_qaloon file of 06-15 is newer than
    // that, yet it is refused because it differs from the announced 07-01: the file must match the
    // index, not merely beat the shipped edition.
    auto shipped = [](const QString&) { return QtFuture::makeReadyFuture(Revision(kShipped)); };
    const QStringList onDisk{u"jabal_qaloon"_s, u"kathib_qaloon"_s, u"khalij_qaloon"_s, u"../x"_s};

    QCOMPARE(updates.generation(), 0);
    const QSet<QString> updated = await(updates.checkServer(http, kTimings, shipped, onDisk));
    QCOMPARE(updated, (QSet<QString>{u"jabal_qaloon"_s, u"kathib_qaloon"_s}));
    // Two editions were stored but the generation goes from 0 to 1, so it counts checks that
    // stored something, not editions.
    QCOMPARE(updates.generation(), 1);
    QCOMPARE(updates.revision(u"jabal_qaloon"_s), u"1/"_s + newer);
    QVERIFY(!QFile::exists(rootPath + u"/jabal_qaloon/ayahs.json.part"_s));
    QVERIFY(!updates.read(u"khalij_qaloon"_s));
    QStringList asked;
    for (const sq::HttpRequest& request : http.requests())
        asked << request.url.path(QUrl::FullyEncoded);
    // The comparison is ordered: the index comes first, then the editions. The khalij_qaloon
    // edition appears too, since its mismatch shows only once its body has arrived.
    QCOMPARE(asked, (QStringList{u"/timings/index.json"_s, u"/timings/jabal_qaloon/ayahs.json"_s,
                                 u"/timings/kathib_qaloon/ayahs.json"_s, u"/timings/khalij_qaloon/ayahs.json"_s}));
    QCOMPARE(http.requests().first().startTimeoutMs, QuranAudioTimingUpdates::kStepMs);

    // 250 comes from the default surahs of edition(); a stale cache would still say 0.
    QCOMPARE(await(packaged.getAyahTiming(u"jabal_qaloon"_s, 1, 1)), AyahTiming::fromMs(1, 250, 500));
    QCOMPARE(await(packaged.bundledRevision(u"jabal_qaloon"_s)), u"1/"_s + newer);

    // The second time the stored editions are not fetched again, and the generation stays.
    QCOMPARE(await(updates.checkServer(http, kTimings, shipped, onDisk)), QSet<QString>());
    QCOMPARE(updates.generation(), 1);
    // The fake client keeps its record across both checks, so 1 is the total for the two.
    QCOMPARE(http.requestCount(QUrl(u"https://audio.example/timings/jabal_qaloon/ayahs.json"_s)), 1);
}

void TstTimingUpdates::unreachableIndexStoresNothing_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // The body is valid JSON, so it is the status alone that makes this row fail.
    QTest::newRow("404") << 404 << QByteArray("{}");
    QTest::newRow("not JSON") << 200 << QByteArray("{");
    // Apart from the byte 0xff, which cannot occur in UTF-8, this is a well-formed index.
    QTest::newRow("malformed UTF-8") << 200 << QByteArray("{\"reciters\":{\"\xff\":{\"revision\":\"1/z\"}}}");
}

void TstTimingUpdates::unreachableIndexStoresNothing()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QTemporaryDir root;
    const QString rootPath = root.path();
    QuranAudioTimingUpdates updates([rootPath] { return std::optional<QString>(rootPath); });
    FakeHttpClient http;
    http.setReply(QUrl(u"https://audio.example/timings/index.json"_s), FakeHttpReply::withStatus(status, body));
    // A failed index is no error for the caller: the future yields an empty set instead of
    // throwing, and the index request is not repeated.
    QCOMPARE(await(updates.checkServer(http, kTimings, {}, {u"v"_s})), QSet<QString>());
    QCOMPARE(updates.generation(), 0);
    QCOMPARE(http.requests().size(), 1);
}
#endif

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstTimingUpdates)
#include "tst_timing_updates.moc"
