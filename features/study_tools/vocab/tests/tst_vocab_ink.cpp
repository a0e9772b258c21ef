// The printed page's cut-outs and their drawing: the strip around an asked word over long and
// short ayahs and the page's edges, the text block of a page without ink, the contours kept by
// the crop and split by the focus, rings around tiny words, and the item's size and repaints.

#include "core/theme/mushaf_palettes.h"
#include "features/study_tools/vocab/tests/vocab_page_fixture.h"
#include "features/study_tools/vocab/vocab_crops.h"
#include "features/study_tools/vocab/vocab_ink.h"
#include "features/study_tools/vocab/vocab_ink_painter.h"
#include "packages/mushaf_share/path_data.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::vocab_test;

namespace {

constexpr double kEps = 1e-9;

QImage render(const VocabInkInputs& inputs, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintVocabInk(painter, size, inputs);
    painter.end();
    return image;
}

// The ink's alpha at a page-normalised point of the whole page drawn on `image`.
int alphaAt(const QImage& image, double x, double y)
{
    return qAlpha(image.pixel(int(x * image.width()), int(y * image.height())));
}

VocabInkInputs wholePage(MushafWordIndexPtr index)
{
    VocabInkInputs in;
    in.index = std::move(index);
    in.crop = {0, 0, 1, 1};
    in.palette = MushafPalettes::defaultLight();
    return in;
}

} // namespace

