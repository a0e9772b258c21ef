#pragma once

#include "core/theme/mushaf_palette_scope.h"

namespace sq {

class SettingsController;

// A palette scope of the active mushaf palette: with a registered SettingsController it
// follows the theme settings and the platform's brightness, and on each change publishes the
// palette's chrome to AppColors before handing the palette down. Without one it holds
// "default_light" and publishes nothing. In QML: MushafTheme { ...content... }.
class MushafTheme : public MushafPaletteScope
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MushafTheme(QQuickItem* parent = nullptr);

protected:
    void componentComplete() override;

private:
    void follow(SettingsController* settings);
    void refresh();

    QPointer<SettingsController> m_settings;
};

} // namespace sq
