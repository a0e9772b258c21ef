/*
 * Tests the readers of ayah timing documents, the sources built on them, and the fallback chain
 * that asks the sources in order. Before each test, init() renews the store, the provider and two
 * temporary trees, one for packaged assets and one for downloaded updates. A test then writes
 * files or scripts HTTP replies, builds the repositories it needs and awaits their futures. HTTP
 * goes to a fake client, except in the trickling test, which uses a real client against a loopback
 * server.
 */
#include "core/net/qt_http_client.h"
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/ayah_timing_sources.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/tests/fake_cache_store.h"
#include "packages/quran_audio/tests/timing_test_support.h"
#include "packages/quran_audio/word_timing.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::StringLiterals;

#ifndef Q_MOC_RUN
namespace {

const QuranAudioEndpoints kEndpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                     QUrl(u"https://api.example"_s)};
const QString kTimed = u"khalij_qaloon"_s;      // read number 501, ayah counts of surahs 1, 2 and 114
const QString kSurahOnly = u"mp3quran_9102_32"_s; // no timing read
// The published source appends the voice and the three-digit surah to this, as in
// rabwa_murattal/001.json.
const QUrl kPublished(u"https://audio.example/timings"_s);
const QUrl kPublicApi(u"https://api.example/api/v3/ayat_timing"_s);

// No timings and timings without ayahs both give an empty list, so a test that must tell them
// apart checks for presence itself.
QList<int> startsOf(const std::optional<SurahAyahTimings>& timings)
{
    QList<int> starts;
    if (timings) {
        for (const AyahTiming& a : timings->ayahs)
            starts << int(a.startMs());
    }
    return starts;
}

// Numbers the ayahs from 1 and makes each 400 ms long: starts {0, 400} give ayah 1 at 0..400 and
// ayah 2 at 400..800.
QByteArray publicAnswer(const QList<int>& starts)
{
    JsonArray items;
    for (int i = 0; i < starts.size(); ++i)
        items.append(JsonObject{{u"ayah"_s, i + 1}, {u"start_time"_s, starts[i]}, {u"end_time"_s, starts[i] + 400}});
    return JsonValue(items).toJson();
}

} // namespace
#endif

// Makes the reply a type that QVariant can hold, which a test data column needs.
Q_DECLARE_METATYPE(sq::testing::FakeHttpReply)

class TstAyahTimings : public QObject
{
    Q_OBJECT

private:
    FakeCacheStore m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;
    std::unique_ptr<QTemporaryDir> m_assets;
    std::unique_ptr<QTemporaryDir> m_updatesRoot;
    std::unique_ptr<QuranAudioTimingUpdates> m_updates;

