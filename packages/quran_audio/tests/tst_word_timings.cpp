/*
 * Tests word timings from the alignment document to the repository's answer. Parsing turns
 * segments with relative times into sorted words on the surah's own clock and derives the ayah
 * spans from them. A coverage table, extended by a server index, decides by slug and surah whether
 * a request is worth making. DoreWordTimingRepository joins these: it looks up the recitation's
 * slug, checks the coverage, tries a local copy and only then asks the service, saving what it
 * fetched if it holds words. Server coverage outlives a single test, so it is cleared and
 * registered afresh before each one.
 */
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/tests/fake_cache_store.h"
#include "packages/quran_audio/tests/timing_test_support.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::StringLiterals;

#ifndef Q_MOC_RUN
namespace {

// Documents are expected below this address at the slug, then the surah number padded to three
// digits, as in manara_qaloon/112.json.
const QUrl kDore(u"https://timing.example/timing-data-dore"_s);

// Keeps the slug apart from the id because they serve different lookups: callers and the cache
// store use the recitation id, while coverage and addresses go by the slug.
Recitation aligned(const QString& id, const QString& slug)
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.server = u"https://files.example/"_s + id + u'/';
    r.audioType = QuranAudioType::surahWithAyahTimestamps;
    r.wordTimingSlug = slug;
    return r;
}

// One segment of an ayah's words, each 0.5 s from `from` on.
QByteArray wordDocument(int surah, int ayah, int words, double from = 1.0)
{
    // Word times are relative to the segment's time_from. With `from` at 1.0 the third word is
    // written as 1.0 to 1.4 and parses to 2.0 to 2.4 s.
    JsonArray list;
    for (int i = 0; i < words; ++i)
        list.append(JsonObject{{u"location"_s, u"%1:%2:%3"_s.arg(surah).arg(ayah).arg(i + 1)},
                               {u"start"_s, 0.5 * i},
                               {u"end"_s, 0.5 * i + 0.4},
                               {u"word"_s, u"w"_s + QString::number(i + 1)}});
    JsonArray segments{JsonObject{{u"time_from"_s, from}, {u"words"_s, list}}};
    return JsonValue(JsonObject{{u"surah"_s, surah}, {u"segments"_s, segments}}).toJson();
}

// Gives the word starts as plain microsecond counts, so 1.5 s reads 1'500'000, in the order the
// parser left them.
QList<qint64> startsOf(const DoreSurahAlignment& alignment)
{
    QList<qint64> starts;
    for (const WordTiming& w : alignment.words)
        starts << qint64(w.start.count());
    return starts;
}

} // namespace
#endif

