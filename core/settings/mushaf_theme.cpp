/*
 * Ties a palette scope to the settings controller. When QML completes the item, follow connects
 * the controller's change signals to refresh, which reads the active palette anew.
 */
#include "core/settings/mushaf_theme.h"

#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "core/theme/app_colors.h"
#include "core/theme/mushaf_chrome.h"

namespace sq {

MushafTheme::MushafTheme(QQuickItem* parent)
    : MushafPaletteScope(parent)
{
}

void MushafTheme::componentComplete()
{
    MushafPaletteScope::componentComplete();
    follow(ServiceRegistry::global().tryFind<SettingsController>());
}

void MushafTheme::follow(SettingsController* settings)
{
    if (!settings)
        return;
    m_settings = settings;
    connect(settings, &SettingsController::themeModeChanged, this, &MushafTheme::refresh);
    connect(settings, &SettingsController::mushafThemeFamilyChanged, this, &MushafTheme::refresh);
    connect(settings, &SettingsController::darkOledChanged, this, &MushafTheme::refresh);
    connect(settings, &SettingsController::themeStateChanged, this, &MushafTheme::refresh);
    // The signals report later changes only, so the first palette is fetched here.
    refresh();
}

void MushafTheme::refresh()
{
    if (!m_settings)
        return;
    const MushafPalette palette = m_settings->activeMushafPalette();
    // Goes first, so AppColors already has the matching chrome when the scope's palette changes.
    AppColors::publish(MushafChrome::from(palette));
    setMushafPalette(palette);
}

} // namespace sq
