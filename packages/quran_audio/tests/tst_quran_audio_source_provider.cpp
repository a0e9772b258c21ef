/*
 * Checks how the table of recitation voices is filled, ordered and merged, and how a voice and
 * surah number become something to play. Resolution starts from the surah's address, prefers a
 * current local copy, and otherwise streams, asking a redirect probe first when the voice names an
 * explicit file. Most tests put fakes in place of the store, the probe or the HTTP client; the
 * last one runs the probe against a loopback server with a real client. The tests share one fake
 * store, which is reset before each of them.
 */
#include "core/net/qt_http_client.h"
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/tests/fake_cache_store.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/redirect_probe.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// The order of the three addresses matters: builtInRows expects the servers of the built-in voices
// to start with the third.
const QuranAudioEndpoints kEndpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                     QUrl(u"https://api.example"_s)};

// Turns the event loop until the answer is there, so futures that are finished from the loop can
// complete. An exception stored in the future is thrown again by result().
template <class T>
T await(QFuture<T> future)
{
    // The limit must stay above the probe's own, or probeOverLoopback would be cut off here before
    // the probe gives up.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("the answer did not come within 10 s");
    return future.result();
}

// The server ends in a slash so that the id stays part of the address: voice "v" has surah 1 under
// v/001.mp3. An empty name still sets arabicName, to an empty string, which timedTwin uses.
Recitation voice(const QString& id, const QString& name, QuranAudioType type = QuranAudioType::surahOnly)
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.server = u"https://files.example/"_s + id + u'/';
    r.arabicName = name;
    r.audioType = type;
    return r;
}

// Sets both marks of an ayah-timed voice, the type and the read id; builtInRows checks that
// untimed voices have neither.
Recitation timed(const QString& id, const QString& name)
{
    Recitation r = voice(id, name, QuranAudioType::surahWithAyahTimestamps);
    r.timingReadId = 1;
    return r;
}

// Keeps the order of the list, since the tests compare positions as well as members.
QStringList ids(const QList<Recitation>& list)
{
    QStringList out;
    for (const Recitation& r : list)
        out << r.id;
    return out;
}

