/*
 * Feeds small JSON texts to Recitation, SurahAudioIdentity and Mp3QuranMoshaf and compares what
 * they read, refuse and write back; also checks surahAudioHash on a temporary file. Larger cases
 * are tables: Qt Test runs a slot ending in _data first, then the slot of the same name once per
 * row, which fetches its values by column name. The tests share no state, so their order does not
 * matter. Nothing here goes to the network; the addresses are only parsed.
 */
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_audio/surah_audio_identity.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A malformed literal throws here, so a typing error in a test's JSON shows as an exception and
// not as a refused recitation.
JsonValue json(const char* text)
{
    return JsonValue::parseOrThrow(QByteArray(text));
}

// Empty when the recitation is refused. Callers that dereference the result at once must pass a
// text with a usable id and server, since dereferencing an empty optional is undefined.
std::optional<Recitation> read(const char* text)
{
    return Recitation::fromJson(json(text));
}

} // namespace

// Each _data slot must keep the exact name of its test plus the suffix; under another name it
// would run as a test itself and leave the real one without rows.
class TstQuranAudioRecitation : public QObject
{
    Q_OBJECT

private slots:
    void readsWithTheTableRules_data();

    void readsWithTheTableRules();

    void questionsOfARecitation();

    void roundTripKeepsEveryField();

    void hostileIdsAndAddressesAreRefused_data();

    void hostileIdsAndAddressesAreRefused();

    void identityTokens_data();

    void identityTokens();

    void identityLists();

    void outdatedCopies_data();

    void outdatedCopies();

    void surahAudioHashStreamsTheFile();

