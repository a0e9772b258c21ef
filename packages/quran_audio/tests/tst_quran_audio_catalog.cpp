/*
 * Turns JSON catalogue text into QuranAudioCatalog values and recitation lists, and checks what is
 * kept, skipped or refused on the way. Text goes through json() and
 * quranAudioCatalogFromEnvelopes(), and toRecitations() then gives the voices that the provider
 * merges. The client tests fetch such documents from a loopback server, or through a fake client
 * where a time-out has to be staged, and wait with await() or failureOf(). Word-timing coverage
 * sits in a registry outside the catalogue, so it is cleared before each test. The last test needs
 * sample assets on disk and skips without them.
 */
#include "core/net/qt_http_client.h"
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_catalog_client.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

// The catalogue documents of the tests (catalog_fixtures.cpp).
extern const QByteArray kReads;
extern const QByteArray kReciters;

namespace {

JsonValue json(const QByteArray& text)
{
    return JsonValue::parseOrThrow(text);
}

// qWaitFor runs the event loop while it waits, which the network client needs to make progress on
// this thread. The time limit ends in qFatal because the QtTest check macros return without a
// value and do not fit a function that returns T.
template <class T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
        qFatal("the answer did not come within 30 s");
    return future.result();
}

// Gives the message of a QuranAudioException, or an empty string when the load succeeds, so a load
// that wrongly succeeds does not match the expected text. Other exception types are not caught
// here.
QString failureOf(QFuture<QuranAudioCatalog> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 30000))
        qFatal("the answer did not come within 30 s");
    try {
        future.result();
    } catch (const QuranAudioException& e) {
        return e.message();
    }
    return QString();
}

QStringList ids(const QList<Recitation>& list)
{
    QStringList out;
    for (const Recitation& r : list)
        out << r.id;
    return out;
}


} // namespace

class TstQuranAudioCatalog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before each test and again before each data row. conversion() leaves
    // coverage registered, and without the clearing a later test could see those voices as timed.
    void init() { clearServerWordTimingCoverageForTesting(); }

    void conversion();

    void readsAsABareArrayAndServerNormalisation();

    void malformedEntriesFailTheCatalogue_data();

    void malformedEntriesFailTheCatalogue();

    void rankingAndPortraits();

    void readerOrder();

    void clientAsksWithTheQueryAndReadsBoth();

    void clientFailures_data();

    void clientFailures();

    void clientTimeoutAndOffline();

    void bundledCatalogues();

    // The sample set: the built-in voices merged with the packaged catalogues, in list order.
    void sampleCataloguesInListOrder();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstQuranAudioCatalog::conversion()
{
    const QuranAudioCatalog catalog = quranAudioCatalogFromEnvelopes(json(kReciters), json(kReads));
    QCOMPARE(catalog.reciters.size(), 3);
    QCOMPARE(catalog.reads.size(), 3);
    // The stored address still ends in a slash, although normalizeCatalogServer() would drop it:
    // normalising serves the comparison of servers and leaves the stored value alone.
    QCOMPARE(catalog.reads[1].server, u"https://api.example/qalun/m/"_s);
    const QList<Recitation> list = catalog.toRecitations({u"mp3quran_9101_64"_s}, u"قِرفة"_s);
    // The unsafe slug and the plain-http server are skipped.
    QCOMPARE(ids(list), (QStringList{u"khalij_qaloon"_s, u"mp3quran_9101_64"_s, u"own_slug"_s, u"mp3quran_13_70"_s,
                                     u"mp3quran_13_71"_s, u"mp3quran_13_72"_s}));
    const Recitation& row1 = list[0]; // the read number maps back to the built-in row
    QCOMPARE(row1.timingReadId, std::optional<qint64>(501)); // servers equal but for the final "/"
    QVERIFY(row1.isAyahTimed());
    QCOMPARE(row1.source, u"قِرفة"_s);
    QCOMPARE(row1.riwayah, u"قالون عن نافع"_s);
    QCOMPARE(*row1.arabicName, u"صوت الخليج"_s);
    QCOMPARE(*row1.englishName, u"صوت الخليج"_s);
    QCOMPARE(row1.mp3quranReciterId, std::optional<qint64>(9101));
    QCOMPARE(row1.availableSurahs, (QList<int>{1, 2, 3}));
    QVERIFY(row1.ayahCounts.isEmpty());
    const Recitation& hafs = list[1]; // a non-Qalun read never matches; the slug list times it
    QVERIFY(!hafs.timingReadId);
    QCOMPARE(hafs.wordTimingSlug, std::optional<QString>(u"mp3quran_9101_64"_s));
    const Recitation& slug = list[2]; // the slug wins; its server is not the read's
    QVERIFY(!slug.timingReadId);
    QCOMPARE(int(slug.audioType), int(QuranAudioType::surahOnly));
    QCOMPARE(list[3].timingReadId, std::optional<qint64>(70)); // "." and ".." segments removed
    QCOMPARE(list[3].surahAudio.value(1).hash, std::optional<QString>(u"abcd"_s));
    const Recitation& words = list[4]; // timing surahs register coverage and time it
    QCOMPARE(words.wordTimingSlug, std::optional<QString>(u"mp3quran_13_71"_s));
    QVERIFY(words.isAyahTimed());
    // Converting has a side effect here: the coverage lands in the shared registry under the
    // voice's slug, without the test registering it by hand.
    QCOMPARE(serverWordTimingCoverage(u"mp3quran_13_71"_s), (QSet<int>{1, 2}));
    QCOMPARE(words.imageUrl, std::optional<QString>(u"https://img.example/13.png"_s));
    QVERIFY(!list[5].imageUrl); // a refused image address is dropped
    QVERIFY(!list[5].isAyahTimed());

    // Coverage registered earlier (the timings index) times a voice too.
    registerServerWordTimingCoverage(u"mp3quran_13_72"_s, {5});
    // One covered surah is enough to make a voice timed. The list is built anew because the
    // earlier one was made before the registration.
    QVERIFY(catalog.toRecitations()[5].isAyahTimed());
}

