// The reciter screen's pure rules: a surah row's status and control tables, the playable rule,
// the filters, the pick rule and the select-all toggle, the queue of a voice, what plays now
// as a row sees it, the counts and pills, the screen's texts, the voice-switch toast, the
// transport bar's bar and repeat action, and which portrait picture wins.

#include "features/quran_audio/playlists/queue_item_labels.h"
#include "features/quran_audio/portraits/reciter_portrait_rules.h"
#include "features/quran_audio/reciters/reciter_detail_rules.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "features/quran_audio/reciters/reciter_palette.h"
#include "features/quran_audio/reciters/reciter_switch_toast.h"
#include "features/quran_audio/reciters/reciter_transport_bar_state.h"
#include "features/quran_audio/reciters/surah_download_rows.h"
#include "features/quran_audio/testing/reciter_doubles.h"
#include "core/theme/app_colors.h"
#include "packages/quran_audio/recitation.h"

#include <QtTest/QtTest>

using namespace sq;
using sq::testing::surahState;
using S = sq::SurahDownloadStatus;
using H = sq::QuranAudioCacheHealth;
using T = sq::TimingDownloadStatus;


namespace {

// A voice with the given id and surah list. An empty list means the voice offers every surah. The
// audio type keeps its default, from which headerCapabilities() starts.
Recitation voiceOf(const QString& id, QList<int> surahs = {})
{
    Recitation r;
    r.id = id;
    r.reciterId = id;
    r.riwayah = QStringLiteral("رواية قالون عن نافع");
    r.arabicName = QStringLiteral("القارئ");
    r.server = QStringLiteral("https://audio.example/") + id + u'/';
    r.availableSurahs = std::move(surahs);
    return r;
}

// The 114 surah numbers in the Quran's order, which the list and queue rules take as the order to
// follow.
QList<int> allSurahs()
{
    QList<int> out;
    for (int s = 1; s <= 114; ++s)
        out << s;
    return out;
}

// Builds a queue holding surahs 1 to items of one voice. The index may lie outside the list on
// purpose, to test the bar that must stay hidden.
QuranQueueSnapshot snapshotOf(int items, int index, QuranPlaybackStatus status, std::optional<qint64> durationMs,
                              QuranRepeatMode mode = QuranRepeatMode::off)
{
    QuranQueueSnapshot s;
    QList<QuranQueueItem> list;
    for (int i = 1; i <= items; ++i)
        list << QuranQueueItem{QStringLiteral("voice"), i};
    s.items = makeQueueItems(list);
    s.currentIndex = index;
    s.status = status;
    s.voiceId = QStringLiteral("voice");
    // Index 0 is surah 1. With an index outside the list no surah is set, as nothing is current.
    if (index >= 0 && index < items)
        s.surahNumber = index + 1;
    // Without a duration the snapshot stands for a stream whose length is unknown.
    if (durationMs)
        s.duration = std::chrono::milliseconds(*durationMs);
    s.repeatMode = mode;
    return s;
}

// Names built from the surah number, so a title shows which queue item it came from.
QueueItemLabels plainLabels(const QuranQueueItem& item)
{
    return {QStringLiteral("صوت"), QStringLiteral("الاسم ") + QString::number(item.surah)};
}

} // namespace

