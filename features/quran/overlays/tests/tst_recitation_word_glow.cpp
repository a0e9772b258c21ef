// The recited word's glow and frame painted on images: nothing at opacity 0, the direct blur
// until the glow image is ready and the nine-patch after (alike within a tolerance), a failed
// render tried again, the blend modes over paper and ink, the frame's radii and alphas, and the
// fitted glow alpha: its memo, its first tries, its floor and the contrast targets.

#include "core/theme/chrome_color.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/overlays/recitation_word_glow.h"
#include "features/quran/overlays/recitation_word_glow_item.h"
#include "features/quran/overlays/word_glow_cache.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace glow_tests {

MushafPalette paletteOf(QRgb ink, QRgb paper, QRgb accent, bool dark, const QString& id = u"glow-test"_qs)
{
    return MushafPalette(id, id, paper, ink, accent, paper, accent, std::nullopt, accent, dark);
}

QImage paperCanvas(QRgb paper, QSize size = QSize(300, 200))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(paper));
    return image;
}

template <class Paint>
QImage paintedOn(QImage image, Paint paint)
{
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

// The mean difference of the alpha channel over the pixels either image covers.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const int p = qAlpha(a.pixel(x, y));
            const int q = qAlpha(b.pixel(x, y));
            if (p == 0 && q == 0)
                continue;
            sum += std::abs(p - q);
            ++count;
        }
    }
    return count ? sum / count : 0;
}

// A grey ink on white paper whose contrast is nearest to `wanted`.
QRgb greyInkOfContrast(double wanted)
{
    QRgb best = 0xFF000000;
    double gap = 1e9;
    for (int v = 0; v < 256; ++v) {
        const QRgb ink = qRgb(v, v, v);
        const double c = chrome::contrast(ChromeColor::fromArgb(ink), ChromeColor::fromArgb(0xFFFFFFFF));
        if (std::abs(c - wanted) < gap) {
            gap = std::abs(c - wanted);
            best = ink;
        }
    }
    return best;
}

const QRectF kWord(110, 80, 60, 30);

// Makes the glow image anew and waits for it.
void makeGlowReady()
{
    WordGlowCache& cache = WordGlowCache::instance();
    const int before = cache.ready();
    cache.resetForTesting();
    cache.prepare();
    QTRY_COMPARE_WITH_TIMEOUT(cache.ready(), before + 1, 60000);
}

} // namespace glow_tests

using namespace glow_tests;

class TestRecitationWordGlow : public QObject
{
    Q_OBJECT

private slots:
    void opacityZeroPaintsNothing_data()
    {
        QTest::addColumn<double>("opacity");
        QTest::newRow("0") << 0.0;
        QTest::newRow("below 0") << -0.4;
        QTest::newRow("not a number") << std::nan("");
    }

