// The recitation word frame's state over a small page, with the engine's published state set
// by hand, fake word timings, a fake word repository and a manual clock: which word is framed
// and when, gliding and hopping, pause, stop and the hold after a word, the settings and the
// outdated copy, one fetch per voice and surah with the back-off of an empty answer, the index
// loader's retry, a new word asset, and the starred words' spoken positions.

#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/overlays/recitation_word_frame_state.h"
#include "features/quran/overlays/recited_words.h"
#include "features/quran/overlays/tests/word_frame_fixtures.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace word_frame_tests {

// Answers with a finished future holding whatever asset is set at the time of the call, and counts
// the calls so a test can show that the asset was loaded once.
class FakeWordRepository final : public MushafWordRepository
{
public:
    AssetPtr asset;
    int loads = 0;
    QFuture<AssetPtr> load() override
    {
        ++loads;
        return QtFuture::makeReadyFuture(asset);
    }
};

// Real settings over a store in memory. The controller's opener captures this object, so it must
// not move; the rig keeps it behind a pointer.
struct FrameSettings
{
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    // Declared after the store and the registry it points at, so it is destroyed before them.
    SettingsController controller{[this] { return opened(); }, &registry};

    FrameSettings()
    {
        controller.onInit();
        // Spins the event loop until the store has been opened, so tests change settings on a
        // ready controller.
        QTRY_VERIFY(controller.isReady());
    }
    QFuture<PreferenceStore*> opened() { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }
};

// Holds the state under test and the fakes behind its ports. A test publishes a playback state
// with play(), which also lets the timings and the index come in, then moves the animation with
// ticks() and reads the result through framed() or restsOn(). The manual clock drives the waits
// before asking again, while tickerTime drives the animation; advancing one does not move the
// other.
struct FrameRig
{
    // In milliseconds, from an arbitrary start; the tests use the differences.
    ManualClock clock{1'000'000};
    QuranAudioService audio;
    std::unique_ptr<FrameSettings> settings;
    FakeWordRepository words;
    FramePage page = standardFramePage();
    // What the timing source answers; a failure when `failFetch`.
    std::optional<DoreSurahAlignment> alignment = standardFrameTimings();
    // Read at the time of the fetch, like the alignment, so a test can change the answer between
    // two fetches.
    bool failFetch = false;
    QStringList fetches;
    // What the index loader hands out. It starts as the page's own index, so it has to be declared
    // after the page.
    MushafWordIndexPtr offeredIndex = page.index;
    int loaderCalls = 0;
    bool reduceMotion = false;
    // Declared after the clock, audio, settings and words that its ports point at, so it is
    // destroyed before them.
    std::unique_ptr<RecitationWordFrameState> frame;
    double tickerTime = 0;
    // The changes of active in order, which shows a flicker that the final value would hide.
    QList<bool> activity;

    explicit FrameRig(bool withSettings = true, bool withWords = true)
    {
        if (withSettings)
            settings = std::make_unique<FrameSettings>();
        words.asset = page.asset;
        RecitationWordFrameState::Ports ports;
        ports.audio = &audio;
        ports.timings = [this](const QString& voice, int surah) {
            // Recorded as voice:surah, for example voice:2, so a test sees both the key and the
            // number of fetches.
            fetches << QStringLiteral("%1:%2").arg(voice).arg(surah);
            QPromise<std::optional<DoreSurahAlignment>> promise;
            promise.start();
            if (failFetch)
                promise.setException(std::make_exception_ptr(std::runtime_error("offline")));
            else
                promise.addResult(alignment);
            promise.finish();
            return promise.future();
        };
        // Null stands for a reader without the word asset, where spoken positions are used as they
        // are.
        ports.words = withWords ? &words : nullptr;
        ports.settings = settings ? &settings->controller : nullptr;
        ports.clock = &clock;
        ports.reduceMotion = [this] { return reduceMotion; };
        frame = std::make_unique<RecitationWordFrameState>(std::move(ports), [this] {
            // Counted before answering, so a call that yields a null index counts too.
            ++loaderCalls;
            return QtFuture::makeReadyFuture(offeredIndex);
        });
        // The page the standard index belongs to; an index of page 11 is refused, as a test below
        // shows.
        frame->setPage(10);
        QObject::connect(frame.get(), &RecitationWordFrameState::tickingChanged, [this] {
            if (frame->ticking())
                tickerTime = 0; // a started ticker counts from zero again
        });
        QObject::connect(frame.get(), &RecitationWordFrameState::activeChanged,
                         [this] { activity << frame->active(); });
    }

