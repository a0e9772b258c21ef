#include "features/settings/settings_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"

namespace sq {

QString SettingsGallery::testEnvironment(const QString& name) const
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void SettingsGallery::useDark(bool dark) const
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
