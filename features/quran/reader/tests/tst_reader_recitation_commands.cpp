// The reader's recitation commands over a scripted engine and download controller: play
// pauses any surah that plays (and resumes it), resumes a failed surah before the page's, a
// broken download opens the sheet, the saved-settings starts, the two failure toasts; the
// downloads sheet's path (downloads, checks again, plays or stops silently); the tasmee starts
// and the names read once.

#include "features/quran/reader/reader_recitation_commands.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"
#include "features/tasmee/tasmee_portion_builder.h"
#include "core/async/run_in_worker.h"
#include "packages/quran_audio/quran_audio_error.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;
using namespace sq::testing;
using namespace Qt::Literals::StringLiterals;
using S = QuranPlaybackStatus;

namespace {

// Sets the three fields these tests look portions up by and leaves the others at their defaults.
LibyanAyahRegion commandsAyah(int surah, int ayah, int page)
{
    LibyanAyahRegion region;
    region.surah = surah;
    region.ayah = ayah;
    region.page = page;
    return region;
}

// Everything the commands talk to, scripted. The audio comes before the commands because they are
// built on a reference to it, and the ports reach the other members through this rig, so it has to
// outlive them.
struct CommandsRig
{
    ScriptedRecitationAudio audio;
    bool mounted = true;
    // Surah and page agree with the geometry below, where page 50 holds surah 3, so reciteHere()
    // finds a portion by default.
    int pageSurah = 3;
    int page = 50;
    int sheets = 0;
    // Counts requests for the surah list, which shows whether the names are kept after the first
    // read.
    int surahReads = 0;
    QList<ToastRequest> toasts;
    // Surah 2 on pages 2 and 3, surah 3 on page 50.
    QList<LibyanAyahRegion> geometry{commandsAyah(2, 1, 2), commandsAyah(2, 2, 3), commandsAyah(3, 1, 50),
                                     commandsAyah(3, 2, 50)};
    QList<ThumunModel> thumuns;
    // On: the geometry and the text database answer from a worker once the gate opens.
    bool fromWorker = false;
    // Starts without a permit, so workers block. It is shared because a worker may still hold it
    // after the rig is gone.
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    // The thread each toast came in on, kept in step with toasts.
    QList<QThread*> toastThreads;
    std::unique_ptr<ReaderRecitationCommands> commands;

    // Answers a port either at once or from a worker. The flag is read on each call, so a test can
    // set it after building the rig.
    template <class T>
    QFuture<T> answer(T value)
    {
        if (!fromWorker)
            return QtFuture::makeReadyFuture(std::move(value));
        // The worker gets copies of the gate and the value and never touches the rig, so nothing
        // else needs guarding between the threads.
        return runInWorker(u"gated answer"_s, [gate = gate, value = std::move(value)] {
            // Taking the permit and giving it straight back leaves the gate open for the next
            // worker. A start may read several sources one after the other, and the test releases
            // the gate just once.
            gate->acquire();
            gate->release();
            return value;
        });
    }

    CommandsRig()
    {
        // The single thumun, opening at surah 2 ayah 1: id 7 finds a portion and another id, such
        // as 8, finds none.
        ThumunModel t;
        t.id = 7;
        t.hizb = 1;
        t.surah = QStringLiteral("البقرة");
        t.openingAyah = ThumunAyahRef{2, 1};
        thumuns << t;
        ReaderRecitationCommands::Ports p;
        p.mounted = [this] { return mounted; };
        p.currentSurah = [this] { return pageSurah; };
        p.currentPage = [this] { return page; };
        p.openDownloadsSheet = [this] { ++sheets; };
        p.toast = [this](const ToastRequest& t) {
            toasts << t;
            toastThreads << QThread::currentThread();
        };
        p.allSurahs = [this] {
            // Counted when the read is requested, not when it is answered.
            ++surahReads;
            return answer(QList<SurahModel>{{.num = 2, .nameAr = QStringLiteral("البقرة")}, {.num = 3, .nameAr = QStringLiteral("آل عمران")}});
        };
        // Makes a new builder at each request; its sources take the geometry as it is when they
        // are called.
        p.portions = [this] {
            TasmeePortionBuilder::Sources s;
            s.ayahsInOrder = [this] { return answer(geometry); };
            // The filtering happens on the calling thread, and only the finished list is handed to
            // the worker. A page without ayahs gives an empty list, not an error.
            s.ayahsOnPage = [this](int on) {
                QList<LibyanAyahRegion> found;
                for (const LibyanAyahRegion& r : std::as_const(geometry))
                    if (r.page == on)
                        found << r;
                return answer(found);
            };
            return std::make_unique<TasmeePortionBuilder>(std::move(s));
        };
        p.initThumuns = [] { return QtFuture::makeReadyFuture(); };
        p.thumuns = [this] { return thumuns; };
        // The ports are moved in, so changes have to go through the rig's fields from here on.
        commands = std::make_unique<ReaderRecitationCommands>(audio, std::move(p));
    }
    QStringList messages() const
    {
        QStringList out;
        for (const ToastRequest& t : toasts)
            out << t.message;
        return out;
    }
};

// Spins the event loop for up to two seconds. An exception stays in the future unread, so a test
// that expects success or failure calls waitForFinished() itself.
bool commandsFinished(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 2000);
}