    // A path below the directory that init() puts in SQ_ASSET_DIR, where the asset source looks
    // for packaged timings.
    QString asset(const QString& relative) const { return m_assets->filePath(u"assets/data/quran_audio/"_s + relative); }

private slots:
    // Qt Test runs this before each test function and again before each data row, so rows share no
    // files, paths or store entries.
    void init();
    void compactRows_data();
    void compactRows();
    void compactRowOfOtherThanNumbersIsInvalid();
    void publicAnswerDropsAyahZero();
    void surahDocumentRoundTrips();
    void chainSkipsRaisingAndEmptySources_data();
    void chainSkipsRaisingAndEmptySources();
    void fileSourceFallsThroughToAsset_data();
    void fileSourceFallsThroughToAsset();
    void fileIsReadAgainOnlyAfterItsModificationTimeChanges();
    void assetSourceReadsPerSurahFilesThenTheCompactDocument();
    void downloadedEditionWinsOnlyWhenNewer_data();
    void downloadedEditionWinsOnlyWhenNewer();
    void publishedMissesAreAskedAgain_data();
    void publishedMissesAreAskedAgain();
    void idsGoIntoAddressesAsOneSegment_data();
    void idsGoIntoAddressesAsOneSegment();
    void publicApiAsksOnlyTimedReadsAndKeepsAnswers();
    void tricklingPublicBodyFailsWithinItsDeadline();
    void ayahPastTheCountGivesNone();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstAyahTimings::init()
{
    // Assigned in place, so the store's address stays the same; the provider built next starts
    // from empty maps.
    m_store = FakeCacheStore();
    m_provider = QuranAudioSourceProvider::qaloonDefaults(m_store, kEndpoints);
    m_assets = std::make_unique<QTemporaryDir>();
    // Set before a test body builds its repositories, so that they find this test's tree.
    qputenv("SQ_ASSET_DIR", m_assets->path().toUtf8());
    m_updatesRoot = std::make_unique<QTemporaryDir>();
    const QString root = m_updatesRoot->path();
    // The lambda holds its own copy of the path and does not reach back into m_updatesRoot.
    m_updates = std::make_unique<QuranAudioTimingUpdates>([root] { return std::optional<QString>(root); });
}

void TstAyahTimings::compactRows_data()
{
    QTest::addColumn<QByteArray>("surahs");
    QTest::addColumn<QList<int>>("surahNumbers");
    QTest::addColumn<QList<int>>("ayahsOfFirst");
    QTest::addColumn<QList<int>>("startsOfFirst");
    // The surah itself stays in the result, with no ayahs.
    QTest::newRow("a row of two items is skipped") << QByteArray(R"({"1":[[5,1000]]})") << QList<int>{1}
                                                   << QList<int>{} << QList<int>{};
    QTest::newRow("items past the third are ignored") << QByteArray(R"({"1":[[5,1000,2000,0]]})") << QList<int>{1}
                                                      << QList<int>{5} << QList<int>{1000};
    // 999.9 becomes 999, and the ayah number 2.7 becomes 2.
    QTest::newRow("numbers are truncated") << QByteArray(R"({"2":[[1,999.9,1500.2],[2.7,1500,2000]]})")
                                           << QList<int>{2} << QList<int>{1, 2} << QList<int>{999, 1500};
    // The rows are not sorted by ayah: 2 stays ahead of 1.
    QTest::newRow("rows in document order") << QByteArray(R"({"1":[[2,900,1000],[1,0,500]]})") << QList<int>{1}
                                            << QList<int>{2, 1} << QList<int>{900, 0};
    // "x" is no surah number and surah 3 holds an object instead of rows. In surah 4 the 7 and the
    // empty row are dropped, which leaves [1,10,20].
    QTest::newRow("bad keys, values and rows are skipped")
        << QByteArray(R"({"x":[[1,0,1]],"3":{"a":1},"4":[7,[1,10,20],[]]})") << QList<int>{4} << QList<int>{1}
        << QList<int>{10};
}

void TstAyahTimings::compactRows()
{
    QFETCH(QByteArray, surahs);
    QFETCH(QList<int>, surahNumbers);
    QFETCH(QList<int>, ayahsOfFirst);
    QFETCH(QList<int>, startsOfFirst);
    const JsonValue document = JsonValue::parseOrThrow("{\"version\":1,\"surahs\":" + surahs + "}");
    const QMap<int, SurahAyahTimings> read = readCompactAyahTimings(document, kTimed);
    // Compared before first() is called, because first() needs a map that is not empty; a mismatch
    // ends the test here.
    QCOMPARE(read.keys(), surahNumbers);
    const SurahAyahTimings first = read.first();
    QCOMPARE(first.reciterId, kTimed);
    QList<int> ayahs;
    for (const AyahTiming& a : first.ayahs)
        ayahs << a.ayah;
    QCOMPARE(ayahs, ayahsOfFirst);
    QCOMPARE(startsOf(first), startsOfFirst);
}

void TstAyahTimings::compactRowOfOtherThanNumbersIsInvalid()
{
    // The row has its three items, but one is a string. That fails the whole document, whereas a
    // row that is too short is merely skipped.
    const JsonValue document = JsonValue::parseOrThrow(R"({"surahs":{"1":[[1,"0",500]]}})");
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, readCompactAyahTimings(document, kTimed));
    // A document without "surahs" is valid and simply empty.
    QVERIFY(readCompactAyahTimings(JsonValue::parseOrThrow("{}"), kTimed).isEmpty());
}

