/*
 * Checks how the current surah's panel follows from its inputs: the stored state, the selected
 * voice and the playback go into currentSurahPanelView, and currentSurahPrimaryCommand turns that
 * view and the playback into the button's command. The stored helper builds the download states,
 * FakeDownloads supplies one timed and one untimed voice, and two tables drive the combinations.
 * Texts are compared exactly, so a changed wording or rounding in the panel fails here.
 */
#include "core/numerals/numerals.h"
#include "features/quran/listening/current_surah_audio_panel.h"
#include "features/quran/listening/scripted_listening_ports.h"

#include <QtTest/QTest>

using namespace sq;
using namespace sq::listening_testing;

namespace {

enum class Stored { saved, notSaved, broken, downloading, pausedHalfWay, updated };

// Each kind starts from the default state of surah 2, the surah shown by the panels here, and sets
// just the fields that make it differ; notSaved is that default unchanged.
SurahDownloadState stored(Stored kind)
{
    SurahDownloadState state = SurahDownloadState::defaultFor(2);
    switch (kind) {
    case Stored::saved:
        state.status = SurahDownloadStatus::downloaded;
        state.timingStatus = TimingDownloadStatus::ready;
        state.cacheHealth = QuranAudioCacheHealth::valid;
        break;
    case Stored::notSaved:
        break;
    case Stored::broken:
        // Broken differs from paused half-way in both fields, corrupt and failed against partial
        // and paused, and of the two only broken is expected to ask for a repair.
        state.cacheHealth = QuranAudioCacheHealth::corrupt;
        state.status = SurahDownloadStatus::failed;
        break;
    case Stored::downloading:
        state.status = SurahDownloadStatus::downloading;
        state.cacheHealth = QuranAudioCacheHealth::downloading;
        state.progress = 0.426;
        break;
    case Stored::pausedHalfWay:
        state.status = SurahDownloadStatus::paused;
        state.cacheHealth = QuranAudioCacheHealth::partial;
        break;
    case Stored::updated:
        state.status = SurahDownloadStatus::downloaded;
        state.cacheHealth = QuranAudioCacheHealth::valid;
        state.updateAvailable = true;
        break;
    }
    return state;
}

} // namespace

class TestCurrentSurahAudioPanel : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void aVoiceGoneFromTheCatalogue();
    void playingVoiceShownOverTheSelected();
    void primaryCommands_data();
    void primaryCommands();
    void stacksBelow330();
};

void TestCurrentSurahAudioPanel::lines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("voice");
    QTest::addColumn<int>("playingSource"); // -1 not current, 0 no source yet, 1 local, 2 stream, 3 older copy
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("actionEnabled");
    QTest::addColumn<double>("progress");
    // While the surah is not current the bar follows storage: 1.0 when downloaded, 0.0 when not,
    // and the download's own fraction while it runs.
    QTest::newRow("saved, idle") << int(Stored::saved) << u"timed"_qs << -1 << u"محفوظة على الجهاز"_qs
                                 << u"آية بآية جاهزة"_qs << u"حذف"_qs << true << 1.0;
    QTest::newRow("not saved, timed voice") << int(Stored::notSaved) << u"timed"_qs << -1
                                            << u"غير محفوظة · يمكن البث"_qs << u"تحتاج توقيتات الآيات للتكرار"_qs
                                            << u"تحميل"_qs << true << 0.0;
    // Same storage as the row before: the voice's audio type alone changes the detail line from
    // needing timings to playing whole surahs only.
    QTest::newRow("not saved, untimed voice") << int(Stored::notSaved) << u"untimed"_qs << -1
                                              << u"غير محفوظة · يمكن البث"_qs << u"تشغيل سورة فقط"_qs << u"تحميل"_qs
                                              << true << 0.0;
    QTest::newRow("broken") << int(Stored::broken) << u"timed"_qs << -1 << u"غير محفوظة · يمكن البث"_qs
                            << u"التنزيل يحتاج إصلاحاً"_qs << u"إصلاح"_qs << true << 0.0;
    // The only row with the action disabled, though its label stays that of a download. The text
    // rounds 42.6% to 43% while the bar keeps 0.426.
    QTest::newRow("downloading") << int(Stored::downloading) << u"timed"_qs << -1 << u"غير محفوظة · يمكن البث"_qs
                                 << u"جاري التنزيل 43%"_qs << u"تحميل"_qs << false << 0.426;
    // A partial download offers to download, not to repair, and its bar stays at 0.0.
    QTest::newRow("paused half-way is not broken") << int(Stored::pausedHalfWay) << u"untimed"_qs << -1
                                                   << u"غير محفوظة · يمكن البث"_qs << u"تشغيل سورة فقط"_qs
                                                   << u"تحميل"_qs << true << 0.0;
    QTest::newRow("update available") << int(Stored::updated) << u"timed"_qs << -1 << u"محفوظة على الجهاز"_qs
                                      << u"تحديث متاح · تسجيل أحدث لهذه السورة"_qs << u"حذف"_qs << true << 1.0;
    // From here on the surah is the current one: the bar shows position over duration, 25 s of 100
    // s = 0.25, in place of the stored progress, so even a fully saved surah shows 0.25.
    QTest::newRow("current, no source yet") << int(Stored::notSaved) << u"timed"_qs << 0 << u"غير محفوظة"_qs
                                            << u"تحتاج توقيتات الآيات للتكرار"_qs << u"تحميل"_qs << true << 0.25;
    QTest::newRow("current, from the device") << int(Stored::saved) << u"timed"_qs << 1 << u"تشغيل من الجهاز"_qs
                                              << u"آية بآية جاهزة"_qs << u"حذف"_qs << true << 0.25;
    QTest::newRow("current, streamed") << int(Stored::notSaved) << u"timed"_qs << 2 << u"تشغيل بالبث المباشر"_qs
                                       << u"تحتاج توقيتات الآيات للتكرار"_qs << u"تحميل"_qs << true << 0.25;
    // Source 3 plays a local file as source 1 does, but also sets the outdated-copy flag, which
    // must win in the source line.
    QTest::newRow("current, an older kept copy") << int(Stored::updated) << u"timed"_qs << 3
                                                 << u"نسخة محفوظة أقدم · دون تتبع الآيات"_qs
                                                 << u"تحديث متاح · تسجيل أحدث لهذه السورة"_qs << u"حذف"_qs << true
                                                 << 0.25;
}