// An empty result means that no QuranAudioException was thrown. Exceptions of other types are not
// caught and fail the test.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const QuranAudioException& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class TstQuranAudioSourceProvider : public QObject
{
    Q_OBJECT

private:
    // Providers read this store when they are asked, not when they are built: resolution fills it
    // after constructing its provider and still finds the copy there.
    testing::FakeCacheStore m_store;

    // Gives the provider with the built-in voices; tests that need a small table of their own
    // construct the provider directly and merge rows into it. Only probeOverLoopback passes an
    // HTTP client.
    std::unique_ptr<QuranAudioSourceProvider> defaults(HttpClient* http = nullptr)
    {
        return QuranAudioSourceProvider::qaloonDefaults(m_store, kEndpoints, http);
    }

private slots:
    // Qt Test calls this before each test and each data row, so paths, call counts and the
    // failDescribe switch of one row do not reach the next.
    void init() { m_store = testing::FakeCacheStore(); }

    void builtInRows();

    void lookUpsAndErrors();

    void surahAddresses_data();

    void surahAddresses();

    void displayOrderAndPins();

    void newUntilCountsTheEndMoment();

    void timedTwin();

    void mergeKeepsPlacesAndSavedIdentities();

    void tafsirVoicesUseTheirStore();

    void resolution_data();

    void resolution();

    void resolutionFailsLikeTheAddress();

    void explicitFilesStreamTheProbedHop();

    void probeOverTheFakeClient_data();

    void probeOverTheFakeClient();

    void probeOverLoopback();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstQuranAudioSourceProvider::builtInRows()
{
    const auto provider = defaults();
    const QList<Recitation> rows = provider->recitations();
    // The checks below address voices by their row, so a change in the order of the built-in table
    // has to be carried over to them.
    QCOMPARE(rows.size(), QuranAudioSourceProvider::kQaloonRecitations);
    QSet<QString> folders;
    for (const Recitation& r : rows) {
        QVERIFY2(isSafeRecitationId(r.id), qPrintable(r.id));
        QCOMPARE(r.reciterId, r.id);
        QCOMPARE(r.source, u"MP3Quran"_s);
        QVERIFY(r.server.startsWith(u"https://api.example/"_s) && r.server.endsWith(u'/'));
        // Counts are given for three surahs only. lookUpsAndErrors depends on both sides of this:
        // surah 1 has a count to check against, surah 3 has none.
        QCOMPARE(r.ayahCounts, (QMap<int, int>{{1, 7}, {2, 285}, {114, 6}}));
        QVERIFY(r.mp3quranReciterId);
        QVERIFY(!r.wordTimingSlug && !r.imageUrl && !r.isTafsir && r.surahFiles.isEmpty() && r.surahAudio.isEmpty());
        folders.insert(r.server);
    }
    // Timed voices are marked by the ending of their id, the untimed ones below by a beginning
    // that contains their reciter number.
    for (int row : {0, 2, 10}) {
        QVERIFY(rows[row].isAyahTimed());
        QVERIFY(rows[row].id.endsWith(u"_qaloon"_s));
        QCOMPARE(rows[row].riwayah, u"قالون عن نافع"_s);
    }
    // The eight remaining rows. An untimed voice must carry no read id either, or it would look
    // half timed.
    for (int row : {1, 3, 4, 5, 6, 7, 8, 9}) {
        QVERIFY(!rows[row].isAyahTimed() && !rows[row].timingReadId);
        QVERIFY(rows[row].id.startsWith(u"mp3quran_"_s + QString::number(*rows[row].mp3quranReciterId) + u'_'));
        QCOMPARE(rows[row].riwayah, u"قالون عن نافع - مرتل"_s);
    }
    // This voice has seven surahs, which puts it last in the display order and lets
    // lookUpsAndErrors ask it for surah 2, which it lacks.
    QCOMPARE(rows[9].availableSurahs, (QList<int>{1, 12, 40, 50, 53, 75, 76}));
    QCOMPARE(QuranAudioSourceProvider::pinnedIds(), (QStringList{rows[0].id, rows[10].id}));
    // The names of the pinned rows 0 and 10 come first, then those of rows 2 and 6, and the
    // display order below repeats this sequence.
    QCOMPARE(QuranAudioSourceProvider::preferredNames(),
             (QStringList{*rows[0].arabicName, *rows[10].arabicName, *rows[2].arabicName, *rows[6].arabicName}));
    // Pinned first, the preferred names next, the seven-surah voice last.
    const QStringList order = ids(provider->recitationList());
    // Rows without a pin or a preferred name, here 1, 3, 4, 5, 7 and 8, keep their order from the
    // table.
    QCOMPARE(order, (QStringList{rows[0].id, rows[10].id, rows[2].id, rows[6].id, rows[1].id, rows[3].id, rows[4].id,
                                 rows[5].id, rows[7].id, rows[8].id, rows[9].id}));
}

// Fixes the exact texts of the errors and which check speaks first.
void TstQuranAudioSourceProvider::lookUpsAndErrors()
{
    const auto provider = defaults();
    const QString first = provider->recitations().first().id;
    // The same unknown id throws from getRecitation but gives an empty answer from
    // recitationOrNull, so callers choose by whether a missing voice is an error.
    QCOMPARE(errorOf([&] { provider->getRecitation(u"nobody"_s); }), u"Unsupported Quran reciter: nobody"_s);
    QVERIFY(!provider->recitationOrNull(u"nobody"_s));
    QCOMPARE(errorOf([&] { provider->getSurahAudioUrl(first, 115); }), u"Unsupported surah number: 115"_s);
    // Surah 1 has seven ayahs, so 8 is one too many, and 0 is refused because ayahs count from 1.
    QCOMPARE(errorOf([&] { provider->validateAyah(first, 1, 8); }), u"Unsupported ayah 1:8 for "_s + first);
    QCOMPARE(errorOf([&] { provider->validateAyah(first, 1, 0); }), u"Unsupported ayah 1:0 for "_s + first);
    // No count is known for surah 3, so there is no upper limit and even ayah 300 passes.
    QCOMPARE(errorOf([&] { provider->validateAyah(first, 3, 300); }), QString());
    // The surah is checked before the ayah, so the message speaks of surah 0 and not of ayah 0:1.
    QCOMPARE(errorOf([&] { provider->validateAyah(first, 0, 1); }), u"Unsupported surah number: 0"_s);
    const QString incomplete = provider->recitations()[9].id;
    // Surah 2 is a valid number that this voice does not offer, so the message is the Arabic one
    // for the listener and not the one for an unsupported number.
    QCOMPARE(errorOf([&] { provider->getSurahAudioUrl(incomplete, 2); }), u"هذه السورة غير متاحة لهذا القارئ."_s);

    // Replacing the table drops the built-in rows.
    provider->replaceRecitations({voice(u"only"_s, u"x"_s)});
    // The list has exactly one entry: replaceRecitations does not merge.
    QCOMPARE(ids(provider->recitationList()), QStringList{u"only"_s});
    QCOMPARE(errorOf([&] { provider->getRecitation(first); }), u"Unsupported Quran reciter: "_s + first);
}

// The file name is resolved against the server like a relative link, which is why the final slash
// decides whether the last folder survives.
void TstQuranAudioSourceProvider::surahAddresses_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("surah");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::newRow("final slash keeps the folder") << "https://h.example/qalun/folder/" << "" << 7
                                                  << "https://h.example/qalun/folder/007.mp3";
    // Without the slash, "folder" counts as a file name and is replaced: qalun/folder gives
    // qalun/007.mp3.
    QTest::newRow("no final slash drops it") << "https://h.example/qalun/folder" << "" << 7
                                             << "https://h.example/qalun/007.mp3";
    QTest::newRow("three digits") << "https://h.example/f/" << "" << 114 << "https://h.example/f/114.mp3";
    // The placeholder is filled in wherever it occurs, here twice, with the number padded to three
    // digits.
    QTest::newRow("pattern") << "https://h.example/f/" << "s/{SURAH_3_DIGITS}-{SURAH_3_DIGITS}.mp3" << 1
                             << "https://h.example/f/s/001-001.mp3";
    // An absolute pattern replaces the server completely, so the finished address has to be
    // checked, not just the server. Here it would leave https for plain http.
    QTest::newRow("pattern leaving for plain http") << "https://h.example/f/" << "http://evil.example/{SURAH_3_DIGITS}" << 1
                                                    << "";
    QTest::newRow("pattern to a file") << "https://h.example/f/" << "file:///etc/{SURAH_3_DIGITS}" << 1 << "";
}

