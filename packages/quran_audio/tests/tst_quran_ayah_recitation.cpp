// Ayah-level recitation on a scripted player and a manual clock: each scenario runs one
// command, then a script of position reports, clock advances and transport calls, and
// compares what was published, step by step.

#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_messages.h"
#include "packages/quran_audio/tests/audio_service_rig.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;
namespace msg = sq::audio_messages;

namespace {

// AudioDuration counts finer than a millisecond: scenarios() divides count() by 1000 to get back
// to milliseconds. The implicit conversion here therefore loses nothing, and the tables can stay
// in plain milliseconds.
AudioDuration ms(qint64 v)
{
    return std::chrono::milliseconds(v);
}

// Seven ayahs of 2 s with 1 s between: ayah a from 1000 + 3000 (a - 1) ms. Entries 350 ms
// before each start (ayah 1 from zero), so each ayah counts as heard at the next entry:
// ayah 1 at 3650, ayah 2 at 6650, ayah 3 at 9650, ...; the last (21000) at 22200.
SurahAyahTimings sampleTimings(int surah)
{
    return evenTimings(surah, 7, 1000, 2000, 1000);
}

// "<status> <surah>:<ayah> <remaining>/<count> T wait+<ms>", the parts present.
QString summary(const QuranAudioPlaybackState& s, qint64 nowMs)
{
    QString out = statusName(s.status);
    // Both numbers are optional in the state. While a surah loads before its ayah is known the
    // text is "loading 1"; once the ayah is set it becomes "playing 1:3". An ayah without a surah
    // is not printed.
    if (s.surahNumber)
        out += u' ' + QString::number(*s.surahNumber) + (s.ayahNumber ? u':' + QString::number(*s.ayahNumber) : QString());
    // The count is left out only when both numbers are 0, so a repeat that is over reads "playing
    // 1:3" while the last hearing still reads "playing 1:3 0/3". An endless repeat prints as
    // -1/-1.
    if (s.repeatCount || s.repeatRemaining)
        out += QStringLiteral(" %1/%2").arg(s.repeatRemaining).arg(s.repeatCount);
    if (s.talqeenActive)
        out += QStringLiteral(" T");
    // The end of the wait is printed relative to the manual clock, so a 2 s gap reads "wait+2000"
    // whatever time the clock started from. A wait that has no end time prints as a bare "wait".
    if (s.repeatWaiting)
        out += s.repeatWaitEndsAt ? QStringLiteral(" wait+%1").arg(s.repeatWaitEndsAt->toMSecsSinceEpoch() - nowMs)
                                  : QStringLiteral(" wait");
    return out;
}

// One service on its fakes, with a small text language to drive it: run() issues the command under
// test, step() plays one script line, and the states published in between collect in trace. The
// constructor's connection captures this, so a Scenario has to stay where it was built.
struct Scenario
{
    AudioServiceRig rig;
    QStringList trace;
    QList<qint64> seeksMs;

    Scenario()
    {
        // Surahs 1 and 2 alone get timings. The missing surah 3 is what makes "playAyah 3 1" in
        // refusals_data() fail for want of a timing.
        rig.timings.surahs.insert(1, sampleTimings(1));
        rig.timings.surahs.insert(2, sampleTimings(2));
        // States are compared as summary text and a repeat of the last line is dropped, so a
        // position report that changes nothing visible adds no entry. A "mark" line in between
        // breaks this: the same state published after it is recorded again, as "playing 1:7" is
        // after "> end".
        QObject::connect(rig.service.get(), &QuranAudioService::stateChanged, rig.service.get(), [this] {
            const QString s = summary(rig.state(), rig.clock.nowMs());
            if (trace.isEmpty() || trace.last() != s)
                trace << s;
        });
    }

    // Lets queued work (the chain, the play race) run; no wall-clock waiting.
    static void settle()
    {
        // One finished continuation can queue the next, so a single pass may not reach the end of
        // a chain. The loop runs a fixed number of passes and does not look for idleness; a chain
        // needing more than 40 would be cut short and show up as missing trace lines.
        for (int i = 0; i < 40; ++i)
            QCoreApplication::processEvents();
    }

