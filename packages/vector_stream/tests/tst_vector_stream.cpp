/*
 * Tests the whole way of a drawing: SVG text is compiled to a byte stream, the stream is decoded
 * to listener callbacks or to a picture, and the picture is painted. Compiler tests compare the
 * callbacks as lines of text, decoder tests feed damaged bytes and expect VectorStreamError, and
 * packing tests check that packed streams unpack to the same bytes. The painting tests compare
 * pixels between the picture's own renderer, a QPainter, several threads and several band counts.
 * Small helpers for compiling, recording and rendering are shared by them all.
 */
#include "packages/vector_stream/vector_stream.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <atomic>
#include <thread>

using namespace sq;

namespace {

// Writes every callback as one line of text, so streams can be compared command by command.
class Recorder : public VectorStreamListener
{
public:
    // Doubles are written with QString's default of six significant digits, so a coordinate kept
    // as a float, such as 0.2, still reads "0.2" and can be compared as text.
    QStringList lines;

    void onSize(QSizeF s) override { lines << QString("size %1 %2").arg(s.width()).arg(s.height()); }
    // The colour is padded to eight hex digits with alpha first, as in "paint 0 0 #ff102030 1":
    // id, style, colour, stroke width. Fills carry a width of 1 in the expected lines.
    void onPaint(quint32 id, const VectorPaint& p) override
    {
        lines << QString("paint %1 %2 #%3 %4").arg(id).arg(int(p.style)).arg(p.colour, 8, 16, QLatin1Char('0')).arg(p.strokeWidth);
    }
    void onPathStart(quint32 id, Qt::FillRule rule) override
    {
        lines << QString("path %1 %2").arg(id).arg(rule == Qt::OddEvenFill ? "evenodd" : "nonzero");
    }
    void onPathMoveTo(QPointF p) override { lines << QString("M %1 %2").arg(p.x()).arg(p.y()); }
    void onPathLineTo(QPointF p) override { lines << QString("L %1 %2").arg(p.x()).arg(p.y()); }
    void onPathCubicTo(QPointF a, QPointF b, QPointF c) override
    {
        lines << QString("C %1 %2 %3 %4 %5 %6").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(c.x()).arg(c.y());
    }
    void onPathClose() override { lines << "Z"; }
    void onPathEnd() override { lines << "end"; }
    void onDrawPath(quint32 path, quint32 paint) override { lines << QString("draw %1 %2").arg(path).arg(paint); }
    void onImage(quint32 id, QByteArrayView bytes) override { lines << QString("image %1 %2").arg(id).arg(bytes.size()); }
    // Of the transform only the horizontal offset is recorded, so a test that compares these lines
    // says nothing about its other elements.
    void onDrawImage(quint32 id, const QRectF& r, const QTransform& t) override
    {
        lines << QString("drawImage %1 %2 %3 %4 %5 %6").arg(id).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(t.dx());
    }
};

// A VectorStreamError passes through to the caller, and the lines gathered so far are lost with
// the recorder. Tests of corrupt streams therefore use their own Recorder.
QStringList record(const QByteArray& stream)
{
    Recorder r;
    decodeVectorStream(stream, r);
    return r.lines;
}

// Wraps `body` in a root element, by default 100 × 100 units. Both strings go into one arg() call,
// which substitutes in a single pass, so a percent sign followed by a digit inside the attributes
// is not taken for a placeholder.
QByteArray compile(const QString& body, const QString& svgAttributes = "viewBox=\"0 0 100 100\"")
{
    return compileSvgToVectorStream(
        QString("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" %1>%2</svg>")
            .arg(svgAttributes, body)
            .toUtf8());
}

// Stretches the picture over the whole image, so the scale follows from `size`: a 100 unit picture
// at 200 pixels is drawn at twice its size.
QImage render(const VectorPicture& picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(), QSizeF(size)));
    painter.end();
    return image;
}

// A PNG in base64 whose width equals its height; placesImagesWithTheirAspect counts on that for
// its 10 × 10 box.
const char* kPixelPng = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