void TstQuranAudioSourceProvider::surahAddresses()
{
    QFETCH(QString, server);
    QFETCH(QString, pattern);
    QFETCH(int, surah);
    QFETCH(QString, url);
    QuranAudioSourceProvider provider(m_store);
    Recitation r = voice(u"v"_s, u"n"_s);
    r.server = server;
    // Leaves filePattern unset for the rows without one, so that they exercise the default file
    // name.
    if (!pattern.isEmpty())
        r.filePattern = pattern;
    provider.mergeRecitations({r});
    QString actual;
    const QString error = errorOf([&] { actual = provider.getSurahAudioUrl(u"v"_s, surah); });
    QCOMPARE(actual, url);
    // Holds in both directions: rows without an address must be refused with this message, and the
    // other rows must not be.
    QCOMPARE(error.startsWith(u"Refused audio address"_s), url.isEmpty());
}

// Uses a provider without the built-in voices, so the pinned ids are absent and their places can
// be filled only by voices of the same name.
void TstQuranAudioSourceProvider::displayOrderAndPins()
{
    const QStringList names = QuranAudioSourceProvider::preferredNames();
    QuranAudioSourceProvider provider(m_store);
    // Carries the first pin's name but has two surahs only, so it may not stand in for the pin and
    // goes to the end.
    Recitation incomplete = voice(u"inc"_s, names[0]);
    incomplete.availableSurahs = {1, 2};
    Recitation own = voice(u"own"_s, u"ذاتي"_s);
    own.source = u"قِرفة"_s;
    // A namesake of the first preferred name, spelt with marks and another alif.
    Recitation namesake = voice(u"namesake"_s, u"  "_s + names[0].left(1) + QChar(0x064E) + names[0].mid(1) + u" "_s);
    // The merge order is the table order, which decides between voices of equal standing: p3 comes
    // before p3b, and r1 before r2.
    provider.mergeRecitations({incomplete, voice(u"r1"_s, u"أ"_s), own, voice(u"p1"_s, names[1]), namesake,
                               voice(u"p3"_s, names[3]), voice(u"p3b"_s, names[3]), voice(u"r2"_s, u"ب"_s)});

    // Empty ranking: a complete namesake takes pin 0's place; the own source follows the pins.
    QCOMPARE(ids(provider.recitationList()),
             (QStringList{u"namesake"_s, u"p1"_s, u"own"_s, u"p3"_s, u"r1"_s, u"p3b"_s, u"r2"_s, u"inc"_s}));

    // Any ranking ends the own-source bucket; ranked, then new, then the rest.
    ReciterRanking ranking;
    // Contains an id that is not in the table and names r2 twice. The display must skip the first
    // and show r2 once, after r1.
    ranking.popular = {u"r2"_s, u"nobody"_s, u"r1"_s, u"r2"_s};
    // The end lies far ahead, so p3b counts as new when the test runs.
    ranking.newUntil = {{u"p3b"_s, QDateTime(QDate(2099, 1, 1), QTime(0, 0))}};
    ranking.hidden = {u"namesake"_s};
    provider.setRanking(ranking);
    // p3b now stands before p3, although it follows in the table, because new voices come before
    // the rest. own has lost its place after the pins, and inc stays last even so.
    QCOMPARE(ids(provider.recitationList()),
             (QStringList{u"p1"_s, u"r1"_s, u"r2"_s, u"p3b"_s, u"p3"_s, u"own"_s, u"inc"_s}));
    QVERIFY(provider.isNewRecitation(u"p3b"_s));
    QVERIFY(!provider.isNewRecitation(u"p3"_s));

    // Hidden pin 0 without a complete namesake: nothing is pinned in its place.
    QCOMPARE(provider.recitationList().first().id, u"p1"_s);
}

