import QtQuick
import Qirfa.Theme

// A 44-high field box whose content row sits at the start side.
PressableBox {
    id: field
    default property alias content: row.data
    property color borderColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.46)
    implicitHeight: 44
    color: AppColors.surface
    border.width: 1
    border.color: borderColor
    Row {
        id: row
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
    }
}