void TstAyahTimings::publicAnswerDropsAyahZero()
{
    // A time past what a count of microseconds holds is not a number of the answer.
    for (const QByteArray& start : {QByteArray("3222222222222222200"), QByteArray("-9223372036854775807")}) {
        // Both values fit 64 bits as milliseconds, but not once multiplied by 1000. The largest
        // that still fits is 9223372036854775 ms.
        const JsonValue huge = JsonValue::parseOrThrow(R"([{"ayah":1,"start_time":)" + start + R"(,"end_time":9}])");
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, readPublicTimingAnswer(huge, kTimed, 1));
        const JsonValue compact = JsonValue::parseOrThrow(R"({"surahs":{"1":[[1,)" + start + R"(,500]]}})");
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, readCompactAyahTimings(compact, kTimed));
    }
    // Just inside the limit: 9,000,000,000,000,000 ms is 9.0e18 microseconds, below the 64-bit
    // maximum of about 9.22e18.
    QCOMPARE(readPublicTimingAnswer(JsonValue::parseOrThrow(R"([{"ayah":1,"start_time":9000000000000000,"end_time":9000000000000000}])"),
                                    kTimed, 1).ayahs.first().startMs(),
             9'000'000'000'000'000);

    const JsonValue answer = JsonValue::parseOrThrow(
        R"([{"ayah":0,"start_time":0,"end_time":300},{"start_time":5,"end_time":9},)"
        R"({"ayah":1,"start_time":300.8,"end_time":900},{"ayah":2,"start_time":900,"end_time":1400}])");
    // Of the four items, ayah 0 and the one without an ayah number are dropped, and the start
    // 300.8 is truncated to 300.
    const SurahAyahTimings timings = readPublicTimingAnswer(answer, kTimed, 1);
    QCOMPARE(timings.ayahs, (QList<AyahTiming>{AyahTiming::fromMs(1, 300, 900), AyahTiming::fromMs(2, 900, 1400)}));
    // An item that is not an object is refused, unlike an object that lacks its ayah number.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, readPublicTimingAnswer(JsonValue::parseOrThrow("[1]"), kTimed, 1));
}

void TstAyahTimings::surahDocumentRoundTrips()
{
    const SurahAyahTimings timings{kTimed, 2, {AyahTiming::fromMs(1, 0, 1200), AyahTiming::fromMs(2, 1200, 2599)}};
    QCOMPARE(SurahAyahTimings::fromJson(timings.toJson()), timings);
    QCOMPARE(timings.timingForAyah(2), AyahTiming::fromMs(2, 1200, 2599));
    QVERIFY(!timings.timingForAyah(3));
    const SurahAyahTimings other{u"other"_s, 9, timings.ayahs};
    // The comparison looks at the ayahs alone: the voice and the surah differ here and the result
    // is still true.
    QVERIFY(timings.hasSameAyahs(other));
    QVERIFY(!timings.hasSameAyahs(SurahAyahTimings{kTimed, 2, {timings.ayahs[0]}}));
    // A missing "ayahs" is no ayahs; other shapes are refused.
    QVERIFY(SurahAyahTimings::fromJson(JsonValue::parseOrThrow(R"({"reciter_id":"a","surah":1})")).ayahs.isEmpty());
    QVERIFY_THROWS_EXCEPTION(JsonFormatError,
                             SurahAyahTimings::fromJson(JsonValue::parseOrThrow(R"({"reciter_id":1,"surah":1})")));
    // The end time is missing, and an ayah has no default for it.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, AyahTiming::fromJson(JsonValue::parseOrThrow(R"({"ayah":1,"start_ms":0})")));
}