void TstQuranAudioCatalog::readsAsABareArrayAndServerNormalisation()
{
    // Reads may come as a bare array as well as under "reads". In a read, "moshaf" is a text and
    // fills rewaya when there is no "rewaya"; in a reciter it is the array of editions.
    const QuranAudioCatalog catalog =
        quranAudioCatalogFromEnvelopes(json(R"({"reciters":[]})"), json(R"([{"id":1,"moshaf":"m"}])"));
    QCOMPARE(catalog.reads.size(), 1);
    QCOMPARE(catalog.reads[0].rewaya, u"m"_s);
    // The blanks at both ends go, "." is dropped, "y" and ".." cancel each other, and the final
    // slash is cut. Without this, two spellings of one server would not match.
    QCOMPARE(normalizeCatalogServer(u" https://a.example/x/./y/../ "_s), u"https://a.example/x"_s);
    QCOMPARE(normalizeCatalogServer(u"  "_s), QString());
    QVERIFY(quranAudioCatalogFromEnvelopes(json("[]"), std::nullopt).reciters.isEmpty());
}

void TstQuranAudioCatalog::malformedEntriesFailTheCatalogue_data()
{
    // QtTest stores a bare literal as QString, so the texts are wrapped in QByteArray to fit their
    // columns; a value of another type than its column stops the test. An empty "reads" stands for
    // no reads document.
    QTest::addColumn<QByteArray>("reciters");
    QTest::addColumn<QByteArray>("reads");
    // Each row breaks one thing in text that is still valid JSON. A wrong shape fails the whole
    // catalogue, while conversion() shows that a well-shaped entry with an unusable slug or server
    // is merely skipped.
    QTest::newRow("reciter without id") << QByteArray(R"({"reciters":[{"name":"x"}]})") << QByteArray();
    QTest::newRow("edition with a text id") << QByteArray(R"({"reciters":[{"id":1,"moshaf":[{"id":"2"}]}]})") << QByteArray();
    QTest::newRow("reciters not an array") << QByteArray(R"({"reciters":{}})") << QByteArray();
    QTest::newRow("moshaf not an array") << QByteArray(R"({"reciters":[{"id":1,"moshaf":"x"}]})") << QByteArray();
    QTest::newRow("reciter not an object") << QByteArray(R"({"reciters":[3]})") << QByteArray();
    QTest::newRow("read without id") << QByteArray("{}") << QByteArray(R"({"reads":[{"rewaya":"قالون"}]})");
    QTest::newRow("reads not an array") << QByteArray("{}") << QByteArray(R"({"reads":7})");
    QTest::newRow("ranking of the wrong shape") << QByteArray(R"({"ranking":{"popular":"a"}})") << QByteArray();
}