// A stream with a bit of everything: an inherited fill, both fill rules, a stroke, an embedded
// image, a quadratic and an arc. The round-trip, truncation, mutation and packing tests share it,
// and the draw count and colours expected by the first of these must follow any change here.
QByteArray sampleStream()
{
    return compile(QString("<g fill=\"#000102\"><path d=\"M10 10h30v30h-30z\"/><path fill-rule=\"evenodd\" d=\"M50 50L90 50 90 90Z\"/></g>"
                           "<circle cx=\"20\" cy=\"70\" r=\"10\" fill=\"none\" stroke=\"#000105\" stroke-width=\"2\"/>"
                           "<image x=\"60\" y=\"0\" width=\"10\" height=\"10\" href=\"data:image/png;base64,%1\"/>"
                           "<path d=\"M0 0Q50 100 100 0A10 10 0 0 1 80 0\" fill=\"#000101\"/>")
                       .arg(kPixelPng));
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test of its own: it fills the table whose rows are fetched by the slot of the same name, which
// runs once for each row.
class TestVectorStream : public QObject
{
    Q_OBJECT

private slots:
    void roundTripsPathsPaintsAndDraws();
    void sharesOnePaintPerColour();
    void appliesEveryTransform_data();
    void appliesEveryTransform();
    void resolvesPaints_data();
    void resolvesPaints();
    void readsPathDataBySvgGrammar_data();
    void readsPathDataBySvgGrammar();
    void skipsWhatItDoesNotDraw();
    void placesImagesWithTheirAspect();
    void rejectsDocumentsItCannotCompile_data();
    void rejectsDocumentsItCannotCompile();
    void keepsNoSpareCapacity();

    void rejectsCorruptStreams_data();
    void rejectsCorruptStreams();
    void survivesEveryTruncation();
    void survivesRandomMutations();
    void packsLosslessly_data();
    void packsLosslessly();
    void refusesDamagedPackedStreams();

    void paintsTheDisplayList();
    void leavesOversizedImagesOut();
    void paintsFromManyThreadsAtOnce();
    void fillsAsThePainterDoes_data();
    void fillsAsThePainterDoes();
    void rendersTheSameInBandsAsInOnePass();
};

// A page of many paths grows the stream as it goes; what is kept is only its size.
void TestVectorStream::keepsNoSpareCapacity()
{
    QString body;
    for (int i = 0; i < 400; ++i)
        body += QString("<path fill=\"#102030\" d=\"M%1 2L3 4C5 6 7 8 9 10L%1 30Z\"/>").arg(i % 97);
    const QByteArray stream = compile(body);
    // Guards the premise that the stream is large. One path takes 14 bytes of header, 5 verbs and
    // 6 points of 8 bytes, and its draw 9 more; 400 times 76 bytes is about 30 kB, with a single
    // shared paint.
    QVERIFY(stream.size() > 20000);
    QVERIFY2(stream.capacity() - stream.size() < 64,
             qPrintable(QString("%1 bytes held for %2").arg(stream.capacity()).arg(stream.size())));
}

void TestVectorStream::roundTripsPathsPaintsAndDraws()
{
    // The order matters as much as the content: a path and a paint are defined before the draw
    // that names them by id.
    const QStringList lines = record(compile("<path fill=\"#102030\" fill-rule=\"evenodd\" d=\"M1 2L3 4C5 6 7 8 9 10Z\"/>",
                                             "viewBox=\"0 0 200 300\""));
    QCOMPARE(lines, QStringList({"size 200 300", "path 0 evenodd", "M 1 2", "L 3 4", "C 5 6 7 8 9 10", "Z", "end",
                                 "paint 0 0 #ff102030 1", "draw 0 0"}));
    // The decoder's own output, decoded again by the picture builder, draws the same.
    const auto picture = decodeVectorPicture(sampleStream());
    QCOMPARE(picture->size(), QSizeF(100, 100));
    // Four paths and one image make five draws. The image adds no colour, and a colour used by two
    // draws is listed twice.
    QCOMPARE(picture->drawCount(), 5);
    QCOMPARE(picture->drawnColours(), std::vector<QRgb>({0xFF000102u, 0xFF000102u, 0xFF000105u, 0xFF000101u}));
}

void TestVectorStream::sharesOnePaintPerColour()
{
    // The short form #abc doubles each digit to #aabbcc, so the first two paths share paint 0,
    // while #abd needs paint 1. The paths themselves are equal but not shared: each draw names a
    // new path id.
    const QStringList lines = record(compile("<path fill=\"#abc\" d=\"M0 0L1 1\"/><path fill=\"#aabbcc\" d=\"M0 0L1 1\"/>"
                                             "<path fill=\"#abd\" d=\"M0 0L1 1\"/>"));
    QCOMPARE(lines.filter(QRegularExpression("^paint")).size(), 2);
    QCOMPARE(lines.filter(QRegularExpression("^draw")), QStringList({"draw 0 0", "draw 1 0", "draw 2 1"}));
}

void TestVectorStream::appliesEveryTransform_data()
{
    QTest::addColumn<QString>("transform");
    QTest::addColumn<QString>("point"); // where M10 0 lands
    QTest::newRow("translate") << "translate(5 6)" << "M 15 6";
    QTest::newRow("scale") << "scale(2,3)" << "M 20 0";
    QTest::newRow("rotate") << "rotate(90)" << "M 0 10";
    // Half a turn about (10, 10) takes (10, 0) to (10, 20).
    QTest::newRow("rotate about a point") << "rotate(180 10 10)" << "M 10 20";
    QTest::newRow("skewY") << "skewY(45)" << "M 10 10";
    // With SVG's order a b c d e f, x is 0·10 - 1·0 + 1 = 1 and y is 1·10 + 0·0 + 2 = 12.
    QTest::newRow("matrix") << "matrix(0 1 -1 0 1 2)" << "M 1 12";
    // The point is scaled first, 10 to 20, and then moved to 21; the other order would give 22.
    QTest::newRow("list applies right to left") << "translate(1 0) scale(2)" << "M 21 0";
    QTest::newRow("invalid leaves the element out") << "rotate(a)" << "";
}

void TestVectorStream::appliesEveryTransform()
{
    QFETCH(QString, transform);
    QFETCH(QString, point);
    const QStringList lines = record(compile(QString("<g transform=\"%1\"><path d=\"M10 0L10 1\"/></g>").arg(transform)));
    const QStringList moves = lines.filter(QRegularExpression("^M "));
    // An empty expectation means that the unreadable transform on the group took the path inside
    // it out of the stream.
    if (point.isEmpty()) {
        QVERIFY(moves.isEmpty());
        return;
    }
    QCOMPARE(moves.size(), 1);
    const QStringList got = moves[0].split(' ');
    const QStringList want = point.split(' ');
    // Compared as numbers, since the sine and cosine of a rotation can leave a tiny remainder
    // where the table says 0.
    QVERIFY2(std::abs(got[1].toDouble() - want[1].toDouble()) < 1e-4 && std::abs(got[2].toDouble() - want[2].toDouble()) < 1e-4,
             qPrintable(moves[0]));
}

void TestVectorStream::resolvesPaints_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("paint"); // expected paint line, "" for no draw
    QTest::newRow("default is black") << "" << "paint 0 0 #ff000000 1";
    QTest::newRow("sentinel text") << "fill=\"#000101\"" << "paint 0 0 #ff000101 1";
    QTest::newRow("name") << "fill=\"red\"" << "paint 0 0 #ffff0000 1";
    QTest::newRow("rgb") << "fill=\"rgb(1, 2, 3)\"" << "paint 0 0 #ff010203 1";
    // CSS writes alpha last and QRgb keeps it first, so 11223380 turns into 80112233.
    QTest::newRow("css alpha last") << "fill=\"#11223380\"" << "paint 0 0 #80112233 1";
    QTest::newRow("var takes its fallback") << "fill=\"var(--mushaf-rule,#101010)\"" << "paint 0 0 #ff101010 1";
    QTest::newRow("nested var") << "fill=\"var(--a,var(--b,#0000ff))\"" << "paint 0 0 #ff0000ff 1";
    // With nothing to fall back on, the property takes the inherited fill, here the initial black.
    QTest::newRow("var without fallback inherits") << "fill=\"var(--a)\"" << "paint 0 0 #ff000000 1";
    QTest::newRow("url with fallback") << "fill=\"url(#g) #00ff00\"" << "paint 0 0 #ff00ff00 1";
    QTest::newRow("url alone draws nothing") << "fill=\"url(#g)\"" << "";
    QTest::newRow("none") << "fill=\"none\"" << "";
    QTest::newRow("current colour") << "color=\"#123456\" fill=\"currentColor\"" << "paint 0 0 #ff123456 1";
    // 0.5 × 0.5 leaves a quarter of 255, 63.75, which rounds to 64 or hex 40. One opacity is a
    // plain number and the other a percentage, so both forms are read.
    QTest::newRow("opacities multiply") << "fill=\"#000101\" fill-opacity=\"0.5\" opacity=\"50%\"" << "paint 0 0 #40000101 1";
    QTest::newRow("style wins over attribute") << "fill=\"red\" style=\"fill: #0000ff ;stroke:none\"" << "paint 0 0 #ff0000ff 1";
    QTest::newRow("display none") << "display=\"none\"" << "";
    QTest::newRow("hidden") << "visibility=\"hidden\"" << "";
    // Style 1 is a stroke and 0 a fill. With both fill and stroke given there would be two paint
    // lines.
    QTest::newRow("stroke only") << "fill=\"none\" stroke=\"#010203\" stroke-width=\"3\"" << "paint 0 1 #ff010203 3";
}

