// The reflowed text and the recitation: the recited ayah and word derived from the published
// playback state over scripted word timings (the 60 ms lead, the hold after the last word,
// the spoken numbers through the word asset, reloads per voice and surah, a failed load tried
// again, nothing after disposal), the frame gliding, hopping and jumping over the scripted
// rows, the text following the recited row on a manual clock, and the tap that hides the wash.

#include "core/async/clock.h"
#include "core/platform/reduced_motion.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/overlays/tests/word_frame_fixtures.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/reflow/view/reflow_recited_word.h"
#include "features/quran/reflow/view/tests/reflow_view_rig.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QStyleHints>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using namespace sq::reflow_test;
using namespace sq::testing;

namespace {

class HeldWordRepository final : public MushafWordRepository
{
public:
    AssetPtr asset;
    QFuture<AssetPtr> load() override { return QtFuture::makeReadyFuture(asset); }
};

struct Settings
{
    MemoryPreferenceStore store;
    ServiceRegistry registry;
    SettingsController controller{[this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }, &registry};

    Settings()
    {
        controller.onInit();
        QTRY_VERIFY(controller.isReady());
    }
};

// The listener over a playback service, scripted timings (answered at once, held, or failing)
// and the fixture's word asset; what it handed on last.
struct Listener
{
    QuranAudioService audio;
    Settings settings;
    HeldWordRepository words;
    std::optional<DoreSurahAlignment> alignment = standardFrameTimings();
    bool hold = false;
    bool fail = false;
    QStringList loads;
    QList<std::function<void()>> held;
    std::optional<RecitedAyah> wash;
    std::optional<MushafWordKey> word;
    int words_handed = 0;
    std::unique_ptr<ReflowRecitedWord> listener;

    explicit Listener(bool withAsset = true)
    {
        if (withAsset)
            words.asset = standardFramePage().asset;
        ReflowRecitedWord::Ports ports;
        ports.audio = &audio;
        ports.settings = &settings.controller;
        ports.words = &words;
        ports.timings = [this](const QString& voice, int surah) {
            loads << QStringLiteral("%1:%2").arg(voice).arg(surah);
            auto promise = std::make_shared<QPromise<std::optional<DoreSurahAlignment>>>();
            promise->start();
            auto settle = [this, promise] {
                if (fail)
                    promise->setException(std::make_exception_ptr(std::runtime_error("offline")));
                else
                    promise->addResult(alignment);
                promise->finish();
            };
            if (hold)
                held.append(settle);
            else
                settle();
            return promise->future();
        };
        listener = std::make_unique<ReflowRecitedWord>(
            nullptr, std::move(ports), [this](const std::optional<RecitedAyah>& w) { wash = w; },
            [this](const std::optional<MushafWordKey>& w) {
                word = w;
                ++words_handed;
            });
    }
    void play(double seconds, QuranPlaybackStatus status = QuranPlaybackStatus::playing, const QString& voice = u"voice"_qs,
              int surah = 2, bool outdated = false)
    {
        QuranAudioPlaybackState s;
        s.status = status;
        s.voiceId = voice;
        s.surahNumber = surah;
        s.ayahNumber = 1;
        s.position = AudioDuration(qint64(seconds * 1e6));
        s.playingOutdatedCopy = outdated;
        audio.setStateForTesting(s);
        settle();
    }
    // The answers' continuations run (the timings', then the word asset's).
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    QString wordText() const { return word ? word->toString() : QString(); }
    QString washText() const
    {
        return wash ? QStringLiteral("%1:%2%3").arg(wash->surah).arg(wash->ayah).arg(wash->playing ? u" playing"_qs : QString())
                    : QString();
    }
};

} // namespace

