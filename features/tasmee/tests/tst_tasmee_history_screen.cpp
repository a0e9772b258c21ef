// The recitation history screen's texts and its state over a store in a temporary folder: the
// load (a spot also stale listed once, every sitting counted, names by number without the
// Quran text), clips offered from 8000 bytes with a sitting id, a failing deletion bringing
// its row back, the clearing with its recordings, the last load winning, and the ayah opened
// only with a page; a clip waits until a running recitation has paused.

#include "core/async/clock.h"
#include "core/audio/testing/fake_audio_player.h"
#include "core/registry/service_registry.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"
#include "features/tasmee/history/tasmee_history_sheets.h"
#include "features/tasmee/history/tasmee_history_state.h"
#include "features/tasmee/history/tasmee_history_text.h"
#include "features/tasmee/voice/tasmee_voice_store.h"
#include "packages/quran_audio/tests/audio_service_rig.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A fixed 24 hours, for setting sittings back from the clock's now. The tests of calendar days use
// at() instead, since two moments less than this apart can still fall on different dates.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// A moment in March 2026 in local time; only the day and the time vary, so rows with the same day
// number share a date.
QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Builds flags from their text form: word indices from 0 joined by commas, a star marking a word
// as missed too. "0,1*" gives the flagged words 0 and 1 and the missed word 1, so a missed word is
// counted in both lists.
TasmeeUnitFlags flagsOf(const QString& text)
{
    return tasmeeDecodeFlags(text);
}

} // namespace

// Each test gets a fresh folder, clock and installed repository from init(). The tests over the
// store write their sittings through writeSitting() before creating the state, because the state
// starts loading when it is constructed; settle() then waits for that load. The text functions are
// tested directly, without the store.
class TstTasmeeHistoryScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::TempAppFolders> m_folders;
    // The repository is built from this clock, so it must exist before installStore() runs, and
    // cleanup() resets it only after the repository is uninstalled.
    std::unique_ptr<ManualClock> m_clock;

    TasmeeHistoryRepository& installStore()
    {
        auto repository = std::make_unique<TasmeeHistoryRepository>(m_folders->file(u"h.db"_s), *m_clock);
        // Taken before the move, which leaves the local pointer empty. The object itself stays
        // where it is, so the reference holds until another repository, or null, is installed.
        TasmeeHistoryRepository& made = *repository;
        TasmeeHistoryRepository::installForTesting(std::move(repository));
        return made;
    }

    // Blocks until the write has finished, so a state created on the next line already finds the
    // sitting. The voice argument only sets the byte count stored with the sitting; a recording on
    // disk takes a separate call to writeVoice().
    void writeSitting(const QString& id, qint64 startedAt, QList<TasmeeUnitDraft> units, std::optional<qint64> voice = {})
    {
        TasmeeSittingDraft s;
        s.id = id;
        s.startedAtMs = startedAt;
        s.seconds = 125;
        s.title = u"صفحة 3"_s;
        s.units = std::move(units);
        s.keptVoiceBytes = voice;
        TasmeeSittingWriter(TasmeeHistoryRepository::instance()).write(s).waitForFinished();
    }

    // All units are in surah 2 on page 3, so the ayah number alone tells them apart. A clip length
    // of 0 leaves the unit without a clip; any other clip begins at 0 and is keyed by its ayah.
    static TasmeeUnitDraft unit(int ayah, const QString& flags = {}, qint64 clipLength = 0)
    {
        TasmeeUnitDraft u{.surah = 2, .ayah = ayah, .label = QString::number(ayah), .page = 3};
        u.flags = flagsOf(flags);
        if (clipLength > 0)
            u.clip = TasmeeVoiceClip{tasmeeAyahKey(2, ayah), 0, clipLength};
        return u;
    }

    // A quarter of a second of the sitting's voice; its path.
    static QString writeVoice(TasmeeVoiceStore& voices, const QString& sittingId)
    {
        // Dereferenced unchecked: the store must have a path to give for this id.
        const QString path = *voices.fileFor(sittingId);
        QFile pcm(path);
        if (pcm.open(QIODevice::WriteOnly))
            pcm.write(QByteArray(8000, '\1'));
        return path;
    }

    // Runs the event loop until loading() turns false, for at most five seconds. It returns false
    // on a timeout, so callers wrap it in QVERIFY to stop the test there.
    static bool settle(TasmeeHistoryState& state)
    {
        return QTest::qWaitFor([&] { return !state.loading(); }, 5000);
    }

