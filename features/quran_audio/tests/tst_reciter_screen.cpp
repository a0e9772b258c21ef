// The reciter screen over a scripted download controller and a playback service on a scripted
// player: the watcher's cells, counts and revision; the page's voice (selected, not selected,
// gone), its filtered list rebuilt only when it changes, picking, play, pause and resume of a
// row, play all and shuffled, failures as toasts; opening a voice's page; and the transport
// bar's live flag, fold on scroll and repeat corner.

#include "features/quran_audio/reciters/reciter_detail_state.h"
#include "features/quran_audio/reciters/reciter_navigation.h"
#include "features/quran_audio/reciters/reciter_transport_bar_state.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "features/quran_audio/testing/listening_doubles.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::ScriptedListeningEngine;
using sq::testing::ScriptedReciterDownloads;
using sq::testing::surahState;
using S = sq::SurahDownloadStatus;
using H = sq::QuranAudioCacheHealth;
using T = sq::TimingDownloadStatus;

namespace {

bool settles(const QFuture<void>& f)
{
    return QTest::qWaitFor([&f] { return f.isFinished(); }, 5000);
}

Recitation scriptedVoice(const QString& id, QList<int> surahs = {})
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.riwayah = QStringLiteral("قالون");
    r.arabicName = QStringLiteral("صوت ") + id;
    r.server = QStringLiteral("https://audio.example/") + id + u'/';
    r.availableSurahs = std::move(surahs);
    return r;
}

struct Page
{
    testing::AudioServiceRig rig;
    ScriptedReciterDownloads downloads;
    ScriptedListeningEngine engine;
    std::unique_ptr<ReciterDetailState> state;
    QStringList toasts;

    explicit Page(bool withEngine = true)
    {
        downloads.voices = {scriptedVoice(rig.voice()), scriptedVoice(QStringLiteral("two_only"), {2, 3})};
        downloads.selected = rig.voice();
        if (withEngine)
            engine.service = rig.service.get();
        state = std::make_unique<ReciterDetailState>(downloads, engine);
        state->setReciterId(rig.voice());
        QObject::connect(state.get(), &ReciterDetailState::toastRequested, state.get(),
                         [this](const QString& text, const QString&) { toasts << text; });
    }
};

} // namespace

class TstReciterScreen : public QObject
{
    Q_OBJECT

private slots:
    void theWatcherTellsOnlyWhatChanged()
    {
        ScriptedReciterDownloads downloads;
        SurahDownloadWatcher watcher(downloads);
        QCOMPARE(watcher.revision(), 1);
        // A surah nobody published reads as the default state.
        SurahStateCell* one = watcher.cell(1);
        QCOMPARE(one->state(), SurahDownloadState::defaultFor(1));
        SurahStateCell* two = watcher.cell(2);
        QSignalSpy oneChanged(one, &SurahStateCell::changed);
        QSignalSpy twoChanged(two, &SurahStateCell::changed);
        QSignalSpy stats(&watcher, &SurahDownloadWatcher::statsChanged);

        // A tick of surah 1 tells surah 1's row alone; the counts move only when a count does.
        downloads.setState(surahState(1, S::downloading, H::downloading, T::missing, 0.1, 100));
        downloads.setState(surahState(1, S::downloading, H::downloading, T::missing, 0.2, 100));
        QCOMPARE(oneChanged.count(), 2);
        QCOMPARE(twoChanged.count(), 0);
        QCOMPARE(stats.count(), 1);
        QCOMPARE(watcher.stats().inProgress, 1);
        QCOMPARE(watcher.revision(), 3);
        // An equal state changes nothing but the revision.
        downloads.setState(surahState(1, S::downloading, H::downloading, T::missing, 0.2, 100));
        QCOMPARE(oneChanged.count(), 2);
        QCOMPARE(watcher.revision(), 4);
        // A state that leaves the map falls back to the default.
        downloads.dropState(1);
        QCOMPARE(one->state(), SurahDownloadState::defaultFor(1));
        QCOMPARE(watcher.stats().inProgress, 0);
        QVERIFY(!watcher.hasCell(3));
        watcher.dispose();
        downloads.setState(surahState(2, S::queued));
        QCOMPARE(watcher.revision(), 5);
    }