void TstQuranAudioCatalog::malformedEntriesFailTheCatalogue()
{
    QFETCH(QByteArray, reciters);
    QFETCH(QByteArray, reads);
    const std::optional<JsonValue> readsDoc = reads.isEmpty() ? std::nullopt : std::optional<JsonValue>(json(reads));
    // json() runs inside the checked expression, so a row must hold parsable text; otherwise the
    // throw could come from the parser and not from the conversion.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, quranAudioCatalogFromEnvelopes(json(reciters), readsDoc));
}

void TstQuranAudioCatalog::rankingAndPortraits()
{
    // Of the four portrait entries three are kept, the first with its address and the other two
    // with none, so a reciter can be listed without a portrait.
    const QuranAudioCatalog catalog = quranAudioCatalogFromEnvelopes(
        json(R"({"ranking":{"popular":["a"],"hidden":["b"]},
                 "portraits":{"a":"https://p.example/a.png","b":null,"c":"   ","d":5}})"),
        std::nullopt);
    QVERIFY(catalog.ranking);
    QCOMPARE(catalog.ranking->popular, QStringList{u"a"_s});
    const ReciterPortraitMap portraits = *catalog.portraits;
    QCOMPARE(portraits.size(), 3);
    QCOMPARE(portraits[0].second, std::optional<QString>(u"https://p.example/a.png"_s));
    QVERIFY(!portraits[1].second && !portraits[2].second);
    QVERIFY(!reciterPortraitsFromJson(JsonValue(u"x"_s)));
    // A ranking that is a text as a whole is ignored, whereas a ranking object with a malformed
    // "popular" fails the catalogue in the data rows above.
    const QuranAudioCatalog plain = quranAudioCatalogFromEnvelopes(json(R"({"ranking":"x"})"), std::nullopt);
    QVERIFY(!plain.ranking && !plain.portraits);
}

