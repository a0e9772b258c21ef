import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// An action chip of the city row: a stadium in the accent wash holding the glyph (a progress
// ring while busy, when it takes no tap) and the label.
Rectangle {
    id: chip

    property int glyph: 0
    property string label
    property bool busy: false
    property var tapAction: null

    implicitWidth: content.implicitWidth + 28
    implicitHeight: content.implicitHeight + 16
    radius: height / 2
    color: AppColors.chrome.accentWash(0.12)
    border.width: 1
    border.color: AppColors.chrome.accentWash(0.32)
    scale: press.pressed ? 0.96 : 1
    Behavior on scale { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 7
        Item {
            width: 13
            height: 13
            anchors.verticalCenter: parent.verticalCenter
            FaIcon {
                anchors.centerIn: parent
                visible: !chip.busy
                glyph: chip.glyph
                size: 13
                color: AppColors.accent
            }
            BusyIndicator {
                objectName: "chip-busy"
                anchors.fill: parent
                padding: 0
                visible: chip.busy
                running: chip.busy
                palette.dark: AppColors.accent
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
            lineHeight: 1.3
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }

    MouseArea {
        id: press
        anchors.fill: parent
        enabled: !chip.busy && chip.tapAction !== null
        cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.tapAction()
    }
}