    // An omitted word arrives as an empty string, which toInt() turns into 0, so leaving out the
    // gap means code 0. Code 2 gives the 2000 ms wait seen in the tables.
    static QuranRepeatGap gapOf(const QString& seconds) { return QuranRepeatGap::fromCode(seconds.toInt()); }

    // Reads "key=value" words, such as "count=2 gap=5". Options that are not named keep the
    // defaults of PassageOptions, and an unknown key is skipped without a message, so a misspelt
    // key in a row tests the defaults instead.
    QuranAudioService::PassageOptions optionsOf(const QStringList& words)
    {
        QuranAudioService::PassageOptions o;
        for (const QString& w : words) {
            const QString key = w.section(u'=', 0, 0);
            const QString value = w.section(u'=', 1);
            if (key == QLatin1String("count"))
                o.repeatCount = value.toInt();
            else if (key == QLatin1String("gap"))
                o.gap = gapOf(value);
            else if (key == QLatin1String("each"))
                o.eachAyah = value.toInt();
            else if (key == QLatin1String("eachGap"))
                o.eachAyahGap = gapOf(value);
            else if (key == QLatin1String("talqeen"))
                o.talqeen = QuranTalqeen::fromPercent(value.toInt());
        }
        return o;
    }

    static QuranAudioRange rangeOf(const QString& text)
    {
        // "s:f-t"
        const int surah = text.section(u':', 0, 0).toInt();
        // "1:2-3" splits into surah 1 and ayahs 2 and 3. Nothing is checked here, which lets
        // "1:3-2" reach the service and be refused there.
        const QString ayahs = text.section(u':', 1);
        return {surah, ayahs.section(u'-', 0, 0).toInt(), ayahs.section(u'-', 1).toInt()};
    }

    // Starts the command and returns its future without waiting; the caller settles or polls. The
    // command must hold at least one word, because first() needs one.
    QFuture<void> run(const QString& command)
    {
        const QStringList w = command.split(u' ', Qt::SkipEmptyParts);
        const QString& c = w.first();
        // value(i) gives an empty string past the end of the list, so omitted trailing numbers
        // read as 0. "playFromAyah 1 3" would thus pass 0 for the each-ayah count.
        auto n = [&w](int i) { return w.value(i).toInt(); };
        QuranAudioService& s = *rig.service;
        if (c == QLatin1String("playAyah"))
            return s.playAyah(n(1), n(2));
        if (c == QLatin1String("repeatAyah"))
            return s.repeatAyah(n(1), n(2), n(3), gapOf(w.value(4)));
        // The text order differs from the call order: the command reads surah, ayah, start, end,
        // times, gap, while playWord() takes the gap before the times. Hence word 6 is passed
        // ahead of word 5.
        if (c == QLatin1String("playWord"))
            return s.playWord(n(1), n(2), ms(n(3)), ms(n(4)), gapOf(w.value(6)), n(5));
        if (c == QLatin1String("playFromAyah"))
            return s.playFromAyah(n(1), n(2), n(3), gapOf(w.value(4)));
        if (c == QLatin1String("range"))
            return s.playAyahRange(rangeOf(w.value(1)), optionsOf(w.mid(2)));
        if (c == QLatin1String("ranges")) {
            QList<QuranAudioRange> list;
            QStringList options;
            // Words with "=" are options and the rest are ranges, in any order. The comma
            // expression gives both branches the type of options, as the conditional operator
            // needs. With "ranges count=1" the list stays empty, which is the case the refusal
            // table wants.
            for (const QString& word : w.mid(1))
                (word.contains(u'=') ? options << word : (list << rangeOf(word), options));
            return s.playAyahRanges(list, optionsOf(options));
        }
        qFatal("unknown command %s", qPrintable(command));
        return {};
    }

