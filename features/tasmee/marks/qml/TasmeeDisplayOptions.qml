import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Tasmee

// The recitation section's display option as a settings row: the eye (or eye-slash while the
// text is hidden) in the accent's wash, "إخفاء النص" over the subtitle of the value, and the
// switch; a tap anywhere on the row flips the value. Nothing without a settings controller.
Item {
    id: options
    readonly property alias state: row
    // Set by the settings section: the hairline between two rows.
    property bool dividerAbove: false

    objectName: "tasmee-display-options"
    width: parent ? parent.width : 0
    implicitHeight: row.shown ? Math.max(58, textColumn.height + 24) : 0
    height: implicitHeight
    visible: row.shown

    TasmeeDisplayOptionsState { id: row }

    Rectangle {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 64
        height: 0.6
        visible: options.dividerAbove
        color: AppColors.border
    }

    MouseArea {
        id: press
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.flip()
    }
    KitRipple {
        anchors.fill: parent
        pressed: press.pressed
    }
    Rectangle {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 10
        color: AppColors.chrome.accentWash(0.14)
        FaIcon {
            objectName: "tasmee-conceal-icon"
            anchors.centerIn: parent
            glyph: row.glyph
            regular: true
            size: 16
            color: AppColors.accent
        }
    }
    Column {
        id: textColumn
        anchors.left: icon.right
        anchors.leftMargin: 14
        anchors.right: toggle.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: 600
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            lineHeightMode: Text.FixedHeight
            lineHeight: 18
        }
    }
    QirfaAdaptiveSwitch {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        value: row.concealing
        Accessible.name: row.title
        onSwitched: on => row.setConcealing(on)
    }
}
