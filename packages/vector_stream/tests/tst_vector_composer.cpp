/*
 * Tests how a picture is assembled from filled rectangles and other pictures. Small SVG documents
 * are compiled to streams and decoded to pictures, which a composer places with a transform and
 * sometimes a clip; the composed picture is then taken and judged mainly by the pixels it paints.
 * The checks cover placement, hard clip edges, shared ownership of the parts, and equality between
 * rendering with one thread, with four, and painting through a QPainter.
 */
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_compiler.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// A 10 × 10 picture: a red square over its left half.
std::shared_ptr<const VectorPicture> halfRed()
{
    return decodeVectorPicture(compileSvgToVectorStream(
        "<svg xmlns=\"http:/" "/www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><path fill=\"#ff0000\" d=\"M0 0H5V10H0Z\"/></svg>"));
}

// Callers pass the picture's own size, so one unit is one pixel and the tests can name pixels by
// picture coordinates. The white ground tells undrawn pixels from drawn ones.
QImage render(const VectorPicture& picture, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace

class TestVectorComposer : public QObject
{
    Q_OBJECT

private slots:
    void fillsAndPlacesPictures();
    void clipsWithoutAntialiasing();
    void holdsItsPartsAfterTheyAreDropped();
    void rendersTheSameInBandsAsThroughAPainter_data();
    void rendersTheSameInBandsAsThroughAPainter();
};

void TestVectorComposer::fillsAndPlacesPictures()
{
    VectorPictureComposer composer(QSizeF(40, 20));
    composer.fillRect(QRectF(0, 0, 40, 20), 0xFF0000FFu);
    // The square's picture at the right half, mirrored: its red half lands on x 30..40.
    composer.drawPicture(halfRed(), QTransform(-1, 0, 0, 1, 10, 0) * QTransform::fromTranslate(30, 0));
    const std::shared_ptr<const VectorPicture> picture = composer.take();
    QCOMPARE(picture->size(), QSizeF(40, 20));
    QCOMPARE(picture->drawnColours(), (std::vector<QRgb>{0xFF0000FFu, 0xFFFF0000u}));
    // The two transforms together map x to 40 - x, so the red at 0..5 covers 35..40. Pixel 32 lies
    // in the placed picture's empty half and still shows the blue behind it.
    const QImage image = render(*picture, QSize(40, 20));
    QCOMPARE(image.pixel(2, 5), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(32, 5), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(37, 5), qRgb(255, 0, 0));
    // Taking again gives an empty picture of the same size.
    const std::shared_ptr<const VectorPicture> empty = composer.take();
    QCOMPARE(empty->size(), QSizeF(40, 20));
    QCOMPARE(empty->drawCount(), 0);
}

void TestVectorComposer::clipsWithoutAntialiasing()
{
    VectorPictureComposer composer(QSizeF(100, 10));
    // The square scaled over the whole width, clipped to x 20.5..60: hard edges at whole pixels.
    composer.drawPicture(halfRed(), QTransform::fromScale(20, 1), QRectF(20.5, 0, 39.5, 10));
    const QImage image = render(*composer.take(), QSize(100, 10));
    QCOMPARE(image.pixel(10, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(30, 5), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(59, 5), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(70, 5), qRgb(255, 255, 255));
    // The clip's left edge at 20.5 cuts through pixel 20. Whichever side that pixel falls on, it
    // must be pure white or pure red, never a blend.
    for (int x = 18; x <= 22; ++x) {
        const QRgb p = image.pixel(x, 5);
        QVERIFY2(p == qRgb(255, 255, 255) || p == qRgb(255, 0, 0), qPrintable(QString::number(p, 16)));
    }
}

void TestVectorComposer::holdsItsPartsAfterTheyAreDropped()
{
    std::shared_ptr<const VectorPicture> part = halfRed();
    const std::weak_ptr<const VectorPicture> watch = part;
    VectorPictureComposer composer(QSizeF(10, 10));
    composer.drawPicture(part, QTransform());
    const std::shared_ptr<const VectorPicture> composed = composer.take();
    part.reset(); // a cache let it go
    // With the local pointer gone, only the composed picture can be keeping the part alive.
    QVERIFY(!watch.expired());
    QCOMPARE(render(*composed, QSize(10, 10)).pixel(2, 2), qRgb(255, 0, 0));
    // A null part is accepted and adds no draw; the composer is also usable again after a take.
    composer.drawPicture(nullptr, QTransform());
    QCOMPARE(composer.take()->drawCount(), 0);
}

void TestVectorComposer::rendersTheSameInBandsAsThroughAPainter_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("scaled") << QTransform::fromScale(4.01, 6.3);
    // x becomes 370 - 3.7x, which keeps the 100 units between 0 and 370, inside the image of 401
    // columns.
    QTest::newRow("mirrored") << (QTransform::fromScale(-3.7, 5.9) * QTransform::fromTranslate(370, 0));
}

void TestVectorComposer::rendersTheSameInBandsAsThroughAPainter()
{
    // A rectangle, then a part with fills and a stroke placed, scaled and clipped to a box
    // whose edges fall inside pixels and across band edges.
    const auto part = decodeVectorPicture(compileSvgToVectorStream(
        "<svg xmlns=\"http:/" "/www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
        "<path fill=\"#ff0000\" d=\"M0 0H5V10H0Z\"/><circle cx=\"6\" cy=\"5\" r=\"3.3\" fill=\"#0a64c8\"/>"
        "<path fill=\"none\" stroke=\"#000105\" stroke-width=\"0.6\" d=\"M1 1L9 9\"/></svg>"));
    VectorPictureComposer composer(QSizeF(100, 100));
    composer.fillRect(QRectF(10.3, 7.6, 70.2, 80.9), 0xFFFBF6E9u);
    composer.drawPicture(part, QTransform::fromScale(8, 8) * QTransform::fromTranslate(5.5, 12.25),
                         QRectF(20.37, 15.1, 50.2, 61.45));
    composer.drawPicture(part, QTransform::fromScale(3, 3) * QTransform::fromTranslate(60, 60));
    const auto picture = composer.take();
    QFETCH(QTransform, transform);
    auto rendered = [&](int threads) {
        QImage image(401, 630, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        picture->render(image, transform, threads);
        return image;
    };
    const QImage one = rendered(1);
    // Four probes in picture coordinates: the rectangle outside the clip, the first part inside
    // it, a point left of both the clip (20.37) and the rectangle (10.3), and the second,
    // unclipped part. They keep the comparisons below from passing on blank images.
    QVERIFY(one.pixel(transform.map(QPointF(15, 10)).toPoint()) == 0xFFFBF6E9u);
    QVERIFY(one.pixel(transform.map(QPointF(22, 50)).toPoint()) == 0xFFFF0000u);
    QVERIFY(one.pixel(transform.map(QPointF(10, 50)).toPoint()) == 0u); // clipped away
    QVERIFY(one.pixel(transform.map(QPointF(63, 76)).toPoint()) == 0xFFFF0000u);
    QVERIFY2(rendered(4) == one, "4 threads");
    QImage painted(401, 630, QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform);
    picture->paint(painter);
    painter.end();
    // Exact equality, without a tolerance: painting into a premultiplied image must give the very
    // pixels that render gives.
    QVERIFY(painted == one);
}

QTEST_MAIN(TestVectorComposer)
#include "tst_vector_composer.moc"
