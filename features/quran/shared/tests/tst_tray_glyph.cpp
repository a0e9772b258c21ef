/*
 * Checks the tray glyphs from name and markup to SVG, compiled picture and painted pixels, then
 * the rules of the action rows and grids that show them. A glyph's SVG is compiled to a byte
 * stream, decoded into a picture and drawn, so one test covers that whole path. The picture cache
 * and the numerals setting outlive a single test; the tests that use them clear or restore them.
 * The remaining tests compare plain function results with fixed tables.
 */
#include "core/numerals/numerals.h"
#include "features/quran/shared/action_grid.h"
#include "features/quran/shared/card_action_row.h"
#include "features/quran/shared/tray_glyph.h"
#include "features/quran/shared/tray_glyph_icon.h"

#include "packages/vector_stream/vector_stream.h"

#include <QtCore/QSet>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

// Lets a list of grid parts be a column of the data table.
Q_DECLARE_METATYPE(QList<sq::ActionGridPart>)

class TestTrayGlyph : public QObject
{
    Q_OBJECT

private slots:
    void everyGlyphHasANameAndMarkup();
    void onlyPlayAndPauseAreSmaller();
    void svgWritesTheColourAndOpacityExactly_data();
    void svgWritesTheColourAndOpacityExactly();
    void everyGlyphCompilesAndDrawsInsideItsSquare();
    void picturesAreCompiledOncePerGlyphAndColour();
    void badgeComesFromTheCountOrTheSubtitle_data();
    void badgeComesFromTheCountOrTheSubtitle();
    void runsOfRowsBecomeGrids_data();
    void runsOfRowsBecomeGrids();
    void gridLinesKeepTheirWidths();
    void iconGlyphsMapToTrayGlyphs_data();
    void iconGlyphsMapToTrayGlyphs();
    void dimmedRowsAndTiles();
};

void TestTrayGlyph::everyGlyphHasANameAndMarkup()
{
    const QList<TrayGlyph> glyphs = allTrayGlyphs();
    // A glyph added to the list or taken from it needs both this number and the one after the loop
    // changed.
    QCOMPARE(glyphs.size(), 47);
    QSet<QString> names;
    for (TrayGlyph g : glyphs) {
        const QString name = trayGlyphName(g);
        QVERIFY(!name.isEmpty());
        QVERIFY2(name.front().isLower(), qPrintable(name));
        names.insert(name);
        // Name and lookup must be inverse to each other: looking up a glyph's name gives that same
        // glyph.
        QCOMPARE(trayGlyphNamed(name), std::optional<TrayGlyph>(g));
        QVERIFY2(trayGlyphMarkup(g).startsWith(u'<'), qPrintable(name));
    }
    // The set drops duplicates, so 47 entries prove that no two glyphs share a name.
    QCOMPARE(names.size(), 47);
    QCOMPARE(trayGlyphName(TrayGlyph::ArrowRightLeft), u"arrowRightLeft"_s);
    QCOMPARE(trayGlyphName(TrayGlyph::Type), u"type"_s);
    // An unknown or empty name gives no glyph, not a default one.
    QVERIFY(!trayGlyphNamed(u"nothing"));
    QVERIFY(!trayGlyphNamed(u""));
}

void TestTrayGlyph::onlyPlayAndPauseAreSmaller()
{
    for (TrayGlyph g : allTrayGlyphs())
        QCOMPARE(trayGlyphIsSmallerPlay(g), g == TrayGlyph::Play || g == TrayGlyph::Pause);
    // The filled ones are the transport shapes; every other glyph is strokes only.
    for (TrayGlyph g : allTrayGlyphs()) {
        // The fill is recognised by its exact attribute text, so markup that wrote the same fill
        // in another form would fail here. The two skip glyphs are filled but keep the normal
        // size, which is why this list is longer than the one above.
        const bool filled = trayGlyphMarkup(g).contains(u"fill=\"currentColor\""_s);
        const bool transport = g == TrayGlyph::Play || g == TrayGlyph::Pause || g == TrayGlyph::SkipBack
                               || g == TrayGlyph::SkipForward;
        QCOMPARE(filled, transport);
    }
}