    void opacityZeroPaintsNothing()
    {
        QFETCH(double, opacity);
        const MushafPalette palette = MushafPalettes::defaultLight();
        QImage blank(200, 160, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        const QImage painted = paintedOn(blank, [&](QPainter& p) {
            paintRecitationWordGlow(p, QRectF(60, 60, 40, 20), palette, opacity);
        });
        QCOMPARE(painted, blank);
    }

    void directBlurUntilReadyThenTheNinePatch()
    {
        WordGlowCache& cache = WordGlowCache::instance();
        cache.resetForTesting();
        const int before = cache.ready();
        QSignalSpy readySpy(&cache, &WordGlowCache::readyChanged);
        const MushafPalette palette = paletteOf(0xFF000000, 0xFFFFFFFF, 0xFF2E7D5B, false);
        const auto paint = [&] {
            return paintedOn(paperCanvas(0xFFFFFFFF), [&](QPainter& p) { paintRecitationWordGlow(p, kWord, palette, 1); });
        };
        // The first paint starts the image and blurs directly meanwhile.
        const QImage direct = paint();
        QVERIFY(cache.glow().isNull());
        QVERIFY(cache.preparing());
        QVERIFY(direct != paperCanvas(0xFFFFFFFF));
        QTRY_COMPARE_WITH_TIMEOUT(cache.ready(), before + 1, 60000);
        QCOMPARE(readySpy.count(), 1);
        // Without a window it is made at a pixel ratio of 3: 84 × 3 pixels a side.
        QCOMPARE(cache.glow().ratio, 3.0);
        QCOMPARE(cache.glow().image.size(), QSize(252, 252));
        // The same paint now stretches the image; the two agree within a tolerance (see below).
        const QImage stretched = paint();
        QVERIFY(stretched != direct);
        QVERIFY(largestDifference(direct, stretched) <= 32);
        // Painting again prepares nothing more.
        paint();
        QVERIFY(!cache.preparing());
        QCOMPARE(cache.ready(), before + 1);
    }

    void theNinePatchMatchesTheDirectBlur_data()
    {
        QTest::addColumn<QSizeF>("glow");
        QTest::addColumn<double>("ratio");
        QTest::newRow("a word 60 × 30 at 1") << QSizeF(74, 42) << 1.0;
        QTest::newRow("a long word at 2") << QSizeF(220, 40) << 2.0;
        QTest::newRow("a tall word at 1.5") << QSizeF(40, 90) << 1.5;
        QTest::newRow("a glow smaller than its corners") << QSizeF(16, 14) << 1.0;
    }

    void theNinePatchMatchesTheDirectBlur()
    {
        QFETCH(QSizeF, glow);
        QFETCH(double, ratio);
        makeGlowReady();
        const WordGlowCache::Glow cached = WordGlowCache::instance().glow();
        const QRectF rect(QPointF(40, 30), glow);
        const QImage direct = recitationWordGlowCoverage(rect, ratio, {}, 0);
        const QImage stretched = recitationWordGlowCoverage(rect, ratio, cached.image, cached.ratio);
        QCOMPARE(stretched.size(), direct.size());
        QCOMPARE(stretched.devicePixelRatio(), ratio);
        // A glow smaller than the two corners squeezes them: only roughly the blur.
        // The 30-unit core blurred with sigma 9 reaches only about 0.8 in its middle, which the
        // stretched centre carries across; a word's own blur is nearly opaque there. So the two
        // agree within a quarter at worst and far closer on the whole. A glow smaller than the
        // two corners squeezes them: only roughly the blur.
        const bool squeezed = glow.width() + 54 < 82 || glow.height() + 54 < 82;
        const int largest = largestDifference(direct, stretched);
        const double mean = meanDifference(direct, stretched);
        QVERIFY2(largest <= (squeezed ? 128 : 64) && mean <= (squeezed ? 32 : 24),
                 qPrintable(QStringLiteral("differs by %1 at most, %2 on average").arg(largest).arg(mean)));
    }

    void aFailedRenderIsTriedAgainAtTheNextPaint()
    {
        WordGlowCache& cache = WordGlowCache::instance();
        cache.resetForTesting();
        const int before = cache.ready();
        cache.failRendersForTesting(1);
        const MushafPalette palette = MushafPalettes::defaultLight();
        paintedOn(paperCanvas(palette.paper()), [&](QPainter& p) { paintRecitationWordGlow(p, kWord, palette, 1); });
        QTRY_VERIFY_WITH_TIMEOUT(!cache.preparing(), 60000);
        QVERIFY(cache.glow().isNull());
        QCOMPARE(cache.ready(), before);
        paintedOn(paperCanvas(palette.paper()), [&](QPainter& p) { paintRecitationWordGlow(p, kWord, palette, 1); });
        QVERIFY(cache.preparing());
        QTRY_COMPARE_WITH_TIMEOUT(cache.ready(), before + 1, 60000);
        QVERIFY(!cache.glow().isNull());
    }

    void blendsOverThePageBeneath_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("blend");
        QTest::newRow("multiply on a light palette") << false << int(WordGlowBlend::modes);
        QTest::newRow("screen on a dark palette") << true << int(WordGlowBlend::modes);
        QTest::newRow("light, source-over in the paper's colour") << false << int(WordGlowBlend::sourceOverOnPaper);
        QTest::newRow("dark, source-over in the paper's colour") << true << int(WordGlowBlend::sourceOverOnPaper);
    }

