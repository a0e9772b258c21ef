// Voice changes on a scripted player: a new voice before a play command, and a switch of
// what is under way to the same place in another voice, or back to the old one.

#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_reciter_switch.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
namespace msg = sq::audio_messages;

namespace {

const QString kTimedVoice = QStringLiteral("jabal_qaloon");
const QString kUntimedVoice = QStringLiteral("mp3quran_9102_32");
const QString kOtherUntimedVoice = QStringLiteral("mp3quran_9104_34");
// Offers surahs 1, 12, 40, 50, 53, 75 and 76 only.
const QString kSevenSurahVoice = QStringLiteral("mp3quran_9110_40");

AudioDuration switchMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

template <class T>
bool switchFinishes(const QFuture<T>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

// Seven ayahs of 2 s with 1 s between: ayah a from 1000 + 3000 (a - 1) ms.
SurahAyahTimings voiceTimings(int surah)
{
    return evenTimings(surah, 7, 1000, 2000, 1000);
}

qint64 withinAyah(int ayah)
{
    return 1000 + 3000 * (ayah - 1) + 500;
}

// Another voice's timings of surah 1 for ayahs 3, 5 and 7 only, 10 s later than the shared ones.
SurahAyahTimings sparseLaterTimings()
{
    SurahAyahTimings t;
    t.surah = 1;
    for (int a : {3, 5, 7})
        t.ayahs << AyahTiming::fromMs(a, 10'000 + 1000 + 3000 * (a - 1), 10'000 + 3000 + 3000 * (a - 1));
    return t;
}

QuranReciterSwitch switched(AudioServiceRig& rig, const QString& id)
{
    QFuture<QuranReciterSwitch> f = rig.service->switchReciter(id);
    if (!switchFinishes(f))
        return {QuranReciterSwitchOutcome::kept, QStringLiteral("never answered")};
    return f.result();
}

QStringList opened(const AudioServiceRig& rig)
{
    return rig.player->log.filter(QStringLiteral("open "));
}

QStringList surahKeys(const QuranQueueItems& items)
{
    QStringList out;
    for (const QuranQueueItem& i : *items)
        out << i.key();
    return out;
}

} // namespace

class TestQuranVoiceSwitch : public QObject
{
    Q_OBJECT

private slots:
    void outcomesHaveTheirTextForms_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("continued") << int(QuranReciterSwitchOutcome::continued) << QString()
                                   << "QuranReciterSwitch(continued)";
        QTest::newRow("kept") << int(QuranReciterSwitchOutcome::kept) << "لا"
                              << "QuranReciterSwitch(kept: لا)";
    }
    void outcomesHaveTheirTextForms()
    {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(QString, text);
        const QuranReciterSwitch s{QuranReciterSwitchOutcome(outcome),
                                   message.isEmpty() ? std::nullopt : std::optional<QString>(message)};
        QCOMPARE(s.toString(), text);
    }

    void setReciterLeavesTheServiceIdleInTheNewVoice()
    {
        AudioServiceRig rig;
        rig.service->setRepeatMode(QuranRepeatMode::all);
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        QVERIFY(switchFinishes(rig.service->setReciter(kTimedVoice)));
        QCOMPARE(rig.voice(), kTimedVoice);
        QCOMPARE(rig.state().voiceId, kTimedVoice);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        QCOMPARE(rig.state().surahNumber, std::nullopt);
        // The first state, not a merge: the queue's mode shows again at the next publication.
        QCOMPARE(rig.state().repeatMode, QuranRepeatMode::off);
        QCOMPARE(rig.service->queue().repeatMode(), QuranRepeatMode::all);
        QCOMPARE(rig.service->queueSnapshot().voiceId, kTimedVoice);
        QVERIFY(rig.player->log.contains(QStringLiteral("stop")));

        QFuture<void> unknown = rig.service->setReciter(QStringLiteral("nobody"));
        QVERIFY(switchFinishes(unknown));
        QCOMPARE(errorTextOf(failureOf(unknown)), QStringLiteral("Unsupported Quran reciter: nobody"));
        QCOMPARE(rig.voice(), kTimedVoice);
    }