// Starts from the surah's default state and changes just the status and the cache health, the pair
// that decides between playing, downloading and the repair toast.
SurahDownloadState commandsDownload(int surah, SurahDownloadStatus status, QuranAudioCacheHealth health)
{
    SurahDownloadState s = SurahDownloadState::defaultFor(surah);
    s.status = status;
    s.cacheHealth = health;
    return s;
}

} // namespace

// Each test builds its own rig and compares the ordered list of calls the scripted audio received,
// so a step too many or in the wrong place fails as surely as a missing one.
class TestReaderRecitationCommands : public QObject
{
    Q_OBJECT

private slots:
    void aSurahThatPlaysPausesOrResumes_data()
    {
        QTest::addColumn<S>("status");
        QTest::addColumn<QStringList>("calls");
        // Loading and buffering count as playing: a second tap while the sound is still on its way
        // pauses.
        QTest::newRow("playing") << S::playing << QStringList{u"pause"_s};
        QTest::newRow("loading") << S::loading << QStringList{u"pause"_s};
        QTest::newRow("buffering") << S::buffering << QStringList{u"pause"_s};
        QTest::newRow("paused") << S::paused << QStringList{u"resume"_s};
    }
    void aSurahThatPlaysPausesOrResumes()
    {
        QFETCH(S, status);
        // Surah 2 plays while the page shows surah 3: play acts on surah 2.
        CommandsRig rig;
        rig.audio.state = scriptedState(status, 2, 4);
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        // The full list of calls is compared, so a pause or a resume is also shown to skip the
        // download check and the change of voice.
        QTEST(rig.audio.calls, "calls");
        QVERIFY(rig.toasts.isEmpty());
    }

    void theFailedSurahIsResumedFirst()
    {
        CommandsRig rig;
        // The failure is in surah 2 while the page shows surah 3, so the call below tells which of
        // them went first.
        rig.audio.state = scriptedState(S::error, 2);
        // The scripted engine reports that it could resume, which has to end the command before
        // the page's surah is considered.
        rig.audio.resumes = true;
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        QCOMPARE(rig.audio.calls, QStringList{u"resumeSurah 2 each 3"_s});
        // Nothing to resume: then the page's surah, with the download check and its voice.
        rig.audio.calls.clear();
        rig.audio.resumes = false;
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        // The failed surah is still tried first. The voice is set after the check and before the
        // start, so the surah begins with it.
        QCOMPARE(rig.audio.calls,
                 (QStringList{u"resumeSurah 2 each 3"_s, u"refresh 3"_s, u"setReciter voice"_s, u"resumeOrPlay 3"_s}));
    }

    void thePagesSurahStartsAsSaved_data()
    {
        QTest::addColumn<QuranAudioPlaybackState>("state");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("idle") << scriptedState(S::idle) << true
                              << QStringList{u"refresh 3"_s, u"setReciter voice"_s, u"resumeOrPlay 3"_s};
        // What completed was surah 2, yet the page's surah 3 starts, through playAsSaved and not
        // resumeOrPlay as when idle.
        QTest::newRow("completed") << scriptedState(S::completed, 2) << true
                                   << QStringList{u"refresh 3"_s, u"setReciter voice"_s, u"playAsSaved 3"_s};
        // Without a download controller: no check and no change of voice.
        QTest::newRow("no downloads") << scriptedState(S::idle) << false << QStringList{u"resumeOrPlay 3"_s};
    }
    void thePagesSurahStartsAsSaved()
    {
        QFETCH(QuranAudioPlaybackState, state);
        QFETCH(bool, downloads);
        CommandsRig rig;
        rig.audio.state = state;
        rig.audio.downloads = downloads;
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        QTEST(rig.audio.calls, "calls");
    }

