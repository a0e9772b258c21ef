/*
 * Gives QML access to environment variables, which read as empty outside test mode, and switches
 * the published gallery palette.
 */
#include "features/settings/settings_gallery.h"

#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"

namespace sq {

QString SettingsGallery::testEnvironment(const QString& name) const
{
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void SettingsGallery::useDark(bool dark) const
{
    publishGalleryPalette(dark);
}

} // namespace sq
