/*
 * Builds small compressed SVG pages in memory, passes them with flat region records to
 * buildInkPayload, and checks the map made from the payload. Results are flattened to short
 * strings, so a table row can state the kind, line and ayah of its contours in one literal. Two
 * units are in play: document units for path data, and fractions of the page for records, line
 * centres and bounds. Further tests check that ranges index the joined path data, that concurrent
 * runs agree, and that bad pages give null or a typed error.
 */
#include "core/compression/compression.h"
#include "core/compression/compression_error.h"
#include "packages/mushaf_share/ink_builder.h"
#include "packages/mushaf_share/path_data.h"

#include <QtTest/QTest>

#include <future>
#include <vector>

using namespace sq;

namespace {

// 1024 × 2824 document units: x = doc / 1024 and y = doc / 2824 are exact for the binary
// fractions used below, and the default pitch 353 / 2824 is exactly 0.125.
constexpr double kW = 1024;
constexpr double kH = 2824;
constexpr double kPitch = 0.125;
// In document units this is 2824 / 64 = 44.125, so a glyph is 88.25 tall, a quarter of the
// 353-unit pitch.
constexpr double kHalfGlyph = 1.0 / 64;

// Seventeen significant digits bring a double back unchanged. The rows that test an exact limit
// would be meaningless if the text rounded their values.
QString num(double v)
{
    return QString::number(v, 'g', 17);
}

// A rectangle contour given in document units.
QString docRect(double l, double t, double r, double b)
{
    // Runs from the top left corner to the right, down and back to the left; Z draws the left
    // side.
    return QStringLiteral("M%1 %2H%3V%4H%1Z").arg(num(l), num(t), num(r), num(b));
}

// A rectangle contour given page-normalised.
QString rect(double l, double t, double r, double b)
{
    return docRect(l * kW, t * kH, r * kW, b * kH);
}

// A small glyph, 8 units wide, centred on the line at y `centre`, from doc x `left`.
QString glyph(double left, double centre)
{
    // The units are mixed: `left` is in document units, `centre` is a fraction of the page height.
    // glyph(300, 0.25) has its centre at x = 304, which is 0.296875 of the width.
    return docRect(left, (centre - kHalfGlyph) * kH, left + 8, (centre + kHalfGlyph) * kH);
}

// An empty fill leaves the attribute out, and the builder takes such a path as text ink.
QString path(const QString& d, const QString& fill = {}, bool relayered = false)
{
    QString p = QStringLiteral("<path d=\"%1\"").arg(d);
    if (!fill.isEmpty())
        p += QStringLiteral(" fill=\"var(--mushaf-%1)\"").arg(fill);
    if (relayered)
        p += QStringLiteral(" data-relayered=\"1\"");
    return p + QStringLiteral("/>");
}

// The first path covers the whole canvas with the background token. It must turn up neither among
// the contours nor among the roundel pieces.
QByteArray page(const QString& body)
{
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 2824\">"
                                       "<path d=\"M0 0H1024V2824H0Z\" fill=\"var(--mushaf-bg)\"/>%1</svg>")
                            .arg(body);
    return gzipCompress(svg.toUtf8());
}

// One record is six numbers in a row: ayah index, marker flag, left, top, right, bottom. Lists of
// records are therefore joined with a plain +.
QList<double> rec(int ayah, bool marker, double l, double t, double r, double b)
{
    return {double(ayah), marker ? 1.0 : 0.0, l, t, r, b};
}

// A text record whose box is centred on the line at y `centre`.
QList<double> textOn(int ayah, double centre, double l, double r)
{
    // The box is 1/8 of the page tall, exactly one default pitch.
    return rec(ayah, false, l, centre - 1.0 / 16, r, centre + 1.0 / 16);
}

