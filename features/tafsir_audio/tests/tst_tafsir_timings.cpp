// Tafsir timing files: what a file must be, the spans dropped while the groups stay, the
// phase and the passage heard at a position, and the engine's ayah timings.

#include "features/tafsir_audio/tafsir_timings.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// Turns the milliseconds used in the files into AudioDuration, which counts microseconds: 5 ms
// becomes 5000.
AudioDuration timingsMs(qint64 ms)
{
    return std::chrono::duration_cast<AudioDuration>(milliseconds(ms));
}

// Builds one group as JSON, with times in milliseconds. The extra text is raw JSON members without
// a leading comma, placed before the closing brace; when empty, it adds nothing.
QByteArray group(int from, int to, qint64 rs, qint64 re, qint64 ts, qint64 te, const QByteArray& extra = {})
{
    return QStringLiteral("{\"fromAyah\":%1,\"toAyah\":%2,\"reciteStart\":%3,\"reciteEnd\":%4,\"tafsirStart\":%5,\"tafsirEnd\":%6")
               .arg(from).arg(to).arg(rs).arg(re).arg(ts).arg(te).toUtf8()
           + (extra.isEmpty() ? "" : "," + extra) + "}";
}

// Builds the entry of a single ayah. Ayahs count from 1, while groupIndex is a position in the
// groups array and counts from 0.
QByteArray span(int ayah, int groupIndex, qint64 rs, qint64 re, qint64 ts, qint64 te, const QByteArray& extra = {})
{
    return QStringLiteral("{\"ayah\":%1,\"group\":%2,\"recite\":[%3,%4],\"tafsir\":[%5,%6]")
               .arg(ayah).arg(groupIndex).arg(rs).arg(re).arg(ts).arg(te).toUtf8()
           + (extra.isEmpty() ? "" : "," + extra) + "}";
}

// Two passages: 1–2 recited 1000–3000, explained 3000–8000; 3–4 recited 9000–11000,
// explained 11000–20000.
const QByteArray kTwoGroups = "[" + group(1, 2, 1000, 3000, 3000, 8000) + "," + group(3, 4, 9000, 11000, 11000, 20000) + "]";

// Parses with a fixed voice id and surah 5, values that the ayah timings are later checked to
// carry.
std::optional<TafsirSurahTimings> timingsOf(const QByteArray& text)
{
    return TafsirSurahTimings::parse(u"tafsir_t"_s, 5, text);
}

// Writes the timings as one line such as "1:10000-15000 2:15000-20000", so a failed comparison
// shows the whole list at once.
QString timingRows(const SurahAyahTimings& timings)
{
    QStringList rows;
    for (const AyahTiming& a : timings.ayahs)
        rows << QStringLiteral("%1:%2-%3").arg(a.ayah).arg(a.startMs()).arg(a.endMs());
    return rows.join(u' ');
}

} // namespace

