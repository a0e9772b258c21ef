import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The pill under the times: an hourglass and "<next prayer> بعد <countdown>".
Rectangle {
    id: strip

    property string text

    objectName: "prayer-countdown"
    implicitHeight: line.implicitHeight + 18
    height: implicitHeight
    radius: 999
    color: AppColors.chrome.accentWash(0.1)

    Row {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, strip.width - 28)
        spacing: 8
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF252
            size: 12
            color: AppColors.accent
        }
        Text {
            id: line
            objectName: "countdown-text"
            anchors.verticalCenter: parent.verticalCenter
            text: strip.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: 700
            lineHeight: 1.3
        }
    }
}