void TstAyahTimings::chainSkipsRaisingAndEmptySources_data()
{
    using Mode = ScriptedSource::Mode;
    // The modes travel as plain integers, for which QTest has a ready column type; the test casts
    // them back.
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<int>("emptyAt"); // the source answering with no ayahs, if any
    QTest::addColumn<QString>("answeredBy");
    // Index 3 answers, but without ayahs, so the chain goes on to index 4, whose name is "s5".
    QTest::newRow("raising, raising at once, none, no ayahs, answer")
        << QList<int>{int(Mode::Raise), int(Mode::RaiseAtOnce), int(Mode::None), int(Mode::Answer), int(Mode::Answer)}
        << 3 << u"s5"_s;
    // -1 matches no index, so both sources have an ayah to give and the order decides.
    QTest::newRow("the first answer wins") << QList<int>{int(Mode::Answer), int(Mode::Answer)} << -1 << u"s1"_s;
    // An empty name stands for a chain that gives no answer at all.
    QTest::newRow("every source passed over") << QList<int>{int(Mode::Raise), int(Mode::None)} << -1 << QString();
}

void TstAyahTimings::chainSkipsRaisingAndEmptySources()
{
    QFETCH(QList<int>, modes);
    QFETCH(int, emptyAt);
    QFETCH(QString, answeredBy);
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    QList<ScriptedSource*> sources;
    for (int i = 0; i < modes.size(); ++i) {
        const QString name = u"s"_s + QString::number(i + 1);
        SurahAyahTimings answer{kTimed, 1, {}};
        // The end time differs by source: 100 ms for s1, 200 ms for s2.
        if (i != emptyAt)
            answer.ayahs << AyahTiming::fromMs(1, 0, 100 * (i + 1));
        auto source = std::make_unique<ScriptedSource>(name, ScriptedSource::Mode(modes[i]), answer);
        sources << source.get();
        // Items in braces are evaluated left to right, so the plain pointer is read before the
        // owning one is moved away. Swapping them would store null.
        members.push_back({source.get(), std::move(source)});
    }
    FallbackQuranAudioMetadataRepository chain(std::move(members));
    const std::optional<AnsweredSurahTimings> answer = await(chain.getSurahTimingsFrom(kTimed, 1));
    QCOMPARE(answer ? answer->source : QString(), answeredBy);
    // The question for a single ayah passes over the same sources, so it finds ayah 1 exactly when
    // the chain had an answer.
    QCOMPARE(bool(await(chain.getAyahTiming(kTimed, 1, 1))), !answeredBy.isEmpty());
    QVERIFY(!await(chain.getAyahTiming(kTimed, 1, 2)));
}

// An invalid downloaded file raises, an empty one is missing; either way the packaged
// timings answer.
void TstAyahTimings::fileSourceFallsThroughToAsset_data()
{
    QTest::addColumn<QByteArray>("downloaded");
    QTest::addColumn<QString>("fileError");
    // Only the fixed start of the message; the test adds the path, which differs from run to run.
    QTest::newRow("invalid JSON") << QByteArray("{\"reciter_id\":") << u"Invalid Quran timing JSON at "_s;
    QTest::newRow("0 bytes") << QByteArray() << QString();
}

void TstAyahTimings::fileSourceFallsThroughToAsset()
{
    QFETCH(QByteArray, downloaded);
    QFETCH(QString, fileError);
    const QString path = m_assets->filePath(u"downloads/001.json"_s);
    writeFile(path, downloaded);
    m_store.timingPaths.insert(FakeCacheStore::key(kTimed, 1), path);
    // The packaged copy is valid in both rows, so the chain has something to fall back to.
    writeFile(asset(kTimed + u"/001.json"_s), surahDocument(kTimed, 1, {0, 700, 1400}));

    auto file = std::make_unique<FileQuranAudioMetadataRepository>(*m_provider);
    auto packaged = std::make_unique<AssetQuranAudioMetadataRepository>(*m_provider, *m_updates);
    const QString error = awaitError(file->getSurahTimings(kTimed, 1));
    // An empty error text says only that the future answered; the second call checks that the
    // answer was none.
    if (fileError.isEmpty()) {
        QCOMPARE(error, QString());
        QVERIFY(!await(file->getSurahTimings(kTimed, 1)));
    } else {
        // Compares up to the colon after the path and leaves the rest of the message open.
        QVERIFY2(error.startsWith(fileError + path + u": "_s), qPrintable(error));
    }
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    // The downloaded file comes first, so an answer from "asset" proves that the file source was
    // asked and passed over.
    members.push_back({file.get(), std::move(file)});
    members.push_back({packaged.get(), std::move(packaged)});
    FallbackQuranAudioMetadataRepository chain(std::move(members));
    const std::optional<AnsweredSurahTimings> answer = await(chain.getSurahTimingsFrom(kTimed, 1));
    QVERIFY(answer);
    QCOMPARE(answer->source, u"asset"_s);
    QCOMPARE(startsOf(answer->timings), (QList<int>{0, 700, 1400}));
}