class TstWordTimings : public QObject
{
    Q_OBJECT

private:
    // Declared before m_provider so that it is destroyed after the provider that was built on it.
    FakeCacheStore m_store;
    std::unique_ptr<QuranAudioSourceProvider> m_provider;

private slots:
    // Qt Test calls a slot of this name before each test function, and before each row of a
    // data-driven one.
    void init();
    void skippedSegmentsAndTimesInMicroseconds();
    void wordsSortByStartThenPositionAndSpanTheirAyahs();
    void unreadableDocuments_data();
    void unreadableDocuments();
    void coverageTableRows();
    void serverIndexExtendsTheCoverage();
    void uncoveredSurahsAskNothing();
    void localCopyAnswersWithoutTheService();
    void fetchedDocumentsAreKeptOnlyWithWords();
    void slugsGoIntoAddressesAsOneSegment();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstWordTimings::init()
{
    // Coverage registered by an earlier test would otherwise still count and could let a request
    // through.
    clearServerWordTimingCoverageForTesting();
    m_store = FakeCacheStore();
    m_provider = QuranAudioSourceProvider::qaloonDefaults(m_store, {});
    // The three differ in their coverage: manara_qaloon gets surahs 1 and 112 from the
    // registration below, one_surah relies on a table row with a single surah, and odd_slug has a
    // slug that would climb a directory if it were put into an address as it stands.
    m_provider->mergeRecitations({aligned(u"manara_qaloon"_s, u"manara_qaloon"_s),
                                  aligned(u"one_surah"_s, u"mp3quran_9108_38"_s),
                                  aligned(u"odd_slug"_s, u"../x"_s)});
    registerServerWordTimingCoverage(u"manara_qaloon"_s, {1, 112});
    registerServerWordTimingCoverage(u"../x"_s, {1});
}

void TstWordTimings::skippedSegmentsAndTimesInMicroseconds()
{
    // The first six entries are dropped whole: an error, a special type, no words, a time_from
    // that is absent or null, and a number in place of an object. In the last segment single words
    // are dropped for a bad location (position 0, two parts, a letter, not a text) or unusable
    // times, and their neighbours survive. Only 2:5:3 and 2:6:1 remain.
    const JsonValue document = JsonValue::parseOrThrow(R"({"surah":2,"segments":[
        {"error":"x","time_from":0,"words":[{"location":"2:1:1","start":0,"end":1}]},
        {"special_type":"basmala","time_from":0,"words":[{"location":"2:1:1","start":0,"end":1}]},
        {"time_from":3,"words":[]},
        {"words":[{"location":"2:1:1","start":0,"end":1}]},
        {"time_from":null,"words":[{"location":"2:1:1","start":0,"end":1}]},
        7,
        {"time_from":12.5,"words":[{"location":"2:5:3","start":0.25,"end":0.7,"word":"قال"},
                                   {"location":"2:5:0","start":0.3,"end":0.4},
                                   {"location":"2:5","start":0.3,"end":0.4},
                                   {"location":"2:x:1","start":0.3,"end":0.4},
                                   {"location":7,"start":0.3,"end":0.4},
                                   {"location":"2:5:4","start":"0.3","end":0.4},
                                   {"location":"2:5:5","start":1e300,"end":1e301},
                                   {"location":"2:5:6","start":0.3,"end":-9.5e9},
                                   {"location":"2:6:1","start":1.0,"end":1.5,"word":null}]}]})");
    const DoreSurahAlignment alignment = parseDoreAlignment(document);
    QCOMPARE(alignment.words.size(), 2);
    const WordTiming first = alignment.words.first();
    QCOMPARE(first.word, u"قال"_s);
    QCOMPARE(first.ayah, 5);
    QCOMPARE(first.position, 3);
    // 12.5 s of time_from plus 0.25 s gives 12.75 s, held as microseconds; startMs() gives the
    // same instant in milliseconds.
    QCOMPARE(first.start.count(), 12'750'000);
    QCOMPARE(first.startMs(), 12'750);
    QCOMPARE(first.end.count(), 13'200'000);
    // A null word text is read as an absent one and gives a null string; the word itself keeps its
    // place.
    QCOMPARE(alignment.words.last().word, QString());
    QCOMPARE(alignment.ayahs, (QList<AyahTiming>{{5, AudioDuration(12'750'000), AudioDuration(13'200'000)},
                                                 {6, AudioDuration(13'500'000), AudioDuration(14'000'000)}}));
}