void TestVectorStream::resolvesPaints()
{
    QFETCH(QString, attributes);
    QFETCH(QString, paint);
    const QStringList lines = record(compile(QString("<path %1 d=\"M0 0L5 5L0 5Z\"/>").arg(attributes)));
    const QStringList paints = lines.filter(QRegularExpression("^paint"));
    // A path that draws nothing must not leave an unused paint behind either.
    if (paint.isEmpty())
        QVERIFY2(paints.isEmpty(), qPrintable(lines.join('\n')));
    else
        QCOMPARE(paints, QStringList{paint});
}

void TestVectorStream::readsPathDataBySvgGrammar_data()
{
    QTest::addColumn<QString>("d");
    QTest::addColumn<QStringList>("commands");
    QTest::newRow("points split numbers") << "M.5.5L1.5.5" << QStringList({"M 0.5 0.5", "L 1.5 0.5"});
    QTest::newRow("exponent") << "M1e1 2E-1" << QStringList({"M 10 0.2"});
    QTest::newRow("minus splits numbers") << "M10-5" << QStringList({"M 10 -5"});
    // Coordinate pairs after the first moveto pair are linetos, relative here: 1+2 gives x 3, h1
    // gives 4, and v1 takes y to 2.
    QTest::newRow("relative and implicit") << "m1 1 2 0h1v1z" << QStringList({"M 1 1", "L 3 1", "L 4 1", "L 4 2", "Z"});
    // A lineto right after a close has no moveto of its own, so one to the start of the closed
    // subpath, (1, 1), is written before it.
    QTest::newRow("segment after close starts at the start") << "M1 1L5 1ZL2 3"
                                                            << QStringList({"M 1 1", "L 5 1", "Z", "M 1 1", "L 2 3"});
    // The lineto that breaks off after its x is dropped whole, and the valid L3 3 behind the error
    // is not reached.
    QTest::newRow("stops at the first error") << "M0 0L1 1L2#L3 3" << QStringList({"M 0 0", "L 1 1"});
    QTest::newRow("numbers after close end it") << "M0 0L1 1Z 4 4" << QStringList({"M 0 0", "L 1 1", "Z"});
    QTest::newRow("must begin with moveto") << "L1 1" << QStringList();
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // control point (3, 3): from (0, 0) that is (2, 2), from (6, 0) it is (4, 2).
    QTest::newRow("quadratic becomes cubic") << "M0 0Q3 3 6 0" << QStringList({"M 0 0", "C 2 2 4 2 6 0"});
    // After radii and rotation, "1110" reads as the flags 1 and 1 and then x = 10. A chord of 10
    // on a radius of 5 is half a circle, hence two segments of 90°.
    QTest::newRow("touching arc flags") << "M0 0a5 5 0 1110 0" << QStringList({"M 0 0", "C", "C"});
}