// The last moment of the period still counts as new; one millisecond later does not.
void TstQuranAudioSourceProvider::newUntilCountsTheEndMoment()
{
    // Of the five entries two survive. "soon" is no date and the id 7 is no text, so both are
    // dropped; the second "a" replaces the date of the first but keeps its place at the front.
    const std::optional<ReciterRanking> ranking = ReciterRanking::fromJson(JsonValue::parseOrThrow(
        R"({"new":[{"id":"a","until":"2025-02-01"},{"id":"b","until":"soon"},{"id":7,"until":"2025-01-01"},
                   {"id":"c","until":"2025-01-01T10:00:00Z"},{"id":"a","until":"2025-03-01"}]})"));
    QVERIFY(ranking);
    QCOMPARE(ranking->newUntil.size(), 2);
    QCOMPARE(ranking->newUntil[0].first, u"a"_s);
    // A date without a time means midnight in local time, which is how this value is built. It is
    // the later of the two dates given for "a".
    const QDateTime midnight(QDate(2025, 3, 1), QTime(0, 0));
    QVERIFY(ranking->isNew(u"a"_s, midnight));
    QVERIFY(!ranking->isNew(u"a"_s, midnight.addMSecs(1)));
    // A time with a Z is read as UTC, so it is compared with a UTC moment and not with a local
    // one.
    QVERIFY(ranking->isNew(u"c"_s, QDateTime(QDate(2025, 1, 1), QTime(10, 0), Qt::UTC)));
    QVERIFY(!ranking->isNew(u"x"_s, midnight));

    // Three degrees of bad input: a document that is not an object gives no ranking, a list field
    // of the wrong type throws, and a wrong element inside a list is skipped.
    QVERIFY(!ReciterRanking::fromJson(JsonValue(u"x"_s)));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, ReciterRanking::fromJson(JsonValue::parseOrThrow(R"({"hidden":"a"})")));
    QCOMPARE(ReciterRanking::fromJson(JsonValue::parseOrThrow(R"({"popular":["a",3,"b"]})"))->popular,
             (QStringList{u"a"_s, u"b"_s}));
}

