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
    QVERIFY(!watch.expired());
    QCOMPARE(render(*composed, QSize(10, 10)).pixel(2, 2), qRgb(255, 0, 0));
    composer.drawPicture(nullptr, QTransform());
    QCOMPARE(composer.take()->drawCount(), 0);
}

QTEST_MAIN(TestVectorComposer)
#include "tst_vector_composer.moc"