    void theSameVoiceOrNothingUnderWay()
    {
        AudioServiceRig rig;
        const QString first = rig.voice();
        QCOMPARE(switched(rig, first).outcome, QuranReciterSwitchOutcome::unchanged);
        QCOMPARE(switched(rig, kTimedVoice).outcome, QuranReciterSwitchOutcome::nothingPlaying);
        QCOMPARE(rig.voice(), kTimedVoice);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        QCOMPARE(opened(rig), (QStringList{QStringLiteral("open https://recitations.example/qalun/jabal/001.mp3")}));
        const QuranReciterSwitch unknown = switched(rig, QStringLiteral("nobody"));
        QCOMPARE(unknown.outcome, QuranReciterSwitchOutcome::kept);
        QCOMPARE(unknown.message, std::optional<QString>(QStringLiteral("Unsupported Quran reciter: nobody")));
    }

    // A switch queued behind a play still loading, then a stop: the play is dropped, the
    // switch adopts the new voice and nothing plays.
    void aStopKeepsAQueuedSwitchsVoice()
    {
        AudioServiceRig rig;
        rig.player->scriptOpen(FakeAudioPlayer::hangs());
        QFuture<void> play = rig.service->playSurah(1);
        QTRY_VERIFY(rig.player->openPending());
        QFuture<QuranReciterSwitch> switching = rig.service->switchReciter(kTimedVoice);
        QFuture<void> next = rig.service->playSurah(2);
        QFuture<void> stopped = rig.service->stop();
        rig.player->finishOpen(std::chrono::seconds(60));
        QVERIFY(switchFinishes(stopped));
        QVERIFY(switchFinishes(play));
        QVERIFY(switchFinishes(switching));
        QVERIFY(switchFinishes(next));
        QCOMPARE(switching.result().outcome, QuranReciterSwitchOutcome::nothingPlaying);
        QCOMPARE(rig.voice(), kTimedVoice);
        QCOMPARE(rig.state().voiceId, kTimedVoice);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        QVERIFY(!rig.player->playing());
        QCOMPARE(opened(rig).size(), 1); // the second surah never opened
    }

    // After a switch of what plays, the now-playing item names the new voice; the title is the
    // surah's still.
    void theNowPlayingItemFollowsTheSwitch()
    {
        AudioServiceRig rig;
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        const QString title = rig.service->nowPlayingItem().title;
        QVERIFY(!title.isEmpty());
        QVERIFY(rig.service->nowPlayingItem().voiceId != kOtherUntimedVoice);
        QVERIFY(switched(rig, kOtherUntimedVoice).outcome != QuranReciterSwitchOutcome::kept);
        QCOMPARE(rig.service->nowPlayingItem().voiceId, kOtherUntimedVoice);
        QCOMPARE(rig.service->nowPlayingItem().title, title);
    }