void TestVectorStream::readsPathDataBySvgGrammar()
{
    QFETCH(QString, d);
    QFETCH(QStringList, commands);
    const QStringList lines = record(compile(QString("<path d=\"%1\"/>").arg(d)));
    // Matches only the path commands, which are in capitals; "size", "path", "paint", "draw" and
    // "end" start in lower case.
    QStringList got = lines.filter(QRegularExpression("^[MLCZ]"));
    // Arcs are checked only by their number of segments.
    if (commands.contains("C") && !commands.contains("C 2 2 4 2 6 0"))
        for (QString& line : got)
            if (line.startsWith('C'))
                line = "C";
    QCOMPARE(got, commands);
}

void TestVectorStream::skipsWhatItDoesNotDraw()
{
    const QStringList lines = record(compile(
        "<defs><path id=\"a\" d=\"M0 0L1 1\"/></defs><clipPath><path d=\"M0 0L1 1\"/></clipPath>"
        "<linearGradient><stop offset=\"0\"/></linearGradient><text x=\"1\">abc</text><use href=\"#a\"/>"
        "<metadata><path d=\"M0 0L1 1\"/></metadata><g display=\"none\"><path d=\"M0 0L1 1\"/></g>"
        "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>"));
    // Only the rect at the end may give a path. The paths in defs, clipPath, metadata and the
    // undisplayed group are well formed, so they would be counted if their container were entered.
    QCOMPARE(lines.filter(QRegularExpression("^path")).size(), 1);
}

void TestVectorStream::placesImagesWithTheirAspect()
{
    const QStringList meet = record(compile(QString("<image x=\"0\" y=\"0\" width=\"20\" height=\"10\" xlink:href=\"data:image/png;base64,%1\"/>")
                                                .arg(kPixelPng)));
    // A square image fitted into 20 × 10 becomes 10 × 10, centred with (20 - 10) / 2 = 5 on the
    // left.
    QCOMPARE(meet.filter(QRegularExpression("^drawImage")), QStringList({"drawImage 0 5 0 10 10 0"}));
    const QStringList stretched = record(compile(
        QString("<image width=\"20\" height=\"10\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,%1\"/>").arg(kPixelPng)));
    QCOMPARE(stretched.filter(QRegularExpression("^drawImage")), QStringList({"drawImage 0 0 0 20 10 0"}));
    // A file URL puts no image into the stream, whereas the data URLs above carry their bytes with
    // them.
    const QStringList external = record(compile("<image width=\"20\" height=\"10\" href=\"file:///etc/passwd\"/>"));
    QVERIFY(external.filter(QRegularExpression("^image")).isEmpty());
}

void TestVectorStream::rejectsDocumentsItCannotCompile_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::newRow("not well-formed") << QByteArray("<svg viewBox=\"0 0 1 1\"><path d=\"M0 0\"></svg>");
    QTest::newRow("root is no svg") << QByteArray("<html viewBox=\"0 0 1 1\"/>");
    QTest::newRow("no size") << QByteArray("<svg><path d=\"M0 0L1 1\"/></svg>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("<svg viewBox=\"0 0 1 1\"><path d=\"M0 0L1 1\"/>");
    // Numbers a double holds but a float does not: the stream would not decode.
    QTest::newRow("point beyond float") << QByteArray("<svg viewBox=\"0 0 1 1\"><path d=\"M0 0L1e39 1\"/></svg>");
    // Scale and coordinate each fit a float, but their product 1e40 is beyond its largest value of
    // about 3.4e38. The check therefore has to see the transformed point, not just the parsed
    // number.
    QTest::newRow("scaled beyond float")
        << QByteArray("<svg viewBox=\"0 0 1 1\"><g transform=\"scale(1e30)\"><path d=\"M0 0L1e10 1\"/></g></svg>");
    QTest::newRow("stroke beyond float")
        << QByteArray("<svg viewBox=\"0 0 1 1\"><path d=\"M0 0L1 1\" stroke=\"#000\" stroke-width=\"1e39\"/></svg>");
}