// A hidden voice without timings can be answered by a timed voice of the same name, and each of
// the other ids fails one of the conditions.
void TstQuranAudioSourceProvider::timedTwin()
{
    QuranAudioSourceProvider provider(m_store);
    // The name of twin carries vowel marks and that of hid does not; they match because the marks
    // are left out of the comparison. hidTimed bears the name too, but is itself hidden.
    provider.mergeRecitations({voice(u"hid"_s, u"صوت الجبل"_s), timed(u"twin"_s, u"صَوْتُ الجَبَل"_s),
                               voice(u"hidTimedTwinless"_s, u"غير"_s), timed(u"hidTimed"_s, u"صوت الجبل"_s),
                               voice(u"shown"_s, u"صوت الجبل"_s), voice(u"noname"_s, QString())});
    ReciterRanking ranking;
    // "absent" is hidden but has no row in the table, so the lookup must cope with an id it cannot
    // find.
    ranking.hidden = {u"hid"_s, u"hidTimed"_s, u"hidTimedTwinless"_s, u"noname"_s, u"absent"_s};
    provider.setRanking(ranking);
    QCOMPARE(provider.timedTwinOf(u"hid"_s), std::optional<QString>(u"twin"_s));
    QVERIFY(!provider.timedTwinOf(u"shown"_s));            // not hidden
    QVERIFY(!provider.timedTwinOf(u"hidTimed"_s));         // itself timed
    QVERIFY(!provider.timedTwinOf(u"hidTimedTwinless"_s)); // no timed namesake
    QVERIFY(!provider.timedTwinOf(u"noname"_s));
    QVERIFY(!provider.timedTwinOf(u"absent"_s));
}

