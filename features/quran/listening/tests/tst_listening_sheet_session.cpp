#include "features/quran/listening/listening_sheet_session.h"
#include "features/quran/listening/scripted_listening_ports.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace sq;
using namespace sq::listening_testing;

namespace {

class RecordedCommands final : public ListeningPanelCommands
{
public:
    QStringList calls;
    QFuture<void> pause() override { return record(QStringLiteral("pause")); }
    QFuture<void> resume() override { return record(QStringLiteral("resume")); }
    QFuture<void> downloadSurah(int surah) override { return record(QStringLiteral("download %1").arg(surah)); }
    QFuture<void> deleteSurah(int surah) override { return record(QStringLiteral("delete %1").arg(surah)); }
    QFuture<void> repairSurah(int surah) override { return record(QStringLiteral("repair %1").arg(surah)); }

private:
    QFuture<void> record(const QString& call)
    {
        calls << call;
        return done();
    }
};

// The reader in surah 2 on page 50; the panel's surah state and the engine as each row sets.
struct Opened
{
    Opened() { session = std::make_unique<ListeningSheetSession>(services(), commands); }
    ListeningSetupServices services() { return {&quran, &engine, &downloads, nullptr}; }

    FakeQuran quran;
    FakeEngine engine;
    FakeDownloads downloads;
    RecordedCommands commands;
    std::unique_ptr<ListeningSheetSession> session;
};

enum class Form { notSaved, saved, broken, downloading };

SurahDownloadState stateOf(Form form, int surah)
{
    SurahDownloadState state = SurahDownloadState::defaultFor(surah);
    switch (form) {
    case Form::notSaved:
        break;
    case Form::saved:
        state.status = SurahDownloadStatus::downloaded;
        state.timingStatus = TimingDownloadStatus::ready;
        state.cacheHealth = QuranAudioCacheHealth::valid;
        break;
    case Form::broken:
        state.status = SurahDownloadStatus::failed;
        state.cacheHealth = QuranAudioCacheHealth::corrupt;
        break;
    case Form::downloading:
        state.status = SurahDownloadStatus::downloading;
        state.cacheHealth = QuranAudioCacheHealth::downloading;
        state.progress = 0.3;
        break;
    }
    return state;
}

QuranAudioPlaybackState playbackOf(QuranPlaybackStatus status, int surah)
{
    QuranAudioPlaybackState state;
    state.status = status;
    state.surahNumber = surah;
    state.voiceId = QStringLiteral("timed");
    return state;
}

} // namespace

