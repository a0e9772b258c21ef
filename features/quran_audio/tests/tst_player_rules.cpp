// The listening interface's pure rules: labels and cycles, the countdown's seconds, the
// sheet height factor, the player's status lines, icons and commands, the coarse comparison
// field by field, and the band's reveal and fling rules.

#include "core/async/co_future.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "features/quran_audio/player/listening_hints.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/quran_audio/player/player_band_reveal.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/quran_audio/player/player_presentation.h"
#include "features/quran_audio/player/tafsir_now_playing.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <cmath>
#include <functional>

using namespace sq;
using St = sq::QuranPlaybackStatus;

namespace {

// AudioDuration counts in microseconds, as the hint tests below show, so whole milliseconds
// convert without loss.
AudioDuration rulesMs(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// The base most tables start from: playing from a stream, 30 s into 120 s, with both ayah steps
// possible and no queue. A row changes only what it is about, so a changed default here changes
// the expectation of many rows.
QuranAudioPlaybackState rulesPlaying(int surah = 2, int ayah = 5)
{
    QuranAudioPlaybackState s;
    s.status = St::playing;
    s.voiceId = QStringLiteral("voice");
    s.surahNumber = surah;
    s.ayahNumber = ayah;
    s.position = rulesMs(30'000);
    s.duration = rulesMs(120'000);
    s.sourceKind = QuranAudioSourceKind::streamUrl;
    s.canStepBack = true;
    s.canStepForward = true;
    return s;
}

// The reader stays on surah 2 whatever the state plays. A default download stands for a controller
// with nothing on the device; passing nullopt for dl stands for no controller at all.
PlayerInputs rulesInputs(const QuranAudioPlaybackState& s, std::optional<PlayerSurahDownload> dl = PlayerSurahDownload{})
{
    PlayerInputs in;
    in.state = s;
    in.readerSurah = 2;
    in.readerSurahName = QStringLiteral("البقرة");
    in.download = dl;
    in.recitation = PlayerRecitation{QStringLiteral("voice"), QStringLiteral("القارئ الأول"), QStringLiteral("قالون")};
    return in;
}

} // namespace

// Lets a data column carry a function that edits the inputs. The macro has to stand outside any
// namespace, and the type must be spelled the same in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::function<void(sq::PlayerInputs&)>)

class TstPlayerRules : public QObject
{
    Q_OBJECT

private slots:
    void labelsAndCycles()
    {
        // -1 is the one negative count with a meaning, repeating without end; -4 reads like 0, as
        // off.
        QCOMPARE(ayahRepeatLabel(-1), QStringLiteral("تكرار مستمر"));
        QCOMPARE(ayahRepeatLabel(0), QStringLiteral("تكرار الآية"));
        QCOMPARE(ayahRepeatLabel(-4), QStringLiteral("تكرار الآية"));
        QCOMPARE(ayahRepeatLabel(1), QStringLiteral("تكرار 1 مرات"));
        // The cycle: 3, 5, 10, without end, off; a count set elsewhere (7) starts it at 3.
        QCOMPARE(nextAyahRepeatCount(0), 3);
        QCOMPARE(nextAyahRepeatCount(3), 5);
        QCOMPARE(nextAyahRepeatCount(5), 10);
        QCOMPARE(nextAyahRepeatCount(10), -1);
        QCOMPARE(nextAyahRepeatCount(-1), 0);
        QCOMPARE(nextAyahRepeatCount(7), 3);
        // The ayah comes first and the count second: (4, 5) is ayah 4 repeated 5 times. Both are
        // ints, so swapped arguments would compile.
        QCOMPARE(ayahRepeatToast(4, 0), QStringLiteral("بلا تكرار: تكمل التلاوة بعد الآية 4"));
        QCOMPARE(ayahRepeatToast(4, -1), QStringLiteral("تكرار الآية 4 بلا توقف"));
        QCOMPARE(ayahRepeatToast(4, 5), QStringLiteral("تكرار الآية 4 5 مرات"));
        // The smallest figure is 1, even for 0 bytes. 3 * 1048576 + 600000 bytes is about 3.57 MB
        // and shows 4.
        QCOMPARE(readerMegabytes(300 * 1024), QStringLiteral("1"));
        QCOMPARE(readerMegabytes(0), QStringLiteral("1"));
        QCOMPARE(readerMegabytes(3 * 1048576 + 600000), QStringLiteral("4"));
        // Without seconds only the turn itself is named; the place and the seconds are added as
        // parts joined by " · ".
        QCOMPARE(talqeenTurnCaption(std::nullopt), QStringLiteral("دورك"));
        QCOMPARE(talqeenTurnCaption(3, QStringLiteral("الآية 2")), QStringLiteral("دورك · الآية 2 · 3 ث"));
    }

    void repeatTimesLabel_data()
    {
        // The rows sit where Arabic counting changes form: 1 and 2 are words without a digit, 3 to
        // 10 take the plural, 11 goes back to the singular, and 0 takes the singular form too.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << QStringLiteral("مرة واحدة");
        QTest::newRow("2") << 2 << QStringLiteral("مرتان");
        QTest::newRow("3") << 3 << QStringLiteral("3 مرات");
        QTest::newRow("10") << 10 << QStringLiteral("10 مرات");
        QTest::newRow("11") << 11 << QStringLiteral("11 مرة");
        QTest::newRow("without end") << -1 << QStringLiteral("بلا توقف");
        QTest::newRow("0") << 0 << QStringLiteral("0 مرة");
    }
    void repeatTimesLabel()
    {
        QFETCH(int, count);
        // Qualified because the test slot has the same name and would hide the function inside the
        // class.
        QTEST(sq::repeatTimesLabel(count), "label");
    }

    void repeatGapLabel_data()
    {
        // The code is a number of seconds, except -1, which waits as long as the ayah. The forms
        // change at 1, 2, 3 and 11, as for the repeat counts.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("ayah length") << -1 << QStringLiteral("مثل الآية");
        QTest::newRow("0") << 0 << QStringLiteral("بدون انتظار");
        QTest::newRow("1") << 1 << QStringLiteral("ثانية واحدة");
        QTest::newRow("2") << 2 << QStringLiteral("ثانيتان");
        QTest::newRow("3") << 3 << QStringLiteral("3 ثوانٍ");
        QTest::newRow("10") << 10 << QStringLiteral("10 ثوانٍ");
        QTest::newRow("11") << 11 << QStringLiteral("11 ثانية");
    }
    void repeatGapLabel()
    {
        QFETCH(int, code);
        // The noun is handed in by the caller; of these rows only -1 shows it.
        QTEST(sq::repeatGapLabel(QuranRepeatGap::fromCode(code), QStringLiteral("الآية")), "label");
    }

    void countdownSeconds()
    {
        const qint64 now = 1'000'000;
        const auto at = [](qint64 ms) { return std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(ms)); };
        // Part of a second counts as a whole one: 2200 ms left shows 3 and 1 ms shows 1, so 0
        // appears only when the end is reached. A time already past stays at 0 instead of going
        // negative, and no end time gives no number.
        QCOMPARE(talqeenSecondsLeft(at(now + 2200), now), std::optional<int>(3));
        QCOMPARE(talqeenSecondsLeft(at(now + 1), now), std::optional<int>(1));
        QCOMPARE(talqeenSecondsLeft(at(now - 500), now), std::optional<int>(0));
        QCOMPARE(talqeenSecondsLeft(at(now), now), std::optional<int>(0));
        QCOMPARE(talqeenSecondsLeft(std::nullopt, now), std::optional<int>());
    }

    void sheetHeightFactor_data()
    {
        // The test passes 0.7, 0.8 and 0.9 for short, medium and tall windows. The low landscape
        // window gets 0.96, which is none of the three; a landscape window 720 high is still
        // treated as medium.
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("factor");
        QTest::newRow("desktop landscape 1280x720: medium") << QSizeF(1280, 720) << 0.8;
        QTest::newRow("phone landscape 800x390") << QSizeF(800, 390) << 0.96;
        QTest::newRow("portrait 900 high: tall") << QSizeF(600, 900) << 0.9;
        QTest::newRow("short portrait") << QSizeF(390, 690) << 0.7;
    }
    void sheetHeightFactor()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, factor);
        // For doubles QCOMPARE compares with a small relative tolerance, so the factors need not
        // match to the last bit.
        QCOMPARE(adaptiveSheetHeightFactor(window, 0.7, 0.8, 0.9), factor);
    }