// Records name an ayah by its index into these three keys, so 0 to 2 are valid. The page number 7
// is only carried through to the map.
MushafInkRequest request(const QByteArray& bytes, const QList<double>& regions)
{
    return {7, bytes, regions, {QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3")}};
}

// "a0,1": kind letter, line, ayah for each contour.
QString describeContours(const MushafPageInkMap& map)
{
    QStringList out;
    for (const MushafInkContour& c : map.contours) {
        const char kind = c.kind == MushafInkKind::ayah ? 'a' : c.kind == MushafInkKind::numeral ? 'n' : 'o';
        out << QStringLiteral("%1%2,%3").arg(QLatin1Char(kind)).arg(c.line).arg(c.ayah);
    }
    return out.join(QLatin1Char(' '));
}

// "g0.5": layer letter and left edge for each roundel piece.
QString describeRoundels(const MushafPageInkMap& map)
{
    // The ayah index follows the @, so a gold piece of ayah 1 starting at 0.5 reads g0.5@1.
    QStringList out;
    for (const MushafRoundelPiece& p : map.roundelPieces)
        out << QStringLiteral("%1%2@%3").arg(QLatin1Char(p.gold ? 'g' : 'o'))
                   .arg(QString::number(p.contour.bounds.left, 'g', 10))
                   .arg(p.contour.ayah);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestInkBuilder : public QObject
{
    Q_OBJECT

private slots:
    void placesInkOnLinesAndAyahs_data();
    void placesInkOnLinesAndAyahs();
    void rangesAddressTheJoinedPathData();
    void buildsOneRequestAlikeEveryTime();
    void givesNullOrAnErrorForBadPages_data();
    void givesNullOrAnErrorForBadPages();
};

void TestInkBuilder::placesInkOnLinesAndAyahs_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QList<double>>("regions");
    QTest::addColumn<QString>("contours");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QList<double>>("centres");
    QTest::addColumn<QString>("roundels");

    // The green glyph leaves no entry, so four glyphs give three contours. The last has its centre
    // at 604 / 1024, about 0.59, inside the second record's span. A single line gives no slope, so
    // the default pitch stands.
    QTest::newRow("one-line comb over text, mark and sajda ink; green is not text")
        << path(glyph(300, 0.25)) + path(glyph(400, 0.25), QStringLiteral("green"))
               + path(glyph(420, 0.25), QStringLiteral("mark")) + path(glyph(600, 0.25), QStringLiteral("sajda"))
        << textOn(0, 0.25, 0.25, 0.5) + textOn(1, 0.25, 0.5, 0.75) << u"a0,0 a0,0 a0,1"_qs << kPitch
        << QList<double>{0.25} << QString();

    // The record centres are 0.140625 apart, 12.5 % more than 0.125. The default pitch is kept and
    // the centres step by it from 0.25, so they no longer match the records.
    QTest::newRow("a slope off the default by more than 6 % is rejected")
        << path(glyph(300, 0.25))
        << textOn(0, 0.25, 0.25, 0.75) + textOn(0, 0.390625, 0.25, 0.75) + textOn(0, 0.53125, 0.25, 0.75)
        << u"a0,0"_qs << kPitch << QList<double>{0.25, 0.375, 0.5} << QString();

    // Here the step is 0.12890625, 3.125 % more than the default, and both pitch and centres
    // follow the records.
    QTest::newRow("a slope within 6 % is taken")
        << path(glyph(300, 0.25))
        << textOn(0, 0.25, 0.25, 0.75) + textOn(0, 0.37890625, 0.25, 0.75) + textOn(0, 0.5078125, 0.25, 0.75)
        << u"a0,0"_qs << 0.12890625 << QList<double>{0.25, 0.37890625, 0.5078125} << QString();

    // The first glyph's centre, 544 / 1024 = 0.53125, lies in the marker box and takes its ayah 2.
    // With no text record there are no lines, hence line -1.
    QTest::newRow("markers without text records: numerals without a line, the rest other")
        << path(glyph(540, 0.28125) + glyph(300, 0.5)) << rec(2, true, 0.5, 0.25, 0.5625, 0.3125)
        << u"n-1,2 o-1,-1"_qs << kPitch << QList<double>{} << QString();

    // The last two contours have the same outline and differ only in the attribute. Their centre
    // is 20 units past the end of the text span, near enough for the relayered one to join ayah 0,
    // while the plain one becomes the marker's numeral.
    QTest::newRow("a relayered contour in a marker box is never a numeral")
        << path(glyph(300, 0.25)) + path(glyph(528, 0.25), {}, true) + path(glyph(528, 0.25))
        << textOn(0, 0.25, 0.25, 0.5) + rec(1, true, 0.5, 0.1875, 0.5625, 0.3125) << u"a0,0 a0,0 n0,1"_qs
        << kPitch << QList<double>{0.25} << QString();

    // 458.9 / 2824 is exactly 1.3 × 0.125 in doubles, and 512 / 1024 exactly 0.5.
    QTest::newRow("exactly 1.3 pitches tall or 0.5 wide stays ayah, a hair more is other")
        << path(docRect(300, 0, 308, 458.9) + docRect(400, 0, 408, 458.91) + docRect(256, 176.5, 768, 264.75)
                + docRect(256, 176.5, 768.1, 264.75))
        << textOn(0, 0.078125, 0.25, 0.75) << u"a0,0 o-1,-1 a0,0 o-1,-1"_qs << kPitch << QList<double>{0.078125}
        << QString();

    // The free glyph lies 0.0390625 from the anchored ink above and below it.
    const QString above = docRect(300, 0.234375 * kH, 340, 0.265625 * kH);
    const QString below = docRect(300, 0.359375 * kH, 340, 0.390625 * kH);
    // Its centre, 0.3125, is also midway between the line centres 0.25 and 0.375, so the distance
    // to a line cannot break the tie either.
    const QString between = docRect(310, 0.3046875 * kH, 318, 0.3203125 * kH);
    const QList<double> twoLines = textOn(0, 0.25, 0.25, 0.5) + textOn(1, 0.375, 0.25, 0.5);
    QTest::newRow("equal scores: the anchored ink earlier in contour order wins (above)")
        << path(above + below + between) << twoLines << u"a0,0 a1,1 a0,0"_qs << kPitch
        << QList<double>{0.25, 0.375} << QString();
    QTest::newRow("equal scores: the anchored ink earlier in contour order wins (below)")
        << path(below + above + between) << twoLines << u"a1,1 a0,0 a1,1"_qs << kPitch
        << QList<double>{0.25, 0.375} << QString();

    // Glyph centres: 0.25 and 0.5 (the span's edges), 2 units outside, 64 units (half a
    // pitch) outside, 63 units outside.
    QTest::newRow("span edges")
        << path(glyph(252, 0.5) + glyph(508, 0.5) + glyph(250, 0.5) + glyph(572, 0.5) + glyph(571, 0.5))
        << textOn(0, 0.5, 0.25, 0.5) + textOn(1, 0.5, 0.75, 0.875) << u"a0,0 a0,0 a0,0 a0,-1 a0,0"_qs << kPitch
        << QList<double>{0.5} << QString();

    // The marker box is 64 units wide and 176.5 tall, and begins where the text span ends.
    const QList<double> withMarker = textOn(0, 0.25, 0.25, 0.5) + rec(1, true, 0.5, 0.25, 0.5625, 0.3125);
    const QString f1 = rect(0.5, 0.25, 0.5625, 0.3125);
    // The same size as f1 but 8 units further right. Binary fractions make the two areas exactly
    // equal, so only the order can decide between them.
    const QString f2 = rect(0.5078125, 0.25, 0.5703125, 0.3125);
    const QString inner = rect(0.515625, 0.265625, 0.546875, 0.296875);
    // f1 becomes the frame. f2 reaches 0.5703125 on the right, past 0.5625 + 0.00125, so it is not
    // a piece; the inner square fits and is listed in the other layer.
    QTest::newRow("equal frame areas: the first in document order frames the pieces")
        << path(glyph(300, 0.25)) + path(f1, QStringLiteral("gold")) + path(f2, QStringLiteral("gold"))
               + path(inner, QStringLiteral("ink"))
        << withMarker << u"a0,0"_qs << kPitch << QList<double>{0.25} << u"g0.5@1 o0.515625@1"_qs;
    // Now f2 is the frame, and f1 is left out because it juts out 0.0078125 on the left. Both are
    // contours of one path here, so order within a path counts as well.
    QTest::newRow("equal frame areas, the other way round")
        << path(glyph(300, 0.25)) + path(f2 + f1, QStringLiteral("gold")) + path(inner, QStringLiteral("ink"))
        << withMarker << u"a0,0"_qs << kPitch << QList<double>{0.25} << u"g0.5078125@1 o0.515625@1"_qs;

    // frame.right + e = 0.5625 + 0.02 × 0.0625, which is 577.28 / 1024 in doubles.
    QTest::newRow("a piece whose right edge is exactly frame.right + e is left out")
        << path(glyph(300, 0.25)) + path(f1 + docRect(568, 0.28125 * kH, 577.28, 0.296875 * kH)
                                             + docRect(564, 0.28125 * kH, 577.27, 0.296875 * kH),
                                         QStringLiteral("gold"))
        << withMarker << u"a0,0"_qs << kPitch << QList<double>{0.25} << u"g0.5@1 g0.55078125@1"_qs;

    // 0.0546875 lower: within one marker width page-normalised, but 154 units away on the page
    // against a marker 64 units wide.
    QTest::newRow("a larger frame on the next line down is not the marker's")
        << path(glyph(300, 0.25)) + path(f1 + rect(0.49609375, 0.3046875, 0.56640625, 0.3671875), QStringLiteral("gold"))
               + path(inner, QStringLiteral("ink"))
        << withMarker << u"a0,0"_qs << kPitch << QList<double>{0.25} << u"g0.5@1 o0.515625@1"_qs;

    // The gold rectangle covers the marker, but at 0.8 of the page width it does not count as the
    // frame of a marker 0.0625 wide.
    QTest::newRow("a marker without a frame gets no pieces")
        << path(glyph(300, 0.25)) + path(rect(0.1, 0.1, 0.9, 0.9), QStringLiteral("gold")) << withMarker
        << u"a0,0"_qs << kPitch << QList<double>{0.25} << QString();
}

void TestInkBuilder::placesInkOnLinesAndAyahs()
{
    QFETCH(QString, body);
    QFETCH(QList<double>, regions);
    QFETCH(QString, contours);
    QFETCH(double, pitch);
    QFETCH(QList<double>, centres);
    QFETCH(QString, roundels);

    const std::optional<MushafInkPayload> payload = buildInkPayload(request(page(body), regions));
    QVERIFY(payload);
    const MushafInkMapPtr map = payload->toMap();
    // The contours are compared in document order, so a contour dropped or moved shows up as well
    // as one misplaced.
    QCOMPARE(describeContours(*map), contours);
    QCOMPARE(map->linePitch, pitch);
    QCOMPARE(map->lineCentres, centres);
    QCOMPARE(describeRoundels(*map), roundels);
    QCOMPARE(map->canvas, QSizeF(kW, kH));
    QCOMPARE(map->page, 7);
}

void TestInkBuilder::rangesAddressTheJoinedPathData()
{
    const QString first = glyph(300, 0.25);
    const QString second = glyph(340, 0.25) + glyph(360, 0.25);
    const QString frame = rect(0.5, 0.25, 0.5625, 0.3125);
    const std::optional<MushafInkPayload> payload =
        buildInkPayload(request(page(path(first) + path(frame, QStringLiteral("gold")) + path(second, QStringLiteral("mark"))),
                                textOn(0, 0.25, 0.25, 0.5) + rec(1, true, 0.5, 0.25, 0.5625, 0.3125)));
    QVERIFY(payload);
    // Text and mark paths are joined in document order and the gold frame between them is skipped.
    // Ranges in the second path must therefore be shifted by the length of the first.
    QCOMPARE(payload->pathData, first + second);
    const MushafInkMapPtr map = payload->toMap();
    QCOMPARE(map->contours.size(), 3);
    // Each contour's range and start point, read from the joined string, give its own outline.
    const QList<MushafSubpath> expected = splitContours(first) + splitContours(second);
    // The expected ranges count from the start of their own string: contour 0 belongs to `first`,
    // contours 1 and 2 to `second`.
    for (int i = 0; i < 3; ++i) {
        QPainterPath drawn;
        // Offset 0, 0 and scale 1, 1 keep the outline in document units.
        map->appendContour(drawn, map->contours[i], 0, 0, 1, 1);
        QPainterPath own;
        writeSubpath(i == 0 ? first : second, expected[i].start, expected[i].end, expected[i].relative, own,
                     expected[i].startX, expected[i].startY, 0, 0, 1, 1);
        QCOMPARE(drawn.boundingRect(), own.boundingRect());
        QCOMPARE(map->contours[i].startX, expected[i].startX);
    }
    QCOMPARE(map->roundelPieces.size(), 1);
    // A target the size of the canvas gives document units again: 0.5 × 1024 = 512 across, 0.0625
    // × 1024 = 64 wide.
    QCOMPARE(map->roundelPath(1, QRectF(0, 0, kW, kH), true).boundingRect(), QRectF(512, 0.25 * kH, 64, 0.0625 * kH));
}

void TestInkBuilder::buildsOneRequestAlikeEveryTime()
{
    QString body;
    // Gives 12 lines of 62 pairs, 1488 contours. The glyphs of a pair overlap, being 2 units apart
    // and 8 wide, so many candidates lie close together and any dependence on chance order has
    // room to show.
    for (int line = 0; line < 12; ++line)
        for (int x = 100; x < 900; x += 13)
            body += glyph(x, 0.125 + line * kPitch) + glyph(x + 2, 0.125 + line * kPitch + 0.001);
    QList<double> regions;
    for (int line = 0; line < 12; ++line)
        regions += textOn(line % 3, 0.125 + line * kPitch, 0.05, 0.95);
    const MushafInkRequest r = request(page(path(body)), regions);

    const std::optional<MushafInkPayload> once = buildInkPayload(r);
    QVERIFY(once);
    QCOMPARE(buildInkPayload(r), once);

    std::vector<std::future<std::optional<MushafInkPayload>>> runs;
    // The async policy forces separate threads; the default one may put a run off until get() and
    // so do them one after another. Each run captures its own copy of the request.
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [r] { return buildInkPayload(r); }));
    // get() may be called once per future and rethrows what its run threw. If a check fails and
    // the slot returns early, the remaining futures still wait for their threads on destruction.
    for (auto& run : runs)
        QVERIFY(run.get() == once);
}

