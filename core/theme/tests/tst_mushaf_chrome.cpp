/*
 * Checks the colour rules behind the chrome, then the objects that show the result. Palettes go
 * through MushafChrome::from, and the derived colours are checked with contrast and lerp. Later
 * slots publish a chrome through AppColors, and ReaderSolidChromePalette and AppTheme answer from
 * it. That held chrome is shared by the whole process and Qt Test runs the slots in the order they
 * are declared, so a slot that publishes ends by publishing a default MushafChrome. The last slots
 * cover window sizes, text styles and icons, which need no held chrome.
 */
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_text_styles.h"
#include "core/theme/app_theme.h"
#include "core/theme/islamicon.h"
#include "core/theme/islamicon_view.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "core/theme/reader_solid_chrome_palette.h"

#include <QtSvg/QSvgRenderer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::chrome;

namespace {

ChromeColor argb(QRgb v) { return ChromeColor::fromArgb(v); }

// Channels are fractions, so the tolerance only absorbs floating-point noise. One 8-bit step is
// 1/255, about 0.004, so two colours that merely round to the same ARGB value still count as
// different.
bool near(const ChromeColor& a, const ChromeColor& b)
{
    return qAbs(a.a - b.a) < 1e-9 && qAbs(a.r - b.r) < 1e-9 && qAbs(a.g - b.g) < 1e-9
        && qAbs(a.b - b.b) < 1e-9;
}

// Hex ARGB for failure messages, rounded to 8 bits a channel, so two colours that differ can print
// alike.
QString show(const ChromeColor& c) { return QString::number(c.toArgb(), 16); }

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for each
// row. A new slot that expects a certain held chrome has to be placed with the publishing slots in
// mind.
class TestMushafChrome : public QObject
{
    Q_OBJECT

private slots:
    void contrastFollowsRelativeLuminance();
    void derivedTextColoursMeetTheirMinimum_data();
    void derivedTextColoursMeetTheirMinimum();
    void surfacesMoveByPaperLightness_data();
    void surfacesMoveByPaperLightness();
    void readableOnKeepsReadableColourOrStepsTowardTarget();
    void bestOnPrefersEarlierCandidateAndFallsBackToWhiteOrBlack();
    void fillForDarkensAccentUntilWhiteReads_data();
    void fillForDarkensAccentUntilWhiteReads();
    void tintDarkensPaleColourOnLightCard();
    void cacheIsKeyedByPaletteValue();
    void appColorsNotifiesOnlyOnChange();
    void readerSolidChromeReadsHeldChrome();
    void appThemesTakeTheirRolesFromChrome();
    void breakpoints_data();
    void breakpoints();
    void textStylesUseTheRoleFonts();
    void islamiconsHaveStemsAndDrawings();
};

void TestMushafChrome::contrastFollowsRelativeLuminance()
{
    // Relative luminance is 1 for white and 0 for black, so (1 + 0.05) / (0 + 0.05) = 21, the
    // largest ratio there is. The second line swaps the arguments, because the order must not
    // matter.
    QCOMPARE(contrast(kWhite, kBlack), 21.0);
    QCOMPARE(contrast(kBlack, kWhite), 21.0);
    QCOMPARE(contrast(argb(0xFF777777), argb(0xFF777777)), 1.0);
    QVERIFY(qAbs(luminance(argb(0xFFFBF6E9)) - 0.923) < 0.001);
    QVERIFY(qAbs(luminance(argb(0xFFF4E6D1)) - 0.80) < 0.01);
    // Alpha takes no part.
    QCOMPARE(luminance(argb(0x00FFFFFF)), 1.0);
}

// One row for each built-in palette, plus one for the black variant of each dark palette. A
// palette whose onBlack() keeps its id is already black and is not added twice.
void TestMushafChrome::derivedTextColoursMeetTheirMinimum_data()
{
    QTest::addColumn<MushafPalette>("palette");
    for (const MushafPalette& p : MushafPalettes::builtIn()) {
        QTest::newRow(qPrintable(p.id())) << p;
        // Black backgrounds apply to the dark palettes only.
        if (p.isDark() && p.onBlack().id() != p.id())
            QTest::newRow(qPrintable(p.onBlack().id())) << p.onBlack();
    }
}

// Holds each palette to the same minimums, so a new table entry is checked without further work
// here. The row name is the palette id, and the message shows the offending colour.
void TestMushafChrome::derivedTextColoursMeetTheirMinimum()
{
    QFETCH(MushafPalette, palette);
    const MushafChrome c = MushafChrome::from(palette);
    const ChromeColor paper = argb(palette.paper());
    const ChromeColor ink = argb(palette.ink());

    // Paper, ink and accent pass through unchanged; the colours checked below are derived from
    // them.
    QCOMPARE(c.background(), paper);
    QCOMPARE(c.textPrimary(), ink);
    QCOMPARE(c.accent(), argb(palette.accentColor()));
    QCOMPARE(c.isDark(), palette.isDark());

    // The weaker background is the one of paper and card the ink shows less on.
    QVERIFY(contrast(ink, c.weakerBackground())
            <= std::min(contrast(ink, paper), contrast(ink, c.card())) + 1e-12);

    // Measuring on the weaker background covers both paper and card, as long as the text lies on
    // the ink's side of each. The primary colour is checked on the paper alone.
    QVERIFY2(contrast(c.textSecondary(), c.weakerBackground()) >= 5.5, qPrintable(show(c.textSecondary())));
    QVERIFY2(contrast(c.textMuted(), c.weakerBackground()) >= 4.5, qPrintable(show(c.textMuted())));
    QVERIFY2(contrast(c.primary(), paper) >= 4.5, qPrintable(show(c.primary())));
    // Both text colours lie on the paper-to-ink line, secondary nearer the ink.
    QVERIFY(contrast(c.textSecondary(), paper) >= contrast(c.textMuted(), paper));

    // Content on the accent: a candidate at 4.5, or the better of white and black.
    const double onAccent = contrast(c.onAccent(), c.accent());
    const bool isCandidate = c.onAccent() == argb(palette.ornament()) || c.onAccent() == paper
        || c.onAccent() == ink;
    // A fallback may happen to equal a candidate, such as a black ornament, and still passes the
    // first branch. The contrasts of white and black on one colour multiply to 21, so the better
    // of them is at least √21, about 4.58.
    if (isCandidate)
        QVERIFY(onAccent >= 4.5);
    else
        QCOMPARE(onAccent, std::max(contrast(kWhite, c.accent()), contrast(kBlack, c.accent())));

    // Two outcomes are allowed: white content on a fill that carries it at 3.0, or the accent left
    // exactly as it was with some other content colour.
    if (c.onAccentFill() == kWhite)
        QVERIFY(contrast(kWhite, c.accentFill()) >= 3.0);
    else
        QCOMPARE(c.accentFill(), c.accent());

    QVERIFY(near(c.border(), lerp(paper, ink, palette.isDark() ? 0.16 : 0.14)));
    // The allowance of 1e-4 covers the rounding of channels when a colour passes through QColor;
    // the tint may land just under 3.0 because of it.
    QVERIFY(contrast(ChromeColor::fromQColor(c.tint(QColor(0xFFEEDD88))), c.card()) >= 3.0 - 1e-4);
}

// The two numbers are the fractions moved from the paper toward the target, with the card going
// further than the surface. For example, a paper channel of 200 moved 0.55 toward white becomes
// 200 + 55 × 0.55 = 230.25.
void TestMushafChrome::surfacesMoveByPaperLightness_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("towardInk");
    QTest::addColumn<double>("surface");
    QTest::addColumn<double>("card");
    QTest::newRow("very light paper: toward the ink") << "default_light" << true << 0.015 << 0.03;
    QTest::newRow("pure white paper: toward the ink") << "paper_white" << true << 0.015 << 0.03;
    QTest::newRow("light paper: toward white") << "sepia" << false << 0.35 << 0.55;
    QTest::newRow("dark: toward the ink") << "midnight" << true << 0.045 << 0.075;
    QTest::newRow("black: toward the ink") << "oled" << true << 0.045 << 0.075;
}