void TstWordTimings::wordsSortByStartThenPositionAndSpanTheirAyahs()
{
    // The segments come in reverse order, and the two words of ayah 2 start together at 2.0 s with
    // position 2 listed first. Sorting must therefore use the start and then the position. The
    // surah is given as detected_surah, which is accepted in place of surah.
    const JsonValue document = JsonValue::parseOrThrow(R"({"detected_surah":1,"segments":[
        {"time_from":2,"words":[{"location":"1:2:2","start":0,"end":0.5},{"location":"1:2:1","start":0,"end":0.2}]},
        {"time_from":0,"words":[{"location":"1:1:1","start":0,"end":0.5},{"location":"1:1:2","start":0.5,"end":1.25}]}]})");
    const DoreSurahAlignment alignment = parseDoreAlignment(document);
    QCOMPARE(startsOf(alignment), (QList<qint64>{0, 500'000, 2'000'000, 2'000'000}));
    QCOMPARE(alignment.words[2].position, 1);
    QCOMPARE(alignment.words[3].position, 2);
    // Ayah 2 ends at 2.5 s, with its second word, although its first word is over at 2.2 s.
    QCOMPARE(alignment.ayahs, (QList<AyahTiming>{AyahTiming::fromMs(1, 0, 1250), AyahTiming::fromMs(2, 2000, 2500)}));
    // The JSON form counts in milliseconds, so 500'000 microseconds is written as 500, and the
    // missing text becomes "".
    QCOMPARE(alignment.words[1].toJson().toJson(),
             QByteArray(R"({"word":"","ayah":1,"position":2,"start_ms":500,"end_ms":1250})"));
}

void TstWordTimings::unreadableDocuments_data()
{
    // These wrong types make the whole document unreadable and throw, unlike a text in a word's
    // "start", which costs only that word.
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("surah a text") << QByteArray(R"({"surah":"1","segments":[]})");
    QTest::newRow("detected surah a text") << QByteArray(R"({"detected_surah":"1","segments":[]})");
    QTest::newRow("time_from a text")
        << QByteArray(R"({"segments":[{"time_from":"1","words":[{"location":"1:1:1","start":0,"end":1}]}]})");
    QTest::newRow("word a number")
        << QByteArray(R"({"segments":[{"time_from":1,"words":[{"location":"1:1:1","start":0,"end":1,"word":5}]}]})");
}

void TstWordTimings::unreadableDocuments()
{
    QFETCH(QByteArray, document);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseDoreAlignment(JsonValue::parseOrThrow(document)));
}

void TstWordTimings::coverageTableRows()
{
    const QStringList& slugs = wordTimingSlugs();
    // Server coverage is kept out of this list: init registered "../x" with one surah, which would
    // sort to the front, yet row 0 is expected to have 114.
    QCOMPARE(slugs.size(), 31);
    QStringList sorted = slugs;
    sorted.sort();
    QCOMPARE(slugs, sorted);
    // The built-in voices stand where the table puts them.
    QCOMPARE(slugs.mid(8, 3), (QStringList{u"jabal_qaloon"_s, u"kathib_qaloon"_s, u"khalij_qaloon"_s}));
    QCOMPARE(slugs.mid(19, 6), (QStringList{u"mp3quran_9102_32"_s, u"mp3quran_9104_34"_s, u"mp3quran_9105_35"_s,
                                            u"mp3quran_9106_36"_s, u"mp3quran_9107_37"_s, u"mp3quran_9108_38"_s}));
    // The sizes are collected in slug order, so an index into `expected` is the table row less
    // one.
    const auto& table = wordTimingCoverage();
    QList<int> sizes;
    for (const QString& slug : slugs)
        sizes << int(table.value(slug).size());
    QList<int> expected(31, 114);
    expected[14] = 38;  // row 15
    // 105 surahs from 1 to 105 and 6 from 109 to 114 make 111. This is mp3quran_9105_35, whose gap
    // is probed below on both sides of its edge at 105 and 106.
    expected[21] = 111; // row 22: 1 to 105 and 109 to 114
    expected[24] = 1;   // row 25
    expected[25] = 66;  // row 26
    expected[27] = 53;  // row 28
    QCOMPARE(sizes, expected);
    QVERIFY(hasWordTimingFor(u"mp3quran_9105_35"_s, 105));
    QVERIFY(!hasWordTimingFor(u"mp3quran_9105_35"_s, 106));
    QVERIFY(!hasWordTimingFor(u"nobody"_s, 1));
}

void TstWordTimings::serverIndexExtendsTheCoverage()
{
    QVERIFY(!hasWordTimingFor(u"zz_new"_s, 2));
    // The count is of reciters that gain coverage, not of surahs. zz_new keeps 2 and 3 while the
    // text "4" is passed over; zz_none has no usable surah and zz_bad is not an object, so neither
    // counts.
    const int count = registerServerWordTimingIndex(JsonValue::parseOrThrow(
        R"({"reciters":{"zz_new":{"surahs":[2,3,"4",200],"revision":"1/a"},"zz_none":{"surahs":["1",0]},"zz_bad":[1]}})"));
    QCOMPARE(count, 1);
    QVERIFY(hasWordTimingFor(u"zz_new"_s, 2));
    QVERIFY(hasWordTimingFor(u"zz_new"_s, 3));
    QVERIFY(!hasWordTimingFor(u"zz_new"_s, 4));
    QVERIFY(!hasWordTimingFor(u"zz_none"_s, 1));
    QCOMPARE(registerServerWordTimingIndex(JsonValue::parseOrThrow(R"({"reciters":[]})")), 0);

    FakeHttpClient http;
    const QUrl index(u"https://audio.example/timings/index.json"_s);
    http.setReply(index, FakeHttpReply::ok(R"({"reciters":{"zz_later":{"surahs":[9]},"zz_too":{"surahs":[1]}}})"));
    // The loader takes the server's base address and adds timings/index.json itself.
    QCOMPARE(await(loadServerWordTimingIndex(http, QUrl(u"https://audio.example"_s))), 2);
    QVERIFY(hasWordTimingFor(u"zz_later"_s, 9));
    QCOMPARE(http.requests().first().startTimeoutMs, 10000);
    // The body would register zz_404 if it were read, so the 0 shows that the status is checked
    // first and that a failure is reported as no reciters, not as an exception.
    http.setReply(index, FakeHttpReply::withStatus(404, R"({"reciters":{"zz_404":{"surahs":[9]}}})"));
    QCOMPARE(await(loadServerWordTimingIndex(http, QUrl(u"https://audio.example"_s))), 0);
    QVERIFY(!hasWordTimingFor(u"zz_404"_s, 9));
}

void TstWordTimings::uncoveredSurahsAskNothing()
{
    FakeHttpClient http;
    DoreWordTimingRepository words(*m_provider, http, kDore, 20000);
    // The single surah covered for this recitation's slug is not surah 2, so the repository
    // answers empty before it looks further.
    QVERIFY(!await(words.getAlignment(u"one_surah"_s, 2)));
    // The table does cover the slug khalij_qaloon, but coverage is looked up by the recitation's
    // own slug, and here there is none.
    QVERIFY(!await(words.getAlignment(u"khalij_qaloon"_s, 1))); // built-in voices have no slug
    QVERIFY(!await(words.getAlignment(u"nobody"_s, 1)));
    QVERIFY(!await(words.getSurahTimings(u"manara_qaloon"_s, 2)));
    QCOMPARE(http.requests().size(), 0);
}

void TstWordTimings::localCopyAnswersWithoutTheService()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"001.words.json"_s);
    writeFile(path, wordDocument(1, 1, 3));
    // The store is keyed by recitation id and surah number, not by slug.
    m_store.wordTimingPaths.insert(FakeCacheStore::key(u"manara_qaloon"_s, 1), path);
    FakeHttpClient http;
    DoreWordTimingRepository words(*m_provider, http, kDore, 20000);
    const std::optional<DoreSurahAlignment> alignment = await(words.getAlignment(u"manara_qaloon"_s, 1));
    QVERIFY(alignment);
    QCOMPARE(startsOf(*alignment), (QList<qint64>{1'000'000, 1'500'000, 2'000'000}));
    // The ayah runs from the first word's start at 1.0 s to the third word's end: 1.0 + 2 × 0.5 +
    // 0.4 = 2.4 s.
    QCOMPARE(await(words.getAyahTiming(u"manara_qaloon"_s, 1, 1)), AyahTiming::fromMs(1, 1000, 2400));
    QCOMPARE(http.requests().size(), 0);
}

