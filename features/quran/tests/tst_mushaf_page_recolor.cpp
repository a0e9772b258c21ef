/*
 * Checks what a layer colour becomes on its way to the screen: compiling turns a layer's fill
 * expression into a sentinel colour, and decoding with a map swaps that sentinel for an ink. One
 * synthetic gzipped page feeds the compile and decode tests, which read back either the picture's
 * list of colours or pixels painted from it. The tint tests stand apart and need no page art: they
 * check which tint an asset gets and what that tint does to white and black pixels.
 */
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"

#include "core/compression/compression.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/mushaf_share/page_compile.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <set>

using namespace sq;

namespace {

// One square per layer expression, plus a literal and a half-transparent sentinel.
QByteArray layeredPage()
{
    QString body;
    int x = 0;
    // Squares sit side by side in table order, ten units each, so the seven entries take x 0 to
    // 60. An eighth entry would land on the literal at 70 and shift the expected lists below.
    for (const MushafPageSentinel& s : kMushafPageSentinels) {
        body += QString("<path fill=\"%1\" d=\"M%2 0h10v10h-10z\"/>").arg(s.expression).arg(x);
        x += 10;
    }
    body += "<path fill=\"#123456\" d=\"M70 0h10v10h-10z\"/>";
    body += "<path fill=\"#000101\" fill-opacity=\"0.5\" d=\"M80 0h10v10h-10z\"/>";
    // Written with a space after the comma, the expression compiles to its fallback #B8912F and
    // not to a sentinel.
    body += "<path fill=\"var(--mushaf-gold, #B8912F)\" d=\"M90 0h10v10h-10z\"/>";
    const QString svg = QString("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 10\">%1</svg>").arg(body);
    return gzipCompress(svg.toUtf8());
}

QImage render(const VectorPicture& picture)
{
    // The image has the viewBox's size, so one unit is one pixel and square edges fall on pixel
    // boundaries. No test colour is white, so a square that was not drawn shows up as a mismatch.
    QImage image(100, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, QRectF(0, 0, 100, 10));
    return image;
}

} // namespace

class TestMushafPageRecolor : public QObject
{
    Q_OBJECT

private slots:
    void compiledPagesCarryTheSentinels();
    void replacesEverySentinelByItsLayerColour();
    void emptyMapDecodesAsTheStandardDecoder();
    // Qt Test calls the _data slot first, then runs choosesTheTint() once for each row it added.
    void choosesTheTint_data();
    void choosesTheTint();
    void tintMatricesMapPaperAndInk();
};

void TestMushafPageRecolor::compiledPagesCarryTheSentinels()
{
    const auto picture = decodeVectorPicture(compileMushafPage(layeredPage(), "p.svgz"));
    const std::vector<QRgb> colours = picture->drawnColours();
    // Colours come in drawing order. The opacity of 0.5 becomes alpha 0x80, since 0.5 * 255 =
    // 127.5 rounds to 128.
    QCOMPARE(colours, std::vector<QRgb>({0xFF000101u, 0xFF000102u, 0xFF000103u, 0xFF000104u, 0xFF000108u, 0xFF000109u,
                                         0xFF000105u, 0xFF123456u, 0x80000101u, 0xFFB8912Fu}));
}

void TestMushafPageRecolor::replacesEverySentinelByItsLayerColour()
{
    const QByteArray stream = compileMushafPage(layeredPage(), "p.svgz");
    // Seven different values, so two layers swapped by the map would fail the comparison.
    const LibyanMushafInks inks{0xFF0000A1u, 0xFF0000A2u, 0xFF0000A3u, 0xFF0000A4u, 0xFF0000A5u, 0xFF0000A6u, 0xFF0000A7u};
    const auto picture = decodeRecolouredMushafPage(stream, mushafRecolourMap(inks));
    const QImage image = render(*picture);
    std::set<QRgb> sentinels;
    for (const MushafPageSentinel& s : kMushafPageSentinels)
        sentinels.insert(s.sentinel);
    // Stops at 80 because the square there keeps its sentinel RGB at half alpha.
    for (int x = 0; x < 80; ++x)
        QVERIFY2(!sentinels.count(image.pixel(x, 5)), qPrintable(QString::number(x)));
    // paper, gold, green, ornament, mark, sajda, text in the table's order
    const QRgb expected[] = {inks.paper, inks.gold, inks.green, inks.ornament, inks.mark, inks.sajda, inks.text, 0xFF123456u};
    // Samples the centre of each square: i = 1 reads x = 15, the gold one. Square 7 is the
    // literal, which must come through unchanged.
    for (int i = 0; i < 8; ++i)
        QCOMPARE(image.pixel(i * 10 + 5, 5), expected[i]);
    // Differing only in alpha is another colour, and a spaced expression keeps its literal gold.
    QCOMPARE(picture->drawnColours()[8], 0x80000101u);
    QCOMPARE(image.pixel(95, 5), 0xFFB8912Fu);
}