// Saved rows update a voice in place and add unknown ones at the end, without losing the file
// identities already known.
void TstQuranAudioSourceProvider::mergeKeepsPlacesAndSavedIdentities()
{
    QuranAudioSourceProvider provider(m_store);
    Recitation a = voice(u"a"_s, u"x"_s);
    a.surahAudio = {{1, SurahAudioIdentity{10, std::nullopt}}};
    provider.mergeRecitations({a, voice(u"b"_s, u"y"_s)});
    // This row has no surahAudio, so taking it over as a whole would lose the 10 bytes recorded
    // for surah 1.
    Recitation savedA = voice(u"a"_s, u"x2"_s);
    provider.mergeSavedRecitations({voice(u"c"_s, u"z"_s), savedA});
    // "c" comes first in the saved list but lands behind "a" and "b", which keep their places.
    QCOMPARE(ids(provider.recitations()), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QCOMPARE(*provider.getRecitation(u"a"_s).arabicName, u"x2"_s);
    QCOMPARE(provider.getRecitation(u"a"_s).surahAudio.value(1).bytes, 10);
}

// Tafsir voices are found by id and resolved like others, but from a store of their own and
// outside the display list.
void TstQuranAudioSourceProvider::tafsirVoicesUseTheirStore()
{
    // Declared ahead of the provider so that it is destroyed after it and outlives any reference
    // the provider keeps.
    testing::FakeCacheStore tafsir;
    tafsir.surahPaths.insert(testing::FakeCacheStore::key(u"tafsir_x"_s, 1), u"/t/001.mp3"_s);
    QuranAudioSourceProvider provider(m_store);
    Recitation t = voice(u"tafsir_x"_s, u"t"_s);
    t.isTafsir = true;
    // The id contains a path step. Registration leaves out such a voice without throwing and still
    // takes the one beside it.
    Recitation hostile = voice(u"../tafsir"_s, u"t"_s);
    provider.registerTafsirVoices({t, hostile});
    QVERIFY(!provider.recitationOrNull(u"../tafsir"_s));
    // The no-op store answers nothing until subsystem 20 installs its own.
    QVERIFY(!await(provider.getLocalSurahPath(u"tafsir_x"_s, 1)));
    provider.setTafsirStore(tafsir);
    QCOMPARE(await(provider.getLocalSurahPath(u"tafsir_x"_s, 1)), std::optional<QString>(u"/t/001.mp3"_s));
    QVERIFY(provider.recitationList().isEmpty());
    const ResolvedSurahAudioSource resolved = await(provider.resolveSurahAudioSource(u"tafsir_x"_s, 1));
    QCOMPARE(int(resolved.kind), int(QuranAudioSourceKind::localFile));
    // Neither the path lookups nor the resolution asked the main store about the tafsir voice.
    QCOMPARE(m_store.pathCalls, 0);
}

// The voice announces 100 bytes for surah 1 in each row, so a described copy of 100 is current and
// one of 99 is outdated.
void TstQuranAudioSourceProvider::resolution_data()
{
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<qint64>("localBytes"); // the described copy; 0 none
    QTest::addColumn<bool>("failDescribe");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("infoHasLocal");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("no copy streams") << "" << qint64(0) << false << int(QuranAudioSourceKind::streamUrl)
                                     << "https://files.example/v/001.mp3" << false << false;
    QTest::newRow("blank path is no copy") << "  " << qint64(0) << false << int(QuranAudioSourceKind::streamUrl)
                                           << "https://files.example/v/001.mp3" << false << false;
    QTest::newRow("current copy") << "/c/001.mp3" << qint64(100) << false << int(QuranAudioSourceKind::localFile)
                                  << "file:///c/001.mp3" << true << false;
    // The path of an outdated copy moves to outdatedLocalPath and is absent from the info, so it
    // can serve as a reserve without passing for the current file.
    QTest::newRow("outdated copy") << "/c/001.mp3" << qint64(99) << false << int(QuranAudioSourceKind::streamUrl)
                                   << "https://files.example/v/001.mp3" << false << true;
    // The size differs here as well, but the store fails before it can say so. A copy that cannot
    // be judged is played, not given up.
    QTest::newRow("failing store counts as current") << "/c/001.mp3" << qint64(99) << true
                                                     << int(QuranAudioSourceKind::localFile) << "file:///c/001.mp3"
                                                     << true << false;
}

void TstQuranAudioSourceProvider::resolution()
{
    QFETCH(QString, localPath);
    QFETCH(qint64, localBytes);
    QFETCH(bool, failDescribe);
    QFETCH(int, kind);
    QFETCH(QString, uri);
    QFETCH(bool, infoHasLocal);
    QFETCH(bool, outdated);
    QuranAudioSourceProvider provider(m_store);
    int probes = 0;
    // Counts its calls and reports no hop. A voice without an explicit file must not cost a
    // network request.
    provider.setRedirectProbe([&probes](const QUrl&) {
        ++probes;
        return QtFuture::makeReadyFuture(std::optional<QUrl>());
    });
    Recitation r = voice(u"v"_s, u"n"_s);
    r.surahAudio = {{1, SurahAudioIdentity{100, std::nullopt}}};
    provider.mergeRecitations({r});
    if (!localPath.isEmpty())
        m_store.surahPaths.insert(testing::FakeCacheStore::key(u"v"_s, 1), localPath);
    // A size of 0 leaves the copy undescribed in the store.
    if (localBytes)
        m_store.described.insert(testing::FakeCacheStore::key(u"v"_s, 1), LocalSurahAudio{localBytes, {}, {}});
    m_store.failDescribe = failDescribe;

    const ResolvedSurahAudioSource resolved = await(provider.resolveSurahAudioSource(u"v"_s, 1));
    QCOMPARE(int(resolved.kind), kind);
    QCOMPARE(resolved.uri.toString(), uri);
    // The remote address is filled in for local files too, not only for streams.
    QCOMPARE(resolved.info.remoteUrl, u"https://files.example/v/001.mp3"_s);
    QCOMPARE(resolved.info.localPath.has_value(), infoHasLocal);
    QCOMPARE(resolved.outdatedLocalPath.has_value(), outdated);
    QCOMPARE(probes, 0); // no explicit file, nothing to probe
    // The separate question must give the same verdict as the resolution, including "not outdated"
    // when the store fails.
    QCOMPARE(await(provider.isLocalSurahOutdated(u"v"_s, 1)), outdated);
}

// An unknown voice does not make the call itself throw: the error travels in the future and
// appears when the result is read.
void TstQuranAudioSourceProvider::resolutionFailsLikeTheAddress()
{
    const auto provider = defaults();
    QFuture<ResolvedSurahAudioSource> future = provider->resolveSurahAudioSource(u"nobody"_s, 1);
    // Waits without reading the result, so the exception is left for the check on the next line.
    QTRY_VERIFY(future.isFinished());
    QVERIFY_THROWS_EXCEPTION(QuranAudioException, future.result());
    // The outdated check answers false for the same unknown voice instead of failing.
    QVERIFY(!await(provider->isLocalSurahOutdated(u"nobody"_s, 1)));
}

void TstQuranAudioSourceProvider::explicitFilesStreamTheProbedHop()
{
    QuranAudioSourceProvider provider(m_store);
    // The probe below captures this by reference, so resetting it later changes what the next
    // probe reports.
    std::optional<QUrl> answer = QUrl(u"https://cdn.example/real/001.mp3"_s);
    int probes = 0;
    provider.setRedirectProbe([&](const QUrl& url) {
        ++probes;
        // QCOMPARE leaves its function with a plain return when it fails, which a lambda returning
        // a future cannot do; the inner lambda returns nothing and so can hold it.
        [&] { QCOMPARE(url, QUrl(u"https://files.example/explicit/001.mp3"_s)); }();
        return QtFuture::makeReadyFuture(answer);
    });
    Recitation r = voice(u"v"_s, u"n"_s);
    r.surahFiles = {{1, u"https://files.example/explicit/001.mp3"_s}};
    provider.mergeRecitations({r});

    QCOMPARE(await(provider.resolveSurahAudioSource(u"v"_s, 1)).uri, *answer);
    QCOMPARE(await(provider.resolveSurahAudioSource(u"v"_s, 1)).uri, *answer);
    QCOMPARE(probes, 1); // remembered
    // Drops the remembered hop, so the next resolution has to probe again and meets the empty
    // answer set below.
    provider.forgetStreamHop(u"v"_s, 1);
    answer.reset();
    // Without a hop the explicit address itself is streamed.
    QCOMPARE(await(provider.resolveSurahAudioSource(u"v"_s, 1)).uri, QUrl(u"https://files.example/explicit/001.mp3"_s));
    QCOMPARE(probes, 2);
    QCOMPARE(await(provider.resolveSurahAudioSource(u"v"_s, 1)).uri.toString(), u"https://files.example/explicit/001.mp3"_s);
    QCOMPARE(probes, 3); // nothing found, nothing remembered
    // Forgetting a hop for a voice that does not exist must pass without an exception.
    provider.forgetStreamHop(u"nobody"_s, 1);
}

// A target is kept only if it does not weaken the connection: https may lead to https, and plain
// http only from loopback to loopback.
void TstQuranAudioSourceProvider::probeOverTheFakeClient_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QString>("target"); // empty: none
    // The location is resolved against the requested address: "../y/001.mp3" seen from /x/001.mp3
    // gives /y/001.mp3.
    QTest::newRow("relative redirect kept") << "https://a.example/x/001.mp3" << 302 << QByteArray("../y/001.mp3")
                                            << "https://a.example/y/001.mp3";
    QTest::newRow("308 to another https host") << "https://a.example/1.mp3" << 308 << QByteArray("https://b.example/1.mp3")
                                               << "https://b.example/1.mp3";
    // The target is loopback, yet the start was https, so the step down to plain http is refused
    // all the same.
    QTest::newRow("https to http refused") << "https://a.example/1.mp3" << 301 << QByteArray("http://127.0.0.1/1.mp3") << "";
    QTest::newRow("plain http elsewhere refused") << "http://127.0.0.1/1.mp3" << 302 << QByteArray("http://b.example/1")
                                                  << "";
    QTest::newRow("loopback http to http kept") << "http://127.0.0.1/1.mp3" << 307 << QByteArray("/2.mp3")
                                                << "http://127.0.0.1/2.mp3";
    QTest::newRow("other scheme") << "https://a.example/1.mp3" << 302 << QByteArray("file:///etc/passwd") << "";
    QTest::newRow("no location") << "https://a.example/1.mp3" << 302 << QByteArray() << "";
    // A location header without a redirect status is ignored; the 300 in the next row is treated
    // alike.
    QTest::newRow("not a redirect") << "https://a.example/1.mp3" << 200 << QByteArray("https://b.example/") << "";
    QTest::newRow("300 is not one") << "https://a.example/1.mp3" << 300 << QByteArray("https://b.example/") << "";
}

