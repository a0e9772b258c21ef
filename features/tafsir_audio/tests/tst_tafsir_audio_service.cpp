// The tafsir audio service over the real engine (a scripted player): the ranges a passage
// plays, the passage heard, the catalogue it adopts and keeps, and going on to the next surah.

#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_store.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
using namespace Qt::StringLiterals;

namespace {

QByteArray svcGroup(int from, int to, qint64 rs, qint64 re, qint64 ts, qint64 te)
{
    // %1 and %2 appear twice, and arg() fills both places, so the hafs numbers equal the ayah
    // numbers. Chaining arg() works here because a number put in cannot look like another
    // placeholder.
    return QStringLiteral("{\"fromAyah\":%1,\"toAyah\":%2,\"reciteStart\":%3,\"reciteEnd\":%4,\"tafsirStart\":%5,"
                          "\"tafsirEnd\":%6,\"hafsFrom\":%1,\"hafsTo\":%2}")
        .arg(from).arg(to).arg(rs).arg(re).arg(ts).arg(te).toUtf8();
}

// `groupIndex` counts the passages from 0: ayah 5 lies in passage 4–7 of the fixture, so its span
// carries 1.
QByteArray svcSpan(int ayah, int groupIndex, qint64 rs, qint64 re, qint64 ts, qint64 te)
{
    return QStringLiteral("{\"ayah\":%1,\"group\":%2,\"recite\":[%3,%4],\"tafsir\":[%5,%6]}")
        .arg(ayah).arg(groupIndex).arg(rs).arg(re).arg(ts).arg(te).toUtf8();
}

// Passages 1–3, 4–7 and 8–9 of a surah.
const QByteArray svcKGroups = "[" + svcGroup(1, 3, 1000, 4000, 4000, 9000) + "," + svcGroup(4, 7, 10000, 14000, 14000, 30000)
                           + "," + svcGroup(8, 9, 31000, 33000, 33000, 40000) + "]";

TafsirSurahTimings svcTimingsOf(const QByteArray& text, int surah = 5, const QString& voice = u"tafsir_v"_s)
{
    // A fixture that does not parse stops the whole program, as there would be no timings to
    // return and the tests after it would mean nothing.
    const std::optional<TafsirSurahTimings> t = TafsirSurahTimings::parse(voice, surah, text);
    if (!t)
        qFatal("bad fixture");
    return *t;
}

AudioDuration svcMs(qint64 value)
{
    return std::chrono::duration_cast<AudioDuration>(std::chrono::milliseconds(value));
}

// Turns ranges into one line, so a data row can hold its expected result as text: "5-7
// @20000..30000". An open start or end shows as "-", and an empty list gives an empty string.
QString svcRangesText(const QList<QuranAudioRange>& ranges)
{
    QStringList out;
    for (const QuranAudioRange& r : ranges) {
        out << QStringLiteral("%1-%2 @%3..%4")
                   .arg(r.fromAyah)
                   .arg(r.toAyah)
                   .arg(r.start ? QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(*r.start).count())
                                : u"-"_s)
                   .arg(r.end ? QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(*r.end).count())
                              : u"-"_s);
    }
    return out.join(u", "_s);
}

// The base address has to end in a slash: the letters a and t are put straight after it, giving
// the folders a/ and t/. The three values go in with one arg() call, so a percent sign in the
// address is not taken for a placeholder.
QByteArray svcVoiceJson(const QString& id, const QUrl& base, const QString& surahs)
{
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%1\",\"server\":\"%2a/\",\"timings\":\"%2t/\",\"surah_list\":\"%3\"}")
        .arg(id, base.toString(), surahs)
        .toUtf8();
}

template <class T>
bool svcWaitFor(const QFuture<T>& future)
{
    // Runs the event loop while waiting, which replies from the loopback server need, and gives up
    // after 10 seconds.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

} // namespace

// Each test builds its own rig or its own set of parts, so no state passes from one to the next.
// The rig joins a loopback server, a temporary folder and the engine with its scripted player into
// one TafsirAudio. A test usually adopts a catalogue first, writes a timing file if the surah
// should have one, then plays or asks, waits for the future and reads the engine's state.
class TstTafsirAudioService : public QObject
{
    Q_OBJECT

    struct Rig
    {
        QTemporaryDir dir;
        LoopbackHttpServer server;
        AudioServiceRig engine;
        std::unique_ptr<TafsirAudioStore> store;
        // Declared last so that it is destroyed first, before the store, engine and server it was
        // built on.
        std::unique_ptr<TafsirAudio> audio;