void TstAyahTimings::fileIsReadAgainOnlyAfterItsModificationTimeChanges()
{
    const QString path = m_assets->filePath(u"downloads/002.json"_s);
    writeFile(path, surahDocument(kTimed, 2, {0, 100}));
    // Remembered so that the rewritten file can be given the same time stamp.
    const QDateTime first = QFileInfo(path).lastModified();
    m_store.timingPaths.insert(FakeCacheStore::key(kTimed, 2), path);
    FileQuranAudioMetadataRepository file(*m_provider);
    QCOMPARE(startsOf(await(file.getSurahTimings(kTimed, 2))), (QList<int>{0, 100}));

    // Opens without truncating, so the content stays. A failed check in here returns from the
    // lambda, not from the test.
    auto setModified = [&path](const QDateTime& when) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    writeFile(path, surahDocument(kTimed, 2, {5, 105}));
    // The content is new but the time stamp is the old one, so the source still answers with the
    // starts it read before.
    setModified(first);
    QCOMPARE(startsOf(await(file.getSurahTimings(kTimed, 2))), (QList<int>{0, 100}));
    // An earlier time also causes a new read: what counts is that the time differs, not that it is
    // later.
    setModified(first.addSecs(-60));
    QCOMPARE(startsOf(await(file.getSurahTimings(kTimed, 2))), (QList<int>{5, 105}));
    QCOMPARE(awaitError(file.getSurahTimings(u"nobody"_s, 2)), u"Unsupported Quran reciter: nobody"_s);
}

void TstAyahTimings::assetSourceReadsPerSurahFilesThenTheCompactDocument()
{
    writeFile(asset(kTimed + u"/002.json"_s), surahDocument(kTimed, 2, {0, 900}));
    // Surah 2 is in this document too, starting at 7, so the 0 expected below shows that the
    // per-surah file goes first.
    writeFile(asset(kTimed + u"/ayahs.json"_s),
              R"({"version":1,"generated":"2024-06-01T00:00:00Z","reciter_id":"khalij_qaloon",)"
              R"("surahs":{"1":[[1,0,500],[2,500,900]],"2":[[1,7,8]]}})");
    AssetQuranAudioMetadataRepository packaged(*m_provider, *m_updates);
    QCOMPARE(startsOf(await(packaged.getSurahTimings(kTimed, 2))), (QList<int>{0, 900}));
    QCOMPARE(startsOf(await(packaged.getSurahTimings(kTimed, 1))), (QList<int>{0, 500}));
    QVERIFY(!await(packaged.getSurahTimings(kTimed, 3)));
    QCOMPARE(await(packaged.getAyahTiming(kTimed, 1, 2)), AyahTiming::fromMs(2, 500, 900));
    // Refused because surah 1 has seven ayahs, not because the entry is missing.
    QCOMPARE(awaitError(packaged.getAyahTiming(kTimed, 1, 8)), u"Unsupported ayah 1:8 for khalij_qaloon"_s);
    // A revision is the document's version and its generation time, joined by a slash.
    QCOMPARE(await(packaged.shippedRevision(kTimed)), u"1/2024-06-01T00:00:00Z"_s);
    QVERIFY(!await(packaged.shippedRevision(u"jabal_qaloon"_s)));
}

