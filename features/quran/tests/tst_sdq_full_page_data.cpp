/*
 * Checks the parsing of the table that places each page's text body and medallions on the frame
 * canvas, the geometry answered from it, and how SdqFullPageArt loads it. Small JSON snippets go
 * through parsed, which throws on a value of the wrong type, or in compressed form through
 * decodePlacement, which gives an empty table instead. An entry with the wrong number of values is
 * only left out, while a wrong type gives up the whole table. The last two tests read the table
 * through the art's port and check that one load, good or failed, serves all callers.
 */
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include "core/compression/compression.h"
#include "core/json/json_value.h"

#include <QtCore/QPromise>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The matrix and corners of a centred body, as the sample table writes them.
const char* kPage = R"({"m":[1,0,658,0,1,893.5,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]})";

SdqFullPageData parsed(const QByteArray& json)
{
    return SdqFullPageData::parse(JsonValue::parseOrThrow(json));
}

// A table of one page 3 with the given medallion.
std::optional<SdqMedallion> medallionOf(const QByteArray& medallion)
{
    const SdqFullPageData data = parsed(R"({"pages":{"3":{"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0,1],"md":[)"
                                        + medallion + "]}}}");
    const auto page = data.placementOf(3);
    if (!page || page->medallions.isEmpty())
        return std::nullopt;
    return page->medallions.first();
}

QFuture<QByteArray> readyBytes(const QByteArray& bytes)
{
    return QtFuture::makeReadyFuture(bytes);
}

// A read that has already failed, with a plain runtime_error and not one of the program's own
// types.
QFuture<QByteArray> failedRead()
{
    QPromise<QByteArray> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error("asset not found")));
    promise.finish();
    return promise.future();
}

} // namespace

// Data columns are stored through Qt's metatype system, which has to know this type for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(std::optional<int>)

class TestSdqFullPageData : public QObject
{
    Q_OBJECT

private slots:
    void pageKeys_data();
    void pageKeys();
    void placementShapes_data();
    void placementShapes();
    void sides_data();
    void sides();
    void medallionFields_data();
    void medallionFields();
    void typeErrorsFailTheWholeTable_data();
    void typeErrorsFailTheWholeTable();
    void canvas_data();
    void canvas();
    void openingPlacement();
    void spanAndReach();
    void medallionHits_data();
    void medallionHits();
    void decodeGivesTheEmptyTableForBadBytes_data();
    void decodeGivesTheEmptyTableForBadBytes();
    void artLoadsOnceForEveryCaller();
    void artNeverFails();
};

// A key counts only when it is a number from 3 up. Leading zeros are accepted, so "003" is page 3,
// and a number too large for an int is left out instead of wrapping round to some other page.
void TestSdqFullPageData::pageKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("page"); // 0: left out
    QTest::newRow("1") << "1" << 0;
    QTest::newRow("2") << "2" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("-4") << "-4" << 0;
    QTest::newRow("x") << "x" << 0;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("003") << "003" << 3;
    QTest::newRow("602") << "602" << 602;
    QTest::newRow("past int") << "99999999999" << 0;
}

void TestSdqFullPageData::pageKeys()
{
    QFETCH(QString, key);
    QFETCH(int, page);
    const SdqFullPageData data = parsed(QStringLiteral(R"({"pages":{"%1":%2}})").arg(key, kPage).toUtf8());
    // A bad key drops its own entry and nothing else fails; the parse still succeeds with an empty
    // table.
    QCOMPARE(data.placements().size(), page ? 1 : 0);
    if (page)
        QVERIFY(data.hasFrame(page));
    // Holds in every row, even for the keys "1" and "2": the opening pages never count as framed.
    QVERIFY(!data.hasFrame(1));
    QVERIFY(!data.hasFrame(2));
}

// A page needs nine numbers in "m" and eight in "c", four corner points. Any other count, or no
// array at all, leaves the page out without an error. Integers, decimals and exponents are all
// read as numbers.
void TestSdqFullPageData::placementShapes_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("kept");
    QTest::newRow("9 and 8") << QByteArray(kPage) << true;
    QTest::newRow("9 and 7") << QByteArray(R"({"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0]})") << false;
    QTest::newRow("8 and 8") << QByteArray(R"({"m":[1,0,0,0,1,0,0,0],"c":[0,0,1,0,1,1,0,1]})") << false;
    QTest::newRow("no m") << QByteArray(R"({"c":[0,0,1,0,1,1,0,1]})") << false;
    QTest::newRow("m not an array") << QByteArray(R"({"m":5,"c":[0,0,1,0,1,1,0,1]})") << false;
    QTest::newRow("integers and doubles") << QByteArray(R"({"m":[1.0,0,658,0,1,893.5,0,0,1e0],"c":[0,0,1,0,1,1,0,1]})")
                                          << true;
}

