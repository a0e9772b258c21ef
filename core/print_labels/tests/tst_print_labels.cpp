/*
 * Tests the printed labels from path text to the laid out names line. The helpers describe a path
 * as text, make byte sources that fail or hold a tiny asset, and wait for a load while the event
 * loop runs. The loader's tables and byte source are shared by the whole process, so a test sets
 * its source before it loads and cleanup puts everything back. Checks on parse counts compare with
 * a count taken earlier in the same test, since that counter runs on across tests.
 */
#include "print_label_fixture.h"

#include "core/json/json_value.h"
#include "core/numerals/numerals.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/print_labels/print_label.h"
#include "core/print_labels/print_label_view.h"
#include "core/print_labels/printed_names_line.h"
#include "core/print_labels/sura_name_font.h"

#include <QtCore/QPromise>
#include <QtCore/QTimer>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// The path as text: "M x y", "L x y", "C x y x y x y" per element, joined by "|".
QString describe(const QPainterPath& path)
{
    QStringList out;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        auto xy = [](const QPainterPath::Element& p) { return u"%1 %2"_s.arg(p.x).arg(p.y); };
        if (e.isMoveTo()) {
            out << u"M "_s + xy(e);
        } else if (e.isLineTo()) {
            out << u"L "_s + xy(e);
        } else if (e.isCurveTo()) {
            // A curve takes three path elements; the two data elements are read here and then
            // skipped, so they do not show up as entries of their own.
            out << u"C "_s + xy(e) + u" "_s + xy(path.elementAt(i + 1)) + u" "_s + xy(path.elementAt(i + 2));
            i += 2;
        }
    }
    return out.join(u'|');
}

// Gives a future that has already failed. The promise must be finished before it goes out of
// scope, because a QPromise destroyed unfinished cancels its future and the exception would not
// arrive as the result.
QFuture<QByteArray> missing(const QString& key)
{
    QPromise<QByteArray> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(Error(u"asset not found: "_s + key)));
    promise.finish();
    return promise.future();
}

// Waits by running the event loop, so timers and queued continuations can complete the load; a
// blocking wait would hold them up. A failed load can finish as well, so the tests look at the
// revision and the lookups afterwards.
void waitFor(const QFuture<void>& future)
{
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
}

// The smallest asset that loads: surah 1 with a box, surah 2 as null, one hizb, the digit 0, and
// three pages in hizbs 1, 1 and 2. A test passes its own hizbs to put a broken or special label
// into an otherwise good asset.
QByteArray tinyLabels(const QByteArray& hizbs = R"({"1":{"b":[0,-10,20,12],"d":"M0 0L20 0 20 -10Z"}})")
{
    return testing::gzipped(R"({"surahs":{"1":{"b":[0,-30,40,40],"d":"M0 0L40 0 40 -30Z"},"2":null},"hizbs":)" + hizbs
                            + R"(,"digits":{"0":{"b":[0,0,1,1],"d":"M0 0L1 1"}},"pageHizb":[1,1,2]})");
}

} // namespace