void TestVectorStream::rejectsDocumentsItCannotCompile()
{
    QFETCH(QByteArray, svg);
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, compileSvgToVectorStream(svg));
    // A document with only width and height is sized by them.
    QCOMPARE(vectorStreamSize(compileSvgToVectorStream("<svg width=\"30px\" height=\"40\"/>")), QSizeF(30, 40));
}

void TestVectorStream::rejectsCorruptStreams_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("error");
    const QByteArray good = compile("<path fill=\"#010203\" d=\"M0 0L1 1L2 0Z\"/>");
    // Layout: header (16), path (1 + 4 + 1 + 4 + 4 + 4 verbs + 3 points × 8), paint, draw.
    auto patched = [&](int at, QByteArray bytes) {
        // Overwrites as many bytes as it is given, so the length and the offsets of everything
        // behind stay as they were.
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    // That makes 16, 30, 34, 58 and 68, in a stream of 77 bytes. The offsets hold only for the
    // path in `good`: another verb or point there moves all that follow it.
    const int path = 16, verbs = path + 14, points = verbs + 4, paint = points + 24, draw = paint + 10;
    QTest::newRow("bad magic") << patched(0, "XQVS") << "not a drawing stream";
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    QTest::newRow("new version") << patched(4, QByteArray("\x02\x00", 2)) << "unsupported version";
    QTest::newRow("zero width") << patched(8, u32(0)) << "bad size";
    QTest::newRow("short header") << good.left(10) << "truncated header";
    // The bad byte follows a complete stream, so the decoder has to keep reading commands until
    // the input ends.
    QTest::newRow("unknown command") << good + QByteArray(1, char(0x7f)) << "unknown command";
    QTest::newRow("path id out of order") << patched(path + 1, u32(5)) << "path id out of order";
    QTest::newRow("bad fill rule") << patched(path + 5, QByteArray(1, 7)) << "bad fill rule";
    // Counts come from the stream and must be held against the bytes left before they are used.
    QTest::newRow("verb count past the end") << patched(path + 6, u32(0xFFFFFFFFu)) << "truncated path";
    // 0x20000000 points of 8 bytes are exactly 2^32 bytes, which a 32-bit product would wrap to 0
    // and let pass.
    QTest::newRow("point count past the end") << patched(path + 10, u32(0x20000000u)) << "truncated path";
    QTest::newRow("bad verb") << patched(verbs + 1, QByteArray(1, 9)) << "bad path verb";
    // 2 is accepted as a verb, but the points it needs no longer add up to the three stored.
    QTest::newRow("verbs and points disagree") << patched(verbs + 1, QByteArray(1, 2)) << "path points do not match its verbs";
    // NaN and infinity are written as their float bit patterns.
    QTest::newRow("not a number") << patched(points, u32(0x7fc00000u)) << "non-finite point";
    QTest::newRow("infinity") << patched(points + 4, u32(0x7f800000u)) << "non-finite point";
    QTest::newRow("bad paint style") << patched(paint + 5, QByteArray(1, 3)) << "bad paint style";
    QTest::newRow("draw of an undefined path") << patched(draw + 1, u32(1)) << "draw of an undefined path or paint";
    QTest::newRow("draw of an undefined paint") << patched(draw + 5, u32(4)) << "draw of an undefined path or paint";
    QTest::newRow("truncated draw") << good.left(good.size() - 2) << "truncated draw";
    QByteArray image = good;
    // An image command: its code, id 0 and a length of 1000, with only three bytes behind it.
    image += char(4) + u32(0) + u32(1000) + "abc";
    QTest::newRow("image longer than the stream") << image << "truncated image";
    QByteArray huge = good;
    // No data follows this length, yet the error expected is the cap and not truncation: the limit
    // has to be tested before the remaining bytes are.
    huge += char(4) + u32(0) + u32(0x7fffffffu);
    QTest::newRow("image past the cap") << huge << "image too large";
    QByteArray drawImage = good;
    // The zero bytes after the id give the command its full length, so that the undefined id is
    // reported rather than a short stream.
    drawImage += char(5) + u32(0) + QByteArray(40, 0);
    QTest::newRow("draw of an undefined image") << drawImage << "draw of an undefined image";
}

void TestVectorStream::rejectsCorruptStreams()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, error);
    Recorder r;
    try {
        decodeVectorStream(stream, r);
        QFAIL("decoded a corrupt stream");
    } catch (const VectorStreamError& e) {
        // The text is compared in full, prefix included, so rewording a message in the decoder
        // means changing the table too.
        QCOMPARE(e.message(), "vector stream: " + error);
    }
}

