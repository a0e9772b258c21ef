// The tafsir audio controller and the access functions: the three stored choices, the voice
// wanted across catalogues, the messages of a failed start, and what other screens get with
// and without a registered controller.

#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice_texts.h"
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

// The id serves as the name too. The base must end in "/", because "a/" and "t/" are appended to
// it directly, and the surahs are given as comma-separated text.
QByteArray ctlVoiceJson(const QString& id, const QUrl& base, const QString& surahs)
{
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%1\",\"server\":\"%2a/\",\"timings\":\"%2t/\",\"surah_list\":\"%3\"}")
        .arg(id, base.toString(), surahs)
        .toUtf8();
}

// Passages 1–3 and 4–7 of surah 2, Hafs 1–3 and 4–8.
const QByteArray ctlKTimings =
    R"({"groups":[{"fromAyah":1,"toAyah":3,"reciteStart":1000,"reciteEnd":4000,"tafsirStart":4000,"tafsirEnd":9000,"hafsFrom":1,"hafsTo":3},)"
    R"({"fromAyah":4,"toAyah":7,"reciteStart":10000,"reciteEnd":14000,"tafsirStart":14000,"tafsirEnd":30000,"hafsFrom":4,"hafsTo":8}]})";

// Switches the numerals setting for one block. The destructor also runs when a failed QCOMPARE
// returns early, so the setting cannot leak into the next test. It sets Western digits rather than
// the earlier value, so scopes must not be nested.
struct ctlEasternScope
{
    explicit ctlEasternScope(bool eastern) { setNumeralsUseEastern(eastern); }
    ~ctlEasternScope() { setNumeralsUseEastern(false); }
};

// Waits while the event loop keeps running, which the loopback server and the controller's
// asynchronous work need. It gives false after 10 seconds, so call it inside QVERIFY.
template <class T>
bool ctlWaitFor(const QFuture<T>& future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

} // namespace

// Each test that needs a controller builds its own Rig, with a temporary folder, a loopback
// server, an engine and preferences in memory. The usual order is to set the server's reply, wait
// for restored(), and only then act and compare.
class TstTafsirAudioController : public QObject
{
    Q_OBJECT

    struct Rig
    {
        QTemporaryDir dir;
        LoopbackHttpServer server;
        AudioServiceRig engine;
        MemoryPreferenceStore prefs;
        // Not an owner: the registry holds the controller, and this stays null when the Rig is
        // built with `registered` false.
        TafsirAudioController* controller = nullptr;

        explicit Rig(PreferenceStore::Values stored = {}, bool registered = true)
            : prefs(std::move(stored))
        {
            TafsirAudioController::Options options;
            const QString root = dir.filePath(u"root"_s);
            options.root = [root] { return root; };
            options.preferences = &prefs;
            // Sends the controller's requests to the loopback server instead of the real audio
            // host.
            options.audio.audioHost = server.url(u"/"_s);
            auto made = std::make_unique<TafsirAudioController>(*engine.service, *engine.provider, std::move(options));
            if (registered)
                controller = &ServiceRegistry::global().put(std::move(made));
            else
                kept = std::move(made);
        }
        // The registered controller refers to the engine and the preferences. Clearing the
        // registry in the destructor's body destroys it while those members still exist.
        ~Rig() { ServiceRegistry::global().clear(); }
        QByteArray catalogue(const QByteArray& voices) const { return "{\"tafsir\":[" + voices + "]}"; }
        QUrl base() const { return server.url(u"/"_s); }
        // The tests set this before they first wait on restored(), so the reply is in place when
        // the catalogue is asked for.
        void serveCatalogue(const QByteArray& voices) { server.setReply("/api/v3/tafsir", HttpReply::ok(catalogue(voices))); }
        // Puts a timing file where the store keeps it, for example "root/tafsir_a/002.json", so no
        // server reply is needed for it. A failed QVERIFY here leaves only this helper, not the
        // calling test.
        void writeTimings(const QString& voice, int surah, const QByteArray& text)
        {
            const QString folder = dir.filePath(u"root/"_s + voice);
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/%1.json").arg(surah, 3, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        // Owns an unregistered controller. As the last member it is destroyed first, before the
        // engine and preferences it uses.
        std::unique_ptr<TafsirAudioController> kept;
    };

private slots:
    void cleanup() { ServiceRegistry::global().clear(); }