    // Plays one script line and then settles, so what one line sets off is published before the
    // next line acts. A missing or non-numeric argument reads as 0. An unknown verb aborts the
    // run, so a typing slip cannot pass as a step that did nothing.
    void step(const QString& line)
    {
        const QString verb = line.section(u' ', 0, 0);
        const qint64 arg = line.section(u' ', 1, 1).toLongLong();
        QuranAudioService& s = *rig.service;
        // A tick reports a position to the service and does not move the clock; "wait" moves the
        // clock and reports no position. Rows with a gap need both: a tick to reach the end of the
        // ayah, then a wait to let the gap run out.
        if (verb == QLatin1String("tick"))
            rig.player->tick(ms(arg));
        else if (verb == QLatin1String("wait"))
            rig.clock.advance(arg);
        else if (verb == QLatin1String("endRepeat"))
            s.endRepeat();
        else if (verb == QLatin1String("pause"))
            s.pause();
        else if (verb == QLatin1String("resume"))
            s.resume();
        else if (verb == QLatin1String("seek"))
            s.seekToPosition(ms(arg));
        else if (verb == QLatin1String("complete"))
            rig.player->complete();
        else if (verb == QLatin1String("hangOpen"))
            rig.player->scriptOpen(FakeAudioPlayer::hangs());
        else if (verb == QLatin1String("finishOpen"))
            rig.player->finishOpen(ms(60'000));
        else if (verb == QLatin1String("continue"))
            s.setContinueToNextSurah(true);
        else if (verb == QLatin1String("mark"))
            trace << QStringLiteral("> ") + line.section(u' ', 1);
        else
            qFatal("unknown step %s", qPrintable(line));
        settle();
    }
};

} // namespace

// Table-driven: a slot whose name ends in _data fills the rows for the slot of the same name. The
// slots that use Scenario build a new one per row, so no playback state carries over from row to
// row.
class TestQuranAyahRecitation : public QObject
{
    Q_OBJECT

private slots:
    // "before" runs ahead of the command and "script" after it. "published" must equal the whole
    // trace, order included, and "seeks" lists the positions sent to the player in milliseconds,
    // the first entry among them.
    void scenarios_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("published");
        QTest::addColumn<QList<qint64>>("seeks");

        // Ayah 3 is entered at 7000 - 350 = 6650 and counts as heard at 9650. The first two ticks
        // at 9650 seek back and lower the remaining count from 2 to 0; the third drops the count
        // without a seek, so playback runs on and 10500 falls in ayah 4. That makes three seeks
        // for three hearings.
        QTest::newRow("repeatAyah 3: heard three times, then plays on")
            << QStringList{} << "repeatAyah 1 3 3"
            << QStringList{"tick 7000", "tick 9650", "tick 9650", "tick 9650", "tick 10500"}
            << QStringList{"loading 1", "playing 1:3 2/3", "playing 1:3 1/3", "playing 1:3 0/3", "playing 1:3",
                           "playing 1:4"}
            << QList<qint64>{6650, 6650, 6650};

        // Count 0 and count 1 sound the same but publish differently: 0 shows no count, 1 shows
        // 0/1. Both complete at 9650, the entry of ayah 4, instead of playing on as repeatAyah
        // does.
        QTest::newRow("a passage with count 0 is heard once")
            << QStringList{} << "range 1:2-3 count=0" << QStringList{"tick 5000", "tick 9650"}
            << QStringList{"loading 1", "playing 1:2", "playing 1:3", "completed 1:3"} << QList<qint64>{3650};
        QTest::newRow("a passage with count 1 is heard once")
            << QStringList{} << "range 1:2-3 count=1" << QStringList{"tick 5000", "tick 9650"}
            << QStringList{"loading 1", "playing 1:2 0/1", "playing 1:3 0/1", "completed 1:3"}
            << QList<qint64>{3650};
        // After a gap the state still names ayah 3, although the player was sent back to 3650;
        // ayah 2 appears with the next report, at 5000. In the second round endRepeat comes before
        // such a report, so ayah 2 is not published again. The pass under way still plays to its
        // end at 9650 before completing.
        QTest::newRow("a passage with count -1 repeats until endRepeat")
            << QStringList{} << "range 1:2-3 count=-1 gap=2"
            << QStringList{"tick 9650", "wait 2000", "tick 5000", "tick 9650", "wait 2000", "endRepeat", "tick 9650"}
            << QStringList{"loading 1", "playing 1:2 -1/-1", "playing 1:3 -1/-1", "playing 1:3 -1/-1 wait+2000",
                           "playing 1:3 -1/-1", "playing 1:2 -1/-1", "playing 1:3 -1/-1", "playing 1:3 -1/-1 wait+2000", "playing 1:3 -1/-1", "playing 1:3", "completed 1:3"}
            << QList<qint64>{3650, 3650, 3650};

