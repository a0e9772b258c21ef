/*
 * Derives the chrome's three colours from the palette's paper, ink and accent, by one of two
 * recipes for dark and light pages.
 */
#include "features/quran/chrome/reader_chrome_ink.h"

#include "features/quran/chrome/reader_overview.h"

namespace sq {

namespace {

QColor withAlpha(QColor colour, double alpha)
{
    // Replaces whatever alpha the palette colour or the blend carried, on a copy.
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

ReaderChromeInk ReaderChromeInk::of(const MushafPalette& palette, bool pageIsDark)
{
    const QColor paper = QColor::fromRgba(palette.paper());
    const QColor ink = QColor::fromRgba(palette.ink());
    const QColor accent = QColor::fromRgba(palette.accentColor());
    if (pageIsDark)
        return {withAlpha(ink, 0.74), withAlpha(ink, 0.1), withAlpha(accent, 0.46)};
    return {withAlpha(lerpColour(ink, accent, 0.35), 0.92), withAlpha(lerpColour(paper, Qt::white, 0.55), 0.82),
            withAlpha(accent, 0.54)};
}

} // namespace sq
