#include "packages/mushaf_share/inks.h"

#include <QtTest/QTest>

using namespace sq;

class TestInks : public QObject
{
    Q_OBJECT

private slots:
    void layerColoursComeFromThePalette();
    void paletteColoursTheTableDoesNotUseChangeNothing();
    void writesColourTextWithoutAlpha_data();
    void writesColourTextWithoutAlpha();
    void substitutesEveryExpressionBeforeTheTextOne();
    void leavesOtherSpellingsAlone();
    void mapsEverySentinelToItsLayer();
};

void TestInks::layerColoursComeFromThePalette()
{
    const MushafPaletteColours light; // the default light palette
    const LibyanMushafInks inks = libyanMushafInks(light);
    QCOMPARE(inks.paper, 0xFFFBF6E9u);
    QCOMPARE(inks.gold, 0xFFB8912Fu);
    QCOMPARE(inks.green, 0xFF5A964Du);
    QCOMPARE(inks.ornament, 0xFF101010u);
    const MushafPaletteColours dark{0xFF111111u, 0xFFEEEEEEu, 0xFFCCAA55u, 0xFF999999u, 0xFF66AA66u, true};
    const LibyanMushafInks d = libyanMushafInks(dark);
    const MushafInks m = MushafInks::of(dark);
    for (QRgb c : {d.text, d.mark, d.sajda, m.text, m.mark, m.sajda})
        QCOMPARE(c, dark.ink);
    QVERIFY(m.dark);
    QCOMPARE(m.gold, dark.accent);
    QCOMPARE(m.ornament, dark.ornament);
}

void TestInks::paletteColoursTheTableDoesNotUseChangeNothing()
{
    // MushafPaletteColours carries only the colours the table reads; two palettes that share
    // them give equal inks whatever else (a frame colour, say) differs between them.
    MushafPaletteColours a, b;
    QCOMPARE(libyanMushafInks(a), libyanMushafInks(b));
    b.green = 0xFF000000u;
    QVERIFY(!(libyanMushafInks(a) == libyanMushafInks(b)));
}

void TestInks::writesColourTextWithoutAlpha_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("paper") << 0xFFFBF6E9u << "#fbf6e9";
    QTest::newRow("sentinel") << 0xFF000101u << "#000101";
    QTest::newRow("alpha dropped") << 0x12000105u << "#000105";
}

void TestInks::writesColourTextWithoutAlpha()
{
    QFETCH(uint, colour);
    QFETCH(QString, text);
    QCOMPARE(mushafColourText(colour), text);
}

void TestInks::substitutesEveryExpressionBeforeTheTextOne()
{
    const QString svg = "<path fill=\"var(--mushaf-ink,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-text,#101010)\"/><path fill=\"var(--mushaf-text,#101010)\"/>"
                        "<path fill=\"var(--mushaf-mark,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-sajda,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-bg,#FBF6E9)\"/><path fill=\"var(--mushaf-gold,#B8912F)\"/>"
                        "<path fill=\"var(--mushaf-green,#5A964D)\"/>";
    QCOMPARE(substituteMushafSentinels(svg),
             QString("<path fill=\"#000104\"/><path fill=\"#000105\"/><path fill=\"#000105\"/>"
                     "<path fill=\"#000108\"/><path fill=\"#000109\"/><path fill=\"#000101\"/>"
                     "<path fill=\"#000102\"/><path fill=\"#000103\"/>"));
}

void TestInks::leavesOtherSpellingsAlone()
{
    const QString spaced = "<path fill=\"var(--mushaf-gold, #B8912F)\"/>";
    QCOMPARE(substituteMushafSentinels(spaced), spaced);
}

void TestInks::mapsEverySentinelToItsLayer()
{
    const LibyanMushafInks inks{1, 2, 3, 4, 5, 6, 7};
    const MushafRecolourMap map = mushafRecolourMap(inks);
    QCOMPARE(map.size(), 7);
    QCOMPARE(map.value(0xFF000101u), 1u);
    QCOMPARE(map.value(0xFF000102u), 2u);
    QCOMPARE(map.value(0xFF000103u), 3u);
    QCOMPARE(map.value(0xFF000104u), 4u);
    QCOMPARE(map.value(0xFF000108u), 5u);
    QCOMPARE(map.value(0xFF000109u), 6u);
    QCOMPARE(map.value(0xFF000105u), 7u);
    QVERIFY(!map.contains(0x80000101u));
}

QTEST_APPLESS_MAIN(TestInks)
#include "tst_inks.moc"