    void thePageFollowsItsVoice()
    {
        Page p;
        QVERIFY(p.state->selected());
        QVERIFY(!p.state->gone());
        QCOMPARE(p.state->visible().size(), 114);
        QCOMPARE(p.state->total(), 114);
        QCOMPARE(p.state->countLine(), QStringLiteral("114 من 114"));

        // Another voice selected elsewhere: the offer to select this one, no list.
        p.downloads.selected = QStringLiteral("two_only");
        emit p.downloads.selectionChanged();
        QVERIFY(!p.state->selected());
        QVERIFY(p.state->visible().isEmpty());
        p.state->selectThis();
        QTRY_VERIFY(p.state->selected());
        QCOMPARE(p.downloads.commands.last(), QStringLiteral("select %1 revoice").arg(p.rig.voice()));

        // A voice that leaves the catalogue: gone.
        p.downloads.setVoices({scriptedVoice(QStringLiteral("two_only"), {2, 3})});
        QVERIFY(p.state->gone());
        QVERIFY(p.state->queueForThisReciter().isEmpty());

        // Its selection failing keeps the page and tells why.
        p.state->selectThis();
        QTRY_COMPARE(p.toasts, QStringList{reciter_messages::kVoiceGone});
    }

    void aFilteredListRebuildsOnlyWhenItChanges()
    {
        Page p;
        const int builds = p.state->listBuilds();
        // Unfiltered, a state change rebuilds no list: the row follows its own cell.
        p.downloads.setState(surahState(5, S::downloading, H::downloading, T::missing, 0.3, 100));
        QCOMPARE(p.state->listBuilds(), builds);

        p.state->setFilter(int(SurahFilter::downloading));
        QCOMPARE(p.state->visible(), QList<int>{5});
        const int filtered = p.state->listBuilds();
        p.downloads.setState(surahState(5, S::downloading, H::downloading, T::missing, 0.6, 100));
        QCOMPARE(p.state->listBuilds(), filtered);
        // It finishes: it leaves the list on its own.
        p.downloads.setState(surahState(5, S::downloaded, H::valid, T::notNeeded, 1, 100));
        QCOMPARE(p.state->listBuilds(), filtered + 1);
        QVERIFY(p.state->visible().isEmpty());
        QCOMPARE(p.state->emptyText(), QStringLiteral("لا يوجد تحميل جارٍ."));

        // The repair segment: shown while a surah is broken, kept while it is the filter.
        QCOMPARE(p.state->filterLabels().size(), 4);
        p.downloads.setState(surahState(7, S::notDownloaded, H::corrupt));
        QCOMPARE(p.state->filterLabels().size(), 5);
        p.state->setFilter(int(SurahFilter::repair));
        QCOMPARE(p.state->visible(), QList<int>{7});
        p.downloads.setState(surahState(7, S::downloaded, H::valid, T::notNeeded));
        QCOMPARE(p.state->filterLabels().size(), 5);
        QVERIFY(p.state->visible().isEmpty());
        p.state->setFilter(int(SurahFilter::all));
        QCOMPARE(p.state->filterLabels().size(), 4);

        // A two-surah voice lists exactly its two.
        p.state->setReciterId(QStringLiteral("two_only"));
        p.downloads.selected = QStringLiteral("two_only");
        emit p.downloads.selectionChanged();
        QCOMPARE(p.state->visible(), (QList<int>{2, 3}));
        QCOMPARE(p.state->queueForThisReciter(),
                 (QList<QuranQueueItem>{{QStringLiteral("two_only"), 2}, {QStringLiteral("two_only"), 3}}));
    }