// A damaged local copy is fetched again and the fetched one kept; a document without
// words is neither answered nor kept, and asked again.
void TstWordTimings::fetchedDocumentsAreKeptOnlyWithWords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"112.words.json"_s);
    // Cut off in the middle of the array, so it does not parse and must not stop the repository
    // from asking the service.
    writeFile(path, "{\"segments\":[");
    m_store.wordTimingPaths.insert(FakeCacheStore::key(u"manara_qaloon"_s, 112), path);
    FakeHttpClient http;
    const QUrl url(u"https://timing.example/timing-data-dore/manara_qaloon/112.json"_s);
    http.setReply(url, FakeHttpReply::ok(R"({"surah":112,"segments":[{"special_type":"basmala","time_from":0,"words":[{"location":"112:1:1","start":0,"end":1}]}]})"));
    DoreWordTimingRepository words(*m_provider, http, kDore, 20000);
    QVERIFY(!await(words.getAlignment(u"manara_qaloon"_s, 112)));
    QVERIFY(!await(words.getSurahTimings(u"manara_qaloon"_s, 112)));
    // One request for each of the two calls: an answer without words is not remembered, so the
    // service can supply them later.
    QCOMPARE(http.requestCount(url), 2);
    QVERIFY(m_store.savedWordTimings.isEmpty());

    const QByteArray good = wordDocument(112, 1, 2, 0.5);
    http.setReply(url, FakeHttpReply::ok(good));
    // Two words from 0.5 s on: the first starts at 500 ms and the second ends at 0.5 + 0.5 + 0.4 =
    // 1.4 s.
    QCOMPARE(await(words.getSurahTimings(u"manara_qaloon"_s, 112)),
             (SurahAyahTimings{u"manara_qaloon"_s, 112, {AyahTiming::fromMs(1, 500, 1400)}}));
    // Retries while the event loop runs, because the save may finish after the timings have been
    // answered. The saved text is the document as it was received.
    QTRY_COMPARE(m_store.savedWordTimings.value(FakeCacheStore::key(u"manara_qaloon"_s, 112)), QString::fromUtf8(good));
    QVERIFY(await(words.getAlignment(u"manara_qaloon"_s, 112)));
    // Two requests without words and one good one: the getAlignment call just above added none.
    QCOMPARE(http.requestCount(url), 3);
    const sq::HttpRequest request = http.requests().last();
    // The repository hands on the timeout from its constructor and caps the size of the reply.
    QCOMPARE(request.startTimeoutMs, 20000);
    QCOMPARE(request.maxBytes, std::optional<qint64>(kSurahTimingMaxBytes));
}

void TstWordTimings::slugsGoIntoAddressesAsOneSegment()
{
    FakeHttpClient http;
    DoreWordTimingRepository words(*m_provider, http, kDore, 20000);
    // Coverage for "../x" was registered in init, so the request does go out; with no reply set
    // for it, the answer is empty.
    QVERIFY(!await(words.getAlignment(u"odd_slug"_s, 1)));
    QCOMPARE(http.requests().size(), 1);
    // The slash inside the slug must travel as %2F, or the path would climb out of
    // timing-data-dore. FullyEncoded is needed here because path() decodes by default and would
    // hide the difference.
    QCOMPARE(http.requests().first().url.path(QUrl::FullyEncoded), u"/timing-data-dore/..%2Fx/001.json"_s);
}
#endif

QTEST_GUILESS_MAIN(TstWordTimings)
#include "tst_word_timings.moc"
