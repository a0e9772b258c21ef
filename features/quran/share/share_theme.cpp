/*
 * Copies the chrome's colours into a ShareStudioTheme and defines its three text styles on one
 * pair of font families. readerShareTheme reads the current chrome at the moment of the call, and
 * the result holds plain colour values, so a theme already handed out does not follow a later
 * palette change.
 */
#include "features/quran/share/share_theme.h"

#include "core/theme/app_colors.h"

namespace sq {

namespace {

AppTextStyle interfaceStyle(double size, int weight, double height)
{
    return {makeFont({AppFonts::kInterface, AppFonts::kInterfaceLatin}, size, weight), height};
}

} // namespace

AppTextStyle ShareStudioTheme::titleStyle()
{
    return interfaceStyle(17, 600, 1.5);
}

AppTextStyle ShareStudioTheme::bodyStyle()
{
    return interfaceStyle(14, 400, 1.6);
}

AppTextStyle ShareStudioTheme::labelStyle()
{
    return interfaceStyle(12, 500, 1.4);
}

ShareStudioTheme ShareStudioTheme::fromChrome(const MushafChrome& chrome)
{
    // A colour field added to the class needs its line here too, or it stays an invalid QColor.
    ShareStudioTheme theme;
    theme.background = chrome.surface();
    theme.surface = chrome.card();
    theme.border = chrome.border();
    theme.text = chrome.textPrimary();
    theme.secondaryText = chrome.textSecondary();
    theme.mutedText = chrome.textMuted();
    theme.accent = chrome.accentFill();
    theme.onAccent = chrome.onAccentFill();
    return theme;
}

ShareStudioTheme readerShareTheme()
{
    return ShareStudioTheme::fromChrome(AppColors::current());
}

} // namespace sq