// Feeds hand-built states to the rules and compares what comes back, with no network, files or
// timers. Functions ending in _data supply the rows, and the function of the same name without
// that ending runs once for each row.
class TstReciterRules : public QObject
{
    Q_OBJECT

private slots:
    // The rows follow the order in which the rules win: a broken file first, then an available
    // update, then the plain download status. surahState takes the surah, status, file health,
    // timing status, fraction done, total size, update flag and error text.
    void statusTexts_data()
    {
        QTest::addColumn<SurahDownloadState>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("broken partial") << surahState(1, S::notDownloaded, H::partial)
                                        << QStringLiteral("تنزيل غير مكتمل · أعد التحميل");
        // A corrupt file outranks the failed status, so the text offers a repair and not just a
        // failure notice.
        QTest::newRow("broken corrupt") << surahState(1, S::failed, H::corrupt)
                                        << QStringLiteral("ملف تالف · إصلاح التنزيل");
        // The fraction 0.42 shows as 42 percent, behind the notice that an update exists.
        QTest::newRow("update downloading") << surahState(1, S::downloading, H::valid, T::ready, 0.42, 1000, true)
                                            << QStringLiteral("تحديث متاح · جاري التحميل 42٪");
        QTest::newRow("update queued") << surahState(1, S::queued, H::valid, T::ready, 0, 1000, true)
                                       << QStringLiteral("تحديث متاح · في قائمة التحميل");
        QTest::newRow("update other") << surahState(1, S::downloaded, H::valid, T::ready, 1, 1000, true)
                                      << QStringLiteral("تحديث متاح · تسجيل أحدث لهذه السورة");
        QTest::newRow("not downloaded") << surahState(1, S::notDownloaded)
                                        << QStringLiteral("غير محملة · يمكن التشغيل بالبث");
        QTest::newRow("queued") << surahState(1, S::queued) << QStringLiteral("في قائمة التحميل");
        // 0.075 is 7.5 percent, which rounds up to 8.
        QTest::newRow("downloading") << surahState(1, S::downloading, H::downloading, T::missing, 0.075, 1000)
                                     << QStringLiteral("جاري التحميل 8٪");
        QTest::newRow("verifying") << surahState(1, S::verifying) << QStringLiteral("جاري التحقق من الملف");
        // With no total size a percentage would mean nothing, so the text leaves it out. The same
        // partial file without the paused status would count as broken.
        QTest::newRow("paused, no total") << surahState(1, S::paused, H::partial)
                                          << QStringLiteral("متوقف · اضغط للمتابعة");
        QTest::newRow("paused partial, total known: not broken")
            << surahState(1, S::paused, H::partial, T::missing, 0.3, 5000) << QStringLiteral("متوقف عند 30٪ · اضغط للمتابعة");
        // A failure's own text replaces the general one below.
        QTest::newRow("failed with text") << surahState(1, S::failed, H::missing, T::missing, 0, {}, false,
                                                        QStringLiteral("انقطع الاتصال"))
                                          << QStringLiteral("انقطع الاتصال");
        QTest::newRow("failed without text") << surahState(1, S::failed) << QStringLiteral("فشل التحميل");
        // The audio is complete in all three downloaded rows; the timing status alone picks the
        // second half of the text.
        QTest::newRow("downloaded, ayah by ayah") << surahState(1, S::downloaded, H::valid, T::ready)
                                                  << QStringLiteral("محملة · التوقيتات جاهزة");
        QTest::newRow("downloaded, surah only") << surahState(1, S::downloaded, H::valid, T::notNeeded)
                                                << QStringLiteral("محملة · تشغيل السورة فقط");
        QTest::newRow("downloaded, timings missing") << surahState(1, S::downloaded, H::valid, T::missing)
                                                     << QStringLiteral("محملة · التوقيتات غير جاهزة");
    }
    void statusTexts()
    {
        QFETCH(SurahDownloadState, state);
        // QTEST compares with the named column of the current row.
        QTEST(surahDownloadStatusText(state), "text");
        // The accessible name reuses the status text, so what is read aloud and what is shown
        // can't drift apart.
        QCOMPARE(surahRowAccessibleName(QStringLiteral("الفاتحة"), state),
                 QStringLiteral("سورة الفاتحة، ") + surahDownloadStatusText(state));
    }

    // Each row gives the button's icon, colour tone, label and action for one state. Qt Test
    // stores the plain literals as QString, which is why they fit the QString columns.
    void stateControls_data()
    {
        QTest::addColumn<SurahDownloadState>("state");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("action");
        QTest::newRow("downloading") << surahState(1, S::downloading) << "ring" << "accent"
                                     << QStringLiteral("إيقاف تنزيل السورة") << "cancel";
        // The audio is already there, yet the running timing download still shows the ring and can
        // be cancelled.
        QTest::newRow("timings downloading") << surahState(1, S::downloaded, H::valid, T::downloading) << "ring"
                                             << "accent" << QStringLiteral("إيقاف تنزيل السورة") << "cancel";
        QTest::newRow("queued") << surahState(1, S::queued) << "clock" << "muted"
                                << QStringLiteral("في قائمة التحميل · اضغط للإزالة") << "cancel";
        // A paused download holds a partial file, but it offers to continue, not to repair.
        QTest::newRow("paused") << surahState(1, S::paused, H::partial) << "play" << "accent"
                                << QStringLiteral("متابعة التنزيل") << "download";
        // A broken file and a failed download share icon and tone. The action differs: the broken
        // one is repaired, the failed one simply downloaded again.
        QTest::newRow("broken") << surahState(1, S::notDownloaded, H::partial) << "rotate" << "red"
                                << QStringLiteral("إصلاح التنزيل") << "repair";
        QTest::newRow("failed") << surahState(1, S::failed) << "rotate" << "red" << QStringLiteral("إعادة المحاولة")
                                << "download";
        QTest::newRow("not downloaded") << surahState(1, S::notDownloaded) << "cloudDownload" << "accent"
                                        << QStringLiteral("تحميل") << "download";
        QTest::newRow("downloaded") << surahState(1, S::downloaded, H::valid, T::ready) << "circleCheck" << "green"
                                    << QStringLiteral("محملة · اضغط للحذف") << "delete";
        // With an update waiting, tapping a downloaded surah fetches the newer recording. Without
        // the flag the same state would offer deletion.
        QTest::newRow("update") << surahState(1, S::downloaded, H::valid, T::ready, 1, {}, true) << "sync" << "accent"
                                << QStringLiteral("تحديث متاح · اضغط للتحديث") << "download";
    }
    void stateControls()
    {
        QFETCH(SurahDownloadState, state);
        const SurahStateControl c = surahStateControl(state);
        QTEST(c.icon, "icon");
        QTEST(c.tone, "tone");
        QTEST(c.label, "label");
        QTEST(surahControlActionName(c.action), "action");
        // While the ring shows, the tooltip says that a download is running. Other controls repeat
        // their label there.
        if (c.kind == SurahControlKind::progressRing)
            QCOMPARE(c.tooltip, QStringLiteral("جاري التحميل · اضغط للإيقاف"));
        else
            QCOMPARE(c.tooltip, c.label);
    }

