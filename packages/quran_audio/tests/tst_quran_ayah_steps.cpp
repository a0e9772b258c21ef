// One-ayah steps: the pure choice of the target timing, and the service's step on a
// scripted player (inside a passage, across surah edges, during a wait, after completion).

#include "packages/quran_audio/quran_ayah_steps.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Milliseconds convert to AudioDuration without loss, so the tests can give whole milliseconds
// where the service counts in a finer unit.
AudioDuration stepMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// Runs the event loop until the future is finished, for at most 3 s, so that work queued on this
// thread gets its turn. On a timeout it returns false and the test fails instead of hanging.
template <class T>
bool stepFinishes(const QFuture<T>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 3000);
}

// "ayah:start-end" timings, e.g. "1:0-1000 2:1000-1000".
QList<AyahTiming> timingsOf(const QString& text)
{
    // toInt and toLongLong give 0 for text they can't read, so a mistyped row turns into a zero
    // timing and not into an error. An empty string gives an empty list.
    QList<AyahTiming> out;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int ayah = word.section(u':', 0, 0).toInt();
        const QString span = word.section(u':', 1);
        // The span is cut at its first dash: "1000-2000" starts at 1000 and ends at 2000. Equal
        // numbers make a timing of no length, which the rows use for an ayah that can't be landed
        // on.
        out << AyahTiming::fromMs(ayah, span.section(u'-', 0, 0).toLongLong(), span.section(u'-', 1).toLongLong());
    }
    return out;
}

// Ayahs 3 and 4 of the timing list are the reader's ayah 3 (one reader ayah split in two).
int splitReaderAyah(int ayah)
{
    // 3 stays 3, 4 becomes 3 and 5 becomes 4, so the numbers after the split close up by one.
    return ayah >= 4 ? ayah - 1 : ayah;
}

// The ayah comes first and the surah second, the reverse of the data columns below. The optional
// return type lets QCOMPARE set it directly against the service's answer.
std::optional<QuranStepPlace> placeOf(int ayah, int surah)
{
    return QuranStepPlace{ayah, surah};
}

// Seven ayahs of 2 s with 1 s between: ayah a from 1000 + 3000 (a - 1) ms.
SurahAyahTimings stepTimings(int surah, int count = 7)
{
    // With seven ayahs the last one runs from 19000 to 21000 ms.
    return evenTimings(surah, count, 1000, 2000, 1000);
}

// 500 ms past the ayah's start, well clear of both edges of its 2 s: ayah 7 gives 19500, between
// 19000 and 21000.
qint64 insideAyah(int ayah)
{
    return 1000 + 3000 * (ayah - 1) + 500;
}

// Waits for the step and returns the place it landed on, or nullopt when the service took no step.
// A timeout gives {-1, -1} instead, so a step that hangs can't pass for a refused one.
std::optional<QuranStepPlace> stepOf(AudioServiceRig& rig, int delta)
{
    QFuture<std::optional<QuranStepPlace>> f = rig.service->stepAyah(delta);
    if (!stepFinishes(f))
        return QuranStepPlace{-1, -1};
    return f.result();
}

} // namespace