private slots:
    // The order matters: the repository needs the folder for its file and the clock for its time.
    // Now is 18:00 on 20 March, and sittings are dated back from it.
    void init()
    {
        m_folders = std::make_unique<testing::TempAppFolders>();
        m_clock = std::make_unique<ManualClock>(at(20, 18, 0).toMSecsSinceEpoch());
        installStore();
    }
    // The reverse of init(): the repository goes first, while its clock and the folder with its
    // database file still exist.
    void cleanup()
    {
        TasmeeHistoryRepository::installForTesting(nullptr);
        m_clock.reset();
        m_folders.reset();
    }

    void since_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 minutes ago") << at(20, 17, 30) << at(20, 18, 0) << u"قبل قليل"_s;
        // A time in the future, as after the device's clock was set back, reads like a recent one
        // and gives no negative span.
        QTest::newRow("later than now") << at(20, 19, 0) << at(20, 18, 0) << u"قبل قليل"_s;
        QTest::newRow("15:05 today") << at(20, 15, 5) << at(20, 18, 0) << u"اليوم 3:05 م"_s;
        // Midnight's hour is written as 12 on the twelve-hour clock, not 0; the noon row checks
        // the same for the afternoon.
        QTest::newRow("00:07 today") << at(20, 0, 7) << at(20, 9, 0) << u"اليوم 12:07 ص"_s;
        QTest::newRow("noon today") << at(20, 12, 0) << at(20, 18, 0) << u"اليوم 12:00 م"_s;
        // Only two hours apart, but midnight lies between them: the date decides, not the hours.
        QTest::newRow("late yesterday, two hours ago") << at(19, 23, 30) << at(20, 1, 30) << u"منذ يوم"_s;
        // 50 hours hold just two full days, yet 17 to 20 March is three dates, so the text says
        // three.
        QTest::newRow("three days by the calendar") << at(17, 23, 0) << at(20, 1, 0) << u"منذ 3 أيام"_s;
    }
    void since()
    {
        QFETCH(QDateTime, when);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(tasmeeSince(when, now), text);
    }

    void durations_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // The Arabic noun changes with the number: its own forms for one and two, the plural from
        // 3 to 10, another form from 11. From 30 days the count is in whole months of 30 days with
        // the rest dropped: 89 / 30 gives 2, 90 / 30 gives 3 and 365 / 30 gives 12.
        for (const auto& [days, text] : QList<std::pair<int, QString>>{
                 {0, u"اليوم"_s}, {1, u"منذ يوم"_s}, {2, u"منذ يومين"_s}, {3, u"منذ 3 أيام"_s},
                 {10, u"منذ 10 أيام"_s}, {11, u"منذ 11 يوماً"_s}, {29, u"منذ 29 يوماً"_s}, {30, u"منذ شهر"_s},
                 {45, u"منذ شهر"_s}, {60, u"منذ شهرين"_s}, {89, u"منذ شهرين"_s}, {90, u"منذ 3 أشهر"_s},
                 {365, u"منذ 12 أشهر"_s}})
            QTest::addRow("days %d", days) << u"days"_s << qint64(days) << text;
        QTest::newRow("hours 59 min") << u"hours"_s << qint64(59 * 60) << u"59 د"_s;
        QTest::newRow("hours 60 min") << u"hours"_s << qint64(60 * 60) << u"1 س"_s;
        // tasmeeHours() drops the minutes once there is a whole hour: 119 minutes read as 1 hour.
        // tasmeeLength() keeps them, so 61 minutes read as 1 hour 1 minute, and 120 as 2 hours 0
        // minutes.
        QTest::newRow("hours 119 min") << u"hours"_s << qint64(119 * 60) << u"1 س"_s;
        QTest::newRow("length 59 s") << u"length"_s << qint64(59) << u"59 ث"_s;
        QTest::newRow("length 60 s") << u"length"_s << qint64(60) << u"1 د"_s;
        QTest::newRow("length 61 min") << u"length"_s << qint64(61 * 60) << u"1 س 1 د"_s;
        QTest::newRow("length 120 min") << u"length"_s << qint64(120 * 60) << u"2 س 0 د"_s;
        QTest::newRow("streak 0") << u"streak"_s << qint64(0) << u"أيام متتابعة"_s;
        QTest::newRow("streak 1") << u"streak"_s << qint64(1) << u"يوم متتابع"_s;
        QTest::newRow("streak 2") << u"streak"_s << qint64(2) << u"أيام متتابعة"_s;
    }
    void durations()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, value);
        QFETCH(QString, text);
        // The value is in seconds for hours and length, and a plain count for days and streak. A
        // kind that matches none of the first three falls through to the streak label.
        const QString got = kind == u"days"_s    ? tasmeeDays(int(value))
                            : kind == u"hours"_s ? tasmeeHours(value)
                            : kind == u"length"_s ? tasmeeLength(value)
                                                  : tasmeeStreakLabel(int(value));
        QCOMPARE(got, text);
    }

    void verdicts_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<bool>("raised");
        const int alert = int(TasmeeTone::Alert);
        // With every flagged word missed, the verdict counts the missed words. In the next row 1
        // of 3 was missed, so it counts all 3 flagged words for review and the note says they were
        // heard differently.
        QTest::newRow("3 flagged, 3 missed") << u"recited"_s << u"1*,2*,3*"_s << u"لم تُسمع 3"_s << alert
                                             << u"آخرها: لم تُسمع"_s << u"لم تُسمع"_s << true;
        QTest::newRow("3 flagged, 1 missed") << u"recited"_s << u"1,2*,3"_s << u"3 للمراجعة"_s << alert
                                             << u"آخرها: سُمعت مختلفة"_s << u"سُمعت مختلفة"_s << true;
        // The reason outranks the flags: a skipped unit reads as skipped even with two flagged
        // words.
        QTest::newRow("skipped with flags") << u"skipped"_s << u"1,2"_s << u"تُخطّيت"_s << int(TasmeeTone::Muted)
                                            << u"آخرها: تُخطّيت"_s << u"تُخطّيت"_s << true;
        QTest::newRow("revealed") << u"hint"_s << QString() << u"أُظهرت"_s << int(TasmeeTone::Primary)
                                  << u"آخرها: أُظهرت"_s << u"أُظهرت — لم تُستحضر من الحفظ"_s << true;
        // The one row that is not raised: recited, with no flagged word.
        QTest::newRow("recited cleanly") << u"recited"_s << QString() << u"سُمِّعت"_s << int(TasmeeTone::Accent)
                                         << u"آخر مرة"_s << u"مضت دون ملاحظات"_s << false;
    }
    void verdicts()
    {
        QFETCH(QString, reason);
        QFETCH(QString, flags);
        QFETCH(QString, verdict);
        QFETCH(int, tone);
        QFETCH(QString, note);
        QFETCH(QString, headline);
        QFETCH(bool, raised);
        const TasmeeRevealReason r = tasmeeReasonOf(reason);
        const TasmeeUnitFlags f = flagsOf(flags);
        // The verdict needs only the two counts, while the note, the headline and the raised check
        // take the whole flags.
        const TasmeeVerdict v = tasmeeUnitVerdict(r, int(f.flaggedWords.size()), int(f.missedWords.size()));
        QCOMPARE(v.text, verdict);
        QCOMPARE(int(v.tone), tone);
        QCOMPARE(tasmeeTroubleNote(r, f), note);
        QCOMPARE(tasmeeSpotHeadline(r, f), headline);
        QCOMPARE(tasmeeSpotRaised(r, f), raised);
    }

    void clipsAndPills()
    {
        const TasmeeVoiceClip clip{u"2:6"_s, 0, 8000};
        // 8000 is the first length accepted and 7999 the last refused. A long enough clip is still
        // refused without a sitting id, which is needed to find its recording.
        QVERIFY(tasmeeClipOffered(clip, u"s"_s));
        QVERIFY(!tasmeeClipOffered(TasmeeVoiceClip{u"2:6"_s, 0, 7999}, u"s"_s));
        QVERIFY(!tasmeeClipOffered(clip, QString()));
        QVERIFY(!tasmeeClipOffered(std::nullopt, u"s"_s));

        TasmeeSittingRecord quiet;
        quiet.recited = 4;
        quiet.seconds = 59;
        // Hints, skips and corrections are not set yet and get no tag, leaving the recited count
        // and the length. Setting all three below adds one tag each, making five.
        const QList<TasmeeTag> two = tasmeeSittingTags(quiet);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].text, u"4 سُمِّعت"_s);
        QCOMPARE(two[1].text, u"59 ث"_s);
        quiet.hints = 1;
        quiet.skipped = 2;
        quiet.corrections = 3;
        QCOMPARE(tasmeeSittingTags(quiet).size(), 5);
        QCOMPARE(tasmeeSittingTags(quiet)[3].tone, TasmeeTone::Alert);

        // Zero reads as a number when the first argument is true, and as the text for an empty
        // history when it is false.
        QCOMPARE(tasmeeHistorySubtitle(true, 0), u"0 جلسة"_s);
        QCOMPARE(tasmeeHistorySubtitle(false, 0), u"لم تُسجَّل جلسات بعد"_s);
        QCOMPARE(tasmeeHistorySubtitle(false, 61), u"61 جلسة"_s);
    }

    void loadListsASpotOnceAndCountsEverySitting()
    {
        const qint64 now = m_clock->nowMs();
        // Ayah 2:6 clean 20 days ago, then troubled twice (the later time with 8000 bytes of
        // voice) over a week ago: a spot, and stale too.
        writeSitting(u"clean"_s, now - 20 * kDayMs, {unit(6), unit(9)});
        writeSitting(u"first"_s, now - 10 * kDayMs, {unit(6, u"1,2*"_s)});
        writeSitting(u"later"_s, now - 9 * kDayMs, {unit(6, u"3*"_s, 8000), unit(7, {}, 7999)}, 16000);
        // Sixty more sittings, a second apart so that no two start at the same time. With the
        // three above that makes 63, and they are the oldest, so the cap on the list cuts from
        // these.
        for (int i = 0; i < 60; ++i)
            writeSitting(u"more%1"_s.arg(i), now - 30 * kDayMs - i * 1000, {unit(20)});

        TasmeeHistoryState state;
        // Loading starts in the constructor. Until it ends empty() stays false, so the empty view
        // is not shown for a history that is still being read.
        QVERIFY(state.loading());
        QVERIFY(!state.empty());
        QVERIFY(settle(state));
        QCOMPARE(state.subtitle(), u"63 جلسة"_s);
        // The list is capped while the subtitle counts all 63: its number cannot be taken from the
        // length of the list.
        QCOMPARE(state.sittings().size(), TasmeeHistoryRepository::kRecentLimit);
        const QVariantList spots = state.spots();
        QCOMPARE(spots.size(), 1);
        const QVariantMap spot = spots[0].toMap();
        QCOMPARE(spot.value(u"title"_s).toString(), u"2 · الآية 6"_s);
        // The line tells of the latest troubled time, 9 days ago. Its one flagged word was also
        // missed, hence the note for words not heard.
        QCOMPARE(spot.value(u"line"_s).toString(), u"آخرها: لم تُسمع · منذ 9 أيام"_s);
        QVERIFY(spot.value(u"offered"_s).toBool());
        // No Quran text here: no words, so no marked ayah.
        QVERIFY(spot.value(u"words"_s).toStringList().isEmpty());
        // 2:20, 2:9 and 2:7 are stale, the oldest first; 2:6 is a spot and so not listed again.
        QList<int> staleAyahs;
        for (const QVariant& s : state.stale())
            staleAyahs.append(s.toMap().value(u"ayah"_s).toInt());
        QCOMPARE(staleAyahs, (QList<int>{20, 9, 7}));
        // Index 1 is 2:9, recited only in the sitting of 20 days ago.
        QCOMPARE(state.stale()[1].toMap().value(u"days"_s).toString(), u"منذ 20 يوماً"_s);
        const QVariantMap newest = state.sittings()[0].toMap();
        QCOMPARE(newest.value(u"id"_s).toString(), u"later"_s);
        // Flagged words alone are no correction, hint or skip: the check icon.
        QVERIFY(!newest.value(u"alert"_s).toBool());
        // No recording was written to disk in this test, so this comes from what was stored with
        // the sitting.
        QVERIFY(newest.value(u"hasAudio"_s).toBool());
        // Distinct ayahs, not units: 2:6, 2:7, 2:9 and 2:20, though 2:6 was recited in three
        // sittings and 2:20 in sixty.
        QCOMPARE(state.stats().value(u"ayahs"_s).toInt(), 4);
    }

    void noSittingIsTheEmptyView()
    {
        TasmeeHistoryState state;
        QVERIFY(settle(state));
        QVERIFY(state.empty());
        QCOMPARE(state.subtitle(), u"لم تُسجَّل جلسات بعد"_s);
        QCOMPARE(state.stats().value(u"streakLabel"_s).toString(), u"أيام متتابعة"_s);
    }

    void deletingASittingAndItsRecording()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6, {}, 8000)}, 8000);
        writeSitting(u"b"_s, m_clock->nowMs() - 2 * kDayMs, {unit(7)});
        TasmeeVoiceStore voices;
        const QString pcm = writeVoice(voices, u"a"_s);

        TasmeeHistoryState state;
        QVERIFY(settle(state));
        // The spy is attached before the deletion, so a failure reported at any point from there
        // on is counted.
        QSignalSpy failed(&state, &TasmeeHistoryState::failed);
        state.deleteSitting(u"a"_s);
        // Gone from the list at once.
        QCOMPARE(state.sittings().size(), 1);
        // The row leaves the list at once, but the subtitle changes only later, so it serves as
        // the sign that the deletion is through. The file is checked without another wait: it must
        // be gone by then.
        QVERIFY(QTest::qWaitFor([&] { return state.subtitle() == u"1 جلسة"_s; }, 5000));
        QVERIFY(!QFile::exists(pcm));
        QCOMPARE(failed.count(), 0);
    }

    void aFailingDeletionBringsTheRowBack()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6)}, 8000);
        TasmeeVoiceStore voices;
        const QString pcm = writeVoice(voices, u"a"_s);
        // The trigger makes SQLite abort any deletion of a sitting row, a real failure from the
        // database. It must be in place before deleteSitting() is called, hence the wait; result()
        // likewise blocks until the database is there.
        TasmeeHistoryRepository::instance()
            .database()
            .result()
            .execute(u"CREATE TRIGGER refuse BEFORE DELETE ON tasmee_sittings BEGIN SELECT RAISE(ABORT, 'refused'); END"_s)
            .waitForFinished();

        TasmeeHistoryState state;
        QVERIFY(settle(state));
        QSignalSpy failed(&state, &TasmeeHistoryState::failed);
        state.deleteSitting(u"a"_s);
        // The row is hidden before the outcome is known. The failure must arrive later through the
        // event loop, or the wait on the next line would miss it.
        QVERIFY(state.sittings().isEmpty());
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toString(), u"تعذّر حذف الجلسة"_s);
        QCOMPARE(state.sittings().size(), 1);
        // The recording outlives a refused deletion; otherwise the row brought back would offer a
        // voice that no longer exists.
        QVERIFY(QFile::exists(pcm));
    }

    void clearingEverything()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6)}, 8000);
        TasmeeVoiceStore voices;
        const QString pcm = writeVoice(voices, u"a"_s);
        TasmeeHistoryState state;
        QVERIFY(settle(state));
        state.clearEverything();
        QVERIFY(QTest::qWaitFor([&] { return state.empty(); }, 5000));
        // The whole folder is checked, not just the one recording. There is no further wait, so
        // the files must be gone by the time the state reads as empty.
        QVERIFY(QDir(voices.folder()).entryList(QDir::Files).isEmpty());
    }

    void theLastLoadStartedWins()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6)});
        TasmeeHistoryState state;
        QVERIFY(settle(state));
        // Attached after the first load has settled, so only the signals of the two reloads are
        // counted.
        QSignalSpy changed(&state, &TasmeeHistoryState::changed);
        state.reload();
        state.reload();
        QVERIFY(changed.wait(5000));
        // The first of the two answers later than the second was asked: it is dropped.
        QTest::qWait(200);
        // One signal for two reloads: neither the call to reload() nor the dropped answer may emit
        // changed.
        QCOMPARE(changed.count(), 1);
    }

    void aClipPausesTheRecitationFirst()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6, u"0"_s, 8000)}, 8000);
        TasmeeVoiceStore voices;
        writeVoice(voices, u"a"_s);
        testing::AudioServiceRig rig;
        rig.timings.surahs.insert(2, testing::evenTimings(2, 10, 0, 5000));
        // The registry does not own the service, so the rig must outlive the entry. The guard
        // below is declared after the rig and therefore runs before the rig is destroyed, taking
        // out both the entry and the player factory.
        ServiceRegistry::global().putUnowned<QuranAudioService>(*rig.service);
        const auto unregister = qScopeGuard([] {
            TasmeeHistoryState::setPlayerFactoryForTesting({});
            ServiceRegistry::global().clear();
        });
        QFuture<void> reciting = rig.service->playSurah(2);
        QVERIFY(QTest::qWaitFor([&] { return reciting.isFinished(); }, 5000));
        QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);

        // What the recitation was doing when the clip's own player started.
        QList<QuranPlaybackStatus> whenTheClipStarted;
        // Set before the state is created, so that the state's player gets the fake. The lambda
        // captures the list and the rig by reference and must not be called once they are gone.
        TasmeeHistoryState::setPlayerFactoryForTesting([&] {
            auto clip = std::make_unique<testing::FakeAudioPlayer>();
            // The status is read at the very moment the clip starts. Checking it afterwards could
            // not tell a pause before the clip from one just after it, which would be recorded
            // here as playing.
            QObject::connect(clip.get(), &AudioPlayer::playerStateChanged, clip.get(), [&](bool playing) {
                if (playing)
                    whenTheClipStarted << rig.state().status;
            });
            return clip;
        });
        {
            // The inner block destroys the state, and the clip player with it, before the list,
            // the guard and the rig that the callbacks refer to.
            TasmeeHistoryState state;
            QVERIFY(settle(state));
            state.player()->toggle(u"a"_s, tasmeeAyahKey(2, 6), 0, 8000);
            QVERIFY(QTest::qWaitFor([&] { return !whenTheClipStarted.isEmpty(); }, 5000));
            QCOMPARE(whenTheClipStarted, (QList<QuranPlaybackStatus>{QuranPlaybackStatus::paused}));
            QVERIFY(state.player()->isPlaying(tasmeeAyahKey(2, 6)));
            // Exactly one pause reaches the recitation's player for one toggle.
            QCOMPARE(rig.player->log.count(u"pause"_s), 1);
        }
    }

    void openingAnAyahNeedsAPage()
    {
        TasmeeHistoryState state;
        QVERIFY(settle(state));
        QSignalSpy opened(&state, &TasmeeHistoryState::ayahOpened);
        // Page 0 stands for no page, and the request is dropped without a signal.
        state.openAyah(2, 6, 0);
        QCOMPARE(opened.count(), 0);
        state.openAyah(2, 6, 3);
        QCOMPARE(opened.count(), 1);
        // The page is the signal's first argument, though it is the last one passed to openAyah().
        QCOMPARE(opened.first().first().toInt(), 3);
    }

    void aSpotFromAUnit()
    {
        writeSitting(u"a"_s, m_clock->nowMs() - kDayMs, {unit(6, u"0,1*"_s, 9000)}, 9000);
        TasmeeSittingUnits units;
        units.setSittingId(u"a"_s);
        QVERIFY(QTest::qWaitFor([&] { return units.loaded(); }, 5000));
        QCOMPARE(units.units().size(), 1);
        const QVariantMap row = units.units()[0].toMap();
        // Two words are flagged and only one of them missed, so the verdict counts both for
        // review.
        QCOMPARE(row.value(u"verdict"_s).toString(), u"2 للمراجعة"_s);
        QVERIFY(row.value(u"offered"_s).toBool());

        TasmeeHistoryState state;
        QVERIFY(settle(state));
        QSignalSpy ready(&state, &TasmeeHistoryState::spotReady);
        // The unit's own map from the row is handed back as it is, so the two classes must agree
        // on its keys.
        state.openSpotFromUnit(row.value(u"unit"_s).toMap());
        // The signal may come during the call itself. Waiting alone would then miss it and time
        // out, so the count is looked at first.
        QVERIFY(ready.count() == 1 || ready.wait(5000));
        const QVariantMap spot = ready.first().first().toMap();
        // A spot opened from a single unit carries no tally of troubled times, unlike those the
        // state lists itself.
        QCOMPARE(spot.value(u"occasions"_s).toInt(), 0);
        QCOMPARE(spot.value(u"title"_s).toString(), u"2 · الآية 6"_s);
        QCOMPARE(spot.value(u"headline"_s).toString(), u"سُمعت مختلفة"_s);
        QVERIFY(spot.value(u"raised"_s).toBool());
        QVERIFY(spot.value(u"offered"_s).toBool());
        // Missed words stay among the flagged: word 1 is in both lists.
        QCOMPARE(spot.value(u"flagged"_s).toList(), (QVariantList{0, 1}));
        QCOMPARE(spot.value(u"missed"_s).toList(), (QVariantList{1}));
    }
};

// Supplies main() with the application object that the event loop waits rely on. The moc include
// must follow the class, because a Q_OBJECT class defined in a .cpp file has its meta-object code
// compiled in there.
QTEST_MAIN(TstTasmeeHistoryScreen)
#include "tst_tasmee_history_screen.moc"