    void playableRows_data()
    {
        QTest::addColumn<SurahDownloadState>("state");
        // Holds a SurahPlayback value as a number: 0 for none, 1 for playing, 2 for paused.
        QTest::addColumn<int>("playback");
        QTest::addColumn<bool>("playable");
        // A surah that isn't downloaded can still be played from the network.
        QTest::newRow("streams") << surahState(1, S::notDownloaded) << 0 << true;
        QTest::newRow("an update downloading keeps its older copy")
            << surahState(1, S::downloading, H::valid, T::ready, 0.5, 100, true) << 0 << true;
        // During a first download there is no older copy to fall back on, so the row can't be
        // played, unlike the update row above.
        QTest::newRow("a first download") << surahState(1, S::downloading) << 0 << false;
        QTest::newRow("broken") << surahState(1, S::notDownloaded, H::corrupt) << 0 << false;
        QTest::newRow("paused partial is not broken") << surahState(1, S::paused, H::partial) << 0 << true;
        // A row that is already playing or paused stays playable whatever its file looks like, as
        // this row and the next show.
        QTest::newRow("playing, whatever the download") << surahState(1, S::downloading) << 1 << true;
        QTest::newRow("paused mark, broken file") << surahState(1, S::failed, H::corrupt) << 2 << true;
    }
    void playableRows()
    {
        QFETCH(SurahDownloadState, state);
        QFETCH(int, playback);
        QTEST(surahRowPlayable(state, SurahPlayback(playback)), "playable");
    }

    void filtersAndPicks_data()
    {
        QTest::addColumn<SurahDownloadState>("state");
        // One place for each filter in that order: its letter when the state matches, '-' when it
        // doesn't. "Dd--" matches the first two filters.
        QTest::addColumn<QString>("filters"); // downloaded, downloading, missing, repair
        QTest::addColumn<bool>("pickable");
        QTest::newRow("not downloaded") << surahState(1, S::notDownloaded) << "--m-" << true;
        // A queued surah is listed under the downloading filter, although the download counts
        // leave it out.
        QTest::newRow("queued") << surahState(1, S::queued) << "-d--" << false;
        QTest::newRow("downloading") << surahState(1, S::downloading, H::downloading) << "-d--" << false;
        // A paused download shares that filter but may be picked, which resumes it; one that is
        // running or queued may not.
        QTest::newRow("paused partial") << surahState(1, S::paused, H::partial) << "-d--" << true;
        // A broken file appears under repair alone and not among the missing ones.
        QTest::newRow("broken partial") << surahState(1, S::notDownloaded, H::partial) << "---r" << true;
        // The audio is complete, but the surah can be picked because its timings are still to be
        // fetched.
        QTest::newRow("valid, timings missing") << surahState(1, S::downloaded, H::valid, T::missing) << "D---" << true;
        QTest::newRow("valid, ready") << surahState(1, S::downloaded, H::valid, T::ready) << "D---" << false;
        QTest::newRow("valid, surah only") << surahState(1, S::downloaded, H::valid, T::notNeeded) << "D---" << false;
        QTest::newRow("valid with an update") << surahState(1, S::downloaded, H::valid, T::ready, 1, {}, true) << "D---"
                                              << true;
        // The one state in the table that two filters show: the audio is saved while its timings
        // are on the way.
        QTest::newRow("timings downloading") << surahState(1, S::downloaded, H::valid, T::downloading) << "Dd--"
                                             << false;
    }
    void filtersAndPicks()
    {
        QFETCH(SurahDownloadState, state);
        QFETCH(QString, filters);
        // Starting from a QString makes each + append a character; adding the bare char16_t values
        // would add numbers. Comparing all four places at once also catches a filter that matches
        // when it shouldn't.
        const QString shown = QString(surahMatches(SurahFilter::downloaded, state) ? u'D' : u'-')
            + (surahMatches(SurahFilter::downloading, state) ? u'd' : u'-')
            + (surahMatches(SurahFilter::missing, state) ? u'm' : u'-')
            + (surahMatches(SurahFilter::repair, state) ? u'r' : u'-');
        QCOMPARE(shown, filters);
        // The all filter has to accept every row of the table.
        QVERIFY(surahMatches(SurahFilter::all, state));
        QTEST(surahPickable(state), "pickable");
    }