void TestTrayGlyph::svgWritesTheColourAndOpacityExactly_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("alpha");
    // The colour is written as six lower-case digits without alpha; the opacity goes into its own
    // attributes with three decimals.
    QTest::newRow("opaque") << QColor(0x1A, 0xBC, 0xEF) << u"#1abcef"_s << u"1.000"_s;
    // The alpha must not pass through 8 bits on its way: 128/255 would be written as 0.502 instead
    // of 0.500.
    QTest::newRow("half") << QColor::fromRgbF(1, 0, 0, 0.5) << u"#ff0000"_s << u"0.500"_s;
    QTest::newRow("clear") << QColor(0, 0, 0, 0) << u"#000000"_s << u"0.000"_s;
}

void TestTrayGlyph::svgWritesTheColourAndOpacityExactly()
{
    QFETCH(QColor, color);
    QFETCH(QString, hex);
    QFETCH(QString, alpha);
    const QString svg = trayGlyphSvg(TrayGlyph::Play, color);
    // The colour fills both stroke and color, and the opacity both stroke-opacity and
    // fill-opacity, so strokes and fills fade alike. Only the opening tag is compared; the glyph's
    // shapes follow it.
    const QString expected
        = uR"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="%1" stroke-opacity="%2" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" color="%1" fill-opacity="%2">)"_s
              .arg(hex, alpha);
    QVERIFY2(svg.startsWith(expected), qPrintable(svg));
    QVERIFY(svg.endsWith(u"</svg>"_s));
    // The placeholder colour must be replaced throughout. Play is a filled glyph, so its fill has
    // to carry the written colour.
    QVERIFY(!svg.contains(u"currentColor"_s));
    QVERIFY(svg.contains(u"fill=\"%1\""_s.arg(hex)));
}

void TestTrayGlyph::everyGlyphCompilesAndDrawsInsideItsSquare()
{
    for (TrayGlyph g : allTrayGlyphs()) {
        // The same steps for each glyph: SVG text to UTF-8, to stream, through the builder, to a
        // picture. The expected size of 24 by 24 matches the SVG's viewBox.
        const QByteArray stream = compileSvgToVectorStream(trayGlyphSvg(g, Qt::black).toUtf8());
        VectorPictureBuilder builder;
        decodeVectorStream(stream, builder);
        const auto picture = builder.take();
        QCOMPARE(picture->size(), QSizeF(24, 24));
        QVERIFY2(picture->drawCount() > 0, qPrintable(trayGlyphName(g)));

        // Twice the glyph's own size, on a transparent ground, so that a pixel's alpha alone tells
        // whether it was drawn on.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture->paint(painter, QRectF(0, 0, 48, 48));
        // The painter is ended before the pixels are read, so the drawing is complete in the
        // image.
        painter.end();
        // Counts pixels more than half opaque; each comparison adds 0 or 1. The count must lie
        // above 30 and below 48 * 48 * 0.6 = 1382.4, which catches both an empty glyph and one
        // drawn as a solid block.
        int inked = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        // Something visible, and far from a filled square.
        QVERIFY2(inked > 30 && inked < 48 * 48 * 0.6, qPrintable(trayGlyphName(g) + u' ' + QString::number(inked)));
    }
}

void TestTrayGlyph::picturesAreCompiledOncePerGlyphAndColour()
{
    // The cache and its counter are shared by the whole process, so without this the counts below
    // would depend on what ran before.
    TrayGlyphPictures::clear();
    const QColor ink(10, 20, 30);
    const auto first = TrayGlyphPictures::picture(TrayGlyph::Bookmark, ink);
    QCOMPARE(TrayGlyphPictures::compiled(), 1);
    // The repeated request returns an equal result and leaves the counter at 1, so nothing was
    // compiled again.
    QCOMPARE(TrayGlyphPictures::picture(TrayGlyph::Bookmark, ink), first);
    QCOMPARE(TrayGlyphPictures::compiled(), 1);
    // One step of blue, another glyph and another alpha are three new keys, which raises the
    // counter from 1 to 4.
    TrayGlyphPictures::picture(TrayGlyph::Bookmark, QColor(10, 20, 31));
    TrayGlyphPictures::picture(TrayGlyph::BookmarkSaved, ink);
    QColor halfInk = ink;
    halfInk.setAlpha(128);
    TrayGlyphPictures::picture(TrayGlyph::Bookmark, halfInk);
    QCOMPARE(TrayGlyphPictures::compiled(), 4);
    // The key is the glyph's name and the colour with its alpha as one decimal number: here
    // 0xFF0A141E, so "bookmark-4278850590". The alpha in it keeps ink and halfInk apart.
    QCOMPARE(TrayGlyphPictures::keyOf(TrayGlyph::Bookmark, ink), u"bookmark-%1"_s.arg(ink.rgba()));
    // The stroke keeps the colour's opacity.
    const auto half = TrayGlyphPictures::picture(TrayGlyph::Bookmark, halfInk);
    // An alpha of 128 must come through the SVG's three-decimal opacity unchanged: 128/255 is
    // written as 0.502, and 0.502 * 255 rounds back to 128.
    for (QRgb c : half->drawnColours())
        QCOMPARE(qAlpha(c), 128);
}