    void nothingPlaysWithoutAnEngineOrASurah()
    {
        CommandsRig rig;
        // Stands for a missing engine: the command finishes without a call or a toast.
        rig.audio.player = false;
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        rig.audio.player = true;
        // Just outside the valid surah numbers, 1 to 114, on either side. The engine is back by
        // now, so the number alone stops the command.
        for (int surah : {0, 115}) {
            rig.pageSurah = surah;
            QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        }
        QVERIFY(rig.audio.calls.isEmpty());
        QVERIFY(rig.toasts.isEmpty());
    }

    void aBrokenDownloadOpensTheSheet()
    {
        CommandsRig rig;
        rig.audio.surahStates.insert(3, commandsDownload(3, SurahDownloadStatus::failed, QuranAudioCacheHealth::corrupt));
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        // Stops after the check: neither the voice nor the start is reached when the file is
        // corrupt.
        QCOMPARE(rig.audio.calls, QStringList{u"refresh 3"_s});
        QCOMPARE(rig.messages(), QStringList{ReaderRecitationCommands::brokenDownloadToast()});
        QCOMPARE(rig.toasts.first().icon, ReaderRecitationCommands::kRepairIcon);
        QCOMPARE(rig.sheets, 1);
        // A partial file paused on purpose is not broken.
        rig.audio.surahStates.insert(3, commandsDownload(3, SurahDownloadStatus::paused, QuranAudioCacheHealth::partial));
        QVERIFY(commandsFinished(rig.commands->playCurrentSurah()));
        QCOMPARE(rig.audio.calls.last(), u"resumeOrPlay 3"_s);
        // Gone from the screen meanwhile: neither the toast nor the sheet.
        rig.audio.surahStates.insert(3, commandsDownload(3, SurahDownloadStatus::failed, QuranAudioCacheHealth::partial));
        // Keeps the refresh unanswered, so the screen can go away while the command is waiting for
        // it.
        rig.audio.holds << u"refresh"_s;
        QFuture<void> play = rig.commands->playCurrentSurah();
        rig.mounted = false;
        rig.audio.release(u"refresh"_s);
        QVERIFY(commandsFinished(play));
        // Both counts still stand at one from the first tap, so this broken download added
        // nothing.
        QCOMPARE(rig.toasts.size(), 1);
        QCOMPARE(rig.sheets, 1);
    }