void TestMushafChrome::surfacesMoveByPaperLightness()
{
    QFETCH(QString, id);
    QFETCH(bool, towardInk);
    QFETCH(double, surface);
    QFETCH(double, card);
    // Each id in the rows must name a built-in palette, as the pointer is dereferenced directly.
    const MushafPalette& p = *MushafPalettes::builtInById(id);
    const MushafChrome c = MushafChrome::from(p);
    const ChromeColor target = towardInk ? argb(p.ink()) : kWhite;
    QVERIFY(near(c.surface(), lerp(argb(p.paper()), target, surface)));
    QVERIFY(near(c.card(), lerp(argb(p.paper()), target, card)));
    // Moving white paper toward white would leave the card the same as the page, which is why very
    // light paper goes toward the ink instead.
    if (id == u"paper_white")
        QVERIFY(c.card() != kWhite);
}

// Covers the three ways out of readableOn: the colour as given, the first of 24 equal steps toward
// the target that reads well enough, or the target itself.
void TestMushafChrome::readableOnKeepsReadableColourOrStepsTowardTarget()
{
    // Already readable: unchanged.
    QCOMPARE(readableOn(kBlack, kWhite, kWhite, 4.5), kBlack);
    // A pale grey on white steps toward black: the first step that reaches 4.5, and the step
    // before it does not.
    const ChromeColor pale = argb(0xFFDDDDDD);
    // Worked through: step 11 takes the channel from 221 to about 119.7, a contrast of about 4.43.
    // Step 12 takes it to 110.5, about 5.06, so step 12 is returned.
    const ChromeColor stepped = readableOn(pale, kWhite, kBlack, 4.5);
    QVERIFY(contrast(stepped, kWhite) >= 4.5);
    // readableOn returns only the colour, so the loop finds the step by comparing against all 24.
    // Zero means that no step matched.
    int step = 0;
    for (int i = 1; i <= 24; ++i) {
        if (near(lerp(pale, kBlack, i / 24.0), stepped))
            step = i;
    }
    // Also fails when nothing matched, and makes sure that the step before the match is a real
    // step and not the starting colour.
    QVERIFY(step > 1);
    QVERIFY(contrast(lerp(pale, kBlack, (step - 1) / 24.0), kWhite) < 4.5);
    // No step reaches the minimum: the target itself.
    const ChromeColor grey = argb(0xFF808080);
    // White shows about 3.95 on this grey and the target only about 1.24. The target comes back
    // even though it is the weaker one, so a caller cannot take the minimum as met.
    QCOMPARE(readableOn(kWhite, grey, argb(0xFF909090), 7.0), argb(0xFF909090));
}

