/*
 * Drives the audio console's state object and its timing, cache and recitation panels, and checks
 * the values they publish. Most tests build a provider of recitations, put a console state on top,
 * then change the selected voice or surah and read back variant maps. Loading is asynchronous, so
 * signal spies are attached before the action and the QTRY macros run the event loop until the
 * result is there. Scripted sources, a fake HTTP client and a temporary folder stand behind the
 * panels, so outcomes depend on data set in the test itself.
 */
#include "features/quran_audio/audio_console_state.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"
#include "packages/quran_audio/reciter_portraits.h"
#include "features/quran_audio/recitation_rows.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "core/net/testing/fake_http_client.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/tests/timing_test_support.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

// Qt Test runs the private slots in declaration order on a single instance, so m_dir is shared
// between them. Each test therefore takes folder names of its own, such as start_portraits and
// portraits.
class TstAudioConsole : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    NoopQuranAudioCacheStore m_store;
    // The .example hosts are reserved names with no real server behind them, and the third
    // endpoint is loopback. The start test checks that the first voice is served from that third
    // one.
    const QuranAudioEndpoints m_endpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                          QUrl(u"http://127.0.0.1:9"_s)};

private slots:
    // Merges one self-hosted voice whose ranking marks it new, then checks where it lands: index
    // 2, below the first built-in voice, while an incomplete recitation closes the list.
    void rowsFollowTheDisplayOrder();

    // With nothing selected, start() takes the first recitation and surah 1. The address is the
    // voice's server plus the surah number padded to three digits, so 1 gives 001.mp3.
    void resolvesTheFirstVoiceOnStart();

    // The timing panel asks a chain of sources and names the one that answered. The words come
    // from a separate source, so the two can differ for the same surah.
    void showsTheAnsweringSourceAndTheWords();

    // Playback states are pushed straight into the service, so the panel is tested without a
    // player or a real wait.
    void recitationShowsTheRepeatsTheWaitAndTheTurn();

    // Writes files of known size and content under the first voice's folder and checks the health
    // the panel gives each, then moves to a voice without files and to an id that is refused.
    void showsTheCacheAndThePortraits();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstAudioConsole::rowsFollowTheDisplayOrder()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    BundledQuranAudioCatalogs catalogues;
    // The slug becomes the recitation id, and the ranking refers to it as well: the voice is found
    // as "fresh", not by the numbers 1 or 2.
    catalogues.selfHosted = quranAudioCatalogFromEnvelopes(
        JsonValue::parseOrThrow(R"({"reciters":[{"id":1,"name":"جديد","moshaf":[
            {"id":2,"slug":"fresh","server":"https://a.example/f/"}]}],
            "ranking":{"new":[{"id":"fresh","until":"2099-01-01"}]}})"),
        std::nullopt);
    QCOMPARE(adoptCatalogues(*provider, catalogues), 1);
    QCOMPARE(provider->getRecitation(u"fresh"_s).source, u"قِرفة"_s);
    const QList<RecitationRow> rows = recitationRows(*provider, QDateTime::currentDateTime());
    // The merged voice is among the 12, so adding or dropping a built-in recitation changes this
    // number.
    QCOMPARE(rows.size(), 12);
    const QList<Recitation> builtIn = provider->recitations();
    // arabicName is optional; the dereference relies on the first built-in voice having one.
    QCOMPARE(rows[0], (RecitationRow{builtIn[0].id, *builtIn[0].arabicName, builtIn[0].riwayah, true, false, false, {}}));
    QCOMPARE(rows[2].id, u"fresh"_s);
    QVERIFY(rows[2].isNew);
    QVERIFY(rows.last().incomplete);
    QCOMPARE(rows.last().toVariant().value(u"incomplete"_s).toBool(), true);
}

void TstAudioConsole::resolvesTheFirstVoiceOnStart()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    AudioConsoleState state(*provider);
    ReciterPortraits portraits(m_dir.filePath(u"start_portraits"_s));
    state.setPortraits(&portraits);
    QSignalSpy resolved(&state, &AudioConsoleState::resolved);
    state.start();
    QTRY_COMPARE(resolved.size(), 1);
    QCOMPARE(state.selectedId(), provider->recitations().first().id);
    QCOMPARE(state.source().value(u"kind"_s).toString(), u"streamUrl"_s);
    QCOMPARE(state.source().value(u"uri"_s).toString(),
             provider->recitations().first().server + u"001.mp3"_s);
    QVERIFY(state.source().value(u"uri"_s).toString().startsWith(u"http://127.0.0.1:9/"_s));

    // A surah the voice lacks shows the engine's message.
    state.setSelectedId(provider->recitations()[9].id);
    // The index picks a built-in voice without surah 2, so this depends on the order of the
    // defaults. The wait is on the message because a result for the earlier surah may arrive
    // first.
    state.setSurah(2);
    QTRY_COMPARE(state.source().value(u"error"_s).toString(), u"هذه السورة غير متاحة لهذا القارئ."_s);
}