    void editionEntries();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstQuranAudioRecitation::readsWithTheTableRules_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("readable");
    // Picks which part of the recitation the test turns into text for comparison with "expected".
    // Both stay empty in rows that are not readable, because the test returns before using them.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // The id carries blanks on purpose, so every row built on this base also passes through
    // trimming. The comma is added only before a non-empty rest, as {"id":" a1 ","server":"...",}
    // would not be valid JSON.
    const QByteArray base = R"("id":" a1 ","server":"https://h.example/f/")";
    auto with = [&](const char* rest) { return "{" + base + (rest[0] ? "," : "") + rest + "}"; };
    // Shows each fallback: reciter id takes the trimmed id, hence a1 twice, and the missing
    // riwayah is the empty piece between the two bars.
    QTest::newRow("defaults") << with("") << true << "summary"
                              << "a1|a1||surahOnly|MP3Quran|https://h.example/f/|{SURAH_3_DIGITS}.mp3";
    // An id of blanks alone trims to nothing and counts as missing, which refuses the whole
    // recitation.
    QTest::newRow("blank id") << QByteArray(R"({"id":"   ","server":"https://h.example/"})") << false << "" << "";
    QTest::newRow("no server") << QByteArray(R"({"id":"a"})") << false << "" << "";
    QTest::newRow("numeric id") << QByteArray(R"({"id":17,"server":"https://h.example/"})") << true << "id" << "17";
    // Type names are matched with their case; an unknown one falls back to surahOnly and does not
    // refuse the recitation.
    QTest::newRow("type in another case") << with(R"("audio_type":"SurahWithAyahTimestamps")") << true << "type"
                                          << "surahOnly";
    QTest::newRow("timed type") << with(R"("audio_type":"surahWithAyahTimestamps")") << true << "type"
                                << "surahWithAyahTimestamps";
    // 0 and 115 lie outside 1 to 114, "3" is text and not a number, 2 comes twice, and 2.9 adds no
    // entry of its own, so only 2 is left.
    QTest::newRow("available surahs") << with(R"("available_surahs":[0,2,"3",115,2.9,2])") << true << "surahs"
                                      << "2";
    QTest::newRow("available not an array") << with(R"("available_surahs":"1,2")") << true << "surahs" << "";
    // Key "x" is no number and the value "9" is text, so both entries go; 285.9 is cut to 285 and
    // the key " 4 " is trimmed to 4.
    QTest::newRow("ayah counts") << with(R"("ayah_counts":{"1":7,"x":3,"2":285.9,"3":"9"," 4 ":1})") << true
                                 << "counts" << "1=7,2=285,4=1";
    QTest::newRow("numbers truncated") << with(R"("mp3quran_reciter_id":12.7,"timing_read_id":"5")") << true
                                       << "numbers" << "12|none";
    QTest::newRow("tafsir only when true") << with(R"("tafsir":"true")") << true << "tafsir" << "false";
    QTest::newRow("tafsir true") << with(R"("tafsir":true)") << true << "tafsir" << "true";
    // Only surah 1 survives: 0 and 115 are out of range, the address of 2 is blank and that of 3
    // is a number.
    QTest::newRow("surah files") << with(R"("surah_files":{"1":"https://h.example/a.mp3","0":"https://x/","115":"https://x/","2":"  ","3":7})")
                                 << true << "files" << "1";
    // Given with surah 2 first, written back with surah 1 first: encoding orders by surah number,
    // not by input.
    QTest::newRow("surah audio") << with(R"("surah_audio":"2:100,1:200:abcd")") << true << "audio"
                                 << "1:200:abcd,2:100";
    QTest::newRow("names trimmed, blank is none") << with(R"("arabic_name":"  ","english_name":" E ")") << true
                                                  << "names" << "none|E";
}

void TstQuranAudioRecitation::readsWithTheTableRules()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, readable);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    const std::optional<Recitation> r = Recitation::fromJson(JsonValue::parseOrThrow(object));
    QCOMPARE(r.has_value(), readable);
    if (!r)
        return;
    // A new value of "field" needs its own branch below; without one this stays empty and is
    // compared as such.
    QString actual;
    if (field == u"summary")
        actual = QStringList{r->id, r->reciterId, r->riwayah, quranAudioTypeName(r->audioType), r->source, r->server,
                             r->filePattern}
                     .join(u'|');
    else if (field == u"id")
        actual = r->id;
    else if (field == u"type")
        actual = quranAudioTypeName(r->audioType);
    else if (field == u"surahs") {
        QStringList s;
        for (int n : r->availableSurahs)
            s << QString::number(n);
        actual = s.join(u',');
    } else if (field == u"counts") {
        QStringList s;
        for (auto it = r->ayahCounts.cbegin(); it != r->ayahCounts.cend(); ++it)
            s << QString::number(it.key()) + u'=' + QString::number(it.value());
        actual = s.join(u',');
    } else if (field == u"numbers")
        actual = (r->mp3quranReciterId ? QString::number(*r->mp3quranReciterId) : u"none"_s) + u'|'
                 + (r->timingReadId ? QString::number(*r->timingReadId) : u"none"_s);
    else if (field == u"tafsir")
        actual = r->isTafsir ? u"true"_s : u"false"_s;
    else if (field == u"files") {
        QStringList s;
        for (int n : r->surahFiles.keys())
            s << QString::number(n);
        actual = s.join(u',');
    } else if (field == u"audio")
        actual = SurahAudioIdentity::encodeList(r->surahAudio);
    else if (field == u"names")
        actual = r->arabicName.value_or(u"none"_s) + u'|' + r->englishName.value_or(u"none"_s);
    QCOMPARE(actual, expected);
}

void TstQuranAudioRecitation::questionsOfARecitation()
{
    // The same list as in the table, which reads as 2 alone; surah 3 is absent because it was
    // given as text.
    const Recitation two = *read(R"({"id":"a","server":"https://h.example/","available_surahs":[0,2,"3",115,2.9,2]})");
    QVERIFY(two.isIncomplete());
    QVERIFY(two.hasSurah(2));
    QVERIFY(!two.hasSurah(3));
    // With no list of surahs the recitation counts as complete, yet the range 1 to 114 still
    // holds.
    const Recitation all = *read(R"({"id":"a","server":"https://h.example/"})");
    QVERIFY(!all.isIncomplete());
    QVERIFY(all.hasSurah(1) && all.hasSurah(114));
    QVERIFY(!all.hasSurah(0) && !all.hasSurah(115));

    // Timestamps alone do not make a voice ayah-timed: it needs a timing source.
    const Recitation stamped = *read(R"({"id":"a","server":"https://h.example/","audio_type":"surahWithAyahTimestamps"})");
    QVERIFY(!stamped.isAyahTimed());
    // Any one of these three is enough together with the timestamps type, and none of them is
    // enough without it. The fragment is also the failure message, so a failing pass names its
    // source.
    for (const char* source : {R"("timing_read_id":5)", R"("word_timing_slug":"a")", R"("tafsir":true)"}) {
        const QByteArray text = QByteArray(R"({"id":"a","server":"https://h.example/","audio_type":"surahWithAyahTimestamps",)") + source + "}";
        QVERIFY2(Recitation::fromJson(JsonValue::parseOrThrow(text))->isAyahTimed(), source);
        const QByteArray untimed = QByteArray(R"({"id":"a","server":"https://h.example/",)") + source + "}";
        QVERIFY2(!Recitation::fromJson(JsonValue::parseOrThrow(untimed))->isAyahTimed(), source);
    }
}

void TstQuranAudioRecitation::roundTripKeepsEveryField()
{
    // Values differ from the fallbacks, for instance reciter_id r1 beside id v1, so a key lost in
    // writing cannot be hidden by its default on reading. Counts and surahs are given out of order
    // to show the sorting.
    const Recitation r = *read(R"({"id":"v1","reciter_id":"r1","riwayah":"قالون","audio_type":"surahWithAyahTimestamps",
        "source":"S","server":"https://h.example/v/","file_pattern":"s{SURAH_3_DIGITS}.mp3","ayah_counts":{"2":285,"1":7},
        "arabic_name":"ع","english_name":"E","mp3quran_reciter_id":9,"timing_read_id":501,"word_timing_slug":"w",
        "available_surahs":[114,1,2],"image_url":"https://h.example/i.png","tafsir":true,
        "surah_files":{"3":"https://h.example/3.mp3"},"surah_audio":"1:10:abcd"})");
    const QByteArray written = r.toJson().toJson();
    QVERIFY(written.startsWith(R"({"id":"v1","reciter_id":"r1","riwayah":)"));
    QVERIFY(written.contains(R"("ayah_counts":{"1":7,"2":285})"));
    QVERIFY(written.contains(R"("available_surahs":[1,2,114])"));
    QVERIFY(written.contains(R"("surah_audio":"1:10:abcd")"));
    Recitation back = *Recitation::fromJson(JsonValue::parseOrThrow(written));
    QCOMPARE(back.availableSurahs, (QList<int>{1, 2, 114}));
    // Writing sorts the surahs, while r was read from 114, 1, 2. The list was checked by itself
    // above, and is now copied over so that == judges the remaining fields.
    back.availableSurahs = r.availableSurahs;
    QVERIFY(back == r);

    // Optional keys are left out when unset; "ayah_counts" is always there.
    const QByteArray minimal = read(R"({"id":"m","server":"https://h.example/"})")->toJson().toJson();
    // Comparing the whole text also fixes the key order and shows that defaults are written out,
    // such as reciter_id taken from the id.
    QCOMPARE(minimal, QByteArray(R"({"id":"m","reciter_id":"m","riwayah":"","audio_type":"surahOnly","source":"MP3Quran",)"
                                 R"("server":"https://h.example/","file_pattern":"{SURAH_3_DIGITS}.mp3","ayah_counts":{}})"));
}

void TstQuranAudioRecitation::hostileIdsAndAddressesAreRefused_data()
{
    QTest::addColumn<QByteArray>("object");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("kept"); // what stays of the addresses: image|files

    // The rows about ids use an acceptable server, so the id alone can cause the refusal.
    QTest::newRow("parent folder") << QByteArray(R"({"id":"../x","server":"https://h/"})") << false << "";
    // Two dots in a row are refused even without a slash; single dots inside an id pass, as in
    // a.b-c_1 below.
    QTest::newRow("dots inside") << QByteArray(R"({"id":"a..b","server":"https://h/"})") << false << "";
    QTest::newRow("slash") << QByteArray(R"({"id":"a/b","server":"https://h/"})") << false << "";
    QTest::newRow("query") << QByteArray(R"({"id":"a?b","server":"https://h/"})") << false << "";
    QTest::newRow("leading dot") << QByteArray(R"({"id":".a","server":"https://h/"})") << false << "";
    QTest::newRow("not ascii") << QByteArray(R"({"id":"قارئ","server":"https://h/"})") << false << "";
    // This row and the next fix the limit from both sides: 129 characters are refused, 128 are
    // read.
    QTest::newRow("too long") << QByteArray(R"({"id":")" + QByteArray(129, 'a') + R"(","server":"https://h/"})") << false << "";
    QTest::newRow("longest") << QByteArray(R"({"id":")" + QByteArray(128, 'a') + R"(","server":"https://h/"})") << true << "|";
    QTest::newRow("plain http server") << QByteArray(R"({"id":"a","server":"http://h.example/"})") << false << "";
    QTest::newRow("file server") << QByteArray(R"({"id":"a","server":"file:///etc/"})") << false << "";
    QTest::newRow("loopback http server") << QByteArray(R"({"id":"a.b-c_1","server":"http://127.0.0.1:9/"})") << true << "|";
    // A bad optional address costs only itself, unlike a bad id or server: the image and the http
    // file of surah 1 go, the https file of surah 2 stays, giving "|2".
    QTest::newRow("bad image and file dropped")
        << QByteArray(R"({"id":"a","server":"https://h/","image_url":"javascript:void",)"
                      R"("surah_files":{"1":"http://h.example/1.mp3","2":"https://h/2.mp3"}})")
        << true << "|2";
}

void TstQuranAudioRecitation::hostileIdsAndAddressesAreRefused()
{
    QFETCH(QByteArray, object);
    QFETCH(bool, readable);
    QFETCH(QString, kept);
    const std::optional<Recitation> r = Recitation::fromJson(JsonValue::parseOrThrow(object));
    QCOMPARE(r.has_value(), readable);
    if (!r)
        return;
    QStringList files;
    for (int n : r->surahFiles.keys())
        files << QString::number(n);
    QCOMPARE(r->imageUrl.value_or(QString()) + u'|' + files.join(u','), kept);
}

void TstQuranAudioRecitation::identityTokens_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("token"); // empty: invalid
    QTest::newRow("length") << QByteArray(R"("5000")") << "5000";
    // Hashes are brought to lower case on reading, so tokens that differ only in case come out the
    // same.
    QTest::newRow("upper hash") << QByteArray(R"("5000:A3F09C")") << "5000:a3f09c";
    QTest::newRow("not hex") << QByteArray(R"("5000:zz")") << "";
    // Three digits are too few; the four of "abcd" pass in the lists further down.
    QTest::newRow("short hash") << QByteArray(R"("5000:abc")") << "";
    // A length of zero makes the token invalid even though its hash is well formed.
    QTest::newRow("zero") << QByteArray(R"("0:a3f09c")") << "";
    QTest::newRow("negative") << QByteArray(R"("-5")") << "";
    QTest::newRow("three pieces") << QByteArray(R"("1:2:3")") << "";
    // The token must be JSON text; a bare number is not converted here, unlike a recitation's id.
    QTest::newRow("number") << QByteArray("5000") << "";
    // 64 hex digits is the longest hash accepted; the next row goes one past it.
    QTest::newRow("longest hash") << QByteArray("\"7:" + QByteArray(64, 'f') + "\"") << "7:" + QString(64, u'f');
    QTest::newRow("hash too long") << QByteArray("\"7:" + QByteArray(65, 'f') + "\"") << "";
}

void TstQuranAudioRecitation::identityTokens()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, token);
    const std::optional<SurahAudioIdentity> identity = SurahAudioIdentity::fromToken(JsonValue::parseOrThrow(value));
    QCOMPARE(identity ? identity->token() : QString(), token);
    if (identity)
        QCOMPARE(identity->toString(), u"SurahAudioIdentity("_s + token + u')');
}

void TstQuranAudioRecitation::identityLists()
{
    // Bad entries are skipped one by one without spoiling the rest: x is no surah number, 200 is
    // above 114 and "3:" has no length, which leaves 1 and 2.
    const QMap<int, SurahAudioIdentity> list =
        SurahAudioIdentity::parseList(JsonValue(QStringLiteral("2:100,1:200:abcd,x:5,200:7,3:")));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.value(1), (SurahAudioIdentity{200, QStringLiteral("abcd")}));
    QCOMPARE(list.value(2), (SurahAudioIdentity{100, std::nullopt}));
    QCOMPARE(SurahAudioIdentity::encodeList(list), QStringLiteral("1:200:abcd,2:100"));
    // When a surah comes twice the later entry wins, so 1 ends with 6 bytes.
    QCOMPARE(SurahAudioIdentity::parseList(JsonValue(QStringLiteral("1:5,1:6"))).value(1).bytes, 6);
    // Blank text, and below it a value that is not text, give an empty list and no exception.
    QVERIFY(SurahAudioIdentity::parseList(JsonValue(QStringLiteral("   "))).isEmpty());
    QVERIFY(SurahAudioIdentity::parseList(JsonValue(12)).isEmpty());
    QCOMPARE(SurahAudioIdentity::encodeList({}), QString());
    // The lengths are equal, so the two can differ only if the audio hash, or its absence, enters
    // qHash.
    QVERIFY(qHash(SurahAudioIdentity{5, std::nullopt}) != qHash(SurahAudioIdentity{5, QStringLiteral("abcd")}));
}

void TstQuranAudioRecitation::outdatedCopies_data()
{
    QTest::addColumn<qint64>("localBytes");
    QTest::addColumn<QString>("localMd5");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("same") << qint64(5000) << "a3f09c" << qint64(5000) << "a3f09c" << false;
    QTest::newRow("other hash") << qint64(5000) << "a3f09c" << qint64(5000) << "00ff11" << true;
    // A different length is enough, even when the hashes agree.
    QTest::newRow("other length") << qint64(5000) << "a3f09c" << qint64(5001) << "a3f09c" << true;
    // With a hash missing on either side, here or in the next row, only the lengths decide, and
    // equal lengths mean the copy is kept.
    QTest::newRow("no published hash") << qint64(5000) << "a3f09c" << qint64(5000) << "" << false;
    QTest::newRow("no local prefix") << qint64(5000) << "" << qint64(5000) << "a3f09c" << false;
}

void TstQuranAudioRecitation::outdatedCopies()
{
    QFETCH(qint64, localBytes);
    QFETCH(QString, localMd5);
    QFETCH(qint64, bytes);
    QFETCH(QString, hash);
    QFETCH(bool, outdated);
    // Empty text in the table stands for an absent hash and must become nullopt, since an empty
    // string in the optional would be a present value.
    const LocalSurahAudio local{localBytes, localMd5.isEmpty() ? std::nullopt : std::optional<QString>(localMd5), std::nullopt};
    const SurahAudioIdentity identity{bytes, hash.isEmpty() ? std::nullopt : std::optional<QString>(hash)};
    QCOMPARE(identity.isOutdatedCopy(local), outdated);
    // The free function takes the identity first and must agree with the member; with no local
    // copy, as below, nothing is outdated.
    QCOMPARE(isOutdatedSurahCopy(identity, local), outdated);
    QVERIFY(!isOutdatedSurahCopy(identity, std::nullopt));
}

void TstQuranAudioRecitation::surahAudioHashStreamsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("001.mp3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 3145745 bytes, an odd number, so reading in chunks of any even size ends on a partial one
    // whose bytes must still count.
    const QByteArray bytes = QByteArray(3 * 1024 * 1024 + 17, 'q');
    file.write(bytes);
    // Closing flushes what QFile has buffered; hashing before that could see a shorter file.
    file.close();
    QFuture<QString> hash = surahAudioHash(path);
    // The result is the first six hex digits of the MD5, the same length as the local prefixes in
    // the table of outdated copies. result() blocks until the hash is ready.
    QCOMPARE(hash.result(), QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().left(6)));

    QFuture<QString> missing = surahAudioHash(dir.filePath(QStringLiteral("none.mp3")));
    // The failure travels inside the future and is thrown on waiting, not by the call above.
    QVERIFY_THROWS_EXCEPTION(QuranAudioException, missing.waitForFinished());
}

void TstQuranAudioRecitation::editionEntries()
{
    // 7.0 is accepted as the whole number 7. From the comma-separated surahs, blanks are trimmed
    // and 115, x and the second 2 are dropped.
    const Mp3QuranMoshaf m = Mp3QuranMoshaf::fromJson(
        json(R"({"id":7.0,"name":"قالون","server":"https://h/","surah_list":"1, 2,115,x,2","slug":"   ","image":" https://h/i.png "})"));
    QCOMPARE(m.id, 7);
    QCOMPARE(m.surahs, (QList<int>{1, 2}));
    QVERIFY(!m.slug);
    QCOMPARE(*m.image, QStringLiteral("https://h/i.png"));
    // A bare number is read as a list of one surah.
    QCOMPARE(Mp3QuranMoshaf::fromJson(json(R"({"id":3,"surah_list":114})")).surahs, QList<int>{114});
    // The timed surahs come out in ascending order, whatever order the text has.
    QCOMPARE(Mp3QuranMoshaf::fromJson(json(R"({"id":3,"timing_surahs":"3,1"})")).timingSurahs, (QList<int>{1, 3}));
    // The id has to be a number: text, or no id at all as in the next line, throws, where
    // Recitation returns an empty optional for a missing id.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, Mp3QuranMoshaf::fromJson(json(R"({"id":"7"})")));
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, Mp3QuranMoshaf::fromJson(json(R"({"name":"x"})")));
}

#endif

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstQuranAudioRecitation)
#include "tst_quran_audio_recitation.moc"