void TestMushafPageRecolor::emptyMapDecodesAsTheStandardDecoder()
{
    const QByteArray stream = compileMushafPage(layeredPage(), "p.svgz");
    // With nothing to replace, the sentinels stay in both pictures, so the two renderings must
    // match pixel for pixel.
    QCOMPARE(render(*decodeRecolouredMushafPage(stream, {})), render(*decodeVectorPicture(stream)));
    // The default light palette draws the page in the art's own fallback colours.
    const auto light = decodeRecolouredMushafPage(stream, mushafRecolourMap(libyanMushafInks(MushafPalettes::defaultLight())));
    QCOMPARE(render(*light).pixel(5, 5), 0xFFFBF6E9u);
    QCOMPARE(render(*light).pixel(15, 5), 0xFFB8912Fu);
}

void TestMushafPageRecolor::choosesTheTint_data()
{
    QTest::addColumn<QString>("asset");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("oled");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("matrix"); // 0 dim, 1 grey inversion, 2 tinted inversion
    using K = MushafPageTint::Kind;
    // A vector asset gets no tint even with dark and oled set. A matrix of -1 means that there is
    // none to compare.
    QTest::newRow("vector page, dark") << "assets/images/mushaf_libya/pages_svgz/002.svgz" << true << 2 << true << int(K::None) << -1;
    QTest::newRow("vector page, light") << "x/003.svgz" << false << 3 << false << int(K::None) << -1;
    // This row and the next differ only in page number and asset: page 2 is dimmed where page 3 is
    // inverted.
    QTest::newRow("raster opening page, black") << "x/002.png" << true << 2 << true << int(K::Matrix) << 0;
    QTest::newRow("raster page 3, black") << "x/003.png" << true << 3 << true << int(K::Matrix) << 1;
    QTest::newRow("raster page, dark") << "x/001.png" << true << 1 << false << int(K::Matrix) << 2;
    QTest::newRow("raster page, light") << "x/100.png" << false << 100 << false << int(K::Multiply) << -1;
}

void TestMushafPageRecolor::choosesTheTint()
{
    QFETCH(QString, asset);
    QFETCH(bool, dark);
    QFETCH(int, page);
    QFETCH(bool, oled);
    QFETCH(int, kind);
    QFETCH(int, matrix);
    const MushafPageTint tint = mushafPageTint(asset, dark, page, oled, QColor(0xF0, 0xE0, 0xD0));
    QCOMPARE(int(tint.kind), kind);
    // The order must follow the numbering of the matrix column, which indexes this array.
    const MushafColourMatrix* matrices[] = {&kMushafDimMatrix, &kMushafGreyInversionMatrix, &kMushafTintedInversionMatrix};
    if (matrix >= 0)
        QCOMPARE(tint.matrix, *matrices[matrix]);
    if (tint.kind == MushafPageTint::Kind::Multiply)
        QCOMPARE(tint.multiply, QColor(0xF0, 0xE0, 0xD0));
}

void TestMushafPageRecolor::tintMatricesMapPaperAndInk()
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    MushafPageTint tint;
    tint.kind = MushafPageTint::Kind::Matrix;
    tint.matrix = kMushafDimMatrix;
    // Each apply() call below starts from the same white and black pair, so the expected values
    // also rely on it leaving its argument unchanged.
    QCOMPARE(tint.apply(image).pixel(0, 0), qRgb(204, 188, 175));
    QCOMPARE(tint.apply(image).pixel(1, 0), qRgb(20, 26, 32));
    tint.matrix = kMushafGreyInversionMatrix;
    QCOMPARE(tint.apply(image).pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(tint.apply(image).pixel(1, 0), qRgb(255, 255, 255));
    tint.matrix = kMushafTintedInversionMatrix;
    QCOMPARE(tint.apply(image).pixel(0, 0), qRgb(15, 28, 30));
    tint.kind = MushafPageTint::Kind::Multiply;
    tint.multiply = QColor(100, 50, 200);
    // White multiplied by a colour gives that colour: 255 * 100 / 255 = 100.
    QCOMPARE(tint.apply(image).pixel(0, 0), qRgb(100, 50, 200));
}

// Q_OBJECT is used in a .cpp here, so the generated moc code has to be included after the class
// definition.
QTEST_MAIN(TestMushafPageRecolor)
#include "tst_mushaf_page_recolor.moc"