        Rig()
        {
            const QString root = dir.filePath(u"root"_s);
            // The lambda keeps its own copy of the path, so it does not depend on the local
            // variable.
            store = std::make_unique<TafsirAudioStore>([root] { return root; });
            TafsirAudioOptions options;
            // Points the catalogue request at the loopback server, whose request count the tests
            // then check.
            options.audioHost = server.url(u"/"_s);
            audio = std::make_unique<TafsirAudio>(*engine.service, *engine.provider, *store, options);
        }
        QString root() const { return dir.filePath(u"root"_s); }
        // A loaded catalogue of voices over this server.
        void adopt(const QByteArray& voices)
        {
            // `voices` is one or more objects from svcVoiceJson() joined by commas; the wrapping
            // makes them the array of a whole catalogue.
            const std::optional<JsonValue> json = JsonValue::parse("{\"tafsir\":[" + voices + "]}");
            audio->adopt(*TafsirAudioCatalog::fromJson(*json));
        }
        void writeTimings(const QString& voice, int surah, const QByteArray& text)
        {
            QDir().mkpath(root() + u'/' + voice);
            // The store's layout is a folder for each voice and a three-digit name: surah 5 of
            // tafsir_v is tafsir_v/005.json. The file is closed when the method returns, so its
            // content is on disk for the next reader.
            QFile file(root() + u'/' + voice + QStringLiteral("/%1.json").arg(surah, 3, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
    };

private slots:
    void cutsPassagesIntoRanges_data()
    {
        // `start` is the index of a passage, counted from 0, and a `fromAyah` of 0 stands for no
        // ayah asked for.
        QTest::addColumn<bool>("withSpans");
        QTest::addColumn<bool>("hosted");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("continueOn");
        QTest::addColumn<int>("fromAyah");
        QTest::addColumn<bool>("tafsirOnly");
        QTest::addColumn<QString>("expected");
        // Ayah 5's explanation starts at 20000.
        QTest::newRow("tafsir only from ayah 5 of 4–7") << true << false << 1 << false << 5 << true << u"5-7 @20000..30000"_s;
        // Without spans the start of ayah 5's explanation is unknown, so the range falls back to
        // 14000, where the passage's tafsir begins. The end stays open too, where the row above
        // has 30000.
        QTest::newRow("tafsir only, ayah 5 without spans") << false << false << 1 << false << 5 << true << u"5-7 @14000..-"_s;
        // The start stays open here, so only the ayah number 5 tells where to begin; the spans
        // still give the end.
        QTest::newRow("with recitation: no start position") << true << false << 1 << false << 5 << false << u"5-7 @-..30000"_s;
        QTest::newRow("to the end of the surah")
            << false << false << 0 << true << 0 << false << u"1-3 @-..-, 4-7 @-..-, 8-9 @-..-"_s;
        // The recitation between the two passages is skipped: the first starts at 14000 and the
        // next at 33000, each at its own tafsirStart.
        QTest::newRow("tafsir only to the end") << false << false << 1 << true << 0 << true << u"4-7 @14000..-, 8-9 @33000..-"_s;
        QTest::newRow("a hosted passage joins the one before")
            << true << true << 0 << true << 0 << false << u"1-7 @-..30000, 8-9 @-..40000"_s;
        // With recitation the same timings give 1–7 in one range, as the row above shows; here the
        // range ends with passage 1–3 at 9000, its tafsirEnd.
        QTest::newRow("tafsir only keeps a hosted passage apart")
            << true << true << 0 << false << 0 << true << u"1-3 @4000..9000"_s;
        // Ayah 8 belongs to the third passage, so it is ignored and the start passage plays from
        // its own beginning.
        QTest::newRow("an ayah outside the start passage") << false << false << 0 << false << 8 << true << u"1-3 @4000..-"_s;
        // The passages have the indexes 0 to 2, so 3 yields no range rather than the last passage.
        QTest::newRow("a start past the passages") << false << false << 3 << true << 0 << false << QString();
        QTest::newRow("a start below 0") << false << false << -1 << true << 0 << false << QString();
    }
    void cutsPassagesIntoRanges()
    {
        QFETCH(bool, withSpans);
        QFETCH(bool, hosted);
        QFETCH(int, start);
        QFETCH(bool, continueOn);
        QFETCH(int, fromAyah);
        QFETCH(bool, tafsirOnly);
        QFETCH(QString, expected);
        // Hosted: ayah 4 is recited at 3000, inside the first passage's recitation.
        const QByteArray spans = "[" + svcSpan(4, 1, hosted ? 3000 : 10000, 11000, 14000, 16000) + ","
                                 + svcSpan(5, 1, 11000, 12000, 20000, 30000) + "," + svcSpan(6, 1, 12000, 13000, 20000, 30000)
                                 + "," + svcSpan(7, 1, 13000, 14000, 25000, 30000) + ","
                                 + svcSpan(8, 2, 31000, 32000, 33000, 40000) + "," + svcSpan(9, 2, 32000, 33000, 33000, 40000)
                                 + "]";
        // Without spans the "ayahs" key is left out altogether. `hosted` changes nothing but a
        // span, so it has an effect only in rows that also set withSpans.
        const TafsirSurahTimings t = svcTimingsOf("{\"groups\":" + svcKGroups + (withSpans ? ",\"ayahs\":" + spans : "") + "}");
        const QList<QuranAudioRange> ranges =
            tafsirRanges(t, start, continueOn, fromAyah > 0 ? std::optional<int>(fromAyah) : std::nullopt,
                         tafsirOnly ? TafsirListenMode::tafsirOnly : TafsirListenMode::withRecitation);
        QCOMPARE(svcRangesText(ranges), expected);
        // The text form leaves out the surah, so it is checked here; 5 is the default of
        // svcTimingsOf().
        for (const QuranAudioRange& r : ranges)
            QCOMPARE(r.surah, 5);
    }

    void startsWithTheBuiltInVoicesInTheEngine()
    {
        Rig rig;
        const TafsirAudio& audio = *rig.audio;
        // `loaded` tells a catalogue that was read from the built-in one, which offers voices all
        // the same.
        QVERIFY(!audio.catalog().loaded);
        QCOMPARE(audio.catalog().voices.size(), 2);
        QCOMPARE(audio.voiceId(), audio.catalog().voices.first().id);
        // The engine has to know these ids from the start, as they can be chosen before any
        // catalogue has arrived.
        for (const TafsirVoice& voice : audio.catalog().voices)
            QVERIFY(rig.engine.service->isTafsirVoice(voice.id));
        // Addresses are compared, so the engine must use this very repository and not another with
        // equal content. The cast to the base class gives both sides the same pointer type.
        QCOMPARE(rig.engine.service->tafsirTimings(), static_cast<QuranAudioMetadataRepository*>(&audio.timings()));
        QCOMPARE(&rig.engine.provider->tafsirStore(), static_cast<QuranAudioCacheStore*>(rig.store.get()));
    }

    void keepsOrMovesTheSelectedVoice()
    {
        Rig rig;
        QSignalSpy changed(rig.audio.get(), &TafsirAudio::changed);
        // An old stand-in id is no voice: nothing changes.
        rig.audio->setVoiceId(u"tafsir_voice_1"_s);
        QCOMPARE(changed.count(), 0);
        const QUrl base = rig.server.url(u"/"_s);
        rig.adopt(svcVoiceJson(u"tafsir_a"_s, base, u"1"_s) + "," + svcVoiceJson(u"tafsir_b"_s, base, u"1"_s));
        // The built-in voice is not in the new catalogue: its first voice is.
        QCOMPARE(rig.audio->voiceId(), u"tafsir_a"_s);
        rig.audio->setVoiceId(u"tafsir_b"_s);
        QCOMPARE(rig.audio->currentVoice().id, u"tafsir_b"_s);
        rig.adopt(svcVoiceJson(u"tafsir_b"_s, base, u"1"_s));
        // The selection stays because the new catalogue still has tafsir_b; only a missing voice
        // moves it to the first one.
        QCOMPARE(rig.audio->voiceId(), u"tafsir_b"_s);
        // A catalogue without voices is ignored; the engine keeps every voice it was given.
        rig.audio->adopt(TafsirAudioCatalog{});
        // Still the one voice of the catalogue before, so an empty catalogue does not clear the
        // list.
        QCOMPARE(rig.audio->catalog().voices.size(), 1);
        // tafsir_a left the catalogue two steps ago, yet the engine still treats its id as a
        // tafsir voice.
        QVERIFY(rig.engine.service->isTafsirVoice(u"tafsir_a"_s));
    }

    void refreshAdoptsOnlyALoadedCatalogue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("chunkIntervalMs");
        QTest::addColumn<bool>("adopted");
        // VOICES and BIG are markers: the real bodies contain the server's address, which is known
        // only once the test runs.
        QTest::newRow("a voice") << 200 << QByteArray("VOICES") << 0 << true;
        // Well-formed JSON, but its one entry has nothing besides an id, so no voice comes of it.
        QTest::newRow("no valid voice") << 200 << QByteArray(R"({"tafsir":[{"id":"x_1"}]})") << 0 << false;
        QTest::newRow("not JSON") << 200 << QByteArray("{\"tafsir\":[") << 0 << false;
        // The body would be a good catalogue; the status alone must keep it from being adopted.
        QTest::newRow("a refusal") << 503 << QByteArray("VOICES") << 0 << false;
        QTest::newRow("past the cap") << 200 << QByteArray("BIG") << 0 << false;
        QTest::newRow("trickling past the deadline") << 200 << QByteArray("VOICES") << 400 << false;
    }
    void refreshAdoptsOnlyALoadedCatalogue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, chunkIntervalMs);
        QFETCH(bool, adopted);
        QTemporaryDir dir;
        LoopbackHttpServer server;
        AudioServiceRig engine;
        const QString root = dir.filePath(u"root"_s);
        TafsirAudioStore store([root] { return root; });
        TafsirAudioOptions options;
        options.audioHost = server.url(u"/"_s);
        // Small limits keep the failing rows quick. The BIG body carries 5000 bytes of padding,
        // which puts it over 4096.
        options.catalogLimits = {2000, 1000, 4096};
        TafsirAudio audio(*engine.service, *engine.provider, store, options);
        QDir().mkpath(root);
        // The file of an earlier catalogue stays unless a new one is adopted.
        const QByteArray earlier = "{\"tafsir\":[" + svcVoiceJson(u"tafsir_old"_s, options.audioHost, u"1"_s) + "]}";
        QFile file(store.catalogFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        // Closed here so that the content is on disk before the refresh, and so that the same
        // object can be opened again for reading below.
        file.close();
        const QByteArray voices = "{\"tafsir\":[" + svcVoiceJson(u"tafsir_new"_s, options.audioHost, u"1,2"_s) + "]}";
        if (body == "VOICES")
            body = voices;
        if (body == "BIG")
            body = "{\"tafsir\":[" + svcVoiceJson(u"tafsir_new"_s, options.audioHost, u"1"_s) + "],\"pad\":\""
                   + QByteArray(5000, 'x') + "\"}";
        HttpReply reply = HttpReply::withStatus(status, body);
        if (chunkIntervalMs > 0) {
            // The catalogue is more than 100 bytes long, so pieces of 16 bytes every 400 ms need
            // over two seconds, though data keeps arriving all along.
            reply.chunkBytes = 16;
            reply.chunkIntervalMs = chunkIntervalMs;
        }
        server.setReply("/api/v3/tafsir", reply);
        const QFuture<void> done = audio.refresh();
        QVERIFY(svcWaitFor(done));
        // One request in every row: a refused catalogue is not asked for again, unlike audio,
        // which gets five attempts on a 503.
        QCOMPARE(server.requestCount("/api/v3/tafsir"), 1);
        // The future finishes in the failing rows as well, so the outcome has to be read from the
        // catalogue.
        QCOMPARE(audio.catalog().loaded, adopted);
        QCOMPARE(bool(audio.voice(u"tafsir_new"_s)), adopted);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reads the disk, not memory: an adopted catalogue must have replaced the stored one, and
        // a rejected one must have left it whole.
        const std::optional<TafsirAudioCatalog> kept = TafsirAudioCatalog::fromJson(*JsonValue::parse(file.readAll()));
        QVERIFY(kept);
        QCOMPARE(kept->voices.first().id, adopted ? u"tafsir_new"_s : u"tafsir_old"_s);
    }

