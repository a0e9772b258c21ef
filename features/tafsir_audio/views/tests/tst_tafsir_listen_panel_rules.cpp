// The tray's tafsir side over scripted engine states: the player's state and main button, the
// steps, the progress and clock; the folded summary, the speed labels and the download line.

#include "core/numerals/numerals.h"
#include "features/quran_audio/player/listening_labels.h"
#include "features/tafsir_audio/views/tafsir_listen_panel_rules.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using S = QuranPlaybackStatus;

// What is heard as a table cell: "" nothing (or a recitation voice), else
// "<surah> <phase> <from>-<to>" or "<surah> <phase>" while no passage is known.
std::optional<TafsirNowPlaying> panelHeard(const QString& cell)
{
    // An empty cell stands both for no playback and for a recitation voice, since the rules see an
    // absent TafsirNowPlaying in either case.
    if (cell.isEmpty())
        return std::nullopt;
    const QStringList parts = cell.split(u' ');
    TafsirVoice voice;
    voice.id = u"tafsir_a"_s;
    // The phase starts as explaining, so a cell with neither "opening" nor "reciting" keeps it.
    // Both ayah numbers start absent and are filled only from a range.
    TafsirNowPlaying now{voice, parts.at(0).toInt(), TafsirPhase::explaining, std::nullopt, std::nullopt};
    if (parts.at(1) == u"opening")
        now.phase = TafsirPhase::opening;
    else if (parts.at(1) == u"reciting")
        now.phase = TafsirPhase::reciting;
    // "2 explaining 5-7" splits into three parts and gets ayahs 5 and 7. "2 opening" splits into
    // two and keeps both absent, which is how a row says that no passage is known.
    if (parts.size() > 2) {
        const QStringList range = parts.at(2).split(u'-');
        now.fromAyah = range.at(0).toInt();
        now.toAyah = range.at(1).toInt();
    }
    return now;
}