void TestMushafChrome::bestOnPrefersEarlierCandidateAndFallsBackToWhiteOrBlack()
{
    // Equal contrast: the earlier candidate wins.
    const ChromeColor a{1.0, 0.0, 0.0, 0.0};
    // The two differ in alpha alone, which luminance ignores, so their contrasts tie exactly.
    // Passing them in both orders shows that position decides, not value.
    const ChromeColor b{0.5, 0.0, 0.0, 0.0}; // same luminance, another colour
    QCOMPARE(bestOn(kWhite, {a, b}), a);
    QCOMPARE(bestOn(kWhite, {b, a}), b);
    // The highest contrast wins.
    QCOMPARE(bestOn(kWhite, {argb(0xFF777777), kBlack}), kBlack);
    // None reaches 4.5: white or black, whichever shows more.
    const ChromeColor mid = argb(0xFF808080);
    // On 0x404040 the grey shows about 2.6, white about 10.4 and black about 2.0. On 0xB0B0B0 the
    // grey shows about 1.8, white about 2.2 and black about 9.7.
    QCOMPARE(bestOn(argb(0xFF404040), {mid}), kWhite);
    QCOMPARE(bestOn(argb(0xFFB0B0B0), {mid}), kBlack);
}

void TestMushafChrome::fillForDarkensAccentUntilWhiteReads_data()
{
    QTest::addColumn<uint>("accent");
    // A code more than a count: 0 means the accent is kept under white, 7 means that no step was
    // enough, and -1 means it was darkened by a number of steps the test finds itself.
    QTest::addColumn<int>("steps");
    QTest::newRow("already carries white") << 0xFF205080u << 0;
    // White shows about 2.57 on this accent, 2.79 after one step of 1/24 toward black and 3.04
    // after two, which passes 3.0.
    QTest::newRow("two steps") << 0xFF4FB0B0u << -1;
    // Six steps keep three quarters of each channel, and white then shows only about 2.19.
    QTest::newRow("too light even after six") << 0xFFFFE9A0u << 7;
}