void TestVectorStream::survivesEveryTruncation()
{
    const QByteArray stream = sampleStream();
    // Cuts at every length from 0 up. A cut that falls between two commands may leave a stream
    // that decodes, so both outcomes pass here; what fails the test is a crash or another
    // exception. Losing just the last byte cuts into the final draw and has to throw.
    for (qsizetype n = 0; n < stream.size(); ++n) {
        try {
            decodeVectorPicture(QByteArrayView(stream).first(n));
        } catch (const VectorStreamError&) {
        }
    }
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, decodeVectorPicture(QByteArrayView(stream).first(stream.size() - 1)));
}

void TestVectorStream::survivesRandomMutations()
{
    const QByteArray stream = sampleStream();
    // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    QRandomGenerator rng(7321);
    int rejected = 0;
    const int rounds = 4000;
    for (int round = 0; round < rounds; ++round) {
        QByteArray b = stream;
        const int edits = 1 + int(rng.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int at = int(rng.bounded(b.size()));
            // Four kinds of damage: a byte overwritten, a single bit flipped, one to eight bytes
            // removed, a byte inserted. The last two shift all that follows, so lengths and ids
            // are read from the wrong places.
            switch (rng.bounded(4)) {
            case 0:
                b[at] = char(rng.bounded(256));
                break;
            case 1:
                b[at] = char(b[at] ^ (1 << rng.bounded(8)));
                break;
            case 2:
                b.remove(at, 1 + int(rng.bounded(8)));
                break;
            default:
                b.insert(at, char(rng.bounded(256)));
                break;
            }
            // Removals can use up the array, and the next edit would then have no position to
            // choose.
            if (b.isEmpty())
                break;
        }
        try {
            const auto picture = decodeVectorPicture(b);
            // Whatever still decodes is painted too. The image is not filled first, as its pixels
            // are not looked at.
            QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            picture->paint(painter, QRectF(0, 0, 64, 64));
        } catch (const VectorStreamError&) {
            ++rejected;
        }
    }
    // More than 1000 of the 4000 rounds must be refused; otherwise the edits would hardly be
    // reaching the decoder's checks.
    QVERIFY(rejected > rounds / 4);
}

void TestVectorStream::packsLosslessly_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("paints, strokes, paths, an image") << sampleStream();
    QTest::newRow("nothing drawn") << compile(QString());
    // Fractional coordinates, signed relative curves and three alternating colours give the packer
    // values that do not repeat neatly; the rotation in the row below spreads them further.
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QString("<path d=\"M%1 %2c1.5 -2 3.25 4 -6.125 %3L%2 %1z\" fill=\"#00010%4\"/>").arg(i * 0.37).arg(100 - i * 0.29).arg(i % 7).arg(i % 3);
    QTest::newRow("many paths under a transform") << compile(QString("<g transform=\"rotate(12) scale(1.7)\">%1</g>").arg(many));
}

void TestVectorStream::packsLosslessly()
{
    QFETCH(QByteArray, stream);
    const QByteArray packed = packVectorStream(stream);
    QVERIFY(isPackedVectorStream(packed));
    QVERIFY(!isPackedVectorStream(stream));
    // The second argument limits the unpacked size, and a limit equal to the real size must be
    // enough. The line after it asks that packing be repeatable, byte for byte.
    QCOMPARE(unpackVectorStream(packed, stream.size()), stream);
    QCOMPARE(packVectorStream(unpackVectorStream(packed, stream.size())), packed);
}

void TestVectorStream::refusesDamagedPackedStreams()
{
    const QByteArray stream = sampleStream();
    const QByteArray packed = packVectorStream(stream);
    // Packing checks its input as well: four bytes of header and a stream cut within its last
    // command are both refused.
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, packVectorStream(QByteArray("SQVS")));
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, packVectorStream(QByteArrayView(stream).first(stream.size() - 3)));
    // One byte below the real size is refused, the counterpart of the exact limit in
    // packsLosslessly.
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, unpackVectorStream(packed, stream.size() - 1));
    for (qsizetype n = 0; n < packed.size(); ++n)
        QVERIFY_THROWS_EXCEPTION(VectorStreamError, unpackVectorStream(QByteArrayView(packed).first(n), stream.size()));
    // Any byte changed: refused, or a stream of the size it declares that the decoder checks.
    QRandomGenerator rng(4409);
    for (int round = 0; round < 3000; ++round) {
        QByteArray b = packed;
        b[int(rng.bounded(b.size()))] = char(rng.bounded(256));
        try {
            const QByteArray out = unpackVectorStream(b, 1 << 20);
            // Bytes 4 to 7 of the packed form hold the unpacked size in little-endian order.
            // Output that gets through must have that length, even when the changed byte was part
            // of it.
            QCOMPARE(out.size(), qsizetype(qFromLittleEndian<quint32>(b.constData() + 4)));
        } catch (const VectorStreamError&) {
        }
    }
}

void TestVectorStream::paintsTheDisplayList()
{
    const auto picture = decodeVectorPicture(compile(
        "<path fill=\"#ff0000\" d=\"M0 0H50V50H0Z\"/>"
        "<path fill=\"#0000ff\" fill-rule=\"evenodd\" d=\"M50 50H100V100H50ZM60 60H90V90H60Z\"/>"));
    const QImage image = render(*picture, QSize(200, 200));
    // The image has two pixels to a unit, so these probes stand for (25, 25) in the red square,
    // (55, 55) in the blue ring, (75, 75) in its hole and (75, 25) beside both.
    QCOMPARE(image.pixel(50, 50), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(110, 110), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(150, 150), qRgb(255, 255, 255)); // the even-odd hole
    QCOMPARE(image.pixel(150, 50), qRgb(255, 255, 255));
}

