/*
 * Builds the reciter views' colours from the app's current chrome and signals when that chrome
 * changes. Each result is a snapshot, so a view must call of() again after changed.
 */
#include "features/quran_audio/reciters/reciter_palette.h"

#include "core/theme/app_colors.h"

#include <QtQml/QJSEngine>

namespace sq {

ReciterPaletteColours ReciterPalette::of(const MushafChrome& chrome)
{
    ReciterPaletteColours p;
    p.text = chrome.textPrimary();
    p.muted = chrome.textSecondary();
    p.background = chrome.background();
    p.card = chrome.card();
    p.outline = chrome.border();
    // The fixed red and green go through the chrome's tint; the other colours are taken from it
    // directly.
    p.red = chrome.tint(QColor::fromRgba(kRed));
    p.green = chrome.tint(QColor::fromRgba(kGreen));
    p.dark = chrome.isDark();
    return p;
}

ReciterPaletteColours ReciterPalette::of()
{
    return of(AppColors::current());
}

ReciterPalette::ReciterPalette()
{
    connect(AppColors::instance(), &AppColors::chromeChanged, this, &ReciterPalette::changed);
}

ReciterPalette* ReciterPalette::create(QQmlEngine*, QJSEngine*)
{
    static ReciterPalette* palette = new ReciterPalette;
    QJSEngine::setObjectOwnership(palette, QJSEngine::CppOwnership);
    return palette;
}

} // namespace sq
