import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// A rounded, outlined row: a title over its value (in the accent colour), then minus and plus;
// a missing action disables its button.
Rectangle {
    id: control
    property string title: ""
    property string value: ""
    property var shrinkAction: null
    property var growAction: null

    implicitHeight: Math.max(texts.implicitHeight, 40) + 20
    radius: 18
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.1)
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: control.title
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textPrimary
        }
        Text {
            objectName: "scaleValue"
            width: parent.width
            text: control.value
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppColors.accent
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        TafsirSettingsRoundButton {
            objectName: "scaleShrink"
            glyph: Icons.glyph("minus")
            tooltip: "تصغير"
            pressAction: control.shrinkAction
        }
        TafsirSettingsRoundButton {
            objectName: "scaleGrow"
            glyph: Icons.glyph("plus")
            tooltip: "تكبير"
            pressAction: control.growAction
        }
    }
}