void TestMushafChrome::fillForDarkensAccentUntilWhiteReads()
{
    QFETCH(uint, accent);
    QFETCH(int, steps);
    // Neither white nor black, so when it comes back as the content it can only be the argument
    // handed through.
    const ChromeColor on = argb(0xFF123456);
    const auto [fill, content] = fillFor(argb(accent), on);
    // When darkening cannot help, the accent stays undarkened and the caller's own content colour
    // is used in place of white.
    if (steps == 7) {
        QCOMPARE(fill, argb(accent));
        QCOMPARE(content, on);
        return;
    }
    QCOMPARE(content, kWhite);
    QVERIFY(contrast(kWhite, fill) >= 3.0);
    if (steps == 0) {
        QCOMPARE(fill, argb(accent));
    } else {
        // Some step i in 1..6, and the one before it did not carry white.
        int found = -1;
        for (int i = 1; i <= 6; ++i) {
            if (near(fill, lerp(argb(accent), kBlack, i / 24.0)))
                found = i;
        }
        QVERIFY(found >= 1);
        QVERIFY(contrast(kWhite, lerp(argb(accent), kBlack, (found - 1) / 24.0)) < 3.0);
    }
}

void TestMushafChrome::tintDarkensPaleColourOnLightCard()
{
    const MushafChrome c = MushafChrome::from(MushafPalettes::defaultLight());
    const QColor pale(0xFFF0E0A0);
    const QColor tinted = c.tint(pale);
    QVERIFY(tinted != pale);
    QVERIFY(contrast(ChromeColor::fromQColor(tinted), c.card()) >= 3.0 - 1e-4);
    QVERIFY(tinted.lightnessF() < pale.lightnessF());
    // A colour already readable stays.
    QCOMPARE(c.tint(QColor(0xFF101010)), QColor(0xFF101010));
    // The washes begin at different colours: inkWash runs from the background to the primary text,
    // accentWash starts at the card. The comparison is in 8-bit ARGB because the washes have been
    // through QColor.
    QCOMPARE(ChromeColor::fromQColor(c.inkWash(0.0)).toArgb(), c.background().toArgb());
    QCOMPARE(ChromeColor::fromQColor(c.inkWash(1.0)).toArgb(), c.textPrimary().toArgb());
    QCOMPARE(ChromeColor::fromQColor(c.accentWash(0.0)).toArgb(), c.card().toArgb());
}

void TestMushafChrome::cacheIsKeyedByPaletteValue()
{
    const MushafPalette& dark = *MushafPalettes::builtInById(u"default_dark");
    const MushafChrome first = MushafChrome::from(dark.onBlack());
    // Taken after the first lookup, and only growth is checked: earlier slots have already filled
    // the cache, so its absolute size says nothing.
    const int count = MushafChrome::cachedCount();
    // Each onBlack() is a new object; a value-keyed cache holds one entry for all of them.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(MushafChrome::from(dark.onBlack()), first);
    QCOMPARE(MushafChrome::cachedCount(), count);
    QCOMPARE(first, MushafChrome::derive(dark.onBlack()));
    QCOMPARE(first.background(), kBlack);
}