void TstQuranAudioCatalog::readerOrder()
{
    const QStringList items{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    auto id = [](const QString& s) { return s; };
    // "X" is not among the items and is passed over. B and D are missing from the saved order, so
    // they stay behind their neighbour from the default list: D follows C and B follows A.
    QCOMPARE(applyReaderOrder(items, QStringList{u"C"_s, u"X"_s, u"A"_s}, id),
             (QStringList{u"C"_s, u"D"_s, u"A"_s, u"B"_s}));
    QCOMPARE(applyReaderOrder(items, QStringList{}, id), items);
    QCOMPARE(applyReaderOrder(items, std::nullopt, id), items);
    // "E" has no item before it to follow, so it stays at the head.
    QCOMPARE(applyReaderOrder(QStringList{u"E"_s, u"A"_s, u"B"_s}, QStringList{u"A"_s, u"B"_s}, id),
             (QStringList{u"E"_s, u"A"_s, u"B"_s}));
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    // The target is clamped, the source is not: 9 means the last place and -3 the first, but
    // source index 5 in a list of three leaves the list unchanged.
    QCOMPARE(moveReciter(abc, 0, 9), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    QCOMPARE(moveReciter(abc, 5, 0), abc);
    QCOMPARE(moveReciter(abc, 2, -3), (QStringList{u"C"_s, u"A"_s, u"B"_s}));
}

void TstQuranAudioCatalog::clientAsksWithTheQueryAndReadsBoth()
{
    testing::LoopbackHttpServer server;
    server.setReply("/api/v3/reciters", testing::HttpReply::ok(kReciters, "application/json"));
    server.setReply("/api/v3/ayat_timing/reads", testing::HttpReply::ok(kReads, "application/json"));
    QtHttpClient http;
    // The client is a temporary that lives to the end of the full expression, so it still exists
    // while await() waits for its answer.
    const QuranAudioCatalog catalog =
        await(publicRecitationCatalogClient(http, server.url()).loadCatalog(kQaloonRewaya));
    QCOMPARE(catalog.reciters.size(), 3);
    QCOMPARE(catalog.reads.size(), 3);
    QCOMPARE(server.requestCount("/api/v3/reciters"), 1);
    // The request is picked by path, not by position, so the check does not depend on which
    // document was asked for first.
    for (const testing::HttpRequest& request : server.requests()) {
        if (request.path == "/api/v3/reciters")
            QCOMPARE(request.query, QByteArray("language=ar&rewaya=5"));
    }
    // The maker's catalogue: its own path, "language" alone, no reads.
    server.setReply("/api/v3/reciters", testing::HttpReply::ok(R"({"reciters":[],"ranking":{"hidden":["z"]}})"));
    const QuranAudioCatalog own = await(SelfHostedQuranCatalogClient(http, server.url()).loadCatalog());
    QCOMPARE(own.ranking->hidden, QSet<QString>{u"z"_s});
    QCOMPARE(server.requests().last().query, QByteArray("language=ar"));
    QCOMPARE(server.requestCount("/api/v3/ayat_timing/reads"), 1);
}

void TstQuranAudioCatalog::clientFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<QString>("message");
    // A "*" in the expected message splits it: the failure must start with the part before it and
    // contain the part after it, which avoids pinning the parser's full wording. Rows without "*"
    // must match exactly.
    const QString unreachable = Mp3QuranCatalogClient::kUnreachable;
    QTest::newRow("refused") << 503 << QByteArray("busy") << qint64(-1) << "MP3Quran request failed: HTTP 503";
    QTest::newRow("not json") << 200 << QByteArray("<html>") << qint64(-1) << unreachable + "*line 1";
    QTest::newRow("bad shape") << 200 << QByteArray(R"({"reciters":[{"name":1}]})") << qint64(-1)
                               << unreachable + "*reciter: \"id\"";
    // One byte over the cap. The body is blanks and no JSON, yet the reason given is the size and
    // not a parse error.
    QTest::newRow("past the cap") << 200 << QByteArray(Mp3QuranCatalogClient::kMaxBodyBytes + 1, ' ') << qint64(-1)
                                  << unreachable + "too-large";
    // The reply declares 1000 bytes and sends 2, so the load fails although "{}" alone would
    // parse.
    QTest::newRow("dropped") << 200 << QByteArray("{}") << qint64(1000) << unreachable + "dropped";
}

void TstQuranAudioCatalog::clientFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(qint64, declared);
    QFETCH(QString, message);
    testing::LoopbackHttpServer server;
    testing::HttpReply reply = status == 200 ? testing::HttpReply::ok(body) : testing::HttpReply::withStatus(status, body);
    reply.declaredLength = declared;
    server.setReply("/api/v3/reciters", reply);
    QtHttpClient http;
    const QString failure = failureOf(SelfHostedQuranCatalogClient(http, server.url()).loadCatalog());
    if (const qsizetype star = message.indexOf(u'*'); star >= 0)
        QVERIFY2(failure.startsWith(message.left(star)) && failure.contains(message.mid(star + 1)), qPrintable(failure));
    else
        QCOMPARE(failure, message);
    QVERIFY(!failure.contains(u'/')); // a short reason, never a path
}