    void restoresTheStoredChoices_data()
    {
        QTest::addColumn<PreferenceStore::Values>("stored");
        QTest::addColumn<bool>("tafsirOnly");
        QTest::addColumn<bool>("continueOn");
        QTest::newRow("nothing stored") << PreferenceStore::Values{} << false << true;
        QTest::newRow("both stored")
            << PreferenceStore::Values{{u"tafsir_audio_only"_s, true}, {u"tafsir_audio_continue"_s, false}} << true << false;
        // Values of the wrong kind must give the defaults, not be converted: "yes" does not switch
        // the first choice on, and 0 does not switch the second off.
        QTest::newRow("a value of another kind")
            << PreferenceStore::Values{{u"tafsir_audio_only"_s, u"yes"_s}, {u"tafsir_audio_continue"_s, qint64(0)}} << false
            << true;
    }
    void restoresTheStoredChoices()
    {
        QFETCH(PreferenceStore::Values, stored);
        QFETCH(bool, tafsirOnly);
        QFETCH(bool, continueOn);
        Rig rig(stored);
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        TafsirAudio& audio = rig.controller->audio();
        QCOMPARE(audio.mode() == TafsirListenMode::tafsirOnly, tafsirOnly);
        QCOMPARE(audio.continueOn(), continueOn);
        // The server was down: the built-in catalogue stays, and nothing is shown.
        QVERIFY(!audio.catalog().loaded);
        QVERIFY(!tafsirAudioIfShown());
        QVERIFY(!tafsirTapToListen(nullptr, 1, 1, 1));
        QCOMPARE(tafsirAudioController(), rig.controller);
    }

    void theStoredVoiceWaitsForItsCatalogue()
    {
        // The stored voice is only in the server's catalogue, which comes after the restore.
        Rig rig({{u"tafsir_audio_voice"_s, u"tafsir_b"_s}});
        // tafsir_a is listed first, so ending up with tafsir_b shows that the stored choice was
        // applied and not simply the first voice taken.
        rig.serveCatalogue(ctlVoiceJson(u"tafsir_a"_s, rig.base(), u"1"_s) + "," + ctlVoiceJson(u"tafsir_b"_s, rig.base(), u"1"_s));
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        QVERIFY(tafsirAudioIfShown());
        QCOMPARE(rig.controller->audio().voiceId(), u"tafsir_b"_s);
        // Written back for the next start.
        QVERIFY(QFile::exists(rig.dir.filePath(u"root/catalog.json"_s)));
    }

    void aPickBeforeTheRestoreEndsStays()
    {
        Rig rig({{u"tafsir_audio_voice"_s, u"tafsir_b"_s}});
        HttpReply slow = HttpReply::ok(rig.catalogue(ctlVoiceJson(u"tafsir_a"_s, rig.base(), u"1"_s) + ","
                                                     + ctlVoiceJson(u"tafsir_b"_s, rig.base(), u"1"_s)));
        // The delay keeps the catalogue away until setVoice below has run, which puts the pick
        // inside the restore.
        slow.delayMs = 300;
        rig.server.setReply("/api/v3/tafsir", slow);
        // Read now, because the server's catalogue replaces the built-in one when it arrives.
        const QString builtInSecond = rig.controller->audio().catalog().voices.at(1).id;
        rig.controller->setVoice(u"tafsir_a"_s); // not offered yet: ignored by the service, stored
        QCOMPARE(rig.prefs.getString(u"tafsir_audio_voice"_s), std::optional<QString>(u"tafsir_a"_s));
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        QCOMPARE(rig.controller->audio().voiceId(), u"tafsir_a"_s);
        // By now the catalogue lists only tafsir_a and tafsir_b, so this id is not on offer, yet
        // it must still be stored.
        rig.controller->setVoice(builtInSecond);
        QCOMPARE(rig.prefs.getString(u"tafsir_audio_voice"_s), std::optional<QString>(builtInSecond));
    }

