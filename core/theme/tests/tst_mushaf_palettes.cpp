/*
 * Checks the table of palettes, the values made from them and the families that group them. Two
 * lookups matter: builtInById searches the full table, while byId finds only palettes whose id may
 * be stored. MushafThemes pairs a light and a dark palette for each family and can find the family
 * from a palette id. The tests read fixed tables and share no state, so they can run in any order.
 */
#include "core/theme/mushaf_palettes.h"
#include "core/theme/mushaf_themes.h"

#include <QtTest/QTest>

using namespace sq;

class TestMushafPalettes : public QObject
{
    Q_OBJECT

private slots:
    void builtInPalettesKeepTheirTableRules();
    void storedIdListHoldsFifteenInOrder();
    void byIdFindsOnlyStoredIdPalettes_data();
    void byIdFindsOnlyStoredIdPalettes();
    void frameInkUsesFrameOrMovesGreenTowardInk_data();
    void frameInkUsesFrameOrMovesGreenTowardInk();
    void onBlackMakesBlackVariant_data();
    void onBlackMakesBlackVariant();
    void equalityIgnoresLabelOnly();
    void familiesAndLookups();
    void holdingFindsFamilyOfPaletteId_data();
    void holdingFindsFamilyOfPaletteId();
};

void TestMushafPalettes::builtInPalettesKeepTheirTableRules()
{
    const QList<MushafPalette>& all = MushafPalettes::builtIn();
    // Nine families with a light and a dark palette each make 18, and oled, which the plain family
    // holds besides its pair, makes 19.
    QCOMPARE(all.size(), 19);
    QSet<QString> ids;
    for (const MushafPalette& p : all) {
        QVERIFY2(!ids.contains(p.id()), qPrintable(p.id()));
        ids.insert(p.id());
        QVERIFY(!p.label().isEmpty());
        // Light palettes reuse the ink as ornament. Dark ones need an ornament darker than the
        // paper in each channel, which pure black paper cannot have, so oled is checked on its
        // own.
        if (!p.isDark()) {
            QCOMPARE(p.ornament(), p.ink());
        } else if (p.id() == u"oled") {
            QCOMPARE(p.paper(), 0xFF000000u);
            QCOMPARE(p.ornament(), 0xFF000000u);
        } else {
            // Dark ornament sits darker than the paper, channel by channel.
            QVERIFY2(qRed(p.ornament()) < qRed(p.paper()) && qGreen(p.ornament()) < qGreen(p.paper())
                         && qBlue(p.ornament()) < qBlue(p.paper()),
                     qPrintable(p.id()));
        }
    }
    const MushafPalette& light = MushafPalettes::defaultLight();
    QCOMPARE(light.id(), u"default_light"_qs);
    QCOMPARE(light.accentColor(), 0xFFA3812Bu);
    QCOMPARE(MushafPalettes::builtInById(u"default_dark")->accentColor(), 0xFFB18C45u);
}

// Compares the order as well as the ids, so adding, removing or moving a stored palette fails
// here.
void TestMushafPalettes::storedIdListHoldsFifteenInOrder()
{
    QStringList ids;
    for (const MushafPalette& p : MushafPalettes::all())
        ids << p.id();
    QCOMPARE(ids, (QStringList{"default_light", "default_dark", "paper_white", "sepia", "sky_blue",
                               "green_rest", "midnight", "oled", "plain_night", "burgundy",
                               "burgundy_night", "lavender", "lavender_night", "turquoise",
                               "turquoise_night"}));
}

// The family-only rows exist in the full table but must not be found by a stored id. "system"
// names no palette, and matching is exact, including case.
void TestMushafPalettes::byIdFindsOnlyStoredIdPalettes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("found");
    QTest::newRow("stored") << "sepia" << true;
    QTest::newRow("oled") << "oled" << true;
    QTest::newRow("family only: awqaf_khaki") << "awqaf_khaki" << false;
    QTest::newRow("family only: awqaf_night") << "awqaf_night" << false;
    QTest::newRow("family only: sepia_night") << "sepia_night" << false;
    QTest::newRow("family only: green_rest_night") << "green_rest_night" << false;
    QTest::newRow("system") << "system" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("case matters") << "Sepia" << false;
}

void TestMushafPalettes::byIdFindsOnlyStoredIdPalettes()
{
    QFETCH(QString, id);
    QFETCH(bool, found);
    const MushafPalette* p = MushafPalettes::byId(id);
    // An unknown id gives a null pointer and not a default palette, so callers have to choose
    // their own fallback.
    QCOMPARE(p != nullptr, found);
    if (p)
        QCOMPARE(p->id(), id);
    // The same id that byId refuses is found here, which shows that the two lookups search
    // different sets.
    QVERIFY(MushafPalettes::builtInById(u"sepia_night"));
}

void TestMushafPalettes::frameInkUsesFrameOrMovesGreenTowardInk_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<uint>("frameInk");
    // An explicit frame colour is used as it stands; only palettes without one have their green
    // mixed with the ink.
    QTest::newRow("explicit frame, light") << "default_light" << 0xFF4E683Eu;
    QTest::newRow("explicit frame, dark") << "default_dark" << 0xFF839E70u;
    // 0xFF744B27 moved 25 % toward 0xFF342211: 116->100, 75->64.75, 39->33.5 (rounded).
    QTest::newRow("light: 25 %") << "sepia" << 0xFF644122u;
    // 0xFF907649 moved 40 % toward 0xFFE6E6E6: 144->178.4, 118->162.8, 73->135.8.
    QTest::newRow("dark: 40 %") << "plain_night" << 0xFFB2A388u;
}

