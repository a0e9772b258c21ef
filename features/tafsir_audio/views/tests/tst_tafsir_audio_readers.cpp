// What the other screens read of a registered tafsir controller: the reciters tab's voices
// (select, open the page), the listening set-up sheet's section and its switches, the player
// bar's voice name and heard passage, and the portraits' voice names. Nothing is shown before
// a catalogue is loaded.

#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "features/quran/listening/listening_tafsir_section.h"
#include "features/quran_audio/player/tafsir_now_playing.h"
#include "features/quran_audio/portraits/reciter_portrait_rules.h"
#include "features/quran_audio/reciters/tafsir_voices_section.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/views/tafsir_now_playing_watch.h"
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

// A voice that lists surah 1 only and gives no size, so its status text has no size suffix.
QByteArray rdrVoiceJson(const QString& id, const QString& name, const QUrl& base)
{
    return QStringLiteral("{\"id\":\"%1\",\"name\":\"%2\",\"book\":\"كتاب العيّنة (عيّنة)\",\"verses_riwayah\":\"قالون عن نافع\","
                          "\"server\":\"%3a/\",\"timings\":\"%3t/\",\"surah_list\":\"1\"}")
        .arg(id, name, base.toString())
        .toUtf8();
}

// One passage: ayahs 1–3 are recited from 1000 to 4000 ms and explained from 4000 to 9000 ms. The
// positions used in the tests are chosen against these bounds.
const QByteArray rdrKTimings =
    R"({"groups":[{"fromAyah":1,"toAyah":3,"reciteStart":1000,"reciteEnd":4000,"tafsirStart":4000,"tafsirEnd":9000}]})";

} // namespace