// Checks the answer for each row and also the shape of the request, since the probe must not load
// the audio.
void TstQuranAudioSourceProvider::probeOverTheFakeClient()
{
    QFETCH(QString, from);
    QFETCH(int, status);
    QFETCH(QByteArray, location);
    QFETCH(QString, target);
    testing::FakeHttpClient http;
    testing::FakeHttpReply reply = testing::FakeHttpReply::withStatus(status);
    // The "no location" row sends no header at all, not an empty one.
    if (!location.isEmpty())
        reply.headers.append({QByteArray("Location"), location});
    http.setReply(QUrl(from), reply);
    const std::optional<QUrl> found = await(probeRedirect(http, QUrl(from)));
    QCOMPARE(found ? found->toString() : QString(), target);
    QCOMPARE(http.requests().size(), 1);
    const HttpRequest sent = http.requests().first();
    QCOMPARE(sent.method, HttpMethod::Head);
    // The client must hand the redirect back: if it followed it, the probe would never see the
    // location.
    QCOMPARE(sent.redirects, HttpRedirects::Keep);
    // Both limits are the same constant, so neither a slow start nor a slow finish can hold up
    // playback for longer.
    QCOMPARE(sent.startTimeoutMs, kRedirectProbeLimitMs);
    QCOMPARE(sent.deadlineMs, kRedirectProbeLimitMs);

    // A failed request means "no hop" and not an exception, so that resolution can go on with the
    // plain address.
    http.setReply(QUrl(from), testing::FakeHttpReply::failure(u"offline"_s));
    QVERIFY(!await(probeRedirect(http, QUrl(from))));
}

