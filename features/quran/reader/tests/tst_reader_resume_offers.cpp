// The reader's two offers at start-up on a manual clock: the resume offer over the real engine
// (a 2-second point without an ayah offers nothing, one with an ayah names the surah and the
// ayah in either digit set), at most once per run across two screens, not during a tour or
// under another route, its action; and the leftover-recordings offer retried every 3 s until
// it can be made or the leftovers are gone, both timers ending with the screen.

#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/reader/reader_resume_offers.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Holds the scripted screen around ReaderResumeOffers. The lambdas from ports() capture this rig
// by pointer, so it must stay where it is and outlive the offers built on it; the tests declare it
// first for that reason. The guards are plain fields read at each call, so a test can change them
// between two clock advances.
struct OffersRig
{
    ManualClock clock{1'000'000};
    ScriptedRecitationAudio audio;
    bool guide = false;
    bool inView = true;
    // Three states: false blocks an offer, while true and an empty optional (no route) both let it
    // through.
    std::optional<bool> routeCurrent;
    QList<ToastRequest> toasts;
    // The page jump and the follow call go into one list, so a test checks their order as well as
    // their presence.
    QStringList steps;
    int cleanups = 0;

    // Each call builds a fresh set of ports over the same rig, so two offers objects made from one
    // rig count into the same toasts and cleanups.
    ReaderResumeOffers::Ports ports(ReaderRecitationAudio* over = nullptr)
    {
        Q_UNUSED(over);
        ReaderResumeOffers::Ports p;
        p.clock = &clock;
        p.guideRunning = [this] { return guide; };
        p.inView = [this] { return inView; };
        p.routeCurrent = [this] { return routeCurrent; };
        p.ayahRegion = [](int surah, int ayah) {
            LibyanAyahRegion region;
            region.surah = surah;
            region.ayah = ayah;
            // Integer division: 2:25 gives 40 + 2 = page 42 and 2:1 gives page 40. Any surah other
            // than 2 gives page 0, which is answered as an empty optional, an ayah outside the
            // geometry.
            region.page = surah == 2 ? 40 + ayah / 10 : 0;
            return QtFuture::makeReadyFuture(region.page ? std::optional(region) : std::nullopt);
        };
        p.jumpTo = [this](int page) {
            steps << QStringLiteral("jump %1").arg(page);
            return QtFuture::makeReadyFuture();
        };
        p.followNewRecitation = [this] { steps << QStringLiteral("follow afresh"); };
        p.toast = [this](const ToastRequest& t) { toasts << t; };
        p.offerLeftoverCleanup = [this] { ++cleanups; };
        return p;
    }
};

LeftoverRecordings offersLeftover()
{
    return {QStringLiteral("old_voice"), QStringLiteral("القارئ القديم"), 300 * 1024};
}

} // namespace

class TestReaderResumeOffers : public QObject
{
    Q_OBJECT

private slots:
    // The mark that the resume offer was shown is static and outlives the objects. Qt Test calls
    // init() before each test function and each data row, so one row's offer does not silence the
    // next.
    void init() { ReaderResumeOffers::resetForTesting(); }
    // The digit choice is global too. Put back here, it is undone even when the eastern row fails
    // halfway.
    void cleanup() { setNumeralsUseEastern(false); }