void TestSdqFullPageData::placementShapes()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, kept);
    const SdqFullPageData data = parsed(R"({"pages":{"7":)" + page + "}}");
    QCOMPARE(data.hasFrame(7), kept);
    if (kept) {
        const SdqPagePlacement p = *data.placementOf(7);
        QCOMPARE(p.corners.size(), 4);
        // The size agrees with the centred matrix of both kept rows: 5220 - 2 × 658 = 3904 and
        // 7291 - 2 × 893.5 = 5504.
        QCOMPARE(p.bodySize, QSizeF(3904, 5504));
        QVERIFY(p.framed);
    }
}

void TestSdqFullPageData::sides_data()
{
    QTest::addColumn<QByteArray>("side");
    QTest::addColumn<bool>("odd");
    QTest::newRow("absent") << QByteArray() << true;
    QTest::newRow("o") << QByteArray(R"(,"s":"o")") << true;
    QTest::newRow("e") << QByteArray(R"(,"s":"e")") << false;
    // Only the text "e" makes a page even. A value of another type is tolerated here and read as
    // odd, unlike the number fields, where it fails the table.
    QTest::newRow("number") << QByteArray(R"(,"s":1)") << true;
}

void TestSdqFullPageData::sides()
{
    QFETCH(QByteArray, side);
    QFETCH(bool, odd);
    const SdqFullPageData data =
        parsed(R"({"pages":{"4":{"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0,1])" + side + "}}}");
    QCOMPARE(data.placementOf(4)->odd, odd);
}

// Each row gives the medallion's JSON, whether it is kept, and the fields expected from it. The
// label is "p" if given; otherwise a sajda without "t" gets the fixed word, and what is left takes
// "l". The verse comes from "o", or from "sj" when "o" is not usable.
void TestSdqFullPageData::medallionFields_data()
{
    QTest::addColumn<QByteArray>("medallion");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("sajda");
    QTest::addColumn<QString>("label"); // "-": none
    QTest::addColumn<std::optional<int>>("surah");
    QTest::addColumn<std::optional<int>>("ayah");
    QTest::addColumn<std::optional<int>>("thumn");

    const std::optional<int> none;
    // Without four numbers in "b" there are no bounds, and the whole medallion is left out.
    QTest::newRow("no b") << QByteArray(R"({"d":[0,0,1,1],"t":3})") << false << false << "-" << none << none << none;
    QTest::newRow("b of 3") << QByteArray(R"({"b":[0,0,1],"t":3})") << false << false << "-" << none << none << none;
    QTest::newRow("sajda kind, no t, no p") << QByteArray(R"({"b":[0,0,10,10],"k":"sajda","l":"x"})") << true << true
                                            << QStringLiteral("سجدة") << none << none << none;
    // With "t" present the medallion keeps its own "l", although it is still marked as a sajda.
    QTest::newRow("sajda with t, no p") << QByteArray(R"({"b":[0,0,10,10],"k":"sajda","t":4,"l":"ثمن"})") << true
                                        << true << QStringLiteral("ثمن") << none << none << std::optional<int>(4);
    QTest::newRow("p wins") << QByteArray(R"({"b":[0,0,10,10],"k":"sajda","p":"ربع","l":"x"})") << true << true
                            << QStringLiteral("ربع") << none << none << none;
    QTest::newRow("l alone") << QByteArray(R"({"b":[0,0,10,10],"t":9,"l":"حزب"})") << true << false << "حزب" << none
                             << none << std::optional<int>(9);
    QTest::newRow("nothing to say") << QByteArray(R"({"b":[0,0,10,10]})") << true << false << "-" << none << none
                                    << none;
    // Both pairs are given: the verse is taken from "o", while "sj" still marks the sajda.
    QTest::newRow("o and sj") << QByteArray(R"({"b":[0,0,10,10],"o":[2,255],"sj":[7,206]})") << true << true
                              << QStringLiteral("سجدة") << std::optional<int>(2) << std::optional<int>(255) << none;
    QTest::newRow("sj alone") << QByteArray(R"({"b":[0,0,10,10],"sj":[7,206]})") << true << true << "سجدة"
                              << std::optional<int>(7) << std::optional<int>(206) << none;
    // A pair must have exactly two values; with three it counts as absent, and no verse is taken
    // from its first two.
    QTest::newRow("o of 3 values") << QByteArray(R"({"b":[0,0,10,10],"o":[2,255,1]})") << true << false << "-" << none
                                   << none << none;
    // Decimals lose their fraction without rounding: 2.9 gives 2, -3.7 gives -3 and 5.99 gives 5.
    QTest::newRow("truncated toward zero") << QByteArray(R"({"b":[0,0,10,10],"o":[2.9,-3.7],"t":5.99})") << true
                                           << false << "-" << std::optional<int>(2) << std::optional<int>(-3)
                                           << std::optional<int>(5);
    // Values past an int count as absent, never converted.
    QTest::newRow("t 1e300") << QByteArray(R"({"b":[0,0,10,10],"t":1e300,"k":"sajda"})") << true << true << "سجدة"
                             << none << none << none;
    // 4294967296 is 2 to the power 32, which would turn into 0 if it were cut down to 32 bits.
    QTest::newRow("t past int") << QByteArray(R"({"b":[0,0,10,10],"t":4294967296})") << true << false << "-" << none
                                << none << none;
    // One value out of range spoils the whole pair, so the verse falls back to "sj" instead of
    // mixing the two.
    QTest::newRow("o holding 1e300") << QByteArray(R"({"b":[0,0,10,10],"o":[1e300,3],"sj":[7,206]})") << true << true
                                     << "سجدة" << std::optional<int>(7) << std::optional<int>(206) << none;
    // An unusable "sj" does not mark a sajda either.
    QTest::newRow("sj holding -1e300") << QByteArray(R"({"b":[0,0,10,10],"sj":[7,-1e300]})") << true << false << "-"
                                       << none << none << none;
    QTest::newRow("null t") << QByteArray(R"({"b":[0,0,10,10],"t":null})") << true << false << "-" << none << none
                            << none;
}