class TestReflowRecitation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        ReducedMotion::setOverride(std::nullopt);
        ReflowPrefs::resetForTesting();
    }

    // Each state's wash and word, at 2.5 s (ayah 1's third word).
    void theWashAndTheWordFollowTheState_data()
    {
        QTest::addColumn<QuranPlaybackStatus>("status");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("wash");
        QTest::addColumn<QString>("word");
        QTest::newRow("playing") << QuranPlaybackStatus::playing << "" << "2:1 playing" << "2:1:3";
        QTest::newRow("paused") << QuranPlaybackStatus::paused << "" << "2:1" << "2:1:3";
        QTest::newRow("buffering") << QuranPlaybackStatus::buffering << "" << "2:1" << "2:1:3";
        QTest::newRow("loading") << QuranPlaybackStatus::loading << "" << "2:1" << "";
        QTest::newRow("completed") << QuranPlaybackStatus::completed << "" << "2:1" << "";
        QTest::newRow("idle") << QuranPlaybackStatus::idle << "" << "" << "";
        QTest::newRow("error") << QuranPlaybackStatus::error << "" << "" << "";
        QTest::newRow("an outdated copy") << QuranPlaybackStatus::playing << "outdated" << "2:1 playing" << "";
        QTest::newRow("the word highlight off") << QuranPlaybackStatus::playing << "word" << "2:1 playing" << "";
        QTest::newRow("the ayah highlight off") << QuranPlaybackStatus::playing << "ayah" << "" << "2:1:3";
        QTest::newRow("no ayah") << QuranPlaybackStatus::playing << "no ayah" << "" << "2:1:3";
    }
    void theWashAndTheWordFollowTheState()
    {
        QFETCH(QuranPlaybackStatus, status);
        QFETCH(QString, change);
        QFETCH(QString, wash);
        QFETCH(QString, word);
        Listener l;
        if (change == u"word")
            l.settings.controller.setReaderAudioWordHighlight(false);
        if (change == u"ayah")
            l.settings.controller.setReaderAudioAyahHighlight(false);
        QTRY_VERIFY(l.settings.controller.readerAudioWordHighlight() == (change != u"word"));
        QTRY_VERIFY(l.settings.controller.readerAudioAyahHighlight() == (change != u"ayah"));
        QuranAudioPlaybackState s;
        s.status = status;
        s.voiceId = u"voice"_qs;
        s.surahNumber = 2;
        if (change != u"no ayah")
            s.ayahNumber = 1;
        s.position = AudioDuration(2'500'000);
        s.playingOutdatedCopy = change == u"outdated";
        l.audio.setStateForTesting(s);
        QTRY_COMPARE(l.wordText(), word);
        QCOMPARE(l.washText(), wash);
        QCOMPARE(l.listener->word(), l.word);
        // Switched back on, the setting brings its half back.
        if (change == u"word") {
            l.settings.controller.setReaderAudioWordHighlight(true);
            QTRY_COMPARE(l.wordText(), u"2:1:3"_qs);
        }
    }

    // Positions of the fixture's timings (word i from i s to i + 0.9 s) and the word framed.
    void theWordLeadsTheAudioAndHoldsAfterTheLast_data()
    {
        QTest::addColumn<bool>("withAsset");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("word");
        QTest::newRow("before the first word") << true << -0.5 << "";
        QTest::newRow("60 ms before the first word") << true << -0.06 << "2:1:1";
        QTest::newRow("61 ms before the second") << true << 0.939 << "2:1:1";
        QTest::newRow("60 ms before the second") << true << 0.94 << "2:1:2";
        QTest::newRow("a spoken number mapped to the printed word") << true << 12.5 << "2:3:3";
        QTest::newRow("without the asset: the spoken number") << false << 12.5 << "2:3:4";
        QTest::newRow("within 4 s of the last word's end") << true << 16.8 << "2:3:3";
        QTest::newRow("past 4 s of the last word's end") << true << 16.9 << "";
    }
    void theWordLeadsTheAudioAndHoldsAfterTheLast()
    {
        QFETCH(bool, withAsset);
        QFETCH(double, seconds);
        QFETCH(QString, word);
        Listener l(withAsset);
        l.play(seconds);
        QCOMPARE(l.wordText(), word);
        QCOMPARE(l.loads, QStringList{u"voice:2"_qs});
    }

    void timingsAreLoadedPerVoiceAndSurahAndAFailureIsTriedAgain()
    {
        Listener l;
        l.play(0.5);
        l.play(1.5);
        QCOMPARE(l.loads, QStringList{u"voice:2"_qs});
        QCOMPARE(l.wordText(), u"2:1:2"_qs);
        // Another voice, then another surah: each loads its own timings.
        l.play(1.5, QuranPlaybackStatus::playing, u"other"_qs);
        l.play(1.5, QuranPlaybackStatus::playing, u"other"_qs, 3);
        QCOMPARE(l.loads, (QStringList{u"voice:2"_qs, u"other:2"_qs, u"other:3"_qs}));
        // A failed and an empty answer: no word, and the next state asks again.
        l.fail = true;
        l.play(1.5, QuranPlaybackStatus::playing, u"voice"_qs, 4);
        QCOMPARE(l.wordText(), QString());
        l.fail = false;
        l.alignment = DoreSurahAlignment{};
        l.play(1.6, QuranPlaybackStatus::playing, u"voice"_qs, 4);
        QCOMPARE(l.wordText(), QString());
        l.alignment = standardFrameTimings();
        l.play(1.7, QuranPlaybackStatus::playing, u"voice"_qs, 4);
        QCOMPARE(l.loads.count(u"voice:4"_qs), 3);
        QCOMPARE(l.wordText(), u"4:1:2"_qs);
    }

    void aLoadAnsweredAfterAnotherSurahOrDisposalChangesNothing()
    {
        Listener l;
        l.hold = true;
        l.play(1.5);
        l.play(1.5, QuranPlaybackStatus::playing, u"voice"_qs, 3);
        QCOMPARE(l.held.size(), 1);
        // The answer for surah 2 arrives while surah 3 plays: not taken for surah 3.
        l.held.takeFirst()();
        Listener::settle();
        QCOMPARE(l.wordText(), QString());
        l.play(1.6, QuranPlaybackStatus::playing, u"voice"_qs, 3);
        QCOMPARE(l.held.size(), 1);
        const int handed = l.words_handed;
        l.listener->dispose();
        l.held.takeFirst()();
        Listener::settle();
        l.play(1.7, QuranPlaybackStatus::playing, u"voice"_qs, 3);
        QCOMPARE(l.words_handed, handed);
        QCOMPARE(l.wordText(), QString());
    }

    // The frame over the rig's rows (two words a row): along a row to the next word it
    // travels, to another ayah's row it hops, with reduced motion or on a relayout it jumps.
    void theFrameTravelsHopsAndJumps_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("how");
        QTest::newRow("the next word of the row") << "2:8:2" << "travel";
        QTest::newRow("another ayah") << "2:9:1" << "hop";
        QTest::newRow("two words on") << "2:8:3" << "hop";
        QTest::newRow("reduced motion") << "2:8:2" << "jump";
        QTest::newRow("a relayout") << "2:8:1" << "relayout";
    }
    void theFrameTravelsHopsAndJumps()
    {
        QFETCH(QString, to);
        QFETCH(QString, how);
        Rig rig(3);
        TestView& view = *rig.view;
        view.listenToRecitation({});
        view.setRecitedWord(MushafWordKey{2, 8, 1});
        QVERIFY(view.frameTicking());
        QTRY_VERIFY(!view.frameTicking());
        const auto viewRect = [&view](const QRectF& r) { return r.translated(0, -view.scrollOffset()); };
        const auto wordBox = [&view](int s, int a, int w) { return view.mapRectFromScene(view.wordRectOf(s, a, w)); };
        QCOMPARE(viewRect(*view.glide().rect()), wordBox(2, 8, 1));
        QCOMPARE(view.glide().opacity(), 1.0);
        const QStringList parts = to.split(u':');
        const MushafWordKey next{parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
        if (how == u"jump")
            ReducedMotion::setOverride(true);
        if (how == u"relayout") {
            view.setZoom(2.2);
            view.updatePolish();
        } else {
            view.setRecitedWord(next);
        }
        if (how == u"travel") {
            QVERIFY(!view.glide().hopping());
            QVERIFY(view.frameTicking());
            QTest::qWait(40);
            // On its way: between the two words, still fully shown.
            const QRectF r = viewRect(*view.glide().rect());
            QVERIFY(r.center().x() != wordBox(2, 8, 1).center().x());
            QCOMPARE(view.glide().opacity(), 1.0);
        } else if (how == u"hop") {
            QVERIFY(view.glide().hopping());
        } else {
            QCOMPARE(viewRect(*view.glide().rect()), wordBox(next.surah, next.ayah, next.word));
            QCOMPARE(view.glide().opacity(), 1.0);
        }
        QTRY_VERIFY(!view.frameTicking());
        QCOMPARE(viewRect(*view.glide().rect()), wordBox(next.surah, next.ayah, next.word));
        // No word: the frame fades out and its ticker stops.
        view.setRecitedWord(std::nullopt);
        QVERIFY(view.frameTicking() || how == u"jump");
        QTRY_VERIFY(!view.glide().rect());
        QTRY_VERIFY(!view.frameTicking());
    }

    // The glow painted over the framed word and the wash fainter under it.
    void theWashIsFainterUnderTheFrame()
    {
        Rig rig(3);
        TestView& view = *rig.view;
        view.listenToRecitation({});
        view.setAccent(QColor(0, 0, 255));
        ReducedMotion::setOverride(true);
        const auto alphaAt = [&view](QPointF p) {
            QImage image(view.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            view.paintHighlights(painter);
            painter.end();
            return qAlpha(image.pixel(p.toPoint())) / 255.0;
        };
        view.setRecited(RecitedAyah{2, 8, true});
        const QList<QRectF> lines = view.ayahLines(2, 8);
        const QPointF onSecondRow = view.mapFromScene(lines.last().center());
        QTRY_VERIFY(std::abs(alphaAt(onSecondRow) - 0.30) < 0.01);
        view.setRecitedWord(MushafWordKey{2, 8, 1});
        QVERIFY(std::abs(alphaAt(onSecondRow) - 0.14) < 0.01);
        const QRectF word = view.mapRectFromScene(view.wordRectOf(2, 8, 1));
        QVERIFY(alphaAt(word.center()) > 0.14 + 0.05);
    }

    // Following on a manual clock: the row's writing line at 18 % of the height, not within
    // 4 s of a drag, not for a move under 2 px, not when switched off; a word of a surah not
    // in the text loads it and recentres.
    void theTextFollowsTheRecitedRow()
    {
        ManualClock clock(1'000'000);
        Rig rig(3);
        TestView& view = *rig.view;
        view.setClock(&clock);
        view.listenToRecitation({});
        const auto expected = [&view](int s, int a, int w) {
            return view.scrollOffset() + view.rowTopOf(s, a, w) + 250 * view.scale() - 0.18 * 900;
        };
        const double target = expected(2, 14, 1);
        view.setRecitedWord(MushafWordKey{2, 14, 1});
        QVERIFY(std::abs(view.followTarget() - target) < 0.01);
        QTRY_VERIFY(std::isnan(view.followTarget()));
        QVERIFY(std::abs(view.scrollOffset() - target) < 0.01);
        // The second word of the same row: the view stands already.
        view.setRecitedWord(MushafWordKey{2, 14, 2});
        QVERIFY(std::isnan(view.followTarget()));
        // A page the recitation turned to does not reopen the text.
        QSignalSpy opened(&view, &ReflowReaderView::arrangementChanged);
        view.setPage(40);
        QCOMPARE(view.centreSurah(), 2);
        // A drag holds the following off for 4 s.
        QTest::mousePress(&rig.window, Qt::LeftButton, {}, QPoint(250, 500));
        for (int y = 490; y >= 400; y -= 30)
            QTest::mouseMove(&rig.window, QPoint(250, y));
        QTest::mouseRelease(&rig.window, Qt::LeftButton, {}, QPoint(250, 400));
        clock.advance(3999);
        view.setRecitedWord(MushafWordKey{2, 15, 1});
        QVERIFY(std::isnan(view.followTarget()));
        clock.advance(1);
        view.setRecitedWord(MushafWordKey{2, 15, 3});
        QVERIFY(std::abs(view.followTarget() - expected(2, 15, 3)) < 0.01);
        QTRY_VERIFY(std::isnan(view.followTarget()));
        // A word of a surah outside the text: loaded, recentred, then followed.
        view.setRecitedWord(MushafWordKey{40, 2, 1});
        QTRY_COMPARE(view.centreSurah(), 40);
        QTRY_VERIFY(std::abs(view.scrollOffset() - expected(40, 2, 1)) < 0.01);
        // The glide ends a frame after it stands at its target.
        QTRY_VERIFY(std::isnan(view.followTarget()));
        // Switched off: nothing moves.
        ReflowPrefs::instance().setFollow(false);
        const double stood = view.scrollOffset();
        view.setRecitedWord(MushafWordKey{40, 4, 1});
        QVERIFY(std::isnan(view.followTarget()));
        QTest::qWait(50);
        QCOMPARE(view.scrollOffset(), stood);
    }

    // A tap on the wash's stretched lines hides that ayah's wash and is no tap of the view;
    // elsewhere, or with no wash, taps reach the view; the next ayah shows its wash again.
    void aTapOnTheWashHidesIt_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("withWash");
        QTest::addColumn<bool>("taken");
        QTest::newRow("on a line") << "line" << true << true;
        QTest::newRow("in the stretch beside a line") << "stretch" << true << true;
        QTest::newRow("past the stretch") << "past" << true << false;
        QTest::newRow("on another ayah") << "other" << true << false;
        QTest::newRow("on a line with no wash") << "line" << false << false;
    }
    void aTapOnTheWashHidesIt()
    {
        QFETCH(QString, where);
        QFETCH(bool, withWash);
        QFETCH(bool, taken);
        Rig rig(3);
        TestView& view = *rig.view;
        view.listenToRecitation({});
        if (withWash)
            view.setRecited(RecitedAyah{2, 8, true});
        const QRectF line = view.mapRectFromScene(view.ayahLines(2, 8).first());
        QPointF at = line.center();
        if (where == u"stretch")
            at.setY(line.center().y() - 0.85 * line.height());
        else if (where == u"past")
            at.setY(line.center().y() - 0.9 * line.height());
        else if (where == u"other")
            at = view.mapRectFromScene(view.ayahLines(2, 10).first()).center();
        QCOMPARE(view.onAudioWash(at), taken);
        QSignalSpy tapped(&view, &ReflowReaderView::tapped);
        QTest::mouseClick(&rig.window, Qt::LeftButton, {}, view.mapToScene(at).toPoint());
        QCOMPARE(tapped.size(), taken ? 0 : 1);
        QCOMPARE(view.effectiveWash().has_value(), withWash && !taken);
        if (!taken)
            return;
        QCOMPARE(view.recitedKey(), u"2:8"_qs);
        // The next ayah washes again; the dismissed one stays hidden whenever it is recited.
        view.setRecited(RecitedAyah{2, 9, true});
        QVERIFY(view.effectiveWash().has_value());
        view.setRecited(RecitedAyah{2, 8, false});
        QVERIFY(!view.effectiveWash());
        // A long press on the wash is still the view's hold.
        view.setRecited(RecitedAyah{2, 9, true});
        QSignalSpy held(&view, &ReflowReaderView::holdStarted);
        const QPoint on = view.mapToScene(view.mapRectFromScene(view.wordRectOf(2, 9, 1)).center()).toPoint();
        QTest::mousePress(&rig.window, Qt::LeftButton, {}, on);
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
        QTest::mouseRelease(&rig.window, Qt::LeftButton, {}, on);
        QCOMPARE(held.size(), 1);
        QVERIFY(view.effectiveWash().has_value());
    }
};

QTEST_MAIN(TestReflowRecitation)
#include "tst_reflow_recitation.moc"