// Qt Test runs each test once for every row of the function with the same name plus "_data". Every
// service test builds its own rig, so no playback state passes from one test or row to the next.
class TestQuranAyahSteps : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheTargetTiming_data()
    {
        QTest::addColumn<QString>("timings");
        QTest::addColumn<bool>("split");
        QTest::addColumn<int>("direction");
        // current and target are zero-based indexes into the timing list, not ayah numbers. A
        // target of -1 stands for no target, while a current of -1 is passed on as it is and means
        // that no timing is current.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("target");
        const QString plain = QStringLiteral("1:0-1000 2:1000-2000 3:2000-3000 4:3000-4000");
        QTest::newRow("forward") << plain << false << 1 << 1 << 2;
        QTest::newRow("back") << plain << false << -1 << 2 << 1;
        QTest::newRow("forward from the last") << plain << false << 1 << 3 << -1;
        QTest::newRow("back from the first") << plain << false << -1 << 0 << -1;
        QTest::newRow("no direction") << plain << false << 0 << 1 << -1;
        QTest::newRow("empty list") << QString() << false << 1 << -1 << -1;
        // Index 0 has no length, so the first timing that can be played is index 1.
        QTest::newRow("forward without a current timing: the first playable")
            << QStringLiteral("1:0-0 2:1000-2000") << false << 1 << -1 << 1;
        // Index 9 lies outside the four timings. Going forward, a missing current timing falls
        // back to the first playable one; going back, there is no target.
        QTest::newRow("back without a current timing") << plain << false << -1 << 9 << -1;
        QTest::newRow("forward skips an empty timing")
            << QStringLiteral("1:0-1000 2:1000-1000 3:1500-2500") << false << 1 << 0 << 2;
        // Index 1 starts at 1000, the same moment as the current timing, so a step there would not
        // move the position. Index 2 starts at 3000 and is taken.
        QTest::newRow("forward skips a timing starting no later")
            << QStringLiteral("1:1000-2000 2:1000-3000 3:3000-4000") << false << 1 << 0 << 2;
        // Indexes 2 and 3 are both reader ayah 3, so one step from index 2 passes index 3 and
        // lands on index 4, reader ayah 4.
        QTest::newRow("forward crosses two timings of one reader ayah")
            << QStringLiteral("1:0-1000 2:1000-2000 3:2000-3000 4:3000-4000 5:4000-5000") << true << 1 << 2 << 4;
        // The nearest earlier timing is index 3, but its reader ayah begins at index 2, so the
        // step goes on to there.
        QTest::newRow("back lands on the start of the split ayah")
            << QStringLiteral("1:0-1000 2:1000-2000 3:2000-3000 4:3000-4000 5:4000-5000") << true << -1 << 4 << 2;
        // Index 2 belongs to the same reader ayah as the current index 3. A step back therefore
        // leaves the pair and lands on index 1, instead of restarting the ayah.
        QTest::newRow("back from the split ayah's second timing")
            << QStringLiteral("1:0-1000 2:1000-2000 3:2000-3000 4:3000-4000 5:4000-5000") << true << -1 << 3 << 1;
        // Index 2 would be the start of the pair but has no length (2000-2000), so the earliest
        // playable timing of that reader ayah is index 3.
        QTest::newRow("back passes over an empty start of the group")
            << QStringLiteral("1:0-1000 2:1000-2000 3:2000-2000 4:3000-4000 5:4000-5000") << true << -1 << 4 << 3;
    }
    void choosesTheTargetTiming()
    {
        QFETCH(QString, timings);
        QFETCH(bool, split);
        QFETCH(int, direction);
        QFETCH(int, current);
        QFETCH(int, target);
        // Both branches are wrapped in ReaderAyahOf so that the conditional has a single type.
        const ReaderAyahOf readerOf = split ? ReaderAyahOf(splitReaderAyah) : ReaderAyahOf(identityReaderAyah);
        QCOMPARE(ayahStepIndex(timingsOf(timings), direction, current, readerOf).value_or(-1), target);
    }

    void findsTheEdgesOfTheList_data()
    {
        QTest::addColumn<QString>("timings");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("first");
        QTest::newRow("plain") << QStringLiteral("1:0-1000 2:1000-2000") << 1 << 0;
        // The timings at both ends have no length, so the edges move inwards to indexes 2 and 1.
        QTest::newRow("empty ends") << QStringLiteral("1:0-0 2:1000-2000 3:2000-3000 4:5000-5000") << 2 << 1;
        // Index 3 is the last timing but shares reader ayah 3 with index 2, where that ayah
        // starts.
        QTest::newRow("a split last ayah starts at its earlier timing")
            << QStringLiteral("1:0-1000 2:1000-2000 3:2000-3000 4:3000-4000") << 2 << 0;
        QTest::newRow("nothing playable") << QStringLiteral("1:0-0 2:5-5") << -1 << -1;
        QTest::newRow("no timings") << QString() << -1 << -1;
    }
    void findsTheEdgesOfTheList()
    {
        QFETCH(QString, timings);
        QFETCH(int, last);
        QFETCH(int, first);
        // The split row maps ayahs 3 and 4 to one reader ayah; the others are unaffected.
        QCOMPARE(lastAyahStart(timingsOf(timings), splitReaderAyah).value_or(-1), last);
        QCOMPARE(firstPlayableAyah(timingsOf(timings)).value_or(-1), first);
    }

    void crossesSurahEdges_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("landedSurah");
        QTest::addColumn<int>("landedAyah");
        // canBack and canForward describe the place before the step. They stay true at a surah's
        // edge when a neighbouring surah exists, and turn false only at the two ends, surah 1 ayah
        // 1 and the last ayah of surah 114.
        QTest::addColumn<bool>("canBack");
        QTest::addColumn<bool>("canForward");
        QTest::newRow("back from surah 2's first ayah to surah 1's last") << 2 << 1 << -1 << 1 << 7 << true << true;
        QTest::newRow("forward from surah 1's last to surah 2's first") << 1 << 7 << 1 << 2 << 1 << true << true;
        QTest::newRow("none back from surah 1") << 1 << 1 << -1 << -1 << -1 << false << true;
        QTest::newRow("none past surah 114") << 114 << 6 << 1 << -1 << -1 << true << false;
        // Only the sign of delta counts: 5 from ayah 2 lands on ayah 3, not on 7.
        QTest::newRow("five steps forward take one") << 1 << 2 << 5 << 1 << 3 << true << true;
        QTest::newRow("zero takes none") << 1 << 2 << 0 << -1 << -1 << true << true;
    }
    void crossesSurahEdges()
    {
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(int, delta);
        QFETCH(int, landedSurah);
        QFETCH(int, landedAyah);
        QFETCH(bool, canBack);
        QFETCH(bool, canForward);
        AudioServiceRig rig;
        // Surahs 113 and 114 get six ayahs, which makes ayah 6 the last of surah 114 in the row
        // that must not go further.
        for (int s : {1, 2, 113, 114})
            rig.timings.surahs.insert(s, stepTimings(s, s >= 113 ? 6 : 7));
        QVERIFY(stepFinishes(rig.service->playSurah(surah)));
        // The service learns the current ayah from the player's position, so this tick has to come
        // before the checks and the step.
        rig.player->tick(stepMs(insideAyah(ayah)));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(ayah));
        QCOMPARE(rig.state().canStepBack, canBack);
        QCOMPARE(rig.state().canStepForward, canForward);
        const std::optional<QuranStepPlace> landed = stepOf(rig, delta);
        if (landedSurah < 0) {
            QCOMPARE(landed, std::nullopt);
            QCOMPARE(rig.state().surahNumber, std::optional<int>(surah));
            return;
        }
        QCOMPARE(landed, placeOf(landedAyah, landedSurah));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.state().surahNumber, std::optional<int>(landedSurah));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(landedAyah));
        QVERIFY(rig.player->playing());
        QCOMPARE(rig.service->queue().current()->surah, landedSurah);
    }

    void aStepAcrossTheEdgeFollowsAContinuingQueue()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(113, stepTimings(113, 5));
        rig.timings.surahs.insert(114, stepTimings(114, 6));
        // Set before playing, because the queue is lined up when the surah starts.
        rig.service->setContinueToNextSurah(true);
        QVERIFY(stepFinishes(rig.service->playSurah(113)));
        const QuranQueueItems lined = rig.state().queue;
        rig.player->tick(stepMs(insideAyah(5)));
        QCOMPARE(stepOf(rig, 1), placeOf(1, 114));
        // The same 114 items, one place on.
        QCOMPARE(rig.state().queue.get(), lined.get());
        // The index is zero-based, so 113 is surah 114.
        QCOMPARE(rig.state().queueIndex, 113);
        QCOMPARE(rig.service->mediaTitle(), QStringLiteral("سورة الناس"));
    }

    void aSurahWithoutTimingsIsEnteredAtAyahOne()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, stepTimings(1));
        QVERIFY(stepFinishes(rig.service->playSurah(1)));
        rig.player->tick(stepMs(insideAyah(7)));
        // Drops the seeks made so far, so that the list below holds just the one made by the step.
        rig.player->seeks.clear();
        QCOMPARE(stepOf(rig, 1), placeOf(1, 2));
        QCOMPARE(rig.state().surahNumber, std::optional<int>(2));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(1));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.player->seeks, (QList<AudioTime>{AudioTime{0}}));
        QVERIFY(!rig.state().canStepForward);
        QCOMPARE(stepOf(rig, 1), std::nullopt); // no timings: nothing to step over
    }

    void staysInsideAPassage()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(2, stepTimings(2, 12));
        // Surah 2, ayahs 5 to 9. The surah itself has twelve, so a refusal at 5 or 9 comes from
        // the passage and not from the timings.
        QVERIFY(stepFinishes(rig.service->playAyahRange({2, 5, 9})));
        rig.player->tick(stepMs(insideAyah(5)));
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(5));
        QVERIFY(!rig.state().canStepBack);
        QVERIFY(rig.state().canStepForward);
        QCOMPARE(stepOf(rig, -1), std::nullopt);
        // No tick comes between these four steps: each one has to move the current ayah itself for
        // the next to start from there.
        for (int ayah = 6; ayah <= 9; ++ayah)
            QCOMPARE(stepOf(rig, 1), placeOf(ayah, 2));
        rig.player->tick(stepMs(insideAyah(9)));
        QVERIFY(rig.state().canStepBack);
        QVERIFY(!rig.state().canStepForward);
        QCOMPARE(stepOf(rig, 1), std::nullopt);
        QCOMPARE(stepOf(rig, -1), placeOf(8, 2));
    }

    void aStepDuringAWaitLandsWithAFreshCount()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, stepTimings(1));
        // Surah 1 from ayah 2, each ayah heard three times with 2 s between hearings.
        QVERIFY(stepFinishes(rig.service->playFromAyah(1, 2, 3, QuranRepeatGap::seconds(2))));
        // Ayah 2 ends at 6000 and ayah 3 starts at 7000, so 6650 is past the end of the one and
        // still before the other.
        rig.player->tick(stepMs(6650)); // ayah 2 heard once: the gap before its second hearing
        QVERIFY(rig.state().repeatWaiting);
        QCOMPARE(rig.state().repeatRemaining, 1);
        QCOMPARE(stepOf(rig, 1), placeOf(3, 1));
        QVERIFY(!rig.state().repeatWaiting);
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(3));
        // The count is of hearings after the present one: 2 at the first of three. In the gap
        // above it was already 1, so the step has started it afresh.
        QCOMPARE(rig.state().repeatRemaining, 2);
        QCOMPARE(rig.state().repeatCount, 3);
        QVERIFY(rig.player->playing());
        // The old wait's end starts nothing.
        rig.clock.advance(5000);
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(3));
        // Ayah 3 is heard three times before the walk moves on.
        rig.player->tick(stepMs(9650));
        rig.clock.advance(2000);
        QTRY_COMPARE(rig.state().repeatRemaining, 1);
    }

    void aStepAfterCompletionStaysPaused()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, stepTimings(1));
        QVERIFY(stepFinishes(rig.service->playSurah(1)));
        rig.player->tick(stepMs(insideAyah(7)));
        rig.player->complete();
        QCOMPARE(rig.state().status, QuranPlaybackStatus::completed);
        // After completion the step still counts from ayah 7, the last one heard, and so lands on
        // 6.
        QCOMPARE(stepOf(rig, -1), placeOf(6, 1));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::paused);
        QCOMPARE(rig.state().ayahNumber, std::optional<int>(6));
        QVERIFY(!rig.player->playing());
        QCOMPARE(rig.service->advanceGate().lastKey(), std::nullopt);
    }

    void refusesWhatCannotStep()
    {
        AudioServiceRig rig;
        rig.timings.surahs.insert(1, stepTimings(1));
        // Idle: nothing loaded.
        QCOMPARE(stepOf(rig, 1), std::nullopt);
        QVERIFY(!rig.state().canStepForward);
        // A voice without ayah timings.
        rig.service->setReciter(QStringLiteral("mp3quran_9102_32")).waitForFinished();
        QVERIFY(stepFinishes(rig.service->playSurah(1)));
        QVERIFY(!rig.state().canStepForward);
        QCOMPARE(stepOf(rig, 1), std::nullopt);
    }
};

// Starts a QCoreApplication without a GUI, which the event loop waits need. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestQuranAyahSteps)
#include "tst_quran_ayah_steps.moc"