// "flags | title | line | spoken | tap", flags among here, elsewhere, spinner, steps, progress,
// bar; the tap: pause, resume, play.
QString describe(const TafsirPlayerView& v)
{
    // The flags are added in a fixed order, so an expected string must list them in that order.
    // With no flag set the text begins with " | ".
    QStringList flags;
    if (v.here)
        flags << u"here"_s;
    if (v.pausedElsewhere)
        flags << u"elsewhere"_s;
    if (v.spinner)
        flags << u"spinner"_s;
    if (v.stepsShown)
        flags << u"steps"_s;
    if (v.progressShown)
        flags << u"progress"_s;
    if (v.fractionDefined)
        flags << u"bar"_s;
    // Indexed by the numeric value of TafsirMainTap, so the words must stay in the order of its
    // enumerators.
    static const QStringList taps{u"pause"_s, u"resume"_s, u"play"_s};
    // An empty field still takes its place, so a view without a second line reads "title |  |
    // spoken" with two spaces between the bars.
    return QStringList{flags.join(u' '), v.title, v.line, v.spoken, taps.at(int(v.tap))}.join(u" | "_s);
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name without it, which then runs once for each row.
class TstTafsirListenPanelRules : public QObject
{
    Q_OBJECT

private slots:
    void readsThePlayer_data()
    {
        // The status travels as an int so that -1 can stand for an absent one, which the enum
        // itself could not express in a row.
        QTest::addColumn<int>("status"); // -1: no playback state
        QTest::addColumn<QString>("nowCell");
        QTest::addColumn<bool>("timingsKnown"); // the tray's ayah 5 lies in the passage 5–7
        QTest::addColumn<qint64>("durationMs");  // -1: unknown
        QTest::addColumn<QString>("expected");
        // The view offered when nothing in the tray's surah can be paused or resumed. It begins
        // with " | " because no flag is set, and its second line comes from the input's default
        // mode and ending, which the test leaves untouched.
        const QString start = u" | استمع إلى تفسير الآية 5 | الآيات ثم تفسيرها · إلى آخر السورة"
                              u" | استمع إلى تفسير الآية 5، الآيات ثم تفسيرها | play"_s;
        const QString none;
        QTest::newRow("nothing held") << int(S::idle) << none << true << qint64(-1) << start;
        QTest::newRow("no playback state") << -1 << none << true << qint64(-1) << start;
        QTest::newRow("playing this passage") << int(S::playing) << u"2 explaining 5-7"_s << true << qint64(60000)
                                              << u"here steps progress bar | إيقاف مؤقت |  | إيقاف التفسير مؤقتًا | pause"_s;
        // While playing, the button pauses whatever passage of the surah is heard: 1–4 gives the
        // same view as the tray's own 5–7. Only the paused state tells the two apart.
        QTest::newRow("playing another passage of the surah")
            << int(S::playing) << u"2 explaining 1-4"_s << true << qint64(60000)
            << u"here steps progress bar | إيقاف مؤقت |  | إيقاف التفسير مؤقتًا | pause"_s;
        // Paused at 1–4 while the tray stands in 5–7, so the button starts ayah 5 instead of
        // resuming, and the view carries only the "elsewhere" flag.
        QTest::newRow("paused on another passage") << int(S::paused) << u"2 explaining 1-4"_s << true << qint64(60000)
                                                   << u"elsewhere"_s + start;
        QTest::newRow("paused on this passage") << int(S::paused) << u"2 explaining 5-7"_s << true << qint64(60000)
                                                << u"here steps progress bar | متابعة التفسير | من الآيات 5–7 | متابعة التفسير | resume"_s;
        // Without the tray's own passage, 1–4 cannot be told to be another one, so the pause
        // counts as here and the button resumes it.
        QTest::newRow("paused, timings unknown") << int(S::paused) << u"2 explaining 1-4"_s << false << qint64(60000)
                                                 << u"here steps progress bar | متابعة التفسير | من الآيات 1–4 | متابعة التفسير | resume"_s;
        // The opening has no ayah range, so it cannot be compared with 5–7. It counts as here, and
        // the second line stays empty because there are no ayahs to name.
        QTest::newRow("paused in the opening") << int(S::paused) << u"2 opening"_s
                                               << true << qint64(60000)
                                               << u"here steps progress bar | متابعة التفسير |  | متابعة التفسير | resume"_s;
        // The ayah numbers match the tray's, but surah 3 is not the tray's surah 2, so the range
        // alone must not make it count as here.
        QTest::newRow("another surah") << int(S::playing) << u"3 explaining 5-7"_s << true << qint64(60000) << start;
        QTest::newRow("a recitation voice") << int(S::playing) << none << true << qint64(60000) << start;
        // Loading keeps the steps but hides the progress even though a duration is known. The tap
        // still pauses, so a load can be halted before sound is heard.
        QTest::newRow("loading") << int(S::loading) << u"2 explaining 5-7"_s << true << qint64(60000)
                                 << u"here spinner steps | جارٍ التحميل… |  | إيقاف مؤقت | pause"_s;
        QTest::newRow("buffering") << int(S::buffering) << u"2 explaining 1-4"_s << true << qint64(-1)
                                   << u"here spinner steps | جارٍ التحميل… |  | إيقاف مؤقت | pause"_s;
        QTest::newRow("no duration") << int(S::playing) << u"2 explaining 5-7"_s << true << qint64(-1)
                                     << u"here steps progress | إيقاف مؤقت |  | إيقاف التفسير مؤقتًا | pause"_s;
        // A duration of 0 is set, unlike -1, yet must give no bar: 30000 / 0 has no usable
        // fraction. The progress area itself stays shown.
        QTest::newRow("a duration under 1 ms") << int(S::playing) << u"2 explaining 5-7"_s << true << qint64(0)
                                               << u"here steps progress | إيقاف مؤقت |  | إيقاف التفسير مؤقتًا | pause"_s;
        // The heard passage is still set here, but an idle status outweighs it and the view
        // returns to the start.
        QTest::newRow("stopped in the surah") << int(S::idle) << u"2 explaining 5-7"_s << true << qint64(60000) << start;
    }
    void readsThePlayer()
    {
        QFETCH(int, status);
        QFETCH(QString, nowCell);
        const std::optional<TafsirNowPlaying> now = panelHeard(nowCell);
        QFETCH(bool, timingsKnown);
        QFETCH(qint64, durationMs);
        QFETCH(QString, expected);
        TafsirPlayerInput in;
        if (status >= 0)
            in.status = QuranPlaybackStatus(status);
        in.now = now;
        // Half of the 60000 ms used in the rows with a bar, which gives the fraction 0.5 and the
        // clock 0:30 / 1:00 checked below.
        in.positionMs = 30000;
        if (durationMs >= 0)
            in.durationMs = durationMs;
        // Only the forward flag is set, so the backward step must come out disabled in each row.
        in.canStepForward = true;
        in.surah = 2;
        in.ayah = 5;
        if (timingsKnown)
            in.passage = std::pair{5, 7};
        const TafsirPlayerView v = tafsirPlayerView(in);
        // QCOMPARE leaves the function on a mismatch. The code below therefore reads `now` for
        // progress only when the row expected progress, and those rows all name something heard.
        QCOMPARE(describe(v), expected);
        // The steps follow the engine's flags; the ayahs label and phase stand without a bar.
        QCOMPARE(v.previousEnabled, false);
        // The engine's forward flag is true in each row, so this also checks that the step is
        // disabled when the steps are not shown.
        QCOMPARE(v.nextEnabled, v.stepsShown);
        // Loading and buffering keep the pause tap but not the pause glyph, so the glyph cannot be
        // derived from the tap alone.
        QCOMPARE(v.glyph, v.tap == TafsirMainTap::pause && !v.spinner ? 0xF04C : 0xF04B);
        if (v.progressShown) {
            QCOMPARE(v.phase, tafsirPhaseName(now->phase));
            // The label is empty exactly when no first ayah is known, as in the "2 opening" row.
            QCOMPARE(v.ayahsLabel.isEmpty(), !now->fromAyah.has_value());
        }
        if (v.fractionDefined) {
            QCOMPARE(v.fraction, 0.5);
            QCOMPARE(v.clock, u"0:30 / 1:00"_s);
        } else {
            // Without a usable duration the clock is empty rather than showing the position alone.
            QVERIFY(v.clock.isEmpty());
        }
    }

    void writesTheClockAndTheOptions()
    {
        // 65 × 60 + 7 is 3907 seconds, or 1:05:07. The extra 999 ms must be cut off, not rounded
        // up to 1:05:08.
        QCOMPARE(listeningClock((65 * 60 + 7) * 1000 + 999), u"1:05:07"_s);
        // Under an hour the hour part is left out and the minutes are not padded: 307 seconds read
        // 5:07, not 0:05:07.
        QCOMPARE(listeningClock((5 * 60 + 7) * 1000), u"5:07"_s);
        QCOMPARE(listeningClock(-20), u"0:00"_s);
        // Normal speed is a word, not ×1. Other speeds drop trailing zeros, so 2.0 reads ×2 while
        // 0.75 keeps both decimals.
        QCOMPARE(listeningSpeedLabel(1.0), u"عادية"_s);
        QCOMPARE(listeningSpeedLabel(2.0), u"×2"_s);
        QCOMPARE(listeningSpeedLabel(0.75), u"×0.75"_s);
        // No speed given leaves the third part out of the summary altogether; 1.25 below adds it.
        QCOMPARE(tafsirListenSummary(TafsirListenMode::withRecitation, true, std::nullopt),
                 u"مع الآيات · إلى آخر السورة"_s);
        QCOMPARE(tafsirListenSummary(TafsirListenMode::tafsirOnly, false, 1.25), u"التفسير وحده · المقطع وحده · ×1.25"_s);
        // The start's second line and spoken label follow the mode and the end.
        TafsirPlayerInput in;
        // No status and no heard voice are set, so this input gives the start view, whose line and
        // spoken label can then be read for another mode and ending.
        in.surah = 2;
        in.ayah = 12;
        in.mode = TafsirListenMode::tafsirOnly;
        in.continueOn = false;
        const TafsirPlayerView v = tafsirPlayerView(in);
        QCOMPARE(v.line, u"التفسير وحده · هذا المقطع وحده"_s);
        // The spoken label names the mode but leaves out the ending, which only the second line
        // tells.
        QCOMPARE(v.spoken, u"استمع إلى تفسير الآية 12، التفسير وحده"_s);
        // Only the digits change with the numerals setting; the decimal point stays.
        setNumeralsUseEastern(true);
        const QString speed = listeningSpeedLabel(1.75);
        const QString clock = listeningClock(65000);
        const QString title = tafsirPlayerView(in).title;
        setNumeralsUseEastern(false);
        QCOMPARE(speed, u"×١.٧٥"_s);
        QCOMPARE(clock, u"١:٠٥"_s);
        QCOMPARE(title, u"استمع إلى تفسير الآية ١٢"_s);
    }

    void readsTheDownloadLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("total"); // -1: unknown
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("surah");
        QTest::addColumn<QString>("expected"); // glyph | text | spoken | ring | tap
        using D = TafsirDownloadStatus;
        // Surah 1 has a size of 3500000 bytes in the test's voice: divided by 1024 × 1024 that is
        // 3.34, written 3.3. The spoken label leaves the size out.
        QTest::newRow("downloaded") << int(D::downloaded) << qint64(-1) << QString() << 1
                                    << u"f058 regular | تفسير السورة على الجهاز · 3.3 م.ب | تفسير السورة على الجهاز | - | openPage"_s;
        // 1000 bytes received out of 4000 give the ring 0.25. The size in the text comes from the
        // voice, not from this total.
        QTest::newRow("downloading") << int(D::downloading) << qint64(4000) << QString() << 1
                                     << u"f00d | يُنزَّل تفسير السورة… اضغط للإيقاف · 3.3 م.ب | يُنزَّل تفسير السورة… اضغط للإيقاف | 0.25 | cancel"_s;
        QTest::newRow("downloading, total unknown") << int(D::downloading) << qint64(-1) << QString() << 2
                                                    << u"f00d | يُنزَّل تفسير السورة… اضغط للإيقاف | يُنزَّل تفسير السورة… اضغط للإيقاف | indeterminate | cancel"_s;
        // A total of 0 is treated like an unknown one, since 1000 / 0 gives no progress. Surah 2
        // has no size in the voice, so the text ends without one.
        QTest::newRow("downloading, total 0") << int(D::downloading) << qint64(0) << QString() << 2
                                              << u"f00d | يُنزَّل تفسير السورة… اضغط للإيقاف | يُنزَّل تفسير السورة… اضغط للإيقاف | indeterminate | cancel"_s;
        // A queued download can already be cancelled but has no ring, not even an indeterminate
        // one.
        QTest::newRow("queued") << int(D::queued) << qint64(-1) << QString() << 2
                                << u"f00d | يُنزَّل تفسير السورة… اضغط للإيقاف | يُنزَّل تفسير السورة… اضغط للإيقاف | - | cancel"_s;
        // The total is known here, yet a paused download shows no ring; the tap asks for the
        // download again.
        QTest::newRow("paused") << int(D::paused) << qint64(4000) << QString() << 2
                                << u"f019 | متابعة تنزيل تفسير السورة | متابعة تنزيل تفسير السورة | - | download"_s;
        // The error's own message replaces both the text and the spoken label. With an empty
        // message, as in the next row, the retry wording takes their place.
        QTest::newRow("failed with a message") << int(D::failed) << qint64(-1) << u"انقطع الاتصال."_s << 2
                                               << u"f2f9 | انقطع الاتصال. | انقطع الاتصال. | - | download"_s;
        QTest::newRow("failed without one") << int(D::failed) << qint64(-1) << QString() << 2
                                            << u"f2f9 | أعد التنزيل | أعد التنزيل | - | download"_s;
        QTest::newRow("none") << int(D::none) << qint64(-1) << QString() << 2
                              << u"f019 | نزّل تفسير السورة للاستماع دون اتصال | نزّل تفسير السورة للاستماع دون اتصال | - | download"_s;
    }
    void readsTheDownloadLine()
    {
        QFETCH(int, status);
        QFETCH(qint64, total);
        QFETCH(QString, error);
        QFETCH(int, surah);
        QFETCH(QString, expected);
        TafsirVoice voice;
        voice.id = u"tafsir_a"_s;
        // Only surah 1 gets a size, so the row's surah number decides whether a size can be
        // written.
        voice.sizes.insert(1, 3500000);
        TafsirDownloadState state;
        state.status = TafsirDownloadStatus(status);
        state.received = 1000;
        if (total >= 0)
            state.total = total;
        state.error = error;
        const TafsirDownloadLine line = tafsirDownloadLine(voice, surah, state);
        // Indexed by the tap's numeric value, so the order must match its enumerators: cancel,
        // openPage, download.
        static const QStringList taps{u"cancel"_s, u"openPage"_s, u"download"_s};
        // The indeterminate flag is read only when a ring is shown; without a ring the cell is "-"
        // whatever the other two fields hold.
        const QString ring = !line.ring ? u"-"_s : (line.indeterminate ? u"indeterminate"_s : QString::number(line.progress));
        const QString glyph = QString::number(line.glyph, 16) + (line.regularGlyph ? u" regular"_s : QString());
        QCOMPARE(QStringList({glyph, line.text, line.spoken, ring, taps.at(int(line.tap))}).join(u" | "_s), expected);
    }
};

QTEST_MAIN(TstTafsirListenPanelRules)
#include "tst_tafsir_listen_panel_rules.moc"