void TestSdqFullPageData::medallionFields()
{
    QFETCH(QByteArray, medallion);
    QFETCH(bool, present);
    QFETCH(bool, sajda);
    QFETCH(QString, label);
    QFETCH(std::optional<int>, surah);
    QFETCH(std::optional<int>, ayah);
    QFETCH(std::optional<int>, thumn);
    const auto m = medallionOf(medallion);
    QCOMPARE(m.has_value(), present);
    if (!m)
        return;
    QCOMPARE(m->sajda, sajda);
    // "-" stands for no label, so a missing label and an empty one would not be confused.
    QCOMPARE(m->label.value_or(QStringLiteral("-")), label);
    QCOMPARE(m->surah, surah);
    QCOMPARE(m->ayah, ayah);
    QCOMPARE(m->thumn, thumn);
}

void TestSdqFullPageData::typeErrorsFailTheWholeTable_data()
{
    QTest::addColumn<QByteArray>("json");
    // A valid page 4 stands before the broken page 3 in the rows built with page or medallion, so
    // an empty result shows that good pages are given up as well.
    const QByteArray good = QByteArray(R"("4":)") + kPage;
    const auto page = [&](const QByteArray& body) { return R"({"pages":{)" + good + R"(,"3":)" + body + "}}"; };
    const auto medallion = [&](const QByteArray& m) {
        return page(R"({"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0,1],"md":[)" + m + "]}");
    };
    QTest::newRow("root array") << QByteArray("[1,2]");
    QTest::newRow("page not an object") << page("5");
    QTest::newRow("text in m") << page(R"({"m":[1,"0",0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0,1]})");
    // Seven values alone would only leave the page out. The error shows that the type of each
    // value is checked before their count.
    QTest::newRow("text in c of 7") << page(R"({"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,"1",0]})");
    QTest::newRow("md an object") << page(R"({"m":[1,0,0,0,1,0,0,0,1],"c":[0,0,1,0,1,1,0,1],"md":{}})");
    QTest::newRow("medallion a number") << medallion("5");
    QTest::newRow("text in b") << medallion(R"({"b":[0,0,"10",10]})");
    QTest::newRow("text in d") << medallion(R"({"b":[0,0,10,10],"d":[0,"0",1,1]})");
    QTest::newRow("text in o") << medallion(R"({"b":[0,0,10,10],"o":["2",255]})");
    QTest::newRow("text in sj") << medallion(R"({"b":[0,0,10,10],"sj":[7,"206"]})");
    QTest::newRow("t a text") << medallion(R"({"b":[0,0,10,10],"t":"3"})");
    QTest::newRow("h a bool") << medallion(R"({"b":[0,0,10,10],"h":true})");
    QTest::newRow("i an array") << medallion(R"({"b":[0,0,10,10],"i":[1]})");
    QTest::newRow("p a number") << medallion(R"({"b":[0,0,10,10],"p":5})");
    QTest::newRow("l an object") << medallion(R"({"b":[0,0,10,10],"l":{}})");
    QTest::newRow("text in canvas") << QByteArray(R"({"canvas":[5220,"7291"],"pages":{}})");
}