// Null means the page could be read but has nothing to build from; an exception means that its
// bytes or its path data are damaged.
void TestInkBuilder::givesNullOrAnErrorForBadPages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("outcome"); // "null", or the kind of error

    QTest::newRow("neither gzip nor Brotli") << QByteArray("plain text, not compressed") << u"compression"_qs;
    QTest::newRow("truncated gzip") << page(path(glyph(300, 0.25))).left(30) << u"compression"_qs;
    QTest::newRow("not UTF-8") << gzipCompress(QByteArray("<svg viewBox=\"0 0 10 10\"><path d=\"M1 1H2\xff\"/></svg>"))
                               << u"format"_qs;
    QTest::newRow("no viewBox") << gzipCompress("<svg><path d=\"M1 1H2V2Z\"/></svg>") << u"null"_qs;
    QTest::newRow("no text path") << page(path(glyph(300, 0.25), QStringLiteral("gold"))) << u"null"_qs;
    // A contour begins with a move, so a lone line command yields none. This counts as nothing to
    // build, not as bad syntax.
    QTest::newRow("a text path without contours") << page(path(u"L1 2"_qs)) << u"null"_qs;
    // By SVG rules 3.4.5 is two numbers, 3.4 and .5, which leaves the 6 without a partner.
    QTest::newRow("malformed path data") << page(path(u"M1 2L3.4.5 6Z"_qs)) << u"format"_qs;
}

void TestInkBuilder::givesNullOrAnErrorForBadPages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, outcome);
    QString got;
    try {
        // The region record is a valid one, so the outcome depends on the bytes alone. No row
        // expects "payload", so a bad page that builds fails the comparison.
        got = buildInkPayload(request(bytes, textOn(0, 0.25, 0.25, 0.5))) ? u"payload"_qs : u"null"_qs;
    } catch (const CompressionError&) {
        got = u"compression"_qs;
    } catch (const MushafFormatError&) {
        got = u"format"_qs;
    }
    QCOMPARE(got, outcome);
}

// A core application without a GUI is enough, as painter paths need no window system.
QTEST_GUILESS_MAIN(TestInkBuilder)
#include "tst_ink_builder.moc"