        // Ayah 1 is heard from zero to 3650, so its turn is 3.65 s; ayah 2 from 3650 to
        // 6650 (3 s), ayah 3 the same.
        QTest::newRow("the listener's turn alone on 1-3")
            << QStringList{} << "range 1:1-3 talqeen=100"
            << QStringList{"tick 3650", "wait 3650", "tick 6650", "wait 3000", "tick 9650", "wait 3000"}
            << QStringList{"loading 1", "loading 1 T", "playing 1:1 T", "playing 1:1 T wait+3650", "playing 1:1 T",
                           "playing 1:2 T", "playing 1:2 T wait+3000", "playing 1:2 T", "playing 1:3 T",
                           "playing 1:3 T wait+3000", "playing 1:3 T", "completed 1:3"}
            << QList<qint64>{0, 3650, 6650};

        // The count drops before the turn starts, so the first turn already reads 0/2. A turn also
        // follows the last hearing of an ayah. Going on from ayah 2 to ayah 3 takes a seek to
        // 6650, which gives two seeks for each ayah.
        QTest::newRow("each-ayah 2 with the turn: ayah, turn, ayah, turn, next")
            << QStringList{} << "range 1:2-3 each=2 talqeen=100"
            << QStringList{"tick 6650", "wait 3000", "tick 6650", "wait 3000", "tick 9650", "wait 3000",
                           "tick 9650", "wait 3000"}
            << QStringList{"loading 1", "loading 1 T", "playing 1:2 1/2 T", "playing 1:2 0/2 T",
                           "playing 1:2 0/2 T wait+3000", "playing 1:2 0/2 T", "playing 1:2 0/2 T wait+3000",
                           "playing 1:2 0/2 T", "playing 1:3 1/2 T", "playing 1:3 0/2 T", "playing 1:3 0/2 T wait+3000",
                           "playing 1:3 0/2 T", "playing 1:3 0/2 T wait+3000", "playing 1:3 0/2 T", "completed 1:3"}
            << QList<qint64>{3650, 3650, 6650, 6650};

        // The count is for passes over the whole list, so it stays 1/2 from the first passage into
        // the second. Passage 1:1-2 ends at 6650 and 1:4-5 at 15650. Moving between passages goes
        // through "loading" even within one surah, and the old ayah stays in the state until the
        // next passage is entered.
        QTest::newRow("two passages, count 2, a 5 s gap: the list's wait has no end time")
            << QStringList{} << "ranges 1:1-2 1:4-5 count=2 gap=5"
            << QStringList{"tick 6650", "tick 15650", "wait 5000", "tick 6650", "tick 15650"}
            << QStringList{"loading 1", "playing 1:1 1/2", "playing 1:2 1/2", "loading 1:2 1/2",
                           "playing 1:4 1/2", "playing 1:5 1/2", "playing 1:5 0/2", "playing 1:5 0/2 wait",
                           "playing 1:5 0/2", "loading 1:5 0/2", "playing 1:1 0/2", "playing 1:2 0/2",
                           "loading 1:2 0/2", "playing 1:4 0/2", "playing 1:5 0/2", "completed 1:5"}
            << QList<qint64>{0, 9650, 0, 9650};