void TestSdqFullPageData::typeErrorsFailTheWholeTable()
{
    QFETCH(QByteArray, json);
    // The strict parser reports the error to its caller; turning it into an empty table is left to
    // the decoder.
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, parsed(json));
    // Through the art's decoder the table is simply empty.
    const SdqFullPageDataPtr table = SdqFullPageArt::decodePlacement(brotliCompress(json));
    QVERIFY(table->placements().isEmpty());
    // Not even a canvas size is kept from a table that failed; the default applies.
    QCOMPARE(table->canvas(), QSizeF(5220, 7291));
}

void TestSdqFullPageData::canvas_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QSizeF>("canvas");
    QTest::newRow("absent") << QByteArray(R"({"pages":{}})") << QSizeF(5220, 7291);
    QTest::newRow("given") << QByteArray(R"({"canvas":[6000,8000.5]})") << QSizeF(6000, 8000.5);
    // A canvas of the wrong shape falls back to the default size without an error, as long as its
    // values are numbers.
    QTest::newRow("three numbers") << QByteArray(R"({"canvas":[1,2,3]})") << QSizeF(5220, 7291);
    QTest::newRow("a number") << QByteArray(R"({"canvas":5})") << QSizeF(5220, 7291);
    QTest::newRow("pages not an object") << QByteArray(R"({"pages":[1]})") << QSizeF(5220, 7291);
}

void TestSdqFullPageData::canvas()
{
    QFETCH(QByteArray, json);
    QFETCH(QSizeF, canvas);
    const SdqFullPageData data = parsed(json);
    QCOMPARE(data.canvas(), canvas);
    QVERIFY(data.placements().isEmpty());
}

void TestSdqFullPageData::openingPlacement()
{
    // Without any framed page there is no placement for the opening pages either, so an empty
    // table gives nothing for every page.
    QVERIFY(!SdqFullPageData::empty().placementOf(1));
    QVERIFY(!SdqFullPageData::empty().placementOf(2));
    // The table lists page 3 only, and that is enough for pages 1 and 2 to get a computed
    // placement.
    const SdqFullPageData data = parsed(QByteArray(R"({"pages":{"3":)") + kPage + "}}");
    const auto first = data.placementOf(1);
    const auto second = data.placementOf(2);
    QVERIFY(first && second);
    QVERIFY(first->odd);
    QVERIFY(!second->odd);
    QVERIFY(!first->framed);
    QCOMPARE(first->bodySize, QSizeF(4800, 7020));
    QVERIFY(first->corners.isEmpty() && first->medallions.isEmpty());
    // The scale fits the height: 7291 / 7020 = 1.0386. The width then becomes 4800 × 1.0386 =
    // 4985.3, and half of the remaining 234.7 units is the left offset of 117.35.
    QCOMPARE(first->matrix[0], 1.0386039886039886);
    QCOMPARE(first->matrix[4], 1.0386039886039886);
    QCOMPARE(first->matrix[2], 117.35042735042725);
    QCOMPARE(first->matrix[5], 0.0);
    // The opening art reaches the canvas height and sits centred across its width.
    const QPointF far = first->matrix.apply(QPointF(4800, 7020));
    QVERIFY(qAbs(far.y() - 7291) < 1e-9);
    QVERIFY(qAbs((5220 - far.x()) - 117.35042735042725) < 1e-9);
    QVERIFY(!data.hasFrame(1));
    // Only the two opening pages are computed; any other page missing from the table has no
    // placement.
    QVERIFY(!data.placementOf(4));
}