void TestCurrentSurahAudioPanel::lines()
{
    QFETCH(int, kind);
    QFETCH(QString, voice);
    QFETCH(int, playingSource);
    QFETCH(QString, source);
    QFETCH(QString, detail);
    QFETCH(QString, action);
    QFETCH(bool, actionEnabled);
    QFETCH(double, progress);
    FakeDownloads downloads;
    // The playback is engaged in every row, so the arrow accesses below are valid; for -1 it stays
    // a default state, which must not count as playing surah 2.
    CurrentSurahPanelInputs inputs{2, u"البقرة"_qs, stored(Stored(kind)), voice, QuranAudioPlaybackState()};
    if (playingSource >= 0) {
        inputs.playback->surahNumber = 2;
        inputs.playback->voiceId = voice;
        inputs.playback->status = QuranPlaybackStatus::paused;
        inputs.playback->position = std::chrono::seconds(25);
        inputs.playback->duration = std::chrono::seconds(100);
        // Source 0 matches neither test, so the source kind stays as the default state has it.
        if (playingSource == 1 || playingSource == 3)
            inputs.playback->sourceKind = QuranAudioSourceKind::localFile;
        if (playingSource == 2)
            inputs.playback->sourceKind = QuranAudioSourceKind::streamUrl;
        inputs.playback->playingOutdatedCopy = playingSource == 3;
    }
    const CurrentSurahPanelView view = currentSurahPanelView(inputs, downloads);
    QCOMPARE(view.sourceLine, source);
    QCOMPARE(view.detailLine, detail);
    QCOMPARE(view.actionLabel, action);
    QCOMPARE(view.actionEnabled, actionEnabled);
    // The primary button and the action are enabled together in these rows, and both are off only
    // while downloading.
    QCOMPARE(view.primaryEnabled, actionEnabled);
    QCOMPARE(view.progress, progress);
    QCOMPARE(view.statusText(), source + u" · "_qs + detail);
}

void TestCurrentSurahAudioPanel::aVoiceGoneFromTheCatalogue()
{
    FakeDownloads downloads;
    // The id "gone" belongs to neither fake voice, so recitationOrNull finds nothing, and nullopt
    // leaves the panel without any playback.
    CurrentSurahPanelInputs inputs{2, u"البقرة"_qs, stored(Stored::broken), u"gone"_qs, std::nullopt};
    const CurrentSurahPanelView view = currentSurahPanelView(inputs, downloads);
    QCOMPARE(view.voiceName, u"القارئ"_qs);
    QVERIFY(view.riwayah.isEmpty());
    // The repair comes from the stored state, so it is still offered when the voice is unknown.
    QCOMPARE(view.primary, PanelPrimary::repair);
    QCOMPARE(view.detailLine, u"التنزيل يحتاج إصلاحاً"_qs);
}