class TestListeningSheetSession : public QObject
{
    Q_OBJECT

private slots:
    // The primary button: a broken copy is repaired first, the reader's surah playing or
    // loading pauses, paused resumes, anything else asks the reader to play it.
    void primaryButtonRunsOneCommand_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QuranPlaybackStatus>("status");
        QTest::addColumn<int>("playingSurah");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("playRequests");
        QTest::newRow("broken while playing") << Form::broken << QuranPlaybackStatus::playing << 2 << "repair 2" << 0;
        QTest::newRow("playing") << Form::saved << QuranPlaybackStatus::playing << 2 << "pause" << 0;
        QTest::newRow("buffering") << Form::notSaved << QuranPlaybackStatus::buffering << 2 << "pause" << 0;
        QTest::newRow("paused") << Form::saved << QuranPlaybackStatus::paused << 2 << "resume" << 0;
        QTest::newRow("idle") << Form::saved << QuranPlaybackStatus::idle << 0 << "" << 1;
        QTest::newRow("another surah playing") << Form::saved << QuranPlaybackStatus::playing << 3 << "" << 1;
        QTest::newRow("another surah paused") << Form::notSaved << QuranPlaybackStatus::paused << 3 << "" << 1;
    }
    void primaryButtonRunsOneCommand()
    {
        QFETCH(Form, form);
        QFETCH(QuranPlaybackStatus, status);
        QFETCH(int, playingSurah);
        QFETCH(QString, call);
        QFETCH(int, playRequests);
        Opened o;
        o.downloads.states.insert(2, stateOf(form, 2));
        o.engine.state = playbackOf(status, playingSurah);
        QSignalSpy plays(o.session.get(), &ListeningSheetSession::playRequested);
        o.session->pressPrimary();
        QCOMPARE(o.commands.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(plays.count(), playRequests);
        if (playRequests)
            QCOMPARE(plays.first().first().toInt(), 2);
    }

    // The action: a saved copy is deleted, a broken one repaired, else downloaded; nothing
    // during a download.
    void actionFollowsTheCopy_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("label");
        QTest::newRow("saved") << Form::saved << "delete 2" << "حذف";
        QTest::newRow("broken") << Form::broken << "repair 2" << "إصلاح";
        QTest::newRow("not saved") << Form::notSaved << "download 2" << "تحميل";
        QTest::newRow("downloading") << Form::downloading << "" << "تحميل";
    }
    void actionFollowsTheCopy()
    {
        QFETCH(Form, form);
        QFETCH(QString, call);
        QFETCH(QString, label);
        Opened o;
        o.downloads.states.insert(2, stateOf(form, 2));
        QCOMPARE(o.session->panel().value(QStringLiteral("actionLabel")).toString(), label);
        const std::optional<PanelAction> ran = o.session->pressAction();
        QCOMPARE(ran.has_value(), !call.isEmpty());
        QCOMPARE(o.commands.calls, call.isEmpty() ? QStringList() : QStringList{call});
    }

    // The panel follows the reader's surah; a selected voice gone from the catalogue is
    // named "القارئ" and breaks nothing; a surah outside the book shows the first.
    void panelFollowsTheReader()
    {
        Opened o;
        QCOMPARE(o.session->panel().value(QStringLiteral("surahLabel")).toString(), QStringLiteral("البقرة"));
        o.quran.surah = 3;
        o.downloads.selected = QStringLiteral("gone");
        QSignalSpy changed(o.session.get(), &ListeningSheetSession::panelChanged);
        o.session->refresh();
        QCOMPARE(changed.count(), 1);
        const QVariantMap panel = o.session->panel();
        QCOMPARE(panel.value(QStringLiteral("surahLabel")).toString(), QStringLiteral("سورة3"));
        QCOMPARE(panel.value(QStringLiteral("voiceName")).toString(), QStringLiteral("القارئ"));
        o.quran.surah = 0;
        QCOMPARE(o.session->panelInputs().surah, 1);
    }

    // The engine's reports redraw the sheet only when what it shows of them changes: a
    // position report alone (20 a second while playing) draws nothing.
    void positionReportsDoNotRedraw()
    {
        Opened o;
        o.engine.state = playbackOf(QuranPlaybackStatus::playing, 2);
        QSignalSpy changed(o.session.get(), &ListeningSheetSession::panelChanged);
        o.session->engineChanged();
        QCOMPARE(changed.count(), 1);
        for (int tick = 1; tick <= 20; ++tick) {
            o.engine.state.position = AudioDuration(tick * 50'000);
            o.session->engineChanged();
        }
        QCOMPARE(changed.count(), 1);
        o.engine.state.ayahNumber = 7;
        o.session->engineChanged();
        QCOMPARE(changed.count(), 2);
        o.engine.state.status = QuranPlaybackStatus::paused;
        o.session->engineChanged();
        QCOMPARE(changed.count(), 3);
    }

    // The reader's surah playing with a length: its progress in the panel follows the reports,
    // the sheet itself is not drawn again.
    void positionReportsMoveOnlyThePanel()
    {
        Opened o;
        o.downloads.selected = QStringLiteral("timed");
        o.engine.state = playbackOf(QuranPlaybackStatus::playing, 2);
        o.engine.state.duration = AudioDuration(100 * 50'000);
        o.session->engineChanged();
        QSignalSpy redrawn(o.session->state(), &ListeningSetupState::changed);
        QSignalSpy panel(o.session.get(), &ListeningSheetSession::panelChanged);
        for (int tick = 1; tick <= 20; ++tick) {
            o.engine.state.position = AudioDuration(tick * 50'000);
            o.session->engineChanged();
        }
        QCOMPARE(redrawn.count(), 0);
        QCOMPARE(panel.count(), 20);
        QCOMPARE(o.session->panel().value(QStringLiteral("progress")).toDouble(), 0.2);
        o.engine.state.ayahNumber = 7;
        o.session->engineChanged();
        QCOMPARE(redrawn.count(), 1);
    }

    // Opened before the reader's surahs were read, the sheet is seeded again once they are:
    // the range runs over the reader's surah, not over a one-ayah placeholder.
    void seededAgainWhenTheSurahsArrive()
    {
        FakeQuran quran;
        quran.surahList.clear();
        FakeEngine engine;
        FakeDownloads downloads;
        RecordedCommands commands;
        ListeningSheetSession session({&quran, &engine, &downloads, nullptr}, commands);
        QVERIFY(!session.state()->surahsLoaded());
        QCOMPARE(session.state()->toAyah(), 1);
        quran.surahList = allSurahs();
        session.refresh();
        QVERIFY(session.state()->surahsLoaded());
        QCOMPARE(session.state()->surahNum(), 2);
        QCOMPARE(session.state()->toAyah(), 286);
        // Only once: a later change keeps what was chosen since.
        session.state()->nudgeAyah(-10, false);
        session.refresh();
        QCOMPARE(session.state()->toAyah(), 276);
    }

    // The tafsir section: only while the tafsir audio is shown and has voices; a row per voice
    // in order with the selected one marked; its switches reach the tafsir audio.
    void tafsirSectionFollowsTheTafsirAudio_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("voices");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown, two voices") << true << 2 << true;
        QTest::newRow("not shown") << false << 2 << false;
        QTest::newRow("shown, no voices") << true << 0 << false;
    }
    void tafsirSectionFollowsTheTafsirAudio()
    {
        QFETCH(bool, answers);
        QFETCH(int, voices);
        QFETCH(bool, shown);
        FakeTafsir tafsir;
        tafsir.isShown = answers;
        tafsir.voiceList = tafsir.voiceList.mid(0, voices);
        ListeningTafsirSection section(tafsir);
        QCOMPARE(section.shown(), shown);
        const QVariantList rows = section.rows();
        QCOMPARE(rows.size(), shown ? 2 : 0);
        if (!shown)
            return;
        QCOMPARE(rows[0].toMap().value("subtitle").toString(), QStringLiteral("الصوت المختار · تنزيلاته وسوره"));
        QVERIFY(rows[0].toMap().value("selected").toBool());
        QCOMPARE(rows[1].toMap().value("subtitle").toString(), QStringLiteral("تنزيلاته وسوره"));
        QVERIFY(section.withRecitationSubtitle().contains(QStringLiteral("برواية حفص عن عاصم ثم تفسيرها")));
        QVERIFY(section.withRecitation());
        section.setWithRecitation(false);
        section.setContinues(true);
        QCOMPARE(tafsir.calls, (QStringList{"tafsirOnly 1", "continue 1"}));
        QVERIFY(!section.withRecitation());
        QVERIFY(section.continues());
    }

    // A session without tafsir audio has no section.
    void aSessionWithoutTafsirAudioHasNoSection()
    {
        Opened o;
        QCOMPARE(o.session->tafsir(), nullptr);
        FakeTafsir tafsir;
        ListeningSheetSession withTafsir(o.services(), o.commands, &tafsir);
        QVERIFY(withTafsir.tafsir() && withTafsir.tafsir()->shown());
    }

    // The session ends with the sheet: a start waiting on the voice goes no further.
    void endingTheSessionStopsAStartInFlight()
    {
        Opened o;
        o.engine.heldReciter = std::make_shared<QPromise<void>>();
        o.session->state()->start();
        QCOMPARE(o.engine.calls, QStringList{QStringLiteral("setReciter timed")});
        o.session.reset();
        o.engine.heldReciter->finish();
        QTest::qWait(20);
        QCOMPARE(o.engine.calls, QStringList{QStringLiteral("setReciter timed")});
    }
};

QTEST_GUILESS_MAIN(TestListeningSheetSession)
#include "tst_listening_sheet_session.moc"