    // Publishes a state at `seconds` into the surah and lets the answers come in.
    void play(double seconds, QuranPlaybackStatus status = QuranPlaybackStatus::playing,
              const QString& voice = u"voice"_qs, int surah = 2, bool outdated = false)
    {
        QuranAudioPlaybackState s;
        s.status = status;
        s.voiceId = voice;
        s.surahNumber = surah;
        // Stays 1 even when the position lies in ayah 2 or 3, so the word framed there must come
        // from the position and the timings.
        s.ayahNumber = 1;
        // Microseconds: 2.95 s becomes 2'950'000.
        s.position = AudioDuration(qint64(seconds * 1e6));
        s.playingOutdatedCopy = outdated;
        audio.setStateForTesting(s);
        settle();
    }
    void settle()
    {
        // Several rounds, because the answers follow one another: the index is asked for only once
        // there are timings, and one round may not deliver both.
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }
    // The frame ticker for `seconds` at 60 frames a second, while the frame asks for it.
    void ticks(double seconds)
    {
        // Goes on from where the ticker stands, so two calls of 0.1 s bring a running fade to 0.2
        // s.
        const double until = tickerTime + seconds;
        // The small margin absorbs rounding in the summed steps: 0.3 s is meant to be 18 steps of
        // 1/60, not 19. The loop also ends as soon as the frame stops asking for ticks.
        while (frame->ticking() && tickerTime < until - 1e-9) {
            tickerTime += 1.0 / 60;
            frame->tick(tickerTime);
        }
    }
    // Empty while inactive, so a frame that is still fading out does not count as framing a word.
    std::optional<int> framed() const { return frame->active() ? frame->framedWord() : std::nullopt; }
    QRectF boundsOf(int i) const
    {
        // The index keeps edges rather than a size, hence the rectangle from two corners.
        const MushafInkRect b = page.index->boundsOf(i);
        return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
    }
    // True only for a finished animation: no more ticks wanted, full opacity and exactly the
    // word's bounds. A glide or fade still under way fails it.
    bool restsOn(int i) const
    {
        return !frame->ticking() && frame->shown() && frame->opacity() == 1 && frame->rectValue() == boundsOf(i);
    }
};

} // namespace word_frame_tests

using namespace word_frame_tests;

class TestRecitationWordFrame : public QObject
{
    Q_OBJECT

private slots:
    void framesTheWordSoundingAheadOfThePlayHead()
    {
        FrameRig rig;
        QVERIFY(!rig.frame->shown());
        rig.play(1.5);
        QCOMPARE(rig.fetches, QStringList{u"voice:2"_qs});
        QCOMPARE(rig.loaderCalls, 1);
        QCOMPARE(rig.framed(), std::optional<int>(1));
        // One entry: the frame became active once and did not flicker while the answers came in.
        QCOMPARE(rig.activity, QList<bool>{true});
        // Shown at once on the word, fading in.
        QVERIFY(rig.frame->ticking());
        QCOMPARE(rig.frame->rectValue(), rig.boundsOf(1));
        QCOMPARE(rig.frame->opacity(), 0.0);
        // Longer than the fade in, so the frame must have come to rest.
        rig.ticks(0.3);
        QVERIFY(rig.restsOn(1));
        // 60 ms ahead: at 2.95 s the word starting at 3 s is framed.
        rig.play(2.95);
        QCOMPARE(rig.framed(), std::optional<int>(3));
        // Sought at 2.93 + 0.06 = 2.99 s, just before word 3 starts, so the frame also goes back a
        // word.
        rig.play(2.93);
        QCOMPARE(rig.framed(), std::optional<int>(2));
        // One fetch and one load for all of it.
        QCOMPARE(rig.fetches.size(), 1);
        QCOMPARE(rig.loaderCalls, 1);
        QCOMPARE(rig.words.loads, 1);
    }