void TestSdqFullPageData::spanAndReach()
{
    const SdqFullPageData empty = SdqFullPageData::empty();
    // With no corners to measure, the span is the full canvas height and the reach its full width.
    QCOMPARE(empty.textSpan(), (SdqTextSpan{0, 7291}));
    QCOMPARE(empty.textReach(true), 5220.0);
    QCOMPARE(empty.textReach(false), 5220.0);

    // Odd pages only: the even side takes the canvas width.
    const SdqFullPageData odd = parsed(
        R"({"pages":{"3":{"m":[1,0,0,0,1,0,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]},)"
        R"("5":{"m":[1,0,0,0,1,0,0,0,1],"c":[800,1000,4400,1000,4400,6300,800,6300]}}})");
    // The span runs from the smallest to the largest corner height over all pages: 998 from page 3
    // and 6300 from page 5. The reach on the odd side is the largest x, 4400.
    QCOMPARE(odd.textSpan(), (SdqTextSpan{998, 6300}));
    QCOMPARE(odd.textReach(true), 4400.0);
    QCOMPARE(odd.textReach(false), 5220.0);

    const SdqFullPageData both = parsed(
        R"({"pages":{"3":{"m":[1,0,0,0,1,0,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]},)"
        R"("4":{"s":"e","m":[1,0,0,0,1,0,0,0,1],"c":[700,998,4392,998,4392,6293,700,6293]}}})");
    // Even pages are measured from the other edge, so the reach is the canvas width less the
    // smallest x: 5220 - 700 = 4520.
    QCOMPARE(both.textReach(false), 5220.0 - 700);
    // A flat table (every corner at one height) spans the whole canvas.
    const SdqFullPageData flat = parsed(R"({"pages":{"3":{"m":[1,0,0,0,1,0,0,0,1],"c":[0,5,1,5,1,5,0,5]}}})");
    // Both ends of the span would be 5, which leaves no height to work with, so the default is
    // used.
    QCOMPARE(flat.textSpan(), (SdqTextSpan{0, 7291}));
    // An even page whose text lies beyond the canvas edge reaches nothing: the canvas width.
    const SdqFullPageData beyond =
        parsed(R"({"pages":{"4":{"s":"e","m":[1,0,0,0,1,0,0,0,1],"c":[6000,0,6100,0,6100,9,6000,9]}}})");
    // 5220 - 6000 is negative, and a reach of zero or less is not usable as a width.
    QCOMPARE(beyond.textReach(false), 5220.0);
}

// A medallion can be hit up to 90 units outside its bounds, with the left and top limits included
// and the right and bottom ones excluded: for the first, 910 counts but 1290 does not. Where two
// such areas overlap, the nearer medallion wins.
void TestSdqFullPageData::medallionHits_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("hit"); // index, or -1
    // Bounds (1000, 1000)-(1200, 1200); a second one (1300, 1000)-(1500, 1200).
    QTest::newRow("inside") << QPointF(1100, 1100) << 0;
    QTest::newRow("90 left of it") << QPointF(910, 1100) << 0;
    QTest::newRow("91 left of it") << QPointF(909.9, 1100) << -1;
    QTest::newRow("90 above it") << QPointF(1100, 910) << 0;
    QTest::newRow("90 right of the second") << QPointF(1590, 1100) << -1;
    QTest::newRow("89 right of the second") << QPointF(1589, 1100) << 1;
    QTest::newRow("90 below it") << QPointF(1100, 1290) << -1;
    // Both areas cover 1210 to 1290. Point 1240 is 140 from the first centre at 1100 and 160 from
    // the second at 1400; at 1260 it is the other way round, and at 1250 both are 150 away.
    QTest::newRow("between, nearer the first") << QPointF(1240, 1100) << 0;
    QTest::newRow("between, nearer the second") << QPointF(1260, 1100) << 1;
    QTest::newRow("halfway: the earlier") << QPointF(1250, 1100) << 0;
}

void TestSdqFullPageData::medallionHits()
{
    QFETCH(QPointF, point);
    QFETCH(int, hit);
    SdqPagePlacement p;
    SdqMedallion a;
    a.bounds = a.dot = QRectF(QPointF(1000, 1000), QPointF(1200, 1200));
    // The number tells the two apart in the result: index 0 has 1 and index 1 has 2.
    a.thumn = 1;
    SdqMedallion b;
    b.bounds = b.dot = QRectF(QPointF(1300, 1000), QPointF(1500, 1200));
    b.thumn = 2;
    p.medallions = {a, b};
    const auto found = p.medallionAt(point);
    QCOMPARE(found.has_value(), hit >= 0);
    if (found)
        QCOMPARE(found->thumn, std::optional<int>(hit + 1));
}