void TstAudioConsole::showsTheAnsweringSourceAndTheWords()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    Recitation aligned;
    aligned.id = aligned.reciterId = u"manara_qaloon"_s;
    aligned.server = u"https://files.example/manara/"_s;
    aligned.audioType = QuranAudioType::surahWithAyahTimestamps;
    aligned.wordTimingSlug = aligned.id;
    provider->mergeRecitations({aligned});
    // Only surah 1 is registered as having words, which is why the later switch to surah 2 must
    // leave the word list empty.
    registerServerWordTimingCoverage(aligned.id, {1});
    testing::FakeHttpClient http;
    // Times are in seconds, and word times count from the segment's time_from: the first word
    // starts at 0.3 + 0 s, shown below as 300 ms.
    http.setReply(QUrl(u"https://timing.example/timing-data-dore/manara_qaloon/001.json"_s),
                  testing::FakeHttpReply::ok(R"({"surah":1,"segments":[{"time_from":0.3,"words":[
                      {"location":"1:1:1","start":0,"end":0.2,"word":"الحمد"},
                      {"location":"1:1:2","start":0.25,"end":0.5,"word":"لله"}]}]})"));
    DoreWordTimingRepository words(*provider, http, QUrl(u"https://timing.example/timing-data-dore"_s), 20000);
    testing::ScriptedSource nothing(u"file"_s, testing::ScriptedSource::Mode::None);
    testing::ScriptedSource published(u"published"_s, testing::ScriptedSource::Mode::Answer,
                                      {aligned.id, 1, {AyahTiming::fromMs(1, 300, 900), AyahTiming::fromMs(2, 900, 1500)}});
    // The order is the order of asking: the first source has no answer, so the second one's is
    // used and the word repository is not the source named. The members are pointers to locals,
    // which must outlive the chain.
    std::vector<FallbackQuranAudioMetadataRepository::Member> members;
    members.push_back({&nothing, nullptr});
    members.push_back({&published, nullptr});
    members.push_back({&words, nullptr});
    FallbackQuranAudioMetadataRepository chain(std::move(members));

    AudioConsoleState state(*provider);
    state.timings()->setSources(&chain, &words);
    QSignalSpy loaded(state.timings(), &AudioTimingPanel::loaded);
    state.setSelectedId(aligned.id);
    QTRY_COMPARE(loaded.size(), 1);
    const QVariantMap timing = state.timings()->timing();
    QCOMPARE(timing.value(u"source"_s).toString(), u"published"_s);
    QCOMPARE(timing.value(u"ayahCount"_s).toInt(), 2);
    QCOMPARE(timing.value(u"firstAyah"_s).toString(), u"1: 300–900 ms"_s);
    QCOMPARE(state.timings()->wordCount(), 2);
    const QVariantMap first = state.timings()->words().first().toMap();
    QCOMPARE(first.value(u"text"_s).toString(), u"الحمد"_s);
    QCOMPARE(first.value(u"startMs"_s).toLongLong(), 300);

    // Surah 2 has no alignment: the words go with the surah.
    state.setSurah(2);
    // The scripted source answers for surah 2 too, so the timing stays while the words go.
    QTRY_COMPARE(loaded.size(), 2);
    QCOMPARE(state.timings()->timing().value(u"source"_s).toString(), u"published"_s);
    QCOMPARE(state.timings()->wordCount(), 0);
    QVERIFY(state.timings()->words().isEmpty());
}

void TstAudioConsole::recitationShowsTheRepeatsTheWaitAndTheTurn()
{
    QuranAudioService service; // no timings: surahs only
    AudioRecitationPanel panel;
    panel.setService(&service);
    // Attached after setService, so the count below covers only the states pushed by the test.
    QSignalSpy changed(&panel, &AudioRecitationPanel::changed);
    QuranAudioPlaybackState s;
    s.repeatCount = 3;
    s.repeatRemaining = 1;
    s.repeatWaiting = true;
    // The milliseconds are set so that the formatted time has to show them.
    s.repeatWaitEndsAt = QDateTime(QDate(2026, 1, 2), QTime(10, 20, 30, 450));
    s.talqeenActive = true;
    service.setStateForTesting(s);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(panel.repeatCount(), 3);
    QCOMPARE(panel.repeatRemaining(), 1);
    QVERIFY(panel.repeatWaiting());
    QCOMPARE(panel.waitEndsAt(), u"10:20:30.450"_s);
    QVERIFY(panel.talqeenActive());
    // A list's wait has no end time.
    s.repeatWaitEndsAt.reset();
    service.setStateForTesting(s);
    QCOMPARE(panel.waitEndsAt(), QString());
    // A refusal is shown as it is.
    panel.playAyah(1);
    // This refusal is waited for, while the one from playWord is expected as soon as the call
    // returns.
    QTRY_COMPARE(panel.lastFailure(), audio_messages::kSurahOnlyVoice);
    panel.playWord(1, 0, 0, 0);
    QCOMPARE(panel.lastFailure(), u"لا توجد كلمات لهذه السورة"_s);
}

