import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The back button, the chart tile and the two title lines.
Item {
    id: header
    property color green
    property var backAction: null
    implicitHeight: 68

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        GlassBackButton {
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            backAction: header.backAction
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 11
            color: Qt.rgba(header.green.r, header.green.g, header.green.b, 0.12)
            FaIcon {
                anchors.centerIn: parent
                glyph: 0xE0E3
                size: 18
                color: header.green
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: "إحصائيات القراءة"
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                color: AppColors.textPrimary
            }
            Text {
                text: "تتبع صفحاتك المقروءة أسبوعيًا"
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
        }
    }
}