void TestSdqFullPageData::decodeGivesTheEmptyTableForBadBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("placements");
    // The rows below that should fail differ in one way each from a table that decodes, such as
    // half the bytes, bad text or too much of it.
    const QByteArray good = brotliCompress(QByteArray(R"({"pages":{"3":)") + kPage + "}}");
    QTest::newRow("good") << good << 1;
    QTest::newRow("truncated brotli") << good.left(good.size() / 2) << 0;
    QTest::newRow("not brotli") << QByteArray("\x1f\x8b not at all", 13) << 0;
    QTest::newRow("not json") << brotliCompress("{pages") << 0;
    // The byte 0xFF never occurs in valid UTF-8, although the JSON around it is well formed.
    QTest::newRow("not utf-8") << brotliCompress(QByteArray("{\"pages\":{\"\xff\":1}}")) << 0;
    // Past the 16 MiB cap: a bomb of spaces after a valid table.
    QByteArray bomb(R"({"pages":{"3":)" + QByteArray(kPage) + "}}");
    // The table in front is valid and spaces may follow JSON, so only the size limit can reject
    // it.
    bomb += QByteArray(16 * 1024 * 1024, ' ');
    QTest::newRow("past 16 MiB") << brotliCompress(bomb, 5) << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void TestSdqFullPageData::decodeGivesTheEmptyTableForBadBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, placements);
    QString why;
    const SdqFullPageDataPtr table = SdqFullPageArt::decodePlacement(bytes, &why);
    QVERIFY(table);
    QCOMPARE(int(table->placements().size()), placements);
    // The reason is filled in only when decoding fails, so a caller can tell a broken table from
    // one that is really empty.
    QCOMPARE(why.isEmpty(), placements > 0);
}

void TestSdqFullPageData::artLoadsOnceForEveryCaller()
{
    int reads = 0;
    // Captured by reference in the port, like the counter, so both must be declared before the art
    // and outlive it.
    const QByteArray bytes = brotliCompress(QByteArray(R"({"pages":{"3":)") + kPage + "}}");
    SdqFullPageArt::Ports ports;
    ports.readPlacement = [&] {
        ++reads;
        return readyBytes(bytes);
    };
    SdqFullPageArt art(ports);
    QSignalSpy revision(&art, &SdqFullPageArt::revisionChanged);
    QVERIFY(!art.loaded());
    QFuture<SdqFullPageDataPtr> first = art.data();
    // Asked for before the event loop has run, so the first load is not yet reported as finished;
    // both callers must share it.
    QFuture<SdqFullPageDataPtr> second = art.data();
    QTRY_VERIFY(first.isFinished() && second.isFinished());
    QCOMPARE(reads, 1);
    // These are pointers: both callers hold the very same table, not two equal ones.
    QCOMPARE(first.result(), second.result());
    QCOMPARE(art.loaded(), first.result());
    QVERIFY(art.loaded()->hasFrame(3));
    // The revision goes up once for the load, not once for each caller.
    QCOMPARE(art.revision(), 1);
    QCOMPARE(revision.size(), 1);
    // Later callers get the same table at once.
    QFuture<SdqFullPageDataPtr> third = art.data();
    QTRY_VERIFY(third.isFinished());
    QCOMPARE(third.result(), first.result());
    QCOMPARE(reads, 1);
}

void TestSdqFullPageData::artNeverFails()
{
    SdqFullPageArt::Ports ports;
    ports.readPlacement = [] { return failedRead(); };
    SdqFullPageArt art(ports);
    // The read error does not reach the future: it finishes normally with an empty table, so
    // callers need no handling of their own.
    QFuture<SdqFullPageDataPtr> table = art.data();
    QTRY_VERIFY(table.isFinished());
    QVERIFY(table.result());
    QVERIFY(table.result()->placements().isEmpty());
    // A failed load counts as a revision too, so anything waiting for the table learns that the
    // answer is final.
    QCOMPARE(art.revision(), 1);
    // The failed load stays: the empty table for the rest of the run.
    QFuture<SdqFullPageDataPtr> again = art.data();
    QTRY_VERIFY(again.isFinished());
    QCOMPARE(again.result(), table.result());
    QCOMPARE(art.revision(), 1);
}

// Parsing and loading need an event loop for the futures but no GUI.
QTEST_GUILESS_MAIN(TestSdqFullPageData)
#include "tst_sdq_full_page_data.moc"
