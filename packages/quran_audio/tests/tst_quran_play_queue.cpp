// The play queue: its seeded shuffle, advancing and stepping under the three repeat modes,
// and the service's queue commands on a scripted player.

#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/quran_audio_queue.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
namespace msg = sq::audio_messages;

namespace {

// Lets a row give the player's position in plain milliseconds.
AudioDuration queueMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// Runs the event loop for at most 3 s until the future is finished. A future that ended in a
// failure counts as finished too, so a test that cares about the outcome has to look at failureOf
// as well.
bool queueFinishes(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

// Item i holds surah i + 1 of the given voice, which is why the tests below compare the queue
// index with surah - 1.
QList<QuranQueueItem> surahsOf(const QString& voice, int count)
{
    QList<QuranQueueItem> out;
    for (int s = 1; s <= count; ++s)
        out << QuranQueueItem{voice, s};
    return out;
}

// The order's item indexes from its current place on (then from its start): the play order.
QList<int> playOrder(const QuranAudioQueue& q)
{
    return q.order();
}

// Every name other than "one" and "all" gives off, so a mistyped mode in a row runs as off without
// a warning.
QuranRepeatMode modeOf(const QString& name)
{
    if (name == QLatin1String("one"))
        return QuranRepeatMode::one;
    if (name == QLatin1String("all"))
        return QuranRepeatMode::all;
    return QuranRepeatMode::off;
}

} // namespace

// The first tests drive a bare QuranAudioQueue, where moves answer at once. The later ones go
// through the service on a rig of their own and wait for its futures before they look at the
// state.
class TestQuranPlayQueue : public QObject
{
    Q_OBJECT

private slots:
    void shuffleDrawsTheSeededOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        QTest::addColumn<quint32>("salt");
        QTest::addColumn<QList<int>>("order");
        // The current item comes first and the others follow in drawn order. The orders are
        // written out, so a change to the way they are drawn fails here even if the new order is
        // just as valid.
        QTest::newRow("3 items from 0, salt 1") << 3 << 0 << 1u << QList<int>{0, 2, 1};
        // Item 2 leads although it sits in the middle of the list, and each of the five indexes
        // occurs once.
        QTest::newRow("5 items from 2, salt 1") << 5 << 2 << 1u << QList<int>{2, 0, 4, 1, 3};
        QTest::newRow("one item") << 1 << 0 << 7u << QList<int>{0};
    }
    void shuffleDrawsTheSeededOrder()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        QFETCH(quint32, salt);
        QFETCH(QList<int>, order);
        QCOMPARE(QuranAudioQueue::shuffledOrder(count, current, salt), order);
    }

    void shuffleOnOffOnDrawsTwoOrdersAndKeepsTheCurrentItem()
    {
        QuranAudioQueue q;
        q.replace(surahsOf(QStringLiteral("v"), 6), 3);
        q.setShuffle(true);
        // The first change of the flag brings the salt to 1. Switching off and on again brings it
        // to 3, so switching off counts as well.
        QCOMPARE(q.shuffleSalt(), 1u);
        QCOMPARE(playOrder(q), QuranAudioQueue::shuffledOrder(6, 3, 1));
        QCOMPARE(q.currentIndex(), 3);
        // The current item is now at the front of the order: its index is still 3, but its
        // position is 0.
        QCOMPARE(q.position(), 0);
        QVERIFY(q.step(+1));
        const int second = q.currentIndex();

        q.setShuffle(false);
        QCOMPARE(playOrder(q), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(q.currentIndex(), second);
        // In list order the position and the index are the same number again.
        QCOMPARE(q.position(), second);

        q.setShuffle(true);
        QCOMPARE(q.shuffleSalt(), 3u);
        QCOMPARE(playOrder(q), QuranAudioQueue::shuffledOrder(6, second, 3));
        // Makes sure that the two salts really give different orders for this list, otherwise the
        // check above could pass with the old one.
        QVERIFY(playOrder(q) != QuranAudioQueue::shuffledOrder(6, second, 1));
        QCOMPARE(q.currentIndex(), second);

        // Replacing keeps the salt: the same list and start give the same order.
        q.replace(surahsOf(QStringLiteral("v"), 6), second);
        QCOMPARE(q.shuffleSalt(), 3u);
        QCOMPARE(playOrder(q), QuranAudioQueue::shuffledOrder(6, second, 3));
        // An unchanged flag changes nothing.
        q.setShuffle(true);
        QCOMPARE(q.shuffleSalt(), 3u);
    }

    // "advance" after a completion and "step" by the transport, from a current index.
    void movesUnderTheRepeatModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("current");
        QTest::newRow("advance off, middle") << "off" << 3 << 1 << "advance" << true << 2;
        // False means that nothing follows. The index stays on the last item instead of running
        // off the end.
        QTest::newRow("advance off, last") << "off" << 3 << 2 << "advance" << false << 2;
        // True with an unchanged index tells the caller to play the same item again.
        QTest::newRow("advance one stays") << "one" << 3 << 2 << "advance" << true << 2;
        QTest::newRow("advance all wraps") << "all" << 3 << 2 << "advance" << true << 0;
        QTest::newRow("advance all, one item") << "all" << 1 << 0 << "advance" << true << 0;
        QTest::newRow("next off, last") << "off" << 3 << 2 << "next" << false << 2;
        // Repeating one item binds only advance. A step asked for by the listener still goes to
        // the neighbour.
        QTest::newRow("next one moves on") << "one" << 3 << 1 << "next" << true << 2;
        QTest::newRow("next all wraps") << "all" << 3 << 2 << "next" << true << 0;
        QTest::newRow("next all, one item replays") << "all" << 1 << 0 << "next" << true << 0;
        // With a single item, a step under "one" has no neighbour and is refused, while under
        // "all" it wraps round to the same item and counts as a move.
        QTest::newRow("next one, one item") << "one" << 1 << 0 << "next" << false << 0;
        QTest::newRow("previous off, first") << "off" << 3 << 0 << "previous" << false << 0;
        // At the ends a step under "one" behaves as under off and does not wrap.
        QTest::newRow("previous one, first") << "one" << 3 << 0 << "previous" << false << 0;
        QTest::newRow("previous all wraps") << "all" << 3 << 0 << "previous" << true << 2;
        QTest::newRow("previous off, middle") << "off" << 3 << 1 << "previous" << true << 0;
    }
    void movesUnderTheRepeatModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, move);
        QFETCH(bool, moved);
        QFETCH(int, current);
        QuranAudioQueue q;
        q.setRepeatMode(modeOf(mode));
        q.replace(surahsOf(QStringLiteral("v"), count), start);
        // Every move name other than "advance" and "next" is a step back.
        const bool answer = move == QLatin1String("advance") ? q.advance() : q.step(move == QLatin1String("next") ? 1 : -1);
        QCOMPARE(answer, moved);
        QCOMPARE(q.currentIndex(), current);
    }

    void anEmptyQueueNeverMoves()
    {
        QuranAudioQueue q;
        // "all" is the mode that wraps round, so it is the one that must still refuse when there
        // is no item to wrap to.
        q.setRepeatMode(QuranRepeatMode::all);
        QVERIFY(!q.advance());
        QVERIFY(!q.step(1));
        q.setShuffle(true);
        QCOMPARE(q.currentIndex(), -1);
        QVERIFY(!q.current());
    }

    void upcomingFollowsTheListOrder()
    {
        AudioServiceRig rig;
        // Shuffle is on, yet the items after index 2 must come out as 3 and 4, in list order and
        // not in the drawn one.
        rig.service->setShuffle(true);
        QVERIFY(queueFinishes(rig.service->playQueue(surahsOf(rig.voice(), 5), 2)));
        const QuranQueueSnapshot snapshot = rig.service->queueSnapshot();
        QCOMPARE(snapshot.currentIndex, 2);
        QVERIFY(snapshot.shuffle);
        QList<int> upcoming;
        for (const auto& [index, item] : snapshot.upcoming())
            upcoming << index;
        QCOMPARE(upcoming, (QList<int>{3, 4}));
        QCOMPARE(rig.state().surahNumber, std::optional<int>(3));
    }

    // The service's next and previous over a queue of surahs 1..3 of the default voice.
    void nextAndPreviousPlayTheNeighbours_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("move");
        // heardMs is the player's position before the move. opens counts the sources opened over
        // the whole test, the first item included, so 1 means that the move opened nothing.
        QTest::addColumn<qint64>("heardMs");
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("opens");
        QTest::newRow("next plays the second") << "off" << 3 << 0 << "next" << 0LL << 2 << 2;
        QTest::newRow("next on the last under off does nothing") << "off" << 3 << 2 << "next" << 0LL << 3 << 1;
        QTest::newRow("next on the last under all plays the first") << "all" << 3 << 2 << "next" << 0LL << 1 << 2;
        QTest::newRow("next under one moves on") << "one" << 3 << 0 << "next" << 0LL << 2 << 2;
        QTest::newRow("previous on the first under off does nothing") << "off" << 3 << 0 << "previous" << 1000LL << 1
                                                                       << 1;
        // Just past 3 s, previous goes back to the start of the same item, without opening it
        // again. At exactly 3000 ms, in the next row, it still moves to the item before.
        QTest::newRow("previous past 3 s restarts the item") << "off" << 3 << 1 << "previous" << 3001LL << 2 << 1;
        QTest::newRow("previous at 3 s goes back") << "off" << 3 << 1 << "previous" << 3000LL << 1 << 2;
        // The item is replayed by a seek to 0 in the source that is already open, so opens stays
        // 1.
        QTest::newRow("one item under all: next replays it") << "all" << 1 << 0 << "next" << 5000LL << 1 << 1;
    }
    void nextAndPreviousPlayTheNeighbours()
    {
        QFETCH(QString, mode);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QString, move);
        QFETCH(qint64, heardMs);
        QFETCH(int, surah);
        QFETCH(int, opens);
        AudioServiceRig rig;
        rig.service->setRepeatMode(modeOf(mode));
        QVERIFY(queueFinishes(rig.service->playQueue(surahsOf(rig.voice(), count), start)));
        rig.player->tick(queueMs(heardMs));
        // Forgets the seeks made while starting, so a seek to 0 found below belongs to the move.
        rig.player->seeks.clear();
        QFuture<void> done = move == QLatin1String("next") ? rig.service->next() : rig.service->previous();
        QVERIFY(queueFinishes(done));
        QCOMPARE(rig.state().surahNumber, std::optional<int>(surah));
        QCOMPARE(rig.state().queueIndex, surah - 1);
        QCOMPARE(rig.player->log.filter(QStringLiteral("open ")).size(), opens);
        // The seek to 0 is checked in both directions: it has to be there when an item restarts,
        // and must be missing when the move opens a neighbour or does nothing.
        const bool restarted = heardMs > 3000 || (count == 1 && move == QLatin1String("next"));
        QCOMPARE(rig.player->seeks.contains(AudioTime{0}), restarted);
    }

    void anEmptyPlayQueueStops()
    {
        AudioServiceRig rig;
        QVERIFY(queueFinishes(rig.service->playQueue(surahsOf(rig.voice(), 3), 1)));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        // An empty list is a valid call: it finishes normally and stops what was playing.
        QVERIFY(queueFinishes(rig.service->playQueue({})));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::idle);
        // The state still points to a queue, one with no items, so readers can ask for its size.
        QCOMPARE(rig.state().queue->size(), 0);
        QCOMPARE(rig.service->queueSnapshot().currentIndex, -1);
        QVERIFY(rig.player->log.contains(QStringLiteral("stop")));
    }

    void anItemOfAVoiceGoneFailsWithItsMessage()
    {
        AudioServiceRig rig;
        QFuture<void> played = rig.service->playQueue({QuranQueueItem{QStringLiteral("gone_voice"), 1}});
        QVERIFY(queueFinishes(played));
        // The failure reaches the caller through the future and, just below, everyone else through
        // the published state.
        QCOMPARE(errorTextOf(failureOf(played)), msg::kVoiceGone);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::error);
        QCOMPARE(rig.state().errorMessage, std::optional<QString>(msg::kVoiceGone));
        // next swallows it; the error stays published.
        rig.service->setRepeatMode(QuranRepeatMode::all);
        QFuture<void> next = rig.service->next();
        QVERIFY(queueFinishes(next));
        QVERIFY(!failureOf(next));
        QCOMPARE(rig.state().errorMessage, std::optional<QString>(msg::kVoiceGone));
    }

    void anItemInAnotherVoiceAdoptsIt()
    {
        AudioServiceRig rig;
        // The queue mixes two voices, so moving to the second item has to change the service's
        // voice as well as the surah.
        const QString other = QStringLiteral("jabal_qaloon");
        QVERIFY(queueFinishes(rig.service->playQueue({QuranQueueItem{rig.voice(), 1}, QuranQueueItem{other, 2}})));
        QVERIFY(queueFinishes(rig.service->next()));
        QCOMPARE(rig.voice(), other);
        QCOMPARE(rig.state().voiceId, other);
        // The surah number is padded to three digits in the address, so surah 2 is 002.mp3.
        QVERIFY(rig.player->lastSource.url.toString().contains(QStringLiteral("jabal/002.mp3")));
    }

    void modeAndShuffleRepublishOnlyOnChange()
    {
        AudioServiceRig rig;
        QVERIFY(queueFinishes(rig.service->playQueue(surahsOf(rig.voice(), 4), 0)));
        // The spies are created after playback has started, so its own signals are not counted.
        QSignalSpy states(rig.service.get(), &QuranAudioService::stateChanged);
        QSignalSpy snapshots(rig.service.get(), &QuranAudioService::queueSnapshotChanged);
        rig.service->setRepeatMode(QuranRepeatMode::all);
        rig.service->setRepeatMode(QuranRepeatMode::all);
        rig.service->setShuffle(true);
        rig.service->setShuffle(true);
        // Four calls but two real changes: one signal of each kind per change, and none for
        // setting the same value again.
        QCOMPARE(states.count(), 2);
        QCOMPARE(snapshots.count(), 2);
        QCOMPARE(rig.state().repeatMode, QuranRepeatMode::all);
        QVERIFY(rig.state().shuffle);
        // Turning shuffle on leaves the current item alone, so the index published is still 0.
        QCOMPARE(rig.state().queueIndex, 0);
        QCOMPARE(rig.service->queueSnapshot().repeatMode, QuranRepeatMode::all);
    }
};

// Provides the QCoreApplication whose event loop queueFinishes runs while it waits.
QTEST_GUILESS_MAIN(TestQuranPlayQueue)
#include "tst_quran_play_queue.moc"