void TstAudioConsole::showsTheCacheAndThePortraits()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    const QString voice = provider->recitations().first().id;
    const QString root = m_dir.filePath(u"quran_audio"_s);
    // A failed QVERIFY in here leaves only the lambda; the test is marked failed but runs on.
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(root + u'/' + voice);
        QFile file(root + u'/' + voice + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Files put in the store by hand: a whole recording, a short one, a download under way
    // with its meta, and one that is no audio.
    put(u"001.mp3"_s, QByteArray("ID3") + QByteArray(9000, '\x01'));
    // Same opening bytes as surah 1 but 103 bytes instead of 9003, so the length alone makes it
    // partial.
    put(u"002.mp3"_s, QByteArray("ID3") + QByteArray(100, '\x01'));
    put(u"003.mp3.part"_s, QByteArray("ID3") + QByteArray(500, '\x01'));
    put(u"003.mp3.part.meta"_s, R"({"url":"https://x.example/003.mp3","total":20000})");
    // As long as the valid file but without the ID3 opening, so size alone does not make a
    // recording valid.
    put(u"004.mp3"_s, QByteArray(9000, 'x'));
    LocalQuranAudioCacheStore store(root);
    ReciterPortraits portraits(m_dir.filePath(u"portraits"_s));

    AudioConsoleState state(*provider);
    state.cache()->setStore(&store);
    state.setPortraits(&portraits);
    QSignalSpy loaded(state.cache(), &AudioCachePanel::loaded);
    state.start();
    // Starting may load more than once, hence "at least one"; the rows are read only when no load
    // is running.
    QTRY_VERIFY(loaded.size() >= 1);
    QTRY_VERIFY(!state.cache()->loading());
    const QVariantList surahs = state.cache()->surahs();
    QCOMPARE(surahs.size(), 114);
    // There is a row for each of the 114 surahs, missing ones included, so surah n is at index n -
    // 1.
    auto row = [&surahs](int surah) { return surahs[surah - 1].toMap(); };
    QCOMPARE(row(1).value(u"health"_s).toString(), u"valid"_s);
    QCOMPARE(row(1).value(u"bytes"_s).toLongLong(), 9003);
    QCOMPARE(row(1).value(u"path"_s).toString(), root + u'/' + voice + u"/001.mp3"_s);
    QCOMPARE(row(2).value(u"health"_s).toString(), u"partial"_s);
    QCOMPARE(row(3).value(u"health"_s).toString(), u"partial"_s);
    QCOMPARE(row(3).value(u"expectedTotal"_s).toLongLong(), 20000);
    QVERIFY(row(3).value(u"resumable"_s).toBool());
    QCOMPARE(row(3).value(u"path"_s).toString(), root + u'/' + voice + u"/003.mp3.part"_s);
    QCOMPARE(row(4).value(u"health"_s).toString(), u"corrupt"_s);
    QCOMPARE(row(5).value(u"health"_s).toString(), u"missing"_s);
    QCOMPARE(row(5).value(u"path"_s).toString(), QString());
    const QVariantMap summary = state.cache()->summary();
    QCOMPARE(summary.value(u"valid"_s).toInt(), 1);
    QCOMPARE(summary.value(u"partial"_s).toInt(), 2);
    QCOMPARE(summary.value(u"corrupt"_s).toInt(), 1);
    // 114 surahs less one valid, two partial and one corrupt leaves 110.
    QCOMPARE(summary.value(u"missing"_s).toInt(), 110);
    QVERIFY(summary.value(u"recordings"_s).toBool());

    // The rows carry their portraits: the default voice's shipped drawing.
    QTRY_VERIFY(!state.rows().isEmpty());
    const QString firstPortrait = state.rows().first().toMap().value(u"portrait"_s).toString();
    QVERIFY2(firstPortrait.startsWith(u"image://reciter_portrait/asset/"_s), qPrintable(firstPortrait));

    // Another voice: its own folder, nothing in it.
    state.setSelectedId(provider->recitations()[1].id);
    // The previous voice had 110 missing, so 114 can come only from the new voice's load.
    QTRY_COMPARE(state.cache()->summary().value(u"missing"_s).toInt(), 114);
    // An unsafe id is refused, not looked up.
    state.cache()->load(u"../outside"_s);
    QTRY_VERIFY(!state.cache()->loading());
    // The refusal also clears the surah rows, so those of the previous voice do not stay beside
    // the error.
    QVERIFY(state.cache()->summary().contains(u"error"_s));
    QVERIFY(state.cache()->surahs().isEmpty());
}
#endif

QTEST_MAIN(TstAudioConsole)
#include "tst_audio_console.moc"
