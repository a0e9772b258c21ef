/*
 * Checks how a palette becomes the inks of a page's layers, how a colour is written as SVG text,
 * and how CSS variable expressions in an SVG are swapped for near-black sentinel colours. A
 * recolour map then leads from each sentinel to a real ink. Substitution and map are tested apart,
 * so both must keep the same sentinel values: the background is written as #000101 by the one and
 * looked up as 0xFF000101 in the other.
 */
#include "packages/mushaf_share/inks.h"

#include "core/theme/mushaf_palettes.h"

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
    // The built-in light palette is compared with fixed numbers, so a change to its colours has to
    // be repeated here.
    const LibyanMushafInks inks = libyanMushafInks(MushafPalettes::defaultLight());
    QCOMPARE(inks.paper, 0xFFFBF6E9u);
    QCOMPARE(inks.gold, 0xFFB8912Fu);
    QCOMPARE(inks.green, 0xFF5A964Du);
    QCOMPARE(inks.ornament, 0xFF101010u);
    // The colours of this palette all differ, so a layer fed from the wrong field fails.
    const MushafPalette dark("test_dark", "x", 0xFF111111u, 0xFFEEEEEEu, 0xFFCCAA55u, 0xFF999999u, 0xFF66AA66u,
                             std::nullopt, 0xFFFF0000u, true);
    const LibyanMushafInks d = libyanMushafInks(dark);
    const MushafInks m = MushafInks::of(dark);
    for (QRgb c : {d.text, d.mark, d.sajda, m.text, m.mark, m.sajda})
        QCOMPARE(c, dark.ink());
    QVERIFY(m.dark);
    // The gold layer takes the palette's gold, not its accent override.
    QCOMPARE(m.gold, 0xFFCCAA55u);
    QCOMPARE(d.gold, 0xFFCCAA55u);
    QCOMPARE(m.ornament, dark.ornament());
}

void TestInks::paletteColoursTheTableDoesNotUseChangeNothing()
{
    const MushafPalette a("a", "a", 1, 2, 3, 4, 5, 0xFF00FF00u, std::nullopt, false);
    const MushafPalette b("b", "b", 1, 2, 3, 4, 5, 0xFF0000FFu, std::nullopt, false);
    QCOMPARE(libyanMushafInks(a), libyanMushafInks(b));
    QCOMPARE(MushafInks::of(a), MushafInks::of(b));
    // Only here must the inks differ: the fifth colour goes from 5 to 6. Without it the equalities
    // above would also hold for a comparison that is always true.
    const MushafPalette c("c", "c", 1, 2, 3, 4, 6, std::nullopt, std::nullopt, false);
    QVERIFY(!(libyanMushafInks(a) == libyanMushafInks(c)));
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
    // The ink, mark and sajda expressions contain the text expression as their fallback. Replacing
    // the text one first would leave var(--mushaf-ink,#000105), which the longer pattern no longer
    // matches.
    const QString svg = "<path fill=\"var(--mushaf-ink,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-text,#101010)\"/><path fill=\"var(--mushaf-text,#101010)\"/>"
                        "<path fill=\"var(--mushaf-mark,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-sajda,var(--mushaf-text,#101010))\"/>"
                        "<path fill=\"var(--mushaf-bg,#FBF6E9)\"/><path fill=\"var(--mushaf-gold,#B8912F)\"/>"
                        "<path fill=\"var(--mushaf-green,#5A964D)\"/>";
    QCOMPARE(QString::fromUtf8(substituteMushafSentinels(svg.toUtf8())), substituteMushafSentinels(svg));
    QCOMPARE(substituteMushafSentinels(svg),
             QString("<path fill=\"#000104\"/><path fill=\"#000105\"/><path fill=\"#000105\"/>"
                     "<path fill=\"#000108\"/><path fill=\"#000109\"/><path fill=\"#000101\"/>"
                     "<path fill=\"#000102\"/><path fill=\"#000103\"/>"));
}

void TestInks::leavesOtherSpellingsAlone()
{
    // One space after the comma is enough to prevent a match, and the text then comes back
    // unchanged.
    const QString spaced = "<path fill=\"var(--mushaf-gold, #B8912F)\"/>";
    QCOMPARE(substituteMushafSentinels(spaced), spaced);
}

void TestInks::mapsEverySentinelToItsLayer()
{
    // The numbers follow the field order, which is not the sentinel order: the seventh field
    // belongs to 0xFF000105.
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
    // Keys carry full alpha, so a half-transparent pixel with the same red, green and blue finds
    // no entry.
    QVERIFY(!map.contains(0x80000101u));
}

QTEST_APPLESS_MAIN(TestInks)
#include "tst_inks.moc"