class TstTafsirTimings : public QObject
{
    Q_OBJECT

private slots:
    // Each row names one rule, and the bool column tells whether the text must parse. The whole
    // file is refused when its groups break a rule.
    void acceptsOnlyFilesThatKeepTheRules_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("version 2") << "{\"version\":2,\"groups\":" + kTwoGroups + "}" << true;
        // Numbers are truncated before the version is checked, so 1.9 counts as 1.
        QTest::newRow("version 1.9 truncates to 1") << "{\"version\":1.9,\"groups\":" + kTwoGroups + "}" << true;
        QTest::newRow("version 3") << "{\"version\":3,\"groups\":" + kTwoGroups + "}" << false;
        // Only a numeric version is checked. Text passes as if the member were absent, even where
        // its digits name a higher version.
        QTest::newRow("a version in text is ignored") << "{\"version\":\"9\",\"groups\":" + kTwoGroups + "}" << true;
        QTest::newRow("no version") << "{\"groups\":" + kTwoGroups + "}" << true;
        QTest::newRow("not JSON") << QByteArray("{\"groups\":") << false;
        QTest::newRow("not UTF-8") << QByteArray("{\"groups\":[],\"x\":\"\xff\"}") << false;
        QTest::newRow("no groups") << QByteArray("{\"groups\":[]}") << false;
        QTest::newRow("groups an object") << QByteArray("{\"groups\":{}}") << false;
        // The groups must cover the surah from ayah 1 on.
        QTest::newRow("first group at ayah 2") << "{\"groups\":[" + group(2, 3, 0, 1, 1, 2) + "]}" << false;
        // Each group must start at the ayah right after the previous group's last. Here 1–2 is
        // followed by 4–5 and ayah 3 is lost; in the next row ayah 2 lies in both groups.
        QTest::newRow("a gap") << "{\"groups\":[" + group(1, 2, 0, 1, 1, 2) + "," + group(4, 5, 3, 4, 4, 5) + "]}" << false;
        QTest::newRow("an overlap") << "{\"groups\":[" + group(1, 2, 0, 1, 1, 2) + "," + group(2, 5, 3, 4, 4, 5) + "]}" << false;
        // The second recitation starts at 4, before the first explanation ends at 5.
        QTest::newRow("recited before the explanation ended")
            << "{\"groups\":[" + group(1, 2, 0, 1, 1, 5) + "," + group(3, 5, 4, 6, 6, 9) + "]}" << false;
        QTest::newRow("toAyah before fromAyah") << "{\"groups\":[" + group(1, 1, 0, 1, 1, 2) + "," + group(2, 1, 3, 4, 4, 5) + "]}" << false;
        // The explanation starts at 4 while the recitation runs to 5. Starting exactly at the end
        // is allowed, as in the two groups above, where both are 3000.
        QTest::newRow("explanation before the recitation ends") << "{\"groups\":[" + group(1, 2, 0, 5, 4, 6) + "]}" << false;
        QTest::newRow("a missing value") << QByteArray("{\"groups\":[{\"fromAyah\":1,\"toAyah\":1,\"reciteStart\":0}]}") << false;
        // The number still fits in an int, so a range check on ayahs has to refuse it, not a
        // failed conversion.
        QTest::newRow("an ayah past any surah") << "{\"groups\":[" + group(1, 2000000000, 0, 1, 1, 2) + "]}" << false;
        // The values become ayahs 1–2, recited 0–1. Rounding would turn 1.7 into 2, and the file
        // would then fail for not starting at ayah 1.
        QTest::newRow("reals truncate") << QByteArray("{\"groups\":[{\"fromAyah\":1.7,\"toAyah\":2.2,\"reciteStart\":0.9,"
                                                      "\"reciteEnd\":1,\"tafsirStart\":1,\"tafsirEnd\":2}]}") << true;
    }
    void acceptsOnlyFilesThatKeepTheRules()
    {
        QFETCH(QByteArray, text);
        // QTEST compares with the row's column of that name.
        QTEST(timingsOf(text).has_value(), "read");
    }

    void dropsBrokenSpansButKeepsTheGroups_data()
    {
        QTest::addColumn<QByteArray>("spans");
        QTest::addColumn<int>("kept");
        // Four spans that fit the two groups. The rows below leave one out or put a broken one in
        // its place; a single bad span drops the whole list, so the count is 0 and never a part of
        // it.
        const QByteArray s1 = span(1, 0, 1000, 2000, 3000, 8000);
        const QByteArray s2 = span(2, 0, 2000, 3000, 3000, 8000);
        const QByteArray s3 = span(3, 1, 9000, 10000, 11000, 20000);
        const QByteArray s4 = span(4, 1, 10000, 11000, 11000, 20000);
        QTest::newRow("whole") << "[" + s1 + "," + s2 + "," + s3 + "," + s4 + "]" << 4;
        // The list may begin after ayah 1, but from its first ayah it must run without a gap to
        // the last one.
        QTest::newRow("from ayah 2 on") << "[" + s2 + "," + s3 + "," + s4 + "]" << 3;
        QTest::newRow("skips an ayah") << "[" + s1 + "," + s3 + "," + s4 + "]" << 0;
        // Ayah 2 is recited from 500, before ayah 1's 1000.
        QTest::newRow("backwards in time") << "[" + s1 + "," + span(2, 0, 500, 3000, 3000, 8000) + "," + s3 + "," + s4 + "]" << 0;
        // Ayah 2 points at group 1, which holds ayahs 3–4.
        QTest::newRow("a group not holding the ayah") << "[" + s1 + "," + span(2, 1, 2000, 3000, 3000, 8000) + "," + s3 + "," + s4 + "]" << 0;
        // With two groups the valid indexes are 0 and 1.
        QTest::newRow("a group that is not there") << "[" + s1 + "," + s2 + "," + s3 + "," + span(4, 2, 10000, 11000, 11000, 20000) + "]" << 0;
        QTest::newRow("stops before the last ayah") << "[" + s1 + "," + s2 + "," + s3 + "]" << 0;
        QTest::newRow("recite of three numbers") << "[" + s1 + "," + s2 + "," + s3 + ","
                                                        + "{\"ayah\":4,\"group\":1,\"recite\":[1,2,3],\"tafsir\":[1,2]}]" << 0;
        // The explanation runs from 12000 back to 11000.
        QTest::newRow("tafsir ending before it starts") << "[" + s1 + "," + s2 + "," + s3 + "," + span(4, 1, 10000, 11000, 12000, 11000) + "]" << 0;
        QTest::newRow("not an array") << QByteArray("{}") << 0;
    }
    void dropsBrokenSpansButKeepsTheGroups()
    {
        QFETCH(QByteArray, spans);
        // The same two valid groups go into every row, so the file must parse whatever the spans
        // are.
        const std::optional<TafsirSurahTimings> t = timingsOf("{\"groups\":" + kTwoGroups + ",\"ayahs\":" + spans + "}");
        QVERIFY(t);
        QCOMPARE(t->groups().size(), 2);
        QTEST(int(t->ayahs().size()), "kept");
    }

    // Unusable optional members are skipped one at a time, without costing the group or the file.
    void readsTheOptionalMembersOfAGroup()
    {
        const std::optional<TafsirSurahTimings> t = timingsOf(
            "{\"groups\":[" + group(1, 4, 10000, 30000, 30000, 90000,
                                    "\"ayahStarts\":[[2,11000],[3,12000],[3,13000],[1,10500],[5,20000],[4,31000],[4],\"x\",[4,\"y\"]],"
                                    "\"hafsFrom\":2,\"hafsTo\":\"5\"") + "]}");
        QVERIFY(t);
        // Of the nine entries, the pairs for ayahs 2 and 3 survive. Besides those named below, [4]
        // is too short, "x" is not a pair and [4,"y"] has no number for its time.
        const TafsirGroup& g = t->groups().first();
        // Ayah 1 is the passage's own start; 5 lies outside, 31000 after the recitation.
        QCOMPARE(g.ayahStarts.size(), 2);
        QCOMPARE(g.ayahStart(2), timingsMs(11000));
        QCOMPARE(g.ayahStart(3), timingsMs(13000)); // a later pair wins
        QCOMPARE(g.hafsFrom, 2);
        // The value "5" is text, and text is not converted to a number.
        QVERIFY(!g.hafsTo);
    }

    void cutsAPassageIntoAyahTimings_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("rows");
        // The recitation of 20000 ms is cut into four shares of 5000. The last ayah also takes the
        // explanation, and so ends at 90000.
        QTest::newRow("even shares") << QByteArray() << u"1:10000-15000 2:15000-20000 3:20000-25000 4:25000-90000"_s;
        // Ayah 3 asks for 12000, but ayah 2 already starts at 15000. Starts may not run backwards,
        // so ayah 3 moves up to 15000 and ayah 2 is left with no length. Ayah 4 keeps its even
        // share.
        QTest::newRow("a start before its share is raised")
            << QByteArray("\"ayahStarts\":[[3,12000]]") << u"1:10000-15000 2:15000-15000 3:15000-25000 4:25000-90000"_s;
        // Only ayah 2 moves. Ayah 3 stays at 20000, because the shares are counted from the whole
        // passage and not from the previous start.
        QTest::newRow("a start of its own") << QByteArray("\"ayahStarts\":[[2,12000]]")
                                            << u"1:10000-12000 2:12000-20000 3:20000-25000 4:25000-90000"_s;
    }
    void cutsAPassageIntoAyahTimings()
    {
        QFETCH(QByteArray, extra);
        const std::optional<TafsirSurahTimings> t =
            timingsOf("{\"groups\":[" + group(1, 4, 10000, 30000, 30000, 90000, extra) + "]}");
        QVERIFY(t);
        const SurahAyahTimings timings = t->toAyahTimings();
        QCOMPARE(timings.reciterId, u"tafsir_t"_s);
        QCOMPARE(timings.surah, 5);
        QTEST(timingRows(timings), "rows");
    }

    void sharesAreTruncatedToMicroseconds()
    {
        // 10 ms over three ayahs: 3333.333… µs a share.
        const std::optional<TafsirSurahTimings> t = timingsOf("{\"groups\":[" + group(1, 3, 0, 10, 10, 20) + "]}");
        QVERIFY(t);
        const SurahAyahTimings timings = t->toAyahTimings();
        // The third start lies at 6666.67 µs, which rounding would have turned into 6667.
        QCOMPARE(timings.ayahs[1].start, AudioDuration(3333));
        QCOMPARE(timings.ayahs[2].start, AudioDuration(6666));
    }

    void spansGiveOneTimingEach()
    {
        const std::optional<TafsirSurahTimings> t = timingsOf(
            "{\"groups\":" + kTwoGroups + ",\"ayahs\":[" + span(2, 0, 2000, 3000, 3000, 8000) + ","
            + span(3, 1, 9000, 10000, 11000, 20000) + "," + span(4, 1, 10000, 11000, 11000, 20000) + "]}");
        QVERIFY(t);
        // Each ayah lasts until the next span's recitation, so ayah 2 runs to 9000 although its
        // explanation ends at 8000. The last one ends with its explanation at 20000. Ayah 1 has no
        // span and gets no timing.
        QCOMPARE(timingRows(t->toAyahTimings()), u"2:2000-9000 3:9000-10000 4:10000-20000"_s);
    }

    void tellsThePhaseAndThePassageHeard_data()
    {
        QTest::addColumn<bool>("withSpans");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("heardFrom"); // 0: none
        QTest::addColumn<int>("index");
        // The same positions are asked with and without spans, and both must give the same
        // answers.
        for (bool spans : {false, true}) {
            const QByteArray tag = spans ? "spans, " : "groups, ";
            // Before the first recitation no passage is heard: the group is null, shown as 0, and
            // the index is -1.
            QTest::newRow(tag + "before the first recitation") << spans << qint64(500) << u"opening"_s << 0 << -1;
            // A start belongs to its phase and an end does not: 1000 is already reciting, and
            // 3000, where the recitation ends, is explaining.
            QTest::newRow(tag + "reciting") << spans << qint64(1000) << u"reciting"_s << 1 << 0;
            QTest::newRow(tag + "explaining") << spans << qint64(3000) << u"explaining"_s << 1 << 0;
            // The explanation ended at 8000 and the next recitation starts at 9000. The pause
            // between them still belongs to the earlier passage.
            QTest::newRow(tag + "between the explanation and the next recitation")
                << spans << qint64(8500) << u"explaining"_s << 1 << 0;
            QTest::newRow(tag + "the next passage") << spans << qint64(9000) << u"reciting"_s << 3 << 1;
            // Past the last end at 20000, the last passage remains the one heard.
            QTest::newRow(tag + "the tail") << spans << qint64(25000) << u"explaining"_s << 3 << 1;
        }
        // Ayah 3's recitation is heard in two parts, 9000–9400 and 9600–10000.
        QTest::newRow("between two parts") << true << qint64(9500) << u"explaining"_s << 3 << 1;
        // The part containing 9700 is written with a third number, so this row also shows that
        // extra numbers do not spoil a part.
        QTest::newRow("inside a part") << true << qint64(9700) << u"reciting"_s << 3 << 1;
    }
    void tellsThePhaseAndThePassageHeard()
    {
        QFETCH(bool, withSpans);
        QFETCH(qint64, ms);
        // Ayah 3's list of parts also holds [5,1], which runs backwards, and "x", which is no
        // pair. Both are skipped while the span stays. Position 9500 lies inside recite,
        // 9000–10000, but in no part, so it counts as explaining.
        const QByteArray spans = "[" + span(1, 0, 1000, 2000, 3000, 8000) + "," + span(2, 0, 2000, 3000, 3000, 8000) + ","
                                 + span(3, 1, 9000, 10000, 11000, 20000, "\"parts\":[[9000,9400],[9600,10000,1],[5,1],\"x\"]")
                                 + "," + span(4, 1, 10000, 11000, 11000, 20000) + "]";
        const std::optional<TafsirSurahTimings> t =
            timingsOf("{\"groups\":" + kTwoGroups + (withSpans ? ",\"ayahs\":" + spans : QByteArray()) + "}");
        QVERIFY(t);
        // Makes sure the spans were accepted. Had they been dropped, the rows with spans would
        // only repeat the ones without.
        QCOMPARE(t->ayahs().isEmpty(), !withSpans);
        const AudioDuration at = timingsMs(ms);
        QTEST(tafsirPhaseName(t->phaseAt(at)), "phase");
        const TafsirGroup* heard = t->groupHeardAt(at);
        QTEST(heard ? heard->fromAyah : 0, "heardFrom");
        QTEST(t->indexAt(at), "index");
    }

    void findsPassagesAndSpansOfAnAyah()
    {
        // The spans start at ayah 2, and ayah 4's explanation starts at 12000 where its group says
        // 11000, so the lookups can be told apart.
        const std::optional<TafsirSurahTimings> t = timingsOf(
            "{\"groups\":" + kTwoGroups + ",\"ayahs\":[" + span(2, 0, 2000, 3000, 3000, 8000) + ","
            + span(3, 1, 9000, 10000, 11000, 20000) + "," + span(4, 1, 10000, 11000, 12000, 20000) + "]}");
        QVERIFY(t);
        for (int ayah = 1; ayah <= 4; ++ayah) {
            const TafsirGroup* g = t->groupOfAyah(ayah);
            QVERIFY(g && g->holds(ayah));
            QCOMPARE(t->groupIndexOfAyah(ayah), ayah <= 2 ? 0 : 1);
        }
        QVERIFY(!t->groupOfAyah(0));
        QVERIFY(!t->groupOfAyah(5));
        // Ayah 1 lies in a group but has no span, which gives null here and is not an error.
        QVERIFY(!t->ayahSpans(1));
        // The span's own start comes back, not the group's 11000.
        QCOMPARE(t->ayahSpans(4)->tafsirStart, timingsMs(12000));
        QCOMPARE(t->ayahSpans(2)->group, 0);
    }
};

// Needs no display, as only parsing and lookups are tested.
QTEST_GUILESS_MAIN(TstTafsirTimings)
#include "tst_tafsir_timings.moc"