    void aFailedStartIsToasted_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("audioError");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // Text carried by the engine's own exception; it is meant for the user and must reach the
        // toast unchanged.
        const QString own = u"لا تتوفر هذه السورة"_s;
        // A QuranAudioException shows its own message with the info icon; another exception, like
        // the runtime_error of the next row, gives the general toast with the network icon.
        QTest::newRow("the engine's message") << u"resumeOrPlay"_s << true << own << ReaderRecitationCommands::kInfoIcon;
        QTest::newRow("another failure") << u"resumeOrPlay"_s << false << ReaderRecitationCommands::playFailedToast()
                                         << ReaderRecitationCommands::kNetworkIcon;
        QTest::newRow("an unknown voice") << u"setReciter"_s << true << own << ReaderRecitationCommands::kInfoIcon;
        QTest::newRow("a failed pause") << u"pause"_s << false << ReaderRecitationCommands::playFailedToast()
                                        << ReaderRecitationCommands::kNetworkIcon;
    }
    void aFailedStartIsToasted()
    {
        QFETCH(QString, failing);
        QFETCH(bool, audioError);
        CommandsRig rig;
        // Pause is called only for a surah that plays; the other rows fail on the way to starting
        // one.
        if (failing == u"pause")
            rig.audio.state = scriptedState(S::playing, 3, 1);
        rig.audio.failures.insert(failing, audioError ? std::make_exception_ptr(QuranAudioException(u"لا تتوفر هذه السورة"_s))
                                                      : std::make_exception_ptr(std::runtime_error("socket")));
        QFuture<void> play = rig.commands->playCurrentSurah();
        QVERIFY(commandsFinished(play));
        QCOMPARE(rig.toasts.size(), 1);
        QTEST(rig.toasts.first().message, "message");
        QTEST(rig.toasts.first().icon, "icon");
        // The failure was told; it does not fail the command.
        play.waitForFinished();
    }

    void theDownloadsSheetPlaysADownloadedSurah()
    {
        CommandsRig rig;
        // Nothing is scripted for surah 5, so it keeps its default state and plays without a
        // download. The sheet's path uses playSurah, where the page's tap uses resumeOrPlay.
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        QCOMPARE(rig.audio.calls, (QStringList{u"refresh 5"_s, u"setReciter voice"_s, u"playSurah 5"_s}));
        // A surah still downloading is downloaded, checked again, then played.
        rig.audio.calls.clear();
        rig.audio.surahStates.insert(5, commandsDownload(5, SurahDownloadStatus::downloading, QuranAudioCacheHealth::downloading));
        // Changes the state when the download is requested, so the second refresh reads a
        // different answer from the first.
        rig.audio.onDownload = [&rig](int surah) {
            rig.audio.surahStates.insert(surah, commandsDownload(surah, SurahDownloadStatus::downloaded, QuranAudioCacheHealth::valid));
        };
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        QCOMPARE(rig.audio.calls, (QStringList{u"refresh 5"_s, u"download 5"_s, u"refresh 5"_s, u"setReciter voice"_s,
                                               u"playSurah 5"_s}));
        // A download that ends without a playable surah stops without a word.
        rig.audio.calls.clear();
        // Put back to downloading because the run before left surah 5 downloaded, which would skip
        // the download altogether.
        rig.audio.surahStates.insert(5, commandsDownload(5, SurahDownloadStatus::downloading, QuranAudioCacheHealth::downloading));
        rig.audio.onDownload = [&rig](int surah) {
            rig.audio.surahStates.insert(surah, commandsDownload(surah, SurahDownloadStatus::failed, QuranAudioCacheHealth::partial));
        };
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        // After the second check neither the voice nor the playing follows, and the toasts stay
        // empty.
        QCOMPARE(rig.audio.calls, (QStringList{u"refresh 5"_s, u"download 5"_s, u"refresh 5"_s}));
        QVERIFY(rig.toasts.isEmpty());
        // Broken already: the repair toast, nothing played.
        rig.audio.calls.clear();
        // The state is still the failed, partial one from above. Found on the first check it is
        // reported, whereas after a download it is passed over in silence.
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        QCOMPARE(rig.audio.calls, QStringList{u"refresh 5"_s});
        QCOMPARE(rig.messages(), QStringList{ReaderRecitationCommands::brokenFromSheetToast()});
        QCOMPARE(rig.sheets, 0);
    }

    void theDownloadsSheetsFailures()
    {
        CommandsRig rig;
        rig.audio.failures.insert(u"playSurah"_s, std::make_exception_ptr(QuranAudioException(u"انقطع البث"_s)));
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        // Replaces the failure entered under the same key, so the second try meets a plain runtime
        // error.
        rig.audio.failures.insert(u"playSurah"_s, std::make_exception_ptr(std::runtime_error("socket")));
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        // The engine's message is followed by a fixed tail here, unlike the page's tap, which
        // shows it alone.
        QCOMPARE(rig.messages(), (QStringList{u"انقطع البث"_s + ReaderRecitationCommands::sheetAudioFailedTail(),
                                              ReaderRecitationCommands::sheetPlayFailedToast()}));
        // A failing refresh is the sheet's to show.
        rig.audio.failures.insert(u"refresh"_s, std::make_exception_ptr(std::runtime_error("disk")));
        // The refresh comes before the part whose failures are toasted, so its exception passes
        // into the returned future and the toasts stay at two.
        QFuture<void> failed = rig.commands->playSurahFromDownloads(5);
        QVERIFY(commandsFinished(failed));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failed.waitForFinished());
        QCOMPARE(rig.toasts.size(), 2);
        // Both registrations are needed.
        rig.audio.failures.clear();
        rig.audio.calls.clear();
        // Without a download controller this path does nothing at all, whereas playCurrentSurah()
        // still plays the page's surah.
        rig.audio.downloads = false;
        QVERIFY(commandsFinished(rig.commands->playSurahFromDownloads(5)));
        QVERIFY(rig.audio.calls.isEmpty());
    }

    void everyTasmeeStartThatFindsAPortionSaysItIsUnavailable()
    {
        CommandsRig rig;
        // The flag picks the size of the division: false for the thumun itself, true for its hizb.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForDivision(7, false)));
        QVERIFY(commandsFinished(rig.commands->startTasmeeForDivision(7, true)));
        QVERIFY(commandsFinished(rig.commands->startTasmeeForSurah(2, u"البقرة"_s)));
        // Surah 2 ayah 2 is on page 3 of the geometry, away from the page shown, so the portion
        // comes from the ayah and not from the current page.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForAyah(2, 2)));
        QVERIFY(commandsFinished(rig.commands->reciteHere()));
        QCOMPARE(rig.toasts.size(), 5);
        for (const ToastRequest& t : std::as_const(rig.toasts)) {
            QCOMPARE(t.message, ReaderRecitationCommands::tasmeeUnavailableToast());
            QCOMPARE(t.icon, ReaderRecitationCommands::kMutedMicrophoneIcon);
        }
        // The surah names were read once and are kept.
        QCOMPARE(rig.surahReads, 1);
        QVERIFY(rig.commands->surahNamesKept());
        // Gives a function from surah number to name. result() would block on an unfinished
        // future, but the names are here already.
        const auto names = rig.commands->surahNames().result();
        QCOMPARE(names(3), u"آل عمران"_s);
        // Surah 9 is not in the scripted list, and an unknown number gives an empty name instead
        // of failing.
        QCOMPARE(names(9), QString());
        QCOMPARE(rig.surahReads, 1);
    }

    void aStartAnsweredFromAWorkerGoesOnOnThisThread_data()
    {
        QTest::addColumn<QString>("start");
        // The five ways to start a tasmee, run one to a row because each waits for its sources
        // along its own path.
        for (const char* start : {"thumun", "hizb", "surah", "ayah", "page"})
            QTest::newRow(start) << QString::fromLatin1(start);
    }
    void aStartAnsweredFromAWorkerGoesOnOnThisThread()
    {
        // The geometry and the text database answer from a worker after the start waits:
        // the toast (and the screen it speaks to) stay on this thread.
        QFETCH(QString, start);
        CommandsRig rig;
        rig.fromWorker = true;
        QFuture<void> started;
        if (start == u"thumun"_s || start == u"hizb"_s)
            started = rig.commands->startTasmeeForDivision(7, start == u"hizb"_s);
        else if (start == u"surah"_s)
            started = rig.commands->startTasmeeForSurah(2, u"البقرة"_s);
        else if (start == u"ayah"_s)
            started = rig.commands->startTasmeeForAyah(2, 1);
        else
            started = rig.commands->reciteHere();
        // Shows that the start really waits at the closed gate; had it finished here, the thread
        // check below would prove nothing about answers from a worker.
        QVERIFY(!started.isFinished());
        // One permit is enough for all reads of this start, since each worker gives it back.
        rig.gate->release();
        QVERIFY(commandsFinished(started));
        QCOMPARE(rig.messages(), QStringList{ReaderRecitationCommands::tasmeeUnavailableToast()});
        // Comparing the whole list checks two things: there was one toast, and it came on the
        // test's own thread.
        QCOMPARE(rig.toastThreads, QList<QThread*>{QThread::currentThread()});
    }

    void aTasmeeStartWithoutAPortionShowsNothing()
    {
        CommandsRig rig;
        // No thumun with that id.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForDivision(8, false)));
        // A surah and an ayah the geometry lacks, a page without ayahs.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForSurah(9, u"التوبة"_s)));
        // Surah 2 is known, but the geometry has only its ayahs 1 and 2.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForAyah(2, 9)));
        // The geometry has ayahs on pages 2, 3 and 50, so page 4 gives an empty portion.
        rig.page = 4;
        QVERIFY(commandsFinished(rig.commands->reciteHere()));
        // Gone from the screen: no toast either.
        rig.mounted = false;
        // Surah 2 does have a portion, as an earlier test shows, so the silence here comes from
        // the screen being gone.
        QVERIFY(commandsFinished(rig.commands->startTasmeeForSurah(2, u"البقرة"_s)));
        // A single check at the end covers all five starts, since a toast from one of them would
        // still be in the list.
        QVERIFY(rig.toasts.isEmpty());
    }
};

QTEST_MAIN(TestReaderRecitationCommands)
#include "tst_reader_recitation_commands.moc"