    void blendsOverThePageBeneath()
    {
        QFETCH(bool, dark);
        QFETCH(int, blend);
        makeGlowReady();
        const QRgb paper = dark ? 0xFF101010 : 0xFFFAF6EE;
        const QRgb ink = dark ? 0xFFF2F2F2 : 0xFF000000;
        const MushafPalette palette = paletteOf(ink, paper, 0xFFC9A227, dark);
        // Paper on the left, a block of ink on the right, the word over both.
        QImage page = paperCanvas(paper);
        {
            QPainter p(&page);
            p.fillRect(QRectF(140, 0, 160, 200), QColor::fromRgba(ink));
        }
        const QImage glowed = paintedOn(page, [&](QPainter& p) {
            paintRecitationWordGlow(p, kWord, palette, 1, WordGlowBlend(blend));
        });
        // Just below the frame, inside the glow.
        const QRgb onPaper = glowed.pixel(125, 117);
        const QRgb onInk = glowed.pixel(155, 117);
        const QRgb farAway = glowed.pixel(5, 5);
        QCOMPARE(farAway, page.pixel(5, 5));
        const auto sum = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); };
        // The glow darkens paper on a light palette and lightens it on a dark one.
        if (dark)
            QVERIFY(sum(onPaper) > sum(paper));
        else
            QVERIFY(sum(onPaper) < sum(paper));
        if (WordGlowBlend(blend) == WordGlowBlend::modes) {
            // Multiply keeps black ink black; screen keeps light ink as light or lighter.
            if (dark)
                QVERIFY(sum(onInk) >= sum(ink) - 3);
            else
                QCOMPARE(sum(onInk), 0);
        } else {
            // Drawn in one colour, source-over, it moves the ink toward that colour.
            if (dark)
                QVERIFY(sum(onInk) < sum(ink) - 3);
            else
                QVERIFY(sum(onInk) > 3);
        }
    }

    void theFrameAlone()
    {
        QImage blank(200, 160, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        const QRectF word(50, 60, 80, 20);
        const QImage framed = paintedOn(blank, [&](QPainter& p) {
            paintRecitationWordFrame(p, word, QColor(200, 30, 30), 1);
        });
        // Filled at 0.06 inside, stroked at 0.55 on the frame's edge (4 left of the word).
        QVERIFY(qAbs(qAlpha(framed.pixel(90, 70)) - 15) <= 2);
        QVERIFY(qAlpha(framed.pixel(46, 70)) > 0.2 * 255);
        QCOMPARE(qAlpha(framed.pixel(20, 70)), 0);
        // At half opacity both are halved.
        const QImage half = paintedOn(blank, [&](QPainter& p) {
            paintRecitationWordFrame(p, word, QColor(200, 30, 30), 0.5);
        });
        QVERIFY(qAbs(qAlpha(half.pixel(90, 70)) - 8) <= 2);
    }

    void frameRadii_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("radius");
        QTest::newRow("a word 20 high") << 20.0 << 8.84;
        QTest::newRow("a word 50 high") << 50.0 << 14.0;
    }

    void frameRadii()
    {
        QFETCH(double, height);
        QFETCH(double, radius);
        const QRectF frame = recitationWordFrameRect(QRectF(0, 0, 40, height));
        QCOMPARE(frame, QRectF(-4, -3, 48, height + 6));
        QVERIFY(qAbs(recitationWordFrameRadius(frame) - radius) < 1e-9);
        QCOMPARE(recitationWordGlowRect(QRectF(0, 0, 40, height)), QRectF(-7, -6, 54, height + 12));
    }

    void theFittedAlphaIsMemoised()
    {
        const MushafPalette palette = paletteOf(0xFF000000, 0xFFFFFFFF, 0xFF5A3A00, false, u"memo"_qs);
        const int before = wordGlowFittedCount();
        const double a = wordGlowAlpha(palette);
        QCOMPARE(wordGlowFittedCount(), before + 1);
        QVERIFY(a > 0.06 && a < 0.5);
        QCOMPARE(wordGlowAlpha(palette), a);
        // Another id with the same colours draws alike: the same entry.
        QCOMPARE(wordGlowAlpha(paletteOf(0xFF000000, 0xFFFFFFFF, 0xFF5A3A00, false, u"memo-2"_qs)), a);
        QCOMPARE(wordGlowFittedCount(), before + 1);
        // The fit keeps the target and the next step up would not.
        const double target = wordGlowContrastTarget(palette);
        QVERIFY(wordGlowContrast(palette, a) >= target);
        QVERIFY(wordGlowContrast(palette, a + 0.01) < target);
    }

    void theFitStartsAtTheCeiling_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("expected");
        // Pale glows that keep the contrast at their first try.
        QTest::newRow("light palette: 0.5") << false << 0.5;
        QTest::newRow("dark palette: 0.55") << true << 0.55;
    }

    void theFitStartsAtTheCeiling()
    {
        QFETCH(bool, dark);
        QFETCH(double, expected);
        const MushafPalette palette = dark ? paletteOf(0xFFFFFFFF, 0xFF000000, 0xFF333333, true)
                                           : paletteOf(0xFF000000, 0xFFFFFFFF, 0xFFE6E6E6, false);
        QCOMPARE(wordGlowAlpha(palette), expected);
    }

    void aPaletteThatNoStepSuitsTakesTheFloor()
    {
        // A grey ink of contrast 6: the wash alone already takes the word below it.
        const MushafPalette palette = paletteOf(greyInkOfContrast(6), 0xFFFFFFFF, 0xFF2E7D5B, false, u"floor"_qs);
        QVERIFY(wordGlowContrast(palette, 0.07) < wordGlowContrastTarget(palette));
        QCOMPARE(wordGlowAlpha(palette), 0.06);
    }

    void contrastTargets_data()
    {
        QTest::addColumn<double>("inkContrast");
        QTest::addColumn<double>("target");
        QTest::newRow("contrast 5: 5") << 5.0 << 5.0;
        QTest::newRow("contrast 12: 7") << 12.0 << 7.0;
    }

    void contrastTargets()
    {
        QFETCH(double, inkContrast);
        QFETCH(double, target);
        const MushafPalette palette = paletteOf(greyInkOfContrast(inkContrast), 0xFFFFFFFF, 0xFF2E7D5B, false);
        QVERIFY(qAbs(wordGlowContrastTarget(palette) - target) < 0.2);
        if (target == 7.0)
            QCOMPARE(wordGlowContrastTarget(palette), 7.0);
    }

    void theLayerRepaintsOnChangesAndWhenTheImageIsReady()
    {
        RecitationWordGlowItem item;
        const MushafPalette palette = paletteOf(0xFF000000, 0xFFFFFFFF, 0xFF2E7D5B, false, u"layer"_qs);
        item.setPalette(palette);
        item.setPageRect(QRectF(10, 20, 600, 900));
        item.setWordRect(QRectF(QPointF(0.5, 0.1), QPointF(0.6, 0.15)));
        item.setStrength(0.5);
        const int before = item.repaints();
        // The word in the page rectangle.
        QCOMPARE(RecitationWordGlowItem::mappedWord(item.wordRect(), item.pageRect()),
                 QRectF(QPointF(310, 110), QPointF(370, 155)));
        // Equal values, a palette equal by value among them, repaint nothing.
        item.setStrength(0.5);
        item.setPalette(paletteOf(0xFF000000, 0xFFFFFFFF, 0xFF2E7D5B, false, u"layer"_qs));
        QCOMPARE(item.repaints(), before);
        item.setStrength(0.6);
        QCOMPARE(item.repaints(), before + 1);
        item.setColour(Qt::red);
        QCOMPARE(item.repaints(), before + 2);
        // The glow image coming ready turns the direct blur into the nine-patch.
        makeGlowReady();
        QCOMPARE(item.repaints(), before + 3);
    }

    void theFallbackModelsWhatItDraws()
    {
        // On a light palette the source-over glow lightens the black ink, so it keeps less
        // contrast than multiply at the same alpha and fits a weaker glow.
        const MushafPalette palette = paletteOf(0xFF000000, 0xFFFAF6EE, 0xFFC9A227, false, u"fallback"_qs);
        QVERIFY(wordGlowContrast(palette, 0.3, WordGlowBlend::sourceOverOnPaper)
                < wordGlowContrast(palette, 0.3, WordGlowBlend::modes));
        QVERIFY(wordGlowAlpha(palette, WordGlowBlend::sourceOverOnPaper) <= wordGlowAlpha(palette));
    }
};

QTEST_MAIN(TestRecitationWordGlow)
#include "tst_recitation_word_glow.moc"