// Each test registers its own controller and then reads it through the classes the other screens
// use, so both sides of the registry are covered together.
class TstTafsirAudioReaders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that every registration can replace them with fresh ones. They must
    // outlive the controller, which is given the engine's service, its provider and the
    // preferences.
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<AudioServiceRig> m_engine;
    std::unique_ptr<MemoryPreferenceStore> m_prefs;
    TafsirAudioController* m_controller = nullptr;

    // Passing false sets no catalogue reply on the server, which gives the state before any
    // catalogue has been loaded.
    void registerController(bool catalogue)
    {
        m_server = std::make_unique<LoopbackHttpServer>();
        m_engine = std::make_unique<AudioServiceRig>();
        m_prefs = std::make_unique<MemoryPreferenceStore>();
        if (catalogue) {
            const QUrl base = m_server->url(u"/"_s);
            m_server->setReply("/api/v3/tafsir",
                               HttpReply::ok("{\"tafsir\":[" + rdrVoiceJson(u"tafsir_a"_s, u"الصوت الأول"_s, base) + ","
                                             + rdrVoiceJson(u"tafsir_b"_s, u"الصوت الثاني"_s, base) + "]}"));
        }
        TafsirAudioController::Options options;
        const QString root = m_dir.filePath(u"root"_s);
        // The temporary folder serves the whole class, so files left by an earlier test are
        // removed before the controller can read them.
        QDir(root).removeRecursively();
        options.root = [root] { return root; };
        options.preferences = m_prefs.get();
        options.audio.audioHost = m_server->url(u"/"_s);
        // Ownership passes to the registry; m_controller stays usable until cleanup clears it.
        m_controller = &ServiceRegistry::global().put(
            std::make_unique<TafsirAudioController>(*m_engine->service, *m_engine->provider, std::move(options)));
        // Restoring is asynchronous. Waiting here, for ten seconds at most, lets the tests check
        // voices and settings right away.
        QVERIFY(QTest::qWaitFor([&] { return m_controller->restored().isFinished(); }, 10000));
    }

    // Voice a's timings of surah 1, put on the device and read into memory.
    void loadFirstSurahTimings()
    {
        // The folder lies under the root that registerController empties, so the timings must be
        // written after it has run.
        const QString folder = m_dir.filePath(u"root/tafsir_a"_s);
        QDir().mkpath(folder);
        QFile file(folder + u"/001.json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(rdrKTimings);
        // Closing flushes the text to disk before the repository is asked to read it.
        file.close();
        const auto loaded = m_controller->audio().timings().tafsirTimings(u"tafsir_a"_s, 1);
        QVERIFY(QTest::qWaitFor([&] { return loaded.isFinished(); }, 5000));
    }

private slots:
    // Runs after every test, also a failed one. The controller goes while the engine and
    // preferences it uses still exist, and the page pusher is reset because it refers to a list
    // local to the test.
    void cleanup()
    {
        ServiceRegistry::global().clear();
        setTafsirVoicePagePusher({});
    }

    // An empty list and a hidden section are expected, yet a built-in voice must still have a name
    // for its portrait.
    void nothingIsShownBeforeACatalogue()
    {
        registerController(false);
        RegistryTafsirVoices voices;
        QVERIFY(voices.voices().isEmpty());
        RegistryListeningTafsir listening;
        QVERIFY(!listening.shown());
        QVERIFY(listening.voices().isEmpty());
        // The engine already knows the built-in voices; the portraits name them.
        const QString builtIn = m_controller->audio().voiceId();
        QCOMPARE(tafsirVoiceName(builtIn), std::optional<QString>(m_controller->audio().currentVoice().name));
    }

    void theReciterTabListsSelectsAndOpens()
    {
        registerController(true);
        QStringList pushed;
        // Records the route in place of navigation; returning true reports it as handled.
        setTafsirVoicePagePusher([&pushed](const QString& route) {
            pushed << route;
            return true;
        });
        RegistryTafsirVoices voices;
        QSignalSpy changed(&voices, &TafsirVoicesSource::changed);
        const QList<TafsirVoiceEntry> entries = voices.voices();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).name, u"الصوت الثاني"_s);
        QCOMPARE(entries.at(0).onDeviceLine, u"يُسمع من الإنترنت"_s);
        // With no stored choice, the first voice in the catalogue is expected to be selected.
        QCOMPARE(voices.selectedVoiceId(), u"tafsir_a"_s);
        QCOMPARE(voices.book(), u"كتاب العيّنة (عيّنة)"_s);
        voices.select(u"tafsir_b"_s);
        // The choice is checked twice, in the running controller and in the preferences, since
        // either could change without the other.
        QCOMPARE(m_controller->audio().voiceId(), u"tafsir_b"_s);
        QCOMPARE(m_prefs->getString(u"tafsir_audio_voice"_s), std::optional<QString>(u"tafsir_b"_s));
        // At least one signal is required, not an exact number, so extra notifications do not fail
        // the test.
        QVERIFY(changed.count() >= 1);
        voices.open(u"tafsir_a"_s);
        QCOMPARE(pushed, QStringList{u"/quran/tafsir-voices/tafsir_a"_s});
        QCOMPARE(tafsirVoiceName(u"tafsir_b"_s), std::optional<QString>(u"الصوت الثاني"_s));
    }

    void theSetUpSheetSectionReadsAndStores()
    {
        registerController(true);
        QStringList pushed;
        setTafsirVoicePagePusher([&pushed](const QString& route) {
            pushed << route;
            return true;
        });
        RegistryListeningTafsir tafsir;
        ListeningTafsirSection section(tafsir);
        QVERIFY(section.shown());
        QCOMPARE(section.rows().size(), 2);
        // With nothing stored, both switches are expected to be on.
        QVERIFY(section.withRecitation());
        QVERIFY(section.continues());
        QVERIFY(section.withRecitationSubtitle().contains(u"قالون عن نافع"_s));
        section.setWithRecitation(false);
        section.setContinues(false);
        QCOMPARE(m_controller->audio().mode(), TafsirListenMode::tafsirOnly);
        QVERIFY(!m_controller->audio().continueOn());
        // The stored flag is the reverse of the switch: recitation off is saved as tafsir only =
        // true, while the continue switch is saved as it stands.
        QCOMPARE(m_prefs->getBool(u"tafsir_audio_only"_s), std::optional<bool>(true));
        QCOMPARE(m_prefs->getBool(u"tafsir_audio_continue"_s), std::optional<bool>(false));
        section.openVoice(u"tafsir_b"_s);
        QCOMPARE(pushed, QStringList{u"/quran/tafsir-voices/tafsir_b"_s});
    }

    void thePlayerNamesTheVoiceAndThePassage()
    {
        registerController(true);
        QuranAudioPlaybackState state;
        state.voiceId = u"tafsir_a"_s;
        state.surahNumber = 1;
        // 5000 ms lies in the explanation that runs from 4000 to 9000, so the passage is 1–3 once
        // the timings are known.
        state.position = std::chrono::milliseconds(5000);
        std::optional<PlayerTafsirNowPlaying> now = playerTafsirNowPlaying(state);
        QVERIFY(now);
        QCOMPARE(now->voiceName, u"الصوت الأول"_s);
        // Without timings the voice can be named but the passage cannot, so the ayahs stay unset.
        QVERIFY(!now->firstAyah);
        // Once the surah's timings are in memory, the passage heard.
        loadFirstSurahTimings();
        now = playerTafsirNowPlaying(state);
        QCOMPARE(now->firstAyah, std::optional<int>(1));
        QCOMPARE(now->lastAyah, std::optional<int>(3));
        // A recitation is no tafsir.
        state.voiceId = QuranAudioService::defaultVoiceId();
        // The surah and position are unchanged; the recitation voice alone makes the answer empty.
        QVERIFY(!playerTafsirNowPlaying(state));
    }

    // Publishes one state after another and counts the signals: a move within a phase adds none,
    // while a new phase, status or voice adds exactly one.
    void theWatchTellsOnlyWhatChanges()
    {
        registerController(true);
        loadFirstSurahTimings();
        TafsirNowPlayingWatch watch;
        QVERIFY(watch.hasController());
        QSignalSpy changed(&watch, &TafsirNowPlayingWatch::changed);
        QuranAudioPlaybackState state;
        state.voiceId = u"tafsir_a"_s;
        state.surahNumber = 1;
        state.status = QuranPlaybackStatus::playing;
        // Captures the state by reference, so a field changed between calls is part of the next
        // publication.
        const auto publish = [&](qint64 ms) {
            state.position = std::chrono::milliseconds(ms);
            m_engine->service->setStateForTesting(state);
        };
        publish(5000); // explaining 1–3
        QCOMPARE(changed.count(), 1);
        QCOMPARE(watch.nowPlayingValue().toMap().value(u"phase"_s).toString(), u"explaining"_s);
        // Both positions are still in the explanation of 1–3, which ends at 9000, so the count
        // stays at 1.
        publish(6000);
        publish(7000);
        QCOMPARE(changed.count(), 1);
        // Going back to 2000 enters the recitation, from 1000 to 4000: the ayahs are the same but
        // the phase is not.
        publish(2000); // reciting
        QCOMPARE(changed.count(), 2);
        state.status = QuranPlaybackStatus::paused;
        // The same position again, so only the status can account for the third signal.
        publish(2000);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(watch.statusText(), u"paused"_s);
        state.voiceId = u"tafsir_b"_s;
        publish(2000); // another voice, whose timings are not in memory
        QCOMPARE(changed.count(), 4);
        // A missing ayah reads as 0, which cannot be confused with a real one.
        QCOMPARE(watch.nowPlayingValue().toMap().value(u"firstAyah"_s).toInt(), 0);
        state.voiceId = QuranAudioService::defaultVoiceId();
        publish(2000); // a recitation: nothing heard
        QCOMPARE(changed.count(), 5);
        // An invalid value, not an empty map, is what tells QML that no tafsir is heard.
        QVERIFY(!watch.nowPlayingValue().isValid());
    }
};

// Supplies main and the application object, whose event processing the waits above depend on.
QTEST_MAIN(TstTafsirAudioReaders)
#include "tst_tafsir_audio_readers.moc"