void TstAyahTimings::downloadedEditionWinsOnlyWhenNewer_data()
{
    QTest::addColumn<QString>("downloadedRevision");
    QTest::addColumn<int>("firstStart");
    QTest::newRow("newer") << u"2024-07-01T00:00:00Z"_s << 250;
    // Equal revisions keep the packaged edition; the downloaded one must be strictly newer.
    QTest::newRow("equal") << u"2024-06-01T00:00:00Z"_s << 0;
    QTest::newRow("older") << u"2024-05-01T00:00:00Z"_s << 0;
}

void TstAyahTimings::downloadedEditionWinsOnlyWhenNewer()
{
    QFETCH(QString, downloadedRevision);
    QFETCH(int, firstStart);
    const QString id = u"jabal_qaloon"_s;
    writeFile(asset(id + u"/ayahs.json"_s), R"({"version":1,"generated":"2024-06-01T00:00:00Z","reciter_id":)"
                                            R"("jabal_qaloon","surahs":{"1":[[1,0,500]]}})");
    // The update tree holds "<voice>/ayahs.json" directly at its root. This edition starts at 250
    // and the packaged one at 0, so the start tells which of them answered.
    writeFile(m_updatesRoot->filePath(id + u"/ayahs.json"_s),
              R"({"version":1,"generated":")" + downloadedRevision.toUtf8()
                  + R"(","reciter_id":"jabal_qaloon","surahs":{"1":[[1,250,500]]}})");
    AssetQuranAudioMetadataRepository packaged(*m_provider, *m_updates);
    QCOMPARE(startsOf(await(packaged.getSurahTimings(id, 1))), QList<int>{firstStart});
    // A first start other than 0 marks the rows where the downloaded edition wins, and
    // bundledRevision must then name that edition.
    const QString newest = firstStart ? u"1/"_s + downloadedRevision : u"1/2024-06-01T00:00:00Z"_s;
    QCOMPARE(await(packaged.bundledRevision(id)), newest);
}

void TstAyahTimings::publishedMissesAreAskedAgain_data()
{
    QTest::addColumn<FakeHttpReply>("miss");
    QTest::newRow("404") << FakeHttpReply::withStatus(404, "{}");
    QTest::newRow("no ayahs") << FakeHttpReply::ok(R"({"reciter_id":"x","surah":1,"ayahs":[]})");
    QTest::newRow("not an object") << FakeHttpReply::ok("[]");
    // The byte 0xff cannot occur in UTF-8, though the rest of the body is well formed.
    QTest::newRow("malformed UTF-8") << FakeHttpReply::ok("{\"reciter_id\":\"\xff\",\"surah\":1,\"ayahs\":[]}");
    QTest::newRow("offline") << FakeHttpReply::failure(u"offline"_s);
}

void TstAyahTimings::publishedMissesAreAskedAgain()
{
    QFETCH(FakeHttpReply, miss);
    FakeHttpClient http;
    const QUrl url(u"https://audio.example/timings/rabwa_murattal/001.json"_s);
    http.setReply(url, miss);
    PublishedAyahTimingsRepository published(http, kPublished, 15000);
    // None of the misses fails the future: each one, the lost connection included, reads as no
    // timings.
    QVERIFY(!await(published.getSurahTimings(u"rabwa_murattal"_s, 1)));
    QVERIFY(!await(published.getSurahTimings(u"rabwa_murattal"_s, 1)));
    // Two questions made two requests, so a miss is not remembered and timings published later can
    // still be found.
    QCOMPARE(http.requestCount(url), 2);

    http.setReply(url, FakeHttpReply::ok(surahDocument(u"rabwa_murattal"_s, 1, {0, 300})));
    QCOMPARE(startsOf(await(published.getSurahTimings(u"rabwa_murattal"_s, 1))), (QList<int>{0, 300}));
    // Ayah 9 has no entry, and this source gives none instead of raising. The count stays at 3,
    // because the answer just fetched is kept.
    QCOMPARE(await(published.getAyahTiming(u"rabwa_murattal"_s, 1, 9)), std::nullopt);
    QCOMPARE(http.requestCount(url), 3);
    const sq::HttpRequest request = http.requests().last();
    QCOMPARE(request.startTimeoutMs, 15000);
    // The request bounds the whole transfer and the size of the body as well as the wait for its
    // start.
    QVERIFY(request.deadlineMs > 0 && request.maxBytes == kSurahTimingMaxBytes);
}