// Runs the same path with real sockets, from the explicit file through the HTTP client to the
// resolved address.
void TstQuranAudioSourceProvider::probeOverLoopback()
{
    testing::LoopbackHttpServer server;
    testing::HttpReply redirect = testing::HttpReply::withStatus(302);
    redirect.headers.append({QByteArray("Location"), QByteArray("/real/001.mp3")});
    server.setReply("/explicit/001.mp3", redirect);
    testing::HttpReply silent = testing::HttpReply::withStatus(302);
    silent.headers.append({QByteArray("Location"), QByteArray("/late.mp3")});
    // Longer than the probe's limit, so the answer comes too late. It carries a location of its
    // own, which would show up in the result if the probe waited for it.
    silent.delayMs = 6000;
    server.setReply("/silent.mp3", silent);
    QtHttpClient http;

    const auto provider = defaults(&http);
    Recitation r = voice(u"v"_s, u"n"_s);
    // Surah 1 gets the answering address and surah 2 the silent one, so a single voice covers both
    // cases.
    r.surahFiles = {{1, server.url(u"/explicit/001.mp3"_s).toString()}, {2, server.url(u"/silent.mp3"_s).toString()}};
    provider->mergeRecitations({r});
    const ResolvedSurahAudioSource hop = await(provider->resolveSurahAudioSource(u"v"_s, 1));
    // The server sent only a path, which is completed with the server's own address.
    QCOMPARE(hop.uri, server.url(u"/real/001.mp3"_s));
    QCOMPARE(server.requests().first().method, QByteArray("HEAD"));
    QCOMPARE(server.requestCount("/real/001.mp3"), 0); // the redirect is kept, not followed

    // Four seconds of silence: the plain address is streamed.
    QElapsedTimer timer;
    timer.start();
    const ResolvedSurahAudioSource plain = await(provider->resolveSurahAudioSource(u"v"_s, 2));
    QCOMPARE(plain.uri, server.url(u"/silent.mp3"_s));
    // Shows that the probe really waited and did not give up at once; 200 ms are allowed for
    // inexact timers. The upper bound comes from await, which aborts after 10 s.
    QVERIFY2(timer.elapsed() >= kRedirectProbeLimitMs - 200, qPrintable(QString::number(timer.elapsed())));
}

#endif

// Supplies main and the application object whose event loop await turns. The moc file is included
// below because the test class is declared in this source file.
QTEST_MAIN(TstQuranAudioSourceProvider)
#include "tst_quran_audio_source_provider.moc"
