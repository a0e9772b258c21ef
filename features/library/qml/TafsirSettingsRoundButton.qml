import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The settings sheet's round button: 40 across, a 20-pixel glyph in the text colour at 0.8 on
// the kit's faint fill; without an action it shows disabled.
QirfaAdaptiveIconButton {
    diameter: 40
    iconSize: 20
    color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.8)
    opacity: active ? 1 : 0.38
}
