/*
 * Compares the kit's layout rules, glass and fade colours, blur and menu JSON with worked numbers,
 * without opening a window. Where a test has a _data slot, Qt Test runs that slot first and then
 * the slot of the same name once per row, so the column names and types in the two must agree. The
 * image tests build on one another: blurAlpha is held to a Gaussian sum written out in the test,
 * and paintSoftShadow is then held to blurredRoundedRect. They share no state, only the blurSigma
 * conversion.
 */
#include "core/kit/kit_painters.h"
#include "core/kit/kit_rules.h"
#include "core/kit/native_menu_entry.h"

#include <QtGui/QPainter>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace sq;

namespace {
// Colours keep their alpha in 16 bits.
bool alphaIs(const QColor& c, double a) { return std::abs(c.alphaF() - a) < 1e-3; }
} // namespace

// Has no fields and no init or cleanup slots, so a test can be added, moved or run alone without
// disturbing the others.
class TestKitRules : public QObject
{
    Q_OBJECT

private slots:
    // Positions count from the right edge, where index 0 sits. With width 300 and 4 labels a
    // segment is (300 - 4) / 4 = 74 wide, so index 2 starts 2 + 2 * 74 = 150 from the right.
    void segmentGeometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("shown");
        QTest::addColumn<double>("fromRightEdge");
        QTest::newRow("index 2 of 4 in 300") << 300.0 << 4 << 2 << 2 << 150.0;
        QTest::newRow("index 0 at the right end") << 300.0 << 4 << 0 << 0 << 2.0;
        QTest::newRow("-1 shows the first") << 300.0 << 4 << -1 << 0 << 2.0;
        // Index 4 is clamped to 3, which gives 2 + 3 * 74 = 224.
        QTest::newRow("past the end shows the last") << 300.0 << 4 << 4 << 3 << 224.0;
        QTest::newRow("a single label") << 120.0 << 1 << 0 << 0 << 2.0;
    }
    void segmentGeometry()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, shown);
        QFETCH(double, fromRightEdge);
        QCOMPARE(KitRules::clampSegment(index, count), shown);
        const double w = KitRules::segmentWidth(width, count);
        QCOMPARE(w, (width - 4) / count);
        // Takes the raw index, not the clamped one, so the rows with -1 and 4 also show that the
        // thumb position clamps for itself.
        const double left = KitRules::segmentThumbLeft(width, count, index);
        // Turns the left coordinate back into a distance from the right: for index 2, left is 76
        // and 300 - (76 + 74) = 150.
        QCOMPARE(width - (left + w), fromRightEdge);
    }

    void tooltipsJoinWithTheArabicComma()
    {
        QCOMPARE(KitRules::joinTooltips({}), QString());
        // Empty entries are dropped before joining. Otherwise two of them would leave a lone
        // comma, and the last case below would begin with one.
        QCOMPARE(KitRules::joinTooltips({QString(), QString()}), QString());
        QCOMPARE(KitRules::joinTooltips({QStringLiteral("بحث في التفسير"), QStringLiteral("حفظ الآية")}),
                 QStringLiteral("بحث في التفسير، حفظ الآية"));
        QCOMPARE(KitRules::joinTooltips({QString(), QStringLiteral("حفظ الآية")}), QStringLiteral("حفظ الآية"));
    }

    // Either a drag past half the height or a downward speed above the fling limit dismisses the
    // sheet, and a strong upward fling overrides the distance. Positive velocity is downward.
    void fixedSheetDismissesFarOrFastDrags_data()
    {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<bool>("dismissed");
        // A sheet 400 pixels high.
        QTest::newRow("short slow drag") << 120.0 << 0.0 << false;
        QTest::newRow("just under half") << 199.0 << 300.0 << false;
        QTest::newRow("past half") << 201.0 << 0.0 << true;
        QTest::newRow("short fast fling down") << 20.0 << 701.0 << true;
        // 350 of 400 is well past half, yet the upward speed keeps the sheet open.
        QTest::newRow("far but flung up") << 350.0 << -900.0 << false;
        // The limit is exclusive: 700 does not dismiss, while 701 over the same 20 pixels does.
        QTest::newRow("at the fling speed") << 20.0 << 700.0 << false;
    }
    void fixedSheetDismissesFarOrFastDrags()
    {
        QFETCH(double, dragged);
        QFETCH(double, velocity);
        QTEST(KitRules::sheetDragDismisses(dragged, 400, velocity), "dismissed");
        // A sheet with no height is not dismissed, although 300 is more than half of 0.
        QVERIFY(!KitRules::sheetDragDismisses(300, 0, 0));
    }

    // The result lists indices into the input, not styles, so a caller can map a shown button back
    // to its own entry. The first cancel goes to the front and the rest keep their order.
    void alertButtonOrder_data()
    {
        QTest::addColumn<QStringList>("styles");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("cancel then confirm") << QStringList{"cancel", "destructive"} << QList<int>{0, 1};
        QTest::newRow("cancel last moves first") << QStringList{"primary", "destructive", "cancel"} << QList<int>{2, 0, 1};
        // Index 2 is missing from the result, so the result can be shorter than the input.
        QTest::newRow("a second cancel is not shown") << QStringList{"cancel", "primary", "cancel"} << QList<int>{0, 1};
        QTest::newRow("no cancel") << QStringList{"primary"} << QList<int>{0};
    }
    void alertButtonOrder()
    {
        QFETCH(QStringList, styles);
        QFETCH(QList<int>, order);
        QCOMPARE(KitRules::alertButtonOrder(styles), order);
    }

    void glassSurfaceJudgesDarknessByItsTint()
    {
        // The flag says dark but the tint is nearly white, and the tint decides. The black case
        // below is the reverse: flag false, result dark.
        const GlassColors light = glassSurfaceColors(QColor::fromRgba(0xFFFDFBF6u), true);
        QVERIFY(!light.dark);
        QVERIFY(alphaIs(light.fill, 0.78));
        const GlassColors black = glassSurfaceColors(QColor(Qt::black), false);
        QVERIFY(black.dark);
        QCOMPARE(black.base, QColor(0, 0, 0));
        QVERIFY(alphaIs(black.fill, 0.72));
        QVERIFY(alphaIs(black.rim, 0.14) && black.rim.red() == 255);
        // With no tint given, the flag picks the default one: 0xFF201D18 when true, 0xFFFDFBF6
        // when false.
        const GlassColors themed = glassSurfaceColors(std::nullopt, true);
        QVERIFY(themed.dark);
        QCOMPARE(themed.tint, QColor::fromRgba(0xFF201D18u));
        // 28 % of the way to black.
        QCOMPARE(themed.base, QColor(0x17, 0x15, 0x11));
        const GlassColors untinted = glassSurfaceColors(std::nullopt, false);
        QCOMPARE(untinted.tint, QColor::fromRgba(0xFFFDFBF6u));
        QVERIFY(alphaIs(untinted.rim, 0.55) && untinted.rim.red() == 255);
        // The top colour is white at 0.30 over the fill: lighter, never less opaque.
        QVERIFY(untinted.top.alphaF() >= untinted.fill.alphaF());
    }

    // The stops are fractions of inset plus the fade length of 22. For inset 22 the total is 44,
    // so the inset ends at 22 / 44 = 0.5, the stop before it is 0.6 * 0.5 = 0.3, and the one after
    // is (22 + 0.55 * 22) / 44 = 0.775.
    void edgeFadeStops_data()
    {
        QTest::addColumn<double>("inset");
        QTest::addColumn<QList<double>>("stops");
        QTest::newRow("inset 22") << 22.0 << QList<double>{0, 0.3, 0.5, 0.775, 1};
        // Without an inset the first three stops collapse onto 0, but the list still has five
        // entries to match the five colours.
        QTest::newRow("no inset") << 0.0 << QList<double>{0, 0, 0, 0.55, 1};
    }
    void edgeFadeStops()
    {
        QFETCH(double, inset);
        QFETCH(QList<double>, stops);
        const EdgeFade top = edgeFade(QColor(Qt::white), inset, 22, true);
        QCOMPARE(top.stops.size(), 5);
        for (int i = 0; i < 5; ++i)
            QVERIFY(std::abs(top.stops[i] - stops[i]) < 1e-12);
        QCOMPARE(top.colors[0], QColor(Qt::white));
        QVERIFY(alphaIs(top.colors[1], 0.94));
        QVERIFY(alphaIs(top.colors[4], 0.0));
        // The bottom fade is not the top one with the same colours: it begins at 0.94, where the
        // top begins opaque.
        const EdgeFade bottom = edgeFade(QColor(Qt::white), inset, 22, false);
        QVERIFY(alphaIs(bottom.colors[0], 0.94));
        QVERIFY(alphaIs(bottom.colors[3], 0.18));
        // A fade shows only where both the surroundings and the window have an inset.
        QCOMPARE(KitRules::visibleInset(0, 22), 0.0);
    }

    void appBarLeadingWidth()
    {
        // A negative width means none was given, and the flag then chooses between 56 and 64. A
        // given width wins over the flag.
        QCOMPARE(KitRules::appBarLeadingWidth(-1, false), 56.0);
        QCOMPARE(KitRules::appBarLeadingWidth(-1, true), 64.0);
        QCOMPARE(KitRules::appBarLeadingWidth(72, true), 72.0);
    }

    void blurRadiusToSigma()
    {
        // Both values fit radius * 0.57735 + 0.5: 28 * 0.57735 + 0.5 = 16.6658. Radius 0 is an
        // exception and gives 0 rather than 0.5, so that no blur stays no blur.
        QVERIFY(std::abs(blurSigma(28) - 16.6658) < 1e-4);
        QVERIFY(std::abs(blurSigma(22) - 13.2017) < 1e-4);
        QCOMPARE(blurSigma(0), 0.0);
    }

    // The blur is the separable Gaussian sum, rows then columns, with samples past the edges
    // as zero; images narrower than the kernel and rows padded past their width included.
    // A shape's mask is mostly runs of equal rows and columns and an empty margin, which the
    // blur takes from the line before: a line that differs inside a run must still be its own.
    void blurMatchesTheGaussianSum_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("sigma");
        QTest::addColumn<bool>("shape");
        // Scan lines of a QImage are aligned to 4 bytes, so 13 one-byte pixels occupy 16. Code
        // that took the width for the stride would slide by 3 bytes a row.
        QTest::newRow("padded rows") << QSize(13, 9) << 1.7 << false;
        // Sigma 2.5 gives radius 8 and a kernel of 17 samples across 3 pixels, so the kernel
        // overhangs both sides at once.
        QTest::newRow("narrower than the kernel") << QSize(3, 21) << 2.5 << false;
        QTest::newRow("one pixel") << QSize(1, 1) << 4.0 << false;
        QTest::newRow("shape with margins") << QSize(41, 37) << 3.2 << true;
        // Radius 27 makes 55 samples, more than either side of the image.
        QTest::newRow("shape, kernel past the image") << QSize(29, 23) << 9.0 << true;
    }
    void blurMatchesTheGaussianSum()
    {
        QFETCH(QSize, size);
        QFETCH(double, sigma);
        QFETCH(bool, shape);
        QImage image(size, QImage::Format_Alpha8);
        const int cx = size.width() / 2, cy = size.height() / 2;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (!shape) {
                    // A varied pattern with no long equal runs, so reusing a neighbouring line
                    // would show up as an error.
                    image.scanLine(y)[x] = uchar((x * 37 + y * 91 + x * y * 13) % 256);
                    continue;
                }
                // A solid block inside a 5-pixel margin, one dot in its middle and one short
                // bright stroke on its third row: equal runs broken once each way.
                const bool inside = x >= 5 && x < size.width() - 5 && y >= 5 && y < size.height() - 5;
                uchar value = inside ? 200 : 0;
                if (x == cx && y == cy)
                    value = 17;
                if (y == 7 && x >= 6 && x < 10)
                    value = 255;
                image.scanLine(y)[x] = value;
            }
        // This assignment shares its pixels with image, while copy() below makes separate ones. If
        // blurAlpha wrote without detaching, before would change and untouched would not.
        const QImage before = image;
        const QImage untouched = image.copy();

        // The reference cuts the kernel off at three sigma, rounded up: 1.7 gives ceil(5.1) = 6,
        // or 13 samples.
        const int radius = int(std::ceil(3 * sigma));
        std::vector<double> kernel;
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            kernel.push_back(std::exp(-(i * i) / (2 * sigma * sigma)));
            // Dividing by the sum of the whole kernel, also where part of it lies outside the
            // image, is what makes the result fade near the edges instead of staying bright.
            sum += kernel.back();
        }
        const int w = size.width(), h = size.height();
        std::vector<double> rows(size_t(w * h)), expected(size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (x + k >= 0 && x + k < w)
                        acc += before.constScanLine(y)[x + k] * kernel[k + radius] / sum;
                // Rounding to whole levels between the passes gives the reference the same loss as
                // an 8-bit intermediate image.
                rows[y * w + x] = std::clamp(std::round(acc), 0.0, 255.0);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double acc = 0;
                for (int k = -radius; k <= radius; ++k)
                    if (y + k >= 0 && y + k < h)
                        acc += rows[(y + k) * w + x] * kernel[k + radius] / sum;
                expected[y * w + x] = std::clamp(std::round(acc), 0.0, 255.0);
            }

        blurAlpha(image, sigma);
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                worst = std::max(worst, std::abs(image.constScanLine(y)[x] - int(expected[y * w + x])));
        // One level of difference is allowed for rounding, and the worst value is printed on
        // failure.
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
        // The copy taken before shares nothing with the blurred image.
        QVERIFY(before == untouched);
    }

    void shadowImagesBlurTheShape()
    {
        int padding = 0;
        // blurSigma(6) is about 3.964, so the padding is ceil(11.89) = 12 and the image 64 by 64.
        const QImage image = blurredRoundedRect(QSizeF(40, 40), 8, blurSigma(6), &padding);
        QCOMPARE(padding, int(std::ceil(3 * blurSigma(6))));
        QCOMPARE(image.size(), QSize(40 + 2 * padding, 40 + 2 * padding));
        const auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        // Solid in the middle, soft across the edge, nothing far out.
        QVERIFY(alpha(padding + 20, padding + 20) > 250);
        // On a straight edge the blur covers about half the shape, so alpha lies near 127.
        QVERIFY(alpha(padding, padding + 20) > 90 && alpha(padding, padding + 20) < 165);
        QCOMPARE(alpha(0, 0), 0);
    }

    // A sheet's shadow is drawn in nine slices; it must match the shape blurred whole.
    void slicedShadowMatchesTheWholeBlur_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("blur");
        QTest::newRow("floating sheet") << QSizeF(600, 420) << 32.0 << 36.0;
        QTest::newRow("near shadow") << QSizeF(600, 420) << 32.0 << 6.0;
        QTest::newRow("alert card") << QSizeF(340, 200) << 24.0 << 24.0;
        // Only one side long enough to slice.
        QTest::newRow("wide short card") << QSizeF(600, 120) << 20.0 << 28.0;
        QTest::newRow("tall narrow strip") << QSizeF(110, 520) << 16.0 << 28.0;
        QTest::newRow("too small to slice") << QSizeF(150, 90) << 12.0 << 28.0;
    }
    void slicedShadowMatchesTheWholeBlur()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(double, blur);
        const double sigma = blurSigma(blur);
        // Four pixels more than the blur's reach, so the shadow is not cut off by the canvas. For
        // blur 36, sigma is about 21.28 and the margin 64 + 4 = 68.
        const int margin = int(std::ceil(3 * sigma)) + 4;
        const QSize canvas(int(size.width()) + 2 * margin, int(size.height()) + 2 * margin);
        QImage sliced(canvas, QImage::Format_ARGB32_Premultiplied);
        sliced.fill(Qt::transparent);
        {
            // The inner block destroys the painter, which ends painting before the pixels are read
            // below.
            QPainter p(&sliced);
            paintSoftShadow(&p, QRectF(QPointF(margin, margin), size), radius, sigma, Qt::black);
        }
        int padding = 0;
        const QImage whole = blurredRoundedRect(size, radius, sigma, &padding);
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // The shape starts at margin in one image and at padding in the other. Their
                // difference lines the two up.
                const int a = qAlpha(sliced.pixel(x + margin - padding, y + margin - padding));
                worst = std::max(worst, std::abs(a - qAlpha(whole.pixel(x, y))));
            }
        }
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("largest alpha difference %1").arg(worst)));
    }

    void nativeMenuEntryJson()
    {
        // QVariantMap sorts its keys, which would put symbol before title. The expected order
        // therefore has to come from jsonPairs. Keys missing from the map yield no pair.
        const QVariantMap plain{{"id", "rename"}, {"title", "إعادة التسمية"}, {"symbol", "pencil"}};
        QStringList keys;
        for (const QVariant& pair : NativeMenu::jsonPairs(plain))
            keys.append(pair.toList().first().toString());
        QCOMPARE(keys, (QStringList{"id", "title", "symbol"}));
        const QVariantMap full{{"id", "delete"}, {"title", "حذف"}, {"subtitle", "نهائي"}, {"symbol", "trash"}, {"destructive", true}};
        // Without this the second set of keys would be appended to the first.
        keys.clear();
        for (const QVariant& pair : NativeMenu::jsonPairs(full))
            keys.append(pair.toList().first().toString());
        QCOMPARE(keys, (QStringList{"id", "title", "subtitle", "symbol", "destructive"}));
        QCOMPARE(NativeMenu::toJson(full).value("destructive").toBool(), true);
    }
};

// Starts only a QCoreApplication. That is enough because the painting here goes into QImage and
// draws no text.
QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kit_rules.moc"