void TstQuranAudioCatalog::clientTimeoutAndOffline()
{
    testing::FakeHttpClient http;
    // The second text is a detail with a path in it. The exact comparison below shows that only
    // the reason "timeout" reaches the message.
    http.setReply(QUrl(u"https://api.example/api/v3/reciters"_s), testing::FakeHttpReply::failure(u"timeout"_s, u"/secret/path"_s));
    http.setReply(QUrl(u"https://api.example/api/v3/ayat_timing/reads"_s), testing::FakeHttpReply::ok("[]"));
    QCOMPARE(failureOf(publicRecitationCatalogClient(http, QUrl(u"https://api.example"_s)).loadCatalog(5)),
             Mp3QuranCatalogClient::kUnreachable + u"timeout"_s);
    const HttpRequest sent = http.requests().first();
    QCOMPARE(sent.startTimeoutMs, Mp3QuranCatalogClient::kTimeoutMs);
    QCOMPARE(sent.maxBytes, std::optional<qint64>(Mp3QuranCatalogClient::kMaxBodyBytes));
    // A failing reads document fails the load too.
    http.setReply(QUrl(u"https://api.example/api/v3/reciters"_s), testing::FakeHttpReply::ok("{}"));
    http.setReply(QUrl(u"https://api.example/api/v3/ayat_timing/reads"_s), testing::FakeHttpReply::withStatus(404));
    QCOMPARE(failureOf(publicRecitationCatalogClient(http, QUrl(u"https://api.example"_s)).loadCatalog(5)),
             u"MP3Quran request failed: HTTP 404"_s);
}

void TstQuranAudioCatalog::bundledCatalogues()
{
    // Reads without reciters make no catalogue, and text that does not parse leaves its catalogue
    // out without an exception.
    const BundledQuranAudioCatalogs none = bundledQuranAudioCatalogsFrom(std::nullopt, kReads, "not json");
    QVERIFY(!none.mp3quran && !none.selfHosted);
    const BundledQuranAudioCatalogs both = bundledQuranAudioCatalogsFrom(kReciters, std::nullopt, "{}");
    QVERIFY(both.mp3quran && both.selfHosted);
    QVERIFY(both.mp3quran->reads.isEmpty());
    // Parsable text of the wrong shape is treated differently from the "not json" above: it
    // throws.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, bundledQuranAudioCatalogsFrom(QByteArray(R"({"reciters":7})"), {}, {}));
}

void TstQuranAudioCatalog::sampleCataloguesInListOrder()
{
    const QString assets = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (assets.isEmpty() || !QFileInfo::exists(assets + u"/assets/data/quran_audio/catalog/self_hosted_reciters.json"_s))
        QSKIP("no sample assets (scripts/test builds them)");
    qputenv("SQ_ASSET_DIR", assets.toUtf8());
    const BundledQuranAudioCatalogs bundled = await(loadBundledQuranAudioCatalogs());
    QVERIFY(bundled.mp3quran && bundled.selfHosted && bundled.selfHosted->ranking);
    NoopQuranAudioCacheStore store;
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(store, {});
    // A copy from before the merges, the yardstick for the positions and the server checked below.
    const QList<Recitation> builtIn = provider->recitations();
    provider->mergeRecitations(bundled.mp3quran->toRecitations());
    provider->mergeRecitations(bundled.selfHosted->toRecitations({}, QuranAudioCatalog::kOwnSource));
    provider->setRanking(*bundled.selfHosted->ranking);
    const QList<Recitation> list = provider->recitationList();
    // These positions depend on the ranking in the packaged catalogue: the built-in voice at index
    // 10 comes second and the one at index 9 comes last. A changed sample ranking needs new
    // indices here.
    QCOMPARE(list[0].id, builtIn[0].id);
    QCOMPARE(list[1].id, builtIn[10].id);
    QCOMPARE(list.last().id, builtIn[9].id);
    // recitationList() leaves hidden voices out while recitations() still has them, so a
    // difference of one means one hidden voice.
    QCOMPARE(list.size(), provider->recitations().size() - 1);
    int fresh = 0;
    for (const Recitation& r : list) {
        QVERIFY(!provider->ranking().hidden.contains(r.id));
        fresh += provider->isNewRecitation(r.id) ? 1 : 0;
    }
    QCOMPARE(fresh, 1);
    const QString hidden = *provider->ranking().hidden.cbegin();
    QVERIFY(provider->timedTwinOf(hidden));
    // The built-in rows keep their own servers: nothing in the packaged catalogues replaces them.
    QCOMPARE(provider->getRecitation(builtIn[0].id).server, builtIn[0].server);
}

#endif

QTEST_MAIN(TstQuranAudioCatalog)
#include "tst_quran_audio_catalog.moc"
