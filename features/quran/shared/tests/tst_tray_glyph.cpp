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
    void dimmedRowsAndTiles();
};

void TestTrayGlyph::everyGlyphHasANameAndMarkup()
{
    const QList<TrayGlyph> glyphs = allTrayGlyphs();
    QCOMPARE(glyphs.size(), 47);
    QSet<QString> names;
    for (TrayGlyph g : glyphs) {
        const QString name = trayGlyphName(g);
        QVERIFY(!name.isEmpty());
        QVERIFY2(name.front().isLower(), qPrintable(name));
        names.insert(name);
        QCOMPARE(trayGlyphNamed(name), std::optional<TrayGlyph>(g));
        QVERIFY2(trayGlyphMarkup(g).startsWith(u'<'), qPrintable(name));
    }
    QCOMPARE(names.size(), 47);
    QCOMPARE(trayGlyphName(TrayGlyph::ArrowRightLeft), u"arrowRightLeft"_s);
    QCOMPARE(trayGlyphName(TrayGlyph::Type), u"type"_s);
    QVERIFY(!trayGlyphNamed(u"nothing"));
    QVERIFY(!trayGlyphNamed(u""));
}

void TestTrayGlyph::onlyPlayAndPauseAreSmaller()
{
    for (TrayGlyph g : allTrayGlyphs())
        QCOMPARE(trayGlyphIsSmallerPlay(g), g == TrayGlyph::Play || g == TrayGlyph::Pause);
    // The filled ones are the transport shapes; every other glyph is strokes only.
    for (TrayGlyph g : allTrayGlyphs()) {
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
    QTest::newRow("opaque") << QColor(0x1A, 0xBC, 0xEF) << u"#1abcef"_s << u"1.000"_s;
    QTest::newRow("half") << QColor::fromRgbF(1, 0, 0, 0.5) << u"#ff0000"_s << u"0.500"_s;
    QTest::newRow("clear") << QColor(0, 0, 0, 0) << u"#000000"_s << u"0.000"_s;
}

void TestTrayGlyph::svgWritesTheColourAndOpacityExactly()
{
    QFETCH(QColor, color);
    QFETCH(QString, hex);
    QFETCH(QString, alpha);
    const QString svg = trayGlyphSvg(TrayGlyph::Play, color);
    const QString expected
        = uR"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="%1" stroke-opacity="%2" stroke-width="2" stroke-linecap="round" stroke-linejoin="round" color="%1" fill-opacity="%2">)"_s
              .arg(hex, alpha);
    QVERIFY2(svg.startsWith(expected), qPrintable(svg));
    QVERIFY(svg.endsWith(u"</svg>"_s));
    QVERIFY(!svg.contains(u"currentColor"_s));
    QVERIFY(svg.contains(u"fill=\"%1\""_s.arg(hex)));
}

void TestTrayGlyph::everyGlyphCompilesAndDrawsInsideItsSquare()
{
    for (TrayGlyph g : allTrayGlyphs()) {
        const QByteArray stream = compileSvgToVectorStream(trayGlyphSvg(g, Qt::black).toUtf8());
        VectorPictureBuilder builder;
        decodeVectorStream(stream, builder);
        const auto picture = builder.take();
        QCOMPARE(picture->size(), QSizeF(24, 24));
        QVERIFY2(picture->drawCount() > 0, qPrintable(trayGlyphName(g)));

        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture->paint(painter, QRectF(0, 0, 48, 48));
        painter.end();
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
    TrayGlyphPictures::clear();
    const QColor ink(10, 20, 30);
    const auto first = TrayGlyphPictures::picture(TrayGlyph::Bookmark, ink);
    QCOMPARE(TrayGlyphPictures::compiled(), 1);
    QCOMPARE(TrayGlyphPictures::picture(TrayGlyph::Bookmark, ink), first);
    QCOMPARE(TrayGlyphPictures::compiled(), 1);
    TrayGlyphPictures::picture(TrayGlyph::Bookmark, QColor(10, 20, 31));
    TrayGlyphPictures::picture(TrayGlyph::BookmarkSaved, ink);
    QColor halfInk = ink;
    halfInk.setAlpha(128);
    TrayGlyphPictures::picture(TrayGlyph::Bookmark, halfInk);
    QCOMPARE(TrayGlyphPictures::compiled(), 4);
    QCOMPARE(TrayGlyphPictures::keyOf(TrayGlyph::Bookmark, ink), u"bookmark-%1"_s.arg(ink.rgba()));
    // The stroke keeps the colour's opacity.
    const auto half = TrayGlyphPictures::picture(TrayGlyph::Bookmark, halfInk);
    for (QRgb c : half->drawnColours())
        QCOMPARE(qAlpha(c), 128);
}

void TestTrayGlyph::badgeComesFromTheCountOrTheSubtitle_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<int>("badge");
    QTest::newRow("count wins") << 3 << u"12 قولًا"_s << 3;
    QTest::newRow("western number and a space") << -1 << u"12 قولًا"_s << 12;
    QTest::newRow("eastern digits") << -1 << u"٧ آيات"_s << 7;
    QTest::newRow("no space after it") << -1 << u"12"_s << -1;
    QTest::newRow("words first") << -1 << u"لا يوجد لهذه الآية"_s << -1;
    QTest::newRow("zero count") << 0 << QString() << 0;
}

void TestTrayGlyph::badgeComesFromTheCountOrTheSubtitle()
{
    QFETCH(int, count);
    QFETCH(QString, subtitle);
    QFETCH(int, badge);
    QCOMPARE(CardActionRows::badge(count, subtitle), badge);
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
    QCOMPARE(row.accessibleLabel(), u"التفسير، الميسر"_s);
    QCOMPARE(row.shownIconColor(), QColor(Qt::red));
    row.iconColor = QColor(Qt::blue);
    QCOMPARE(row.shownIconColor(), QColor(Qt::blue));
}

QTEST_MAIN(TestTrayGlyph)
#include "tst_tray_glyph.moc"