void TstAyahTimings::idsGoIntoAddressesAsOneSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");
    // With its slash encoded, the dot-dot cannot act as a segment of its own and climb out of
    // /timings.
    QTest::newRow("dot-dot") << u"../x"_s << u"/timings/..%2Fx/003.json"_s;
    // An unencoded question mark would end the path and turn the rest of the id into a query.
    QTest::newRow("slash and query") << u"a/b?c"_s << u"/timings/a%2Fb%3Fc/003.json"_s;
    QTest::newRow("plain") << u"rabwa_murattal"_s << u"/timings/rabwa_murattal/003.json"_s;
}

void TstAyahTimings::idsGoIntoAddressesAsOneSegment()
{
    QFETCH(QString, id);
    QFETCH(QString, path);
    FakeHttpClient http;
    PublishedAyahTimingsRepository published(http, kPublished, 15000);
    QVERIFY(!await(published.getSurahTimings(id, 3)));
    QCOMPARE(http.requests().size(), 1);
    const QUrl sent = http.requests().first().url;
    QCOMPARE(sent.host(), u"audio.example"_s);
    // Asks for the encoded form because path() decodes by default, which would show %2F as a plain
    // slash and hide the difference.
    QCOMPARE(sent.path(QUrl::FullyEncoded), path);
    QVERIFY(!sent.hasQuery());
}

void TstAyahTimings::publicApiAsksOnlyTimedReadsAndKeepsAnswers()
{
    FakeHttpClient http;
    Mp3QuranTimingRepository api(*m_provider, http, kPublicApi, 20000);
    // A voice without a timing read is answered with none before a request is made.
    QVERIFY(!await(api.getSurahTimings(kSurahOnly, 1)));
    QCOMPARE(http.requests().size(), 0);

    // Each queued reply serves one request, so every reply is queued right before the call that
    // uses it up.
    http.enqueue(FakeHttpReply::failure(u"offline"_s));
    QCOMPARE(awaitError(api.getSurahTimings(kTimed, 1)), Mp3QuranTimingRepository::kUnreachable);
    http.enqueue(FakeHttpReply::withStatus(500));
    QCOMPARE(awaitError(api.getSurahTimings(kTimed, 1)), u"MP3Quran timing request failed: HTTP 500"_s);
    // A JSON object where a list is expected gives the same message as a lost connection.
    http.enqueue(FakeHttpReply::ok(R"({"ayah":1})"));
    QCOMPARE(awaitError(api.getSurahTimings(kTimed, 1)), Mp3QuranTimingRepository::kUnreachable);
    // An empty list counts as an answer and is kept, unlike the three failures before it.
    http.enqueue(FakeHttpReply::ok("[]"));
    QCOMPARE(startsOf(await(api.getSurahTimings(kTimed, 1))), QList<int>{});
    QCOMPARE(startsOf(await(api.getSurahTimings(kTimed, 1))), QList<int>{});
    // Offline, HTTP 500, the wrong shape and the empty list make four; the repeated call added
    // none.
    QCOMPARE(http.requests().size(), 4);
    const QUrl sent = http.requests().last().url;
    QCOMPARE(sent.path(), u"/api/v3/ayat_timing"_s);
    QCOMPARE(sent.query(), u"surah=1&read=501"_s);
    QCOMPARE(awaitError(api.getAyahTiming(kTimed, 114, 7)), u"Unsupported ayah 114:7 for khalij_qaloon"_s);
}