        // The mark proves that the wait was published before endRepeat ran. The gap is dropped
        // without a seek back, so 6650 remains the sole seek and the tick at 10500 finds ayah 4.
        QTest::newRow("endRepeat in an ayah's gap plays on past it")
            << QStringList{} << "repeatAyah 1 3 3 2"
            << QStringList{"tick 9650", "mark gap", "endRepeat", "tick 10500"}
            << QStringList{"loading 1", "playing 1:3 2/3", "playing 1:3 1/3", "playing 1:3 1/3 wait+2000",
                           "> gap", "playing 1:3 1/3", "playing 1:3", "playing 1:4"}
            << QList<qint64>{6650};

        // At this point the last passage has already been heard, so ending the repeat completes at
        // once, without a further tick. The expected seeks stop at 6650 because the first passage
        // is not entered again.
        QTest::newRow("endRepeat in a list's wait completes")
            << QStringList{} << "ranges 1:1-1 1:3-3 count=2 gap=5"
            << QStringList{"tick 3650", "tick 9650", "endRepeat"}
            << QStringList{"loading 1", "playing 1:1 1/2", "loading 1:1 1/2", "playing 1:3 1/2",
                           "playing 1:3 0/2", "playing 1:3 0/2 wait", "playing 1:3 0/2", "playing 1:3",
                           "completed 1:3"}
            << QList<qint64>{0, 6650};

        // The seek lands 40 ms ahead of the word, at 4460 for a start of 4500. The report at 5000,
        // the word's own end, does not finish it; the one at 5090 does. A single hearing shows no
        // count, unlike a passage with count 1.
        QTest::newRow("playWord once shows no count")
            << QStringList{} << "playWord 1 2 4500 5000 1" << QStringList{"tick 5000", "tick 5090"}
            << QStringList{"loading 1", "playing 1:2", "completed 1:2"} << QList<qint64>{4460};
        // There is a gap between hearings but none after the last: the third tick at 5090
        // completes directly from 0/3.
        QTest::newRow("playWord three times with a gap, then completes")
            << QStringList{} << "playWord 1 2 4500 5000 3 1"
            << QStringList{"tick 5090", "wait 1000", "tick 5090", "wait 1000", "tick 5090"}
            << QStringList{"loading 1", "playing 1:2 2/3", "playing 1:2 1/3", "playing 1:2 1/3 wait+1000",
                           "playing 1:2 1/3", "playing 1:2 0/3", "playing 1:2 0/3 wait+1000", "playing 1:2 0/3",
                           "completed 1:2"}
            << QList<qint64>{4460, 4460, 4460};

        // Leaving ayah 6 needs no seek, because playback runs straight into ayah 7 at 18650; the
        // third tick there changes nothing. Ayah 7 has no next entry and counts as heard at 22200.
        // After its second hearing the count goes away, the surah ends only with "complete", and
        // surah 2 then plays without counts.
        QTest::newRow("playFromAyah each-ayah 2 to the surah's end, then the next surah plainly")
            << QStringList{"continue"} << "playFromAyah 1 6 2"
            << QStringList{"tick 18650", "tick 18650", "tick 18650", "tick 22200", "tick 22200", "mark end",
                           "tick 40000", "complete", "tick 3650", "tick 6650"}
            << QStringList{"loading 1", "playing 1:6 1/2", "playing 1:6 0/2", "playing 1:7 1/2",
                           "playing 1:7 0/2", "playing 1:7", "> end", "playing 1:7", "completed 1:7", "loading 2",
                           "playing 2:1", "playing 2:2", "playing 2:3"}
            << QList<qint64>{15650, 15650, 18650};

        // The open hangs, so the pause arrives before the source is ready. Once it opens, the seek
        // to 6650 still happens and the state names ayah 3, but "playing" must not show up in
        // between.
        QTest::newRow("a pause overtaking playFromAyah while it loads parks it at the entry")
            << QStringList{"hangOpen"} << "playFromAyah 1 3 2" << QStringList{"pause", "finishOpen"}
            << QStringList{"loading 1", "paused 1", "paused 1:3"} << QList<qint64>{6650};