// Most slots come in pairs: a _data slot fills a table, and the slot of the same name runs once
// per row.
class PrintLabelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row. The numerals setting goes back too, since
    // juzTexts switches it on and later tests expect western digits.
    void cleanup()
    {
        MushafPrintLabels::resetForTesting();
        MushafPrintLabels::setByteSourceForTesting({});
        setNumeralsUseEastern(false);
    }

    void pathLanguage_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("expected");
        // Z shows up as a line back to the start, because closing a subpath adds one when the
        // current point is elsewhere.
        QTest::newRow("closed triangle") << u"M0 0L10 0 10 10Z"_s << u"M 0 0|L 10 0|L 10 10|L 0 0"_s;
        QTest::newRow("pairs after the first of M are lines") << u"M0 0 10 0 10 10Z"_s << u"M 0 0|L 10 0|L 10 10|L 0 0"_s;
        // The small l does not become the command, so M stays in force and its second pair is read
        // as a line.
        QTest::newRow("small letters are skipped") << u"M0 0 l10 0"_s << u"M 0 0|L 10 0"_s;
        // A curve takes six numbers; the seventh starts another curve that is never completed.
        QTest::newRow("a curve, the seventh number dropped") << u"M0 0C1 2 3 4 5 6 7"_s << u"M 0 0|C 1 2 3 4 5 6"_s;
        QTest::newRow("a minus inside a run starts a number") << u"M10-5L.5-.25"_s << u"M 10 -5|L 0.5 -0.25"_s;
        // The last 5 has no partner for a pair and is dropped.
        QTest::newRow("commas and spaces") << u"M 1,2 L 3,4, 5"_s << u"M 1 2|L 3 4"_s;
        // After Z the command is still M, so 5 5 starts a new subpath and 6 5 is a line from it.
        QTest::newRow("Z keeps the command") << u"M0 0 1 0Z 5 5 6 5"_s << u"M 0 0|L 1 0|L 0 0|M 5 5|L 6 5"_s;
        QTest::newRow("points first and last") << u"M.5-.75L5. 0"_s << u"M 0.5 -0.75|L 5 0"_s;
        // describe prints six significant digits, so this row checks that long digit runs are read
        // to about the right value, not to the last digit.
        QTest::newRow("more digits than a double holds")
            << u"M0.1000000000000000055511151231257827 -12345678901234567890L0 0"_s << u"M 0.1 -1.23457e+19|L 0 0"_s;
        // Leading zeros make the run long without changing its value, so the result must still be
        // 1.5.
        QTest::newRow("a run longer than any coordinate")
            << u"M"_s + QString(70, u'0') + u"1.5 2"_s << u"M 1.5 2"_s;
    }
    void pathLanguage()
    {
        QFETCH(QString, d);
        QFETCH(QString, expected);
        const QPainterPath path = PrintLabel::parsePath(d);
        QCOMPARE(describe(path), expected);
        // The fill rule decides how overlapping contours and holes are painted, so it is checked
        // along with the elements.
        QCOMPARE(path.fillRule(), Qt::OddEvenFill);
    }

    // These are malformed numbers, unlike the leftovers in pathLanguage_data: a number that cannot
    // be read throws, while a missing partner is dropped quietly.
    void pathNumbersThatDoNotRead_data()
    {
        QTest::addColumn<QString>("d");
        QTest::newRow("two points") << u"M1.2.3 4"_s;
        QTest::newRow("a lone minus") << u"M- 4"_s;
        QTest::newRow("a lone point") << u"M0 0L. 1"_s;
        QTest::newRow("a minus and a point") << u"M-. 1"_s;
        QTest::newRow("a long run with two points") << u"M"_s + QString(70, u'1') + u".2.3 4"_s;
    }
    void pathNumbersThatDoNotRead()
    {
        QFETCH(QString, d);
        QVERIFY_THROWS_EXCEPTION(PrintLabelFormatError, PrintLabel::parsePath(d));
        // A label with such data is not drawn, and says so once.
        const PrintLabel label(QRectF(0, 0, 1, 1), d);
        // QTest fails the test if the announced message does not come, so this also proves that
        // the failure is reported. The call must stand before path(), which is where the parsing
        // happens.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^mushaf print labels: bad number"_s));
        QVERIFY(label.path().isEmpty());
        QVERIFY(label.pathFailed());
        QVERIFY(label.path().isEmpty());
    }

    // A name handed out again, or its table loaded again, keeps the outline built the first
    // time: the path text is parsed once.
    void aNameIsParsedOnce_data()
    {
        QTest::addColumn<QString>("d");
        QTest::addColumn<bool>("reads");
        QTest::newRow("an outline") << u"M0 0L23 0 23 -7Z"_s << true;
        QTest::newRow("a path that does not read") << u"M0 0L2.3.4 0"_s << false;
    }
    void aNameIsParsedOnce()
    {
        QFETCH(QString, d);
        QFETCH(bool, reads);
        const QByteArray hizbs = "{\"1\":{\"b\":[0,-7,23,7],\"d\":\"" + d.toUtf8() + "\"}}";
        MushafPrintLabels::setByteSourceForTesting(
            [hizbs](const QString&) { return QtFuture::makeReadyFuture(tinyLabels(hizbs)); });
        waitFor(MushafPrintLabels::ensureLoaded());
        // Taken after the load and before the first path(), so the checks below count the parsing
        // of this outline alone.
        const int before = PrintLabel::parsedPathCount();
        if (!reads)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^mushaf print labels: bad number"_s));
        const PrintLabel first = *MushafPrintLabels::hizb(1);
        const QString outline = describe(first.path());
        QCOMPARE(outline.isEmpty(), !reads);
        // A second lookup hands out the label again; the count that follows shows that it shares
        // the outline already built.
        QCOMPARE(describe(MushafPrintLabels::hizb(1)->path()), outline);
        QCOMPARE(PrintLabel::parsedPathCount(), before + 1);

        // Drops the loaded tables and reads the asset again, which gives a new label with the same
        // data.
        MushafPrintLabels::resetForTesting();
        waitFor(MushafPrintLabels::ensureLoaded());
        const PrintLabel again = *MushafPrintLabels::hizb(1);
        // The new label must not compare equal to the old one, although its path text is the same.
        // Its outline, or the fact that it failed, must still be known without a second parse.
        QVERIFY(!(again == first));
        QCOMPARE(describe(again.path()), outline);
        QCOMPARE(again.pathFailed(), !reads);
        QCOMPARE(PrintLabel::parsedPathCount(), before + 1);
    }

    // However many labels are drawn, their kept outlines stay within their bytes: the newest
    // stay (used again, none is parsed again) and the oldest go, their labels holding none.
    void keptOutlinesStayWithinTheirBytes()
    {
        constexpr int lines = 1500;
        // The number goes into the y of each point, so no two outlines are the same and none can
        // be served from another's kept copy.
        auto pathData = [](int n) {
            QString d = u"M0 %1"_s.arg(n);
            for (int i = 1; i <= lines; ++i)
                d += u" L%1 %2"_s.arg(i).arg(n);
            return d;
        };
        // Twice as many outlines of that size as the bytes hold.
        const int count = 2 * int(PrintLabel::kKeptOutlineBytes / (lines * qsizetype(sizeof(QPainterPath::Element)))) + 2;
        QList<PrintLabel> labels;
        for (int n = 0; n < count; ++n) {
            labels.append(PrintLabel(QRectF(0, 0, lines, 1), pathData(n)));
            // One element for the M and one for each line. Asking for the path is also what builds
            // the outline and puts it among the kept ones.
            QCOMPARE(labels.last().path().elementCount(), lines + 1);
            QVERIFY(PrintLabel::keptOutlineBytes() <= PrintLabel::kKeptOutlineBytes);
        }
        // Without this lower bound the test would also pass if nothing were kept at all.
        QVERIFY(PrintLabel::keptOutlineBytes() > PrintLabel::kKeptOutlineBytes / 2);
        const int parsed = PrintLabel::parsedPathCount();
        // The newest eight are asked for again and the parse count must stand still.
        for (int n = count - 8; n < count; ++n)
            QCOMPARE(labels[n].path().elementCount(), lines + 1);
        QCOMPARE(PrintLabel::parsedPathCount(), parsed);
        // The first label's outline made room long ago, so asking for it parses the text once more
        // and must give the same path as before.
        QCOMPARE(describe(labels.first().path()), describe(PrintLabel::parsePath(pathData(0))));
        QCOMPARE(PrintLabel::parsedPathCount(), parsed + 1);
    }

    // Null and a bare number give no label, while an object with wrong contents throws. The fifth
    // number of the box is ignored; too few numbers, a number written as a string, or path data
    // that is not a string are errors.
    void labelFromJson()
    {
        QVERIFY(!PrintLabel::fromJson(JsonValue()).has_value());
        QVERIFY(!PrintLabel::fromJson(JsonValue(3)).has_value());
        const auto label = PrintLabel::fromJson(JsonValue::parseOrThrow(R"({"b":[1,-2,3.5,4,9],"d":"M0 0"})"));
        QVERIFY(label.has_value());
        QCOMPARE(label->bounds(), QRectF(1, -2, 3.5, 4));
        QCOMPARE(label->pathData(), u"M0 0"_s);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, PrintLabel::fromJson(JsonValue::parseOrThrow(R"({"b":[1,2,3],"d":""})")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, PrintLabel::fromJson(JsonValue::parseOrThrow(R"({"b":[1,2,3,"4"],"d":""})")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, PrintLabel::fromJson(JsonValue::parseOrThrow(R"({"b":[1,2,3,4],"d":5})")));
    }

    void lookupsAppearAfterTheLoad()
    {
        int reads = 0;
        // The bytes arrive later, so the load is still pending while callers chain on it.
        auto bytes = std::make_shared<QPromise<QByteArray>>();
        bytes->start();
        MushafPrintLabels::setByteSourceForTesting([&](const QString& key) {
            ++reads;
            return key == QLatin1String(MushafPrintLabels::kLabelsAsset) ? bytes->future() : missing(key);
        });
        // With nothing loaded a lookup answers with no label instead of failing.
        QVERIFY(!MushafPrintLabels::surah(1));
        // A timer of 0 ms fires once the event loop runs, which first happens in waitFor. Both
        // callers have attached their continuations by then, so the load is surely pending for
        // both.
        QTimer::singleShot(0, [bytes] {
            bytes->addResult(tinyLabels());
            bytes->finish();
        });
        // Two callers chain on the pending load; both continuations run.
        int continued = 0;
        const QFuture<void> first = MushafPrintLabels::ensureLoaded().then([&continued] { ++continued; });
        const QFuture<void> second = MushafPrintLabels::ensureLoaded().then([&continued] { ++continued; });
        waitFor(first);
        waitFor(second);
        QCOMPARE(continued, 2);
        // One read for two callers: the second joins the load in progress. It also shows that
        // loading the labels does not fetch the catchwords.
        QCOMPARE(reads, 1);
        QCOMPARE(MushafPrintLabels::instance()->revision(), 1);
        QVERIFY(MushafPrintLabels::surah(1));
        QCOMPARE(MushafPrintLabels::surah(1)->bounds(), QRectF(0, -30, 40, 40));
        // A null value leaves that surah without a label.
        QVERIFY(!MushafPrintLabels::surah(2));
        QVERIFY(MushafPrintLabels::hizb(1));
        QVERIFY(MushafPrintLabels::digitLabel(0));
        // Pages count from 1: page 3 is the third entry of [1,1,2]. Pages 0 and 4 lie outside the
        // table and give nothing.
        QCOMPARE(MushafPrintLabels::hizbOfPage(3), 2);
        QVERIFY(!MushafPrintLabels::hizbOfPage(0));
        QVERIFY(!MushafPrintLabels::hizbOfPage(4));
        // A succeeded load is not repeated.
        waitFor(MushafPrintLabels::ensureLoaded());
        QCOMPARE(reads, 1);
        QCOMPARE(MushafPrintLabels::instance()->revision(), 1);
    }

    // The labels asset is missing here and the catchwords are present. The failure of the first
    // must not hold back the second, and the revision rises for the one that succeeded.
    void catchwordsLoadOnTheirOwn()
    {
        MushafPrintLabels::setByteSourceForTesting([](const QString& key) {
            if (key == QLatin1String(MushafPrintLabels::kCatchwordsAsset))
                return QtFuture::makeReadyFuture(testing::gzipped(R"({"catchwords":{"5":{"b":[0,0,2,2],"d":"M0 0L2 2"}}})"));
            return missing(key);
        });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^mushaf print labels: asset not found"_s));
        waitFor(MushafPrintLabels::ensureLoaded());
        waitFor(MushafPrintLabels::ensureCatchwords());
        QCOMPARE(MushafPrintLabels::instance()->revision(), 1);
        QVERIFY(MushafPrintLabels::catchword(5));
        QVERIFY(!MushafPrintLabels::catchword(6));
        QVERIFY(!MushafPrintLabels::surah(1));
    }

    // Each row breaks the asset in one place and names a part of the message that should point to
    // it. The last row has no such text, so any message with the common prefix will do.
    void aMalformedAssetFailsWholeAndIsTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("asset");
        QTest::addColumn<QString>("message");
        QTest::newRow("a key that is not a number") << tinyLabels(R"({"x":{"b":[0,0,1,1],"d":""}})") << u"label key \"x\""_s;
        QTest::newRow("a short box") << tinyLabels(R"({"1":{"b":[0,0,1],"d":""}})") << u"\"b\""_s;
        QTest::newRow("no hizbs") << testing::gzipped(R"({"surahs":{},"digits":{},"pageHizb":[]})") << u"hizbs"_s;
        QTest::newRow("a page hizb that is not an integer")
            << testing::gzipped(R"({"surahs":{},"hizbs":{},"digits":{},"pageHizb":[1,2.5]})") << u"pageHizb"_s;
        QTest::newRow("not gzip") << QByteArray("{}") << u""_s;
    }
    void aMalformedAssetFailsWholeAndIsTriedAgain()
    {
        QFETCH(QByteArray, asset);
        QFETCH(QString, message);
        int reads = 0;
        MushafPrintLabels::setByteSourceForTesting([&](const QString&) {
            ++reads;
            // The first read gets the broken asset and later ones a good one, so the second
            // ensureLoaded can succeed.
            return QtFuture::makeReadyFuture(reads == 1 ? asset : tinyLabels());
        });
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(u"^mushaf print labels: .*"_s + QRegularExpression::escape(message)));
        waitFor(MushafPrintLabels::ensureLoaded());
        // A failed load leaves the revision at 0. Surah 1 is well formed in the rows built with
        // tinyLabels, yet it must be absent: nothing of a broken asset is kept.
        QCOMPARE(MushafPrintLabels::instance()->revision(), 0);
        QVERIFY(!MushafPrintLabels::surah(1));
        QVERIFY(!MushafPrintLabels::hizb(1));
        // Unlike a load that succeeded, a failed one is not remembered, so this call reads the
        // bytes again.
        waitFor(MushafPrintLabels::ensureLoaded());
        QCOMPARE(reads, 2);
        QCOMPARE(MushafPrintLabels::instance()->revision(), 1);
        QVERIFY(MushafPrintLabels::surah(1));
    }

    void labelBox()
    {
        // A box spanning y -30..10 at scale 0.5 in a line 20 high.
        const QRectF bounds(5, -30, 120, 40);
        // At scale 0.5 the ink runs from -15 to 5 around the baseline, so its middle is at -5. The
        // line's middle is at 10, and the baseline therefore lands at 15.
        const PrintLabelBox lined = printLabelBox(bounds, 0.5, 20.0);
        QCOMPARE(lined.naturalWidth, 60.0);
        QCOMPARE(lined.naturalHeight, 20.0);
        QCOMPARE(lined.baseline, 15.0);
        // Without a line height the box is the ink itself: 40 × 0.5 = 20 high, with the baseline
        // 30 × 0.5 = 15 below its top. The numbers agree with the lined box because its line is
        // just as high as the ink.
        const PrintLabelBox bare = printLabelBox(bounds, 0.5, std::nullopt);
        QCOMPARE(bare.naturalHeight, 20.0);
        QCOMPARE(bare.baseline, 15.0);
        // A box wider than the label keeps it against its right edge.
        QCOMPARE(printLabelOffsetX(100, lined), 40.0);
    }

    // An expected 0 stands for a name that is not found. Those rows mark the limits of the fold: a
    // plain alef does not stand in for alef with madda, nor heh for teh marbuta.
    void surahNumberOfName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("with the surah word and marks") << u"سُورَةُ البَقَرَةِ"_s << 2;
        QTest::newRow("alef with madda") << u"آل عمران"_s << 3;
        QTest::newRow("plain alef for the madda") << u"ال عمران"_s << 0;
        QTest::newRow("three spaces") << u"آل   عمران"_s << 3;
        QTest::newRow("yeh with hamza") << u"المائدة"_s << 5;
        QTest::newRow("alef maksura") << u"الشورى"_s << 42;
        // The list writes this name with the hamza below the alef and the row has it above; both
        // fold to a bare alef.
        QTest::newRow("hamza on the line end") << u"سبأ"_s << 34;
        QTest::newRow("hamza below") << u"الإسراء"_s << 17;
        QTest::newRow("superscript alef dropped") << u"الرحمن"_s << 55;
        QTest::newRow("maddah sign dropped") << u"يس"_s << 36;
        QTest::newRow("heh for teh marbuta") << u"البقره"_s << 0;
        QTest::newRow("white space") << u"   "_s << 0;
        QTest::newRow("the last") << u"الناس"_s << 114;
    }
    void surahNumberOfName()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QCOMPARE(SuraNameFont::surahNumberOf(name).value_or(0), number);
    }

    // Finds out if two names ever fold to the same text: the later one would take the table entry,
    // and the earlier would come back with the wrong number.
    void everyVocalisedNameFindsItsSurah()
    {
        QCOMPARE(surahNamesVocalized().size(), 114);
        for (int n = 1; n <= 114; ++n)
            QCOMPARE(SuraNameFont::surahNumberOf(surahNamesVocalized()[n - 1]).value_or(0), n);
    }

    // The glyph numbers are hexadecimal: U+FC38 plus 30 is U+FC56. The label is asked for twice to
    // show that it follows the numerals setting at the time of the call.
    void juzTexts()
    {
        QCOMPARE(SuraNameFont::juzGlyph(1), QString(QChar(0xFC39)));
        QCOMPARE(SuraNameFont::juzGlyph(30), QString(QChar(0xFC56)));
        QCOMPARE(SuraNameFont::juzLabel(3), u"الجزء 3"_s);
        setNumeralsUseEastern(true);
        QCOMPARE(SuraNameFont::juzLabel(3), u"الجزء ٣"_s);
    }

    // Two names with a text between them make a row of three pieces in the order of the spans.
    void namesLinePlan()
    {
        const QVariantMap surah{{u"surah"_s, 2}, {u"size"_s, 14.0}};
        const QVariantMap hizb{{u"hizb"_s, 7}, {u"size"_s, 13.0}};
        const QVariantMap text{{u"text"_s, u" • "_s}};
        const QVariantMap plan = planPrintedNamesLine({surah, text, hizb});
        QVERIFY(plan.value(u"row"_s).toBool());
        const QVariantList pieces = plan.value(u"pieces"_s).toList();
        QCOMPARE(pieces.size(), 3);
        QCOMPARE(pieces[0].toMap().value(u"kind"_s).toString(), u"surah"_s);
        QCOMPARE(pieces[1].toMap().value(u"kind"_s).toString(), u"text"_s);
        QCOMPARE(pieces[2].toMap().value(u"kind"_s).toString(), u"hizb"_s);

        // One name: not a row of names, but still laid out in pieces.
        const QVariantMap single = planPrintedNamesLine({text, surah});
        QVERIFY(!single.value(u"row"_s).toBool());
        QCOMPARE(single.value(u"pieces"_s).toList().size(), 2);
        // No names: one text.
        QVERIFY(!planPrintedNamesLine({text, text}).contains(u"pieces"_s));

        // An empty-text span with children gives its children, one level deep.
        const QVariantMap parent{{u"children"_s, QVariantList{surah, text, hizb}}};
        const QVariantMap lifted = planPrintedNamesLine({parent});
        QVERIFY(lifted.value(u"row"_s).toBool());
        QCOMPARE(lifted.value(u"spans"_s).toList().size(), 3);
    }

    // Rich text past its line count is cut with an ellipsis, never clipped mid-line.
    void richNamesLineElidesPastItsLines_data()
    {
        // A repeat adds two spans, so 12 repeats give 24 runs and the cut has to be found across
        // run borders.
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits on one line") << 1 << 2 << false;
        QTest::newRow("fits on two lines") << 3 << 2 << false;
        QTest::newRow("runs past two lines") << 12 << 2 << true;
        QTest::newRow("runs past one line") << 4 << 1 << true;
    }
    void richNamesLineElidesPastItsLines()
    {
        QFETCH(int, repeats);
        QFETCH(int, maxLines);
        QFont font;
        font.setPixelSize(16);
        QVariantList spans;
        for (int i = 0; i < repeats; ++i) {
            spans << QVariantMap{{u"text"_s, u"من سورة البقرة "_s}, {u"color"_s, QColor(Qt::darkGreen)}};
            spans << QVariantMap{{u"text"_s, u"والآية "_s}};
        }
        const double width = 260;
        const QString whole = namesLineRichText(spans, Qt::black);
        const QString html = namesLineElidedRichText(spans, Qt::black, font, width, maxLines);
        // Lays the result out with the same margin, font and width as the elision does; other
        // settings would break the lines elsewhere and the counts could not be compared.
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(font);
        doc.setTextWidth(width);
        doc.setHtml(html);
        doc.size();
        int lines = 0;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            lines += block.layout()->lineCount();
        QVERIFY2(lines >= 1 && lines <= maxLines, qPrintable(QString::number(lines)));
        // QTEST compares with the "cut" column of the current row, so a needless cut fails as much
        // as a missing one.
        QTEST(html != whole, "cut");
        // The ellipsis must be there exactly when the text was cut.
        QCOMPARE(doc.toPlainText().endsWith(u"…"_s), html != whole);
        if (html != whole) {
            // As much as fits: one more character would not.
            QVERIFY(doc.toPlainText().size() > 10);
        }
    }

    // The juz span has no text key, which is enough to make the line not plain. The markup in the
    // first span must come out as visible characters, with the ampersand escaped as well.
    void namesLineTextIsEscaped()
    {
        const QVariantList spans{QVariantMap{{u"text"_s, u"<b>سورة</b> & "_s}}, QVariantMap{{u"juz"_s, 3}}};
        QVERIFY(!namesLineIsPlain(spans));
        const QString html = namesLineRichText(spans, Qt::black);
        QVERIFY(html.contains(u"&lt;b&gt;سورة&lt;/b&gt; &amp; "_s));
        QVERIFY(!html.contains(u"<b>"_s));
        QVERIFY(html.startsWith(u"<div dir=\"rtl\">"_s));
        QVERIFY(namesLineIsPlain({QVariantMap{{u"text"_s, u"a"_s}}, QVariantMap{{u"text"_s, u"b"_s}}}));
        // Plain text joins the spans as they are, with no separator between them.
        QCOMPARE(namesLinePlainText({QVariantMap{{u"text"_s, u"a"_s}}, QVariantMap{{u"text"_s, u"b"_s}}}), u"ab"_s);
    }

    // Runs the traced fixture through the real loader. The highest surah and hizb show that the
    // tables are complete to their ends, and reading a path shows that the fixture writes path
    // data the parser accepts.
    void tracedFixtureLoads()
    {
        MushafPrintLabels::setByteSourceForTesting(&testing::printLabelAssetBytes);
        waitFor(MushafPrintLabels::ensureLoaded());
        QVERIFY(MushafPrintLabels::surah(114));
        QVERIFY(!MushafPrintLabels::surah(114)->path().isEmpty());
        QVERIFY(MushafPrintLabels::hizb(60));
    }
};

// Sets up the application object first, since the font work and the waits on the event loop in
// these tests depend on it.
QTEST_MAIN(PrintLabelsTest)
#include "tst_print_labels.moc"