void TestTrayGlyph::badgeComesFromTheCountOrTheSubtitle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("eastern");
    QTest::addColumn<QString>("badge");
    // A count of 0 or more decides alone; the rows with -1 stand for no count and fall back to the
    // number that opens the subtitle.
    QTest::newRow("count wins") << 3 << u"12 قولًا"_s << false << u"3"_s;
    QTest::newRow("count 5 through the numerals") << 5 << QString() << false << u"5"_s;
    QTest::newRow("count 5 in eastern digits") << 5 << QString() << true << u"٥"_s;
    QTest::newRow("western number and a space") << -1 << u"12 قولًا"_s << false << u"12"_s;
    QTest::newRow("eastern digits as written") << -1 << u"١٢ آية"_s << false << u"١٢"_s;
    // The numerals setting changes only a badge made from the count; digits taken from the
    // subtitle stay as written.
    QTest::newRow("western digits stay western") << -1 << u"12 قولًا"_s << true << u"12"_s;
    // The number must be followed by white space, and a no-break space is enough. A subtitle that
    // is only a number gives no badge either.
    QTest::newRow("no space after it") << -1 << u"12آية"_s << false << QString();
    QTest::newRow("a no-break space after it") << -1 << u"١٢\u00A0آية"_s << false << u"١٢"_s;
    QTest::newRow("only the number") << -1 << u"12"_s << false << QString();
    QTest::newRow("words first") << -1 << u"لا يوجد لهذه الآية"_s << false << QString();
    // Zero is a given count: it hides the badge and does not fall back to the 12 in the subtitle.
    QTest::newRow("zero count, numbered subtitle") << 0 << u"12 قولًا"_s << false << QString();
}

void TestTrayGlyph::badgeComesFromTheCountOrTheSubtitle()
{
    QFETCH(int, count);
    QFETCH(QString, subtitle);
    QFETCH(bool, eastern);
    QFETCH(QString, badge);
    // The setting is global, so it is reset before the comparison: a failing QCOMPARE leaves the
    // function at once and would carry eastern digits into later tests.
    setNumeralsUseEastern(eastern);
    const QString shown = CardActionRows::badge(count, subtitle);
    setNumeralsUseEastern(false);
    QCOMPARE(shown, badge);
}

void TestTrayGlyph::runsOfRowsBecomeGrids_data()
{
    QTest::addColumn<QList<bool>>("isRow");
    QTest::addColumn<QList<ActionGridPart>>("parts");
    // Neighbouring rows join into one part that lists their indexes and has -1 as its view; a view
    // gives a part with no rows and its own index. Indexes count through the whole input, so the
    // last two rows are 5 and 6.
    QTest::newRow("header, three rows, a view, two rows")
        << QList<bool>{false, true, true, true, false, true, true}
        << QList<ActionGridPart>{{{}, 0}, {{1, 2, 3}, -1}, {{}, 4}, {{5, 6}, -1}};
    QTest::newRow("rows only") << QList<bool>{true, true} << QList<ActionGridPart>{{{0, 1}, -1}};
    QTest::newRow("views only") << QList<bool>{false, false} << QList<ActionGridPart>{{{}, 0}, {{}, 1}};
    // No input gives no parts, not one empty grid.
    QTest::newRow("nothing") << QList<bool>{} << QList<ActionGridPart>{};
}

void TestTrayGlyph::runsOfRowsBecomeGrids()
{
    QFETCH(QList<bool>, isRow);
    QFETCH(QList<ActionGridPart>, parts);
    QCOMPARE(arrangeActionGrid(isRow), parts);
}