        // The 5 s spent paused outlast the 2 s gap. The second wait, after the resume, is there to
        // catch a gap that fires again: it would add a seek or a line and fail the row.
        QTest::newRow("pause keeps a pending wait; resume ends it at once")
            << QStringList{} << "repeatAyah 1 3 3 2" << QStringList{"tick 9650", "pause", "wait 5000", "resume",
                                                                  "wait 5000"}
            << QStringList{"loading 1", "playing 1:3 2/3", "playing 1:3 1/3", "playing 1:3 1/3 wait+2000",
                           "paused 1:3 1/3 wait+2000", "paused 1:3 1/3", "playing 1:3 1/3"}
            << QList<qint64>{6650, 6650};
        // Unlike a gap inside one ayah, resuming here has to enter the first passage anew, hence
        // "loading 1:3" with the old ayah and then a seek to 0. The count stays at 0/2, since the
        // second pass was already taken off when the wait began.
        QTest::newRow("pause in a list's wait; resume plays the first passage")
            << QStringList{} << "ranges 1:1-1 1:3-3 count=2 gap=5"
            << QStringList{"tick 3650", "tick 9650", "pause", "wait 5000", "resume"}
            << QStringList{"loading 1", "playing 1:1 1/2", "loading 1:1 1/2", "playing 1:3 1/2",
                           "playing 1:3 0/2", "playing 1:3 0/2 wait", "paused 1:3 0/2 wait", "paused 1:3 0/2",
                           "loading 1:3 0/2",
                           "playing 1:1 0/2"}
            << QList<qint64>{0, 6650, 0};

        // 8000 lies inside ayah 3, so ayah and count stay as they are. The wait of 5 s afterwards
        // checks that the cancelled gap does not send the player back to 6650: the seeks end at
        // 8000.
        QTest::newRow("a seek during a gap ends the gap and plays from there")
            << QStringList{} << "repeatAyah 1 3 3 2" << QStringList{"tick 9650", "seek 8000", "wait 5000"}
            << QStringList{"loading 1", "playing 1:3 2/3", "playing 1:3 1/3", "playing 1:3 1/3 wait+2000",
                           "playing 1:3 1/3"}
            << QList<qint64>{6650, 8000};
    }