    void loadReadsTheCachedCatalogueFirst()
    {
        Rig rig;
        QDir().mkpath(rig.root());
        QFile file(rig.store->catalogFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"tafsir\":[" + svcVoiceJson(u"tafsir_cached"_s, rig.server.url(u"/"_s), u"1"_s) + "]}");
        file.close();
        // The server is down (404): the cached catalogue stays in use.
        QVERIFY(svcWaitFor(rig.audio->load()));
        QVERIFY(rig.audio->catalog().loaded);
        QCOMPARE(rig.audio->voiceId(), u"tafsir_cached"_s);
        // load() asks the server once even though the cache gave a catalogue, and the failed
        // request does not undo what the cache gave.
        QCOMPARE(rig.server.requestCount("/api/v3/tafsir"), 1);
    }

    void tellsWhatIsHeard()
    {
        Rig rig;
        const QUrl base = rig.server.url(u"/"_s);
        rig.adopt(svcVoiceJson(u"tafsir_v"_s, base, u"1,5"_s));
        QuranAudioPlaybackState state;
        state.voiceId = QuranAudioService::defaultVoiceId();
        state.surahNumber = 5;
        // A recitation is no tafsir.
        QVERIFY(!rig.audio->nowPlaying(state));
        state.voiceId = u"tafsir_v"_s;
        // 15000 lies between 14000 and 30000, the tafsir of passage 4–7; its recitation ended at
        // 14000.
        state.position = svcMs(15000);
        // Timings not in memory: the opening, no passage; nothing is loaded for it.
        std::optional<TafsirNowPlaying> now = rig.audio->nowPlaying(state);
        QVERIFY(now);
        QCOMPARE(now->phase, TafsirPhase::opening);
        QVERIFY(!now->fromAyah);
        // nowPlaying() only looks at what is in memory, so asking what is heard must not start a
        // load.
        QVERIFY(!rig.audio->timings().cached(u"tafsir_v"_s, 5));
        rig.writeTimings(u"tafsir_v"_s, 5, "{\"groups\":" + svcKGroups + "}");
        // Besides answering, this brings the written timing file into memory, which the second
        // nowPlaying() below depends on.
        QFuture<std::optional<TafsirAudio::Group>> svcGroup = rig.audio->groupOf(5, 6);
        QVERIFY(svcWaitFor(svcGroup));
        // Ayah 6 lies in passage 4–7, the second one, so its index counted from 0 is 1.
        QCOMPARE(svcGroup.result()->first, 1);
        now = rig.audio->nowPlaying(state);
        QCOMPARE(now->phase, TafsirPhase::explaining);
        QCOMPARE(now->fromAyah, std::optional<int>(4));
        QCOMPARE(now->toAyah, std::optional<int>(7));
        QCOMPARE(now->voice.id, u"tafsir_v"_s);
        QCOMPARE(rig.audio->heardPassage(u"tafsir_v"_s, 5, 5), (std::optional<std::pair<int, int>>({4, 7})));
        // Equal by voice, surah, phase and passage: another position of the same passage.
        state.position = svcMs(16000);
        QCOMPARE(rig.audio->nowPlaying(state), now);
        // Equal values must have equal hashes, so the position may not enter the hash either.
        QCOMPARE(qHash(*rig.audio->nowPlaying(state)), qHash(*now));
    }