    void theSettersAlwaysWrite()
    {
        Rig rig;
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        QSignalSpy changed(&rig.controller->audio(), &TafsirAudio::changed);
        // Both values equal the defaults already in force, so no change is signalled. Nothing was
        // stored before, so the preferences checked below can only come from these calls.
        rig.controller->setContinue(true);
        rig.controller->setTafsirOnly(false);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(rig.prefs.getBool(u"tafsir_audio_continue"_s), std::optional<bool>(true));
        QCOMPARE(rig.prefs.getBool(u"tafsir_audio_only"_s), std::optional<bool>(false));
        rig.controller->setTafsirOnly(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rig.controller->audio().mode(), TafsirListenMode::tafsirOnly);
    }

    void playSurahSelectsAndStoresTheVoiceEvenWhenThePlayFails()
    {
        Rig rig;
        rig.serveCatalogue(ctlVoiceJson(u"tafsir_a"_s, rig.base(), u"1"_s) + "," + ctlVoiceJson(u"tafsir_b"_s, rig.base(), u"1"_s));
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        QCOMPARE(rig.controller->audio().voiceId(), u"tafsir_a"_s);
        // tafsir_b lists surah 1 alone, so playing surah 2 fails, but only after the voice has
        // been selected and stored.
        const QFuture<TafsirAudioController::Message> played = rig.controller->playSurah(2, u"tafsir_b"_s);
        QVERIFY(ctlWaitFor(played));
        QCOMPARE(played.result(), std::optional<QString>(QString::fromUtf16(kTafsirSurahNotRecorded)));
        QCOMPARE(rig.controller->audio().voiceId(), u"tafsir_b"_s);
        QCOMPARE(rig.prefs.getString(u"tafsir_audio_voice"_s), std::optional<QString>(u"tafsir_b"_s));
        // The timings cannot be had: the second message.
        const QFuture<TafsirAudioController::Message> fromAyah = rig.controller->playFromAyah(1, 1);
        QVERIFY(ctlWaitFor(fromAyah));
        QCOMPARE(fromAyah.result(), std::optional<QString>(QString::fromUtf16(kTafsirTimingsUnavailable)));
    }

    void theAccessFunctionsAnswerNothingWithoutAController()
    {
        ServiceRegistry::global().clear();
        QVERIFY(!tafsirAudioController());
        QVERIFY(!tafsirAudioIfShown());
        QVERIFY(!tafsirTapToListen(nullptr, 1, 1, 7));
        QVERIFY(!heardTafsirPassage(1));
        QVERIFY(!tafsirAudioState());
        QVERIFY(!tafsirAudioPlayback());
        // The state names a tafsir voice and a surah, so the missing controller is what makes
        // tafsirNowPlaying answer nothing.
        QuranAudioPlaybackState state;
        state.voiceId = u"tafsir_a"_s;
        state.surahNumber = 1;
        QVERIFY(!tafsirNowPlaying(state));
        // The future must already be finished, or a caller waiting on it would hang.
        const QFuture<void> played = playTafsirFrom(nullptr, 1, 1);
        QVERIFY(played.isFinished());
        // A pure helper works anyway.
        QCOMPARE(tafsirPassageMushafAyahs(1, 3, 1), QList<int>());
    }