    void pausingKeepsTheFrameStoppingFadesIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("paused") << int(QuranPlaybackStatus::paused) << true;
        QTest::newRow("buffering") << int(QuranPlaybackStatus::buffering) << true;
        QTest::newRow("stopped") << int(QuranPlaybackStatus::idle) << false;
        QTest::newRow("completed") << int(QuranPlaybackStatus::completed) << false;
        QTest::newRow("loading") << int(QuranPlaybackStatus::loading) << false;
        QTest::newRow("an error") << int(QuranPlaybackStatus::error) << false;
    }

    void pausingKeepsTheFrameStoppingFadesIt()
    {
        QFETCH(int, status);
        QFETCH(bool, keeps);
        FrameRig rig;
        rig.play(4.2);
        rig.ticks(0.3);
        QVERIFY(rig.restsOn(4));
        // The same position again, so the status is all that differs.
        rig.play(4.2, QuranPlaybackStatus(status));
        if (keeps) {
            // No ticks in between: a pause must not even start an animation.
            QVERIFY(rig.restsOn(4));
            QCOMPARE(rig.framed(), std::optional<int>(4));
            return;
        }
        QVERIFY(!rig.frame->active());
        QCOMPARE(rig.activity, (QList<bool>{true, false}));
        // Fades out in place over 0.18 s.
        QVERIFY(rig.frame->ticking());
        rig.ticks(0.1);
        QVERIFY(rig.frame->shown());
        QCOMPARE(rig.frame->rectValue(), rig.boundsOf(4));
        QVERIFY(rig.frame->opacity() > 0 && rig.frame->opacity() < 1);
        // 0.2 s in all, past the 0.18 s of the fade, so the frame is gone, the ticker rests and
        // the rectangle is cleared.
        rig.ticks(0.1);
        QVERIFY(!rig.frame->shown());
        QVERIFY(!rig.frame->ticking());
        QVERIFY(rig.frame->rectValue().isEmpty());
    }

    void holdsAWordFourSecondsAfterItEnds_data()
    {
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("held");
        QTest::newRow("3 s after") << 3.0 << true;
        QTest::newRow("4.5 s after") << 4.5 << false;
    }

    void holdsAWordFourSecondsAfterItEnds()
    {
        QFETCH(double, after);
        QFETCH(bool, held);
        FrameRig rig;
        // The last word of ayah 3 (spoken 4, printed 3) ends at 12.9 s.
        rig.play(12.5);
        rig.ticks(0.5);
        QVERIFY(rig.restsOn(11));
        // Takes off the 60 ms lead, so the times looked up are 15.9 s and 17.4 s. The hold ends at
        // 12.9 + 4 = 16.9 s, between the two.
        rig.play(12.9 + after - 0.06);
        QCOMPARE(rig.frame->active(), held);
        if (held)
            QVERIFY(rig.restsOn(11));
        else
            QVERIFY(rig.frame->ticking());
    }

    void recitedWordsInOrder_data()
    {
        QTest::addColumn<QList<QList<int>>>("timings"); // (ayah, position, start s)
        QTest::addColumn<QList<QList<int>>>("kept");    // (ayah, position)
        // Position 3 comes after both 1 before it and 2 behind it, so it is dropped; 1, 2, 4
        // remain in order.
        QTest::newRow("one word ahead of both neighbours goes")
            << QList<QList<int>>{{1, 1, 0}, {1, 3, 1}, {1, 2, 2}, {1, 4, 3}}
            << QList<QList<int>>{{1, 1}, {1, 2}, {1, 4}};
        // Taken as listed, position 2 would stand before 1; by start time the order is 1, 2, 3 and
        // nothing goes.
        QTest::newRow("sorted by start first")
            << QList<QList<int>>{{1, 2, 1}, {1, 1, 0}, {1, 3, 2}}
            << QList<QList<int>>{{1, 1}, {1, 2}, {1, 3}};
        // Ayah 2 at the front is ahead of what follows, but an end of the list has just one
        // neighbour and is kept.
        QTest::newRow("the first and the last always stay")
            << QList<QList<int>>{{2, 1, 0}, {1, 1, 1}, {1, 2, 2}}
            << QList<QList<int>>{{2, 1}, {1, 1}, {1, 2}};
        QTest::newRow("across ayahs in order")
            << QList<QList<int>>{{1, 7, 0}, {2, 1, 1}, {2, 2, 2}}
            << QList<QList<int>>{{1, 7}, {2, 1}, {2, 2}};
        // Out of order, yet both words are ends of the list, so neither goes.
        QTest::newRow("two words") << QList<QList<int>>{{1, 2, 0}, {1, 1, 1}} << QList<QList<int>>{{1, 2}, {1, 1}};
    }

    void recitedWordsInOrder()
    {
        QFETCH(QList<QList<int>>, timings);
        QFETCH(QList<QList<int>>, kept);
        QList<WordTiming> words;
        // Each word lasts half a second; the cases differ in order and start alone.
        for (const QList<int>& t : timings)
            words.append(timedWord(t[0], t[1], t[2], t[2] + 0.5));
        QList<QList<int>> got;
        for (const WordTiming& w : sq::recitedWordsInOrder(words))
            got.append({w.ayah, w.position});
        QCOMPARE(got, kept);
    }

    void wordAtATime()
    {
        const QList<WordTiming> words = {timedWord(1, 1, 1, 2), timedWord(1, 2, 3, 4)};
        const auto at = [&](double s) -> int {
            const auto w = recitedWordAt(words, AudioDuration(qint64(s * 1e6)));
            // Positions count from 1, so 0 can stand for no word.
            return w ? w->position : 0;
        };
        QCOMPARE(at(0.9), 0);
        QCOMPARE(at(1.0), 1);
        // Word 1 ended at 2 s, but it is held across the gap until word 2 starts at 3 s.
        QCOMPARE(at(2.9), 1);
        QCOMPARE(at(3.0), 2);
        // Word 2 ends at 4 s and is held for four seconds with the limit included: 8.0 s still
        // finds it, 8.01 s does not.
        QCOMPARE(at(8.0), 2);
        QCOMPARE(at(8.01), 0);
        QCOMPARE(recitedWordAt({}, AudioDuration(0)), std::nullopt);
    }

    void glidesWithinAnAyahAndHopsToTheNext()
    {
        FrameRig rig;
        rig.play(3.5); // ayah 1, word 4
        rig.ticks(0.3);
        QVERIFY(rig.restsOn(3));
        // Word 5 of the same ayah beside it: glides at full opacity.
        rig.play(4.5);
        QCOMPARE(rig.framed(), std::optional<int>(4));
        QVERIFY(!rig.frame->glide().hopping());
        // A single tick, to catch the frame on its way. The line runs from right to left, so word
        // 4 has the smaller left edge and the frame lies between the two.
        rig.ticks(1.0 / 60);
        QCOMPARE(rig.frame->opacity(), 1.0);
        QVERIFY(rig.frame->rectValue().left() < rig.boundsOf(3).left());
        QVERIFY(rig.frame->rectValue().left() > rig.boundsOf(4).left());
        rig.ticks(2);
        QVERIFY(rig.restsOn(4));
        // The first word of the next ayah, on the same line: hops.
        rig.play(5.5);
        QCOMPARE(rig.framed(), std::optional<int>(5));
        QVERIFY(rig.frame->glide().hopping());
        // Early in a hop the frame fades where it was, although framed() already names the new
        // word.
        rig.ticks(0.05);
        QVERIFY(rig.frame->opacity() < 1);
        QCOMPARE(rig.frame->rectValue(), rig.boundsOf(4));
        rig.ticks(2);
        QVERIFY(rig.restsOn(5));
        // To the next line within the ayah: a neighbour index, but another line.
        rig.play(6.5);
        rig.ticks(2);
        rig.play(7.5);
        QCOMPARE(rig.framed(), std::optional<int>(7));
        QVERIFY(rig.frame->glide().hopping());
        rig.ticks(2);
        QVERIFY(rig.restsOn(7));
    }

    void aSeekHopsAndReducedMotionJumps()
    {
        FrameRig rig;
        rig.play(0.5);
        rig.ticks(0.3);
        rig.play(8.5); // far ahead, another line
        QVERIFY(rig.frame->glide().hopping());
        rig.ticks(2);
        QVERIFY(rig.restsOn(8));
        rig.reduceMotion = true;
        // Without any ticks: the frame must be on the new word at full opacity as soon as the
        // state is published. The port is asked anew, so the preference can change while the frame
        // lives.
        rig.play(1.5);
        QCOMPARE(rig.frame->rectValue(), rig.boundsOf(1));
        QCOMPARE(rig.frame->opacity(), 1.0);
        QVERIFY(!rig.frame->glide().hopping());
    }

    void theSettingsAndAnOutdatedCopyFadeIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("the ayah highlight switched off") << u"ayah"_qs;
        QTest::newRow("the word highlight switched off") << u"word"_qs;
        QTest::newRow("an outdated copy") << u"outdated"_qs;
    }

    void theSettingsAndAnOutdatedCopyFadeIt()
    {
        QFETCH(QString, change);
        FrameRig rig;
        rig.play(2.5);
        rig.ticks(0.3);
        QVERIFY(rig.restsOn(2));
        SettingsController& settings = rig.settings->controller;
        if (change == u"ayah") {
            // The setter's effect may arrive later through the event loop, so the test waits for
            // the value before looking at the frame.
            settings.setReaderAudioAyahHighlight(false);
            QTRY_VERIFY(!settings.readerAudioAyahHighlight());
        } else if (change == u"word") {
            settings.setReaderAudioWordHighlight(false);
            QTRY_VERIFY(!settings.readerAudioWordHighlight());
        } else {
            // Same word, voice and position; just the outdated flag differs.
            rig.play(2.5, QuranPlaybackStatus::playing, u"voice"_qs, 2, true);
        }
        QVERIFY(!rig.frame->active());
        QVERIFY(rig.frame->ticking());
        rig.ticks(0.3);
        QVERIFY(!rig.frame->shown());
        // Back on: the frame returns to the word.
        if (change == u"ayah")
            settings.setReaderAudioAyahHighlight(true);
        else if (change == u"word")
            settings.setReaderAudioWordHighlight(true);
        else
            rig.play(2.5);
        // Waits because a setting may take effect later; with the settings no new playback state
        // is published, so the frame must return on the change itself.
        QTRY_VERIFY(rig.frame->active());
        QCOMPARE(rig.framed(), std::optional<int>(2));
    }

    void withoutSettingsTheFrameFollows()
    {
        FrameRig rig(false);
        // A null settings port counts as both highlights switched on.
        rig.play(2.5);
        QCOMPARE(rig.framed(), std::optional<int>(2));
    }

    void aWordOfAnotherPageClearsThisOne()
    {
        FrameRig rig;
        // Ayah 9 is not on this page. It is added before the first play(), since the fetch reads
        // the alignment at that point.
        rig.alignment->words.append(timedWord(9, 1, 20, 21));
        rig.play(2.5);
        rig.ticks(0.3);
        // The word sounding now has no place in the page's index, so the frame fades out instead
        // of staying on its last word.
        rig.play(20.5);
        QVERIFY(!rig.frame->active());
        QVERIFY(rig.frame->ticking());
        rig.ticks(0.3);
        QVERIFY(!rig.frame->shown());
    }

    void anEmptyAnswerIsAskedAgainOnlyAfterFifteenSeconds_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("no timings") << false;
        QTest::newRow("a failed fetch") << true;
    }

    void anEmptyAnswerIsAskedAgainOnlyAfterFifteenSeconds()
    {
        QFETCH(bool, fails);
        FrameRig rig;
        // The source now answers with no timings, unless the row makes the fetch fail; both must
        // lead to the same wait.
        rig.alignment.reset();
        rig.failFetch = fails;
        rig.play(1.5);
        QCOMPARE(rig.fetches.size(), 1);
        QVERIFY(!rig.frame->active());
        // Without timings there is nothing to frame, so the index is not even asked for.
        QCOMPARE(rig.loaderCalls, 0);
        rig.clock.advance(10'000);
        rig.play(2.5);
        // 10'000 + 4'999 = 14'999 ms, one short of the limit; states published meanwhile must not
        // cause a fetch.
        rig.clock.advance(4'999);
        rig.play(3.5);
        QCOMPARE(rig.fetches.size(), 1);
        // The back-off ends: asked again, and this time answered.
        rig.alignment = standardFrameTimings();
        rig.failFetch = false;
        // Reaches 15'000 ms. No new state is published, so the retry has to come from the clock,
        // and the last position, 3.5 s, gives word 3.
        rig.clock.advance(1);
        rig.settle();
        QCOMPARE(rig.fetches.size(), 2);
        QCOMPARE(rig.framed(), std::optional<int>(3));
        // Another voice is a key of its own.
        rig.play(3.5, QuranPlaybackStatus::playing, u"other"_qs);
        QCOMPARE(rig.fetches.last(), u"other:2"_qs);
        // Back to the first voice: its answer was kept, so the count stays at 3, made up of the
        // empty answer, its retry and the other voice.
        rig.play(3.5);
        QCOMPARE(rig.fetches.size(), 3);
        QCOMPARE(rig.framed(), std::optional<int>(3));
    }

    void aMissingIndexIsAskedForAgainAfter700Ms()
    {
        FrameRig rig;
        rig.offeredIndex = nullptr;
        rig.play(1.5);
        QCOMPARE(rig.loaderCalls, 1);
        QVERIFY(!rig.frame->active());
        // One millisecond short of the wait; the new state that follows must not bring the retry
        // forward.
        rig.clock.advance(699);
        rig.play(1.6);
        QCOMPARE(rig.loaderCalls, 1);
        rig.offeredIndex = rig.page.index;
        rig.clock.advance(1);
        // The retry comes from the clock at 700 ms, again without a new playback state.
        rig.settle();
        QCOMPARE(rig.loaderCalls, 2);
        QCOMPARE(rig.framed(), std::optional<int>(1));
        // An index of another page is no index of this one.
        FrameRig other;
        // An index is there but belongs to page 11, while the frame shows page 10; it must be
        // refused rather than frame words in the wrong places.
        other.offeredIndex = standardFramePage(11).index;
        other.play(1.5);
        QVERIFY(!other.frame->active());
        QVERIFY(!other.frame->wordIndex());
    }

    void aNewWordAssetForgetsTheIndex()
    {
        FrameRig rig;
        rig.play(1.5);
        QCOMPARE(rig.framed(), std::optional<int>(1));
        QVERIFY(rig.frame->wordIndex());
        // The new asset's page is built anew before the frame moves again.
        const FramePage next = standardFramePage();
        // Equal in content but a separate object, so the pointer comparison below can tell it from
        // the old index.
        rig.offeredIndex = next.index;
        rig.words.noteNewerAsset();
        // Checked before any events run: the news of the asset asks for the index at once.
        QCOMPARE(rig.loaderCalls, 2);
        rig.settle();
        QCOMPARE(rig.frame->wordIndex(), next.index);
        QCOMPARE(rig.framed(), std::optional<int>(1));
        rig.play(2.5);
        QCOMPARE(rig.framed(), std::optional<int>(2));
        // The new index is kept as the old one was; moving to the next word loads nothing.
        QCOMPARE(rig.loaderCalls, 2);
    }

    void spokenPositionsAfterAStarredWord_data()
    {
        QTest::addColumn<bool>("withWords");
        QTest::addColumn<double>("at");
        QTest::addColumn<int>("framed"); // -1: none
        // Ayah 3 is spoken as four words but printed as three, indexes 9 to 11. Spoken positions 2
        // and 3, at 10 s and 11 s, are the two parts of printed word 10, and position 4, at 12 s,
        // is printed word 11.
        QTest::newRow("the starred word's first part") << true << 10.5 << 10;
        QTest::newRow("its second part") << true << 11.5 << 10;
        QTest::newRow("the word after it") << true << 12.5 << 11;
        // Unmapped, spoken position 3 is taken as the third printed word, index 11.
        QTest::newRow("without the asset: the spoken position") << false << 11.5 << 11;
        // Spoken position 4 has no fourth printed word to go to, so nothing is framed.
        QTest::newRow("without the asset: past the page's words") << false << 12.5 << -1;
    }

    void spokenPositionsAfterAStarredWord()
    {
        QFETCH(bool, withWords);
        QFETCH(double, at);
        QFETCH(int, framed);
        FrameRig rig(true, withWords);
        rig.play(at);
        QCOMPARE(rig.framed(), framed < 0 ? std::nullopt : std::optional<int>(framed));
    }

    void noAudioNoFrame()
    {
        // Ports left at their defaults, without the rig: the state must cope with no audio service
        // and stay idle.
        RecitationWordFrameState::Ports ports;
        int loads = 0;
        RecitationWordFrameState frame(std::move(ports), [&loads] {
            ++loads;
            return QtFuture::makeReadyFuture(MushafWordIndexPtr());
        });
        QCoreApplication::processEvents();
        QVERIFY(!frame.active());
        QVERIFY(!frame.shown());
        // With no playback to follow, the index loader is not called.
        QCOMPARE(loads, 0);
    }
};

QTEST_MAIN(TestRecitationWordFrame)
#include "tst_recitation_word_frame.moc"
