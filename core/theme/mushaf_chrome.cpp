/*
 * Turns a palette into the full set of interface colours and remembers the result. from() looks
 * the palette up in a mutex-guarded hash, runs derive() on a miss and stores what it returns.
 * derive() first fixes surface and card, then picks the weaker background, and only then the text
 * colours that must be readable on it, so its steps cannot be reordered freely. The tint and wash
 * methods blend from the stored colours on request.
 */
#include "core/theme/mushaf_chrome.h"

#include "core/theme/mushaf_palettes.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>

namespace sq {

using namespace chrome;

namespace {

// A paper this light takes its surfaces from the ink rather than from white.
constexpr double kVeryLightPaperLuminance = 0.92;

} // namespace

MushafChrome::MushafChrome()
    : MushafChrome(from(MushafPalettes::defaultLight()))
{
}

namespace {

QMutex cacheMutex;
QHash<MushafPalette, MushafChrome>& chromeCache()
{
    // A function-local static is built on the first call, so code running during static
    // initialisation elsewhere can already use the cache.
    static QHash<MushafPalette, MushafChrome> cache;
    return cache;
}

} // namespace

int MushafChrome::cachedCount()
{
    QMutexLocker lock(&cacheMutex);
    return int(chromeCache().size());
}

MushafChrome MushafChrome::from(const MushafPalette& palette)
{
    QHash<MushafPalette, MushafChrome>& cache = chromeCache();
    QMutex& mutex = cacheMutex;
    {
        // The entry is copied out while the lock is held, because an insert from another thread
        // could rehash the table and invalidate the iterator.
        QMutexLocker lock(&mutex);
        const auto it = cache.constFind(palette);
        if (it != cache.constEnd())
            return *it;
    }
    // The derivation runs unlocked, so two threads may both derive the same new palette. The
    // second insert then replaces the entry with an equal value, and the count stays right.
    MushafChrome derived = derive(palette);
    QMutexLocker lock(&mutex);
    cache.insert(palette, derived);
    return derived;
}

MushafChrome MushafChrome::derive(const MushafPalette& palette)
{
    const ChromeColor paper = ChromeColor::fromArgb(palette.paper());
    const ChromeColor ink = ChromeColor::fromArgb(palette.ink());
    const bool dark = palette.isDark();

    // White paper blended toward white would stay white, leaving cards invisible, so very light
    // papers blend toward the ink, as dark palettes do.
    const ChromeColor target = dark || luminance(paper) > kVeryLightPaperLuminance ? ink : kWhite;
    const bool veryLight = !dark && target == ink;

    // The Blank constructor is required here: the default constructor calls from(), which calls
    // derive(), and would recurse without end.
    MushafChrome c{Blank{}};
    // The card moves further from the paper than the surface in each case: 0.075 against 0.045
    // when dark, 0.03 against 0.015 on very light paper, 0.55 against 0.35 otherwise.
    c.m_surface = lerp(paper, target, dark ? 0.045 : veryLight ? 0.015 : 0.35);
    c.m_card = lerp(paper, target, dark ? 0.075 : veryLight ? 0.03 : 0.55);
    // On a tie the paper counts as the weaker one.
    c.m_weaker = contrast(ink, c.m_card) >= contrast(ink, paper) ? paper : c.m_card;
    c.m_accent = ChromeColor::fromArgb(palette.accentColor());
    c.m_onAccent = bestOn(c.m_accent, {ChromeColor::fromArgb(palette.ornament()), paper, ink});
    std::tie(c.m_accentFill, c.m_onAccentFill) = fillFor(c.m_accent, c.m_onAccent);
    c.m_border = lerp(paper, ink, dark ? 0.16 : 0.14);
    c.m_textSecondary = readableOn(lerp(paper, ink, 0.68), c.m_weaker, ink, 5.5);
    c.m_textMuted = readableOn(lerp(paper, ink, 0.52), c.m_weaker, ink, 4.5);
    c.m_primary = readableOn(c.m_accent, paper, ink, 4.5);
    c.m_background = paper;
    c.m_textPrimary = ink;
    c.m_isDark = dark;
    return c;
}

QColor MushafChrome::tint(const QColor& color) const
{
    return readableOn(ChromeColor::fromQColor(color), m_card, m_textPrimary, 3.0);
}

QColor MushafChrome::inkWash(double fraction) const
{
    return lerp(m_background, m_textPrimary, fraction);
}

// Starts from the card, whereas inkWash() starts from the page background.
QColor MushafChrome::accentWash(double fraction) const
{
    return lerp(m_card, m_accent, fraction);
}

// m_weaker is left out because derive() computes it from the ink, paper and card, which are all
// compared. A new independent field must be added both here and in qHash().
bool operator==(const MushafChrome& a, const MushafChrome& b)
{
    return a.m_isDark == b.m_isDark && a.m_background == b.m_background
        && a.m_surface == b.m_surface && a.m_card == b.m_card && a.m_border == b.m_border
        && a.m_textPrimary == b.m_textPrimary && a.m_textSecondary == b.m_textSecondary
        && a.m_textMuted == b.m_textMuted && a.m_accent == b.m_accent
        && a.m_primary == b.m_primary && a.m_onAccent == b.m_onAccent
        && a.m_accentFill == b.m_accentFill && a.m_onAccentFill == b.m_onAccentFill;
}

size_t qHash(const MushafChrome& c, size_t seed)
{
    return qHashMulti(seed, c.isDark(), c.background(), c.surface(), c.card(), c.border(),
                      c.textPrimary(), c.textSecondary(), c.textMuted(), c.accent(), c.primary(),
                      c.onAccent(), c.accentFill(), c.onAccentFill());
}

} // namespace sq