    // The tapped range need not equal a recorded passage; sharing an ayah with the heard one is
    // enough to stop the tap. With ctlKTimings, 3–5 shares ayah 3 with passage 1–3 and ayahs 4 and
    // 5 with the later one.
    void aTapListensUnlessItsPassageIsHeard_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("heardSurah");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("plays");
        // Surah 2: passage 1–3 is heard at 2 s, 4–7 at 15 s (paused).
        QTest::newRow("3–5 while 4–7 is heard") << 3 << 5 << 2 << qint64(15000) << false;
        QTest::newRow("3–5 while 1–3 is heard") << 3 << 5 << 2 << qint64(2000) << false;
        // Hafs 1–2 lies wholly outside the heard 4–8, so the tap starts playback.
        QTest::newRow("1–2 while 4–7 is heard") << 1 << 2 << 2 << qint64(15000) << true;
        // At 2 s the same passage 1–3 is heard, but in surah 1, so the shared ayah number does not
        // count.
        QTest::newRow("3–5 while another surah is heard") << 3 << 5 << 1 << qint64(2000) << true;
    }
    void aTapListensUnlessItsPassageIsHeard()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, heardSurah);
        QFETCH(qint64, positionMs);
        QFETCH(bool, plays);
        Rig rig;
        rig.serveCatalogue(ctlVoiceJson(u"tafsir_a"_s, rig.base(), u"1,2"_s));
        QVERIFY(ctlWaitFor(rig.controller->restored()));
        rig.writeTimings(u"tafsir_a"_s, 1, ctlKTimings);
        rig.writeTimings(u"tafsir_a"_s, 2, ctlKTimings);
        // heardTafsirPassage answers at once instead of through a future, so the timings of both
        // surahs are loaded before the state is set.
        for (int surah : {1, 2})
            QVERIFY(ctlWaitFor(rig.controller->audio().timings().tafsirTimings(u"tafsir_a"_s, surah)));
        QuranAudioPlaybackState state;
        state.voiceId = u"tafsir_a"_s;
        state.surahNumber = heardSurah;
        // Paused keeps the two outcomes apart: a tap that listens must end in playing, and one
        // that does not must leave the state paused.
        state.status = QuranPlaybackStatus::paused;
        state.position = std::chrono::milliseconds(positionMs);
        rig.engine.service->setStateForTesting(state);
        // The book's numbering of the passage heard.
        if (heardSurah == 2)
            QCOMPARE(heardTafsirPassage(2), (std::optional<TafsirHeardPassage>(
                                                 positionMs > 9000 ? TafsirHeardPassage{4, 8} : TafsirHeardPassage{1, 3})));
        // A tap is handed out in every row, whatever is heard; whether it plays is seen only once
        // it is called.
        const std::function<void()> tap = tafsirTapToListen(nullptr, 2, from, to);
        QVERIFY(tap);
        tap();
        if (plays) {
            QVERIFY(QTest::qWaitFor([&] {
                return rig.engine.state().surahNumber == 2 && rig.engine.state().status == QuranPlaybackStatus::playing;
            }, 5000));
            // Playback reports the first ayah tapped, not the first of the recorded passage: 3 in
            // the last row, although its passage begins at 1.
            QCOMPARE(rig.engine.state().ayahNumber, std::optional<int>(from));
        } else {
            // Nothing signals that playback did not start, so the event loop runs for 50 ms to let
            // a wrong start show itself.
            QTest::qWait(50);
            QCOMPARE(rig.engine.state().surahNumber, std::optional<int>(heardSurah));
            QCOMPARE(rig.engine.state().status, QuranPlaybackStatus::paused);
        }
    }

    void labelsAyahs_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("label");
        QTest::newRow("one ayah") << 7 << 7 << false << u"الآية 7"_s;
        QTest::newRow("one ayah, eastern") << 7 << 7 << true << u"الآية ٧"_s;
        QTest::newRow("a range") << 3 << 5 << false << u"الآيات 3\u20135"_s;
        QTest::newRow("a range, eastern") << 3 << 5 << true << u"الآيات ٣\u2013٥"_s;
    }
    void labelsAyahs()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, eastern);
        QFETCH(QString, label);
        ctlEasternScope scope(eastern);
        QCOMPARE(tafsirAyahsLabel(first, last), label);
    }

    void writesSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // One byte below 10 MiB still gets a decimal and rounds to 10.0, while exactly 10 MiB
        // drops it. The two rows pin the border between the formats.
        QTest::newRow("under 10 MiB") << qint64(10485759) << u"10.0 م.ب"_s;
        QTest::newRow("10 MiB") << qint64(10485760) << u"10 م.ب"_s;
        QTest::newRow("under 1 GiB") << qint64(1073741823) << u"1024 م.ب"_s;
        QTest::newRow("1 GiB") << qint64(1073741824) << u"1.0 ج.ب"_s;
        // 300000 bytes are about 0.29 MiB, so 3.29 rounds to 3.3.
        QTest::newRow("small") << qint64(3 * 1048576 + 300000) << u"3.3 م.ب"_s;
    }
    void writesSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // Compared before the scope below begins, since the rows' texts are in Western digits.
        QCOMPARE(tafsirMegabytes(bytes), text);
        ctlEasternScope scope(true);
        QCOMPARE(tafsirMegabytes(1073741824), u"١.٠ ج.ب"_s);
        QCOMPARE(voiceOnDeviceLine(0), u"يُسمع من الإنترنت"_s);
        QCOMPARE(voiceOnDeviceLine(3), u"على الجهاز: ٣ سورة"_s);
    }
};

// The .moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TstTafsirAudioController)
#include "tst_tafsir_audio_controller.moc"
