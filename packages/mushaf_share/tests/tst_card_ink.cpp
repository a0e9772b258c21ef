#include "packages/mushaf_share/card_ink.h"
#include "packages/mushaf_share/tests/card_test_map.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// A card's text area on a square card: c to W − c across, c to H − 2.45 c down.
const QRectF kSquareArea(108, 108, 864, 763.2);
const QRectF kTallArea(108, 108, 864, 1450);

int inkPixels(const QImage& image, const QRect& within)
{
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            count += qRed(image.pixel(x, y)) < 128;
    return count;
}

} // namespace

class TestCardInk : public QObject
{
    Q_OBJECT

private slots:
    // One printed line: its width takes `scale` of the area unless the area's height limits it;
    // it is centred across and down.
    void oneLineIsScaledAndCentred_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<double>("expected");
        QTest::newRow("by the width") << 800.0 << 0.92 << kSquareArea << 0.92 * 864 / 800;
        QTest::newRow("a smaller scale") << 800.0 << 0.4 << kSquareArea << 0.4 * 864 / 800;
        QTest::newRow("by the height") << 60.0 << 1.0 << QRectF(0, 0, 864, 100) << 0.95 * 100 / 40;
    }
    void oneLineIsScaledAndCentred()
    {
        QFETCH(double, width);
        QFETCH(double, scale);
        QFETCH(QRectF, area);
        QFETCH(double, expected);
        const auto map = cardTestMap({lineBox(4, width, 1)});
        const CardInkLayout layout = layoutCardInk(*map, {1}, area, scale);
        QCOMPARE(layout.lines.size(), 1);
        QCOMPARE(layout.scale, expected);
        QCOMPARE(layout.gap, 0.0);
        const CardInkLine& line = layout.lines.first();
        const double centreX = line.bounds.centreX() * kMapWidth * layout.scale + line.dx;
        const double centreY = line.bounds.centreY() * kMapHeight * layout.scale + line.dy;
        QVERIFY(qAbs(centreX - area.center().x()) < 1e-6);
        QVERIFY(qAbs(centreY - area.center().y()) < 1e-6);
        QCOMPARE(suggestMushafCardShape(*map, {1}), MushafCardShape::square);
    }

    // Lines spread by what is left of 86 % of the area's height, at most half a pitch each; a
    // narrow last line keeps the offset of its neighbour.
    void linesAreSpreadAndANarrowLineKeepsItsPlace_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<bool>("spread");
        QTest::newRow("a tall area") << kTallArea << true;
        QTest::newRow("a block that fills the area") << QRectF(0, 0, 864, 200) << false;
    }
    void linesAreSpreadAndANarrowLineKeepsItsPlace()
    {
        QFETCH(QRectF, area);
        QFETCH(bool, spread);
        // Two full lines, then the ayah's end at the right of the third (right to left).
        const auto map = cardTestMap({lineBox(2, 600, 0), lineBox(3, 560, 0, 520), lineBox(4, 120, 0, 740)});
        const CardInkLayout layout = layoutCardInk(*map, {0}, area, 0.92);
        QCOMPARE(layout.lines.size(), 3);
        const double halfPitch = 0.05 * kMapHeight * layout.scale * 0.5;
        if (spread)
            QCOMPARE(layout.gap, halfPitch);
        else
            QCOMPARE(layout.gap, 0.0);
        // Each line's place is its printed one, scaled, plus the gaps above it.
        QCOMPARE(layout.lines.at(1).dy - layout.lines.at(0).dy, layout.gap);
        QCOMPARE(layout.lines.at(1).dx, area.center().x() - 520 * layout.scale);
        QCOMPARE(layout.lines.at(2).dx, layout.lines.at(1).dx);
        QCOMPARE(suggestMushafCardShape(*map, {0}), MushafCardShape::portrait);
    }

    void theShapeFollowsThePrintedLines_data()
    {
        QTest::addColumn<QList<InkBox>>("boxes");
        QTest::addColumn<int>("shape");
        QTest::newRow("one line") << QList<InkBox>{lineBox(1, 900)} << int(MushafCardShape::square);
        QTest::newRow("two long lines") << QList<InkBox>{lineBox(1, 900), lineBox(2, 900)} << int(MushafCardShape::square);
        QTest::newRow("three lines") << QList<InkBox>{lineBox(1, 600), lineBox(2, 600), lineBox(3, 300)}
                                     << int(MushafCardShape::portrait);
        // 990 wide over a block of 190 units: wider than 3.4 blocks.
        QTest::newRow("three very wide lines") << QList<InkBox>{lineBox(1, 990), lineBox(2, 990), lineBox(3, 990)}
                                               << int(MushafCardShape::square);
        QTest::newRow("no ink of the ayah") << QList<InkBox>{lineBox(1, 600, 2)} << int(MushafCardShape::square);
    }
    void theShapeFollowsThePrintedLines()
    {
        QFETCH(QList<InkBox>, boxes);
        QFETCH(int, shape);
        const auto map = cardTestMap(boxes);
        QCOMPARE(suggestMushafCardShape(*map, {0}), MushafCardShape(shape));
        MushafCardSubject subject;
        subject.inkMap = map;
        subject.ayahIndices = {0};
        QCOMPARE(suggestedMushafCardShape(subject), MushafCardShape(shape));
        subject.text = QStringLiteral("نص");
        QCOMPARE(suggestedMushafCardShape(subject), MushafCardShape::square);
    }

    void aSubjectIsTypesetWithoutInk_data()
    {
        QTest::addColumn<bool>("map");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QString>("text"); // "-" for none
        QTest::addColumn<bool>("typeset");
        QTest::newRow("ink and a blank text") << true << QList<int>{3} << QStringLiteral("  ") << false;
        QTest::newRow("ink and a text") << true << QList<int>{3} << QStringLiteral("x") << true;
        QTest::newRow("ink alone") << true << QList<int>{3} << QStringLiteral("-") << false;
        QTest::newRow("no ayah") << true << QList<int>{} << QStringLiteral("-") << true;
        QTest::newRow("no map") << false << QList<int>{3} << QStringLiteral("-") << true;
    }
    void aSubjectIsTypesetWithoutInk()
    {
        QFETCH(bool, map);
        QFETCH(QList<int>, indices);
        QFETCH(QString, text);
        QFETCH(bool, typeset);
        MushafCardSubject subject;
        if (map)
            subject.inkMap = cardTestMap({});
        subject.ayahIndices = indices;
        if (text != u"-")
            subject.text = text;
        QCOMPARE(subject.isSet(), typeset);
        QCOMPARE(subject.ayahIndex(), indices.isEmpty() ? -1 : indices.first());
    }

    // A contour that reads past the path text, or an ayah that is not among the keys, is left
    // out; what remains is drawn.
    void aDamagedMapIsReadWithinItsEnds()
    {
        const auto map = cardTestMap({lineBox(2, 800, 0), lineBox(3, 700, 1)});
        MushafInkContour past = map->contours.first();
        past.start = int(map->pathData.size()) - 3;
        past.end = int(map->pathData.size()) + 40;
        past.line = 5;
        map->contours << past;
        MushafInkContour stranger = map->contours.first();
        stranger.ayah = 9;
        stranger.line = 6;
        map->contours << stranger;
        const QMap<int, MushafInkRect> lines = cardLineBounds(*map, {0, 9, -4});
        QCOMPARE(lines.keys(), QList<int>{2});
        MushafCardSubject subject;
        subject.inkMap = map;
        subject.ayahIndices = {0, 9, -4};
        QImage image(1080, 1080, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCardAyah(painter, kSquareArea, subject, MushafCardOptions(), {Qt::black, Qt::darkYellow, Qt::white});
        painter.end();
        QVERIFY(inkPixels(image, kSquareArea.toRect()) > 1000);
    }

    // With the marker on, the number inside the roundel is drawn; with it off, neither it nor
    // the roundel.
    void theMarkerCarriesTheNumber()
    {
        QList<InkBox> boxes{lineBox(2, 600, 0, 600)};
        boxes.append({QRectF(200, 275, 20, 20), 2, 0, MushafInkKind::numeral});
        const auto map = cardTestMap(boxes);
        MushafCardSubject subject;
        subject.inkMap = map;
        subject.ayahIndices = {0};
        const auto draw = [&](bool marker) {
            MushafCardOptions options;
            options.showMarker = marker;
            QImage image(1080, 1080, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            paintCardAyah(painter, kSquareArea, subject, options, {Qt::black, Qt::darkYellow, std::nullopt});
            return image;
        };
        const int with = inkPixels(draw(true), kSquareArea.toRect());
        const int without = inkPixels(draw(false), kSquareArea.toRect());
        QVERIFY2(with > without, qPrintable(QStringLiteral("%1 vs %2").arg(with).arg(without)));
    }

    // A text that fits at the largest size is set just under 0.2 of the width times the scale,
    // the scale kept within 0.2..1; a long one is set smaller.
    void typesetTextFitsTheArea_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor");
        QTest::newRow("scale 0.92") << 0.92 << 0.92;
        QTest::newRow("scale 0.1 read as 0.2") << 0.1 << 0.2;
        QTest::newRow("scale 1.5 read as 1") << 1.5 << 1.0;
    }
    void typesetTextFitsTheArea()
    {
        QFETCH(double, scale);
        QFETCH(double, factor);
        const QString shortText = QStringLiteral("الٓمٓ");
        const double size = fitCardTextSize(shortText, kSquareArea, scale);
        const double top = 0.2 * kSquareArea.width() * factor;
        QVERIFY2(size < top && size > 0.995 * top, qPrintable(QString::number(size)));
        QString longText;
        for (int i = 0; i < 40; ++i)
            longText += QStringLiteral("ذَٰلِكَ ٱلۡكِتَٰبُ لَا رَيۡبَۛ فِيهِۛ ");
        const double small = fitCardTextSize(longText, kSquareArea, 1.0);
        QVERIFY(small < 0.1 * kSquareArea.width());
        QVERIFY(cardTextHeight(longText, kSquareArea.width(), small) <= kSquareArea.height());
    }
};

QTEST_MAIN(TestCardInk)
#include "tst_card_ink.moc"
