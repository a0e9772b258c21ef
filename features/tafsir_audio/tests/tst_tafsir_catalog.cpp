// The tafsir voice catalogue: its JSON read leniently and written back, the ids and addresses
// it refuses, surahs, file addresses, the voice as the engine's recitation, the built-in
// catalogue.

#include "features/tafsir_audio/tafsir_voice.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Malformed text throws here, so the rows must hold valid JSON even where the catalogue itself is
// to be refused.
JsonValue catalogJson(const QByteArray& text)
{
    return JsonValue::parseOrThrow(text);
}

// A voice object with the two addresses, and the members given.
QByteArray voiceText(const QByteArray& id, const QByteArray& extra = {})
{
    return "{\"id\":\"" + id + "\",\"server\":\"https://a.example/t/" + id.mid(7)
           + "\",\"timings\":\"https://a.example/tm/" + id.mid(7) + "/\"" + (extra.isEmpty() ? "" : "," + extra) + "}";
}

// Keeps order and duplicates, which the rows below depend on.
QStringList catalogIds(const TafsirAudioCatalog& catalog)
{
    QStringList ids;
    for (const TafsirVoice& v : catalog.voices)
        ids << v.id;
    return ids;
}

} // namespace

// Most tests build JSON text, parse it through catalogJson and compare the resulting voice or
// catalogue with expected values. Two levels of failure are kept apart: a bad voice is dropped
// from a catalogue that still reads, while a document of the wrong shape gives no catalogue at
// all. Later tests send the results back through toJson and fromJson to show that nothing is lost
// on the way.
class TstTafsirCatalog : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatItCanAndSkipsTheRest_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("two voices") << "{\"tafsir\":[" + voiceText("tafsir_a") + "," + voiceText("tafsir_b") + "]}"
                                    << QStringList{u"tafsir_a"_s, u"tafsir_b"_s} << true;
        // The first lacks a server, the second lacks timings, "voice_d" lacks the prefix and 7 is
        // no object. Only tafsir_c remains, and one good voice is enough for loaded to be true.
        QTest::newRow("no server, no timings, no prefix: skipped")
            << QByteArray("{\"tafsir\":[{\"id\":\"tafsir_x\",\"timings\":\"https://a.example/\"},"
               "{\"id\":\"tafsir_y\",\"server\":\"https://a.example/\"},") + voiceText("tafsir_c") + ","
               "{\"id\":\"voice_d\",\"server\":\"https://a.example/\",\"timings\":\"https://a.example/\"},7]}"
            << QStringList{u"tafsir_c"_s} << true;
        // The ids hold a path, a space, and nothing after the prefix. With all three dropped the
        // catalogue is still returned, but empty and with loaded false.
        QTest::newRow("an id that would leave its folder") << "{\"tafsir\":[" + voiceText("tafsir_/../../x") + ","
                                                               + voiceText("tafsir_a b") + "," + voiceText("tafsir_") + "]}"
                                                        << QStringList{} << false;
        // The 65 characters are counted after the prefix; 64 is the longest accepted.
        QTest::newRow("an id of 65 characters") << "{\"tafsir\":[" + voiceText("tafsir_" + QByteArray(65, 'a')) + ","
                                                      + voiceText("tafsir_" + QByteArray(64, 'a')) + "]}"
                                               << QStringList{u"tafsir_"_s + QString(64, u'a')} << true;
        QTest::newRow("addresses not fetched from")
            << QByteArray("{\"tafsir\":[{\"id\":\"tafsir_f\",\"server\":\"file:///etc/\",\"timings\":\"https://a.example/\"},"
               "{\"id\":\"tafsir_g\",\"server\":\"https://a.example/\",\"timings\":\"http://a.example/\"},"
               "{\"id\":\"tafsir_h\",\"server\":\"/relative/\",\"timings\":\"https://a.example/\"},"
               "{\"id\":\"tafsir_i\",\"server\":\"http://127.0.0.1:9/\",\"timings\":\"http://localhost:9/\"}]}")
            << QStringList{u"tafsir_i"_s} << true;
        // Reading does not remove duplicates, so both entries come back.
        QTest::newRow("a duplicate stays, first found") << "{\"tafsir\":[" + voiceText("tafsir_a") + ","
                                                             + voiceText("tafsir_a") + "]}"
                                                      << QStringList{u"tafsir_a"_s, u"tafsir_a"_s} << true;
        QTest::newRow("empty array") << QByteArray("{\"version\":1,\"tafsir\":[]}") << QStringList{} << false;
        QTest::newRow("only invalid voices") << QByteArray("{\"tafsir\":[{},null,\"x\"]}") << QStringList{} << false;
    }
    void readsWhatItCanAndSkipsTheRest()
    {
        QFETCH(QByteArray, json);
        const std::optional<TafsirAudioCatalog> catalog = TafsirAudioCatalog::fromJson(catalogJson(json));
        // Holds for every row, even those with no usable voice: emptiness shows in loaded, not in
        // a missing catalogue.
        QVERIFY(catalog);
        QTEST(catalogIds(*catalog), "ids");
        QTEST(catalog->loaded, "loaded");
    }

    void refusesCataloguesOfAnotherShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("no tafsir member") << QByteArray("{\"voices\":[]}");
        QTest::newRow("tafsir an object") << QByteArray("{\"tafsir\":{}}");
        QTest::newRow("text") << QByteArray("\"tafsir\"");
    }
    // Here the result is nullopt, unlike {"tafsir":[]}, which reads as a catalogue with loaded
    // false. The outermost value must be an object whose "tafsir" member is an array.
    void refusesCataloguesOfAnotherShape()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!TafsirAudioCatalog::fromJson(catalogJson(json)));
    }

    void readsTheMembersOfAVoice()
    {
        // One voice with a good and a bad case for nearly every member. The id is padded with
        // spaces to show that it is trimmed, and the server has no final slash.
        const QByteArray text = "{\"id\":\" tafsir_k \",\"server\":\"https://a.example/k\",\"timings\":\"https://a.example/tk\","
                                "\"name\":\"  \",\"book\":null,\"revision\":7,"
                                "\"surah_list\":\"1, 2, x, 115 ,3\","
                                "\"sizes\":{\"2\":1048576.9,\"x\":5,\"3\":\"9\",\"500\":4},"
                                "\"files\":{\"1\":\"https://cdn.example/one.mp3\",\"2\":\"two.mp3\",\"0\":\"https://cdn.example/z.mp3\","
                                "\"115\":\"https://cdn.example/z.mp3\",\"3\":\"file:///etc/passwd\",\"4\":\"http://cdn.example/4.mp3\"}}";
        const std::optional<TafsirVoice> voice = TafsirVoice::fromJson(catalogJson(text));
        QVERIFY(voice);
        QCOMPARE(voice->id, u"tafsir_k"_s);
        // Blank and missing texts take their defaults; a number its text.
        QCOMPARE(voice->name, u"tafsir_k"_s);
        // The expected text comes from the same table as the default, so a change of wording there
        // does not break this test.
        QCOMPARE(voice->book, QString::fromUtf16(tafsir_voice_table::kBook));
        QCOMPARE(voice->versesRiwayah, QString::fromUtf16(kTafsirDefaultRiwayah));
        QCOMPARE(voice->revision, u"7"_s);
        QCOMPARE(voice->server, u"https://a.example/k/"_s);
        // "x" is no number and 115 is past the last surah, so both are dropped, while the spaces
        // around the others do no harm.
        QCOMPARE(voice->surahList, (QList<int>{1, 2, 3}));
        // 1048576.9 loses its fraction rather than rounding up. The key "x" and the text value "9"
        // are dropped, but 500 stays: keys of sizes are not held to the range 1 to 114 as those of
        // files are.
        QCOMPARE(voice->sizes, (QMap<int, qint64>{{2, 1048576}, {500, 4}}));
        // Only surah 1 is left: 2 is a relative address, 0 and 115 are out of range, 3 is a file
        // address and 4 is plain http to an ordinary host.
        QCOMPARE(voice->files, (QMap<int, QString>{{1, u"https://cdn.example/one.mp3"_s}}));
        QVERIFY(voice->hasSurah(3));
        QVERIFY(!voice->hasSurah(4));
        QCOMPARE(voice->audioUrl(1), QUrl(u"https://cdn.example/one.mp3"_s));
        // The address given for surah 2 was refused, so the server and the three-digit name are
        // used: k/ and 002.mp3.
        QCOMPARE(voice->audioUrl(2), QUrl(u"https://a.example/k/002.mp3"_s));
        QCOMPARE(voice->timingsUrl(2), QUrl(u"https://a.example/tk/002.json"_s));
    }

    void offersEverySurahWithoutAList_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<bool>("offered");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("114") << 114 << true;
        QTest::newRow("115") << 115 << false;
    }
    // An absent list means the whole range, but 0 and 115 stay refused, so hasSurah checks the
    // bounds by itself.
    void offersEverySurahWithoutAList()
    {
        QFETCH(int, surah);
        const std::optional<TafsirVoice> voice = TafsirVoice::fromJson(catalogJson(voiceText("tafsir_all")));
        QVERIFY(voice);
        QTEST(voice->hasSurah(surah), "offered");
    }

    void anArrayOfSurahsKeepsOnlyTheLoneNumbers()
    {
        const std::optional<TafsirVoice> voice =
            TafsirVoice::fromJson(catalogJson(voiceText("tafsir_arr", "\"surah_list\":[1,2,3]")));
        QVERIFY(voice);
        // The result matches cutting the text [1,2,3] at its commas: "[1" and "3]" are not numbers
        // because of the brackets, and only 2 stands alone. A list is meant to be given as a text
        // such as "1,2,3".
        QCOMPARE(voice->surahList, QList<int>{2});
    }

    void writesWhatItReads()
    {
        // The first voice sets the optional members and the second leaves them out, so both forms
        // of output are seen.
        const QByteArray text = "{\"version\":9,\"tafsir\":[" + voiceText("tafsir_r", "\"surah_list\":\"114,1,2\",\"sizes\":{\"1\":10},"
                                "\"revision\":\"r1\",\"files\":{\"2\":\"https://cdn.example/2.mp3\"}") + ","
                                + voiceText("tafsir_s") + "]}";
        const std::optional<TafsirAudioCatalog> read = TafsirAudioCatalog::fromJson(catalogJson(text));
        QVERIFY(read);
        const JsonValue written = read->toJson();
        // The version read was 9; the writer puts its own 1.
        QCOMPARE(written.intAt(u"version").value_or(0), 1);
        const JsonValue& first = written[u"tafsir"][0];
        // Given as "114,1,2" and written in ascending order.
        QCOMPARE(first[u"surah_list"].toString(), u"1,2,114"_s);
        QCOMPARE(first[u"server"].toString(), u"https://a.example/t/r/"_s);
        // The list is compared in order, so the sequence of the members is fixed too. name_en and
        // verses_by appear although the input had neither.
        QCOMPARE(first.toObject()->keys(),
                 (QStringList{u"id"_s, u"name"_s, u"name_en"_s, u"book"_s, u"verses_by"_s, u"verses_riwayah"_s,
                              u"server"_s, u"timings"_s, u"surah_list"_s, u"sizes"_s, u"revision"_s, u"files"_s}));
        // Empty sets, maps and texts are left out.
        QCOMPARE(written[u"tafsir"][1].toObject()->keys().size(), 8);
        // Goes through text rather than passing the value on, so the serialised form is tested as
        // well.
        const std::optional<TafsirAudioCatalog> again = TafsirAudioCatalog::fromJson(JsonValue::parseOrThrow(written.toJson()));
        QVERIFY(again);
        QCOMPARE(*again, *read);
    }

    void becomesARecitationOfTheEngine()
    {
        // Non-Latin texts and an address for one surah are given so that each can be followed into
        // its field of the recitation.
        const std::optional<TafsirVoice> voice = TafsirVoice::fromJson(catalogJson(
            voiceText("tafsir_e", "\"name\":\"صوت\",\"name_en\":\"Voice\",\"book\":\"كتاب (عيّنة)\",\"surah_list\":\"1,112\","
                                  "\"files\":{\"1\":\"https://cdn.example/1.mp3\"}")));
        QVERIFY(voice);
        const Recitation r = voice->toRecitation();
        QCOMPARE(r.id, u"tafsir_e"_s);
        // The voice has no separate reciter, so its id fills both fields.
        QCOMPARE(r.reciterId, u"tafsir_e"_s);
        // The book takes the place of the riwayah in a tafsir recitation.
        QCOMPARE(r.riwayah, u"كتاب (عيّنة)"_s);
        QVERIFY(r.audioType == QuranAudioType::surahWithAyahTimestamps);
        QCOMPARE(r.source, QString::fromUtf16(tafsir_voice_table::kSource));
        QVERIFY(r.source.startsWith(u"عيّنة: "_s));
        QCOMPARE(r.server, voice->server);
        // The general pattern stays even though surah 1 has its own address; that exception
        // travels separately in surahFiles.
        QCOMPARE(r.filePattern, u"{SURAH_3_DIGITS}.mp3"_s);
        QCOMPARE(r.arabicName, u"صوت"_s);
        QCOMPARE(r.englishName, u"Voice"_s);
        QCOMPARE(r.availableSurahs, (QList<int>{1, 112}));
        QVERIFY(r.isTafsir);
        QCOMPARE(r.surahFiles, voice->files);
        QVERIFY(r.surahAudio.isEmpty());
        QVERIFY(r.ayahCounts.isEmpty());
        // The engine's own reader takes it back.
        const std::optional<Recitation> back = Recitation::fromJson(r.toJson());
        QVERIFY(back && back->isTafsir);
    }

    void theBuiltInCatalogueStandsInOverTheAudioHost()
    {
        const TafsirAudioCatalog builtIn = builtInTafsirCatalog(QUrl(u"http://127.0.0.1:8123"_s));
        QVERIFY(!builtIn.loaded);
        QCOMPARE(builtIn.voices.size(), 2);
        for (const TafsirVoice& v : builtIn.voices) {
            QVERIFY(isSafeTafsirVoiceId(v.id));
            QVERIFY(v.id.startsWith(u"tafsir_mukhtasar_"_s));
            QVERIFY(v.book.endsWith(u" (عيّنة)"_s));
            QCOMPARE(v.versesBy, QString::fromUtf16(tafsir_voice_table::kVersesBy));
            // An empty list offers every surah from 1 to 114.
            QVERIFY(v.surahList.isEmpty());
        }
        const TafsirVoice& first = builtIn.voices.first();
        // The host and port are those of the address passed in, so the built-in voices follow
        // whichever audio host is in use.
        QCOMPARE(first.audioUrl(2), QUrl(u"http://127.0.0.1:8123/tafsir/mukhtasar/madarasa/002.mp3"_s));
        QCOMPARE(first.timingsUrl(2), QUrl(u"http://127.0.0.1:8123/tafsir/timings/mukhtasar/madarasa/002.json"_s));
        // Its own JSON reads back as a loaded catalogue of the same voices.
        const std::optional<TafsirAudioCatalog> read = TafsirAudioCatalog::fromJson(builtIn.toJson());
        QVERIFY(read && read->loaded);
        // Only the voices are compared, because loaded differs: false for the built-in catalogue,
        // true once read from JSON.
        QCOMPARE(read->voices, builtIn.voices);
        // A stand-in id kept from before is no voice of it.
        QVERIFY(!builtIn.voice(u"tafsir_voice_1"));
        // The lookup returns a pointer into the catalogue's own list, not a copy, so it must not
        // be used after the catalogue is gone.
        QCOMPARE(builtIn.voice(first.id), &builtIn.voices.first());
    }

    void tellsTafsirIdsFromOthers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("tafsir");
        QTest::addColumn<bool>("safe");
        QTest::newRow("a voice") << u"tafsir_mukhtasar_x"_s << true << true;
        // The two checks differ here: the prefix makes it a tafsir id, but a safe id also needs
        // something after it, free of slashes and dots.
        QTest::newRow("the prefix alone") << u"tafsir_"_s << true << false;
        QTest::newRow("a recitation") << u"khalij_qaloon"_s << false << false;
        // The prefix counts only at the start of the id.
        QTest::newRow("inside") << u"xtafsir_a"_s << false << false;
        QTest::newRow("a path") << u"tafsir_/../../x"_s << true << false;
        QTest::newRow("a dot") << u"tafsir_a.b"_s << true << false;
    }
    void tellsTafsirIdsFromOthers()
    {
        QFETCH(QString, id);
        QTEST(isTafsirVoiceId(id), "tafsir");
        QTEST(isSafeTafsirVoiceId(id), "safe");
    }
};

QTEST_GUILESS_MAIN(TstTafsirCatalog)
#include "tst_tafsir_catalog.moc"