// Needs the default light chrome to be held at the start, so no slot that runs before it may leave
// another one published.
void TestMushafChrome::appColorsNotifiesOnlyOnChange()
{
    AppColors* colors = AppColors::instance();
    QCOMPARE(colors->chrome(), MushafChrome::from(MushafPalettes::defaultLight()));
    QSignalSpy spy(colors, &AppColors::chromeChanged);
    AppColors::publish(MushafChrome::from(MushafPalettes::defaultLight()));
    QCOMPARE(spy.count(), 0);
    const MushafChrome sepia = MushafChrome::from(*MushafPalettes::byId(u"sepia"));
    AppColors::publish(sepia);
    QCOMPARE(spy.count(), 1);
    // The same value as the held chrome but obtained separately, so the silence shows that publish
    // compares by value.
    AppColors::publish(MushafChrome::derive(*MushafPalettes::byId(u"sepia")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(colors->background(), QColor(sepia.background()));
    QCOMPARE(colors->primary(), QColor(sepia.primary()));
    QCOMPARE(colors->card(), colors->property("cardDark").value<QColor>());
    // Differs from sepia, hence the second signal, and leaves a light chrome for the slots that
    // follow.
    AppColors::publish(MushafChrome());
    QCOMPARE(spy.count(), 2);
}

void TestMushafChrome::readerSolidChromeReadsHeldChrome()
{
    const MushafChrome c = MushafChrome::from(*MushafPalettes::byId(u"midnight"));
    AppColors::publish(c);
    ReaderSolidChromePalette* r = ReaderSolidChromePalette::instance();
    QCOMPARE(r->topIcon(), QColor(c.textPrimary()));
    QCOMPARE(r->topActionFill(), QColor(c.surface()));
    // The fills are mixed from surface and text. With a surface channel of 20 and a text channel
    // of 220, 0.08 gives 36 and 0.18 gives 56.
    QCOMPARE(r->topIndexFill(), QColor(lerp(c.surface(), c.textPrimary(), 0.08)));
    QCOMPARE(r->playerTrack(), QColor(lerp(c.surface(), c.textPrimary(), 0.18)));
    QCOMPARE(r->searchFill(), QColor(c.card()));
    QCOMPARE(r->searchBorder(), QColor(c.border()));
    QCOMPARE(r->searchSubtle(), QColor(c.textSecondary()));
    QCOMPARE(r->searchIcon(), QColor(c.primary()));
    AppColors::publish(MushafChrome());
}

// Both builders get the same chrome, made from a night palette, so the light or dark flag must
// come from the builder and not from the chrome. The loop checks the roles the two themes share;
// the lines after it check those that differ.
void TestMushafChrome::appThemesTakeTheirRolesFromChrome()
{
    const MushafChrome c = MushafChrome::from(*MushafPalettes::byId(u"burgundy_night"));
    const AppThemeData light = buildAppLightTheme(c);
    const AppThemeData dark = buildAppDarkTheme(c);
    QVERIFY(!light.isDark);
    QVERIFY(dark.isDark);
    for (const AppThemeData* t : {&light, &dark}) {
        QCOMPARE(t->primary, QColor(c.primary()));
        QCOMPARE(t->onPrimary, QColor(c.background()));
        QCOMPARE(t->secondary, QColor(c.accent()));
        QCOMPARE(t->onSecondary, QColor(c.onAccent()));
        QCOMPARE(t->error, QColor(0xFFE74C3C));
        QCOMPARE(t->surface, QColor(c.surface()));
        QCOMPARE(t->onSurface, QColor(c.textPrimary()));
        QCOMPARE(t->outline, QColor(c.textMuted()));
        QCOMPARE(t->outlineVariant, QColor(c.border()));
        QCOMPARE(t->scaffoldBackground, QColor(c.background()));
        QCOMPARE(t->buttonBackground, QColor(c.accent()));
        QCOMPARE(t->cardColor, QColor(c.card()));
        QCOMPARE(t->cornerRadius, 20.0);
        QCOMPARE(t->bodyMedium.font().pixelSize(), 14);
        QCOMPARE(t->displayLarge.font().weight(), QFont::Bold);
        QCOMPARE(t->bodyLarge.lineHeight(), 1.6);
        // QFont keeps letter spacing in steps of 1/64, so 0.2 cannot come back exactly: its
        // neighbours are 0.1875 and about 0.203.
        QVERIFY(qAbs(t->labelLarge.font().letterSpacing() - 0.2) < 0.02);
        QCOMPARE(t->font.families().first(), QString::fromLatin1(AppFonts::kInterface));
    }
    QCOMPARE(light.onError, QColor(Qt::white));
    QCOMPARE(dark.onError, QColor(Qt::black));
    // The background is a fixed colour in each theme, unlike scaffoldBackground, which follows the
    // chrome.
    QCOMPARE(light.background, QColor(Qt::white));
    QCOMPARE(dark.background, QColor(0xFF121212));
    QCOMPARE(light.navigationSelected, QColor(c.primary()));
    QCOMPARE(dark.navigationSelected, QColor(c.accent()));

    // The holder follows the held chrome and picks the matching one.
    AppTheme* theme = AppTheme::instance();
    // The signal is expected because the chrome held until now is another one; publishing an equal
    // chrome would notify nobody.
    QSignalSpy spy(theme, &AppTheme::changed);
    AppColors::publish(c);
    QCOMPARE(spy.count(), 1);
    QVERIFY(theme->current().isDark);
    QCOMPARE(theme->current().cardColor, QColor(c.card()));
    AppColors::publish(MushafChrome());
    QVERIFY(!theme->current().isDark);
}

void TestMushafChrome::breakpoints_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<bool>("tablet");
    QTest::addColumn<bool>("landscape");
    // The shorter side decides and 600 itself counts: min(900, 600) = 600 is a tablet, while 599.5
    // is not rounded up.
    QTest::newRow("shorter side exactly 600") << QSizeF(900, 600) << true << true;
    QTest::newRow("just under") << QSizeF(599.5, 1000) << false << false;
    // Landscape needs the width to exceed the height, so equal sides count as portrait.
    QTest::newRow("square") << QSizeF(700, 700) << true << false;
    QTest::newRow("phone") << QSizeF(390, 844) << false << false;
    QTest::newRow("phone sideways") << QSizeF(844, 390) << false << true;
}

void TestMushafChrome::breakpoints()
{
    QFETCH(QSizeF, window);
    QFETCH(bool, tablet);
    QFETCH(bool, landscape);
    QCOMPARE(AppBreakpoints::isTablet(window), tablet);
    QCOMPARE(AppBreakpoints::isLandscape(window), landscape);
    // Compact landscape is true for 844 × 390 but not for 900 × 600, which is wide yet already a
    // tablet.
    QCOMPARE(AppBreakpoints::isCompactLandscape(window), landscape && !tablet);
}

void TestMushafChrome::textStylesUseTheRoleFonts()
{
    const AppTextStyle book = AppTextStyles::bookText(18);
    // The order matters: Qt takes a glyph from the second family only when the first one lacks it.
    QCOMPARE(book.font().families(), (QStringList{AppFonts::kBook, AppFonts::kBookMarks}));
    QCOMPARE(book.font().pixelSize(), 18);
    QCOMPARE(book.lineHeight(), 2.0);
    const AppTextStyle quran = AppTextStyles::quranText();
    QCOMPARE(quran.font().families(), QStringList{AppFonts::kQuran});
    QCOMPARE(quran.font().pixelSize(), 24);
    QCOMPARE(quran.font().weight(), QFont::Normal);
    QCOMPARE(AppTextStyles::hafsText(30, 700).font().families().last(), QString::fromLatin1(AppFonts::kQuran));
    const AppTextStyle tab = AppTextStyles::fahrasTabLabel(Qt::red, 600, 15);
    QCOMPARE(tab.color(), QColor(Qt::red));
    QCOMPARE(tab.font().pixelSize(), 15);
    QCOMPARE(tab.font().weight(), QFont::DemiBold);
    QCOMPARE(tab.lineHeight(), 1.2);
}

void TestMushafChrome::islamiconsHaveStemsAndDrawings()
{
    // Adding or removing an icon means changing this number too.
    QCOMPARE(allIslamicons().size(), 26);
    QCOMPARE(islamiconStem(Islamicon::quranSearch), u"quran-search"_qs);
    QCOMPARE(islamiconStem(Islamicon::placeOfSajdah), u"place-of-sajdah"_qs);
    QCOMPARE(islamiconAssetPath(Islamicon::rubElHizb), u"assets/icons/islamicons/rub-el-hizb.svg"_qs);
    QCOMPARE(islamiconText(Islamicon::islamicLibraryUpright), u"Islamicon.islamicLibraryUpright"_qs);
    QCOMPARE(islamiconFromName(u"khatm"), std::optional(Islamicon::khatm));
    // Only the bare name is accepted, so the text that islamiconText makes cannot be read back
    // through this function.
    QVERIFY(!islamiconFromName(u"Islamicon.khatm"));
    for (Islamicon icon : allIslamicons()) {
        const QByteArray svg = IslamiconView::coloredSvg(icon, QColor(0x80336699));
        QVERIFY2(!svg.isEmpty(), qPrintable(islamiconStem(icon)));
        QVERIFY(!svg.contains("currentColor"));
        // The colour is drawn opaque; its alpha becomes the view's opacity.
        QVERIFY(svg.contains("#336699"));
        QVERIFY2(QSvgRenderer(svg).isValid(), qPrintable(islamiconStem(icon)));
    }
}

// QFont needs a GUI application object, so the guiless main would not do here.
QTEST_MAIN(TestMushafChrome)
#include "tst_mushaf_chrome.moc"