    void pickingAndDownloading()
    {
        Page p;
        p.downloads.states.insert(1, surahState(1, S::downloaded, H::valid, T::ready));
        p.downloads.states.insert(2, surahState(2, S::queued));
        emit p.downloads.statesChanged();
        p.state->togglePick(3); // not picking: nothing
        QCOMPARE(p.state->pickedCount(), 0);
        p.state->startPicking();
        p.state->togglePick(1); // complete: not pickable
        p.state->togglePick(2); // pending: not pickable
        p.state->togglePick(9);
        p.state->togglePick(4);
        QCOMPARE(p.state->picked(), (QList<int>{9, 4}));
        QCOMPARE(p.state->pickBarText(), QStringLiteral("تحميل 2 سور"));
        p.state->togglePick(9);
        QCOMPARE(p.state->pickBarText(), QStringLiteral("تحميل 1 سورة"));
        p.state->selectAllNotDownloaded();
        QCOMPARE(p.state->pickedCount(), 112);
        p.state->selectAllNotDownloaded();
        QCOMPARE(p.state->pickedCount(), 0);
        p.state->togglePick(9);
        p.state->togglePick(4);
        p.state->downloadPicked();
        QVERIFY(!p.state->picking());
        QCOMPARE(p.state->pickedCount(), 0);
        QCOMPARE(p.downloads.commands.last(), QStringLiteral("downloadSurahs 9,4"));
        // Leaving by cancel empties the set too.
        p.state->startPicking();
        p.state->togglePick(5);
        p.state->stopPicking();
        QCOMPARE(p.state->pickedCount(), 0);
        p.state->downloadPicked();
        QCOMPARE(p.downloads.commands.last(), QStringLiteral("downloadSurahs 9,4"));
    }

    void aRowPlaysPausesAndResumes()
    {
        Page p;
        p.state->togglePlay(2);
        QTRY_COMPARE(p.state->playbackOf(2), int(SurahPlayback::playing));
        QVERIFY(p.downloads.commands.contains(QStringLiteral("refresh 2")));
        QCOMPARE(p.state->playbackOf(3), int(SurahPlayback::none));
        p.state->togglePlay(2);
        QTRY_COMPARE(p.state->playbackOf(2), int(SurahPlayback::paused));
        p.state->togglePlay(2);
        QTRY_COMPARE(p.state->playbackOf(2), int(SurahPlayback::playing));
        // Another surah of the same voice starts that one.
        p.state->togglePlay(3);
        QTRY_COMPARE(p.state->playbackOf(3), int(SurahPlayback::playing));
        QCOMPARE(p.state->playbackOf(2), int(SurahPlayback::none));
        QVERIFY(settles(p.rig.service->stop()));
        QTRY_COMPARE(p.state->playbackOf(3), int(SurahPlayback::none));

        // A broken copy is never played: repair it first.
        p.downloads.setState(surahState(4, S::notDownloaded, H::corrupt));
        p.state->togglePlay(4);
        QTRY_COMPARE(p.toasts, QStringList{reciter_messages::kRepairFirst});
        QCOMPARE(p.state->playbackOf(4), int(SurahPlayback::none));
    }

    void playAllAndShuffled()
    {
        Page p;
        p.state->playAll(true);
        QTRY_VERIFY(p.rig.service->queueSnapshot().items->size() == 114);
        QVERIFY(p.rig.service->queueSnapshot().shuffle);
        p.state->playAll(false);
        QTRY_VERIFY(!p.rig.service->queueSnapshot().shuffle);
        // A voice the engine does not know fails with a toast; the page stays.
        p.downloads.setVoices({scriptedVoice(QStringLiteral("nowhere"))});
        p.state->setReciterId(QStringLiteral("nowhere"));
        p.state->playAll(false);
        QTRY_COMPARE(p.toasts, QStringList{reciter_messages::kQueueFailed});
        p.state->togglePlay(1);
        QTRY_COMPARE(p.toasts.size(), 2);
        QCOMPARE(p.toasts.last(), reciter_messages::kSurahFailed);
    }

    void withoutAnEngineNothingPlays()
    {
        Page p(false);
        QVERIFY(!p.state->hasEngine());
        p.state->togglePlay(1);
        p.state->playAll(false);
        QTest::qWait(50);
        QVERIFY(p.toasts.isEmpty());
        QVERIFY(!p.downloads.commands.contains(QStringLiteral("refresh 1")));
    }

    void aPageGoneMidWaitDoesNothing()
    {
        auto p = std::make_unique<Page>();
        p->state->togglePlay(2);
        p->state.reset();
        QTest::qWait(100);
        QCOMPARE(p->rig.service->currentState().status, QuranPlaybackStatus::idle);
    }