    void statusLines_data()
    {
        // Each edit starts from a fresh playing state. Card and band are checked together because
        // they share the wording but not the detail: while playing, the card adds where the sound
        // comes from and the band adds the ayah.
        QTest::addColumn<std::function<void(PlayerInputs&)>>("edit");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("band");
        using E = std::function<void(PlayerInputs&)>;
        QTest::newRow("loading") << E([](PlayerInputs& in) { in.state.status = St::loading; })
                                 << QStringLiteral("جاري فتح التلاوة") << QStringLiteral("جاري فتح التلاوة");
        // The status is buffering here as well; reconnecting takes precedence over its text and
        // also drops the source from the card.
        QTest::newRow("reconnecting") << E([](PlayerInputs& in) {
            in.state.status = St::buffering;
            in.state.reconnecting = true;
        }) << QStringLiteral("انقطع الاتصال · يعيد المحاولة") << QStringLiteral("انقطع الاتصال · يعيد المحاولة");
        QTest::newRow("buffering") << E([](PlayerInputs& in) { in.state.status = St::buffering; })
                                   << QStringLiteral("جاري تجهيز الصوت · بث مباشر") << QStringLiteral("جاري تجهيز الصوت");
        // Differs from the repeat gap below in talqeenActive, which turns the same wait into the
        // listener's turn. The seconds come from turnSecondsLeft in the inputs, not from the
        // wait's end in the state.
        QTest::newRow("listener's turn") << E([](PlayerInputs& in) {
            in.state.repeatWaiting = true;
            in.state.talqeenActive = true;
            in.turnSecondsLeft = 3;
        }) << QStringLiteral("دورك · 3 ث · بث مباشر") << QStringLiteral("دورك · الآية 5 · 3 ث");
        QTest::newRow("repeat gap") << E([](PlayerInputs& in) { in.state.repeatWaiting = true; })
                                    << QStringLiteral("فاصل قبل التكرار · بث مباشر")
                                    << QStringLiteral("فاصل قبل التكرار · الآية 5");
        QTest::newRow("playing a stream") << E([](PlayerInputs&) {}) << QStringLiteral("القارئ الأول · بث مباشر")
                                          << QStringLiteral("القارئ الأول · الآية 5");
        // Without an ayah number the card says that ayahs are not followed, and the band is left
        // with the reciter's name alone.
        QTest::newRow("playing an older copy") << E([](PlayerInputs& in) {
            in.state.sourceKind = QuranAudioSourceKind::localFile;
            in.state.playingOutdatedCopy = true;
            in.state.ayahNumber.reset();
        }) << QStringLiteral("القارئ الأول · نسخة محفوظة أقدم · دون تتبع الآيات") << QStringLiteral("القارئ الأول");
        QTest::newRow("paused local file") << E([](PlayerInputs& in) {
            in.state.status = St::paused;
            in.state.sourceKind = QuranAudioSourceKind::localFile;
        }) << QStringLiteral("متوقف مؤقتاً · ملف محفوظ") << QStringLiteral("متوقف مؤقتاً · القارئ الأول");
        // The state's own message replaces the general text on both lines; the next row shows the
        // text used when there is none.
        QTest::newRow("error with message") << E([](PlayerInputs& in) {
            in.state.status = St::error;
            in.state.errorMessage = QStringLiteral("تعذر الاتصال");
        }) << QStringLiteral("تعذر الاتصال") << QStringLiteral("تعذر الاتصال");
        QTest::newRow("error without message") << E([](PlayerInputs& in) { in.state.status = St::error; })
                                               << QStringLiteral("تعذر التشغيل") << QStringLiteral("تعذر التشغيل");
        // Clears the playback state but keeps the download and the recitation, so the rows below
        // vary only those. They capture it by value because their edits run after this function
        // has returned.
        const auto idle = [](PlayerInputs& in) {
            in.state = QuranAudioPlaybackState{};
        };
        // With neither a download nor a recitation, both lines fall back to general texts that
        // name no reciter.
        QTest::newRow("idle, no download controller") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download.reset();
            in.recitation.reset();
        }) << QStringLiteral("افتح لوحة التلاوة") << QStringLiteral("القارئ");
        QTest::newRow("idle, newer recording") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download->updateAvailable = true;
        }) << QStringLiteral("تحديث متاح · تسجيل أحدث لهذه السورة") << QStringLiteral("القارئ الأول");
        // The fraction is shown as a percentage, 0.4 as 40%, and it is the one idle row here with
        // a download present whose band does not show the reciter.
        QTest::newRow("idle, downloading 40 %") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download->downloading = true;
            in.download->progress = 0.4;
        }) << QStringLiteral("جاري التنزيل 40%") << QStringLiteral("جاري التنزيل 40%");
        QTest::newRow("idle, broken") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download->brokenLocalAudio = true;
        }) << QStringLiteral("التنزيل يحتاج إصلاحاً · يمكن البث الآن") << QStringLiteral("القارئ الأول");
        // Differs from the next row only in canPlayAyah: the same saved surah is described as
        // ready ayah by ayah or as playable only whole.
        QTest::newRow("idle, ayah by ayah") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download->audioDownloaded = true;
            in.download->canPlayAyah = true;
        }) << QStringLiteral("محفوظة · جاهزة آية بآية") << QStringLiteral("القارئ الأول");
        QTest::newRow("idle, surah only") << E([idle](PlayerInputs& in) {
            idle(in);
            in.download->audioDownloaded = true;
        }) << QStringLiteral("محفوظة · تشغيل السورة فقط") << QStringLiteral("القارئ الأول");
        QTest::newRow("idle, not on the device") << E([idle](PlayerInputs& in) { idle(in); })
                                                 << QStringLiteral("بث مباشر متاح · نزّلها للاستماع دون اتصال")
                                                 << QStringLiteral("القارئ الأول");
        // The tafsir voice changes the band only; the card goes on describing the recitation.
        // Ayahs 1 and 5 are shown as a range, while in the next row 7 and 7 shrink to a single
        // ayah.
        QTest::newRow("tafsir voice playing") << E([](PlayerInputs& in) {
            in.tafsir = PlayerTafsirNowPlaying{QStringLiteral("tafsir_x"), QStringLiteral("صوت التفسير"), 1, 5};
        }) << QStringLiteral("القارئ الأول · بث مباشر") << QStringLiteral("صوت التفسير · الآيات 1–5");
        QTest::newRow("tafsir voice playing one ayah") << E([](PlayerInputs& in) {
            in.tafsir = PlayerTafsirNowPlaying{QStringLiteral("tafsir_x"), QStringLiteral("صوت التفسير"), 7, 7};
        }) << QStringLiteral("القارئ الأول · بث مباشر") << QStringLiteral("صوت التفسير · الآية 7");
    }
    void statusLines()
    {
        QFETCH(std::function<void(PlayerInputs&)>, edit);
        PlayerInputs in = rulesInputs(rulesPlaying());
        edit(in);
        const PlayerPresentation p = presentPlayer(in);
        QTEST(p.cardStatus, "card");
        QTEST(p.bandStatus, "band");
    }

    void titlesSubtitlesAndIcons()
    {
        PlayerInputs in = rulesInputs(rulesPlaying());
        // The number added after # shows in the title which surah the callback was asked for.
        in.vocalizedName = [](int surah) { return QStringLiteral("ٱلْبَقَرَةِ#") + QString::number(surah); };
        PlayerPresentation p = presentPlayer(in);
        QCOMPARE(p.title, QStringLiteral("سورة ٱلْبَقَرَةِ#2"));
        QCOMPARE(p.subtitle, QStringLiteral("الآية 5"));
        QCOMPARE(p.playIcon, PlayerIcon::pause);
        // 30 s of 120 s.
        QCOMPARE(p.progress, 0.25);
        QCOMPARE(p.artworkId, QStringLiteral("voice"));

        // A tafsir voice: the engine's plain surah name after "تفسير ", no reciter art.
        in.tafsir = PlayerTafsirNowPlaying{QStringLiteral("tafsir_x"), QStringLiteral("صوت"), std::nullopt, std::nullopt};
        p = presentPlayer(in);
        // The plain name is used although vocalizedName is still set from above.
        QCOMPARE(p.title, QStringLiteral("تفسير البقرة"));
        QVERIFY(p.tafsirCaption);
        QCOMPARE(p.artworkId, QStringLiteral("tafsir_x"));
        // With no first and last ayah known, the band shows the voice name without a range.
        QCOMPARE(p.bandStatus, QStringLiteral("صوت"));

        // Idle: the reader's surah, the riwayah in the subtitle, the play icon.
        in = rulesInputs(QuranAudioPlaybackState{});
        p = presentPlayer(in);
        QCOMPARE(p.title, QStringLiteral("سورة البقرة"));
        QCOMPARE(p.subtitle, QStringLiteral("القارئ الأول · قالون"));
        QCOMPARE(p.playIcon, PlayerIcon::play);
        // With nothing playing there is no position to divide. A download state being present
        // gives a full bar here; once it is removed below, the bar is empty.
        QCOMPARE(p.progress, 1.0);
        // Name, download and recitation are removed together, so each text has to come from its
        // own fallback, and the icon changes from play to download.
        in.readerSurahName.clear();
        in.download.reset();
        in.recitation.reset();
        p = presentPlayer(in);
        QCOMPARE(p.title, QStringLiteral("مشغل التلاوة"));
        QCOMPARE(p.subtitle, QStringLiteral("القارئ الافتراضي"));
        QCOMPARE(p.playIcon, PlayerIcon::download);
        QCOMPARE(p.progress, 0.0);
        in = rulesInputs(QuranAudioPlaybackState{});
        // A broken file changes the idle icon to repair. The flag stays set for the next check,
        // which shows that an error takes precedence over it.
        in.download->brokenLocalAudio = true;
        QCOMPARE(presentPlayer(in).playIcon, PlayerIcon::repair);
        in.state.status = St::error;
        QCOMPARE(presentPlayer(in).playIcon, PlayerIcon::error);
    }

    void anotherSurahPlayingKeepsTheBandOnIt()
    {
        // The reader is on surah 2 and its name is still in the inputs, so a title taken from the
        // reader would show البقرة. The surah that plays decides instead: 36 is shown, named and
        // counted as the same one.
        PlayerInputs in = rulesInputs(rulesPlaying(36, 4));
        in.readerSurah = 2;
        const PlayerPresentation p = presentPlayer(in);
        QCOMPARE(p.shownSurah, 36);
        QVERIFY(p.same);
        QVERIFY(p.playing);
        QCOMPARE(p.title, QStringLiteral("سورة يس"));
    }

    void commandTable_data()
    {
        QTest::addColumn<std::function<void(PlayerInputs&)>>("edit");
        QTest::addColumn<QString>("given");
        using E = std::function<void(PlayerInputs&)>;
        // Letters: p play, s seeks, a ayah back, A ayah on, i previous item, I next item, r repeat, e end.
        QTest::newRow("playing a lone surah") << E([](PlayerInputs&) {}) << QStringLiteral("psaAire");
        // A download of the shown surah takes away all eight lettered commands, play included.
        QTest::newRow("downloading the shown surah") << E([](PlayerInputs& in) {
            in.state = QuranAudioPlaybackState{};
            in.download->downloading = true;
        }) << QStringLiteral("");
        // Loading and error both leave play, the previous item and ending the session; seeking,
        // ayah steps and repeat need a surah that is under way.
        QTest::newRow("loading") << E([](PlayerInputs& in) { in.state.status = St::loading; })
                                 << QStringLiteral("pie");
        QTest::newRow("error") << E([](PlayerInputs& in) { in.state.status = St::error; }) << QStringLiteral("pie");
        QTest::newRow("no ayah steps possible") << E([](PlayerInputs& in) {
            in.state.canStepBack = false;
            in.state.canStepForward = false;
        }) << QStringLiteral("psire");
        QTest::newRow("only a step back") << E([](PlayerInputs& in) { in.state.canStepForward = false; })
                                          << QStringLiteral("psaire");
        // The ayah steps follow their own flags and stay; only the repeat depends on knowing the
        // ayah.
        QTest::newRow("no ayah: no repeat") << E([](PlayerInputs& in) { in.state.ayahNumber.reset(); })
                                            << QStringLiteral("psaAie");
        // The previous item is offered even at index 0, as it is for a lone surah. The next item
        // needs something to go to, which the lone surah lacks.
        QTest::newRow("queue of three at its start") << E([](PlayerInputs& in) {
            in.state.queue = makeQueueItems({{QStringLiteral("v"), 1}, {QStringLiteral("v"), 2}, {QStringLiteral("v"), 3}});
            in.state.queueIndex = 0;
        }) << QStringLiteral("psaAiIre");
        // The last item has nothing after it, but repeating all leads round to the first, so the
        // next item stays available.
        QTest::newRow("queue at its end, repeat all") << E([](PlayerInputs& in) {
            in.state.queue = makeQueueItems({{QStringLiteral("v"), 1}, {QStringLiteral("v"), 2}});
            in.state.queueIndex = 1;
            in.state.repeatMode = QuranRepeatMode::all;
        }) << QStringLiteral("psaAiIre");
        // The queue alone makes both item commands available. There is no e, since nothing is
        // being listened to.
        QTest::newRow("idle with a queue in the middle") << E([](PlayerInputs& in) {
            in.state = QuranAudioPlaybackState{};
            in.state.queue = makeQueueItems({{QStringLiteral("v"), 1}, {QStringLiteral("v"), 2}, {QStringLiteral("v"), 3}});
            in.state.queueIndex = 1;
        }) << QStringLiteral("piI");
    }
    void commandTable()
    {
        QFETCH(std::function<void(PlayerInputs&)>, edit);
        QFETCH(QString, given);
        PlayerInputs in = rulesInputs(rulesPlaying());
        edit(in);
        const PlayerCommands c = presentPlayer(in).commands;
        QString got;
        if (c.play)
            got += u'p';
        // Both seek commands must switch together, which is why one letter can stand for the two.
        QCOMPARE(c.seekTo, c.seekBy);
        if (c.seekBy)
            got += u's';
        if (c.previousAyah)
            got += u'a';
        if (c.nextAyah)
            got += u'A';
        if (c.previousItem)
            got += u'i';
        if (c.nextItem)
            got += u'I';
        if (c.repeat)
            got += u'r';
        if (c.endListening)
            got += u'e';
        QCOMPARE(got, given);
        // The queue command has no letter because it is available in each row, even while
        // downloading.
        QVERIFY(c.queue);
    }

    void bandPresence_data()
    {
        // Playing, downloading and armed are each enough to show the band; with none of them it is
        // hidden.
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("downloading");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("idle") << false << false << false << false;
        QTest::newRow("armed") << false << false << true << true;
        QTest::newRow("downloading") << false << true << false << true;
        QTest::newRow("active") << true << false << false << true;
    }
    void bandPresence()
    {
        QFETCH(bool, active);
        QFETCH(bool, downloading);
        QFETCH(bool, armed);
        // An idle state is the default-constructed one, so only the column under test can bring
        // the band up.
        PlayerInputs in = rulesInputs(active ? rulesPlaying() : QuranAudioPlaybackState{});
        in.download->downloading = downloading;
        in.armed = armed;
        const PlayerPresentation p = presentPlayer(in);
        QTEST(p.bandShown, "shown");
        // Checked in each row: the controls are off exactly while a download runs, not while the
        // band is hidden.
        QCOMPARE(p.controlsEnabled, !downloading);
    }

    void coarseRuleFieldByField_data()
    {
        // The first three rows change fields the comparison ignores; a change in any of the other
        // fields listed must make the states differ. A field added to the comparison needs a row
        // here.
        QTest::addColumn<std::function<void(QuranAudioPlaybackState&)>>("edit");
        QTest::addColumn<bool>("same");
        using E = std::function<void(QuranAudioPlaybackState&)>;
        QTest::newRow("position") << E([](auto& s) { s.position = rulesMs(31'000); }) << true;
        QTest::newRow("buffered position") << E([](auto& s) { s.bufferedPosition = rulesMs(90'000); }) << true;
        QTest::newRow("older copy flag") << E([](auto& s) { s.playingOutdatedCopy = true; }) << true;
        QTest::newRow("status") << E([](auto& s) { s.status = St::paused; }) << false;
        QTest::newRow("voice") << E([](auto& s) { s.voiceId = QStringLiteral("other"); }) << false;
        QTest::newRow("surah") << E([](auto& s) { s.surahNumber = 3; }) << false;
        QTest::newRow("ayah") << E([](auto& s) { s.ayahNumber = 6; }) << false;
        QTest::newRow("duration") << E([](auto& s) { s.duration.reset(); }) << false;
        QTest::newRow("source kind") << E([](auto& s) { s.sourceKind = QuranAudioSourceKind::localFile; }) << false;
        QTest::newRow("error message") << E([](auto& s) { s.errorMessage = QStringLiteral("x"); }) << false;
        QTest::newRow("repeats remaining") << E([](auto& s) { s.repeatRemaining = 2; }) << false;
        QTest::newRow("repeat count") << E([](auto& s) { s.repeatCount = 3; }) << false;
        QTest::newRow("speed") << E([](auto& s) { s.playbackSpeed = 1.25; }) << false;
        QTest::newRow("speed not a number") << E([](auto& s) { s.playbackSpeed = std::nan(""); }) << false;
        // The list is as empty as the one it replaces, yet the states differ: the comparison looks
        // at which list it is, not at what it holds.
        QTest::newRow("an equal queue in another list") << E([](auto& s) { s.queue = makeQueueItems({}); }) << false;
        QTest::newRow("queue index") << E([](auto& s) { s.queueIndex = 4; }) << false;
        QTest::newRow("repeat mode") << E([](auto& s) { s.repeatMode = QuranRepeatMode::one; }) << false;
        QTest::newRow("shuffle") << E([](auto& s) { s.shuffle = true; }) << false;
        QTest::newRow("waiting") << E([](auto& s) { s.repeatWaiting = true; }) << false;
        QTest::newRow("wait end") << E([](auto& s) { s.repeatWaitEndsAt = QDateTime::fromMSecsSinceEpoch(5); }) << false;
        QTest::newRow("listener's turn") << E([](auto& s) { s.talqeenActive = true; }) << false;
        QTest::newRow("step back") << E([](auto& s) { s.canStepBack = false; }) << false;
        QTest::newRow("step forward") << E([](auto& s) { s.canStepForward = false; }) << false;
        QTest::newRow("reconnecting") << E([](auto& s) { s.reconnecting = true; }) << false;
    }
    void coarseRuleFieldByField()
    {
        QFETCH(std::function<void(QuranAudioPlaybackState&)>, edit);
        QuranAudioPlaybackState a = rulesPlaying();
        // Both sides must hold NaN in this row. If only the copy did, 1.0 against NaN would differ
        // anyway and show nothing; NaN against NaN is unequal by the floating-point rules even
        // though nothing changed.
        if (a.playbackSpeed == 1.0 && QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("speed not a number"))
            a.playbackSpeed = std::nan("");
        // The copy shares the queue list with the original, so rows that leave the queue alone are
        // not told apart by it.
        QuranAudioPlaybackState b = a;
        edit(b);
        QTEST(CoarsePlaybackState::sameButPosition(a, b), "same");
    }

    void theLongAyahHintShowsOncePerInstallation()
    {
        // The run's flag is static and would carry over from one test to the next, so it is
        // cleared at the start and at the end. The store keeps a second flag, which outlives a
        // run.
        LongAyahSeekHint::resetForTesting();
        MemoryPreferenceStore store;
        const QuranAudioPlaybackState playing = rulesPlaying();
        // The lengths are in microseconds: 40'000'000 is 40 s.
        const auto us = [](qint64 v) { return std::optional<AudioDuration>(AudioDuration(v)); };
        // Exactly 40 s is not long; no step possible, not playing: not even measured.
        QVERIFY(!LongAyahSeekHint::consider(playing, us(40'000'000), &store));
        QuranAudioPlaybackState paused = playing;
        paused.status = St::paused;
        QVERIFY(!LongAyahSeekHint::consider(paused, us(50'000'000), &store));
        QuranAudioPlaybackState noSteps = playing;
        noSteps.canStepBack = noSteps.canStepForward = false;
        QVERIFY(!LongAyahSeekHint::consider(noSteps, us(50'000'000), &store));
        // None of the three refusals above used up the hint for this run, so the next call can
        // still show it.
        QVERIFY(!LongAyahSeekHint::shownThisRun());
        // One millisecond above 40 s is enough. The call both says yes and writes the flag to the
        // store; the 90 s ayah after it is refused in the same run.
        QVERIFY(LongAyahSeekHint::consider(playing, us(40'001'000), &store));
        QCOMPARE(store.getBool(QStringLiteral("audio_long_ayah_seek_hint_shown")), std::optional<bool>(true));
        QVERIFY(!LongAyahSeekHint::consider(playing, us(90'000'000), &store));
        // A new run with the hint shown before: the first long ayah only sets the run's flag.
        LongAyahSeekHint::resetForTesting();
        QVERIFY(!LongAyahSeekHint::consider(playing, us(41'000'000), &store));
        QVERIFY(LongAyahSeekHint::shownThisRun());
        LongAyahSeekHint::resetForTesting();
    }

    // The store ready only after the long ayah started: the hint waits for it, shows once and
    // is recorded; a second long ayah while it waits asks nothing more.
    void theLongAyahHintWaitsForTheStore()
    {
        LongAyahSeekHint::resetForTesting();
        MemoryPreferenceStore store;
        QObject context;
        // Started but without a result, it stands for preferences that are still loading.
        QPromise<PreferenceStore*> ready;
        ready.start();
        int shown = 0;
        const auto show = [&shown] { ++shown; };
        const std::optional<AudioDuration> longAyah(AudioDuration(45'000'000));
        LongAyahSeekHint::offer(rulesPlaying(), longAyah, ready.future(), &context, show);
        LongAyahSeekHint::offer(rulesPlaying(), longAyah, ready.future(), &context, show);
        // Both offers are waiting. The run's flag is still clear, because it is not set before the
        // store has been asked.
        QCOMPARE(shown, 0);
        QVERIFY(!LongAyahSeekHint::shownThisRun());
        // The result alone does not release the waiting offer; its continuation runs once the
        // promise is finished.
        ready.addResult(&store);
        ready.finish();
        // Waits with events, since a continuation bound to a context object may be delivered
        // through the event loop. A count of 2 would mean that the second offer had queued up as
        // well.
        QTRY_COMPARE(shown, 1);
        QCOMPARE(store.getBool(QStringLiteral("audio_long_ayah_seek_hint_shown")), std::optional<bool>(true));
        // The store is ready at once this time, so waiting cannot be what holds the hint back.
        LongAyahSeekHint::offer(rulesPlaying(), longAyah, QtFuture::makeReadyFuture<PreferenceStore*>(&store), &context,
                                show);
        QCOMPARE(shown, 1);
        LongAyahSeekHint::resetForTesting();
    }

    void theLeftoverOfferClearsItsFlagOnEveryPath_data()
    {
        // Both answers, each with a step that succeeds and one that fails, since the open flag has
        // to be cleared in all four cases.
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("fails");
        QTest::newRow("delete") << true << false;
        QTest::newRow("keep") << false << false;
        QTest::newRow("delete fails") << true << true;
        QTest::newRow("keep fails") << false << true;
    }
    void theLeftoverOfferClearsItsFlagOnEveryPath()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, fails);
        QStringList steps;
        // Shared because the question below keeps its own copy of the pointer, while a QPromise
        // itself cannot be copied. Leaving it unanswered keeps the offer open for the checks in
        // between.
        auto answer = std::make_shared<QPromise<bool>>();
        answer->start();
        // Builds a step that notes its name before it succeeds or fails, so the list shows which
        // step ran even when it failed. The list is captured by reference and has to outlive the
        // offer.
        const auto step = [&steps, fails](const QString& name) {
            return [&steps, fails, name] {
                steps << name;
                return fails ? failedFuture(QuranAudioException(QStringLiteral("disk"))) : doneFuture();
            };
        };
        QFuture<void> offer = LeftoverRecordingsOffer::run([answer] { return answer->future(); }, step(QStringLiteral("delete")),
                                                           step(QStringLiteral("keep")));
        QVERIFY(LeftoverRecordingsOffer::open());
        // A second offer while one is open does nothing.
        QFuture<void> second = LeftoverRecordingsOffer::run([] { return QtFuture::makeReadyFuture(true); },
                                                            step(QStringLiteral("second")), step(QStringLiteral("second")));
        // It finishes at once, while the first is still waiting for its answer. The comparison of
        // steps below shows that neither of its callbacks ran.
        QVERIFY(second.isFinished());
        answer->addResult(confirmed);
        answer->finish();
        QTRY_VERIFY(offer.isFinished());
        QCOMPARE(steps, QStringList{confirmed ? QStringLiteral("delete") : QStringLiteral("keep")});
        QVERIFY(!LeftoverRecordingsOffer::open());
        bool failed = false;
        // A failing step must still reach the caller through the offer's future, though the flag
        // is already cleared. waitForFinished rethrows it, whatever its type.
        try {
            offer.waitForFinished();
        } catch (...) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    void tafsirNowPlayingRule_data()
    {
        QTest::addColumn<bool>("controller");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<bool>("surah");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("expected"); // the voice name shown, "" for none
        QTest::newRow("a tafsir voice with a surah") << true << QStringLiteral("tafsir_center") << true << true
                                                     << QStringLiteral("المختصر");
        QTest::newRow("nameless: its id") << true << QStringLiteral("tafsir_center") << true << false
                                          << QStringLiteral("tafsir_center");
        QTest::newRow("no tafsir controller") << false << QStringLiteral("tafsir_center") << true << true << QString();
        // The name lookup in the test answers for this voice too, so the refusal has to come from
        // the voice id and not from a missing name.
        QTest::newRow("a Quran voice") << true << QStringLiteral("qaloon_one") << true << true << QString();
        QTest::newRow("no surah yet") << true << QStringLiteral("tafsir_center") << false << true << QString();
    }
    void tafsirNowPlayingRule()
    {
        QFETCH(bool, controller);
        QFETCH(QString, voice);
        QFETCH(bool, surah);
        QFETCH(bool, named);
        QFETCH(QString, expected);
        QuranAudioPlaybackState s;
        // Whatever the status: a paused or loading tafsir voice is still what plays.
        s.status = St::paused;
        s.voiceId = voice;
        if (surah)
            s.surahNumber = 3;
        TafsirNowPlayingFacts facts;
        facts.controllerPresent = controller;
        // Giving no name leaves the voice id as the text to show, as the nameless row expects.
        facts.voiceName = [named](const QString&) {
            return named ? std::optional<QString>(QStringLiteral("المختصر")) : std::nullopt;
        };
        // The ayahs heard are handed in from outside the playback state and must come through
        // unchanged as first and last ayah.
        facts.heardGroup = std::pair{2, 4};
        const std::optional<PlayerTafsirNowPlaying> now = playerTafsirNowPlaying(s, facts);
        // An empty expected name stands for no result, so one column serves both kinds of row.
        QCOMPARE(now.has_value(), !expected.isEmpty());
        if (now) {
            QCOMPARE(now->voiceName, expected);
            QCOMPARE(now->voiceId, voice);
            QCOMPARE(now->firstAyah, std::optional<int>(2));
            QCOMPARE(now->lastAyah, std::optional<int>(4));
        }
    }

    void theDownloadStateAsThePlayerReadsIt_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("timing");
        QTest::addColumn<int>("health");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("expected"); // downloading, valid, broken, downloaded, ayah by ayah
        using S = SurahDownloadStatus;
        using T = TimingDownloadStatus;
        using H = QuranAudioCacheHealth;
        QTest::newRow("not on the device") << int(S::notDownloaded) << int(T::missing) << int(H::missing) << false
                                           << QStringLiteral("-----");
        QTest::newRow("downloading") << int(S::downloading) << int(T::missing) << int(H::downloading) << false
                                     << QStringLiteral("d----");
        // Verifying still counts as downloading. A partial file is reported broken here, though
        // the paused row further down has the same health and is not.
        QTest::newRow("verifying") << int(S::verifying) << int(T::missing) << int(H::partial) << false
                                   << QStringLiteral("d-b--");
        // The sound is saved and valid, but playing ayah by ayah has to wait for the timings, and
        // the download still counts as running.
        QTest::newRow("timings downloading") << int(S::downloaded) << int(T::downloading) << int(H::valid) << false
                                             << QStringLiteral("dv-D-");
        QTest::newRow("ready ayah by ayah") << int(S::downloaded) << int(T::ready) << int(H::valid) << false
                                            << QStringLiteral("-v-DA");
        // Same as the row above except for the update, which alone takes away ayah by ayah
        // playback; the saved file still counts as valid and downloaded.
        QTest::newRow("an update waits") << int(S::downloaded) << int(T::ready) << int(H::valid) << true
                                         << QStringLiteral("-v-D-");
        QTest::newRow("a paused partial file") << int(S::paused) << int(T::missing) << int(H::partial) << false
                                               << QStringLiteral("-----");
        QTest::newRow("a corrupt file") << int(S::failed) << int(T::missing) << int(H::corrupt) << false
                                        << QStringLiteral("--b--");
    }
    void theDownloadStateAsThePlayerReadsIt()
    {
        QFETCH(int, status);
        QFETCH(int, timing);
        QFETCH(int, health);
        QFETCH(bool, update);
        QFETCH(QString, expected);
        SurahDownloadState state = SurahDownloadState::defaultFor(2);
        state.status = SurahDownloadStatus(status);
        state.timingStatus = TimingDownloadStatus(timing);
        state.cacheHealth = QuranAudioCacheHealth(health);
        state.updateAvailable = update;
        state.progress = 0.25;
        const PlayerSurahDownload d = playerSurahDownloadOf(state);
        // The first flag is wrapped in a QString so that + joins text; two char16_t values would
        // be added as numbers. The order has to match the expected column: d, v, b, D, A.
        const QString flags = QString(d.downloading ? u'd' : u'-') + (d.cacheValid ? u'v' : u'-')
            + (d.brokenLocalAudio ? u'b' : u'-') + (d.audioDownloaded ? u'D' : u'-') + (d.canPlayAyah ? u'A' : u'-');
        QCOMPARE(flags, expected);
        // Progress and the update flag are passed on as they are, whatever the status.
        QCOMPARE(d.progress, 0.25);
        QCOMPARE(d.updateAvailable, update);
    }

    void revealRules()
    {
        using R = PlayerBandReveal;
        // Half open already counts as open: 0.2 leads to opening and 0.5 to closing. When the
        // section cannot expand, the host's action runs even at 0.9.
        QCOMPARE(R::toggleOf(0.2, true), R::Toggle::open);
        QCOMPARE(R::toggleOf(0.5, true), R::Toggle::close);
        QCOMPARE(R::toggleOf(0.9, false), R::Toggle::runOpenAction);
        // An upward drag opens; an unmeasured section counts 96.
        QCOMPARE(R::dragTo(0, -48, 0), 0.5);
        // The drag is divided by the section's height and subtracted, as upward is negative: 48 of
        // 192 gives 0.25, and 48 of the assumed 96 gives 0.5.
        QCOMPARE(R::dragTo(0, -48, 192), 0.25);
        // 0.1 - 200 / 96 is about -1.98 and is held at 0; the next one, 0.9 + 200 / 96, is about
        // 2.98 and is held at 1.
        QCOMPARE(R::dragTo(0.1, 200, 96), 0.0);
        QCOMPARE(R::dragTo(0.9, -200, 96), 1.0);
    }

    void flingRules_data()
    {
        // Downward velocity is positive. At 100 the position decides, above or below half; at 301
        // the direction decides, wherever the section stands.
        QTest::addColumn<double>("reveal");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("dismiss");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("slow down, above half: reopens") << 0.6 << 100.0 << false << false << true;
        QTest::newRow("slow up, below half: closes") << 0.4 << -100.0 << false << false << false;
        QTest::newRow("fling up opens") << 0.1 << -301.0 << false << false << true;
        QTest::newRow("fling down closes") << 0.9 << 301.0 << false << false << false;
        // Dismissing takes everything at once: a velocity above 700, a section that is closed and
        // nothing playing. The three rows after this one each miss one of these and only collapse.
        QTest::newRow("fast fling on a collapsed idle band dismisses") << 0.0 << 701.0 << false << true << false;
        QTest::newRow("the same while playing only collapses") << 0.0 << 701.0 << true << false << false;
        QTest::newRow("at 700 it only collapses") << 0.0 << 700.0 << false << false << false;
        QTest::newRow("not collapsed enough") << 0.03 << 900.0 << false << false << false;
    }
    void flingRules()
    {
        QFETCH(double, reveal);
        QFETCH(double, velocity);
        QFETCH(bool, playing);
        const PlayerBandReveal::DragEnd end = PlayerBandReveal::dragEndOf(reveal, velocity, playing, false);
        QTEST(end.dismiss, "dismiss");
        QTEST(end.expanded, "expanded");
    }

    void revealObjectFollowsTheFlag()
    {
        PlayerBandReveal reveal;
        // The spies are connected before the first call, so no signal is missed and the counts
        // below start from zero.
        QSignalSpy animate(&reveal, &PlayerBandReveal::animateRequested);
        QSignalSpy opened(&reveal, &PlayerBandReveal::openRequested);
        QSignalSpy dismissed(&reveal, &PlayerBandReveal::dismissRequested);
        // Not expandable: a drag changes nothing, a tap opens the host's action.
        reveal.setExpanded(false);
        reveal.dragStart();
        reveal.dragUpdate(-50, 96);
        // A drag of 50 upward would give about 0.52 if the section could expand.
        QCOMPARE(reveal.reveal(), 0.0);
        reveal.toggle();
        QCOMPARE(opened.count(), 1);
        reveal.setExpandable(true);
        reveal.toggle();
        QVERIFY(reveal.expanded());
        // The object only asks for an animation, giving its target and length; reveal itself does
        // not move until somebody sets it.
        QCOMPARE(animate.last().at(0).toDouble(), 1.0);
        QCOMPARE(animate.last().at(1).toInt(), PlayerBandReveal::kOpenMs);
        // The test plays the part of the animation. Were reveal left at 0, the next toggle would
        // open again instead of closing.
        reveal.setReveal(1);
        reveal.toggle();
        QVERIFY(!reveal.expanded());
        QCOMPARE(animate.last().at(1).toInt(), PlayerBandReveal::kCloseMs);
        reveal.setReveal(0);
        // A fast fling down on the collapsed idle band dismisses and keeps the flag.
        reveal.dragStart();
        // Downward from 0 stays at 0, so the section is still closed when the fling at 900 ends
        // the drag.
        reveal.dragUpdate(5, 96);
        reveal.dragEnd(900);
        QCOMPARE(dismissed.count(), 1);
        QVERIFY(!reveal.expanded());
        // A band that stops being active closes its section.
        reveal.setReveal(0.7);
        reveal.setExpandable(false);
        QCOMPARE(animate.last().at(0).toDouble(), 0.0);
    }
};

QTEST_MAIN(TstPlayerRules)
#include "tst_player_rules.moc"