    void listsAndQueues()
    {
        // A voice with no list offers all 114; one offering 3 and 2 lists them in the Quran's order.
        const auto none = [](int s) { return SurahDownloadState::defaultFor(s); };
        QCOMPARE(visibleSurahs(allSurahs(), voiceOf(QStringLiteral("a")), SurahFilter::all, none).size(), 114);
        const Recitation two = voiceOf(QStringLiteral("two"), {3, 2});
        QCOMPARE(visibleSurahs(allSurahs(), two, SurahFilter::all, none), (QList<int>{2, 3}));
        // The queue puts surah 2 before 3 as well, although the voice lists them the other way
        // round.
        const QList<QuranQueueItem> queue = queueForReciter(two, allSurahs());
        QCOMPARE(queue, (QList<QuranQueueItem>{{QStringLiteral("two"), 2}, {QStringLiteral("two"), 3}}));
        // The voice's own list gives the total, here 2. A voice without one takes the total passed
        // in, 114.
        QCOMPARE(reciterSurahTotal(two), 2);
        QCOMPARE(reciterSurahTotal(voiceOf(QStringLiteral("a")), 114), 114);
        // Only the downloaded one under "downloaded".
        const auto states = [](int s) {
            return s == 3 ? surahState(3, S::downloaded, H::valid, T::ready) : SurahDownloadState::defaultFor(s);
        };
        QCOMPARE(visibleSurahs(allSurahs(), two, SurahFilter::downloaded, states), QList<int>{3});
        QCOMPARE(surahFilterEmptyText(SurahFilter::repair), QStringLiteral("لا توجد ملفات تحتاج إصلاحاً."));
        QCOMPARE(visibleCountLine(2, 114), QStringLiteral("2 من 114"));
    }

    // Follows "select all" through two taps, with surah 5 already picked by hand, and checks that
    // the second tap undoes the first.
    void selectAllTwice()
    {
        const auto states = [](int s) {
            if (s == 1)
                return surahState(1, S::downloaded, H::valid, T::ready); // complete: not collected
            if (s == 2)
                return surahState(2, S::downloading); // pending: not collected
            if (s == 4)
                return surahState(4, S::downloaded, H::valid, T::missing); // lacks timings
            return SurahDownloadState::defaultFor(s);
        };
        const QList<int> visible{1, 2, 3, 4, 5};
        const QList<int> candidates = selectAllCandidates(visible, states);
        // Surah 1 is complete and 2 is on its way. Surahs 3 and 5 have no file and 4 lacks its
        // timings, so these three remain.
        QCOMPARE(candidates, (QList<int>{3, 4, 5}));
        QList<int> picked{5};
        picked = toggleSelectAll(picked, candidates);
        // The first tap adds the candidates not yet picked, 3 and 4, after the 5 that was there.
        // Earlier picks keep their place and none is doubled.
        QCOMPARE(picked, (QList<int>{5, 3, 4}));
        // Every candidate is picked now, so the same call takes them all out again, including the
        // 5 picked by hand.
        picked = toggleSelectAll(picked, candidates);
        QVERIFY(picked.isEmpty());
        // With no candidates the picks stay as they are. An empty list must not pass for
        // "everything is picked", which would clear them.
        QCOMPARE(toggleSelectAll(QList<int>{7}, {}), QList<int>{7});
        // Three wordings: nothing picked, one surah, several.
        QCOMPARE(pickBarLabel(0), QStringLiteral("اختر السور"));
        QCOMPARE(pickBarLabel(1), QStringLiteral("تحميل 1 سورة"));
        QCOMPARE(pickBarLabel(2), QStringLiteral("تحميل 2 سور"));
    }

