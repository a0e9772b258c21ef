/*
 * Checks a share card from choosing its colours and dividing its space to the finished pixels. The
 * early tests call the colour and layout steps directly and compare their numbers; the later ones
 * render whole images and sample single points. Layout works in card units, 1080 across, while the
 * image has twice as many pixels, so sample points are layout positions doubled. Flat photos and
 * simple rectangles keep the expected colour at each point exact.
 */
#include "packages/mushaf_share/card_renderer.h"
#include "packages/mushaf_share/share_backgrounds.h"
#include "packages/mushaf_share/svg_document.h"
#include "packages/mushaf_share/tests/card_test_map.h"

#include "core/theme/mushaf_palettes.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// The lookup is dereferenced unchecked, so the name must be that of a built-in palette.
MushafInks rendererInks(const char* palette)
{
    return MushafInks::of(*MushafPalettes::builtInById(QString::fromLatin1(palette)));
}

// Having a text makes this subject typeset, so no ink map is needed; the caption lets the layout
// reserve room for one.
MushafCardSubject rendererSubject()
{
    MushafCardSubject subject;
    subject.text = QStringLiteral("الٓمٓ");
    subject.caption = QStringLiteral("سُورَةُ البقرة ﴿١﴾");
    return subject;
}

// A single colour throughout means that scaling or cropping the photo to a card's shape cannot
// change the value of a sampled pixel.
QImage uniformPhoto(QColor colour)
{
    QImage image(72, 128, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestCardRenderer : public QObject
{
    Q_OBJECT

private slots:
    // The ink, veil and halo a card picks by its ground.
    void coloursFollowTheGround_data()
    {
        QTest::addColumn<QString>("background"); // "" for the paper
        QTest::addColumn<double>("luminance");   // -1 for none measured
        QTest::addColumn<QString>("palette");
        QTest::addColumn<bool>("darkInk");
        QTest::addColumn<QColor>("veil");        // invalid: none
        QTest::addColumn<QColor>("halo");        // invalid: none
        const QColor none;
        // The catalogue's 0.693 counts as light, so the ink is dark and both veil and halo are
        // white.
        QTest::newRow("a light photo (0.693)") << "desert-dunes_01" << -1.0 << "default_light" << true << QColor(Qt::white)
                                               << QColor(Qt::white);
        QTest::newRow("the night photo (0.105)") << "libya-isha_1" << -1.0 << "default_light" << false
                                                 << QColor(Qt::black) << QColor(Qt::black);
        // With no measure and no catalogue entry to ask, the photo is treated as dark and gets
        // white ink over a black veil.
        QTest::newRow("a photo of the user's, unmeasured") << "file:/p.jpg" << -1.0 << "default_light" << false
                                                           << QColor(Qt::black) << QColor(Qt::black);
        QTest::newRow("a photo of the user's, bright") << "file:/p.jpg" << 0.8 << "default_light" << true
                                                       << QColor(Qt::white) << QColor(Qt::white);
        // The measured 0.2 wins over the catalogue's 0.693 and flips the card from dark ink to
        // white.
        QTest::newRow("a measure beats the catalogue") << "desert-dunes_01" << 0.2 << "default_light" << false
                                                       << QColor(Qt::black) << QColor(Qt::black);
        // On paper the palette decides the ink, and there is neither veil nor halo because no
        // picture competes with the text.
        QTest::newRow("light paper") << "" << -1.0 << "default_light" << true << none << none;
        QTest::newRow("dark paper") << "" << -1.0 << "default_dark" << false << none << none;
    }
    void coloursFollowTheGround()
    {
        QFETCH(QString, background);
        QFETCH(double, luminance);
        QFETCH(QString, palette);
        QFETCH(bool, darkInk);
        QFETCH(QColor, veil);
        QFETCH(QColor, halo);
        MushafCardOptions options;
        options.backgroundId = background.isEmpty() ? std::nullopt : std::optional(background);
        // The -1 of the table is not passed on; the options keep their default of no measure.
        if (luminance >= 0)
            options.backgroundLuminance = luminance;
        // The temporary byte array lives until the end of this statement, long enough for the
        // helper to copy the name into a string.
        const MushafInks inks = rendererInks(palette.toLatin1().constData());
        const CardColours colours = cardColours(options, inks, !background.isEmpty());
        QCOMPARE(colours.darkInk, darkInk);
        // Dark ink is the palette's text colour, but light ink is plain white, on dark paper too.
        QCOMPARE(colours.ink, darkInk ? QColor::fromRgb(inks.text) : QColor(Qt::white));
        // An absent colour becomes an invalid one, which is how the table spells "none".
        QCOMPARE(colours.veil.value_or(QColor()), veil);
        QCOMPARE(colours.halo.value_or(QColor()), halo);
        // On a photo the accent is one fixed colour whatever the palette; on paper it is the
        // palette's gold.
        QCOMPARE(colours.accent, background.isEmpty() ? QColor::fromRgb(inks.gold) : QColor(0xD8, 0xB2, 0x67));
    }

    void theLayoutLeavesRoomForCaptionAndMark_data()
    {
        QTest::addColumn<bool>("caption");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("captionBottom");
        // With both on, the text ends at 815.4: the caption costs it 108 and the mark another 81.
        // The mark lifts the caption's own bottom by 73.44, from 1004.4 to 930.96.
        QTest::newRow("both") << true << true << 1080 - 75.6 - 108 - 81.0 << 1080 - 75.6 - 73.44;
        QTest::newRow("caption alone") << true << false << 1080 - 75.6 - 108 << 1080 - 75.6;
        QTest::newRow("neither") << false << false << 1080 - 75.6 << 1080 - 75.6;
    }
    void theLayoutLeavesRoomForCaptionAndMark()
    {
        QFETCH(bool, caption);
        QFETCH(bool, mark);
        QFETCH(double, bottom);
        QFETCH(double, captionBottom);
        MushafCardOptions options;
        options.showCaption = caption;
        options.showMark = mark;
        const CardLayout layout = cardLayout(options, rendererSubject(), QSizeF(1080, 1080));
        QCOMPARE(layout.textArea, QRectF(QPointF(108, 108), QPointF(972, bottom)));
        QCOMPARE(layout.captionBottom, captionBottom);
        // The mark's bottom stays at 1004.4 in every row, even where the mark is off.
        QCOMPARE(layout.markBottom, 1080 - 75.6);
        QVERIFY(!layout.headerBox);
    }

    // A header as wide as the card would make it taller than 0.2 H: it is shrunk to that
    // height and centred; the text starts half a margin below it.
    void aTallHeaderIsShrunk()
    {
        MushafCardSubject subject = rendererSubject();
        // The box is given in fractions of the page: 0.8 of 1000 by 0.2 of 1500 is 800 by 300. At
        // the text's width of 864 that would stand 324 high, above the limit of 0.2 × 1080 = 216,
        // so the height rules and the width becomes 576.
        subject.header = MushafCardHeader{QRectF(0.1, 0.1, 0.8, 0.2), QSizeF(1000, 1500), {}};
        MushafCardOptions options;
        options.showHeader = true;
        const QSizeF size(1080, 1080);
        const CardLayout layout = cardLayout(options, subject, size);
        QVERIFY(layout.headerBox);
        const double aspect = 800.0 / 300.0;
        QCOMPARE(layout.headerBox->height(), 216.0);
        QCOMPARE(layout.headerBox->width(), aspect * 216);
        QCOMPARE(layout.headerBox->center().x(), 540.0);
        QCOMPARE(layout.headerBox->top(), 86.4);
        // The text moves down from its usual 108 to 356.4.
        QCOMPARE(layout.textArea.top(), 86.4 + 216 + 54);
        // The subject still has its header, so this shows that the option alone suppresses the
        // box.
        options.showHeader = false;
        QVERIFY(!cardLayout(options, subject, size).headerBox);
    }

    // The header is cut from every path but the paper whose contour overlaps the box, its
    // border included; a path is kept with its fill rule, role and literal.
    void theHeaderIsCutFromTheArt()
    {
        // With a page of 1000 by 1000, the fractions passed below become the box 100..900 by
        // 100..200, against which each contour is placed.
        const QString svg = QStringLiteral(
            "<svg viewBox=\"0 0 1000 1000\">"
            "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M0 0H1000V1000H0Z\"/>"
            // The band (100..900 × 100..200) and, in the same path, a contour far below.
            "<path fill=\"var(--mushaf-gold,#B8912F)\" d=\"M100 100H900V200H100Z M100 600H900V700H100Z\"/>"
            // Touching the box's bottom edge only, and just below it.
            "<path fill=\"var(--mushaf-green,#5A964D)\" fill-rule=\"nonzero\" d=\"M400 200H600V260H400Z\"/>"
            "<path fill=\"var(--mushaf-text,#101010)\" d=\"M400 201H600V260H400Z\"/>"
            "<path fill=\"#123456\" d=\"M120 120H180V180H120Z\"/>"
            "</svg>");
        const auto art = readMushafSvg(svg);
        QVERIFY(art);
        const MushafCardHeader header = MushafCardHeader::fromArtwork(*art, QRectF(0.1, 0.1, 0.8, 0.1));
        QCOMPARE(header.pageSize, QSizeF(1000, 1000));
        // Gold, green and the literal colour remain. The paper overlaps the box but is skipped for
        // its role, and the text path starts at 201, one unit past the edge; the green one starts
        // at 200 and counts as touching.
        QCOMPARE(header.paths.size(), 3);
        QCOMPARE(header.paths[0].role, MushafLayerRole::gold);
        QCOMPARE(header.paths[0].path.boundingRect(), QRectF(100, 100, 800, 100)); // the far contour left out
        // The gold path names no fill rule and comes out as odd-even; the green one asks for
        // nonzero and becomes winding.
        QCOMPARE(header.paths[0].path.fillRule(), Qt::OddEvenFill);
        QCOMPARE(header.paths[1].role, MushafLayerRole::green);
        QCOMPARE(header.paths[1].path.fillRule(), Qt::WindingFill);
        QCOMPARE(header.paths[2].role, MushafLayerRole::literal);
        QCOMPARE(header.paths[2].literal, std::optional<QRgb>(qRgb(0x12, 0x34, 0x56)));
        QCOMPARE(header.aspect(), 8.0);
    }

    // The header lands on its box in the colours of its ground: on paper the palette's gold
    // and green, on a photo the accent for both; nothing of it is drawn with the header off.
    void theHeaderIsPaintedByRole()
    {
        MushafCardSubject subject = rendererSubject();
        MushafCardHeader header;
        // The box starts at the page's origin and is 1000 by 100 units, so the two rectangles
        // below fill its left and right halves exactly.
        header.box = QRectF(0, 0, 1, 0.1);
        header.pageSize = QSizeF(1000, 1000);
        QPainterPath gold;
        gold.addRect(0, 0, 500, 100);
        QPainterPath green;
        green.addRect(500, 0, 500, 100);
        header.paths = {{std::nullopt, gold, MushafLayerRole::gold}, {std::nullopt, green, MushafLayerRole::green}};
        subject.header = header;
        MushafCardOptions options;
        options.showHeader = true;
        options.backgroundId.reset();
        options.showCaption = false;
        const MushafInks inks = rendererInks("default_light");
        const CardLayout layout = cardLayout(options, subject, QSizeF(1080, 1080));
        QVERIFY(layout.headerBox);
        // A quarter of the width either side of the centre is the middle of each half, well away
        // from the seam. Reading the box from the layout keeps the test independent of where the
        // header is placed; doubling turns card units into pixels.
        const QPoint left = (layout.headerBox->center() + QPointF(-layout.headerBox->width() / 4, 0)).toPoint() * 2;
        const QPoint right = (layout.headerBox->center() + QPointF(layout.headerBox->width() / 4, 0)).toPoint() * 2;
        // Right to left does not apply to art: the first half of the page is the left.
        const QImage paper = renderMushafCardNow(QImage(), options, inks, subject);
        // The pixel read back is opaque, so the ink needs its alpha bits set before the two can be
        // equal.
        QCOMPARE(paper.pixel(left), inks.gold | 0xFF000000u);
        QCOMPARE(paper.pixel(right), inks.green | 0xFF000000u);
        options.backgroundId = QStringLiteral("libya-isha_1");
        // Without dimming over a black photo, neither veil nor picture can be mistaken for the
        // accent.
        options.dim = 0;
        const QImage photo = renderMushafCardNow(uniformPhoto(Qt::black), options, inks, subject);
        // Building a QColor from a pixel ignores the alpha, so nothing has to be set here as it
        // was above.
        QCOMPARE(QColor(photo.pixel(left)), QColor(0xD8, 0xB2, 0x67));
        QCOMPARE(QColor(photo.pixel(right)), QColor(0xD8, 0xB2, 0x67));
        options.showHeader = false;
        options.backgroundId.reset();
        const QImage none = renderMushafCardNow(QImage(), options, inks, subject);
        // Bare paper where the gold stood shows that the header was left undrawn, not merely
        // recoloured.
        QCOMPARE(none.pixel(left), inks.paper | 0xFF000000u);
    }

    void rendersAtTwiceTheShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QSize>("size");
        QTest::newRow("square") << int(MushafCardShape::square) << QSize(2160, 2160);
        QTest::newRow("portrait") << int(MushafCardShape::portrait) << QSize(2160, 2700);
        QTest::newRow("story") << int(MushafCardShape::story) << QSize(2160, 3840);
    }
    void rendersAtTwiceTheShape()
    {
        QFETCH(int, shape);
        QFETCH(QSize, size);
        MushafCardOptions options;
        options.shape = MushafCardShape(shape);
        const QImage image = renderMushafCardNow(QImage(), options, rendererInks("default_light"), rendererSubject());
        QCOMPARE(image.size(), size);
        // Four pixels in from the corner lies in the margin, clear of text, caption and mark, so
        // the ground shows through untouched.
        QCOMPARE(image.pixel(4, 4), rendererInks("default_light").paper | 0xFF000000u);
    }

    // dim 0 draws no veil above the text band; dim 0.45 darkens the whole photo.
    void theVeilFollowsTheDim()
    {
        const QImage photo = uniformPhoto(QColor(128, 128, 128));
        MushafCardOptions options;
        // The veil's colour follows this id's catalogue luminance and not the grey photo passed
        // in. The entry is dark, hence a black veil; a light entry would brighten the pixels and
        // fail the checks below.
        options.backgroundId = QStringLiteral("libya-isha_1");
        options.dim = 0;
        const MushafInks inks = rendererInks("default_light");
        const QImage clear = renderMushafCardNow(photo, options, inks, rendererSubject());
        QCOMPARE(QColor(clear.pixel(4, 4)), QColor(128, 128, 128));
        options.dim = 0.45;
        const QImage veiled = renderMushafCardNow(photo, options, inks, rendererSubject());
        // A black veil at 0.45 leaves 0.55 of the photo: 128 × 0.55 = 70.4, so about 70. One step
        // either way allows for rounding in the blend.
        QVERIFY(qAbs(qRed(veiled.pixel(4, 4)) - qRound(128 * 0.55)) <= 1);
        // The band behind the text darkens both.
        const int middle = clear.height() / 2;
        // Sampled at the left edge with dim 0: the band darkens the picture there too, so it
        // reaches beyond the text area, while the corner stays at 128.
        QVERIFY(qRed(clear.pixel(4, middle)) < 110);
    }

    // An ink card's lines land inside the text area, in the ink colour.
    void anInkCardDrawsItsLinesInTheArea()
    {
        // Both lines belong to ayah 0. The subject gets no text, since a text would make the card
        // typeset and leave the ink unused.
        const auto map = cardTestMap({lineBox(3, 800, 0), lineBox(4, 800, 0)});
        MushafCardSubject subject;
        subject.inkMap = map;
        subject.ayahIndices = {0};
        MushafCardOptions options;
        options.backgroundId.reset();
        // With caption and mark off, the text area runs from 108 to 1004.4, and the sample points
        // below depend on its centre at 556.2.
        options.showCaption = false;
        options.showMark = false;
        const QImage image = renderMushafCardNow(QImage(), options, rendererInks("default_light"), subject);
        const QRgb text = rendererInks("default_light").text | 0xFF000000u;
        // The first line's middle, then the gap the tall area leaves between the two.
        QCOMPARE(image.pixel(1080, 1000), text);
        QVERIFY(image.pixel(1080, 1110) != text);
        QVERIFY(image.pixel(1080, 150) != text);
    }
};

// An application object is created first, unlike in the options test, because drawing text with
// fonts requires one.
QTEST_MAIN(TestCardRenderer)
#include "tst_card_renderer.moc"