    void scenarios()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, command);
        QFETCH(QStringList, script);
        QFETCH(QStringList, published);
        QFETCH(QList<qint64>, seeks);
        Scenario sc;
        for (const QString& line : before)
            sc.step(line);
        QFuture<void> done = sc.run(command);
        Scenario::settle();
        for (const QString& line : script)
            sc.step(line);
        // The future is checked after the script because the row with "hangOpen" cannot finish
        // before its "finishOpen" step.
        QVERIFY(done.isFinished());
        QVERIFY2(!failureOf(done), qPrintable(errorTextOf(failureOf(done))));
        QList<qint64> seeksMs;
        for (AudioDuration at : sc.rig.player->seeks)
            seeksMs << at.count() / 1000;
        const QString got = sc.trace.join(QStringLiteral(" | "));
        // The comparison is on the full list; the joined text is only the failure message, which
        // shows the whole trace on one line.
        QVERIFY2(sc.trace == published, qPrintable(got));
        QCOMPARE(seeksMs, seeks);
    }

    // The rows mark the edges of what is accepted. An each-ayah count of 1 is refused though 0 and
    // 2 are used elsewhere in these tables; repeatAyah refuses 0 while a passage accepts it; and a
    // passage accepts -1 as endless but refuses -2.
    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::newRow("eachAyah 1 on playFromAyah") << "playFromAyah 1 2 1" << msg::kEachAyahTooLow;
        QTest::newRow("eachAyah -2 on a passage") << "range 1:1-2 each=-2" << msg::kEachAyahTooLow;
        QTest::newRow("eachAyah 1 on a list") << "ranges 1:1-2 1:3-4 each=1" << msg::kEachAyahTooLow;
        QTest::newRow("repeatAyah 0") << "repeatAyah 1 2 0" << msg::kRepeatCountTooLow;
        QTest::newRow("a passage with count -2") << "range 1:1-2 count=-2" << msg::kRepeatCountTooLow;
        QTest::newRow("playWord 0 times") << "playWord 1 2 100 200 0" << msg::kTimesTooLow;
        QTest::newRow("an empty list") << "ranges count=1" << msg::kNoPassage;
        QTest::newRow("a passage that ends before it starts") << "range 1:3-2" << msg::kPassageEndsBeforeStart;
        QTest::newRow("a word that ends where it starts") << "playWord 1 2 200 200 1" << msg::kNoWordTiming;
        QTest::newRow("an ayah without timing") << "playAyah 3 1" << msg::noAyahTiming(3, 1);
    }
    void refusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        Scenario sc;
        QFuture<void> done = sc.run(command);
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(errorTextOf(failureOf(done)), text);
        // The missing timing is the one row whose arguments are valid, so it is told apart by its
        // text. The other rows have to fail before any state is published.
        const bool validation = text != msg::noAyahTiming(3, 1);
        // A refused argument publishes nothing; a missing timing is published as the error.
        QCOMPARE(sc.trace.isEmpty(), validation);
        if (!validation)
            QCOMPARE(sc.rig.state().errorMessage, std::optional<QString>(text));
        // This looks for a log entry that is exactly "play", so other entries, such as those that
        // begin with "open ", do not matter.
        QVERIFY(!sc.rig.player->log.contains(QStringLiteral("play")));
    }

    void theSetUpSheetsFragmentsMatch()
    {
        // The set-up sheet tells these two failures apart by these fragments.
        QVERIFY(msg::kSurahOnlyVoice.contains(QStringLiteral("يدعم تشغيل السورة فقط")));
        // Surah and ayah go into the message as plain digits, "2:255" for the arguments 2 and 255,
        // and the fragment has to stand at its very start.
        QVERIFY(msg::noAyahTiming(2, 255).startsWith(QStringLiteral("لا تتوفر توقيتات")));
        QCOMPARE(msg::noAyahTiming(2, 255), QStringLiteral("لا تتوفر توقيتات هذه الآية بعد: 2:255"));
        // A service without timings plays surahs only.
        QuranAudioService bare;
        QFuture<void> refused = bare.playAyah(1, 1);
        QTRY_VERIFY(refused.isFinished());
        QCOMPARE(errorTextOf(failureOf(refused)), msg::kSurahOnlyVoice);
    }

    // A page passage over two surahs, the first saved and the second streamed, repeated
    // without end: each pass opens the other surah's source and must enter the next range at
    // its first ayah. The player plays on in the old source while the next one is resolved,
    // and may report positions past the ended range meanwhile.
    void aListOverASavedAndAStreamedSurahRepeatsWhole_data()
    {
        QTest::addColumn<bool>("reportsOn");
        QTest::newRow("one report at each range's end") << false;
        QTest::newRow("the old source reports on while the next opens") << true;
    }
    void aListOverASavedAndAStreamedSurahRepeatsWhole()
    {
        QFETCH(bool, reportsOn);
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("002.mp3"));
        {
            // The inner block closes the file, and so flushes it, before the service is given the
            // path. The directory object lives to the end of the test and removes the file then.
            QFile f(saved);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(9000, 'x'));
        }
        AudioServiceRig rig;
        // Only surah 2 is entered in the store, which is why the checks below expect a local file
        // for it and a stream for surah 3.
        rig.store.surahPaths.insert(FakeCacheStore::key(rig.voice(), 2), saved);
        // The duration has to exceed the timings: ayah 286 starts at 856000 and ends at 858000,
        // well within 2000000 ms.
        rig.player->defaultDuration = ms(2'000'000);
        // Ayah a from 1000 + 3000 (a - 1) ms, entered 350 ms before: 2:284 at 849650, 2:285
        // heard at 2:286's entry, 855650; 3:1 from zero, 3:2 heard at 6650.
        rig.timings.surahs.insert(2, evenTimings(2, 286, 1000, 2000, 1000));
        rig.timings.surahs.insert(3, evenTimings(3, 200, 1000, 2000, 1000));
        QuranAudioService::PassageOptions options;
        options.repeatCount = -1;
        QFuture<void> done = rig.service->playAyahRanges({{2, 284, 285}, {3, 1, 2}}, options);
        Scenario::settle();
        // The future finishes once playback has started, even though the repeat has no end.
        QVERIFY(done.isFinished());
        QVERIFY2(!failureOf(done), qPrintable(errorTextOf(failureOf(done))));

        // Reports the end of the current range. With reportsOn the next open is made to hang
        // first, because the tick itself sets it off; the old source then reports 200 and 400 ms
        // past the end before the open finishes. Those late reports must not end a range a second
        // time or move the new one off its first ayah.
        auto endRange = [&](qint64 at) {
            if (reportsOn)
                rig.player->scriptOpen(FakeAudioPlayer::hangs());
            rig.player->tick(ms(at));
            Scenario::settle();
            if (reportsOn) {
                rig.player->tick(ms(at + 200));
                rig.player->tick(ms(at + 400));
                Scenario::settle();
                rig.player->finishOpen(ms(2'000'000));
                Scenario::settle();
            }
        };
        // A failed QCOMPARE in here returns from the lambda alone, so the callers check
        // currentTestFailed() to stop the test itself.
        auto expectAt = [&](AudioSource::Kind kind, int surah, int ayah, qint64 entryMs) {
            QCOMPARE(rig.player->lastSource.kind, kind);
            QCOMPARE(rig.player->seeks.last(), ms(entryMs));
            QCOMPARE(rig.state().status, QuranPlaybackStatus::playing);
            QCOMPARE(rig.state().surahNumber, std::optional<int>(surah));
            QCOMPARE(rig.state().ayahNumber, std::optional<int>(ayah));
            QVERIFY(rig.player->playing());
        };
        expectAt(AudioSource::Kind::localFile, 2, 284, 849'650);
        if (QTest::currentTestFailed())
            return;
        for (int pass = 0; pass < 3; ++pass) {
            endRange(855'650);
            expectAt(AudioSource::Kind::stream, 3, 1, 0);
            if (QTest::currentTestFailed())
                return;
            // 4000 lies past 3650, the entry of ayah 2, so the range is in its last ayah before
            // 6650 ends it. The tick at 853000 does the same for 2:285, which is entered at
            // 852650.
            rig.player->tick(ms(4000));
            Scenario::settle();
            QCOMPARE(rig.state().ayahNumber, std::optional<int>(2));
            endRange(6650);
            expectAt(AudioSource::Kind::localFile, 2, 284, 849'650);
            if (QTest::currentTestFailed())
                return;
            rig.player->tick(ms(853'000));
            Scenario::settle();
            QCOMPARE(rig.state().ayahNumber, std::optional<int>(285));
        }
        // Each range's source was opened once a pass.
        const QStringList opens = rig.player->log.filter(QRegularExpression(QStringLiteral("^open ")));
        // One open for the start and two in each of the three passes: 1 + 3 x 2 = 7. A late report
        // that set off another open would raise the number.
        QCOMPARE(opens.size(), 7);
    }

    // Each row uses a different command, since the title depends on which one was given and not
    // just on the ayah: playAyah and repeatAyah on 1:2 differ by the leading word for repetition.
    void titlesNameTheCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("ayah") << "playAyah 1 2" << QStringLiteral("سورة الفاتحة - الآية 2");
        QTest::newRow("repeat") << "repeatAyah 1 2 2" << QStringLiteral("تكرار سورة الفاتحة - الآية 2");
        QTest::newRow("from") << "playFromAyah 2 5 0" << QStringLiteral("سورة البقرة - من الآية 5");
        QTest::newRow("passage") << "range 1:2-4" << QStringLiteral("سورة الفاتحة - الآيات 2-4");
    }
    void titlesNameTheCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        Scenario sc;
        QFuture<void> done = sc.run(command);
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(sc.rig.service->mediaTitle(), title);
    }
};

// A core application without a GUI is enough here: the tests need an event loop for queued work
// and nothing on screen.
QTEST_GUILESS_MAIN(TestQuranAyahRecitation)
#include "tst_quran_ayah_recitation.moc"