// The body has a time limit of its own: one that trickles fails, and the chain answers
// none instead of waiting for it.
void TstAyahTimings::tricklingPublicBodyFailsWithinItsDeadline()
{
    LoopbackHttpServer server;
    HttpReply trickle = HttpReply::ok(publicAnswer({0, 400, 800, 1200, 1600, 2000, 2400}), "application/json");
    // One byte at a time keeps data arriving, so a limit on the wait for the start alone would not
    // end the transfer.
    trickle.chunkBytes = 1;
    trickle.chunkIntervalMs = 100; // some 25 s for the whole body
    server.setReply("/api/v3/ayat_timing", trickle);
    QtHttpClient http;
    // Limits of 1000 ms end the request long before the body is complete and well inside the ten
    // seconds waited below.
    auto api = std::make_unique<Mp3QuranTimingRepository>(*m_provider, http, server.url(u"/api/v3/ayat_timing"_s),
                                                          1000, 1000);
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    members.push_back({api.get(), std::move(api)});
    FallbackQuranAudioMetadataRepository chain(std::move(members));
    QFuture<std::optional<SurahAyahTimings>> answer = chain.getSurahTimings(kTimed, 1);
    // Events are processed during the wait, so the client's timers and socket can go on working.
    QVERIFY(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
    QVERIFY(!answer.result());
    // The failed request is not tried a second time.
    QCOMPARE(server.requestCount("/api/v3/ayat_timing"), 1);
}

// The checking sources raise for an ayah past the count and are passed over; the others
// find no entry.
void TstAyahTimings::ayahPastTheCountGivesNone()
{
    // Seven ayahs starting at 0 to 6 ms, the full count of surah 1, so asking for ayah 8 goes past
    // both the count and the entries.
    writeFile(asset(kTimed + u"/001.json"_s), surahDocument(kTimed, 1, {0, 1, 2, 3, 4, 5, 6}));
    FakeHttpClient http;
    http.setReply(QUrl(u"https://audio.example/timings/khalij_qaloon/001.json"_s),
                  FakeHttpReply::ok(surahDocument(kTimed, 1, {0, 1, 2, 3, 4, 5, 6})));
    http.setReply(kPublicApi, FakeHttpReply::ok(publicAnswer({0, 1, 2, 3, 4, 5, 6})));
    // Declared before the chain and so destroyed after it, because the chain gets only a plain
    // pointer to this source.
    DoreWordTimingRepository words(*m_provider, http, QUrl(u"https://timing.example/timing-data-dore"_s), 20000);
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    auto own = [&members](std::unique_ptr<QuranAudioMetadataRepository> source) {
        // Read before the move, which leaves `source` null. The lambda fills `members`, so it must
        // not be used once that vector has been moved into the chain.
        QuranAudioMetadataRepository* raw = source.get();
        members.push_back({raw, std::move(source)});
    };
    own(std::make_unique<FileQuranAudioMetadataRepository>(*m_provider));
    own(std::make_unique<AssetQuranAudioMetadataRepository>(*m_provider, *m_updates));
    own(std::make_unique<PublishedAyahTimingsRepository>(http, kPublished, 15000));
    // The null second part leaves ownership with this test.
    members.push_back({&words, nullptr});
    own(std::make_unique<Mp3QuranTimingRepository>(*m_provider, http, kPublicApi, 20000));
    FallbackQuranAudioMetadataRepository chain(std::move(members));
    QCOMPARE(chain.order(), (QStringList{u"file"_s, u"asset"_s, u"published"_s, u"word timings"_s, u"mp3quran"_s}));
    QCOMPARE(await(chain.getAyahTiming(kTimed, 1, 8)), std::nullopt);
    // Answered by the packaged file: ayah 7 starts at 6 ms and lasts the 500 ms that surahDocument
    // gives. No request is added.
    QCOMPARE(await(chain.getAyahTiming(kTimed, 1, 7)), AyahTiming::fromMs(7, 6, 506));
    // Only the published source, which checks nothing, was asked (for the ayah it lacks).
    QCOMPARE(http.requests().size(), 1);
    QCOMPARE(http.requests().first().url.path(), u"/timings/khalij_qaloon/001.json"_s);
}
#endif

// Runs the tests with a QCoreApplication, which gives an event loop without a display. The moc
// output included below supplies the meta-object code, as the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TstAyahTimings)
#include "tst_ayah_timings.moc"