class TestVocabInk : public QObject
{
    Q_OBJECT

private slots:
    void stripCrop_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("askedLine");
        QTest::addColumn<int>("topLine");
        QTest::addColumn<int>("bottomLine");
        // A nine-line ayah on lines 2 … 10: five of its lines with the word on the third where
        // it can be, and a line of context on either side.
        QTest::newRow("nine lines, asked on its 2nd") << 2 << 9 << 3 << 1 << 7;
        QTest::newRow("nine lines, asked on its 5th") << 2 << 9 << 6 << 3 << 9;
        QTest::newRow("nine lines, asked on its 8th") << 2 << 9 << 9 << 5 << 11;
        QTest::newRow("five lines, all shown") << 4 << 5 << 8 << 3 << 9;
        QTest::newRow("on the first line") << 0 << 1 << 0 << 0 << 1;
        QTest::newRow("on the last line") << kLines - 1 << 1 << kLines - 1 << kLines - 2 << kLines - 1;
    }
    void stripCrop()
    {
        QFETCH(int, from);
        QFETCH(int, count);
        QFETCH(int, askedLine);
        QFETCH(int, topLine);
        QFETCH(int, bottomLine);
        auto lines = ayahOn(from, count);
        const MushafWordIndexPtr index = boxPage(5, lines);
        const int first = (askedLine - from) * 8 + 3;
        const VocabItem item = itemAt(2, 10, first + 1);
        const QList<int> words = *item.wordsOn(*index);
        QCOMPARE(index->lineOf(words.first()), askedLine);
        const MushafInkRect crop = vocabStripCrop(*index, item, words);
        QVERIFY(qAbs(crop.top - (lineCentre(topLine) - 0.62 * kPitch)) < kEps);
        QVERIFY(qAbs(crop.bottom - (lineCentre(bottomLine) + 0.62 * kPitch)) < kEps);
        QVERIFY(qAbs(crop.left - (60 / kArtWidth - 0.025)) < kEps);
        QVERIFY(qAbs(crop.right - ((60 + 7 * 110 + 90) / kArtWidth + 0.025)) < kEps);
    }

    void aPageWithoutInkIsShownWhole()
    {
        const MushafWordIndexPtr index = boxPage(5, ayahOn(3, 2), 0);
        QCOMPARE(vocabTextBlock(*index), (MushafInkRect{0, 0, 1, 1}));
        QCOMPARE(vocabPageCrop(*index), (MushafInkRect{-0.03, -0.02, 1.03, 1.02}));
        const MushafWordIndexPtr inked = boxPage(5, ayahOn(3, 2));
        const MushafInkRect block = vocabTextBlock(*inked);
        QVERIFY(qAbs(block.top - (lineCentre(3) - 0.015)) < kEps);
        QVERIFY(qAbs(block.bottom - (lineCentre(4) + 0.015)) < kEps);
    }

    void theFocusSplitsTheInk()
    {
        auto lines = ayahOn(2, 2, {2, 10});
        lines[4] = QList<QPair<int, int>>(8, {2, 11});
        const MushafWordIndexPtr index = boxPage(5, lines);
        VocabInkInputs in = wholePage(index);
        // No focus: nothing faded, all in full ink.
        VocabInkPaths paths = vocabInkPaths(in, {500, 800});
        QVERIFY(paths.faded.isEmpty());
        QVERIFY(VocabInkPaths::elements(paths.full) > 0);
        QImage image = render(in, {500, 800});
        QCOMPARE(alphaAt(image, 0.1, lineCentre(4)), 255);
        QCOMPARE(alphaAt(image, 0.1, lineCentre(2)), 255);

        in.focus = qMakePair(2, 10);
        in.dim = 0.2;
        paths = vocabInkPaths(in, {500, 800});
        QVERIFY(!paths.faded.isEmpty());
        image = render(in, {500, 800});
        QCOMPARE(alphaAt(image, 0.1, lineCentre(2)), 255);
        QVERIFY(qAbs(alphaAt(image, 0.1, lineCentre(4)) - 51) <= 1);
        // The golden word over the ink in the accent.
        in.golden = {0};
        image = render(in, {500, 800});
        const QRgb gold = image.pixel(int(0.1 * 500), int(lineCentre(2) * 800));
        QCOMPARE(QColor(gold).rgb(), QColor::fromRgba(in.palette.accentColor()).rgb());
    }

    // A glyph's counter is a contour inside its outline: drawn in the same run, it stays open,
    // while a glyph beside it is filled whole.
    void aCounterStaysOpen()
    {
        auto map = std::make_shared<MushafPageInkMap>();
        map->canvas = QSizeF(100, 100);
        map->lineCentres = {0.5};
        map->linePitch = 0.5;
        map->ayahKeys = {QStringLiteral("1:1")};
        map->pathData = QStringLiteral("M10 10H50V50H10ZM20 20H40V40H20ZM60 10H90V50H60Z");
        for (const MushafSubpath& s : splitContours(map->pathData))
            map->contours.append({{s.left / 100, s.top / 100, s.right / 100, s.bottom / 100}, MushafInkKind::ayah, 0, 0,
                                  int(s.start), int(s.end), s.startX, s.startY, s.relative});
        auto words = std::make_shared<MushafPageWords>();
        const MushafWordIndexPtr index = std::make_shared<const MushafWordIndex>(words, map);
        VocabInkInputs in = wholePage(index);
        QCOMPARE(vocabInkPaths(in, {100, 100}).full.size(), 2);
        const QImage image = render(in, {100, 100});
        QCOMPARE(qAlpha(image.pixel(15, 15)), 255);
        QCOMPARE(qAlpha(image.pixel(30, 30)), 0);
        QCOMPARE(qAlpha(image.pixel(75, 30)), 255);
    }

    void onlyContoursMeetingTheCropAreDrawn()
    {
        const MushafWordIndexPtr index = boxPage(5, ayahOn(2, 3));
        VocabInkInputs in = wholePage(index);
        const double bottomOfLine2 = index->boundsOf(0).bottom;
        const double topOfLine4 = index->boundsOf(16).top;
        // Touching line 2's bottom and line 4's top: only line 3 is drawn.
        in.crop = {0, bottomOfLine2, 1, topOfLine4};
        const VocabInkPaths touching = vocabInkPaths(in, {500, 300});
        QCOMPARE(VocabInkPaths::elements(touching.full), 8 * 5);
        in.crop = {0, bottomOfLine2 - 0.001, 1, topOfLine4};
        QCOMPARE(VocabInkPaths::elements(vocabInkPaths(in, {500, 300}).full), 16 * 5);
    }

    void aTinyWordsRingStandsOff_data()
    {
        QTest::addColumn<double>("wordHeight");
        QTest::addColumn<double>("grow");
        // 2 px high on a 1600 px page: the least margin.
        QTest::newRow("two pixels") << 2.0 / 1600 << 3.0;
        QTest::newRow("fifty pixels") << 50.0 / 1600 << 9.0;
    }
    void aTinyWordsRingStandsOff()
    {
        QFETCH(double, wordHeight);
        QFETCH(double, grow);
        const MushafWordIndexPtr index = boxPage(5, ayahOn(7, 1), wordHeight);
        const QRectF page(0, 0, 1000, 1600);
        const MushafInkRect b = index->boundsOf(2);
        const QRectF ring = vocabRingRect(*index, 2, page);
        QVERIFY(qAbs(ring.top() - (b.top * 1600 - grow)) < 1e-6);
        QVERIFY(qAbs(ring.left() - (b.left * 1000 - grow)) < 1e-6);
        QVERIFY(qAbs(ring.bottom() - (b.bottom * 1600 + grow)) < 1e-6);

        VocabInkInputs in = wholePage(index);
        in.rings = {{2, QColor(Qt::red)}};
        const QImage image = render(in, {1000, 1600});
        // The stroke stands where the ring is, off the word's box.
        const int x = int(b.centreX() * 1000);
        const QColor stroke = QColor::fromRgba(image.pixel(x, int(ring.top())));
        QVERIFY(stroke.red() > 150 && stroke.green() < 100);
        QVERIFY(ring.top() < b.top * 1600 - 2.9);
    }

    void theItemFitsItsCropWithinTheSpace()
    {
        const MushafWordIndexPtr index = boxPage(5, ayahOn(2, 3));
        VocabInk ink;
        ink.setWordIndexValue(QVariant::fromValue(index));
        // 0.5 × 1000 by 0.125 × 1600: an aspect of 2.5.
        ink.setCrop(QRectF(0.25, 0.1, 0.5, 0.125));
        ink.setSize({400, 300});
        QCOMPARE(ink.inkSize(), QSizeF(400, 160));
        QCOMPARE(ink.implicitHeight(), 160.0);
        // Tall and narrow: the height caps it, narrower than the space and centred.
        ink.setMaxHeight(80);
        QCOMPARE(ink.inkSize(), QSizeF(200, 80));
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ink.paint(&painter);
        painter.end();
        int least = 400, most = -1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    least = std::min(least, x), most = std::max(most, x);
        QVERIFY(least >= 100 && most < 300);
        QVERIFY(most > least);
        // A given width is the width drawn at.
        ink.setMaxHeight(0);
        ink.setDrawWidth(100);
        QCOMPARE(ink.inkSize(), QSizeF(100, 40));
        QCOMPARE(ink.implicitWidth(), 100.0);
    }

    void itRepaintsOnlyWhenWhatItDrawsChanges()
    {
        const MushafWordIndexPtr index = boxPage(5, ayahOn(2, 3));
        VocabInk ink;
        ink.setWordIndexValue(QVariant::fromValue(index));
        ink.setGolden({1, 2});
        ink.setTints({QVariantMap{{QStringLiteral("word"), 3}, {QStringLiteral("color"), QColor(Qt::red)}}});
        QSignalSpy changes(&ink, &VocabInk::inputsChanged);
        ink.setWordIndexValue(QVariant::fromValue(index));
        ink.setGolden({1, 2});
        ink.setTints({QVariantMap{{QStringLiteral("word"), 3}, {QStringLiteral("color"), QColor(Qt::red)}}});
        ink.setFocusAyah(0);
        QCOMPARE(changes.count(), 0);
        // The same entries in another order, and an equal page that is another object.
        ink.setGolden({2, 1});
        QCOMPARE(changes.count(), 1);
        ink.setWordIndexValue(QVariant::fromValue(boxPage(5, ayahOn(2, 3))));
        QCOMPARE(changes.count(), 2);
        ink.setTints({QVariantMap{{QStringLiteral("word"), 3}, {QStringLiteral("color"), QColor(Qt::green)}}});
        QCOMPARE(changes.count(), 3);
    }
};

QTEST_MAIN(TestVocabInk)
#include "tst_vocab_ink.moc"