    // An empty text column means that no offer is expected; an ayah of 0 means that the point has
    // none.
    void theEnginesResumeOfferIsNamed_data()
    {
        QTest::addColumn<int>("ayah");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("text");
        // Without a known ayah, a point under 3 s is not worth offering.
        QTest::newRow("2 s, no ayah") << 0 << 2000LL << false << QString();
        QTest::newRow("40 s, no ayah") << 0 << 40'000LL << false << QStringLiteral("توقفت التلاوة في سورة البقرة");
        QTest::newRow("2 s at ayah 25") << 25 << 2000LL << false
                                        << QStringLiteral("توقفت التلاوة عند سورة البقرة، الآية 25");
        QTest::newRow("eastern digits") << 25 << 2000LL << true
                                        << QStringLiteral("توقفت التلاوة عند سورة البقرة، الآية ٢٥");
    }
    // Runs the whole path: a point restored in the real engine, the engine found through the
    // registry, the offer read by RegistryRecitationAudio and worded in the toast.
    void theEnginesResumeOfferIsNamed()
    {
        QFETCH(int, ayah);
        QFETCH(qint64, positionMs);
        QFETCH(bool, eastern);
        QFETCH(QString, text);
        setNumeralsUseEastern(eastern);
        AudioServiceRig engine;
        engine.timings.surahs.insert(2, evenTimings(2, 30, 0, 10'000));
        QFuture<void> voiced = engine.service->setReciter(QStringLiteral("khalij_qaloon"));
        // The choice of reciter ends through the event loop, which QTRY_VERIFY keeps turning. The
        // point restored next names the same reciter.
        QTRY_VERIFY(voiced.isFinished());
        engine.service->restoreResumePoint({QStringLiteral("khalij_qaloon"), 2, std::chrono::milliseconds(positionMs),
                                            ayah ? std::optional<int>(ayah) : std::nullopt});
        ServiceRegistry::global().putUnowned(*engine.service);
        // Taken out of the registry before the engine goes.
        struct Unregister
        {
            // Locals are destroyed in reverse order: the offers, the rig and the audio, then this,
            // then the engine. Being a destructor, it also runs when a failed QVERIFY leaves the
            // function early.
            ~Unregister() { ServiceRegistry::global().clear(); }
        } unregister;
        RegistryRecitationAudio audio;
        audio.attach();
        OffersRig rig;
        ReaderResumeOffers offers(audio, rig.ports());
        offers.start();
        // One millisecond short, then the last one: together they pin the delay exactly.
        rig.clock.advance(ReaderResumeOffers::kResumeOfferMs - 1);
        QVERIFY(rig.toasts.isEmpty());
        rig.clock.advance(1);
        if (text.isEmpty()) {
            QVERIFY(rig.toasts.isEmpty());
            // A point not worth offering leaves the mark unset, so it does not use up the run's
            // one offer.
            QVERIFY(!ReaderResumeOffers::resumeOfferShown());
            return;
        }
        QCOMPARE(rig.toasts.size(), 1);
        const ToastRequest& toast = rig.toasts.first();
        QCOMPARE(toast.message, text);
        QCOMPARE(toast.icon, ReaderResumeOffers::kHeadphonesIcon);
        QCOMPARE(toast.durationMs, 8000);
        QCOMPARE(toast.actionLabel, QStringLiteral("تابع الاستماع"));
        QVERIFY(toast.onAction);
        QVERIFY(ReaderResumeOffers::resumeOfferShown());
    }

    void theOfferIsMadeOncePerRun()
    {
        OffersRig rig;
        rig.audio.offer = QuranResumeOffer{2, 7, std::chrono::seconds(50)};
        {
            // The inner scope destroys the first object before the second is made. The audio still
            // holds its offer and the clock passes the full delay again, so what holds the second
            // object back is the mark kept between objects.
            ReaderResumeOffers first(rig.audio, rig.ports());
            first.start();
            rig.clock.advance(ReaderResumeOffers::kResumeOfferMs);
            QCOMPARE(rig.toasts.size(), 1);
        }
        // The reader screen made again: nothing more in this run.
        ReaderResumeOffers second(rig.audio, rig.ports());
        second.start();
        rig.clock.advance(ReaderResumeOffers::kResumeOfferMs);
        QCOMPARE(rig.toasts.size(), 1);
    }

    void noOfferDuringATourOrUnderAnotherRoute_data()
    {
        QTest::addColumn<bool>("guide");
        QTest::addColumn<std::optional<bool>>("route");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a tour runs") << true << std::optional<bool>() << false;
        QTest::newRow("another route on top") << false << std::optional<bool>(false) << false;
        QTest::newRow("the current route") << false << std::optional<bool>(true) << true;
        QTest::newRow("no route") << false << std::optional<bool>() << true;
    }
    void noOfferDuringATourOrUnderAnotherRoute()
    {
        QFETCH(bool, guide);
        QFETCH(std::optional<bool>, route);
        QFETCH(bool, offered);
        OffersRig rig;
        rig.audio.offer = QuranResumeOffer{2, std::nullopt, std::chrono::seconds(50)};
        rig.guide = guide;
        rig.routeCurrent = route;
        ReaderResumeOffers offers(rig.audio, rig.ports());
        offers.start();
        rig.clock.advance(ReaderResumeOffers::kResumeOfferMs);
        QCOMPARE(rig.toasts.size(), offered ? 1 : 0);
        // A blocked offer does not set the mark either.
        QCOMPARE(ReaderResumeOffers::resumeOfferShown(), offered);
        // It is not tried again.
        rig.guide = false;
        // With no tour and no route an offer would be allowed, as the last row shows. Silence over
        // ten more delays therefore means the one try was spent, unlike the leftover offer, which
        // keeps trying.
        rig.routeCurrent.reset();
        rig.clock.advance(10 * ReaderResumeOffers::kResumeOfferMs);
        QCOMPARE(rig.toasts.size(), offered ? 1 : 0);
    }

    void continuingGoesToTheAyahAndResumes()
    {
        OffersRig rig;
        rig.audio.offer = QuranResumeOffer{2, 25, std::chrono::seconds(50)};
        ReaderResumeOffers offers(rig.audio, rig.ports());
        offers.start();
        rig.clock.advance(ReaderResumeOffers::kResumeOfferMs);
        QCOMPARE(rig.toasts.size(), 1);
        rig.toasts.first().onAction();
        // The action returns before its chain of futures is done, so the engine call is waited
        // for. For 2:25 the page turn goes to 42.
        QTRY_COMPARE(rig.audio.calls, QStringList{QStringLiteral("resumeOrPlay 2")});
        QCOMPARE(rig.steps, (QStringList{QStringLiteral("jump 42"), QStringLiteral("follow afresh")}));
        // Without an ayah: the surah's first; a refusal is the engine's message.
        rig.steps.clear();
        rig.audio.failures.insert(QStringLiteral("resumeOrPlay"),
                                  std::make_exception_ptr(QuranAudioException(QStringLiteral("هذه السورة غير متاحة"))));
        // Called directly to keep the future, which the toast's action does not hand out. The
        // missing ayah is looked up as ayah 1, hence page 40, and the refusal comes after the
        // reader has already moved.
        QFuture<void> refused = offers.continueListening(2, std::nullopt);
        QTRY_VERIFY(refused.isFinished());
        QCOMPARE(rig.steps, (QStringList{QStringLiteral("jump 40"), QStringLiteral("follow afresh")}));
        QCOMPARE(rig.toasts.last().message, QStringLiteral("هذه السورة غير متاحة"));
        QCOMPARE(rig.toasts.last().icon, ReaderResumeOffers::kInfoIcon);
        // An ayah outside the geometry turns no page; other failures reach the caller.
        rig.steps.clear();
        rig.audio.failures.insert(QStringLiteral("resumeOrPlay"), std::make_exception_ptr(std::runtime_error("disk")));
        // Surah 9 has no page in the rig, so the jump is left out but following still starts
        // afresh.
        QFuture<void> failed = offers.continueListening(9, 1);
        QTRY_VERIFY(failed.isFinished());
        QCOMPARE(rig.steps, QStringList{QStringLiteral("follow afresh")});
        // Only a QuranAudioException becomes a toast here; this error stays in the future, and
        // waitForFinished() rethrows it.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failed.waitForFinished());
    }

    // Blocks the offer by one guard at a time, tour, view, then route, for one retry period each.
    // Every blocked try must schedule the next, or the final one would never come.
    void theLeftoverOfferIsRetriedUntilItCanBeMade()
    {
        OffersRig rig;
        rig.audio.leftover = offersLeftover();
        rig.guide = true;
        ReaderResumeOffers offers(rig.audio, rig.ports());
        offers.start();
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 0);
        QVERIFY(offers.leftoverPending());
        // The tour ends, but the reader is not in view; then it is.
        rig.guide = false;
        rig.inView = false;
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 0);
        rig.routeCurrent = false;
        rig.inView = true;
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 0);
        rig.routeCurrent = true;
        // Splitting the period shows that the wait is counted from the last blocked try, and that
        // clearing a guard does not bring the offer forward.
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs - 1);
        QCOMPARE(rig.cleanups, 0);
        rig.clock.advance(1);
        QCOMPARE(rig.cleanups, 1);
        // Made: no more tries until the leftovers change.
        QVERIFY(!offers.leftoverPending());
        rig.clock.advance(10 * ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 1);
        // A change of leftovers after an offer starts the wait anew, so the second offer comes one
        // period later.
        rig.audio.setLeftover(LeftoverRecordings{QStringLiteral("older"), QStringLiteral("قارئ"), 2'000'000});
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 2);
    }

    void theLeftoverOfferStopsWhenTheyAreGoneOrTheScreenIs()
    {
        OffersRig rig;
        rig.audio.leftover = offersLeftover();
        rig.guide = true;
        ReaderResumeOffers offers(rig.audio, rig.ports());
        offers.start();
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QVERIFY(offers.leftoverPending());
        // Deleted elsewhere: the change schedules one more look, which finds none.
        rig.audio.setLeftover(std::nullopt);
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QVERIFY(!offers.leftoverPending());
        // Without a download controller nothing is tried either.
        rig.audio.downloads = false;
        rig.audio.setLeftover(offersLeftover());
        // The tour is ended so that the absent download controller is what prevents the offer.
        rig.guide = false;
        rig.clock.advance(ReaderResumeOffers::kLeftoverRetryMs);
        QCOMPARE(rig.cleanups, 0);
        // Tear-down cancels both timers.
        rig.audio.downloads = true;
        // Gives the second object a resume offer to wait for beside the leftovers, so that both
        // timers are pending before dispose().
        rig.audio.offer = QuranResumeOffer{2, 1, std::chrono::seconds(50)};
        ReaderResumeOffers other(rig.audio, rig.ports());
        other.start();
        QVERIFY(other.resumePending());
        QVERIFY(other.leftoverPending());
        other.dispose();
        QVERIFY(!other.resumePending());
        QVERIFY(!other.leftoverPending());
        // A change arriving after dispose() must not start the timer again. A disposed object that
        // still listened would raise the count below to 2.
        rig.audio.setLeftover(offersLeftover());
        rig.clock.advance(10 * ReaderResumeOffers::kLeftoverRetryMs);
        QVERIFY(rig.toasts.isEmpty());
        QCOMPARE(rig.cleanups, 1); // `offers`, still there, made its offer
    }

    void theCleanUpQuestionIsAnsweredByTheView()
    {
        OffersRig rig;
        ReaderResumeOffers offers(rig.audio, rig.ports());
        // The spy is connected before the question, since the signal is emitted during the call
        // itself and no event loop runs before the count.
        QSignalSpy asked(&offers, &ReaderResumeOffers::leftoverCleanupAsked);
        QFuture<bool> answer = offers.askLeftoverCleanup(QStringLiteral("1"), QStringLiteral("القارئ"));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().at(0).toString(), QStringLiteral("1"));
        QVERIFY(!answer.isFinished());
        offers.answerLeftoverCleanup(true);
        QVERIFY(answer.isFinished());
        QVERIFY(answer.result());
        // A question left open when the screen goes ends without an answer.
        QFuture<bool> open = offers.askLeftoverCleanup(QStringLiteral("2"), QStringLiteral("القارئ"));
        offers.dispose();
        QVERIFY(open.isFinished());
        // Finished does not mean answered: the future ends with no result, so a caller has to
        // check resultCount() before taking result().
        QCOMPARE(open.resultCount(), 0);
    }
};

QTEST_MAIN(TestReaderResumeOffers)
#include "tst_reader_resume_offers.moc"
