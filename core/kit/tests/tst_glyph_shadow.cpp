// The soft shadow of a glyph, painted into an image: it follows the glyph's own shape (the
// inside of an "O" stays clearer than its ring), spreads past the glyph's box only with a
// blur, takes the tint's colour and alpha, and moves with its offset.

#include "core/kit/kit_painters.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace sq;

namespace {

constexpr int kSide = 40;

QImage paintShadow(double blur, QPointF offset, const QColor& color = QColor(0, 0, 0, 0x88))
{
    GlyphShadow shadow;
    shadow.setGlyph('O');
    shadow.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    shadow.setPixelSize(kSide);
    shadow.setColor(color);
    shadow.setBlur(blur);
    shadow.setDx(offset.x());
    shadow.setDy(offset.y());
    const int side = kSide + 2 * shadow.padding() + 20;
    shadow.setSize(QSizeF(side, side));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    shadow.paint(&painter);
    return image;
}

int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// The darkest alpha of a row through the image's middle, and where it lies.
std::pair<int, int> strongestInRow(const QImage& image, int y)
{
    int best = 0;
    int at = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (alphaAt(image, x, y) > best) {
            best = alphaAt(image, x, y);
            at = x;
        }
    }
    return {best, at};
}

} // namespace

class TestGlyphShadow : public QObject
{
    Q_OBJECT

private slots:
    void spreadsOnlyWithABlur_data()
    {
        QTest::addColumn<double>("blur");
        QTest::addColumn<bool>("softEdge");
        QTest::newRow("sharp") << 0.0 << false;
        QTest::newRow("blur 6") << 6.0 << true;
    }
    void spreadsOnlyWithABlur()
    {
        QFETCH(double, blur);
        QFETCH(bool, softEdge);
        const QImage image = paintShadow(blur, {});
        const int mid = image.height() / 2;
        const auto [strongest, at] = strongestInRow(image, mid);
        QVERIFY2(at >= 0, "the glyph left a shadow");
        QVERIFY(strongest <= 0x88);
        // Its colour is the tint's: black.
        QCOMPARE(qRed(image.pixel(at, mid)), 0);
        // Just outside the glyph's box, 3 px left of it: reached by the blur alone.
        const int outside = (image.width() - kSide) / 2 - 3;
        QCOMPARE(alphaAt(image, outside, mid) > 0, softEdge);
        // A corner of the item stays clear either way.
        QCOMPARE(alphaAt(image, 0, 0), 0);
    }

    void followsTheGlyphsShape()
    {
        const QImage image = paintShadow(6, {});
        const int mid = image.height() / 2;
        const auto [ring, at] = strongestInRow(image, mid);
        // The middle of the "O" is its hole: lighter than the ring around it.
        QVERIFY2(alphaAt(image, image.width() / 2, mid) < ring, qPrintable(QString::number(at)));
    }

    void movesWithItsOffset()
    {
        const QImage still = paintShadow(6, {});
        const QImage moved = paintShadow(6, {0, 6});
        const int x = strongestInRow(still, still.height() / 2).second;
        int top = -1;
        int movedTop = -1;
        for (int y = 0; y < still.height() && (top < 0 || movedTop < 0); ++y) {
            if (top < 0 && alphaAt(still, x, y) > 0x20)
                top = y;
            if (movedTop < 0 && alphaAt(moved, x, y) > 0x20)
                movedTop = y;
        }
        QCOMPARE(movedTop - top, 6);
    }

    void nothingWithoutAGlyphOrColour()
    {
        const QImage clear = paintShadow(6, {}, Qt::transparent);
        QCOMPARE(strongestInRow(clear, clear.height() / 2).second, -1);
    }
};

QTEST_MAIN(TestGlyphShadow)
#include "tst_glyph_shadow.moc"