void TestVectorStream::leavesOversizedImagesOut()
{
    // A PNG header that claims 100000 × 100000 pixels is never decoded.
    QByteArray png = QByteArray::fromBase64(kPixelPng);
    // A PNG keeps its width at byte 16 and its height at byte 20, both big-endian.
    qToBigEndian<quint32>(100000, png.data() + 16);
    qToBigEndian<quint32>(100000, png.data() + 20);
    const auto picture = decodeVectorPicture(compile(
        QString("<image width=\"10\" height=\"10\" preserveAspectRatio=\"none\" href=\"data:image/png;base64,%1\"/>")
            .arg(QString::fromLatin1(png.toBase64()))));
    // The image adds nothing to the estimate, and painting the picture must still go through
    // without it.
    QCOMPARE(picture->byteEstimate(), 0);
    render(*picture, QSize(10, 10));
}

void TestVectorStream::paintsFromManyThreadsAtOnce()
{
    // A page is painted by the render thread and the snapshot workers at the same time.
    // Every thread must see the same drawing, and none may race on the paths' paint caches
    // (the sanitizer run reports the cache that loses the race as a leak).
    QString body;
    // Twenty cells to a row, 10 units apart, fill 200 × 150 units in 15 rows. Each cell holds a
    // square in a colour of its own and a stroked circle, which makes the 600 draws.
    for (int i = 0; i < 300; ++i) {
        body += QString("<path fill=\"#%1\" d=\"M%2 %3h9v9h-9z\"/>").arg(0x102030 + i, 6, 16, QChar('0')).arg(i % 20 * 10).arg(i / 20 * 10);
        body += QString("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"none\" stroke=\"#000105\"/>").arg(i % 20 * 10 + 5).arg(i / 20 * 10 + 5);
    }
    const auto picture = decodeVectorPicture(compile(body, "viewBox=\"0 0 200 150\""));
    QCOMPARE(picture->drawCount(), 600);

    constexpr int kThreads = 8;
    // Each thread counts itself in and spins until all eight have started, so that their first
    // paints overlap instead of following one another.
    std::atomic<int> waiting{kThreads};
    std::vector<QImage> images(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            // Each thread writes only its own element, and the vector was sized beforehand, so the
            // results need no lock. `t` is captured by value because the loop goes on changing it.
            images[t] = render(*picture, QSize(400, 300));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Rendered after the threads are done: painting the picture earlier would have filled the
    // caches that they are meant to contend for.
    const QImage expected = render(*picture, QSize(400, 300));
    for (const QImage& image : images)
        QVERIFY(image == expected);
}

namespace {

// The largest difference of any channel between two images of one size, and how many pixels
// differ by more than `tolerance`.
std::pair<int, int> compareImages(const QImage& a, const QImage& b, int tolerance)
{
    // One common format with unpremultiplied colour, so that the channels of both images are
    // comparable. `b` must be at least as large as `a`, whose size sets the loops.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0, beyond = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                    std::abs(qAlpha(p) - qAlpha(q))});
            largest = std::max(largest, d);
            beyond += d > tolerance;
        }
    }
    return {largest, beyond};
}

} // namespace

void TestVectorStream::fillsAsThePainterDoes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<int>("tolerance"); // largest channel difference from the painter's own fill
    // 100 units times 1.6 are the 160 pixels of the test image.
    const QTransform fit = QTransform::fromScale(1.6, 1.6);
    // Straight edges: both cover each pixel by its exact area, so they agree but for rounding.
    QTest::newRow("polygon") << "<path fill=\"#0a64c8\" d=\"M7 3L93 11L61 97L3 72Z\"/>" << fit << 3;
    // The hole's edges fall inside pixels, 30.3 × 1.6 = 48.48 for one, so partial coverage is
    // compared as well.
    QTest::newRow("even-odd hole") << "<path fill=\"#b8912f\" fill-rule=\"evenodd\" d=\"M10 10H90V90H10ZM30.3 30.7H70.2V69.9H30.3Z\"/>" << fit << 3;
    QTest::newRow("overlapping contours, non-zero")
        << "<path fill=\"#101010\" d=\"M10 10H60V60H10ZM40 40H90V90H40Z M45 15L85 20L50 35Z\"/>" << fit << 3;
    // The square from 40 to 60 lies in both contours: even-odd leaves it open, while the non-zero
    // row before fills it.
    QTest::newRow("overlapping contours, even-odd")
        << "<path fill=\"#101010\" fill-rule=\"evenodd\" d=\"M10 10H60V60H10ZM40 40H90V90H40Z\"/>" << fit << 3;
    QTest::newRow("translucent over opaque")
        << "<path fill=\"#fbf6e9\" d=\"M0 0H100V100H0Z\"/><path fill=\"#5a964d\" fill-opacity=\"0.5\" d=\"M20 5L95 50L20 95Z\"/>" << fit << 3;
    // Both shapes are thinner than a pixel throughout: 0.3 units high is 0.48 pixels, and 0.4
    // units wide is 0.64.
    QTest::newRow("hairlines and slivers") << "<path fill=\"#000\" d=\"M10 10L90 10.3L90 10.6ZM50 5L50.2 95L50.4 5Z\"/>" << fit << 3;
    // Partly outside the image on every side: what lies inside is filled as if nothing were cut.
    QTest::newRow("beyond every edge") << "<path fill=\"#c80a64\" d=\"M-40 50L50 -30L140 50L50 130Z\"/>" << fit << 3;
    QTest::newRow("rotated and sheared") << "<path fill=\"#333\" fill-rule=\"evenodd\" d=\"M10 10H90V90H10ZM30 30H70V70H30Z\"/>"
                                         << QTransform(1.2, 0.5, -0.4, 1.1, 40, -10) << 3;
    // Curves are cut into chords within a tenth of a pixel, the painter's its own way.
    QTest::newRow("curves") << "<circle cx=\"50\" cy=\"50\" r=\"37\" fill=\"#101010\"/><path fill=\"#fbf6e9\" "
                               "d=\"M30 50C30 20 70 20 70 50S40 90 30 50Z\"/>" << fit << 24;
}