    void refusesWhatCannotBePlayed()
    {
        Rig rig;
        const QUrl base = rig.server.url(u"/"_s);
        rig.adopt(svcVoiceJson(u"tafsir_v"_s, base, u"1,5"_s));
        // The voice offers surahs 1 and 5 only, so surah 2 is refused without a wait for the
        // server.
        QCOMPARE(errorTextOf(failureOf(rig.audio->playFromAyah(2, 1))), QString::fromUtf16(kTafsirSurahNotRecorded));
        // An unknown voice ends in the same message as a surah the voice does not have.
        QCOMPARE(errorTextOf(failureOf(rig.audio->playSurahTafsir(5, u"tafsir_none"_s))),
                 QString::fromUtf16(kTafsirSurahNotRecorded));
        // No timing file and the server has none (404).
        const QFuture<void> noTimings = rig.audio->playFromAyah(5, 1);
        // This failure is known only after the server has answered, so the future has to be waited
        // for.
        QVERIFY(svcWaitFor(noTimings));
        QCOMPARE(errorTextOf(failureOf(noTimings)), QString::fromUtf16(kTafsirTimingsUnavailable));
        // A whole surah without recitation cannot be cut without timings, so the missing file
        // stops this call too.
        rig.audio->setMode(TafsirListenMode::tafsirOnly);
        const QFuture<void> onlyTafsir = rig.audio->playSurahTafsir(5);
        QVERIFY(svcWaitFor(onlyTafsir));
        QCOMPARE(errorTextOf(failureOf(onlyTafsir)), QString::fromUtf16(kTafsirTimingsUnavailable));
    }

