/*
 * Tests the rendering of a horizontal band of a mushaf page to an image or to PNG bytes. A band is
 * a page number with a top and bottom given as fractions of the page height, and the image is 1200
 * pixels wide whatever the document's size. Most checks share one small made-up page with known
 * colours at known places, and read single pixels back after waiting on the returned future. The
 * last test renders a real sample page, and is skipped where the sample assets are not built.
 */
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_image.h"
#include "packages/mushaf_share/path_data.h"

#include "core/theme/mushaf_palettes.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <cmath>
#include <limits>

using namespace sq;

namespace {

// The colours are distinct from layer to layer, so a path painted in another layer's ink gives a
// wrong pixel. Text is 0x10 in each channel, the 16, 16, 16 expected further down.
const MushafInks kPageImageInks{.paper = 0xFFFFFFFF,
                                .text = 0xFF101010,
                                .gold = 0xFF8040C0,
                                .ornament = 0xFF202080,
                                .green = 0xFF208020,
                                .mark = 0xFF800000,
                                .sajda = 0xFF008080,
                                .dark = false};

// Returns a 4 x 4 PNG of one colour. It is stretched over its target rectangle, so a single colour
// keeps the sampled pixels independent of how scaling smooths.
QByteArray solidPng(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

MushafSvgPath pagePath(MushafLayerRole role, const QString& d, std::optional<QRgb> literal = std::nullopt)
{
    MushafSvgPath path;
    path.role = role;
    path.d = d;
    path.literal = literal;
    return path;
}

// The fourth corner reuses %1, which one arg call fills in both places: (100, 100, 200, 200) gives
// M100 100H200V200H100Z.
QString rectPath(int x0, int y0, int x1, int y1)
{
    return QStringLiteral("M%1 %2H%3V%4H%1Z").arg(x0).arg(y0).arg(x1).arg(y1);
}

// A 1000 x 1400 page: its paper path, an image under everything (and an undecodable one),
// a small paper-coloured patch over that image, a tint, two literals, a text band and an
// image over the last path.
std::shared_ptr<const MushafSvgDocument> layeredPage()
{
    using R = MushafLayerRole;
    QList<MushafSvgPath> paths{
        pagePath(R::background, rectPath(0, 0, 1000, 1400)),
        pagePath(R::background, rectPath(100, 100, 200, 200)),
        pagePath(R::tint, rectPath(600, 100, 700, 200)),
        pagePath(R::literal, rectPath(600, 300, 700, 400), 0xFF00FF00),
        pagePath(R::literal, rectPath(800, 300, 900, 400)),
        pagePath(R::text, rectPath(100, 800, 900, 900)),
    };
    // The last number of an image is how many paths are painted before it. 0 puts it under them
    // all, and 6, the length of the path list, puts it on top. Adding a path above means raising
    // the 6 as well.
    QList<MushafSvgImage> images{
        {QRectF(0, 0, 500, 500), solidPng(0xFFFF0000), 0},
        {QRectF(0, 0, 1000, 1400), QByteArray("not an image"), 0},
        {QRectF(400, 850, 200, 100), solidPng(0xFF0000FF), 6},
    };
    return std::make_shared<MushafSvgDocument>(QSizeF(1000, 1400), paths, images);
}

// The pixel of the band's image that shows document point (x, y).
QRgb pixelAt(const QImage& image, const MushafPageBand& band, double x, double y)
{
    // Document units become pixels by the fixed width, 1200 over this page's 1000, and the band's
    // top is taken off first. In the lower half, y = 850 is (850 - 700) * 1.2 = row 180. Alpha is
    // forced to opaque so that only the colour is compared.
    const double scale = 1200.0 / 1000.0;
    return image.pixel(int(x * scale), int((y - band.top * 1400) * scale)) | 0xFF000000;
}

} // namespace

class TestPageImage : public QObject
{
    Q_OBJECT

private slots:
    // The height is the page height times the band's share, scaled by 1200 over the page width and
    // rounded: 1400 * 0.5 * 1.2 = 840. Results from 1 to 4800 are accepted. A page of 100 x 1000
    // would need 12000 rows, and one of 1000000 x 1 rounds to none, so both are errors.
    void imageHeightOfABand_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<int>("height"); // -1: an argument error
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("whole page") << QSizeF(1000, 1400) << 0.0 << 1.0 << 1680;
        QTest::newRow("lower half") << QSizeF(1000, 1400) << 0.5 << 1.0 << 840;
        QTest::newRow("half rounds up") << QSizeF(1200, 3) << 0.0 << 0.5 << 2;          // 1.5
        QTest::newRow("under half rounds down") << QSizeF(1200, 2.9) << 0.0 << 0.5 << 1; // 1.45
        QTest::newRow("top equals bottom") << QSizeF(1000, 1400) << 0.5 << 0.5 << -1;
        QTest::newRow("top below bottom") << QSizeF(1000, 1400) << 0.6 << 0.5 << -1;
        QTest::newRow("negative top") << QSizeF(1000, 1400) << -0.1 << 0.5 << -1;
        QTest::newRow("bottom past 1") << QSizeF(1000, 1400) << 0.0 << 1.1 << -1;
        QTest::newRow("NaN band") << QSizeF(1000, 1400) << nan << 1.0 << -1;
        QTest::newRow("no width") << QSizeF(0, 1400) << 0.0 << 1.0 << -1;
        QTest::newRow("infinite height") << QSizeF(1000, inf) << 0.0 << 1.0 << -1;
        QTest::newRow("taller than 4800") << QSizeF(100, 1000) << 0.0 << 1.0 << -1;
        QTest::newRow("4800 exactly") << QSizeF(100, 400) << 0.0 << 1.0 << 4800;
        QTest::newRow("under a pixel") << QSizeF(1e6, 1) << 0.0 << 1.0 << -1;
    }