void TestCurrentSurahAudioPanel::playingVoiceShownOverTheSelected()
{
    FakeDownloads downloads;
    CurrentSurahPanelInputs inputs{2, u"البقرة"_qs, stored(Stored::saved), u"timed"_qs, QuranAudioPlaybackState()};
    inputs.playback->surahNumber = 2;
    inputs.playback->voiceId = u"untimed"_qs;
    inputs.playback->status = QuranPlaybackStatus::playing;
    QCOMPARE(currentSurahPanelView(inputs, downloads).voiceName, u"قارئ untimed"_qs);
    // A playing voice that left the catalogue falls back to the selected one.
    inputs.playback->voiceId = u"gone"_qs;
    QCOMPARE(currentSurahPanelView(inputs, downloads).voiceName, u"قارئ timed"_qs);
    // The fallback concerns the name only: surah 2 is still playing, so the button still shows
    // pause.
    QCOMPARE(currentSurahPanelView(inputs, downloads).primary, PanelPrimary::pause);
}

void TestCurrentSurahAudioPanel::primaryCommands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status"); // -1: no engine
    QTest::addColumn<bool>("thisSurah");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("primary");
    // Face and command differ here: the button shows pause because the surah is playing, yet a
    // press repairs, as broken storage comes before playback when the command is chosen.
    QTest::newRow("broken repairs") << int(Stored::broken) << int(QuranPlaybackStatus::playing) << true
                                    << int(PanelPrimaryCommand::repair) << int(PanelPrimary::pause);
    QTest::newRow("playing pauses") << int(Stored::saved) << int(QuranPlaybackStatus::playing) << true
                                    << int(PanelPrimaryCommand::pause) << int(PanelPrimary::pause);
    // While buffering the button shows a spinner, but a press still pauses.
    QTest::newRow("loading pauses") << int(Stored::saved) << int(QuranPlaybackStatus::buffering) << true
                                    << int(PanelPrimaryCommand::pause) << int(PanelPrimary::spinner);
    QTest::newRow("paused resumes") << int(Stored::saved) << int(QuranPlaybackStatus::paused) << true
                                    << int(PanelPrimaryCommand::resume) << int(PanelPrimary::play);
    // Playback is on surah 3 while the panel shows surah 2, so a press asks to play surah 2 and
    // does not pause the other one.
    QTest::newRow("another surah plays: the callback") << int(Stored::saved) << int(QuranPlaybackStatus::playing) << false
                                                       << int(PanelPrimaryCommand::playCallback) << int(PanelPrimary::play);
    QTest::newRow("no engine: the callback") << int(Stored::notSaved) << -1 << false
                                             << int(PanelPrimaryCommand::playCallback) << int(PanelPrimary::play);
}

void TestCurrentSurahAudioPanel::primaryCommands()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, thisSurah);
    QFETCH(int, command);
    QFETCH(int, primary);
    FakeDownloads downloads;
    CurrentSurahPanelInputs inputs{2, u"البقرة"_qs, stored(Stored(kind)), u"timed"_qs, std::nullopt};
    // A status of -1 is never cast: the playback stays nullopt, which is the case without an
    // engine.
    if (status >= 0) {
        inputs.playback = QuranAudioPlaybackState();
        inputs.playback->status = QuranPlaybackStatus(status);
        inputs.playback->surahNumber = thisSurah ? 2 : 3;
    }
    const CurrentSurahPanelView view = currentSurahPanelView(inputs, downloads);
    QCOMPARE(int(view.primary), primary);
    QCOMPARE(int(currentSurahPrimaryCommand(view, inputs.playback)), command);
}

void TestCurrentSurahAudioPanel::stacksBelow330()
{
    // The bound is exclusive: 329 is stacked, and 330 is already wide enough not to be.
    QVERIFY(currentSurahPanelStacked(329));
    QVERIFY(!currentSurahPanelStacked(330));
}

// No application object is created; these tests call plain functions and need no event loop.
QTEST_APPLESS_MAIN(TestCurrentSurahAudioPanel)
#include "tst_current_surah_audio_panel.moc"