    void nowPlayingRows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("row"); // SurahPlayback of surah 2 of "voice"
        using St = QuranPlaybackStatus;
        // Loading and buffering mark the row as playing, so the mark doesn't flicker while the
        // sound is being fetched.
        QTest::newRow("loading") << int(St::loading) << int(SurahPlayback::playing);
        QTest::newRow("buffering") << int(St::buffering) << int(SurahPlayback::playing);
        QTest::newRow("playing") << int(St::playing) << int(SurahPlayback::playing);
        QTest::newRow("paused") << int(St::paused) << int(SurahPlayback::paused);
        // Once playback has completed, failed or gone idle, no row is marked.
        QTest::newRow("completed") << int(St::completed) << int(SurahPlayback::none);
        QTest::newRow("error") << int(St::error) << int(SurahPlayback::none);
        QTest::newRow("idle") << int(St::idle) << int(SurahPlayback::none);
    }
    void nowPlayingRows()
    {
        QFETCH(int, status);
        QFETCH(int, row);
        QuranAudioPlaybackState s;
        s.status = QuranPlaybackStatus(status);
        s.voiceId = QStringLiteral("voice");
        s.surahNumber = 2;
        const std::optional<NowPlaying> now = nowPlayingOf(s);
        // No now-playing value and a value that answers none for the row mean the same to the row,
        // so both are accepted.
        QCOMPARE(int(now ? now->forRow(QStringLiteral("voice"), 2) : SurahPlayback::none), row);
        if (now) {
            // Voice and surah must both match: the same surah in another voice stays unmarked, and
            // so does another surah of this voice.
            QCOMPARE(now->forRow(QStringLiteral("other"), 2), SurahPlayback::none);
            QCOMPARE(now->forRow(QStringLiteral("voice"), 3), SurahPlayback::none);
        }
        // Without a surah number nothing plays as far as the rows are concerned, whatever the
        // status says.
        s.surahNumber.reset();
        QVERIFY(!nowPlayingOf(s));
    }

    // Counts five surahs in different states, then checks equality, the pills and the count lines
    // made from such counts. One surah can add to several counts: surah 5 is valid, in progress
    // and has an update.
    void statsCountsAndPills()
    {
        QHash<int, SurahDownloadState> map;
        map.insert(1, surahState(1, S::downloaded, H::valid, T::ready));
        map.insert(2, surahState(2, S::queued));
        map.insert(3, surahState(3, S::paused, H::partial));
        map.insert(4, surahState(4, S::notDownloaded, H::partial));
        map.insert(5, surahState(5, S::downloading, H::valid, T::ready, 0.2, 100, true));
        const ReciterDownloadStats s = ReciterDownloadStats::of(map);
        // A queued surah counts nowhere; a paused partial is not broken.
        QCOMPARE(s.valid, 2);
        // Surahs 1 and 5 both hold valid files with timings, yet ready is 1: a surah whose update
        // is still downloading isn't counted.
        QCOMPARE(s.ready, 1);
        // Surah 5 alone. Surah 2 is only queued and surah 3 is paused.
        QCOMPARE(s.inProgress, 1);
        // Surah 4 alone: a partial file with no paused download behind it.
        QCOMPARE(s.broken, 1);
        QCOMPARE(s.updates, 1);
        ReciterDownloadStats same;
        same.valid = 2;
        same.ready = 1;
        same.inProgress = 1;
        same.broken = 1;
        same.updates = 1;
        QVERIFY(s == same);
        // Equal stats must have equal hashes, or a hash lookup would miss an entry that is there.
        QCOMPARE(qHash(s), qHash(same));
        same.updates = 2;
        QVERIFY(!(s == same));

        ReciterDownloadStats quiet;
        quiet.valid = 3;
        // With true, counts of zero give no pill, so quiet shows its valid count alone. With false
        // it still shows three. The stats in s have all five counts above zero and give five
        // pills.
        QCOMPARE(reciterStatPills(quiet, true).size(), 1);
        QCOMPARE(reciterStatPills(quiet, false).size(), 3);
        const QList<ReciterStatPill> all = reciterStatPills(s, true);
        QCOMPARE(all.size(), 5);
        QCOMPARE(all[3], (ReciterStatPill{QStringLiteral("إصلاح"), 1, QStringLiteral("red")}));
        // A total of zero gives 0 and not a division by zero.
        QCOMPARE(savedFraction(3, 0), 0.0);
        // The last argument is the number of pending downloads. At 0 the line ends with the word
        // for surah; otherwise the pending count takes its place.
        QCOMPARE(savedCountLine(3, 114, 0), QStringLiteral("محملة 3 من 114 سورة"));
        QCOMPARE(savedCountLine(3, 114, 2), QStringLiteral("محملة 3 من 114 · قيد التنزيل 2"));
        // The flag says whether the queue is paused and changes only the first half of the line.
        QCOMPARE(downloadQueueLine(4, true), QStringLiteral("التنزيل متوقف · 4 في القائمة"));
        QCOMPARE(downloadQueueLine(4, false), QStringLiteral("يجري التنزيل · 4 في القائمة"));
    }

    // Adds one capability at a time to the same voice and watches the line change from surah only,
    // to ayah by ayah, to word by word.
    void headerCapabilities()
    {
        Recitation r = voiceOf(QStringLiteral("a"));
        QCOMPARE(reciterCapabilityLine(r), r.riwayah + QStringLiteral(" · تشغيل السورة فقط"));
        // The audio type alone changes nothing: ayah by ayah also needs the timing read id set
        // next.
        r.audioType = QuranAudioType::surahWithAyahTimestamps;
        QCOMPARE(reciterCapabilityLine(r), r.riwayah + QStringLiteral(" · تشغيل السورة فقط"));
        r.timingReadId = 5;
        QCOMPARE(reciterCapabilityLine(r), r.riwayah + QStringLiteral(" · يدعم آية بآية"));
        // Word timings outrank ayah timings, so the line names the finer of the two.
        r.wordTimingSlug = QStringLiteral("slug");
        QCOMPARE(reciterCapabilityLine(r), r.riwayah + QStringLiteral(" · يتبع التلاوة كلمة بكلمة"));
    }

    void paletteFollowsTheChrome()
    {
        // Called without arguments, the palette has to agree with the chrome in use now, which is
        // why both are taken one after the other.
        const ReciterPaletteColours p = ReciterPalette::of();
        const MushafChrome chrome = AppColors::current();
        QCOMPARE(p.text, chrome.textPrimary());
        QCOMPARE(p.muted, chrome.textSecondary());
        QCOMPARE(p.card, chrome.card());
        QCOMPARE(p.outline, chrome.border());
        // Red and green are fixed colours passed through the chrome's tint, while text, card and
        // outline come from the chrome unchanged.
        QCOMPARE(p.red, chrome.tint(QColor::fromRgba(ReciterPalette::kRed)));
        QCOMPARE(p.green, chrome.tint(QColor::fromRgba(ReciterPalette::kGreen)));
        QCOMPARE(p.dark, chrome.isDark());
    }

    void switchToastTexts()
    {
        using O = QuranReciterSwitchOutcome;
        // The new voice can't be followed ayah by ayah, so the toast explains why the surah began
        // again.
        QCOMPARE(reciterSwitchToastText({O::fromSurahStart, std::nullopt}, std::nullopt),
                 QStringLiteral("هذا القارئ لا يدعم التحديد آية بآية، فبدأت السورة من أولها."));
        // The reason the switch was turned down comes first, then the name of the voice that goes
        // on.
        QCOMPARE(reciterSwitchToastText({O::kept, QStringLiteral("القارئ ب لم يسجّل سورة البقرة.")},
                                        QStringLiteral("القارئ أ")),
                 QStringLiteral("القارئ ب لم يسجّل سورة البقرة. تستمر التلاوة بصوت القارئ أ."));
        // With neither a reason nor a name the toast falls back to a general sentence.
        QCOMPARE(reciterSwitchToastText({O::kept, std::nullopt}, std::nullopt),
                 QStringLiteral("تستمر التلاوة بالصوت السابق."));
        // A switch that went through, changed nothing or found nothing playing needs no toast,
        // even when a voice name is at hand.
        QVERIFY(!reciterSwitchToastText({O::continued, std::nullopt}, QStringLiteral("x")));
        QVERIFY(!reciterSwitchToastText({O::unchanged, std::nullopt}, QStringLiteral("x")));
        QVERIFY(!reciterSwitchToastText({O::nothingPlaying, std::nullopt}, QStringLiteral("x")));
        // No window yet: nothing shown, nothing fails.
        showReciterSwitchToast({O::fromSurahStart, std::nullopt});
    }

    void transportBars()
    {
        using St = QuranPlaybackStatus;
        QuranAudioPlaybackState state;
        // 30 seconds in; with the 120-second duration used below that is a progress of 0.25.
        state.position = std::chrono::milliseconds(30'000);
        state.ayahNumber = 4;
        // An index outside the list shows no bar, even with a surah.
        QuranQueueSnapshot s = snapshotOf(2, -1, St::playing, 120'000);
        // snapshotOf leaves the surah unset for index -1, so it is set by hand to show that the
        // index decides.
        s.surahNumber = 1;
        QVERIFY(!reciterTransportBar(s, state, plainLabels).shown);
        QVERIFY(!reciterTransportBar(snapshotOf(2, 5, St::playing, 120'000), state, plainLabels).shown);
        // The index is valid here; the idle status is what hides the bar.
        QVERIFY(!reciterTransportBar(snapshotOf(2, 0, St::idle, 120'000), state, plainLabels).shown);

        // One item under repeat off: next is disabled, previous stays.
        TransportBar bar = reciterTransportBar(snapshotOf(1, 0, St::playing, 120'000), state, plainLabels);
        QVERIFY(bar.shown);
        // The title is the word for surah followed by the name that plainLabels returns.
        QCOMPARE(bar.title, QStringLiteral("سورة الاسم 1"));
        QCOMPARE(bar.titleSurah, 1);
        // The voice name comes from the labels, the ayah number from the playback state and not
        // from the queue.
        QCOMPARE(bar.status, QStringLiteral("صوت · الآية 4"));
        QCOMPARE(bar.progress, 0.25);
        QCOMPARE(bar.playIcon, PlayerIcon::pause);
        // An empty command means the button has nothing to do. The checks below read each command
        // that way.
        QVERIFY(!bar.commands.nextItem);
        QVERIFY(bar.commands.previousItem);
        QVERIFY(bar.commands.seekBy);
        QVERIFY(!bar.commands.previousAyah && !bar.commands.repeat);
        // Repeating the whole list doesn't enable next when the list has one item.
        QVERIFY(!reciterTransportBar(snapshotOf(1, 0, St::playing, 120'000, QuranRepeatMode::all), state, plainLabels)
                     .commands.nextItem);
        // On the last of two items next is off, because with repeat off there is nothing after it.
        QVERIFY(!reciterTransportBar(snapshotOf(2, 1, St::playing, 120'000), state, plainLabels).commands.nextItem);
        // The same position under repeat all has a next item again, since the list wraps round to
        // the first.
        QVERIFY(reciterTransportBar(snapshotOf(2, 1, St::playing, 120'000, QuranRepeatMode::all), state, plainLabels)
                    .commands.nextItem);
        // In the middle of the list next works without any repeat.
        QVERIFY(reciterTransportBar(snapshotOf(3, 1, St::playing, 120'000), state, plainLabels).commands.nextItem);

        // A stream without a duration: no scrubbing, no 10-second steps, progress 0.
        bar = reciterTransportBar(snapshotOf(2, 0, St::playing, std::nullopt), state, plainLabels);
        QVERIFY(!bar.seekable && !bar.commands.seekBy && !bar.commands.seekTo);
        QCOMPARE(bar.progress, 0.0);
        // Loading, buffering, paused, error.
        QCOMPARE(reciterTransportBar(snapshotOf(2, 0, St::loading, 1000), state, plainLabels).status,
                 QStringLiteral("جاري فتح التلاوة"));
        // A duration alone isn't enough for scrubbing: while the stream buffers the bar can't be
        // dragged.
        QVERIFY(!reciterTransportBar(snapshotOf(2, 0, St::buffering, 1000), state, plainLabels).seekable);
        QCOMPARE(reciterTransportBar(snapshotOf(2, 0, St::paused, 1000), state, plainLabels).status,
                 QStringLiteral("متوقف مؤقتاً · صوت"));
        QuranQueueSnapshot failed = snapshotOf(2, 0, St::error, 1000);
        QCOMPARE(reciterTransportBar(failed, state, plainLabels).status, QStringLiteral("تعذر التشغيل"));
        // After an error the play button carries the error icon.
        QCOMPARE(reciterTransportBar(failed, state, plainLabels).playIcon, PlayerIcon::error);

        // Three taps: off → all → one → off.
        TransportRepeatAction a = transportRepeatAction(QuranRepeatMode::off);
        QCOMPARE(a.label, QStringLiteral("التكرار: متوقّف"));
        QVERIFY(!a.selected);
        // Each call starts from the mode the one before it offered, just as repeated taps would.
        a = transportRepeatAction(a.next);
        QCOMPARE(a.label, QStringLiteral("تكرار القائمة"));
        QVERIFY(a.selected);
        a = transportRepeatAction(a.next);
        QCOMPARE(a.label, QStringLiteral("تكرار المقطع"));
        QCOMPARE(a.symbol, QStringLiteral("repeat.1"));
        // The third mode leads back to off, which closes the cycle.
        QCOMPARE(a.next, QuranRepeatMode::off);
    }

    // Each row names a portrait source and voice, the picture that must win, and whether it covers
    // its box or is fitted inside it.
    void portraitPictures_data()
    {
        QTest::addColumn<int>("kind"); // ReciterPortraitSource::Kind
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("voice");
        // The test turns 0 into "no width given", and the view's own width of 120 is used instead.
        QTest::addColumn<int>("decodeWidth"); // 0: the view's own
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("cover");
        using K = ReciterPortraitSource::Kind;
        QTest::newRow("a downloaded file") << int(K::file) << "/cache/a_1.img" << "qaloon_a" << 0 << "file" << true;
        QTest::newRow("a shipped asset") << int(K::asset) << "assets/images/reciters/a.png" << "qaloon_a" << 66
                                         << "asset" << true;
        // The two address rows differ only in the decode width: without one the picture is fitted
        // whole, with one it covers the box.
        QTest::newRow("an address, the view's size: fitted") << int(K::url) << "https://img.example/a.png"
                                                             << "qaloon_a" << 0 << "network" << false;
        QTest::newRow("an address at a decode width: covering") << int(K::url) << "https://img.example/a.png"
                                                                << "qaloon_a" << 66 << "network" << true;
        // Fetching this would open a local file, so the address is dropped and the fallback is
        // drawn.
        QTest::newRow("a file: address never reaches an image") << int(K::url) << "file:///etc/passwd" << "qaloon_a"
                                                                << 0 << "fallback" << true;
        QTest::newRow("plain http elsewhere is refused") << int(K::url) << "http://img.example/a.png" << "qaloon_a"
                                                         << 0 << "fallback" << true;
        QTest::newRow("nothing: the initial") << int(K::none) << "" << "qaloon_a" << 0 << "fallback" << true;
        // With no portrait the voice id decides: a tafsir voice gets its own art, others their
        // initial.
        QTest::newRow("nothing, a tafsir voice: its art") << int(K::none) << "" << "tafsir_voice_1" << 66
                                                          << "tafsir" << true;
    }
    void portraitPictures()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, voice);
        QFETCH(int, decodeWidth);
        const ReciterPortraitSource source{ReciterPortraitSource::Kind(kind), value};
        const std::optional<int> width = decodeWidth > 0 ? std::optional<int>(decodeWidth) : std::nullopt;
        // The second argument is the shipped asset path, absent here, so the alignment passed in
        // stays in force. The last is the view's width in pixels.
        const PortraitChoice c = choosePortraitPicture(source, std::nullopt, voice, width, {0, -1}, 120);
        QTEST(portraitPictureName(c.picture), "picture");
        QTEST(c.cover, "cover");
        // The initial and the tafsir art are drawn by the view, so they are the two choices
        // without an image address.
        QCOMPARE(c.source.isEmpty(), c.picture == PortraitPicture::fallback || c.picture == PortraitPicture::tafsirArt);
        if (!c.source.isEmpty()) {
            QCOMPARE(c.source.scheme(), QStringLiteral("image"));
            // The address carries the width to decode at: 66 where the row gives it, otherwise the
            // view's 120.
            QVERIFY(c.source.toString().contains(QString::number(decodeWidth > 0 ? decodeWidth : 120)));
        }
        // A shipped asset sets the crop: the first built-in voice's raised centre.
        const PortraitChoice aligned = choosePortraitPicture(source, QStringLiteral("assets/images/reciters/x.png"),
                                                             voice, width, {0.5, 0.5}, 120);
        // The alignment of (0.5, 0.5) passed in gives way to the asset's own.
        QCOMPARE(aligned.alignment, reciterAvatarImageAlignment(QStringLiteral("assets/images/reciters/x.png")));
    }

    void initialsAndCrops()
    {
        // Leading spaces are skipped, or the initial would be blank.
        QCOMPARE(reciterInitial(QStringLiteral("  محمود")), QStringLiteral("م"));
        // A letter with its vowel mark is one grapheme.
        QCOMPARE(reciterInitial(QStringLiteral("عَبد")), QStringLiteral("عَ"));
        // A name of spaces alone has no initial, just like an empty one.
        QCOMPARE(reciterInitial(QStringLiteral("   ")), QString());
        QCOMPARE(reciterInitial(QString()), QString());
        // A wide picture covering a square box, top centre; fitted, whole.
        QCOMPARE(portraitCoverRect({200, 100}, {50, 50}, {0, -1}), QRectF(-25, 0, 100, 50));
        // Covering takes the larger scale, 50/100 = 0.5, so the picture becomes 50 x 100. An
        // alignment of -1 puts the 50 surplus pixels below the box.
        QCOMPARE(portraitCoverRect({100, 200}, {50, 50}, {0, -1}), QRectF(0, 0, 50, 100));
        // At 1 the bottom edges meet, which moves the picture up by the whole surplus of 50.
        QCOMPARE(portraitCoverRect({100, 200}, {50, 50}, {0, 1}), QRectF(0, -50, 50, 100));
        // Fitting takes the smaller scale, 50/200 = 0.25, which gives 50 x 25. The 25 pixels left
        // over are split evenly, hence the 12.5 at the top.
        QCOMPARE(portraitFitRect({200, 100}, {50, 50}, {0, 0}), QRectF(0, 12.5, 50, 25));
    }

    void tafsirArt()
    {
        QCOMPARE(tafsirVoiceSurname(QStringLiteral("tafsir_mukhtasar_majlis")), QStringLiteral("المجلس"));
        QVERIFY(tafsirVoiceSurname(QStringLiteral("tafsir_mukhtasar_madarasa"))->size() > 0);
        // An unknown tafsir voice has no surname, which is different from an empty one.
        QVERIFY(!tafsirVoiceSurname(QStringLiteral("tafsir_unknown")));
        // The smallest art shows the icon alone, at half the side: 36 * 0.5 = 18.
        TafsirArtLayout l = tafsirArtLayout(36, true);
        QVERIFY(!l.innerFrame && !l.surname);
        QCOMPARE(l.iconSize, 18.0);
        // At 48 the inner frame appears but there is still no room for the surname.
        l = tafsirArtLayout(48, true);
        QVERIFY(l.innerFrame && !l.surname);
        l = tafsirArtLayout(64, true);
        QVERIFY(l.innerFrame && l.surname);
        // With the surname below it the icon shrinks to 0.36 of the side, 23.04 at 64.
        QCOMPARE(l.iconSize, 64 * 0.36);
        // Size alone doesn't bring the surname: the second argument has to allow it.
        QVERIFY(!tafsirArtLayout(64, false).surname);
        // Without a given side the layout takes 48.
        QCOMPARE(tafsirArtLayout(std::nullopt, true).side, 48.0);
    }
};

// Provides the application object for these tests; the moc include that follows holds the code
// Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(TstReciterRules)
#include "tst_reciter_rules.moc"