    void playsFromThePassageOfTheAyah()
    {
        Rig rig;
        const QUrl base = rig.server.url(u"/"_s);
        rig.adopt(svcVoiceJson(u"tafsir_v"_s, base, u"1,5"_s));
        rig.writeTimings(u"tafsir_v"_s, 5, "{\"groups\":" + svcKGroups + "}");
        const QFuture<void> play = rig.audio->playFromAyah(5, 6);
        QVERIFY(svcWaitFor(play));
        QCOMPARE(errorTextOf(failureOf(play)), QString());
        // A finished future does not yet mean sound, so the test waits for the engine itself to
        // say it is playing.
        QVERIFY(QTest::qWaitFor([&] { return rig.engine.state().status == QuranPlaybackStatus::playing; }, 5000));
        QCOMPARE(rig.engine.state().voiceId, u"tafsir_v"_s);
        QCOMPARE(rig.engine.state().surahNumber, std::optional<int>(5));
        // From the ayah asked for, inside its passage 4–7.
        QCOMPARE(rig.engine.state().ayahNumber, std::optional<int>(6));
    }

    void goesOnToTheNextSurah_data()
    {
        // `then` names the engine state pushed in after playing has begun: completed, other or
        // idle.
        QTest::addColumn<int>("surah");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("playsNext");
        QTest::newRow("completed: the next surah") << 5 << u"completed"_s << true;
        QTest::newRow("nothing after 114") << 114 << u"completed"_s << false;
        QTest::newRow("another playback takes over") << 5 << u"other"_s << false;
        // While voices change, the engine may pass through idle without a surah; the mark must
        // survive that, but nothing may start because of it.
        QTest::newRow("a change of voice's idle keeps the mark") << 5 << u"idle"_s << false;
    }
    void goesOnToTheNextSurah()
    {
        QFETCH(int, surah);
        QFETCH(QString, then);
        QFETCH(bool, playsNext);
        Rig rig;
        rig.engine.service->setContinueToNextSurah(true);
        const QUrl base = rig.server.url(u"/"_s);
        // Surah 6 is offered so that 5 has a next one; after 114 there is no surah to go to.
        rig.adopt(svcVoiceJson(u"tafsir_v"_s, base, u"5,6,114"_s));
        // Only the surah played first gets a timing file, so the row that goes on reaches surah 6
        // without one.
        rig.writeTimings(u"tafsir_v"_s, surah, "{\"groups\":" + svcKGroups + "}");
        const TafsirSurahTimings t = svcTimingsOf("{\"groups\":" + svcKGroups + "}", surah);
        // Index 2 is the last passage, 8–9, so playing it runs to the end of the surah.
        const QFuture<void> play = rig.audio->playFrom(t, 2);
        QVERIFY(svcWaitFor(play));
        // The mark holds the surah and the voice; it is there as soon as playing has begun, before
        // the surah completes.
        QCOMPARE(rig.audio->continuation(), (std::optional<std::pair<int, QString>>({surah, u"tafsir_v"_s})));
        QuranAudioPlaybackState state = rig.engine.state();
        if (then == u"other"_s) {
            state.voiceId = QuranAudioService::defaultVoiceId();
            state.status = QuranPlaybackStatus::playing;
        } else if (then == u"idle"_s) {
            // Another tafsir voice with no surah and idle: what sets this case apart from `other`,
            // where a recitation is already playing.
            state.voiceId = u"tafsir_other"_s;
            state.surahNumber.reset();
            state.status = QuranPlaybackStatus::idle;
        } else {
            state.status = QuranPlaybackStatus::completed;
        }
        // Pushes the altered copy in as the engine's state, so the end of a surah need not be
        // played through.
        rig.engine.service->setStateForTesting(state);
        // Checked straight after the push: completion uses the mark up at once, before the next
        // surah is heard, and another playback drops it.
        QCOMPARE(bool(rig.audio->continuation()), then == u"idle"_s);
        if (playsNext) {
            QVERIFY(QTest::qWaitFor([&] { return rig.engine.state().surahNumber == surah + 1; }, 5000));
            QCOMPARE(rig.engine.state().voiceId, u"tafsir_v"_s);
        } else {
            // There is no event to wait for when nothing should happen, so the loop runs for 50 ms
            // to let a wrong start show itself.
            QTest::qWait(50);
            // In the idle row the surah may be empty, which also counts as different from surah +
            // 1.
            QVERIFY(rig.engine.state().surahNumber != surah + 1);
        }
    }
};

QTEST_MAIN(TstTafsirAudioService)
#include "tst_tafsir_audio_service.moc"
