#pragma once

#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"

namespace sq {

// The test screens' light or dark switch: publishes the chrome of the first built-in palette
// of that darkness (the default light one when none is).
inline void publishGalleryPalette(bool dark)
{
    const MushafPalette* chosen = &MushafPalettes::defaultLight();
    for (const MushafPalette& p : MushafPalettes::builtIn()) {
        if (p.isDark() == dark) {
            chosen = &p;
            break;
        }
    }
    AppColors::publish(MushafChrome::from(*chosen));
}

} // namespace sq