void TestVectorStream::fillsAsThePainterDoes()
{
    QFETCH(QString, body);
    QFETCH(QTransform, transform);
    QFETCH(int, tolerance);
    const auto picture = decodeVectorPicture(compile(body));
    const QSize size(160, 160);
    QImage ours(size, QImage::Format_ARGB32_Premultiplied);
    ours.fill(Qt::white);
    picture->render(ours, transform);
    // Into a plain ARGB32 image the picture goes through the painter's own fills.
    QImage painters(size, QImage::Format_ARGB32);
    painters.fill(Qt::white);
    {
        // The painter's scope ends before the image is read, so that painting is finished by then.
        QPainter painter(&painters);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        picture->paint(painter);
    }
    const auto [largest, beyond] = compareImages(ours, painters, 16);
    QVERIFY2(largest <= tolerance, qPrintable(QString("largest difference %1").arg(largest)));
    // At most one pixel in 200, 128 of the 25600, may differ by more than 16. This matters for the
    // curves, whose tolerance is 24; rows with a tolerance of 3 cannot have such a pixel.
    QVERIFY2(beyond * 200 <= size.width() * size.height(), qPrintable(QString("%1 pixels differ by more than 16").arg(beyond)));
}

void TestVectorStream::rendersTheSameInBandsAsInOnePass()
{
    // Fills, strokes and an image crossing band edges, in draw order: every number of bands
    // gives the very same pixels as one pass, and so does a plain paint into the image.
    QString body = QString("<path fill=\"#fbf6e9\" d=\"M0 0H100V100H0Z\"/>"
                           "<image x=\"20\" y=\"20\" width=\"60\" height=\"60\" preserveAspectRatio=\"none\" "
                           "href=\"data:image/png;base64,%1\"/>").arg(kPixelPng);
    // The multipliers scatter forty blobs over the page, so that many of them overlap. Each has a
    // small second contour, and the fill rule alternates between blobs.
    for (int i = 0; i < 40; ++i)
        body += QString("<path fill=\"#%1\" fill-rule=\"%2\" d=\"M%3 %4c8 -6 17 4 11 13s-15 9 -19 1zm3 2h4v3h-4z\"/>")
                    .arg(0x102030 * (i + 1) % 0xffffff, 6, 16, QChar('0'))
                    .arg(i % 2 ? "evenodd" : "nonzero")
                    .arg(i * 37 % 90)
                    .arg(i * 53 % 95);
    body += "<circle cx=\"50\" cy=\"50\" r=\"30\" fill=\"none\" stroke=\"#000105\" stroke-width=\"1.5\"/>";
    const auto picture = decodeVectorPicture(compile(body));
    // The 100 × 100 page becomes 401 × 630 pixels, exactly the image below, with most unit edges
    // falling between pixels.
    const QTransform transform = QTransform::fromScale(4.01, 6.3);
    auto rendered = [&](int threads) {
        QImage image(401, 630, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        picture->render(image, transform, threads);
        return image;
    };
    const QImage one = rendered(1);
    // Rules out that the comparisons below hold merely because nothing was drawn.
    QVERIFY(one.pixel(200, 315) != 0u);
    // The 630 rows divide evenly by 2, 3 and 7 but not by 4, so unequal shares are covered too.
    for (int threads : {2, 3, 4, 7})
        QVERIFY2(rendered(threads) == one, qPrintable(QString("%1 threads").arg(threads)));
    QImage painted(401, 630, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    picture->paint(painter);
    painter.end();
    QVERIFY(painted == one);
}

// Supplies main(). The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be
// included here, after the declaration.
QTEST_MAIN(TestVectorStream)
#include "tst_vector_stream.moc"
