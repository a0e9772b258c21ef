import QtQuick
import QtQuick.Controls
import Qirfa.Theme

// The index list's scroll bar: always shown, 4 wide, fully rounded, draggable.
ScrollBar {
    id: bar
    policy: ScrollBar.AlwaysOn
    interactive: true
    width: 4
    padding: 0
    contentItem: Rectangle {
        implicitWidth: 4
        radius: 2
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, AppColors.isDark ? 0.72 : 0.62)
    }
    background: Rectangle {
        implicitWidth: 4
        radius: 2
        color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.055) : Qt.rgba(0, 0, 0, 0.055)
    }
}