    void aPassageHeardAtFiveMovesToTheNewVoice_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("seekMs");
        QTest::addColumn<int>("ayah");
        QTest::newRow("to a timed voice: ayah 5 in its own timings")
            << kTimedVoice << int(QuranReciterSwitchOutcome::continued) << 10'000LL + 13'000 - 350 << 5;
        QTest::newRow("to an untimed voice: the surah from its start")
            << kUntimedVoice << int(QuranReciterSwitchOutcome::fromSurahStart) << 0LL << 0;
    }
    void aPassageHeardAtFiveMovesToTheNewVoice()
    {
        QFETCH(QString, voice);
        QFETCH(int, outcome);
        QFETCH(qint64, seekMs);
        QFETCH(int, ayah);
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, voiceTimings(1));
        rig.timings.ofVoice.insert(kTimedVoice + QStringLiteral(":1"), sparseLaterTimings());
        QVERIFY(switchFinishes(rig.service->playAyahRange({1, 3, 7})));
        rig.player->tick(switchMs(withinAyah(5)));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(5));
        rig.player->seeks.clear();

        const QuranReciterSwitch s = switched(rig, voice);
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(s.message, std::nullopt);
        QCOMPARE(rig.voice(), voice);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QVERIFY(rig.player->playing());
        QCOMPARE(rig.player->seeks.last(), AudioTime(switchMs(seekMs)));
        QCOMPARE(rig.state().ayahNumber.value_or(0), ayah);
        QCOMPARE(rig.state().queue->first().reciterId, voice);
        if (ayah == 0) {
            // The passage is gone: the surah plays on past ayah 7.
            rig.player->tick(switchMs(25'000));
            QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
            return;
        }
        // The passage keeps its bounds in the new timings: 5, 7, and no further.
        QVERIFY(rig.state().canStepForward);
        QCOMPARE(rig.service->stepAyah(1).result(), (std::optional<QuranStepPlace>(QuranStepPlace{7, 1})));
        QCOMPARE(rig.service->stepAyah(1).result(), std::nullopt);
        QCOMPARE(rig.service->stepAyah(-1).result(), (std::optional<QuranStepPlace>(QuranStepPlace{5, 1})));
    }

    // Plain surah play in an untimed voice: nothing of the place is lost in the first 2 s.
    void theOpeningOfASurahCountsAsNoPlace_data()
    {
        QTest::addColumn<qint64>("heardMs");
        QTest::addColumn<int>("outcome");
        QTest::newRow("1.9 s") << 1900LL << int(QuranReciterSwitchOutcome::continued);
        QTest::newRow("2 s") << 2000LL << int(QuranReciterSwitchOutcome::fromSurahStart);
    }
    void theOpeningOfASurahCountsAsNoPlace()
    {
        QFETCH(qint64, heardMs);
        QFETCH(int, outcome);
        AudioServiceRig rig;
        QVERIFY(switchFinishes(rig.service->setReciter(kUntimedVoice)));
        QVERIFY(switchFinishes(rig.service->playSurah(2)));
        rig.player->tick(switchMs(heardMs));
        QCOMPARE(int(switched(rig, kOtherUntimedVoice).outcome), outcome);
        QCOMPARE(rig.state().surahNumber, std::optional<int>(2));
        QCOMPARE(rig.player->lastSource.url.toString(), QStringLiteral("https://recitations.example/qalun/murattal/002.mp3"));
    }

    void aVoiceWithoutTheSurahIsRefused()
    {
        AudioServiceRig rig;
        const QString first = rig.voice();
        QVERIFY(switchFinishes(rig.service->playSurah(113)));
        rig.player->tick(switchMs(4000));
        const QuranReciterSwitch s = switched(rig, kSevenSurahVoice);
        QCOMPARE(s.outcome, QuranReciterSwitchOutcome::kept);
        QCOMPARE(s.message, std::optional<QString>(QStringLiteral("صوت الجزيرة لم يسجّل سورة الفلق.")));
        QCOMPARE(rig.voice(), first);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(opened(rig).size(), 1);
    }

    void aSurahOfThePassageListMustBeOfferedToo()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, voiceTimings(1));
        rig.timings.surahs.insert(2, voiceTimings(2));
        QVERIFY(switchFinishes(rig.service->playAyahRanges({{1, 1, 2}, {2, 3, 4}})));
        const QuranReciterSwitch s = switched(rig, kSevenSurahVoice);
        QCOMPARE(s.outcome, QuranReciterSwitchOutcome::kept);
        QCOMPARE(s.message, std::optional<QString>(QStringLiteral("صوت الجزيرة لم يسجّل سورة البقرة.")));
    }

    void aFailedLoadRestoresTheOldVoiceWhereItWas()
    {
        AudioServiceRig rig;
        const QString first = rig.voice();
        rig.timings.surahs.insert(1, voiceTimings(1));
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        rig.player->tick(switchMs(withinAyah(4)));
        const QuranQueueItems queue = rig.state().queue;
        rig.player->scriptOpen(FakeAudioPlayer::fails(std::make_exception_ptr(QuranAudioException(QStringLiteral("تعذر الفتح")))));
        const QuranReciterSwitch s = switched(rig, kTimedVoice);
        QCOMPARE(s.outcome, QuranReciterSwitchOutcome::kept);
        QCOMPARE(s.message, std::optional<QString>(QStringLiteral("تعذر الفتح")));
        QCOMPARE(rig.voice(), first);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(4));
        QCOMPARE(rig.state().errorMessage, std::nullopt);
        QVERIFY(rig.player->playing());
        QCOMPARE(rig.player->seeks.last(), AudioTime(switchMs(withinAyah(4))));
        QCOMPARE(opened(rig), (QStringList{QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3"),
                                           QStringLiteral("open https://recitations.example/qalun/jabal/001.mp3"),
                                           QStringLiteral("open https://recitations.example/qalun/khalij/001.mp3")}));
        QCOMPARE(surahKeys(rig.state().queue), surahKeys(queue));
    }

    void aPausedSurahStaysPausedInTheNewVoice()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, voiceTimings(1));
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        rig.player->tick(switchMs(withinAyah(3)));
        QVERIFY(switchFinishes(rig.service->pause()));
        QCOMPARE(switched(rig, kTimedVoice).outcome, QuranReciterSwitchOutcome::continued);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::paused);
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(3));
        QVERIFY(!rig.player->playing());
    }

    void theQueueFollowsTheNewVoice_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        // "all" stands for the 114 surahs of the default voice.
        QTest::newRow("the 114 surahs become the new voice's seven")
            << "all" << 0 << kSevenSurahVoice
            << QStringList{"mp3quran_9110_40:1", "mp3quran_9110_40:12", "mp3quran_9110_40:40", "mp3quran_9110_40:50",
                           "mp3quran_9110_40:53", "mp3quran_9110_40:75", "mp3quran_9110_40:76"}
            << 0;
        QTest::newRow("the current surah keeps its place among the new voice's")
            << "all" << 11 << kSevenSurahVoice
            << QStringList{"mp3quran_9110_40:1", "mp3quran_9110_40:12", "mp3quran_9110_40:40", "mp3quran_9110_40:50",
                           "mp3quran_9110_40:53", "mp3quran_9110_40:75", "mp3quran_9110_40:76"}
            << 1;
        QTest::newRow("a playlist keeps its other items")
            << "khalij_qaloon:1 jabal_qaloon:2 kathib_qaloon:3" << 1 << kUntimedVoice
            << QStringList{"khalij_qaloon:1", "mp3quran_9102_32:2", "kathib_qaloon:3"} << 1;
    }
    void theQueueFollowsTheNewVoice()
    {
        QFETCH(QString, queue);
        QFETCH(int, start);
        QFETCH(QString, voice);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        AudioServiceRig rig;
        QList<QuranQueueItem> list;
        if (queue == QLatin1String("all")) {
            for (int s = 1; s <= 114; ++s)
                list << QuranQueueItem{rig.voice(), s};
        } else {
            for (const QString& key : queue.split(u' '))
                list << QuranQueueItem{key.section(u':', 0, 0), key.section(u':', 1).toInt()};
        }
        QVERIFY(switchFinishes(rig.service->playQueue(list, start)));
        rig.player->tick(switchMs(5000));
        QCOMPARE(switched(rig, voice).outcome, QuranReciterSwitchOutcome::fromSurahStart);
        QCOMPARE(surahKeys(rig.state().queue), items);
        QCOMPARE(rig.state().queueIndex, current);
        QCOMPARE(rig.service->queueSnapshot().items.get(), rig.state().queue.get());
    }

    void aSwitchInAPassageListWaitTakesTheNextPassage()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, voiceTimings(1));
        QuranPassageOptions options;
        options.repeatCount = 2;
        options.gap = QuranRepeatGap::seconds(5);
        QVERIFY(switchFinishes(rig.service->playAyahRanges({{1, 1, 1}, {1, 3, 3}}, options)));
        rig.player->tick(switchMs(3650));
        QTRY_COMPARE(rig.state().ayahNumber, std::optional<int>(3));
        rig.player->tick(switchMs(9650));
        QTRY_VERIFY(rig.state().repeatWaiting);
        const int opens = opened(rig).size();
        QCOMPARE(switched(rig, kTimedVoice).outcome, QuranReciterSwitchOutcome::continued);
        QCOMPARE(rig.voice(), kTimedVoice);
        QVERIFY(rig.state().repeatWaiting);
        QCOMPARE(opened(rig).size(), opens);
        rig.clock.advance(5000);
        QTRY_COMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QTRY_COMPARE(rig.player->lastSource.url.toString(), QStringLiteral("https://recitations.example/qalun/jabal/001.mp3"));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(1));
    }

    void aTafsirVoiceAlwaysSwitchesTheIdleWay()
    {
        AudioServiceRig rig;
        Recitation tafsir;
        tafsir.id = tafsir.reciterId = QStringLiteral("tafsir_voice");
        tafsir.server = QStringLiteral("https://tafsir.example/t/");
        tafsir.isTafsir = true;
        rig.provider->registerTafsirVoices({tafsir});
        QVERIFY(switchFinishes(rig.service->setReciter(tafsir.id)));
        QVERIFY(switchFinishes(rig.service->playSurah(1)));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(switched(rig, kTimedVoice).outcome, QuranReciterSwitchOutcome::nothingPlaying);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        QCOMPARE(rig.voice(), kTimedVoice);
        QVERIFY(rig.player->log.contains(QStringLiteral("stop")));
    }
};

QTEST_GUILESS_MAIN(TestQuranVoiceSwitch)
#include "tst_quran_voice_switch.moc"