    void imageHeightOfABand()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(int, height);
        const MushafPageBand band{1, top, bottom};
        // The column holds -1 for an error because a valid height is at least 1.
        if (height < 0)
            QVERIFY_THROWS_EXCEPTION(MushafPageImageError, mushafPageImageHeight(size, band));
        else
            QCOMPARE(mushafPageImageHeight(size, band), height);
    }

    void layerColours_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<std::optional<QRgb>>("literal");
        QTest::addColumn<QRgb>("colour");
        using R = MushafLayerRole;
        // The tint works out as 255 - 0.45 * 127 = 197.85, 255 - 0.45 * 191 = 169.05 and 255 -
        // 0.45 * 63 = 226.65, hence 198, 169, 227. A rule, and a literal that carries no colour,
        // fall back to the text ink.
        const MushafInks& k = kPageImageInks;
        QTest::newRow("background") << int(R::background) << std::optional<QRgb>() << k.paper;
        QTest::newRow("gold") << int(R::gold) << std::optional<QRgb>() << k.gold;
        QTest::newRow("ornament") << int(R::ornament) << std::optional<QRgb>() << k.ornament;
        QTest::newRow("green") << int(R::green) << std::optional<QRgb>() << k.green;
        QTest::newRow("text") << int(R::text) << std::optional<QRgb>() << k.text;
        QTest::newRow("rule") << int(R::rule) << std::optional<QRgb>() << k.text;
        // 45 % of the way from FF FF FF to 80 40 C0, each channel rounded.
        QTest::newRow("tint") << int(R::tint) << std::optional<QRgb>() << qRgb(198, 169, 227);
        QTest::newRow("mark") << int(R::mark) << std::optional<QRgb>() << k.mark;
        QTest::newRow("sajda") << int(R::sajda) << std::optional<QRgb>() << k.sajda;
        QTest::newRow("literal colour") << int(R::literal) << std::optional<QRgb>(0xFF123456) << QRgb(0xFF123456);
        QTest::newRow("literal without one") << int(R::literal) << std::optional<QRgb>() << k.text;
    }

    void layerColours()
    {
        QFETCH(int, role);
        QFETCH(std::optional<QRgb>, literal);
        QFETCH(QRgb, colour);
        // The path data plays no part in the colour, so a bare moveto will do.
        QCOMPARE(mushafLayerColour(pagePath(MushafLayerRole(role), "M0 0", literal), kPageImageInks), colour);
    }

    void paintsTheBandInLayerOrder_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QRgb>("colour");
        // Whole page: the paper path is skipped, so the image before it shows.
        QTest::newRow("image under the paths") << 0.0 << 50.0 << 50.0 << qRgb(255, 0, 0);
        // The patch has the same role and colour as the page-sized paper path, yet it must be
        // painted: only the path that covers the page is left out. Skipping background paths by
        // role alone would leave red here.
        QTest::newRow("paper patch over it") << 0.0 << 150.0 << 150.0 << qRgb(255, 255, 255);
        QTest::newRow("tint") << 0.0 << 650.0 << 150.0 << qRgb(198, 169, 227);
        QTest::newRow("literal colour") << 0.0 << 650.0 << 350.0 << qRgb(0, 255, 0);
        QTest::newRow("literal in text ink") << 0.0 << 850.0 << 350.0 << qRgb(16, 16, 16);
        QTest::newRow("paper fill elsewhere") << 0.0 << 800.0 << 600.0 << qRgb(255, 255, 255);
        QTest::newRow("text") << 0.0 << 200.0 << 850.0 << qRgb(16, 16, 16);
        // This point lies in both the text band (y 800 to 900) and the blue image (y 850 to 950),
        // so it shows which was painted last. The text row above uses x = 200, clear of the image.
        QTest::newRow("image over the last path") << 0.0 << 500.0 << 875.0 << qRgb(0, 0, 255);
        // The lower half: its top row is the page's middle.
        QTest::newRow("half: text") << 0.5 << 200.0 << 850.0 << qRgb(16, 16, 16);
        QTest::newRow("half: image over it") << 0.5 << 500.0 << 875.0 << qRgb(0, 0, 255);
        // Page y = 700 is row 0 of this image. Were the band's offset not applied, row 0 would
        // show the top of the page, which is red at x = 150.
        QTest::newRow("half: top row") << 0.5 << 150.0 << 700.0 << qRgb(255, 255, 255);
    }

    void paintsTheBandInLayerOrder()
    {
        QFETCH(double, top);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QRgb, colour);
        const MushafPageBand band{1, top, 1.0};
        // result() blocks until the render has finished.
        const QImage image = renderMushafPageImage(layeredPage(), kPageImageInks, band).result();
        QCOMPARE(image.size(), QSize(1200, top == 0 ? 1680 : 840));
        QCOMPARE(pixelAt(image, band, x, y), colour);
    }

    void decodesOnlyTheImagesThatDecode()
    {
        const MushafPageImages images = decodeMushafPageImages(layeredPage()).result();
        // The keys are positions in the document's image list. Bytes that do not decode leave a
        // gap at 1 and the later image keeps key 2, so a lookup by list position stays right.
        QCOMPARE(images.keys(), (QList<int>{0, 2}));
        QCOMPARE(images.value(2).pixel(0, 0), QRgb(0xFF0000FF));
    }

    void refusesABadBandAndGivesPngBytes()
    {
        // The macro wraps both the call and the wait, so the error counts whether it is thrown at
        // once or carried by the future.
        QVERIFY_THROWS_EXCEPTION(MushafPageImageError,
                                 renderMushafPageImage(layeredPage(), kPageImageInks, {1, 0.5, 0.2}).waitForFinished());
        // The run 1.5.5 is no number for the path reader, and its format error must come through
        // the PNG call with its type kept.
        QVERIFY_THROWS_EXCEPTION(MushafFormatError,
                                 renderMushafPagePng(std::make_shared<MushafSvgDocument>(
                                                         QSizeF(10, 10), QList{pagePath(MushafLayerRole::text, "M0 0L1.5.5 1")},
                                                         QList<MushafSvgImage>{}),
                                                     kPageImageInks, {})
                                     .waitForFinished());
        const QByteArray png = renderMushafPagePng(layeredPage(), kPageImageInks, {1, 0.5, 1}).result();
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), QSize(1200, 840));
    }

    // Sample page 50 in both halves, light and dark, saved beside the test program to look at.
    void savesSamplePageFifty()
    {
        const QString root = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        QFile file(root + "/assets/images/mushaf_libya/pages_svgz/050.svgz");
        // An unset variable or an absent sample skips the test and does not fail it, so the suite
        // also runs without the assets.
        if (root.isEmpty() || !file.open(QIODevice::ReadOnly))
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
        const auto document = readMushafSvg(QString::fromUtf8(inflatePageBytes(file.readAll())));
        QVERIFY(document);
        for (const char* id : {"default_light", "default_dark"}) {
            const MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(QString::fromLatin1(id)));
            for (const auto& [name, band] : {std::pair{"top", MushafPageBand{50, 0, 0.5}}, {"bottom", MushafPageBand{50, 0.5, 1}}}) {
                const QByteArray png = renderMushafPagePng(document, inks, band).result();
                const QImage image = QImage::fromData(png);
                QCOMPARE(image.width(), 1200);
                // The sample's own size decides the height, so it is worked out by the same
                // function that refuses bad bands.
                QCOMPARE(image.height(), mushafPageImageHeight(document->size, band));
                // Ink on the page: not every pixel is paper.
                QVERIFY(image.pixel(0, 0) != image.pixel(image.width() / 2, image.height() / 2) ||
                        image.convertToFormat(QImage::Format_Indexed8).colorCount() > 1);
                // The name holds both the band and the palette, so the four images do not
                // overwrite one another.
                QFile out(QDir(QCoreApplication::applicationDirPath()).filePath(
                    QStringLiteral("page_050_%1_%2.png").arg(QString::fromLatin1(name), QString::fromLatin1(id))));
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(png);
            }
        }
    }
};

// The sample test asks for the application's directory, which needs an application object; this
// macro creates one.
QTEST_MAIN(TestPageImage)
#include "tst_page_image.moc"