    void openingAVoicesPage()
    {
        ScriptedReciterDownloads downloads;
        downloads.voices = {scriptedVoice(QStringLiteral("a")), scriptedVoice(QStringLiteral("b"))};
        downloads.selected = QStringLiteral("a");
        QStringList pushed;
        ReciterNavigation::setRoutePusher([&pushed](const QString& route) {
            pushed << route;
            return true;
        });
        QStringList toasts;
        const auto toast = [&toasts](const QString& text) { toasts << text; };
        QFuture<bool> opened = ReciterNavigation::open(downloads, QStringLiteral("a"), toast);
        QTRY_VERIFY(opened.isFinished());
        QVERIFY(opened.result());
        // The selected one again: no voice switch.
        QCOMPARE(downloads.commands, QStringList{QStringLiteral("select a quiet")});
        opened = ReciterNavigation::open(downloads, QStringLiteral("b"), toast);
        QTRY_VERIFY(opened.isFinished());
        QCOMPARE(downloads.commands.last(), QStringLiteral("select b revoice"));
        QCOMPARE(pushed, (QStringList{QStringLiteral("/quran/reciters/a"), QStringLiteral("/quran/reciters/b")}));
        // Not offered: a toast, nothing pushed.
        opened = ReciterNavigation::open(downloads, QStringLiteral("gone"), toast);
        QTRY_VERIFY(opened.isFinished());
        QVERIFY(!opened.result());
        QCOMPARE(pushed.size(), 2);
        QCOMPARE(toasts, QStringList{reciter_messages::kVoiceGone});
        ReciterNavigation::setRoutePusher({});
    }

    void theTransportBarFollowsTheQueue()
    {
        testing::AudioServiceRig rig;
        ReciterTransportBarState bar;
        bar.setService(rig.service.get());
        QVERIFY(!bar.shown());
        QList<QuranQueueItem> items{{rig.voice(), 2}, {rig.voice(), 3}};
        QVERIFY(settles(rig.service->playQueue(items)));
        QVERIFY(bar.shown());
        QCOMPARE(bar.titleSurah(), 2);
        QCOMPARE(bar.artworkId(), rig.voice());

        // Out of view: playback reports build nothing; a new snapshot still does.
        bar.setLive(false);
        const int rebuilds = bar.rebuilds();
        for (int ms = 100; ms <= 600; ms += 100)
            rig.player->tick(std::chrono::milliseconds(ms));
        QCOMPARE(bar.rebuilds(), rebuilds);
        QVERIFY(settles(rig.service->pause()));
        QVERIFY(bar.rebuilds() > rebuilds);
        QVERIFY(!bar.playing());
        bar.setLive(true);

        // The repeat corner cycles the queue's mode.
        QCOMPARE(bar.trailingAction().value(QStringLiteral("label")).toString(), QStringLiteral("التكرار: متوقّف"));
        bar.cycleRepeat();
        QCOMPARE(rig.service->queueSnapshot().repeatMode, QuranRepeatMode::all);
        QCOMPARE(bar.trailingAction().value(QStringLiteral("label")).toString(), QStringLiteral("تكرار القائمة"));
        bar.cycleRepeat();
        bar.cycleRepeat();
        QCOMPARE(rig.service->queueSnapshot().repeatMode, QuranRepeatMode::off);

        // A scroll of the host's own list folds an open band; a nested one does not.
        bar.setExpanded(true);
        bar.scrollStarted(1);
        QVERIFY(bar.expanded());
        bar.scrollStarted(0);
        QVERIFY(!bar.expanded());

        // The host's expanded flag, when it gives one.
        QObject owner;
        owner.setProperty("playerExpanded", false);
        bar.setExpandedOwner(&owner);
        bar.setExpanded(true);
        QCOMPARE(owner.property("playerExpanded").toBool(), true);
        QVERIFY(bar.expanded());

        bar.dismiss();
        QTRY_VERIFY(!bar.shown());
    }
};

QTEST_MAIN(TstReciterScreen)
#include "tst_reciter_screen.moc"