void TestMushafPalettes::frameInkUsesFrameOrMovesGreenTowardInk()
{
    QFETCH(QString, id);
    QFETCH(uint, frameInk);
    // Compared as hex text so that a failure prints readable colours instead of decimal numbers.
    QCOMPARE(QString::number(MushafPalettes::builtInById(id)->frameInk(), 16),
             QString::number(frameInk, 16));
}

void TestMushafPalettes::onBlackMakesBlackVariant_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("blackId");
    QTest::addColumn<uint>("ornament");
    QTest::newRow("dark ornament differs from paper: kept") << "default_dark" << "default_dark__oled" << 0xFF120F0Bu;
    QTest::newRow("light: ornament was the ink") << "sepia" << "sepia__oled" << 0xFF342211u;
    // Paper that is already black needs no variant, so the id gets no second suffix.
    QTest::newRow("already black: itself") << "oled" << "oled" << 0xFF000000u;
}

void TestMushafPalettes::onBlackMakesBlackVariant()
{
    QFETCH(QString, id);
    QFETCH(QString, blackId);
    QFETCH(uint, ornament);
    const MushafPalette& source = *MushafPalettes::builtInById(id);
    const MushafPalette black = source.onBlack();
    QCOMPARE(black.id(), blackId);
    QCOMPARE(black.paper(), 0xFF000000u);
    QCOMPARE(black.ornament(), QRgb(ornament));
    // Holds for sepia as well: a light palette turns dark once its paper is black, although its
    // ink is carried over unchanged.
    QVERIFY(black.isDark());
    QCOMPARE(black.label(), source.label());
    QCOMPARE(black.ink(), source.ink());
    QCOMPARE(black.gold(), source.gold());
    QCOMPARE(black.green(), source.green());
    QCOMPARE(black.frame(), source.frame());
    QCOMPARE(black.accent(), source.accent());
    // Each call makes an equal value, so it hashes to the same key.
    QCOMPARE(source.onBlack(), black);
    // Equal palettes must hash alike, or a cache keyed by palette value would miss and grow with
    // every onBlack() call.
    QCOMPARE(qHash(source.onBlack()), qHash(black));
}

void TestMushafPalettes::equalityIgnoresLabelOnly()
{
    const MushafPalette& p = *MushafPalettes::builtInById(u"sepia");
    // Rebuilds the palette argument by argument. Several neighbours are plain colours, so swapping
    // two of them would still compile.
    const MushafPalette relabelled(p.id(), u"other"_qs, p.paper(), p.ink(), p.gold(), p.ornament(),
                                   p.green(), p.frame(), p.accent(), p.isDark());
    QCOMPARE(relabelled, p);
    QCOMPARE(qHash(relabelled), qHash(p));
    const MushafPalette otherInk(p.id(), p.label(), p.paper(), 0xFF000001, p.gold(), p.ornament(),
                                 p.green(), p.frame(), p.accent(), p.isDark());
    QVERIFY(otherInk != p);
    // An explicit accent equal to the gold draws the same, so the palettes are equal.
    const MushafPalette explicitAccent(p.id(), p.label(), p.paper(), p.ink(), p.gold(), p.ornament(),
                                       p.green(), p.frame(), p.gold(), p.isDark());
    QCOMPARE(explicitAccent, p);
}

void TestMushafPalettes::familiesAndLookups()
{
    const QList<MushafThemeFamily>& families = MushafThemes::all();
    QCOMPARE(families.size(), 9);
    QStringList ids;
    for (const MushafThemeFamily& f : families) {
        ids << f.id();
        QVERIFY(!f.light().isDark());
        QVERIFY(f.dark().isDark());
    }
    QCOMPARE(ids, (QStringList{"classic", "awqaf", "plain", "sepia", "blue", "green_rest",
                               "burgundy", "lavender", "turquoise"}));
    QCOMPARE(MushafThemes::classic().light().id(), u"default_light"_qs);
    QCOMPARE(MushafThemes::byId(u"blue")->dark().id(), u"midnight"_qs);
    // Held ids belong to a family without being its light or dark palette, which lets a stored
    // "oled" still lead to "plain".
    QCOMPARE(MushafThemes::byId(u"plain")->heldIds(), QStringList{"oled"});
    QVERIFY(!MushafThemes::byId(u""));
    QVERIFY(!MushafThemes::byId(u"nope"));
}

// Covers each way an id can belong to a family: as its light palette, as its dark one or as a held
// id. An empty family id in a row means that none is expected.
void TestMushafPalettes::holdingFindsFamilyOfPaletteId_data()
{
    QTest::addColumn<QString>("paletteId");
    QTest::addColumn<QString>("familyId");
    QTest::newRow("dark palette") << "default_dark" << "classic";
    QTest::newRow("held id") << "oled" << "plain";
    QTest::newRow("family-only palette") << "sepia_night" << "sepia";
    QTest::newRow("light palette") << "turquoise" << "turquoise";
    QTest::newRow("system") << "system" << "";
    QTest::newRow("unknown") << "nope" << "";
}

void TestMushafPalettes::holdingFindsFamilyOfPaletteId()
{
    QFETCH(QString, paletteId);
    QFETCH(QString, familyId);
    const MushafThemeFamily* f = MushafThemes::holding(paletteId);
    // A null result becomes a null QString, which compares equal to the empty text in the rows.
    QCOMPARE(f ? f->id() : QString(), familyId);
}

// Palettes are plain values, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestMushafPalettes)
#include "tst_mushaf_palettes.moc"