void TestTrayGlyph::gridLinesKeepTheirWidths()
{
    // Seven cells in three columns need three lines, and the last is filled up with -1 so that
    // cell 6 stays one column wide instead of stretching.
    const QList<QList<int>> lines = actionGridLines(7, 3);
    QCOMPARE(lines, (QList<QList<int>>{{0, 1, 2}, {3, 4, 5}, {6, -1, -1}}));
    // A full line is not followed by a line of fillers.
    QCOMPARE(actionGridLines(3, 3).size(), 1);
    // The lower height of 66 needs both two columns and the flag; either one missing gives 78. Of
    // the two column counts tested, only one column has a fixed height.
    QCOMPARE(cardActionCellMinHeight(1, true), 78.0);
    QCOMPARE(cardActionCellMinHeight(2, true), 66.0);
    QCOMPARE(cardActionCellMinHeight(2, false), 78.0);
    QVERIFY(cardActionCellFixedHeight(1));
    QVERIFY(!cardActionCellFixedHeight(2));

    const ActionPanelDecoration light = actionPanelDecoration(QColor(20, 30, 40), false);
    QCOMPARE(light.fill, QColor::fromRgbF(1, 1, 1, 0.7f));
    // The border keeps the given ink at an alpha of 0.09 in light, 22.95 rounded to 23, and 0.12
    // in dark, 30.6 rounded to 31. The hairlines between cells use the same two values, so they
    // match the panel's edge.
    QCOMPARE(light.border.alpha(), qRound(0.09 * 255));
    QCOMPARE(light.radius, 16.0);
    QCOMPARE(light.borderWidth, 0.5);
    const ActionPanelDecoration dark = actionPanelDecoration(QColor(220, 210, 200), true);
    QCOMPARE(dark.fill, QColor::fromRgbF(1, 1, 1, 0.05f));
    QCOMPARE(dark.border.alpha(), qRound(0.12 * 255));
    QCOMPARE(actionGridHairline(QColor(220, 210, 200), true).alpha(), qRound(0.12 * 255));
    QCOMPARE(actionGridHairline(QColor(20, 30, 40), false).alpha(), qRound(0.09 * 255));
}

void TestTrayGlyph::iconGlyphsMapToTrayGlyphs_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<TrayGlyph>("glyph");
    QTest::newRow("open book") << 0xF518 << false << TrayGlyph::BookOpen;
    // The same code point gives different glyphs by the regular flag: 0xF025 has an entry only as
    // regular, so its solid form gets BookText, the answer for whatever the table lacks.
    QTest::newRow("headphones, regular") << 0xF025 << true << TrayGlyph::Headphones;
    QTest::newRow("headphones, solid") << 0xF025 << false << TrayGlyph::BookText;
    QTest::newRow("bookmark, regular") << 0xF02E << true << TrayGlyph::Bookmark;
    QTest::newRow("bookmark, solid") << 0xF02E << false << TrayGlyph::BookText;
    QTest::newRow("saved bookmark") << 0xE0BB << false << TrayGlyph::BookmarkSaved;
    QTest::newRow("pen tool") << 0xF5AD << false << TrayGlyph::PenTool;
    QTest::newRow("not in the table") << 0xF000 << false << TrayGlyph::BookText;
}

void TestTrayGlyph::iconGlyphsMapToTrayGlyphs()
{
    QFETCH(int, codePoint);
    QFETCH(bool, regular);
    QFETCH(TrayGlyph, glyph);
    QCOMPARE(trayGlyphFor(codePoint, regular), glyph);
}

void TestTrayGlyph::dimmedRowsAndTiles()
{
    QCOMPARE(CardActionRows::rowOpacity(true), 0.45);
    QCOMPARE(CardActionRows::cellOpacity(true), 0.4);
    QCOMPARE(CardActionRows::rowOpacity(false), 1.0);
    CardActionRow row;
    row.title = u"التفسير"_s;
    row.subtitle = u"الميسر"_s;
    row.ink = Qt::red;
    // Title and subtitle are joined by the Arabic comma and a space.
    QCOMPARE(row.accessibleLabel(), u"التفسير، الميسر"_s);
    // Without an icon colour of its own the row shows its icon in ink; once iconColor is set, it
    // takes precedence.
    QCOMPARE(row.shownIconColor(), QColor(Qt::red));
    row.iconColor = QColor(Qt::blue);
    QCOMPARE(row.shownIconColor(), QColor(Qt::blue));
}

QTEST_MAIN(TestTrayGlyph)
#include "tst_tray_glyph.moc"
